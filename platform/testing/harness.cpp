/*
 * Drives windows in headless tests through Qt: it builds mouse, key and drag events and sends them
 * at once to a window's widget or its native window, runs the event loop for a while or until a
 * condition holds, and reads pixels back from the widget's backing image or from the screen.
 * EnsureApplication must run before any of this; Show, Pump, PumpUntil and RunSoon call it
 * themselves, while the input and grab functions return early or empty when the window has no
 * widget. A per-process temporary folder is made once, on first use, and holds the config and
 * state folders the application is pointed at through XDG variables. The application sits behind a
 * heap-held pointer that is never freed, so EndApplication is the only place it is destroyed.
 */
#include "platform/testing/harness.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <unistd.h>

#include "platform/application.h"
#include "platform/core/vkeys.h"
#include "platform/qt/draw_impl.h"
#include "platform/qt/registry.h"
#include "platform/qt/wayland_globals.h"
#include "platform/qt/window_widget.h"

namespace platform::testing {
namespace {

WindowWidget* WidgetOf(Window& window) { return WindowAccess::Widget(window); }

// The global position is the widget's screen origin plus the local point: a widget at (100, 50) on
// screen given (10, 20) reports (110, 70). sendEvent delivers at once, with no queue in between.
void SendMouseAt(Window& window, QEvent::Type type, QPointF local, Qt::MouseButton button,
                 Qt::MouseButtons buttons) {
  WindowWidget* w = WidgetOf(window);
  // A window that was never created, or is already destroyed, has no widget; the input is dropped
  // without a trace.
  if (!w) return;
  QPointF global = QPointF(w->mapToGlobal(QPoint(0, 0))) + local;
  QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

void SendMouse(Window& window, QEvent::Type type, POINT client, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
  SendMouseAt(window, type, QPointF(client.x, client.y), button, buttons);
}

// Picks the receiver of a key: the application's focus widget when it is this window or inside it,
// else the child this window last had focused, else the window itself. Focus in another window
// never receives these keys.
QWidget* KeyTarget(Window& window) {
  WindowWidget* w = WidgetOf(window);
  if (!w) return nullptr;
  QWidget* focus = QApplication::focusWidget();
  if (focus && (focus == w || w->isAncestorOf(focus))) return focus;
  if (QWidget* child = w->focusWidget()) return child;
  return w;
}

// The toolkit key of a virtual key, the sides of a modifier and the keypad
// included.
int ToolkitKey(UINT vk, UINT modifiers) {
  // Keypad digits become plain digit keys, so VK_NUMPAD0 + 7 gives Qt::Key_7; only KeypadModifier,
  // taken from kModKeypad, marks them as keypad keys.
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return Qt::Key_0 + static_cast<int>(vk - VK_NUMPAD0);
  switch (vk) {
    case VK_LSHIFT: case VK_RSHIFT: return Qt::Key_Shift;
    case VK_LCONTROL: case VK_RCONTROL: return Qt::Key_Control;
    case VK_LMENU: case VK_RMENU: return Qt::Key_Alt;
    case VK_RWIN: return Qt::Key_Meta;
    case VK_CLEAR: return Qt::Key_Clear;
    case VK_DECIMAL: return Qt::Key_Period;
    // The same virtual key is Enter on the keypad and Return elsewhere, told apart only by
    // kModKeypad.
    case VK_RETURN: return (modifiers & kModKeypad) ? Qt::Key_Enter : Qt::Key_Return;
    default: return QtKeyFromVirtualKey(vk);
  }
}

Qt::KeyboardModifiers ToolkitModifiers(UINT modifiers) {
  Qt::KeyboardModifiers m;
  if (modifiers & kModShift) m |= Qt::ShiftModifier;
  if (modifiers & kModCtrl) m |= Qt::ControlModifier;
  if (modifiers & kModAlt) m |= Qt::AltModifier;
  if (modifiers & kModMeta) m |= Qt::MetaModifier;
  if (modifiers & kModKeypad) m |= Qt::KeypadModifier;
  return m;
}

void SendNativeKey(Window& window, QEvent::Type type, UINT vk, UINT scanCode, UINT modifiers, bool autoRepeat) {
  WindowWidget* w = WidgetOf(window);
  QWindow* handle = w ? w->windowHandle() : nullptr;
  if (!handle) return;
  const int key = ToolkitKey(vk, modifiers);
  QString text;
  // Letter codes are uppercase ASCII, so text is lowercase unless kModShift is set: vk 'Q' alone
  // gives "q", and 'Q' + 32 is 'q'.
  if (vk >= 'A' && vk <= 'Z') text = QString(QChar(static_cast<char16_t>((modifiers & kModShift) ? vk : vk + 32)));
  if (vk >= '0' && vk <= '9') text = QString(QChar(static_cast<char16_t>(vk)));
  if (key == Qt::Key_Return || key == Qt::Key_Enter) text = QStringLiteral("\r");
  const Qt::KeyboardModifiers mods = ToolkitModifiers(modifiers);
  // Only a press gets a ShortcutOverride first, so a shortcut can claim it before it is delivered
  // as a key.
  if (type == QEvent::KeyPress) {
    // The shortcut check comes first; this program has no shortcut that
    // would take the press instead.
    QKeyEvent override(QEvent::ShortcutOverride, key, mods, scanCode, 0, 0, text, autoRepeat);
    // Sent to the QWindow rather than the widget, so the toolkit routes it to the focused control
    // itself, the path a window-system event takes.
    QApplication::sendEvent(handle, &override);
  }
  QKeyEvent event(type, key, mods, scanCode, 0, 0, text, autoRepeat);
  QApplication::sendEvent(handle, &event);
}

}  // namespace

namespace {

// A folder of the process, so a name in it stays as given (the firmware
// screen reads the model and version from it). Made anew with a name no
// other process has (another user's test, or an earlier one that had this
// process id, may have left one behind), and removed when the process ends.
std::filesystem::path TempDirOfThisProcess() {
  // Runs once per process; a function-local static is initialised once even when several threads
  // reach it.
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane-test-XXXXXX").string();
    // mkdtemp fills in the X's and creates the folder under a name no one else has; on failure the
    // empty path is cached and returned by every later call.
    if (!::mkdtemp(pattern.data())) return std::filesystem::path();
    // Statics rather than captures, because atexit takes a plain function pointer and so a lambda
    // without captures.
    static const pid_t maker = ::getpid();
    static const std::string made = pattern;
    // Not by a forked child that ends normally: the folder is its parent's.
    std::atexit([] {
      std::error_code ignored;
      // A forked child inherits the atexit handler and its pid differs from maker, so only the
      // creator removes the folder.
      if (::getpid() == maker) std::filesystem::remove_all(made, ignored);
    });
    return std::filesystem::path(pattern);
  }();
  return dir;
}

}  // namespace

std::string TempPathOfThisProcess(const std::string& name) {
  const std::filesystem::path dir = TempDirOfThisProcess();
  // Makes the folder again if it is gone; does nothing when it already exists.
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

ResourceLibrary LoadBuiltResources() { return ResourceLibrary::LoadFile(KORVANE_BUILT_RES_FILE); }

namespace {

// Never destroyed at the program's end: other statics use the toolkit until
// then.
std::unique_ptr<Application>& TheApplication() {
  // The pointer is allocated and never deleted, so no static destructor tears the application down
  // at exit.
  static auto* app = new std::unique_ptr<Application>;
  return *app;
}

}  // namespace

void EnsureApplication() {
  // A second call finds the application already made and returns at once.
  if (Application::Exists()) return;
  // A platform already chosen in the environment is kept; only an unset one becomes offscreen.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The user's settings stay out of reach, and what one test process keeps
  // (the program's language) reaches no other: a settings folder of this
  // process, empty to begin with.
  // Made only by what writes there, in a folder no other process had.
  const std::string config = (TempDirOfThisProcess() / "config").string();
  // Set before the application is constructed. The folder itself is not created here.
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  // Likewise what the program keeps of its state (the last profile's folder).
  const std::string state = (TempDirOfThisProcess() / "state").string();
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  // Static because QApplication keeps references to argc and argv for its whole life.
  static int argc = 1;
  static char name[] = "korvane-test";
  static char* argv[] = {name, nullptr};
  // Kept for the whole test program, like the program's own application.
  TheApplication() = std::make_unique<Application>(argc, argv);
}

void EndApplication() { TheApplication().reset(); }

DropAnswer DragUrls(Window& window, const std::vector<std::string>& urls, POINT client, bool drop) {
  DropAnswer answer;
  WindowWidget* w = WidgetOf(window);
  // A widget that does not accept drops gets no events at all, and every answer stays false.
  if (!w || !w->acceptDrops()) return answer;
  QMimeData data;
  QList<QUrl> list;
  for (const std::string& url : urls) list << QUrl(QString::fromStdString(url));
  data.setUrls(list);
  const QPoint at(client.x, client.y);
  // All three drop actions are offered, so the widget's own choice decides what it accepts.
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  QDragEnterEvent enter(at, actions, &data, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &enter);
  answer.enterAccepted = enter.isAccepted();
  // The move is sent even when the enter was refused, and its answer is recorded separately.
  QDragMoveEvent move(at, actions, &data, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &move);
  answer.moveAccepted = move.isAccepted();
  if (drop) {
    QDropEvent dropped(QPointF(at), actions, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &dropped);
    answer.dropAccepted = dropped.isAccepted();
  }
  return answer;
}

bool Show(Window& window) {
  EnsureApplication();
  bool ok = window.Create();
  // Create only queues the showing and painting; the pump processes them before the result is
  // returned.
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

void LeftClickAtDevicePixel(Window& window, POINT device) {
  WindowWidget* w = WidgetOf(window);
  if (!w) return;
  // Where the toolkit puts a pointer on that pixel: its position divided by
  // the ratio.
  const double ratio = w->Ratio();
  // At ratio 1.5, device pixel (30, 15) becomes local (20, 10); fractional local points are kept,
  // not rounded.
  const QPointF local(device.x / ratio, device.y / ratio);
  SendMouseAt(window, QEvent::MouseMove, local, Qt::NoButton, Qt::NoButton);
  SendMouseAt(window, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
  SendMouseAt(window, QEvent::MouseButtonRelease, local, Qt::LeftButton, Qt::NoButton);
}

void RightClick(Window& window, POINT client) {
  MouseMove(window, client);
  SendMouse(window, QEvent::MouseButtonPress, client, Qt::RightButton, Qt::RightButton);
  SendMouse(window, QEvent::MouseButtonRelease, client, Qt::RightButton, Qt::NoButton);
}

// Gives move, press, release, double-click press and release, the order a real double click
// arrives in.
void DoubleClick(Window& window, POINT client) {
  LeftClick(window, client);
  DoubleClickEvent(window, client);
  LeftUp(window, client);
}

void DoubleClickEvent(Window& window, POINT client) {
  SendMouse(window, QEvent::MouseButtonDblClick, client, Qt::LeftButton, Qt::LeftButton);
}

// Carries no modifiers and no scan code and goes straight to the focus target. Escape carries 0x1B
// as text, digits themselves, and letters in lowercase.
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

void NativeKeyDown(Window& window, UINT vk, UINT scanCode, UINT modifiers, bool autoRepeat) {
  SendNativeKey(window, QEvent::KeyPress, vk, scanCode, modifiers, autoRepeat);
}

void NativeKeyUp(Window& window, UINT vk, UINT scanCode, UINT modifiers, bool autoRepeat) {
  SendNativeKey(window, QEvent::KeyRelease, vk, scanCode, modifiers, autoRepeat);
}

void TypeText(Window& window, const std::u16string& text) {
  for (char16_t c : text) {
    // Looked up again for each character, because a typed character may move the focus.
    QWidget* target = KeyTarget(window);
    if (!target) return;
    // Characters other than digits and Latin letters get key code 0 and are carried only by their
    // text.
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
    // Checks done once more at the deadline, so a condition met by the last round still counts as
    // success.
    if (timer.elapsed() >= timeoutMs) return done();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Objects released with deleteLater are destroyed on each round, not just when a nested event
    // loop returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

bool WaitWithoutEvents(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    // Only sleeps in 1 ms steps: nothing queued to this thread, such as a worker's queued signals,
    // is delivered while waiting.
    if (timer.elapsed() >= timeoutMs) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void Pump(int ms) {
  EnsureApplication();
  QElapsedTimer timer;
  timer.start();
  // A do-while, so even ms = 0 runs one round of pending events.
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  } while (timer.elapsed() < ms);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void RunSoon(std::function<void()> fn, int delayMs) {
  EnsureApplication();
  // The application object is the timer's context, so the call is dropped if the application is
  // destroyed first.
  QTimer::singleShot(delayMs, QCoreApplication::instance(), std::move(fn));
}

void RunSoon(Window& window, std::function<void()> fn, int delayMs) {
  // Handles are never reused, so a live handle still names this window.
  HWND handle = window.GetSafeHwnd();
  RunSoon(
      [handle, fn = std::move(fn)] {
        if (Window::FromHandle(handle)) fn();
      },
      delayMs);
}

RECT TextInk(const std::u16string& text, const RECT& rect, int fontIndex, UINT format) {
  // Room around the rectangle for whatever runs past it.
  const int margin = 4 * FontPixelHeight(fontIndex) + 16;
  // A black canvas with white text: any pixel whose colour is not black counts as ink, and alpha
  // is masked off.
  Canvas canvas(rect.Width() + 2 * margin, rect.Height() + 2 * margin, RGB(0, 0, 0));
  {
    Painter painter(canvas);
    painter.DrawText(text, {margin, margin, margin + rect.Width(), margin + rect.Height()}, fontIndex,
                     RGB(255, 255, 255), format | DT_NOCLIP);
  }
  const QImage& image = canvas.impl()->image;
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if ((line[x] & 0xFFFFFFu) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // No ink leaves right at -1, and the empty rectangle is returned.
  if (right < 0) return {};
  const int dx = rect.left - margin, dy = rect.top - margin;
  // Canvas pixel (margin, margin) is rect's top-left corner; with margin 56 and rect.left 100, ink
  // in columns 60 to 70 gives left 104 and an exclusive right of 115.
  return {left + dx, top + dy, right + 1 + dx, bottom + 1 + dy};
}

namespace {
Picture BackingPicture(const WindowWidget& w) {
  // A copy, so later painting of the window never changes a picture already returned.
  QImage pixels = w.backing().copy();
  pixels.setDevicePixelRatio(1.0);  // a picture is plain pixels
  return PictureFromImage(std::move(pixels));
}
}  // namespace

Picture PaintOnToolkitSurface(SIZE size, double ratio, COLORREF fill, const std::function<void(Painter&)>& draw) {
  // Not premultiplied: no pixel loop of the painter's writes this format.
  QImage surface(DeviceSize({size.cx, size.cy}, ratio), QImage::Format_ARGB32);
  surface.setDevicePixelRatio(ratio);
  surface.fill(ToQColor(fill));
  {
    QPainter p(&surface);
    auto impl = std::make_unique<Painter::Impl>();
    impl->painter = &p;
    impl->width = size.cx;
    impl->height = size.cy;
    impl->ratio = ratio;
    Painter painter(std::move(impl));
    draw(painter);
  }
  surface.setDevicePixelRatio(1.0);  // a picture is plain pixels
  return PictureFromImage(std::move(surface));
}

Picture Grab(Window& window) {
  WindowWidget* w = WidgetOf(window);
  if (!w) return Picture();
  // The whole client rectangle is painted into the backing first, so the grab shows current
  // content and not stale pixels.
  w->RenderBacking(QRegion(w->rect()));
  return BackingPicture(*w);
}

Picture GrabWithControls(Window& window) {
  WindowWidget* w = WidgetOf(window);
  if (!w) return Picture();
  w->RenderBacking(QRegion(w->rect()));
  QImage pixels = w->backing().copy();
  // The ratio is set so that child positions, which are logical, land on the right device pixels;
  // it is reset to 1 before the picture is made.
  pixels.setDevicePixelRatio(w->devicePixelRatioF());
  {
    QPainter painter(&pixels);
    // Only visible direct children are drawn; render paints each child's own descendants with it.
    for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child->isVisible()) child->render(&painter, child->pos());
    }
  }
  pixels.setDevicePixelRatio(1.0);
  return PictureFromImage(std::move(pixels));
}

std::uint64_t NativeWindowId(Window& window) {
  WindowWidget* w = WidgetOf(window);
  return w ? static_cast<std::uint64_t>(w->winId()) : 0;
}

void HideWaylandGlobals(std::vector<std::string> interfaces) { WaylandGlobals::RenewHiding(std::move(interfaces)); }

Picture Peek(Window& window) {
  WindowWidget* w = WidgetOf(window);
  if (!w) return Picture();
  // Paints only when the backing does not fit the widget, so what PaintNow left there is kept
  // otherwise.
  if (!w->BackingFits()) w->RenderBacking(QRegion(w->rect()));
  return BackingPicture(*w);
}

// Colour and alpha are compared separately, and the first difference is taken in row order:
// differences at (3, 1) and (0, 2) give "2 pixels, first at (3, 1)".
std::string Differences(const Picture& a, const Picture& b) {
  if (a.Size() != b.Size()) return "sizes differ";
  int count = 0;
  std::string first;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.Pixel(x, y) == b.Pixel(x, y) && a.Alpha(x, y) == b.Alpha(x, y)) continue;
      if (count++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  }
  return count == 0 ? "" : std::to_string(count) + " pixels, first at " + first;
}

Picture Shown(Window& window) {
  WindowWidget* w = WidgetOf(window);
  if (!w) return Picture();
  Pump();
  // Grabbed from the screen by native id, so this shows what the window system holds, not the
  // backing.
  QImage pixels = w->screen()->grabWindow(w->winId()).toImage();
  pixels.setDevicePixelRatio(1.0);
  return PictureFromImage(std::move(pixels));
}

bool ShapeContains(Window& window, POINT client) {
  WindowWidget* w = WidgetOf(window);
  if (!w) return false;
  Pump();
  QRegion mask = w->mask();
  // An empty mask means the window has no shape, so the whole client rectangle counts.
  return mask.isEmpty() ? w->rect().contains(client.x, client.y) : mask.contains(QPoint(client.x, client.y));
}

bool HasTimer(Window& window, UINT id) {
  WindowWidget* w = WidgetOf(window);
  return w && w->HasTimer(id);
}

bool FireTimer(Window& window, UINT id) {
  if (!HasTimer(window, id)) return false;
  // The handler is called directly and at once; nothing waits for the timer's interval.
  WindowAccess::Timer(&window, id);
  return true;
}

std::vector<RECT> TakeInvalidated(Window& window) {
  WindowWidget* w = WidgetOf(window);
  if (!w) return {};
  std::vector<RECT> out;
  // The swap leaves the widget's list empty, so the next call returns only rectangles invalidated
  // after this one.
  out.swap(w->invalidated);
  return out;
}

}  // namespace platform::testing
