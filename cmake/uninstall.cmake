# make uninstall: removes exactly the files that the last make install wrote, as
# CMake recorded them in install_manifest.txt, under the same DESTDIR (taken from
# the environment, as make install takes it), and the documentation directory once
# it is empty. Run as cmake -DMANIFEST=... -P uninstall.cmake.
if(NOT MANIFEST OR NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "No record of an installation (${MANIFEST} is missing): "
                      "make uninstall removes what make install wrote from this build directory.")
endif()

file(STRINGS "${MANIFEST}" installed)
set(destdir "$ENV{DESTDIR}")
set(directories "")
foreach(file IN LISTS installed)
  # The manifest holds the paths under the prefix; some CMake versions put DESTDIR in front.
  string(FIND "${file}" "${destdir}" at)
  if(destdir AND NOT at EQUAL 0)
    set(file "${destdir}${file}")
  endif()
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing: ${file}")
    file(REMOVE "${file}")
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
      message(FATAL_ERROR "Could not remove ${file}")
    endif()
  else()
    message(STATUS "Already gone: ${file}")
  endif()
  get_filename_component(directory "${file}" DIRECTORY)
  list(APPEND directories "${directory}")
endforeach()

# bin/ and share/man/man1/ are shared with other software; share/doc/zentorio/ is ours.
list(REMOVE_DUPLICATES directories)
foreach(directory IN LISTS directories)
  if(directory MATCHES "/doc/zentorio$" AND IS_DIRECTORY "${directory}")
    file(GLOB left "${directory}/*" "${directory}/.*")
    if(NOT left)
      message(STATUS "Removing: ${directory}")
      file(REMOVE_RECURSE "${directory}")
    endif()
  endif()
endforeach()
