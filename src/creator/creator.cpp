#include "creator/creator.h"

void run_creator(Console&, FileSystem&, ProgramVariables&) {}
