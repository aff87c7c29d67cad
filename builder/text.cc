#include "builder/text.h"

namespace mk {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::optional<std::string> read_line(std::istream& in, int& line) {
  ++line;
  std::string text;
  if (!std::getline(in, text)) {
    if (text.empty()) return std::nullopt;
  }
  for (;;) {
    while (!text.empty() && is_space(text.back())) text.pop_back();
    size_t n = text.size();
    bool continued = n >= 2 && text[n - 1] == '\\' && text[n - 2] != '\\';
    if (!continued) return text;
    text.pop_back();
    ++line;
    std::string next;
    if (!std::getline(in, next) && next.empty()) return text;
    text += next;
  }
}

size_t skip_quoted(std::string_view text, size_t pos) {
  char quote = text[pos];
  if (quote != '"' && quote != '\'') return pos + 1;
  for (size_t i = pos + 1; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == quote)
      ++i;
    else if (text[i] == quote)
      return i + 1;
  }
  return text.size();
}

std::optional<std::string_view> WordScanner::next(std::string_view extra) {
  auto delimiter = [&](char c) { return is_space(c) || extra.find(c) != std::string_view::npos; };
  while (pos_ < text_.size() && delimiter(text_[pos_])) ++pos_;
  if (pos_ >= text_.size()) return std::nullopt;
  size_t start = pos_;
  while (pos_ < text_.size() && !delimiter(text_[pos_])) pos_ = skip_quoted(text_, pos_);
  return text_.substr(start, pos_ - start);
}

std::vector<std::string> split_words(std::string_view text) {
  std::vector<std::string> words;
  WordScanner scan(text);
  while (auto w = scan.next()) words.emplace_back(*w);
  return words;
}

void dequote(std::string& text) {
  std::string out;
  out.reserve(text.size());
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (quote == '\'') {
      if (c == '\'')
        quote = 0;
      else
        out += c;
    } else if (quote == '"') {
      if (c == '"') {
        quote = 0;
      } else if (c == '\\' && (next == '"' || next == '\\')) {
        out += next;
        ++i;
      } else {
        out += c;
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '\\' && (next == '\\' || next == '"' || next == '\'')) {
      out += next;
      ++i;
    } else {
      out += c;
    }
  }
  text = std::move(out);
}

std::string escape_quotes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '"') out += '\\';
    out += c;
  }
  return out;
}

std::string protect(std::string_view text) {
  if (text.find_first_of(" '\"\\") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string_view file_part(std::string_view path, std::optional<std::string>* dir) {
  size_t slash = path.rfind('/');
  if (dir) *dir = slash == std::string_view::npos ? std::nullopt : std::optional<std::string>(path.substr(0, slash));
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace mk
