// Builds the identification of the driver, the two pictures from the layout
// and the sprite sets from their pixel art and the bubble texts.
#include "build.h"

#include <map>
#include <sstream>

#include "art.h"
#include "driver_words.h"
#include "fonts.h"
#include "formats.h"
#include "text.h"

namespace numra::resources {
namespace {

namespace fmt = driver::format;

// A word appended in the byte order the driver reads (driver::write_le16,
// which also fills in an offset once the data it points at is placed).
void append_le16(byte_file& f, int value) {
  f.resize(f.size() + 2);
  driver::write_le16(f, f.size() - 2, value);
}

// Words of a line; a word in double quotes may hold blanks.
std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    if (line[i] == '"') {
      const auto end = line.find('"', i + 1);
      if (end == std::string::npos) throw tool_error("a text without its closing quote: " + line);
      words.push_back(line.substr(i, end - i + 1));
      i = end + 1;
    } else {
      auto end = line.find_first_of(" \t", i);
      if (end == std::string::npos) end = line.size();
      words.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return words;
}

std::string unquote(const std::string& w) {
  if (w.size() < 2 || w.front() != '"' || w.back() != '"')
    throw tool_error("a text must stand in double quotes: " + w);
  return w.substr(1, w.size() - 2);
}

// --- pictures ----------------------------------------------------------------

struct layout_state {
  const sources& src;
  std::map<std::string, bitmap_font> fonts;
  std::map<std::string, art_set> arts;
  std::vector<std::string> listing;

  const bitmap_font& font(const std::string& name) const {
    const auto it = fonts.find(name);
    if (it == fonts.end()) throw tool_error("no font called " + name);
    return it->second;
  }
  const art_set& art(const std::string& file) {
    auto it = arts.find(file);
    if (it == arts.end()) it = arts.emplace(file, read_art(src.source_dir + "/" + file)).first;
    return it->second;
  }
};

void paste_shape(canvas& c, const art_shape& s, int x, int y) {
  c.paste(s.pixels, x - s.origin_x, y - s.origin_y);
}

void draw_layout(layout_state& st, std::array<canvas, 2>& pictures) {
  const std::string path = st.src.source_dir + "/layout.txt";
  const auto lines = read_lines(path);
  std::array<bool, 2> target{true, true};
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const auto w = words_of(lines[n]);
    if (w.empty()) continue;
    const std::string where = path + ":" + std::to_string(n + 1);
    try {
      auto each = [&](auto&& draw) {
        for (int p = 0; p < 2; ++p)
          if (target[static_cast<std::size_t>(p)]) draw(pictures[static_cast<std::size_t>(p)]);
      };
      auto need = [&](std::size_t k) {
        if (w.size() < k) throw tool_error("too few words");
      };
      const std::string& cmd = w[0];
      if (cmd == "font") {
        need(3);
        st.fonts[w[1]] = load_font(st.src.font_dir + "/" + w[2]);
      } else if (cmd == "picture") {
        need(2);
        target = {w[1] == "both" || w[1] == "0", w[1] == "both" || w[1] == "1"};
      } else if (cmd == "fill" || cmd == "frame" || cmd == "line") {
        need(6);
        const int x0 = number(w[1]), y0 = number(w[2]), x1 = number(w[3]), y1 = number(w[4]);
        const auto c = static_cast<std::uint8_t>(colour_of_word(w[5]));
        each([&](canvas& pic) {
          if (cmd == "fill") pic.fill(x0, y0, x1, y1, c);
          else if (cmd == "frame") pic.frame(x0, y0, x1, y1, c);
          else pic.line(x0, y0, x1, y1, c);
        });
      } else if (cmd == "poly") {
        need(8);
        const auto c = static_cast<std::uint8_t>(colour_of_word(w[1]));
        std::vector<std::pair<int, int>> pts;
        for (std::size_t i = 2; i + 1 < w.size(); i += 2)
          pts.emplace_back(number(w[i]), number(w[i + 1]));
        each([&](canvas& pic) { pic.polygon(pts, c); });
      } else if (cmd == "text") {
        need(6);
        const bitmap_font& f = st.font(w[1]);
        const int x = number(w[2]), y = number(w[3]);
        const auto c = static_cast<std::uint8_t>(colour_of_word(w[4]));
        const auto text = utf8_to_u32(unquote(w[5]));
        each([&](canvas& pic) { f.draw(pic, x, y, text, c); });
      } else if (cmd == "listing") {
        // listing FONT X Y PITCH COLOUR: line L's cell top at Y + PITCH·(L − 1)
        need(6);
        const bitmap_font& f = st.font(w[1]);
        const int x = number(w[2]), y = number(w[3]), pitch = number(w[4]);
        const auto c = static_cast<std::uint8_t>(colour_of_word(w[5]));
        for (std::size_t l = 0; l < st.listing.size(); ++l) {
          const auto text = utf8_to_u32(st.listing[l]);
          each([&](canvas& pic) { f.draw(pic, x, y + pitch * static_cast<int>(l), text, c); });
        }
      } else if (cmd == "art") {
        need(5);
        const art_set& set = st.art(w[1]);
        const auto it = set.find(number(w[2]));
        if (it == set.end()) throw tool_error("no shape " + w[2] + " in " + w[1]);
        const int x = number(w[3]), y = number(w[4]);
        each([&](canvas& pic) { paste_shape(pic, it->second, x, y); });
      } else {
        throw tool_error("unknown command " + cmd);
      }
    } catch (const tool_error& e) {
      throw tool_error(where + ": " + e.what());
    }
  }
}

// PackBits per plane: runs of equal bytes, and literal stretches.
byte_file pack(const std::vector<std::uint8_t>& in) {
  byte_file out;
  std::size_t i = 0;
  while (i < in.size()) {
    std::size_t run = 1;
    while (i + run < in.size() && run < 128 && in[i + run] == in[i]) ++run;
    if (run >= 3) {
      out.push_back(static_cast<std::uint8_t>(257 - run));
      out.push_back(in[i]);
      i += run;
      continue;
    }
    std::size_t lit = 0;
    while (i + lit < in.size() && lit < 128) {
      if (i + lit + 2 < in.size() && in[i + lit] == in[i + lit + 1] &&
          in[i + lit] == in[i + lit + 2])
        break;
      ++lit;
    }
    out.push_back(static_cast<std::uint8_t>(lit - 1));
    out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(i),
               in.begin() + static_cast<std::ptrdiff_t>(i + lit));
    i += lit;
  }
  return out;
}

