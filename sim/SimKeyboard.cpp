/*
 * Simulates keyboards behind the platform HID interface. SimHidSystem keeps the keyboards and
 * lists their interfaces. Open hands out a SimDevice bound to one keyboard and its current plug
 * generation, and that device's Write and Read go to HostWrite and HostRead. HostWrite hands each
 * full report to HandleLocked, which updates key records, the colour, trigger and counter tables
 * or the firmware state, and queues answers that HostRead returns one per read. Every SimKeyboard
 * member takes the keyboard's mutex; methods ending in Locked expect it held, and faults, holds
 * and countdowns make failures happen at chosen points.
 */
#include "sim/SimKeyboard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "hwi/DeviceIds.h"
#include "hwi/Protocol.h"
#include "platform/core/clock.h"

namespace sim {
namespace {

using namespace korvane::protocol;
using Payload = std::array<std::uint8_t, 64>;

// Intel-HEX records as the keyboard's loader checks them: count, address
// (2), type, data, checksum; the data length each type requires (-1: any).
constexpr int kHexHead = 4;
// Five bytes besides the data: count, two address bytes, type and checksum, so a record of n data
// bytes is n + 5 bytes long.
constexpr int kHexOverhead = 5;
// A firmware line arrives as the last 62 bytes of a 64-byte request, so a record holds at most 57
// data bytes.
constexpr int kHexLineBytes = 62;
constexpr int kHexTypeData = 0x00;
constexpr int kHexTypeEnd = 0x01;
// Indexed by record type: end records carry no data, address records two bytes, start records
// four. Types 6 and up are refused outright.
constexpr int kHexRequiredLength[] = {-1, 0, 2, 4, 2, 4};
constexpr int kHexTypeCount = 6;
// Data bytes kept between records so a version marker may span two.
constexpr std::size_t kVersionScanTail = 24;

// ";V<digits>.<digits>." (or ";v") in `text`: the version it names.
bool FindVersionMarker(const std::string& text, int* major, int* minor) {
  // Each ';' followed by V or v starts a try, and a failed try moves on to the next position, so
  // ";Vx;V2.01." still yields 2 and 1.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != ';' || (text[i + 1] != 'V' && text[i + 1] != 'v')) continue;
    std::size_t j = i + 2;
    int values[2] = {0, 0};
    bool ok = true;
    for (int part = 0; part < 2 && ok; ++part) {
      const std::size_t start = j;
      // Each number takes at most six digits. A seventh digit leaves the run on a digit rather
      // than a '.', so the try fails and the values stay within an int.
      while (j < text.size() && text[j] >= '0' && text[j] <= '9' && j - start < 6) {
        values[part] = values[part] * 10 + (text[j] - '0');
        ++j;
      }
      // Both numbers need at least one digit and a closing '.': ";V1.06." gives 1 and 6, while
      // ";V1.06" at the very end of the text is not a marker yet.
      ok = j > start && j < text.size() && text[j] == '.';
      ++j;
    }
    if (ok) {
      *major = values[0];
      *minor = values[1];
      return true;
    }
  }
  return false;
}

// Layer 1 key 1 is slot 0 and layer 2 key 1 is slot kTableKeys, so map order runs layer by layer;
// KeysWithRecords undoes this mapping.
int Slot(int layer, int key) { return (layer - 1) * kTableKeys + key - 1; }

}  // namespace

std::array<std::uint8_t, 64> LoggedReport::payload() const {
  Payload p{};
  // An outgoing report starts with its report id, which the payload leaves out; incoming reports
  // are logged as payload already.
  const std::size_t skip = direction == Direction::Out ? 1 : 0;
  for (std::size_t i = skip; i < bytes.size() && i - skip < p.size(); ++i) p[i - skip] = bytes[i];
  return p;
}

std::string DefaultModelName(int deviceType) {
  const korvane::ModelEntry* model = korvane::ModelOf(deviceType);
  // An unknown device type still gets a name, such as "QM7" for 7.
  if (!model) return "QM" + std::to_string(deviceType);
  std::string name;  // model names are ASCII
  for (const char16_t* c = model->name; *c; ++c) name += static_cast<char>(*c);
  return name;
}

