/*
 * Keeps a list of expression texts and evaluates each afresh whenever ShowMonitors runs. Nothing
 * parsed is stored, so a bad expression shows up only then. A monitor's number is its index in the
 * list.
 */
#include "program/monitors.h"

#include <vector>

#include "kernel/display.h"
#include "kernel/error.h"
#include "kernel/expr.h"
#include "kernel/lexer.h"
#include "kernel/output.h"

namespace {

std::vector<std::string> monitors;

void ShowMonitor(const std::string& text) {
  SetLexCursor(text.c_str());
  if (NextToken() == TK_EOL) {
    CmdPrintf("?\n");
    return;
  }
  Se value = seNil;
  EvalExpression(value);
  DisplayFormat format;
  // Evaluation leaves the token it stopped at as the current one; a slash there starts the format.
  bool formatted = CurToken().token == TK_SLASH;
  if (formatted) ParseFormat(format);
  if (IsBlankValue(value)) {
    CmdPrintf("?\n");
    return;
  }
  PrintValue(value, formatted ? &format : nullptr, false, true, 0);
  CmdPrintf("\n");
}

}  // namespace

void AddMonitor(const std::string& text) {
  // Texts are compared as written, so the same expression spaced differently is a second monitor.
  for (const std::string& m : monitors)
    if (m == text) ReportError("Data already being monitored `%s`", text.c_str());
  monitors.push_back(text);
}

void DeleteMonitor(long number) {
  if (number < 0 || number >= long(monitors.size())) ReportError("Unknown data monitor id '%ld'", number);
  // Later monitors move down: after deleting 0 of three, the old 1 and 2 become 0 and 1.
  monitors.erase(monitors.begin() + number);
}

void DeleteAllMonitors() {
  if (monitors.empty()) return;
  CmdPrintf("Deleting monitors\n");
  monitors.clear();
}

std::vector<std::string> MonitorTexts() { return monitors; }

void ListMonitors() {
  if (monitors.empty()) {
    CmdPrintf("No data being monitored\n");
    return;
  }
  for (size_t i = 0; i < monitors.size(); ++i) CmdPrintf("%2zu %s\n", i, monitors[i].c_str());
}

int MonitorCount() { return int(monitors.size()); }

void ShowMonitors() {
  if (monitors.empty()) return;
  LexStateKeeper keep;
  int was = vfMonitorDisplay;
  vfMonitorDisplay = 1;
  // A copy: a monitor's expression may not change the table, but the
  // loop must not depend on that.
  std::vector<std::string> shown = monitors;
  for (size_t i = 0; i < shown.size(); ++i) {
    CmdPrintf("%zu %s: ", i, shown[i].c_str());
    try {
      ShowMonitor(shown[i]);
    } catch (const UserError& e) {
      // An error of value 2 ends the whole display, so the flag is put back before rethrowing;
      // other values lose only this monitor.
      if (e.value() == 2) {
        vfMonitorDisplay = was;
        throw;
      }
    }
  }
  vfMonitorDisplay = was;
}
