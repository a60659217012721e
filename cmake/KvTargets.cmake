# Target helpers for every folder. Targets are called kickvale_<name> and used
# through their alias kickvale::<name>, so the project can be added to another
# one (add_subdirectory, FetchContent) without its names meeting the host's.
# Nothing here reads CMAKE_SOURCE_DIR or CMAKE_BINARY_DIR: when embedded those
# are the host's.

# The language level and code model of every target of ours. The standard is
# a usage requirement, so whoever links a library compiles its headers with it.
function(kv_target_defaults target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_compile_features(${target} INTERFACE cxx_std_17)
    return()
  endif()
  target_compile_features(${target} PUBLIC cxx_std_17)
  set_target_properties(${target} PROPERTIES
    CXX_STANDARD_REQUIRED ON
    CXX_EXTENSIONS OFF
    POSITION_INDEPENDENT_CODE ON)
endfunction()

# kv_precompile(TARGET header...)
# Most of a unit's compile time goes to the headers it shares with every
# other unit of its target; they are compiled once per target instead
# (KV_PCH). A precompiled header costs about as much as a few units save, so
# targets of fewer units go without. Headers of ours are given as
# [["folder/Header.h"]]. Call it once the target has its sources.
set(KV_PCH_STANDARD <algorithm> <functional> <map> <memory> <set> <sstream> <string>
  <unordered_map> <vector>)
set(KV_PCH_MIN_UNITS 8)
function(kv_precompile target)
  if(NOT KV_PCH)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.(cpp|cxx)$")
  list(LENGTH sources units)
  get_target_property(unity ${target} UNITY_BUILD)
  if(unity)
    get_target_property(batch ${target} UNITY_BUILD_BATCH_SIZE)
    math(EXPR units "(${units} + ${batch} - 1) / ${batch}")
  endif()
  if(units LESS KV_PCH_MIN_UNITS)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${KV_PCH_STANDARD} ${ARGN})
endfunction()

