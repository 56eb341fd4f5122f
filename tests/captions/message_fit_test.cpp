// The message texts that name system paths, in the program's message box:
// on Qt's offscreen screen (800 pixels wide, narrower than a desktop) and
// again on a 1920 x 1080 one (the tests ending in .FullHd), each language's
// text is shown by the platform's box and judged as the box lays it out:
// the box lies on the screen, and its label holds every line whole, no line
// breaking inside a word (tests/platform/whole_words.h) and none cut off at
// the bottom. A command for the user to type ("sudo ...") is never broken
// over two lines, not even where a path may break: typed from the screen it
// would be two commands. Where the screen holds it, it shows whole without
// scrolling.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>

#include <string>
#include <vector>

#include "app/core/keyboard_access.h"
#include "app/core/manual.h"
#include "platform/services/dialogs.h"
#include "platform/services/qt/qt_services.h"
#include "tests/platform/whole_words.h"

namespace {

std::u16string Wide(const QString& text) { return text.toStdU16String(); }

bool IsCommand(const QString& paragraph) { return paragraph.startsWith(QStringLiteral("sudo ")); }

// What is wrong with how the shown box shows its commands, apart from its
// label's text; empty when nothing.
std::string JudgeCommands(QMessageBox* box, const QStringList& commands, const QStringList& inLabel) {
  QStringList shown = inLabel;
  if (auto* field = box->findChild<QPlainTextEdit*>(QStringLiteral("korvane_msgbox_commands"))) {
    if (field->lineWrapMode() != QPlainTextEdit::NoWrap) return "the commands' field wraps";
    if (field->verticalScrollBar()->maximum() > 0) return "commands cut off at the bottom of their field";
    // A screen a desktop has holds the longest command whole.
    if (box->screen()->availableGeometry().width() >= 1920 && field->horizontalScrollBar()->maximum() > 0) {
      return "the commands' field needs scrolling on a screen wide enough for them";
    }
    shown += field->toPlainText().split(QLatin1Char('\n'));
  }
  for (const QString& command : commands) {
    if (!shown.contains(command)) return "a command is not shown on one line: \"" + command.toStdString() + "\"";
  }
  return {};
}

// What is wrong with the shown box's layout of its text; empty when nothing.
std::string JudgeBox(QMessageBox* box, const QStringList& commands) {
  const QRect screen = box->screen()->availableGeometry();
  if (!screen.contains(box->frameGeometry())) return "the box is off the screen";
  auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (!label) return "no label";
  QStringList wholeInLabel;
  const QRect area = label->contentsRect();
  // The label's own wrapping, with a word too long for a line cut where it
  // must be, which is what the judge looks for.
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  qreal height = 0;
  for (const QString& paragraph : label->text().split(QLatin1Char('\n'))) {
    const std::u16string text = Wide(paragraph);
    QTextLayout layout(paragraph, label->font());
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++lines) {
      line.setLineWidth(area.width());
      height += line.height();
      if (lines > 0 && IsCommand(paragraph)) {
        return "a command breaks over two lines: \"" + paragraph.left(line.textStart()).toStdString() + "|" +
               paragraph.mid(line.textStart()).toStdString() + "\"";
      }
      if (wordtest::CutsAWord(text, static_cast<std::size_t>(line.textStart()))) {
        return "a line breaks inside a word: \"" + paragraph.left(line.textStart()).toStdString() + "|" +
               paragraph.mid(line.textStart()).toStdString() + "\"";
      }
    }
    layout.endLayout();
    wholeInLabel += paragraph;
  }
  if (height > area.height() + 1) return "lines cut off at the bottom";
  return JudgeCommands(box, commands, wholeInLabel);
}

