# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the staged tree just before it is packed:
# gives the documentation the form a Debian package must have, as Debian's own
# packaging tools would: the manual pages compressed, the changelog beside README
# as changelog.gz, and copyright in the machine-readable format, made from LICENSE.
# make install is left as it is (plain manual pages under the prefix).
cmake_minimum_required(VERSION 3.25)

set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${usr}/share/doc/${CPACK_PACKAGE_NAME}")
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# gzip -9n, as Debian compresses: the best compression, no name and no time stamp
# in the header, so the same sources give the same package.
function(compress file)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE failed)
  if(failed OR NOT EXISTS "${file}.gz")
    message(FATAL_ERROR "gzip -9n ${file} failed: ${failed}")
  endif()
  file(CHMOD "${file}.gz" PERMISSIONS ${readable})
endfunction()

file(GLOB pages "${usr}/share/man/man*/*")
list(FILTER pages EXCLUDE REGEX "\\.gz$")
if(NOT pages)
  message(FATAL_ERROR "No manual page in ${usr}/share/man")
endif()
foreach(page IN LISTS pages)
  compress("${page}")
endforeach()

# A native package's changelog is changelog.gz; its newest entry names the version
# being packed, so a version raised without an entry stops the package here.
file(READ "${CPACK_ZENTORIO_DEBIAN_DIR}/changelog" changelog)
string(REGEX MATCH "^[^\n]*" newest "${changelog}")
set(heading "${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}) ")
string(FIND "${newest}" "${heading}" at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "cmake/debian/changelog begins with \"${newest}\": "
                      "the package is version ${CPACK_PACKAGE_VERSION}; add its entry on top")
endif()
file(COPY_FILE "${CPACK_ZENTORIO_DEBIAN_DIR}/changelog" "${doc}/changelog")
compress("${doc}/changelog")

# The copyright file: LICENSE's holder and its text as the Expat licence (Debian's
# name for the MIT licence), one paragraph a file, blank lines written as " .".
file(READ "${CPACK_RESOURCE_FILE_LICENSE}" license)
string(REGEX MATCH "\nCopyright \\(c\\) ([^\n]+)\n" found "${license}")
set(holder "${CMAKE_MATCH_1}")
string(FIND "${license}" "Permission is hereby granted" start)
if(NOT found OR start EQUAL -1)
  message(FATAL_ERROR "${CPACK_RESOURCE_FILE_LICENSE} is not the MIT licence text "
                      "that the copyright file is made from")
endif()
string(SUBSTRING "${license}" ${start} -1 terms)
string(STRIP "${terms}" terms)
string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")
file(WRITE "${doc}/copyright"
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: ${CPACK_PACKAGE_NAME}\n"
  "Upstream-Contact: ${CPACK_PACKAGE_CONTACT}\n"
  "\n"
  "Files: *\n"
  "Copyright: ${holder}\n"
  "License: Expat\n"
  " ${terms}\n")
file(CHMOD "${doc}/copyright" PERMISSIONS ${readable})
