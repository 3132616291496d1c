// Pictures for people to look at: the scene as the driver draws it with the
// figure at home, and the contact sheet of every pose the demonstration
// uses, each composed through the frame composer's offset tables and drawn by
// the driver over the scene picture where the pose is taken.
#pragma once

#include <string>

#include "build.h"

namespace numra::resources {

void write_scene(const built& b, const std::string& path);
void write_contact_sheet(const built& b, const std::string& poses_path,
                         const std::string& font_path, const std::string& path);

}  // namespace numra::resources
