/*
 * Loads the emulator link settings into a modal dialog and writes them back on OK. Radio buttons
 * map to setting texts by position in paired vectors, while text fields and check boxes go through
 * tables of id and key that fill and store both walk. Choosing a link only switches which controls
 * are greyed; the choice itself is stored with the rest on OK.
 */
#include "ui/dialogs/em_comm.h"

#include <cstdio>

#include "kernel/settings.h"
#include "sim/ee.h"
#include "sim/serial.h"
#include "ui/dialogs/common.h"
#include "ui/helpers.h"
#include "ui/registry.h"

namespace gui {

namespace {

enum : int {
  kOk = 1, kCancel = 2, kConnect = 3, kHelp = 4, kSerial = 5, kTcpip = 6, kPortLabel = 7, kPort = 8,
  kBaudLabel = 9, kBaud = 10, kTimeoutLabel = 11, kTimeout = 12, kHandshakeGroup = 13, kXon = 14, kRts = 15,
  kNone = 16, kHostLabel = 17, kHost = 18, kTcpPortLabel = 19, kTcpPort = 20, kCheck = 21, kSerialGroup = 22,
  kTcpGroup = 23, kExclusive = 24,
};
constexpr int kResource = 114;

// Each id vector is paired by index with the text vector below it: kTcpip and "tcpip" both stand
// at index 1. A change to the order or length of one must be made in the other.
const std::vector<int> kLinks = {kSerial, kTcpip};
const std::vector<std::string> kLinkTexts = {"serial", "tcpip"};
const std::vector<int> kHandshakes = {kXon, kRts, kNone};
const std::vector<std::string> kHandshakeTexts = {"xon", "rts", "none"};

// A row added here is loaded and stored without further code, but its id also needs a case in
// control, or its events would post the unrecognized-control error.
constexpr struct {
  int id;
  const char* key;
} kTexts[] = {
    {kPort, "em_comm_ioport"}, {kBaud, "em_comm_baud"},       {kTimeout, "em_comm_timeout"},
    {kHost, "em_comm_tcphost"}, {kTcpPort, "em_comm_tcpport"},
};
constexpr struct {
  int id;
  const char* key;
} kBoxes[] = {{kExclusive, "em_comm_excl_access"}, {kCheck, "em_comm_check"}};

// The controls of one link's part; the other part is greyed.
void show_link(kit::Window dlg, int link) {
  // Any link other than kSerial counts as TCP/IP. The two link buttons are in neither list below,
  // so greying one part never blocks the way back to it.
  bool serial = link == kSerial;
  for (int id : {kTcpGroup, kHostLabel, kHost, kTcpPortLabel, kTcpPort}) kit::ctl_enable(dlg, id, !serial);
  for (int id : {kSerialGroup, kPortLabel, kPort, kBaudLabel, kBaud, kTimeoutLabel, kTimeout, kHandshakeGroup, kRts,
                 kNone, kExclusive})
    kit::ctl_enable(dlg, id, serial);
  // XON is kept out of the serial list because it needs transparency support as well as the serial
  // link.
  kit::ctl_enable(dlg, kXon, serial && ee_has_transparency());
}

void fill(kit::Window dlg) {
  kit::list_add_all(dlg, kPort, em_comm_ports());
  kit::list_add_all(dlg, kBaud, em_comm_rates());
  int link = setting_to_choice("em_comm_dlinktype", kLinkTexts, kLinks, kSerial);
  if (ee_tcpip_supported()) {
    kit::ctl_enable(dlg, kTcpip, true);
  } else {
    // A stored "tcpip" is replaced both in the local choice and in the setting, so "serial"
    // remains even after Cancel.
    link = kSerial;
    DefineRes("em_comm_dlinktype", "serial");
  }
  check_radio_group(dlg, link, kLinks);
  show_link(dlg, link);
  check_radio_group(dlg, setting_to_choice("em_comm_serial_hshake", kHandshakeTexts, kHandshakes, kXon),
                    kHandshakes);
  for (const auto& t : kTexts) kit::ctl_set_text(dlg, t.id, GetRes(t.key));
  // This must follow the loop above, which would overwrite the 23 with the empty setting. The
  // setting itself changes only if OK stores the field.
  if (!*GetRes("em_comm_tcpport")) kit::ctl_set_text(dlg, kTcpPort, "23");
  for (const auto& b : kBoxes) kit::ctl_check(dlg, b.id, GetResBool(b.key));
}

void store(kit::Window dlg) {
  radio_group_to_setting(dlg, "em_comm_dlinktype", kLinks, kLinkTexts);
  // With no handshake button checked the setting becomes an empty text.
  radio_group_to_setting(dlg, "em_comm_serial_hshake", kHandshakes, kHandshakeTexts);
  // Greyed fields are stored too, so the values of the link not in use are kept.
  for (const auto& t : kTexts) DefineRes(t.key, kit::ctl_text(dlg, t.id).c_str());
  for (const auto& b : kBoxes) DefineResBool(b.key, kit::ctl_checked(dlg, b.id));
}

void control(kit::Window dlg, const kit::ControlData& ctl) {
  switch (ctl.id) {
    case kOk:
      // The values are read from the controls, so storing has to come before the window is
      // destroyed.
      store(dlg);
      kit::win_destroy(dlg);
      break;
    case kCancel: kit::win_destroy(dlg); break;
    // The cast only fits the literal to invoke's untyped argument; the receiver must not write
    // through it.
    case kConnect: invoke(115, const_cast<char*>("Emulator not found")); break;
    case kHelp: show_help(kResource); break;
    case kSerial:
    case kTcpip:
      check_radio_group(dlg, ctl.id, kLinks);
      show_link(dlg, ctl.id);
      break;
    case kXon:
    case kRts:
    case kNone: check_radio_group(dlg, ctl.id, kHandshakes); break;
    case kCheck:
    case kExclusive: toggle_check_box(dlg, ctl.id); break;
    case kPort:
    case kBaud:
    case kTimeout:
    case kHost:
    case kTcpPort: break;
    default: post_unrecognized_control(dlg); break;
  }
}

}  // namespace

const std::vector<std::string>& em_comm_ports() {
  // The list is built on the first call and then reused, so the returned reference stays valid.
  // Passing 1 starts the enumeration, 0 continues it, and a null pointer ends it.
  static const std::vector<std::string> ports = [] {
    std::vector<std::string> list;
    for (const char* p = emio_next_port(1); p; p = emio_next_port(0)) list.emplace_back(p);
    return list;
  }();
  return ports;
}

const std::vector<std::string>& em_comm_rates() {
  static const std::vector<std::string> rates = [] {
    std::vector<std::string> list;
    for (uint32_t b = emio_next_baud(1); b; b = emio_next_baud(0)) {
      // The width of six right-aligns the rates, so 50 becomes four blanks and "50". Sixteen bytes
      // hold even the ten digits of the largest 32-bit value with its terminator.
      char text[16];
      std::snprintf(text, sizeof text, "%6ld", static_cast<long>(b));
      list.emplace_back(text);
    }
    return list;
  }();
  return rates;
}

long em_comm_dialog_create(void* argument) {
  kit::dlg_create_res(kit::Modality::Modal, kResource, dialog_handler(fill, control), argument);
  return 0;
}

}  // namespace gui
