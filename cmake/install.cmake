# make install: the programs into bin/, their manual pages into share/man/man1/,
# README and LICENSE into share/doc/zentorio/ (under CMAKE_INSTALL_PREFIX, and DESTDIR).
# make uninstall removes what install_manifest.txt recorded (cmake/uninstall.cmake).
include(GNUInstallDirs)

install(TARGETS zentorio rapimet zentorio-play zentorio-standings RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/man/zentorio.1 ${CMAKE_SOURCE_DIR}/man/rapimet.1
              ${CMAKE_SOURCE_DIR}/man/zentorio-play.1 ${CMAKE_SOURCE_DIR}/man/zentorio-standings.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
