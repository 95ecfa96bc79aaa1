# cmake -DFOLDER=dir [-DEMPTY=ON] -P TempFolder.cmake: with EMPTY, makes the
# folder anew and empty; without, fails naming what was left in it.
if(EMPTY)
    file(REMOVE_RECURSE ${FOLDER})
    file(MAKE_DIRECTORY ${FOLDER})
    return()
endif()
file(GLOB left LIST_DIRECTORIES true ${FOLDER}/* ${FOLDER}/.*)
# Qt makes an empty run-time folder of the session there when the session has
# none (offscreen test runs): it is not the tests'.
foreach(entry IN LISTS left)
    get_filename_component(name ${entry} NAME)
    file(GLOB inside ${entry}/*)
    if(name MATCHES "^runtime-" AND IS_DIRECTORY ${entry} AND NOT inside)
        list(REMOVE_ITEM left ${entry})
    endif()
endforeach()
if(left)
    list(JOIN left "\n  " names)
    message(FATAL_ERROR "the tests left in their temporary folder:\n  ${names}")
endif()
