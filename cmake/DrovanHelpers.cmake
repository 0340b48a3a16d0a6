# SPDX-License-Identifier: GPL-3.0-or-later
# drovan_add_test(name SOURCES a.cpp b.cpp LIBS lib1 lib2) builds one GoogleTest
# executable and registers its tests with ctest.
function(drovan_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main drovan_testsupport)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# drovan_add_library(name FOLDER dir [INTERFACE] [SOURCES a.cpp ...] [LINKS lib ...])
# builds the library of one source folder. Its include root holds links to the headers of
# that folder alone, under the folder's name ("window/PlotWindow.h"), so a file sees only
# the headers of its own library and of the libraries it links: an include that runs
# upwards, or across to a library not linked, fails to compile.
function(drovan_add_library name)
  cmake_parse_arguments(ARG "INTERFACE" "FOLDER" "SOURCES;LINKS" ${ARGN})
  set(source_dir ${PROJECT_SOURCE_DIR}/src/${ARG_FOLDER})
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${source_dir} ${source_dir}/*.h)
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${ARG_FOLDER})
  foreach(header IN LISTS headers)
    file(CREATE_LINK ${source_dir}/${header} ${root}/${ARG_FOLDER}/${header} SYMBOLIC)
  endforeach()
  if(ARG_INTERFACE)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  endif()
endfunction()
