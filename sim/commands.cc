// The execution environment's commands: the simulated I/O streams (sio).
#include "sim/commands.h"

#include "kernel/dispatch.h"
#include "kernel/error.h"
#include "sim/sio.h"

namespace {

void SkipBlanks(const std::string& text, size_t& pos) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
}

// A word up to the next blank, or a double-quoted text without its quotes
// (\" and \\ inside stand for " and \).
std::string Word(const std::string& text, size_t& pos) {
  std::string word;
  if (pos < text.size() && text[pos] == '"') {
    for (++pos; pos < text.size() && text[pos] != '"'; ++pos) {
      if (text[pos] == '\\' && pos + 1 < text.size()) ++pos;
      word.push_back(text[pos]);
    }
    if (pos < text.size()) ++pos;
    return word;
  }
  while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t') word.push_back(text[pos++]);
  return word;
}

}  // namespace

// n sio i|o FILE|screen [/c|/x|/o], n sio p TEXT, n sio d, sio. FILE and a
// prompt may be quoted.
void SioCommand(const CmdArg& arg) {
  std::string text = CommandArgument();
  if (text.empty()) return SioList();
  if (!arg.given) ReportError("Expecting stream number");
  size_t pos = 0;
  std::string what = Word(text, pos);
  SkipBlanks(text, pos);
  if (what == "d") return SioClose(arg.number);
  if (what == "p") {
    if (pos >= text.size()) ReportError("Missing prompt string");
    return SioSetPrompt(arg.number, text[pos] == '"' ? Word(text, pos) : text.substr(pos));
  }
  if (what != "i" && what != "o") ReportError("Bad argument to the sio command");
  if (pos >= text.size()) ReportError("Missing file name or 'screen'");
  std::string name = Word(text, pos);
  SkipBlanks(text, pos);
  char format = 0;
  if (pos < text.size() && text[pos] == '/') {
    if (pos + 1 >= text.size() || text[pos + 1] == ' ' || text[pos + 1] == '\t')
      ReportError("Missing format character");
    format = text[pos + 1];
  }
  SioOpen(arg.number, name, what == "i", format);
}
