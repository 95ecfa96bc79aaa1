# `make package`: a Debian package of the installed files, built by CPack.
# Its Depends come from what the programs link (dpkg-shlibdeps: the Qt 6
# libraries, QScintilla, the C++ run time); mkvmerge is only recommended,
# since the analysis runs without it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnock)
set(CPACK_PACKAGE_VENDOR Orvane)
set(CPACK_PACKAGE_CONTACT "Orvane <varnock@orvane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find and repair timestamp gaps in Matroska videos")
set(CPACK_PACKAGE_DESCRIPTION
    "Varnock reads Matroska (.mkv) files, reports the gaps in their timeline\n"
    "(jumps in the timestamps that make players hang) and repairs them with\n"
    "mkvmerge into a new file. It comes as a desktop program, varnock, a console\n"
    "program for batches, varnock-cli, and the Pascal script runner varnock-pascal.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.orvane.org/varnock/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS mkvtoolnix)
include(CPack)
