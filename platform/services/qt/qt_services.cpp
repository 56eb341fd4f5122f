#include "platform/services/qt/qt_services.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>
#include <QUrl>

#include "platform/core/environment.h"
#include "platform/qt/modal_dialog.h"
#include "platform/qt/wayland_frames.h"
#include "platform/services/dialogs.h"
#include "platform/services/menu.h"
#include "platform/services/tray.h"
#include "platform/toolkit_language.h"
#include "platform/window.h"

namespace platform::qt {

QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string FromQString(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

namespace {

COLORREF ToColorref(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

QString PatternForQt(const std::u16string& pattern) {
  // On this desktop a name need not hold a dot, yet "*.*" means every file.
  if (pattern == u"*.*") return QStringLiteral("*");
  return ToQString(pattern);
}

// Counts the clicks dispatched while the pump runs.
class ClickWatcher : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    ++events;
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      doubleClick = true;
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      buttonUp = true;
    }
    return false;
  }
  int events = 0;
  bool doubleClick = false;
  bool buttonUp = false;
};

// The platform's message box; given commands, it shows them apart from the
// text, below it, in a read-only field in the fixed font that never wraps
// them, and widens itself to the longest as far as the screen allows (the
// field scrolls sideways beyond). Qt sizes its boxes anew on every layout
// request, so the widening follows each time.
class MessageBoxWithCommands : public HidesAfterFrame<QMessageBox> {
 public:
  explicit MessageBoxWithCommands(const QString& commands) : commands_(commands) {}

  // Once the box's icon and buttons are set: its layout is final then.
  void AddCommands() {
    auto* grid = qobject_cast<QGridLayout*>(layout());
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (commands_.isEmpty() || !grid || !label) return;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    field_ = new QPlainTextEdit(this);
    field_->setObjectName(QStringLiteral("korvane_msgbox_commands"));
    field_->setReadOnly(true);
    field_->setLineWrapMode(QPlainTextEdit::NoWrap);
    field_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    field_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    field_->setPlainText(commands_);
    // Below the text, where an informative text would go (none is set).
    grid->addWidget(field_, row + rows, column, 1, columns);
  }

 protected:
  bool event(QEvent* event) override {
    const bool result = QMessageBox::event(event);
    if (event->type() == QEvent::LayoutRequest) FitCommands();
    return result;
  }
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    FitCommands();
  }

 private:
  void FitCommands() {
    if (!field_ || fitting_ || !isVisible()) return;
    fitting_ = true;
    const QFontMetrics metrics(field_->font());
    const QStringList lines = commands_.split(QLatin1Char('\n'));
    int longest = 0;
    for (const QString& line : lines) longest = std::max(longest, metrics.horizontalAdvance(line));
    const int margins = 2 * static_cast<int>(std::ceil(field_->document()->documentMargin())) + 2 * field_->frameWidth();
    // Room for the cursor after the last character as well.
    const int wanted = longest + margins + metrics.averageCharWidth();
    layout()->activate();
    const QRect screen = this->screen()->availableGeometry();
    const int widest = screen.width() * 9 / 10;
    int width = this->width();
    const int extra = wanted - field_->width();
    if (extra > 0) width = std::min(width + extra, std::max(widest, width));
    const bool scrolls = field_->width() + (width - this->width()) < wanted;
    const int scrollBar = scrolls ? field_->horizontalScrollBar()->sizeHint().height() : 0;
    field_->setFixedHeight(static_cast<int>(lines.size()) * metrics.lineSpacing() + margins + scrollBar + 2);
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                      : layout()->totalMinimumSize().height();
    if (QSize(width, height) != size()) {
      // Widened about its middle, and kept on the screen.
      const QPoint middle = frameGeometry().center();
      setFixedSize(width, height);
      QRect frame = frameGeometry();
      frame.moveCenter(middle);
      frame.moveLeft(std::clamp(frame.left(), screen.left(), std::max(screen.left(), screen.right() + 1 - frame.width())));
      frame.moveTop(std::clamp(frame.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - frame.height())));
      move(frame.topLeft());
    }
    fitting_ = false;
  }

  QString commands_;
  QPlainTextEdit* field_ = nullptr;
  bool fitting_ = false;
};

