// Opening a file with the desktop's handler, through the toolkit's URL
// opener as the program runs it on an X server (the offscreen platform opens
// nothing): an Xvfb of the test's own, never the caller's display; skipped
// where none can start. The test program holds this test alone, as its
// application must run on that server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <cstdlib>
#include <memory>

#include "platform/services/qt/qt_services.h"
#include "platform/services/shell.h"
#include "tests/platform/own_x_server.h"

namespace {

class X11OpenTest : public ::testing::Test {
 protected:
  // Before the application is made: on an X server of its own, with no
  // desktop named, so that only what is on PATH can open a file.
  static void SetUpTestSuite() {
    if (!x11test::UseOwnXServer()) return;
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("XDG_CURRENT_DESKTOP");
    unsetenv("DESKTOP_SESSION");
    unsetenv("KDE_FULL_SESSION");
    unsetenv("GNOME_DESKTOP_SESSION_ID");
    static int argc = 1;
    static char name[] = "platform_services_x11_tests";
    static char* argv[] = {name, nullptr};
    application_ = std::make_unique<QApplication>(argc, argv);
  }
  // The application leaves the server before the server goes.
  static void TearDownTestSuite() { application_.reset(); }
  void SetUp() override {
    if (!application_) GTEST_SKIP() << "no Xvfb";
    platform::SetServices(&services_);
  }
  void TearDown() override { platform::SetServices(nullptr); }

  static inline std::unique_ptr<QApplication> application_;
  platform::qt::QtServices services_;
};

// A file goes to the desktop's opener (xdg-open) as its file URL, a space
// and Hangul in its path encoded; with no opener to start, the open fails.
// The opener here is a stand-in on PATH that writes down what it was given.
TEST_F(X11OpenTest, AFileGoesToTheDesktopsOpenerAsItsUrl) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString page = dir.filePath(QStringLiteral("설명서 폴더/index.html"));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(page).path()));
  QFile pageFile(page);
  ASSERT_TRUE(pageFile.open(QIODevice::WriteOnly));
  pageFile.close();
  const QByteArray savedPath = qgetenv("PATH");
  const QString bin = dir.filePath(QStringLiteral("bin"));
  ASSERT_TRUE(QDir().mkpath(bin));
  qputenv("PATH", bin.toUtf8());
  EXPECT_FALSE(platform::ShellOpen(page.toStdU16String())) << "no opener on PATH";

  const QString asked = dir.filePath(QStringLiteral("asked"));
  QFile opener(bin + QStringLiteral("/xdg-open"));
  ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
  opener.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" >\"%1.part\" && /bin/mv \"%1.part\" \"%1\"\n")
                   .arg(asked)
                   .toUtf8());
  opener.close();
  opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const bool opened = platform::ShellOpen(page.toStdU16String());
  qputenv("PATH", savedPath);
  ASSERT_TRUE(opened);
  QElapsedTimer waited;
  waited.start();
  while (!QFileInfo::exists(asked) && waited.elapsed() < 10000) QThread::msleep(10);
  QFile answer(asked);
  ASSERT_TRUE(answer.open(QIODevice::ReadOnly)) << "the opener was never started";
  const QString url = QString::fromUtf8(answer.readAll());
  EXPECT_EQ(url.toStdString(), QUrl::fromLocalFile(page).toString(QUrl::FullyEncoded).toStdString());
  EXPECT_EQ(QUrl(url).toLocalFile().toStdString(), page.toStdString());
}

}  // namespace
