// A headless KWin of a test's own on Wayland (Debian's kwin_wayland, its
// virtual output, no X server), inside a session bus of its own
// (dbus-run-session), in a scratch folder that is its XDG_RUNTIME_DIR and
// HOME. Debian's binary carries file capabilities that a container may refuse
// to start: it runs a copy of it, which has none. Windows() asks KWin for
// the windows it manages with a KWin script, loaded over the session bus
// (qdbus), that prints them to KWin's output. KWin wants no root: run as
// root, it and qdbus run as `usertest::kNobody` (both are the system's, so
// that user needs nothing of the checkout), and root's clients connect to it.
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/platform/other_user.h"
#include "tests/platform/wait_until.h"
#include "tests/program/process.h"

namespace desktoptest {

class OwnKwin {
 public:
  OwnKwin() {
    for (const char* name : {"kwin_wayland", "qdbus", "dbus-run-session", "sh", "env"}) {
      if (programtest::SystemProgram(name).empty()) {
        why_ = std::string("no ") + name + " here (scripts/setup.sh installs kwin-wayland, qdbus-qt5 and dbus)";
        missing_ = true;
        return;
      }
    }
    runtime_ = programtest::DesktopsRuntimeFolder(shell_, place_, folder_, "KWin", why_);
    if (runtime_.empty()) return;
    // A copy has no file capabilities.
    const std::string kwin = runtime_ + "/kwin_wayland";
    std::error_code error;
    std::filesystem::copy_file(programtest::SystemProgram("kwin_wayland"), kwin, error);
    if (error || ::chmod(kwin.c_str(), 0755) != 0) {
      why_ = "could not copy kwin_wayland to " + kwin;
      return;
    }
    // Its output, the scripts' prints among it, goes to a file; the shell's
    // process id too, so that KWin is ended itself (dbus-run-session ends
    // its bus once KWin has gone).
    const std::string script =
        "exec >>\"$XDG_RUNTIME_DIR/kwin.log\" 2>&1; exec \"$0\" -- sh -c "
        "'echo \"$DBUS_SESSION_BUS_ADDRESS\" > \"$XDG_RUNTIME_DIR/bus\"; echo $$ > \"$XDG_RUNTIME_DIR/kwin.pid\"; "
        "exec \"$0\" --virtual --width 1920 --height 1080 --socket " + std::string(kSocket) + "' \"$1\"";
    // Its settings and caches in its own folder, not the user's.
    const programtest::Env env = {{"XDG_RUNTIME_DIR", runtime_}, {"HOME", runtime_},
                                  {"XDG_CONFIG_HOME", runtime_ + "/config"}, {"XDG_DATA_HOME", runtime_ + "/data"},
                                  {"XDG_CACHE_HOME", runtime_ + "/cache"}, {"XDG_STATE_HOME", runtime_ + "/state"},
                                  {"QT_LOGGING_RULES", "kwin_scripting=true"}, {"QT_QPA_PLATFORM", ""},
                                  {"QT_SCALE_FACTOR", ""}, {"DBUS_SESSION_BUS_ADDRESS", ""}, {"DISPLAY", ""},
                                  {"WAYLAND_DISPLAY", ""}, {"WAYLAND_DEBUG", ""}};
    // Started in its own folder: the test's working folder may be one that
    // user may not enter.
    if (!shell_.Start({programtest::SystemProgram("env"), "-C", runtime_, programtest::SystemProgram("sh"), "-c",
                       script, programtest::SystemProgram("dbus-run-session"), kwin},
                      env)) {
      why_ = "KWin did not start";
      return;
    }
    if (!testwait::WaitUntil([&] {
          return !shell_.Running() || (std::filesystem::exists(Display()) && !Windows().empty());
        }, std::chrono::seconds(30))) {
      why_ = "KWin made no Wayland socket, or its script printed no windows:\n" + Log();
      return;
    }
    if (!shell_.Running()) {
      why_ = "KWin ended at start:\n" + Log();
      return;
    }
    why_.clear();
  }
  ~OwnKwin() {
    std::ifstream pidFile(runtime_ + "/kwin.pid");
    pid_t pid = 0;
    if (pidFile >> pid && pid > 0) ::kill(pid, SIGTERM);
    if (!shell_.Status(std::chrono::seconds(10))) shell_.Kill(SIGKILL);
  }
  OwnKwin(const OwnKwin&) = delete;
  OwnKwin& operator=(const OwnKwin&) = delete;

