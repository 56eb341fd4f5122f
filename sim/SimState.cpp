#include "sim/SimState.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sim {

KeyboardStateFile::KeyboardStateFile(std::string path) : path_(std::move(path)) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    error_ = "cannot open " + path_;
    return;
  }
  ::flock(fd_, LOCK_EX);
}

KeyboardStateFile::~KeyboardStateFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool KeyboardStateFile::IsOpen() const { return fd_ >= 0; }
const std::string& KeyboardStateFile::Error() const { return error_; }

bool KeyboardStateFile::LoadInto(SimKeyboard& k) {
  std::ifstream in(path_);
  std::string word;
  std::array<std::uint8_t, 324> light{};
  std::array<std::uint32_t, 108> counters{};
  while (in >> word) {
    if (word == "light") {
      for (auto& b : light) { int v; in >> v; b = static_cast<std::uint8_t>(v); }
      k.SetLight(light);
    } else if (word == "counters") {
      for (auto& c : counters) in >> c;
      k.SetPressCounters(counters);
    } else if (word == "version") {
      int major = 0, minor = 0; in >> major >> minor; k.SetFirmwareVersion(major, minor);
    } else if (word == "key") {
      int layer = 0, key = 0, n = 0; in >> layer >> key >> n;
      std::vector<std::array<std::uint8_t, 64>> packets(static_cast<std::size_t>(n));
      for (auto& p : packets) for (auto& b : p) { int v; in >> v; b = static_cast<std::uint8_t>(v); }
      k.SetKeyRecord(layer, key, packets);
    }
  }
  return true;
}

bool KeyboardStateFile::SaveFrom(const SimKeyboard& k) {
  std::ostringstream out;
  out << "light";
  for (auto b : k.Light()) out << ' ' << int(b);
  out << "\ncounters";
  for (auto c : k.PressCounters()) out << ' ' << c;
  const std::string v = k.VersionText();
  const auto at = v.find(";V");
  if (at != std::string::npos) {
    int major = std::atoi(v.c_str() + at + 2);
    int minor = std::atoi(v.c_str() + v.find('.', at) + 1);
    out << "\nversion " << major << ' ' << minor;
  }
  for (int layer = 1; layer <= 2; ++layer) {
    for (int key = 1; key <= 108; ++key) {
      const auto packets = k.KeyRecord(layer, key);
      if (packets.empty()) continue;
      out << "\nkey " << layer << ' ' << key << ' ' << packets.size();
      for (auto& p : packets) for (auto b : p) out << ' ' << int(b);
    }
  }
  out << '\n';
  std::ofstream file(path_, std::ios::trunc);
  file << out.str();
  return static_cast<bool>(file.flush());
}

std::string DemoStatePath(int deviceType) {
  const char* xdg = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  std::string base;
  if (xdg && xdg[0] == '/') base = xdg;
  else if (home && home[0] == '/') base = std::string(home) + "/.local/state";
  else return {};
  return base + "/korvane/demo-keyboard-" + std::to_string(deviceType) + ".state";
}

}  // namespace sim
