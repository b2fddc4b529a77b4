#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <system_error>

#include "platform/file_identity.h"

// Standard input and output as data, byte for byte, however they are
// redirected: a pipe, a file, a device.

// Fills the buffer from standard input, or as much of it as there is before
// its end: fewer bytes than asked for only at the end. Nothing when it
// cannot be read, and `reason` says why.
[[nodiscard]] std::optional<std::size_t> readStandardInputData(std::span<unsigned char> buffer,
                                                               std::error_code& reason);

// Writes the bytes to standard output and returns how many it took: fewer
// when it takes no more (its reader is gone, its disk is full), and
// `reason` says why.
[[nodiscard]] std::size_t writeStandardOutputData(std::span<const unsigned char> bytes,
                                                  std::error_code& reason);

// Whether a write to standard output has failed because its reader is gone
// (a pipe whose reading end closed, as `| head` leaves it): a run that
// stops for that ends quietly, as a console tool does, rather than say so
// on the terminal of someone who chose to read no further.
bool standardOutputReaderGone();

// The file, pipe or device that standard input is, to tell whether a path
// names it; nothing when it cannot be told (closed, or on Windows a pipe or
// a console).
std::optional<FileIdentity> standardInputIdentity();

// The same of standard output: the data that decrypt -o - writes there
// must not go into a file the run reads.
std::optional<FileIdentity> standardOutputIdentity();
