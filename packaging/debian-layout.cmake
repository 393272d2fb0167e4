# Run by cpack on the staged tree before the .deb is made: Debian keeps game executables in
# /usr/games (its tools stay in /usr/bin). The game still finds ../share/orvane/Resources.
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${root}/bin/orvane")
  message(FATAL_ERROR "debian-layout: ${root}/bin/orvane is not staged")
endif()
file(MAKE_DIRECTORY "${root}/games")
file(RENAME "${root}/bin/orvane" "${root}/games/orvane")
