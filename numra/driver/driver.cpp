// The animation driver. Every entry reads its words from driver_memory and
// draws into the EGA memory:
//
//   visible page        offsets 0..27,999 (640 × 350)
//   window background   28,000 + 80 · (screen row − window top) + byte column
//   second picture      46,720 + the same, the window rows of numra1.sna
//
// A frame is drawn whole: the window is put back from its background, then
// every scene object with a shape above 0 is drawn over it in a fixed order
// (far things first), clipped to the window and to the 350 visible lines.
// Nothing is kept from one frame to the next, so the objects of the previous
// frame are always gone. The frame is composed beside the screen and only the
// bytes that differ from what the screen shows are written, their rows marked
// as changed, so that what shows the screen redraws only those. The lines drawn with
// console::draw_line since the last frame (the sight lines) are drawn again into this one, under
// the bubble, and then forgotten: seen in one frame, gone in the next.
#include "driver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "driver_words.h"
#include "formats.h"

namespace numra::driver {
namespace {

using bytes = std::span<const std::uint8_t>;

constexpr int visible_rows = console::ega_height;
constexpr int row_bytes = console::ega_bytes_per_row;

int word(bytes mem, word_at w) { return static_cast<std::int16_t>(read_le16(mem, w.byte())); }
// The same word read as a video offset or a length (0..65,535).
unsigned uword(bytes mem, word_at w) { return read_le16(mem, w.byte()); }

unsigned u16_at(bytes data, std::size_t at) {
  if (at + 2 > data.size()) throw driver_error("the sprite data ends inside a table");
  return read_le16(data, at);
}

void check_driver(bytes mem) {
  if (mem.size() < driver_memory_size)
    throw driver_error("driver memory is smaller than 64,016 bytes");
  const bytes id = mem.subspan(driver_load_offset + format::driver_id_at, format::driver_id_size);
  if (!std::equal(format::driver_magic.begin(), format::driver_magic.end(), id.begin()))
    throw driver_error("RITMO.KOD is not the numra animation driver");
  const unsigned version = read_le16(id, format::driver_magic.size());
  if (version != format::driver_version)
    throw driver_error("RITMO.KOD is of data version " + std::to_string(version) +
                       ", the driver needs version " + std::to_string(format::driver_version));
}

std::uint8_t& at(console::ega_memory& ega, int plane, unsigned offset) {
  return ega.planes[static_cast<std::size_t>(plane)][offset & 0xFFFFu];
}

// Offsets first..first+count-1 (going round past the end) were written.
void mark_written(console::ega_memory& ega, unsigned first, unsigned count) {
  first &= 0xFFFFu;
  const unsigned end = first + count;
  ega.mark_offsets(first, end);
  if (end > console::ega_plane_size) ega.mark_offsets(0, end - console::ega_plane_size);
}

struct window {
  int left = 0, right = 0, top = 0, bottom = 0;  // screen pixels, inclusive
};

window window_of(bytes mem) {
  window w{word(mem, words::window_left), word(mem, words::window_right),
           word(mem, words::window_top), word(mem, words::window_bottom)};
  w.left = std::clamp(w.left, 0, console::ega_width - 1);
  w.right = std::clamp(w.right, 0, console::ega_width - 1);
  w.top = std::clamp(w.top, 0, visible_rows - 1);
  w.bottom = std::clamp(w.bottom, 0, visible_rows - 1);
  return w;
}

// Unpacks one plane of a picture; false when the data runs out first.
bool unpack(bytes packed, std::vector<std::uint8_t>& out, std::size_t want) {
  out.clear();
  std::size_t i = 0;
  while (out.size() < want && i < packed.size()) {
    const unsigned c = packed[i++];
    if (c < 128) {
      const std::size_t n = c + 1;
      if (i + n > packed.size()) return false;
      out.insert(out.end(), packed.begin() + static_cast<std::ptrdiff_t>(i),
                 packed.begin() + static_cast<std::ptrdiff_t>(i + n));
      i += n;
    } else {
      if (i >= packed.size()) return false;
      out.insert(out.end(), 257 - c, packed[i++]);
    }
  }
  if (out.size() < want) return false;
  out.resize(want);
  return true;
}

struct picture {
  int first_row = 0, rows = 0;
  std::array<std::vector<std::uint8_t>, 4> planes{};
  std::uint8_t byte(int plane, int row, int column) const {
    if (row < first_row || row >= first_row + rows) return 0;
    return planes[static_cast<std::size_t>(plane)]
                 [static_cast<std::size_t>((row - first_row) * row_bytes + column)];
  }
};

// The picture in the screen buffer, or false when the buffer holds none (the
// start-up's first transfer comes before any picture is loaded).
bool read_picture(bytes buffer, picture& p) {
  if (buffer.size() < 10 ||
      std::all_of(buffer.begin(), buffer.begin() + 10, [](std::uint8_t b) { return b == 0; }))
    return false;
  if (!std::equal(format::picture_magic.begin(), format::picture_magic.end(), buffer.begin()))
    throw driver_error("the screen buffer holds no picture of numra's");
  const unsigned version = read_le16(buffer, 4);
  if (version != format::picture_version)
    throw driver_error("the picture is of another data version");
  p.first_row = read_le16(buffer, 6);
  p.rows = read_le16(buffer, 8);
  if (p.first_row + p.rows > 400) throw driver_error("the picture has more rows than a screen");
  std::size_t i = 10;
  const std::size_t want = static_cast<std::size_t>(p.rows * row_bytes);
  for (auto& plane : p.planes) {
    if (i + 2 > buffer.size()) throw driver_error("the picture ends early");
    const std::size_t n = read_le16(buffer, i);
    i += 2;
    if (i + n > buffer.size() || !unpack(buffer.subspan(i, n), plane, want))
      throw driver_error("the picture ends early");
    i += n;
  }
  return true;
}

void transfer_picture(bytes mem, bytes buffer, console::ega_memory& ega) {
  picture p;
  if (!read_picture(buffer, p)) return;
  const unsigned destination = uword(mem, words::picture_destination);
  if (word(mem, words::picture_extra) == 0) {
    // The whole picture onto the screen at the destination.
    for (int plane = 0; plane < 4; ++plane)
      for (int row = 0; row < visible_rows; ++row)
        for (int column = 0; column < row_bytes; ++column)
          at(ega, plane, destination + static_cast<unsigned>(row * row_bytes + column)) =
              p.byte(plane, row, column);
    mark_written(ega, destination, console::ega_visible_bytes);
    return;
  }
  // Only the window's rows, kept off-screen: window_part_bytes from the window top.
  const int top = word(mem, words::window_top);
  const int rows = static_cast<int>(uword(mem, words::window_part_bytes)) / row_bytes;
  for (int plane = 0; plane < 4; ++plane)
    for (int r = 0; r < rows; ++r)
      for (int column = 0; column < row_bytes; ++column)
        at(ega, plane, destination + static_cast<unsigned>(r * row_bytes + column)) =
            p.byte(plane, top + r, column);
  mark_written(ega, destination, static_cast<unsigned>(std::max(rows, 0) * row_bytes));
}

void capture_background(bytes mem, console::ega_memory& ega) {
  const int block = static_cast<int>(uword(mem, words::request_first_block)) / 16;
  if (block <= 0 || block * 16 + 16 > static_cast<int>(mem.size()))
    throw driver_error("the background request names no block");
  const unsigned destination = uword(mem, {block, words::background_destination_field});
  const int width = word(mem, {block, words::background_width_field}),
            height = word(mem, {block, words::background_lines_field});
  const int top = word(mem, words::window_top);
  const unsigned first = destination - background_offset;  // byte column of the window's left edge
  for (int plane = 0; plane < 4; ++plane)
    for (int r = 0; r < height; ++r)
      for (int b = 0; b < width; ++b) {
        const int row = top + r;
        const unsigned column = first + static_cast<unsigned>(b);
        const std::uint8_t v = row < visible_rows
                                   ? at(ega, plane, static_cast<unsigned>(row * row_bytes) + column)
                                   : std::uint8_t{0};
        at(ega, plane, destination + static_cast<unsigned>(r * row_bytes + b)) = v;
      }
  if (width > 0 && height > 0)
    mark_written(ega, destination, static_cast<unsigned>((height - 1) * row_bytes + width));
}

struct rect {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
};

// The visible page's four planes beside the screen, where a frame is composed
// before the bytes it changes go to the screen.
struct canvas {
  std::array<std::array<std::uint8_t, console::ega_visible_bytes>, 4> planes{};

