// The program on a simulated keyboard, for trying it without one.
// Usage: korvane-demo [device type]   (default 1)
#include <cstdlib>
#include <memory>

#include "app/core/vell_app.h"
#include "platform/application.h"
#include "platform/hid/hid.h"
#include "sim/SimKeyboard.h"

int main(int argc, char** argv) {
  int deviceType = 1;
  if (argc > 1) deviceType = std::atoi(argv[1]);
  platform::Application application(argc, argv);
  sim::SimHidSystem system;
  system.Plug(deviceType);
  platform::hid::ScopedBackend backend(system);
  theApp.InitInstance();
  return 0;
}
