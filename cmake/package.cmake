# make package: a Debian package built by CPack's DEB generator from the install
# rules, so it holds what make install installs, under /usr, with the documentation
# in Debian's form (cmake/debian/finish-docs.cmake).
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "zentorio")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Zentorio developers")
set(CPACK_PACKAGE_CONTACT "Zentorio developers <maintainers@zentorio.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# One string: quoted pieces given to set() one after another would make a list, and
# the list's ';' would start every line of the description after the first.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "zentorio writes the batch file of a whole tournament, reads the simulator's\n"
  "log into standings (text, CSV and HTML) and counts its cycles; rapimet\n"
  "measures the machine's speed for the tournament's duration estimate;\n"
  "zentorio-play plays a batch file on every core and on other machines;\n"
  "zentorio-standings gives the standings with how sure each place is, who\n"
  "beats whom, and a page with plots, live while a play runs.")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
# Directories as Debian wants them (0755), whatever the umask of whoever packs.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Compressed manual pages, changelog.gz and the copyright file, in the staged tree only.
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_SOURCE_DIR}/cmake/debian/finish-docs.cmake")
set(CPACK_ZENTORIO_DEBIAN_DIR "${CMAKE_SOURCE_DIR}/cmake/debian")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": Debian keeps that section for programs in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The libraries the programs link against, as dpkg-shlibdeps finds them (libc, libstdc++ ...).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# GNU parallel is the engine of zentorio-play only: zentorio, rapimet and the one-core
# `sh start` work without it, so it is recommended (apt installs it by default) rather
# than forced on whoever wants only the parser; zentorio-play names it when missing.
# ssh matters only for playing on other machines (-S).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "parallel")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "openssh-client")

include(CPack)