  // The pixel's bit in the row of bytes `row` of each plane.
  static void put(std::array<std::uint8_t*, 4>& row, int x, int colour) {
    const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
    const auto b = static_cast<std::size_t>(x / 8);
    for (std::size_t p = 0; p < 4; ++p)
      row[p][b] =
          (colour & (1 << p)) ? row[p][b] | bit : row[p][b] & static_cast<std::uint8_t>(~bit);
  }
  std::array<std::uint8_t*, 4> row(int y) {
    const auto at = static_cast<std::size_t>(y * row_bytes);
    return {&planes[0][at], &planes[1][at], &planes[2][at], &planes[3][at]};
  }
};

canvas& canvas_for_frames() {
  thread_local const auto made = std::make_unique<canvas>();
  return *made;
}

// The sprite sets as loaded at byte 3072.
struct sprites {
  bytes data;
  std::array<std::uint8_t, format::object_rows> row_set{};
  unsigned set_count = 0;
};

sprites sprites_of(bytes mem) {
  sprites s{mem.subspan(sprite_load_offset), {}, 0};
  if (!std::equal(format::sprite_magic.begin(), format::sprite_magic.end(), s.data.begin()))
    throw driver_error("no sprites of numra's are loaded (numra.SPR)");
  if (u16_at(s.data, 4) != format::sprite_version)
    throw driver_error("numra.SPR is of another data version");
  s.set_count = u16_at(s.data, 6);
  std::copy_n(s.data.begin() + 8, format::object_rows, s.row_set.begin());
  return s;
}

constexpr std::size_t set_table = 8 + format::object_rows + 1;

// One shape of a set as its rows of opaque pixels: each row's spans painted
// in order (a later span over an earlier), colour 0..15 or `clear` between
// them.
struct shape_pixels {
  static constexpr std::uint8_t clear = 0xFF;
  int dx = 0, dy = 0, height = 0, width = 0;
  std::vector<std::uint8_t> pixels;  // height rows of width
};

// The shape whose header is at byte p, and the bytes it takes from there.
shape_pixels read_shape(bytes data, std::size_t p, std::size_t& end) {
  if (p + 6 > data.size()) throw driver_error("a sprite lies outside numra.SPR");
  shape_pixels shape;
  shape.dx = static_cast<std::int16_t>(u16_at(data, p));
  shape.dy = static_cast<std::int16_t>(u16_at(data, p + 2));
  shape.height = data[p + 5];
  p += 6;
  struct span {
    int row, first, length;
    std::size_t at;
  };
  std::vector<span> spans;
  for (int r = 0; r < shape.height; ++r) {
    if (p >= data.size()) throw driver_error("a sprite lies outside numra.SPR");
    const int count = data[p++];
    for (int k = 0; k < count; ++k) {
      if (p + 2 > data.size()) throw driver_error("a sprite lies outside numra.SPR");
      const int first = data[p], length = data[p + 1];
      p += 2;
      const auto packed = static_cast<std::size_t>((length + 1) / 2);
      if (p + packed > data.size()) throw driver_error("a sprite lies outside numra.SPR");
      spans.push_back({r, first, length, p});
      shape.width = std::max(shape.width, first + length);
      p += packed;
    }
  }
  end = p;
  shape.pixels.assign(static_cast<std::size_t>(shape.width * shape.height), shape_pixels::clear);
  for (const span& sp : spans)
    for (int i = 0; i < sp.length; ++i) {
      const std::uint8_t pair = data[sp.at + static_cast<std::size_t>(i / 2)];
      shape.pixels[static_cast<std::size_t>(sp.row * shape.width + sp.first + i)] =
          static_cast<std::uint8_t>(i % 2 == 0 ? pair >> 4 : pair & 0x0F);
    }
  return shape;
}

// A shape as plane bytes for one of the eight ways its left edge can fall in
// a byte: for each row, the bytes it covers from the byte of its left edge,
// each a mask of its opaque pixels and their bits in the four planes. A frame
// then writes a sprite a byte at a time, never a pixel at a time.
struct shape_bytes {
  struct cell {
    std::uint8_t mask = 0;
    std::array<std::uint8_t, 4> planes{};
  };
  struct row_cells {
    int first = 0;  // bytes from the left edge's
    std::size_t at = 0, count = 0;
  };
  std::vector<row_cells> rows;
  std::vector<cell> cells;
};

shape_bytes shifted(const shape_pixels& shape, int shift) {
  shape_bytes out;
  out.rows.resize(static_cast<std::size_t>(shape.height));
  if (shape.width == 0) return out;  // spans of no pixels only
  for (int r = 0; r < shape.height; ++r) {
    const std::uint8_t* px = &shape.pixels[static_cast<std::size_t>(r * shape.width)];
    int lo = shape.width, hi = -1;
    for (int u = 0; u < shape.width; ++u)
      if (px[u] != shape_pixels::clear) lo = std::min(lo, u), hi = u;
    auto& row = out.rows[static_cast<std::size_t>(r)];
    row.at = out.cells.size();
    if (hi < lo) continue;
    row.first = (shift + lo) / 8;
    row.count = static_cast<std::size_t>((shift + hi) / 8 - row.first + 1);
    out.cells.resize(row.at + row.count);
    for (int u = lo; u <= hi; ++u) {
      if (px[u] == shape_pixels::clear) continue;
      auto& c = out.cells[row.at + static_cast<std::size_t>((shift + u) / 8 - row.first)];
      const auto bit = static_cast<std::uint8_t>(0x80 >> ((shift + u) % 8));
      c.mask |= bit;
      for (std::size_t p = 0; p < 4; ++p)
        if (px[u] & (1u << p)) c.planes[p] |= bit;
    }
  }
  return out;
}

// The same bytes for a left edge `shift` pixels further into its byte, made
// from those of shift 0 a byte at a time: each byte takes the end of the one
// before and the start of its own.
shape_bytes moved(const shape_bytes& flush, int shift) {
  shape_bytes out;
  out.rows.resize(flush.rows.size());
  for (std::size_t r = 0; r < flush.rows.size(); ++r) {
    const auto& from = flush.rows[r];
    auto& row = out.rows[r];
    row.at = out.cells.size();
    if (from.count == 0) continue;
    const shape_bytes::cell* c0 = &flush.cells[from.at];
    const int n = static_cast<int>(from.count);
    const int lo = 8 * from.first + std::countl_zero(c0[0].mask);
    const int hi = 8 * (from.first + n - 1) + 7 - std::countr_zero(c0[n - 1].mask);
    row.first = (shift + lo) / 8;
    row.count = static_cast<std::size_t>((shift + hi) / 8 - row.first + 1);
    const auto byte_of = [&](int k, auto field) -> unsigned {
      const int i = k - from.first;
      return i >= 0 && i < n ? field(c0[i]) : 0u;
    };
    for (int k = row.first; k < row.first + static_cast<int>(row.count); ++k) {
      const auto join = [&](auto field) {
        return static_cast<std::uint8_t>(
            (byte_of(k, field) >> shift | byte_of(k - 1, field) << (8 - shift)) & 0xFFu);
      };
      shape_bytes::cell c;
      c.mask = join([](const shape_bytes::cell& x) -> unsigned { return x.mask; });
      for (std::size_t p = 0; p < 4; ++p)
        c.planes[p] = join([p](const shape_bytes::cell& x) -> unsigned { return x.planes[p]; });
      out.cells.push_back(c);
    }
  }
  return out;
}

// The shapes read so far, by where their header lies in the sprite data, each
// with a copy of its bytes: a shape is read again only when those changed,
// and each reading has a number of its own, so that a frame tells a shape
// drawn again from one that changed.
struct shape_store {
  struct entry {
    std::vector<std::uint8_t> source;
    shape_pixels shape;
    std::uint64_t reading = 0;
    std::array<std::unique_ptr<shape_bytes>, 8> shifts{};
  };
  std::unordered_map<std::size_t, std::unique_ptr<entry>> entries;
  std::uint64_t readings = 0;

