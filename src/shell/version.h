// The version of zentorio as it shows on the banner and in the HTML page.
#pragma once

/// The version number.
constexpr const char* ZENTORIO_VERSION = "2.04c";
/// The version with its date, as the HTML page's generator names it.
constexpr const char* ZENTORIO_VERSION_TEXT = "ver.2.04c, 10-set-1999";
