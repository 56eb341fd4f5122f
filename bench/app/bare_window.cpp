// The toolkit's own floor for a first frame: a bare Qt Widgets program that
// opens one window of the given size, centred, and paints it with a line of
// text. Usage: korvane_bare_window <width> <height>
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <cstdlib>

namespace {

class BareWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("A bare window and its first frame"));
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  QApplication app(argc, argv);
  BareWindow window;
  window.setWindowFlags(Qt::FramelessWindowHint);
  const int width = std::atoi(argv[1]);
  const int height = std::atoi(argv[2]);
  const QSize screen = window.screen()->size();
  window.setGeometry((screen.width() - width) / 2, (screen.height() - height) / 2, width, height);
  window.show();
  return app.exec();
}
