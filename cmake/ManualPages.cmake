# Manual pages. Each resources/man/{page}.in is a template whose OPTIONS entries are printed at
# build time by a small program from the option table its program's parser uses, so an option
# added to a table is in its page without further work; so are the keys of the configuration,
# from the settings reader's key table, where a page lists them. The pages are installed compressed, as
# Debian wants them; gzip -n keeps the file's name and time out of the archive, so the same page
# always gives the same bytes.

# The generator of telvio's and telviod's pages, the help page's key table and the example
# configurations: the engine's option and key tables, without the window.
add_executable(telvio_manual_options tools/manual/PrintProgramOptions.cpp
                                     tools/manual/SpanishSettingWords.cpp)
target_include_directories(telvio_manual_options PRIVATE tools/manual)
target_link_libraries(telvio_manual_options PRIVATE telvio_core wx_base)

find_program(TELVIO_GZIP gzip REQUIRED)
set(TELVIO_MAN_PAGES telvio.1 telvio-encoder-sim.1 telviod.8)
set(_telvio_man_generator_telvio.1 telvio_manual_options)
set(_telvio_man_generator_telvio-encoder-sim.1 encoder_sim_manual_options)
set(_telvio_man_generator_telviod.8 telvio_manual_options)
# What each page's generator is asked for (none: the simulator's prints its options).
set(_telvio_man_args_telvio.1 -DOPTIONS_ARG=telvio-options -DSETTINGS_ARG=telvio-settings)
set(_telvio_man_args_telviod.8 -DOPTIONS_ARG=telviod-options -DSETTINGS_ARG=telviod-settings)
# The package each page goes into (cmake/Install.cmake): the service's page goes with it.
set(_telvio_man_component_telviod.8 telviod)

set(_telvio_man_dir "${CMAKE_BINARY_DIR}/man")
set(_telvio_man_archives "")
foreach(_page IN LISTS TELVIO_MAN_PAGES)
  set(_template "${CMAKE_CURRENT_SOURCE_DIR}/resources/man/${_page}.in")
  set(_generator "${_telvio_man_generator_${_page}}")
  set(_archive "${_telvio_man_dir}/${_page}.gz")
  if(NOT _generator)
    # A page written whole, with no table to splice in.
    set(_source "${CMAKE_CURRENT_SOURCE_DIR}/resources/man/${_page}")
    add_custom_command(
      OUTPUT "${_archive}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${_telvio_man_dir}"
      COMMAND "${TELVIO_GZIP}" -9n -c "${_source}" > "${_archive}"
      DEPENDS "${_source}"
      COMMENT "Compressing the manual page ${_page}")
    list(APPEND _telvio_man_archives "${_archive}")
    continue()
  endif()
  add_custom_command(
    OUTPUT "${_telvio_man_dir}/${_page}" "${_archive}"
    COMMAND "${CMAKE_COMMAND}" -DGENERATOR=$<TARGET_FILE:${_generator}> ${_telvio_man_args_${_page}}
            -DTEMPLATE=${_template}
            -DPAGE=${_telvio_man_dir}/${_page} -DVERSION=${PROJECT_VERSION}
            -P "${CMAKE_CURRENT_SOURCE_DIR}/cmake/SpliceManualPage.cmake"
    COMMAND "${TELVIO_GZIP}" -9n -c "${_telvio_man_dir}/${_page}" > "${_archive}"
    DEPENDS "${_template}" "${_generator}" "${CMAKE_CURRENT_SOURCE_DIR}/cmake/SpliceManualPage.cmake"
    COMMENT "Writing the manual page ${_page}")
  list(APPEND _telvio_man_archives "${_archive}")
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${_telvio_man_archives})
foreach(_page IN LISTS TELVIO_MAN_PAGES)
  string(REGEX MATCH "[0-9]$" _section "${_page}")
  set(_component "${_telvio_man_component_${_page}}")
  if(NOT _component)
    set(_component telvio)
  endif()
  install(FILES "${_telvio_man_dir}/${_page}.gz"
          DESTINATION "${CMAKE_INSTALL_MANDIR}/man${_section}" COMPONENT ${_component})
endforeach()

# Commented example configurations, one per package, written from the same key table: every
# key with its help, its values and its default, commented out.
set(_telvio_examples "")
foreach(_example IN ITEMS "telvio;Telvio.conf" "telviod;telviod.conf")
  list(GET _example 0 _package)
  list(GET _example 1 _name)
  set(_file "${CMAKE_BINARY_DIR}/examples/${_package}/${_name}")
  add_custom_command(
    OUTPUT "${_file}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/examples/${_package}"
    COMMAND telvio_manual_options example-${_package} > "${_file}"
    DEPENDS telvio_manual_options
    COMMENT "Writing the example configuration ${_package}/${_name}")
  list(APPEND _telvio_examples "${_file}")
  install(FILES "${_file}" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${_package}/examples"
          COMPONENT ${_package})
endforeach()
add_custom_target(example_configurations ALL DEPENDS ${_telvio_examples})
