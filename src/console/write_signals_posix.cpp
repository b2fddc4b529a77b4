#include <signal.h>

#include "console/write_signals.h"

void failWritesInsteadOfEnding() {
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
}
