# Writes a manual page from its template: the line "@OPTIONS@" becomes what the page's option
# generator prints (the OPTIONS entries, from the program's own option table), and "@VERSION@"
# the project's version.
# cmake -DGENERATOR=... -DTEMPLATE=... -DPAGE=... -DVERSION=... -P SpliceManualPage.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${GENERATOR}" OUTPUT_VARIABLE options RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR options STREQUAL "")
  message(FATAL_ERROR "${GENERATOR} printed no options (exit status ${status})")
endif()

file(READ "${TEMPLATE}" page)
string(FIND "${page}" "\n@OPTIONS@\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${TEMPLATE} has no line @OPTIONS@ for the options")
endif()
string(REPLACE "\n@OPTIONS@\n" "\n${options}" page "${page}")
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
file(WRITE "${PAGE}" "${page}")
