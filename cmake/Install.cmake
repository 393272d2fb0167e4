# `cmake --install build --prefix P`: the game and its tools in P/bin, the built resource tree in
# P/share/orvane/Resources (found from the executable's own folder, so any prefix works), the
# desktop entry, the icon at the hicolor sizes, the manual pages, and the copyright and changelog
# files a Debian package needs. cmake/Package.cmake makes the .deb from the same rules.
include(GNUInstallDirs)

set(ORVANE_HOMEPAGE "https://orvane.example" CACHE STRING "The game's home page (package metadata)")
set(ORVANE_MAINTAINER "Orvane developers <packages@orvane.example>" CACHE STRING
  "Package maintainer, \"Name <address>\"")

# The icon from the game's own art, rasterised at the usual theme sizes by librsvg's converter.
find_program(ORVANE_RSVG_CONVERT rsvg-convert REQUIRED)
set(ORVANE_ICON_SVG ${CMAKE_SOURCE_DIR}/art/icon/orvane.svg)
set(ORVANE_ICON_SIZES 16 22 24 32 48 64 128 256)
set(icon_pngs "")
foreach(size ${ORVANE_ICON_SIZES})
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/orvane.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps
    COMMAND ${ORVANE_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${ORVANE_ICON_SVG}
    DEPENDS ${ORVANE_ICON_SVG} VERBATIM)
  list(APPEND icon_pngs ${png})
endforeach()
add_custom_target(icons ALL DEPENDS ${icon_pngs})

# Debian wants the changelog gzip-compressed with no name or time stamp inside (-n), so the
# package is reproducible.
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
find_program(ORVANE_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${ORVANE_GZIP} -9nfk ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog VERBATIM)
set(package_docs ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
# A manual page for each executable: the game in section 6, the tools in section 1.
set(ORVANE_MAN_PAGES orvane.6 orvane-assets.1 orvane-lint.1 orvane-scene.1)
foreach(page ${ORVANE_MAN_PAGES})
  configure_file(${CMAKE_SOURCE_DIR}/packaging/man/${page} ${CMAKE_BINARY_DIR}/packaging/man/${page} @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/man/${page}.gz
    COMMAND ${ORVANE_GZIP} -9nfk ${CMAKE_BINARY_DIR}/packaging/man/${page}
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/man/${page} VERBATIM)
  list(APPEND package_docs ${CMAKE_BINARY_DIR}/packaging/man/${page}.gz)
endforeach()
add_custom_target(package_docs ALL DEPENDS ${package_docs})

install(TARGETS orvane orvane-assets orvane-lint orvane-scene RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/Resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/orvane/Resources)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/orvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${ORVANE_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/orvane.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${ORVANE_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(page ${ORVANE_MAN_PAGES})
  string(REGEX REPLACE ".*\\." "" section ${page})
  install(FILES ${CMAKE_BINARY_DIR}/packaging/man/${page}.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orvane)
