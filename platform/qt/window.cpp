#include "platform/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QTransform>
#include <QWindow>
#include <cmath>
#include <vector>

#include "platform/core/hook.h"
#include "platform/core/pixels.h"
#include "platform/core/vkeys.h"
#include "platform/qt/key_filter.h"
#include "platform/draw.h"
#include "platform/qt/accessible.h"
#include "platform/qt/draw_impl.h"
#include "platform/qt/launch_activation.h"
#include "platform/qt/modal_dialog.h"
#include "platform/qt/registry.h"
#include "platform/qt/window_widget.h"
#include "platform/skin.h"

namespace platform {

// ---- Modal runs and the program-wide quit ------------------------------------

struct Window::Run {
  QEventLoop loop;
};

namespace {
bool g_quitting = false;
std::vector<Window*> g_modal_stack;  // innermost last
std::vector<QEventLoop*> g_loops;    // the modal loops running, innermost last

POINT ToPoint(QPoint p) { return {p.x(), p.y()}; }
QPoint ToQPoint(POINT p) { return {p.x, p.y}; }
RECT FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
}  // namespace

void QuitAll() {
  g_quitting = true;
  // Every loop is told to end; nested ones return first, innermost first.
  for (QEventLoop* loop : g_loops) loop->exit();
}

bool IsQuitting() { return g_quitting; }

Window* InnermostModalWindow() { return g_modal_stack.empty() ? nullptr : g_modal_stack.back(); }
void ResetQuit() { g_quitting = false; }

void PumpPending() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Both in the toolkit's logical pixels, the ones windows are sized and
// placed in: the desktop's scaling is applied once, when they are drawn.
SIZE GetScreenSize() {
  QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return {0, 0};
  const QSize size = s->geometry().size();
  return {size.width(), size.height()};
}

RECT GetWorkArea() {
  QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return {};
  const QRect r = s->availableGeometry();
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// ---- Window ------------------------------------------------------------------

Window::Window() = default;

Window::~Window() { DestroyWidget(); }

void Window::WidgetGone() {
  WindowRegistry::Remove(hwnd_);
  hwnd_ = nullptr;
  widget_ = nullptr;
}

bool Window::CreateChild(Window& parent, const RECT& rect) {
  if (widget_ || !parent.widget_) return false;
  widget_ = new WindowWidget(this, parent.widget_);
  hwnd_ = WindowRegistry::Add(this);
  widget_->Place({rect.left, rect.top, std::max(rect.Width(), 1), std::max(rect.Height(), 1)});
  widget_->show();
  return true;
}

bool Window::IsChild() const { return widget_ && !widget_->isWindow(); }

RECT Window::GetRectInParent() const { return GetWindowRect(); }

std::vector<QWidget*> WindowWidget::ShownChildControls() const {
  std::vector<QWidget*> controls;
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->isWindow() && !child->isHidden()) controls.push_back(child);
  }
  return controls;
}

std::vector<RECT> Window::ShownChildRects() const {
  std::vector<RECT> rects;
  if (!widget_) return rects;
  for (const QWidget* child : widget_->ShownChildControls()) rects.push_back(FromQRect(child->geometry()));
  return rects;
}

namespace {
// A child control Tab reaches: an edit (a child window takes no focus).
bool IsTabStop(const QWidget* child) {
  return !child->isWindow() && !child->isHidden() && child->isEnabled() &&
         (child->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

std::vector<QWidget*> TabStops(const QWidget* widget) {
  std::vector<QWidget*> stops;
  if (!widget) return stops;
  for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (IsTabStop(child)) stops.push_back(child);
  }
  return stops;
}
}  // namespace

std::vector<RECT> Window::TabStopChildRects() const {
  std::vector<RECT> rects;
  for (const QWidget* child : TabStops(widget_)) rects.push_back(FromQRect(child->geometry()));
  return rects;
}

int Window::FocusedTabStopChild() const {
  const std::vector<QWidget*> stops = TabStops(widget_);
  for (std::size_t i = 0; i < stops.size(); ++i) {
    if (stops[i]->hasFocus()) return static_cast<int>(i);
  }
  return -1;
}

void Window::FocusTabStopChild(int n) {
  if (!widget_) return;
  const std::vector<QWidget*> stops = TabStops(widget_);
  if (n >= 0 && n < static_cast<int>(stops.size())) {
    stops[static_cast<std::size_t>(n)]->setFocus(Qt::TabFocusReason);
  } else if (widget_->focusWidget() != widget_) {
    // Keys come to the window itself again (before it shows too: the
    // toolkit would give the focus to its first control as it shows).
    widget_->setFocus(Qt::OtherFocusReason);
  }
}

LRESULT SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = WindowRegistry::Find(window);
  return w ? w->OnMessage(msg, wParam, lParam) : 0;
}

