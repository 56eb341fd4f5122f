#include "platform/qt/key_filter.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "platform/core/scancode.h"
#include "platform/qt/shortcuts_inhibit.h"
#include "platform/qt/window_widget.h"
#include "platform/qt/x11_repeat.h"

namespace platform {
namespace {

// The keypad's digit block gives these toolkit keys while Num Lock is off.
bool IsKeypadNavigation(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Left:
    case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Insert: case Qt::Key_Delete:
    case Qt::Key_Clear:
      return true;
    default:
      return false;
  }
}

// Sees every key event of the program before its receiver does. Key events
// from the window system reach the window (QWindow) first and are offered to
// the hook there; events sent straight to a widget (tests) are offered only
// while a hook is installed, since nothing else needs them.
class KeyFilter : public QObject {
 public:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
    const bool hooked = IsKeyboardHookInstalled();
    if (type == QEvent::ShortcutOverride) {
      if (!hooked) return false;
      event->accept();  // no shortcut acts; the press that follows is swallowed
      return true;
    }
    if (!receiver->isWindowType() && !(hooked && !event->spontaneous())) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The toolkit turns auto-repeat into release and press pairs; a hook sees
    // the repeated presses only, as a held key gives them.
    if (type == QEvent::KeyRelease && key->isAutoRepeat()) return hooked;
    KeyEvent e;
    if (!IdentifyKey(*key, &e)) return hooked;
    return FeedKeyEvent(e);
  }
};

KeyFilter* g_filter = nullptr;
QPointer<QWindow> g_grab;

QWindow* WindowToGrab() {
  if (QWindow* focus = QGuiApplication::focusWindow()) return focus;
  if (g_grab && g_grab->isVisible()) return g_grab;
  if (QWidget* active = QApplication::activeWindow()) return active->windowHandle();
  for (QWindow* w : QGuiApplication::topLevelWindows()) {
    if (w->isVisible()) return w;
  }
  return nullptr;
}

// The release is only queued; sent at once, the desktop has its keyboard
// back without waiting for the program's next event.
void ReleaseKeyboard() {
  if (!g_grab) return;
  g_grab->setKeyboardGrabEnabled(false);
  g_grab = nullptr;
  QGuiApplication::sync();
}

bool IsX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// While a hook is installed the program takes the desktop's keyboard, so
// recorded keys act nowhere else: under X11 by a grab of the whole
// keyboard; under Wayland, which lets no client grab, by asking the
// compositor to pass its shortcuts to the window that has the keyboard.
// Told again while installed when a box or dialog has ended: its window took
// the keyboard over and gave it up as it closed, and the X focus may have
// gone to the root window with it.
void HoldKeyboard(bool installed) {
  if (!IsX11()) {
    if (installed) {
      InhibitShortcuts(WindowToGrab());
    } else {
      RestoreShortcuts();
    }
    return;
  }
  SetPressOnlyRepeat(installed);
  if (!installed) {
    ReleaseKeyboard();
    return;
  }
  QWindow* w = WindowToGrab();
  if (!w) return;
  if (!QGuiApplication::focusWindow()) w->requestActivate();
  if (w->setKeyboardGrabEnabled(true)) g_grab = w;
}

// A window of the program that takes the focus while the hook is installed
// takes the keyboard over: a message box, or the screen again after a menu
// that gave back the grab it had held while open.
void FollowFocus(QWindow* focus) {
  if (!focus || !IsKeyboardHookInstalled()) return;
  if (!IsX11()) {
    InhibitShortcuts(focus);
  } else if (focus->setKeyboardGrabEnabled(true)) {
    g_grab = focus;
  }
}

}  // namespace

bool IdentifyKey(const QKeyEvent& event, KeyEvent* out) {
  const int qtKey = event.key();
  const bool keypad = (event.modifiers() & Qt::KeypadModifier) || qtKey == Qt::Key_Enter;
  KeyIdentity id;
  if (event.nativeScanCode() != 0) id = KeyFromScanCode(event.nativeScanCode(), !IsKeypadNavigation(qtKey));
  if (id.vk == 0) {
    const UINT vk = VirtualKeyFromQt(qtKey, event.modifiers());
    id = {vk, IsExtendedKey(vk, keypad)};
  }
  if (id.vk == 0) return false;
  out->vk = id.vk;
  out->extended = id.extended;
  out->scanCode = event.nativeScanCode();
  out->up = event.type() == QEvent::KeyRelease;
  return true;
}

void InstallKeyFilter() {
  if (g_filter || !QCoreApplication::instance()) return;
  g_filter = new KeyFilter;
  QCoreApplication::instance()->installEventFilter(g_filter);
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QObject::connect(gui, &QGuiApplication::focusWindowChanged, g_filter, &FollowFocus);
  }
  SetHookStateListener(&HoldKeyboard);
}

void RemoveKeyFilter() {
  SetHookStateListener(nullptr);
  ReleaseKeyboard();
  delete g_filter;
  g_filter = nullptr;
}

}  // namespace platform
