// The frame of every run: start-up (screen, memory blocks, resource files,
// built-in tables, initial scene) and the end prompt that restarts or quits.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "state.h"

namespace numra {

// Where the resource files are looked for: the current folder, then the
// folder the build wrote them to, then the installed share folder.
std::vector<std::filesystem::path> default_resource_folders();

// The first folder of s.resource_folders holding the file, or the name in
// the current folder when none does (so that loading it reports it missing).
std::filesystem::path find_resource(const numra_state& s, const std::string& name);

// Loads one resource file into block at offset; throws resource_error.
void load_resource(numra_state& s, const std::string& name, memory_block& block,
                   std::size_t offset);

// Loads one picture file into screen_buffer and hands it to the driver;
// destination and extra go to row 43 words 2 and 4. A file that holds no
// whole picture is refused (resource_error) before the buffer is touched.
void load_picture(numra_state& s, const std::string& name, int destination, int extra);

// Reads and checks all four resource files as their loads will, loading
// nothing; throws resource_error for the first that would be refused.
void check_resources(const numra_state& s);

// The built-in data lines read into the tables.
void read_built_in_data(numra_state& s);
// The seventh data line: the memory search's look points.
const std::array<offset, 6>& cell_look_data();

void start_up(numra_state& s);

enum class end_choice { restart, quit };
end_choice end_prompt(numra_state& s);

}  // namespace numra