HWND Window::GetSafeHwnd() const { return hwnd_; }

Window* Window::FromHandle(HWND hwnd) { return WindowRegistry::Find(hwnd); }

bool Window::CreateWidget(bool dialog) {
  if (widget_) return true;
  if (!QApplication::instance()) return false;
  widget_ = new WindowWidget(this, nullptr, dialog);
  hwnd_ = WindowRegistry::Add(this);
  return true;
}

void Window::DestroyWidget() {
  if (!widget_) return;
  WindowWidget* w = widget_;
  bool notify = hwnd_ != nullptr;
  if (notify) OnDestroy();
  WindowRegistry::Remove(hwnd_);
  hwnd_ = nullptr;
  widget_ = nullptr;
  w->Detach();
  w->hide();
  // A handler of the widget may still be on the stack: delete it later then.
  if (w->busy() > 0) {
    w->deleteLater();
  } else {
    delete w;
  }
  if (run_) run_->loop.exit();
}

int Window::DoModal() {
  if (g_quitting) return -1;
  Window* owner = owner_;
  if (!owner && !g_modal_stack.empty()) owner = g_modal_stack.back();
  QPointer<WindowWidget> owner_widget = owner ? owner->widget_ : nullptr;
  // A screen opened by a window is that window's modal dialog to the window
  // system: kept over it, placed with it, no task-bar entry of its own.
  if (!CreateWidget(owner_widget != nullptr)) return -1;
  QPointer<QWidget> owner_focus;
  if (owner_widget) widget_->setWindowModality(Qt::WindowModal);
  widget_->winId();
  if (owner_widget && owner_widget->windowHandle() && widget_->windowHandle()) {
    widget_->windowHandle()->setTransientParent(owner_widget->windowHandle());
    MarkModalDialog(*widget_);
  }
  ended_ = false;
  result_ = -1;
  OnInitDialog();
  int result = -1;
  if (!ended_ && !g_quitting && widget_) {
    bool owner_was_enabled = owner_widget && owner_widget->isEnabled();
    // Disabling the owner takes the focus from it: where it was goes back
    // when this window has ended.
    owner_focus = owner_widget ? owner_widget->focusWidget() : nullptr;
    if (owner_was_enabled) owner_widget->setEnabled(false);
    widget_->show();
    widget_->raise();
    widget_->activateWindow();
    if (!widget_->focusWidget()) widget_->setFocus(Qt::ActiveWindowFocusReason);
    Run run;
    run_ = &run;
    g_modal_stack.push_back(this);
    g_loops.push_back(&run.loop);
    if (!g_quitting) run.loop.exec(QEventLoop::DialogExec);
    g_loops.pop_back();
    g_modal_stack.pop_back();
    run_ = nullptr;
    if (owner_was_enabled && owner_widget) owner_widget->setEnabled(true);
  }
  result = ended_ ? result_ : -1;
  DestroyWidget();
  if (owner_widget && owner_widget->isVisible()) {
    owner_widget->raise();
    owner_widget->activateWindow();
    QWidget* back = owner_focus && owner_focus->isVisible() ? owner_focus.data() : owner_widget.data();
    back->setFocus(Qt::ActiveWindowFocusReason);
  }
  RetakeKeyboard();
  return result;
}

bool Window::Create() {
  if (!CreateWidget()) return false;
  ended_ = false;
  result_ = -1;
  OnInitDialog();
  if (ended_ || !widget_) {
    DestroyWidget();
    return false;
  }
  widget_->show();
  return true;
}

