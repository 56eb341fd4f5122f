// The demo's keyboard: a simulated keyboard of one device type plugged into a
// simulated HID system that is the HID backend while this object lives. Its
// arrivals and departures reach the program's windows as device-change
// notices, as a real keyboard's do.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/hid/hid.h"
#include "sim/SimDeviceTypes.h"
#include "sim/SimKeyboard.h"

// The demo's command line, "korvane-demo [device type] [FILE]".
struct DemoArguments {
  // sim::kDefaultDeviceType when none is given, 0 when the argument is not
  // a device type the demo can simulate (sim/SimDeviceTypes.h).
  int deviceType = 0;
  std::string profile;  // the profile to open; empty: none
};
// From the arguments that are no options (command_line.h): one alone is the
// device type when it looks like a number (digits, signs, blanks, or
// nothing), else the profile ("./14" for a profile named 14); with two, the
// device type comes first.
DemoArguments ReadDemoArguments(const std::vector<std::string>& operands);
// The same from argv[1..argc), every one taken as it is.
DemoArguments ReadDemoArguments(int argc, char** argv);
int DemoDeviceType(int argc, char** argv);
// What the demo answers an argument it refuses, listing the types it knows.
std::string DemoRefusalText(const char* argument);
// The text of "korvane-demo --help", listing the same types.
std::string DemoHelpText();

// The folder beside the demo program that holds its sample firmware images.
inline constexpr char DEMO_FIRMWARE_FOLDER[] = "demo-firmware";
// The same below the user's data folder, for an installed demo.
inline constexpr char DEMO_FIRMWARE_DATA_FOLDER[] = "korvane/demo-firmware";

// Where the demo writes its samples: DEMO_FIRMWARE_FOLDER in `programDir`
// (ending in '/') when its resource library was loaded from `libraryPath`
// beside the program (the first of SkinLibraryPlaces: a build folder), else
// DEMO_FIRMWARE_DATA_FOLDER in the user's data folder: $XDG_DATA_HOME when
// it is an absolute path, else $HOME/.local/share. Empty when neither names
// a folder.
std::string DemoFirmwareFolder(const std::string& programDir, const std::string& libraryPath);
// The same with the environment given, each variable null when unset.
std::string DemoFirmwareFolder(const std::string& programDir, const std::string& libraryPath,
                               const char* xdgDataHome, const char* home);

// Paths of the demo's two sample firmware images for a keyboard's model.
struct DemoFirmwareImages {
  std::string good;     // a version above the keyboard's
  std::string damaged;  // passes both title tests, but a checksum is off
};

// Writes the two sample images for the keyboard's model into `folder`
// (made when missing, with its parents):
// "<model prefix>V<major>.<minor + 1>.bin" and the same title with
// " damaged". Empty paths when the keyboard's type has no firmware model or
// the files cannot be written.
DemoFirmwareImages WriteDemoFirmwareImages(const std::string& folder, const sim::SimKeyboard& keyboard);

class DemoKeyboard {
 public:
  explicit DemoKeyboard(int deviceType);
  ~DemoKeyboard();
  DemoKeyboard(const DemoKeyboard&) = delete;
  DemoKeyboard& operator=(const DemoKeyboard&) = delete;

  sim::SimHidSystem& System() { return system_; }
  const std::shared_ptr<sim::SimKeyboard>& Keyboard() const { return keyboard_; }

 private:
  sim::SimHidSystem system_;
  std::shared_ptr<sim::SimKeyboard> keyboard_;
  platform::hid::ScopedBackend backend_;
};
