// A headless GNOME Shell of a test's own on Wayland (Debian's, no X
// server), as a user's session would have it: inside dbus-run-session, with a
// system bus of its own (its login manager asks one) of a permissive policy,
// in a scratch folder that is its XDG_RUNTIME_DIR, with its settings in a
// keyfile there. A small shell extension of the test's, enabled with
// gsettings, writes the windows GNOME Shell manages to a file every 100 ms:
// each one's title, process, frame rectangle, type and the title of the
// window it is transient for; Windows() reads it. GNOME Shell wants no
// root: run as root, it runs as `usertest::kNobody` (it is the system's, so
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
#include "tests/platform/own_x_server.h"
#include "tests/program/own_sway.h"
#include "tests/program/process.h"

namespace desktoptest {

class OwnGnomeShell {
 public:
  OwnGnomeShell() {
    for (const char* name : {"gnome-shell", "dbus-run-session", "dbus-daemon", "gsettings", "sh"}) {
      if (programtest::SystemProgram(name).empty()) {
        why_ = std::string("no ") + name + " here (scripts/setup.sh installs gnome-shell, dbus and libglib2.0-bin)";
        missing_ = true;
        return;
      }
    }
    const bool asNobody = ::geteuid() == 0;
    if (asNobody) {
      runtime_ = place_.FolderOfTheirs("run");
      data_ = place_.FolderOfTheirs("data");
      config_ = place_.FolderOfTheirs("config");
      if (!place_.WhyNot().empty() || runtime_.empty() || data_.empty() || config_.empty()) {
        why_ = place_.WhyNot().empty() ? "could not make GNOME Shell's folders for user " +
                                             std::to_string(usertest::kNobody)
                                       : place_.WhyNot();
        return;
      }
      bus_.RunAsNobody(place_);
      shell_.RunAsNobody(place_);
    } else {
      runtime_ = folder_.Path() + "/run";
      data_ = folder_.Path() + "/data";
      config_ = folder_.Path() + "/config";
      for (const std::string& folder : {runtime_, data_, config_}) ::mkdir(folder.c_str(), 0700);
    }
    if (!WriteExtension() || !WriteBusConfiguration()) {
      why_ = "could not write GNOME Shell's extension or its system bus's configuration";
      return;
    }
    const std::string env = programtest::SystemProgram("env");
    const programtest::Env common = {
        {"XDG_RUNTIME_DIR", runtime_}, {"XDG_DATA_HOME", data_}, {"XDG_CONFIG_HOME", config_},
        {"GSETTINGS_BACKEND", "keyfile"}, {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + SystemBus()},
        {"DBUS_SESSION_BUS_ADDRESS", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""},
        {"KORVANE_WINDOWS_FILE", WindowsFile()}};
    // Started in its own folder: the test's working folder may be one that
    // user may not enter.
    if (!bus_.Start({env, "-C", runtime_, programtest::SystemProgram("dbus-daemon"), "--nofork",
                     "--config-file=" + runtime_ + "/system-bus.conf"},
                    common)) {
      why_ = "the system bus did not start";
      return;
    }
    if (!x11test::WaitUntil([&] { return std::filesystem::exists(SystemBus()); }, programtest::kPatience)) {
      why_ = "the system bus made no socket";
      return;
    }
    // With no animations a closed window leaves the list at once (one of
    // the same title may follow it). The shell's process id goes to a file, so that it is ended itself
    // (dbus-run-session ends its bus once the shell has gone).
    const std::string script =
        "exec 1>&2; gsettings set org.gnome.shell disable-user-extensions false && "
        "gsettings set org.gnome.desktop.interface enable-animations false && "
        "gsettings set org.gnome.shell enabled-extensions \"['" + std::string(kExtension) + "']\" && "
        "exec dbus-run-session -- sh -c 'echo $$ > \"$XDG_RUNTIME_DIR/shell.pid\"; exec gnome-shell --wayland "
        "--headless --no-x11 --virtual-monitor 1920x1080'";
    if (!shell_.Start({env, "-C", runtime_, programtest::SystemProgram("sh"), "-c", script}, common)) {
      why_ = "GNOME Shell did not start";
      return;
    }
    const auto listing = [&] { return std::filesystem::exists(Display()) && !Windows().empty(); };
    if (!x11test::WaitUntil([&] { return !shell_.Running() || listing(); }, std::chrono::seconds(30)) ||
        !shell_.Running()) {
      why_ = shell_.Running() ? "GNOME Shell made no Wayland socket, or its extension wrote no windows"
                              : "GNOME Shell ended at start (see its messages above)";
      return;
    }
    why_.clear();
  }
  ~OwnGnomeShell() {
    std::ifstream pidFile(runtime_ + "/shell.pid");
    pid_t pid = 0;
    if (pidFile >> pid && pid > 0) ::kill(pid, SIGTERM);
    if (!shell_.Status(std::chrono::seconds(10))) shell_.Kill(SIGKILL);
    bus_.Kill(SIGTERM);
  }
  OwnGnomeShell(const OwnGnomeShell&) = delete;
  OwnGnomeShell& operator=(const OwnGnomeShell&) = delete;

