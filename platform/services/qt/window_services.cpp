// The services that work on the program's windows: capture, mouse leave,
// the pointer position, tooltips and hiding to the tray.
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include "platform/core/post.h"
#include "platform/qt/registry.h"
#include "platform/qt/wayland_frames.h"
#include "platform/qt/window_widget.h"
#include "platform/services/desktop.h"
#include "platform/services/mouse.h"
#include "platform/services/qt/qt_services.h"
#include "platform/services/tooltip.h"
#include "platform/services/tray.h"

namespace platform {
namespace {

// Posted by LeaveWatcher to the window that asked TrackMouseLeave.
constexpr UINT kMouseLeave = WM_MOUSELEAVE;

// Null when the handle names no Window; the services below then return early and report failure.
QWidget* WidgetOf(HWND hwnd) {
  Window* w = Window::FromHandle(hwnd);
  return w ? WindowAccess::Widget(*w) : nullptr;
}

// Remembers where the pointer was last seen, from every mouse event the
// program receives (real or from the test harness).
class PointerWatcher : public QObject {
 public:
  // Installed on the application object, so it sees the mouse events of every object. It only
  // records the screen position and returns false, so each event still reaches its target.
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick: {
        QPoint p = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        last = {p.x(), p.y()};
        known = true;
        break;
      }
      default:
        break;
    }
    return false;
  }
  POINT last;
  bool known = false;
};

// Made on first use, and made again whenever the application object differs from the one it was
// installed on; the QPointer goes null once that object is destroyed. Parented to the application,
// so it is deleted with it. Null before any application exists.
PointerWatcher* Watcher() {
  static QPointer<QObject> app;
  static PointerWatcher* watcher = nullptr;
  if (QCoreApplication::instance() == nullptr) return nullptr;
  if (!watcher || app != QCoreApplication::instance()) {
    watcher = new PointerWatcher;
    watcher->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
    app = QCoreApplication::instance();
  }
  return watcher;
}

// One WM_MOUSELEAVE for one request, as TME_LEAVE gives.
class LeaveWatcher : public QObject {
 public:
  explicit LeaveWatcher(HWND hwnd) : hwnd_(hwnd) {}
  // The flag is cleared before posting, so each Arm gives one message and later Leave events stay
  // silent until TrackMouseLeave arms it again.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Leave && armed_) {
      armed_ = false;
      PostMessage(hwnd_, kMouseLeave, 0, 0);
    }
    return false;
  }
  void Arm() { armed_ = true; }

 private:
  HWND hwnd_;
  bool armed_ = false;
};

// Found by object name among direct children, so repeated calls reuse one filter rather than
// stacking them; it keeps the handle given when it was first made.
LeaveWatcher* LeaveWatcherOf(QWidget* widget, HWND hwnd) {
  auto* watcher = widget->findChild<LeaveWatcher*>(QStringLiteral("korvane-leave"), Qt::FindDirectChildrenOnly);
  if (!watcher) {
    watcher = new LeaveWatcher(hwnd);
    watcher->setObjectName(QStringLiteral("korvane-leave"));
    watcher->setParent(widget);
    widget->installEventFilter(watcher);
  }
  return watcher;
}

}  // namespace

// The previous capture is read before grabbing, as SetCapture returns it; Watcher makes sure
// pointer positions are recorded during the grab.
HWND SetCapture(HWND window) {
  HWND previous = GetCapture();
  QWidget* widget = WidgetOf(window);
  if (!widget) return previous;
  Watcher();
  widget->grabMouse();
  return previous;
}

// Releases whichever widget holds the grab, not only the program's windows.
bool ReleaseCapture() {
  QWidget* grabber = QWidget::mouseGrabber();
  if (!grabber) return false;
  grabber->releaseMouse();
  return true;
}

// Only a grab held by a WindowWidget with a Window maps back to a handle; any other grab reads as
// no capture.
HWND GetCapture() {
  auto* grabber = dynamic_cast<WindowWidget*>(QWidget::mouseGrabber());
  if (!grabber || !grabber->window()) return nullptr;
  return grabber->window()->GetSafeHwnd();
}

bool TrackMouseLeave(HWND window) {
  QWidget* widget = WidgetOf(window);
  if (!widget) return false;
  LeaveWatcherOf(widget, window)->Arm();
  return true;
}

