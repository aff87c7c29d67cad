// The kit's application: Qt's start and end, the task window with its
// desktop area, menu bar and accelerators, the standard boxes, the file
// boxes and the help viewer.
#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "ui/kit/kit_internal.h"

namespace kit {

namespace detail {

namespace {

class TaskFrame : public QMainWindow {
 public:
  Window win = kNoWindow;

 protected:
  void closeEvent(QCloseEvent* e) override { ask_to_close(win, e); }
  void resizeEvent(QResizeEvent* e) override {
    QMainWindow::resizeEvent(e);
    WinRec* r = rec(win);
    if (!r || !r->created || !centralWidget()) return;
    Event ev;
    ev.kind = E_SIZE;
    ev.size.width = centralWidget()->width();
    ev.size.height = centralWidget()->height();
    deliver(r, ev);
  }
};

struct MenuItemState {
  QAction* action = nullptr;
  std::vector<QShortcut*> shortcuts;
  bool enabled = true;
  bool checked = false;
};

struct AppState {
  QApplication* app = nullptr;
  QPointer<TaskFrame> task;
  QPointer<QMdiArea> mdi;
  QPointer<QTextBrowser> help;
  Window active_child = kNoWindow;
  std::map<int, MenuItemState> items;
  std::vector<const res::Table*> tables;
  AppConfig config;
  bool quit_allowed = false;
  ModalHook modal_hook;
  LogHook log_hook;
  void (*fatal)(const char*) = nullptr;
};

AppState& state() {
  static AppState s;
  return s;
}

[[noreturn]] void fatal_exit(const char* text) {
  if (state().fatal) state().fatal(text);
  std::fprintf(stderr, "%s\n", text);
  std::fflush(stderr);
  _exit(1);
}

// Qt's own messages go to standard error; a fatal one (no display) takes
// the program's fatal path instead of Qt's abort.
void qt_message(QtMsgType type, const QMessageLogContext&, const QString& message) {
  QByteArray text = message.toLocal8Bit();
  if (type == QtFatalMsg) fatal_exit(text.constData());
  std::fprintf(stderr, "%s\n", text.constData());
}

QKeySequence key_sequence(const res::Accel& a) {
  bool control = a.control || a.key == K_HOME || a.key == K_END;
  int mods = (a.shift ? Qt::SHIFT : 0) | (control ? Qt::CTRL : 0) | (a.alt ? Qt::ALT : 0);
  return QKeySequence(qt_key_of(a.key) | mods);
}

void build_menu(QWidget* menu, std::span<const res::MenuItem> items) {
  for (const res::MenuItem& m : items) {
    if (m.separator) {
      if (auto* qm = dynamic_cast<QMenu*>(menu)) qm->addSeparator();
      continue;
    }
    QString text = QString::fromUtf8(m.text);
    if (!m.submenu.empty()) {
      QMenu* sub = new QMenu(text, menu);
      build_menu(sub, m.submenu);
      if (auto* bar = dynamic_cast<QMenuBar*>(menu))
        bar->addMenu(sub);
      else
        static_cast<QMenu*>(menu)->addMenu(sub);
      continue;
    }
    QAction* action = new QAction(text, menu);
    action->setCheckable(m.checkable);
    int id = m.id;
    QObject::connect(action, &QAction::triggered, [id] { dispatch_command(id); });
    menu->addAction(action);
    state().items[id].action = action;
  }
}

}  // namespace

QMainWindow* task_frame() { return state().task; }
QMdiArea* mdi_area() { return state().mdi; }

void dispatch_command(int id) {
  auto it = state().items.find(id);
  if (it != state().items.end() && !it->second.enabled) return;
  Event ev;
  ev.kind = id == state().config.help_command ? E_HELP : E_COMMAND;
  ev.cmd.tag = id;
  Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
  ev.cmd.shift = mods & Qt::ShiftModifier;
  ev.cmd.control = mods & Qt::ControlModifier;
  Window target = state().active_child && rec(state().active_child) ? state().active_child : task_window();
  deliver_to(target, ev);
}

void set_modal_hook(ModalHook hook) { state().modal_hook = std::move(hook); }
void announce_modal(QWidget* box, const std::string& kind, const std::string& text, int number) {
  if (!state().modal_hook) return;
  QPointer<QWidget> guard(box);
  // Told once the box runs its own event loop.
  QTimer::singleShot(0, box, [guard, kind, text, number] {
    if (guard && state().modal_hook) state().modal_hook(guard, kind, text, number);
  });
}
void set_log_hook(LogHook hook) { state().log_hook = std::move(hook); }
void log(const std::string& line) {
  if (state().log_hook) state().log_hook(line);
}

namespace {

void create_task(const AppConfig& config) {
  AppState& s = state();
  s.task = new TaskFrame;
  s.mdi = new QMdiArea(s.task);
  s.task->setCentralWidget(s.mdi);
  s.task->setWindowTitle(QString::fromStdString(config.title));
  s.task->resize(config.width, config.height);
  QObject::connect(s.mdi, &QMdiArea::subWindowActivated, [](QMdiSubWindow* sub) {
    Window now = kNoWindow;
    if (sub)
      if (auto* c = dynamic_cast<Client*>(sub->widget() ? sub->widget()->findChild<Client*>() : nullptr)) now = c->win();
    Window before = state().active_child;
    if (now == before) return;
    state().active_child = now;
    Event ev;
    ev.kind = E_FOCUS;
    if (before && rec(before)) deliver_to(before, ev);
    ev.focus.active = true;
    if (now) deliver_to(now, ev);
  });
}

}  // namespace

// Set by window.cc: makes the task window's record.
Window make_task_record(QWidget* frame, Handler handler, void* data);
void finish_task_record(Window win);

}  // namespace detail

using detail::state;

void add_resources(const res::Table& table) { state().tables.push_back(&table); }

const res::WinDef* find_window_def(int number) {
  for (const res::Table* t : state().tables)
    for (const res::WinDef& w : t->windows)
      if (w.number == number) return &w;
  return nullptr;
}

const res::Icon* find_icon(int number) {
  for (const res::Table* t : state().tables)
    for (const res::Icon& i : t->icons)
      if (i.number == number) return &i;
  return nullptr;
}

void set_fatal_path(void (*fatal)(const char* text)) { state().fatal = fatal; }

void app_init(int& argc, char** argv, const AppConfig& config, Handler task_handler, void* data) {
  detail::AppState& s = state();
  if (s.app) return;
  qInstallMessageHandler(detail::qt_message);
  s.app = new QApplication(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  s.config = config;
  s.quit_allowed = false;
  detail::create_task(config);
  app_set_menu_bar(config.menu_bar, config.accel_table, config.help_command);
  Window task = detail::make_task_record(s.task, std::move(task_handler), data);
  s.task->win = task;
  detail::finish_task_record(task);
}

int app_run() {
  if (!state().app) return 1;
  return QApplication::exec();
}

int app_create(int& argc, char** argv, const AppConfig& config, Handler task_handler, void* data) {
  app_init(argc, argv, config, std::move(task_handler), data);
  int code = app_run();
  app_shutdown();
  return code;
}

bool app_running() { return state().app != nullptr; }

Window task_window() { return state().task ? state().task->win : kNoWindow; }

void app_allow_quit() { state().quit_allowed = true; }

void app_quit(bool query) {
  if (!state().app) return;
  state().quit_allowed = !query;
  Event ev;
  ev.kind = E_QUIT;
  ev.query = query;
  detail::deliver_to(task_window(), ev);
  if (!state().quit_allowed) return;
  for (Window w : windows())
    if (w != task_window()) win_destroy(w);
  win_destroy(task_window());
  QApplication::exit(0);
}

void app_shutdown() {
  detail::AppState& s = state();
  if (!s.app) return;
  std::vector<Window> all = windows();
  for (auto it = all.rbegin(); it != all.rend(); ++it) win_destroy(*it);
  delete s.help;
  delete s.task;
  s.items.clear();
  s.active_child = kNoWindow;
  delete s.app;
  s.app = nullptr;
}

void app_exit(int code) {
  app_shutdown();
  std::fflush(stdout);
  std::exit(code);
}

void pump_events() {
  if (state().app) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// ----------------------------------------------------------------- menus

void app_set_menu_bar(int menu_bar, int accel_table, int help_command) {
  detail::AppState& s = state();
  if (!s.task) return;
  s.config.help_command = help_command;
  s.task->menuBar()->clear();
  for (auto& [id, item] : s.items)
    for (QShortcut* sc : item.shortcuts) delete sc;
  s.items.clear();
  for (const res::Table* t : s.tables)
    for (const res::MenuBar& bar : t->menus)
      if (menu_bar && bar.number == menu_bar) detail::build_menu(s.task->menuBar(), bar.items);
  for (const res::Table* t : s.tables)
    for (const res::AccelTable& table : t->accels)
      if (accel_table && table.number == accel_table)
        for (const res::Accel& a : table.keys) {
          auto* sc = new QShortcut(detail::key_sequence(a), s.task);
          sc->setContext(Qt::WindowShortcut);
          int id = a.id;
          QObject::connect(sc, &QShortcut::activated, [id] { detail::dispatch_command(id); });
          s.items[id].shortcuts.push_back(sc);
        }
}

void menu_set_item_enabled(int id, bool enabled) {
  detail::MenuItemState& item = state().items[id];
  item.enabled = enabled;
  if (item.action) item.action->setEnabled(enabled);
  for (QShortcut* sc : item.shortcuts) sc->setEnabled(enabled);
}

bool menu_item_enabled(int id) {
  auto it = state().items.find(id);
  return it == state().items.end() || it->second.enabled;
}

void menu_set_item_checked(int id, bool checked) {
  detail::MenuItemState& item = state().items[id];
  item.checked = checked;
  if (item.action) {
    item.action->setCheckable(true);
    item.action->setChecked(checked);
  }
}

bool menu_item_checked(int id) {
  auto it = state().items.find(id);
  return it != state().items.end() && it->second.checked;
}

// ----------------------------------------------------------------- boxes

namespace {

QWidget* box_parent() {
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  return state().task;
}

// Runs a message box; the number of the button pressed, 0 for none.
int run_box(const std::string& kind, QMessageBox::Icon icon, const std::string& text,
            const std::vector<std::string>& buttons) {
  detail::log(kind + ": " + text);
  if (!state().app) {
    std::fprintf(stderr, "%s\n", text.c_str());
    return 1;
  }
  QMessageBox box(icon, QString::fromStdString(state().config.app_name), QString::fromStdString(text),
                  QMessageBox::NoButton, box_parent());
  std::vector<QAbstractButton*> added;
  for (const std::string& b : buttons)
    if (!b.empty()) added.push_back(box.addButton(QString::fromStdString(b), QMessageBox::AcceptRole));
  box.setDefaultButton(static_cast<QPushButton*>(added.front()));
  if (added.size() == 1) box.setEscapeButton(added.front());
  detail::announce_modal(&box, kind, text);
  box.exec();
  for (std::size_t i = 0; i < added.size(); ++i)
    if (box.clickedButton() == added[i]) return static_cast<int>(i) + 1;
  return 0;
}

FileResult run_file_box(FileSpec& spec, const std::string& title, bool save) {
  detail::log((save ? "file save: " : "file open: ") + title);
  if (!state().app) return FileResult::Failed;
  QFileDialog box(box_parent(), QString::fromStdString(title), QString::fromStdString(spec.dir));
  box.setOption(QFileDialog::DontUseNativeDialog);
  box.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  box.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!spec.type.empty()) box.setNameFilters({QString::fromStdString("*." + spec.type), "*"});
  detail::announce_modal(&box, "file", title);
  if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return FileResult::Cancel;
  QFileInfo chosen(box.selectedFiles().front());
  spec.dir = chosen.absolutePath().toStdString();
  spec.name = chosen.fileName().toStdString();
  return FileResult::Ok;
}

}  // namespace

void post_note(const std::string& text) { run_box("note", QMessageBox::Information, text, {"OK"}); }
void post_error(const std::string& text) { run_box("error", QMessageBox::Warning, text, {"OK"}); }

int post_ask(const std::string& button1, const std::string& button2, const std::string& text,
             const std::string& button3) {
  return run_box("ask", QMessageBox::Question, text, {button1, button2, button3});
}

void post_fatal(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  if (!state().app) detail::fatal_exit(text.c_str());
  run_box("fatal", QMessageBox::Critical, text, {"OK"});
  app_exit(1);
}

void beep() {
  detail::log("beep");
  if (state().app) QApplication::beep();
}

FileResult post_file_open(FileSpec& spec, const std::string& title) { return run_file_box(spec, title, false); }
FileResult post_file_save(FileSpec& spec, const std::string& title) { return run_file_box(spec, title, true); }

std::string default_dir() { return QDir::currentPath().toStdString(); }

void show_help(const std::string& file, const std::string& anchor) {
  detail::log("help: " + file + (anchor.empty() ? "" : "#" + anchor));
  detail::AppState& s = state();
  if (!s.app) return;
  if (!s.help) {
    s.help = new QTextBrowser;
    s.help->setWindowTitle(QString::fromStdString(s.config.app_name + " Help"));
    s.help->resize(640, 480);
  }
  QString path = QString::fromStdString(file);
  if (!QFileInfo(path).isFile()) {
    s.help->setPlainText("Help file not found: " + path);
  } else {
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    if (!anchor.empty()) url.setFragment(QString::fromStdString(anchor));
    s.help->setSource(url);
  }
  s.help->show();
  s.help->raise();
}

}  // namespace kit