class MessageFit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "message_fit_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  void SetUp() override { platform::SetServices(&services_); }
  void TearDown() override { platform::SetServices(nullptr); }

  // Shows the text in the platform's box, its last `commandLines` lines
  // given as commands, and judges the box once it shows.
  std::string Judge(const std::u16string& text, int commandLines = 0) {
    QStringList commands;
    for (const QString& paragraph : QString::fromStdU16String(text).split(QLatin1Char('\n'))) {
      if (IsCommand(paragraph)) commands += paragraph;
    }
    std::string verdict = "the box never showed";
    QTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
          timer.stop();
          verdict = JudgeBox(box, commands);
          box->button(QMessageBox::Ok)->click();
          return;
        }
      }
      if (++ticks > 500) {
        timer.stop();
        for (QWidget* w : QApplication::topLevelWidgets()) {
          if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        }
      }
    });
    timer.start(10);
    platform::MessageBox(nullptr, text, u"Korvane", MB_OK, commandLines);
    return verdict;
  }

  platform::qt::QtServices services_;
};

// The judge itself: a word wider than the screen lets no box hold it whole.
TEST_F(MessageFit, TheJudgeFindsAWordTooLongForTheBox) {
  EXPECT_NE(Judge(u"Run " + std::u16string(160, u'x') + u" now."), "");
}

// The judge itself: a command left in the text, long enough to be wrapped,
// breaks over two lines; given as commands, the same fits.
TEST_F(MessageFit, TheJudgeFindsACommandBrokenOverTwoLines) {
  const std::u16string text =
      u"Copy the rule:\nsudo cp ~/src/korvane-keyboard-configuration/build/release/lib/udev/rules.d/"
      u"70-korvane.rules /etc/udev/rules.d/";
  EXPECT_NE(Judge(text), "");
  EXPECT_EQ(Judge(text, 1), "");
}

// Denied in each language, the rule in place and to be copied from the
// places an install or a build puts it (the home folder written as "~"),
// and in use.
TEST_F(MessageFit, TheKeyboardAccessTextsFitTheBoxWithNoWordBroken) {
  const std::string home = "/home/someone-with-a-long-login";
  const std::vector<KeyboardRuleState> states = {
      {true, "/usr/lib/udev/rules.d/70-korvane.rules"},
      {false, "/usr/local/lib/udev/rules.d/70-korvane.rules"},
      {false, "/opt/korvane-keyboard-configuration/lib/udev/rules.d/70-korvane.rules"},
      {false, home + "/src/korvane-keyboard-configuration/build/release/lib/udev/rules.d/70-korvane.rules"},
      {false, home + "/.local/lib/udev/rules.d/70-korvane.rules"},
  };
  for (const char* language : {"KOREA", "zh-CN", "en-US"}) {
    for (const KeyboardRuleState& state : states) {
      const std::u16string text = KeyboardDeniedText(language, "/dev/hidraw17", state, home);
      // As the main window shows it.
      EXPECT_EQ(Judge(text, KeyboardCommandLines(text)), "")
          << language << ", rule " << state.rule << (state.inUdevFolder ? " in place" : " to copy");
    }
    EXPECT_EQ(Judge(KeyboardInUseText(language)), "") << language << ", in use";
  }
}

// The help button's texts, with the manual where a package, an install
// under a prefix and a build folder in a long home folder keep it, each in
// the page of the box's language (the one the button shows).
TEST_F(MessageFit, TheManualTextsFitTheBoxWithNoWordBroken) {
  const std::vector<std::string> folders = {
      "/usr/share/doc/korvane/manual/",
      "/home/someone-with-a-long-login/.local/share/doc/korvane/manual/",
      "/home/someone-with-a-long-login/src/korvane-keyboard-configuration/build/release/share/doc/korvane/"
      "manual/",
  };
  for (const char* language : {"KOREA", "zh-CN", "en-US"}) {
    for (const std::string& folder : folders) {
      const std::string path = folder + ManualEditionOf(language).page;
      EXPECT_EQ(Judge(ManualMissingText(language, path)), "") << language << ", missing " << path;
      EXPECT_EQ(Judge(ManualNotShownText(language, path)), "") << language << ", not shown " << path;
    }
  }
}

}  // namespace
