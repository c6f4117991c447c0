# cpack makes a Debian package of everything cmake --install puts in place.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tarvik developers")
set(CPACK_PACKAGE_CONTACT "Tarvik developers <tarvik-developers@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Build Lewis structures of small molecules and see them in 3-D")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links decide the dependencies (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The extended description; cpack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tarvik teaches chemical bonding. A student builds the Lewis structure of a
small molecule atom by atom: atoms dropped onto each other bond, a right
click makes a bond double or triple, and electrons added or taken away make
ions. Tarvik says when every atom is satisfied, then shows the molecule as a
turning space-filling model at idealised bond angles. Two guided sequences
lead through set molecules with a short lesson for each.")
include(CPack)
