// One running copy of a program per user. The first start takes the
// program's place in the user's runtime folder: a lock file it holds locked
// for its life and a local socket it listens on, both opened within the
// folder as it was checked (through its open descriptor), so that nothing
// put there in between is taken. A later start finds the lock taken,
// connects to the socket, sends its launcher's tokens and the file it was
// given (which asks the first to show itself and open the file) and ends. The kernel drops the lock of a program that
// crashed or was killed, so what such a program left behind never blocks
// the next start. No Qt here.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The user's runtime folder: `xdgRuntimeDir` when it names an absolute
// path to a folder (not a link) of this user's with mode 0700; else
// "<fallbackParent>/<name>-<uid>", made when missing and taken only when it
// is a folder (not a link) owned by this user and closed to everyone else
// (its mode is narrowed to 0700 when it is this user's). Empty when neither
// holds. So a program started as root with a user's environment (su,
// sudo -E) keeps to root's own folder.
std::string UserRuntimeDir(const char* xdgRuntimeDir, const std::string& fallbackParent, const std::string& name);
// The same from $XDG_RUNTIME_DIR, with the fallback in /tmp.
std::string UserRuntimeDir(const std::string& name);

// What a later start passes on to the first: the launcher's proof that the
// user asked for the program just now, with which the first's window may
// take the focus where the desktop guards it. Each empty when not given.
struct LaunchTokens {
  std::string activationToken;  // $XDG_ACTIVATION_TOKEN (Wayland)
  std::string startupId;        // $DESKTOP_STARTUP_ID (X11)
  friend bool operator==(const LaunchTokens&, const LaunchTokens&) = default;
};

// The longest token passed on; launchers' are far shorter.
inline constexpr std::size_t LAUNCH_TOKEN_MAX = 255;
// The longest path of a file handed on (the system's own limit, less its
// terminating NUL).
inline constexpr std::size_t HANDED_FILE_MAX = 4095;
// The longest request a later start sends: both tokens at their longest,
// the file's path at its longest with every byte escaped, with room for
// their names and line ends.
inline constexpr std::size_t SHOW_REQUEST_MAX = 80 + 2 * LAUNCH_TOKEN_MAX + 3 * HANDED_FILE_MAX;

// Whether `token` may be passed on: 1 to LAUNCH_TOKEN_MAX bytes, each
// printable ASCII other than a space.
bool IsLaunchToken(std::string_view token);
// Whether `path` may be handed on as a file to open: absolute and normal
// (no empty, "." or ".." part, no '/' at its end), 2 to HANDED_FILE_MAX
// bytes, no NUL.
bool IsHandedFile(std::string_view path);
// The file `path` names from the working folder as the kernel finds it,
// links included (realpath), as a later start hands it on; where it is not
// there, its folder so resolved and its own name. Empty when it cannot be
// (its folder is not there, the path is too long), with the reason's error
// number in `*error` when given.
std::string HandedFileOf(std::string_view path, int* error = nullptr);
// The tokens of this start's environment as it began (read before the
// toolkit, which takes the startup id out of it); one that is no
// IsLaunchToken is left out.
LaunchTokens LaunchTokensOfThisStart();

// What a later start asks of the first: its window in front, with the
// launcher's tokens, and the file it was given opened there (empty: none).
struct ShowRequestData {
  LaunchTokens tokens;
  std::string file;
  friend bool operator==(const ShowRequestData&, const ShowRequestData&) = default;
};
// The request a later start sends: one line "NAME=value" per token given,
// and "FILE=path" with the path's bytes other than printable ASCII and '%'
// escaped as %XX (at most SHOW_REQUEST_MAX bytes; a token that is no
// IsLaunchToken, a file that is no IsHandedFile is left out). An empty
// request asks for the window alone, as earlier versions ask.
std::string ShowRequest(const ShowRequestData& data);
// What a request asks; nothing for one that is no such request (too long,
// a line of another form, a name twice, a token that is no IsLaunchToken,
// an escape that is none, a file that is no IsHandedFile): it is refused
// whole.
std::optional<ShowRequestData> ReadShowRequest(std::string_view request);

// How long a later start tries to reach the first (its socket may not be
// listening yet, or it may be ending) before it gives up and ends anyway.
inline constexpr int SINGLE_INSTANCE_ASK_MS = 3000;

class SingleInstance {
 public:
  enum class Role {
    First,      // this process holds the place
    Another,    // another one does: it was asked to show itself (or could not be reached in time)
    Unguarded,  // the folder or its lock file is unusable: the program runs without the check
  };

  // Needs the Application. Takes the place `name` in `folder`, or, where a
  // running program holds it, asks that one to show itself and to open
  // `file` (a HandedFileOf path; empty: none); never waits for that
  // program's event loop, which may be busy.
  SingleInstance(const std::string& folder, const std::string& name, const std::string& file = {});
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  Role GetRole() const { return role_; }
  // First: whether a later start can reach this one (false where its
  // socket could not be made: no /proc mounted and the folder's path too
  // long for a socket address, say).
  bool Listening() const;
  // Another: whether the running one was asked to show itself (false when
  // it could not be reached, or not in time).
  bool Asked() const { return asked_; }

  // First only: `show` runs from the event loop once for every later start,
  // those made before it was set or before the loop ran included, with the
  // file that start handed on (empty: none; of those made before, only the
  // last file comes, with the first of them); a window it brings to the
  // front uses the tokens that start passed on. A request that is refused
  // (ReadShowRequest), or that does not end within SINGLE_INSTANCE_ASK_MS,
  // does nothing.
  void OnShowRequest(std::function<void(const std::string& file)> show);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
  Role role_ = Role::Unguarded;
  bool asked_ = false;
};

}  // namespace platform