// One opened interface of a simulated keyboard.
class SimDevice : public platform::hid::Device {
 public:
  // The generation is fixed when the device is opened. After the keyboard is unplugged and plugged
  // again, HostWrite and HostRead refuse this device with -1.
  SimDevice(std::shared_ptr<SimKeyboard> keyboard, unsigned generation)
      : keyboard_(std::move(keyboard)), generation_(generation) {}
  int Write(const std::uint8_t* report, std::size_t length) override {
    return keyboard_->HostWrite(generation_, report, length);
  }
  int Read(std::uint8_t* payload, std::size_t capacity, int timeoutMs) override {
    return keyboard_->HostRead(generation_, payload, capacity, timeoutMs);
  }

 private:
  std::shared_ptr<SimKeyboard> keyboard_;
  unsigned generation_;
};

SimKeyboard::SimKeyboard(int deviceType) : device_type_(deviceType), model_(DefaultModelName(deviceType)) {}

void SimKeyboard::SetDeviceType(int deviceType) {
  std::lock_guard<std::mutex> lock(mutex_);
  device_type_ = deviceType;
  // Changing the type resets the model name, discarding any SetModelName.
  model_ = DefaultModelName(deviceType);
}
int SimKeyboard::DeviceType() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return device_type_;
}
void SimKeyboard::SetModelName(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  model_ = name;
}
void SimKeyboard::SetFirmwareVersion(int major, int minor) {
  std::lock_guard<std::mutex> lock(mutex_);
  major_ = major;
  minor_ = minor;
}
std::pair<int, int> SimKeyboard::FirmwareVersion() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return {major_, minor_};
}
void SimKeyboard::SetVersionText(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  version_override_ = text;
}
// Needs mutex_ held. Uses the marker form of FirmwareVersionMarker, so version 1.6 gives the
// prefix, the model name and ";V1.06.".
std::string SimKeyboard::DefaultVersionLocked() const {
  char version[32];
  std::snprintf(version, sizeof version, ";V%d.%02d.", major_, minor_);
  return std::string(korvane::kVersionPrefix) + model_ + version;
}
std::string SimKeyboard::VersionText() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // An empty override means none, so the text follows the model and version again.
  return version_override_.empty() ? DefaultVersionLocked() : version_override_;
}
std::string SimKeyboard::VersionTextOverride() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return version_override_;
}
void SimKeyboard::SetMacMode(bool mac) {
  std::lock_guard<std::mutex> lock(mutex_);
  mac_ = mac;
}
bool SimKeyboard::MacMode() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return mac_;
}
void SimKeyboard::SetSerial(const std::string& serial) {
  std::lock_guard<std::mutex> lock(mutex_);
  serial_ = serial;
}
void SimKeyboard::SetFault(Fault fault) {
  std::lock_guard<std::mutex> lock(mutex_);
  fault_ = fault;
}
Fault SimKeyboard::GetFault() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fault_;
}
void SimKeyboard::SetShortAnswerLength(int bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Clamped to 1..64: 0 becomes 1 and 100 becomes 64.
  short_length_ = std::clamp(bytes, 1, 64);
}
int SimKeyboard::ShortAnswerLength() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return short_length_;
}
void SimKeyboard::SetTableAnswer(const TableAnswer& answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  table_answer_ = answer;
  // QueueTableLocked cycles through this list by modulo and advances only by positive counts. A
  // list with no positive count therefore falls back to whole chunks.
  if (std::none_of(answer.chunks.begin(), answer.chunks.end(), [](int n) { return n > 0; })) {
    table_answer_.chunks = {kChunkBytes};
  }
}
TableAnswer SimKeyboard::GetTableAnswer() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return table_answer_;
}
void SimKeyboard::SetUnansweredRequest(std::uint8_t request) {
  std::lock_guard<std::mutex> lock(mutex_);
  unanswered_ = request;
}
void SimKeyboard::SetOpenFails(bool fails) {
  SetOpenRefusal(fails ? platform::hid::OpenError::Failed : platform::hid::OpenError::None);
}
// True for every refusal, not only Failed.
bool SimKeyboard::OpenFails() const { return OpenRefusal() != platform::hid::OpenError::None; }
void SimKeyboard::SetOpenRefusal(platform::hid::OpenError refusal) {
  std::lock_guard<std::mutex> lock(mutex_);
  open_refusal_ = refusal;
}
platform::hid::OpenError SimKeyboard::OpenRefusal() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return open_refusal_;
}
void SimKeyboard::UnplugAfterReports(int reports) {
  std::lock_guard<std::mutex> lock(mutex_);
  unplug_after_ = reports;
}

