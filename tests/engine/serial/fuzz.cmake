# The reader's libFuzzer target, built with clang (the main build uses g++)
# from the library's own sources, seeded with valid streams of every record,
# and run briefly by CTest.
find_program(GS_CLANGXX NAMES clang++-14 clang++)
if(NOT GS_CLANGXX)
  message(FATAL_ERROR
    "The save-record fuzz target needs clang with libFuzzer (packages clang and libclang-rt-14-dev, "
    "listed in tools/debian-packages.txt). Run ./test, which installs them, or "
    "apt-get install clang libclang-rt-14-dev.")
endif()
execute_process(
  COMMAND "${GS_CLANGXX}" -fsanitize=fuzzer -x c++ - -o /dev/null
  INPUT_FILE "${CMAKE_CURRENT_LIST_DIR}/fuzz_probe.cpp"
  RESULT_VARIABLE probe_status OUTPUT_QUIET ERROR_VARIABLE probe_error)
if(NOT probe_status EQUAL 0)
  message(FATAL_ERROR
    "${GS_CLANGXX} cannot build a libFuzzer target (is libclang-rt-14-dev installed?):\n${probe_error}")
endif()

file(GLOB serial_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/engine/serial/*.cpp")
file(GLOB serial_headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/engine/serial/*.h")
set(fuzz_sources
  ${serial_sources}
  "${CMAKE_CURRENT_LIST_DIR}/game_records.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/nrbf_reader_fuzz.cpp")
set(fuzz_flags -std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined
               -fno-sanitize-recover=all "-I${PROJECT_SOURCE_DIR}")
set(fuzz_objects)
foreach(source IN LISTS fuzz_sources)
  get_filename_component(stem "${source}" NAME_WE)
  set(object "${CMAKE_CURRENT_BINARY_DIR}/fuzz-objects/${stem}.o")
  add_custom_command(
    OUTPUT "${object}"
    COMMAND "${GS_CLANGXX}" ${fuzz_flags} -c "${source}" -o "${object}"
    DEPENDS "${source}" ${serial_headers} "${CMAKE_CURRENT_LIST_DIR}/game_records.h"
    COMMENT "Compiling ${stem}.cpp for the save-record fuzz target (clang)"
    VERBATIM)
  list(APPEND fuzz_objects "${object}")
endforeach()
set(fuzzer "${CMAKE_CURRENT_BINARY_DIR}/nrbf_reader_fuzz")
add_custom_command(
  OUTPUT "${fuzzer}"
  COMMAND "${GS_CLANGXX}" ${fuzz_flags} ${fuzz_objects} -o "${fuzzer}"
  DEPENDS ${fuzz_objects}
  COMMENT "Linking the save-record fuzz target (clang)"
  VERBATIM)

add_executable(nrbf_fuzz_seeds nrbf_fuzz_seeds.cpp game_records.cpp)
target_link_libraries(nrbf_fuzz_seeds PRIVATE gs_serial gs_warnings)
set(seeds "${CMAKE_CURRENT_BINARY_DIR}/fuzz-seeds")
add_custom_command(
  OUTPUT "${seeds}/GameDataFull.dat"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${seeds}"
  COMMAND nrbf_fuzz_seeds "${seeds}"
  DEPENDS nrbf_fuzz_seeds
  COMMENT "Writing the fuzz target's seed streams"
  VERBATIM)
add_custom_target(gs_serial_fuzz ALL DEPENDS "${fuzzer}" "${seeds}/GameDataFull.dat")

add_test(NAME gs_serial_fuzz
  COMMAND "${CMAKE_COMMAND}" "-DFUZZER=${fuzzer}" "-DSEEDS=${seeds}" "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/fuzz-run"
          -P "${CMAKE_CURRENT_LIST_DIR}/run_fuzz.cmake")