  bool Running() const { return why_.empty(); }
  // Whether GNOME Shell is not here at all (rather than here and not starting).
  bool Missing() const { return missing_; }
  const std::string& Why() const { return why_; }
  // Its Wayland socket, as WAYLAND_DISPLAY names it for a client.
  std::string Display() const { return runtime_ + "/wayland-0"; }

  // The windows as the extension last wrote them (a JSON array of objects:
  // title, pid, x, y, width, height, type as Meta.WindowType's name,
  // transientFor: a title or null, shown: whether it has shown, placed);
  // empty before it first wrote.
  std::string Windows() const {
    std::ifstream in(WindowsFile());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  static constexpr const char* kExtension = "window-list@korvane.test";

  std::string SystemBus() const { return runtime_ + "/system-bus"; }
  std::string WindowsFile() const { return runtime_ + "/windows.json"; }

  bool WriteExtension() const {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(data_) / "gnome-shell" / "extensions" / kExtension;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return false;
    std::ofstream(folder / "metadata.json")
        << "{\"uuid\": \"" << kExtension << "\", \"name\": \"Window list\", "
        << "\"description\": \"Writes the windows to a file for a test\", \"shell-version\": [\"43\"]}\n";
    // Written whole each time (file_set_contents replaces the file in one
    // step), so a reader never sees half of it. The overview GNOME Shell
    // opens at start is closed: the windows are then where they are placed.
    std::ofstream(folder / "extension.js") << R"(const { GLib, Meta } = imports.gi;
const Main = imports.ui.main;

function typeName(type) {
  return Object.keys(Meta.WindowType).find(name => Meta.WindowType[name] === type) || String(type);
}

class WindowList {
  enable() {
    const file = GLib.getenv('KORVANE_WINDOWS_FILE');
    // A window is placed as it first shows; it may hide for a moment later.
    const placed = new Set();
    this._timer = GLib.timeout_add(GLib.PRIORITY_DEFAULT, 100, () => {
      if (Main.overview.visible) Main.overview.hide();
      const windows = global.get_window_actors().map(actor => {
        const window = actor.get_meta_window();
        const frame = window.get_frame_rect();
        const parent = window.get_transient_for();
        if (actor.visible) placed.add(window.get_id());
        return {title: window.get_title(), pid: window.get_pid(), x: frame.x, y: frame.y,
                width: frame.width, height: frame.height, type: typeName(window.get_window_type()),
                transientFor: parent ? parent.get_title() : null, shown: placed.has(window.get_id())};
      });
      GLib.file_set_contents(file, JSON.stringify(windows));
      return GLib.SOURCE_CONTINUE;
    });
  }

  disable() {
    if (this._timer) GLib.source_remove(this._timer);
    this._timer = 0;
  }
}

function init() {
  return new WindowList();
}
)";
    // The shell keeps files of its own beside its extensions.
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data_, ignored)) {
      if (::geteuid() == 0 && ::chown(entry.path().c_str(), usertest::kNobody, usertest::kNoGroup) != 0) return false;
    }
    return fs::exists(folder / "extension.js");
  }

  // Anyone may own any name and send anything: the bus exists only for
  // the shell's own services.
  bool WriteBusConfiguration() const {
    std::ofstream(runtime_ + "/system-bus.conf")
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
        << " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        << "<busconfig>\n  <type>system</type>\n  <listen>unix:path=" << SystemBus() << "</listen>\n"
        << "  <auth>EXTERNAL</auth>\n  <policy context=\"default\">\n    <allow user=\"*\"/>\n"
        << "    <allow own=\"*\"/>\n"
        << "    <allow send_type=\"method_call\"/>\n    <allow send_type=\"signal\"/>\n"
        << "    <allow send_type=\"method_return\"/>\n    <allow send_type=\"error\"/>\n"
        << "    <allow receive_type=\"method_call\"/>\n    <allow receive_type=\"signal\"/>\n"
        << "    <allow receive_type=\"method_return\"/>\n    <allow receive_type=\"error\"/>\n"
        << "  </policy>\n</busconfig>\n";
    return ::chmod((runtime_ + "/system-bus.conf").c_str(), 0644) == 0;
  }

  programtest::ScratchFolder folder_;
  usertest::NobodysPlace place_;
  std::string runtime_, data_, config_;
  programtest::Process bus_;
  programtest::Process shell_;
  bool missing_ = false;
  std::string why_ = "not started";
};

}  // namespace desktoptest
