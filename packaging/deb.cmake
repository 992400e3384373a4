# `make deb`: a Debian package of everything the install rules put in place,
# installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${SUITE_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Loudspeaker suite maintainers <maintainers@users.noreply.c-seed-db19043e.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "loudspeaker design programs for the terminal")
# The long description, one line of the control file per line here.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Four full-screen, keyboard-driven design programs for loudspeaker"
  "engineers, for any modern terminal:"
  " vortamen: woofers in closed, vented and passive-radiator boxes;"
  " selvaran: band-pass woofer boxes;"
  " morvelin: fibre-filled transmission-line woofers;"
  " pellanor: passive two- and three-way crossover networks."
  "Each works on an 80 x 25 text screen of framed windows and menus and draws"
  "its graphs in the terminal (sixel, the kitty graphics protocol, or a text"
  "rendering with braille dots). All quantities are metric.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
