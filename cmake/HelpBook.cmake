# Help books. resources/help/en becomes Telvio.htb beside the executable, the book shown when a
# language's pack has none of its own; every other resources/help/{canonical} becomes
# Lang/{canonical}/Telvio.htb in that language's pack. A book is the toolkit's zip of the
# project (.hhp), its contents (.hhc), its index (.hhk) and the pages, all at the zip's root.
# The same files are also put unpacked in the folder "html" beside each book, with an index.html
# made from the contents, for reading the pages in a web browser.

# The book's sources as the book and the pages hold them, in stage_dir: the files as they are,
# except the page of settings keys, whose table the build writes from the settings reader's
# key table (cmake/SpliceHelpPage.cmake).
function(telvio_stage_help source_dir stage_dir lang)
  file(GLOB files CONFIGURE_DEPENDS RELATIVE "${source_dir}" "${source_dir}/*")
  list(TRANSFORM files PREPEND "${source_dir}/" OUTPUT_VARIABLE sources)
  list(TRANSFORM files PREPEND "${stage_dir}/" OUTPUT_VARIABLE staged)
  add_custom_command(
    OUTPUT ${staged}
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${stage_dir}"
    COMMAND "${CMAKE_COMMAND}" -E copy ${sources} "${stage_dir}"
    COMMAND "${CMAKE_COMMAND}" -DGENERATOR=$<TARGET_FILE:telvio_manual_options> -DLANGUAGE=${lang}
            -DPAGE=${stage_dir}/configuration.html
            -P "${PROJECT_SOURCE_DIR}/cmake/SpliceHelpPage.cmake"
    DEPENDS ${sources} telvio_manual_options "${PROJECT_SOURCE_DIR}/cmake/SpliceHelpPage.cmake"
    COMMENT "Staging the ${lang} help book's files"
    VERBATIM)
endfunction()

function(telvio_add_help_book stage_dir files book)
  list(TRANSFORM files PREPEND "${stage_dir}/" OUTPUT_VARIABLE sources)
  get_filename_component(book_dir "${book}" DIRECTORY)
  add_custom_command(
    OUTPUT "${book}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${book_dir}"
    COMMAND "${CMAKE_COMMAND}" -E rm -f "${book}"
    COMMAND "${CMAKE_COMMAND}" -E tar cf "${book}" --format=zip -- ${files}
    WORKING_DIRECTORY "${stage_dir}"
    DEPENDS ${sources}
    COMMENT "Packing the help book ${book}"
    VERBATIM)
endfunction()

function(telvio_add_help_pages stage_dir files pages_dir index)
  list(TRANSFORM files PREPEND "${stage_dir}/" OUTPUT_VARIABLE sources)
  list(TRANSFORM files PREPEND "${pages_dir}/" OUTPUT_VARIABLE copies)
  add_custom_command(
    OUTPUT ${copies} "${index}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${pages_dir}"
    COMMAND "${CMAKE_COMMAND}" -E copy ${sources} "${pages_dir}"
    COMMAND "${CMAKE_COMMAND}" -DPROJECT_FILE=${stage_dir}/Telvio.hhp
            -DCONTENTS_FILE=${stage_dir}/Telvio.hhc -DOUTPUT=${index}
            -P "${PROJECT_SOURCE_DIR}/cmake/HelpIndex.cmake"
    DEPENDS ${sources} "${PROJECT_SOURCE_DIR}/cmake/HelpIndex.cmake"
    COMMENT "Laying out the help pages in ${pages_dir}"
    VERBATIM)
endfunction()

set(_telvio_help_root "${CMAKE_CURRENT_SOURCE_DIR}/resources/help")
file(GLOB _telvio_help_languages CONFIGURE_DEPENDS LIST_DIRECTORIES true
     RELATIVE "${_telvio_help_root}" "${_telvio_help_root}/*")
set(_telvio_books "")
set(_telvio_help_pages "") # per book, its folder of pages, for the install rules
set(_telvio_help_page_files "")
foreach(_lang IN LISTS _telvio_help_languages)
  if(NOT IS_DIRECTORY "${_telvio_help_root}/${_lang}")
    continue()
  endif()
  if(_lang STREQUAL "en")
    set(_book "${CMAKE_BINARY_DIR}/Telvio.htb")
  else()
    set(_book "${CMAKE_BINARY_DIR}/Lang/${_lang}/Telvio.htb")
  endif()
  set(_stage "${CMAKE_BINARY_DIR}/help-stage/${_lang}")
  file(GLOB _files CONFIGURE_DEPENDS RELATIVE "${_telvio_help_root}/${_lang}"
       "${_telvio_help_root}/${_lang}/*")
  telvio_stage_help("${_telvio_help_root}/${_lang}" "${_stage}" "${_lang}")
  telvio_add_help_book("${_stage}" "${_files}" "${_book}")
  list(APPEND _telvio_books "${_book}")
  get_filename_component(_pages "${_book}" DIRECTORY)
  set(_pages "${_pages}/html")
  telvio_add_help_pages("${_stage}" "${_files}" "${_pages}" "${_pages}/index.html")
  list(APPEND _telvio_help_pages "${_pages}")
  list(APPEND _telvio_help_page_files "${_pages}/index.html")
endforeach()

add_custom_target(help_books ALL DEPENDS ${_telvio_books} ${_telvio_help_page_files})
