# Runs the reader's fuzz target for a short, repeatable session: a fresh work
# corpus each time, a fixed seed, bounded runs and time. Called by CTest with
# -DFUZZER=... -DSEEDS=... -DWORK=...
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/artifacts")
execute_process(
  COMMAND "${FUZZER}" -seed=1 -runs=40000 -max_total_time=20 -max_len=4096 -timeout=10
          -rss_limit_mb=2048 -print_final_stats=1 "-artifact_prefix=${WORK}/artifacts/"
          "${WORK}/corpus" "${SEEDS}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the save-record reader's fuzz target failed (${status}); the input is in ${WORK}/artifacts")
endif()
