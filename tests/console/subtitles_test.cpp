// A recording's subtitles: cues on the recording's clock, in hundredths as
// its frames are, and text a WebVTT reader takes as it was said.
#include "console/subtitles.h"

#include <gtest/gtest.h>

namespace {

TEST(subtitles, each_line_stands_until_the_next_one_or_the_end) {
  // Cue times count from this start: 101.004 is 1.004 s in and is written as 1.000, in whole
  // hundredths, while 3700.5 is 3600.5 s in, one hour and half a second.
  console::subtitle_track track(100.0);
  track.say("Rad 5: INPUT G – processorn väntar på din gissning", 101.004);
  track.say("Är G < X? 100 < 225 – ja & så", 3700.5);
  EXPECT_EQ(track.webvtt(3725.0),
            "WEBVTT\n"
            "\n1\n00:00:01.000 --> 01:00:00.500\n"
            "Rad 5: INPUT G – processorn väntar på din gissning\n"
            "\n2\n01:00:00.500 --> 01:00:25.000\n"
            "Är G &lt; X? 100 &lt; 225 – ja &amp; så\n");
}

TEST(subtitles, a_line_said_before_the_recording_began_starts_it) {
  console::subtitle_track track(10.0);
  track.say("Rad 1: X = INT(RND * 1000)", 10.0);
  // The empty line ends the first cue at 2 s and gets no cue itself, as the next line comes at the
  // same moment.
  track.say("", 12.0);  // nothing said from here on
  track.say("Slumptalet blev 225", 12.0);
  // Both 3.001 and 3.004 s in fall on 3.00, so the later line replaces this one and no cue of zero
  // length is written.
  track.say("Ersatt inom samma hundradel", 13.001);
  track.say("Det som syntes", 13.004);
  EXPECT_EQ(track.webvtt(14.0),
            "WEBVTT\n"
            "\n1\n00:00:00.000 --> 00:00:02.000\nRad 1: X = INT(RND * 1000)\n"
            "\n2\n00:00:02.000 --> 00:00:03.000\nSlumptalet blev 225\n"
            "\n3\n00:00:03.000 --> 00:00:04.000\nDet som syntes\n");
}

TEST(subtitles, the_file_stands_beside_the_recording) {
  EXPECT_EQ(console::subtitle_path_for("lektion.gif"), "lektion.vtt");
  // Only the ending of the file name is replaced, not the one in the folder's name.
  EXPECT_EQ(console::subtitle_path_for("dir.gif/numra-004.gif"), "dir.gif/numra-004.vtt");
  EXPECT_EQ(console::subtitle_path_for("lektion"), "lektion.vtt");
  // A name that is nothing but a dot and letters has no ending to replace, so .vtt is added.
  EXPECT_EQ(console::subtitle_path_for(".gif"), ".gif.vtt");
}

}  // namespace
