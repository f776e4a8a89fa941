# Runs one content fuzz target for a short, repeatable session: a fresh work
# folder each time, a fixed seed, bounded runs and time. The target sees a
# content folder of links (core's test content, with the game's templates
# beside core's) whose templates/ it may add its input to, and a data folder
# of its own. Called by CTest with -DFUZZER=... -DSEEDS=... -DCONTENT=...
# -DGAME_TEMPLATES=... -DWORK=...
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/artifacts" "${WORK}/data" "${WORK}/content/templates")
file(GLOB entries RELATIVE "${CONTENT}" "${CONTENT}/*")
foreach(entry IN LISTS entries)
  if(NOT entry STREQUAL "templates")
    file(CREATE_LINK "${CONTENT}/${entry}" "${WORK}/content/${entry}" SYMBOLIC)
  endif()
endforeach()
foreach(folder IN ITEMS "${GAME_TEMPLATES}" "${CONTENT}/templates")
  file(GLOB templates RELATIVE "${folder}" "${folder}/*.json")
  foreach(template IN LISTS templates)
    file(CREATE_LINK "${folder}/${template}" "${WORK}/content/templates/${template}" SYMBOLIC)
  endforeach()
endforeach()

execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env "GS_CONTENT_DIR=${WORK}/content" "XDG_DATA_HOME=${WORK}/data"
          "${FUZZER}" -seed=1 -runs=${RUNS} -max_total_time=20 -max_len=16384 -timeout=10
          -rss_limit_mb=2048 -print_final_stats=1 "-artifact_prefix=${WORK}/artifacts/"
          "${WORK}/corpus" "${SEEDS}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  get_filename_component(name "${FUZZER}" NAME)
  message(FATAL_ERROR "${name} failed (${status}); the input is in ${WORK}/artifacts")
endif()
