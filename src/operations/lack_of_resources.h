#pragma once

#include <new>
#include <system_error>

#include "operations/form_port.h"
#include "operations/messages.h"

// Ends an operation that ran out of memory, or of threads or handles, where
// none of its steps could say so: with its own failure message, the title
// back, and whatever it was writing removed as the stack unwound. Never a
// crash, and never a verdict on the file, which was not read to its end.
void reportLackOfResources(FormPort& port, Failure failure);

template <typename Steps>
void runReportingLackOfResources(FormPort& port, Failure failure, Steps steps) {
    try {
        steps();
        return;
    } catch (const std::bad_alloc&) {
    } catch (const std::system_error&) {
    }
    reportLackOfResources(port, failure);
}
