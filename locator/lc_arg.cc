// Options and invocation files of the locator.
#include "locator/lc_arg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "locator/formats/lc_format.h"
#include "locator/lc_alloc.h"
#include "locator/lc_err.h"
#include "locator/lc_job.h"
#include "locator/lc_main.h"
#include "locator/lc_util.h"
#include "platform/files.h"

namespace {

constexpr int kMaxNesting = 16;

// The invocation files being read, outermost first ("-" has no identity).
struct OpenInvocation {
  std::string name;
  std::optional<platform::FileId> id;
};
std::vector<OpenInvocation> chain;

bool takes_value(char c) { return c == 'D' || c == 'd' || c == 'f' || c == 'o' || c == 'w'; }

bool names_object(std::string_view rest) {
  size_t dot = rest.rfind('.');
  return dot != std::string_view::npos && has_extension(rest.substr(dot), "out");
}

void add_named_file(const std::string& word) {
  if (has_extension(word, "out")) {
    LcInputFile* file = add_input_file(word);
    if (lc.debug_mark == LC_MARK_WAITING) {
      file->flags |= LC_DEBUG_MARK;
      lc.debug_mark = LC_MARK_DONE;
    }
  } else if (has_extension(word, "dsc")) {
    if (lc.description_named) report(lcm::F410);
    lc.description_named = true;
    lc.description_name = word;
  } else {
    report(lcm::F403, word.c_str());
  }
}

// Walks the words after the first; the closing steps are the caller's.
void walk(std::vector<std::string>& words) {
  for (size_t i = 1; i < words.size(); ++i) {
    std::string word = words[i];
    if (word.empty() || word[0] != '-') {
      add_named_file(word);
      continue;
    }
    for (size_t p = 1; p < word.size(); ++p) {
      char c = word[p];
      if (takes_value(c)) {
        if (p + 1 == word.size() && i + 1 < words.size()) word += words[++i];
        break;
      }
      if (c == 'g') {
        if (names_object(std::string_view(word).substr(p + 1))) break;
        lc.debug_mark = LC_MARK_WAITING;
      } else if (c == 'e' && word.compare(p, 3, "err") == 0) {
        p += 2;
      }
    }
    parse_option_word(word.substr(1));
  }
}

void option_format(const std::string& rest) {
  if (!rest.empty() && rest[0] >= '0' && rest[0] <= '9' && !lc_format_state.setup_ran) {
    long n = std::strtol(rest.c_str(), nullptr, 10);
    if (n < LC_FORMAT_SLOTS && format_exists(static_cast<int>(n))) {
      lc.format_index = static_cast<int>(n);
      format_setup(lc.format_index, rest.c_str() + 1);
      return;
    }
  }
  if (!rest.empty()) read_invocation_file(rest);
}

void option_warning_level(const std::string& word_from_w) {
  if (lc.warning_level != 8) return;
  const char* digits = word_from_w.c_str() + 1;
  char* end = nullptr;
  long level = std::strtol(digits, &end, 10);
  if (end == digits || level < 0 || level > 9) {
    lc.warning_level = 8;
    report(lcm::W122, word_from_w.c_str());
    return;
  }
  lc.warning_level = static_cast<int>(level);
}

void option_debug_file(const std::string& rest) {
  if (lc.debug_mark == LC_MARK_WAITING) return;
  if (names_object(rest)) {
    LcInputFile* file = add_input_file(rest);
    if (lc.debug_mark == LC_MARK_NONE) {
      file->flags |= LC_DEBUG_MARK;
      lc.debug_mark = LC_MARK_DONE;
    } else {
      report(lcm::W102, rest.c_str());
    }
  } else if (rest.find('.') != std::string::npos) {
    report(lcm::F403, rest.c_str());
  }
}

void closing_steps() {
  if (!lc.output_named) {
    const char* own = format_exists(lc.format_index)
                          ? lc_format_table[lc.format_index].default_output
                          : nullptr;
    lc.output_name = own ? own : "a.abs";
    lc.output_named = true;
  }
  if (lc.error_file && lc.error_file_name.empty()) {
    lc.error_file_name = strip_extension(lc.output_name) + ".elc";
    if (FILE* f = std::fopen(lc.error_file_name.c_str(), "w")) {
      lc.messages = f;
    } else {
      lc.error_file = false;
      lc.error_file_name.clear();
    }
  }
  if (!format_exists(lc.format_index)) {
    std::fputs("Wrong format, available formats:\n", stdout);
    for (int n = 0; n < LC_FORMAT_SLOTS; ++n)
      if (format_exists(n)) std::printf("\t%d - %s\n", n, format_name(n));
    exit_locator();
  }
  if (!lc_format_state.setup_ran) {
    format_setup(lc.format_index, "");
    if (lc_format_state.buffer_size == 0) {
      std::fprintf(stderr, "%s: internal error: output format without a buffer\n",
                   lc.program_name.c_str());
      lc.exit_code = 2;
      exit_locator();
    }
  }
  report(lcm::V001, format_name(lc.format_index));
  report(lcm::V004, lc.warning_level);
  if (lc.debug_mark == LC_MARK_NONE)
    lc.debug_mark = LC_MARK_WAITING;
  else if (lc.debug_mark == LC_MARK_STRIP)
    lc.debug_mark = LC_MARK_NONE;
}

}  // namespace