std::array<std::uint8_t, kTableBytes> SimKeyboard::Light() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return light_;
}
void SimKeyboard::SetLight(const std::array<std::uint8_t, kTableBytes>& light) {
  std::lock_guard<std::mutex> lock(mutex_);
  light_ = light;
}
std::array<std::uint8_t, kTableBytes> SimKeyboard::Trigger() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return trigger_;
}
void SimKeyboard::SetTrigger(const std::array<std::uint8_t, kTableBytes>& trigger) {
  std::lock_guard<std::mutex> lock(mutex_);
  trigger_ = trigger;
}
std::array<std::uint32_t, kTableKeys> SimKeyboard::PressCounters() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::array<std::uint32_t, kTableKeys> out{};
  for (std::size_t k = 0; k < out.size(); ++k) {
    const std::uint8_t* b = counter_.data() + 4 * k;
    // Four bytes per key, low byte first: 01 02 00 00 reads as 513.
    out[k] = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  }
  return out;
}
void SimKeyboard::SetPressCounters(const std::array<std::uint32_t, kTableKeys>& counters) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (std::size_t k = 0; k < counters.size(); ++k) {
    // Stores each counter low byte first, the inverse of PressCounters.
    for (int i = 0; i < 4; ++i) counter_[4 * k + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(counters[k] >> (8 * i));
  }
}
std::vector<std::array<std::uint8_t, 64>> SimKeyboard::KeyRecord(int layer, int key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = keys_.find(Slot(layer, key));
  return it == keys_.end() ? std::vector<Payload>{} : it->second;
}
void SimKeyboard::SetKeyRecord(int layer, int key, const std::vector<std::array<std::uint8_t, 64>>& packets) {
  std::lock_guard<std::mutex> lock(mutex_);
  // An empty record removes the slot, so KeysWithRecords lists only keys that hold packets.
  if (packets.empty()) {
    keys_.erase(Slot(layer, key));
  } else {
    keys_[Slot(layer, key)] = packets;
  }
}
void SimKeyboard::ClearKeyRecords() {
  std::lock_guard<std::mutex> lock(mutex_);
  keys_.clear();
}
std::vector<std::pair<int, int>> SimKeyboard::KeysWithRecords() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::pair<int, int>> out;
  out.reserve(keys_.size());
  // Slots run layer by layer, each by key: the map's order is the one promised.
  for (const auto& [slot, packets] : keys_) out.emplace_back(1 + slot / kTableKeys, 1 + slot % kTableKeys);
  return out;
}
std::vector<std::vector<std::uint8_t>> SimKeyboard::FirmwareLines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return firmware_;
}
void SimKeyboard::ClearFirmwareLines() {
  std::lock_guard<std::mutex> lock(mutex_);
  firmware_.clear();
}
void SimKeyboard::SetFirmwareRestart(FirmwareRestart restart) {
  std::lock_guard<std::mutex> lock(mutex_);
  restart_ = restart;
}
int SimKeyboard::FirmwareUpdates() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return firmware_updates_;
}
void SimKeyboard::HoldAfterReports(int reports) {
  std::lock_guard<std::mutex> lock(mutex_);
  hold_after_ = reports;
}
void SimKeyboard::ReleaseHold() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Wakes every write blocked in HostWrite and cancels a hold countdown that has not run out.
  holding_ = false;
  hold_after_ = -1;
  hold_released_.notify_all();
}
bool SimKeyboard::Holding() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return holding_;
}
int SimKeyboard::TravelQueries() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return travel_queries_;
}
void SimKeyboard::SetTravel(int key, std::uint8_t travel) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Creates the key's entry if needed; HandleLocked applies each of its fields only when that
  // field is not negative.
  travel_[key].fixed = travel;
}
void SimKeyboard::SetTravelEcho(int key, int echoedKey) {
  std::lock_guard<std::mutex> lock(mutex_);
  travel_[key].echo = echoedKey;
}
void SimKeyboard::SetTravelSweep(int key) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Dropping the entry returns the key to the shared sweep, clearing its fixed value and its echo
  // alike.
  travel_.erase(key);
}
std::size_t SimKeyboard::PendingAnswers() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return answers_.size();
}
namespace {

template <typename Answer>
Answer RawAnswer(const std::vector<std::uint8_t>& payload, std::size_t length) {
  Answer a;
  // Payload bytes past the answer's payload size are dropped, and the length is capped at that
  // size too.
  std::copy_n(payload.begin(), std::min(payload.size(), a.payload.size()), a.payload.begin());
  a.length = std::min(length, a.payload.size());
  return a;
}

}  // namespace