// --- sprites -----------------------------------------------------------------

// The box of a bubble, its text at (6, 4). Its shade is the dark colour of
// the paper's light one (light grey under white, green under light green).
canvas bubble_box(const bitmap_font& f, const std::u32string& text, std::uint8_t ink,
                  std::uint8_t paper, int inner) {
  const int width = inner + 12, height = f.height() + 8;
  canvas c(width, height);
  const std::uint8_t edge = 0, shade = paper >= 8 ? static_cast<std::uint8_t>(paper - 8) : paper;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool corner = (x < 2 || x >= width - 2) && (y < 2 || y >= height - 2);
      const bool rim = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      if ((x == 0 || x == width - 1) && (y == 0 || y == height - 1)) continue;
      if (corner && (x == 1 || x == width - 2) && (y == 1 || y == height - 2)) {
        c.set(x, y, edge);
        continue;
      }
      if (rim) {
        c.set(x, y, edge);
        continue;
      }
      c.set(x, y, y == height - 2 || x == width - 2 ? shade : paper);
    }
  f.draw(c, 6, 4, text, ink);
  return c;
}

// A round cloud of the thought's trail, centred at (cx, cy) (in halves of a
// pixel, so that even sizes have a middle too).
void cloud(canvas& c, int cx2, int cy2, int r2) {
  for (int y = (cy2 - r2) / 2 - 1; y <= (cy2 + r2) / 2 + 1; ++y)
    for (int x = (cx2 - r2) / 2 - 1; x <= (cx2 + r2) / 2 + 1; ++x) {
      const int dx = 2 * x + 1 - cx2, dy = 2 * y + 1 - cy2;
      const int d = dx * dx + dy * dy;
      if (d > r2 * r2) continue;
      const bool rim = d > (r2 - 2) * (r2 - 2);
      c.set(x, y, rim ? 0 : (dx + dy > r2 / 2 ? 7 : 15));
    }
}

