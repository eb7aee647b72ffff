# Run by `cmake --install` once the files are in place: the desktop's file types and its list
# of the applications that open them, refreshed under the prefix, so that worksheets are
# known and open with Orlimo at once. An install staged in DESTDIR (a package's) leaves them:
# they are the installed system's, refreshed there by its package manager.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
    return()
endif()
set(data "${ORLIMO_DATA_DIR}")
if(NOT IS_ABSOLUTE "${data}")
    set(data "${CMAKE_INSTALL_PREFIX}/${data}")
endif()

function(refresh name folder)
    find_program(program ${name} NO_CACHE)
    if(NOT program)
        message(WARNING "No ${name} here: run it on ${data}/${folder} once it is installed.")
        return()
    endif()
    message(STATUS "Refreshing: ${data}/${folder}")
    execute_process(COMMAND "${program}" "${data}/${folder}" RESULT_VARIABLE failed)
    if(failed)
        message(WARNING "${name} ${data}/${folder} failed: ${failed}")
    endif()
endfunction()

refresh(update-mime-database mime)
refresh(update-desktop-database applications)
