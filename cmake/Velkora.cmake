# A subsystem is one static library made of every source file in its folder,
# so adding a file needs no edit here. Its windows sit in a ui/ sub-folder,
# which becomes a second library (velkora_<name>_ui) linking the core and the
# ui libraries below it; the core never sees QtWidgets, so a widget header
# included in a core file does not compile. Painting that needs Qt Gui but
# no widgets sits in a draw/ sub-folder (velkora_<name>_draw).
# Arguments after UI are linked by the ui library only.
function(velkora_library name)
  cmake_parse_arguments(PARSE_ARGV 1 _arg "" "" "UI")
  file(GLOB _src CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp
       ${PROJECT_SOURCE_DIR}/src/${name}/*.h)
  if(NOT _src)
    set(_src ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(velkora_${name} STATIC ${_src})
  target_include_directories(velkora_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  set(_deps)
  set(_ui_below)
  foreach(d IN LISTS _arg_UNPARSED_ARGUMENTS)
    if(TARGET velkora_${d})
      list(APPEND _deps velkora_${d})
      get_property(_d_ui GLOBAL PROPERTY VELKORA_UI_${d})
      list(APPEND _ui_below ${_d_ui})
    else()
      list(APPEND _deps ${d})
    endif()
  endforeach()
  target_link_libraries(velkora_${name} PUBLIC ${_deps})

  # Drawing with Qt Gui and no widgets (draw/ sub-folder): one library that
  # the ui library and the command-line tool both link.
  file(GLOB _draw_src CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/src/${name}/draw/*.cpp
       ${PROJECT_SOURCE_DIR}/src/${name}/draw/*.h)
  set(_draw)
  if(_draw_src)
    add_library(velkora_${name}_draw STATIC ${_draw_src})
    target_link_libraries(velkora_${name}_draw PUBLIC velkora_${name} Qt6::Gui)
    set(_draw velkora_${name}_draw)
  endif()

  file(GLOB _ui_src CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/src/${name}/ui/*.cpp
       ${PROJECT_SOURCE_DIR}/src/${name}/ui/*.h)
  if(_ui_src)
    add_library(velkora_${name}_ui STATIC ${_ui_src})
    target_link_libraries(velkora_${name}_ui PUBLIC velkora_${name} ${_draw} ${_ui_below}
                          Qt6::Widgets Qt6::Gui ${_arg_UI})
    list(PREPEND _ui_below velkora_${name}_ui)
  endif()
  list(REMOVE_DUPLICATES _ui_below)
  # The ui libraries a window of this subsystem or above may need.
  set_property(GLOBAL PROPERTY VELKORA_UI_${name} ${_ui_below})
endfunction()

# Every ui library of a subsystem and the subsystems below it.
function(velkora_ui_libraries out name)
  get_property(_ui GLOBAL PROPERTY VELKORA_UI_${name})
  set(${out} ${_ui} PARENT_SCOPE)
endfunction()

# One test program per subsystem folder; every *_test.cpp in it belongs to it.
function(velkora_tests name)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(test_${name} ${_src})
  target_link_libraries(test_${name} PRIVATE velkora_testmain GTest::gtest Qt6::Test)
  gtest_discover_tests(test_${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
