// Windows and dialogs: their records, creation from the resource tables,
// the delivery of events as recovery points, destruction, geometry, scroll
// bars, cursors and timers.
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QGridLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <new>
#include <set>

#include "kernel/error.h"
#include "ui/kit/kit_internal.h"

namespace kit {

namespace detail {

namespace {

// Keeps a record for each kit window and turns Qt events into kit events for that window's
// handler. Callers hold ids, which rec() resolves to a live record or null, so calls on a
// destroyed window fall through. Events pass through deliver(), which applies the event mask,
// contains exceptions and counts the handlers on the stack. A handler may destroy its own window:
// win_destroy() marks the record dead, and the frame and registry entry go when the last handler
// returns. Client areas are painted from a canvas image, which sync_size() replaces on resizing,
// while invalidate() gathers areas into later E_UPDATE events. Timers live in their own table and
// are dropped with their window.
struct Registry {
  std::map<Window, std::shared_ptr<WinRec>> live;  // in creation order
  // Ids only count up from 1, which keeps the map in creation order and leaves 0 matching no
  // record.
  Window next = 1;
  // Windows whose E_DESTROY is being handled. Membership stops a second win_destroy and holds back
  // other events.
  std::set<Window> destroying;
};

Registry& registry() {
  static Registry r;
  return r;
}

// Unlike rec(), this also finds dead records, and the returned pointer keeps the record in memory
// across a handler that destroys the window.
std::shared_ptr<WinRec> shared(Window win) {
  auto it = registry().live.find(win);
  return it == registry().live.end() ? nullptr : it->second;
}

std::shared_ptr<WinRec> new_record() {
  auto r = std::make_shared<WinRec>();
  r->id = registry().next++;
  // The record is registered before it is filled in, so rec() already finds it while the widgets
  // are being built.
  registry().live[r->id] = r;
  return r;
}


// The widgets go once no handler of the window is on the stack.
void finish_destroy(const std::shared_ptr<WinRec>& r) {
  registry().live.erase(r->id);
  if (r->frame) {
    r->frame->hide();
    // Deletion is deferred because this can run inside an event of the frame itself, for example
    // when E_CLOSE leads to win_destroy.
    r->frame->deleteLater();
  }
}

void deliver_focus(Window win, bool active) {
  Event ev;
  ev.kind = E_FOCUS;
  ev.focus.active = active;
  deliver_to(win, ev);
}

class MdiFrame : public QMdiSubWindow {
 public:
  explicit MdiFrame(Window win) : win_(win) {}

 protected:
  void closeEvent(QCloseEvent* e) override { ask_to_close(win_, e); }

 private:
  Window win_;
};

class DialogFrame : public QDialog {
 public:
  DialogFrame(Window win, QWidget* parent) : QDialog(parent), win_(win) {}

 protected:
  void closeEvent(QCloseEvent* e) override { ask_to_close(win_, e); }
  // Escape asks to close, as the close button does.
  void reject() override { ask_to_close(win_, nullptr); }
  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::ActivationChange) deliver_focus(win_, isActiveWindow());
    QDialog::changeEvent(e);
  }

 private:
  Window win_;
};

// Qt emits actionTriggered after moving the slider position but before changing the value. With
// value 10 and step 1, a click on the arrow shows position 11 here; the handler is sent 11 while
// the bar is put back to 10, and it moves only if the handler calls sbar_set_pos. Thumb tracking
// is left alone so that the thumb follows the mouse.
void connect_scroll_bar(QScrollBar* bar, Window win, int id) {
  auto send = [win, id](ScrollAction what, int pos) {
    Event ev;
    ScrollData data{what, pos};
    // The two reserved ids stand for the window's own bars and have their own event kinds. Other
    // ids are scroll bar controls and arrive as E_CONTROL.
    if (id == kVScroll || id == kHScroll) {
      ev.kind = id == kVScroll ? E_VSCROLL : E_HSCROLL;
      ev.scroll = data;
    } else {
      ev.kind = E_CONTROL;
      ev.ctl.id = id;
      ev.ctl.action = CtlAction::Scroll;
      ev.ctl.scroll = data;
    }
    deliver_to(win, ev);
  };
  QObject::connect(bar, &QAbstractSlider::actionTriggered, [bar, send](int action) {
    int pos = bar->sliderPosition();
    ScrollAction what;
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd: what = SC_LINE_DOWN; break;
      case QAbstractSlider::SliderSingleStepSub: what = SC_LINE_UP; break;
      case QAbstractSlider::SliderPageStepAdd: what = SC_PAGE_DOWN; break;
      case QAbstractSlider::SliderPageStepSub: what = SC_PAGE_UP; break;
      case QAbstractSlider::SliderMove: what = SC_THUMB_TRACK; break;
      // A jump to either end is reported like a finished drag that stopped there.
      case QAbstractSlider::SliderToMinimum: what = SC_THUMB; pos = bar->minimum(); break;
      case QAbstractSlider::SliderToMaximum: what = SC_THUMB; pos = bar->maximum(); break;
      default: return;
    }
    // The handler sets the position; the bar itself does not move.
    if (what != SC_THUMB_TRACK) bar->setSliderPosition(bar->value());
    send(what, pos);
  });
  // A drag sends SC_THUMB_TRACK while it moves and one SC_THUMB with the final position on
  // release.
  QObject::connect(bar, &QAbstractSlider::sliderReleased, [bar, send] { send(SC_THUMB, bar->sliderPosition()); });
}

