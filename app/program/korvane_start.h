// The window program's start-up once the application exists, before the
// keyboard is looked for: one program per user at a time. Shared by the
// program and the tests that start it as processes on the simulated keyboard.
#pragma once

#include <functional>
#include <string>

// The place (lock file and socket) the program takes in the user's runtime
// folder (platform/single_instance.h).
inline constexpr char KORVANE_INSTANCE_NAME[] = "korvane";

// When another program of this user runs: asks it to bring its main window
// to the front and to open the profile `file` (none when empty), and
// returns 0 at once, never opening the keyboard. Else runs `run` (the
// keyboard, then the main window, which opens `file` once it shows) as the
// only one, its main window brought to the front at every later start and
// opening the profile that start names, and returns its status.
int RunAsOnlyKorvane(const std::function<int()>& run, const std::string& file = {});

// The help text of `korvane --help`.
std::string KorvaneHelpText();