  entry& at(bytes data, std::size_t p) {
    auto& e = entries[p];
    if (e && p + e->source.size() <= data.size() &&
        std::equal(e->source.begin(), e->source.end(),
                   data.begin() + static_cast<std::ptrdiff_t>(p)))
      return *e;
    std::size_t end = p;
    auto made = std::make_unique<entry>();
    made->shape = read_shape(data, p, end);
    made->source.assign(data.begin() + static_cast<std::ptrdiff_t>(p),
                        data.begin() + static_cast<std::ptrdiff_t>(end));
    made->reading = ++readings;
    e = std::move(made);
    return *e;
  }
};

shape_store& shapes_read() {
  thread_local const auto made = std::make_unique<shape_store>();
  return *made;
}

// Where an object's shape falls in a frame: its left edge and top row on the
// screen, and which reading of the shape (only the frame that placed it reads
// the shape through `shape`: a later one may have read it again).
struct placement {
  shape_store::entry* shape = nullptr;
  std::uint64_t reading = 0;  // 0: nothing drawn
  int left = 0, top = 0, height = 0;
  friend bool operator==(const placement& a, const placement& b) {
    return a.reading == b.reading && a.left == b.left && a.top == b.top;
  }
};

placement place(const sprites& s, int object_row, int shape, int x, int y) {
  if (shape <= 0) return {};
  const unsigned set = s.row_set[static_cast<std::size_t>(object_row)];
  if (set == format::no_set || set >= s.set_count) return {};
  const std::size_t set_at = u16_at(s.data, set_table + 2 * set);
  const unsigned shapes = u16_at(s.data, set_at);
  if (static_cast<unsigned>(shape) > shapes) return {};
  const std::size_t p = u16_at(s.data, set_at + 2 * static_cast<unsigned>(shape));
  shape_store::entry& e = shapes_read().at(s.data, p);
  return {&e, e.reading, x + e.shape.dx, y + e.shape.dy, e.shape.height};
}

// The rows of a placed shape inside the clip (first > last: none).
std::pair<int, int> rows_of(const placement& pl, const rect& clip) {
  if (pl.reading == 0) return {0, -1};
  return {std::max(pl.top, clip.top), std::min(pl.top + pl.height - 1, clip.bottom)};
}

// Calls put(py, first, last, cells, first_mask, last_mask) for each row py of
// a placed shape that has bytes first..last inside the clip: cells[i] is byte
// first + i, and the two masks keep the first and the last byte's pixels to
// the clip.
template <class Put>
void for_each_row(const placement& pl, const rect& clip, Put put) {
  if (pl.reading == 0) return;
  shape_store::entry& e = *pl.shape;
  const int shift = pl.left & 7, base = (pl.left - shift) / 8;
  auto& made = e.shifts[static_cast<std::size_t>(shift)];
  if (!made) {
    auto& flush = e.shifts[0];
    if (!flush) flush = std::make_unique<shape_bytes>(shifted(e.shape, 0));
    if (shift != 0) made = std::make_unique<shape_bytes>(moved(*flush, shift));
  }
  const shape_bytes& sb = *made;
  const int first_byte = clip.left / 8, last_byte = clip.right / 8;
  const auto left_mask = static_cast<std::uint8_t>(0xFF >> (clip.left % 8));
  const auto right_mask = static_cast<std::uint8_t>(0xFF << (7 - clip.right % 8));
  const auto [top, bottom] = rows_of(pl, clip);
  for (int py = top; py <= bottom; ++py) {
    const auto& row = sb.rows[static_cast<std::size_t>(py - pl.top)];
    const int b0 = base + row.first, b1 = b0 + static_cast<int>(row.count) - 1;
    const int first = std::max(b0, first_byte), last = std::min(b1, last_byte);
    if (first > last) continue;
    put(py, first, last, &sb.cells[row.at + static_cast<std::size_t>(first - b0)],
        first == first_byte ? left_mask : std::uint8_t{0xFF},
        last == last_byte ? right_mask : std::uint8_t{0xFF});
  }
}

// The random machine's digits and lever first: the figure stands in front of
// the machine and is never cut by it. Then the figure, and what it handles
// over it: the far arm with the card in its hand, the tray's lip over the
// card coming out of it, the cell frames over the card going in, the near
// arm with the pen, the line pointer, the lines drawn for this frame, and the
// bubble over everything. 0 stands for the lines.
constexpr int lines_layer = 0;
// clang-format off
constexpr std::array<int, 26> draw_order = {
    1,                        // start mark
    4, 5, 6, 10,              // the random digits, the lever
    18, 21,                   // body, head
    13, 14, 3, 7, 8, 9,       // arm 2, hand 2, card and its digits
    11, 24, 25, 26,           // the tray's front, the cell frames
    19, 20, 23,               // arm 1, hand 1, pen
    2,                        // line pointer
    lines_layer,
    22, 12, 16, 17,           // bubble link, bubble, its digits
};
// clang-format on

// Calls plot(x, y) for each pixel of a line drawn again as draw_line drew it
// (the same pixels, the same turning of the style) that lies in the area.
template <class Plot>
void walk_clipped(const console::drawn_line& l, const rect& clip, Plot plot) {
  console::walk_line(l.x0, l.y0, l.x1, l.y1, l.style, [&](int x, int y) {
    if (x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom) plot(x, y);
  });
}

// Byte columns first..last of a row, inclusive; none when first > last.
struct columns {
  int first = row_bytes, last = -1;
  bool empty() const { return first > last; }
  void add(int from, int to) {
    first = std::min(first, from);
    last = std::max(last, to);
  }
  void add(const columns& c) {
    if (!c.empty()) add(c.first, c.last);
  }
};
using row_columns = std::array<columns, visible_rows>;

// What the last frame drawn into an EGA memory's window left there, so that
// the next frame writes only the bytes that may differ. Outside the columns
// that frame drew objects or lines into, each window row of the screen holds
// the background; inside them, what the objects placed there made of it. A
// row stays so while neither that row of the screen (row_changed) nor
// anything off-screen (offscreen_changes) is written, and the next frame
// draws it again only where an object that covers it moved, changed shape,
// came or went, or a line runs or ran.
struct last_frame {
  const console::ega_memory* memory = nullptr;
  std::uint64_t id = 0, changes = 0, offscreen_changes = 0;
  rect area{};
  row_columns drawn{};
  std::array<placement, draw_order.size()> placed{};
  std::pair<int, int> line_rows{0, -1};
  std::uint64_t used = 0;

