// Every dialog answers a control id it does not have with the error box
// naming it, and stays open; each is saved as a screenshot once.
#include "kernel/executor.h"
#include "ui/dialogs/dialog_testing.h"

namespace {

class Dialogs : public DialogTest {
 protected:
  // Opens dialog `number` and hands it to `fn`, modal or modeless; the
  // argument is what the menu passes.
  void open(int number, bool modal, std::function<void(kit::Window)> fn) {
    if (!modal) {
      fn(static_cast<kit::Window>(gui::invoke(number, gui::window_argument(kit::kNoWindow))));
      return;
    }
    drive(number, [&](kit::Window d) {
      fn(d);
      kit::win_destroy(d);
    });
    void* argument = gui::window_argument(kit::kNoWindow);
    gui::SioSetupRequest sio{kit::kNoWindow, 2};
    if (number == 115) argument = const_cast<char*>("Emulator not found");
    if (number == 150) argument = &sio;
    gui::invoke(number, argument);
  }
};

constexpr struct {
  int number;
  bool modal;
  const char* name;
} kDialogs[] = {
    {109, true, "D_TBOX_SETUP"}, {110, false, "D_TBOX"},         {113, true, "D_EMUSTARTUP_OPTS"},
    {114, true, "D_EM_COMM"},    {115, true, "D_CONNECT_CHECK"}, {514, true, "D_REGWIN_SETUP"},
    {150, true, "D_SIOCFG"},
};

TEST_F(Dialogs, AnUnknownControlIdNamesTheDialog) {
  for (const auto& d : kDialogs) {
    kit::test::clear_log();
    kit::test::answer("Unrecognized control", "OK");
    bool alive = false;
    open(d.number, d.modal, [&](kit::Window dlg) {
      kit::Event ev;
      ev.kind = kit::E_CONTROL;
      ev.ctl.id = 99;
      kit::send_event(dlg, ev);
      alive = kit::win_alive(dlg);
    });
    EXPECT_TRUE(alive) << d.name;
    EXPECT_EQ(kit::test::log(), (std::vector<std::string>{std::string("error: Unrecognized control in \"") +
                                                          d.name + "\""}))
        << d.name;
  }
}

TEST_F(Dialogs, Screenshots) {
  if (!vfTargetInitialised) {  // the register table for Register Window Setup
    InitTarget();
    vfTargetInitialised = 1;
  }
  for (const auto& d : kDialogs)
    open(d.number, d.modal, [&](kit::Window dlg) { kit::test::shot(dlg, std::string("dialog_") + d.name); });
}

}  // namespace
