#include "platform/edit.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fonts.h"
#include "platform/line_breaks.h"
#include "platform/qt/draw_impl.h"
#include "platform/qt/registry.h"
#include "platform/qt/window_widget.h"

namespace platform {
namespace {

// A style without text cursor, for controls whose caret stays hidden.
class NoCaretStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_TextCursorWidth) return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

// Room QLineEdit keeps between its contents rectangle and the text, left
// and right (its own fixed margin).
constexpr int kLineEditTextMargin = 2;

// Height of `text` laid out as the multi-line control lays out its blocks
// (leading included, as its document layout does), and its widest line.
QSizeF MultiLineExtent(const QString& text, const QFont& font, QTextOption option, qreal wrapWidth) {
  qreal height = 0, width = 0;
  for (const QString& block : text.split(QChar('\n'))) {
    QTextLayout layout(block, font);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLeadingIncluded(true);
      if (option.wrapMode() != QTextOption::NoWrap) line.setLineWidth(wrapWidth);
    }
    layout.endLayout();
    // A line is measured once the layout has finished it.
    for (int i = 0; i < layout.lineCount(); ++i) {
      height += layout.lineAt(i).height();
      width = std::max(width, layout.lineAt(i).naturalTextWidth());
    }
  }
  return {width, height};
}

// A break of no width, put into the text of a read-only panel where a line
// may break by platform::MayBreakBefore, so that the control's own word
// wrap keeps Latin pieces whole ("Previous|Track") and breaks them apart
// only there; Korean it wraps at spaces, Chinese between characters.
constexpr QChar kBreakMark(0x200B);

QString WithBreakMarks(const QString& text) {
  const std::u16string_view view(reinterpret_cast<const char16_t*>(text.utf16()),
                                 static_cast<std::size_t>(text.size()));
  // At spaces and line ends the control breaks by itself.
  const auto plain = [](char16_t c) { return c != u' ' && c != u'\n'; };
  QString out;
  out.reserve(text.size() + text.size() / 4);
  for (std::size_t i = 0; i < view.size(); ++i) {
    if (i > 0 && plain(view[i - 1]) && plain(view[i]) && MayBreakBefore(view, i)) out += kBreakMark;
    out += QChar(view[i]);
  }
  return out;
}

// A multi-line control whose copies leave its break marks behind.
class MultiLineEdit : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  QMimeData* createMimeDataFromSelection() const override {
    QString text = textCursor().selectedText();
    if (!text.contains(kBreakMark)) return QPlainTextEdit::createMimeDataFromSelection();
    text.remove(kBreakMark);
    text.replace(QChar::ParagraphSeparator, QChar('\n'));
    auto* data = new QMimeData;
    data->setText(text);
    return data;
  }
};

// The rows `text` takes in blocks laid out with `option` at `wrapWidth`,
// each block from the start of a row.
QStringList LaidOutRows(const QString& text, const QFont& font, const QTextOption& option, qreal wrapWidth) {
  QStringList rows;
  for (const QString& block : text.split(QChar('\n'))) {
    QTextLayout layout(block, font);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      if (option.wrapMode() != QTextOption::NoWrap) line.setLineWidth(wrapWidth);
      rows << block.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
  }
  return rows;
}

}  // namespace

struct Edit::Impl : public QObject {
  QPointer<QWidget> widget;
  QLineEdit* line = nullptr;        // valid while widget is
  QPlainTextEdit* multi = nullptr;  // valid while widget is
  UINT style = 0;
  bool setting_text = false;
  bool caret_hidden = false;
  int font_index = -1;
  std::unique_ptr<NoCaretStyle> no_caret;
  std::function<void()> on_change, on_set_focus, on_kill_focus;

  bool alive() const { return !widget.isNull(); }

