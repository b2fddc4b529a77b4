#pragma once

// How the data reaches a sink. As made: each segment's bytes as soon as its
// thread has made them, at their offset, in whatever order (a file). In
// order: each segment waits for those before it to be written (a pipe); a
// segment that fails stops the writes before its own.
enum class SinkOrder { AsMade, InOrder };
