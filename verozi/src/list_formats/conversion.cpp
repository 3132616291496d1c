// The command-line front of the list formats: options, files, the report.
#include "conversion.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "command_options.h"
#include "console/cp437.h"
#include "console/failure.h"
#include "export_header.h"
#include "lessons.h"
#include "line_input.h"
#include "list_file.h"
#include "list_formats.h"
#include "staged_files.h"

namespace verozi::list_formats {

namespace fs = std::filesystem;

// Each byte is one character in code page 437, so it can be passed on alone as a one-character
// key. run_import hands this function to checked_pairs.
std::string in_capitals(const std::string& cp437) {
  std::string out;
  for (char ch : cp437) out += capitals_of_key(std::string(1, ch));
  return out;
}

const char* const conversion_usage =
    "  --import FIL [--to NAMN] [--format F] [--columns I,J] [--capitals] [--force]\n"
    "           [--lesson NAMN] [--header | --no-header] [--encoding K] [--separator T]\n"
    "             gör en listfil av en lista i CSV, TSV eller KVTML\n"
    "  --export NAMN FIL [--format F] [--separator T] [--force]\n"
    "             skriv listfilen NAMN som CSV, TSV eller KVTML\n";

namespace {

// An empty optional means the option was not given, which parse_options needs to refuse options of
// the wrong direction and the run functions need to pick defaults. After parsing, exactly one of
// import_file and export_name is set, and export_file comes with the latter.
struct options {
  std::optional<std::string> import_file;
  std::optional<std::string> export_name, export_file;
  std::optional<std::string> to;
  std::optional<format> chosen_format;
  std::optional<kvtml_columns> columns;
  std::optional<std::string> lesson;
  // Three states: --header, --no-header, or neither, which is passed on empty to read_delimited.
  std::optional<bool> header;
  std::optional<text_encoding> encoding;
  std::optional<char> separator;
  bool capitals = false;
  bool force = false;
};

// Serves both --format and file extensions, so the synonyms count for both. The cast to unsigned
// char is needed because tolower is undefined for negative values, such as the bytes of å where
// char is signed.
std::optional<format> format_named(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  if (name == "csv") return format::csv;
  if (name == "tsv" || name == "tab") return format::tsv;
  if (name == "kvtml" || name == "xml") return format::kvtml;
  return std::nullopt;
}

const char* format_name(format f) {
  switch (f) {
    case format::csv: return "CSV";
    case format::tsv: return "TSV";
    case format::kvtml: return "KVTML";
  }
  return "";
}

// stoi throws on text without a number and on overflow; both are swallowed so that they end in the
// same usage error as a failed check. The used counts refuse trailing text: in "1,2,3" the second
// part is "2,3", of which stoi uses one character out of three.
kvtml_columns parse_columns(const std::string& text) {
  const auto comma = text.find(',');
  try {
    if (comma != std::string::npos) {
      std::size_t used1 = 0, used2 = 0;
      const std::string first = text.substr(0, comma), second = text.substr(comma + 1);
      const int i = std::stoi(first, &used1), j = std::stoi(second, &used2);
      if (used1 == first.size() && used2 == second.size() && i >= 1 && j >= 1 && i != j &&
          i <= 100 && j <= 100)
        return {i, j};
    }
  } catch (const std::exception&) {
  }
  throw usage_error{"--columns vill ha två olika nummer från 1 till 100, som 1,3"};
}

char parse_separator(const std::string& text) {
  std::string t = text;
  std::transform(t.begin(), t.end(), t.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  if (t == ";" || t == "semikolon" || t == "semicolon") return ';';
  if (t == "," || t == "komma" || t == "comma") return ',';
  // The last spelling is a backslash followed by t, which is what arrives when a shell does not
  // turn \t into a tab.
  if (t == "\t" || t == "tab" || t == "tabb" || t == "\\t") return '\t';
  if (t == "|" || t == "pipe") return '|';
  throw usage_error{"--separator tar ';', ',', '|' eller tab"};
}

// option_value moves i past the value it returns, so the loop next sees an option again. An option
// given twice keeps its last value, except for the two header options, which may not contradict
// each other.
options parse_options(const std::vector<std::string>& args) {
  options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--import") {
      o.import_file = option_value(args, i);
    } else if (a == "--export") {
      // Two separate statements, since each call takes the next argument: first the list's name,
      // then the output file.
      o.export_name = option_value(args, i);
      o.export_file = option_value(args, i);
    } else if (a == "--to") {
      o.to = option_value(args, i);
    } else if (a == "--format") {
      o.chosen_format = format_named(option_value(args, i));
      if (!o.chosen_format) throw usage_error{"--format tar csv, tsv eller kvtml"};
    } else if (a == "--columns") {
      o.columns = parse_columns(option_value(args, i));
    } else if (a == "--lesson") {
      o.lesson = option_value(args, i);
    } else if (a == "--header" || a == "--no-header") {
      if (o.header && *o.header != (a == "--header"))
        throw usage_error{"--header och --no-header går inte ihop"};
      o.header = a == "--header";
    } else if (a == "--encoding") {
      o.encoding = encoding_named(option_value(args, i));
      if (!o.encoding)
        throw usage_error{"--encoding tar utf-8, utf-16, windows-1252, cp850 eller cp437"};
    } else if (a == "--separator") {
      o.separator = parse_separator(option_value(args, i));
    } else if (a == "--capitals") {
      o.capitals = true;
    } else if (a == "--force") {
      o.force = true;
    } else {
      throw usage_error{"okänt argument '" + a + "'"};
    }
  }
  // Equal means both or neither were given. The options --format, --separator and --force are left
  // out of the next test because they apply in both directions.
  if (o.import_file.has_value() == o.export_name.has_value())
    throw usage_error{"ange antingen --import eller --export"};
  if (o.export_name && (o.to || o.columns || o.capitals || o.lesson || o.header || o.encoding))
    throw usage_error{
        "--to, --columns, --lesson, --capitals, --header, --no-header och "
        "--encoding hör till --import"};
  return o;
}

std::optional<format> format_of_extension(const fs::path& path) {
  std::string ext = path.extension().string();
  // extension() includes the dot, which substr drops. An unknown extension such as .txt also gives
  // nullopt, and run_import then goes by the content.
  if (ext.empty()) return std::nullopt;
  return format_named(ext.substr(1));
}

// A file whose name does not tell: XML is KVTML; a flashcard program's export
// (its header names the separator) or a tab in the first line TSV.
format format_of_content(std::string_view bytes) {
  // The byte-order mark's three bytes are in the set of skipped characters, so XML is recognised
  // with or without the mark and after blank lines.
  const auto first = bytes.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
  if (first != std::string_view::npos && bytes[first] == '<') return format::kvtml;
  // The mark must go before the first line is taken, or the header test would see it in front of
  // the text.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  const std::string_view line = bytes.substr(0, bytes.find('\n'));
  if (is_export_header_line(line)) return format::tsv;
  return line.find('\t') != std::string_view::npos ? format::tsv : format::csv;
}

// What a report shows of a list text: its characters in UTF-8, quoted.
std::string shown(const std::string& cp437) { return "\"" + console::cp437_to_utf8(cp437) + "\""; }

// The bytes of a file, at most one past the readers' limit.
std::string read_input(const fs::path& path) {
  const list_file::file_handle f = list_file::open_for_reading(path);
  std::string bytes;
  char buf[1 << 16];
  // The loop goes on at exactly max_input_bytes, so a larger file ends up past the limit instead
  // of being cut to a length that looks allowed.
  while (bytes.size() <= max_input_bytes) {
    const ssize_t n = ::read(f.fd(), buf, sizeof buf);
    // A signal that arrives before anything was read is no fault; the read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      throw console::failure(console::failure_from_errno(errno),
                             std::generic_category().message(errno));
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  return bytes;
}

// The list's name when --to gives none: the file's with .txt, or for a .txt
// (as flashcard programs name their exports) with -lista before it.
fs::path default_list_name(const fs::path& input) {
  // glosor.csv gives glosor.txt, and glosor.txt gives glosor-lista.txt. Without the second rule
  // the default would be the input itself, which run_import refuses.
  fs::path p = input;
  if (p.extension() == ".txt" || p.extension() == ".TXT")
    return p.replace_filename(input.stem().string() + "-lista.txt");
  return p.replace_extension(".txt");
}

// The name of the k-th list (from 1) of an import: NAME, then NAME-2 and so
// on, the number before the extension.
fs::path part_name(const fs::path& base, std::size_t k) {
  // With base kurs/glosor.txt, k = 1 gives that name unchanged and k = 2 gives kurs/glosor-2.txt,
  // in the same folder.
  if (k == 1) return base;
  fs::path p = base;
  p.replace_filename(base.stem().string() + "-" + std::to_string(k) + base.extension().string());
  return p;
}

// symlink_status does not follow links, so a link that leads nowhere still counts as a taken name.
bool name_taken(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Compares the files themselves rather than the spelling, so a link or a different path to the
// same file is noticed. With the error code it gives false instead of throwing when a file does
// not exist, so a new name passes.
bool same_file(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

void report_notices(std::vector<notice> notices, std::ostream& out) {
  // The sort must be stable: notices of one line keep the order they were added in, the reader's
  // before those of checked_pairs.
  std::stable_sort(notices.begin(), notices.end(),
                   [](const notice& a, const notice& b) { return a.line < b.line; });
  for (const auto& n : notices) {
    out << "  ";
    if (n.line != 0) out << "rad " << n.line << ": ";
    out << n.text << "\n";
  }
}

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

std::string lesson_names(const std::vector<lesson>& lessons) {
  std::string out;
  for (const auto& l : lessons) out += (out.empty() ? "" : ", ") + quoted(l.name);
  return out;
}

// The file's lessons, so that a teacher sees what --lesson can choose; or the
// one chosen, out of how many pairs the file has.
void report_lessons(const read_result& r, bool chosen, std::size_t pairs_in_file,
                    std::ostream& out) {
  if (r.lessons.empty()) return;
  // The chosen lesson's name is taken from r.lessons[0], so this relies on keep_only_lesson having
  // run first. pairs_in_file has to be counted before that call, as r.pairs holds just the
  // lesson's pairs here.
  if (chosen) {
    out << "Lektionen " << quoted(r.lessons[0].name) << ": " << r.pairs.size() << " av filens "
        << pairs_in_file << " par.\n";
    return;
  }
  out << "Lektioner (en av dem importeras med --lesson NAMN):\n";
  for (const auto& l : r.lessons) out << "  " << quoted(l.name) << ": " << l.pairs << " par\n";
  // Pairs in no lesson get a line of their own, since the list of lessons would not account for
  // them.
  const auto outside = std::count_if(r.pairs.begin(), r.pairs.end(),
                                     [](const found_pair& p) { return p.lessons.empty(); });
  if (outside > 0) out << "  utan lektion: " << outside << " par\n";
}

// Everything that can refuse the import is tested before the first list is staged. The report goes
// to out before the names are checked, so it is seen even when a name is then refused. Options
// that do not fit the format give 2, other failures 1.
int run_import(const options& o, std::ostream& out, std::ostream& err) {
  const fs::path input = *o.import_file;
  std::string bytes;
  try {
    bytes = read_input(input);
  } catch (const console::failure& e) {
    err << "verozi: kan inte läsa " << input.string() << " (" << e.what() << ")\n";
    return 1;
  }
  // The order is --format, then the extension, then the content. value_or evaluates its argument
  // in any case, so the content is looked at even when the extension decides; that changes
  // nothing, as it only reads bytes.
  const format f = o.chosen_format ? *o.chosen_format
                                   : format_of_extension(input).value_or(format_of_content(bytes));
  // parse_options cannot refuse this combination, because the format may be known only once the
  // file has been read.
  if (f == format::kvtml && (o.header || o.encoding || o.separator)) {
    err << "verozi: --header, --no-header, --encoding och --separator gäller CSV och TSV; "
        << input.string() << " läses som KVTML (XML säger själv sin kodning)\n";
    return 2;
  }
  read_result r = f == format::kvtml
                      ? read_kvtml(bytes, o.columns.value_or(kvtml_columns{}))
                      : read_delimited(bytes, f, {o.separator, o.header, o.encoding, o.columns});
  if (!r.error.empty()) {
    err << "verozi: " << input.string() << ": " << r.error << "\n";
    return 1;
  }
  // Must be taken before keep_only_lesson cuts r.pairs down; report_lessons shows it as the total.
  const std::size_t pairs_in_file = r.pairs.size();
  if (o.lesson && !keep_only_lesson(r, *o.lesson)) {
    err << "verozi: " << input.string();
    if (r.lessons.empty()) err << " har inga lektioner\n";
    else
      err << " har ingen lektion som heter " << quoted(*o.lesson)
          << "; dess lektioner: " << lesson_names(r.lessons) << "\n";
    return 1;
  }
  // in_capitals is passed even without --capitals, since checked_pairs also needs it to count
  // answers with lower-case letters.
  const checked_list list = checked_pairs(r.pairs, in_capitals, o.capitals);
  out << input.string() << ": " << r.what << "\n";
  std::vector<notice> notices = r.notices;
  notices.insert(notices.end(), list.notices.begin(), list.notices.end());
  report_notices(std::move(notices), out);
  report_lessons(r, o.lesson.has_value(), pairs_in_file, out);
  out << list.pairs.size() << " par lästes, " << list.skipped << " hoppades över.\n";
  // A header read as a pair shows at once here.
  if (!list.pairs.empty())
    out << "Första paret (rad " << list.lines.front() << "): " << shown(list.pairs.front().question)
        << " = " << shown(list.pairs.front().answer) << "\n";
  // Comes after the report, so the user has already seen why each pair was skipped. It also
  // guarantees at least one list below.
  if (list.pairs.empty()) {
    err << "verozi: " << input.string() << " har inga par att göra en lista av\n";
    return 1;
  }

  fs::path base = o.to ? fs::path(*o.to) : default_list_name(input);
  // Division rounded up. With 200 pairs to a list, 450 pairs give (450 + 199) / 200 = 3 lists of
  // 200, 200 and 50, and 400 pairs give exactly 2.
  const std::size_t parts = (list.pairs.size() + max_pairs - 1) / max_pairs;
  std::vector<fs::path> names;
  for (std::size_t k = 1; k <= parts; ++k) {
    names.push_back(part_name(base, k));
    // Tested whatever --force says, as forcing would otherwise write the list over the file it
    // came from. It covers the numbered names too.
    if (same_file(names.back(), input)) {
      err << "verozi: " << names.back().string()
          << " är filen som läses; välj ett annat namn med --to\n";
      return 1;
    }
    // An early test of all names, before anything is staged. A name that becomes taken later is
    // reported through staged_files::failure below.
    if (!o.force && name_taken(names.back())) {
      err << "verozi: " << names.back().string()
          << " finns redan; välj ett annat namn med --to, eller skriv över med --force\n";
      return 1;
    }
  }
  // All lists or none: a failure at the last leaves no list of this import
  // and every old one as it was.
  std::vector<std::string> written;
  try {
    staged_files files(o.force);
    for (std::size_t k = 0; k < parts; ++k) {
      const auto from = list.pairs.begin() + static_cast<std::ptrdiff_t>(k * max_pairs);
      // The last list ends at the end of the pairs; from + max_pairs could point past it, which is
      // undefined for an iterator.
      const auto to = k + 1 == parts ? list.pairs.end() : from + max_pairs;
      const std::vector<question_pair> chunk(from, to);
      files.stage(names[k], list_file::format(chunk));
      // Only collected here and printed after commit has returned, so the report never names a
      // list that was not written.
      written.push_back(names[k].string() + " (" + std::to_string(chunk.size()) + " par)");
    }
    files.commit();
  } catch (const staged_files::failure& e) {
    err << "verozi: ";
    if (e.name_taken) err << e.file.string() << " kom till under tiden";
    else err << "kan inte skriva " << e.file.string() << " (" << e.what() << ")";
    err << (parts > 1 ? "; ingen av listorna skrevs\n" : "; listan skrevs inte\n");
    return 1;
  }
  out << "Skrev ";
  // Joins the names as a Swedish enumeration: "A", "A och B", "A, B och C".
  for (std::size_t i = 0; i < written.size(); ++i)
    out << (i == 0 ? "" : i + 1 == written.size() ? " och " : ", ") << written[i];
  out << (parts > 1 ? ": en lista rymmer högst 200 par.\n" : ".\n");
  if (list.lower_case_answers > 0)
    out << list.lower_case_answers
        << " svar har gemena bokstäver. Med inställningen Versaler, som gäller när programmet "
           "startar,"
           " kan de inte skrivas rätt i förhöret: välj Versaler/gemena (F4) före förhöret, eller"
           " importera med --capitals.\n";
  return 0;
}

int run_export(const options& o, std::ostream& out, std::ostream& err) {
  const fs::path name = *o.export_name, file = *o.export_file;
  // The output file may not exist yet, so there is no content to go by as in an import; without
  // --format or a known extension the export stops with 2.
  const std::optional<format> f = o.chosen_format ? o.chosen_format : format_of_extension(file);
  if (!f) {
    err << "verozi: " << file.string()
        << ": namnet säger inte vilket format; sluta det på .csv, .tsv eller .kvtml, eller ange "
           "--format\n";
    return 2;
  }
  if (o.separator && *f != format::csv) {
    err << "verozi: --separator gäller CSV; " << file.string() << " skrivs som " << format_name(*f)
        << "\n";
    return 2;
  }
  // Applies with --force as well, which would otherwise replace the list with its own export.
  if (same_file(name, file)) {
    err << "verozi: " << file.string() << " är listfilen som läses; välj ett annat namn\n";
    return 1;
  }
  list_file::read_result list;
  try {
    // The name is used as a path just as given, without the search ignoring case that
    // find_existing does.
    list = list_file::parse(list_file::read_file(name));
  } catch (const console::failure& e) {
    err << "verozi: kan inte läsa " << name.string() << " (" << e.what() << ")\n";
    return 1;
  }
  if (list.status != list_file::read_status::ok) {
    err << "verozi: " << name.string() << ": "
        << (list.status == list_file::read_status::too_many_pairs
                ? "mer än 200 par; ingen lista som programmet läser"
                : "felaktiga data på rad " + std::to_string(list.bad_line))
        << "\n";
    return 1;
  }
  // The whole output is built in memory before the file is touched. The KVTML writer also gets the
  // list's name without folder and extension.
  const std::string bytes = *f == format::csv   ? write_csv(list.pairs, o.separator.value_or(','))
                            : *f == format::tsv ? write_tsv(list.pairs)
                                                : write_kvtml(list.pairs, name.stem().string());
  try {
    // False means only that the name is taken and --force was not given; other faults arrive as
    // console::failure.
    if (!list_file::write_output_file(file, bytes, o.force)) {
      err << "verozi: " << file.string()
          << " finns redan; välj ett annat namn, eller skriv över med --force\n";
      return 1;
    }
  } catch (const console::failure& e) {
    err << "verozi: kan inte skriva " << file.string() << " (" << e.what() << ")\n";
    return 1;
  }
  out << "Skrev " << list.pairs.size() << " par från " << name.string() << " till " << file.string()
      << " (" << format_name(*f)
      << (*f == format::csv && o.separator.value_or(',') == ';' ? " med semikolon" : "")
      << (*f == format::tsv ? ", utan räknare" : ", med räknare") << ").\n";
  return 0;
}

}  // namespace

// Looks at all arguments, not just the first, so options may come before --import or --export.
// Both together also count as a conversion, which parse_options then refuses with a message.
bool is_conversion(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(),
                     [](const std::string& a) { return a == "--import" || a == "--export"; });
}

int run_conversion(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  options o;
  try {
    o = parse_options(args);
  } catch (const usage_error& e) {
    err << "verozi: " << e.text << "\n";
    return 2;
  }
  // parse_options has made sure that export_name and export_file are set when import_file is not,
  // so run_export may read them without a test.
  return o.import_file ? run_import(o, out, err) : run_export(o, out, err);
}

}  // namespace verozi::list_formats
