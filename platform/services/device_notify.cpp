#include "platform/services/device_notify.h"

#include <dirent.h>
#include <fcntl.h>
#include <libudev.h>
#include <limits.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <iterator>
#include <cstring>
#include <fstream>
#include <sstream>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/core/post.h"

namespace platform {
namespace {

std::mutex g_windows_mutex;  // the registered windows
std::vector<HWND> g_windows;

// Whether `folder` is a mount of plain tmpfs, as a container's /dev often is:
// its nodes are the container maker's, and no plug changes them.
bool IsPlainTmpfs(const std::string& folder) {
  std::ifstream mounts("/proc/self/mountinfo");
  std::string type;
  for (std::string line; std::getline(mounts, line);) {
    // "id parent major:minor root mount-point options... - type source ..."
    std::istringstream fields(line);
    std::string skip, point, field;
    fields >> skip >> skip >> skip >> skip >> point;
    if (point != folder) continue;
    while (fields >> field && field != "-") {
    }
    // The last mount on the folder is the one seen there.
    fields >> type;
  }
  return type == "tmpfs";
}

// How the monitor started next watches: the system, or a test's folder.
struct WatchPlaces {
  bool useUdev = true;
  std::string nodes = "/dev";  // watched with inotify; empty: not
  std::string poll = "/sys/class/hidraw";
};

// The system watcher: one thread that waits on udev or on the hidraw nodes
// (or, failing both, polls the hidraw folder), and a pipe that wakes it to
// stop.
class SystemMonitor {
 public:
  explicit SystemMonitor(const WatchPlaces& places) : poller_(places.poll) {
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
      wake_[0] = wake_[1] = -1;
      return;
    }
    if (places.useUdev) OpenUdev();
    if (monitor_) {
      mode_ = "udev";
      watch_ = udev_monitor_get_fd(monitor_);
    } else if (!places.nodes.empty() && !IsPlainTmpfs(places.nodes) && WatchNodes(places.nodes)) {
      mode_ = "nodes";
      watch_ = nodes_;
    } else {
      // The devices present at registration are no news; listed before the
      // thread starts, so nothing plugged right after is missed.
      poller_.Scan();
      mode_ = "poll";
    }
    thread_ = std::thread([this] { Run(); });
  }

  ~SystemMonitor() {
    if (wake_[1] >= 0) {
      char c = 1;
      ssize_t ignored = write(wake_[1], &c, 1);
      (void)ignored;
    }
    if (thread_.joinable()) thread_.join();
    if (monitor_) udev_monitor_unref(monitor_);
    if (udev_) udev_unref(udev_);
    if (nodes_ >= 0) close(nodes_);
    if (wake_[0] >= 0) close(wake_[0]);
    if (wake_[1] >= 0) close(wake_[1]);
  }

  SystemMonitor(const SystemMonitor&) = delete;
  SystemMonitor& operator=(const SystemMonitor&) = delete;

  const std::string& Mode() const { return mode_; }

 private:
  // udev events come only where the udev daemon runs (not in most
  // containers).
  void OpenUdev() {
    if (access("/run/udev/control", F_OK) != 0) return;
    udev_ = udev_new();
    if (!udev_) return;
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (monitor_ && udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) >= 0 &&
        udev_monitor_enable_receiving(monitor_) >= 0) {
      return;
    }
    if (monitor_) udev_monitor_unref(monitor_);
    monitor_ = nullptr;
  }

  // Without udev, the kernel itself makes and removes /dev/hidrawN (devtmpfs):
  // the node hidapi opens is the one watched, and no other process's message
  // is taken for a plug. Fails where inotify is used up (then the poll).
  bool WatchNodes(const std::string& folder) {
    nodes_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (nodes_ < 0) return false;
    constexpr uint32_t kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR | IN_EXCL_UNLINK;
    if (inotify_add_watch(nodes_, folder.c_str(), kMask) >= 0) return true;
    close(nodes_);
    nodes_ = -1;
    return false;
  }

  std::vector<DeviceEvent> ReadNodes() {
    // Room for at least one record with the longest name, as read requires.
    alignas(inotify_event) char records[8 * (sizeof(inotify_event) + NAME_MAX + 1)];
    ssize_t n = read(nodes_, records, sizeof records);
    if (n <= 0) return {};
    return HidrawNodeChanges(records, static_cast<std::size_t>(n));
  }

  // A keyboard brings several HID interfaces, each its own event: the
  // events of one plug are merged into one notice (a departure wins), so
  // the window checks once and shows at most one message.
  void Run() {
    using Steady = std::chrono::steady_clock;
    bool pending = false;
    DeviceEvent merged = DeviceEvent::Arrived;
    Steady::time_point due;
    auto merge = [&](DeviceEvent e) {
      if (!pending) {
        due = Steady::now() + std::chrono::milliseconds(kSettleMs);
        merged = e;
        pending = true;
      } else if (e == DeviceEvent::Left) {
        merged = DeviceEvent::Left;
      }
    };
    for (;;) {
      // Only the poll wakes on its own; the watches wait for news.
      int timeout = watch_ >= 0 ? -1 : kPollMs;
      if (pending) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(due - Steady::now()).count();
        timeout = static_cast<int>(std::max<long long>(0, left));
      }
      pollfd fds[2] = {{wake_[0], POLLIN, 0}, {watch_, POLLIN, 0}};
      int n = poll(fds, watch_ >= 0 ? 2 : 1, timeout);
      if (n < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[0].revents != 0) return;
      if (monitor_ && (fds[1].revents & POLLIN) != 0) {
        if (udev_device* device = udev_monitor_receive_device(monitor_)) {
          const char* action = udev_device_get_action(device);
          if (action && std::strcmp(action, "add") == 0) merge(DeviceEvent::Arrived);
          if (action && std::strcmp(action, "remove") == 0) merge(DeviceEvent::Left);
          udev_device_unref(device);
        }
      } else if (nodes_ >= 0 && (fds[1].revents & POLLIN) != 0) {
        for (DeviceEvent e : ReadNodes()) merge(e);
      } else if (watch_ < 0 && n == 0) {
        // Also once more when a merge is due: a plug seen half-way joins it.
        for (DeviceEvent e : poller_.Scan()) merge(e);
      }
      if (pending && Steady::now() >= due) {
        RaiseDeviceChange(merged);
        pending = false;
      }
    }
  }

  static constexpr int kSettleMs = 200;
  HidrawPoller poller_;
  static constexpr int kPollMs = 1000;
  int wake_[2] = {-1, -1};
  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
  int nodes_ = -1;  // the inotify watch of the hidraw nodes
  int watch_ = -1;  // what the thread waits on besides the wake pipe
  std::string mode_;
  std::thread thread_;
};

