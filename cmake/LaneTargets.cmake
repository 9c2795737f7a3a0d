# --- the whole-program lanes (decision 43), run by scripts/test after ctest
# (tests/support/program_lanes.py): every test program whole in shuffled
# order, and whole with this machine's desktop entries, packages, units and
# homes covered by an odd machine's.
if(VANTRY_BUILD_TESTS)
  add_executable(vantry_hermetic_run ${PROJECT_SOURCE_DIR}/tests/support/hermetic/HermeticRun.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/HostCover.cpp ${PROJECT_SOURCE_DIR}/tests/support/FixtureSystem.cpp)
  target_include_directories(vantry_hermetic_run PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # A test that reads dpkg's status of this machine: the lane must fail it, named.
  add_executable(vantry_hermetic_plant ${PROJECT_SOURCE_DIR}/tests/support/hermetic/HermeticPlant.cpp)
  target_link_libraries(vantry_hermetic_plant PRIVATE GTest::gtest_main)
  add_dependencies(vantry_hermetic_plant vantry_hermetic_run)
  add_test(NAME lanes.hermetic.plant
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/support/program_lanes.py
                   --build ${CMAKE_BINARY_DIR} --plant $<TARGET_FILE:vantry_hermetic_plant>)
  set_tests_properties(lanes.hermetic.plant PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
  # The runner's own rules, held to written reports and records.
  add_test(NAME lanes.rules COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/support/test_program_lanes.py)
  # The tests that cannot pass in the lanes, each labelled `live` (the lanes
  # read their reasons from the same table). Included after every program's
  # discovered tests, so the label lands on them.
  set(_live_table ${PROJECT_SOURCE_DIR}/tests/support/live_tests.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_live_table})
  file(STRINGS ${_live_table} _live_lines REGEX "^[^#].*[|]")
  set(_live_labels "")
  foreach(_line IN LISTS _live_lines)
    string(REGEX REPLACE "^ *([^ |]+).*" "\\1" _name "${_line}")
    string(APPEND _live_labels "set_tests_properties([==[${_name}]==] PROPERTIES LABELS live)\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/lanes/live-labels.cmake "${_live_labels}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/lanes/live-labels.cmake)
endif()
