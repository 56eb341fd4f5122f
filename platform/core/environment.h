// The process's environment, shared by all its threads. Changing it while
// another thread reads it (a program being started reads it to hand it on,
// and to find the program on PATH) is undefined: whatever changes it once
// workers may run does so under EnvironmentLock, and a worker that starts
// a program gives the child a copy taken under that lock, never the
// process's own.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace platform {

std::mutex& EnvironmentLock();

// The environment as it is now ("NAME=value" each), copied under
// EnvironmentLock.
std::vector<std::string> EnvironmentNow();

// The file `name` names as a shell finds a program: itself when it holds a
// '/', else the first executable regular file (not a folder) of that name
// in a folder of the PATH in `environment` (the system's own folders
// without one). Empty when there is none.
std::string ProgramOnPath(const std::string& name, const std::vector<std::string>& environment);

}  // namespace platform
