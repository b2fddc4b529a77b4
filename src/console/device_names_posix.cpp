#include "console/device_names.h"

bool pathNamesDevice(const std::string&) {
    return false;
}
