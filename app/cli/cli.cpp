#include "app/cli/cli.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/held_signals.h"
#include "app/core/app_data.h"
#include "app/core/keyboard.h"
#include "app/core/keyboard_check.h"
#include "app/core/language_choice.h"
#include "app/core/profile.h"
#include "app/core/transfer_jobs.h"
#include "app/firmware/firmware_checks.h"
#include "app/firmware/firmware_writer.h"
#include "app/layout/key_layouts.h"
#include "hwi/DeviceIds.h"
#include "hwi/KeyboardUtil.h"
#include "korvane/version.h"
#include "platform/core/codepage.h"
#include "platform/core/post.h"
#include "platform/hid/hid.h"
#include "platform/services/dialogs.h"
#include "sim/SimDeviceTypes.h"
#include "sim/SimKeyboard.h"
#include "sim/SimState.h"

namespace {

constexpr char kProgram[] = "korvane-cli";
// Messages go out in English whatever the program's language (which the
// application data still takes as the program starts in it: the user's kept
// choice, else the desktop's); key names are the same in every language.
constexpr char kTextLanguage[] = "en-US";

// ---------------------------------------------------------------------------
// Output helpers

std::string Narrow(std::u16string_view text) { return platform::WideToUtf8(text); }

// A message box's text for a terminal: its CR LF line ends as LF.
std::string MessageLines(std::u16string_view text) {
  std::string lines = Narrow(text);
  std::erase(lines, '\r');
  return lines;
}

// A message line on stderr, a text of the program's possibly several lines.
void Say(CliIo& io, std::string_view text) { io.err << kProgram << ": " << text << '\n'; }
void Say(CliIo& io, std::u16string_view text) { Say(io, MessageLines(text)); }

int Usage(CliIo& io, std::string_view text) {
  Say(io, text);
  io.err << "Try '" << kProgram << " --help'.\n";
  return CLI_USAGE;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string VersionText(const FirmwareVersion& v) {
  char text[32];
  std::snprintf(text, sizeof text, "%u.%02u", v.major, v.minor);
  return text;
}

// The model's name, or the one its version text carries after the maker's
// prefix for a type without a model row.
std::string ModelName(int deviceType, std::u16string_view versionText) {
  if (const korvane::ModelEntry* model = korvane::ModelOf(deviceType)) return Narrow(model->name);
  const std::size_t prefix = std::char_traits<char16_t>::length(korvane::kVersionPrefixW);
  const std::size_t end = versionText.find(u';');
  if (versionText.size() > prefix && end != std::u16string_view::npos && end > prefix) {
    return Narrow(versionText.substr(prefix, end - prefix));
  }
  return "-";
}

std::string KeyName(int deviceType, int keyIndex) {
  const KeyLayout* layout = KeyLayoutOf(deviceType);
  const KeyLayoutKey* key = layout ? layout->Find(keyIndex) : nullptr;
  return key ? Narrow(key->name) : "key " + std::to_string(keyIndex);
}

// ---------------------------------------------------------------------------
// Finding and opening the keyboard

// The one keyboard a command works on, found without a byte sent: its
// device type goes into theAppData. False, said, when there is none or more
// than one.
bool DetectOneKeyboard(CliIo& io) {
  const std::vector<KeyboardInterface> found = ListKeyboards();
  if (found.empty()) {
    const KeyboardCheck check = FindMacKeyboard() ? KeyboardCheck::MacMode : KeyboardCheck::NotConnected;
    Say(io, KeyboardCheckText(check, kTextLanguage, {}));
    return false;
  }
  if (found.size() > 1) {
    Say(io, "More than one keyboard is plugged in (" + std::to_string(found.size()) +
                "); unplug all but the one to work on.");
    return false;
  }
  theAppData.m_nDeviceType = found.front().deviceType;
  return true;
}

bool OpenKeyboard(CliIo& io) {
  const KeyboardCheck check = OpenCheckedKeyboard(theAppData);
  if (check == KeyboardCheck::Ready) return true;
  Say(io, KeyboardCheckText(check, kTextLanguage, theAppData.m_hwi.GetKeyboardNode()));
  return false;
}

// The program's transfer jobs, run here one after another without a window
// on one set of tables taken from the application data: a write sends what
// they held, a read fills them, and Apply gives back what the reads brought.
class Jobs {
 public:
  Jobs() {
    job_.app = &theAppData;
    job_.keyCount = KeyCountOfDeviceType(theAppData.m_nDeviceType);
    job_.keyLights = HasKeyLights(theAppData.m_nDeviceType);
    // Nothing here paints the application data while a job runs, so the
    // job takes its lists instead of a copy of them.
    job_.tables = theAppData.TakeTables();
  }
  // `notify` hears what the job posts (its progress, its end).
  bool Run(int mode, HWND notify = nullptr) {
    job_.succeeded = false;
    job_.notify = notify;
    TransferJobProc(mode)(&job_);
    return job_.succeeded;
  }
  // What the reads brought, into the application data.
  void Apply() { theAppData.ApplyTables(job_.tables, job_.partsRead); }

 private:
  TransferJob job_;
};

// ---------------------------------------------------------------------------
// The simulated keyboard of --demo, its memory kept in the state folder.

class DemoRun {
 public:
  explicit DemoRun(int deviceType) : path_(sim::DemoStatePath(deviceType)), type_(deviceType) {}

  bool Start(CliIo& io) {
    if (!Open(io)) return false;
    keyboard_ = std::make_shared<sim::SimKeyboard>(type_);
    if (!file_->LoadInto(*keyboard_)) {
      Say(io, file_->Error());
      return false;
    }
    if (io.onDemoKeyboard) io.onDemoKeyboard(keyboard_);
    system_.Plug(keyboard_);
    platform::hid::SetBackend(&system_);
    return true;
  }

  // Factory state, kept.
  bool Reset(CliIo& io) {
    if (!Open(io)) return false;
    return Save(io, sim::SimKeyboard(type_));
  }

  bool Finish(CliIo& io) {
    theAppData.m_hwi.__closeDev();
    platform::hid::SetBackend(nullptr);
    return Save(io, *keyboard_);
  }

  ~DemoRun() {
    if (keyboard_) platform::hid::SetBackend(nullptr);
  }
  DemoRun(const DemoRun&) = delete;
  DemoRun& operator=(const DemoRun&) = delete;

 private:
  bool Open(CliIo& io) {
    if (path_.empty()) {
      Say(io, "No folder for the simulated keyboard's memory: set XDG_STATE_HOME or HOME.");
      return false;
    }
    // Another run holding the memory is waited for, and said.
    file_ = std::make_unique<sim::KeyboardStateFile>(path_, [&io](const std::string& text) { Say(io, text); });
    if (!file_->IsOpen()) {
      Say(io, file_->Error());
      return false;
    }
    return true;
  }

  bool Save(CliIo& io, const sim::SimKeyboard& keyboard) {
    if (file_->SaveFrom(keyboard)) return true;
    Say(io, file_->Error());
    return false;
  }

  std::string path_;
  int type_;
  std::unique_ptr<sim::KeyboardStateFile> file_;
  sim::SimHidSystem system_;
  std::shared_ptr<sim::SimKeyboard> keyboard_;
};

// Says that a stop signal came and is held, once for each, so that whoever
// pressed ^C knows why the program goes on; `barOpen`: first off the
// progress bar's line (which goes on below).
void SayHeldStop(CliIo& io, HeldSignals& held, bool barOpen = false) {
  if (!held.StopArrived()) return;
  if (barOpen) io.err << '\n';
  Say(io, "the keyboard is being written; the write runs to its end.");
}

// Watches a write to the keyboard through what it posts to Window(): a stop
// signal held meanwhile is said at the next post (one after the last post
// is said before it ends the program: EndHeld); with `showProgress` the
// firmware writer's progress (WM_HWI_PROGRESS 1..FIRMWARE_PROGRESS_FULL) is
// printed as well.
class WriteWatch : public platform::MessageSink {
 public:
  WriteWatch(CliIo& io, HeldSignals& held, bool showProgress)
      : io_(io), held_(held), showProgress_(showProgress), previous_(platform::GetMessageSink()) {
    platform::SetMessageSink(this);
  }
  ~WriteWatch() override {
    platform::SetMessageSink(previous_);
    if (BarOpen()) io_.out << '\n' << std::flush;
  }
  WriteWatch(const WriteWatch&) = delete;
  WriteWatch& operator=(const WriteWatch&) = delete;

  HWND Window() const { return reinterpret_cast<HWND>(const_cast<WriteWatch*>(this)); }

  bool Post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) override {
    if (hwnd != Window()) return false;
    SayHeldStop(io_, held_, BarOpen());
    if (showProgress_ && msg == WM_HWI_PROGRESS) ShowProgress(FirmwarePercent(wParam));
    return true;
  }

 private:
  bool BarOpen() const { return io_.outIsTerminal && percent_ >= 0; }

  void ShowProgress(int percent) {
    if (percent == percent_) return;
    percent_ = percent;
    if (io_.outIsTerminal) {
      constexpr int kBarWidth = 40;
      const int filled = percent * kBarWidth / FIRMWARE_PERCENT_FULL;
      io_.out << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
              << std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') << "] " << percent << "%"
              << std::flush;
    } else {
      io_.out << "written " << percent << "%\n" << std::flush;
    }
  }

  CliIo& io_;
  HeldSignals& held_;
  bool showProgress_;
  platform::MessageSink* previous_;
  int percent_ = -1;
};

// ---------------------------------------------------------------------------
// Commands

struct Invocation {
  CliIo& io;
  std::vector<std::string> operands;
  bool json = false;
  bool yes = false;
  // Held from the start of a write to the keyboard until it is whole, its
  // result said and, with --demo, the simulated keyboard's memory kept.
  std::optional<HeldSignals> held{};
};

int ListCommand(Invocation& run) {
  CliIo& io = run.io;
  const std::vector<KeyboardInterface> found = ListKeyboards();
  if (run.json) io.out << "[";
  bool first = true;
  for (const KeyboardInterface& k : found) {
    // Each keyboard is opened on its own path: CVellHWI opens only the first.
    CVellUtil device(k.path);
    std::array<char16_t, 64> version{};
    const bool answered = device.IsOpen() && device.ReadVersion(version.data());
    const KeyboardCheck check = KeyboardCheckOf(device.Access(), answered ? version.data() : nullptr);
    const std::u16string text = answered ? std::u16string(version.data()) : std::u16string();
    const std::optional<FirmwareVersion> firmware = KeyboardVersionOf(text);
    const std::string model = ModelName(k.deviceType, text);
    const std::string firmwareText = firmware ? VersionText(*firmware) : "-";
    const int keys = KeyCountOfDeviceType(k.deviceType);
    const std::string fix = MessageLines(KeyboardCheckText(check, kTextLanguage, k.node));
    if (run.json) {
      io.out << (first ? "" : ",") << "\n  {\"model\": " << JsonString(model) << ", \"deviceType\": " << k.deviceType
             << ", \"keys\": " << keys << ", \"firmware\": " << (firmware ? JsonString(firmwareText) : "null")
             << ", \"node\": " << JsonString(k.node) << ", \"mayOpen\": " << (fix.empty() ? "true" : "false")
             << ", \"fix\": " << (fix.empty() ? "null" : JsonString(fix)) << "}";
    } else {
      io.out << model << '\t' << k.deviceType << '\t' << keys << '\t' << firmwareText << '\t' << k.node << '\t'
             << (fix.empty() ? "may be opened" : "may not be opened") << '\n';
      // The program's text with its fix, on as many lines as it has.
      if (!fix.empty()) Say(io, k.node + ": " + fix);
    }
    first = false;
  }
  if (run.json) io.out << (found.empty() ? "]\n" : "\n]\n");
  if (found.empty()) {
    Say(io, KeyboardCheckText(FindMacKeyboard() ? KeyboardCheck::MacMode : KeyboardCheck::NotConnected,
                              kTextLanguage, {}));
    return CLI_FAILED;
  }
  return CLI_OK;
}

int ReadCommand(Invocation& run) {
  CliIo& io = run.io;
  const std::u16string path = platform::Utf8ToWide(run.operands[0]);
  if (!DetectOneKeyboard(io) || !OpenKeyboard(io)) return CLI_FAILED;
  // What the file keeps beyond the keyboard's tables (the libraries) starts
  // from the factory state, as in a program just started.
  theAppData.ResetToDefaults();
  Jobs jobs;
  if (!jobs.Run(PROGRESS_READ_KEY_DEFINITION)) {
    Say(io, "Reading the keyboard failed; nothing was saved.");
    return CLI_FAILED;
  }
  jobs.Apply();
  if (!theAppData.SaveProfile(path)) {
    Say(io, run.operands[0] + ": " + MessageLines(ProfileSaveFailedText(kTextLanguage)));
    return CLI_FAILED;
  }
  return CLI_OK;
}

int WriteCommand(Invocation& run) {
  CliIo& io = run.io;
  const std::u16string path = platform::Utf8ToWide(run.operands[0]);
  if (!DetectOneKeyboard(io)) return CLI_FAILED;
  // The whole file is taken and checked before the keyboard hears a byte.
  theAppData.ResetToDefaults();
  int profileKeys = 0;
  if (!theAppData.LoadProfile(path, &profileKeys)) {
    Say(io, run.operands[0] + ": " + MessageLines(ProfileOpenFailedText(kTextLanguage)));
    return CLI_FAILED;
  }
  const int type = theAppData.m_nDeviceType;
  if (!ProfileFitsDeviceType(profileKeys, type)) {
    Say(io, run.operands[0] + ": a profile for a keyboard of " + std::to_string(profileKeys) +
                " keys; this keyboard (device type " + std::to_string(type) + ") has " +
                std::to_string(KeyCountOfDeviceType(type)) + ". Nothing was written.");
    return CLI_FAILED;
  }
  if (!OpenKeyboard(io)) return CLI_FAILED;
  WriteWatch watch(io, run.held.emplace(), false);
  Jobs jobs;
  // The key write posts a message per key slot: each is a look for a held
  // stop. The colour write would pause a second for a window to tell, so it
  // gets none: a stop during it is said before it acts.
  if (!jobs.Run(PROGRESS_WRITE_KEY_CONFIGURATION, watch.Window())) {
    Say(io, "Writing the key assignments failed.");
    return CLI_FAILED;
  }
  if (!jobs.Run(PROGRESS_WRITE_KEY_LIGHT)) {
    Say(io, "Writing the key colours failed.");
    return CLI_FAILED;
  }
  return CLI_OK;
}

int CountersCommand(Invocation& run) {
  CliIo& io = run.io;
  if (!DetectOneKeyboard(io) || !OpenKeyboard(io)) return CLI_FAILED;
  Jobs jobs;
  if (!jobs.Run(PROGRESS_READ_PRESS_COUNTER)) {
    Say(io, "Reading the press counters failed.");
    return CLI_FAILED;
  }
  jobs.Apply();
  const int type = theAppData.m_nDeviceType;
  struct Row {
    int key;
    long long count;  // -1: the keyboard keeps no count for it
  };
  std::vector<Row> rows;
  for (int k = 1; k <= KeyCountOfDeviceType(type); ++k) {
    const int count = theAppData.m_nPressCount[static_cast<std::size_t>(k)];
    rows.push_back({k, count >= 0 ? count : -1});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.count > b.count; });
  if (run.json) io.out << "[";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    const std::string name = KeyName(type, r.key);
    if (run.json) {
      io.out << (i ? "," : "") << "\n  {\"key\": " << r.key << ", \"name\": " << JsonString(name)
             << ", \"count\": " << (r.count >= 0 ? std::to_string(r.count) : "null") << "}";
    } else {
      io.out << (r.count >= 0 ? std::to_string(r.count) : "-") << '\t' << r.key << '\t' << name << '\n';
    }
  }
  if (run.json) io.out << "\n]\n";
  return CLI_OK;
}

