// The name patterns of the directory search: "*" matches any run of characters,
// "?" any one character, and letters match regardless of case.
#pragma once

#include <string>
#include <string_view>

namespace zentorio {

/// A search pattern split at its last "/".
struct SplitPattern {
  std::string directory;  ///< up to and including the last "/"; empty for the current directory
  std::string name;       ///< the name pattern after it
};

/// Splits a search pattern into its directory and its name pattern.
SplitPattern split_pattern(std::string_view pattern);

/// Whether `name` matches the name pattern `pattern`. "." and ".." never match.
bool matches_name_pattern(std::string_view pattern, std::string_view name);

}  // namespace zentorio
