#include "sim/SimState.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "hwi/Protocol.h"
#include "platform/core/file.h"

namespace sim {
namespace {

using korvane::protocol::kPayloadSize;
using korvane::protocol::kTableBytes;
using korvane::protocol::kTableKeys;
using Packet = std::array<std::uint8_t, 64>;

// The file's text, version 1:
//
//   korvane simulated keyboard state
//   format 1
//   type 11                   the device type the file belongs to
//   firmware 1 5              major, minor
//   version-text 4b56...      only when a text stands in the version's place: its bytes in hex
//   reports 0                 output reports taken in the keyboard's life
//   light <648 hex digits>    the colour table's bytes
//   trigger <648 hex digits>  the trigger table's bytes
//   counters <864 hex digits> each key's press counter, 8 digits, most significant first
//   key 1 5 2                 layer, key, packets; the packets follow, a line each
//   <128 hex digits>
//   end
//
// The key lines come in the order of their slots, layer 1 first, so none
// comes twice; "end" tells a whole file from one cut short.
constexpr std::string_view kMagic = "korvane simulated keyboard state";
constexpr int kFormat = 1;
constexpr int kLayers = 2;
// Bounds on every number and length the file gives.
constexpr long long kMaxVersionPart = 999999;  // the keyboard's loader takes six digits
constexpr std::size_t kMaxVersionText = 255;
constexpr long long kMaxReports = SimKeyboard::kMaxReportsReceived;
constexpr int kMaxPacketsPerKey = korvane::protocol::MacroPackets(korvane::protocol::kMacroMaxData);
constexpr int kCounterDigits = 8;
constexpr std::size_t kMaxLine = 1024;  // above the longest line, the counters'
constexpr long long kPacketLineBytes = 2 * kPayloadSize + 1;
constexpr long long kKeyLineBytes = 32;  // "key 2 108 1237\n" with room to spare
// A file above this cannot be a good one: every key on both layers with the
// longest macro, and the lines before them.
constexpr long long kMaxFileBytes =
    8 * kMaxLine + kLayers * kTableKeys * (kKeyLineBytes + kMaxPacketsPerKey * kPacketLineBytes);
constexpr char kHexDigits[] = "0123456789abcdef";
// The new file of a save, beside the state file.
constexpr char kNewFileSuffix[] = ".new";

void AppendHex(std::string& out, const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    out += kHexDigits[bytes[i] >> 4];
    out += kHexDigits[bytes[i] & 0x0F];
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The whole of `text` as hex digits of exactly `count` bytes.
bool ParseHex(std::string_view text, std::uint8_t* out, std::size_t count) {
  if (text.size() != 2 * count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const int high = HexValue(text[2 * i]), low = HexValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    out[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return true;
}

// A number in plain decimal digits (no sign, no spaces), at most `max`:
// every number up to the bound, however many digits it has.
bool ParseNumber(std::string_view text, long long max, long long* value) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  long long v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (error != std::errc() || end != text.data() + text.size() || v > max) return false;
  *value = v;
  return true;
}

// Numbers separated by single spaces, exactly as many as `values` holds,
// each within its bound.
template <std::size_t N>
bool ParseNumbers(std::string_view text, const std::array<long long, N>& max, std::array<long long, N>* values) {
  for (std::size_t i = 0; i < N; ++i) {
    const std::size_t space = i + 1 < N ? text.find(' ') : text.size();
    if (space == std::string_view::npos || !ParseNumber(text.substr(0, space), max[i], &(*values)[i])) return false;
    text.remove_prefix(std::min(space + 1, text.size()));
  }
  return true;
}

// What the file keeps, before any of it reaches the keyboard.
struct State {
  long long type = 0;
  long long major = 0, minor = 0;
  std::string versionText;
  long long reports = 0;
  std::array<std::uint8_t, kTableBytes> light{};
  std::array<std::uint8_t, kTableBytes> trigger{};
  std::array<std::uint32_t, kTableKeys> counters{};
  struct Key {
    int layer, key;
    std::vector<Packet> packets;
  };
  std::vector<Key> keys;
};

State FactoryState(int deviceType) {
  const SimKeyboard fresh(deviceType);
  State s;
  s.type = deviceType;
  std::tie(s.major, s.minor) = fresh.FirmwareVersion();
  s.light = fresh.Light();
  s.trigger = fresh.Trigger();
  s.counters = fresh.PressCounters();
  return s;
}

void Apply(const State& s, SimKeyboard& k) {
  k.SetFirmwareVersion(static_cast<int>(s.major), static_cast<int>(s.minor));
  k.SetVersionText(s.versionText);
  k.SetReportsReceived(s.reports);
  k.SetLight(s.light);
  k.SetTrigger(s.trigger);
  k.SetPressCounters(s.counters);
  k.ClearKeyRecords();
  for (const State::Key& key : s.keys) k.SetKeyRecord(key.layer, key.key, key.packets);
}

// Reads the text line by line; every failure names its line.
class Parser {
 public:
  explicit Parser(std::string_view text) : rest_(text) {}

  bool Parse(State* s, std::string* error) {
    if (!Line() || line_ != kMagic) return Fail("not a simulated keyboard's state file", error);
    long long format = 0;
    if (!Field("format") || !ParseNumber(value_, 1'000'000, &format)) return Fail("no format line", error);
    if (format != kFormat) {
      return Fail("format " + std::to_string(format) + ", this program reads format " + std::to_string(kFormat),
                  error);
    }
    std::array<long long, 1> type{};
    if (!Field("type") || !ParseNumbers<1>(value_, {1'000'000}, &type)) return Fail("bad device type line", error);
    if (type[0] != s->type) {
      return Fail("kept for device type " + std::to_string(type[0]) + ", not " + std::to_string(s->type), error);
    }
    std::array<long long, 2> version{};
    if (!Field("firmware") || !ParseNumbers<2>(value_, {kMaxVersionPart, kMaxVersionPart}, &version)) {
      return Fail("bad firmware version line", error);
    }
    s->major = version[0];
    s->minor = version[1];
    if (!Line()) return Fail(error_, error);
    if (Is("version-text")) {
      std::array<std::uint8_t, kMaxVersionText> bytes{};
      const std::size_t n = value_.size() / 2;
      if (n == 0 || n > kMaxVersionText || !ParseHex(value_, bytes.data(), n)) {
        return Fail("bad version text line", error);
      }
      s->versionText.assign(reinterpret_cast<const char*>(bytes.data()), n);
      if (!Line()) return Fail(error_, error);
    }
    if (!Is("reports") || !ParseNumber(value_, kMaxReports, &s->reports)) return Fail("bad reports line", error);
    if (!Field("light") || !ParseHex(value_, s->light.data(), s->light.size())) {
      return Fail("bad light table line", error);
    }
    if (!Field("trigger") || !ParseHex(value_, s->trigger.data(), s->trigger.size())) {
      return Fail("bad trigger table line", error);
    }
    if (!Field("counters") || !ParseCounters(s)) return Fail("bad press counters line", error);
    return ParseKeys(s, error);
  }

 private:
  // The key records up to the end line.
  bool ParseKeys(State* s, std::string* error) {
    int lastSlot = -1;
    for (;;) {
      if (!Line()) return Fail(error_, error);
      if (line_ == "end") break;
      std::array<long long, 3> head{};
      if (!Is("key") || !ParseNumbers<3>(value_, {kLayers, kTableKeys, kMaxPacketsPerKey}, &head) || head[0] < 1 ||
          head[1] < 1 || head[2] < 1) {
        return Fail("bad key line", error);
      }
      const int slot = static_cast<int>((head[0] - 1) * kTableKeys + head[1] - 1);
      if (slot <= lastSlot) return Fail("key records out of order or twice", error);
      lastSlot = slot;
      State::Key key{static_cast<int>(head[0]), static_cast<int>(head[1]), {}};
      key.packets.resize(static_cast<std::size_t>(head[2]));
      for (Packet& packet : key.packets) {
        if (!Line()) return Fail(error_, error);
        if (!ParseHex(line_, packet.data(), packet.size())) return Fail("bad key record packet", error);
      }
      s->keys.push_back(std::move(key));
    }
    if (!rest_.empty()) return Fail("text after the end line", error);
    return true;
  }

  bool ParseCounters(State* s) {
    if (value_.size() != s->counters.size() * kCounterDigits) return false;
    for (std::size_t k = 0; k < s->counters.size(); ++k) {
      std::uint8_t b[4];
      if (!ParseHex(value_.substr(k * kCounterDigits, kCounterDigits), b, 4)) return false;
      s->counters[k] = static_cast<std::uint32_t>(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
    }
    return true;
  }

  // The next line, without its newline; false at the end of the text, for
  // a line without its newline, and for one too long to be good.
  bool Line() {
    ++number_;
    const std::size_t newline = rest_.substr(0, kMaxLine + 1).find('\n');
    if (newline == std::string_view::npos) {
      error_ = rest_.size() > kMaxLine ? "line too long" : "cut short: no end line";
      return false;
    }
    line_ = rest_.substr(0, newline);
    rest_.remove_prefix(newline + 1);
    return true;
  }

  // Whether the current line is `name` and a value; the value in value_.
  bool Is(std::string_view name) {
    if (line_.size() <= name.size() || line_.substr(0, name.size()) != name || line_[name.size()] != ' ') return false;
    value_ = line_.substr(name.size() + 1);
    return true;
  }

  bool Field(std::string_view name) { return Line() && Is(name); }

  bool Fail(const std::string& why, std::string* error) const {
    if (error) *error = "line " + std::to_string(number_) + ": " + why;
    return false;
  }

  std::string_view rest_;
  std::string_view line_;
  std::string_view value_;
  int number_ = 0;
  std::string error_ = "cut short";
};

std::string SystemError(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// The first descriptor of one file, locked, that still holds `path`: the
// holder before may have renamed a new file over it while this one waited.
// Before the first wait, `onWait` hears that the file is held.
int OpenLocked(const std::string& path, const std::function<void()>& onWait, std::string* error) {
  bool told = false;
  for (;;) {
    // Without O_NONBLOCK a FIFO put there would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
      *error = SystemError("cannot open", errno);
      return -1;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      *error = "not a regular file";
      ::close(fd);
      return -1;
    }
    int locked = ::flock(fd, LOCK_EX | LOCK_NB);
    if (locked != 0 && errno == EWOULDBLOCK) {
      if (!told && onWait) onWait();
      told = true;
      while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
      }
    }
    if (locked != 0) {
      *error = SystemError("cannot lock", errno);
      ::close(fd);
      return -1;
    }
    struct stat now {};
    const bool same = ::stat(path.c_str(), &now) == 0 && now.st_dev == opened.st_dev && now.st_ino == opened.st_ino;
    if (same) return fd;
    ::close(fd);
  }
}

}  // namespace

bool FormatKeyboardState(const SimKeyboard& k, std::string* text, std::string* error) {
  const auto [major, minor] = k.FirmwareVersion();
  const std::string versionText = k.VersionTextOverride();
  const std::int64_t reports = k.ReportsReceived();
  if (major < 0 || major > kMaxVersionPart || minor < 0 || minor > kMaxVersionPart) {
    *error = "a firmware version outside 0.." + std::to_string(kMaxVersionPart);
    return false;
  }
  if (versionText.size() > kMaxVersionText) {
    *error = "a version text longer than " + std::to_string(kMaxVersionText) + " bytes";
    return false;
  }
  std::string out;
  out.append(kMagic).append("\nformat ").append(std::to_string(kFormat));
  out.append("\ntype ").append(std::to_string(k.DeviceType()));
  out.append("\nfirmware ").append(std::to_string(major)).append(" ").append(std::to_string(minor)).append("\n");
  if (!versionText.empty()) {
    out.append("version-text ");
    AppendHex(out, reinterpret_cast<const std::uint8_t*>(versionText.data()), versionText.size());
    out.append("\n");
  }
  out.append("reports ").append(std::to_string(reports)).append("\nlight ");
  AppendHex(out, k.Light().data(), kTableBytes);
  out.append("\ntrigger ");
  AppendHex(out, k.Trigger().data(), kTableBytes);
  out.append("\ncounters ");
  for (std::uint32_t counter : k.PressCounters()) {
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(counter >> 24), static_cast<std::uint8_t>(counter >> 16),
                               static_cast<std::uint8_t>(counter >> 8), static_cast<std::uint8_t>(counter)};
    AppendHex(out, b, 4);
  }
  out.append("\n");
  for (const auto& [layer, key] : k.KeysWithRecords()) {
    const std::vector<Packet> packets = k.KeyRecord(layer, key);
    if (layer < 1 || layer > kLayers || key < 1 || key > kTableKeys ||
        packets.size() > static_cast<std::size_t>(kMaxPacketsPerKey)) {
      *error = "a key record outside the keyboard's keys or longer than the longest macro";
      return false;
    }
    out.append("key ").append(std::to_string(layer)).append(" ").append(std::to_string(key)).append(" ");
    out.append(std::to_string(packets.size())).append("\n");
    for (const Packet& packet : packets) {
      AppendHex(out, packet.data(), packet.size());
      out.append("\n");
    }
  }
  out.append("end\n");
  *text = std::move(out);
  return true;
}

bool ParseKeyboardState(std::string_view text, SimKeyboard& k, std::string* error) {
  State state = FactoryState(k.DeviceType());
  if (!text.empty() && !Parser(text).Parse(&state, error)) return false;
  Apply(state, k);
  return true;
}

KeyboardStateFile::KeyboardStateFile(std::string path, const std::function<void(const std::string&)>& onWait)
    : path_(std::move(path)) {
  if (path_.empty()) {
    error_ = "no state folder: neither XDG_STATE_HOME nor HOME names one";
    return;
  }
  std::string why, part;
  if (!platform::MakeFolders(platform::FolderOf(path_), &part)) {
    const int error = errno;
    Fail(SystemError("cannot make the folder " + part, error));
    return;
  }
  const auto held = [&] {
    if (onWait) onWait(path_ + ": in use by another program; waiting until it is free.");
  };
  fd_ = OpenLocked(path_, held, &why);
  if (fd_ < 0) Fail(why);
}

KeyboardStateFile::~KeyboardStateFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool KeyboardStateFile::IsOpen() const { return fd_ >= 0; }

const std::string& KeyboardStateFile::Error() const { return error_; }

bool KeyboardStateFile::Fail(const std::string& why) {
  error_ = path_ + ": " + why;
  return false;
}

bool KeyboardStateFile::LoadInto(SimKeyboard& k) {
  if (fd_ < 0) return false;
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return Fail(SystemError("cannot read", errno));
  if (info.st_size > kMaxFileBytes) {
    return Fail("too large for a state file (" + std::to_string(info.st_size) + " bytes, at most " +
                std::to_string(kMaxFileBytes) + ")");
  }
  std::string text(static_cast<std::size_t>(info.st_size), '\0');
  if (::lseek(fd_, 0, SEEK_SET) != 0) return Fail(SystemError("cannot read", errno));
  const long long got = platform::ReadUpTo(fd_, text.data(), text.size());
  if (got < 0) return Fail(SystemError("cannot read", errno));
  text.resize(static_cast<std::size_t>(got));
  std::string why;
  if (!ParseKeyboardState(text, k, &why)) return Fail(why);
  error_.clear();
  return true;
}

bool KeyboardStateFile::SaveFrom(const SimKeyboard& k) {
  if (fd_ < 0) return false;
  std::string text, why;
  if (!FormatKeyboardState(k, &text, &why)) return Fail("not saved: " + why);
  // One name for the new file, which only the holder writes: what a save
  // killed before its rename left there goes first.
  const std::string temp = path_ + kNewFileSuffix;
  if (::unlink(temp.c_str()) != 0 && errno != ENOENT) return Fail(SystemError("not saved: cannot remove " + temp, errno));
  platform::ReplacementFile file;
  // The new file is locked before its name is the state file's: whoever
  // opens it after the rename waits for this holder.
  const bool saved = file.Create(temp, path_, 0600) && ::flock(file.Descriptor(), LOCK_EX | LOCK_NB) == 0 &&
                     file.Write(text) && file.Sync() && file.PutInPlace();
  if (!saved) return Fail(SystemError("not saved", errno));
  ::close(fd_);  // lets those waiting on the old file find the new one
  fd_ = file.Release();
  error_.clear();
  return true;
}

std::string DemoStatePath(int deviceType) {
  return DemoStatePath(deviceType, std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

std::string DemoStatePath(int deviceType, const char* xdgStateHome, const char* home) {
  const std::string base = platform::UserBaseDir(xdgStateHome, home, ".local/state");
  if (base.empty()) return {};
  return base + "/korvane/keyboard-" + std::to_string(deviceType) + ".state";
}

}  // namespace sim
