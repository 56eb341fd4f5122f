// The program: the GUI application and its desktop services, the keyboard
// through hidapi, then the application object's start-up, which runs until
// the main window ends.
#include <memory>

#include "app/main/vell_dlg.h"
#include "platform/application.h"
#include "platform/hid/hid.h"
#include "platform/hid/hidapi_backend.h"
#include "platform/services/desktop.h"

int main(int argc, char** argv) {
  platform::Application application(argc, argv);
  platform::InstallDesktopServices();
  std::unique_ptr<platform::hid::Backend> hid = platform::hid::CreateHidapiBackend();
  platform::hid::ScopedBackend backend(*hid);
  return RunKorvane();
}
