// Text-based pixel art: the sprite sets and the pictures' decorations are
// drawn as rows of colour letters in plain text files.
//
//   # a comment
//   shape 3 origin 4 12        the object's point is column 4, row 12
//   ..kk..
//   .kWWk.                     '.' or ' ' is clear, letters are colours
//   shape 4 same 3             a copy of shape 3
//   shape 5 mirror 3           shape 3 turned left to right about its point
//
// A shape's rows end at a blank line or at the next "shape" line.
#pragma once

#include <map>
#include <string>

#include "canvas.h"

namespace numra::resources {

struct art_shape {
  canvas pixels;
  int origin_x = 0, origin_y = 0;
};

using art_set = std::map<int, art_shape>;

art_set read_art(const std::string& path);

}  // namespace numra::resources
