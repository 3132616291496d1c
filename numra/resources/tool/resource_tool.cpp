// The resource tool: builds RITMO.KOD, numra0.sna, numra1.sna and numra.SPR
// from the sources in numra/resources, and the pictures to look at them by.
//
//   numra_resource_tool SOURCE_DIR FONT_DIR OUT_DIR
#include <cstdio>
#include <fstream>
#include <iostream>

#include "build.h"
#include "driver_words.h"
#include "preview.h"

namespace {

// A failed open leaves the stream failed and the write does nothing, so the one check at the end
// covers both.
void write_file(const std::string& path, const numra::resources::byte_file& data) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  if (!out) throw numra::resources::tool_error("cannot write " + path);
}

}  // namespace

// Returns 2 for a wrong call, 1 when a step throws and 0 when all files are written.
int main(int argc, char** argv) {
  using namespace numra::resources;
  if (argc != 4) {
    std::cerr << "usage: numra_resource_tool SOURCE_DIR FONT_DIR OUT_DIR\n";
    return 2;
  }
  try {
    const sources src{argv[1], argv[2]};
    const std::string out = argv[3];
    const built b = build_all(src);
    // The driver and the sprites carry the offsets at which start also places them in memory; the
    // pictures carry 0.
    write_file(out + "/RITMO.KOD", bsave(b.driver_id, 0, numra::driver::driver_load_offset));
    write_file(out + "/numra0.sna", bsave(b.picture_data[0], 0, 0));
    write_file(out + "/numra1.sna", bsave(b.picture_data[1], 0, 0));
    write_file(out + "/numra.SPR", bsave(b.sprite_data, 0, numra::driver::sprite_load_offset));
    // The previews come last, so if one fails, the four resource files are already in place.
    write_scene(b, out + "/scene.png");
    write_contact_sheet(b, src.source_dir + "/poses.txt", src.font_dir + "/6x9-ISO8859-1.pcf.gz",
                        out + "/contact_sheet.png");
    // These sizes count the data alone, without the header that bsave puts before it.
    std::printf(
        "numra resources: RITMO.KOD %zu, numra0.sna %zu, numra1.sna %zu, numra.SPR %zu data "
        "bytes\n",
        b.driver_id.size(), b.picture_data[0].size(), b.picture_data[1].size(),
        b.sprite_data.size());
  } catch (const std::exception& e) {
    std::cerr << "numra_resource_tool: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
