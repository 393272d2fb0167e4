# `cpack -G DEB` in the build folder: a Debian package of what cmake/Install.cmake installs, under
# /usr. Its Depends come from dpkg-shlibdeps over the installed executables, so they follow the
# libraries actually linked.
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR "Orvane developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "raising game: a little spirit on a lantern-lit field")
set(CPACK_PACKAGE_DESCRIPTION "Orvane is a single-player raising game. You keep one little main character
on a lantern-lit field, tap the prey that wander in, collect what they drop,
and watch the character grow through its forms towards one of four endings,
with conversations that tell the story along the way.
.
The package also holds the content tools: the asset compiler, the content
linter and the scene previewer.")
set(CPACK_PACKAGE_CONTACT "${ORVANE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Debian wants 0755 folders whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORVANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ORVANE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The resource tree is mostly compressed pictures and sounds already: gzip packs it nearly as
# small as xz in a fraction of the time.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
# Only the asset compiler needs these, to rebuild sounds from their recipes.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "sox, libsox-fmt-mp3, lame")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/packaging/debian-layout.cmake)
include(CPack)
