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

}  // namespace platform