// Sent synchronously, so an armed LeaveWatcher posts its message and a tooltip hides, as for a
// real Leave.
void SimulateMouseLeave(HWND window) {
  if (QWidget* widget = WidgetOf(window)) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
  }
}

bool GetCursorPos(POINT* point) {
  if (!point) return false;
  // A desktop has a real pointer; the headless platforms only the last
  // position their events carried.
  const QString platformName = QGuiApplication::platformName();
  const bool headless = platformName == QLatin1String("offscreen") || platformName == QLatin1String("minimal");
  PointerWatcher* watcher = Watcher();
  // Until a headless platform has carried a mouse event, QCursor::pos is used anyway.
  if (headless && watcher && watcher->known) {
    *point = watcher->last;
  } else {
    QPoint p = QCursor::pos();
    *point = {p.x(), p.y()};
  }
  return true;
}

// ---- Tooltip ---------------------------------------------------------------

struct ToolTip::Impl : QObject {
  // Goes null if the owner widget is destroyed first; Show and the destructor check it.
  QPointer<QWidget> owner;
  HWND hwnd = nullptr;
  QLabel* label = nullptr;
  // showTimer waits delay ms before showing; popTimer hides the shown tip after ten times delay.
  QTimer showTimer;
  QTimer popTimer;
  bool active = true;
  bool hovering = false;
  UINT delay = 500;
  COLORREF text = RGB(0, 0, 0);
  COLORREF back = RGB(255, 255, 225);
  std::u16string tip;
  // Screen position of the last mouse move; the tip appears 20 pixels below it.
  QPoint lastGlobal;

  Impl() {
    showTimer.setSingleShot(true);
    popTimer.setSingleShot(true);
    QObject::connect(&showTimer, &QTimer::timeout, this, [this] { Show(); });
    QObject::connect(&popTimer, &QTimer::timeout, this, [this] { Hide(); });
  }
  ~Impl() override {
    if (owner) owner->removeEventFilter(this);
    // Hidden first: a shown window deleted goes without the wait its hiding
    // makes (wayland_frames.h).
    if (label) label->hide();
    delete label;
  }

  // The text colour is also the border colour. Called when the label is made, so colours set
  // before then still apply. The defaults give color rgb(0,0,0) on rgb(255,255,225).
  void Style() {
    if (!label) return;
    label->setStyleSheet(QStringLiteral("QLabel { color: rgb(%1,%2,%3); background-color: rgb(%4,%5,%6); "
                                        "border: 1px solid rgb(%1,%2,%3); padding: 1px 3px; }")
                             .arg(GetRValue(text))
                             .arg(GetGValue(text))
                             .arg(GetBValue(text))
                             .arg(GetRValue(back))
                             .arg(GetGValue(back))
                             .arg(GetBValue(back)));
  }

  // Everything is checked again at the timeout, since the pointer may have left or the text
  // changed during the wait. popTimer gets delay times ten, capped: the default of 500 gives 5000
  // ms.
  void Show() {
    if (!active || !hovering || tip.empty() || !owner || !owner->isVisible()) return;
    if (!label) {
      label = new HidesAfterFrame<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
      label->setAttribute(Qt::WA_ShowWithoutActivating);
      label->setTextFormat(Qt::PlainText);
      Style();
    }
    label->setText(qt::ToQString(tip));
    label->adjustSize();
    label->move(lastGlobal + QPoint(0, 20));
    label->show();
    popTimer.start(static_cast<int>(std::min<UINT>(delay * 10, 0x7FFFFFF)));
  }

  void Hide() {
    showTimer.stop();
    popTimer.stop();
    if (label) label->hide();
  }

  // QTimer::start restarts a running timer, so each mouse move pushes the show back; the tip
  // appears only once the pointer rests for delay ms. Nothing happens while it is shown.
  void Arm() {
    if (active && hovering && !tip.empty() && !(label && label->isVisible())) {
      showTimer.start(static_cast<int>(std::min<UINT>(delay, 0x7FFFFFF)));
    }
  }

  // Enter only marks hovering, and the wait starts with the first move. Leave or Hide clears
  // hovering, so a pending show finds it false. A click hides the tip but leaves hovering set, so
  // the next move arms the wait again.
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseMove: {
        hovering = true;
        lastGlobal = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (!(label && label->isVisible())) Arm();
        break;
      }
      case QEvent::Enter:
        hovering = true;
        break;
      case QEvent::Leave:
      case QEvent::Hide:
        hovering = false;
        Hide();
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        Hide();
        break;
      default:
        break;
    }
    return false;
  }
};

