#include "sheet_pdf.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>

#include "console/cp437.h"

namespace verozi::sheets {

namespace {

// A4 in PostScript points, margins of 2 cm, an 11-point font: 72 columns of
// DejaVu Sans Mono (0.602 em wide) fit between the margins.
constexpr double page_width_pt = 595.276;
constexpr double page_height_pt = 841.890;
constexpr double margin_pt = 56.693;
constexpr double font_size_pt = 11;
// Room above and below a line for handwriting on the line below it.
constexpr double line_height_pt = 16;
// The page number sits this far below the last line's place.
constexpr double footer_drop_pt = 2 * line_height_pt;

constexpr int lines_per_page =
    static_cast<int>((page_height_pt - 2 * margin_pt - footer_drop_pt) / line_height_pt);

const char* font_missing_text() {
  return "typsnittet DejaVu Sans Mono finns inte (Debian-paketet fonts-dejavu-core)";
}

struct pattern_deleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using pattern_ptr = std::unique_ptr<FcPattern, pattern_deleter>;

// The font's pattern as fontconfig matches it, refused unless it is the very
// family: a look-alike could lack the box-drawing and Greek characters.
pattern_ptr font_pattern() {
  pattern_ptr wanted(FcNameParse(reinterpret_cast<const FcChar8*>(sheet_font_family)));
  if (!wanted) throw sheet_error(font_missing_text());
  FcPatternAddString(wanted.get(), FC_STYLE, reinterpret_cast<const FcChar8*>("Book"));
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result = FcResultNoMatch;
  pattern_ptr found(FcFontMatch(nullptr, wanted.get(), &result));
  FcChar8* family = nullptr;
  if (!found || FcPatternGetString(found.get(), FC_FAMILY, 0, &family) != FcResultMatch ||
      std::string(reinterpret_cast<const char*>(family)) != sheet_font_family)
    throw sheet_error(font_missing_text());
  return found;
}

cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct surface_deleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct context_deleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct font_face_deleter {
  void operator()(cairo_font_face_t* f) const { cairo_font_face_destroy(f); }
};

void check(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS)
    throw sheet_error(std::string("PDF-filen kunde inte göras (cairo: ") +
                      cairo_status_to_string(status) + ")");
}

void show_line(cairo_t* cr, double x, double baseline, const std::string& cp437) {
  if (cp437.empty()) return;
  cairo_move_to(cr, x, baseline);
  cairo_show_text(cr, console::cp437_to_utf8(cp437).c_str());
}

void draw_page(cairo_t* cr, const std::vector<std::string>& lines, int page, int pages) {
  double baseline = margin_pt + font_size_pt;
  for (const auto& line : lines) {
    show_line(cr, margin_pt, baseline, line);
    baseline += line_height_pt;
  }
  // Flush with the right end of the sheet's lines.
  std::string footer = page_footer(page, pages);
  footer.insert(
      0,
      static_cast<std::size_t>(sheet_columns) - std::min<std::size_t>(footer.size(), sheet_columns),
      ' ');
  show_line(cr, margin_pt,
            margin_pt + font_size_pt + (lines_per_page - 1) * line_height_pt + footer_drop_pt,
            footer);
  cairo_show_page(cr);
}

}  // namespace

std::string sheet_font_file() {
  const pattern_ptr found = font_pattern();
  FcChar8* file = nullptr;
  if (FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch)
    throw sheet_error(font_missing_text());
  return reinterpret_cast<const char*>(file);
}

std::string sheet_pdf(const sheet& s, const std::string& title_utf8) {
  const pattern_ptr pattern = font_pattern();
  std::string bytes;
  {
    std::unique_ptr<cairo_surface_t, surface_deleter> surface(cairo_pdf_surface_create_for_stream(
        append_to_string, &bytes, page_width_pt, page_height_pt));
    check(cairo_surface_status(surface.get()));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title_utf8.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "verozi");
    std::unique_ptr<cairo_t, context_deleter> cr(cairo_create(surface.get()));
    std::unique_ptr<cairo_font_face_t, font_face_deleter> face(
        cairo_ft_font_face_create_for_pattern(pattern.get()));
    check(cairo_font_face_status(face.get()));
    cairo_set_font_face(cr.get(), face.get());
    cairo_set_font_size(cr.get(), font_size_pt);
    cairo_set_source_rgb(cr.get(), 0, 0, 0);

    const auto pages = sheet_pages(s, lines_per_page);
    for (std::size_t k = 0; k < pages.size(); ++k)
      draw_page(cr.get(), pages[k], static_cast<int>(k + 1), static_cast<int>(pages.size()));
    check(cairo_status(cr.get()));
    cr.reset();
    cairo_surface_finish(surface.get());
    check(cairo_surface_status(surface.get()));
  }
  return bytes;
}

}  // namespace verozi::sheets

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig 2.14 loses a few hundred bytes while it parses its configuration
// files, once per process; not ours to free, so the sanitizer builds leave it
// out of their leak report.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
