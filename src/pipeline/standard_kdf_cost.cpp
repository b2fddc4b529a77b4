#include "pipeline/operation_settings.h"

// The programs that ship are linked with this one.
KdfCost programKdfCost() {
    return KdfCost::standard();
}