  bool eventFilter(QObject* obj, QEvent* event) override {
    if (!alive() || obj != widget.data()) return false;
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::Move:
      case QEvent::Resize:
        if (auto* host = dynamic_cast<WindowWidget*>(widget->parentWidget())) host->RefreshMask();
        break;
      case QEvent::FocusIn:
        ApplyCaret();
        if (on_set_focus) on_set_focus();
        break;
      case QEvent::FocusOut:
        if (on_kill_focus) on_kill_focus();
        break;
      case QEvent::KeyPress: {
        // The dialog sees keys first, as with a dialog's own key handling.
        auto* parent = dynamic_cast<WindowWidget*>(widget->window());
        bool wants_return = (style & ES_MULTILINE) && (style & ES_WANTRETURN) && !(style & ES_READONLY);
        if (parent && parent->HandleDialogKey(static_cast<QKeyEvent*>(event), wants_return)) return true;
        break;
      }
      default:
        break;
    }
    return false;
  }

  void ApplyCaret() {
    if (!alive()) return;
    if (multi) {
      multi->setCursorWidth(caret_hidden ? 0 : 1);
    } else if (line) {
      if (caret_hidden) {
        if (!no_caret) no_caret = std::make_unique<NoCaretStyle>();
        line->setStyle(no_caret.get());
      } else {
        line->setStyle(nullptr);
      }
    }
  }

  void Changed() {
    if (setting_text && multi) return;
    if (on_change) on_change();
  }

  // A read-only multi-line control that wraps keeps Latin pieces whole:
  // its text carries break marks, and its word wrap never splits a word.
  bool KeepsPiecesWhole() const {
    return multi && (style & ES_READONLY) && multi->lineWrapMode() != QPlainTextEdit::NoWrap;
  }

  // The text as the control holds it: with break marks where it keeps
  // pieces whole.
  QString Held(const QString& text) const { return KeepsPiecesWhole() ? WithBreakMarks(text) : text; }

  // The wrap the multi-line control lays its text out with.
  QTextOption MultiLineOption() const {
    QTextOption option = multi->document()->defaultTextOption();
    if (multi->lineWrapMode() == QPlainTextEdit::NoWrap) option.setWrapMode(QTextOption::NoWrap);
    return option;
  }

  // The rows the multi-line control shows its text in, break marks left out.
  QStringList ShownRows() const {
    const qreal margin = multi->document()->documentMargin();
    const qreal width = multi->viewport()->width() - 2 * margin;
    QStringList rows = LaidOutRows(multi->toPlainText(), multi->font(), MultiLineOption(), width);
    for (QString& row : rows) row.remove(kBreakMark);
    return rows;
  }

  // Where position `at` of the text, break marks not counted, lies in the
  // text the multi-line control holds.
  int HeldPosition(int at) const {
    if (!KeepsPiecesWhole()) return at;
    const QString held = multi->toPlainText();
    int shown = 0;
    for (qsizetype i = 0; i < held.size(); ++i) {
      if (shown == at) return static_cast<int>(i);
      if (held[i] != kBreakMark) ++shown;
    }
    return static_cast<int>(held.size());
  }

  // A read-only multi-line control takes new text only where it differs
  // from the text it holds: the lines before and after keep their layout,
  // and only the changed ones are laid out again (the main window's
  // information panel changes its last few lines on each Tab). There is
  // nothing to undo.
  void ReplaceChanged(const QString& text) {
    QTextDocument* doc = multi->document();
    QString want = text;
    want.replace(QChar('\n'), QChar::ParagraphSeparator);  // a block's end counts one position
    const QString was = doc->toRawText();
    const qsizetype most = std::min(was.size(), want.size());
    qsizetype front = 0;
    while (front < most && was[front] == want[front]) ++front;
    qsizetype back = 0;
    while (back < most - front && was[was.size() - 1 - back] == want[want.size() - 1 - back]) ++back;
    if (front == was.size() && front == want.size()) return;
    // The toolkit repaints the whole view for any change of its text. With
    // as many lines as before and each changed one as tall, in as many rows
    // (and as wide as the view, lines wrapping at its width), only the lines
    // changed are repainted; else the whole view is, as the toolkit does.
    // Rows are counted apart from heights: a row of a taller fallback font
    // can stand as high as two of the view's, and the toolkit scrolls by rows.
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    const int firstLine = doc->findBlock(static_cast<int>(front)).blockNumber();
    const int lastLine = doc->findBlock(static_cast<int>(was.size() - back)).blockNumber();
    const bool linesKept = multi->lineWrapMode() != QPlainTextEdit::NoWrap &&
                           was.count(QChar::ParagraphSeparator) == want.count(QChar::ParagraphSeparator);
    const auto sizes = [&] {
      std::vector<std::pair<qreal, int>> h;
      for (int line = firstLine; line <= lastLine; ++line) {
        const QTextBlock block = doc->findBlockByNumber(line);
        const qreal height = layout->blockBoundingRect(block).height();  // lays the block out, rows and all
        h.emplace_back(height, block.lineCount());
      }
      return h;
    };
    const auto before = linesKept ? sizes() : std::vector<std::pair<qreal, int>>();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    if (linesKept) layout->blockSignals(true);
    // One edit: laid out once, when shown, and not for the cursor's moves.
    cursor.beginEditBlock();
    cursor.setPosition(static_cast<int>(front));
    cursor.setPosition(static_cast<int>(was.size() - back), QTextCursor::KeepAnchor);
    cursor.insertText(text.mid(front, want.size() - front - back));
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(undo);
    // Rows come or go: the view starts again from the top, as when the
    // toolkit is given the whole text (the toolkit scrolls by rows, and a
    // view kept at its row would stand elsewhere), then follows the text's
    // end where the panel does.
    QScrollBar* rows = multi->verticalScrollBar();
    if (!linesKept) {
      rows->setValue(0);
      return;
    }
    layout->blockSignals(false);
    if (sizes() != before) {
      // Its scroll bar follows the new size, as after any change it tells.
      emit layout->documentSizeChanged(layout->documentSize());
      rows->setValue(0);
      multi->viewport()->update();
      return;
    }
    QTextCursor first(doc->findBlockByNumber(firstLine));
    QTextCursor last(doc->findBlockByNumber(lastLine));
    last.movePosition(QTextCursor::EndOfBlock);
    const int top = multi->cursorRect(first).top();
    const int bottom = multi->cursorRect(last).bottom();
    multi->viewport()->update(QRect(0, top, multi->viewport()->width(), bottom - top + 1));
  }

  void ApplyWrap() {
    if (!multi) return;
    multi->setWordWrapMode(KeepsPiecesWhole() ? QTextOption::WordWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
  }
};

