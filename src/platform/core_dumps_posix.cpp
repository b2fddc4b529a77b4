#include <sys/prctl.h>
#include <sys/resource.h>

#include "platform/core_dumps.h"

void refuseMemoryDumps() {
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
}