// Builds the record, frame and controls, sends E_CREATE while the frame is still hidden, then
// shows it and sends the first E_SIZE. The handler may destroy the window during either event, so
// the returned id can already be dead.
Window create(const res::WinDef& def, bool dialog, Handler handler, void* data, unsigned mask, bool modal = false) {
  std::shared_ptr<WinRec> r = new_record();
  Window win = r->id;
  r->number = def.number;
  r->dialog = dialog;
  r->handler = std::move(handler);
  r->data = data;
  r->mask = mask;
  r->title = def.title ? def.title : "";
  QRect outer = qrect(res::to_pixels(def.rect));
  if (dialog) {
    auto* frame = new DialogFrame(win, task_frame());
    auto* layout = new QGridLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    r->client = new Client(win, frame);
    layout->addWidget(r->client, 0, 0);
    frame->setFixedSize(outer.size());
    if (modal) frame->setWindowModality(Qt::ApplicationModal);
    r->frame = frame;
  } else {
    auto* frame = new MdiFrame(win);
    auto* body = new QWidget;
    auto* layout = new QGridLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    r->client = new Client(win, body);
    // Only document windows take the keyboard focus in the client area; the dialog branch sets no
    // policy, which leaves the focus to the controls.
    r->client->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(r->client, 0, 0);
    if (def.flags & res::VScrollBar) {
      r->vbar = new QScrollBar(Qt::Vertical, body);
      layout->addWidget(r->vbar, 0, 1);
      connect_scroll_bar(r->vbar, win, kVScroll);
    }
    if (def.flags & res::HScrollBar) {
      r->hbar = new QScrollBar(Qt::Horizontal, body);
      layout->addWidget(r->hbar, 1, 0);
      connect_scroll_bar(r->hbar, win, kHScroll);
    }
    frame->setWidget(body);
    mdi_area()->addSubWindow(frame);
    // The frame belongs to the MDI area by now, so the rectangle is taken in the area's
    // coordinates.
    frame->setGeometry(outer);
    if (def.flags & res::FixedSize) {
      // Changing window flags hides a widget. That does no harm here, because the frame is first
      // shown further down.
      frame->setWindowFlags(frame->windowFlags() & ~Qt::WindowMaximizeButtonHint);
      frame->setFixedSize(outer.size());
    }
    r->frame = frame;
  }
  // focus_topwin() reads this property to get from a widget back to its window id.
  r->frame->setProperty("kit_window", static_cast<unsigned>(win));
  r->frame->setWindowTitle(QString::fromStdString(r->title));
  make_controls(r.get(), def);
  for (auto& [id, c] : r->controls)
    if (c.kind == res::CtlKind::VScroll || c.kind == res::CtlKind::HScroll)
      connect_scroll_bar(static_cast<QScrollBar*>(c.widget.data()), win, id);
  Event ev;
  ev.kind = E_CREATE;
  deliver(r.get(), ev);
  // Until this is set sync_size() returns at once, so layout during construction sends no E_SIZE
  // ahead of E_CREATE.
  r->created = true;
  // If the handler destroyed the window, its frame is hidden and waiting for deletion; show()
  // would bring it back to the screen.
  if (!rec(win)) return win;
  r->frame->show();
  // Covers a client that got its size before created was set. If show() has already caused a
  // resize, the canvas fits and this does nothing.
  sync_size(r.get());
  if (!dialog && rec(win)) win_set_focus(win);
  return win;
}

}  // namespace