// The message box's text apart from its last `commandLines` lines, and
// those lines.
std::pair<QString, QString> SplitCommands(const QString& text, int commandLines) {
  if (commandLines <= 0) return {text, QString()};
  qsizetype at = text.size();
  for (int i = 0; i < commandLines && at > 0; ++i) at = text.lastIndexOf(QLatin1Char('\n'), at - 1);
  if (at < 0) return {QString(), text};
  return {text.left(at), text.mid(at + 1)};
}

void AddItems(QMenu* menu, const std::vector<MenuItem>& items) {
  for (const MenuItem& item : items) {
    if (item.separator) {
      menu->addSeparator();
    } else if (!item.submenu.empty()) {
      auto* submenu = new HidesAfterFrame<QMenu>(ToQString(item.text), menu);
      menu->addMenu(submenu);
      AddItems(submenu, item.submenu);
    } else {
      QAction* action = menu->addAction(ToQString(item.text));
      action->setData(static_cast<uint>(item.id));
    }
  }
}

QIcon TrayIconPicture() {
  QIcon icon = QApplication::windowIcon();
  if (!icon.isNull()) return icon;
  // No program icon set: a plain key cap, so that the tray shows something.
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(40, 40, 40));
  painter.setPen(QColor(0, 111, 255));
  painter.drawRoundedRect(QRectF(2.5, 2.5, 27, 27), 5, 5);
  return QIcon(pixmap);
}

// A dialog of the program ends with its default answer once the program
// quits (the keyboard was unplugged, say), as every modal run does.
class QuitWatch {
 public:
  explicit QuitWatch(std::function<void()> close) {
    timer_.setInterval(50);
    QObject::connect(&timer_, &QTimer::timeout, [close] {
      if (IsQuitting()) close();
    });
    timer_.start();
  }

 private:
  QTimer timer_;
};

}  // namespace

QString QtNameFilter(const FileFilter& filter) {
  QStringList patterns;
  for (const std::u16string& p : filter.patterns) patterns << PatternForQt(p);
  QString description = ToQString(filter.description);
  // The description usually repeats the patterns in brackets, "pro(*.pro)";
  // Qt reads the patterns from the last brackets, so they are replaced.
  static const QRegularExpression trailing(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
  description.remove(trailing);
  if (description.isEmpty()) description = patterns.join(QLatin1Char(' '));
  return description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QtServices::QtServices() = default;
QtServices::~QtServices() = default;

QWidget* QtServices::Owner(HWND hwnd) const {
  if (!resolver_) return nullptr;
  return resolver_(hwnd);
}

void QtServices::PlaceOver(QWidget* dialog, HWND owner) const {
  // Not a child of the owner (a disabled owner would disable it): only kept
  // above it by the window system.
  QWidget* o = Owner(owner);
  dialog->winId();
  if (o && o->windowHandle() && dialog->windowHandle()) {
    dialog->windowHandle()->setTransientParent(o->windowHandle());
    MarkModalDialog(*dialog);
  }
}

int QtServices::MessageBox(const MessageBoxRequest& request) {
  if (IsQuitting()) return DefaultMessageBoxResult(request.type);
  LoadToolkitLanguage();
  QString text = ToQString(request.text);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  const auto [prose, commands] = SplitCommands(text, request.commandLines);
  MessageBoxWithCommands box(commands);
  PlaceOver(&box, request.owner);
  box.setWindowTitle(ToQString(request.caption));
  // Plain text: a file name or key name with '<' must not turn into markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(prose);
  switch (request.type & MB_ICONMASK) {
    case MB_ICONERROR:
      box.setIcon(QMessageBox::Critical);
      break;
    case MB_ICONQUESTION:
      box.setIcon(QMessageBox::Question);
      break;
    case MB_ICONEXCLAMATION:
      box.setIcon(QMessageBox::Warning);
      break;
    case MB_ICONINFORMATION:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      box.setIcon(QMessageBox::NoIcon);
      break;
  }
  switch (request.type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Ok);
      break;
    case MB_YESNO:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::Yes);
      break;
    case MB_YESNOCANCEL:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Yes);
      break;
    default:
      box.setStandardButtons(QMessageBox::Ok);
      box.setDefaultButton(QMessageBox::Ok);
      break;
  }
  box.AddCommands();
  QuitWatch quit([&box] { box.done(0); });
  box.exec();
  switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
      return IDOK;
    case QMessageBox::Cancel:
      return IDCANCEL;
    case QMessageBox::Yes:
      return IDYES;
    case QMessageBox::No:
      return IDNO;
    default:
      return DefaultMessageBoxResult(request.type);
  }
}

