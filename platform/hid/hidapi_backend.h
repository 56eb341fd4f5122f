// The default HID backend on hidapi's hidraw flavour (never the libusb one,
// which would detach the keyboard's own driver).
#pragma once

#include <memory>
#include <string>

#include "platform/hid/hid.h"

namespace platform::hid {

std::unique_ptr<Backend> CreateHidapiBackend();

// The first step of the backend's open: the node opened for reading and
// writing without waiting, and an exclusive advisory lock taken on it, so
// that two Korvanes (another user's, or one run as root) never talk to one
// keyboard at once. Returns the descriptor, which holds the lock until it is
// closed (the kernel drops it with a dying process too), or -1 with `error`
// set: Denied, Gone, InUse or Failed.
int OpenLockedNode(const std::string& node, OpenError& error);

}  // namespace platform::hid