void Window::EndDialog(int result) {
  result_ = result;
  ended_ = true;
  if (run_) {
    run_->loop.exit();
  } else if (widget_ && widget_->isVisible()) {
    widget_->hide();
  }
}

void Window::DestroyWindow() { DestroyWidget(); }

RECT Window::GetClientRect() const {
  if (!widget_) return {};
  return {0, 0, widget_->width(), widget_->height()};
}

RECT Window::GetWindowRect() const {
  if (!widget_) return {};
  QRect g = widget_->geometry();
  return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void Window::MoveWindow(int x, int y, int width, int height, bool repaint) {
  if (!widget_) return;
  widget_->Place({x, y, std::max(width, 1), std::max(height, 1)});
  if (repaint) widget_->update();
}

void Window::CenterWindow() {
  if (!widget_) return;
  RECT area = GetWorkArea();
  RECT centre = area;
  Window* owner = owner_;
  if (!owner && !g_modal_stack.empty() && g_modal_stack.back() != this) owner = g_modal_stack.back();
  if (!owner && g_modal_stack.size() > 1 && g_modal_stack.back() == this) {
    owner = g_modal_stack[g_modal_stack.size() - 2];
  }
  if (owner && owner->widget_ && owner->widget_->isVisible() && !owner->widget_->isMinimized()) {
    centre = owner->GetWindowRect();
    // Whole on the monitor its owner is on, not on the first one.
    if (const QScreen* screen = QGuiApplication::screenAt(owner->widget_->geometry().center())) {
      area = FromQRect(screen->availableGeometry());
    }
  }
  RECT me = GetWindowRect();
  int w = me.Width();
  int h = me.Height();
  int x = (centre.left + centre.right) / 2 - w / 2;
  int y = (centre.top + centre.bottom) / 2 - h / 2;
  if (x + w > area.right) x = area.right - w;
  if (x < area.left) x = area.left;
  if (y + h > area.bottom) y = area.bottom - h;
  if (y < area.top) y = area.top;
  widget_->move(x, y);
}

void Window::ScreenToClient(POINT* point) const {
  if (!widget_ || !point) return;
  if (!widget_->isWindow()) {
    QPoint p = widget_->mapFromGlobal(QPoint(point->x, point->y));
    *point = {p.x(), p.y()};
    return;
  }
  QRect g = widget_->geometry();
  point->x -= g.left();
  point->y -= g.top();
}

void Window::ClientToScreen(POINT* point) const {
  if (!widget_ || !point) return;
  if (!widget_->isWindow()) {
    QPoint p = widget_->mapToGlobal(QPoint(point->x, point->y));
    *point = {p.x(), p.y()};
    return;
  }
  QRect g = widget_->geometry();
  point->x += g.left();
  point->y += g.top();
}

void Window::Invalidate() {
  OnInvalidated();
  if (!widget_) return;
  AccessibleStale(widget_);
  widget_->invalidated.push_back(GetClientRect());
  widget_->update();
}

void Window::InvalidateRect(const RECT& rect) {
  OnInvalidated();
  InvalidateOverlay(rect);
}

void Window::InvalidateOverlay(const RECT& rect) {
  if (!widget_) return;
  AccessibleStale(widget_);
  widget_->invalidated.push_back(rect);
  if (!rect.IsEmpty()) widget_->update(ToQRect(rect));
}

void Window::PaintNow(const RECT& area, const std::function<void(Painter&)>& draw) {
  if (widget_ && !area.IsEmpty() && draw) widget_->PaintNow(ToQRect(area), draw);
}

void Window::UpdateWindow() {
  if (widget_) QCoreApplication::sendPostedEvents(widget_, QEvent::UpdateRequest);
}

void Window::ShowWindow() {
  if (widget_) widget_->showNormal();
}
void Window::HideWindow() {
  if (widget_) widget_->hide();
}
void Window::Minimize() {
  if (widget_) widget_->showMinimized();
}
void Window::Restore() {
  if (widget_) widget_->showNormal();
}
bool Window::IsWindowVisible() const { return widget_ && widget_->isVisible(); }
bool Window::IsIconic() const { return widget_ && widget_->isMinimized(); }
void Window::EnableWindow(bool enable) {
  if (widget_) widget_->setEnabled(enable);
}
bool Window::IsWindowEnabled() const { return widget_ && widget_->isEnabled(); }
void Window::SetWindowText(const std::u16string& title) {
  if (widget_) widget_->setWindowTitle(ToQString(title));
}
std::u16string Window::GetWindowText() const {
  return widget_ ? FromQString(widget_->windowTitle()) : std::u16string();
}
void Window::SetIcon(const Picture& icon) {
  if (!widget_) return;
  const QImage* img = ImageOf(icon);
  widget_->setWindowIcon(img ? QIcon(QPixmap::fromImage(*img)) : QIcon());
}

void Window::SetForegroundWindow() {
  if (!widget_) return;
  widget_->raise();
  ActivateWindow(*widget_);
}
bool Window::IsForegroundWindow() const { return widget_ && widget_->isActiveWindow(); }

double Window::PixelRatio() const { return widget_ ? widget_->Ratio() : 1.0; }

void Window::SetColorKey(COLORREF key) {
  if (widget_) widget_->SetColorKey(key);
}

bool Window::SetTimer(UINT id, UINT ms) { return widget_ && widget_->StartTimer(id, ms); }
bool Window::KillTimer(UINT id) { return widget_ && widget_->StopTimer(id); }

void Window::RunWhenIdle(std::function<void()> step) {
  if (!widget_ || !step) return;
  // The widget outlives its window when it is deleted later: a detached one
  // runs nothing.
  QPointer<WindowWidget> widget = widget_;
  QTimer::singleShot(0, widget_, [widget, step = std::move(step)] {
    if (widget && widget->window()) step();
  });
}

void Window::AccessibleItemsChanged() {
  if (widget_) AccessibleChanged(widget_);
}

void Window::AccessibleFocusMoved(int id) {
  if (widget_) AccessibleFocus(widget_, id);
}

// ---- WindowWidget ------------------------------------------------------------

namespace {
// The window a widget belongs to, if it is one of ours and still has its
// window (a widget being deleted has none).
WindowWidget* OwnWindowOf(QWidget* widget) {
  auto* top = widget ? dynamic_cast<WindowWidget*>(widget->window()) : nullptr;
  return top && top->window() ? top : nullptr;
}

}  // namespace

void WindowWidget::FocusMoved(QWidget* old, QWidget* now) {
  WindowWidget* from = OwnWindowOf(old);
  WindowWidget* to = OwnWindowOf(now);
  QPointer<WindowWidget> keep = to;
  if (from && from != to) from->window()->OnFocusChanged();
  if (!keep || !keep->window()) return;
  keep->window()->OnFocusChanged();
  if (keep && now == keep.data()) AccessibleFocusFollows(keep.data());
}

namespace {
bool UseTranslucency() {
  QString name = QGuiApplication::platformName();
  return name == QLatin1String("xcb") || name.startsWith(QLatin1String("wayland"));
}
}  // namespace

// A skinned window draws its own title bar: no frame from the window
// manager, and on Wayland no decoration asked of the compositor.
WindowWidget::WindowWidget(Window* window, QWidget* parent, bool dialog)
    : HidesAfterFrame<QWidget>(parent, parent   ? Qt::Widget
                                       : dialog ? (Qt::Dialog | Qt::FramelessWindowHint)
                                                : (Qt::Window | Qt::FramelessWindowHint)),
      window_(window) {
  InstallAccessibleFactory();
  static const bool following = [] {
    QObject::connect(qApp, &QApplication::focusChanged, &WindowWidget::FocusMoved);
    return true;
  }();
  (void)following;
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  setAttribute(Qt::WA_NoSystemBackground, true);
  // A child control takes no keyboard focus: keys stay with its dialog. A
  // dialog takes focus by click or activation only: Tab goes round its
  // controls with a tab stop, never through the dialog itself.
  setFocusPolicy(parent ? Qt::NoFocus : Qt::ClickFocus);
  if (!parent && UseTranslucency()) setAttribute(Qt::WA_TranslucentBackground, true);
}

WindowWidget::~WindowWidget() {
  // A child control deleted with its parent: its window must not keep it.
  if (window_) window_->WidgetGone();
}

double WindowWidget::Ratio() const {
  const qreal ratio = devicePixelRatioF();
  return ratio > 0.0 ? ratio : 1.0;
}

bool WindowWidget::BackingFits() const {
  const double ratio = Ratio();
  return backing_.devicePixelRatio() == ratio && backing_.size() == DeviceSize(size(), ratio);
}

QPoint WindowWidget::DeviceSample(QPoint client) const {
  const double ratio = backing_.devicePixelRatio();
  if (ratio == 1.0) return client;
  // The middle one of the device pixels the window pixel covers (below
  // ratio 1 the one it falls on).
  const auto middle = [ratio](int v) {
    const int first = DeviceEdge(v, ratio);
    return (first + std::max(first, DeviceEdge(v + 1, ratio) - 1)) / 2;
  };
  return {middle(client.x()), middle(client.y())};
}

POINT WindowWidget::ClientPixel(QPointF position) const {
  const double ratio = Ratio();
  if (ratio == 1.0) return ToPoint(position.toPoint());
  return {WindowPixelAt(position.x(), ratio), WindowPixelAt(position.y(), ratio)};
}

POINT WindowWidget::ScreenPixel(const QMouseEvent* event) const {
  // From the window pixel and the window's own rectangle, which the hit
  // test measures against, not the event's screen position: the toolkit
  // hands that on rounded to a whole pixel, which may be the next one, and
  // on Wayland, where no program learns where its window lies, counts it
  // from a place of its own that a compositor's configure sets back to 0,0.
  const POINT client = ClientPixel(event->position());
  // A child's rectangle is its parent's: it goes by the toolkit's mapping,
  // as ScreenToClient undoes it.
  if (!isWindow()) return ToPoint(mapToGlobal(ToQPoint(client)));
  return {geometry().x() + client.x, geometry().y() + client.y};
}

void WindowWidget::PaintNow(const QRect& area, const std::function<void(Painter&)>& draw) {
  if (!BackingFits()) RenderBacking(QRegion(rect()));
  if (backing_.isNull()) return;
  DrawOnBacking(QRegion(area), draw);
  if (!isVisible()) return;
  showing_direct_ = true;
  repaint(area);
  showing_direct_ = false;
}

void WindowWidget::Place(const QRect& geometry) {
  if (isWindow()) {
    // Under a fractional scaling the toolkit asks for sizes in steps of
    // two device pixels from its base size; from the window's own size, the
    // step leaves it as it is (a manager that keeps to the steps would
    // otherwise cut a pixel off).
    setBaseSize(geometry.size());
    setFixedSize(geometry.size());
  }
  setGeometry(geometry);
}

void WindowWidget::ChildGeometryChanged() {
  if (isWindow()) return;
  if (auto* host = dynamic_cast<WindowWidget*>(parentWidget())) host->RefreshMask();
}

void WindowWidget::moveEvent(QMoveEvent*) { ChildGeometryChanged(); }
void WindowWidget::showEvent(QShowEvent*) { ChildGeometryChanged(); }
void WindowWidget::hideEvent(QHideEvent*) { ChildGeometryChanged(); }

void WindowWidget::DrawOnBacking(const QRegion& clip, const std::function<void(Painter&)>& draw) {
  Busy busy(this);
  QPainter p(&backing_);
  p.setClipRegion(clip);
  auto impl = std::make_unique<Painter::Impl>();
  impl->painter = &p;
  impl->width = width();
  impl->height = height();
  impl->ratio = backing_.devicePixelRatio();
  Painter painter(std::move(impl));
  draw(painter);
}

void WindowWidget::SetColorKey(COLORREF key) {
  has_key_ = true;
  key_ = qRgb(GetRValue(key), GetGValue(key), GetBValue(key));
  update();
}

bool WindowWidget::IsSeeThrough(QPoint client) const {
  if (!has_key_ || backing_.isNull() || !rect().contains(client)) return false;
  const QPoint sample = DeviceSample(client);
  return backing_.rect().contains(sample) && qAlpha(backing_.pixel(sample)) == 0;
}

void WindowWidget::RenderBacking(const QRegion& region) {
  QRegion area = region;
  if (!BackingFits()) {
    // Composed at device pixels: on a scaled desktop the picture is drawn
    // sharp, not stretched by the toolkit afterwards.
    const double ratio = Ratio();
    QImage fresh(DeviceSize(size(), ratio), QImage::Format_ARGB32_Premultiplied);
    fresh.setDevicePixelRatio(ratio);
    fresh.fill(has_key_ ? Qt::transparent : Qt::black);
    backing_ = fresh;
    opaque_ = QImage(backing_.size(), QImage::Format_Grayscale8);
    opaque_.fill(0);
    mask_stale_ = true;  // a window wholly see-through still needs its shape
    area = QRegion(rect());  // a new backing holds nothing yet
  }
  if (!window_ || backing_.isNull()) return;
  DrawOnBacking(area, [this](Painter& painter) { window_->OnPaint(painter); });
  if (has_key_) UpdateMask(area);
  AccessibleRepainted(this);
}

void WindowWidget::UpdateMask(const QRegion& region) {
  const double ratio = backing_.devicePixelRatio();
  bool changed = false;
  for (const QRect& logical : region) {
    const QRect r = ratio == 1.0 ? logical : ToQRect(DeviceArea(FromQRect(logical), ratio));
    QRect rr = r.intersected(backing_.rect());
    for (int y = rr.top(); y <= rr.bottom(); ++y) {
      auto* line = reinterpret_cast<std::uint32_t*>(backing_.scanLine(y)) + rr.left();
      changed = CutOutKey(line, opaque_.scanLine(y) + rr.left(), rr.width(), key_ & 0xFFFFFFu) || changed;
    }
  }
  if ((changed || mask_stale_) && !mask_pending_) {
    mask_stale_ = false;
    mask_pending_ = true;
    QTimer::singleShot(0, this, [this] { ApplyMask(); });
  }
}

void WindowWidget::ApplyMask() {
  mask_pending_ = false;
  if (!has_key_) return;
  if (opaque_.isNull()) {
    mask_stale_ = true;  // the first paint applies it
    return;
  }
  QRegion shape;
  std::vector<QRect> runs = OpaqueRuns();
  shape.setRects(runs.data(), static_cast<int>(runs.size()));
  // The window's own paint never covers its child controls, so the picture
  // cannot tell their pixels: they show wherever they are.
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->isWindow() && child->isVisible()) shape += child->geometry();
  }
  if (shape.isEmpty()) shape = QRegion(0, 0, 1, 1);  // an empty mask would mean no mask
  setMask(shape);
}

