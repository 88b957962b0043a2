# The toolkit, as two targets to link: wx_base for the engine (the base library, compiled with
# wxUSE_GUI=0 and without the GUI port's define, so a window header does not even compile
# there) and wx_gui for the window (the GUI libraries and the port's flags).

find_package(wxWidgets 3.2 REQUIRED COMPONENTS html adv core base)
add_library(wx_gui INTERFACE)
target_include_directories(wx_gui SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(wx_gui INTERFACE ${wxWidgets_DEFINITIONS})
separate_arguments(_telvio_wx_gui_flags UNIX_COMMAND "${wxWidgets_CXX_FLAGS}")
target_compile_options(wx_gui INTERFACE ${_telvio_wx_gui_flags})
target_link_libraries(wx_gui INTERFACE ${wxWidgets_LIBRARIES})

# The base library's own flags from wx-config. Debian ships one build configuration, the GTK
# one; its setup.h is the one the base library was built with, so it stays, but the port's
# __WXGTK__ goes: no GUI class is then declared.
execute_process(COMMAND ${wxWidgets_CONFIG_EXECUTABLE} --cxxflags base
  OUTPUT_VARIABLE _telvio_wx_base_flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${wxWidgets_CONFIG_EXECUTABLE} --libs base
  OUTPUT_VARIABLE _telvio_wx_base_libs OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(_telvio_wx_base_flags UNIX_COMMAND "${_telvio_wx_base_flags}")
separate_arguments(_telvio_wx_base_libs UNIX_COMMAND "${_telvio_wx_base_libs}")
add_library(wx_base INTERFACE)
foreach(_flag IN LISTS _telvio_wx_base_flags)
  if(_flag MATCHES "^-I(.*)")
    target_include_directories(wx_base SYSTEM INTERFACE "${CMAKE_MATCH_1}")
  elseif(_flag MATCHES "^-D(.*)")
    if(NOT CMAKE_MATCH_1 MATCHES "^__WX[A-Z0-9]+__$")
      target_compile_definitions(wx_base INTERFACE "${CMAKE_MATCH_1}")
    endif()
  else()
    target_compile_options(wx_base INTERFACE "${_flag}")
  endif()
endforeach()
target_compile_definitions(wx_base INTERFACE wxUSE_GUI=0)
target_link_libraries(wx_base INTERFACE ${_telvio_wx_base_libs})
