// The question list and the list file: loading, saving, clearing, the
// status line's error percentage, and the one error handler.
//
// A failure of a file or the printer is thrown as console::failure where it
// happens; the main loop catches it and calls error_handler, which reads
// error_context (set before each kind of work) to choose its message.
#pragma once

#include <functional>
#include <string>

#include "state.h"

namespace verozi {

// The values of error_context.
inline constexpr int error_context_none = 0;
inline constexpr int error_context_load_open = 1;
inline constexpr int error_context_save = 2;
inline constexpr int error_context_print = 3;
inline constexpr int error_context_load_records = 4;
inline constexpr int error_context_list_full = 5;

// The longest file name the prompts of "Hämta" and "Spara" take.
inline constexpr int file_name_length = 50;

// "Hämta", "Spara", "Nytt": the File actions, from the main loop.
void load_list(verozi_state& s);
void save_list(verozi_state& s);
void new_list(verozi_state& s);
// The second half of "Hämta", once the file is open: the old list given up,
// the file's bytes read (read_bytes may throw console::failure) and taken as
// the list called name (code page 437), or the failure of a damaged file thrown.
void take_list(verozi_state& s, const std::string& name,
               const std::function<std::string()>& read_bytes);
// error_percentage from the whole list.
void recompute_error_percentage(verozi_state& s);
// Reports a failure (by its number) as error_context says, waits for Enter or
// Esc and returns to the main loop; ends the program when nothing explains it
// (error_context 0). With error_context 5 it is called without a failure.
void error_handler(verozi_state& s, int failure_number);

}  // namespace verozi
