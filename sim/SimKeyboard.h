// A simulated keyboard for tests and the demo program. It speaks the
// keyboard's side of the report protocol for any device type, keeps what the
// keyboard would keep, logs every report in both directions and can
// misbehave on request. It plugs in below the device library as a HID
// backend, so the library runs unchanged on it:
//
//   sim::SimHidSystem system;
//   platform::hid::ScopedBackend use(system);   // or SetBackend(&system)
//   auto keyboard = system.Plug(14);            // device type 14
//   CVellHWI hwi;  hwi.__createDev();  ...      // talks to `keyboard`
//   keyboard->OutReports();                      // what the library sent
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/hid/hid.h"

namespace sim {

enum class Direction { Out, In };  // Out: host to keyboard

struct LoggedReport {
  Direction direction;
  // Out: the whole report as written (report id first, normally 65 bytes).
  // In: the payload handed to the host (64 bytes, fewer for a short answer).
  std::vector<std::uint8_t> bytes;
  // The clock's tick count as it passed (a test's fake clock's), so that a
  // test sees the pauses the host made between exchanges.
  std::uint32_t atMs = 0;
  // The payload p[0..63] either way (zero-padded), for easy checks.
  std::array<std::uint8_t, 64> payload() const;
};

enum class Fault {
  None,
  NoAnswer,        // reads wait out their time-out and get nothing
  ShortAnswer,     // every answer arrives cut to ShortAnswerLength() bytes
  GarbledAnswer,   // every answer's bytes are noise
  EndlessAnswer,   // table and key reads never get their end report
  EarlyEnd,        // table and key reads get their end report first, ahead
                   // of the table, as a late end report of an earlier read
                   // that arrives just after the request would come
};

// How the keyboard cuts its answer to a colour, trigger or counter read.
struct TableAnswer {
  // Chunk byte counts, taken in turn and repeated; a chunk carries fewer
  // when fewer are left. A count the protocol does not allow (0, or above
  // 61) goes out as it is, with as many bytes as fit in a report (none for
  // 0). Without any count above 0 the keyboard answers in chunks of 61.
  std::vector<int> chunks{61};
  // The keys whose bytes are sent, from key 1 on: 3 bytes a key for colours
  // and trigger values, 4 for counters. 108 sends the whole table; a model's
  // own key count, only its keys.
  int keys = 108;
};

// What a keyboard fresh from the factory holds per key (upper limit, lower
// limit in tenths of a millimetre, threshold step), and its whole trigger
// table of 108 such triples.
inline constexpr std::uint8_t kDefaultTrigger[3] = {10, 25, 0};
constexpr std::array<std::uint8_t, 324> DefaultTriggerTable() {
  std::array<std::uint8_t, 324> table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = kDefaultTrigger[i % 3];
  return table;
}

// How the keyboard restarts after it took a firmware image: in place (the
// open handle keeps working and the next version read shows the new
// version), or off the bus until the test plugs it back (device-change
// notices, the old handle dead), as a real keyboard does.
enum class FirmwareRestart { InPlace, LeavesBus };

class SimKeyboard {
 public:
  explicit SimKeyboard(int deviceType = 1);

  // Identity. The model name defaults to the firmware file model of the type.
  void SetDeviceType(int deviceType);
  int DeviceType() const;
  void SetModelName(const std::string& name);
  void SetFirmwareVersion(int major, int minor);
  // {major, minor}: what SetFirmwareVersion or the last firmware image set.
  std::pair<int, int> FirmwareVersion() const;
  // The whole version answer; the default is "<prefix><model>;V<major>.<minor>."
  // with the minor in two digits.
  void SetVersionText(const std::string& text);
  std::string VersionText() const;
  // The text SetVersionText set, empty while the default answers.
  std::string VersionTextOverride() const;
  void SetMacMode(bool mac);
  bool MacMode() const;
  // A distinct tail for this keyboard's paths (several keyboards at once).
  void SetSerial(const std::string& serial);

  // Faults.
  void SetFault(Fault fault);
  Fault GetFault() const;
  void SetShortAnswerLength(int bytes);
  int ShortAnswerLength() const;
  // Every open of the keyboard's paths refused, the way the system would:
  // SetOpenFails(true) as a plain failure, SetOpenRefusal for a given reason
  // (Denied, Gone, InUse, Failed; None opens again).
  void SetOpenFails(bool fails);
  bool OpenFails() const;
  void SetOpenRefusal(platform::hid::OpenError refusal);
  platform::hid::OpenError OpenRefusal() const;
  // How table reads are answered; by default the whole table in chunks of 61.
  void SetTableAnswer(const TableAnswer& answer);
  TableAnswer GetTableAnswer() const;
  // A request (p[1], korvane::protocol) the keyboard takes and never
  // answers, as a model may leave the read of a table it does not have;
  // every other request is answered as usual. 0: none.
  void SetUnansweredRequest(std::uint8_t request);
  // After this many more output reports the keyboard is unplugged
  // (the N-th report still arrives); negative: never.
  void UnplugAfterReports(int reports);

