# What keeps a cold build (CI, a fresh clone) short. Measured on this tree:
# most of a compile is parsing the standard, Qt and GoogleTest headers, and
# a test executable linked 0.8 GB of the libraries' debug information before
# it was split out.
#
# - The product code's files compile eight to a batch (a unity build;
#   VANTRY_UNITY_BUILD=OFF compiles each alone, which also checks that no file
#   leans on a name another file of its batch defines). Measured cold, by
#   turns on the same files under a load of 35 to 45: views 65 % less CPU
#   time, services 46 %, the plain C++ layers about 65 % (4.4 CPU-s a file
#   alone, 1.5 in batches). Files of a batch share their anonymous
#   namespaces: a helper two of them need lives once, in a header, and two
#   different things get two names. The batches check (below) reads the
#   batches this build made and names such a pair before the compiler does. The gallery's screens, a tool, keep a
#   file to a unit: they share too many names.
# - The test programs' files batch the same way, eight to a batch, on the
#   same switch, and a new file regroups every batch after it. So a test
#   file keeps all its code in a namespace named after it, its stem in
#   lowerCamel (OverviewArrangementTest.cpp: `namespace vantry { namespace
#   overviewArrangementTest {`), a `using` too; the program's other files
#   (fakes, fixtures, support) give their helpers names no other file or
#   header of the program defines, since two helpers of one name are a
#   redefinition there, or overloads one of which takes the other's calls
#   without a word. A helper two test files need lives once, in
#   tests/support or the folder's fixture header. The batches check
#   (tools/batches/), a build step every test program's compile waits for
#   and a ctest, reads the sources and fails on a break of either rule,
#   whatever the grouping. Compiled cold (ccache
#   off), tests/disk's 81 files took 692 CPU-s alone (load 28) and 263 in 11
#   batches (load 38), tests/apps's 64 took 399 and 157: 62 % less. A touched
#   test file rebuilds its batch: 23 to 26 s (load 50 and 3).
# - Precompiled headers per layer (CMAKE_DISABLE_PRECOMPILE_HEADERS=ON turns
#   them off). A header listed here reaches every file of its target.
# - Test code is compiled with -Og and line tables only; the libraries under
#   test keep the build type's flags, so what the tests exercise is what the
#   package ships. Benchmarks keep -O2 and get line tables only.
# - The product code links as one shared library per layer
#   (VANTRY_SHARED_LAYERS, on by default): each layer's code, debug
#   information and, under the sanitizers, their records and relocations are
#   stored once, in its library, not in each of some thirty programs. A
#   program finds the libraries of its build tree through its RUNPATH, an
#   installed one those in lib/vantry beside it through $ORIGIN. A program is
#   not linked again when only a library it links changed, so touching a view
#   relinks its library alone. scripts/package turns it off: the package
#   ships the app and its helper linked static, as before.
# - Links share a pool sized by memory: linked static, a test executable's
#   link peaked near 1 GB (2.5 to 3.5 GB before the split), and too many at
#   once have been killed for lack of memory; linked shared, 0.12 GB.
# - Test executables link with lld where it is installed: a third of the CPU
#   time of the default linker on these sizes. The app and the helper keep the
#   default linker.
# - Debug information is stored once, in the objects, and every program links
#   only what a backtrace needs, compressed (-gz): without it each of some
#   thirty programs carried its own gigabyte of the layers' debug information.
#   Without sanitizers it is split out (-gsplit-dwarf): each object's .dwo
#   beside it holds it once and a program links the line tables and a
#   skeleton; gdb reads the .dwo for the rest. GCC's sanitizers symbolize
#   with libbacktrace, which reads no .dwo: there the objects keep line
#   tables only (-g1), which is all a report shows. tests/debuginfo checks
#   that every frame of ours keeps its file and line in both.

option(VANTRY_SHARED_LAYERS "Link the product code as one shared library per layer (off: static, as the package)" ON)
if(VANTRY_SHARED_LAYERS)
  set(VANTRY_LAYER_TYPE SHARED)
  # Read when each target is made: set before cmake/VantryTargets.cmake.
  set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
  # A program copied out with the libraries beside it (the live check runs
  # such a copy as a user the build tree may be closed to) finds them there.
  list(APPEND CMAKE_BUILD_RPATH "$ORIGIN")
