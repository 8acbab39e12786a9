#include "cycles/cycles_counter.h"

void run_cycles_counter(Console&, FileSystem&) {}
