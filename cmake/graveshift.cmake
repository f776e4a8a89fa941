# Build conventions shared by every folder of the game.

set(GS_CONTENT_DIR "${PROJECT_SOURCE_DIR}/content")

# Warnings for our own code only; system headers stay quiet.
add_library(gs_warnings INTERFACE)
# Designated initialisers may leave members at their defaults on purpose.
# GCC 12 reports false -Wrestrict overlaps inside std::string's operator+
# when optimising (GCC bug 105329), so that one check is off.
target_compile_options(gs_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter
                       -Wno-missing-field-initializers -Wno-restrict)

if(GS_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -O1)
  add_link_options(-fsanitize=address,undefined)
endif()

find_package(PkgConfig REQUIRED)
include("${CMAKE_CURRENT_LIST_DIR}/bullet_version.cmake")
find_package(nlohmann_json 3 REQUIRED)
find_package(Threads REQUIRED)

# Adds every direct subfolder that has a CMakeLists.txt, in name order.
function(gs_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}"
       "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}"
       AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Every translation unit of ours reads the scene-data JSON header through
# the component description; parsing it once per target instead of once per
# file cuts about a third of a sanitizer build. (Our sources are all C++.)
function(gs_precompile target)
  target_precompile_headers(${target} PRIVATE <nlohmann/json.hpp> <string> <vector> <memory>
                            <functional> <map> <unordered_map> <algorithm>)
endfunction()

# gs_library(name [COMPONENTS] SOURCES ... [DEPS ...]) — a static library of ours.
# Libraries marked COMPONENTS register component types from static
# initialisers, so whoever links them must take every object file (see
# gs_link_components); the game executable links all of them.
function(gs_library name)
  cmake_parse_arguments(ARG "COMPONENTS" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_COMPONENTS)
    set_property(GLOBAL APPEND PROPERTY GS_COMPONENT_LIBRARIES ${name})
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE gs_warnings)
  target_compile_definitions(${name} PUBLIC GS_CONTENT_DIR="${GS_CONTENT_DIR}")
  gs_precompile(${name})
endfunction()

# Links component libraries whole, so that their self-registrations survive.
# Each archive is taken whole exactly once (a library that another one also
# depends on would otherwise be pulled in twice); the plain names after it
# bring their usage requirements and build order.
function(gs_link_components target)
  set(files)
  foreach(lib IN LISTS ARGN)
    list(APPEND files "$<TARGET_FILE:${lib}>")
  endforeach()
  list(REMOVE_DUPLICATES files)
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive ${files} -Wl,--no-whole-archive ${ARGN})
endfunction()

# gs_test(name SOURCES ... [LIBS ...] [COMPONENTS ...] [LABELS ...] [CONTENT_DIR dir])
# One GoogleTest executable, registered with CTest as one test.
function(gs_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT;CONTENT_DIR" "SOURCES;LIBS;COMPONENTS;LABELS" ${ARGN})
  if(NOT ARG_CONTENT_DIR)
    set(ARG_CONTENT_DIR "${GS_CONTENT_DIR}")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  gs_precompile(${name})
  # Whole archives first: a library also named in LIBS then adds nothing twice.
  if(ARG_COMPONENTS)
    gs_link_components(${name} ${ARG_COMPONENTS})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock gs_warnings)
  target_link_libraries(${name} PRIVATE gs_test_main)
  add_test(NAME ${name} COMMAND ${name})
  set(env "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1"
          "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
          "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp"
          "GS_CONTENT_DIR=${ARG_CONTENT_DIR}")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
  # The shared test main ends with 77 when skips were allowed and some test skipped.
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  if(ARG_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  endif()
endfunction()

# gs_bench(name SOURCES ... [LIBS ...] [COMPONENTS ...]) — a Google Benchmark.
function(gs_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;COMPONENTS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_COMPONENTS)
    gs_link_components(${name} ${ARG_COMPONENTS})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark gs_warnings)
  add_dependencies(benchmarks ${name})
endfunction()
