#pragma once
// An animated GIF of what a program showed: every picture it presented, each
// for the time it stood on the program's clock, in the 16 colours, at 4:3.
//
// The host hands over each picture as it becomes visible (640 x 350 colour
// indices) with the time it appeared, and the area in which it differs from
// the picture handed over before, as the host's picture found it; a picture's
// delay is known only when the next one comes, so one picture is always held
// back until then or until finish(). Pictures that equal the one before are
// merged into it, and each frame written holds only the rectangle that
// changed. Only the areas handed over are copied and compared, so that a
// frame costs what it changed. Delays are whole
// hundredths of a second taken from rounded times since the start, so that the
// frames' delays add up to the recorded time exactly; a picture that stood for
// less than two hundredths (every other one at 60 frames a second) gives way
// to the next, since viewers stretch shorter frames to a tenth. A GIF's delay
// holds at most 655.35 s: a picture that stood longer is written as several
// frames (the later ones change no pixel) whose delays add up to its time.
//
// A failed write (a full disk, a closed descriptor, the file-size limit)
// never throws and never ends the process: the recorder stops writing, keeps
// the reason in error() and error_number(), and the program goes on.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "console/picture.h"

namespace console {

// The recording's own size: 640 x 350 shown at 4:3 as the window shows it.
inline constexpr int gif_width = 640;
inline constexpr int gif_height = 480;

class gif_recorder {
 public:
  // Starts a recording on an open, writable descriptor (the recorder closes
  // it); start_s is the program's clock when the recording begins.
  gif_recorder(int fd, double start_s);
  ~gif_recorder();
  gif_recorder(const gif_recorder&) = delete;
  gif_recorder& operator=(const gif_recorder&) = delete;

  // The picture (ega_width * ega_height colour indices 0..15) that became
  // visible at shown_s (never earlier than the picture before it).
  // `changed` holds every pixel in which it differs from the picture added
  // before (the first picture is taken whole whatever it says).
  void add_picture(std::span<const std::uint8_t> indices, const picture_area& changed,
                   double shown_s);
  // The same for a picture that may differ anywhere.
  void add_picture(std::span<const std::uint8_t> indices, double shown_s) {
    add_picture(indices, picture_area::whole(), shown_s);
  }

  // Ends the recording at end_s: the last picture stands until then; the
  // file is complete and closed. Returns false when the recording failed.
  bool finish(double end_s);

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // The errno of the failed write or close, or 0 when the failure had none.
  int error_number() const { return error_number_; }
  int frames_written() const { return frames_written_; }

 private:
  struct gif_file;
  void fail(const std::string& why);
  void write_pending(std::int64_t end_cs);
  void write_frame(int left, int top, int width, int height, int delay_cs);
  int unchanged_colour(int left, int top, int width, int height) const;

  std::unique_ptr<gif_file> gif_;
  double start_s_ = 0;
  // Both 640 x 350, as the host shows them; rows are doubled to 4:3 as they
  // are written.
  std::vector<std::uint8_t> written_;  // what a viewer shows now
  std::vector<std::uint8_t> pending_;  // the picture held back
  picture_area unwritten_;             // where pending_ may differ from written_
  bool has_pending_ = false;
  bool has_written_ = false;
  std::int64_t pending_start_cs_ = 0;
  int frames_written_ = 0;
  std::string error_;
  int error_number_ = 0;
};

// The 640 x 480 picture of a 640 x 350 one, each row of the recording taken
// from the source row it covers (nearest row, as the window scales it).
void scale_to_four_by_three(std::span<const std::uint8_t> indices, std::vector<std::uint8_t>& out);

}  // namespace console