// Where a bubble hangs from its point P (the figure's body + (12, -58)):
//  - beside: its text from P, the box reaching right and down; the try
//    count's digits fit in it at P + (50, 2).
//  - above: the box left of P.x + 19 and over P.y - 38, reached by a trail of
//    clouds. At home (P = (236, 180)) that is left of the listing (x 256),
//    above the keyboard and just below the window's top (no sprite is drawn
//    above y 120): the line pointer and the first words of every line stay
//    in sight while the figure reads them.
//  - face TOP: the box beside the face, from 2 pixels right of the head (the
//    body + 42) and TOP rows below the body's point, a tail pointing at the
//    face. For the bubbles shown on the walks to the memory: the line being
//    run is above the head then (lines 5 to 10 end at y 216, the head begins
//    at 212 when the figure stands 12 higher), so a box at the head's height
//    never covers it, where a box above the head, or its trail, crosses it
//    as soon as the figure walks under the line.
// Above and beside bubbles have the clouds of bubble_trail.txt from the top
// of the head up to their box, under it.
constexpr int above_right = 18, above_bottom = -39;
// The body's point + (42, 0), from P.
constexpr int face_dx = 30, face_dy = 58;

// Draws one shape over another, the canvas growing to hold both.
art_shape merged(const art_shape& under, const art_shape& over) {
  const int left = std::min(-under.origin_x, -over.origin_x);
  const int top = std::min(-under.origin_y, -over.origin_y);
  const int right =
      std::max(under.pixels.width - under.origin_x, over.pixels.width - over.origin_x);
  const int bottom =
      std::max(under.pixels.height - under.origin_y, over.pixels.height - over.origin_y);
  art_shape m{canvas(right - left, bottom - top), -left, -top};
  m.pixels.paste(under.pixels, -under.origin_x - left, -under.origin_y - top);
  m.pixels.paste(over.pixels, -over.origin_x - left, -over.origin_y - top);
  return m;
}

art_shape above_bubble(const canvas& box) {
  // The picture's left edge is the box's; P lies at (px, py) in it.
  const int px = box.width - 1 - above_right, py = box.height - 1 - above_bottom;
  canvas c(box.width, py + 13);
  c.paste(box, 0, 0);
  // Small to large from the trail up to the box (centres and radii in
  // halves of a pixel, from P).
  for (const auto& [x2, y2, r2] : {std::array{26, 6, 7}, std::array{22, -20, 8},
                                   std::array{20, -44, 9}, std::array{18, -66, 10}})
    cloud(c, 2 * px + x2, 2 * py + y2, r2);
  return art_shape{c, px, py};
}

art_shape face_bubble(const canvas& box, std::uint8_t paper, int top) {
  // A tail of two columns left of the box, its rim opened where it joins.
  canvas c(box.width + 2, box.height);
  c.paste(box, 2, 0);
  const int middle = box.height / 2 - 1;
  c.set(0, middle, 0);
  c.set(1, middle - 1, 0), c.set(1, middle, paper), c.set(1, middle + 1, 0);
  c.set(2, middle, paper);
  return art_shape{c, -(face_dx - 2), -(face_dy + top)};
}

art_set bubble_set(const layout_state& st, const std::string& path) {
  art_set set;
  const art_shape trail = read_art(st.src.source_dir + "/sprites/bubble_trail.txt").at(1);
  const auto lines = read_lines(path);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const auto w = words_of(lines[n]);
    if (w.empty()) continue;
    // bubble N FONT INK[/PAPER] "text" beside|above|face [NUMBER]
    if (w[0] != "bubble" || w.size() < 6 ||
        (w[5] != "beside" && w[5] != "above" && (w[5] != "face" || w.size() < 7)))
      throw tool_error(path + ":" + std::to_string(n + 1) +
                       ": say bubble N FONT INK[/PAPER] \"text\" beside [WIDTH]|above|face TOP");
    const bitmap_font& f = st.font(w[2]);
    const auto slash = w[3].find('/');
    const auto ink = static_cast<std::uint8_t>(colour_of_word(w[3].substr(0, slash)));
    const auto paper = static_cast<std::uint8_t>(
        slash == std::string::npos ? 15 : colour_of_word(w[3].substr(slash + 1)));
    const auto text = utf8_to_u32(unquote(w[4]));
    const int text_width = f.text_width(text);
    const bool wider = w[5] == "beside" && w.size() > 6;
    const int inner = wider ? std::max(number(w[6]), text_width) : text_width;
    const canvas box = bubble_box(f, text, ink, paper, inner);
    const int shape = number(w[1]);
    if (w[5] == "beside") set[shape] = merged(trail, art_shape{box, 6, 4});
    else if (w[5] == "above") set[shape] = merged(trail, above_bubble(box));
    else set[shape] = face_bubble(box, paper, number(w[6]));
  }
  return set;
}

