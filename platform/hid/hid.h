// The HID transport as the device library sees it: a list of device
// interfaces, each with a Windows-style path text, and opened devices that
// take 65-byte output reports and hand back 64-byte input payloads.
// Backends: hidapi (hidraw) by default, the simulated keyboard in tests and
// the demo. No backend header leaks in here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::hid {

// One opened device interface.
class Device {
 public:
  virtual ~Device() = default;
  // Writes one whole output report (report id first). Returns the number of
  // bytes the system took, or -1 when the device is gone or the write failed.
  virtual int Write(const std::uint8_t* report, std::size_t length) = 0;
  // Waits at most timeoutMs for the next input report and copies up to
  // `capacity` payload bytes (the report id is not part of them). Returns
  // the count copied, 0 on a time-out, -1 when the device is gone.
  virtual int Read(std::uint8_t* payload, std::size_t capacity, int timeoutMs) = 0;
};

struct InterfaceInfo {
  // "\\?\hid#vid_0483&pid_562f&mi_01#<system path>": vendor and product id in
  // lower-case hexadecimal, then the interface number when the device has one.
  std::u16string path;
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  int interfaceNumber = -1;  // -1: not a composite USB device
};

// Why a path did not open.
enum class OpenError {
  None,
  Denied,  // the system refuses this user the node (no access rule applied)
  Gone,    // no such node (any more)
  InUse,   // another Korvane holds the node's lock
  Failed,  // any other refusal
};

class Backend {
 public:
  virtual ~Backend() = default;
  // The HID interfaces present now, in the system's order.
  virtual std::vector<InterfaceInfo> Enumerate() = 0;
  // Opens a path from Enumerate for reading and writing; null on failure,
  // with `error` saying why (None after a success).
  virtual std::unique_ptr<Device> Open(const std::u16string& path, OpenError& error) = 0;
};

// The backend in force: the installed one, else the hidapi backend (created
// on first use).
Backend& GetBackend();
// Installs a backend (not owned); nullptr restores the default.
void SetBackend(Backend* backend);

// Installs a backend for the life of the object.
class ScopedBackend {
 public:
  explicit ScopedBackend(Backend& backend) { SetBackend(&backend); }
  ~ScopedBackend() { SetBackend(nullptr); }
  ScopedBackend(const ScopedBackend&) = delete;
  ScopedBackend& operator=(const ScopedBackend&) = delete;
};

// Builds the path text for an interface; `systemPath` is the backend's own
// name for it (for hidraw: /dev/hidrawN), kept after the last '#'.
std::u16string MakeInterfacePath(std::uint16_t vendorId, std::uint16_t productId, int interfaceNumber,
                                 const std::string& systemPath);
// The backend's own name back from a path built by MakeInterfacePath; empty
// when the text has no such part.
std::string SystemPathOf(const std::u16string& path);

}  // namespace platform::hid
