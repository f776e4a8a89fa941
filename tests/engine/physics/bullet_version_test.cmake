# Configuring stops, saying what was found, what is needed and why, unless
# both pkg-config and Bullet's header name the Bullet release the physics
# layer is verified against.
#
# Run by CTest: cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder> -P bullet_version_test.cmake
include("${SOURCE_DIR}/cmake/bullet_version.cmake")

# BT_BULLET_VERSION spells a release without its dot (3.24 is 324).
string(REPLACE "." "" verified_number "${GS_BULLET_VERSION}")
# A release that is not the verified one (Debian 11's).
set(other_version 2.89)
set(other_number 289)

# Runs the check in a cmake process of its own, as a failed check ends it,
# against a header that defines `header_number` ("missing": no header at
# all; "undefined": a header without the definition).
function(expect_check name pkg_version header_number outcome)
  set(dir "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}/include/LinearMath")
  if(header_number STREQUAL "undefined")
    file(WRITE "${dir}/include/LinearMath/btScalar.h" "#ifndef BT_SCALAR_H\n#define BT_SCALAR_H\n#endif\n")
  elseif(NOT header_number STREQUAL "missing")
    file(WRITE "${dir}/include/LinearMath/btScalar.h"
         "#ifndef BT_SCALAR_H\n#define BT_SCALAR_H\n#define BT_BULLET_VERSION ${header_number}\n#endif\n")
  endif()
  file(WRITE "${dir}/case.cmake" "include(\"${SOURCE_DIR}/cmake/bullet_version.cmake\")\n"
                                 "gs_check_bullet_version(\"${pkg_version}\" \"${dir}/other;${dir}/include\")\n")
  execute_process(COMMAND "${CMAKE_COMMAND}" -P "${dir}/case.cmake" RESULT_VARIABLE rc ERROR_VARIABLE err
                  OUTPUT_QUIET)
  # CMake wraps an error's lines; compare the words.
  string(REGEX REPLACE "[ \t\r\n]+" " " err "${err}")
  set(wrong "")
  if(outcome STREQUAL "passes")
    if(NOT rc EQUAL 0)
      set(wrong "should pass, but stopped: ${err}")
    endif()
  elseif(rc EQUAL 0)
    set(wrong "should stop, but passed")
  else()
    foreach(text IN ITEMS "${outcome}" "needs Bullet ${GS_BULLET_VERSION} exactly" "private pair-cache and island order"
                          "cmake/bullet_version.cmake")
      string(FIND "${err}" "${text}" at)
      if(at EQUAL -1)
        string(APPEND wrong "the message lacks \"${text}\"; ")
      endif()
    endforeach()
    if(NOT wrong STREQUAL "")
      string(APPEND wrong "it was: ${err}")
    endif()
  endif()
  if(NOT wrong STREQUAL "")
    # Reported now; the script still ends in failure after the other cases.
    message(SEND_ERROR "${name}: ${wrong}")
  endif()
endfunction()

expect_check(verified_release "${GS_BULLET_VERSION}" ${verified_number} passes)
expect_check(verified_release_with_patch_zero "${GS_BULLET_VERSION}.0" ${verified_number} passes)
expect_check(other_release ${other_version} ${other_number} "Bullet ${other_version} found (pkg-config bullet)")
expect_check(header_of_another_release "${GS_BULLET_VERSION}" ${other_number}
             "says ${other_number}, while pkg-config says ${GS_BULLET_VERSION}")
expect_check(header_without_version "${GS_BULLET_VERSION}" undefined "says no BT_BULLET_VERSION")
expect_check(no_header "${GS_BULLET_VERSION}" missing "no LinearMath/btScalar.h under its include folders")
