#pragma once

// The store behind failure_reason.h, which each system's half fills with
// its own kind of error number.
void keepFailure(unsigned long error);
unsigned long keptFailure();
