// Data monitors: expressions, each with an optional display format after
// a '/', shown again after every stop whose location is shown. Numbers
// run from 0 and stay dense.
#pragma once

#include <string>
#include <vector>

// "Data already being monitored `%s`" when the text is monitored.
void AddMonitor(const std::string& text);
// "Unknown data monitor id '%d'" outside the table.
void DeleteMonitor(long number);
void DeleteAllMonitors();
void ListMonitors();
int MonitorCount();
// The monitors' texts in number order.
std::vector<std::string> MonitorTexts();
// Each monitor as "%d %s: " and its value; an error in one monitor ends
// only that one.
void ShowMonitors();