// The digits of a font in the digit convention (shape 10 is 0), white, with
// the point 2 rows below the top of the text cell: the bubble's try count
// stands 2 rows below the bubble's point, which is its text cell's top.
art_set font_digits(const bitmap_font& f) {
  art_set set;
  for (int n = 1; n <= 10; ++n) {
    canvas c(f.advance, f.height());
    const std::u32string digit(1, static_cast<char32_t>(U'0' + n % 10));
    f.draw(c, 0, 0, digit, 15);
    set[n] = art_shape{c, 0, 2};
  }
  return set;
}

void recolour(art_set& set, const std::string& rule) {
  // "back=k": every shape gets a box of colour k behind it, 2 pixels wider on
  // the left and right and 1 and 2 higher above and below.
  if (rule.rfind("back=", 0) == 0) {
    const auto c = static_cast<std::uint8_t>(colour_of_word(rule.substr(5)));
    for (auto& [n, s] : set) {
      canvas boxed(s.pixels.width + 4, s.pixels.height + 3, c);
      boxed.paste(s.pixels, 2, 1);
      s.pixels = boxed;
      s.origin_x += 2, s.origin_y += 1;
    }
    return;
  }
  // "shift=DX,DY": every shape is drawn DX right and DY down of where its
  // point puts it.
  if (rule.rfind("shift=", 0) == 0) {
    const auto comma = rule.find(',');
    if (comma == std::string::npos) throw tool_error("a shift reads like shift=DX,DY: " + rule);
    const int dx = number(rule.substr(6, comma - 6)), dy = number(rule.substr(comma + 1));
    for (auto& [n, s] : set) s.origin_x -= dx, s.origin_y -= dy;
    return;
  }
  // "W=Y": colour W becomes Y
  if (rule.size() != 3 || rule[1] != '=') throw tool_error("a recolouring reads like W=Y: " + rule);
  const int from = colour_of_word(rule.substr(0, 1)), to = colour_of_word(rule.substr(2, 1));
  for (auto& [n, s] : set)
    for (auto& p : s.pixels.pixels)
      if (p == from) p = static_cast<std::uint8_t>(to);
}

std::vector<sprite_set> read_sets(layout_state& st) {
  const std::string path = st.src.source_dir + "/sets.txt";
  std::vector<sprite_set> sets;
  const auto lines = read_lines(path);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const auto w = words_of(lines[n]);
    if (w.empty()) continue;
    // ROW SET FILE [RECOLOURING...]
    if (w.size() < 3) throw tool_error(path + ":" + std::to_string(n + 1) + ": say ROW SET FILE");
    const int row = number(w[0]);
    if (row < 1 || row >= fmt::object_rows) throw tool_error(path + ": no object row " + w[0]);
    std::size_t index = 0;
    while (index < sets.size() && sets[index].name != w[1]) ++index;
    if (index == sets.size()) {
      art_set shapes = w[2] == "bubbles.txt" ? bubble_set(st, st.src.source_dir + "/" + w[2])
                       : w[2].rfind("font:", 0) == 0
                           ? font_digits(st.font(w[2].substr(5)))
                           : read_art(st.src.source_dir + "/sprites/" + w[2]);
      for (std::size_t k = 3; k < w.size(); ++k) recolour(shapes, w[k]);
      sets.push_back({w[1], std::move(shapes), {}});
    }
    sets[index].rows.push_back(row);
  }
  return sets;
}

}  // namespace

