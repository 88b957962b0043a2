# Help books. resources/help/en becomes Telvio.htb beside the executable, the book shown when a
# language's pack has none of its own; every other resources/help/{canonical} becomes
# Lang/{canonical}/Telvio.htb in that language's pack. A book is the toolkit's zip of the
# project (.hhp), its contents (.hhc), its index (.hhk) and the pages, all at the zip's root.
# The same files are also put unpacked in the folder "html" beside each book, with an index.html
# made from the contents, for reading the pages in a web browser.

function(telvio_add_help_book source_dir book)
  file(GLOB files CONFIGURE_DEPENDS RELATIVE "${source_dir}" "${source_dir}/*")
  list(TRANSFORM files PREPEND "${source_dir}/" OUTPUT_VARIABLE sources)
  get_filename_component(book_dir "${book}" DIRECTORY)
  add_custom_command(
    OUTPUT "${book}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${book_dir}"
    COMMAND "${CMAKE_COMMAND}" -E rm -f "${book}"
    COMMAND "${CMAKE_COMMAND}" -E tar cf "${book}" --format=zip -- ${files}
    WORKING_DIRECTORY "${source_dir}"
    DEPENDS ${sources}
    COMMENT "Packing the help book ${book}"
    VERBATIM)
endfunction()

function(telvio_add_help_pages source_dir pages_dir index)
  file(GLOB files CONFIGURE_DEPENDS RELATIVE "${source_dir}" "${source_dir}/*")
  list(TRANSFORM files PREPEND "${source_dir}/" OUTPUT_VARIABLE sources)
  list(TRANSFORM files PREPEND "${pages_dir}/" OUTPUT_VARIABLE copies)
  add_custom_command(
    OUTPUT ${copies} "${index}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${pages_dir}"
    COMMAND "${CMAKE_COMMAND}" -E copy ${sources} "${pages_dir}"
    COMMAND "${CMAKE_COMMAND}" -DPROJECT_FILE=${source_dir}/Telvio.hhp
            -DCONTENTS_FILE=${source_dir}/Telvio.hhc -DOUTPUT=${index}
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
  telvio_add_help_book("${_telvio_help_root}/${_lang}" "${_book}")
  list(APPEND _telvio_books "${_book}")
  get_filename_component(_pages "${_book}" DIRECTORY)
  set(_pages "${_pages}/html")
  telvio_add_help_pages("${_telvio_help_root}/${_lang}" "${_pages}" "${_pages}/index.html")
  list(APPEND _telvio_help_pages "${_pages}")
  list(APPEND _telvio_help_page_files "${_pages}/index.html")
endforeach()

add_custom_target(help_books ALL DEPENDS ${_telvio_books} ${_telvio_help_page_files})
