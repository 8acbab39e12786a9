// The version of zentorio as it shows on the banner and in the HTML page.
#pragma once

// The build passes the release (the project's version number and its letter) and its
// date from the top CMakeLists.txt, the one place they are kept.
#ifndef ZENTORIO_RELEASE
#error "ZENTORIO_RELEASE is set by the build"
#endif

namespace zentorio {

/// The version number with its release letter.
constexpr const char* ZENTORIO_VERSION = ZENTORIO_RELEASE;
/// The version with its date, as the HTML page's generator names it.
constexpr const char* ZENTORIO_VERSION_TEXT = "ver." ZENTORIO_RELEASE ", " ZENTORIO_RELEASE_DATE;

}  // namespace zentorio
