# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack -G DEB --config BUILD/CPackConfig.cmake` makes the Debian package of an installation.
# Everything CPack writes (its staging folder and the package) stays in BUILD/package,
# wherever cpack is started. dpkg-shlibdeps computes the libraries the programs need; the Qt
# platform plugins are loaded at run time, so no library names them. Every time stamp in the
# package is SOURCE_DATE_EPOCH, by default the time of the commit, so two packagings of one
# commit give the same bytes.
set(CPACK_PACKAGE_NAME drovan)
set(CPACK_PACKAGE_VENDOR "Drovan")
set(CPACK_PACKAGE_CONTACT "Drovan maintainers <maintainers@drovan.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plotter of plane curves and differential equations")
set(CPACK_PACKAGE_DESCRIPTION
    "Drovan draws plane curves from the formulas the user types. It parses them,
derives what it needs symbolically, evaluates in 80-bit extended precision and
draws in one window: explicit graphs in rectangular, polar and parametric
form, solution curves of differential equations and of systems from a clicked
point, level curves and gradient lines, families of curves, a direction field,
nullclines, and searches for level curves, crossings and points of inflection.

Work is saved in function files (*.fct) and exported as PNG, SVG or bitmap
images. The companion program drovan-cli gives the same engine to scripts and
tests without a display: it checks and tabulates formulas, prints and renders
function files, and replays the commands of the main window.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://drovan.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(DROVAN_BUILD_GUI)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
endif()
set(CPACK_STRIP_FILES ON)
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackProjectConfig.cmake.in ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
include(CPack)
