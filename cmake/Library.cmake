# One folder, one library: twolink_add_library(name SOURCES ... DEPS ...) builds a static library
# from the folder it is called in and exports that folder's include/ (headers under include/<prefix>/),
# so a library's headers are reached by its own prefix and nothing else.
function(twolink_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()
