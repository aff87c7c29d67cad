// Text utilities of the builder: the logical-line reader of makefiles
// (continuation lines, trailing blanks), the quote-aware word scanner, the
// de-quoting of command text, the quoting behind `protect`, and the split
// of a path into directory and file part ('/' only).
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mk {

// White space of the C locale: blank, tab, newline, CR, VT, FF.
bool is_space(char c);

// Reads one logical line: trailing white space is removed, and a line that
// ends in a single backslash (not its first character) goes on with the
// next physical line in its place. `line` is raised once per physical line
// read and once for the read that meets the end. nullopt at the end.
std::optional<std::string> read_line(std::istream& in, int& line);

// Yields the words of a text one by one: runs of characters between white
// space (and `extra` delimiters); a quoted run is taken whole, quotes kept.
class WordScanner {
 public:
  explicit WordScanner(std::string_view text) : text_(text) {}
  std::optional<std::string_view> next(std::string_view extra = {});
  // The text after the last word returned (its delimiter included).
  std::string_view rest() const { return text_.substr(pos_); }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

std::vector<std::string> split_words(std::string_view text);

// The position after the quoted run that starts at `pos` (the text's end
// when it is not closed), or pos + 1 when text[pos] is no quote.
size_t skip_quoted(std::string_view text, size_t pos);

// Drops quotes and the backslashes that escape a quote or a backslash.
void dequote(std::string& text);

// A backslash before every double quote.
std::string escape_quotes(std::string_view text);

// The text unchanged when it holds no blank, quote or backslash; else in
// double quotes with a backslash before each double quote and backslash.
std::string protect(std::string_view text);

// The part after the last '/'. `dir` gets the part before it, or nullopt
// when the path holds no '/'.
std::string_view file_part(std::string_view path, std::optional<std::string>* dir = nullptr);

}  // namespace mk
