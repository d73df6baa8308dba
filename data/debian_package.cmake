# The Debian package CPack makes of the installed files: its control fields,
# the changelog Debian wants in a native package (written here, from the
# maintainer the packager names) and the copyright file.  The binary is
# stripped; its dependencies come from its shared libraries.

# Whoever builds and publishes the package is its maintainer.  The default
# names no one: a role, at an address under the reserved ".invalid" domain,
# which no mail can reach and which says so.
set(GOURDLIGHT_PACKAGE_MAINTAINER "Gourdlight maintainers <maintainers@gourdlight.invalid>"
    CACHE STRING "The Debian package's Maintainer field: NAME <ADDRESS>")

# A native package's changelog, dated by the release, not by the build, so
# that two builds of one version give the same bytes.
set(changelog_date "Sun, 03 Jan 2027 00:00:00 +0000")
configure_file(changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND sh -c "gzip -9nc \"$1\" >\"$2\"" gzip ${CMAKE_CURRENT_BINARY_DIR}/changelog ${changelog}
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog
  COMMENT "Compressing the changelog" VERBATIM)
add_custom_target(gourdlight_package_docs ALL DEPENDS ${changelog} ${man_page})
install(FILES copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gourdlight)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Halloween screen saver")
# Debian shows the long description as it stands, so its lines are kept
# within 80 columns here.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Jack-o-lanterns and pumpkins hop in from the left and bounce along the\n"
       "floor, witches on broomsticks fly in from the right, and a white harvest\n"
       "moon may hang in the sky.\n"
       "\n"
       "It runs by itself (gourdlight /s, for xss-lock or xautolock), as the\n"
       "saver module of xsecurelock, or as one of XScreenSaver's programs, set\n"
       "up in XScreenSaver's settings. Its own settings dialog (gourdlight /c)\n"
       "sets the numbers of figures, their bounce, the moon and a password.")
set(CPACK_PACKAGE_CONTACT "${GOURDLIGHT_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The dialogs' face is found through fontconfig, not linked; SDL2_ttf and
# fontconfig themselves are opened when the first face is needed, so no
# shared-library dependency names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, libsdl2-ttf-2.0-0, libfontconfig1")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver, xsecurelock, xss-lock")
include(CPack)