void parse_option_word(const std::string& word) {
  for (size_t p = 0; p < word.size(); ++p) {
    char c = word[p];
    std::string rest = word.substr(p + 1);
    if (c == 'D' || c == '\0' || !std::strchr(kLcOptions, c)) {
      report(lcm::W122, word.c_str() + p);
      continue;
    }
    switch (c) {
      case 'M': lc.map_file = true; break;
      case 'N': lc.generate_external = 1; break;
      case 'p': lc.proposal = true; break;
      case 's': lc.debug_mark = LC_MARK_STRIP; break;
      case 't':
      case 'v': lc.verbose = 1; break;
      case 'y': break;
      case 'e':
        if (word.compare(p, 3, "err") == 0) {
          lc.error_file = true;
          p += 2;
        } else {
          lc.clean_up = true;
        }
        break;
      case 'V':
        lc_print_banner();
        exit_locator();
      case 'H':
      case '?':
        lc_print_usage(stdout);
        exit_locator();
      case 'f': option_format(rest); return;
      case 'w': option_warning_level(word.substr(p)); return;
      case 'o':
        if (rest.empty()) return;
        if (lc.output_named) {
          report(lcm::W111, lc.output_name.c_str());
        } else {
          lc.output_name = rest;
          lc.output_named = true;
        }
        return;
      case 'd':
        if (rest.empty()) return;
        if (lc.description_named) report(lcm::F410);
        lc.description_named = true;
        lc.description_name = rest;
        return;
      case 'g': option_debug_file(rest); return;
    }
  }
}

void parse_arguments(int count, char** words) {
  std::vector<std::string> list(words, words + count);
  walk(list);
  closing_steps();
}

void read_invocation_file(const std::string& name) {
  bool is_stdin = name == "-";
  std::optional<platform::FileId> id;
  if (!is_stdin) id = platform::file_id(name);
  bool open_already = false;
  for (const OpenInvocation& open : chain)
    if ((is_stdin && open.name == "-") || (id && open.id && *id == *open.id)) open_already = true;
  if (open_already || chain.size() >= kMaxNesting) {
    report(lcm::E207, name.c_str());
    return;
  }
  FILE* f = is_stdin ? stdin : std::fopen(name.c_str(), "r");
  if (!f) {
    report(lcm::E207, name.c_str());
    return;
  }

  std::vector<std::string> words{lc.program_name};
  std::string word;
  for (int c; (c = std::getc(f)) != EOF;) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += static_cast<char>(c);
    }
  }
  if (std::ferror(f)) lc_check_abort();
  if (!word.empty()) words.push_back(std::move(word));
  if (is_stdin) std::clearerr(f);

  chain.push_back({name, id});
  struct Release {
    FILE* f;
    bool is_stdin;
    ~Release() {
      chain.pop_back();
      if (!is_stdin) std::fclose(f);
    }
  } release{f, is_stdin};
  walk(words);
}

LcInputFile* add_input_file(const std::string& name) {
  LcInputFile* file = lc_new_input_file();
  file->name = lc_keep_text(name);
  file->kind = has_extension(name, "out") ? LC_KIND_OBJECT
               : has_extension(name, "a") ? LC_KIND_LIBRARY
                                          : LC_KIND_OTHER;
  if (lc.last_input)
    lc.last_input->next = file;
  else
    lc.first_input = file;
  lc.last_input = file;
  return file;
}

void check_output_name() {
  const std::string& out = lc.output_name;
  std::optional<platform::FileId> out_id = platform::file_id(out);
  auto same = [&](const char* name) {
    if (!name || !*name) return false;
    if (out == name) return true;
    std::optional<platform::FileId> id = platform::file_id(name);
    return out_id && id && *out_id == *id;
  };
  bool clash = lc.description_named && same(lc.description_name.c_str());
  for (LcInputFile* f = lc.first_input; f && !clash; f = f->next) clash = same(f->name);
  if (clash) report(lcm::F400, out.c_str());
}

void lc_reset_arguments() { chain.clear(); }