  bool holds(const console::ega_memory& ega, const rect& a) const {
    return memory == &ega && id == ega.id && offscreen_changes == ega.offscreen_changes &&
           changes <= ega.changes && area.left == a.left && area.right == a.right &&
           area.top == a.top && area.bottom == a.bottom;
  }
};

// One for each of the few memories a thread draws frames into (a program has
// one; a test may have a second to compare with), the longest unused made
// over for another.
last_frame& last_frame_of(const console::ega_memory& ega) {
  thread_local const auto kept = std::make_unique<std::array<last_frame, 4>>();
  thread_local std::uint64_t uses = 0;
  last_frame* pick = &kept->front();
  for (last_frame& f : *kept) {
    if (f.memory == &ega && f.id == ega.id) {
      pick = &f;
      break;
    }
    if (f.used < pick->used) pick = &f;
  }
  pick->used = ++uses;
  return *pick;
}

// The area's byte columns `cols` of each row from the window's background.
void restore_window(const window& w, const rect& area, const row_columns& cols,
                    const console::ega_memory& ega, canvas& c) {
  for (std::size_t plane = 0; plane < 4; ++plane)
    for (int row = area.top; row <= area.bottom; ++row) {
      const columns& k = cols[static_cast<std::size_t>(row)];
      if (k.empty()) continue;
      std::memcpy(&c.planes[plane][static_cast<std::size_t>(row * row_bytes + k.first)],
                  &ega.planes[plane][static_cast<std::size_t>(background_offset +
                                                              (row - w.top) * row_bytes + k.first)],
                  static_cast<std::size_t>(k.last - k.first + 1));
    }
}

// Those bytes onto the screen where they differ from it, each row written
// marked as changed.
void show_canvas(const canvas& c, const rect& area, const row_columns& cols,
                 console::ega_memory& ega) {
  for (int row = area.top; row <= area.bottom; ++row) {
    const columns& k = cols[static_cast<std::size_t>(row)];
    if (k.empty()) continue;
    const auto at = static_cast<std::size_t>(row * row_bytes + k.first);
    const auto count = static_cast<std::size_t>(k.last - k.first + 1);
    bool changed = false;
    for (std::size_t plane = 0; plane < 4; ++plane)
      if (std::memcmp(&ega.planes[plane][at], &c.planes[plane][at], count) != 0) {
        std::memcpy(&ega.planes[plane][at], &c.planes[plane][at], count);
        changed = true;
      }
    if (changed) ega.mark_rows(row, row + 1);
  }
}

// The frame over the area. With `last` the frame goes only where the
// last frame says it may differ (all of the area when it says nothing of this
// memory); without it, over the whole area.
void compose(bytes mem, const rect& area, console::ega_memory& ega, last_frame* last) {
  const window w = window_of(mem);
  const sprites s = sprites_of(mem);
  std::array<placement, draw_order.size()> placed{};
  for (std::size_t i = 0; i < draw_order.size(); ++i) {
    const int row = draw_order[i];
    if (row != lines_layer)
      placed[i] =
          place(s, row, word(mem, object_word(row, shape_field)),
                word(mem, object_word(row, x_field)), word(mem, object_word(row, y_field)) + w.top);
  }
  std::pair<int, int> line_rows{visible_rows, -1};
  for (std::size_t i = 0; i < ega.lines_drawn_count; ++i) {
    const console::drawn_line& l = ega.lines_drawn[i];
    line_rows = {std::min({line_rows.first, l.y0, l.y1}), std::max({line_rows.second, l.y0, l.y1})};
  }
  line_rows = {std::max(line_rows.first, area.top), std::min(line_rows.second, area.bottom)};

  const columns whole{area.left / 8, area.right / 8};
  row_columns cols{};
  row_columns drawn{};
  if (!last) {
    std::fill(cols.begin() + area.top, cols.begin() + area.bottom + 1, whole);
  } else {
    for (const placement& pl : placed)
      for_each_row(
          pl, area,
          [&](int py, int first, int last_byte, const shape_bytes::cell*, std::uint8_t,
              std::uint8_t) { drawn[static_cast<std::size_t>(py)].add(first, last_byte); });
    for (std::size_t i = 0; i < ega.lines_drawn_count; ++i)
      walk_clipped(ega.lines_drawn[i], area,
                   [&](int x, int y) { drawn[static_cast<std::size_t>(y)].add(x / 8, x / 8); });

    const bool kept = last->holds(ega, area);
    std::array<bool, visible_rows> again{};
    const auto mark = [&](std::pair<int, int> rows) {
      for (int y = rows.first; y <= rows.second; ++y) again[static_cast<std::size_t>(y)] = true;
    };
    mark(line_rows);
    if (kept) {
      mark(last->line_rows);
      for (std::size_t i = 0; i < placed.size(); ++i)
        if (!(placed[i] == last->placed[i])) {
          mark(rows_of(placed[i], area));
          mark(rows_of(last->placed[i], area));
        }
    }
    for (int row = area.top; row <= area.bottom; ++row) {
      const auto r = static_cast<std::size_t>(row);
      if (!kept || ega.row_changed[r] > last->changes) {
        cols[r] = whole;
      } else if (again[r]) {
        cols[r] = drawn[r];
        cols[r].add(last->drawn[r]);
      }
    }
  }

  canvas& c = canvas_for_frames();
  restore_window(w, area, cols, ega, c);
  for (std::size_t i = 0; i < draw_order.size(); ++i) {
    if (draw_order[i] == lines_layer) {
      for (std::size_t k = 0; k < ega.lines_drawn_count; ++k) {
        const console::drawn_line& l = ega.lines_drawn[k];
        walk_clipped(l, area, [&](int x, int y) {
          if (cols[static_cast<std::size_t>(y)].empty()) return;
          auto row = c.row(y);
          canvas::put(row, x, l.colour);
        });
      }
      continue;
    }
    for_each_row(placed[i], area,
                 [&](int py, int first, int last_byte, const shape_bytes::cell* cells,
                     std::uint8_t first_mask, std::uint8_t last_mask) {
                   if (cols[static_cast<std::size_t>(py)].empty()) return;
                   const auto at = static_cast<std::size_t>(py * row_bytes);
                   for (int b = first; b <= last_byte; ++b) {
                     const shape_bytes::cell& cell = cells[b - first];
                     auto m = cell.mask;
                     if (b == first) m &= first_mask;
                     if (b == last_byte) m &= last_mask;
                     for (std::size_t p = 0; p < 4; ++p) {
                       std::uint8_t& to = c.planes[p][at + static_cast<std::size_t>(b)];
                       to = static_cast<std::uint8_t>((to & ~m) | (cell.planes[p] & m));
                     }
                   }
                 });
  }
  show_canvas(c, area, cols, ega);

  if (last) {
    last->memory = &ega;
    last->id = ega.id;
    last->changes = ega.changes;
    last->offscreen_changes = ega.offscreen_changes;
    last->area = area;
    last->drawn = drawn;
    last->placed = placed;
    last->line_rows = line_rows;
  }
}

rect window_rect(bytes mem) {
  const window w = window_of(mem);
  return rect{w.left, w.top, w.right, w.bottom};
}

// Lines drawn since the last frame are shown in this one, and only in this
// one: the window comes back from its background every frame.
void draw_frame(bytes mem, console::ega_memory& ega) {
  compose(mem, window_rect(mem), ega, &last_frame_of(ega));
  ega.lines_drawn_count = 0;
}

// The block goes into the background as well, so that it stays when the
// figure passes over it; where the figure stands over it now, it is drawn
// again over the block.
void copy_block(bytes mem, console::ega_memory& ega) {
  const unsigned destination = uword(mem, words::copy_destination),
                 source = uword(mem, words::copy_source);
  const int width = word(mem, words::copy_width), height = word(mem, words::copy_lines);
  const window w = window_of(mem);
  rect shown{console::ega_width, visible_rows, -1, -1};
  for (int plane = 0; plane < 4; ++plane)
    for (int r = 0; r < height; ++r)
      for (int b = 0; b < width; ++b) {
        const unsigned d = (destination + static_cast<unsigned>(r * row_bytes + b)) & 0xFFFFu;
        const std::uint8_t v = at(ega, plane, source + static_cast<unsigned>(r * row_bytes + b));
        at(ega, plane, d) = v;
        mark_written(ega, d, 1);
        const int row = static_cast<int>(d / row_bytes), column = static_cast<int>(d % row_bytes);
        if (d < static_cast<unsigned>(visible_rows * row_bytes) && row >= w.top &&
            row <= w.bottom && column * 8 >= w.left && column * 8 <= w.right) {
          const auto kept =
              static_cast<unsigned>(background_offset + (row - w.top) * row_bytes + column);
          at(ega, plane, kept) = v;
          mark_written(ega, kept, 1);
          shown = rect{std::min(shown.left, column * 8), std::min(shown.top, row),
                       std::max(shown.right, column * 8 + 7), std::max(shown.bottom, row)};
        }
      }
  if (shown.right >= shown.left) compose(mem, shown, ega, nullptr);
}

}  // namespace

void check_picture(std::span<const std::uint8_t> data) {
  if (data.size() < format::picture_magic.size() ||
      !std::equal(format::picture_magic.begin(), format::picture_magic.end(), data.begin()))
    throw driver_error("no picture of numra's");
  picture p;
  if (!read_picture(data, p)) throw driver_error("the picture ends early");
  std::size_t end = 10;
  for (int plane = 0; plane < 4; ++plane) end += 2 + read_le16(data, end);
  if (end != data.size()) throw driver_error("the picture is followed by other data");
}

void call(entry e, std::span<const std::uint8_t> driver_memory,
          std::span<const std::uint8_t> screen_buffer, console::ega_memory& ega) {
  check_driver(driver_memory);
  switch (e) {
    case entry::transfer_picture: transfer_picture(driver_memory, screen_buffer, ega); return;
    case entry::capture_background: capture_background(driver_memory, ega); return;
    case entry::copy_block: copy_block(driver_memory, ega); return;
    case entry::draw_frame: draw_frame(driver_memory, ega); return;
  }
  throw driver_error("the driver has no entry at offset " + std::to_string(static_cast<int>(e)));
}

}  // namespace numra::driver
