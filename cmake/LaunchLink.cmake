# Debian builds the system's libraries with -z now: the loader binds every
# symbol they use before main(), each looked up through the loaded libraries
# in the order the program names them. Named first, the C and C++ runtimes and
# the three Qt libraries that define most of what is looked up answer those
# lookups before the others are searched (measured on an empty program linked
# to the app's 63 libraries: 8.6 ms to 7.7 ms from exec to main()). Only what
# the app uses is named (as needed); a sanitizer's runtime must come first, so
# a sanitized build keeps the default order.
if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
  target_link_options(vantry BEFORE PRIVATE -Wl,--push-state,--as-needed -l:libc.so.6 -l:libstdc++.so.6
    $<TARGET_LINKER_FILE:Qt6::Core> $<TARGET_LINKER_FILE:Qt6::Gui> $<TARGET_LINKER_FILE:Qt6::Widgets>
    -Wl,--pop-state)
endif()
