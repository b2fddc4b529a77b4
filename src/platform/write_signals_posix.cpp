#include <signal.h>

#include "write_signals.h"

void failWritesInsteadOfEnding() {
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
}
