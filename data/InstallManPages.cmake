# Installs a manual page: the documentation folders it names are made full
# from the prefix of this install (the package's /usr, or --prefix), then the
# page is compressed (-n: the same bytes from one build to the next).
function(full_path path out)
    if(IS_ABSOLUTE "${path}")
        set(${out} "${path}" PARENT_SCOPE)
    else()
        set(${out} "${CMAKE_INSTALL_PREFIX}/${path}" PARENT_SCOPE)
    endif()
endfunction()
full_path("${VARNOCK_DOCDIR}" doc_dir)
full_path("${VARNOCK_WINDOW_DOCDIR}" window_doc_dir)
# A folder of this install's own: two installs of one build may run at once
# (the package and a plain install).
string(RANDOM LENGTH 12 tag)
set(work "${VARNOCK_MAN_WORK}-${tag}")
file(MAKE_DIRECTORY "${work}")
set(pages)
foreach(page IN ITEMS ${VARNOCK_MAN_PAGE})
    get_filename_component(name "${page}" NAME)
    file(READ "${page}" text)
    string(REPLACE "@VARNOCK_DOC_DIR@" "${doc_dir}" text "${text}")
    string(REPLACE "@VARNOCK_WINDOW_DOC_DIR@" "${window_doc_dir}" text "${text}")
    file(WRITE "${work}/${name}" "${text}")
    execute_process(COMMAND gzip -9nf "${work}/${name}" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "gzip ${name} failed")
    endif()
    list(APPEND pages "${work}/${name}.gz")
endforeach()
full_path("${VARNOCK_MANDIR}/man1" man1)
file(INSTALL ${pages} DESTINATION "${man1}"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(REMOVE_RECURSE "${work}")
