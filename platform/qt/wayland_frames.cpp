#include "platform/qt/wayland_frames.h"

#ifdef KORVANE_WAYLAND
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QWindow>
#include <qpa/qplatformwindow.h>
#include <wayland-client.h>

#include "platform/qt/wayland_globals.h"
#endif

namespace platform {

#ifdef KORVANE_WAYLAND
namespace {

// Far longer than a frame of a busy compositor. A window the compositor does
// not draw (on another workspace) is answered only when drawn: it hides after
// this, where it painted in the last tenth of a second (after that the
// toolkit no longer counts it as shown, and it hides at once).
constexpr int kAnswerWaitMs = 500;

// Counts the window's update requests and keeps them from the window: a
// paint now would ask for a frame again.
class UpdateRequests : public QObject {
 public:
  int seen = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::UpdateRequest) return false;
    ++seen;
    return true;
  }
};

}  // namespace

void AwaitFrameAnswer(QWidget* widget) {
  if (!widget || !widget->isWindow()) return;
  wl_display* display = WaylandGlobals::Display();
  QWindow* window = widget->windowHandle();
  if (!display || !window || !window->isExposed()) return;
  // The toolkit delivers an update request by calls queued to its platform
  // window: at once where no frame is pending, else once the compositor
  // answered it. Only those calls are run here, no event loop, so nothing
  // else of the program runs in between.
  const QPointer<QObject> platformWindow = dynamic_cast<QObject*>(window->handle());
  if (!platformWindow) return;
  // Those calls may hand the toolkit input it had waiting, whose handler
  // could end the window meanwhile.
  const QPointer<QWindow> watched = window;
  UpdateRequests requests;
  window->installEventFilter(&requests);
  window->requestUpdate();
  const QDeadlineTimer deadline(kAnswerWaitMs);
  for (int asked = 1; watched && platformWindow;) {
    // The last paint is still in the connection's buffer while the event
    // loop does not run: the compositor answers only what it got.
    wl_display_flush(display);
    QCoreApplication::sendPostedEvents(platformWindow, QEvent::MetaCall);
    if (!watched) return;
    // The first may come from an answer to an earlier frame that was queued
    // before the last paint asked for another: the second, asked after it,
    // comes only with no frame pending.
    if (requests.seen == asked && asked < 2) {
      window->requestUpdate();
      ++asked;
      continue;
    }
    if (requests.seen >= 2 || deadline.hasExpired()) break;
    QThread::msleep(1);
  }
  if (watched) window->removeEventFilter(&requests);
}

#else

void AwaitFrameAnswer(QWidget*) {}

#endif

}  // namespace platform