namespace {
// The opaque runs of row `y`, `w` pixels wide, by whether pixel x shows.
template <typename Shows>
void AppendRuns(std::vector<QRect>& runs, int y, int w, Shows shows) {
  int x = 0;
  while (x < w) {
    while (x < w && !shows(x)) ++x;
    int start = x;
    while (x < w && shows(x)) ++x;
    if (x > start) runs.emplace_back(start, y, x - start, 1);
  }
}
}  // namespace

std::vector<QRect> WindowWidget::OpaqueRuns() const {
  // Rows of opaque runs, in the banded order a region is built from, in
  // window pixels.
  std::vector<QRect> runs;
  if (backing_.devicePixelRatio() == 1.0) {
    for (int y = 0; y < opaque_.height(); ++y) {
      const uchar* src = opaque_.constScanLine(y);
      AppendRuns(runs, y, opaque_.width(), [src](int x) { return src[x] != 0; });
    }
    return runs;
  }
  // On a scaled desktop each window pixel is read at the middle of its
  // device pixels.
  const auto last = [](int v, int size) { return std::min(v, size - 1); };
  std::vector<int> column;
  for (int x = 0; x < width(); ++x) column.push_back(last(DeviceSample({x, 0}).x(), opaque_.width()));
  for (int y = 0; y < height(); ++y) {
    const uchar* src = opaque_.constScanLine(last(DeviceSample({0, y}).y(), opaque_.height()));
    AppendRuns(runs, y, width(), [&](int x) { return src[column[static_cast<std::size_t>(x)]] != 0; });
  }
  return runs;
}

