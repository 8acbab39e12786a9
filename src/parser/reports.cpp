#include "parser/reports.h"

#include <memory>

#include "dialogue/format.h"
#include "dialogue/program_stop.h"
#include "dialogue/version.h"
#include "parser/standings.h"
#include "text/text_writer.h"

namespace {

constexpr std::string_view NO_HTML = "nohtml";
constexpr std::string_view BATCH_DESCRIPTION = "Torneo di Crobots";

std::string whole(std::uint32_t value) { return format_whole(static_cast<std::int64_t>(value)); }

void wait_for_key(Console& console) {
  console.write("Premi un tasto qualsiasi ...");
  console.read_key_answer();
}

// Creates `path`, or ends the program with exit code 1 naming `shown`. Files
// written before stay complete: each is closed before the next is made.
std::unique_ptr<TextWriter> create_report(Console& console, FileSystem& disk,
                                          const std::string& path, const std::string& shown) {
  console.flush();  // what was said stays visible while the file is created
  if (auto sink = disk.open_for_writing(path)) {
    return std::make_unique<TextWriter>(std::move(sink));
  }
  console.write_line();
  console.write_line("Errore nella ceazione del file " + shown);
  console.write_line("Il programma verra' terminato");
  stop_program(1);
}

void show_table(Console& console, const std::vector<RobotTally>& roster, bool interactive) {
  if (interactive) {
    console.write_line();
    wait_for_key(console);
    console.clear_screen();
  }
  console.write_line();
  console.write_line("Classifica finale ...");
  console.write_line();
  console.write_line(STANDINGS_HEADER);
  const std::size_t full_pages = roster.size() / PAGE_ROWS;
  for (std::size_t page = 0; page < full_pages; ++page) {
    if (interactive) {
      console.write_line();
    }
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
                    const ProgramVariables& program) {
  const std::string path = program.log_base + ".txt";
  console.write("Vuoi salvare i risultati sul file " + path + " ? [S/n] ");
  if (!read_yes_no_answer(console, Default::yes)) {
    return;
  }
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

void save_csv_file(Console& console, FileSystem& disk, ParserState& state) {
  console.write("Vuoi salvare i risultati su file EXCEL CSV ? [S/n] ");
  if (!read_yes_no_answer(console, Default::yes)) {
    console.write_line();
    return;
  }
  console.write("Inserisci il nome e il path del file senza estensione (.csv) ->  ");
  state.report_base = console.read_text_answer(MAX_REPORT_BASE);
  const auto file = create_report(console, disk, state.report_base + ".csv", state.report_base);
  console.write_line();
  file->write_line("Nome CRobot;Giocate;Vinte;Nulle;Perse;Punti;Efficienza");
  for (const RobotTally& robot : state.roster) {
    file->write_line(csv_row(robot));
  }
  file->close();
  console.write_line("Fatto ...");
  console.write_line();
}

void save_html_file(Console& console, FileSystem& disk, ParserState& state,
                    ProgramVariables& program) {
  const bool interactive = !program.batch_mode;
  if (interactive) {
    console.write("Vuoi salvare i risultati su file HTML ? [S/n] ");
    if (!read_yes_no_answer(console, Default::yes)) {
      return;
    }
    console.write("Inserisci il nome e il path del file senza estensione (.html) ->  ");
    state.report_base = console.read_text_answer(MAX_REPORT_BASE);
  } else {
    state.report_base = program.log_base;
    if (program.html_title == NO_HTML) {
      return;
    }
  }
  const auto file = create_report(console, disk, state.report_base + ".html", state.report_base);
  if (interactive) {
    console.write("Inserisci il titolo della pagina HTML -> ");
    program.html_title = console.read_text_answer(MAX_HTML_TITLE);
    console.write("Inserisci la descrizione della pagina HTML -> ");
    state.html_description = console.read_text_answer(MAX_HTML_DESCRIPTION);
    console.write_line();
  } else {
    state.html_description = BATCH_DESCRIPTION;
  }
  for (const std::string& line :
       html_page(state.roster, program.html_title, state.html_description)) {
    file->write_line(line);
  }
  file->close();
  if (interactive) {
    console.write_line("Fatto ...");
  }
}

}  // namespace

std::string standing_row(std::size_t position, const RobotTally& robot) {
  return format_whole(static_cast<std::int64_t>(position), 3) + ") " + format_text(robot.name, 10) +
         "   " + format_whole(robot.games, 7) + "   " + format_whole(robot.wins, 6) + "   " +
         format_whole(robot.ties, 6) + "   " + format_whole(robot.losses, 6) + "   " +
         format_whole(robot.points, 8) + "    " + format_real(robot.efficiency, 4, 1);
}

std::string efficiency_text(double efficiency) {
  std::string text = format_real(efficiency, 0, 1);
  const std::size_t point = text.find('.');
  if (point != std::string::npos) {
    text[point] = ',';
  }
  return text + "%";
}

std::string csv_row(const RobotTally& robot) {
  return robot.name + ";" + whole(robot.games) + ";" + whole(robot.wins) + ";" + whole(robot.ties) +
         ";" + whole(robot.losses) + ";" + whole(robot.points) + ";" +
         efficiency_text(robot.efficiency);
}

std::string escape_html(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::vector<std::string> html_page(const std::vector<RobotTally>& roster, std::string_view title,
                                   std::string_view description) {
  std::vector<std::string> lines = {
      "<html>",
      "<!-- Classifica di un torneo di Crobots, scritta da Zentorio -->",
      "<!-- Zentorio e' scritto e curato dagli sviluppatori di Zentorio -->",
      "<!-- Zentorio e' software libero, distribuito con licenza MIT -->",
      "<head>",
      std::string("<meta name=\"GENERATOR\" content=\"ZENTORIO ") + ZENTORIO_VERSION_TEXT + "\">",
      "<meta name=\"KEYWORDS\" content=\"Crobots Zentorio\">",
      "<meta name=\"DESCRIPTION\" content=\"" + std::string(description) + "\">",
      "<title>" + std::string(title) + "</title>",
      "</head>",
      "<body text=\"#000000\" bgcolor=\"#FFFFFF\"><center>",
      "<table border>",
      "<caption align=top>" + std::string(title) + "</caption>",
      "<tr nowrap>",
      "<th>Pos.</th><th>Nome CRobot</th><th>Giocate</th><th>Vinte</th><th>Nulle</th>"
      "<th>Perse</th><th>Punti</th><th>Efficienza</th>",
  };
  for (std::size_t i = 0; i < roster.size(); ++i) {
    const RobotTally& robot = roster[i];
    lines.push_back("<tr><td>" + format_whole(static_cast<std::int64_t>(i + 1)) + "</td><td>" +
                    escape_html(robot.name) + "</td><td>" + whole(robot.games) + "</td><td>" +
                    whole(robot.wins) + "</td><td>" + whole(robot.ties) + "</td><td>" +
                    whole(robot.losses) + "</td><td>" + whole(robot.points) + "</td><td>" +
                    efficiency_text(robot.efficiency) + "</td></tr>");
  }
  lines.push_back("</table></center></body></html>");
  return lines;
}

void report_results(Console& console, FileSystem& disk, ParserState& state,
                    ProgramVariables& program) {
  compute_standings(state.roster);
  const bool interactive = !program.batch_mode;
  show_table(console, state.roster, interactive);
  if (interactive) {
    save_text_file(console, disk, state.roster, program);
    save_csv_file(console, disk, state);
  }
  save_html_file(console, disk, state, program);
}
