#pragma once

#include <cstdint>
#include <functional>

// Told how many bytes of the data are done, now and then as the work goes
// and once at its end.
using DataProgress = std::function<void(std::uint64_t done)>;