void ask_to_close(Window win, QCloseEvent* e) {
  // An accepted close event would make Qt close the frame. Ignoring it leaves the decision to the
  // E_CLOSE handler, and the window stays until win_destroy() is called. Escape in a dialog comes
  // without an event.
  if (e) e->ignore();
  Event ev;
  ev.kind = E_CLOSE;
  deliver_to(win, ev);
}

// Exceptions must not travel through Qt's event loop, so they end here. The order of the clauses
// matters: std::bad_alloc derives from std::exception and, caught second, would be reported as
// fatal instead of as an ordinary error.
void guarded(const std::function<void()>& call) {
  try {
    call();
  } catch (const UserError&) {
    // Reported by the kernel; the event ends here.
  } catch (const std::bad_alloc&) {
    post_error("Out of memory");
  } catch (const std::exception& e) {
    post_fatal(e.what());
  } catch (...) {
    post_fatal("Unexpected exception");
  }
}

// Dead records stay registered while one of their handlers is running; to callers they are already
// gone. The raw pointer may not outlast an event delivery, since the handler can destroy the
// window; look the id up again afterwards.
WinRec* rec(Window win) {
  auto it = registry().live.find(win);
  if (it == registry().live.end() || it->second->dead) return nullptr;
  return it->second.get();
}

void deliver(WinRec* r, Event event) {
  if (!r || r->dead) return;
  // Once destruction has begun, E_DESTROY is the one event that still gets through.
  if (registry().destroying.count(r->id) && event.kind != E_DESTROY) return;
  // Creation and destruction reach the handler whatever the mask says, so it can pair its setup
  // and cleanup.
  if (event.kind != E_CREATE && event.kind != E_DESTROY && !(r->mask & event_bit(event.kind))) return;
  // Holds the record while the handler runs, so that depth can still be read after it. Suppose an
  // E_CHAR handler at depth 1 calls win_destroy: E_DESTROY runs at depth 2, the record is marked
  // dead at depth 1, and the widgets stay. When the E_CHAR handler returns, depth falls to 0 and
  // the destruction is finished below.
  std::shared_ptr<WinRec> keep = shared(r->id);
  ++r->depth;
  // Since guarded() absorbs what the handler throws, the count is lowered after a failed handler
  // too.
  if (r->handler) guarded([&] { r->handler(r->id, event); });
  --r->depth;
  if (r->depth == 0 && r->dead) finish_destroy(keep);
}

void deliver_to(Window win, const Event& event) { deliver(rec(win), event); }

// Collects areas and sends a single E_UPDATE from the event loop, not from inside this call.
// Squares of 10 by 10 at (0,0) and (50,50) invalidated together arrive as one 60 by 60 box. Parts
// outside the client are cut off, and a record without a client, such as the task window's, is
// skipped.
void invalidate(WinRec* r, const QRegion& region) {
  if (!r || !r->client) return;
  QRegion area = region.intersected(QRect(QPoint(0, 0), r->client->size()));
  if (area.isEmpty()) return;
  r->pending += area;
  if (r->update_posted) return;
  r->update_posted = true;
  Window win = r->id;
  // The window may be destroyed before the timer fires, so the lambda takes the id and looks the
  // record up again.
  QTimer::singleShot(0, qApp, [win] {
    WinRec* r = rec(win);
    if (!r) return;
    // The flag and the region are reset before the handler runs. What it invalidates while drawing
    // then goes into a new round instead of being wiped out afterwards.
    r->update_posted = false;
    QRect box = r->pending.boundingRect();
    r->pending = QRegion();
    if (box.isEmpty()) return;
    Event ev;
    ev.kind = E_UPDATE;
    ev.rect = krect(box);
    deliver(r, ev);
  });
}