void SimKeyboard::QueueAnswer(const std::vector<std::uint8_t>& payload, std::size_t length) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Goes to the back of the queue at once, behind any answers already waiting.
  answers_.push_back(RawAnswer<Answer>(payload, length));
}
void SimKeyboard::AnswerNextRequest(const std::vector<std::uint8_t>& payload, std::size_t length) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Held until the next well-formed report in HostWrite, which moves these ahead of the answers
  // that report itself produces.
  after_request_.push_back(RawAnswer<Answer>(payload, length));
}
void SimKeyboard::ClearAnswers() {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_.clear();
  after_request_.clear();
}
std::vector<LoggedReport> SimKeyboard::Log() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return log_;
}
std::vector<LoggedReport> SimKeyboard::OutReports() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<LoggedReport> out;
  for (const LoggedReport& r : log_) {
    if (r.direction == Direction::Out) out.push_back(r);
  }
  return out;
}
std::int64_t SimKeyboard::ReportsReceived() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return reports_received_;
}
void SimKeyboard::SetReportsReceived(std::int64_t reports) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Clamped to 0..kMaxReportsReceived, the same cap at which HostWrite's count stops.
  reports_received_ = std::clamp<std::int64_t>(reports, 0, kMaxReportsReceived);
}
void SimKeyboard::ClearLog() {
  std::lock_guard<std::mutex> lock(mutex_);
  log_.clear();
}
void SimKeyboard::SetLogging(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  logging_ = on;
}
bool SimKeyboard::Plugged() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return plugged_;
}
unsigned SimKeyboard::Generation() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return generation_;
}
void SimKeyboard::SetPlugged(bool plugged) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The generation rises only when an unplugged keyboard is plugged in. Devices opened before a
  // replug go stale, while a repeated plug keeps them working.
  if (plugged && !plugged_) ++generation_;
  plugged_ = plugged;
  // Unplugging drops everything in flight: queued answers, a half-written key record or table
  // write, and a partial firmware image. Blocked writes wake and fail.
  if (!plugged) {
    answers_.clear();
    after_request_.clear();
    pending_slot_ = -1;
    pending_packets_ = 0;
    table_tag_ = 0;
    ResetImageLocked();
    hold_released_.notify_all();
  }
}

// Forgets a partly received image: its bad flag, the version scan and any version found.
void SimKeyboard::ResetImageLocked() {
  image_bad_ = false;
  version_scan_.clear();
  image_versioned_ = false;
}

// Called from HostWrite, with the lock held, when the keyboard drops off the bus by itself. The
// generation stays as it is, so a later SetPlugged(true) raises it and makes old devices stale.
void SimKeyboard::LeaveBusLocked() {
  plugged_ = false;
  answers_.clear();
  after_request_.clear();
  ResetImageLocked();
  hold_released_.notify_all();
}

void SimKeyboard::ScanVersionLocked(const std::uint8_t* data, int count) {
  // Only the first marker of an image counts.
  if (image_versioned_) return;
  version_scan_.append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(count));
  if (FindVersionMarker(version_scan_, &image_major_, &image_minor_)) {
    image_versioned_ = true;
    version_scan_.clear();
  } else if (version_scan_.size() > kVersionScanTail) {
    version_scan_.erase(0, version_scan_.size() - kVersionScanTail);
  }
}

void SimKeyboard::FirmwareLineLocked(const std::uint8_t* line) {
  // Every line is logged as received, valid or not.
  firmware_.emplace_back(line, line + kHexLineBytes);
  const int count = line[0];
  const int type = line[kHexHead - 1];
  // A count past 57 or a type above 5 fails before the checksum is summed, so the sum never reads
  // past the 62 bytes.
  bool ok = count + kHexOverhead <= kHexLineBytes && type < kHexTypeCount;
  if (ok) {
    unsigned sum = 0;
    for (int i = 0; i < count + kHexOverhead; ++i) sum += line[i];
    const int required = kHexRequiredLength[type];
    // Count, address, type, data and checksum must sum to 0 modulo 256, and the count must fit the
    // type.
    ok = sum % 256 == 0 && (required < 0 || required == count);
  }
  if (!ok) {
    // A bad line spoils the whole image, but lines keep being taken until the end record.
    image_bad_ = true;
    return;
  }
  if (type == kHexTypeData) ScanVersionLocked(line + kHexHead, count);
  if (type != kHexTypeEnd) return;
  // Only an image with no bad line counts as an update. It takes the version it carries, if any,
  // and asks for a restart, which HostWrite handles at the end of this same write.
  if (!image_bad_) {
    if (image_versioned_) {
      major_ = image_major_;
      minor_ = image_minor_;
    }
    ++firmware_updates_;
    restart_due_ = true;
  }
  // After any valid end record, the next line starts a new image.
  ResetImageLocked();
}

