# Writes a manual page from its template: the line "@OPTIONS@" becomes what the page's
# generator prints for OPTIONS_ARG (the OPTIONS entries, from the program's own option table),
# a line "@SETTINGS@", when the template has one, what it prints for SETTINGS_ARG (the keys of
# the configuration, from the settings reader's key table), and "@VERSION@" the project's
# version. A generator without arguments prints the OPTIONS entries.
# cmake -DGENERATOR=... [-DOPTIONS_ARG=...] [-DSETTINGS_ARG=...] -DTEMPLATE=... -DPAGE=...
#       -DVERSION=... -P SpliceManualPage.cmake
cmake_minimum_required(VERSION 3.25)

# splice(MARKER OUTPUT_VARIABLE ARG...): the page with the marker's line replaced by what the
# generator prints for ARG.
function(splice marker page_var)
  execute_process(COMMAND "${GENERATOR}" ${ARGN} OUTPUT_VARIABLE printed RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR printed STREQUAL "")
    message(FATAL_ERROR "${GENERATOR} ${ARGN} printed nothing (exit status ${status})")
  endif()
  string(FIND "${${page_var}}" "\n${marker}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${TEMPLATE} has no line ${marker}")
  endif()
  string(REPLACE "\n${marker}\n" "\n${printed}" page "${${page_var}}")
  set(${page_var} "${page}" PARENT_SCOPE)
endfunction()

file(READ "${TEMPLATE}" page)
splice("@OPTIONS@" page ${OPTIONS_ARG})
string(FIND "${page}" "\n@SETTINGS@\n" has_settings)
if(NOT has_settings EQUAL -1)
  splice("@SETTINGS@" page ${SETTINGS_ARG})
endif()
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
file(WRITE "${PAGE}" "${page}")
