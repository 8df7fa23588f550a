# The Debian package, built by CPack: `cpack` in the build tree, or the `package` target, writes
# twolink_<version>_<arch>.deb. Its dependencies come from dpkg-shlibdeps (package dpkg-dev).
include(GNUInstallDirs)

set(TWOLINK_MAINTAINER "The twolink developers <twolink@users.noreply.github.com>")

# What Debian's policy asks of every package besides the program: a copyright file, and a
# changelog compressed at the highest level without a time stamp (gzip -n), so builds repeat.
# The version has no Debian revision, so this is a native package and its changelog is changelog.gz.
configure_file(data/debian/changelog.in debian/changelog @ONLY)
add_custom_command(OUTPUT debian/changelog.gz
  COMMAND gzip -9nkf changelog
  DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/debian
  VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.gz)
install(FILES data/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
# What lintian reports of the hardening and is not so (the file says why).
install(FILES data/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME twolink)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME twolink)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TWOLINK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-link planar robot arm moved with the mouse")
# Debian's control file keeps the line breaks: lines under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "A desktop demonstration of a two-link planar arm. Press a point in the
drawing area and the arm bends its elbow to reach it; the directions of both
links and their difference are listed beside the drawing.

Drag with Ctrl held to choose a straight segment and let the arm follow it
point by point, or let it follow a built-in arc.")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A cross build's package is for its target (the toolchain files in cmake/ name its Debian
# architecture); CPack would otherwise ask dpkg, which answers for the host.
if(TWOLINK_DEBIAN_ARCH)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${TWOLINK_DEBIAN_ARCH})
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (file dialogs, message boxes) in the user's language; the program's are built in.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)

include(CPack)