std::vector<platform::hid::InterfaceInfo> SimKeyboard::Interfaces() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<platform::hid::InterfaceInfo> out;
  if (!plugged_) return out;
  // In Mac mode, every device type shows the first Mac product id.
  const std::uint16_t vid = mac_ ? korvane::kMacVendorId : korvane::kVendorId;
  const std::uint16_t pid = mac_ ? korvane::kMacProductIds[0] : korvane::ProductIdForDeviceType(device_type_);
  // The keyboard's own interfaces: the boot keyboard, the vendor interface
  // the library talks to, and the media keys.
  for (int mi = 0; mi < 3; ++mi) {
    platform::hid::InterfaceInfo info;
    info.vendorId = vid;
    info.productId = pid;
    info.interfaceNumber = mi;
    // The serial and the interface number both go into each path.
    info.path = platform::hid::MakeInterfacePath(vid, pid, mi, "sim/" + serial_ + "/" + std::to_string(mi));
    out.push_back(std::move(info));
  }
  return out;
}

std::u16string SimKeyboard::VendorPath() const {
  auto all = Interfaces();
  // Interface 1 is the vendor interface. An unplugged keyboard lists no interfaces, so its path is
  // empty.
  return all.size() > 1 ? all[1].path : std::u16string();
}

void SimKeyboard::QueueLocked(const Payload& payload, bool isEnd) {
  // NoAnswer drops every answer. EndlessAnswer drops only end reports, and HostRead then repeats
  // the last answer with no end.
  if (fault_ == Fault::NoAnswer) return;
  if (isEnd && fault_ == Fault::EndlessAnswer) return;
  answers_.push_back({payload, payload.size()});
}

void SimKeyboard::QueueTableLocked(std::uint8_t chunkTag, const std::uint8_t* bytes, int count, int bytesPerKey,
                                   std::uint8_t endTag) {
  Payload end{};
  end[1] = endTag;
  // EarlyEnd puts an end report ahead of the data.
  if (fault_ == Fault::EarlyEnd) QueueLocked(end);
  const std::vector<int>& counts = table_answer_.chunks;
  // Only table_answer_.keys keys' worth of bytes is sent, and never more than the whole table.
  const int sent = std::clamp(table_answer_.keys * bytesPerKey, 0, count);
  for (std::size_t turn = 0, offset = 0; offset < static_cast<std::size_t>(sent); ++turn) {
    // Chunk sizes repeat through the list. With 25 bytes to send, a list of {10} and kChunkBytes
    // of at least 10, chunks of 10, 10 and 5 go out.
    const int claim = std::clamp(counts[turn % counts.size()], 0, 0xFF);
    // n is what the chunk really carries: the claim cut to kChunkBytes and to what is left, so a
    // zero claim sends an empty chunk.
    const int n = std::min({claim, kChunkBytes, sent - static_cast<int>(offset)});
    Payload p{};
    p[1] = chunkTag;
    // A count the protocol allows says what the chunk carries.
    p[2] = static_cast<std::uint8_t>(claim >= 1 && claim <= kChunkBytes ? n : claim);
    std::memcpy(p.data() + kChunkHeaderSize, bytes + offset, static_cast<std::size_t>(n));
    QueueLocked(p);
    offset += static_cast<std::size_t>(n);
  }
  // Marked as the end, so EndlessAnswer can withhold it.
  QueueLocked(end, true);
}

