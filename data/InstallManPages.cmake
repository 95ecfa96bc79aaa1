# Installs the manual pages: the documentation folder they name is made full
# from the prefix of this install (the package's /usr, or --prefix), then each
# page is compressed (-n: the same bytes from one build to the next).
if(IS_ABSOLUTE "${VARNOCK_DOCDIR}")
    set(doc_dir "${VARNOCK_DOCDIR}")
else()
    set(doc_dir "${CMAKE_INSTALL_PREFIX}/${VARNOCK_DOCDIR}")
endif()
# A folder of this install's own: two installs of one build may run at once
# (the package and a plain install).
string(RANDOM LENGTH 12 tag)
set(work "${VARNOCK_MAN_WORK}-${tag}")
file(MAKE_DIRECTORY "${work}")
set(pages)
foreach(page IN LISTS VARNOCK_MAN_PAGES)
    get_filename_component(name "${page}" NAME)
    file(READ "${page}" text)
    string(REPLACE "@VARNOCK_DOC_DIR@" "${doc_dir}" text "${text}")
    file(WRITE "${work}/${name}" "${text}")
    execute_process(COMMAND gzip -9nf "${work}/${name}" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "gzip ${name} failed")
    endif()
    list(APPEND pages "${work}/${name}.gz")
endforeach()
if(IS_ABSOLUTE "${VARNOCK_MANDIR}")
    set(man1 "${VARNOCK_MANDIR}/man1")
else()
    set(man1 "${CMAKE_INSTALL_PREFIX}/${VARNOCK_MANDIR}/man1")
endif()
file(INSTALL ${pages} DESTINATION "${man1}"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(REMOVE_RECURSE "${work}")
