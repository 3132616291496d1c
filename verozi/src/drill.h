// F10: the drill, and after it the results.
//
// The rules live in run_drill and the small steps it is made of: which pairs
// are selected, how pairs are drawn into the queue, how an entry raises the
// counters, how the queue moves on. They touch only the question list's two
// counters and a drill_run, and they meet the user through drill_user: on the
// screen that is the console (drill.cpp), in the tests a player that answers
// by rule. So the same code that the user drills with is what the tests play.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "state.h"

namespace verozi {

// The values of one drill; nothing of it outlives the drill.
struct drill_run {
  // Per pair: 0 free, 1 taken (left out, in the queue or finished), m > 1 in
  // the queue after a wrong answer, owing m - 1 right answers.
  std::array<int, max_pairs + 1> drill_mark{};
  // Pair numbers at positions 1..queue_fill; position 1 is on show.
  std::array<int, max_pairs + 1> drill_queue{};
  int queue_fill = 0;
  int remaining = 0;  // selected pairs not yet finished
  int selected = 0;
  // Sums over the selected pairs as they stood at the start; a long, since
  // 200 counters of up to 32767 overflow 16 bits.
  long earlier_errors = 0;
  long earlier_tries = 0;
  long drill_errors = 0;
  long drill_tries = 0;
  int attempt = 0;  // wrong entries so far at this presentation
};

// A real in [0, 1) from the console's random source.
using random_source = std::function<float()>;

// The pair number 1..pair_count that the real u stands for: ⌊u × pair_count⌋ + 1,
// kept inside the list whatever u is (1.0, a negative or NaN included).
int pair_for_real(float u, int pair_count);

// Draws until a free pair comes, marks it taken and returns its number. There
// must be a free pair.
int draw_pair(drill_run& run, int pair_count, const random_source& random);

// Marks every pair free, leaves out the easy ones when ask_all is 0 and sums
// the earlier counters of the rest. False when nothing is left to drill.
bool select_pairs(drill_run& run, const verozi_state& s);

// Fills the queue with min(queue_length, remaining) drawn pairs.
void fill_queue(drill_run& run, const verozi_state& s, const random_source& random);

// What the pair on show becomes when its presentation is over.
enum class queue_move { sent_back, finished, drill_over };
// The queue step: a pair with mark 1 is finished and leaves (a new pair is
// drawn into the queue while some selected pair has not been in it); a pair
// that still owes right answers goes to the end of the queue.
queue_move queue_step(drill_run& run, const verozi_state& s, const random_source& random);

// The one who answers. Each call gets the drill as it stands.
class drill_user {
 public:
  virtual ~drill_user() = default;
  // remaining and selected have changed (or are first known).
  virtual void progress(const drill_run& run) = 0;
  // The pair at queue position 1 is shown with `shown`; the entry is read
  // into `entry`. False when the user pressed Esc.
  virtual bool answer(const drill_run& run, const std::string& shown, std::string& entry) = 0;
  // The entry was right (the verdict and its pause).
  virtual void right(const drill_run& run) = 0;
  // The entry was wrong and another entry follows at this presentation.
  virtual void try_again(const drill_run& run) = 0;
  // The entry was wrong and the tries are used up: the expected text is shown
  // and the user confirms. False when the user pressed Esc.
  virtual bool show_answer(const drill_run& run, const std::string& expected) = 0;
};

enum class drill_end { nothing_to_drill, abandoned, finished };

// A whole drill of s.question_list with the settings in s, from the selection
// to the last presentation. The counters raised stay raised whichever way it
// ends; nothing else in s changes.
drill_end run_drill(drill_run& run, verozi_state& s, drill_user& user, const random_source& random);

// F10 from the main loop: the drill on the screen, then the results.
void drill(verozi_state& s);

}  // namespace verozi
