// The program: --help and --version answered before anything starts; then
// the GUI application and its desktop services, the check that no other
// korvane of this user runs (which hands it the profile named, if any), the
// keyboard through hidapi, and the application object's start-up, which
// runs until the main window ends.
#include <memory>

#include "app/main/vell_dlg.h"
#include "app/program/command_line.h"
#include "app/program/korvane_start.h"
#include "platform/application.h"
#include "platform/hid/hid.h"
#include "platform/hid/hidapi_backend.h"
#include "platform/services/desktop.h"

int main(int argc, char** argv) {
  if (const auto answered = AnswerInfoRequest(argc, argv, {"korvane", KorvaneHelpText()})) return *answered;
  platform::Application application(argc, argv);
  platform::InstallDesktopServices();
  return RunAsOnlyKorvane(
      [] {
        std::unique_ptr<platform::hid::Backend> hid = platform::hid::CreateHidapiBackend();
        platform::hid::ScopedBackend backend(*hid);
        return RunKorvane();
      },
      KorvaneFileArgument(argc, argv));
}