int QtServices::FileDialog(const FileDialogRequest& request, std::u16string* path) {
  if (IsQuitting()) return IDCANCEL;
  LoadToolkitLanguage();
  HidesAfterFrame<QFileDialog> dialog;
  PlaceOver(&dialog, request.owner);
  // Qt's own dialog everywhere: the same default-extension and overwrite
  // behaviour on every desktop.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, (request.flags & OFN_OVERWRITEPROMPT) == 0);
  if (!request.filters.empty()) {
    QStringList filters;
    for (const FileFilter& f : request.filters) filters << QtNameFilter(f);
    dialog.setNameFilters(filters);
  }
  if (!request.defaultExt.empty()) dialog.setDefaultSuffix(ToQString(request.defaultExt));
  if (!request.folder.empty()) dialog.setDirectory(ToQString(request.folder));
  if (!request.fileName.empty()) dialog.selectFile(ToQString(request.fileName));
  QuitWatch quit([&dialog] { dialog.reject(); });
  if (dialog.exec() != QDialog::Accepted || IsQuitting()) return IDCANCEL;
  QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.first().isEmpty()) return IDCANCEL;
  if (path) *path = FromQString(QFileInfo(chosen.first()).absoluteFilePath());
  return IDOK;
}

int QtServices::ColorDialog(const ColorDialogRequest& request, std::array<COLORREF, 16>* customColors,
                            COLORREF* chosen) {
  if (IsQuitting()) return IDCANCEL;
  LoadToolkitLanguage();
  // Qt's dialog holds 16 custom colours of its own; ours are put in before
  // and taken back after, so they last for the run.
  if (customColors) {
    for (int i = 0; i < QColorDialog::customCount() && i < 16; ++i) {
      QColorDialog::setCustomColor(i, ToQColor((*customColors)[static_cast<std::size_t>(i)]));
    }
  }
  HidesAfterFrame<QColorDialog> dialog;
  PlaceOver(&dialog, request.owner);
  dialog.setOption(QColorDialog::DontUseNativeDialog, true);
  dialog.setCurrentColor((request.flags & CC_RGBINIT) ? ToQColor(request.initial) : QColor(0, 0, 0));
  QuitWatch quit([&dialog] { dialog.reject(); });
  int result = dialog.exec();
  if (customColors) {
    for (int i = 0; i < QColorDialog::customCount() && i < 16; ++i) {
      (*customColors)[static_cast<std::size_t>(i)] = ToColorref(QColorDialog::customColor(i));
    }
  }
  if (result != QDialog::Accepted || IsQuitting()) return IDCANCEL;
  if (chosen) *chosen = ToColorref(dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor());
  return IDOK;
}

UINT QtServices::TrackPopupMenu(const PopupMenuRequest& request) {
  if (request.items == nullptr || request.items->empty() || IsQuitting()) return 0;
  HidesAfterFrame<QMenu> menu;
  AddItems(&menu, *request.items);
  QuitWatch quit([&menu] { menu.close(); });
  QAction* action = menu.exec(QPoint(request.screenPoint.x, request.screenPoint.y));
  if (action == nullptr || IsQuitting()) return 0;
  return action->data().toUInt();
}

bool QtServices::TrayAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

bool QtServices::TrayAdd(const TrayIconData& data) {
  if (!TrayAvailable()) return false;
  auto key = std::make_pair(data.owner, data.id);
  std::unique_ptr<QSystemTrayIcon>& icon = tray_[key];
  if (!icon) {
    icon = std::make_unique<QSystemTrayIcon>(TrayIconPicture());
    TrayIconData copy = data;
    QObject::connect(icon.get(), &QSystemTrayIcon::activated, [copy](QSystemTrayIcon::ActivationReason reason) {
      // Trays that speak the desktop bus report only single clicks: a click
      // counts as the double click there, so the window can always come
      // back (the owner's restore is harmless when repeated).
      if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger) {
        TrayNotify(copy, WM_LBUTTONDBLCLK);
      }
      if (reason == QSystemTrayIcon::Context) TrayNotify(copy, WM_RBUTTONUP);
    });
  }
  icon->setToolTip(ToQString(data.tip));
  icon->show();
  return icon->isVisible();
}

