# The app stays in memory all day, and every page of its code it ever touched
# stays resident: the kernel maps 64 KiB around each fault. The code a launch
# and an idle run use (tools/layout/record-order) is laid out first and
# together, so what it never runs stays on disk.
#
# - Each function in a section of its own, so the link can place it alone
#   (the release build of the libraries the app links; tests and benchmarks
#   keep their flags).
# - The app links with lld, which orders sections by the recorded symbols;
#   a name the file no longer matches is skipped, so a stale list only costs
#   memory.
# - Once the launch has settled the app gives back the pages only the launch
#   used (platform/LaunchPages.h); the code it runs from then on
#   (tools/layout/rest-order.txt) goes first, so it fills as few pages as it
#   can, then the rest of the launch's (a name listed twice keeps its first
#   place).

set(_vantry_app_code vantry_base vantry_platform vantry_privileged vantry_core vantry_platform_qt
                     vantry_services vantry_views vantry vantry_gallery_screens)
foreach(_target IN LISTS _vantry_app_code)
  target_compile_options(${_target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-ffunction-sections>)
endforeach()

# What links the app's code: the app, and with shared layers
# (cmake/BuildTime.cmake) their libraries too.
set(_vantry_linked_code vantry)
if(VANTRY_SHARED_LAYERS)
  list(APPEND _vantry_linked_code vantry_base vantry_platform vantry_privileged vantry_core vantry_platform_qt
                                  vantry_services vantry_views)
endif()

find_program(VANTRY_LLD ld.lld)
set(_vantry_order_lists ${PROJECT_SOURCE_DIR}/tools/layout/rest-order.txt
                        ${PROJECT_SOURCE_DIR}/tools/layout/startup-order.txt)
set(VANTRY_CODE_ORDER ${CMAKE_BINARY_DIR}/code-order.txt)
set(_vantry_order "")
foreach(_list IN LISTS _vantry_order_lists)
  if(EXISTS ${_list})
    file(READ ${_list} _names)
    string(APPEND _vantry_order "${_names}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_list})
  endif()
endforeach()
if(VANTRY_LLD AND NOT _vantry_order STREQUAL "")
  file(CONFIGURE OUTPUT ${VANTRY_CODE_ORDER} CONTENT "${_vantry_order}" @ONLY)
  # With shared layers (cmake/BuildTime.cmake) the app's code is in their
  # libraries: each is laid out by the same list.
  foreach(_target IN LISTS _vantry_linked_code)
    target_link_options(${_target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-fuse-ld=lld
      -Wl,--symbol-ordering-file=${VANTRY_CODE_ORDER} -Wl,--no-warn-symbol-ordering>)
    set_property(TARGET ${_target} APPEND PROPERTY LINK_DEPENDS ${VANTRY_CODE_ORDER})
  endforeach()
endif()

# Bound lazily, each first call of a function of another library (Qt, or a
# layer's into another) looks its name up through every loaded library's
# symbol tables, and those pages of each stay resident: at rest such first
# calls come for an hour. Bound when loaded, as Debian builds Qt, the lookups
# all happen in the launch, whose pages go back once it settles.
foreach(_target IN LISTS _vantry_linked_code)
  target_link_options(${_target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-Wl,-z,now>)
endforeach()
