#pragma once

#include <new>
#include <system_error>

#include "operations/operation_events.h"

// Ends an operation that ran out of memory, or of threads or handles, where
// none of its steps could say so: with its own failure, the stage done, and
// whatever it was writing removed as the stack unwound. Never a crash, and
// never a verdict on the file, which was not read to its end.
void reportLackOfResources(OperationEvents& events, const Failed& failed);

template <typename Steps>
void runReportingLackOfResources(OperationEvents& events, const Failed& failed, Steps steps) {
    try {
        steps();
        return;
    } catch (const std::bad_alloc&) {
    } catch (const std::system_error&) {
    }
    reportLackOfResources(events, failed);
}
