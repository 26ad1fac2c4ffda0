# The installed form: the programs in bin/, the starting data that a user's
# data folder is filled from in share/tarvela/, and what a desktop needs to
# offer the program (menu entry, icon, software-centre description).
# ./scripts/package.sh turns the same install into a Debian package.
set(TARVELA_APP_ID example.velmora.Tarvela)
set(TARVELA_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(TARVELA_SHARE ${CMAKE_INSTALL_DATADIR}/tarvela)

install(TARGETS tarvela tarvela-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TARVELA_DATA_DIR}/sprav/ingred.dat ${TARVELA_DATA_DIR}/sprav/bluda.dat
              ${TARVELA_DATA_DIR}/sprav/portions.json ${TARVELA_DATA_DIR}/sprav/measures.json
        DESTINATION ${TARVELA_SHARE}/sprav)
install(FILES ${TARVELA_DATA_DIR}/help.rtf DESTINATION ${TARVELA_SHARE})
install(DIRECTORY DESTINATION ${TARVELA_SHARE}/usr)

# Manual pages and the Debian changelog go compressed, as Debian keeps them
# (gzip -n: no name or time inside, so the package builds the same twice).
set(TARVELA_GZIPPED)
function(tarvela_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND gzip -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
  set(TARVELA_GZIPPED ${TARVELA_GZIPPED} ${output} PARENT_SCOPE)
endfunction()
set(TARVELA_MAN_PAGE ${CMAKE_BINARY_DIR}/packaging/tarvela-cli.1.gz)
tarvela_gzip(${CMAKE_SOURCE_DIR}/docs/tarvela-cli.1 ${TARVELA_MAN_PAGE})
tarvela_gzip(${CMAKE_SOURCE_DIR}/docs/tarvela.1 ${CMAKE_BINARY_DIR}/packaging/tarvela.1.gz)
install(FILES ${TARVELA_MAN_PAGE} ${CMAKE_BINARY_DIR}/packaging/tarvela.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The licence, in the machine-readable form Debian reads, and the package's history.
tarvela_gzip(${TARVELA_PACKAGING_DIR}/changelog.Debian ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
install(FILES ${TARVELA_PACKAGING_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${TARVELA_PACKAGING_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tarvela)

install(FILES ${TARVELA_PACKAGING_DIR}/${TARVELA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TARVELA_PACKAGING_DIR}/${TARVELA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: the scalable drawing, and pictures rendered from it at the sizes
# menus and panels ask for.
set(TARVELA_ICON_SVG ${TARVELA_PACKAGING_DIR}/${TARVELA_APP_ID}.svg)
set(TARVELA_ICONS_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${TARVELA_ICON_SVG} DESTINATION ${TARVELA_ICONS_DIR}/scalable/apps)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(TARVELA_ICON_PNGS)
foreach(size 16 22 24 32 48 64 128 256)
  set(png ${CMAKE_BINARY_DIR}/packaging/icons/${size}/${TARVELA_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/icons/${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${TARVELA_ICON_SVG}
    DEPENDS ${TARVELA_ICON_SVG}
    VERBATIM)
  install(FILES ${png} DESTINATION ${TARVELA_ICONS_DIR}/${size}x${size}/apps)
  list(APPEND TARVELA_ICON_PNGS ${png})
endforeach()
add_custom_target(install_files ALL DEPENDS ${TARVELA_GZIPPED} ${TARVELA_ICON_PNGS})

# The Debian package: its dependencies read from the binaries, xdg-utils so
# that pages and help open.
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE TARVELA_DEB_ARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT TARVELA_DEB_ARCH)
  set(TARVELA_DEB_ARCH amd64)
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvela)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_CONTACT "Velmora <tarvela@velmora.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "nutrition calculator for dishes and meals")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tarvela keeps a catalogue of ingredients (fat, water, carbohydrates, protein
and kilocalories per 100 g) and a catalogue of dishes made of them, works out
the nutrients of every line of a dish and the dish's totals, combines
ingredients and dishes into meals by mass, and exports dishes and meals as
web pages. The interface is in Russian.

The package also holds tarvela-cli, which gives the same figures, pages and
catalogue checks on the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://tarvela.velmora.example/")
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${TARVELA_DEB_ARCH})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
# The first Debian revision of the program's version: a package of its own
# history (changelog.Debian), not a native one.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(TARVELA_DEB_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
set(CPACK_DEBIAN_FILE_NAME tarvela_${TARVELA_DEB_VERSION}_${TARVELA_DEB_ARCH}.deb)
include(CPack)