void SimKeyboard::HandleLocked(const std::uint8_t* p) {
  // End reports of the colour and trigger writes carry their code everywhere.
  if (p[0] == kLightEnd || p[0] == kTriggerEnd) {
    // Any report starting with either end code closes a table write and gets no answer, even one
    // set as unanswered.
    table_tag_ = 0;
    return;
  }
  // The request set by SetUnansweredRequest is dropped before it is handled, so it neither answers
  // nor changes state; 0 turns this off.
  if (unanswered_ != 0 && p[1] == unanswered_) return;
  switch (p[1]) {
    case kVersion: {
      Payload a{};
      a[1] = kVersion;
      const std::string text = version_override_.empty() ? DefaultVersionLocked() : version_override_;
      // At most 62 bytes fit after the two header bytes. A longer text is cut, and a shorter one
      // leaves zeros behind it.
      std::memcpy(a.data() + 2, text.data(), std::min<std::size_t>(text.size(), 62));
      QueueLocked(a);
      break;
    }
    case kKeyTravel: {
      // Travel in tenths of a millimetre, sweeping 0..40 and back unless
      // the key was given its own answer.
      const int step = travel_queries_++ % 80;
      Payload a{};
      a[1] = kKeyTravel;
      a[2] = p[2];
      a[3] = static_cast<std::uint8_t>(step <= 40 ? step : 80 - step);
      if (const auto it = travel_.find(p[2]); it != travel_.end()) {
        if (it->second.fixed >= 0) a[3] = static_cast<std::uint8_t>(it->second.fixed);
        // An echo puts another key's number in the answer in place of the one asked for.
        if (it->second.echo >= 0) a[2] = static_cast<std::uint8_t>(it->second.echo);
      }
      QueueLocked(a);
      break;
    }
    case kKeyWriteStart:
      pending_slot_ = -1;
      pending_packets_ = 0;
      break;
    case kKeyRecord: {
      const int layer = p[2], key = p[3], type = p[4];
      // Only layers 1 and 2 and keys 1..kTableKeys are stored; anything else is dropped without an
      // answer.
      if (layer < 1 || layer > 2 || key < 1 || key > kTableKeys) break;
      const int slot = Slot(layer, key);
      Payload packet;
      std::memcpy(packet.data(), p, 64);
      // A continuation packet of the macro being written joins its record. Any other packet starts
      // a new record for its slot, replacing what was there.
      if (pending_packets_ > 0 && slot == pending_slot_) {
        keys_[slot].push_back(packet);
        --pending_packets_;
        break;
      }
      keys_[slot] = {packet};
      pending_slot_ = slot;
      pending_packets_ = 0;
      // A macro's length sits big-endian in bytes 9 and 10; the packets after the first are
      // counted down as they arrive.
      if (type >= kRecordMacroFirst && type <= kRecordMacroLast) pending_packets_ = MacroPackets(p[9] * 256 + p[10]) - 1;
      break;
    }
    case kKeyEnd:
      pending_slot_ = -1;
      pending_packets_ = 0;
      break;
    case kKeyRead: {
      Payload end{};
      end[0] = kKeyEnd;
      if (fault_ == Fault::EarlyEnd) QueueLocked(end);
      // The stored packets come back in slot order, each exactly as it was written.
      for (const auto& [slot, packets] : keys_) {
        for (const Payload& packet : packets) QueueLocked(packet);
      }
      QueueLocked(end, true);
      break;
    }
    case kLightWriteStart:
    case kTriggerWriteStart:
      // Remembers which table is being written and starts at its first byte.
      table_tag_ = p[1];
      table_offset_ = 0;
      break;
    case kLightChunk:
    case kTriggerChunk: {
      const bool light = p[1] == kLightChunk;
      // A chunk counts only after the matching write start; for example, a light chunk during a
      // trigger write is ignored.
      if (table_tag_ != (light ? kLightWriteStart : kTriggerWriteStart)) break;
      std::uint8_t* table = light ? light_.data() : trigger_.data();
      // Bytes past the table's end are dropped, so a long write fills the table and stops.
      const int n = std::min<int>({p[2], kChunkBytes, kTableBytes - table_offset_});
      if (n > 0) std::memcpy(table + table_offset_, p + 3, static_cast<std::size_t>(n));
      table_offset_ += std::max(n, 0);
      break;
    }
    case kLightRead:
      QueueTableLocked(kLightChunk, light_.data(), kTableBytes, kTripleBytes, kLightEnd);
      break;
    case kTriggerRead:
      QueueTableLocked(kTriggerChunk, trigger_.data(), kTableBytes, kTripleBytes, kTriggerEnd);
      break;
    case kCounterRead:
      // The counter read uses its own request code as the chunk tag.
      QueueTableLocked(kCounterRead, counter_.data(), kCounterBytes, kCounterBytesPerKey, kCounterEnd);
      break;
    case kFirmwareLine:
      // The HEX record starts after the two header bytes.
      FirmwareLineLocked(p + 2);
      break;
    default:
      break;  // unknown requests go unanswered, as on the keyboard
  }
}

