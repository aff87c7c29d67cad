// Controls: made from a window's definition as Qt widgets over its canvas;
// each sends E_CONTROL to the window's handler for what the user does
// (not for what the program sets).
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "ui/kit/kit_internal.h"

namespace kit {

namespace detail {

namespace {

void send(Window win, ControlData data) {
  WinRec* r = rec(win);
  if (!r || r->filling) return;
  Event ev;
  ev.kind = E_CONTROL;
  ev.ctl = data;
  deliver(r, ev);
}

ControlData ctl_data(int id, CtlAction action) {
  ControlData d;
  d.id = id;
  d.action = action;
  return d;
}

// Check boxes and radio buttons change only when the handler says so.
class KitCheck : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  void nextCheckState() override {}
};

class KitRadio : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  void nextCheckState() override {}
};

class KitLineEdit : public QLineEdit {
 public:
  KitLineEdit(Window win, int id, QWidget* parent) : QLineEdit(parent), win_(win), id_(id) {}

 protected:
  void focusInEvent(QFocusEvent* e) override {
    QLineEdit::focusInEvent(e);
    focus(true);
  }
  void focusOutEvent(QFocusEvent* e) override {
    QLineEdit::focusOutEvent(e);
    focus(false);
  }

 private:
  void focus(bool gained) {
    ControlData d = ctl_data(id_, CtlAction::Focus);
    d.focus_gained = gained;
    send(win_, d);
  }
  Window win_;
  int id_;
};

QWidget* make_widget(WinRec* r, const res::Control& c, QWidget* parent) {
  Window win = r->id;
  int id = c.id;
  QString caption = QString::fromUtf8(c.caption ? c.caption : "");
  auto click = [win, id] { send(win, ctl_data(id, CtlAction::Click)); };
  switch (c.kind) {
    case res::CtlKind::Button: {
      auto* w = new QPushButton(caption, parent);
      w->setAutoDefault(false);
      w->setDefault(c.flags & res::Default);
      QObject::connect(w, &QPushButton::clicked, click);
      return w;
    }
    case res::CtlKind::Radio: {
      auto* w = new KitRadio(caption, parent);
      w->setAutoExclusive(false);
      QObject::connect(w, &QAbstractButton::clicked, click);
      return w;
    }
    case res::CtlKind::Check: {
      auto* w = new KitCheck(caption, parent);
      QObject::connect(w, &QAbstractButton::clicked, click);
      return w;
    }
    case res::CtlKind::Text: {
      auto* w = new QLabel(caption, parent);
      w->setTextFormat(Qt::PlainText);
      w->setAlignment((c.flags & res::Centre  ? Qt::AlignHCenter
                       : c.flags & res::Right ? Qt::AlignRight
                                              : Qt::AlignLeft) |
                      Qt::AlignVCenter);
      return w;
    }
    case res::CtlKind::Edit: {
      auto* w = new KitLineEdit(win, id, parent);
      w->setText(caption);
      if (c.limit > 0) w->setMaxLength(c.limit);
      w->setReadOnly(c.flags & res::ReadOnly);
      QObject::connect(w, &QLineEdit::textEdited, [win, id] { send(win, ctl_data(id, CtlAction::Text)); });
      return w;
    }
    case res::CtlKind::MultiEdit:
    case res::CtlKind::TextView: {
      auto* w = c.kind == res::CtlKind::TextView ? new TextView(parent) : new QPlainTextEdit(parent);
      w->setReadOnly(c.kind == res::CtlKind::TextView || (c.flags & res::ReadOnly));
      if (c.kind == res::CtlKind::TextView) {
        w->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        w->setLineWrapMode(QPlainTextEdit::NoWrap);
        w->setUndoRedoEnabled(false);
      } else {
        w->setPlainText(caption);
        QObject::connect(w, &QPlainTextEdit::textChanged, [win, id] { send(win, ctl_data(id, CtlAction::Text)); });
      }
      return w;
    }
    case res::CtlKind::Group: {
      auto* w = new QGroupBox(caption, parent);
      w->setAttribute(Qt::WA_TransparentForMouseEvents);
      return w;
    }
    case res::CtlKind::ListBox: {
      auto* w = new QListWidget(parent);
      w->setSelectionMode(c.flags & res::MultiSelect ? QAbstractItemView::MultiSelection
                                                     : QAbstractItemView::SingleSelection);
      auto select = [win, id](bool double_click) {
        ControlData d = ctl_data(id, CtlAction::Select);
        d.double_click = double_click;
        d.selection = list_first_selected(win, id);
        send(win, d);
      };
      QObject::connect(w, &QListWidget::itemSelectionChanged, [select] { select(false); });
      QObject::connect(w, &QListWidget::itemDoubleClicked, [select] { select(true); });
      return w;
    }
    case res::CtlKind::ComboBox: {
      auto* w = new QComboBox(parent);
      w->setEditable(true);
      w->setInsertPolicy(QComboBox::NoInsert);
      w->setEditText(caption);
      QObject::connect(w, &QComboBox::activated, [win, id](int index) {
        ControlData d = ctl_data(id, CtlAction::Select);
        d.selection = index;
        send(win, d);
      });
      QObject::connect(w->lineEdit(), &QLineEdit::textEdited, [win, id] { send(win, ctl_data(id, CtlAction::Text)); });
      return w;
    }
    case res::CtlKind::VScroll:
    case res::CtlKind::HScroll:
      return new QScrollBar(c.kind == res::CtlKind::VScroll ? Qt::Vertical : Qt::Horizontal, parent);
    case res::CtlKind::Icon: {
      auto* w = new QLabel(parent);
      w->setPixmap(icon_pixmap(c.limit));
      return w;
    }
  }
  return nullptr;
}

QListWidget* list_widget(Window win, int id) { return qobject_cast<QListWidget*>(control_widget(win, id)); }
QComboBox* combo_widget(Window win, int id) { return qobject_cast<QComboBox*>(control_widget(win, id)); }

// The kit's own changes send no events.
struct Filling {
  explicit Filling(Window win) : win_(win) {
    if (WinRec* r = rec(win_)) ++r->filling;
  }
  ~Filling() {
    if (WinRec* r = rec(win_)) --r->filling;
  }
  Window win_;
};

}  // namespace

