// The desktop services on Qt Widgets: the real message boxes, file and
// colour dialogs, popup menus, tray icon, desktop file opening and message
// pumping. The program installs them once its QApplication exists.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "platform/services/services.h"

class QWidget;
class QSystemTrayIcon;
class QString;

namespace platform::qt {

QString ToQString(std::u16string_view text);
std::u16string FromQString(const QString& text);

// "pro(*.pro)" with patterns {"*.pro"} -> "pro (*.pro)"; "*.*" matches every
// file, as it does for the program's users.
QString QtNameFilter(const FileFilter& filter);

class QtServices : public Services {
 public:
  QtServices();
  ~QtServices() override;

  // How a window handle finds its widget, for dialog owners and tray
  // positions (a null handle: the window a dialog given no owner belongs
  // to); without one, dialogs have no owner (application modal).
  void SetWindowResolver(std::function<QWidget*(HWND)> resolver) { resolver_ = std::move(resolver); }

  int MessageBox(const MessageBoxRequest& request) override;
  int FileDialog(const FileDialogRequest& request, std::u16string* path) override;
  int ColorDialog(const ColorDialogRequest& request, std::array<COLORREF, 16>* customColors,
                  COLORREF* chosen) override;
  UINT TrackPopupMenu(const PopupMenuRequest& request) override;
  bool TrayAvailable() override;
  bool TrayAdd(const TrayIconData& data) override;
  bool TrayRemove(HWND owner, UINT id) override;
  bool ShellOpen(const std::u16string& path, int stop) override;
  PumpStep PumpPending() override;

  // Takes every tray icon down; done before the application object goes.
  void RemoveAllTrayIcons();

 private:
  QWidget* Owner(HWND hwnd) const;
  void PlaceOver(QWidget* dialog, HWND owner) const;

  std::function<QWidget*(HWND)> resolver_;
  std::map<std::pair<HWND, UINT>, std::unique_ptr<QSystemTrayIcon>> tray_;
};

// Creates the Qt services (once, for the run) and installs them; needs a
// QApplication. Tray icons are taken down when the application object ends.
QtServices& InstallQtServices();

}  // namespace platform::qt
