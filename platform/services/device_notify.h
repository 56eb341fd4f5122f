// Device-change notices: every registered window receives WM_DEVICECHANGE
// when a HID device arrives or leaves. A monitor thread watches the system
// while at least one window is registered: udev events where the udev
// daemon runs, else the hidraw nodes the kernel makes and removes in /dev
// (inotify), and a poll of the hidraw devices only where neither can be
// had (or /dev is a container's plain tmpfs). Idle, the watches make no
// system call. Notices are posted, so they reach the
// window on the UI thread, also while a modal screen runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/types.h"

// wParam of WM_DEVICECHANGE.
constexpr WPARAM DBT_DEVNODES_CHANGED = 0x0007;
constexpr WPARAM DBT_DEVICEARRIVAL = 0x8000;
constexpr WPARAM DBT_DEVICEREMOVECOMPLETE = 0x8004;

namespace platform {

enum class DeviceEvent { Arrived, Left };

// Registers a window for notices; starts the system monitor with the first.
// Registering twice is harmless.
void RegisterDeviceNotification(HWND window);
// Unregisters it; stops the monitor with the last.
void UnregisterDeviceNotification(HWND window);

// Posts the notice to every registered window, as a device arrival or
// departure does. The simulated keyboard calls this; so do the monitors.
// Returns how many windows it was posted to.
int RaiseDeviceChange(DeviceEvent event);

// Tests: the monitor started next polls this folder instead of watching the
// system; an empty folder restores the system.
void SetDeviceMonitorFolder(const std::string& folder);

// Tests: the monitor started next watches this folder for hidraw nodes, as
// it watches /dev where no udev daemon runs; an empty folder restores the
// system.
void SetDeviceNodeFolder(const std::string& folder);

// Whether the system monitor is watching, and how ("udev", "nodes", "poll"
// or "").
std::string DeviceMonitorMode();

// The hidraw node changes in a buffer of inotify records from a watch of a
// device folder: "hidraw<number>" made or moved in arrives, removed or moved
// out leaves; other names and folders are no news. Records the system lost
// count as a departure, so the window checks its keyboard. A record that
// does not fit in the buffer ends the reading.
std::vector<DeviceEvent> HidrawNodeChanges(const char* records, std::size_t size);

// Watches the hidraw devices by listing a folder ("/sys/class/hidraw" on a
// running system). Used by the monitor when no udev daemon runs; tests scan
// a folder of their own.
class HidrawPoller {
 public:
  explicit HidrawPoller(std::string folder);
  // Lists the folder and compares with the last listing. The first scan only
  // takes the listing. Returns the changes seen: arrivals, then departures.
  std::vector<DeviceEvent> Scan();

 private:
  std::string folder_;
  std::vector<std::string> names_;
  bool primed_ = false;
};

}  // namespace platform
