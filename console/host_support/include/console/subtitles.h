#pragma once
// Subtitles for a recording: the lines a program narrated while it was
// recorded, as WebVTT cues on the same clock as the recording's frames.
//
// A cue begins when its line is said and ends when the next one is, or when
// the recording ends. Times are taken from the recording's start and rounded
// to hundredths as the GIF's delays are, so a cue begins on the frame that
// was showing when its line was said.
#include <string>
#include <vector>

namespace console {

class subtitle_track {
 public:
  // start_s: the program's clock when the recording begins.
  explicit subtitle_track(double start_s) : start_s_(start_s) {}

  // A line said at at_s (never earlier than the one before); "" ends the
  // standing cue without starting another.
  void say(const std::string& utf8, double at_s);

  bool empty() const { return cues_.empty(); }

  // The whole track as WebVTT text, the last cue ending at end_s.
  std::string webvtt(double end_s) const;

 private:
  struct cue {
    int start_cs = 0;
    std::string text;
  };
  int centiseconds(double at_s) const;

  double start_s_ = 0;
  std::vector<cue> cues_;
};

// The subtitles' file beside a recording: NAME.gif -> NAME.vtt (any other
// name gets .vtt added).
std::string subtitle_path_for(const std::string& recording_path);

}  // namespace console