Edit::Edit() : d_(std::make_unique<Impl>()) {}

Edit::~Edit() {
  if (d_->alive()) {
    d_->widget->removeEventFilter(d_.get());
    if (d_->line) d_->line->setStyle(nullptr);
    QObject::disconnect(d_->widget, nullptr, d_.get(), nullptr);
    delete d_->widget.data();
  }
}

bool Edit::Create(Window& parent, UINT style, const RECT& rect, const std::u16string& accessibleName) {
  WindowWidget* host = WindowAccess::Widget(parent);
  if (!host || d_->alive()) return false;
  d_->style = style;
  QWidget* w = nullptr;
  if (style & ES_MULTILINE) {
    auto* m = new MultiLineEdit(host);
    m->setFrameShape(QFrame::NoFrame);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setLineWrapMode((style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    m->document()->setDocumentMargin(1);
    QTextOption option = m->document()->defaultTextOption();
    option.setAlignment((style & ES_CENTER) ? Qt::AlignHCenter : (style & ES_RIGHT) ? Qt::AlignRight : Qt::AlignLeft);
    m->document()->setDefaultTextOption(option);
    m->setReadOnly(style & ES_READONLY);
    d_->multi = m;
    d_->ApplyWrap();
    m->setTabChangesFocus(true);
    QObject::connect(m, &QPlainTextEdit::textChanged, d_.get(), [impl = d_.get()] { impl->Changed(); });
    w = m;
  } else {
    auto* l = new QLineEdit(host);
    l->setFrame(false);
    l->setAlignment((style & ES_CENTER) ? Qt::AlignHCenter : (style & ES_RIGHT) ? Qt::AlignRight : Qt::AlignLeft);
    l->setReadOnly(style & ES_READONLY);
    if (style & ES_NUMBER) {
      l->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), l));
    }
    QObject::connect(l, &QLineEdit::textChanged, d_.get(), [impl = d_.get()] { impl->Changed(); });
    d_->line = l;
    w = l;
  }
  d_->widget = w;
  w->setAutoFillBackground(true);
  if (style & ES_NOTABSTOP) w->setFocusPolicy(Qt::ClickFocus);
  w->installEventFilter(d_.get());
  w->setGeometry(ToQRect(rect));
  w->setAccessibleName(ToQString(accessibleName));
  w->show();
  return true;
}