int SimKeyboard::HostWrite(unsigned generation, const std::uint8_t* report, std::size_t length) {
  bool unplugged_now = false;
  std::shared_ptr<std::function<void(bool)>> notify;
  int result = -1;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // A write blocks while the keyboard holds, until ReleaseHold, an unplug or a replug wakes it.
    hold_released_.wait(lock, [&] { return !holding_ || !plugged_ || generation != generation_; });
    if (!plugged_ || generation != generation_) return -1;
    // The count stops at kMaxReportsReceived instead of wrapping.
    if (reports_received_ < kMaxReportsReceived) ++reports_received_;
    if (logging_) log_.push_back({Direction::Out, std::vector<std::uint8_t>(report, report + length), platform::GetTickCount()});
    // Only a full-size report with the right id reaches HandleLocked and reports success. Other
    // reports are counted and logged but return -1.
    if (length == kReportSize && report[0] == kReportId) {
      answers_.insert(answers_.end(), after_request_.begin(), after_request_.end());
      after_request_.clear();
      HandleLocked(report + 1);
      result = static_cast<int>(length);
    }
    // A restart asked for by a firmware end record in this very write is taken now, and the
    // request is cleared either way.
    const bool restart = restart_due_;
    restart_due_ = false;
    // The hold countdown ends with this write, so the next write blocks.
    if (hold_after_ > 0 && --hold_after_ == 0) {
      hold_after_ = -1;
      holding_ = true;
    }
    // An unplug countdown of n leaves the bus after the n-th write and is then switched off; a
    // LeavesBus restart leaves the bus after a completed image.
    if ((unplug_after_ > 0 && --unplug_after_ == 0) || (restart && restart_ == FirmwareRestart::LeavesBus)) {
      if (unplug_after_ == 0) unplug_after_ = -1;
      LeaveBusLocked();
      unplugged_now = true;
      notify = notify_;
    }
  }
  // The hook runs outside the lock, on the copy taken inside it, so it may call back into the
  // keyboard and stays alive through a concurrent reset.
  if (unplugged_now && notify && *notify) (*notify)(false);
  return result;
}

int SimKeyboard::HostRead(unsigned generation, std::uint8_t* payload, std::size_t capacity, int timeoutMs) {
  int wait = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!plugged_ || generation != generation_) return -1;
    Answer next;
    bool have = false;
    if (!answers_.empty()) {
      // The answer handed out is remembered for EndlessAnswer's repeats.
      next = answers_.front();
      answers_.pop_front();
      last_answer_ = next;
      have = true;
    } else if (fault_ == Fault::EndlessAnswer) {
      next = last_answer_;
      have = true;
    }
    if (have) {
      Payload& answer = next.payload;
      std::size_t n = next.length;
      // ShortAnswer trims every answer to ShortAnswerLength bytes.
      if (fault_ == Fault::ShortAnswer) n = std::min(n, static_cast<std::size_t>(short_length_));
      if (fault_ == Fault::GarbledAnswer) {
        for (auto& b : answer) {
          // Overwrites all 64 bytes from a linear congruential sequence whose state carries over
          // from read to read.
          noise_ = noise_ * 1103515245u + 12345u;
          b = static_cast<std::uint8_t>(noise_ >> 16);
        }
      }
      // The caller's capacity caps the copy, and only the bytes handed over are logged.
      n = std::min(n, capacity);
      std::memcpy(payload, answer.data(), n);
      if (logging_) {
        log_.push_back({Direction::In,
                        std::vector<std::uint8_t>(answer.begin(), answer.begin() + static_cast<std::ptrdiff_t>(n)),
                        platform::GetTickCount()});
      }
      return static_cast<int>(n);
    }
    // The lock is released before the wait. An answer queued in the meantime stays for the next
    // read, and this read still returns 0.
    wait = timeoutMs;
  }
  // Nothing to hand over: the read waits out its time-out.
  if (wait > 0) platform::Sleep(static_cast<std::uint32_t>(wait));
  return 0;
}

