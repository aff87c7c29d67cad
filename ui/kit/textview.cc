// Text views: paragraphs in a read-only plain-text view whose own scroll
// bars are hidden; the window's scroll bar drives it through the origin.
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

#include "ui/kit/kit_internal.h"

namespace kit {

namespace detail {

namespace {

// Treats a QPlainTextEdit as a list of paragraphs, one text block for one paragraph, addressed by
// window and control id. The calls look the control up afresh through view(); a missing window or
// control, or one of another kind, makes a change do nothing and a query return zero or an empty
// string. An empty document still holds a block, so the widget property kit_one records whether
// that lone block counts as a paragraph. Adding and clearing text must keep the property right.
// Scrolling works on the view's own vertical bar, whose value is the first line shown.
TextView* view(Window win, int id) {
  Control* c = control(win, id);
  if (!c || c->kind != res::CtlKind::TextView) return nullptr;
  return static_cast<TextView*>(c->widget.data());
}

// A view's paragraph count: an empty document still has one block.
int paragraphs(QPlainTextEdit* v) {
  QTextDocument* d = v->document();
  // A block's length includes its separator, so an empty block has length 1. A fresh view has one
  // such block and no kit_one and counts 0; after an empty string is appended the document looks
  // the same, but kit_one makes it count 1.
  return d->blockCount() == 1 && d->firstBlock().length() <= 1 && !v->property("kit_one").toBool()
             ? 0
             : d->blockCount();
}

}  // namespace

void destroy_text_views_of(WinRec* r) {
  // The widgets can outlive this call, because the frame is deleted later. With the callback
  // empty, a late signal from a scroll bar ends in the test inside tx_set_scroll_callback's
  // lambda.
  for (auto& [id, c] : r->controls) c.scroll_callback = nullptr;
}

}  // namespace detail

using detail::view;

void tx_append(Window win, int id, const std::string& paragraph) {
  QPlainTextEdit* v = view(win, id);
  if (!v) return;
  QTextCursor c(v->document());
  c.movePosition(QTextCursor::End);
  // Into an empty view the text goes straight into the block that is already there; a new block
  // would leave a blank first paragraph. Line feeds inside the text also start blocks, so "a\nb"
  // adds two paragraphs.
  if (detail::paragraphs(v) > 0) c.insertBlock();
  c.insertText(QString::fromStdString(paragraph));
  // Tells an empty first paragraph from an empty view.
  v->setProperty("kit_one", true);
}

void tx_remove_first(Window win, int id, int count) {
  QPlainTextEdit* v = view(win, id);
  if (!v || count <= 0) return;
  // Removing everything goes through tx_clear, since the document keeps one block and kit_one has
  // to be reset for the count to reach 0.
  if (count >= detail::paragraphs(v)) {
    tx_clear(win, id);
    return;
  }
  QTextCursor c(v->document());
  c.movePosition(QTextCursor::Start);
  // The selection runs to the start of block number count and so takes the separators along. With
  // 5 paragraphs and count 2, the old third paragraph becomes index 0.
  c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, count);
  c.removeSelectedText();
}

void tx_append_to_last(Window win, int id, const std::string& text) {
  QPlainTextEdit* v = view(win, id);
  if (!v) return;
  // tx_append sets kit_one, which a plain insert would not, so an empty text still creates a
  // paragraph here.
  if (detail::paragraphs(v) == 0) {
    tx_append(win, id, text);
    return;
  }
  QTextCursor c(v->document());
  c.movePosition(QTextCursor::End);
  c.insertText(QString::fromStdString(text));
}

int tx_count(Window win, int id) {
  QPlainTextEdit* v = view(win, id);
  return v ? detail::paragraphs(v) : 0;
}

std::string tx_paragraph(Window win, int id, int index) {
  QPlainTextEdit* v = view(win, id);
  // Indexes start at 0. An index out of range gives the same empty string as an empty paragraph;
  // tx_count tells them apart.
  if (!v || index < 0 || index >= detail::paragraphs(v)) return "";
  return v->document()->findBlockByNumber(index).text().toStdString();
}

