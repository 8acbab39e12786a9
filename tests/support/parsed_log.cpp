#include "parsed_log.h"

#include <gtest/gtest.h>

#include <memory>

#include "chunked_source.h"
#include "parser/log_reading.h"
#include "parser/parser_state.h"
#include "scripted_console.h"
#include "shell/program_variables.h"
#include "text/text_reader.h"

std::vector<RobotTally> roster_of(const std::vector<std::string>& names) {
  std::vector<RobotTally> roster;
  for (const std::string& name : names) roster.push_back(new_robot(name));
  return roster;
}

ParsedLog parse_in_memory(const std::vector<std::string>& names, const std::string& log,
                          std::size_t step) {
  ScriptedConsole screen("");
  ProgramVariables program;
  program.log_base = "t";
  ParserState state;
  state.roster = roster_of(names);
  state.log_file = std::make_unique<TextReader>(chunked(log, step));
  parse_log(screen.console, state, program);
  EXPECT_EQ(state.log_file, nullptr);
  return {state.roster, screen.shown()};
}