// Keyboards can outlive the system through shared pointers, so their hook is cut here. Plug and
// Remove also lock the system first and then the keyboard, in this same order.
SimHidSystem::~SimHidSystem() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& k : keyboards_) {
    std::lock_guard<std::mutex> klock(k->mutex_);
    k->notify_.reset();
  }
}

void SimHidSystem::Plug(std::shared_ptr<SimKeyboard> keyboard) {
  if (!keyboard) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Plugging the same keyboard twice lists it only once.
    if (std::find(keyboards_.begin(), keyboards_.end(), keyboard) == keyboards_.end()) keyboards_.push_back(keyboard);
    std::lock_guard<std::mutex> klock(keyboard->mutex_);
    // The keyboard takes the system's hook, which HostWrite calls when the keyboard leaves the bus
    // on its own.
    keyboard->notify_ = hook_;
  }
  keyboard->SetPlugged(true);
  // Arrival is announced even when the keyboard was already plugged.
  Notify(true);
}

std::shared_ptr<SimKeyboard> SimHidSystem::Plug(int deviceType) {
  auto keyboard = std::make_shared<SimKeyboard>(deviceType);
  Plug(keyboard);
  return keyboard;
}

void SimHidSystem::Unplug(const std::shared_ptr<SimKeyboard>& keyboard) {
  if (!keyboard) return;
  // The keyboard stays listed, so a later Plug can bring it back with a new generation.
  keyboard->SetPlugged(false);
  Notify(false);
}

void SimHidSystem::Remove(const std::shared_ptr<SimKeyboard>& keyboard) {
  if (!keyboard) return;
  // Only removing a plugged keyboard announces a departure.
  const bool wasPlugged = keyboard->Plugged();
  keyboard->SetPlugged(false);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    keyboards_.erase(std::remove(keyboards_.begin(), keyboards_.end(), keyboard), keyboards_.end());
    std::lock_guard<std::mutex> klock(keyboard->mutex_);
    keyboard->notify_.reset();
  }
  if (wasPlugged) Notify(false);
}

void SimHidSystem::AddForeignPath(const std::u16string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  foreign_.push_back(path);
}

void SimHidSystem::ClearForeignPaths() {
  std::lock_guard<std::mutex> lock(mutex_);
  foreign_.clear();
}

void SimHidSystem::SetChangeCallback(ChangeCallback callback) {
  std::lock_guard<std::mutex> lock(mutex_);
  callback_ = std::move(callback);
}

void SimHidSystem::Notify(bool arrived) {
  ChangeCallback callback;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The callback is copied under the lock and called outside it, so it may call back into the
    // system.
    callback = callback_;
  }
  if (callback) callback(arrived);
}

std::vector<platform::hid::InterfaceInfo> SimHidSystem::Enumerate() {
  std::vector<std::shared_ptr<SimKeyboard>> keyboards;
  std::vector<platform::hid::InterfaceInfo> out;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    keyboards = keyboards_;
    // Foreign paths come first and carry only a path, with the other fields left at their
    // defaults.
    for (const std::u16string& path : foreign_) {
      platform::hid::InterfaceInfo info;
      info.path = path;
      out.push_back(std::move(info));
    }
  }
  // Each keyboard's interfaces are read from the copy without the system lock; unplugged keyboards
  // add none.
  for (const auto& k : keyboards) {
    auto interfaces = k->Interfaces();
    out.insert(out.end(), interfaces.begin(), interfaces.end());
  }
  return out;
}

std::unique_ptr<platform::hid::Device> SimHidSystem::Open(const std::u16string& path,
                                                         platform::hid::OpenError& error) {
  // A path that no plugged keyboard lists, including every foreign path, fails with Gone.
  error = platform::hid::OpenError::Gone;
  std::vector<std::shared_ptr<SimKeyboard>> keyboards;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    keyboards = keyboards_;
  }
  for (const auto& k : keyboards) {
    for (const auto& info : k->Interfaces()) {
      if (info.path != path) continue;
      // A refusal set on the keyboard fails the open with that error.
      error = k->OpenRefusal();
      if (error != platform::hid::OpenError::None) return nullptr;
      std::lock_guard<std::mutex> lock(mutex_);
      ++opens_;
      // The device is tied to the generation that is current now.
      return std::make_unique<SimDevice>(k, k->Generation());
    }
  }
  return nullptr;
}

int SimHidSystem::OpenCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return opens_;
}

}  // namespace sim