void tx_clear(Window win, int id) {
  if (QPlainTextEdit* v = view(win, id)) {
    v->clear();
    v->setProperty("kit_one", false);
  }
}

void tx_set_readonly(Window win, int id, bool readonly) {
  if (QPlainTextEdit* v = view(win, id)) v->setReadOnly(readonly);
}

void tx_suspend(Window win, int id) {
  if (QPlainTextEdit* v = view(win, id)) v->setUpdatesEnabled(false);
}

void tx_resume(Window win, int id) {
  if (QPlainTextEdit* v = view(win, id)) {
    // Suspends are not counted: one resume ends however many came before it.
    v->setUpdatesEnabled(true);
    v->viewport()->update();
  }
}

int tx_line_count(Window win, int id) {
  QPlainTextEdit* v = view(win, id);
  if (!v || detail::paragraphs(v) == 0) return 0;
  return v->document()->lineCount();
}

int tx_visible_lines(Window win, int id) {
  QPlainTextEdit* v = view(win, id);
  if (!v) return 0;
  // Once the text is longer than the view, the view's own page is the
  // number of whole lines shown.
  if (v->verticalScrollBar()->maximum() > 0) return v->verticalScrollBar()->pageStep();
  int line = QFontMetrics(v->font()).lineSpacing();
  // Only whole lines count: a viewport 100 high with a document margin of 4 and 16 per line gives
  // 92 / 16 = 5. A viewport smaller than its margins gives 0.
  int height = v->viewport()->height() - 2 * static_cast<int>(v->document()->documentMargin());
  return line > 0 ? std::max(0, height) / line : 0;
}

int tx_origin(Window win, int id) {
  QPlainTextEdit* v = view(win, id);
  return v ? v->verticalScrollBar()->value() : 0;
}

void tx_set_origin(Window win, int id, int line) {
  // The bar clamps the line to its range, and a changed value reaches the scroll callback before
  // this returns.
  if (QPlainTextEdit* v = view(win, id)) v->verticalScrollBar()->setValue(line);
}

void tx_scroll_to_end(Window win, int id) {
  if (QPlainTextEdit* v = view(win, id)) v->verticalScrollBar()->setValue(v->verticalScrollBar()->maximum());
}

void tx_set_margin(Window win, int id, int pixels) {
  detail::TextView* v = view(win, id);
  if (!v) return;
  // Lines wrap at the viewport's right edge, which the margin moves.
  v->setLineWrapMode(pixels > 0 ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  // The argument is the wrap position measured from the left edge: 480 in a view 600 wide leaves a
  // right margin of 120. A position beyond the view's width gives margin 0.
  v->set_right_margin(pixels > 0 ? std::max(0, v->width() - pixels) : 0);
}

void tx_set_scroll_callback(Window win, int id, ScrollCallback callback) {
  detail::Control* c = detail::control(win, id);
  QPlainTextEdit* v = view(win, id);
  if (!c || !v) return;
  // Replacing a callback keeps the connections, because the lambda reads the control's current
  // callback at each signal. Connecting again would report one scroll twice.
  bool first = !c->scroll_callback;
  c->scroll_callback = std::move(callback);
  if (!first) return;
  // Ids are captured instead of pointers, so a signal that comes after the window has gone finds
  // no control.
  auto call = [win, id](bool origin, bool range) {
    detail::Control* c = detail::control(win, id);
    if (c && c->scroll_callback) detail::guarded([&] { c->scroll_callback(win, id, origin, range); });
  };
  QObject::connect(v->verticalScrollBar(), &QScrollBar::valueChanged, [call] { call(true, false); });
  QObject::connect(v->verticalScrollBar(), &QScrollBar::rangeChanged, [call] { call(false, true); });
}

}  // namespace kit