else()
  set(VANTRY_LAYER_TYPE STATIC)
endif()

option(VANTRY_UNITY_BUILD "Compile the product and test files in batches of eight (off: each file alone)" ON)

# The rest tunes the targets once CMakeLists.txt has made them all.
function(vantry_tune_targets)
  # The product code's files compile eight to a batch, in folder order: a
  # file's own headers and the code instantiated from the standard library,
  # fmt, JSON and Qt are parsed and generated once per batch, not per file.
  # Eight keeps a touched view's rebuild to one batch of views.
  set(_vantry_unity_targets vantry_base vantry_platform vantry_privileged vantry_core vantry_platform_qt
      vantry_services vantry_views vantry_daemon)
  set_target_properties(${_vantry_unity_targets} PROPERTIES
    UNITY_BUILD ${VANTRY_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE 8)
  if(VANTRY_UNITY_BUILD)
    # A batch includes its files, so GCC takes each for a header and warns of
    # every coroutine frame that holds a type of the file's own.
    foreach(_target IN LISTS _vantry_unity_targets)
      target_compile_options(${_target} PRIVATE -Wno-subobject-linkage)
    endforeach()
  endif()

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

  if(VANTRY_BUILD_TESTS)
    set(_vantry_test_targets vantry_test_support vantry_shell_probe)
    get_property(_vantry_targets DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_target IN LISTS _vantry_targets)
      if(_target MATCHES "^test_")
        list(APPEND _vantry_test_targets ${_target})
      endif()
    endforeach()

    # Qt too: most test files reach it through the views and services they
    # test (16 files of tests/disk: 22 % less CPU time). Qt makes `slots`,
    # `signals` and `emit` keywords, so no test names a thing so.
    target_precompile_headers(vantry_test_support PRIVATE ${_vantry_std_headers} <thread>
      <nlohmann/json.hpp> <gtest/gtest.h> <QObject> <QString> <QPointer> <QTimer> <QCoreApplication>
      <QApplication> <QWidget> <QVBoxLayout> <QAbstractButton> <QAccessible> <QMenu> <QTest>
      <QSignalSpy> <QCoro/QCoroTask>)

    # Test files batch as the product's do, eight to a batch: a touched test
    # recompiles its batch alone.
    set_target_properties(${_vantry_test_targets} PROPERTIES
      UNITY_BUILD ${VANTRY_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE 8)

    find_program(VANTRY_LLD ld.lld)
    foreach(_target IN LISTS _vantry_test_targets)
      target_compile_options(${_target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-Og -g1>)
      if(VANTRY_UNITY_BUILD)
        target_compile_options(${_target} PRIVATE -Wno-subobject-linkage)
      endif()
      if(_target MATCHES "^test_")
        target_precompile_headers(${_target} REUSE_FROM vantry_test_support)
      endif()
      if(VANTRY_LLD)
        get_target_property(_type ${_target} TYPE)
        if(_type STREQUAL "EXECUTABLE")
          target_link_options(${_target} PRIVATE -fuse-ld=lld)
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

  # The gallery, the benches and the layers' shared libraries ship nowhere
  # either (the package links the layers static): lld links them too. But
  # sanitized, a third of a library is relocations and the sanitizers'
  # records, and lld 14 cannot pack its relative relocations: the default
  # linker does (libvantry_platform.so 26 MB to 19 MB, its link 0.4 s to 1.3 s).
  find_program(VANTRY_LLD ld.lld)
  if(VANTRY_LLD)
    foreach(_target vantry_gallery vantry_bench vantry_files_probe vantry_disk_probe vantry_clean_probe
                    vantry_protected_probe vantry_power_probe vantry_overview_probe vantry_process_probe)
      if(TARGET ${_target})
        target_link_options(${_target} PRIVATE -fuse-ld=lld)
      endif()
    endforeach()
  endif()
  get_property(_vantry_targets DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_target IN LISTS _vantry_targets)
    get_target_property(_type ${_target} TYPE)
    if(NOT _type STREQUAL "SHARED_LIBRARY")
      continue()
    endif()
    if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
      target_link_options(${_target} PRIVATE -Wl,-z,pack-relative-relocs)
    elseif(VANTRY_LLD)
      target_link_options(${_target} PRIVATE -fuse-ld=lld)
    endif()
    # A layer's calls to its own functions are bound when it is linked, not
    # looked up through every loaded library before main(): nothing of ours
    # is meant to be replaced from outside. Functions only, so an inline
    # variable or a header's static still has one copy in the process.
    target_link_options(${_target} PRIVATE -Wl,-Bsymbolic-functions)
  endforeach()

  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
    set(VANTRY_SANITIZED ON)
    set(_vantry_debug_compile -g1 -gz)
    set(_vantry_name_index_script "")
    set(_vantry_debug_link "")
  else()
    set(VANTRY_SANITIZED OFF)
    # -gz compresses the .dwo files and what stays in the objects (line
    # tables and GCC's name index): together a third of their size.
    set(_vantry_debug_compile -gsplit-dwarf -gz)
    set(_vantry_name_index_script ${PROJECT_SOURCE_DIR}/cmake/DropNameIndex.ld)
    set(_vantry_debug_link -Wl,-T,${_vantry_name_index_script})
  endif()

  # The check of the above: a child built with the product's flags crashes, and
  # its gdb backtrace (and, sanitized, its sanitizer report) must name a file
  # and line in every frame of ours.
  if(VANTRY_BUILD_TESTS AND CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Debug)$")
    add_executable(vantry_crash_probe ${PROJECT_SOURCE_DIR}/tests/debuginfo/probe/CrashProbe.cpp)
    target_link_libraries(vantry_crash_probe PRIVATE vantry_platform)
    set(_vantry_check_frames ${PROJECT_SOURCE_DIR}/tests/debuginfo/check_frames.py)
    add_test(NAME debuginfo.rules COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/debuginfo/test_check_frames.py)
    add_test(NAME debuginfo.backtrace
             COMMAND ${Python3_EXECUTABLE} ${_vantry_check_frames} gdb $<TARGET_FILE:vantry_crash_probe> ${PROJECT_SOURCE_DIR})
    set_tests_properties(debuginfo.backtrace PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
    if(VANTRY_SANITIZED)
      add_test(NAME debuginfo.sanitizer-report
               COMMAND ${Python3_EXECUTABLE} ${_vantry_check_frames} sanitizer $<TARGET_FILE:vantry_crash_probe> ${PROJECT_SOURCE_DIR})
      set_tests_properties(debuginfo.sanitizer-report PROPERTIES TIMEOUT 120)
    endif()
  endif()

  get_property(_vantry_targets DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_target IN LISTS _vantry_targets)
    get_target_property(_type ${_target} TYPE)
    if(_type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      target_compile_options(${_target} PRIVATE $<$<CONFIG:RelWithDebInfo,Debug>:${_vantry_debug_compile}>)
    endif()
    if(_type MATCHES "^(SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
      target_link_options(${_target} PRIVATE $<$<CONFIG:RelWithDebInfo,Debug>:-gz ${_vantry_debug_link}>)
      if(_vantry_name_index_script)
        set_property(TARGET ${_target} APPEND PROPERTY LINK_DEPENDS ${_vantry_name_index_script})
      endif()
    endif()
  endforeach()

  # Links share a pool by memory, at least one. Static, a program links the
  # whole product code: one link per 2 GB, twice the peak of a test link.
  # Shared, the largest link is a layer's library (libvantry_views.so, 0.3 GB;
  # a test program 0.12 GB): one per GB.
  cmake_host_system_information(RESULT _vantry_memory_mb QUERY TOTAL_PHYSICAL_MEMORY)
  if(VANTRY_SHARED_LAYERS)
    math(EXPR _vantry_links "${_vantry_memory_mb} / 1024")
  else()
    math(EXPR _vantry_links "${_vantry_memory_mb} / 2048")
  endif()
  if(_vantry_links LESS 1)
    set(_vantry_links 1)
  endif()
  set_property(GLOBAL APPEND PROPERTY JOB_POOLS vantry_link=${_vantry_links})
  get_property(_vantry_targets DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_target IN LISTS _vantry_targets)
    get_target_property(_type ${_target} TYPE)
    if(_type MATCHES "^(EXECUTABLE|SHARED_LIBRARY)$")
      set_property(TARGET ${_target} PROPERTY JOB_POOL_LINK vantry_link)
    endif()
  endforeach()
endfunction()
