/*
 * Leads the user through the results: the standings come first on the screen, then each file is
 * offered, created, filled and closed before the next question. The unattended run shares the
 * table and the page writer but asks nothing. The rows and page lines come from report_texts, and
 * this code decides when and where they go. A file that cannot be created ends the program, so the
 * reports after it are not reached.
 */
#include "parser/reports.h"

#include <memory>

#include "dialogue/program_stop.h"
#include "parser/report_texts.h"
#include "text/text_writer.h"

namespace zentorio {

namespace {

constexpr std::string_view NO_HTML = "nohtml";
constexpr std::string_view BATCH_DESCRIPTION = "Torneo di Crobots";

void wait_for_key(Console& console) {
  console.write("Premi un tasto qualsiasi ...");
  // Which key it was does not matter, so the answer is dropped.
  console.read_key_answer();
}

// Creates `path`, or ends the program with exit code 1 naming `shown`. Files
// written before stay complete: each is closed before the next is made.
std::unique_ptr<TextWriter> create_report(Console& console, FileSystem& disk,
                                          const std::string& path, const std::string& shown) {
  console.flush();  // what was said stays visible while the file is created
  // An empty sink means that the file could not be created. Otherwise its ownership moves into the
  // writer, which the caller keeps until the report is written.
  if (auto sink = disk.open_for_writing(path)) {
    return std::make_unique<TextWriter>(std::move(sink));
  }
  console.write_line();
  console.write_line("Errore nella ceazione del file " + shown);
  console.write_line("Il programma verra' terminato");
  // No return follows, so this call has to leave the function for good. The callers rely on it and
  // use the writer without checking it.
  stop_program(1);
}

void show_table(Console& console, const std::vector<RobotTally>& roster, bool interactive) {
  // What was on the screen before stays readable until a key is pressed, and only then is it
  // cleared.
  if (interactive) {
    console.write_line();
    wait_for_key(console);
    console.clear_screen();
  }
  console.write_line();
  console.write_line("Classifica finale ...");
  console.write_line();
  console.write_line(STANDINGS_HEADER);
  // Counts full pages only; the loop after them shows the rest without a pause. With 45 robots it
  // is 2: rows 1 to 20 and 21 to 40 each end with a key press, then rows 41 to 45 follow. With 40
  // robots the last loop has nothing left to show, and with fewer than 20 the page loop is
  // skipped.
  const std::size_t full_pages = roster.size() / PAGE_ROWS;
  for (std::size_t page = 0; page < full_pages; ++page) {
    if (interactive) {
      console.write_line();
    }
    // The blank lines around a page depend on interactive too, so in the unattended run the pages
    // join into one unbroken list.
    for (std::size_t i = page * PAGE_ROWS; i < (page + 1) * PAGE_ROWS; ++i) {
      console.write_line(standing_row(i + 1, roster[i]));
    }
    if (interactive) {
      console.write_line();
      wait_for_key(console);
      console.write_line();
    }
  }
  if (interactive) {
    console.write_line();
  }
  for (std::size_t i = full_pages * PAGE_ROWS; i < roster.size(); ++i) {
    console.write_line(standing_row(i + 1, roster[i]));
  }
  console.write_line();
}

void save_text_file(Console& console, FileSystem& disk, const std::vector<RobotTally>& roster,
                    const std::string& log_base) {
  // The name follows from the log's name, so this is the one file whose name is not asked for.
  const std::string path = log_base + ".txt";
  console.write("Vuoi salvare i risultati sul file " + path + " ? [S/n] ");
  if (!read_yes_no_answer(console, Default::yes)) {
    return;
  }
  // Created only after a yes, so a no leaves a file that already has this name as it was.
  const auto file = create_report(console, disk, path, path);
  file->write_line("Classifica finale ...");
  file->write_line();
  file->write_line(STANDINGS_HEADER);
  for (std::size_t i = 0; i < roster.size(); ++i) {
    file->write_line(standing_row(i + 1, roster[i]));
  }
  file->close();
  console.write_line("Fatto ...");
  console.write_line();
}

void save_csv_file(Console& console, FileSystem& disk, const std::vector<RobotTally>& roster) {
  console.write("Vuoi salvare i risultati su file EXCEL CSV ? [S/n] ");
  if (!read_yes_no_answer(console, Default::yes)) {
    console.write_line();
    return;
  }
  console.write("Inserisci il nome e il path del file senza estensione (.csv) ->  ");
  const std::string base = console.read_text_answer(MAX_REPORT_BASE);
  // The error message names the base as it was typed, without the added .csv.
  const auto file = create_report(console, disk, base + ".csv", base);
  console.write_line();
  file->write_line("Nome CRobot;Giocate;Vinte;Nulle;Perse;Punti;Efficienza");
  for (const RobotTally& robot : roster) {
    file->write_line(csv_row(robot));
  }
  // Closed before the message, so the user reads it only after the last line has been written.
  file->close();
  console.write_line("Fatto ...");
  console.write_line();
}

// Writes the page of `roster` into `file` and closes it.
void write_page(TextWriter& file, const std::vector<RobotTally>& roster, std::string_view title,
                std::string_view description) {
  // html_page returns all its lines before the first one is written, so the file is filled from a
  // finished page.
  for (const std::string& line : html_page(roster, title, description)) {
    file.write_line(line);
  }
  file.close();
}

void save_html_file(Console& console, FileSystem& disk, const std::vector<RobotTally>& roster) {
  console.write("Vuoi salvare i risultati su file HTML ? [S/n] ");
  if (!read_yes_no_answer(console, Default::yes)) {
    return;
  }
  console.write("Inserisci il nome e il path del file senza estensione (.html) ->  ");
  const std::string base = console.read_text_answer(MAX_REPORT_BASE);
  // The file is created before its title and description are asked: a name
  // that cannot be created ends the program without asking them.
  const auto file = create_report(console, disk, base + ".html", base);
  console.write("Inserisci il titolo della pagina HTML -> ");
  const std::string title = console.read_text_answer(MAX_HTML_TITLE);
  console.write("Inserisci la descrizione della pagina HTML -> ");
  const std::string description = console.read_text_answer(MAX_HTML_DESCRIPTION);
  console.write_line();
  write_page(*file, roster, title, description);
  console.write_line("Fatto ...");
}

}  // namespace

void report_results(Console& console, FileSystem& disk, const std::vector<RobotTally>& standings,
                    const std::string& log_base) {
  show_table(console, standings, true);
  save_text_file(console, disk, standings, log_base);
  save_csv_file(console, disk, standings);
  save_html_file(console, disk, standings);
}

void report_results_unattended(Console& console, FileSystem& disk,
                               const std::vector<RobotTally>& standings,
                               const std::string& log_base, const std::string& html_title) {
  show_table(console, standings, false);
  // Compared exactly, letter case included: NOHTML would be taken as a title and give a page.
  if (html_title != NO_HTML) {
    // The writer is a temporary that lives until the end of this statement, so the reference stays
    // valid while write_page fills and closes the file. Nobody is asked for a description here,
    // which is why a fixed one is passed.
    write_page(*create_report(console, disk, log_base + ".html", log_base), standings, html_title,
               BATCH_DESCRIPTION);
  }
}

}  // namespace zentorio
