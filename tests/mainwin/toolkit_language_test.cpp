// The toolkit's own words in the program's language: the buttons of the
// boxes the main window asks with and a file dialog's Cancel, as the shown
// widgets carry them (the toolkit's translations, not the program's texts),
// after each turn of the language button; and where the translations are
// missing, the toolkit's English without a word about it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <ostream>
#include <string>

#include "app/core/language.h"
#include "platform/services/dialogs.h"
#include "platform/toolkit_language.h"
#include "tests/mainwin/main_fixture.h"

// A failing check shows a text as its text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace maintest {
namespace {

// A button's text as the user reads it: without the '&' of its mnemonic.
QString Shown(const QAbstractButton* button) { return button ? button->text().remove(QLatin1Char('&')) : QString(); }

// Runs `act` on the first shown top-level widget of type T, polled from the
// dialog's own loop while `open` runs; gives up after kGiveUpMs by
// rejecting every dialog, so that a failing test never hangs.
template <class T>
bool WhileOpen(const std::function<void()>& open, const std::function<void(T*)>& act) {
  constexpr int kPollMs = 10;
  constexpr int kGiveUpMs = 10000;
  bool seen = false;
  int waited = 0;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) {
        poll.stop();
        seen = true;
        act(t);
        return;
      }
    }
    if ((waited += kPollMs) < kGiveUpMs) return;
    poll.stop();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    }
  });
  poll.start(kPollMs);
  open();
  return seen;
}

class ToolkitLanguageTest : public MainWindowTest {
 protected:
  ToolkitLanguageTest() {
    // The boxes are the real ones, answered here as a user would.
    services.onMessageBox = [](const platform::MessageBoxRequest& request) {
      return platform::DesktopServices().MessageBox(request);
    };
  }
  ~ToolkitLanguageTest() override {
    UseLanguage(LANG_KOREAN);
    platform::SetToolkitTranslationsFolder("");
  }

  // The Yes and No of the box the exit button asks with, answered No.
  QStringList ExitBoxButtons() {
    QStringList texts;
    const bool shown = WhileOpen<QMessageBox>([&] { Click(ITEM_EXIT); }, [&](QMessageBox* box) {
      texts << Shown(box->button(QMessageBox::Yes)) << Shown(box->button(QMessageBox::No));
      box->button(QMessageBox::No)->click();
    });
    EXPECT_TRUE(shown) << "no box came";
    return texts;
  }

  // The Cancel of the dialog of type T that `open` opens, which it cancels.
  template <class T>
  static QString CancelOf(const std::function<void()>& open) {
    QString text;
    platform::ScopedServices real(platform::DesktopServices());
    const bool shown = WhileOpen<T>(open, [&](T* dialog) {
      if (auto* buttons = dialog->template findChild<QDialogButtonBox*>()) {
        text = Shown(buttons->button(QDialogButtonBox::Cancel));
      }
      dialog->reject();
    });
    EXPECT_TRUE(shown) << "no dialog came";
    return text;
  }
  // The profile's save dialog.
  static QString SaveDialogCancel() {
    platform::FileDialog save(false, u"pro", u"", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, u"pro(*.pro)|*.pro||");
    return CancelOf<QFileDialog>([&] { save.DoModal(); });
  }
  static QString ColourDialogCancel() {
    platform::ColorDialog colour(RGB(1, 2, 3), CC_RGBINIT);
    return CancelOf<QColorDialog>([&] { colour.DoModal(); });
  }
};

