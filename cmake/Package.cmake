# `make package`: two Debian packages of the installed files, built by CPack.
#   varnock-cli  the console programs varnock-cli and varnock-pascal, with
#                Qt Core alone: a server that analyses recordings needs no desktop
#   varnock      the window, which depends on varnock-cli of the same version
# Their Depends come from what the programs link (dpkg-shlibdeps); mkvmerge is
# only recommended, since the analysis runs without it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnock)
set(CPACK_PACKAGE_VENDOR Orvane)
set(CPACK_PACKAGE_CONTACT "Orvane <varnock@orvane.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.orvane.org/varnock/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli window)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS mkvtoolnix)
# The files' own rights, not the build user's umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_CLI_PACKAGE_NAME varnock-cli)
set(CPACK_COMPONENT_CLI_DESCRIPTION
    "find and repair timestamp gaps in Matroska videos (console)\n"
    "Varnock reads Matroska files (.mkv, .webm, .mka, .mk3d), reports the gaps in\n"
    "their timeline (jumps in the timestamps that make players hang) and repairs\n"
    "them into a new file, every frame kept. This package holds the console\n"
    "program varnock-cli, for batches and servers (plain or JSON reports), and\n"
    "the Pascal script runner varnock-pascal, which both need Qt Core only.")
string(JOIN "" CPACK_COMPONENT_CLI_DESCRIPTION ${CPACK_COMPONENT_CLI_DESCRIPTION})

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME varnock)
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "varnock-cli (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_WINDOW_DESCRIPTION
    "find and repair timestamp gaps in Matroska videos (desktop)\n"
    "Varnock reads Matroska files (.mkv, .webm, .mka, .mk3d), reports the gaps in\n"
    "their timeline (jumps in the timestamps that make players hang) and repairs\n"
    "them into a new file, every frame kept. This package holds the desktop\n"
    "program varnock: a report with a picture of the timeline, the repair in one\n"
    "click, settings, and Pascal scripts and macros that drive it.")
string(JOIN "" CPACK_COMPONENT_WINDOW_DESCRIPTION ${CPACK_COMPONENT_WINDOW_DESCRIPTION})

# Each package carries the licence and the changelog in its documentation
# folder, as Debian asks; the changelog names the version it describes.
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^varnock \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "debian/changelog begins with '${changelog_head}', "
                        "not with the project's version ${PROJECT_VERSION}")
endif()
set(changelog_gz ${PROJECT_BINARY_DIR}/debian/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/debian
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/debian/changelog > ${changelog_gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog
    VERBATIM)
add_custom_target(varnock-changelog ALL DEPENDS ${changelog_gz})
foreach(component_docdir IN ITEMS "cli;${VARNOCK_CLI_DOCDIR}" "window;${CMAKE_INSTALL_DOCDIR}")
    list(GET component_docdir 0 component)
    list(GET component_docdir 1 docdir)
    install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${changelog_gz}
        DESTINATION ${docdir} COMPONENT ${component})
endforeach()
include(CPack)
