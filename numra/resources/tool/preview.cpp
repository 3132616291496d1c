/*
 * Renders poses to PNG files through the same path the tests of the figure use: start loads a
 * scene, compose places the parts, and the driver draws the frame into the EGA memory, from which
 * the pixels are taken. One picture is the whole screen with the default pose; the other is a grid
 * of enlarged cut-outs with the pose's name under each.
 */
#include "preview.h"

#include "console/ega_memory.h"
#include "console/png_file.h"
#include "console/text_screen.h"
#include "driver.h"
#include "figure.h"
#include "fonts.h"

namespace numra::resources {

void write_scene(const built& b, const std::string& path) {
  const auto s = start(b);
  compose(*s, pose{});
  s->call(driver::entry::draw_frame);
  if (!console::write_png(s->ega, path)) throw tool_error("cannot write " + path);
}

void write_contact_sheet(const built& b, const std::string& poses_path,
                         const std::string& font_path, const std::string& path) {
  const auto poses = read_poses(poses_path);
  const bitmap_font font = load_font(font_path);
  constexpr int crop_w = 200, crop_h = 200, scale = 2, label_h = 14, columns = 5;
  constexpr int cell_w = crop_w * scale + 8, cell_h = crop_h * scale + label_h * scale + 8;
  // Rounds up, so that 6 poses in 5 columns get 2 rows.
  const int rows = (static_cast<int>(poses.size()) + columns - 1) / columns;
  const int width = columns * cell_w, height = rows * cell_h;
  std::vector<std::uint32_t> rgb(static_cast<std::size_t>(width * height), 0x202020);
  for (std::size_t i = 0; i < poses.size(); ++i) {
    const pose& p = poses[i];
    // A fresh scene for each pose, so that nothing of the one before shows.
    const auto s = start(b);
    compose(*s, p);
    s->call(driver::entry::draw_frame);
    // Names too long for the label are cut off, since the canvas ignores pixels outside it.
    canvas label(crop_w, label_h, 0);
    font.draw(label, 2, 2, utf8_to_u32(p.name), 15);
    const int ox = static_cast<int>(i % columns) * cell_w + 4,
              oy = static_cast<int>(i / columns) * cell_h + 4;
    // High enough for a bubble above the figure (its box up to 118 over the body, and 130 left).
    const int left = p.body.x - 105, top = p.body.y + 120 - 135;
    for (int y = 0; y < crop_h + label_h; ++y)
      for (int x = 0; x < crop_w; ++x) {
        int c = 0;
        if (y < crop_h) {
          const int sx = left + x, sy = top + y;
          const bool off =
              sx < 0 || sy < 0 || sx >= console::ega_width || sy >= console::ega_height;
          // Where the cut-out reaches past the screen's edge, colour 8 fills in instead of a read
          // outside the picture.
          c = off ? 8 : s->ega.get_pixel(sx, sy);
        } else {
          c = label.get(x, y - crop_h);
        }
        // Each pixel becomes a square of scale by scale; ox and oy already include the 4 pixel
        // margin.
        for (int dy = 0; dy < scale; ++dy)
          for (int dx = 0; dx < scale; ++dx)
            rgb[static_cast<std::size_t>((oy + y * scale + dy) * width + ox + x * scale + dx)] =
                console::palette_rgb[static_cast<std::size_t>(c)];
      }
  }
  if (!console::write_rgb_png(path, width, height, rgb)) throw tool_error("cannot write " + path);
}

}  // namespace numra::resources
