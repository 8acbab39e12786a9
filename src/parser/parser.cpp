#include "parser/parser.h"

void run_parser(Console&, FileSystem&, ProgramVariables&) {}
