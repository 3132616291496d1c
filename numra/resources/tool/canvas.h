// A picture of colour numbers 0..15 (or clear) that the resource tool draws
// into before it packs pictures and sprites, and the few ways it draws.
#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace numra::resources {

inline constexpr std::uint8_t clear = 0xFF;

struct tool_error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct canvas {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;

  canvas() = default;
  canvas(int w, int h, std::uint8_t fill = clear)
      : width(w), height(h), pixels(static_cast<std::size_t>(w * h), fill) {}

  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::uint8_t get(int x, int y) const {
    return inside(x, y) ? pixels[static_cast<std::size_t>(y * width + x)] : clear;
  }
  void set(int x, int y, std::uint8_t c) {
    if (inside(x, y)) pixels[static_cast<std::size_t>(y * width + x)] = c;
  }
  void fill(int x0, int y0, int x1, int y1, std::uint8_t c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) set(x, y, c);
  }
  void frame(int x0, int y0, int x1, int y1, std::uint8_t c) {
    for (int x = x0; x <= x1; ++x) set(x, y0, c), set(x, y1, c);
    for (int y = y0; y <= y1; ++y) set(x0, y, c), set(x1, y, c);
  }
  void line(int x0, int y0, int x1, int y1, std::uint8_t c) {
    const int dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = -(y1 > y0 ? y1 - y0 : y0 - y1);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      set(x0, y0, c);
      if (x0 == x1 && y0 == y1) break;
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x0 += sx;
      if (e2 <= dx) err += dx, y0 += sy;
    }
  }
  // Filled polygon, pixel centres inside the outline.
  void polygon(const std::vector<std::pair<int, int>>& points, std::uint8_t c) {
    if (points.size() < 3) return;
    int top = points[0].second, bottom = top;
    for (const auto& p : points) top = std::min(top, p.second), bottom = std::max(bottom, p.second);
    for (int y = top; y <= bottom; ++y) {
      std::vector<double> xs;
      const double cy = y + 0.5;
      for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& a = points[i];
        const auto& b = points[(i + 1) % points.size()];
        if ((a.second <= cy && b.second > cy) || (b.second <= cy && a.second > cy))
          xs.push_back(a.first + (cy - a.second) * (b.first - a.first) / (b.second - a.second));
      }
      std::sort(xs.begin(), xs.end());
      for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
        for (int x = static_cast<int>(xs[i] + 0.5); x < static_cast<int>(xs[i + 1] + 0.5); ++x)
          set(x, y, c);
    }
  }
  // Draws another canvas over this one; its clear pixels leave this one's.
  void paste(const canvas& src, int x0, int y0) {
    for (int y = 0; y < src.height; ++y)
      for (int x = 0; x < src.width; ++x)
        if (const auto c = src.get(x, y); c != clear) set(x0 + x, y0 + y, c);
  }
};

// Colour letters of the pixel art and the layout: the sixteen colours by the
// initials of their names, dark ones in lower case, light ones in capitals.
int colour_of_letter(char letter);
// A colour written in the layout: a letter, or a number 0..15.
int colour_of_word(const std::string& word);

}  // namespace numra::resources
