// The creator's robot list: the robot file names typed one by one, or found by
// searching a directory for ".r" files, exactly as the simulator is to get them.
#pragma once

#include "creator/creator_session.h"
#include "dialogue/console.h"
#include "platform/file_system.h"

namespace zentorio {

/// Fills the robot names of `session` for its robot count, which a search that
/// finds fewer robots lowers with the user's consent. Ends the program with
/// exit code 1 when the search finds nothing or the user does not go on.
void enter_robot_list(Console& console, FileSystem& disk, CreatorSession& session);

}  // namespace zentorio
