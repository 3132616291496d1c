// GIFs read back with giflib's own reader, for the tests of what records
// them: the frames with their delays, the rectangle each stores, and the whole
// picture a viewer shows after each.
#pragma once

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

namespace gif_reading {

using picture = std::vector<std::uint8_t>;

struct frame {
  GifImageDesc where;
  int delay_cs;
  picture shown;  // the whole 640 x 480 picture a viewer shows after it
};

struct decoded {
  int width = 0, height = 0, colours = 0;
  std::vector<std::uint32_t> palette;
  std::vector<frame> frames;
  int total_cs() const {
    return std::accumulate(frames.begin(), frames.end(), 0,
                           [](int t, const frame& f) { return t + f.delay_cs; });
  }
};

inline decoded read_gif(const std::string& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  EXPECT_NE(gif, nullptr) << GifErrorString(error);
  decoded d;
  if (!gif) return d;
  EXPECT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
  d.width = gif->SWidth;
  d.height = gif->SHeight;
  if (gif->SColorMap) {
    d.colours = gif->SColorMap->ColorCount;
    for (int i = 0; i < d.colours; ++i) {
      const GifColorType& c = gif->SColorMap->Colors[i];
      d.palette.push_back(static_cast<std::uint32_t>(c.Red << 16 | c.Green << 8 | c.Blue));
    }
  }
  picture canvas(static_cast<std::size_t>(d.width) * d.height, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, i, &control);
    const GifImageDesc& r = image.ImageDesc;
    for (int y = 0; y < r.Height; ++y)
      for (int x = 0; x < r.Width; ++x) {
        const std::uint8_t pixel = image.RasterBits[static_cast<std::size_t>(y) * r.Width + x];
        if (pixel == control.TransparentColor) continue;  // the pixel stays as it was
        canvas[static_cast<std::size_t>(r.Top + y) * d.width + r.Left + x] = pixel;
      }
    d.frames.push_back({r, control.DelayTime, canvas});
  }
  DGifCloseFile(gif, &error);
  return d;
}

}  // namespace gif_reading