void WindowWidget::RefreshMask() {
  if (!has_key_ || mask_pending_) return;
  mask_pending_ = true;
  QTimer::singleShot(0, this, [this] { ApplyMask(); });
}

void WindowWidget::paintEvent(QPaintEvent* event) {
  if (!showing_direct_) RenderBacking(event->region());
  QPainter p(this);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  const double ratio = backing_.devicePixelRatio();
  if (ratio == 1.0) {
    for (const QRect& r : event->region()) p.drawImage(r.topLeft(), backing_, r);
    return;
  }
  // Device pixel for device pixel: the painter's own scaling is undone, so
  // the toolkit copies the backing instead of stretching it.
  p.setWorldTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio));
  for (const QRect& r : event->region()) {
    // Every device pixel the logical rectangle touches, part or whole.
    const QRect device = QRect(QPoint(static_cast<int>(std::floor(r.left() * ratio)),
                                      static_cast<int>(std::floor(r.top() * ratio))),
                               QPoint(static_cast<int>(std::ceil((r.right() + 1) * ratio)) - 1,
                                      static_cast<int>(std::ceil((r.bottom() + 1) * ratio)) - 1))
                             .intersected(backing_.rect());
    p.drawImage(QRectF(device), backing_, QRectF(device));
  }
}

void WindowWidget::resizeEvent(QResizeEvent*) {
  update();
  ChildGeometryChanged();
  if (window_) {
    Busy busy(this);
    window_->OnSize(width(), height());
  }
}

