// The emulator dialogs: what Communication Setup shows and greys in the
// simulator, the settings OK and Cancel leave, Connect's Connection Check,
// and Emulator Startup's transparency switch.
#include "ui/dialogs/em_comm.h"

#include "ui/dialogs/dialog_testing.h"

namespace {

using kit::test::click;

// The tests address controls by bare number, so these must match the enums in em_comm.cc and
// emu_startup.cc; in 114, for example, 1 is OK, 2 Cancel and 3 Connect.
class Emulator : public DialogTest {
 protected:
  void open(int number, std::function<void(kit::Window)> fn) {
    drive(number, std::move(fn));
    gui::invoke(number, gui::window_argument(kit::kNoWindow));
  }
  // Hands the event straight to the dialog, so it reaches the handler even for a greyed control,
  // where click has no effect.
  static void send_control(kit::Window d, int id) {
    kit::Event ev;
    ev.kind = kit::E_CONTROL;
    ev.ctl.id = id;
    kit::send_event(d, ev);
  }
};

TEST_F(Emulator, CommSetupOpensOnSerialWithTheRestGreyed) {
  // A stored "tcpip" and an empty port bring out both corrections that fill makes: the link falls
  // back to serial and the port field shows 23.
  DefineRes("em_comm_dlinktype", "tcpip");
  DefineRes("em_comm_tcpport", "");
  std::string checked, enabled;
  std::vector<std::string> ports, rates;
  std::string tcp_port;
  open(114, [&](kit::Window d) {
    // One digit per button, in the order serial, TCP/IP, XON, RTS, none; "10001" therefore means
    // serial and none.
    for (int id : {5, 6, 14, 15, 16}) checked += kit::ctl_checked(d, id) ? '1' : '0';
    for (int id : {3, 5, 6, 8, 10, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24})
      enabled += kit::ctl_enabled(d, id) ? '1' : '0';
    ports = kit::list_items(d, 8);
    rates = kit::list_items(d, 10);
    tcp_port = kit::ctl_text(d, 20);
    click(d, 2);
  });
  EXPECT_EQ(checked, "10001");  // the default handshake without transparency is "none"
  // The zeros are, in order, Connect (3), the TCP/IP button (6), XON (14), the host and port
  // controls (17 to 20), the check box 21 and the TCP/IP group (23).
  EXPECT_EQ(enabled, "01011101100000101");
  EXPECT_EQ(ports, (std::vector<std::string>{"COM1:", "COM2:", "COM3:", "COM4:"}));
  // The assertion ends the test here on an empty list, for which front() would be undefined.
  ASSERT_FALSE(rates.empty());
  EXPECT_EQ(rates.front(), "    50");
  EXPECT_EQ(tcp_port, "23");
  // The dialog was cancelled, yet the setting has changed, because fill rewrites it on opening.
  EXPECT_STREQ(GetRes("em_comm_dlinktype"), "serial");
}

TEST_F(Emulator, CommSetupStoresWhatOkFinds) {
  struct Row {
    const char* name;
    std::function<void(kit::Window)> work;
    std::vector<ResPair> after;
  } rows[] = {
      {"serial fields and RTS/CTS",
       [](kit::Window d) {
         kit::ctl_set_text(d, 8, "COM2:");
         kit::ctl_set_text(d, 10, "  9600");
         kit::ctl_set_text(d, 12, "1.0");
         click(d, 15);
         // The loop below sets exclusive access to TRUE before each row, so this one click turns
         // it to FALSE.
         click(d, 24);
         click(d, 1);
       },
       {{"em_comm_ioport", "COM2:"}, {"em_comm_baud", "  9600"}, {"em_comm_timeout", "1.0"},
        {"em_comm_serial_hshake", "rts"}, {"em_comm_dlinktype", "serial"}, {"em_comm_excl_access", "FALSE"},
        {"em_comm_tcpport", "23"}, {"em_comm_check", "FALSE"}}},
      {"no handshake checked",
       [](kit::Window d) {
         // The button is cleared directly, since a click on a radio button would check it. That
         // leaves the group without a choice, which is stored as an empty text.
         kit::ctl_check(d, 16, false);
         click(d, 1);
       },
       {{"em_comm_serial_hshake", ""}}},
      {"cancel",
       [](kit::Window d) {
         kit::ctl_set_text(d, 8, "COM3:");
         click(d, 14);  // greyed: no effect
         click(d, 2);
       },
       {{"em_comm_ioport", "COM1:"}, {"em_comm_serial_hshake", "none"}, {"em_comm_excl_access", "TRUE"}}},
  };
  for (const Row& r : rows) {
    // The values are set anew for each row because OK in an earlier row overwrites them: the first
    // leaves "COM2:", while the cancel row expects "COM1:" to survive.
    DefineRes("em_comm_ioport", "COM1:");
    DefineRes("em_comm_serial_hshake", "none");
    DefineRes("em_comm_excl_access", "TRUE");
    open(114, r.work);
    for (const ResPair& p : r.after) EXPECT_EQ(GetRes(p.name.c_str()), p.value) << r.name << ": " << p.name;
  }
}

TEST_F(Emulator, ConnectOpensConnectionCheck) {
  std::string text;
  // The callback for 115 is registered first, as that dialog opens from inside the callback that
  // works 114.
  drive(115, [&](kit::Window d) {
    text = kit::ctl_text(d, 2);
    click(d, 1);
  });
  open(114, [&](kit::Window d) {
    EXPECT_FALSE(kit::ctl_enabled(d, 3));
    // Connect is greyed here, so a click would do nothing and the event is sent directly.
    send_control(d, 3);
    click(d, 2);
  });
  EXPECT_EQ(text, "Emulator not found");
}

TEST_F(Emulator, StartupTransparencySwitch) {
  open(113, [](kit::Window d) {
    EXPECT_FALSE(kit::ctl_checked(d, 4));
    click(d, 4);
    click(d, 1);
  });
  EXPECT_STREQ(GetRes("emustartup_enter_xparen_mode"), "TRUE");
  open(113, [](kit::Window d) {
    EXPECT_TRUE(kit::ctl_checked(d, 4));
    click(d, 4);
    // Cancel after clearing the box: the setting must stay TRUE.
    click(d, 2);
  });
  EXPECT_STREQ(GetRes("emustartup_enter_xparen_mode"), "TRUE");
  // The three openings build on each other. This one starts from TRUE, so a single click and OK
  // store FALSE.
  open(113, [](kit::Window d) {
    click(d, 4);
    click(d, 1);
  });
  EXPECT_STREQ(GetRes("emustartup_enter_xparen_mode"), "FALSE");
}

}  // namespace