void sync_size(WinRec* r) {
  if (!r || !r->client || !r->created) return;
  QSize size = r->client->size();
  // An unchanged size sends no E_SIZE, which lets both create() and resizeEvent() call this.
  if (!r->canvas.isNull() && r->canvas.size() == size) return;
  QImage old = r->canvas;
  // A QImage without width or height is null and cannot be painted on, so each side is at least 1.
  QImage canvas(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  canvas.fill(r->dialog ? r->client->palette().window().color() : QColor(Qt::white));
  QRegion uncovered(QRect(QPoint(0, 0), size));
  if (!old.isNull()) {
    QPainter p(&canvas);
    p.drawImage(0, 0, old);
    // Old pixels are kept and only the new area needs drawing. Growing from 100x80 to 150x80
    // leaves a strip 50 wide at the right; growing to 150x100 leaves an L shape, whose bounding
    // box in E_UPDATE is the full client. Shrinking leaves nothing to draw.
    uncovered -= QRegion(old.rect());
  }
  // The new canvas is in place before E_SIZE, so a handler that draws at once draws on the right
  // image.
  r->canvas = canvas;
  Event ev;
  ev.kind = E_SIZE;
  ev.size.width = size.width();
  ev.size.height = size.height();
  deliver(r, ev);
  invalidate(rec(r->id), uncovered);
}

// Wraps a frame made by the caller. The record gets no client or canvas, and E_CREATE waits for
// finish_task_record().
Window make_task_record(QWidget* frame, Handler handler, void* data) {
  std::shared_ptr<WinRec> r = new_record();
  r->task = true;
  r->frame = frame;
  r->handler = std::move(handler);
  r->data = data;
  frame->setProperty("kit_window", static_cast<unsigned>(r->id));
  r->title = frame->windowTitle().toStdString();
  return r->id;
}

void finish_task_record(Window win) {
  WinRec* r = rec(win);
  Event ev;
  ev.kind = E_CREATE;
  deliver(r, ev);
  // The E_CREATE handler may have destroyed the window, so the pointer is fetched again.
  if (!(r = rec(win))) return;
  r->frame->show();
  r->created = true;
  ev.kind = E_SIZE;
  // The task window's client area is the MDI area; win_client_rect() reports the same size.
  QSize size = mdi_area()->size();
  ev.size.width = size.width();
  ev.size.height = size.height();
  deliver(r, ev);
}

// ----------------------------------------------------------------- Client

Client::Client(Window win, QWidget* parent) : QWidget(parent), win_(win) {
  // Without tracking, Qt sends move events only while a button is held.
  setMouseTracking(true);
  // Tells Qt not to clear the background first, since paintEvent() covers the exposed area from
  // the canvas.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Copies the exposed part of the canvas and calls no handler, so uncovering a window costs no
// E_UPDATE.
void Client::paintEvent(QPaintEvent* e) {
  WinRec* r = rec(win_);
  if (!r || r->canvas.isNull()) return;
  QPainter p(this);
  p.drawImage(e->rect(), r->canvas, e->rect());
}

void Client::resizeEvent(QResizeEvent*) { sync_size(rec(win_)); }

void Client::mouse(EventKind kind, QMouseEvent* e) {
  Event ev;
  ev.kind = kind;
  ev.mouse.where = {static_cast<int>(e->position().x()), static_cast<int>(e->position().y())};
  Qt::MouseButton b = kind == E_MOUSE_MOVE ? Qt::NoButton : e->button();
  // Right is 1, middle is 2 and the rest is 0. A move therefore reports 0, the same as the left
  // button.
  ev.mouse.button = b == Qt::RightButton ? 1 : b == Qt::MiddleButton ? 2 : 0;
  ev.mouse.shift = e->modifiers() & Qt::ShiftModifier;
  ev.mouse.control = e->modifiers() & Qt::ControlModifier;
  deliver_to(win_, ev);
}

void Client::mousePressEvent(QMouseEvent* e) {
  if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
  mouse(E_MOUSE_DOWN, e);
}
void Client::mouseReleaseEvent(QMouseEvent* e) { mouse(E_MOUSE_UP, e); }
void Client::mouseMoveEvent(QMouseEvent* e) { mouse(E_MOUSE_MOVE, e); }
void Client::mouseDoubleClickEvent(QMouseEvent* e) { mouse(E_MOUSE_DBL, e); }

void Client::keyPressEvent(QKeyEvent* e) {
  WinRec* r = rec(win_);
  int code = key_code(e->key(), e->modifiers(), e->text());
  // In a dialog Enter presses the default button and Escape closes.
  if (!r || code == 0 || (r->dialog && (code == K_ENTER || code == K_ESC))) {
    // An ignored key goes on to the parent widget. In a dialog QDialog then handles Enter and
    // Escape, the latter through reject(). Keys without a kit code are passed on in the same way.
    e->ignore();
    return;
  }
  Event ev;
  ev.kind = E_CHAR;
  ev.chr.key = code;
  ev.chr.shift = e->modifiers() & Qt::ShiftModifier;
  ev.chr.control = e->modifiers() & Qt::ControlModifier;
  ev.chr.alt = e->modifiers() & Qt::AltModifier;
  deliver(r, ev);
}

}  // namespace detail

using detail::rec;
using detail::WinRec;

namespace {

QWidget* frame_of(Window win) {
  WinRec* r = rec(win);
  return r ? r->frame.data() : nullptr;
}

}  // namespace

Window win_create_res(int number, Window parent, Handler handler, void* data, unsigned mask) {
  const res::WinDef* def = find_window_def(number);
  if (!def || def->kind != res::WinKind::Window || !detail::mdi_area()) return kNoWindow;
  return detail::create(*def, false, std::move(handler), data, mask);
}

Window dlg_create_res(Modality modality, int number, Handler handler, void* data, unsigned mask) {
  const res::WinDef* def = find_window_def(number);
  if (!def || def->kind != res::WinKind::Dialog || !detail::task_frame()) return kNoWindow;
  if (modality == Modality::Modeless) return detail::create(*def, true, std::move(handler), data, mask);
  // Modal: its own event loop runs until it is destroyed.
  Window win = detail::create(*def, true, std::move(handler), data, mask, true);
  // E_CREATE may already have destroyed the dialog, and then no loop may start because nothing
  // would end it. Holding the shared pointer keeps the record valid for the lines after the loop.
  if (std::shared_ptr<WinRec> r = detail::shared(win); r && !r->dead) {
    detail::announce_modal(r->frame, "dialog", r->title, number);
    QEventLoop loop;
    r->modal_loop = &loop;
    // Blocks here, still processing events, until win_destroy() quits the loop. The id returned
    // afterwards belongs to a dead window.
    loop.exec();
    r->modal_loop = nullptr;
  }
  return win;
}

// Timers stop first, then the handler gets E_DESTROY while the record still counts as alive, so it
// can still read win_data() and the controls. Only then is the record marked dead.
void win_destroy(Window win) {
  std::shared_ptr<WinRec> r = detail::shared(win);
  // A handler that calls win_destroy() again from E_DESTROY, or on a window already dead, returns
  // here.
  if (!r || r->dead || detail::registry().destroying.count(win)) return;
  // The task window takes the other windows down before itself. windows() returns a copy, so the
  // registry can shrink during the loop, and an id already gone is ignored.
  if (r->task)
    for (Window w : windows())
      if (w != win) win_destroy(w);
  detail::registry().destroying.insert(win);
  detail::destroy_timers_of(win);
  Event ev;
  ev.kind = E_DESTROY;
  detail::deliver(r.get(), ev);
  detail::destroy_text_views_of(r.get());
  r->dead = true;
  detail::registry().destroying.erase(win);
  if (r->modal_loop) r->modal_loop->quit();
  // With a handler still on the stack, deliver() finishes the job when it returns. E_DESTROY
  // itself does not, because dead was not yet set when it came back.
  if (r->depth == 0) detail::finish_destroy(r);
}

bool win_alive(Window win) { return rec(win) != nullptr; }

std::vector<Window> windows() {
  std::vector<Window> out;
  for (auto& [id, r] : detail::registry().live)
    if (!r->dead) out.push_back(id);
  return out;
}

int win_resource(Window win) {
  WinRec* r = rec(win);
  return r ? r->number : 0;
}

void win_set_title(Window win, const std::string& title) {
  WinRec* r = rec(win);
  if (!r) return;
  r->title = title;
  detail::log("title: " + std::to_string(r->number) + ": " + title);
  if (r->frame) r->frame->setWindowTitle(QString::fromStdString(title));
}

std::string win_title(Window win) {
  WinRec* r = rec(win);
  return r ? r->title : "";
}

void win_move(Window win, const Rect& outer) {
  if (QWidget* f = frame_of(win)) f->setGeometry(detail::qrect(outer));
}

Rect win_outer_rect(Window win) {
  QWidget* f = frame_of(win);
  return f ? detail::krect(f->geometry()) : Rect{};
}

Rect win_client_rect(Window win) {
  WinRec* r = rec(win);
  if (!r) return {};
  QSize size = r->task ? detail::mdi_area()->size() : r->client ? r->client->size() : QSize();
  // The order is top, left, bottom, right: a client 640 wide and 480 high gives {0, 0, 480, 640}.
  return {0, 0, size.height(), size.width()};
}

void win_invalidate(Window win) {
  if (WinRec* r = rec(win); r && r->client) detail::invalidate(r, QRect(QPoint(0, 0), r->client->size()));
}

void win_invalidate_rect(Window win, const Rect& rect) { detail::invalidate(rec(win), detail::qrect(rect)); }

void win_repaint(Window win) {
  // Repaints at once from the existing canvas; use win_invalidate() to make the handler draw
  // again.
  if (QWidget* f = frame_of(win)) f->repaint();
}

void win_show(Window win, bool visible) {
  if (QWidget* f = frame_of(win)) f->setVisible(visible);
}

bool win_visible(Window win) {
  QWidget* f = frame_of(win);
  return f && f->isVisible();
}

void win_raise(Window win) {
  if (QWidget* f = frame_of(win)) f->raise();
}

void win_set_focus(Window win) {
  WinRec* r = rec(win);
  if (!r || !r->frame) return;
  // An MDI child is activated inside the area and its client given the focus. Dialogs and the task
  // window are top-level and are activated through the window system.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(r->frame.data())) {
    detail::mdi_area()->setActiveSubWindow(sub);
    if (r->client) r->client->setFocus();
  } else {
    r->frame->activateWindow();
  }
}