int WindowWidget::HitTest(QMouseEvent* event) {
  if (!window_) return HTNOWHERE;
  return window_->OnNcHitTest(ScreenPixel(event));
}

void WindowWidget::mouseMoveEvent(QMouseEvent* event) {
  Busy busy(this);
  if (drag_ == Drag::Move || drag_ == Drag::Size) {
    if (!(event->buttons() & Qt::LeftButton)) {
      drag_ = Drag::None;
    } else {
      QPoint d = event->globalPosition().toPoint() - drag_start_global_;
      QRect g = drag_start_geometry_;
      if (drag_ == Drag::Move) {
        move(g.topLeft() + d);
      } else {
        int w = g.width() + ((drag_code_ == HTRIGHT || drag_code_ == HTBOTTOMRIGHT) ? d.x() : 0);
        int h = g.height() + ((drag_code_ == HTBOTTOM || drag_code_ == HTBOTTOMRIGHT) ? d.y() : 0);
        Place({pos(), QSize(std::max(w, 1), std::max(h, 1))});
      }
      return;
    }
  }
  // A window holding the capture gets every move, without a hit test.
  const bool captured = QWidget::mouseGrabber() == this;
  const POINT pos = ClientPixel(event->position());
  if (!captured && IsSeeThrough(ToQPoint(pos))) return;
  if ((captured || HitTest(event) == HTCLIENT) && window_) window_->OnMouseMove(pos);
}

