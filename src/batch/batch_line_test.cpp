#include "batch/batch_line.h"

#include <gtest/gtest.h>

namespace zentorio {

namespace {

TEST(BatchLine, OnlyLinesOfTheCreatorsFormParse) {
  const char* const lines[] = {
      "",
      "crobots -m2 -l1000 a.r <cr >>x.log",                  // one robot
      "crobots -m2 -l1000 a.r b.r c.r d.r e.r <cr >>x.log",  // five
      "crobots -m2 -l1000 a.r b.r",                          // no redirection
      "crobots -m2 -l1000 a.r b.r <cr >>x.txt",              // not a log
      "crobots -m2 -l1000 a.r b.r <cr >>x.log; reboot",      // a command after it
      "crobots -m2 -l1000 a.r b.r <cr >>x.log ",             // a blank after it
      "crobots -m2 -l1000 a.r 'b.r <cr >>x.log",             // an open quote
      "crobots -m2 -l1000 a.r b'.r' <cr >>x.log",            // quotes inside a word
      "crobots -m2 -l1000 a.r '' <cr >>x.log",               // an empty name
      "crobots -m2 -l1000 a.r  b.r <cr >>x.log",             // two blanks
      "crobots -m2 -l1000 a.r $(b).r <cr >>x.log",           // unquoted $
      "crobots -m2 -l1000 a.r b.r <cr >x.log",               // overwriting the log
      "crobots -m2 -l1000 a.r b.r >>x.log",                  // no cr
      "crobots -m -l1000 a.r b.r <cr >>x.log",               // no repetitions
      "crobots -m2 -l$64 a.r b.r <cr >>x.log",               // hexadecimal
      "crobots -m2 -l1000 a.r b.r <cr >>x.log\r",            // a CR at the end
      "crobots -m2 -l1000 'a\nb.r' b.r <cr >>x.log",         // a line end inside
      "sh -c crobots -m2 -l1000 a.r b.r <cr >>x.log",
      "rm -rf ~",
  };
  for (const char* line : lines) {
    EXPECT_FALSE(parse_batch_line(line)) << line;
  }
  EXPECT_EQ(parse_batch_line("crobots -m2 -l1000 'a.r' b.r <cr >>'x.log'"),
            (BatchLine{"2", "1000", {"a.r", "b.r"}, "x.log"}))
      << "a name quoted without need reads as itself";
}

}  // namespace

}  // namespace zentorio