  // What the keyboard holds.
  std::array<std::uint8_t, 324> Light() const;
  void SetLight(const std::array<std::uint8_t, 324>& light);
  // A fresh keyboard holds DefaultTriggerTable(): {10, 25, 0} for every key.
  std::array<std::uint8_t, 324> Trigger() const;
  void SetTrigger(const std::array<std::uint8_t, 324>& trigger);
  std::array<std::uint32_t, 108> PressCounters() const;
  void SetPressCounters(const std::array<std::uint32_t, 108>& counters);
  // The record packets stored for a key (layer 1..2), empty when none.
  std::vector<std::array<std::uint8_t, 64>> KeyRecord(int layer, int key) const;
  void SetKeyRecord(int layer, int key, const std::vector<std::array<std::uint8_t, 64>>& packets);
  void ClearKeyRecords();
  // The keys that hold a record, as {layer, key}: layer 1 first, each layer
  // by key.
  std::vector<std::pair<int, int>> KeysWithRecords() const;
  // Firmware lines received: the decoded bytes after 00 3A of each.
  std::vector<std::vector<std::uint8_t>> FirmwareLines() const;
  void ClearFirmwareLines();
  // Firmware mode: every line is also checked (count, checksum, type).
  // After the end-of-file record of an image whose lines all checked, the
  // keyboard takes the version the image carries (";V<major>.<minor>." in
  // its data), if any, and restarts. A bad line, or an image cut short by an
  // unplug, leaves firmware and version as they were.
  void SetFirmwareRestart(FirmwareRestart restart);
  // Images taken since the keyboard was made.
  int FirmwareUpdates() const;
  // After this many more output reports the stream stops: the next write
  // waits until ReleaseHold (or an unplug). Negative: never.
  void HoldAfterReports(int reports);
  void ReleaseHold();
  // The hold was reached and is not released.
  bool Holding() const;
  // Travel reported for a key: by default the sweep, 0..40 and back by one
  // step on every query (the demo keeps it); a key can instead answer a
  // fixed byte (0x80 and above included) or echo another key index.
  int TravelQueries() const;
  void SetTravel(int key, std::uint8_t travel);
  void SetTravelEcho(int key, int echoedKey);
  // Back to the sweep, echoing the key itself.
  void SetTravelSweep(int key);

  // Answers queued by the host's requests and not yet read.
  std::size_t PendingAnswers() const;
  // Queues a raw answer payload (zero-padded to 64 bytes), as if the
  // keyboard had sent it unasked; it arrives cut to its first `length` bytes.
  void QueueAnswer(const std::vector<std::uint8_t>& payload, std::size_t length = 64);
  // Queues a raw answer payload that arrives right after the next output
  // report the keyboard takes, ahead of its own answer: the host has already
  // dropped what was waiting when it comes.
  void AnswerNextRequest(const std::vector<std::uint8_t>& payload, std::size_t length = 64);
  void ClearAnswers();

  // Output reports taken while plugged, over the keyboard's whole life (the
  // log may be off or cleared); kept with the rest of its memory, so another
  // process can tell whether anything was sent. The count stops at its
  // bound, where a kept memory's file takes it back whole; a count set
  // outside 0..bound is taken as the nearer end.
  static constexpr std::int64_t kMaxReportsReceived = 1'000'000'000'000'000'000LL;
  std::int64_t ReportsReceived() const;
  void SetReportsReceived(std::int64_t reports);

  // The report log.
  std::vector<LoggedReport> Log() const;
  std::vector<LoggedReport> OutReports() const;
  void ClearLog();
  void SetLogging(bool on);

  bool Plugged() const;

 private:
  friend class SimHidSystem;
  friend class SimDevice;

  // Called by the opened device (lock taken inside).
  int HostWrite(unsigned generation, const std::uint8_t* report, std::size_t length);
  int HostRead(unsigned generation, std::uint8_t* payload, std::size_t capacity, int timeoutMs);
  unsigned Generation() const;
  void SetPlugged(bool plugged);
  std::vector<platform::hid::InterfaceInfo> Interfaces() const;
  std::u16string VendorPath() const;

  void HandleLocked(const std::uint8_t* p);
  void QueueLocked(const std::array<std::uint8_t, 64>& payload, bool isEnd = false);
  void QueueTableLocked(std::uint8_t chunkTag, const std::uint8_t* bytes, int count, int bytesPerKey,
                        std::uint8_t endTag);
  std::string DefaultVersionLocked() const;
  void FirmwareLineLocked(const std::uint8_t* line);
  void ScanVersionLocked(const std::uint8_t* data, int count);
  void ResetImageLocked();
  void LeaveBusLocked();