// An active dialog wins, then the area's current child window, then the task window.
Window focus_topwin() {
  if (QWidget* w = QApplication::activeWindow()) {
    // A widget without the property yields 0, which matches no record, so foreign windows fall
    // through.
    Window win = w->property("kit_window").toUInt();
    WinRec* r = rec(win);
    if (r && r->dialog) return win;
  }
  if (QMdiArea* mdi = detail::mdi_area())
    if (QMdiSubWindow* sub = mdi->currentSubWindow()) {
      Window win = sub->property("kit_window").toUInt();
      if (rec(win)) return win;
    }
  return task_window();
}

bool win_minimized(Window win) {
  QWidget* f = frame_of(win);
  return f && f->isMinimized();
}

void win_minimize(Window win) {
  if (QWidget* f = frame_of(win)) f->showMinimized();
}

void win_restore_no_activate(Window win) {
  QWidget* f = frame_of(win);
  if (!f) return;
  // The active flag is cleared along with the minimized one, so that restoring does not ask for
  // activation.
  f->setWindowState(f->windowState() & ~(Qt::WindowMinimized | Qt::WindowActive));
  f->show();
}

void win_set_cursor(Window win, Cursor cursor) {
  WinRec* r = rec(win);
  if (!r || !r->frame) return;
  detail::log(std::string("cursor: ") + std::to_string(r->number) + ": " + (cursor == Cursor::Wait ? "wait" : "arrow"));
  r->frame->setCursor(cursor == Cursor::Wait ? Qt::WaitCursor : Qt::ArrowCursor);
}

