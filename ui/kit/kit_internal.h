// The kit's inner state on Qt: one record per window, the widgets that
// carry it, and the delivery of events. Shared by the files of ui/kit/ and
// the test support; no other code includes it.
#pragma once

#include <QImage>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ui/kit/kit.h"

class QCloseEvent;
class QEventLoop;
class QScrollBar;
class QMainWindow;
class QMdiArea;

namespace kit::detail {

struct Control {
  int id = 0;
  res::CtlKind kind = res::CtlKind::Text;
  unsigned flags = 0;  // res::CtlFlag
  QPointer<QWidget> widget;
  ScrollCallback scroll_callback;
};

class Client;

struct WinRec {
  Window id = kNoWindow;
  int number = 0;
  bool dialog = false;
  bool task = false;
  Handler handler;
  void* data = nullptr;
  unsigned mask = kAllEvents;
  QPointer<QWidget> frame;    // QMdiSubWindow, QDialog or QMainWindow
  QPointer<Client> client;    // the canvas and the controls' parent
  QPointer<QScrollBar> vbar, hbar;
  std::map<int, Control> controls;
  QImage canvas;
  Tools tools = default_tools();
  Font font;
  bool clipped = false;
  Rect clip;
  std::string title;
  int depth = 0;             // handler calls of this window on the stack
  bool created = false;      // E_CREATE delivered
  bool dead = false;         // E_DESTROY delivered: nothing more
  QRegion pending;           // invalid area waiting for its E_UPDATE
  bool update_posted = false;
  QEventLoop* modal_loop = nullptr;
  int filling = 0;           // > 0 while the kit itself changes controls
};

inline QRect qrect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }
inline Rect krect(const QRect& r) { return {r.top(), r.left(), r.top() + r.height(), r.left() + r.width()}; }

// The live record of a handle, nullptr for none or a dead window.
WinRec* rec(Window win);
Control* control(Window win, int id);
QWidget* control_widget(Window win, int id);

// Runs program code called from Qt as a recovery point: a UserError ends
// it, bad_alloc shows "Out of memory", anything else the fatal box.
void guarded(const std::function<void()>& call);
// Delivers an event through the window's handler, as a recovery point.
void deliver(WinRec* r, Event event);
void deliver_to(Window win, const Event& event);
// The user asks to close: E_CLOSE, and the handler decides.
void ask_to_close(Window win, QCloseEvent* e);
// Adds to the invalid area and schedules its E_UPDATE.
void invalidate(WinRec* r, const QRegion& region);
// Matches the canvas to the client's size: E_SIZE and E_UPDATE for what is
// uncovered.
void sync_size(WinRec* r);

// The canvas widget of a window: shows the canvas, turns input into events.
class Client : public QWidget {
 public:
  Client(Window win, QWidget* parent);
  Window win() const { return win_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;

 private:
  void mouse(EventKind kind, QMouseEvent* e);
  Window win_;
};

// The widget of a text view; its right margin moves where lines wrap.
class TextView : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;
  void set_right_margin(int pixels) { setViewportMargins(0, 0, pixels, 0); }
};

// The kit's code of a Qt key, 0 when it has none; the Qt key of a kit code
// or character (letters in upper case).
int key_code(int qt_key, int modifiers, const QString& text);
int qt_key_of(int code);

// Controls made from a definition, children of the client.
void make_controls(WinRec* r, const res::WinDef& def);
QColor qcolour(Colour c);
QFont qfont(const Font& f);
QPixmap icon_pixmap(int number);

// Application state.
QMainWindow* task_frame();
QMdiArea* mdi_area();
// Sends E_COMMAND for a menu item or accelerator to the active desktop
// window, else the task window.
void dispatch_command(int id);
void destroy_timers_of(Window win);
void destroy_text_views_of(WinRec* r);

// Test support: a hook told of every box and modal dialog once it shows
// (kind "note", "error", "ask", "fatal", "file", "dialog"; the dialog's
// resource number in `number`), and a log of boxes, beeps, titles and
// cursors.
using ModalHook = std::function<void(QWidget* box, const std::string& kind, const std::string& text, int number)>;
void set_modal_hook(ModalHook hook);
void announce_modal(QWidget* box, const std::string& kind, const std::string& text, int number = 0);
using LogHook = std::function<void(const std::string& line)>;
void set_log_hook(LogHook hook);
void log(const std::string& line);

}  // namespace kit::detail
