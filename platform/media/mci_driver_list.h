#pragma once

#include "platform/media/mci_driver.h"

namespace mci {

// Opens a device of the driver, loading it first if need be.
Opened OpenWithDriver(const std::string& name, const std::string& element);

} // namespace mci