// A result on standard output, or on standard error when that one is gone
// (the reader of its pipe has ended): the result is said either way.
void SayResult(CliIo& io, const std::string& text) {
  io.out << text << '\n' << std::flush;
  if (!io.out) Say(io, text);
}

bool SayCheck(CliIo& io, const std::optional<CheckMessage>& refusal) {
  if (!refusal) return false;
  Say(io, refusal->text);
  return true;
}

// Without --yes the question needs a terminal to be answered on; known
// before anything else, so that a refusal sends nothing.
bool CanConfirm(Invocation& run) {
  if (run.yes || run.io.inIsTerminal) return true;
  Say(run.io, "No terminal to ask for confirmation on; pass --yes to write the firmware. Nothing was written.");
  return false;
}

bool Confirmed(Invocation& run, const std::string& question) {
  CliIo& io = run.io;
  if (run.yes) return true;
  io.err << question << " [y/N] " << std::flush;
  std::string answer;
  std::getline(io.in, answer);
  if (answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes") return true;
  Say(io, "Nothing was written.");
  return false;
}

int FirmwareCommand(Invocation& run) {
  CliIo& io = run.io;
  const std::string& file = run.operands[0];
  const std::u16string path = platform::Utf8ToWide(file);
  const std::u16string title = platform::FileTitleOf(path);
  if (!CanConfirm(run) || !DetectOneKeyboard(io)) return CLI_FAILED;
  const int type = theAppData.m_nDeviceType;
  // The screen's checks, every one before a byte of the image goes out.
  if (SayCheck(io, CheckTitleOnUpdate(title, type, kTextLanguage))) return CLI_FAILED;
  if (const std::optional<CheckMessage> refusal = CheckImageFile(path, kTextLanguage)) {
    Say(io, file + ": " + MessageLines(refusal->text));
    return CLI_FAILED;
  }
  if (!OpenKeyboard(io)) return CLI_FAILED;
  std::array<char16_t, 64> version{};
  if (!theAppData.m_hwi.ReadKeyboardVersion(version.data())) {
    Say(io, VersionReadFailedMessage(kTextLanguage).text);
    return CLI_FAILED;
  }
  const FirmwareVersion now = KeyboardVersionOf(version.data()).value_or(FirmwareVersion{});
  if (SayCheck(io, CheckTitleOnOpen(title, now, type, kTextLanguage))) return CLI_FAILED;
  const std::string model = ModelName(type, version.data());
  if (!Confirmed(run, "Write " + Narrow(title) + " to the " + model + " (firmware " + VersionText(now) + ")?")) {
    return CLI_FAILED;
  }
  int result = FIRMWARE_RESULT_FAILED;
  {
    WriteWatch progress(io, run.held.emplace(), true);
    theAppData.m_strFirmwarePath = path;
    theAppData.m_hWndNotify = progress.Window();
    result = WriteFirmware(theAppData);
    theAppData.m_hWndNotify = nullptr;
  }
  const std::optional<CheckMessage> message = DownloadResultMessage(result, kTextLanguage);
  if (result == FIRMWARE_RESULT_WRITTEN) {
    if (message) SayResult(io, MessageLines(message->text));
    return CLI_OK;
  }
  Say(io, message ? message->text : u"The firmware could not be written.");
  return CLI_FAILED;
}

// ---------------------------------------------------------------------------
// The command table

enum Flag : unsigned { kNone = 0, kJson = 1u << 0, kYes = 1u << 1, kDemoOnly = 1u << 2 };

struct Command {
  const char* name;
  const char* operand;  // nullptr: none
  unsigned flags;
  const char* help;
  int (*run)(Invocation&);
};

constexpr Command kCommands[] = {
    {"list", nullptr, kJson, "each supported keyboard: model, device type, keys, firmware, node, may it be opened",
     ListCommand},
    {"read", "FILE.pro", kNone, "save the keyboard's key assignments (both layers) and colours as a profile",
     ReadCommand},
    {"write", "FILE.pro", kNone, "write a profile's key assignments and colours to the keyboard", WriteCommand},
    {"counters", nullptr, kJson, "every key's press counter with its name, most pressed first", CountersCommand},
    {"firmware", "FILE", kYes, "check a firmware image as the update screen does, then write it", FirmwareCommand},
    {"reset", nullptr, kDemoOnly, "put the simulated keyboard back to its factory state (with --demo)", nullptr},
};

void PrintHelp(std::ostream& out) {
  out << "Usage: " << kProgram << " [--demo[=TYPE]] COMMAND [ARGUMENTS]\n"
      << "The keyboard from a shell and from scripts.\n\nCommands:\n";
  for (const Command& c : kCommands) {
    std::string usage = c.name;
    if (c.operand) usage += std::string(" ") + c.operand;
    if (c.flags & kJson) usage += " [--json]";
    if (c.flags & kYes) usage += " [--yes]";
    out << "  " << usage << std::string(usage.size() < 26 ? 26 - usage.size() : 1, ' ') << c.help << '\n';
  }
  out << "\nOptions:\n"
      << "  --demo[=TYPE]             use the simulated keyboard of that device type (default "
      << sim::kDefaultDeviceType << "), never a real one;\n"
      << "                            it keeps what is written to it in $XDG_STATE_HOME/korvane/\n"
      << "  --help                    show this help\n"
      << "  --version                 show the version\n"
      << "\nExit status: 0 done, 1 the job failed, 2 wrong usage; 128 + N when signal N,\n"
      << "held while a write ran to its end, ends the program after it.\n";
}

const Command* FindCommand(std::string_view name) {
  for (const Command& c : kCommands) {
    if (name == c.name) return &c;
  }
  return nullptr;
}

// A signal held for a write ends the program here, said first when it came
// after the write's last look (while its end was kept, say).
void EndHeld(Invocation& run) {
  if (run.held) SayHeldStop(run.io, *run.held);
  run.held.reset();
}

// The application data as a program just started has it, for each run.
void PrepareAppData() {
  theAppData.m_hwi.__closeDev();
  theAppData.InitKeyTables();
  theAppData.m_strLanguage = StartLanguage();
  theAppData.m_nDeviceType = 0;
  theAppData.m_hWndNotify = nullptr;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, CliIo& io) {
  std::size_t i = 0;
  int demoType = 0;
  for (; i < args.size() && args[i].starts_with("--"); ++i) {
    const std::string& a = args[i];
    if (a == "--help") {
      PrintHelp(io.out);
      return CLI_OK;
    }
    if (a == "--version") {
      io.out << kProgram << ' ' << KORVANE_VERSION << '\n';
      return CLI_OK;
    }
    if (a == "--demo") {
      demoType = sim::kDefaultDeviceType;
    } else if (a.starts_with("--demo=")) {
      demoType = sim::SimulatedDeviceTypeOf(std::string_view(a).substr(7));
      if (demoType == 0) return Usage(io, sim::UnknownDeviceTypeText(std::string_view(a).substr(7)));
    } else {
      return Usage(io, "unknown option " + a + ".");
    }
  }
  if (i == args.size()) return Usage(io, "no command given.");
  const Command* command = FindCommand(args[i]);
  if (!command) return Usage(io, "unknown command \"" + args[i] + "\".");
  Invocation run{io, {}};
  for (++i; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--json" && (command->flags & kJson)) {
      run.json = true;
    } else if (a == "--yes" && (command->flags & kYes)) {
      run.yes = true;
    } else if (a.starts_with("--")) {
      return Usage(io, "unknown option " + a + " for " + command->name + ".");
    } else {
      run.operands.push_back(a);
    }
  }
  const std::size_t wanted = command->operand ? 1 : 0;
  if (run.operands.size() != wanted) {
    return Usage(io, std::string(command->name) + " takes " +
                         (wanted ? std::string("one ") + command->operand : std::string("no arguments")) + ".");
  }
  if ((command->flags & kDemoOnly) && demoType == 0) {
    return Usage(io, std::string(command->name) + " works on the simulated keyboard only: give --demo[=TYPE].");
  }

  PrepareAppData();
  if (demoType == 0) {
    const int status = command->run(run);
    theAppData.m_hwi.__closeDev();
    EndHeld(run);
    return status;
  }
  DemoRun demo(demoType);
  if (!command->run) return demo.Reset(io) ? CLI_OK : CLI_FAILED;
  if (!demo.Start(io)) return CLI_FAILED;
  const int status = command->run(run);
  // What the keyboard took is kept, whatever the command's outcome, before
  // a signal held for a write ends the program.
  const bool kept = demo.Finish(io);
  EndHeld(run);
  return kept ? status : CLI_FAILED;
}
