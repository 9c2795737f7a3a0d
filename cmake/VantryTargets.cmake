# Libraries, executables and tests. Each feature folder is picked up by
# convention so that features can grow without touching this file:
#   src/base/*.cpp                -> vantry_base      (plain C++, no Qt; below the platform)
#   src/<feature>/*.cpp           -> vantry_core      (plain C++, no Qt)
#   src/<feature>/services/*.cpp  -> vantry_services  (Qt Core, states and services)
#   src/<feature>/views/*.cpp     -> vantry_views     (Qt Widgets; *.qrc resources too)
#   tests/<feature>/*.cpp         -> test_<feature>   (GoogleTest)

set(VANTRY_SRC ${PROJECT_SOURCE_DIR}/src)

set(VANTRY_FEATURES
  app model removal files system processes monitoring helper clean disk apps leftovers network
  checkup overview docket ui running notch ask ai browsers developer
  devices quicktools tweaks feedback)

function(vantry_glob out)
  file(GLOB _files CONFIGURE_DEPENDS ${ARGN})
  set(${out} ${_files} PARENT_SCOPE)
endfunction()

# A layer's library (shared or static, as cmake/BuildTime.cmake chose),
# which may not have sources of its own yet.
file(WRITE ${CMAKE_BINARY_DIR}/vantry_empty.cpp "// placeholder translation unit\n")
function(vantry_library name)
  set(_sources ${ARGN})
  list(FILTER _sources INCLUDE REGEX "\\.cpp$")
  if(NOT _sources)
    list(APPEND ARGN ${CMAKE_BINARY_DIR}/vantry_empty.cpp)
  endif()
  add_library(${name} ${VANTRY_LAYER_TYPE} ${ARGN})
  # No <name>_EXPORTS define: nothing reads it, and without it a shared and a
  # static build compile every file alike, so one compiler cache serves both.
  set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
endfunction()