bool QtServices::TrayRemove(HWND owner, UINT id) {
  auto it = tray_.find({owner, id});
  if (it == tray_.end()) return false;
  it->second->hide();
  tray_.erase(it);
  return true;
}

void QtServices::RemoveAllTrayIcons() { tray_.clear(); }

namespace {

// How often a running opener is looked at while its wait may be stopped,
// where the system cannot wait on the process itself (no pidfd).
constexpr int kOpenerLookMs = 20;

// A descriptor that becomes readable when the child `pid` ends; -1 where the
// system has none (before Linux 5.3).
int ProcessDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

// Waits for the child `pid` to end, or for `stop` (-1: none) to become
// readable: true when it ended (or can no longer be waited for), its
// status in `status` (-1 when unknown). On the process itself where the
// system can; else by looking every kOpenerLookMs.
bool WaitForEndOrStop(pid_t pid, int stop, int& status) {
  const int ended = ProcessDescriptor(pid);
  for (;;) {
    const pid_t reaped = ::waitpid(pid, &status, WNOHANG);
    if (reaped == pid || (reaped < 0 && errno != EINTR)) {
      if (reaped != pid) status = -1;
      if (ended >= 0) ::close(ended);
      return true;
    }
    pollfd watched[2] = {{stop, POLLIN, 0}, {ended, POLLIN, 0}};
    const int polled = ::poll(watched, 2, ended >= 0 ? -1 : kOpenerLookMs);
    if (polled > 0 && (watched[0].revents & POLLIN) != 0) {
      if (ended >= 0) ::close(ended);
      return false;
    }
  }
}

// Runs `argv` (found on PATH) to its end: true when it ended with status 0.
// Once `stop` is readable the program is killed, so that the wait ends at
// once whatever it does with signals, and false returned; what it started
// itself (a viewer) goes on. It gets an environment of its own, copied
// under the environment's lock: another thread may change the process's
// (the activation token) while this one starts it.
bool RunToItsEnd(std::vector<std::string> argv, int stop) {
  std::vector<std::string> environment = EnvironmentNow();
  const std::string program = ProgramOnPath(argv.front(), environment);
  if (program.empty()) return false;
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  // The caller may hold or ignore signals (a closed pipe, say): the opener
  // starts with none held and each at its default.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int started = posix_spawn(&pid, program.c_str(), nullptr, &attr, args.data(), envp.data());
  posix_spawnattr_destroy(&attr);
  if (started != 0) return false;
  int status = 0;
  if (!WaitForEndOrStop(pid, stop, status)) {
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool QtServices::ShellOpen(const std::u16string& path, int stop) {
  QString file = ToQString(path);
  // A missing file is a failure here, not a handler's error window.
  if (!QFileInfo::exists(file)) return false;
  // The toolkit's own opener starts xdg-open and forgets it; its status is
  // the only word on whether a viewer took the file.
  const QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
  return RunToItsEnd({"xdg-open", url.toString(QUrl::FullyEncoded).toStdString()}, stop);
}

PumpStep QtServices::PumpPending() {
  ClickWatcher watcher;
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return {};
  app->installEventFilter(&watcher);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  app->removeEventFilter(&watcher);
  PumpStep step;
  step.dispatched = watcher.events > 0;
  step.doubleClick = watcher.doubleClick;
  step.buttonUp = watcher.buttonUp;
  step.quitting = IsQuitting();
  return step;
}

QtServices& InstallQtServices() {
  // Kept for the whole run; its tray icons must not outlive the application.
  static QtServices* services = [] {
    auto* s = new QtServices;
    qAddPostRoutine([] { InstallQtServices().RemoveAllTrayIcons(); });
    return s;
  }();
  SetServices(services);
  return *services;
}

}  // namespace platform::qt
