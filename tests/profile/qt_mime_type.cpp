// Prints, one line for each file named, the type Qt's QMimeDatabase finds
// for it, as a Qt program's file dialog or file manager would; the profile
// type tests run it with a MIME database of their own.
#include <QCoreApplication>
#include <QMimeDatabase>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QMimeDatabase database;
  for (int i = 1; i < argc; ++i) {
    const QString type = database.mimeTypeForFile(QString::fromLocal8Bit(argv[i])).name();
    std::printf("%s\n", type.toUtf8().constData());
  }
  return 0;
}
