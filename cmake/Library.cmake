# One folder, one library: twolink_add_library(name SOURCES ... PUBLIC_DEPS ... PRIVATE_DEPS ...)
# builds a static library from the folder it is called in and exports that folder's include/
# (headers under include/<name>/), so a library's headers are reached by its own prefix and nothing
# else. PUBLIC_DEPS are the libraries its own headers include, which its users then see too;
# PRIVATE_DEPS those only its sources include. tests/layering/ checks every include against them.
function(twolink_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "twolink_add_library(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY TWOLINK_LIBRARIES ${name})
endfunction()
