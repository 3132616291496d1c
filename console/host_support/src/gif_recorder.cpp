#include "console/gif_recorder.h"

#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

#include "console/ega_memory.h"
#include "console/file_size_signal.h"
#include "console/text_screen.h"

namespace console {

namespace {

constexpr std::size_t picture_size = static_cast<std::size_t>(gif_width) * gif_height;

// The shortest delay a frame gets. Browsers and slide programs show a frame
// of 0 or 1 hundredths for a tenth of a second, which would slow every
// 60-frames-a-second passage to a crawl; at 2 they keep the time.
constexpr int shortest_frame_cs = 2;

// The longest delay a frame's 16 bits hold.
constexpr std::int64_t longest_frame_cs = 65535;

constexpr int table_size = 16;

// The time since the start in whole hundredths, rounded, so that each
// frame's delay is the difference of two rounded times and none is lost.
std::int64_t centiseconds(double since_start_s) {
  return std::llround(std::max(0.0, since_start_s) * 100.0);
}

struct rectangle {
  int left = 0, top = 0, width = 0, height = 0;
  bool empty() const { return width == 0 || height == 0; }
};

// The picture row that row y of the recording shows: the nearest, as the
// window scales it.
int source_row(int y) { return (2 * y + 1) * ega_height / (2 * gif_height); }

// The recording's rows that show picture rows top..bottom-1.
std::pair<int, int> recording_rows(int top, int bottom) {
  int first = 0;
  while (first < gif_height && source_row(first) < top) ++first;
  int end = first;
  while (end < gif_height && source_row(end) < bottom) ++end;
  return {first, end};
}

picture_area inside_picture(const picture_area& a) {
  return {std::max(a.left, 0), std::max(a.top, 0), std::min(a.right, ega_width),
          std::min(a.bottom, ega_height)};
}

// The smallest area within `within` holding every pixel in which a and b
// (both 640 x 350) differ.
picture_area differing(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b,
                       const picture_area& within) {
  picture_area found;
  const auto width = static_cast<std::size_t>(within.right - within.left);
  for (int y = within.top; y < within.bottom; ++y) {
    const std::size_t at =
        static_cast<std::size_t>(y) * ega_width + static_cast<std::size_t>(within.left);
    const std::uint8_t* ra = a.data() + at;
    const std::uint8_t* rb = b.data() + at;
    if (std::memcmp(ra, rb, width) == 0) continue;
    int x0 = 0;
    while (ra[x0] == rb[x0]) ++x0;
    int x1 = static_cast<int>(width);
    while (ra[x1 - 1] == rb[x1 - 1]) --x1;
    found = joined(found, {within.left + x0, y, within.left + x1, y + 1});
  }
  return found;
}

void copy_area(std::span<const std::uint8_t> from, const picture_area& area,
               std::vector<std::uint8_t>& to) {
  for (int y = area.top; y < area.bottom; ++y) {
    const std::size_t at =
        static_cast<std::size_t>(y) * ega_width + static_cast<std::size_t>(area.left);
    std::memcpy(to.data() + at, from.data() + at, static_cast<std::size_t>(area.right - area.left));
  }
}

}  // namespace

// The giflib file and the descriptor it writes to, with the first write
// error kept: giflib reports only that a write failed, not why.
struct gif_recorder::gif_file {
  int fd = -1;
  int write_errno = 0;
  GifFileType* gif = nullptr;

