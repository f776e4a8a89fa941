# libFuzzer targets for the files the game reads from content and from its
# data folder: scene and template files, and the navigation-mesh cache.
# Built with clang (the main build uses g++) from the sources of the scene
# loader (all of core) and of the cache reader, seeded from content, and run
# briefly by CTest. The scene target knows the test components of core and
# a component with a field of every kind core decodes.
find_program(GS_CLANGXX NAMES clang++-14 clang++)
if(NOT GS_CLANGXX)
  message(FATAL_ERROR
    "The content fuzz targets need clang with libFuzzer (packages clang and libclang-rt-14-dev, "
    "listed in tools/debian-packages.txt). Run ./test, which installs them, or "
    "apt-get install clang libclang-rt-14-dev.")
endif()

get_target_property(core_sources gs_core SOURCES)
set(library_sources)
foreach(source IN LISTS core_sources)
  list(APPEND library_sources "${PROJECT_SOURCE_DIR}/engine/core/${source}")
endforeach()
list(APPEND library_sources "${PROJECT_SOURCE_DIR}/engine/nav/nav_mesh_build.cpp"
                            "${CMAKE_CURRENT_LIST_DIR}/probe.cpp")

set(fuzz_flags -std=c++20 -gline-tables-only -O1 -fno-omit-frame-pointer -fsanitize=address,undefined
               -fno-sanitize-recover=all "-I${PROJECT_SOURCE_DIR}" "-I${RECAST_INCLUDE_DIR}"
               "-DGS_CONTENT_DIR=\"${GS_CONTENT_DIR}\"")
set(fuzz_object_dir "${CMAKE_CURRENT_BINARY_DIR}/fuzz-objects")
# Compiles one source for the fuzz targets; `coverage` is the libFuzzer
# instrumentation (the targets' own files are built with the full -fsanitize=fuzzer).
function(gs_fuzz_object source coverage out)
  file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
  string(REPLACE "/" "_" stem "${relative}")
  set(object "${fuzz_object_dir}/${stem}.o")
  add_custom_command(
    OUTPUT "${object}"
    COMMAND "${GS_CLANGXX}" ${fuzz_flags} ${coverage} -MD -MF "${object}.d" -c "${source}" -o "${object}"
    DEPENDS "${source}"
    DEPFILE "${object}.d"
    COMMENT "Compiling ${relative} for the content fuzz targets (clang)"
    VERBATIM)
  set(${out} "${object}" PARENT_SCOPE)
endfunction()

set(library_objects)
foreach(source IN LISTS library_sources)
  gs_fuzz_object("${source}" -fsanitize=fuzzer-no-link object)
  list(APPEND library_objects "${object}")
endforeach()

set(fuzz_link_libraries "${DETOUR_LIBRARY}" "${RECAST_LIBRARY}" -pthread)
# gs_fuzz_target(name HARNESS source) links a harness with every library object.
function(gs_fuzz_target name harness)
  gs_fuzz_object("${harness}" -fsanitize=fuzzer harness_object)
  set(fuzzer "${CMAKE_CURRENT_BINARY_DIR}/${name}")
  add_custom_command(
    OUTPUT "${fuzzer}"
    COMMAND "${GS_CLANGXX}" -fsanitize=fuzzer,address,undefined "${harness_object}" ${library_objects}
            ${fuzz_link_libraries} -o "${fuzzer}"
    DEPENDS "${harness_object}" ${library_objects}
    COMMENT "Linking ${name} (clang)"
    VERBATIM)
  set(${name}_path "${fuzzer}" PARENT_SCOPE)
endfunction()

gs_fuzz_target(scene_file_fuzz "${CMAKE_CURRENT_LIST_DIR}/scene_file_fuzz.cpp")
gs_fuzz_target(nav_cache_fuzz "${PROJECT_SOURCE_DIR}/tests/engine/nav/nav_cache_fuzz.cpp")

# Seeds: the scenes and templates of core's tests, a scene with a field of
# every kind, and a few of the game's own files (their components are not
# in the target, but their objects, keys and numbers are read as the game
# reads them); and navigation-mesh caches the build writes.
set(scene_seeds "${CMAKE_CURRENT_BINARY_DIR}/scene-fuzz-seeds")
set(scene_seed_files
  "${CMAKE_CURRENT_LIST_DIR}/content/scenes/First.json" "${CMAKE_CURRENT_LIST_DIR}/content/templates/crate.json"
  "${CMAKE_CURRENT_LIST_DIR}/fuzz_seeds/every_field.json" "${GS_CONTENT_DIR}/templates/first_aid_kit.json"
  "${GS_CONTENT_DIR}/templates/ammo_box.json" "${GS_CONTENT_DIR}/templates/zombie_scream_emitter.json"
  "${GS_CONTENT_DIR}/templates/hands_shell_pistol.json")
set(scene_seed_copies)
foreach(seed IN LISTS scene_seed_files)
  get_filename_component(folder "${seed}" DIRECTORY)
  get_filename_component(folder "${folder}" NAME)
  get_filename_component(name "${seed}" NAME)
  set(copy "${scene_seeds}/${folder}_${name}")
  add_custom_command(OUTPUT "${copy}" COMMAND "${CMAKE_COMMAND}" -E copy "${seed}" "${copy}" DEPENDS "${seed}" VERBATIM)
  list(APPEND scene_seed_copies "${copy}")
endforeach()

add_executable(nav_cache_fuzz_seeds "${PROJECT_SOURCE_DIR}/tests/engine/nav/nav_cache_fuzz_seeds.cpp")
target_link_libraries(nav_cache_fuzz_seeds PRIVATE gs_nav gs_warnings)
target_include_directories(nav_cache_fuzz_seeds PRIVATE "${RECAST_INCLUDE_DIR}")
set(nav_seeds "${CMAKE_CURRENT_BINARY_DIR}/nav-fuzz-seeds")
add_custom_command(
  OUTPUT "${nav_seeds}/floor.bin"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${nav_seeds}"
  COMMAND nav_cache_fuzz_seeds "${nav_seeds}"
  DEPENDS nav_cache_fuzz_seeds
  COMMENT "Writing the navigation-mesh cache fuzz target's seeds"
  VERBATIM)

add_custom_target(gs_content_fuzz ALL
  DEPENDS "${scene_file_fuzz_path}" "${nav_cache_fuzz_path}" ${scene_seed_copies} "${nav_seeds}/floor.bin")

# Each run takes about 15 s: a scene input loads several worlds, a cache
# input only reads bytes.
foreach(target IN ITEMS scene_file_fuzz nav_cache_fuzz)
  if(target STREQUAL "scene_file_fuzz")
    set(seeds "${scene_seeds}")
    set(runs 20000)
  else()
    set(seeds "${nav_seeds}")
    set(runs 400000)
  endif()
  add_test(NAME gs_${target}
    COMMAND "${CMAKE_COMMAND}" "-DFUZZER=${${target}_path}" "-DRUNS=${runs}" "-DSEEDS=${seeds}"
            "-DCONTENT=${CMAKE_CURRENT_LIST_DIR}/content" "-DGAME_TEMPLATES=${GS_CONTENT_DIR}/templates"
            "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/${target}-run" -P "${CMAKE_CURRENT_LIST_DIR}/run_content_fuzz.cmake")
  set_tests_properties(gs_${target} PROPERTIES LABELS "core;fuzz")
endforeach()
