// The command-line front of the sheets: options, the list, the output.
#include "sheet_command.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>

#include "command_options.h"
#include "console/cp437.h"
#include "console/failure.h"
#include "console/system_time.h"
#include "list_file.h"
#include "sheet_layout.h"
#include "sheet_pdf.h"

namespace verozi::sheets {

namespace fs = std::filesystem;

// A const at namespace scope is local to its file by default; the extern declaration in
// sheet_command.h is what makes this one visible to others.
const char* const sheet_usage =
    "  --sheet LISTA [--key | --mistakes] [--reverse] [--count N] [--seed N] [--title TEXT]\n"
    "        [--to FIL.pdf | --to FIL.txt] [--force]\n"
    "             gör ett prov av listfilen LISTA, eller dess facit (--key) eller paren med\n"
    "             fel (--mistakes), till skrivaren eller till en PDF- eller textfil\n";

namespace {

enum class output { printer, pdf, text };

// An optional left empty means the option was not given, and run_sheet_command then falls back:
// all pairs, a picked seed, the list's file name as title, the printer as output.
struct options {
  std::string list;
  sheet_kind kind = sheet_kind::test;
  bool reverse = false;
  std::optional<int> count;
  std::optional<std::uint64_t> seed;
  std::optional<std::string> title;
  std::optional<std::string> to;
  output where = output::printer;
  bool force = false;
};

// The highest 32-bit value. It has ten digits, which is also the length limit in number_in.
constexpr std::uint64_t largest_seed = 4294967295u;
// A picked seed stays short enough to copy from one sheet to the next run.
constexpr std::uint64_t largest_picked_seed = 99999;

// A whole number of decimal digits within [least, most].
std::optional<std::uint64_t> number_in(const std::string& text, std::uint64_t least,
                                       std::uint64_t most) {
  // The checks come before std::stoull, which would accept a sign or leading blanks and throw on
  // overflow. Ten digits fit in 64 bits; leading zeros count towards the ten.
  if (text.empty() || text.size() > 10 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const std::uint64_t n = std::stoull(text);
  if (n < least || n > most) return std::nullopt;
  return n;
}

// The extension alone picks the format, in either case of letters: Prov.PDF is a PDF. Another
// extension is refused here, before the list is read.
output output_of(const std::string& name) {
  std::string ext = fs::path(name).extension().string();
  // Goes through unsigned char because std::tolower is undefined for a negative char.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  if (ext == ".pdf") return output::pdf;
  if (ext == ".txt") return output::text;
  throw usage_error{"--to vill ha ett filnamn som slutar på .pdf eller .txt"};
}

// Takes the options in any order and throws usage_error at the first wrong one. A repeated option
// other than --sheet replaces the earlier value: --to a.pdf --to b.txt writes b.txt as text.
options parse_options(const std::vector<std::string>& args) {
  options o;
  bool have_list = false, key = false, mistakes = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--sheet") {
      if (have_list) throw usage_error{"--sheet tar en lista"};
      o.list = option_value(args, i);
      have_list = true;
    } else if (a == "--key") {
      key = true;
    } else if (a == "--mistakes") {
      mistakes = true;
    } else if (a == "--reverse") {
      o.reverse = true;
    } else if (a == "--count") {
      const auto n = number_in(option_value(args, i), 1, max_pairs);
      if (!n) throw usage_error{"--count vill ha ett antal från 1 till 200"};
      o.count = static_cast<int>(*n);
    } else if (a == "--seed") {
      o.seed = number_in(option_value(args, i), 0, largest_seed);
      if (!o.seed) throw usage_error{"--seed vill ha ett heltal från 0 till 4294967295"};
    } else if (a == "--title") {
      o.title = option_value(args, i);
    } else if (a == "--to") {
      o.to = option_value(args, i);
      // Set together with the name, so where and to cannot disagree.
      o.where = output_of(*o.to);
    } else if (a == "--force") {
      o.force = true;
    } else {
      throw usage_error{"okänt argument '" + a + "'"};
    }
  }
  // Combinations are checked after the loop, since either option may come first.
  if (key && mistakes) throw usage_error{"ange --key eller --mistakes, inte båda"};
  if (o.force && !o.to) throw usage_error{"--force hör till --to"};
  o.kind = key ? sheet_kind::key : mistakes ? sheet_kind::mistakes : sheet_kind::test;
  return o;
}

// A text from the command line (UTF-8) as code page 437: a letter it lacks
// becomes '?', as in a list read from UTF-8, and a control character a blank.
std::string command_line_text(std::string_view utf8) {
  std::string out;
  while (!utf8.empty()) {
    const std::optional<char32_t> c = console::next_utf8(utf8);
    // Tested before the conversion: a tab or line break in a title would upset the fixed columns
    // of the sheet.
    if (c && (*c < 32 || *c == 127)) {
      out += ' ';
      continue;
    }
    const auto b = c ? console::unicode_to_cp437(*c) : std::nullopt;
    out += b ? static_cast<char>(*b) : '?';
  }
  return out;
}

// Why a file or the printer failed, in Swedish.
std::string reason(const console::failure& e) {
  switch (e.number) {
    case console::failure_printer_missing: return "ingen utskriftskö svarade";
    case console::failure_printer_refused: return "utskriftskön tog inte emot utskriften";
    case console::failure_bad_file_name: return "felaktigt filnamn";
    case console::failure_file_not_found: return "filen finns inte";
    case console::failure_device_io: return "fel vid in- eller utmatning";
    case console::failure_disk_full: return "disken är full";
    case console::failure_permission_denied: return "åtkomst nekas";
    case console::failure_path_not_found: return "mappen finns inte";
    default: return "filen kan inte nås";
  }
}

const char* noun(sheet_kind k) {
  switch (k) {
    case sheet_kind::test: return "prov";
    case sheet_kind::key: return "facit";
    case sheet_kind::mistakes: return "övningsblad";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so a compiler can
  // warn when a new kind is left out.
  return "";
}

// What was made, for the report: "prov med 20 frågor ur glosor.txt, provnummer 7".
std::string made(const options& o, const sheet& s, std::uint64_t seed) {
  const std::string from = " ur " + o.list;
  // A mistakes sheet is ordered by its counters, not by a seed, so no sheet number is reported for
  // it.
  if (o.kind == sheet_kind::mistakes)
    return std::to_string(s.item_count) + " par att öva på" + from;
  return std::string(noun(o.kind)) + " med " + std::to_string(s.item_count) +
         (s.item_count == 1 ? " fråga" : " frågor") + from + ", provnummer " + std::to_string(seed);
}

// Ends each line with CR LF, the last one too, and converts line by line because the layout is in
// code page 437.
std::string text_bytes(const sheet& s) {
  std::string out;
  for (const auto& line : sheet_lines(s)) out += console::cp437_to_utf8(line) + "\r\n";
  return out;
}

// Compares the files themselves, so ./glosor.txt and glosor.txt are the same. An error, such as an
// output file that does not exist yet, counts as not the same.
bool same_file(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

// Reads the list: its pairs, or a message.
std::optional<std::vector<question_pair>> read_list(const std::string& name, std::ostream& err) {
  // Failure comes in two ways: reading throws, while bad content comes back as a status. Both end
  // in a message on err and an empty result.
  list_file::read_result list;
  try {
    list = list_file::parse(list_file::read_file(name));
  } catch (const console::failure& e) {
    err << "verozi: kan inte läsa " << name << " (" << reason(e) << ")\n";
    return std::nullopt;
  }
  if (list.status != list_file::read_status::ok) {
    err << "verozi: " << name << ": "
        << (list.status == list_file::read_status::too_many_pairs
                ? "mer än 200 par; ingen lista som programmet läser"
                : "felaktiga data på rad " + std::to_string(list.bad_line))
        << "\n";
    return std::nullopt;
  }
  // The move is needed because a member of a local is not moved from implicitly; without it the
  // pairs would be copied.
  return std::move(list.pairs);
}

// Builds all the bytes before the output file is opened for writing, so a sheet that cannot be
// made leaves an existing file as it was.
int write_file(const options& o, const sheet& s, const std::string& title, std::ostream& err) {
  const fs::path file = *o.to;
  // Comes before the write and does not look at --force, so the list is not replaced by its own
  // sheet even with that option.
  if (same_file(file, o.list)) {
    err << "verozi: " << file.string() << " är listfilen som läses; välj ett annat namn\n";
    return 1;
  }
  std::string bytes;
  try {
    // The title was converted to code page 437 for the layout; sheet_pdf gets it as UTF-8.
    bytes = o.where == output::pdf ? sheet_pdf(s, console::cp437_to_utf8(title)) : text_bytes(s);
  } catch (const sheet_error& e) {
    err << "verozi: " << e.what() << "\n";
    return 1;
  }
  try {
    // A false result is reported as a file that already exists; other trouble arrives as
    // console::failure.
    if (!list_file::write_output_file(file, bytes, o.force)) {
      err << "verozi: " << file.string()
          << " finns redan; välj ett annat namn, eller skriv över med --force\n";
      return 1;
    }
  } catch (const console::failure& e) {
    err << "verozi: kan inte skriva " << file.string() << " (" << reason(e) << ")\n";
    return 1;
  }
  return 0;
}

// The printer may belong to the caller and have been used before, hence the discard ahead of the
// first line. A failure of finish becomes a message and status 1.
int print(const sheet& s, console::printer& p, std::ostream& err) {
  p.discard();
  for (const auto& line : sheet_lines(s)) p.print_text(line, true);
  try {
    p.finish();
  } catch (const console::failure& e) {
    err << "verozi: Skrivaren ej klar! (" << reason(e) << ")\n";
    return 1;
  }
  return 0;
}

}  // namespace

// Finds the option at any position, so verozi --key --sheet glosor.txt also counts.
bool is_sheet_command(const std::vector<std::string>& args) {
  return std::find(args.begin(), args.end(), "--sheet") != args.end();
}

// The remainder is 0 to 99998, so a picked seed is 1 to 99999; 0 comes only from --seed 0. The
// printer is kept as a plain pointer and must outlive the run.
sheet_surroundings system_surroundings(console::printer* p) {
  return {console::system_time::today(),
          // Only the pick is random here; the order then follows from it alone.
          [] { return std::random_device()() % largest_picked_seed + 1; }, p};
}

// Works in stages: arguments, list, layout, printer, output. The first one that fails writes its
// message to err and ends the run, so out gets text only when the sheet is done. The arguments are
// expected to have passed is_sheet_command, as parse_options does not insist on a list.
int run_sheet_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      const sheet_surroundings& around) {
  options o;
  try {
    o = parse_options(args);
  } catch (const usage_error& e) {
    err << "verozi: " << e.text << "\n";
    return 2;
  }
  const std::optional<std::vector<question_pair>> pairs = read_list(o.list, err);
  if (!pairs) return 1;

  sheet_request r;
  r.kind = o.kind;
  r.reverse = o.reverse;
  r.count = o.count;
  // A key matches a test only when both use the same list, seed, count and direction. Without
  // --seed a key gets a new order of its own.
  r.seed = o.seed ? *o.seed : around.pick_seed();
  // Without --title the list's name serves: glosor.txt gives "glosor". An empty title that was
  // given is kept as it is.
  r.title = command_line_text(o.title ? *o.title : fs::path(o.list).stem().string());
  r.date = around.today;
  const sheet s = lay_out_sheet(*pairs, r);
  // A test or key of a non-empty list has at least one item, since --count starts at 1. With pairs
  // in the list, only a mistakes sheet can therefore end up here.
  if (s.item_count == 0) {
    err << "verozi: " << o.list
        << (pairs->empty() ? std::string(" har inga par att göra ett ") + noun(o.kind) + " av"
                           : std::string(" har inga par med fel att öva på"))
        << "\n";
    return 1;
  }

  // Only a sheet for the printer reads the printer's settings.
  std::optional<console::printer> own_printer;
  // May come to point into own_printer, which is declared outside the block below so that it lives
  // until print has finished.
  console::printer* printer = around.printer;
  if (!o.to && !printer) {
    try {
      printer = &own_printer.emplace();
    } catch (const console::bad_setting& e) {
      err << "verozi: " << e.what() << "\n";
      // A bad printer setting gives status 2, like wrong arguments, since nothing has been tried
      // yet.
      return 2;
    }
  }
  // The printer is dereferenced only without --to, and in that case it has been set above.
  const int status = o.to ? write_file(o, s, r.title, err) : print(s, *printer, err);
  if (status != 0) return status;
  out << (o.to ? "Skrev " + *o.to + ": " : std::string("Skrev ut ")) << made(o, s, r.seed) << ".";
  // A seed the user gave needs no reminder; a picked one is shown because the order cannot be made
  // again without it.
  if (!o.seed && o.kind != sheet_kind::mistakes)
    out << " Samma ordning igen: --seed " << r.seed << ".";
  out << "\n";
  return 0;
}

// The null printer makes the run open one of its own, and only if the sheet is to be printed.
int run_sheet_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return run_sheet_command(args, out, err, system_surroundings(nullptr));
}

}  // namespace verozi::sheets
