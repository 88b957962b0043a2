# Writes the rows of the help page's table of settings keys into a staged copy of the page:
# the line "<!--@SETTINGS@-->" becomes what the generator prints for the page's language, from
# the settings reader's key table.
# cmake -DGENERATOR=... -DLANGUAGE=en -DPAGE=... -P SpliceHelpPage.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${GENERATOR}" help-settings "${LANGUAGE}" OUTPUT_VARIABLE rows
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR rows STREQUAL "")
  message(FATAL_ERROR "${GENERATOR} printed no settings for ${LANGUAGE} (exit status ${status})")
endif()
file(READ "${PAGE}" page)
string(FIND "${page}" "\n<!--@SETTINGS@-->\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no line <!--@SETTINGS@--> for the settings")
endif()
string(REPLACE "\n<!--@SETTINGS@-->\n" "\n${rows}" page "${page}")
file(WRITE "${PAGE}" "${page}")