bool win_save_image(Window win, const std::string& path) {
  QWidget* f = frame_of(win);
  return f && f->grab().save(QString::fromStdString(path), "PNG");
}

void* win_data(Window win) {
  WinRec* r = rec(win);
  return r ? r->data : nullptr;
}

void win_set_data(Window win, void* data) {
  if (WinRec* r = rec(win)) r->data = data;
}

void win_set_event_mask(Window win, unsigned mask) {
  if (WinRec* r = rec(win)) r->mask = mask;
}

unsigned win_event_mask(Window win) {
  WinRec* r = rec(win);
  return r ? r->mask : 0;
}

// Runs the handler before returning, on the caller's stack; post_event() waits for the event loop
// instead.
void send_event(Window win, const Event& event) { detail::deliver_to(win, event); }

void post_event(Window win, const Event& event) {
  if (!qApp) return;
  // The event is copied and the window looked up on delivery, so an event for a window destroyed
  // meanwhile is dropped.
  QTimer::singleShot(0, qApp, [win, event] { detail::deliver_to(win, event); });
}

void send_user_event(Window win, long id, void* ptr) {
  Event ev;
  ev.kind = E_USER;
  ev.user.id = id;
  ev.user.ptr = ptr;
  send_event(win, ev);
}

void post_user_event(Window win, long id, void* ptr) {
  Event ev;
  ev.kind = E_USER;
  ev.user.id = id;
  // Only the pointer travels with the event; what it points to must stay valid until the handler
  // has run.
  ev.user.ptr = ptr;
  post_event(win, ev);
}

