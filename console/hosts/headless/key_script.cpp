#include "key_script.h"

#include <cmath>
#include <csignal>
#include <stdexcept>
#include <utility>

#include "console/cp437.h"
#include "console/keys.h"

namespace console::headless {
namespace {

class tokenizer {
 public:
  tokenizer(std::string_view text, std::string source) : text_(text), source_(std::move(source)) {}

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
        if (pos_ >= text_.size()) bad(start_line, "a quoted text has no closing quote");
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

  // Refuses the script, naming where it came from and the line.
  [[noreturn]] void bad(int line, const std::string& what) const {
    throw bad_setting(source_ + " line " + std::to_string(line) + ": " + what);
  }
  [[noreturn]] void bad(const std::string& what) const { bad(line_, what); }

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
  std::string source_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

// Beyond this the clock's steps become coarser than a frame's (a double
// near 1e16 s moves in steps of 2 s): a frame's deadline no longer moves the
// clock, and the run would never end. 10^9 s is 32 years, far beyond any
// lesson.
constexpr double max_script_seconds = 1e9;

// A time the virtual clock can reach: "nan" and "inf" read as numbers, and
// a wait for either would never end.
double parse_seconds(const tokenizer& tok, const std::string& token) {
  double s = -1;
  std::size_t used = 0;
  try {
    s = std::stod(token, &used);
  } catch (const std::logic_error&) {
    used = 0;
  }
  if (used != token.size() || !std::isfinite(s) || s < 0)
    tok.bad("not a finite, non-negative number of seconds: " + token);
  if (s > max_script_seconds) tok.bad("more than 1000000000 seconds: " + token);
  return s;
}

int parse_code(const tokenizer& tok, const std::string& token) {
  int v = 0;
  const bool digits = !token.empty() && token.size() <= 3 &&
                      token.find_first_not_of("0123456789") == std::string::npos;
  if (digits) v = std::stoi(token);
  if (!digits || v > 255) tok.bad("code must be a whole number 0..255, not " + token);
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
    if (!tok.next(n, q)) tok.bad("code needs a number");
    return {std::string(1, static_cast<char>(parse_code(tok, n)))};
  }
  if (auto k = keys::from_name(token)) return {*k};
  tok.bad("unknown key or word: " + token);
}

// A snapshot becomes a file NAME.txt in the snapshot folder: a name with a
// slash would reach into another folder, out of the one given.
std::string parse_snapshot_name(const tokenizer& tok, const std::string& token) {
  if (token.empty() || token.find('/') != std::string::npos)
    tok.bad("a snapshot name is a plain name, without /: \"" + token + "\"");
  return token;
}

}  // namespace

std::vector<script_item> parse_script(std::string_view text, const std::string& source) {
  tokenizer tok(text, source);
  std::vector<script_item> items;
  std::string token, arg;
  bool quoted = false, q2 = false;
  // Many waits together must not take the clock where one may not go.
  double waited = 0;
  while (tok.next(token, quoted)) {
    if (!quoted && token == "wait") {
      if (!tok.next(arg, q2)) tok.bad("wait needs seconds");
      const double s = parse_seconds(tok, arg);
      waited += s;
      if (waited > max_script_seconds) tok.bad("the waits come to more than 1000000000 seconds");
      items.push_back({script_item::kind::wait, {}, s, {}, 0});
    } else if (!quoted && token == "snapshot") {
      if (!tok.next(arg, q2)) tok.bad("snapshot needs a name");
      items.push_back({script_item::kind::snapshot, {}, 0, parse_snapshot_name(tok, arg), 0});
    } else if (!quoted && token == "at") {
      if (!tok.next(arg, q2)) tok.bad("at needs a time");
      const double t = parse_seconds(tok, arg);
      std::string key_token;
      if (!tok.next(key_token, q2)) tok.bad("at needs a key");
      for (auto& k : keys_of(tok, key_token, q2))
        items.push_back({script_item::kind::at_key, k, t, {}, 0});
    } else if (!quoted && token == "close") {
      items.push_back({script_item::kind::close, {}, 0, {}, 0});
    } else if (!quoted && token == "signal") {
      if (!tok.next(arg, q2)) tok.bad("signal needs TERM, HUP or INT");
      const int sig = arg == "TERM" ? SIGTERM : arg == "HUP" ? SIGHUP : arg == "INT" ? SIGINT : 0;
      if (sig == 0) tok.bad("unknown signal " + arg);
      items.push_back({script_item::kind::signal, {}, 0, {}, sig});
    } else {
      for (auto& k : keys_of(tok, token, quoted))
        items.push_back({script_item::kind::key, k, 0, {}, 0});
    }
  }
  return items;
}

}  // namespace console::headless
