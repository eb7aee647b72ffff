# How the project's files are installed, the same way for `cmake --install` and for cpack.

find_program(GZIP_PROGRAM gzip REQUIRED)

# A file that the system keeps compressed (a manual page, the changelog), gzipped at build
# time as Debian keeps them: at the highest level, with no name or time in the header, so
# that every build makes the same bytes.
function(install_gzipped source destination)
    get_filename_component(name ${source} NAME)
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/gzipped/${name})
    add_custom_command(OUTPUT ${copy}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${source} ${copy}
        COMMAND ${GZIP_PROGRAM} -9nf ${copy}
        DEPENDS ${source}
        COMMENT "Compressing ${name}"
        VERBATIM)
    add_custom_target(gzipped_${name} ALL DEPENDS ${copy}.gz)
    install(FILES ${copy}.gz DESTINATION ${destination})
endfunction()

# A program in bin/. A stripped install (cpack's, `cmake --install --strip`) also drops the
# compiler's notes, as Debian strips its programs.
function(install_program target)
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    set(path "${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>")
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${path}\"
                            COMMAND_ERROR_IS_FATAL ANY)
        endif()")
endfunction()
