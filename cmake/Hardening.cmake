# The hardening Debian builds its packages with (dpkg-buildflags, and binding at load), in
# every build type, so that a package made from any build has it: the strong stack
# protector, format strings checked, relocations read-only once bound, all bound at load.
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
add_link_options(LINKER:-z,relro LINKER:-z,now)
# The C library's checked buffer functions work only in optimised code and get in the way of
# a sanitizer's own checks; flags that already choose a level (a packager's) are kept.
if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE|-fsanitize=")
    add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
endif()
