/*
 * Turns the demo's operands into a device type and a profile, builds its help and refusal texts,
 * and picks a folder for sample firmware images, writing a good one and a checksum-damaged one
 * there. DemoKeyboard plugs one simulated keyboard into its own HID system, makes that system the
 * backend while it lives, and turns the system's plug changes into device-change notices.
 */
#include "app/program/demo.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

#include "app/core/manual.h"
#include "app/core/vell_app.h"
#include "app/firmware/firmware_checks.h"
#include "platform/core/codepage.h"
#include "platform/core/file.h"
#include "sim/SimFirmwareImage.h"


#include "platform/services/device_notify.h"

namespace {

// True when the argument holds only digits, signs and blanks, or is empty: "14" and "-3" pass,
// "./14" does not.
bool LooksLikeANumber(std::string_view argument) {
  return argument.find_first_not_of("0123456789+- \t") == std::string_view::npos;
}

}  // namespace

DemoArguments ReadDemoArguments(const std::vector<std::string>& operands) {
  DemoArguments arguments{sim::kDefaultDeviceType, {}};
  if (operands.empty()) return arguments;
  // A lone operand is the profile unless it looks like a number; with two or more, the first is
  // always the type however it looks, and anything after the second is ignored.
  if (operands.size() == 1 && !LooksLikeANumber(operands.front())) {
    arguments.profile = operands.front();
    return arguments;
  }
  arguments.deviceType = sim::SimulatedDeviceTypeOf(operands.front());
  if (operands.size() > 1) arguments.profile = operands[1];
  return arguments;
}

DemoArguments ReadDemoArguments(int argc, char** argv) {
  std::vector<std::string> operands;
  // Stops at the first null entry, and takes no option out.
  for (int i = 1; i < argc && argv[i]; ++i) operands.emplace_back(argv[i]);
  return ReadDemoArguments(operands);
}

int DemoDeviceType(int argc, char** argv) { return ReadDemoArguments(argc, argv).deviceType; }

std::string DemoRefusalText(const char* argument) {
  return "korvane-demo: " + sim::UnknownDeviceTypeText(argument ? argument : "") + "\n";
}

std::string DemoHelpText() {
  return "Usage: korvane-demo [device type] [FILE]\n"
         "Runs korvane on a simulated keyboard of the given device type (default " +
         std::to_string(sim::kDefaultDeviceType) +
         "),\nbeside any running korvane or demo.\nDevice types it can simulate: " + sim::SimulatedDeviceTypesList() +
         "\n"
         "FILE, a profile (.pro), is opened once the window shows, as its Open button\n"
         "opens one: nothing is written to the keyboard.\n"
         "\n"
         "  --help     show this text and end\n"
         "  --version  show the version and end\n"
         "  --         end the options: a FILE that begins with '-' comes after it\n"
         "\n"
         "Manual: " +
         ManualFolder() + "\n";
}

namespace {

// Enough records for the bar to move visibly in the demo.
constexpr std::size_t kDemoImageBytes = 32 * 1024;

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // False when the file could not be opened or the bytes could not be written, since a failed open
  // leaves the stream failed.
  return static_cast<bool>(out.flush());
}

}  // namespace

std::string DemoFirmwareFolder(const std::string& programDir, const std::string& libraryPath) {
  return DemoFirmwareFolder(programDir, libraryPath, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string DemoFirmwareFolder(const std::string& programDir, const std::string& libraryPath,
                               const char* xdgDataHome, const char* home) {
  // Only a build folder has the pictures beside the program; an installed
  // program's folder is on the user's PATH, which is no place for data.
  if (libraryPath == SkinLibraryPlaces(programDir).front()) return programDir + DEMO_FIRMWARE_FOLDER;
  const std::string data = platform::UserBaseDir(xdgDataHome, home, ".local/share");
  // With no user data folder the path is empty; with data "/home/u/.local/share" it is
  // "/home/u/.local/share/korvane/demo-firmware".
  return data.empty() ? data : data + "/" + DEMO_FIRMWARE_DATA_FOLDER;
}

DemoFirmwareImages WriteDemoFirmwareImages(const std::string& folder, const sim::SimKeyboard& keyboard) {
  const FirmwareModel* model = FirmwareModelOf(keyboard.DeviceType());
  if (!model) return {};
  // The user's data folder and those below it are the user's alone.
  if (!platform::MakeFolders(folder)) return {};
  // A version text that cannot be read counts as the default version.
  const FirmwareVersion now = KeyboardVersionOf(platform::Utf8ToWide(keyboard.VersionText())).value_or(FirmwareVersion{});
  sim::SampleImage sample;
  sample.dataBytes = kDemoImageBytes;
  sample.major = static_cast<int>(now.major);
  // One minor above the keyboard's, so the good image is the newer one: 1.05 gives 1.06.
  sample.minor = static_cast<int>(now.minor) + 1;
  // "V1.06": the minor in two digits, as the keyboard writes it.
  const std::string marker = sim::FirmwareVersionMarker(sample.major, sample.minor);
  // Drops the marker's first and last characters and puts the rest after the model's first prefix.
  const std::string title = platform::WideToUtf8(model->prefixes[0]) + marker.substr(1, marker.size() - 2);
  DemoFirmwareImages images{folder + "/" + title + ".bin", folder + "/" + title + " damaged.bin"};
  const std::string good = sim::MakeFirmwareImage(sample);
  sample.damage = sim::ImageDamage::Checksum;
  // The good image was made before the damage was set. If either write fails, empty paths come
  // back, even when the good file is already on disk.
  if (!WriteFile(images.good, good) || !WriteFile(images.damaged, sim::MakeFirmwareImage(sample))) return {};
  return images;
}

// Members start in declaration order, so the system exists before it plugs the keyboard and before
// it becomes the backend.
DemoKeyboard::DemoKeyboard(int deviceType) : keyboard_(system_.Plug(deviceType)), backend_(system_) {
  system_.SetChangeCallback([](bool arrived) {
    platform::RaiseDeviceChange(arrived ? platform::DeviceEvent::Arrived : platform::DeviceEvent::Left);
  });
}

// The callback is dropped before any member is destroyed.
DemoKeyboard::~DemoKeyboard() { system_.SetChangeCallback(nullptr); }
