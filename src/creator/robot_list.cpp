#include "creator/robot_list.h"

#include <vector>

#include "dialogue/format.h"
#include "dialogue/program_stop.h"

namespace zentorio {

namespace {

void enter_names_by_hand(Console& console, CreatorSession& session) {
  console.write_line("M");
  console.write_line();
  console.write_line("Elenco robots ( non includere l'estensione <.r> )");
  console.write_line();
  for (int j = 1; j <= session.robot_count; ++j) {
    console.write("Crobot  n^ " + format_whole(j) + " ->  ");
    // Nothing is checked: a name typed with ".r" gets a second one, and an
    // empty line stands for a robot named ".r".
    session.robot_names.push_back(cut_text(console.read_text_answer(MAX_NAME) + ".r", MAX_NAME));
  }
}

void search_for_robots(Console& console, FileSystem& disk, CreatorSession& session) {
  console.write_line("Auto");
  console.write("Path per la ricerca dei file con estensione .r    ->  ");
  // No separator is added: a directory is typed with its trailing "/".
  const std::string path = console.read_text_answer(MAX_NAME);
  console.write("Vuoi includere il path nei nomi dei robots (s/N) ?  ->  ");
  const bool include_path = read_yes_no_answer(console, Default::no);
  console.write_line();

  // The pattern keeps its "*.r" whole even behind the longest path, so only
  // robot files are ever found.
  const std::vector<std::string> found =
      disk.find_entries(path + "*.r", SearchKind::ordinary_files);
  for (const std::string& file : found) {
    if (static_cast<int>(session.robot_names.size()) == session.robot_count) {
      break;
    }
    // Letters stay as they are on disk: the simulator opens the file by this name.
    std::string name = cut_text(include_path ? path + file : file, MAX_NAME);
    console.write_line(name);
    session.robot_names.push_back(std::move(name));
  }

  const int found_count = static_cast<int>(session.robot_names.size());
  if (found_count == 0) {
    console.write_line("Nessun robot trovato!");
    stop_program(1);
  }
  if (found_count < session.robot_count) {
    console.write_line("Numero dei robots trovati : " + format_whole(found_count));
    console.write("Vuoi continuare (s/N) ? ");
    if (!read_yes_no_answer(console, Default::no)) {
      stop_program(1);
    }
    session.robot_count = found_count;
  }
}

}  // namespace

void enter_robot_list(Console& console, FileSystem& disk, CreatorSession& session) {
  session.robot_names.clear();
  console.write("Elenco robots ad inserimento <M>anuale o <A>utomatico ? ");
  if (console.read_key_answer() == 'M') {
    enter_names_by_hand(console, session);
  } else {
    search_for_robots(console, disk, session);
  }
  console.write_line();
}

}  // namespace zentorio
