// The GUI application: created once at start, before any window. It sets up
// the toolkit, the shared fonts and the delivery of posted messages.
#pragma once

#include <memory>
#include <string>

#include "platform/core/file.h"  // ProgramDir, which needs no toolkit

namespace platform {

class Application {
 public:
  Application(int& argc, char** argv);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static bool Exists();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// Why the toolkit would find no display to show windows on, asked before
// the Application is made (the toolkit ends the process with an abort where
// it finds none): empty when it will find one, or when it is told to take a
// platform that needs none (QT_QPA_PLATFORM=offscreen); else what stands in
// the way, naming DISPLAY and WAYLAND_DISPLAY and what each holds, as
// "DISPLAY is not set, WAYLAND_DISPLAY=wayland-1 refused the connection".
std::string NoDisplayReason();

}  // namespace platform