# Our own code gets the warnings; KV_WERROR makes them errors.
function(kv_warnings target)
  target_compile_options(${target} PRIVATE ${KV_WARNINGS})
  if(KV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# kv_include_roots(NAME DIRS dir... [PRIVATE_HEADERS path...] [FLAT_DIRS dir...]
#                  [ALIASES old=new...])
# Includes name a header by its path from the top folder ("engine/Node.h").
# A layer's users see only the headers of its own folders: links to them are
# staged in include/NAME of the build tree, without the headers listed as
# private (paths from the top folder). The layer itself compiles against all
# of its folders, through include-private/NAME. Sets KV_PUBLIC_ROOT and
# KV_PRIVATE_ROOT in the caller.
# Code outside the tree may still name a header by the path it had before
# its folder was split: each header of a FLAT_DIRS folder is also staged one
# folder up ("core/state/GlobalData.h" as "core/GlobalData.h"), and each
# ALIASES pair stages a header under an old path of its own. Only the public
# root has them; our own code uses the real paths (the include lint holds).
function(kv_include_roots name)
  cmake_parse_arguments(KV "" "" "DIRS;PRIVATE_HEADERS;FLAT_DIRS;ALIASES" ${ARGN})
  set(public_root ${PROJECT_BINARY_DIR}/include/${name})
  set(private_root ${PROJECT_BINARY_DIR}/include-private/${name})
  # Staged afresh, so a removed or renamed header disappears from the roots.
  file(REMOVE_RECURSE ${public_root} ${private_root})
  file(MAKE_DIRECTORY ${public_root} ${private_root})
  foreach(dir IN LISTS KV_DIRS)
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${dir})
      continue()
    endif()
    get_filename_component(parent ${private_root}/${dir} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${private_root}/${dir} SYMBOLIC)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
      ${PROJECT_SOURCE_DIR}/${dir}/*.h)
    foreach(header IN LISTS headers)
      if(header IN_LIST KV_PRIVATE_HEADERS)
        continue()
      endif()
      get_filename_component(parent ${public_root}/${header} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${public_root}/${header} SYMBOLIC)
      if(dir IN_LIST KV_FLAT_DIRS)
        get_filename_component(up ${dir} DIRECTORY)
        get_filename_component(leaf ${header} NAME)
        kv_stage_alias(${public_root} ${up}/${leaf} ${header})
      endif()
    endforeach()
  endforeach()
  foreach(pair IN LISTS KV_ALIASES)
    string(REPLACE "=" ";" pair ${pair})
    list(GET pair 0 old)
    list(GET pair 1 header)
    kv_stage_alias(${public_root} ${old} ${header})
  endforeach()
  foreach(header IN LISTS KV_PRIVATE_HEADERS)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${header})
      message(FATAL_ERROR "kv_include_roots(${name}): no private header ${header}")
    endif()
  endforeach()
  set(KV_PUBLIC_ROOT ${public_root} PARENT_SCOPE)
  set(KV_PRIVATE_ROOT ${private_root} PARENT_SCOPE)
endfunction()

# One extra link in a public root; two headers staged at one path is a fault.
function(kv_stage_alias public_root old header)
  if(EXISTS ${public_root}/${old} OR IS_SYMLINK ${public_root}/${old})
    message(FATAL_ERROR "kv_include_roots: ${old} would name two headers")
  endif()
  get_filename_component(parent ${public_root}/${old} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${public_root}/${old} SYMBOLIC)
endfunction()

# kv_library(NAME DIRS dir... [SKIP_DIRS dir...] [LINKS target...]
#            [PRIVATE_HEADERS path...] [FLAT_DIRS dir...] [ALIASES old=new...]
#            [PRECOMPILE header...])
# One library per layer, made of every .cpp below the given folders, except
# those below SKIP_DIRS (another library builds them). A layer that has no
# sources yet is an interface library, so links to it still work.
function(kv_library name)
  cmake_parse_arguments(KV "" ""
    "DIRS;SKIP_DIRS;LINKS;PRIVATE_HEADERS;FLAT_DIRS;ALIASES;PRECOMPILE" ${ARGN})
  set(sources "")
  set(headers "")
  foreach(dir IN LISTS KV_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
    file(GLOB_RECURSE foundh CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND headers ${foundh})
  endforeach()
  foreach(dir IN LISTS KV_SKIP_DIRS)
    list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${dir}/")
    list(FILTER headers EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${dir}/")
  endforeach()
  kv_include_roots(${name} DIRS ${KV_DIRS} PRIVATE_HEADERS ${KV_PRIVATE_HEADERS}
    FLAT_DIRS ${KV_FLAT_DIRS} ALIASES ${KV_ALIASES})
  set(target kickvale_${name})
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PRIVATE ${KV_PRIVATE_ROOT} PUBLIC ${KV_PUBLIC_ROOT})
    kv_warnings(${target})
    kv_precompile(${target} ${KV_PRECOMPILE})
    if(KV_LINKS)
      target_link_libraries(${target} PUBLIC ${KV_LINKS})
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${KV_PUBLIC_ROOT})
    if(KV_LINKS)
      target_link_libraries(${target} INTERFACE ${KV_LINKS})
    endif()
  endif()
  kv_target_defaults(${target})
  add_library(kickvale::${name} ALIAS ${target})
endfunction()

# kv_test(NAME DIRS dir... LINKS target... [PRECOMPILE header...] [TIMEOUT seconds])
# One GoogleTest executable made of every .cpp below the given test folders.
# Tests may include what they test, so they see the whole tree. TIMEOUT is
# each test's limit (300 s unless told).
function(kv_test name)
  cmake_parse_arguments(KV "" "TIMEOUT" "DIRS;LINKS;PRECOMPILE" ${ARGN})
  if(NOT KV_TIMEOUT)
    set(KV_TIMEOUT 300)
  endif()
  set(sources "")
  foreach(dir IN LISTS KV_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  add_executable(kickvale::${name} ALIAS ${name})
  kv_target_defaults(${name})
  kv_warnings(${name})
  kv_precompile(${name} <gtest/gtest.h> ${KV_PRECOMPILE})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${KV_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Tests find their fixtures and the packaged resources through these.
  target_compile_definitions(${name} PRIVATE
    KV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  # Parameterised cases are named by their row, not by a dump of the value.
  gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${KV_TIMEOUT})
endfunction()

# kv_benchmark(NAME DIRS dir... LINKS target...)
function(kv_benchmark name)
  cmake_parse_arguments(KV "" "" "DIRS;LINKS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS KV_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  add_executable(kickvale::${name} ALIAS ${name})
  kv_target_defaults(${name})
  kv_warnings(${name})
  kv_precompile(${name} <benchmark/benchmark.h>)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${KV_LINKS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
