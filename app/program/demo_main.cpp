// The program on a simulated keyboard, for trying it without one.
// Usage: korvane-demo [device type] [FILE]   (default type 1), or --help,
// --version. FILE, a profile, opens once the window shows.
// Unlike the program it never checks for another running copy: demos run
// beside the program and beside each other.
// Sample firmware images for the keyboard's model are written beside it,
// into demo-firmware/, in its build folder, or, installed, into the user's
// data folder (DemoFirmwareFolder).
#include <cstdio>

#include "app/core/vell_app.h"
#include "app/main/vell_dlg.h"
#include "app/program/command_line.h"
#include "app/program/demo.h"
#include "app/program/demo_first_frame.h"
#include "platform/application.h"
#include "platform/core/codepage.h"
#include "platform/services/desktop.h"

int main(int argc, char** argv) {
  const ProgramInfo info{"korvane-demo", DemoHelpText()};
  const CommandLine command = ReadCommandLine(argc, argv, info);
  if (command.status) return *command.status;
  const DemoArguments arguments = ReadDemoArguments(command.operands);
  const int deviceType = arguments.deviceType;
  // Refused before anything starts: the program would look for a keyboard
  // that never comes.
  if (deviceType == 0) {
    std::fputs(DemoRefusalText(command.operands.front().c_str()).c_str(), stderr);
    return 2;
  }
  if (const auto refused = RefuseWithoutDisplay(info)) return *refused;
  // The arguments are the program's: the toolkit takes none of them.
  int toolkitArguments = 1;
  platform::Application application(toolkitArguments, argv);
  platform::InstallDesktopServices();
  if (!arguments.profile.empty()) OpenProfileInMainWindow(platform::PathToWide(arguments.profile));
  DemoKeyboard keyboard(deviceType);
  // First needed by the firmware screen's Open dialog: written once the
  // main window shows, not before its first frame.
  theApp.m_afterFirstFrame = [&keyboard] {
    WriteDemoFirmwareImages(DemoFirmwareFolder(platform::ProgramDir(), theApp.m_hResDll.Path()),
                            *keyboard.Keyboard());
  };
  const int code = DemoEndsAfterFirstFrame() ? RunKorvaneToFirstFrame() : RunKorvane();
  theApp.m_afterFirstFrame = nullptr;  // when no window showed: the keyboard goes now
  return code;
}
