// The parser's roster: the robots whose results the log reading collects,
// entered by hand, found by directory searches or read from "crobots.ini".
#pragma once

#include <string>
#include <string_view>

#include "dialogue/console.h"
#include "parser/parser_state.h"
#include "platform/file_system.h"
#include "shell/program_variables.h"
#include "text/text_reader.h"

/// The most characters of a name typed by hand, before ".r" is added.
constexpr std::size_t MAX_TYPED_ROBOT = 30;

/// Asks for the number of robots and each name; names are kept as typed.
void enter_roster_manually(Console& console, ParserState& state);

/// Fills the roster from directory searches for "*.r", asking for one
/// directory after another; refuses duplicates and the same directory twice.
void search_roster(Console& console, FileSystem& disk, ParserState& state,
                   ProgramVariables& program);

/// Reads the robot lines of "crobots.ini" (the lines after the first two).
void read_batch_roster(TextReader& batch_file, ParserState& state);

/// The roster name for a robot line of "crobots.ini" (never empty).
std::string batch_robot_name(std::string_view line);