void trap_pointer(Window win) {
  if (WinRec* r = rec(win); r && r->client) r->client->grabMouse();
}

void release_pointer() {
  // Releases whichever widget holds the grab, so no window id is needed.
  if (QWidget* w = QWidget::mouseGrabber()) w->releaseMouse();
}

// ------------------------------------------------------------ scroll bars

namespace {

// Gives null for a window created without that bar and for a control that is no scroll bar; the
// sbar functions then do nothing or report 0.
QScrollBar* scroll_bar(Window win, int bar) {
  WinRec* r = rec(win);
  if (!r) return nullptr;
  if (bar == kVScroll) return r->vbar;
  if (bar == kHScroll) return r->hbar;
  return qobject_cast<QScrollBar*>(detail::control_widget(win, bar));
}

}  // namespace

void sbar_set_range(Window win, int bar, int min, int max) {
  // A maximum below the minimum is raised to it: 5 and 3 become the range 5 to 5.
  if (QScrollBar* b = scroll_bar(win, bar)) b->setRange(min, std::max(min, max));
}

void sbar_range(Window win, int bar, int* min, int* max) {
  QScrollBar* b = scroll_bar(win, bar);
  if (min) *min = b ? b->minimum() : 0;
  if (max) *max = b ? b->maximum() : 0;
}

void sbar_set_pos(Window win, int bar, int pos) {
  // The value is clamped to the range, so set the range first: 50 in a range of 0 to 10 ends at
  // 10. Setting it emits no actionTriggered, so a scroll handler can call this without receiving
  // its own event.
  if (QScrollBar* b = scroll_bar(win, bar)) b->setValue(pos);
}

int sbar_pos(Window win, int bar) {
  QScrollBar* b = scroll_bar(win, bar);
  return b ? b->value() : 0;
}

void sbar_set_proportion(Window win, int bar, int proportion) {
  // The page step is also the distance of a page scroll, hence at least 1.
  if (QScrollBar* b = scroll_bar(win, bar)) b->setPageStep(std::max(1, proportion));
}

int sbar_proportion(Window win, int bar) {
  QScrollBar* b = scroll_bar(win, bar);
  return b ? b->pageStep() : 0;
}

// ---------------------------------------------------------------- timers

namespace detail {

namespace {

struct TimerRec {
  Window win;
  QTimer* timer;
};

std::map<int, TimerRec>& timers() {
  static std::map<int, TimerRec> t;
  return t;
}

// Starts at 1, because timer_create() returns 0 for a window that is not alive.
int next_timer = 1;

}  // namespace

void destroy_timers_of(Window win) {
  // The ids are gathered first because timer_destroy() erases from the map being walked.
  std::vector<int> ids;
  for (auto& [id, t] : timers())
    if (t.win == win) ids.push_back(id);
  for (int id : ids) timer_destroy(id);
}

}  // namespace detail

int timer_create(Window win, int ms) {
  if (!rec(win)) return 0;
  int id = detail::next_timer++;
  auto* timer = new QTimer(qApp);
  // An interval of 0 would fire on every pass of the event loop. The timer repeats until
  // timer_destroy() is called or its window is destroyed.
  timer->setInterval(std::max(1, ms));
  QObject::connect(timer, &QTimer::timeout, [id] {
    auto it = detail::timers().find(id);
    if (it == detail::timers().end()) return;
    Event ev;
    ev.kind = E_TIMER;
    ev.timer_id = id;
    // The window id is passed by value, so the handler may destroy this very timer and its map
    // entry.
    detail::deliver_to(it->second.win, ev);
  });
  detail::timers()[id] = {win, timer};
  timer->start();
  return id;
}

void timer_destroy(int id) {
  auto it = detail::timers().find(id);
  if (it == detail::timers().end()) return;
  QTimer* timer = it->second.timer;
  // Once the entry is gone, the timeout lambda finds nothing to deliver. The QTimer itself is
  // deleted later, since this may be running inside its own timeout signal.
  detail::timers().erase(it);
  timer->stop();
  timer->deleteLater();
}

}  // namespace kit