byte_file sprite_file(const std::vector<sprite_set>& sets) {
  byte_file f(fmt::sprite_magic.begin(), fmt::sprite_magic.end());
  append_le16(f, fmt::sprite_version);
  append_le16(f, static_cast<int>(sets.size()));
  std::array<std::uint8_t, fmt::object_rows> row_set{};
  row_set.fill(fmt::no_set);
  for (std::size_t i = 0; i < sets.size(); ++i)
    for (const int row : sets[i].rows) {
      if (row < 1 || row >= fmt::object_rows)
        throw tool_error("no object row " + std::to_string(row));
      row_set[static_cast<std::size_t>(row)] = static_cast<std::uint8_t>(i);
    }
  f.insert(f.end(), row_set.begin(), row_set.end());
  f.push_back(0);
  const std::size_t set_table = f.size();
  for (std::size_t i = 0; i < sets.size(); ++i) append_le16(f, 0);
  for (std::size_t i = 0; i < sets.size(); ++i) {
    driver::write_le16(f, set_table + 2 * i, static_cast<int>(f.size()));
    const int count = sets[i].shapes.empty() ? 0 : sets[i].shapes.rbegin()->first;
    const std::size_t head = f.size();
    append_le16(f, count);
    for (int k = 0; k < count; ++k) append_le16(f, 0);
    for (int k = 1; k <= count; ++k) {
      driver::write_le16(f, head + 2 * static_cast<std::size_t>(k), static_cast<int>(f.size()));
      const auto it = sets[i].shapes.find(k);
      const art_shape empty{};
      const art_shape& s = it == sets[i].shapes.end() ? empty : it->second;
      if (s.pixels.width > 255 || s.pixels.height > 255)
        throw tool_error(sets[i].name + ": a shape wider or higher than 255");
      append_le16(f, -s.origin_x);
      append_le16(f, -s.origin_y);
      f.push_back(static_cast<std::uint8_t>(s.pixels.width));
      f.push_back(static_cast<std::uint8_t>(s.pixels.height));
      for (int y = 0; y < s.pixels.height; ++y) {
        std::vector<std::pair<int, int>> spans;
        for (int x = 0; x < s.pixels.width;) {
          if (s.pixels.get(x, y) == clear) {
            ++x;
            continue;
          }
          int end = x;
          while (end < s.pixels.width && s.pixels.get(end, y) != clear) ++end;
          spans.emplace_back(x, end - x);
          x = end;
        }
        f.push_back(static_cast<std::uint8_t>(spans.size()));
        for (const auto& [x0, len] : spans) {
          f.push_back(static_cast<std::uint8_t>(x0));
          f.push_back(static_cast<std::uint8_t>(len));
          for (int k = 0; k < len; k += 2) {
            const int hi = s.pixels.get(x0 + k, y),
                      lo = k + 1 < len ? s.pixels.get(x0 + k + 1, y) : 0;
            f.push_back(static_cast<std::uint8_t>((hi << 4) | lo));
          }
        }
      }
      if (f.size() > 0xFFFF) throw tool_error("the sprite data outgrows 64 KiB");
    }
  }
  return f;
}

byte_file picture_file(const canvas& pic) {
  byte_file f(fmt::picture_magic.begin(), fmt::picture_magic.end());
  append_le16(f, fmt::picture_version);
  append_le16(f, 0);
  append_le16(f, pic.height);
  for (int plane = 0; plane < 4; ++plane) {
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(pic.height * 80), 0);
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x) {
        const auto c = pic.get(x, y);
        if (c != clear && (c >> plane) & 1)
          bits[static_cast<std::size_t>(y * 80 + x / 8)] |=
              static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
    const byte_file packed = pack(bits);
    append_le16(f, static_cast<int>(packed.size()));
    f.insert(f.end(), packed.begin(), packed.end());
  }
  return f;
}

byte_file driver_identification() {
  byte_file id(fmt::driver_id_at + fmt::driver_id_size, 0);
  std::copy(fmt::driver_magic.begin(), fmt::driver_magic.end(), id.begin() + fmt::driver_id_at);
  driver::write_le16(id, fmt::driver_id_at + fmt::driver_magic.size(), fmt::driver_version);
  return id;
}

byte_file bsave(const byte_file& data, std::uint16_t segment, std::uint16_t offset) {
  if (data.size() > 0xFFFF) throw tool_error("a BSAVE image holds at most 65,535 bytes");
  byte_file f{0xFD};
  append_le16(f, segment);
  append_le16(f, offset);
  append_le16(f, static_cast<int>(data.size()));
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

built build_all(const sources& s) {
  built b;
  b.driver_id = driver_identification();

  layout_state st{s, {}, {}, read_lines(s.source_dir + "/listing.txt")};
  while (!st.listing.empty() && st.listing.back().empty()) st.listing.pop_back();
  b.pictures = {canvas(640, 350, 0), canvas(640, 350, 0)};
  draw_layout(st, b.pictures);
  for (int p = 0; p < 2; ++p)
    b.picture_data[static_cast<std::size_t>(p)] =
        picture_file(b.pictures[static_cast<std::size_t>(p)]);
  b.sprite_data = sprite_file(read_sets(st));

  if (b.driver_id.size() > driver_limit) throw tool_error("RITMO.KOD outgrows its block");
  if (b.sprite_data.size() > sprite_limit)
    throw tool_error("numra.SPR has " + std::to_string(b.sprite_data.size()) +
                     " bytes, more than its block's 60,944");
  for (const auto& p : b.picture_data)
    if (p.size() > picture_limit)
      throw tool_error("a picture has " + std::to_string(p.size()) + " bytes, more than 64,002");
  return b;
}

}  // namespace numra::resources
