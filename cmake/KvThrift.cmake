# kv_thrift_library(NAME DIR idl-folder [INCLUDES idl-folder...] [LINKS target...])
#
# Compiles every .thrift file of DIR with Debian's thrift compiler into one
# static library, kickvale_NAME with the alias kickvale::NAME. The generated
# C++ lands in the build tree only (gen/NAME/), post-processed by tools/idl/thriftgen.py: enumerations get a
# fixed int32_t underlying type and every file gets its constants class.
# Unchanged output is not rewritten, so an IDL edit rebuilds only what it
# really changed. tools/idl/lint_idl.py, when present, checks the IDL first.
function(kv_thrift_library name)
  cmake_parse_arguments(KV "" "DIR" "INCLUDES;LINKS" ${ARGN})
  set(gen_dir ${PROJECT_BINARY_DIR}/gen/${name})
  set(target kickvale_${name})
  file(RELATIVE_PATH own_dir ${PROJECT_SOURCE_DIR} ${KV_DIR})
  kv_include_roots(${name} DIRS ${own_dir})
  file(MAKE_DIRECTORY ${gen_dir})
  file(GLOB idl_files CONFIGURE_DEPENDS ${KV_DIR}/*.thrift)
  if(NOT idl_files)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${KV_PUBLIC_ROOT})
    target_link_libraries(${target} INTERFACE kickvale::thrift ${KV_LINKS})
    kv_target_defaults(${target})
    add_library(kickvale::${name} ALIAS ${target})
    return()
  endif()
  set(all_idl "")
  set(include_args -I ${KV_DIR})
  foreach(inc IN LISTS KV_INCLUDES)
    list(APPEND include_args -I ${inc})
    file(GLOB inc_files CONFIGURE_DEPENDS ${inc}/*.thrift)
    list(APPEND all_idl ${inc_files})
  endforeach()
  list(APPEND all_idl ${idl_files})

  set(lint_deps "")
  set(lint_script ${PROJECT_SOURCE_DIR}/tools/idl/lint_idl.py)
  if(EXISTS ${lint_script})
    set(stamp ${gen_dir}/lint.stamp)
    add_custom_command(
      OUTPUT ${stamp}
      COMMAND ${Python3_EXECUTABLE} ${lint_script} --root ${PROJECT_SOURCE_DIR}/idl ${KV_DIR}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${lint_script} ${all_idl}
      COMMENT "Checking IDL of ${name}"
      VERBATIM)
    set(lint_deps ${stamp})
  endif()

  set(sources "")
  foreach(idl IN LISTS idl_files)
    get_filename_component(base ${idl} NAME_WE)
    set(outs
      ${gen_dir}/${base}_types.h ${gen_dir}/${base}_types.cpp
      ${gen_dir}/${base}_constants.h ${gen_dir}/${base}_constants.cpp)
    # A unit is regenerated when it or a file it includes changes.
    set(deps ${idl})
    file(STRINGS ${idl} include_lines REGEX "^[ \t]*include[ \t]+\"")
    foreach(line IN LISTS include_lines)
      string(REGEX REPLACE "^[ \t]*include[ \t]+\"([^\"]+)\".*$" "\\1" inc_name "${line}")
      foreach(search_dir IN ITEMS ${KV_DIR} ${KV_INCLUDES})
        if(EXISTS ${search_dir}/${inc_name})
          list(APPEND deps ${search_dir}/${inc_name})
          break()
        endif()
      endforeach()
    endforeach()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${idl})
    add_custom_command(
      OUTPUT ${outs}
      COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/idl/thriftgen.py
              --thrift ${THRIFT_COMPILER} --out ${gen_dir} ${include_args} ${idl}
      DEPENDS ${deps} ${PROJECT_SOURCE_DIR}/tools/idl/thriftgen.py
      COMMENT "Generating C++ from ${base}.thrift"
      VERBATIM)
    list(APPEND sources ${gen_dir}/${base}_types.cpp ${gen_dir}/${base}_constants.cpp)
  endforeach()

  # Hand-written code that belongs to the generated layer (the codec).
  file(GLOB_RECURSE own CONFIGURE_DEPENDS ${KV_DIR}/*.cpp)

  add_library(${target} STATIC ${sources} ${own})
  add_library(kickvale::${name} ALIAS ${target})
  kv_target_defaults(${target})
  # The lint runs before anything is generated, without making every unit
  # stale whenever one IDL file changes.
  if(lint_deps)
    add_custom_target(${target}_lint DEPENDS ${lint_deps})
    add_dependencies(${target} ${target}_lint)
  endif()
  target_include_directories(${target}
    PRIVATE ${KV_PRIVATE_ROOT}
    PUBLIC ${gen_dir} ${KV_PUBLIC_ROOT})
  target_link_libraries(${target} PUBLIC kickvale::thrift ${KV_LINKS})
  # Generated code is not ours to warn about.
  set_source_files_properties(${sources} PROPERTIES COMPILE_OPTIONS "-w")
  if(own)
    set(own_options ${KV_WARNINGS})
    if(KV_WERROR)
      list(APPEND own_options -Werror)
    endif()
    set_source_files_properties(${own} PROPERTIES COMPILE_OPTIONS "${own_options}")
  endif()
endfunction()
