// The program: the GUI application, the keyboard through hidapi, then the
// application object's start-up, which runs until the main window ends.
#include <memory>

#include "app/core/vell_app.h"
#include "platform/application.h"
#include "platform/hid/hid.h"
#include "platform/hid/hidapi_backend.h"

int main(int argc, char** argv) {
  platform::Application application(argc, argv);
  std::unique_ptr<platform::hid::Backend> hid = platform::hid::CreateHidapiBackend();
  platform::hid::ScopedBackend backend(*hid);
  theApp.InitInstance();
  return 0;
}
