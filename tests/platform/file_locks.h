// Tests of files that a program holds with flock: whether someone waits.
#pragma once

#include <sys/types.h>

#include <fstream>
#include <string>

namespace filelocks {

// Whether some flock on the file with inode `inode` has a waiter, in this
// process or another.
inline bool SomeoneWaitsOn(ino_t inode) {
  std::ifstream locks("/proc/locks");
  std::string line;
  const std::string tail = ":" + std::to_string(inode) + " ";
  while (std::getline(locks, line)) {
    if (line.find("->") != std::string::npos && line.find("FLOCK") != std::string::npos &&
        line.find(tail) != std::string::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace filelocks