  static int write_out(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* self = static_cast<gif_file*>(gif->UserData);
    int done = 0;
    while (done < length) {
      ssize_t n = ::write(self->fd, bytes + done, static_cast<std::size_t>(length - done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        self->write_errno = n < 0 ? errno : ENOSPC;
        return done;
      }
      done += static_cast<int>(n);
    }
    return done;
  }
};

void scale_to_four_by_three(std::span<const std::uint8_t> indices, std::vector<std::uint8_t>& out) {
  out.resize(picture_size);
  for (int y = 0; y < gif_height; ++y)
    std::memcpy(out.data() + static_cast<std::size_t>(y) * gif_width,
                indices.data() + static_cast<std::size_t>(source_row(y)) * ega_width, gif_width);
}

gif_recorder::gif_recorder(int fd, double start_s)
    : gif_(std::make_unique<gif_file>()),
      start_s_(start_s),
      written_(picture_pixels, 0),
      pending_(picture_pixels, 0) {
  const file_size_signal_ignored guard;
  gif_->fd = fd;
  int error = 0;
  gif_->gif = EGifOpen(gif_.get(), &gif_file::write_out, &error);
  if (!gif_->gif) {
    fail(GifErrorString(error));
    return;
  }
  EGifSetGifVersion(gif_->gif, true);
  GifColorType colours[table_size] = {};
  for (std::size_t i = 0; i < 16; ++i) {
    colours[i] = {static_cast<GifByteType>(palette_rgb[i] >> 16),
                  static_cast<GifByteType>(palette_rgb[i] >> 8),
                  static_cast<GifByteType>(palette_rgb[i])};
  }
  ColorMapObject* map = GifMakeMapObject(table_size, colours);
  int ok = EGifPutScreenDesc(gif_->gif, gif_width, gif_height, 4, 0, map);
  GifFreeMapObject(map);
  // Shown again and again, as a recording in a slide is.
  const unsigned char loop_forever[3] = {1, 0, 0};
  if (ok == GIF_OK) ok = EGifPutExtensionLeader(gif_->gif, APPLICATION_EXT_FUNC_CODE);
  if (ok == GIF_OK) ok = EGifPutExtensionBlock(gif_->gif, 11, "NETSCAPE2.0");
  if (ok == GIF_OK) ok = EGifPutExtensionBlock(gif_->gif, 3, loop_forever);
  if (ok == GIF_OK) ok = EGifPutExtensionTrailer(gif_->gif);
  if (ok != GIF_OK) fail("cannot write the GIF's header");
}

gif_recorder::~gif_recorder() {
  const file_size_signal_ignored guard;
  if (gif_->gif) {
    int error = 0;
    EGifCloseFile(gif_->gif, &error);
  }
  if (gif_->fd >= 0) ::close(gif_->fd);
}

void gif_recorder::fail(const std::string& why) {
  if (!error_.empty()) return;
  error_number_ = gif_->write_errno;
  error_ = error_number_ ? std::strerror(error_number_) : why;
}

void gif_recorder::add_picture(std::span<const std::uint8_t> indices, const picture_area& changed,
                               double shown_s) {
  if (failed() || indices.size() < picture_pixels) return;
  const file_size_signal_ignored guard;
  const std::int64_t shown_cs = centiseconds(shown_s - start_s_);
  const picture_area area = has_pending_ ? inside_picture(changed) : picture_area::whole();
  if (has_pending_) {
    if (area.empty() || differing(pending_, indices, area).empty())
      return;  // nothing changed: the frame stands longer
    // A picture that stood for less than the shortest frame gives way to the
    // next one, which takes its place and its start: the time stays exact.
    if (shown_cs >= pending_start_cs_ + shortest_frame_cs) {
      write_pending(shown_cs);
      pending_start_cs_ = shown_cs;
    }
  } else {
    pending_start_cs_ = 0;  // the first picture stands from the recording's start
  }
  copy_area(indices, area, pending_);
  unwritten_ = joined(unwritten_, area);
  has_pending_ = true;
}

void gif_recorder::write_pending(std::int64_t end_cs) {
  const picture_area changed =
      has_written_ ? differing(written_, pending_, unwritten_) : picture_area::whole();
  rectangle r;
  if (changed.empty()) {
    // The same picture as the last frame written (it came back after one that
    // was dropped): a one-pixel frame carries the time.
    r = {0, 0, 1, 1};
  } else {
    const auto [top, bottom] = recording_rows(changed.top, changed.bottom);
    r = {changed.left, top, changed.right - changed.left, bottom - top};
  }
  // A time too long for one delay is shared out evenly, so that no piece is
  // shorter than the shortest frame; the pieces after the first are
  // one-pixel frames that change nothing.
  const std::int64_t total = end_cs - pending_start_cs_;
  const std::int64_t pieces =
      std::max<std::int64_t>(1, (total + longest_frame_cs - 1) / longest_frame_cs);
  const auto piece_cs = [&](std::int64_t i) {
    return static_cast<int>(total / pieces + (i < total % pieces ? 1 : 0));
  };
  write_frame(r.left, r.top, r.width, r.height, piece_cs(0));
  copy_area(pending_, has_written_ ? unwritten_ : picture_area::whole(), written_);
  unwritten_ = {};
  has_written_ = true;
  for (std::int64_t i = 1; i < pieces && !failed(); ++i) write_frame(0, 0, 1, 1, piece_cs(i));
}

// Within a frame's rectangle, a pixel that stays as it was is written as a
// colour that none of the changed pixels has, made transparent for the frame:
// its long runs compress to almost nothing. When every colour changes, the
// frame is written whole (no transparent colour).
int gif_recorder::unchanged_colour(int left, int top, int width, int height) const {
  if (!has_written_) return NO_TRANSPARENT_COLOR;
  std::array<bool, table_size> used{};
  const int first = source_row(top), last = source_row(top + height - 1);
  for (int y = first; y <= last; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * ega_width + static_cast<std::size_t>(left);
    for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x)
      if (pending_[at + x] != written_[at + x]) used[pending_[at + x] & 15] = true;
  }
  for (int c = 0; c < table_size; ++c)
    if (!used[static_cast<std::size_t>(c)]) return c;
  return NO_TRANSPARENT_COLOR;
}

void gif_recorder::write_frame(int left, int top, int width, int height, int delay_cs) {
  if (failed()) return;
  const int unchanged = unchanged_colour(left, top, width, height);
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;  // each frame is drawn over the last
  control.UserInputFlag = false;
  control.DelayTime = delay_cs;
  control.TransparentColor = unchanged;
  GifByteType extension[4];
  std::size_t length = EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif_->gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) !=
          GIF_OK ||
      EGifPutImageDesc(gif_->gif, left, top, width, height, false, nullptr) != GIF_OK) {
    fail("cannot write a frame");
    return;
  }
  std::vector<GifPixelType> line(static_cast<std::size_t>(width));
  int line_row = -1;  // the picture row in `line`: a row shown twice is made once
  for (int y = top; y < top + height; ++y) {
    const int row = source_row(y);
    const std::size_t at =
        static_cast<std::size_t>(row) * ega_width + static_cast<std::size_t>(left);
    for (std::size_t x = 0; row != line_row && x < line.size(); ++x) {
      const std::uint8_t now = pending_[at + x];
      const bool stays = unchanged != NO_TRANSPARENT_COLOR && written_[at + x] == now;
      line[x] = stays ? static_cast<GifPixelType>(unchanged) : now;
    }
    line_row = row;
    if (EGifPutLine(gif_->gif, line.data(), width) != GIF_OK) {
      fail("cannot write a frame");
      return;
    }
  }
  ++frames_written_;
}

bool gif_recorder::finish(double end_s) {
  const file_size_signal_ignored guard;
  if (has_pending_ && !failed()) {
    // The last picture stands at least the shortest frame, so that it is shown.
    write_pending(std::max(centiseconds(end_s - start_s_), pending_start_cs_ + shortest_frame_cs));
    has_pending_ = false;
  }
  if (gif_->gif) {
    // giflib writes the trailer but leaves the descriptor to its owner.
    int error = 0;
    if (EGifCloseFile(gif_->gif, &error) != GIF_OK) fail(GifErrorString(error));
    gif_->gif = nullptr;
  }
  if (gif_->fd >= 0) {
    if (::close(gif_->fd) != 0 && !failed()) {
      error_number_ = errno;
      error_ = std::strerror(error_number_);
    }
    gif_->fd = -1;
  }
  return !failed();
}

}  // namespace console