  // Tells the system about an unplug that the keyboard did itself.
  std::shared_ptr<std::function<void(bool)>> notify_;
  unsigned generation_ = 0;  // grows on every plug: old handles stay dead

  mutable std::mutex mutex_;
  int device_type_;
  std::string model_;
  std::string version_override_;
  int major_ = 1;
  int minor_ = 5;
  bool mac_ = false;
  std::string serial_ = "0";
  Fault fault_ = Fault::None;
  int short_length_ = 8;
  TableAnswer table_answer_;
  std::uint8_t unanswered_ = 0;
  platform::hid::OpenError open_refusal_ = platform::hid::OpenError::None;
  int unplug_after_ = -1;
  bool plugged_ = true;
  bool logging_ = true;
  std::uint32_t noise_ = 0x1234567u;
  std::int64_t reports_received_ = 0;

  std::array<std::uint8_t, 324> light_{};
  std::array<std::uint8_t, 324> trigger_ = DefaultTriggerTable();
  std::array<std::uint8_t, 432> counter_{};
  std::map<int, std::vector<std::array<std::uint8_t, 64>>> keys_;  // by slot
  // A macro record arriving over several reports.
  int pending_slot_ = -1;
  int pending_packets_ = 0;
  std::uint8_t table_tag_ = 0;  // the table a write is filling
  int table_offset_ = 0;
  std::vector<std::vector<std::uint8_t>> firmware_;
  // The image arriving: whether a line failed, the tail of its data still
  // searched for the version marker, and the version found.
  FirmwareRestart restart_ = FirmwareRestart::InPlace;
  bool image_bad_ = false;
  std::string version_scan_;
  bool image_versioned_ = false;
  int image_major_ = 0;
  int image_minor_ = 0;
  bool restart_due_ = false;
  int firmware_updates_ = 0;
  int hold_after_ = -1;
  bool holding_ = false;
  std::condition_variable hold_released_;
  int travel_queries_ = 0;
  struct TravelAnswer {
    int fixed = -1;  // a byte, or -1 for the sweep
    int echo = -1;   // the key index answered, or -1 for the key asked for
  };
  std::map<int, TravelAnswer> travel_;  // by key index

  // An answer payload and how many of its bytes arrive.
  struct Answer {
    std::array<std::uint8_t, 64> payload{};
    std::size_t length = 64;
  };
  std::deque<Answer> answers_;
  std::deque<Answer> after_request_;  // AnswerNextRequest
  Answer last_answer_;
  std::vector<LoggedReport> log_;
};

// The system's HID interfaces as the library sees them on the simulator:
// the foreign paths first, in the order they were added, then the plugged
// keyboards in the order they were plugged, each with its interfaces mi_00,
// mi_01 and mi_02.
class SimHidSystem : public platform::hid::Backend {
 public:
  SimHidSystem() = default;
  ~SimHidSystem() override;

  // Attaches a keyboard (shared with the caller, who keeps configuring it).
  void Plug(std::shared_ptr<SimKeyboard> keyboard);
  std::shared_ptr<SimKeyboard> Plug(int deviceType);
  void Unplug(const std::shared_ptr<SimKeyboard>& keyboard);
  // Unplugs the keyboard and forgets it.
  void Remove(const std::shared_ptr<SimKeyboard>& keyboard);
  // An interface of some other device, listed before the keyboards.
  void AddForeignPath(const std::u16string& path);
  void ClearForeignPaths();

  // "Device arrived / left": called outside every lock, on the thread that
  // plugged or unplugged (for unplug-after-N: the thread that wrote).
  using ChangeCallback = std::function<void(bool arrived)>;
  void SetChangeCallback(ChangeCallback callback);

  std::vector<platform::hid::InterfaceInfo> Enumerate() override;
  // A path of no plugged keyboard fails as Gone.
  std::unique_ptr<platform::hid::Device> Open(const std::u16string& path, platform::hid::OpenError& error) override;
  int OpenCount() const;

 private:
  void Notify(bool arrived);

  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<SimKeyboard>> keyboards_;
  std::vector<std::u16string> foreign_;
  std::shared_ptr<std::function<void(bool)>> hook_ =
      std::make_shared<std::function<void(bool)>>([this](bool arrived) { Notify(arrived); });
  ChangeCallback callback_;
  int opens_ = 0;
};

// The model name of a device type (korvane::kModels); "QM" + type for types
// without a model.
std::string DefaultModelName(int deviceType);

}  // namespace sim
