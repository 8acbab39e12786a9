// The limits shared by the utilities have one home: the headers of the creator,
// the log parser and the cycles counter compile together in one file.
#include "dialogue/limits.h"

#include "creator/creator_session.h"
#include "cycles/cycle_count.h"
#include "parser/log_reading.h"
#include "parser/robot_tally.h"
