# The Debian package, made from a build with `cpack -G DEB`: the install layout under /usr,
# the libraries it needs found by dpkg-shlibdeps. The desktop's menu, file type and icon
# caches are refreshed by the triggers of the packages that own them.
set(CPACK_PACKAGE_NAME orlimo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Orlimo developers <orlimo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator notebook for the desktop and the console")
# Lines of at most 80 characters, as package tools show them.
set(CPACK_PACKAGE_DESCRIPTION "Orlimo is a calculator notebook: type arithmetic statements, see
each result as name = value and each error as a caret under the failing
column, and keep named results in worksheets. The package holds the desktop
program orlimo and the console program orlimo-cli, which runs the same engine
in a terminal and in scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
