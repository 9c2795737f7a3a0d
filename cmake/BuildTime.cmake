# What keeps a cold build (CI, a fresh clone) short. Measured on this tree:
# most of a compile is parsing the standard, Qt and GoogleTest headers, and
# a test executable links 0.8 GB of the libraries' debug information.
#
# - Precompiled headers per layer (CMAKE_DISABLE_PRECOMPILE_HEADERS=ON turns
#   them off). A header listed here reaches every file of its target.
# - Test code is compiled with -Og and line tables only; the libraries under
#   test keep the build type's flags, so what the tests exercise is what the
#   package ships. Benchmarks keep -O2 and get line tables only.
# - Links share a pool sized by memory: a test executable's link takes 2.5 to
#   3.5 GB, and too many at once have been killed for lack of memory.
# - Test executables link with lld where it is installed: a third of the CPU
#   time of the default linker on these sizes. The app and the helper keep the
#   default linker.
# - Debug information is split out of the objects (-gsplit-dwarf): each
#   object's .dwo beside it holds it once, and every program links only the
#   line tables, so file and line stay in every frame (gdb and the sanitizers'
#   symbolizer read the .dwo for the rest). Without it each of some thirty
#   programs carried its own gigabyte of the layers' debug information.
# - Programs are linked with their debug sections compressed, and those
#   linked with lld get a gdb index in place of the 0.6 GB of public-name
#   tables split objects carry (lld drops them once it has the index).

set(_vantry_std_headers
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <expected> <filesystem>
  <fstream> <functional> <map> <memory> <mutex> <optional> <set> <string>
  <string_view> <unordered_map> <unordered_set> <utility> <variant> <vector>)

# Plain C++ layers: the standard library and JSON, never Qt.
foreach(_target vantry_core vantry_platform)
  target_precompile_headers(${_target} PRIVATE ${_vantry_std_headers} <nlohmann/json.hpp>)
endforeach()

target_precompile_headers(vantry_services PRIVATE ${_vantry_std_headers}
  <QObject> <QString> <QPointer> <QTimer> <QCoreApplication> <QCoro/QCoroTask>)

target_precompile_headers(vantry_views PRIVATE ${_vantry_std_headers}
  <QWidget> <QPainter> <QVBoxLayout> <QHBoxLayout> <QPointer> <QAbstractButton>
  <QAccessible> <QApplication> <QMenu> <QTimer>)
target_precompile_headers(vantry_gallery_screens REUSE_FROM vantry_views)

find_program(VANTRY_LLD ld.lld)

if(VANTRY_BUILD_TESTS)
  set(_vantry_test_targets vantry_test_support vantry_shell_probe)
  get_property(_vantry_targets DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_target IN LISTS _vantry_targets)
    if(_target MATCHES "^test_")
      list(APPEND _vantry_test_targets ${_target})
    endif()
  endforeach()

  # No Qt here: test files name things `slots` and `signals`, which Qt's
  # headers make keywords.
  target_precompile_headers(vantry_test_support PRIVATE ${_vantry_std_headers} <thread>
    <nlohmann/json.hpp> <gtest/gtest.h>)

  foreach(_target IN LISTS _vantry_test_targets)
    target_compile_options(${_target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-Og -g1>)
    if(_target MATCHES "^test_")
      target_precompile_headers(${_target} REUSE_FROM vantry_test_support)
    endif()
    if(VANTRY_LLD)
      get_target_property(_type ${_target} TYPE)
      if(_type STREQUAL "EXECUTABLE")
        target_link_options(${_target} PRIVATE -fuse-ld=lld -Wl,--gdb-index)
      endif()
    endif()
  endforeach()
endif()

if(TARGET vantry_bench)
  foreach(_target vantry_bench vantry_files_probe vantry_disk_probe vantry_clean_probe vantry_protected_probe
                  vantry_power_probe vantry_overview_probe)
    target_compile_options(${_target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
  endforeach()
endif()

# The gallery and the benches ship nowhere either: lld and its index too.
if(VANTRY_LLD)
  foreach(_target vantry_gallery vantry_bench vantry_files_probe vantry_disk_probe vantry_clean_probe
                  vantry_protected_probe vantry_power_probe vantry_overview_probe)
    if(TARGET ${_target})
      target_link_options(${_target} PRIVATE -fuse-ld=lld -Wl,--gdb-index)
    endif()
  endforeach()
endif()

get_property(_vantry_targets DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
foreach(_target IN LISTS _vantry_targets)
  get_target_property(_type ${_target} TYPE)
  if(_type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
    target_compile_options(${_target} PRIVATE $<$<CONFIG:RelWithDebInfo,Debug>:-gsplit-dwarf>)
  endif()
  if(_type STREQUAL "EXECUTABLE")
    target_link_options(${_target} PRIVATE $<$<CONFIG:RelWithDebInfo,Debug>:-Wl,--compress-debug-sections=zlib>)
  endif()
endforeach()

# One link per 3 GB of memory, at least one (a test link now peaks near 1.7 GB).
cmake_host_system_information(RESULT _vantry_memory_mb QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR _vantry_links "${_vantry_memory_mb} / 3072")
if(_vantry_links LESS 1)
  set(_vantry_links 1)
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS vantry_link=${_vantry_links})
get_property(_vantry_targets DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
foreach(_target IN LISTS _vantry_targets)
  get_target_property(_type ${_target} TYPE)
  if(_type STREQUAL "EXECUTABLE")
    set_property(TARGET ${_target} PROPERTY JOB_POOL_LINK vantry_link)
  endif()
endforeach()
