// Robot names are bytes on disk (the old robots came in DOS code pages, and a
// name may hold a quote or a '<'). Every file shows a name the same way: valid
// UTF-8 as it is, each other byte as its Latin-1 character; each format then
// escapes the result its own way.
#pragma once

#include <string>
#include <string_view>

namespace zentorio {

/// `bytes` as UTF-8: its valid UTF-8 sequences unchanged, every other byte as
/// the Latin-1 character of the same value.
std::string shown_name(std::string_view bytes);

}  // namespace zentorio