void make_controls(WinRec* r, const res::WinDef& def) {
  for (const res::Control& c : def.controls) {
    QWidget* w = make_widget(r, c, r->client);
    if (!w) continue;
    w->setGeometry(qrect(res::to_pixels(c.rect)));
    if (c.flags & res::Disabled) w->setEnabled(false);
    if (c.flags & res::Invisible) w->hide();
    if (c.kind == res::CtlKind::Group) w->lower();
    r->controls[c.id] = Control{c.id, c.kind, c.flags, w, nullptr};
  }
}

Control* control(Window win, int id) {
  WinRec* r = rec(win);
  if (!r) return nullptr;
  auto it = r->controls.find(id);
  return it == r->controls.end() || !it->second.widget ? nullptr : &it->second;
}

QWidget* control_widget(Window win, int id) {
  Control* c = control(win, id);
  return c ? c->widget.data() : nullptr;
}

}  // namespace detail

using detail::control_widget;

void ctl_enable(Window win, int id, bool enabled) {
  if (QWidget* w = control_widget(win, id)) w->setEnabled(enabled);
}

bool ctl_enabled(Window win, int id) {
  QWidget* w = control_widget(win, id);
  return w && w->isEnabled();
}

void ctl_show(Window win, int id, bool visible) {
  if (QWidget* w = control_widget(win, id)) w->setVisible(visible);
}

void ctl_move(Window win, int id, const Rect& rect) {
  if (QWidget* w = control_widget(win, id)) w->setGeometry(detail::qrect(rect));
}

Rect ctl_rect(Window win, int id) {
  QWidget* w = control_widget(win, id);
  return w ? detail::krect(w->geometry()) : Rect{};
}

void ctl_set_text(Window win, int id, const std::string& text) {
  QWidget* w = control_widget(win, id);
  if (!w) return;
  detail::Filling filling(win);
  QString t = QString::fromStdString(text);
  if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(t);
  else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(t);
  else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
  else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(t);
  else if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(t);
  else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(t);
}

std::string ctl_text(Window win, int id) {
  QWidget* w = control_widget(win, id);
  QString t;
  if (!w) return "";
  if (auto* b = qobject_cast<QAbstractButton*>(w)) t = b->text();
  else if (auto* l = qobject_cast<QLabel*>(w)) t = l->text();
  else if (auto* e = qobject_cast<QLineEdit*>(w)) t = e->text();
  else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) t = p->toPlainText();
  else if (auto* c = qobject_cast<QComboBox*>(w)) t = c->currentText();
  else if (auto* g = qobject_cast<QGroupBox*>(w)) t = g->title();
  return t.toStdString();
}

void ctl_set_focus(Window win, int id) {
  if (QWidget* w = control_widget(win, id)) w->setFocus(Qt::OtherFocusReason);
}

bool ctl_exists(Window win, int id) { return control_widget(win, id) != nullptr; }

void ctl_check(Window win, int id, bool checked) {
  if (auto* b = qobject_cast<QAbstractButton*>(control_widget(win, id))) {
    detail::Filling filling(win);
    b->setCheckable(true);
    b->setChecked(checked);
  }
}

bool ctl_checked(Window win, int id) {
  auto* b = qobject_cast<QAbstractButton*>(control_widget(win, id));
  return b && b->isChecked();
}

void ctl_check_radio(Window win, int id, const std::vector<int>& group) {
  for (int other : group) ctl_check(win, other, other == id);
}

void ctl_set_font(Window win, int id, const Font& font) {
  if (QWidget* w = control_widget(win, id)) w->setFont(detail::qfont(font));
}

// ------------------------------------------------------------------ edits