ToolTip::ToolTip() = default;
ToolTip::~ToolTip() = default;

// Calling it again replaces Impl; the old one's destructor removes its filter and deletes its
// label.
bool ToolTip::Create(HWND owner) {
  QWidget* widget = WidgetOf(owner);
  if (!widget) return false;
  d_ = std::make_unique<Impl>();
  d_->owner = widget;
  d_->hwnd = owner;
  widget->installEventFilter(d_.get());
  return true;
}

bool ToolTip::IsCreated() const { return d_ != nullptr; }

void ToolTip::Activate(bool active) {
  if (!d_) return;
  d_->active = active;
  if (active) {
    d_->Arm();
  } else {
    d_->Hide();
  }
}

bool ToolTip::IsActive() const { return d_ && d_->active; }

void ToolTip::SetTipTextColor(COLORREF color) {
  if (!d_) return;
  // The top byte is dropped, so only red, green and blue reach the stylesheet.
  d_->text = color & 0x00FFFFFF;
  d_->Style();
}

void ToolTip::SetTipBkColor(COLORREF color) {
  if (!d_) return;
  d_->back = color & 0x00FFFFFF;
  d_->Style();
}

// Read by the next Arm or Show; a running timer keeps its interval.
void ToolTip::SetDelayTime(UINT ms) {
  if (d_) d_->delay = ms;
}

UINT ToolTip::GetDelayTime() const { return d_ ? d_->delay : 0; }

void ToolTip::AddTool(HWND window, std::u16string_view text) { UpdateTipText(text, window); }

// Text for any window but the one given to Create is ignored. Empty text hides the tip. A shown
// tip is updated in place without restarting popTimer; otherwise a wait starts if the pointer is
// over the owner.
void ToolTip::UpdateTipText(std::u16string_view text, HWND window) {
  if (!d_ || window != d_->hwnd) return;
  d_->tip = std::u16string(text);
  if (d_->tip.empty()) {
    d_->Hide();
  } else if (d_->label && d_->label->isVisible()) {
    d_->label->setText(qt::ToQString(d_->tip));
    d_->label->adjustSize();
  } else {
    d_->Arm();
  }
}

std::u16string ToolTip::GetText() const { return d_ ? d_->tip : std::u16string(); }

bool ToolTip::IsShown() const { return d_ && d_->label && d_->label->isVisible(); }

// ---- Installing and the tray ------------------------------------------------

Services& DesktopServices() {
  // Making the real services installs them; the ones in force stay so.
  Services& inForce = GetServices();
  // The resolver is set on the first call only; later calls fetch the same services.
  static bool once = [] {
    // A box or dialog opened with no owner belongs to the screen in front,
    // the innermost one running (unless it is hidden, as in the tray): with
    // no parent a desktop lets it fall behind that screen and gives it a
    // task-bar entry of its own.
    qt::InstallQtServices().SetWindowResolver([](HWND hwnd) -> QWidget* {
      const Window* modal = InnermostModalWindow();
      // Only a null handle is redirected, and only to a visible modal window; otherwise the dialog
      // gets no owner.
      if (!hwnd && modal && modal->IsWindowVisible()) hwnd = modal->GetSafeHwnd();
      return WidgetOf(hwnd);
    });
    return true;
  }();
  (void)once;
  Watcher();
  Services& real = qt::InstallQtServices();
  SetServices(&inForce);
  return real;
}

void InstallDesktopServices() { SetServices(&DesktopServices()); }

// The window is hidden only once the icon is up, so a failed tray never leaves it hidden with no
// icon. It is minimized instead, and false tells the caller.
bool HideToTray(Window& window, const TrayIconData& icon) {
  TrayIconData data = icon;
  if (data.owner == nullptr) data.owner = window.GetSafeHwnd();
  if (TrayAdd(data)) {
    window.HideWindow();
    return true;
  }
  window.Minimize();
  return false;
}

void ShowFromTray(Window& window, const TrayIconData& icon) {
  TrayIconData data = icon;
  // The owner is filled in as HideToTray does, so the removal matches the icon that call added.
  if (data.owner == nullptr) data.owner = window.GetSafeHwnd();
  window.ShowWindow();
  TrayRemove(data);
}

}  // namespace platform
