// The simulated keyboard's memory kept in a file between runs, one file per
// device type in the user's state folder, as a real keyboard keeps what it
// was given while it is unplugged. Every key record on both layers, the
// light, trigger and press counter tables, the firmware version (or the
// version text put in its place) and the count of output reports taken.
//
//   sim::KeyboardStateFile file(sim::DemoStatePath(11));  // waits its turn
//   sim::SimKeyboard keyboard(11);
//   if (!file.IsOpen() || !file.LoadInto(keyboard)) fail(file.Error());
//   ...                                                  // the run talks to it
//   if (!file.SaveFrom(keyboard)) fail(file.Error());
//
// The file is text: a magic line, a format line, then one line a field and
// a hex line per 64-byte key record packet (see SimState.cpp). It is not
// trusted: a file cut short, too large, garbled or made to harm is refused
// with one line saying why, and the keyboard keeps what it held.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "sim/SimKeyboard.h"

namespace sim {

class KeyboardStateFile {
 public:
  // Opens the file, made (empty) with any missing folder on its way (mode
  // 0700) when it is not there, and locks it: while one holder has it,
  // another, in this process or another one, waits here for its turn, and
  // `onWait` is told so first, in a line naming the file.
  explicit KeyboardStateFile(std::string path, const std::function<void(const std::string&)>& onWait = {});
  ~KeyboardStateFile();
  KeyboardStateFile(const KeyboardStateFile&) = delete;
  KeyboardStateFile& operator=(const KeyboardStateFile&) = delete;

  bool IsOpen() const;
  // Why the file could not be opened, or why the last load or save failed:
  // one line naming the file.
  const std::string& Error() const;

  // Puts what the file keeps into `k`. A missing or empty file is a keyboard
  // fresh from the factory (true); a bad file is refused (false) and leaves
  // `k` as it was.
  bool LoadInto(SimKeyboard& k);
  // Replaces the file with what `k` keeps: a new file beside it (its name
  // the file's with ".new"; one a killed save left is taken away first),
  // synced, renamed over it, the folder synced (platform::ReplacementFile);
  // on failure the old file stays. The lock moves to the new file, so the
  // holder keeps its turn.
  bool SaveFrom(const SimKeyboard& k);

 private:
  bool Fail(const std::string& why);

  std::string path_;
  int fd_ = -1;
  std::string error_;
};

// The state file of a device type: korvane/ in $XDG_STATE_HOME when that is
// an absolute path, else in ~/.local/state ($HOME, absolute); "" when
// neither names a folder.
std::string DemoStatePath(int deviceType);
std::string DemoStatePath(int deviceType, const char* xdgStateHome, const char* home);

// The file's text, for the class above and the loader's fuzz target. Format
// fails (false, *error set) for what the loader would refuse, such as a key
// record outside the keyboard's two layers of 108 keys; Parse puts the
// state into `k` only when the whole text is good, and takes an empty text
// as the factory state.
bool FormatKeyboardState(const SimKeyboard& k, std::string* text, std::string* error);
bool ParseKeyboardState(std::string_view text, SimKeyboard& k, std::string* error);

}  // namespace sim
