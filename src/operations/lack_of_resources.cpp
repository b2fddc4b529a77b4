#include "operations/lack_of_resources.h"

void reportLackOfResources(OperationEvents& events, const Failed& failed) {
    // Telling it takes a little memory too; without that, the operation
    // ends unreported rather than in a crash, and the console program exits
    // with 1 all the same.
    try {
        events.stageReached(Stage::Done);
        events.ended(failed);
    } catch (const std::bad_alloc&) {
    } catch (const std::system_error&) {
    }
}
