// The program's own file and opening a file with the desktop's handler.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/types.h"

namespace platform {

// Full path of the running program; empty when it cannot be found.
std::u16string ProgramPath();
// The folder of the program, without a trailing separator. (Named apart
// from the GUI layer's narrow ProgramDir.)
std::u16string ProgramFolder();
// The caption of the application's message boxes: the name the application
// gave itself with SetAppName, or else the program file's name without its
// extension.
std::u16string AppName();
void SetAppName(std::u16string_view name);

// Opens a file with the desktop's handler for its type (verb "open", shown
// normally) and waits for the desktop's opener (xdg-open, which in a
// sandbox asks the portal) to say how that went: true when it opened the
// file. False at once for a missing file, and when no opener starts or it
// ends with a failure (3 where no program takes the type, as where no web
// browser is installed). Blocks while the opener runs, which may be as long
// as the viewer it started; ends early, false, once the descriptor `stop`
// (-1: none) is readable: the opener is then killed (a viewer it started
// goes on). A window opens files through ShellOpening instead, off its
// thread.
bool ShellOpen(std::u16string_view path, int stop = -1);

// The file a window opens with the desktop's handler, waited for by a
// worker so that the window never waits: once the opener has ended, `msg`
// is posted to the window, wParam 1 when it opened the file, 0 when not
// (also when no worker could be started: the file was not opened). One
// opener at a time: a new Open lets the one still running go first, as
// Stop does. Stop, which the end of the object also does, ends the wait
// still going (the opener is killed; a viewer it started goes on), joins
// the worker and posts nothing: a window calls it before it goes.
//
//   platform::ShellOpening m_opening;            // the window's
//   m_opening.Open(GetSafeHwnd(), WM_OPENED, path);
//   ...OnMessage(WM_OPENED, opened): when !opened, a box names the path.
class ShellOpening {
 public:
  ShellOpening();
  ~ShellOpening();
  ShellOpening(const ShellOpening&) = delete;
  ShellOpening& operator=(const ShellOpening&) = delete;

  void Open(HWND window, UINT msg, std::u16string path);
  void Stop();
  // Openers still waited for: 0 or 1.
  int Running() const;

 private:
  struct Opening;
  static unsigned Wait(void* opening);

  std::unique_ptr<Opening> opening_;
};

}  // namespace platform