TEST_F(ToolkitLanguageTest, BoxesAndDialogsSpeakTheLanguageTheButtonTurnedTo) {
  const struct {
    const char* name;
    int clicks;  // on the language button, from Korean: English, Chinese, Korean
    QString yes, no, cancel;
  } cases[] = {
      {"Korean", 0, QStringLiteral("예"), QStringLiteral("아니요"), QStringLiteral("취소")},
      {"English", 1, QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel")},
      {"Chinese", 2, QStringLiteral("是"), QStringLiteral("否"), QStringLiteral("取消")},
      {"Korean again", 3, QStringLiteral("예"), QStringLiteral("아니요"), QStringLiteral("취소")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Start(1));
    UseLanguage(LANG_KOREAN);
    // A box in Korean first: its words are in place when the language turns.
    theAppData.m_bNotWritten = TRUE;
    const QStringList korean = ExitBoxButtons();
    ASSERT_EQ(korean.size(), 2);
    EXPECT_TRUE(korean[0].startsWith(QStringLiteral("예"))) << korean[0].toStdString();
    theAppData.m_bNotWritten = FALSE;
    for (int i = 0; i < c.clicks; ++i) Click(ITEM_LANGUAGE);

    // The save question as the window ends.
    const QStringList buttons = ExitBoxButtons();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_TRUE(buttons[0].startsWith(c.yes)) << buttons[0].toStdString();
    EXPECT_TRUE(buttons[1].startsWith(c.no)) << buttons[1].toStdString();
    EXPECT_TRUE(SaveDialogCancel().startsWith(c.cancel)) << SaveDialogCancel().toStdString();
    EXPECT_TRUE(ColourDialogCancel().startsWith(c.cancel)) << ColourDialogCancel().toStdString();
    dlg.reset();
    theAppData.m_hwi.__closeDev();
    system.Remove(keyboard);
  }
}

TEST_F(ToolkitLanguageTest, WithoutTheTranslationsTheToolkitsEnglishAndNothingSaid) {
  const QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  for (const char* language : {LANG_KOREAN, LANG_CHINESE}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(Start(1));
    // Korean in place first, from the toolkit's own folder: it must not stay
    // for a language whose translation is missing.
    platform::SetToolkitTranslationsFolder("");
    UseLanguage(LANG_ENGLISH);
    UseLanguage(LANG_KOREAN);
    theAppData.m_bNotWritten = TRUE;
    ASSERT_TRUE(ExitBoxButtons().value(0).startsWith(QStringLiteral("예")));
    theAppData.m_bNotWritten = FALSE;

    platform::SetToolkitTranslationsFolder(empty.path().toStdString());
    UseLanguage(language);
    EXPECT_EQ(ExitBoxButtons(), (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
    EXPECT_EQ(SaveDialogCancel(), QStringLiteral("Cancel"));
    dlg.reset();
    theAppData.m_hwi.__closeDev();
    system.Remove(keyboard);
  }
  // The boxes asked, and no other: none about the translations.
  EXPECT_EQ(services.MessageBoxes().size(), 4u);
}

TEST_F(ToolkitLanguageTest, AnEditsMenuSpeaksTheLanguageWithNoBoxBeforeIt) {
  ASSERT_TRUE(Start(1));
  UseLanguage(LANG_ENGLISH);
  UseLanguage(LANG_CHINESE);
  // The main window's info panel, its menu asked for from the keyboard.
  QPlainTextEdit* panel = nullptr;
  for (QWidget* w : QApplication::allWidgets()) {
    if (auto* edit = qobject_cast<QPlainTextEdit*>(w); edit && edit->isVisible()) panel = edit;
  }
  ASSERT_NE(panel, nullptr);
  QStringList entries;
  const bool shown = WhileOpen<QMenu>(
      [&] {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2), panel->viewport()->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(panel->viewport(), &event);
        t::PumpUntil([&] { return !entries.isEmpty(); }, 10000);
      },
      [&](QMenu* menu) {
        for (const QAction* action : menu->actions()) {
          if (!action->isSeparator()) entries << action->text().remove(QLatin1Char('&'));
        }
        menu->close();
      });
  ASSERT_TRUE(shown) << "no menu came";
  EXPECT_TRUE(entries.filter(QStringLiteral("复制")).size() == 1) << ::testing::PrintToString(entries);
  EXPECT_TRUE(entries.filter(QStringLiteral("Copy")).isEmpty()) << ::testing::PrintToString(entries);
}

}  // namespace
}  // namespace maintest
