/*
 * Collects lines with the moment each was said and writes them as WebVTT. say stores only a start;
 * webvtt ends each cue where the next begins, and the last at end_s, so lines must be said in time
 * order. An empty text thus ends the line before it and is not itself written.
 */
#include "console/subtitles.h"

#include <cmath>
#include <cstdio>

namespace console {

namespace {

std::string timestamp(int cs) {
  char text[32];
  // 12345 hundredths gives 00:02:03.450; the last field is thousandths, hence the 10.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", cs / 360000, cs / 6000 % 60,
                cs / 100 % 60, cs % 100 * 10);
  return text;
}

// Cue text is markup: the comparisons' < and > (and &) are written as
// entities, and a line break cannot end the cue early.
std::string cue_text(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '\n' || c == '\r') out += ' ';
    else out += c;
  }
  return out;
}

}  // namespace

int subtitle_track::centiseconds(double at_s) const {
  const double cs = std::round((at_s - start_s_) * 100);
  // A time before the track's start counts as its start.
  return cs < 0 ? 0 : static_cast<int>(cs);
}

void subtitle_track::say(const std::string& utf8, double at_s) {
  const int cs = centiseconds(at_s);
  // A line replaced within the same hundredth was never seen.
  if (!cues_.empty() && cues_.back().start_cs == cs) cues_.pop_back();
  cues_.push_back({cs, utf8});
}

std::string subtitle_track::webvtt(double end_s) const {
  std::string out = "WEBVTT\n";
  const int end_cs = centiseconds(end_s);
  // Counts only the cues written, so skipped ones leave no gap.
  int number = 0;
  for (std::size_t i = 0; i < cues_.size(); ++i) {
    const int from = cues_[i].start_cs;
    const int to = i + 1 < cues_.size() ? cues_[i + 1].start_cs : end_cs;
    if (cues_[i].text.empty() || to <= from) continue;
    out += "\n" + std::to_string(++number) + "\n" + timestamp(from) + " --> " + timestamp(to) +
           "\n" + cue_text(cues_[i].text) + "\n";
  }
  return out;
}

std::string subtitle_path_for(const std::string& recording_path) {
  const std::string gif = ".gif";
  // A bare ".gif" has no name before the ending, so it becomes ".gif.vtt".
  if (recording_path.size() > gif.size() &&
      recording_path.compare(recording_path.size() - gif.size(), gif.size(), gif) == 0)
    return recording_path.substr(0, recording_path.size() - gif.size()) + ".vtt";
  return recording_path + ".vtt";
}

}  // namespace console
