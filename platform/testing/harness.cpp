#include "platform/testing/harness.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTimer>
#include <cstdlib>

#include "platform/application.h"
#include "platform/qt/draw_impl.h"
#include "platform/qt/registry.h"
#include "platform/qt/window_widget.h"

namespace platform::testing {
namespace {

WindowWidget* WidgetOf(Window& window) { return WindowAccess::Widget(window); }

void SendMouse(Window& window, QEvent::Type type, POINT client, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
  WindowWidget* w = WidgetOf(window);
  if (!w) return;
  QPointF local(client.x, client.y);
  QPointF global = QPointF(w->mapToGlobal(QPoint(client.x, client.y)));
  QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

QWidget* KeyTarget(Window& window) {
  WindowWidget* w = WidgetOf(window);
  if (!w) return nullptr;
  QWidget* focus = QApplication::focusWidget();
  if (focus && (focus == w || w->isAncestorOf(focus))) return focus;
  if (QWidget* child = w->focusWidget()) return child;
  return w;
}

}  // namespace

void EnsureApplication() {
  if (Application::Exists()) return;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "korvane-test";
  static char* argv[] = {name, nullptr};
  // Kept for the whole test program, like the program's own application.
  static Application* app = new Application(argc, argv);
  (void)app;
}

bool Show(Window& window) {
  EnsureApplication();
  bool ok = window.Create();
  Pump();
  return ok;
}

Window* ModalWindow() { return InnermostModalWindow(); }

void MouseMove(Window& window, POINT client, bool leftDown) {
  SendMouse(window, QEvent::MouseMove, client, Qt::NoButton, leftDown ? Qt::LeftButton : Qt::NoButton);
}

void LeftDown(Window& window, POINT client) {
  SendMouse(window, QEvent::MouseButtonPress, client, Qt::LeftButton, Qt::LeftButton);
}

void LeftUp(Window& window, POINT client) {
  SendMouse(window, QEvent::MouseButtonRelease, client, Qt::LeftButton, Qt::NoButton);
}

void LeftClick(Window& window, POINT client) {
  MouseMove(window, client);
  LeftDown(window, client);
  LeftUp(window, client);
}

void RightClick(Window& window, POINT client) {
  MouseMove(window, client);
  SendMouse(window, QEvent::MouseButtonPress, client, Qt::RightButton, Qt::RightButton);
  SendMouse(window, QEvent::MouseButtonRelease, client, Qt::RightButton, Qt::NoButton);
}

void DoubleClick(Window& window, POINT client) {
  LeftClick(window, client);
  SendMouse(window, QEvent::MouseButtonDblClick, client, Qt::LeftButton, Qt::LeftButton);
  LeftUp(window, client);
}

void Key(Window& window, UINT vk) {
  QWidget* target = KeyTarget(window);
  if (!target) return;
  int key = QtKeyFromVirtualKey(vk);
  QString text;
  if (key == Qt::Key_Return) text = QStringLiteral("\r");
  if (key == Qt::Key_Escape) text = QString(QChar(0x1B));
  if (vk >= '0' && vk <= '9') text = QString(QChar(static_cast<char16_t>(vk)));
  if (vk >= 'A' && vk <= 'Z') text = QString(QChar(static_cast<char16_t>(vk + 32)));
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &release);
}

void TypeText(Window& window, const std::u16string& text) {
  for (char16_t c : text) {
    QWidget* target = KeyTarget(window);
    if (!target) return;
    int key = 0;
    if (c >= u'0' && c <= u'9') key = Qt::Key_0 + (c - u'0');
    if (c >= u'a' && c <= u'z') key = Qt::Key_A + (c - u'a');
    if (c >= u'A' && c <= u'Z') key = Qt::Key_A + (c - u'A');
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(target, &release);
  }
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  EnsureApplication();
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() >= timeoutMs) return done();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

void Pump(int ms) {
  EnsureApplication();
  QElapsedTimer timer;
  timer.start();
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  } while (timer.elapsed() < ms);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void RunSoon(std::function<void()> fn, int delayMs) {
  EnsureApplication();
  QTimer::singleShot(delayMs, QCoreApplication::instance(), std::move(fn));
}

Picture Grab(Window& window) {
  WindowWidget* w = WidgetOf(window);
  if (!w) return Picture();
  w->RenderBacking(QRegion(w->rect()));
  return PictureFromImage(w->backing().copy());
}

Picture Peek(Window& window) {
  WindowWidget* w = WidgetOf(window);
  if (!w) return Picture();
  if (w->backing().size() != w->size()) w->RenderBacking(QRegion(w->rect()));
  return PictureFromImage(w->backing().copy());
}

bool ShapeContains(Window& window, POINT client) {
  WindowWidget* w = WidgetOf(window);
  if (!w) return false;
  Pump();
  QRegion mask = w->mask();
  return mask.isEmpty() ? w->rect().contains(client.x, client.y) : mask.contains(QPoint(client.x, client.y));
}

bool HasTimer(Window& window, UINT id) {
  WindowWidget* w = WidgetOf(window);
  return w && w->HasTimer(id);
}

bool FireTimer(Window& window, UINT id) {
  if (!HasTimer(window, id)) return false;
  WindowAccess::Timer(&window, id);
  return true;
}

std::vector<RECT> TakeInvalidated(Window& window) {
  WindowWidget* w = WidgetOf(window);
  if (!w) return {};
  std::vector<RECT> out;
  out.swap(w->invalidated);
  return out;
}

}  // namespace platform::testing
