// The program: its command line read, and a display looked for, before
// anything starts; then the GUI application and its desktop services, the
// check that no other korvane of this user runs (which hands it the profile
// named, if any), the keyboard through hidapi, and the application object's
// start-up, which runs until the main window ends.
#include <memory>
#include <string>

#include "app/main/vell_dlg.h"
#include "app/program/command_line.h"
#include "app/program/korvane_start.h"
#include "platform/application.h"
#include "platform/hid/hid.h"
#include "platform/hid/hidapi_backend.h"
#include "platform/services/desktop.h"

int main(int argc, char** argv) {
  const ProgramInfo info{"korvane", KorvaneHelpText()};
  const CommandLine command = ReadCommandLine(argc, argv, info);
  if (command.status) return *command.status;
  if (const auto refused = RefuseWithoutDisplay(info)) return *refused;
  // The arguments are the program's: the toolkit takes none of them.
  int toolkitArguments = 1;
  platform::Application application(toolkitArguments, argv);
  platform::InstallDesktopServices();
  // The first that is not empty (a launcher's empty %f names none).
  std::string file;
  for (const std::string& operand : command.operands) {
    if (!operand.empty() && file.empty()) file = operand;
  }
  return RunAsOnlyKorvane(
      [] {
        std::unique_ptr<platform::hid::Backend> hid = platform::hid::CreateHidapiBackend();
        platform::hid::ScopedBackend backend(*hid);
        return RunKorvane();
      },
      file);
}
