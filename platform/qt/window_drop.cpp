// What arrives at a window from outside the program's own input: a file
// dropped on it, and whether anything of the program's is open over it.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <optional>

#include "platform/qt/draw_impl.h"
#include "platform/qt/registry.h"
#include "platform/qt/window_widget.h"

namespace platform {

namespace {

// The one local file a drag carries; nothing for several, for a web
// address or for anything that is no file.
std::optional<QString> OneLocalFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return std::nullopt;
  const QList<QUrl> urls = data->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
  const QString path = urls.front().toLocalFile();
  if (path.isEmpty()) return std::nullopt;
  return QFileInfo(path).absoluteFilePath();
}

// The pointer says whether the drop would be taken.
void Answer(QDropEvent* event) {
  if (OneLocalFile(event->mimeData())) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

}  // namespace

bool Window::HasNothingOver() const {
  if (!widget_) return false;
  const Window* innermost = InnermostModalWindow();
  if (innermost && innermost != this) return false;
  return !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
}

void Window::DragAcceptFiles(bool accept) {
  if (widget_) widget_->setAcceptDrops(accept);
}

void WindowWidget::dragEnterEvent(QDragEnterEvent* event) { Answer(event); }

void WindowWidget::dragMoveEvent(QDragMoveEvent* event) { Answer(event); }

void WindowWidget::dropEvent(QDropEvent* event) {
  const std::optional<QString> path = OneLocalFile(event->mimeData());
  if (!path || !window_) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  Busy busy(this);
  window_->OnDropFile(FromQString(*path));
}

}  // namespace platform
