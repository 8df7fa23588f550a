# cmake -DLUPDATE=... -DSOURCE_DIR=... -DWORK_DIR=... -P check_translations.cmake
file(GLOB ts_files "${SOURCE_DIR}/i18n/*.ts")
if(NOT ts_files)
  message(FATAL_ERROR "no translations in ${SOURCE_DIR}/i18n")
endif()
set(faults "")
foreach(ts IN LISTS ts_files)
  get_filename_component(name "${ts}" NAME)
  file(COPY "${ts}" DESTINATION "${WORK_DIR}")
  execute_process(COMMAND "${LUPDATE}" -no-obsolete -locations none
      "${SOURCE_DIR}/ui" "${SOURCE_DIR}/cli" "${SOURCE_DIR}/app" "${SOURCE_DIR}/panel" "${SOURCE_DIR}/surface"
      "${SOURCE_DIR}/pause" "${SOURCE_DIR}/files"
      -ts "${WORK_DIR}/${name}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${name}:\n${output}")
  endif()
  file(READ "${WORK_DIR}/${name}" text)
  # Entities end in semicolons, which would split the list of matches.
  string(REPLACE ";" "@semicolon@" text "${text}")
  # One message a match: its source, then a translation still to be done.
  string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*(<comment>[^<]*</comment>[ \n]*)?<translation type=\"unfinished\"" missing "${text}")
  foreach(entry IN LISTS missing)
    string(REGEX REPLACE "^<source>([^<]*)</source>.*" "\\1" source "${entry}")
    string(REPLACE "@semicolon@" ";" source "${source}")
    string(APPEND faults "${name}: no translation for \"${source}\"\n")
  endforeach()
  # German quotes the one way, »…«: no straight or low-high quotes beside them (an HTML
  # attribute's quotes are markup, not text).
  if(name MATCHES "_de\\.ts$")
    string(REGEX MATCHALL "<translation>[^<]*</translation>" translations "${text}")
    foreach(translation IN LISTS translations)
      string(REGEX REPLACE "=&quot;[^&]*&quot;" "" bare "${translation}")
      if(bare MATCHES "&quot;|&apos;|„|“|”|‚|‘|’")
        string(REPLACE "@semicolon@" ";" translation "${translation}")
        string(APPEND faults "${name}: quotes other than »…« in ${translation}\n")
      endif()
    endforeach()
  endif()
  message(STATUS "${name}: ${output}")
endforeach()
if(faults)
  message(FATAL_ERROR "${faults}")
endif()