bool Edit::IsCreated() const { return d_->alive(); }

void Edit::SetAccessibleName(const std::u16string& name) {
  if (!d_->alive()) return;
  const QString text = ToQString(name);
  // The toolkit tells a screen reader of every change: only a real one.
  if (d_->widget->accessibleName() != text) d_->widget->setAccessibleName(text);
}

std::u16string Edit::GetAccessibleName() const {
  return d_->alive() ? FromQString(d_->widget->accessibleName()) : std::u16string();
}

void Edit::MoveWindow(const RECT& rect) {
  if (d_->alive()) d_->widget->setGeometry(ToQRect(rect));
}

RECT Edit::GetRect() const {
  if (!d_->alive()) return {};
  QRect g = d_->widget->geometry();
  return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void Edit::SetFont(int fontIndex) {
  if (!d_->alive()) return;
  d_->widget->setFont(FontAt(fontIndex));
  d_->font_index = ClampFontIndex(fontIndex);
}

int Edit::GetFont() const { return d_->font_index; }

bool Edit::ShowsWhole(const std::u16string& text, int fontIndex) const {
  if (!d_->alive()) return false;
  const QFont& font = FontAt(fontIndex);
  QString s = ToQString(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QRect area = d_->widget->contentsRect();
  if (d_->multi) {
    const qreal margin = d_->multi->document()->documentMargin();
    const qreal width = area.width() - 2 * margin;
    const QSizeF need = MultiLineExtent(d_->Held(s), font, d_->MultiLineOption(), width);
    return need.width() <= width && need.height() <= area.height() - 2 * margin;
  }
  // One line: as wide as the control holds it, and the font's whole line
  // (ascent to descent, whatever this text inks) as high, so that every
  // text that fits by width shows in the same font.
  const QFontMetrics metrics(font);
  return metrics.horizontalAdvance(s) <= area.width() - 2 * kLineEditTextMargin && metrics.height() <= area.height();
}

int Edit::FittingFont(std::span<const std::u16string> texts, int fontIndex) const {
  return LargestFittingFont(fontIndex, [&](int index) {
    return std::all_of(texts.begin(), texts.end(), [&](const std::u16string& t) { return ShowsWhole(t, index); });
  });
}

void Edit::SetColors(COLORREF text, COLORREF background) {
  if (!d_->alive()) return;
  QPalette pal = d_->widget->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    pal.setColor(group, QPalette::Text, ToQColor(text));
    pal.setColor(group, QPalette::Base, ToQColor(background));
    pal.setColor(group, QPalette::Window, ToQColor(background));
  }
  d_->widget->setPalette(pal);
}

void Edit::SetReadOnly(bool readOnly) {
  if (!d_->alive()) return;
  const bool keptWhole = d_->KeepsPiecesWhole();
  const std::u16string text = GetText();
  d_->style = readOnly ? (d_->style | ES_READONLY) : (d_->style & ~ES_READONLY);
  if (d_->multi) d_->multi->setReadOnly(readOnly);
  if (d_->KeepsPiecesWhole() != keptWhole) {
    // The break marks go with the read-only wrap: typed text carries none.
    d_->ApplyWrap();
    SetText(text);
  }
  if (d_->line) d_->line->setReadOnly(readOnly);
}

void Edit::Show(bool visible) {
  if (d_->alive()) d_->widget->setVisible(visible);
}

bool Edit::IsVisible() const { return d_->alive() && d_->widget->isVisible(); }

void Edit::EnableWindow(bool enable) {
  if (d_->alive()) d_->widget->setEnabled(enable);
}

bool Edit::IsWindowEnabled() const { return d_->alive() && d_->widget->isEnabled(); }

void Edit::SetText(const std::u16string& text) {
  if (!d_->alive()) return;
  QString s = ToQString(text);
  d_->setting_text = true;
  if (d_->multi) {
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (d_->style & ES_READONLY) {
      d_->ReplaceChanged(d_->Held(s));
    } else {
      d_->multi->setPlainText(d_->Held(s));
    }
    if (d_->style & ES_AUTOVSCROLL) d_->multi->moveCursor(QTextCursor::End);
  } else if (d_->line) {
    d_->line->setText(s);
  }
  d_->setting_text = false;
}

std::u16string Edit::GetText() const {
  if (!d_->alive()) return {};
  QString s;
  if (d_->multi) {
    s = d_->multi->toPlainText();
    if (d_->KeepsPiecesWhole()) s.remove(kBreakMark);
    s.replace(QChar('\n'), QStringLiteral("\r\n"));
  } else if (d_->line) {
    s = d_->line->text();
  }
  return FromQString(s);
}

int Edit::GetLineCount() const {
  if (!d_->alive()) return 0;
  if (!d_->multi) return 1;
  return static_cast<int>(d_->ShownRows().size());
}

std::u16string Edit::GetLine(int index) const {
  if (!d_->alive()) return {};
  if (!d_->multi) return index == 0 ? FromQString(d_->line->text()) : std::u16string();
  const QStringList rows = d_->ShownRows();
  return index >= 0 && index < rows.size() ? FromQString(rows[index]) : std::u16string();
}

void Edit::SetLimitText(int maxChars) {
  if (d_->alive() && d_->line) d_->line->setMaxLength(maxChars > 0 ? maxChars : 32767);
}

void Edit::SetSel(int start, int end) {
  if (!d_->alive()) return;
  if (d_->line) {
    int len = static_cast<int>(d_->line->text().size());
    int e = end < 0 || end > len ? len : end;
    int s = std::clamp(start, 0, e);
    d_->line->setSelection(s, e - s);
  } else if (d_->multi) {
    QTextCursor c = d_->multi->textCursor();
    int len = d_->multi->document()->characterCount() - 1;
    if (d_->KeepsPiecesWhole()) len -= static_cast<int>(d_->multi->toPlainText().count(kBreakMark));
    int e = end < 0 || end > len ? len : end;
    c.setPosition(d_->HeldPosition(std::clamp(start, 0, e)));
    c.setPosition(d_->HeldPosition(e), QTextCursor::KeepAnchor);
    d_->multi->setTextCursor(c);
  }
}

void Edit::SetFocus() {
  if (d_->alive()) d_->widget->setFocus(Qt::OtherFocusReason);
}

bool Edit::HasFocus() const { return d_->alive() && d_->widget->hasFocus(); }

void Edit::HideCaret(bool hidden) {
  d_->caret_hidden = hidden;
  d_->ApplyCaret();
}

void Edit::OnChange(std::function<void()> handler) { d_->on_change = std::move(handler); }
void Edit::OnSetFocus(std::function<void()> handler) { d_->on_set_focus = std::move(handler); }
void Edit::OnKillFocus(std::function<void()> handler) { d_->on_kill_focus = std::move(handler); }

}  // namespace platform
