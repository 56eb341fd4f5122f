// korvane's own start-up (RunAsOnlyKorvane) on the simulated keyboard, run as
// a process by the program tests with a scratch XDG_RUNTIME_DIR. It says
// on stdout, one line each, what it goes through:
//   "started"   it is the only program and goes on to its keyboard
//   "hidden visible=V iconic=I"  its main window went where its argument
//               says: "tray" (the tray button; the tray is scripted as
//               there) or "minimise"; with neither it stays as shown
//   "front visible=V iconic=I active=A"  a later start brought it forward
//               (said once the window is active, or after kActivationWaitMs)
//   "state visible=V iconic=I"  where its window is, once a line "state"
//               comes on its stdin after it has shown
//   "keys mode=M code=C waiting=W"  key 1's assignment on the base layer,
//               and whether a profile waits to be opened, once a line
//               "keys" comes
//   "box TEXT"  a message box it showed (answered at once)
//   "screen"    a screen of its own is open over the main window, once a
//               line "screen" came; a line "close" ends it
// With the argument "hold" it first waits for a line on its stdin: a
// program still busy at start (as when it waits for a keyboard). An
// argument "file=PATH" is the profile its command line names.
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "app/core/app_data.h"
#include "app/core/vell_app.h"
#include "app/main/main_window_tables.h"
#include "app/main/vell_dlg.h"
#include "app/program/demo.h"
#include "app/program/korvane_start.h"
#include "platform/application.h"
#include "platform/core/codepage.h"
#include "platform/services/desktop.h"
#include "platform/services/scripted.h"

namespace {

// Never outlives a test that lost it.
constexpr unsigned kLifeSeconds = 120;
// Activation comes from the window system, after the window is shown.
constexpr UINT TIMER_ACTIVATION = 77;
constexpr UINT kActivationPollMs = 20;
constexpr int kActivationWaitMs = 2000;
constexpr UINT TIMER_STDIN = 78;
constexpr UINT kStdinPollMs = 20;

void Say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

// A screen of the program's own over the main window, until told to close.
class BlankScreen : public platform::Window {};

class ProbeDlg : public CVellDlg {
 public:
  explicit ProbeDlg(std::string away) : away_(std::move(away)) {}

 protected:
  void OnFirstFrameShown() override {
    CVellDlg::OnFirstFrameShown();
    SetTimer(TIMER_STDIN, kStdinPollMs);
    if (away_ == "tray") {
      OnItemClick(ITEM_TO_TRAY, FindItemById(ITEM_TO_TRAY));
    } else if (away_ == "minimise") {
      Minimize();
    } else {
      return;
    }
    Say("hidden" + Where());
  }
  void OnBroughtToFront() override {
    polls_ = 0;
    SetTimer(TIMER_ACTIVATION, kActivationPollMs);
  }
  void OnTimer(UINT id) override {
    if (id == TIMER_STDIN) return AnswerStdin();
    if (id != TIMER_ACTIVATION) return CVellDlg::OnTimer(id);
    if (!IsForegroundWindow() && ++polls_ * static_cast<int>(kActivationPollMs) < kActivationWaitMs) return;
    KillTimer(TIMER_ACTIVATION);
    Say("front" + Where() + " active=" + std::to_string(IsForegroundWindow()));
  }

 private:
  void AnswerStdin() {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    char chunk[64];
    if (::poll(&in, 1, 0) != 1 || !(in.revents & POLLIN)) return;
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n <= 0) {
      KillTimer(TIMER_STDIN);
      return;
    }
    stdin_.append(chunk, static_cast<std::size_t>(n));
    for (std::size_t end; (end = stdin_.find('\n')) != std::string::npos; stdin_.erase(0, end + 1)) {
      const std::string line = stdin_.substr(0, end);
      if (line == "state") Say("state" + Where());
      if (line == "keys") {
        Say("keys mode=" + std::to_string(theAppData.m_nMode[kKeySlot]) + " code=" +
            std::to_string(theAppData.m_nHWCode[kKeySlot]) + " waiting=" + std::to_string(!WaitingProfile().empty()));
      }
      // Run from the event loop, not inside this timer's call: the timer
      // goes on reading meanwhile.
      if (line == "screen") RunWhenIdle([this] { RunBlankScreen(); });
      if (line == "close") screen_.EndDialog(IDOK);
    }
  }
  void RunBlankScreen() {
    RunWhenIdle([] { Say("screen"); });
    screen_.DoModal();
  }
  std::string Where() const {
    return " visible=" + std::to_string(IsWindowVisible()) + " iconic=" + std::to_string(IsIconic());
  }

  // Key 1 on the base layer.
  static constexpr std::size_t kKeySlot = 2;
  std::string stdin_;
  std::string away_;
  BlankScreen screen_;
  int polls_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  ::alarm(kLifeSeconds);
  std::string away;
  std::string file;
  bool hold = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "hold") {
      hold = true;
    } else if (argument.starts_with("file=")) {
      file = argument.substr(5);
    } else {
      away = argument;
    }
  }
  platform::Application application(argc, argv);
  platform::ScriptedServices scripted;
  scripted.SetTrayAvailable(true);
  scripted.SetPassThrough(&platform::DesktopServices());
  scripted.onMessageBox = [](const platform::MessageBoxRequest& box) {
    Say("box " + platform::WideToUtf8(box.text));
    return IDOK;
  };
  platform::ScopedServices services(scripted);
  return RunAsOnlyKorvane([&] {
    Say("started");
    if (hold) {
      std::string line;
      std::getline(std::cin, line);
    }
    DemoKeyboard keyboard(sim::kDefaultDeviceType);
    theApp.m_mainWindowFactory = [&] { return std::make_unique<ProbeDlg>(away); };
    theApp.InitInstance();
    return 0;
  }, file);
}
