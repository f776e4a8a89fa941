# Bullet, and the one release of it the physics layer is verified against.
#
# Parts of the physics layer repeat Bullet's private order and formulas: the
# order the pair cache keeps its pairs in, how the island manager groups and
# orders bodies, how a compound's broadphase box and its contact margin are
# worked out. Another release may change any of them without a compile
# error, and ragdolls, triggers and recorded games would then quietly behave
# otherwise. So configuring stops unless both pkg-config and Bullet's own
# header name this release.
#
# Depends on: FindPkgConfig (pkg_check_modules).

set(GS_BULLET_VERSION 3.24)
# Where that release comes from, for the message when another one is found.
set(GS_BULLET_PACKAGE "Debian 12: apt-get install libbullet-dev")

# Stops configuring, saying what was found, what is needed and why, unless
# `pkg_version` (pkg-config's) and the BT_BULLET_VERSION of the first
# LinearMath/btScalar.h under `include_dirs` both are GS_BULLET_VERSION.
function(gs_check_bullet_version pkg_version include_dirs)
  string(REPLACE "." ";" parts "${GS_BULLET_VERSION}")
  list(GET parts 0 major)
  list(GET parts 1 minor)
  math(EXPR header_wanted "${major} * 100 + ${minor}")
  string(CONCAT why "the physics layer repeats Bullet's private pair-cache and island order and its box formulas as "
          "Bullet ${GS_BULLET_VERSION} has them, and another release can change how bodies and triggers "
          "behave without any build error. Install Bullet ${GS_BULLET_VERSION} (${GS_BULLET_PACKAGE}), "
          "or check every copied order and formula against the new release and then change "
          "GS_BULLET_VERSION in cmake/bullet_version.cmake")

  if(NOT pkg_version VERSION_EQUAL GS_BULLET_VERSION)
    message(FATAL_ERROR "Bullet ${pkg_version} found (pkg-config bullet); Grave Shift needs Bullet "
                        "${GS_BULLET_VERSION} exactly: " "${why}" ".")
  endif()

  set(header "")
  foreach(dir IN LISTS include_dirs)
    if(EXISTS "${dir}/LinearMath/btScalar.h")
      set(header "${dir}/LinearMath/btScalar.h")
      break()
    endif()
  endforeach()
  if(header STREQUAL "")
    message(FATAL_ERROR "Bullet ${pkg_version} found (pkg-config bullet), but no LinearMath/btScalar.h under its "
                        "include folders (${include_dirs}), so its release cannot be confirmed; Grave Shift "
                        "needs Bullet ${GS_BULLET_VERSION} exactly: " "${why}" ".")
  endif()
  file(STRINGS "${header}" define REGEX "^#define[ \t]+BT_BULLET_VERSION[ \t]+[0-9]+")
  string(REGEX MATCH "[0-9]+$" header_found "${define}")
  if(NOT header_found STREQUAL header_wanted)
    if(header_found STREQUAL "")
      set(header_found "no BT_BULLET_VERSION")
    endif()
    message(FATAL_ERROR "Bullet's header ${header} says ${header_found}, while pkg-config says ${pkg_version}; "
                        "Grave Shift needs Bullet ${GS_BULLET_VERSION} exactly (BT_BULLET_VERSION "
                        "${header_wanted}) in both: " "${why}" ".")
  endif()
endfunction()

# Finds Bullet through pkg-config as the imported target PkgConfig::BULLET,
# and checks that it is the verified release.
macro(gs_find_bullet)
  pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
  gs_check_bullet_version("${BULLET_VERSION}" "${BULLET_INCLUDE_DIRS}")
endmacro()