void edit_set_limit(Window win, int id, int chars) {
  if (auto* e = qobject_cast<QLineEdit*>(control_widget(win, id))) e->setMaxLength(chars > 0 ? chars : 32767);
}

void edit_select(Window win, int id, int start, int end) {
  QWidget* w = control_widget(win, id);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    int length = static_cast<int>(e->text().size());
    start = std::clamp(start, 0, length);
    end = std::clamp(end, start, length);
    e->setSelection(start, end - start);
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
    QTextCursor c = p->textCursor();
    int length = static_cast<int>(p->toPlainText().size());
    c.setPosition(std::clamp(start, 0, length));
    c.setPosition(std::clamp(end, 0, length), QTextCursor::KeepAnchor);
    p->setTextCursor(c);
  }
}

void edit_select_all(Window win, int id) { edit_select(win, id, 0, 1 << 30); }

void edit_caret_to(Window win, int id, bool end) {
  QWidget* w = control_widget(win, id);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    end ? e->end(false) : e->home(false);
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
    QTextCursor c = p->textCursor();
    c.movePosition(end ? QTextCursor::End : QTextCursor::Start);
    p->setTextCursor(c);
  }
}

// ------------------------------------------------------------------ lists

void list_add(Window win, int id, int index, const std::string& text) {
  detail::Filling filling(win);
  QString t = QString::fromStdString(text);
  detail::Control* ctl = detail::control(win, id);
  bool sorted = ctl && (ctl->flags & res::Sorted);
  int count = list_count(win, id);
  if (sorted) {
    index = 0;
    while (index < count && list_text(win, id, index) <= text) ++index;
  }
  if (index < 0 || index > count) index = count;
  if (auto* l = detail::list_widget(win, id)) l->insertItem(index, t);
  else if (auto* c = detail::combo_widget(win, id)) c->insertItem(index, t);
}

void list_add_all(Window win, int id, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) list_add(win, id, -1, line);
}

void list_remove(Window win, int id, int index) {
  detail::Filling filling(win);
  if (auto* l = detail::list_widget(win, id)) delete l->takeItem(index);
  else if (auto* c = detail::combo_widget(win, id)) c->removeItem(index);
}

void list_clear(Window win, int id) {
  detail::Filling filling(win);
  if (auto* l = detail::list_widget(win, id)) l->clear();
  else if (auto* c = detail::combo_widget(win, id)) {
    QString text = c->currentText();
    c->clear();
    c->setEditText(text);
  }
}

int list_count(Window win, int id) {
  if (auto* l = detail::list_widget(win, id)) return l->count();
  if (auto* c = detail::combo_widget(win, id)) return c->count();
  return 0;
}

std::string list_text(Window win, int id, int index) {
  if (auto* l = detail::list_widget(win, id)) {
    QListWidgetItem* item = l->item(index);
    return item ? item->text().toStdString() : "";
  }
  if (auto* c = detail::combo_widget(win, id)) return index >= 0 && index < c->count() ? c->itemText(index).toStdString() : "";
  return "";
}

std::vector<std::string> list_items(Window win, int id) {
  std::vector<std::string> out;
  for (int i = 0, n = list_count(win, id); i < n; ++i) out.push_back(list_text(win, id, i));
  return out;
}

void list_select(Window win, int id, int index, bool selected) {
  detail::Filling filling(win);
  if (auto* l = detail::list_widget(win, id)) {
    if (index < 0) {
      selected ? l->selectAll() : l->clearSelection();
      return;
    }
    QListWidgetItem* item = l->item(index);
    if (!item) return;
    if (l->selectionMode() == QAbstractItemView::SingleSelection && selected) l->setCurrentItem(item);
    item->setSelected(selected);
  } else if (auto* c = detail::combo_widget(win, id)) {
    c->setCurrentIndex(selected ? index : -1);
  }
}

std::vector<int> list_selected(Window win, int id) {
  std::vector<int> out;
  if (auto* l = detail::list_widget(win, id)) {
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->isSelected()) out.push_back(i);
  } else if (auto* c = detail::combo_widget(win, id)) {
    if (c->currentIndex() >= 0) out.push_back(c->currentIndex());
  }
  return out;
}

int list_first_selected(Window win, int id) {
  std::vector<int> s = list_selected(win, id);
  return s.empty() ? -1 : s.front();
}

void list_suspend(Window win, int id) {
  if (QWidget* w = control_widget(win, id)) w->setUpdatesEnabled(false);
}

void list_resume(Window win, int id) {
  if (QWidget* w = control_widget(win, id)) w->setUpdatesEnabled(true);
}

void copy_selection() {
  QWidget* w = QApplication::focusWidget();
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->copy();
  } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
    t->copy();
  } else if (auto* l = qobject_cast<QListWidget*>(w)) {
    QStringList lines;
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->isSelected()) lines << l->item(i)->text();
    if (!lines.isEmpty()) QGuiApplication::clipboard()->setText(lines.join('\n'));
  }
}

}  // namespace kit