// The kernel names its nodes "hidraw" and the device's number.
bool IsHidrawNode(std::string_view name) {
  constexpr std::string_view kPrefix = "hidraw";
  if (name.size() <= kPrefix.size() || name.substr(0, kPrefix.size()) != kPrefix) return false;
  return name.find_first_not_of("0123456789", kPrefix.size()) == std::string_view::npos;
}

std::mutex g_monitor_mutex;  // starting and stopping the monitor
std::unique_ptr<SystemMonitor> g_monitor;
WatchPlaces g_places;

}  // namespace

void RegisterDeviceNotification(HWND window) {
  if (window == nullptr) return;
  std::lock_guard<std::mutex> life(g_monitor_mutex);
  {
    std::lock_guard<std::mutex> lock(g_windows_mutex);
    if (std::find(g_windows.begin(), g_windows.end(), window) != g_windows.end()) return;
    g_windows.push_back(window);
  }
  if (!g_monitor) g_monitor = std::make_unique<SystemMonitor>(g_places);
}

void UnregisterDeviceNotification(HWND window) {
  std::lock_guard<std::mutex> life(g_monitor_mutex);
  bool none;
  {
    std::lock_guard<std::mutex> lock(g_windows_mutex);
    g_windows.erase(std::remove(g_windows.begin(), g_windows.end(), window), g_windows.end());
    none = g_windows.empty();
  }
  // The monitor thread takes only the windows lock, so joining it here is safe.
  if (none) g_monitor.reset();
}

int RaiseDeviceChange(DeviceEvent event) {
  std::vector<HWND> windows;
  {
    std::lock_guard<std::mutex> lock(g_windows_mutex);
    windows = g_windows;
  }
  WPARAM code = event == DeviceEvent::Arrived ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE;
  int posted = 0;
  for (HWND w : windows) {
    if (PostMessage(w, WM_DEVICECHANGE, code, 0)) ++posted;
  }
  return posted;
}

void SetDeviceMonitorFolder(const std::string& folder) {
  std::lock_guard<std::mutex> life(g_monitor_mutex);
  g_places = WatchPlaces{};
  if (folder.empty()) return;
  g_places = {false, "", folder};
}

void SetDeviceNodeFolder(const std::string& folder) {
  std::lock_guard<std::mutex> life(g_monitor_mutex);
  g_places = WatchPlaces{};
  if (folder.empty()) return;
  g_places.useUdev = false;
  g_places.nodes = folder;
}

std::string DeviceMonitorMode() {
  std::lock_guard<std::mutex> life(g_monitor_mutex);
  return g_monitor ? g_monitor->Mode() : std::string();
}

std::vector<DeviceEvent> HidrawNodeChanges(const char* records, std::size_t size) {
  std::vector<DeviceEvent> events;
  std::size_t at = 0;
  while (size - at >= sizeof(inotify_event)) {
    inotify_event head;
    std::memcpy(&head, records + at, sizeof head);
    at += sizeof head;
    if (head.len > size - at) break;
    const char* name = records + at;
    at += head.len;
    if ((head.mask & IN_Q_OVERFLOW) != 0) {
      events.push_back(DeviceEvent::Left);
      continue;
    }
    if ((head.mask & IN_ISDIR) != 0 || !IsHidrawNode(std::string_view(name, strnlen(name, head.len)))) continue;
    if ((head.mask & (IN_CREATE | IN_MOVED_TO)) != 0) events.push_back(DeviceEvent::Arrived);
    if ((head.mask & (IN_DELETE | IN_MOVED_FROM)) != 0) events.push_back(DeviceEvent::Left);
  }
  return events;
}

HidrawPoller::HidrawPoller(std::string folder) : folder_(std::move(folder)) {}

std::vector<DeviceEvent> HidrawPoller::Scan() {
  std::vector<std::string> now;
  if (DIR* dir = opendir(folder_.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") now.push_back(std::move(name));
    }
    closedir(dir);
  }
  std::sort(now.begin(), now.end());
  std::vector<DeviceEvent> events;
  if (primed_) {
    std::vector<std::string> added, removed;
    std::set_difference(now.begin(), now.end(), names_.begin(), names_.end(), std::back_inserter(added));
    std::set_difference(names_.begin(), names_.end(), now.begin(), now.end(), std::back_inserter(removed));
    events.insert(events.end(), added.size(), DeviceEvent::Arrived);
    events.insert(events.end(), removed.size(), DeviceEvent::Left);
  }
  names_ = std::move(now);
  primed_ = true;
  return events;
}

}  // namespace platform
