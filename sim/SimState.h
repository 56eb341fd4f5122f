// Temporary stand-in for the simulated keyboard's kept memory, replaced by
// the real one when it lands. Same interface.
#pragma once

#include <string>

#include "sim/SimKeyboard.h"

namespace sim {

class KeyboardStateFile {
 public:
  explicit KeyboardStateFile(std::string path);
  ~KeyboardStateFile();
  KeyboardStateFile(const KeyboardStateFile&) = delete;
  KeyboardStateFile& operator=(const KeyboardStateFile&) = delete;
  bool IsOpen() const;
  const std::string& Error() const;
  bool LoadInto(SimKeyboard& k);
  bool SaveFrom(const SimKeyboard& k);

 private:
  std::string path_;
  int fd_ = -1;
  std::string error_;
};

std::string DemoStatePath(int deviceType);

}  // namespace sim
