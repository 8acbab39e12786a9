#include "parser/roster.h"

#include <algorithm>

#include "dialogue/format.h"
#include "dialogue/program_stop.h"

namespace zentorio {

namespace {

bool already_in_roster(const std::vector<RobotTally>& roster, const std::string& name) {
  return std::any_of(roster.begin(), roster.end(),
                     [&](const RobotTally& robot) { return robot.name == name; });
}

// The question when a search finds more robots than the roster holds: yes keeps
// the roster full and ends the roster building, anything else ends the program.
void ask_to_go_on_with_full_roster(Console& console) {
  console.write_line("Impossibile caricare altri crobots, risorse esaurite !");
  console.write("Continuo ? [s/N] : -> ");
  if (!read_yes_no_answer(console, Default::no)) {
    stop_program(1);
  }
}

}  // namespace

std::vector<RobotTally> enter_roster_manually(Console& console) {
  std::vector<RobotTally> roster;
  std::int32_t count = 0;
  do {
    console.write_line();
    console.write("Inserisci il numero di ROBOTS -> ");
    count = console.read_number_answer();
  } while (count < 1 || count > MAX_ROBOTS);

  console.write_line();
  console.write_line("Inserisci i robots SENZA l'estensione .r e SENZA PATH");
  console.write_line();
  for (std::int32_t k = 1; k <= count; ++k) {
    std::string typed;
    while (typed.empty()) {
      console.write("Robot n^ " + format_whole(k) + " -> ");
      typed = console.read_text_answer(MAX_TYPED_ROBOT);
    }
    roster.push_back(new_robot(typed + ".r"));
  }
  console.write_line();
  console.write_line("Robots totali         -> " + format_whole(count));
  return roster;
}

std::vector<RobotTally> search_roster(Console& console, FileSystem& disk) {
  std::vector<RobotTally> roster;
  std::string search_path;  // the directory of the latest search
  bool more = true;
  while (roster.empty() || more) {
    console.write_line();
    console.write("Inserisci il path completo dei Crobots -> ");
    const std::string previous = search_path;
    search_path = console.read_text_answer(MAX_SEARCH_PATH);
    // The names found in this directory and taken into the roster; a duplicate
    // is shown under the number the next name will get.
    std::size_t found = 0;

    if (!roster.empty() && search_path == previous) {
      console.write_line("Non posso cercare nella stessa subdirectory !");
      console.write_line("I crobots devono essere tutti diversi !");
    } else {
      for (const std::string& entry :
           disk.find_entries(search_path + "*.r", SearchKind::every_entry)) {
        if (roster.size() >= static_cast<std::size_t>(MAX_ROBOTS)) {
          ask_to_go_on_with_full_roster(console);
          return roster;  // it holds MAX_ROBOTS robots
        }
        // The name as it is on disk, letters unchanged: the simulator prints it so.
        const std::string name = cut_text(entry, MAX_ROBOT_NAME);
        console.write("CRobot n^ " + format_whole(static_cast<std::int64_t>(found + 1)) + " -> " +
                      name + " ...");
        if (already_in_roster(roster, name)) {
          console.write_line(" gia' trovato, NON valido !");
        } else {
          roster.push_back(new_robot(name));
          ++found;
          console.write_line(" OK!");
        }
      }
    }

    console.write_line("CRobots trovati          -> " +
                       format_whole(static_cast<std::int64_t>(found)));
    console.write_line("CRobots totali           -> " +
                       format_whole(static_cast<std::int64_t>(roster.size())));
    if (found == 0) {
      console.write_line("Nessun Crobot trovato !!");
      if (roster.empty()) {
        console.write_line();
        console.write("Vuoi uscire ? [s/N] -> ");
        if (read_yes_no_answer(console, Default::no)) {
          stop_program(1);
        }
      }
    }
    if (!roster.empty()) {
      console.write("Altri Crobots ? [S/n] -> ");
      more = read_yes_no_answer(console, Default::yes);
    }
  }
  return roster;
}

}  // namespace zentorio
