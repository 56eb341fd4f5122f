#include "platform/qt/x11_repeat.h"

#include <QGuiApplication>

// After the toolkit: the X headers define names (None, KeyPress) it uses.
#include <X11/XKBlib.h>

namespace platform {

void SetPressOnlyRepeat(bool on) {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return;
  Bool supported = False;
  XkbSetDetectableAutoRepeat(display, on ? True : False, &supported);
}

}  // namespace platform
