/*
 * Opens HID keyboards through hidapi, each guarded by an exclusive lock on its device node.
 * Enumerate lists every interface that has a path. Open first takes the locked node through
 * OpenLockedNode, which sorts failures into denied, gone or in use, then opens hidapi's handle on
 * the same path and gives both to HidapiDevice, which closes them together. hidapi is initialised
 * under a mutex on first use, and shut down with the backend only if that succeeded.
 */
#include "platform/hid/hidapi_backend.h"

#include <hidapi.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace platform::hid {
namespace {

// Maps errno from open: permission errors give Denied, a missing node or device gives Gone, and
// anything else gives Failed.
OpenError ErrorOfOpen(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return OpenError::Denied;
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return OpenError::Gone;
    default:
      return OpenError::Failed;
  }
}

class HidapiDevice : public Device {
 public:
  // `lockFd` holds the node's lock for as long as the device is open.
  HidapiDevice(hid_device* dev, int lockFd) : dev_(dev), lock_fd_(lockFd) {}
  // The hidapi handle closes before the lock's descriptor, so the lock lasts as long as the device
  // is open.
  ~HidapiDevice() override {
    hid_close(dev_);
    ::close(lock_fd_);
  }
  HidapiDevice(const HidapiDevice&) = delete;
  HidapiDevice& operator=(const HidapiDevice&) = delete;

  int Write(const std::uint8_t* report, std::size_t length) override {
    return hid_write(dev_, report, length);
  }
  // A negative timeout becomes 0, a poll that returns at once, and never hidapi's blocking wait.
  int Read(std::uint8_t* payload, std::size_t capacity, int timeoutMs) override {
    // hidraw hands unnumbered reports over without their id byte.
    return hid_read_timeout(dev_, payload, capacity, timeoutMs < 0 ? 0 : timeoutMs);
  }

 private:
  hid_device* dev_;
  int lock_fd_;
};

class HidapiBackend : public Backend {
 public:
  ~HidapiBackend() override {
    if (initialised_) hid_exit();
  }

  std::vector<InterfaceInfo> Enumerate() override {
    std::vector<InterfaceInfo> out;
    if (!Init()) return out;
    // Vendor and product 0 match every device.
    hid_device_info* list = hid_enumerate(0, 0);
    for (hid_device_info* d = list; d; d = d->next) {
      if (!d->path) continue;
      InterfaceInfo info;
      info.vendorId = d->vendor_id;
      info.productId = d->product_id;
      info.interfaceNumber = d->interface_number;
      info.path = MakeInterfacePath(d->vendor_id, d->product_id, d->interface_number, d->path);
      out.push_back(std::move(info));
    }
    hid_free_enumeration(list);
    return out;
  }

  std::unique_ptr<Device> Open(const std::u16string& path, OpenError& error) override {
    // Preset so that each early return reports Failed. OpenLockedNode overwrites it with its own
    // verdict.
    error = OpenError::Failed;
    if (!Init()) return nullptr;
    const std::string systemPath = SystemPathOf(path);
    if (systemPath.empty()) return nullptr;
    // hidapi says only that its open failed; the node opened here first
    // tells a refused keyboard from a missing or held one.
    const int lockFd = OpenLockedNode(systemPath, error);
    if (lockFd < 0) return nullptr;
    hid_device* dev = hid_open_path(systemPath.c_str());
    if (!dev) {
      ::close(lockFd);
      // Reset, since the lock's success left None here.
      error = OpenError::Failed;
      return nullptr;
    }
    error = OpenError::None;
    return std::make_unique<HidapiDevice>(dev, lockFd);
  }

 private:
  bool Init() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A failed hid_init leaves the flag false, so the next call tries again.
    if (!initialised_) initialised_ = hid_init() == 0;
    return initialised_;
  }

  std::mutex mutex_;
  bool initialised_ = false;
};

}  // namespace

std::unique_ptr<Backend> CreateHidapiBackend() { return std::make_unique<HidapiBackend>(); }

int OpenLockedNode(const std::string& node, OpenError& error) {
  // Non-blocking: a node that would hold the open up is not waited for.
  const int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = ErrorOfOpen(errno);
    return -1;
  }
  // With LOCK_NB, a lock held elsewhere fails at once with EWOULDBLOCK, which is reported as
  // InUse.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    ::close(fd);
    error = why == EWOULDBLOCK ? OpenError::InUse : OpenError::Failed;
    return -1;
  }
  error = OpenError::None;
  return fd;
}

}  // namespace platform::hid
