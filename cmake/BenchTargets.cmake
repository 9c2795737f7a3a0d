# The benches with their probes, and the fuzzers: built only when asked for.
if(VANTRY_BUILD_BENCH)
  find_package(benchmark QUIET)
  vantry_glob(_bench_sources ${PROJECT_SOURCE_DIR}/bench/*.cpp)
  if(benchmark_FOUND AND _bench_sources)
    add_executable(vantry_bench ${_bench_sources})
    target_link_libraries(vantry_bench PRIVATE vantry_views vantry_daemon benchmark::benchmark)
    # The engines alone, each run by its comparison bench as a process of its
    # own: the file engines (FilesProbe), one whole disk scan (DiskProbe), one
    # process-table scan for the comparison with ps (ProcessProbe), one clean
    # look for the clean bench's time and memory per file (CleanProbe), one
    # protected-folder survey (ProtectedProbe) and one read of the journal's
    # power log (PowerLogProbe).
    foreach(_pair files:FilesProbe disk:DiskProbe process:ProcessProbe clean:CleanProbe protected:ProtectedProbe
            power:PowerLogProbe)
      string(REPLACE ":" ";" _pair ${_pair})
      list(GET _pair 0 _name)
      list(GET _pair 1 _source)
      add_executable(vantry_${_name}_probe ${PROJECT_SOURCE_DIR}/bench/probe/${_source}.cpp)
      target_link_libraries(vantry_${_name}_probe PRIVATE vantry_core_static)
      add_dependencies(vantry_bench vantry_${_name}_probe)
    endforeach()
    # What the comparison benches run each program under: GNU time's figures,
    # the CPU to the microsecond.
    add_executable(vantry_time_probe ${PROJECT_SOURCE_DIR}/bench/probe/TimeProbe.cpp)
    add_dependencies(vantry_bench vantry_time_probe)
    # The tools these probes are set beside load a library or two; an engine
    # needs few more of the layers' many, and each one named is loaded, bound
    # and partly resident before main(). The layers' code is one section a
    # function, so the link can drop what the probe never reaches; lld then
    # names only the libraries the kept code calls (for the process scan,
    # ICU's formatting half and expat go: 8.0 MB to 3.5 MB, and a quarter
    # fewer instructions before main()).
    foreach(_probe vantry_process_probe vantry_files_probe vantry_disk_probe)
      target_link_options(${_probe} PRIVATE "LINKER:--as-needed" "LINKER:--gc-sections")
    endforeach()
    # Nor do they look for libraries beside them, as the shared layers'
    # programs do: a failed open in the build folder for every library
    # they load, before main().
    set_target_properties(vantry_files_probe vantry_disk_probe vantry_process_probe vantry_clean_probe
      vantry_protected_probe vantry_power_probe vantry_time_probe PROPERTIES BUILD_RPATH "")
    # This machine's overview readings through the app's own wiring, printed.
    add_executable(vantry_overview_probe ${PROJECT_SOURCE_DIR}/bench/probe/OverviewProbe.cpp)
    set_target_properties(vantry_overview_probe PROPERTIES AUTOMOC ON)
    target_link_libraries(vantry_overview_probe PRIVATE vantry_views Qt6::Test)
  endif()
  # The floor the resting bench sets the app beside: a window, a few labels,
  # a ticking widget and a status item on Qt Widgets alone, none of our layers.
  add_executable(vantry_bare_window_probe ${PROJECT_SOURCE_DIR}/bench/probe/BareWindowProbe.cpp)
  target_link_libraries(vantry_bare_window_probe PRIVATE Qt6::Widgets)
  set_target_properties(vantry_bare_window_probe PROPERTIES BUILD_RPATH "")
endif()

if(VANTRY_BUILD_FUZZ)
  vantry_glob(_fuzz_sources ${PROJECT_SOURCE_DIR}/fuzz/*.cpp)
  foreach(src IN LISTS _fuzz_sources)
    get_filename_component(name ${src} NAME_WE)
    add_executable(fuzz_${name} ${src})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(fuzz_${name} PRIVATE vantry_core vantry_daemon)
  endforeach()
endif()
