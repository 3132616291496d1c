# Where an installation puts everything besides the two programs, and the
# Debian package CPack makes of it (cpack -G DEB in a release build).
#
#   bin/                         verozi, numra (installed by their own folders)
#   share/numra/                 numra's four resource files, as the build made them
#   share/verozi/examples/       ready list files to load and drill
#   share/man/man1/              verozi.1.gz, numra.1.gz
#   share/applications/          verozi.desktop, numra.desktop
#   share/icons/hicolor/N/apps/  verozi.png, numra.png
#   share/doc/verozi/            README.md

# Manual pages go in compressed, as man-db and Debian expect them.
set(VN_MAN_PAGES verozi numra)
set(vn_man_outputs "")
foreach(page ${VN_MAN_PAGES})
  set(source ${PROJECT_SOURCE_DIR}/man/${page}.1)
  set(output ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND sh -c "gzip -9 -n -c '${source}' > '${output}'"
    DEPENDS ${source}
    COMMENT "Compressing the manual page ${page}.1"
    VERBATIM)
  list(APPEND vn_man_outputs ${output})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${vn_man_outputs})
install(FILES ${vn_man_outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES desktop/verozi.desktop desktop/numra.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Icons: desktop/icons/PROGRAM-SIZE.png, one file per size in the hicolor theme.
file(GLOB vn_icons CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/desktop/icons/*-*.png)
foreach(icon ${vn_icons})
  get_filename_component(name ${icon} NAME_WE)
  string(REGEX MATCH "^([a-z]+)-([0-9]+)$" matched ${name})
  if(matched)
    install(FILES ${icon}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${CMAKE_MATCH_2}x${CMAKE_MATCH_2}/apps
            RENAME ${CMAKE_MATCH_1}.png)
  endif()
endforeach()

# The example lists, whatever examples/ holds (a clone may have none yet).
file(GLOB vn_examples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*)
list(FILTER vn_examples EXCLUDE REGEX "/README[^/]*$")
if(vn_examples)
  install(FILES ${vn_examples} DESTINATION ${CMAKE_INSTALL_DATADIR}/verozi/examples)
endif()

# numra's resource files are made by the build (target numra_resources) and
# read by the installed numra from share/numra.
install(FILES
  ${NUMRA_RESOURCE_DIR}/RITMO.KOD
  ${NUMRA_RESOURCE_DIR}/numra0.sna
  ${NUMRA_RESOURCE_DIR}/numra1.sna
  ${NUMRA_RESOURCE_DIR}/numra.SPR
  DESTINATION ${CMAKE_INSTALL_DATADIR}/numra)

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/verozi)

# The Debian package. Its dependencies are worked out by dpkg-shlibdeps from
# the libraries the installed programs link (ncursesw and tinfo, SDL2, libpng,
# zlib, cairo and fontconfig, the C++ runtime): only runtime libraries, never
# -dev packages.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME verozi)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "verozi och numra")
set(VN_PACKAGE_MAINTAINER "verozi och numra <verozi@localhost>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT ${VN_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Swedish teaching programs: a word-list drill and a look inside a computer")
# The summary is the first line of the Description field; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "verozi drills lists of question/answer pairs (vocabulary and the like) on a
25 x 80 text screen, in a terminal or in a window of its own: typing in and
editing lists, drills that re-queue wrong answers, results with bars,
printing and built-in help.
.
numra is an animated 640 x 350 demonstration in 16 colours of what happens
inside a computer while a small number-guessing program runs; the user plays
the game.
.
Both programs speak Swedish.")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sheets' PDF is drawn in DejaVu Sans Mono, found at run time through
# fontconfig; no library names the font package, so it is named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
# Printing hands the list to the print spooler through lp.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS cups-client)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