  bool Running() const { return why_.empty(); }
  // Whether it is not here at all (rather than here and not starting).
  bool Missing() const { return missing_; }
  const std::string& Why() const { return why_; }
  // Its Wayland socket, as WAYLAND_DISPLAY names it for a client.
  std::string Display() const { return runtime_ + "/" + kSocket; }

  // The windows KWin manages now, as a JSON array of objects: caption (a
  // second of the same gets " <2>" after it), pid, stackingOrder, x, y,
  // width, height (its frame geometry: the window with KWin's decoration),
  // bufferWidth, bufferHeight (the client's surface, without it),
  // transientFor (a caption or null), minWidth, minHeight, maxWidth,
  // maxHeight (the sizes it keeps the window within); empty when KWin
  // printed none. (Not whether a window is a dialog or modal: KWin 5.27 has
  // no way to be told so on Wayland.)
  std::string Windows() {
    const std::string marker = "korvane-windows-" + std::to_string(++asked_) + " ";
    const std::string file = runtime_ + "/windows-" + std::to_string(asked_) + ".js";
    std::ofstream(file) << "print('" << marker << R"(' + JSON.stringify(workspace.clientList().map(function (w) {
  var g = w.frameGeometry;
  return {caption: w.caption, pid: w.pid, stackingOrder: w.stackingOrder,
          x: g.x, y: g.y, width: g.width, height: g.height,
          bufferWidth: w.bufferGeometry.width, bufferHeight: w.bufferGeometry.height,
          transientFor: w.transientFor ? w.transientFor.caption : null, minWidth: w.minSize.width,
          minHeight: w.minSize.height, maxWidth: w.maxSize.width, maxHeight: w.maxSize.height};
})));
)";
    if (::chmod(file.c_str(), 0644) != 0) return {};
    // What qdbus says while KWin is still making its objects is not kept.
    programtest::Process qdbus;
    if (::geteuid() == 0) qdbus.RunAsNobody(place_);
    const std::string name = "korvane-windows-" + std::to_string(asked_);
    const bool asked =
        qdbus.Start({programtest::SystemProgram("sh"), "-c",
                     "id=$(qdbus org.kde.KWin /Scripting org.kde.kwin.Scripting.loadScript \"$0\" \"$1\") && "
                     "qdbus org.kde.KWin /$id run; qdbus org.kde.KWin /Scripting "
                     "org.kde.kwin.Scripting.unloadScript \"$1\"",
                     file, name},
                    {{"DBUS_SESSION_BUS_ADDRESS", Bus()}, {"QT_QPA_PLATFORM", ""}, {"QT_SCALE_FACTOR", ""}},
                    programtest::Errors::Captured) &&
        qdbus.Status() == 0;
    std::remove(file.c_str());
    if (!asked) return {};
    // The print comes with the run's answer; a moment's grace for the file.
    std::string windows;
    testwait::WaitUntil([&] {
      const std::string log = Log(seen_);
      const std::size_t at = log.find(marker);
      const std::size_t end = at == std::string::npos ? at : log.find('\n', at);
      if (end == std::string::npos) return false;
      windows = log.substr(at + marker.size(), end - at - marker.size());
      seen_ += static_cast<std::streamoff>(end + 1);
      return true;
    }, std::chrono::seconds(5), std::chrono::milliseconds(10));
    return windows;
  }

 private:
  static constexpr const char* kSocket = "korvane-kwin";

  std::string Bus() const {
    std::ifstream in(runtime_ + "/bus");
    std::string address;
    std::getline(in, address);
    return address;
  }

  // KWin's output from byte `from` on.
  std::string Log(std::streamoff from = 0) const {
    std::ifstream in(runtime_ + "/kwin.log");
    in.seekg(from);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  programtest::ScratchFolder folder_;
  usertest::NobodysPlace place_;
  std::string runtime_;  // KWin's XDG_RUNTIME_DIR and HOME
  programtest::Process shell_;
  int asked_ = 0;
  std::streamoff seen_ = 0;  // of its output, what an answer was read from
  bool missing_ = false;
  std::string why_ = "not started";
};

}  // namespace desktoptest