# --- generic helpers (Qt-free; linked by everything, the daemon included).
# base/services/ is Qt Core and joins vantry_services below.
vantry_glob(_base_sources ${VANTRY_SRC}/base/*.cpp ${VANTRY_SRC}/base/*.h)
vantry_library(vantry_base ${_base_sources})
target_include_directories(vantry_base PUBLIC ${VANTRY_SRC})
target_link_libraries(vantry_base PUBLIC nlohmann_json::nlohmann_json ICU::uc ICU::i18n)

# --- platform (Qt-free; linked by everything, the daemon included)
vantry_glob(_platform_sources ${VANTRY_SRC}/platform/*.cpp ${VANTRY_SRC}/platform/*.h
                              ${VANTRY_SRC}/platform/linux/*.cpp ${VANTRY_SRC}/platform/linux/*.h)
vantry_library(vantry_platform ${_platform_sources})
target_include_directories(vantry_platform PUBLIC ${VANTRY_SRC})
target_compile_definitions(vantry_platform PRIVATE VANTRY_VERSION="${PROJECT_VERSION}")
target_link_libraries(vantry_platform PUBLIC vantry_base
  spdlog::spdlog nlohmann_json::nlohmann_json PkgConfig::PLIST
  ICU::uc ICU::i18n Threads::Threads PkgConfig::XCB ${CMAKE_DL_LIBS})

# --- the PDF library, the digest library and the archive library, each in a
# module loaded on first use (platform/FormatsModule.h, platform/DigestModule.h,
# platform/ArchiveModule.h): hashing maps libcrypto alone, not poppler. Built
# before anything that links the platform.
add_library(vantry_formats MODULE ${VANTRY_SRC}/platform/module/FormatsModuleLibrary.cpp)
target_include_directories(vantry_formats PRIVATE ${VANTRY_SRC})
target_link_libraries(vantry_formats PRIVATE PkgConfig::POPPLER)
set_target_properties(vantry_formats PROPERTIES CXX_VISIBILITY_PRESET hidden)
add_dependencies(vantry_platform vantry_formats)
add_library(vantry_digest MODULE ${VANTRY_SRC}/platform/module/DigestModuleLibrary.cpp)
target_include_directories(vantry_digest PRIVATE ${VANTRY_SRC})
target_link_libraries(vantry_digest PRIVATE OpenSSL::Crypto)
# It calls no C library function itself, so --as-needed would drop libc,
# which Debian asks every shared library to name (lintian's
# library-not-linked-against-libc).
target_link_options(vantry_digest PRIVATE "LINKER:--push-state,--no-as-needed,-lc,--pop-state")
set_target_properties(vantry_digest PROPERTIES CXX_VISIBILITY_PRESET hidden)
add_dependencies(vantry_platform vantry_digest)
# Archive listings read zip and tar in this process through libarchive, in a
# module of its own: listing an archive maps neither poppler nor libcrypto.
add_library(vantry_archives MODULE ${VANTRY_SRC}/platform/module/ArchiveModuleLibrary.cpp)
target_include_directories(vantry_archives PRIVATE ${VANTRY_SRC})
target_link_libraries(vantry_archives PRIVATE PkgConfig::LIBARCHIVE)
set_target_properties(vantry_archives PROPERTIES CXX_VISIBILITY_PRESET hidden)
add_dependencies(vantry_platform vantry_archives)

# --- privileged rule types and wire protocol (Qt-free; app and daemon)
vantry_glob(_privileged_sources ${VANTRY_SRC}/privileged/*.cpp ${VANTRY_SRC}/privileged/*.h)
vantry_library(vantry_privileged ${_privileged_sources})
target_link_libraries(vantry_privileged PUBLIC vantry_platform)

# --- engines and value records (no Qt: a Qt include here does not compile)
set(_core_sources "")
vantry_glob(_services_sources ${VANTRY_SRC}/base/services/*.cpp ${VANTRY_SRC}/base/services/*.h)
set(_views_sources "")
foreach(feature IN LISTS VANTRY_FEATURES)
  vantry_glob(_c ${VANTRY_SRC}/${feature}/*.cpp ${VANTRY_SRC}/${feature}/*.h)
  list(APPEND _core_sources ${_c})
  vantry_glob(_s ${VANTRY_SRC}/${feature}/services/*.cpp ${VANTRY_SRC}/${feature}/services/*.h)
  list(APPEND _services_sources ${_s})
  vantry_glob(_v ${VANTRY_SRC}/${feature}/views/*.cpp ${VANTRY_SRC}/${feature}/views/*.h
                 ${VANTRY_SRC}/${feature}/views/*.qrc)
  list(FILTER _v EXCLUDE REGEX "/app/views/main\\.cpp$")
  list(APPEND _views_sources ${_v})
endforeach()

# The build's own settings (feedback relay, support address, build number):
# empty unless the build sets them.
set(VANTRY_FEEDBACK_RELAY_URL "" CACHE STRING "Base https address of the feedback relay; empty: sending is not set up")
set(VANTRY_SUPPORT_EMAIL "" CACHE STRING "Support e-mail address shown with feedback; empty: none")
set(VANTRY_BUILD_NUMBER "" CACHE STRING "Build number shown with feedback; empty: unknown")
set(VANTRY_PUBLIC_IP_URL "" CACHE STRING "https address that answers a GET with the caller's address; empty: not set up")
foreach(_setting VANTRY_FEEDBACK_RELAY_URL VANTRY_SUPPORT_EMAIL VANTRY_BUILD_NUMBER VANTRY_PUBLIC_IP_URL)
  string(REPLACE "\\" "\\\\" _escaped "${${_setting}}")
  string(REPLACE "\"" "\\\"" ${_setting} "${_escaped}")
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/cmake/BuildSettings.h.in ${CMAKE_BINARY_DIR}/generated/vantry/BuildSettings.h @ONLY)
vantry_library(vantry_core ${_core_sources})
# Only the file that reads the settings sees them.
set_source_files_properties(${VANTRY_SRC}/feedback/FeedbackRelayEndpoint.cpp
  ${VANTRY_SRC}/quicktools/PublicAddressService.cpp PROPERTIES
  INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/generated SKIP_PRECOMPILE_HEADERS ON)
target_link_libraries(vantry_core PUBLIC vantry_privileged vantry_platform
  SQLite::SQLite3 EXPAT::EXPAT)

# The engines as the package links them, for the programs that measure one
# engine beside another tool (bench/probe). Linked to the shared layers, such
# a program also loads all of libvantry_core.so and the fourteen libraries it
# names, which no user's process of the package does: 5 MB more resident and
# twice the time before main() (the ladder 25.5 MB against 31.6 MB, both
# runs' own work the same). With shared layers, static archives over the very
# same objects stand beside the libraries: nothing compiles twice, and a thin
# archive only names its objects.
function(vantry_static_twin name)
  if(NOT VANTRY_SHARED_LAYERS)
    add_library(${name}_static ALIAS ${name})
    return()
  endif()
  add_library(${name}_static STATIC $<TARGET_OBJECTS:${name}>)
  set_target_properties(${name}_static PROPERTIES LINKER_LANGUAGE CXX)
  get_target_property(_links ${name} LINK_LIBRARIES)
  list(TRANSFORM _links REPLACE "^(vantry_(base|platform|privileged))$" "\\1_static")
  target_link_libraries(${name}_static PUBLIC ${_links})
  get_target_property(_includes ${name} INTERFACE_INCLUDE_DIRECTORIES)
  if(_includes)
    target_include_directories(${name}_static PUBLIC ${_includes})
  endif()
  # The modules the layer loads are built before it: so before its twin.
  get_target_property(_needed ${name} MANUALLY_ADDED_DEPENDENCIES)
  if(_needed)
    add_dependencies(${name}_static ${_needed})
  endif()
endfunction()
foreach(_layer vantry_base vantry_platform vantry_privileged vantry_core)
  vantry_static_twin(${_layer})
endforeach()

# --- Qt stand-ins of platform facilities (trash, workspace, notifications...)
vantry_glob(_platform_qt_sources ${VANTRY_SRC}/platform/qt/*.cpp ${VANTRY_SRC}/platform/qt/*.h)
vantry_library(vantry_platform_qt ${_platform_qt_sources})
set_target_properties(vantry_platform_qt PROPERTIES AUTOMOC ON)
target_link_libraries(vantry_platform_qt PUBLIC vantry_platform
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::DBus Qt6::Network Qt6::Concurrent)
# Image resolutions from the headers, by the libraries Qt's own readers use.
target_link_libraries(vantry_platform_qt PRIVATE PNG::PNG JPEG::JPEG)

vantry_library(vantry_services ${_services_sources})
set_target_properties(vantry_services PROPERTIES AUTOMOC ON)
target_link_libraries(vantry_services PUBLIC vantry_core vantry_platform_qt
  Qt6::Core Qt6::Network Qt6::DBus Qt6::Concurrent QCoro6::Core QCoro6::Network)

vantry_library(vantry_views ${_views_sources})
set_target_properties(vantry_views PROPERTIES AUTOMOC ON AUTORCC ON)
target_link_libraries(vantry_views PUBLIC vantry_services Qt6::Widgets Qt6::Svg)

# --- the app
add_executable(vantry ${VANTRY_SRC}/app/views/main.cpp)
target_link_libraries(vantry PRIVATE vantry_views)

# --- the privileged daemon: links the rule types and the platform only
vantry_glob(_daemon_sources ${VANTRY_SRC}/daemon/*.cpp ${VANTRY_SRC}/daemon/*.h)
list(FILTER _daemon_sources EXCLUDE REGEX "/daemon/main\\.cpp$")
vantry_library(vantry_daemon ${_daemon_sources})
target_link_libraries(vantry_daemon PUBLIC vantry_privileged vantry_platform PRIVATE PkgConfig::SYSTEMD)
add_executable(com.vantry.bellows ${VANTRY_SRC}/daemon/main.cpp)
target_link_libraries(com.vantry.bellows PRIVATE vantry_daemon)

# --- tests
if(VANTRY_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)

  vantry_glob(_support_sources ${PROJECT_SOURCE_DIR}/tests/support/*.cpp ${PROJECT_SOURCE_DIR}/tests/support/*.h)
  # The sentinel homes are a library of their own: they take their files'
  # digests with OpenSSL, which no other program may find mapped at its start.
  set(_sentinel_sources ${_support_sources})
  list(FILTER _sentinel_sources INCLUDE REGEX "/tests/support/(Sentinel[A-Za-z]*|GenHomes)\\.(cpp|h)$")
  list(FILTER _support_sources EXCLUDE REGEX "/tests/support/(Sentinel[A-Za-z]*|GenHomes)\\.(cpp|h)$")
  # Static whatever the layers are: it carries GoogleTest, which Debian ships
  # static only, and a shared copy of it beside each program's own would hold
  # two registries of tests.
  add_library(vantry_test_support STATIC ${_support_sources})
  set_target_properties(vantry_test_support PROPERTIES AUTOMOC ON)
  target_include_directories(vantry_test_support PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  # Properties over generated cases (decision 38): RapidCheck, a static library.
  find_package(rapidcheck CONFIG REQUIRED)
  target_link_libraries(vantry_test_support PUBLIC vantry_views vantry_daemon GTest::gtest GTest::gmock Qt6::Test
    rapidcheck_gtest)
  target_compile_definitions(vantry_test_support PUBLIC
    VANTRY_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    VANTRY_DAEMON_EXECUTABLE="$<TARGET_FILE:com.vantry.bellows>")

  add_library(vantry_test_sentinels STATIC ${_sentinel_sources})
  target_link_libraries(vantry_test_sentinels PUBLIC vantry_test_support PRIVATE OpenSSL::Crypto)

  foreach(feature IN LISTS VANTRY_FEATURES ITEMS shell platform privileged daemon generators)
    vantry_glob(_t ${PROJECT_SOURCE_DIR}/tests/${feature}/*.cpp)
    if(_t)
      add_executable(test_${feature} ${_t})
      set_target_properties(test_${feature} PROPERTIES AUTOMOC ON)
      target_link_libraries(test_${feature} PRIVATE vantry_test_support)
      add_dependencies(test_${feature} com.vantry.bellows)
      # test_ui renders every screen twice, as the words test does: 95-180 s
      # under the sanitizers.
      set(_timeout 120)
      # test_app kills a writer of 4 MiB mid-write 200 times a store:
      # about a minute each on a loaded machine.
      if(feature STREQUAL "ui" OR feature STREQUAL "app")
        set(_timeout 300)
      endif()
      gtest_discover_tests(test_${feature}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${_timeout})
    endif()
  endforeach()
  target_link_libraries(test_removal PRIVATE vantry_test_sentinels)
  # The file walk's tests build small trees with the benches' generator.
  if(TARGET test_files)
    target_include_directories(test_files PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  endif()
  # The include layers of src/ (decision 20): the check over the real tree,
  # and the check's own tests.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME layers COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/layers/check_layers.py)
  add_test(NAME layers.rules
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/layers/test_check_layers.py)
  # Angle includes and macros planted in a copy of the real src/ that the
  # check must refuse.
  add_test(NAME layers.plants
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/layers/test_layers_plants.py)
  # The files of a folder include one another around no ring, a class's
  # members are defined in one source but the declared ones, and the files
  # of a declared class call one another around no ring (read with libclang
  # over this build's compile_commands.json) but the known ones; and the
  # check's own tests.
  add_test(NAME structure COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/structure/check_structure.py
                                  --build ${CMAKE_BINARY_DIR})
  add_test(NAME structure.rules
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/structure/test_check_structure.py)
  # Rings of includes and a one-way split class planted in a copy of the
  # real src/ that the check must name.
  add_test(NAME structure.plants
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/structure/test_structure_plants.py)
  # The split-class rule's own tests.
  add_test(NAME structure.classes.rules
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/structure/test_check_classes.py)
  # The tokens the layers, batches and repeats checks read the code as.
  add_test(NAME layers.tokens
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/tokens/test_cpp_tokens.py)
  # Every symbol name src/ hands to a symbol is in the symbol table, and the
  # check's own tests.
  add_test(NAME symbols COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/symbols/check_symbols.py)
  add_test(NAME symbols.rules
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/symbols/test_check_symbols.py)
  # No block of six or more lines repeated to the letter across src/, and the
  # check's own tests.
  add_test(NAME repeats COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/repeats/check_repeats.py)
  add_test(NAME repeats.rules
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/repeats/test_check_repeats.py)
  # No file of the project's code over 600 lines, and the check's own tests.
  add_test(NAME lengths COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/lengths/check_lengths.py)
  add_test(NAME lengths.rules
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/lengths/test_check_lengths.py)
  # No two files of a test program define one name where a unity batch
  # would put them together, nor two files of one of the product's batches
  # (as this build made them), and the check's own tests.
  add_test(NAME batches COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/batches/check_batches.py
                                --build ${CMAKE_BINARY_DIR})
  add_test(NAME batches.rules
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/batches/test_check_batches.py)
  set_tests_properties(batches.rules PROPERTIES ENVIRONMENT "VANTRY_BATCHES_BUILD=${CMAKE_BINARY_DIR}")
  # Every program src/ runs is in the program table (decision 2), and the
  # check's own tests.
  add_test(NAME programs COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/programs/check_programs.py)
  add_test(NAME programs.rules
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/programs/test_check_programs.py)
  # The idle bench's sampler counts every descendant's CPU once and sees
  # a rise of the resident memory, on a stand-in program.
  add_test(NAME bench-idle.sampler COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/test_idle_sampler.py)
  # The first-frame bench's watcher times a key to a stand-in window's frame.
  add_test(NAME bench-clean.damage-watch
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/test_damage_watch.py)
  # The idle sockets bench's holder holds as many connections as it is asked.
  add_test(NAME bench-idle.socket-holder
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/test_socket_holder.py)
  # What the fixtures leave on this machine: the check scripts/test runs
  # around ctest, proved over a fake root.
  add_test(NAME fixture-leftovers.rules
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/support/test_fixture_leftovers.py)
  # Which test of a program reads this machine (tests/support/suite_host_reads.py,
  # run over a test program under strace), proved over written traces and a
  # planted read.
  add_test(NAME suite.host-reads.rules
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/support/test_suite_host_reads.py)
  # The package tests again while another process holds this machine's dpkg
  # locks (root only, else skipped): their package system is the sandbox's
  # own, so they pass all the same. The holder dies with the lane.
  if(TARGET test_apps AND TARGET test_notch AND TARGET test_disk)
    add_test(NAME hostile.dpkg-locks-held
             COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/support/dpkg_locks_held.py
                     --tests $<TARGET_FILE:test_apps> "PackagedUninstallTest.*:PackagePromptSandboxTest.*"
                     --tests $<TARGET_FILE:test_notch>
                             "LeftoversJourneyTest.*:LeftoversSecondDepartureSandboxTest.*:InstalledListFollowsSandboxTest.*"
                     --tests $<TARGET_FILE:test_disk> "LeftoverReceiptSandboxTest.*")
    set_tests_properties(hostile.dpkg-locks-held PROPERTIES LABELS hostile SKIP_RETURN_CODE 77 TIMEOUT 900 COST 25)
  endif()
  # The same check as a build step that every test program's compile waits
  # for: a clash stops the build with the check's words, before the
  # compiler meets it in a batch. It reads again only the files that changed.
  # The product's batches too: its libraries' compiles wait for it as well.
  vantry_glob(_batched_sources ${PROJECT_SOURCE_DIR}/tests/*/*.cpp ${PROJECT_SOURCE_DIR}/tests/*/*.h)
  list(FILTER _batched_sources EXCLUDE REGEX "/tests/live/")
  file(GLOB_RECURSE _batched_product CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp)
  list(APPEND _batched_sources ${_batched_product})
  set(_batches_reader ${PROJECT_SOURCE_DIR}/tools/batches/check_batches.py
      ${PROJECT_SOURCE_DIR}/tools/batches/declarations.py ${PROJECT_SOURCE_DIR}/tools/batches/product_batches.py
      ${PROJECT_SOURCE_DIR}/tools/tokens/cpp_tokens.py)
  set(_batches_stamp ${CMAKE_BINARY_DIR}/checks/batches.stamp)
  add_custom_command(OUTPUT ${_batches_stamp}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/batches/check_batches.py
            --tests ${PROJECT_SOURCE_DIR}/tests --reads ${CMAKE_BINARY_DIR}/checks/batches-reads.json
            --build ${CMAKE_BINARY_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${_batches_stamp}
    DEPENDS ${_batched_sources} ${_batches_reader}
    COMMENT "Checking that the test programs' and the product's files can share their batches"
    VERBATIM)
  add_custom_target(vantry_batches_check DEPENDS ${_batches_stamp})
  get_property(_batched_targets DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  list(FILTER _batched_targets INCLUDE REGEX "^(test_.*|vantry_test_support)$")
  # The product's batched libraries (as cmake/BuildTime.cmake batches them).
  foreach(_library vantry_base vantry_platform vantry_privileged vantry_core vantry_platform_qt vantry_services
                   vantry_views vantry_daemon)
    if(TARGET ${_library})
      list(APPEND _batched_targets ${_library})
    endif()
  endforeach()
  foreach(_target IN LISTS _batched_targets)
    add_dependencies(${_target} vantry_batches_check)
  endforeach()
  # And the check that the build keeps it so: each test program's compile
  # waits for it.
  add_test(NAME batches.step
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/batches/check_build_step.py
                   --build ${CMAKE_BINARY_DIR} --ninja ${CMAKE_MAKE_PROGRAM} ${_batched_targets})
  set_tests_properties(batches.step PROPERTIES SKIP_RETURN_CODE 77)

  # The live check (decision 29): the real app on Xvfb with openbox and a
  # private session bus, driven through XTest; the app is its own process,
  # so the driver links no part of it.
  pkg_check_modules(XCB_XTEST REQUIRED IMPORTED_TARGET xcb-xtest)
  # The shell's tray tests click the icon a real tray shows through the server.
  if(TARGET test_shell)
    target_link_libraries(test_shell PRIVATE PkgConfig::XCB_XTEST)
  endif()
  vantry_glob(_live_sources ${PROJECT_SOURCE_DIR}/tests/live/*.cpp ${PROJECT_SOURCE_DIR}/tests/live/*.h)
  # The app's system of its own: the machine's places covered by the fixture's.
  set(_host_cover_sources ${PROJECT_SOURCE_DIR}/tests/support/HostCover.cpp
      ${PROJECT_SOURCE_DIR}/tests/support/FixtureSystem.cpp)
  add_executable(vantry_live_check ${_live_sources} ${PROJECT_SOURCE_DIR}/tests/support/PortalStandIn.h
                 ${_host_cover_sources})
  set_target_properties(vantry_live_check PROPERTIES AUTOMOC ON)
  target_include_directories(vantry_live_check PRIVATE ${PROJECT_SOURCE_DIR}/tests ${VANTRY_SRC})
  # The fixture switches every feature flag on: their names, read from the enum's table.
  file(STRINGS ${VANTRY_SRC}/model/FeatureFlag.h _flag_line REGEX "std::array names")
  string(REGEX MATCHALL "\"[A-Za-z]+\"" _flags "${_flag_line}")
  string(REPLACE "\"" "" _flags "${_flags}")
  string(REPLACE ";" "," _flags "${_flags}")
  target_compile_definitions(vantry_live_check PRIVATE VANTRY_LIVE_FEATURE_FLAGS="${_flags}")
  target_link_libraries(vantry_live_check PRIVATE Qt6::Core Qt6::Gui Qt6::DBus Qt6::Network
    PkgConfig::XCB PkgConfig::XCB_XTEST)
  add_dependencies(vantry_live_check vantry)
  # A visit's launcher into a package system of its own (a private mount
  # namespace, as the tests' sandbox makes one), beside the check.
  add_executable(vantry_live_packages ${PROJECT_SOURCE_DIR}/tests/live/packages/LivePackages.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/PrivatePackageSystem.cpp ${PROJECT_SOURCE_DIR}/tests/support/MountSandbox.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/HostCover.cpp)
  target_include_directories(vantry_live_packages PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(vantry_live_packages PRIVATE vantry_platform)
  target_compile_definitions(vantry_live_packages PRIVATE VANTRY_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  add_dependencies(vantry_live_check vantry_live_packages)
  # The sanitizers make the app several times slower: waits scale with it.
  set(_live_slowness 1)
  set(_live_timeout 600)
  if(CMAKE_CXX_FLAGS MATCHES "sanitize=address")
    set(_live_slowness 4)
    set(_live_timeout 1800)
  endif()
  # By hand too: the check's waits default to its own tree's slowness.
  target_compile_definitions(vantry_live_check PRIVATE VANTRY_LIVE_SLOWNESS=${_live_slowness})
  # The base run, and the starts, visits and variants in lanes beside it,
  # each its own display, bus and user; the highest cost, so ctest starts
  # them first. The checks mostly wait on the app (under half a core each).
  set(_live_lanes 6)
  add_test(NAME live COMMAND vantry_live_check --app $<TARGET_FILE:vantry> --out ${CMAKE_BINARY_DIR}/live
                                               --slowness ${_live_slowness} --only base --starts 0)
  set_tests_properties(live PROPERTIES LABELS live TIMEOUT ${_live_timeout} COST 10000)
  math(EXPR _live_last "${_live_lanes} - 1")
  foreach(_lane RANGE ${_live_last})
    add_test(NAME live.lane.${_lane}
             COMMAND vantry_live_check --app $<TARGET_FILE:vantry> --out ${CMAKE_BINARY_DIR}/live/lane-${_lane}
                                       --slowness ${_live_slowness} --lane ${_lane}/${_live_lanes})
    set_tests_properties(live.lane.${_lane} PROPERTIES LABELS live TIMEOUT ${_live_timeout} COST 9000)
  endforeach()
  # The app on Wayland: weston's headless compositor, every page opened
  # through the probe; and the lane failing on a warning planted in the app.
  add_test(NAME live.wayland
           COMMAND vantry_live_check --app $<TARGET_FILE:vantry> --out ${CMAKE_BINARY_DIR}/live/wayland
                                     --slowness ${_live_slowness} --display wayland --starts 10)
  add_test(NAME live.wayland.planted-warning
           COMMAND vantry_live_check --app $<TARGET_FILE:vantry> --out ${CMAKE_BINARY_DIR}/live/wayland-planted
                                     --slowness ${_live_slowness} --display wayland --starts 1 --only starts
                                     --plant-warning yes --expect-failure "warning:QObject::connect: No such")
  # And failing on a graphics driver loaded in the app (the window frame asked
  # for). Not under the sanitizers: that driver's leak at exit is a second
  # failure there.
  if(NOT CMAKE_CXX_FLAGS MATCHES "sanitize=address")
    add_test(NAME live.wayland.planted-driver
             COMMAND vantry_live_check --app $<TARGET_FILE:vantry> --out ${CMAKE_BINARY_DIR}/live/wayland-driver
                                       --slowness ${_live_slowness} --display wayland --starts 1 --only starts
                                       --plant-driver yes --expect-failure "driver:a graphics driver is loaded")
    set_tests_properties(live.wayland.planted-driver PROPERTIES LABELS live TIMEOUT ${_live_timeout} COST 5000)
  endif()
  # The check failing where a visit cannot do its step: a button not there.
  add_test(NAME live.check.absent-button
           COMMAND vantry_live_check --app $<TARGET_FILE:vantry> --out ${CMAKE_BINARY_DIR}/live/absent-button
                                     --slowness ${_live_slowness} --only visit:absent-button
                                     --expect-failure "step:\"No Such Button\"")
  # And on a Qt warning no list names (a layout set twice).
  add_test(NAME live.check.any-warning
           COMMAND vantry_live_check --app $<TARGET_FILE:vantry> --out ${CMAKE_BINARY_DIR}/live/any-warning
                                     --slowness ${_live_slowness} --only visit:window-fits --plant-warning layout
                                     --expect-failure "warning:QLayout: Attempting to add QLayout")
  # A visit run with a fault of the app's own planted (ui/views/LivePlant.h),
  # once for each "<plant>|<kind>:<words>", as live.check.<prefix>-<plant>:
  # it must fail so and only so.
  function(vantry_planted_live_checks prefix visit)
    foreach(_plant IN LISTS ARGN)
      string(FIND "${_plant}" "|" _bar)
      string(SUBSTRING "${_plant}" 0 ${_bar} _name)
      math(EXPR _after "${_bar} + 1")
      string(SUBSTRING "${_plant}" ${_after} -1 _expected)
      add_test(NAME live.check.${prefix}-${_name}
               COMMAND vantry_live_check --app $<TARGET_FILE:vantry> --out ${CMAKE_BINARY_DIR}/live/${prefix}-${_name}
                                         --slowness ${_live_slowness} --only visit:${visit} --plant ${_name}
                                         --expect-failure "${_expected}")
      set_tests_properties(live.check.${prefix}-${_name} PROPERTIES LABELS live TIMEOUT ${_live_timeout} COST 5000)
    endforeach()
  endfunction()
  # The Devices page taken as the base run takes a page: a rescan that does
  # nothing, a volume name cut with no cut declared, a layout warning only
  # X11 prints, a button with no name, a plain label narrower than its text,
  # a view past a viewport whose bar is off.
  vantry_planted_live_checks(devices devices-page
    "dead-rescan|inert:pressing RescanButton \"Rescan devices\" changed nothing"
    "cut-volume-name|fit:Devices ▸ Volumes (light)"
    "x11-layout|warning:QLayout: Attempting to add QLayout \"\" to vantry::DesktopDevicesView"
    "unnamed-button|name:no accessible name on a control a person can press: vantry::KitToolButton"
    "narrow-label|fit:\"Look through /\" is wider than its box"
    "unscrollable-view|fit:\"A view past its viewport\" cannot be scrolled to")
  # The Overview's cards in the dark scheme: the cards' old dark values (a
  # near-white paper under the dark ink), and the disabled text of a menu
  # etched over a light copy.
  vantry_planted_live_checks(dark-cards dark-cards
    "old-card-paper|scheme:no darker than its ink"
    "etched-menu|scheme:is drawn twice")
  set_tests_properties(live.wayland live.wayland.planted-warning live.check.absent-button live.check.any-warning
                       PROPERTIES LABELS live TIMEOUT ${_live_timeout} COST 5000)
  # The window on screens and sizes, and under the window manager's own sizes.
  include(${PROJECT_SOURCE_DIR}/cmake/LiveWindowTargets.cmake)

  # A second process for the single-instance and quit-signal tests of test_app.
  add_executable(vantry_shell_probe ${PROJECT_SOURCE_DIR}/tests/app/probe/ShellProbe.cpp)
  target_link_libraries(vantry_shell_probe PRIVATE vantry_services)
  if(TARGET test_app)
    add_dependencies(test_app vantry_shell_probe vantry)
    target_compile_definitions(test_app PRIVATE VANTRY_SHELL_PROBE="$<TARGET_FILE:vantry_shell_probe>"
                                                VANTRY_APP_PROGRAM="$<TARGET_FILE:vantry>")
  endif()
  # A process killed while it holds Keep Awake, for test_quicktools.
  add_executable(vantry_awake_probe ${PROJECT_SOURCE_DIR}/tests/quicktools/probe/AwakeProbe.cpp)
  target_link_libraries(vantry_awake_probe PRIVATE vantry_services)
  if(TARGET test_quicktools)
    add_dependencies(test_quicktools vantry_awake_probe)
    target_compile_definitions(test_quicktools PRIVATE VANTRY_AWAKE_PROBE="$<TARGET_FILE:vantry_awake_probe>")
  endif()
endif()

include(${PROJECT_SOURCE_DIR}/cmake/BenchTargets.cmake)

# --- the kit gallery: a developer tool (built, never installed) that shows
# every kit piece in light and dark, and renders the registered screens to
# PNG for scripts/screens. test_ui opens it offscreen.
vantry_glob(_gallery_sources ${PROJECT_SOURCE_DIR}/tools/gallery/*.cpp ${PROJECT_SOURCE_DIR}/tools/gallery/*.h)
list(FILTER _gallery_sources EXCLUDE REGEX "/gallery/main\\.cpp$")
vantry_library(vantry_gallery_screens ${_gallery_sources})
set_target_properties(vantry_gallery_screens PROPERTIES AUTOMOC ON)
target_include_directories(vantry_gallery_screens PUBLIC ${PROJECT_SOURCE_DIR}/tools)
# The dock, file manager and shell schemas the system screens compile, as Debian ships none of them,
# and the made-up computer whose apps the app screens show, never the machine's own.
# Of the machine's own data folder, only what drawing needs (icon themes, the
# file-type database, themes, and the settings schemas the system screens'
# gsettings reads), as links in a folder of the gallery's own that its screens
# see after the made-up computer's (tools/gallery/GalleryEnvironment.cpp).
set(_gallery_platform ${CMAKE_BINARY_DIR}/gallery-platform/share)
file(MAKE_DIRECTORY ${_gallery_platform})
foreach(_data IN ITEMS icons mime themes glib-2.0)
  if(IS_DIRECTORY /usr/share/${_data} AND NOT EXISTS ${_gallery_platform}/${_data})
    file(CREATE_LINK /usr/share/${_data} ${_gallery_platform}/${_data} SYMBOLIC)
  endif()
endforeach()
target_compile_definitions(vantry_gallery_screens PRIVATE
  VANTRY_GALLERY_PLATFORM="${_gallery_platform}"
  VANTRY_GALLERY_SCHEMAS="${PROJECT_SOURCE_DIR}/tests/data/tweaks/schemas"
  VANTRY_GALLERY_MACHINE="${PROJECT_SOURCE_DIR}/tests/data/apps/machine"
  VANTRY_GALLERY_CORPUS="${PROJECT_SOURCE_DIR}/packaging/leftover-corpus.json")
target_link_libraries(vantry_gallery_screens PUBLIC vantry_views)
add_executable(vantry_gallery ${PROJECT_SOURCE_DIR}/tools/gallery/main.cpp)
target_link_libraries(vantry_gallery PRIVATE vantry_gallery_screens)
foreach(gallery_test IN ITEMS test_ui test_overview)
  if(TARGET ${gallery_test})
    target_link_libraries(${gallery_test} PRIVATE vantry_gallery_screens)
  endif()
endforeach()

# --- the words users read: every registered screen and every sentence
# catalogue (tests/words/SentenceCatalogues.cpp) is checked for another
# system's words; its ctest names begin with "words.".
if(VANTRY_BUILD_TESTS)
  vantry_glob(_words_tests ${PROJECT_SOURCE_DIR}/tests/words/*.cpp ${PROJECT_SOURCE_DIR}/tests/words/*.h)
  add_executable(test_words ${_words_tests})
  target_link_libraries(test_words PRIVATE vantry_test_support vantry_gallery_screens)
  target_compile_definitions(test_words PRIVATE VANTRY_SOURCE_DIR="${PROJECT_SOURCE_DIR}/src")
  gtest_discover_tests(test_words
    TEST_PREFIX "words."
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endif()

# --- the fit check: every registered screen's texts fit their boxes at the
# window's least width and at 1440 px; its ctest names begin with "fit.".
if(VANTRY_BUILD_TESTS)
  vantry_glob(_fit_tests ${PROJECT_SOURCE_DIR}/tests/fit/*.cpp ${PROJECT_SOURCE_DIR}/tests/fit/*.h)
  add_executable(test_fit ${_fit_tests})
  target_link_libraries(test_fit PRIVATE vantry_test_support vantry_gallery_screens)
  # Each of these renders every screen, some twenty seconds apiece: their
  # cost starts them before the many short tests registered ahead of them.
  gtest_discover_tests(test_fit
    TEST_PREFIX "fit."
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300 COST 20)
  # The hostile host: long-named desktop entries laid over the machine's
  # /usr/share/applications in a private mount namespace, and the fit check
  # run there; no screen draws them.
  add_test(NAME hostile.fit COMMAND test_fit --gtest_also_run_disabled_tests
                                             --gtest_filter=HostileHost.DISABLED_FitCheckOverPlantedEntries)
  set_tests_properties(hostile.fit PROPERTIES LABELS hostile ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 900
                                              COST 45)
  # Every screen reads only the gallery's computer and writes only in the
  # gallery's folder, seen in the gallery's file calls; a planted rule that
  # its own reading breaks fails the check, and the check's rules are held
  # to written traces.
  add_test(NAME gallery.host-reads.rules
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/fit/test_gallery_host_reads.py)
  add_test(NAME gallery.host-reads
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/fit/gallery_host_reads.py
                   --gallery $<TARGET_FILE:vantry_gallery>)
  add_test(NAME gallery.host-reads.plant
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/fit/gallery_host_reads.py
                   --gallery $<TARGET_FILE:vantry_gallery> --plant overview$)
  set_tests_properties(gallery.host-reads.plant PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
  # The whole gallery under strace: minutes, and many more in the sanitizer build.
  # Its cost (about its seconds) starts it among the first on a fresh clone,
  # which has no seconds of ctest's own: registered last, it would start last
  # and end a minute or two after everything else.
  set_tests_properties(gallery.host-reads PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 3600 COST 110)
endif()

# The whole-program lanes, after every program's tests are registered.
include(${PROJECT_SOURCE_DIR}/cmake/LaneTargets.cmake)
