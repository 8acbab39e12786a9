// Outside text as it may be shown on a terminal, in a message that quotes a
// name, a line or a path: no control byte reaches the screen as itself.
#pragma once

#include <string>
#include <string_view>

namespace zentorio {

/// `text` as it may be shown on a terminal: control bytes as \t, \r or \xNN,
/// so that a name or a line cannot move the cursor or recolour the screen.
std::string shown_text(std::string_view text);

}  // namespace zentorio
