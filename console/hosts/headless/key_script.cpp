#include "key_script.h"

#include <csignal>
#include <stdexcept>

#include "console/cp437.h"
#include "console/keys.h"

namespace console::headless {
namespace {

class tokenizer {
 public:
  explicit tokenizer(std::string_view text) : text_(text) {}

  // The next token; quoted texts come back with their quotes removed and
  // quoted set. False at the end.
  bool next(std::string& token, bool& quoted) {
    skip_blanks_and_comments();
    if (pos_ >= text_.size()) return false;
    token.clear();
    quoted = text_[pos_] == '"';
    if (quoted) {
      const int start_line = line_;
      ++pos_;
      for (;;) {
        if (pos_ >= text_.size())
          throw std::invalid_argument("key script line " + std::to_string(start_line) +
                                      ": a quoted text has no closing quote");
        const char c = text_[pos_++];
        if (c == '"') break;
        if (c == '\n') ++line_;
        if (c == '\\' && pos_ < text_.size()) {
          token += text_[pos_++];
          continue;
        }
        token += c;
      }
      return true;
    }
    while (pos_ < text_.size() && !is_blank(text_[pos_])) token += text_[pos_++];
    return true;
  }

  int line() const { return line_; }

 private:
  static bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

  void skip_blanks_and_comments() {
    while (pos_ < text_.size()) {
      if (text_[pos_] == '\n') ++line_;
      if (is_blank(text_[pos_])) {
        ++pos_;
      } else if (text_[pos_] == '#') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else {
        break;
      }
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

[[noreturn]] void bad(int line, const std::string& what) {
  throw std::invalid_argument("key script line " + std::to_string(line) + ": " + what);
}

double parse_seconds(const std::string& token, int line) {
  try {
    std::size_t used = 0;
    const double s = std::stod(token, &used);
    if (used != token.size() || s < 0) bad(line, "not a number of seconds: " + token);
    return s;
  } catch (const std::logic_error&) {
    bad(line, "not a number of seconds: " + token);
  }
}

int parse_code(const std::string& token, int line) {
  int v = 0;
  const bool digits = !token.empty() && token.size() <= 3 &&
                      token.find_first_not_of("0123456789") == std::string::npos;
  if (digits) v = std::stoi(token);
  if (!digits || v > 255) bad(line, "code must be a whole number 0..255, not " + token);
  return v;
}

// One key from a token that is not a command word: a key name or code N.
std::vector<std::string> keys_of(tokenizer& tok, const std::string& token, bool quoted) {
  if (quoted) {
    std::vector<std::string> keys;
    for (char c : utf8_to_cp437(token)) keys.emplace_back(1, c);
    return keys;
  }
  if (token == "code") {
    std::string n;
    bool q = false;
    if (!tok.next(n, q)) bad(tok.line(), "code needs a number");
    return {std::string(1, static_cast<char>(parse_code(n, tok.line())))};
  }
  if (auto k = keys::from_name(token)) return {*k};
  bad(tok.line(), "unknown key or word: " + token);
}

}  // namespace

std::vector<script_item> parse_script(std::string_view text) {
  tokenizer tok(text);
  std::vector<script_item> items;
  std::string token, arg;
  bool quoted = false, q2 = false;
  while (tok.next(token, quoted)) {
    if (!quoted && token == "wait") {
      if (!tok.next(arg, q2)) bad(tok.line(), "wait needs seconds");
      items.push_back({script_item::kind::wait, {}, parse_seconds(arg, tok.line()), {}, 0});
    } else if (!quoted && token == "snapshot") {
      if (!tok.next(arg, q2)) bad(tok.line(), "snapshot needs a name");
      items.push_back({script_item::kind::snapshot, {}, 0, arg, 0});
    } else if (!quoted && token == "at") {
      if (!tok.next(arg, q2)) bad(tok.line(), "at needs a time");
      const double t = parse_seconds(arg, tok.line());
      std::string key_token;
      if (!tok.next(key_token, q2)) bad(tok.line(), "at needs a key");
      for (auto& k : keys_of(tok, key_token, q2))
        items.push_back({script_item::kind::at_key, k, t, {}, 0});
    } else if (!quoted && token == "close") {
      items.push_back({script_item::kind::close, {}, 0, {}, 0});
    } else if (!quoted && token == "signal") {
      if (!tok.next(arg, q2)) bad(tok.line(), "signal needs TERM, HUP or INT");
      const int sig = arg == "TERM" ? SIGTERM : arg == "HUP" ? SIGHUP : arg == "INT" ? SIGINT : 0;
      if (sig == 0) bad(tok.line(), "unknown signal " + arg);
      items.push_back({script_item::kind::signal, {}, 0, {}, sig});
    } else {
      for (auto& k : keys_of(tok, token, quoted))
        items.push_back({script_item::kind::key, k, 0, {}, 0});
    }
  }
  return items;
}

}  // namespace console::headless
