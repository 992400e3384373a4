# Installs a build, the programs stripped, and records what the install put
# in place, so that uninstall.cmake can take exactly that away again: every
# file, and every folder that did not exist before.
#
#   [DESTDIR=<root>] cmake -DBUILD=<build folder> -DPREFIX=<prefix>
#                          -DRECORD=<record file> -P install.cmake
#
# The record holds one path a line, DESTDIR included; a folder ends in "/".
# A record left by an earlier install is kept and added to.
foreach(var BUILD PREFIX RECORD)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "install.cmake needs -D${var}=")
  endif()
endforeach()
set(destdir "$ENV{DESTDIR}")
if(destdir)
  # Kept whole in the record, so uninstalling from elsewhere finds it.
  get_filename_component(destdir "${destdir}" ABSOLUTE)
endif()

# CMake's install lists the files it writes, but not the folders it creates:
# a first install into a scratch folder tells which files there will be, so
# the folders missing for them can be noted before the real install. (The
# scratch install is listed itself: the build's install_manifest.txt is
# written by every install and package run of the build.)
set(stage "${RECORD}.stage")
file(REMOVE_RECURSE "${stage}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${stage}
    ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}" --strip
  OUTPUT_QUIET RESULT_VARIABLE failed)
file(GLOB_RECURSE staged LIST_DIRECTORIES false RELATIVE "${stage}" "${stage}/*")
file(REMOVE_RECURSE "${stage}")
if(failed OR NOT staged)
  message(FATAL_ERROR "Installing ${BUILD} failed")
endif()
set(files)
foreach(f ${staged})
  list(APPEND files "/${f}")
endforeach()

set(folders)
foreach(f ${files})
  get_filename_component(dir "${destdir}${f}" DIRECTORY)
  while(NOT dir STREQUAL "" AND NOT IS_DIRECTORY "${dir}")
    list(APPEND folders "${dir}/")
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
endforeach()

# The programs stripped of their symbols and debug information, as the
# Debian package has them: the build keeps its own unstripped copies.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${destdir}
    ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}" --strip
  RESULT_VARIABLE failed)
set(record)
if(EXISTS "${RECORD}")
  file(STRINGS "${RECORD}" record)
endif()
foreach(f ${files})
  list(APPEND record "${destdir}${f}")
endforeach()
list(APPEND record ${folders})
list(REMOVE_DUPLICATES record)
list(JOIN record "\n" text)
file(WRITE "${RECORD}" "${text}\n")
if(failed)
  message(FATAL_ERROR "Installing ${BUILD} failed; what it wrote is in ${RECORD}")
endif()
