/*
 * Holds the HID backend in force and converts between an interface's path text and the backend's
 * own device name. MakeInterfacePath writes the prefix, the ids ending in '#', then the system
 * path. SystemPathOf takes back everything after the first '#' that follows the prefix; the ids
 * part holds no earlier '#', so a system path containing '#' survives the round trip.
 */
#include "platform/hid/hid.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "platform/hid/hidapi_backend.h"

namespace platform::hid {
namespace {

// Null means the lazily created hidapi backend is used.
std::atomic<Backend*> g_backend{nullptr};

Backend& DefaultBackend() {
  // Created on first use so that a program on the simulated keyboard never
  // touches the system's HID devices.
  static std::unique_ptr<Backend> backend = CreateHidapiBackend();
  return *backend;
}

constexpr char16_t kPrefix[] = u"\\\\?\\hid#";

}  // namespace

Backend& GetBackend() {
  Backend* b = g_backend.load();
  return b ? *b : DefaultBackend();
}

void SetBackend(Backend* backend) { g_backend.store(backend); }

std::u16string MakeInterfacePath(std::uint16_t vendorId, std::uint16_t productId, int interfaceNumber,
                                 const std::string& systemPath) {
  char ids[64];
  // Numbers outside 0..0xFF, such as -1 for a non-composite device, drop the mi_ part. For
  // example, vendor 0x1234, product 0xab and interface 3 give "vid_1234&pid_00ab&mi_03#".
  if (interfaceNumber >= 0 && interfaceNumber <= 0xFF) {
    std::snprintf(ids, sizeof ids, "vid_%04x&pid_%04x&mi_%02x#", vendorId, productId,
                  static_cast<unsigned>(interfaceNumber));
  } else {
    std::snprintf(ids, sizeof ids, "vid_%04x&pid_%04x#", vendorId, productId);
  }
  std::u16string path = kPrefix;
  for (const char* c = ids; *c; ++c) path.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
  // System paths are plain ASCII (/dev/hidrawN); bytes widen one to one.
  for (char c : systemPath) path.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return path;
}

std::string SystemPathOf(const std::u16string& path) {
  // Text without the prefix, or with no '#' after it, yields an empty name.
  if (path.compare(0, std::char_traits<char16_t>::length(kPrefix), kPrefix) != 0) return {};
  std::size_t hash = path.find(u'#', std::char_traits<char16_t>::length(kPrefix));
  if (hash == std::u16string::npos) return {};
  std::string out;
  for (std::size_t i = hash + 1; i < path.size(); ++i) {
    // MakeInterfacePath only widens single bytes, so a wider character means the text is not one
    // it built, and the whole result is empty rather than cut short.
    if (path[i] > 0xFF) return {};
    out.push_back(static_cast<char>(path[i]));
  }
  return out;
}

}  // namespace platform::hid
