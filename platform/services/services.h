// The desktop services the screens call: message boxes, file and colour
// dialogs, popup menus, the tray icon, opening a file with the desktop's
// handler and one step of message pumping. Each goes through the Services
// object in force, so that a test installs a scripted stand-in
// (platform/services/scripted.h) and no test ever blocks on a real dialog.
// The program installs the real ones at start (InstallDesktopServices in
// platform/services/desktop.h). No Qt here.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace platform {

struct MessageBoxRequest {
  HWND owner = nullptr;
  std::u16string text;     // may hold "\r\n"
  std::u16string caption;  // never empty: the wrappers fill in the program's name
  UINT type = 0;           // MB_* buttons | MB_ICON*
  // How many of the text's last lines are commands to type at a shell, one
  // a line: shown apart, each whole (dialogs.h).
  int commandLines = 0;
};

// One entry of a file dialog's filter: what the user sees and the patterns
// (for example "*.pro", or "*.bmp" and "*.png").
struct FileFilter {
  std::u16string description;
  std::vector<std::u16string> patterns;
  friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

struct FileDialogRequest {
  HWND owner = nullptr;
  bool open = true;             // false: a save dialog
  std::u16string defaultExt;    // without the dot; empty: none
  std::u16string fileName;      // initial name; empty: none
  std::u16string folder;        // where it starts; empty: where the toolkit starts it
  DWORD flags = 0;              // OFN_*
  std::u16string filterText;    // as the caller wrote it, "desc|*.x|...||"
  std::vector<FileFilter> filters;  // the same, parsed
};

struct ColorDialogRequest {
  HWND owner = nullptr;
  COLORREF initial = 0;  // used when flags hold CC_RGBINIT
  DWORD flags = 0;       // CC_*
};

struct MenuItem {
  UINT id = 0;  // command id; 0 for a separator or a submenu
  std::u16string text;
  bool separator = false;
  std::vector<MenuItem> submenu;  // non-empty: this entry opens a submenu
};

struct PopupMenuRequest {
  HWND owner = nullptr;
  POINT screenPoint;
  UINT flags = 0;  // TPM_*
  const std::vector<MenuItem>* items = nullptr;
};

// The tray icon of one window: the callback message arrives at the owner
// with wParam = id and lParam = the mouse message (WM_LBUTTONDBLCLK,
// WM_RBUTTONUP).
struct TrayIconData {
  HWND owner = nullptr;
  UINT id = 0;
  UINT callbackMessage = WM_TRAY_NOTIFY;
  std::u16string tip;
};

// What one round of dispatching saw.
struct PumpStep {
  bool dispatched = false;   // anything at all was pending
  bool doubleClick = false;  // a left double click was dispatched
  bool buttonUp = false;     // a left button release was dispatched
  bool quitting = false;     // the program is ending (QuitAll): waits stop
};

class Services {
 public:
  virtual ~Services() = default;

  // Modal; IDOK, IDCANCEL, IDYES or IDNO.
  virtual int MessageBox(const MessageBoxRequest& request) = 0;
  // Modal; IDOK with the chosen full path, or IDCANCEL.
  virtual int FileDialog(const FileDialogRequest& request, std::u16string* path) = 0;
  // Modal; IDOK with the chosen colour, or IDCANCEL. customColors are the
  // sixteen kept for the run: shown in the dialog and updated from it.
  virtual int ColorDialog(const ColorDialogRequest& request, std::array<COLORREF, 16>* customColors,
                          COLORREF* chosen) = 0;
  // Modal; the chosen command id, 0 when the menu was dismissed.
  virtual UINT TrackPopupMenu(const PopupMenuRequest& request) = 0;

  virtual bool TrayAvailable() = 0;
  // Adds or updates the owner's icon; false when it cannot be shown.
  virtual bool TrayAdd(const TrayIconData& data) = 0;
  // False when no such icon is shown.
  virtual bool TrayRemove(HWND owner, UINT id) = 0;

  // Opens a file with the desktop's handler and waits for its opener's own
  // result (see platform::ShellOpen in shell.h): blocks, so called off the
  // UI thread; false when that failed, or once `stop` is readable.
  virtual bool ShellOpen(const std::u16string& path, int stop) = 0;

  // Dispatches what is pending for the UI thread, without waiting.
  virtual PumpStep PumpPending() = 0;
};

// The services in force; never null (a quiet stand-in that answers every
// dialog with its default button when nothing was installed).
Services& GetServices();
// Installs services (not owned); nullptr restores the quiet stand-in.
void SetServices(Services* services);

// Installs services for the life of the object and restores the previous ones.
class ScopedServices {
 public:
  explicit ScopedServices(Services& services);
  ~ScopedServices();
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

 private:
  Services* previous_;
};

}  // namespace platform
