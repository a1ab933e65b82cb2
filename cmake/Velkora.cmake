# A subsystem is one static library made of every source file in its folder,
# so adding a file needs no edit here.
function(velkora_library name)
  file(GLOB _src CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp
       ${PROJECT_SOURCE_DIR}/src/${name}/*.h)
  if(NOT _src)
    set(_src ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(velkora_${name} STATIC ${_src})
  target_include_directories(velkora_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  set(_deps)
  foreach(d IN LISTS ARGN)
    if(TARGET velkora_${d})
      list(APPEND _deps velkora_${d})
    else()
      list(APPEND _deps ${d})
    endif()
  endforeach()
  target_link_libraries(velkora_${name} PUBLIC ${_deps})
endfunction()

# One test program per subsystem folder; every *_test.cpp in it belongs to it.
function(velkora_tests name)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(test_${name} ${_src})
  target_link_libraries(test_${name} PRIVATE velkora_testmain velkora_shell GTest::gtest Qt6::Test)
  gtest_discover_tests(test_${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
