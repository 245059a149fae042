# The Debian package, built by `./dev.sh package` with `cpack -G DEB` in a
# Release tree: everything `cmake --install` puts under /usr.
set(MURAVA_PACKAGE_MAINTAINER "Murava painter developers <murava@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME murava)
set(CPACK_PACKAGE_VERSION ${MURAVA_RELEASE})
set(CPACK_PACKAGE_CONTACT ${MURAVA_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "paint program for ZX Spectrum attribute art")
# Kept within 80 columns by hand: CPack passes the lines on as they are.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Murava painter paints pictures of 32 x 24 cells in the chunky checkerboard\n"
  "mode of the ZX Spectrum, where a fixed checkerboard in every cell mixes ink\n"
  "and paper into one of 72 colours. It draws with a pen, lines, circles and\n"
  "flood fill, shows the picture as flat colours or as the emulated ZX screen,\n"
  "and saves it as an indexed or attribute file, a ZX screen file, a tape that\n"
  "loads and shows itself on a Spectrum, BMP or PNG.\n"
  "murava-convert does the same conversions from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # murava_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${MURAVA_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from what the programs link (dpkg-shlibdeps). Qt loads
# its plugins at run time, which no linker sees: the SVG icon engine and the
# SVG image plugin (libqt6svg6) and the WebP and TIFF image plugins
# (qt6-image-formats-plugins). The xcb platform plugin comes with libqt6gui6
# on Debian 12, which the programs link anyway. tests/package_test.sh asks
# dpkg which package owns each plugin and checks that it is depended on.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
