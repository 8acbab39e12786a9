#include "creator/schedule.h"

#include <memory>

#include "creator/batch_line.h"
#include "creator/combinations.h"
#include "dialogue/program_stop.h"
#include "text/text_writer.h"

namespace zentorio {

namespace {

bool is_shuffled_order(const CreatorSession& session) {
  return session.shuffled && session.robots_per_match == 4;
}

// One line per combination into `output` (the batch file or the console): in
// random order from the table, or straight from the loops with no table.
template <typename Output>
void write_batch_lines(const CreatorSession& session, std::uint64_t seed, Output& output) {
  BatchLineBuilder lines(session);
  if (is_shuffled_order(session)) {
    ShuffledDraw draw(session.combination_table, seed);
    while (!draw.done()) {
      output.write_line(lines.line(draw.next()));
    }
    return;
  }
  for_each_combination(session.robot_count, session.robots_per_match,
                       [&](const Combination& robots) { output.write_line(lines.line(robots)); });
}

// The batch file, its lines counted for the progress figure of a long write.
class CountedLines {
 public:
  CountedLines(TextWriter& file, WorkProgress progress, std::int64_t total)
      : file_(file), progress_(progress) {
    progress_.start(static_cast<std::uint64_t>(total));
  }
  void write_line(std::string_view line) {
    file_.write_line(line);
    progress_.advance(++written_);
  }

 private:
  TextWriter& file_;
  WorkProgress progress_;
  std::uint64_t written_ = 0;
};

}  // namespace

void count_combinations(CreatorSession& session) {
  const int n = session.robot_count;
  const int k = session.robots_per_match;
  // C(n, k), each step C(n - k + i, i) and so a whole number.
  session.combination_count = k > n ? 0 : 1;
  for (int i = 1; i <= k && k <= n; ++i) {
    session.combination_count = session.combination_count * (n - k + i) / i;
  }
  session.combination_table.clear();
  if (is_shuffled_order(session)) {
    session.combination_table.reserve(MAX_COMBINATIONS);
    for_each_combination(
        n, k, [&](const Combination& robots) { session.combination_table.push_back(robots); });
  }
}

void write_schedule(Console& console, FileSystem& disk, CreatorSession& session,
                    std::uint64_t seed) {
  console.write_line();
  console.write("Vuoi salvare i dati su file \"start\"  (s/N) ? ");
  bool to_file = read_yes_no_answer(console, Default::no);
  if (to_file) {
    session.schedule_name = "start";
  } else {
    console.write("Vuoi specificare un nuovo path  (s/N) ? ");
    to_file = read_yes_no_answer(console, Default::no);
    if (to_file) {
      console.write("Nuovo path per il file batch \"start\" ->  ");
      // No separator is added, and "start" is kept whole: the batch file is
      // never a file of another name.
      session.schedule_name = console.read_text_answer(MAX_NAME) + "start";
    }
  }

  std::unique_ptr<TextWriter> schedule_output;
  if (to_file) {
    std::unique_ptr<ByteSink> file = disk.open_for_writing(session.schedule_name);
    if (!file) {
      console.write_line("Errore nella creazione del file ...");
      stop_program(1);
    }
    // A shell runs the batch file: a CR would end every line's last word.
    schedule_output = std::make_unique<TextWriter>(std::move(file), LineEnd::lf);
  } else {
    console.write("Vuoi vedere l'elenco su video   (s/N) ? ");
    if (!read_yes_no_answer(console, Default::no)) {
      return;
    }
  }

  console.write_line();
  console.write("Attendi ... ");
  if (schedule_output) {
    console.flush();  // the user sees that the writing has begun
    CountedLines file(*schedule_output, console.progress(), session.combination_count);
    write_batch_lines(session, seed, file);
    schedule_output->close();
  } else {
    console.clear_screen();
    write_batch_lines(session, seed, console);
  }
  console.write_line("OK!");
}

}  // namespace zentorio
