#include "platform/hid/hidapi_backend.h"

#include <hidapi.h>

#include <mutex>

namespace platform::hid {
namespace {

class HidapiDevice : public Device {
 public:
  explicit HidapiDevice(hid_device* dev) : dev_(dev) {}
  ~HidapiDevice() override { hid_close(dev_); }
  HidapiDevice(const HidapiDevice&) = delete;
  HidapiDevice& operator=(const HidapiDevice&) = delete;

  int Write(const std::uint8_t* report, std::size_t length) override {
    return hid_write(dev_, report, length);
  }
  int Read(std::uint8_t* payload, std::size_t capacity, int timeoutMs) override {
    // hidraw hands unnumbered reports over without their id byte.
    return hid_read_timeout(dev_, payload, capacity, timeoutMs < 0 ? 0 : timeoutMs);
  }

 private:
  hid_device* dev_;
};

class HidapiBackend : public Backend {
 public:
  ~HidapiBackend() override {
    if (initialised_) hid_exit();
  }

  std::vector<InterfaceInfo> Enumerate() override {
    std::vector<InterfaceInfo> out;
    if (!Init()) return out;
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

  std::unique_ptr<Device> Open(const std::u16string& path) override {
    if (!Init()) return nullptr;
    std::string systemPath = SystemPathOf(path);
    if (systemPath.empty()) return nullptr;
    hid_device* dev = hid_open_path(systemPath.c_str());
    if (!dev) return nullptr;
    return std::make_unique<HidapiDevice>(dev);
  }

 private:
  bool Init() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!initialised_) initialised_ = hid_init() == 0;
    return initialised_;
  }

  std::mutex mutex_;
  bool initialised_ = false;
};

}  // namespace

std::unique_ptr<Backend> CreateHidapiBackend() { return std::make_unique<HidapiBackend>(); }

}  // namespace platform::hid
