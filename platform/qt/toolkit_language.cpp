#include "platform/toolkit_language.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTranslator>
#include <memory>

namespace platform {

namespace {

// The translation wanted and the one in place. While they differ, it watches
// the application's events for an edit's menu, the one toolkit text that
// comes up without the platform opening it.
class ToolkitWords : public QObject {
 public:
  explicit ToolkitWords(QObject* application) : QObject(application) {}

  void Want(const QString& locale) {
    if (locale == wanted_) return;
    wanted_ = locale;
    MarkPending();
  }
  void SetFolder(const QString& folder) {
    folder_ = folder;
    MarkPending();
  }

  void LoadNow() {
    if (!pending_) return;
    pending_ = false;
    QCoreApplication::instance()->removeEventFilter(this);
    if (translator_) QCoreApplication::removeTranslator(translator_.get());
    translator_.reset();
    if (wanted_.isEmpty()) return;
    auto translator = std::make_unique<QTranslator>();
    const QString folder = folder_.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder_;
    // None for this language: the toolkit's English stays.
    if (!translator->load(QStringLiteral("qtbase_") + wanted_, folder)) return;
    QCoreApplication::installTranslator(translator.get());
    translator_ = std::move(translator);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ContextMenu) LoadNow();
    return false;
  }

 private:
  void MarkPending() {
    if (pending_) return;
    pending_ = true;
    QCoreApplication::instance()->installEventFilter(this);
  }

  QString wanted_;  // empty: the toolkit's English
  QString folder_;  // empty: the toolkit's own
  bool pending_ = false;
  std::unique_ptr<QTranslator> translator_;
};

// Goes with the application object.
QPointer<ToolkitWords> g_words;

ToolkitWords* Words() {
  if (!g_words && QCoreApplication::instance()) g_words = new ToolkitWords(QCoreApplication::instance());
  return g_words.data();
}

}  // namespace

void SetToolkitLanguage(const std::string& locale) {
  if (ToolkitWords* words = Words()) words->Want(QString::fromStdString(locale));
}

void LoadToolkitLanguage() {
  if (ToolkitWords* words = Words()) words->LoadNow();
}

void SetToolkitTranslationsFolder(const std::string& folder) {
  if (ToolkitWords* words = Words()) words->SetFolder(QString::fromStdString(folder));
}

}  // namespace platform
