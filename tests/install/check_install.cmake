# Installs the build into a scratch prefix and reads the tree the way a desktop does: the launcher
# must name an installed program and icon, the metainfo must name the launcher, and the desktop's
# own validators must accept both files.
# Usage: cmake -DBUILD_DIR=<build tree> -DPREFIX=<scratch prefix> -P check_install.cmake
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${status}):\n${out}")
  endif()
endfunction()

function(expect_file path)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "Not installed: ${path}")
  endif()
endfunction()

foreach(tool desktop-file-validate appstreamcli)
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    message(FATAL_ERROR "${tool} not found (scripts/deps.sh test installs it)")
  endif()
endforeach()

file(REMOVE_RECURSE "${PREFIX}")
run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}")

file(GLOB launchers "${PREFIX}/share/applications/*.desktop")
list(LENGTH launchers count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "Expected one launcher in share/applications, found ${count}")
endif()
get_filename_component(id "${launchers}" NAME_WLE)

file(STRINGS "${launchers}" exec REGEX "^Exec=")
file(STRINGS "${launchers}" icon REGEX "^Icon=")
string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" exec "${exec}")
string(REGEX REPLACE "^Icon=" "" icon "${icon}")
# The window looks its icon up in the theme by the id, so the launcher must name the same icon.
if(NOT icon STREQUAL id)
  message(FATAL_ERROR "The launcher's icon '${icon}' is not its id '${id}'")
endif()
expect_file(bin/${exec})
expect_file(share/icons/hicolor/scalable/apps/${icon}.svg)
expect_file(share/icons/hicolor/128x128/apps/${icon}.png)
expect_file(share/metainfo/${id}.metainfo.xml)
expect_file(share/bash-completion/completions/twolink)
expect_file(share/man/man1/twolink.1.gz)
expect_file(share/man/de/man1/twolink.1.gz)

run(${found_desktop-file-validate} "${launchers}")
run(${found_appstreamcli} validate --no-net "${PREFIX}/share/metainfo/${id}.metainfo.xml")
# Checks across files, among them that the metainfo's launchable is the installed launcher.
run(${found_appstreamcli} validate-tree --no-net "${PREFIX}")

# bash-completion's own loader finds the completion for the command's name in the prefix.
set(loader /usr/share/bash-completion/bash_completion)
if(NOT EXISTS ${loader})
  message(FATAL_ERROR "${loader} not found (scripts/deps.sh test installs bash-completion)")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_DIRS=${PREFIX}/share BASH_COMPLETION_USER_DIR=${PREFIX}/none
    bash --norc -c ". ${loader} && __load_completion twolink && complete -p twolink"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out MATCHES "complete -F _twolink twolink")
  message(FATAL_ERROR "bash-completion does not find the installed completion (${status}):\n${out}")
endif()

# man finds the page in each language under the prefix, and groff renders it without a warning,
# as lintian asks (man-db comes with lintian).
find_program(found_man man)
if(NOT found_man)
  message(FATAL_ERROR "man not found (scripts/deps.sh test installs lintian, which brings man-db)")
endif()
foreach(case "en;NAME;twolink [options] [FILE]" "de;BEZEICHNUNG;twolink [Optionen] [DATEI]")
  list(GET case 0 language)
  list(GET case 1 heading)
  list(GET case 2 synopsis)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env MANPATH=${PREFIX}/share/man LC_ALL=C.UTF-8 MANWIDTH=80
      ${found_man} -L ${language} -P cat twolink
    RESULT_VARIABLE status OUTPUT_VARIABLE page ERROR_VARIABLE page)
  string(FIND "${page}" "\n${heading}\n" at_heading)
  string(FIND "${page}" "${synopsis}" at_synopsis)
  if(NOT status EQUAL 0 OR at_heading LESS 0 OR at_synopsis LESS 0)
    message(FATAL_ERROR "man -L ${language} twolink does not show the page in its language (${status}):\n${page}")
  endif()
  set(file share/man/man1/twolink.1.gz)
  if(NOT language STREQUAL en)
    set(file share/man/${language}/man1/twolink.1.gz)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 MANWIDTH=80
      ${found_man} --warnings -E UTF-8 -l -Tutf8 -Z "${PREFIX}/${file}"
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE warnings)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff warns about ${file} (${status}):\n${warnings}")
  endif()
endforeach()
