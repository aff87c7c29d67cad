// The resource-table checker.
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ui/res/res.h"

namespace res {

namespace {

bool empty_rect(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

std::string rect_text(const Rect& r) {
  return "(" + std::to_string(r.top) + ", " + std::to_string(r.left) + ", " + std::to_string(r.bottom) + ", " +
         std::to_string(r.right) + ")";
}

void check_window(const WinDef& w, std::vector<std::string>& out) {
  std::string where = (w.kind == WinKind::Dialog ? "dialog " : "window ") + std::to_string(w.number);
  auto fault = [&](const std::string& text) { out.push_back(where + ": " + text); };
  if (!w.title) fault("no title");
  if (w.name && *w.name) {
    const char* prefix = w.kind == WinKind::Dialog ? "D_" : "W_";
    if (std::strncmp(w.name, prefix, 2) != 0) fault(std::string("name ") + w.name + " does not begin with " + prefix);
  }
  if (empty_rect(w.rect)) fault("empty rectangle " + rect_text(w.rect));
  std::set<int> ids;
  int defaults = 0;
  for (const Control& c : w.controls) {
    std::string ctl = "control " + std::to_string(c.id);
    if (c.id <= 0) fault(ctl + ": ids are positive");
    if (!ids.insert(c.id).second) fault("two controls with id " + std::to_string(c.id));
    if (!c.caption) fault(ctl + ": no caption (use \"\")");
    if (empty_rect(c.rect)) fault(ctl + ": empty rectangle " + rect_text(c.rect));
    if (c.rect.left < 0 || c.rect.top < 0 || c.rect.right > w.rect.width() || c.rect.bottom > w.rect.height())
      fault(ctl + ": rectangle " + rect_text(c.rect) + " outside the window");
    if (c.flags & Default) {
      if (c.kind != CtlKind::Button) fault(ctl + ": only a button can be the default");
      ++defaults;
    }
    if ((c.flags & MultiSelect) && c.kind != CtlKind::ListBox) fault(ctl + ": only a list box selects several lines");
    if ((c.flags & Sorted) && c.kind != CtlKind::ListBox && c.kind != CtlKind::ComboBox)
      fault(ctl + ": only lists are sorted");
    if (c.limit < 0) fault(ctl + ": negative limit");
  }
  if (defaults > 1) fault(std::to_string(defaults) + " default buttons");
}

void check_menu(const std::span<const MenuItem> items, const std::string& where, std::set<int>& ids,
                std::vector<std::string>& out) {
  for (const MenuItem& m : items) {
    if (m.separator) continue;
    if (!m.text || !*m.text) out.push_back(where + ": an item without text");
    if (!m.submenu.empty()) {
      check_menu(m.submenu, where, ids, out);
    } else if (m.id <= 0) {
      out.push_back(where + ": item \"" + (m.text ? m.text : "") + "\" has no id");
    } else if (!ids.insert(m.id).second) {
      out.push_back(where + ": two items with id " + std::to_string(m.id));
    }
  }
}

}  // namespace

int icon_colour(char c) {
  switch (c) {
    case '.': return -1;
    case 'k': return 0x000000;
    case 'w': return 0xFFFFFF;
    case 'r': return 0xFF0000;
    case 'g': return 0x00FF00;
    case 'b': return 0x0000FF;
    case 'c': return 0x00FFFF;
    case 'm': return 0xFF00FF;
    case 'y': return 0xFFFF00;
    case 'd': return 0x404040;
    case 'a': return 0x808080;
    case 'l': return 0xC0C0C0;
    default: return -2;
  }
}

std::vector<std::string> check(const Table& table) {
  std::vector<std::string> out;
  std::set<int> numbers;
  for (const WinDef& w : table.windows) {
    if (!numbers.insert(w.number).second) out.push_back("two windows or dialogs numbered " + std::to_string(w.number));
    check_window(w, out);
  }
  std::set<int> bars;
  for (const MenuBar& m : table.menus) {
    std::string where = "menu bar " + std::to_string(m.number);
    if (!bars.insert(m.number).second) out.push_back("two menu bars numbered " + std::to_string(m.number));
    std::set<int> ids;
    check_menu(m.items, where, ids, out);
  }
  std::set<int> accels;
  for (const AccelTable& a : table.accels) {
    std::string where = "accelerator table " + std::to_string(a.number);
    if (!accels.insert(a.number).second) out.push_back("two accelerator tables numbered " + std::to_string(a.number));
    std::set<std::tuple<int, bool, bool, bool>> keys;
    for (const Accel& k : a.keys) {
      if (k.id <= 0) out.push_back(where + ": key " + std::to_string(k.key) + " sends no command");
      if (!keys.insert({k.key, k.shift, k.control, k.alt}).second)
        out.push_back(where + ": key " + std::to_string(k.key) + " given twice");
    }
  }
  std::set<int> icons;
  for (const Icon& i : table.icons) {
    std::string where = "icon " + std::to_string(i.number);
    if (!icons.insert(i.number).second) out.push_back("two icons numbered " + std::to_string(i.number));
    if (i.width <= 0 || i.height <= 0 || static_cast<int>(i.rows.size()) != i.height) {
      out.push_back(where + ": " + std::to_string(i.rows.size()) + " rows for a height of " + std::to_string(i.height));
      continue;
    }
    for (std::size_t y = 0; y < i.rows.size(); ++y) {
      std::string row = i.rows[y] ? i.rows[y] : "";
      if (static_cast<int>(row.size()) != i.width) {
        out.push_back(where + ": row " + std::to_string(y) + " is not " + std::to_string(i.width) + " wide");
      } else {
        for (char c : row)
          if (icon_colour(c) == -2) {
            out.push_back(where + ": row " + std::to_string(y) + " has the unknown colour '" + c + "'");
            break;
          }
      }
    }
  }
  return out;
}

}  // namespace res
