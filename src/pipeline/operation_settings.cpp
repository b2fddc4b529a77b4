#include "pipeline/operation_settings.h"

#include "platform/usable_cpu_count.h"

OperationSettings OperationSettings::standard() {
    return {usableCpuCount(), programKdfCost()};
}
