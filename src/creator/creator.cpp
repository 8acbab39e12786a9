/*
 * Carries one CreatorSession through a fixed dialogue, each step filling fields that later steps
 * read. The speed figure and robot count come first, then either the preset or the manual
 * settings, then the log base and the robot list. Only after that are the combinations counted,
 * announced, timed and written. Questions with a numeric range repeat until the answer fits, while
 * a robot count the preset cannot take leaves through stop_program.
 */
#include "creator/creator.h"

#include <cstdint>
#include <string>

#include "creator/creator_session.h"
#include "creator/estimate.h"
#include "creator/robot_list.h"
#include "creator/schedule.h"
#include "creator/tournament_settings.h"
#include "dialogue/format.h"
#include "dialogue/program_stop.h"

namespace zentorio {

namespace {

// The machine's speed figure, asked once a program run; 0 after "Ops!".
std::int32_t ask_speed_figure(Console& console) {
  console.write("Quanti Rapimet calcola il tuo PC ? ");
  const std::int32_t figure = console.read_number_answer();
  // Zero doubles as the failure result, so negative answers are folded into it and the caller
  // needs a single test.
  if (figure <= 0) {
    console.write_line("Ops!");
    return 0;
  }
  console.write_line();
  return figure;
}

// The number as typed is checked, so 65538 is no 2 in disguise.
int ask_robot_count(Console& console) {
  for (;;) {
    console.write("Numero Crobots (min. 2 - max. " + format_whole(MAX_ROBOTS) + ") ->  ");
    const std::int32_t count = console.read_number_answer();
    if (count >= 2 && count <= MAX_ROBOTS) {
      return count;
    }
  }
}

bool ask_for_preset(Console& console) {
  console.write_line();
  console.write_line("Vuoi generare un file batch con le specifiche di Torneo ?");
  console.write_line("a) 4 crobots in simultanea; massimo 24 crobots totali.");
  console.write_line("b) 200000 cicli per incontro.");
  console.write_line("c) Almeno 1000 incontri tra ciascuna coppia di crobots.");
  console.write_line("d) Sequenza di incontri (semi)casuale.");
  console.write("(S/n) ->  ");
  return read_yes_no_answer(console, Default::yes);
}

// Fills the same session fields as ask_match_settings, so one run takes exactly one of the two.
// robot_count must already be set, since both limits and the repetitions depend on it.
void apply_preset(Console& console, CreatorSession& session) {
  session.shuffled = true;
  session.robots_per_match = PRESET_ROBOTS_PER_MATCH;
  if (session.robot_count < PRESET_MIN_ROBOTS) {
    console.write_line("Robots insufficienti !");
    stop_program(0);
  }
  // The preset is shuffled, so its combinations must fit the table: 24 robots give 24 * 23 * 22 *
  // 21 / 24 = 10626, exactly MAX_COMBINATIONS, while 25 would give 12650.
  if (session.robot_count > SHUFFLE_LIMIT) {
    console.write_line("Numero troppo elevato di robots !");
    stop_program(0);
  }
  session.cycles = DEFAULT_CYCLES;
  session.cycles_text = format_whole(DEFAULT_CYCLES);
  session.repetitions = preset_repetitions(session.robot_count);
  session.repetitions_text = format_whole(session.repetitions);
}

// The upper bound matches the four positions a Combination can hold, and parse_batch_line accepts
// the same range of 2 to 4 robots.
int ask_robots_per_match(Console& console) {
  for (;;) {
    console.write_line();
    console.write("Numero crobots in simultanea: 2, 3 o 4 ?         ->  ");
    const std::int32_t robots = console.read_number_answer();
    if (robots >= 2 && robots <= 4) {
      return robots;
    }
  }
}

// A setting typed after `prompt`; the default, with nothing more written, when
// the answer is empty, not a number or below 1.
TypedSetting ask_setting(Console& console, const char* prompt, std::int32_t default_value) {
  console.write(prompt);
  if (auto setting = typed_setting(console.read_text_answer(MAX_SETTING_TEXT))) {
    console.write_line();
    return *setting;
  }
  return {default_value, format_whole(default_value)};
}

void ask_match_settings(Console& console, CreatorSession& session) {
  // Manual settings are shuffled too whenever the combination table holds them;
  // only 4 robots a match are ever drawn from it.
  session.shuffled = session.robot_count <= SHUFFLE_LIMIT;
  session.robots_per_match = ask_robots_per_match(console);
  const TypedSetting repetitions = ask_setting(
      console, "Numero di ripetizioni per incontro (default=100) ->  ", DEFAULT_REPETITIONS);
  // Number and text are stored as a pair: the number feeds the totals and the estimate, the text
  // goes into the batch line.
  session.repetitions = repetitions.number;
  session.repetitions_text = repetitions.text;
  const TypedSetting cycles =
      ask_setting(console, "Numero cicli per incontro (default=200000)       ->  ", DEFAULT_CYCLES);
  session.cycles = cycles.number;
  session.cycles_text = cycles.text;
}

// Returns the base without its extension: logs/t1 ends up as logs/t1.log. An empty answer is not
// replaced by the default, and the batch lines then name the log ".log".
std::string ask_redirect_base(Console& console) {
  console.write("Ridirezione su crobots.log (s/N) ? ");
  std::string base = "crobots";
  if (!read_yes_no_answer(console, Default::no)) {
    console.write("Nuovo path e file di ridirezione (senza estensione .log) ->  ");
    base = console.read_text_answer(MAX_NAME);  // ".log" is added in the batch lines
  }
  console.write_line();
  return base;
}

// The total of matches is 64-bit: 100 robots, 4 a match and 1000 repetitions
// make 3921225000.
void announce_totals(Console& console, const CreatorSession& session) {
  // combination_count is 64-bit, which widens the 32-bit repetitions before they are multiplied.
  console.write_line("Verranno generate " + format_whole(session.combination_count) +
                     " combinazioni per un totale di " +
                     format_whole(session.combination_count * session.repetitions) + " incontri.");
}

}  // namespace

std::int32_t run_creator(Console& console, FileSystem& disk, Clock& clock,
                         std::int32_t speed_figure) {
  CreatorSession session;
  console.write_line();
  if (speed_figure == 0) {
    speed_figure = ask_speed_figure(console);
    // Leaving here writes no file and keeps a zero speed away from estimated_seconds, which
    // divides by it.
    if (speed_figure == 0) {
      return 0;
    }
  }
  session.robot_count = ask_robot_count(console);
  if (ask_for_preset(console)) {
    apply_preset(console, session);
  } else {
    ask_match_settings(console, session);
  }
  session.redirect_base = ask_redirect_base(console);
  // This must precede the count, because a search may lower robot_count. With 10 robots typed and
  // 7 found and accepted, four a match give 35 combinations, not 210.
  enter_robot_list(console, disk, session);
  count_combinations(session);
  announce_totals(console, session);
  estimate_duration(console, session, speed_figure);
  write_schedule(console, disk, session, clock_seed(clock));
  return speed_figure;
}

}  // namespace zentorio
