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