void WindowWidget::mousePressEvent(QMouseEvent* event) {
  Busy busy(this);
  drag_ = Drag::None;
  const POINT pos = ClientPixel(event->position());
  if (IsSeeThrough(ToQPoint(pos))) {
    event->ignore();
    return;
  }
  int code = HitTest(event);
  if (event->button() != Qt::LeftButton || !window_) return;
  if (code == HTCLIENT) {
    window_->OnLButtonDown(pos);
    return;
  }
  drag_start_global_ = event->globalPosition().toPoint();
  drag_start_geometry_ = geometry();
  drag_code_ = code;
  QWindow* handle = windowHandle();
  if (code == HTCAPTION) {
    drag_ = (handle && handle->startSystemMove()) ? Drag::System : Drag::Move;
  } else if (code == HTRIGHT || code == HTBOTTOM || code == HTBOTTOMRIGHT) {
    // Sized by the window itself: the window manager would keep the fixed
    // size it was told.
    drag_ = Drag::Size;
  }
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event) {
  Busy busy(this);
  if (drag_ != Drag::None && event->button() == Qt::LeftButton) {
    drag_ = Drag::None;
    return;
  }
  const POINT pos = ClientPixel(event->position());
  // A window holding the capture gets the release wherever it happens.
  const bool captured = QWidget::mouseGrabber() == this;
  if (!captured && (!rect().contains(ToQPoint(pos)) || IsSeeThrough(ToQPoint(pos)))) return;
  if ((!captured && HitTest(event) != HTCLIENT) || !window_) return;
  if (event->button() == Qt::LeftButton) {
    window_->OnLButtonUp(pos);
  } else if (event->button() == Qt::RightButton) {
    window_->OnRButtonUp(pos);
  }
}

void WindowWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  Busy busy(this);
  drag_ = Drag::None;
  const POINT pos = ClientPixel(event->position());
  if (IsSeeThrough(ToQPoint(pos))) return;
  if (HitTest(event) != HTCLIENT || !window_) return;
  if (event->button() == Qt::LeftButton) window_->OnLButtonDblClk(pos);
}

bool WindowWidget::HandleDialogKey(QKeyEvent* event, bool childWantsReturn) {
  if (!window_) return false;
  Busy busy(this);
  UINT vk = VirtualKeyFromQt(event->key(), event->modifiers());
  const bool backward = (event->modifiers() & Qt::ShiftModifier) || event->key() == Qt::Key_Backtab;
  const bool taken = vk != 0 && WithKey(*event, [&] { return window_->OnKeyDown(vk); });
  if (taken) return true;
  // A window that keeps no focus of its own: Tab goes round its controls.
  if (vk == VK_TAB) return QWidget::focusNextPrevChild(!backward);
  if (vk == VK_RETURN && !childWantsReturn) {
    if (window_) window_->OnOK();
    return true;
  }
  if (vk == VK_ESCAPE) {
    if (window_) window_->OnCancel();
    return true;
  }
  return false;
}

void WindowWidget::keyPressEvent(QKeyEvent* event) {
  if (!HandleDialogKey(event, false)) event->ignore();
}

void WindowWidget::keyReleaseEvent(QKeyEvent* event) {
  event->ignore();
  if (!window_ || event->isAutoRepeat()) return;
  Busy busy(this);
  const UINT vk = VirtualKeyFromQt(event->key(), event->modifiers());
  if (vk != 0) WithKey(*event, [&] { window_->OnKeyUp(vk); return true; });
}

bool WindowWidget::WithKey(const QKeyEvent& event, const std::function<bool()>& handle) {
  window_->key_shift_ = (event.modifiers() & Qt::ShiftModifier) || event.key() == Qt::Key_Backtab;
  window_->key_ctrl_ = (event.modifiers() & Qt::ControlModifier) != 0;
  KeyEvent identified;
  const bool named = IdentifyKey(event, &identified);
  window_->key_place_ = named ? KeyIdentity{identified.vk, identified.extended} : KeyIdentity{};
  const bool taken = handle();
  // The handler may have ended the window.
  if (window_) {
    window_->key_shift_ = window_->key_ctrl_ = false;
    window_->key_place_ = {};
  }
  return taken;
}

bool WindowWidget::focusNextPrevChild(bool) { return false; }

void WindowWidget::closeEvent(QCloseEvent* event) {
  event->ignore();
  Busy busy(this);
  if (window_) window_->OnClose();
}

bool WindowWidget::StartTimer(UINT id, UINT ms) {
  StopTimer(id);
  int qt_id = startTimer(static_cast<int>(std::min<UINT>(ms, 0x7FFFFFFF)), Qt::PreciseTimer);
  if (qt_id == 0) return false;
  timers_.insert(id, qt_id);
  timer_ids_.insert(qt_id, id);
  return true;
}

bool WindowWidget::StopTimer(UINT id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return false;
  killTimer(it.value());
  timer_ids_.remove(it.value());
  timers_.erase(it);
  return true;
}

void WindowWidget::timerEvent(QTimerEvent* event) {
  auto it = timer_ids_.find(event->timerId());
  if (it == timer_ids_.end() || !window_) return;
  Busy busy(this);
  window_->OnTimer(it.value());
}

}  // namespace platform
