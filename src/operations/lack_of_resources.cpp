#include "operations/lack_of_resources.h"

#include "operations/notify.h"
#include "operations/program_title.h"

void reportLackOfResources(FormPort& port, Failure failure) {
    // Telling it takes a little memory too; without that, the operation
    // ends unreported rather than in a crash, and the console program exits
    // with 1 all the same.
    try {
        port.setTitle(PROGRAM_TITLE);
        notify(port, failureMessage(failure), MessageKind::Error);
    } catch (const std::bad_alloc&) {
    } catch (const std::system_error&) {
    }
}
