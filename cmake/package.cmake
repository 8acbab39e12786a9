# make package: a Debian package built by CPack's DEB generator from the install
# rules, so it holds exactly what make install installs, under /usr.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "zentorio")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Zentorio developers")
set(CPACK_PACKAGE_CONTACT "Zentorio developers <maintainers@zentorio.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "zentorio writes the batch file of a whole tournament, reads the simulator's log\n"
    "into standings (text, CSV and HTML) and counts its cycles; rapimet measures the\n"
    "machine's speed for the tournament's duration estimate; zentorio-play plays a\n"
    "batch file on every core and on other machines.")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The libraries the programs link against, as dpkg-shlibdeps finds them (libc, libstdc++ ...).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# GNU parallel is the engine of zentorio-play only: zentorio, rapimet and the one-core
# `sh start` work without it, so it is recommended (apt installs it by default) rather
# than forced on whoever wants only the parser; zentorio-play names it when missing.
# rsync and ssh matter only for playing on other machines (-S).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "parallel")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "rsync, openssh-client")

include(CPack)
