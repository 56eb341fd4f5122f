// The default HID backend on hidapi's hidraw flavour (never the libusb one,
// which would detach the keyboard's own driver).
#pragma once

#include <memory>

#include "platform/hid/hid.h"

namespace platform::hid {

std::unique_ptr<Backend> CreateHidapiBackend();

}  // namespace platform::hid
