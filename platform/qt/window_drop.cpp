// What arrives at a window from outside the program's own input: a file
// dropped on it, and whether anything of the program's is open over it.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/core/codepage.h"
#include "platform/qt/draw_impl.h"
#include "platform/qt/registry.h"
#include "platform/qt/window_widget.h"

namespace platform {

namespace {

// The one regular file (or a link to one) a drag carries, as its path's
// bytes; nothing for several, for a web address, a folder or anything else
// that is no regular file.
std::optional<std::string> OneLocalFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return std::nullopt;
  const QList<QUrl> urls = data->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile() || !urls.front().host().isEmpty()) return std::nullopt;
  // The bytes the address escapes, not their reading as UTF-8, which would
  // name another file where they are none.
  const QByteArray escaped = urls.front().path(QUrl::FullyEncoded).toLatin1();
  const std::string path = QByteArray::fromPercentEncoding(escaped).toStdString();
  struct stat st {};
  if (path.empty() || path.front() != '/' || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return std::nullopt;
  }
  return path;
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
  const std::optional<std::string> path = OneLocalFile(event->mimeData());
  if (!path || !window_) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  Busy busy(this);
  window_->OnDropFile(PathToWide(*path));
}

}  // namespace platform
