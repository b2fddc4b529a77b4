#include "pipeline/operation_settings.h"

// The programs as the tests run them, and the test suites, write at the least
// cost that a reader takes, so that a run derives its key in no time; what
// only the standard cost shows is tested with the programs that ship.
KdfCost programKdfCost() {
    return KdfCost::cheapest();
}
