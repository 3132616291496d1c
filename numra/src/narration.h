// What numra says in words about the step it shows: one line of Swedish for
// a pupil, beside the picture (console::narrate), never in it. Each text is
// made from the scene as it stands when the step begins, so the words follow
// the same script the figure acts out; nothing here draws or waits.
#pragma once

#include <string>

#include "state.h"

namespace numra {

// The figure begins to read program_line with bubble_shape as it stands.
std::string line_narration(const numra_state& s);

// The figure goes to memory cell `cell` (1 X, 2 G, 3 N) with bubble_shape
// and carrying as they stand.
std::string cell_narration(const numra_state& s, int cell);

// The outcome of a comparison, once bubble_shape holds it (10, 11 or 12)
// after the question of `question_bubble` (8: G < X, 9: G > X).
std::string comparison_narration(const numra_state& s, int question_bubble);

std::string tries_counted_narration(const numra_state& s);
std::string roll_narration();
std::string rolled_narration(const numra_state& s);
// type_text begins with text_to_type.
std::string typing_narration(const numra_state& s);
std::string guess_prompt_narration();
std::string refused_line_narration();
std::string guess_taken_narration(const numra_state& s, bool a_number);
std::string game_over_narration(const numra_state& s, bool finished);

// Characters (code points) of a UTF-8 text: the measure of the one line.
std::size_t narration_length(const std::string& utf8);
inline constexpr std::size_t narration_width = 80;

}  // namespace numra
