# The Debian package (cpack -G DEB, or scripts/package.sh): what `cmake
# --install` puts under /usr, with the package's dependencies worked out from
# the libraries the installed program links (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorx-control)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # vorx-control_<version>_<architecture>.deb
set(VORX_PACKAGE_MAINTAINER "vorx-control maintainers <maintainers@users.noreply.c-seed-477d299c.example>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VORX_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened when the program first announces itself, so not among the linked libraries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libavahi-client3")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "control program of the VORX 4270/4271 evaluation board")
# The long description, one line of the control file per line here.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "Sets the operating points and the control register of the VORX 4270/4271\n"
       "driver/amplifier evaluation board over its FTDI USB chip, watches the die\n"
       "temperature and the duty-cycle monitors, saves and restores settings, and\n"
       "takes SCPI commands over TCP for lab automation. The udev rule lets the user\n"
       "logged in at the desktop open the board without root.")
include(CPack)
