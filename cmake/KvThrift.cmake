# kv_thrift_library(NAME DIR idl-folder [INCLUDES idl-folder...] [LINKS target...]
#                   [CODECS idl-folder... CODEC_HEADER path])
#
# Compiles every .thrift file of DIR with Debian's thrift compiler into one
# static library, kickvale_NAME with the alias kickvale::NAME. The generated
# C++ lands in the build tree only (gen/NAME/), post-processed by
# tools/idl/thriftgen.py: enumerations get a fixed int32_t underlying type
# and every file gets its constants class, the empty ones defined together
# in one unit (NAME_constants.cpp). Every IDL file of the CODECS folders that
# declares a Request or a Response also gets its call-message codecs
# (F_codec.h, F_codec.cpp; CODEC_HEADER declares MessageCodec).
#
# Generated code builds in unity batches: its units share the Thrift
# headers and most of what they instantiate, which a unit per file compiles
# again each time. Unchanged output is not rewritten, so an IDL edit rebuilds
# only the batches it really changed. tools/idl/lint_idl.py, when present,
# checks the IDL first.
set(KV_GENERATED_BATCH_SIZE 16 CACHE STRING "Generated units per unity batch")
# What every generated unit and the hand-written codec include.
set(KV_PCH_THRIFT <thrift/TApplicationException.h> <thrift/TBase.h> <thrift/TToString.h>
  <thrift/Thrift.h> <thrift/protocol/TBinaryProtocol.h> <thrift/protocol/TProtocol.h>
  <thrift/transport/TBufferTransports.h> <thrift/transport/TTransport.h>)

function(kv_thrift_library name)
  cmake_parse_arguments(KV "" "DIR;CODEC_HEADER" "INCLUDES;LINKS;CODECS" ${ARGN})
  set(gen_dir ${PROJECT_BINARY_DIR}/gen/${name})
  set(target kickvale_${name})
  set(thriftgen ${PROJECT_SOURCE_DIR}/tools/idl/thriftgen.py)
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

  # Each IDL file's units side by side, so a batch holds a call's records
  # and its codecs together.
  set(sources "")
  set(empty_constants "")
  foreach(idl IN LISTS idl_files)
    get_filename_component(base ${idl} NAME_WE)
    set(outs ${gen_dir}/${base}_types.h ${gen_dir}/${base}_types.cpp ${gen_dir}/${base}_constants.h)
    file(STRINGS ${idl} const_lines REGEX "^[ \t]*const[ \t]")
    if(const_lines)
      # Thrift's own constants unit, with the values.
      list(APPEND outs ${gen_dir}/${base}_constants.cpp)
    else()
      list(APPEND empty_constants ${idl})
    endif()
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
      COMMAND ${Python3_EXECUTABLE} ${thriftgen}
              --thrift ${THRIFT_COMPILER} --out ${gen_dir} ${include_args} ${idl}
      DEPENDS ${deps} ${thriftgen}
      COMMENT "Generating C++ from ${base}.thrift"
      VERBATIM)
    list(APPEND sources ${gen_dir}/${base}_types.cpp)
    if(const_lines)
      list(APPEND sources ${gen_dir}/${base}_constants.cpp)
    endif()
    if(KV_DIR IN_LIST KV_CODECS)
      kv_thrift_codec(${idl} ${gen_dir} ${KV_CODEC_HEADER} codec_source)
      list(APPEND sources ${codec_source})
    endif()
  endforeach()

  # Codecs of messages that another library's IDL declares (the login and
  # account messages live with the shared records).
  foreach(folder IN LISTS KV_CODECS)
    if(folder STREQUAL KV_DIR)
      continue()
    endif()
    file(GLOB codec_idl CONFIGURE_DEPENDS ${folder}/*.thrift)
    foreach(idl IN LISTS codec_idl)
      kv_thrift_codec(${idl} ${gen_dir} ${KV_CODEC_HEADER} codec_source)
      list(APPEND sources ${codec_source})
    endforeach()
  endforeach()

  if(empty_constants)
    set(unit ${gen_dir}/${name}_constants.cpp)
    add_custom_command(
      OUTPUT ${unit}
      COMMAND ${Python3_EXECUTABLE} ${thriftgen} --constants-unit ${unit} ${empty_constants}
      DEPENDS ${empty_constants} ${thriftgen}
      COMMENT "Generating the constants of ${name}"
      VERBATIM)
    list(APPEND sources ${unit})
  endif()

  set(generated ${target}_generated)
  add_library(${generated} OBJECT ${sources})
  add_library(kickvale::${name}_generated ALIAS ${generated})
  kv_target_defaults(${generated})
  set_target_properties(${generated} PROPERTIES
    UNITY_BUILD ON
    UNITY_BUILD_MODE BATCH
    UNITY_BUILD_BATCH_SIZE ${KV_GENERATED_BATCH_SIZE})
  # Generated code is not ours to warn about. It carries line tables only:
  # sanitizer reports and a debugger still see its lines, and full debug
  # information for code nobody edits costs a good part of its compile time.
  target_compile_options(${generated} PRIVATE -w $<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
  kv_precompile(${generated} ${KV_PCH_THRIFT})
  target_include_directories(${generated} PRIVATE ${gen_dir} ${KV_PRIVATE_ROOT})
  target_link_libraries(${generated} PRIVATE kickvale::thrift ${KV_LINKS})
  # The lint runs before anything is generated, without making every unit
  # stale whenever one IDL file changes.
  if(lint_deps)
    add_custom_target(${target}_lint DEPENDS ${lint_deps})
    add_dependencies(${generated} ${target}_lint)
  endif()

  # Hand-written code that belongs to the generated layer (the codec, the
  # call manifest), with our warnings.
  file(GLOB_RECURSE own CONFIGURE_DEPENDS ${KV_DIR}/*.cpp)
  add_library(${target} STATIC ${own} $<TARGET_OBJECTS:${generated}>)
  add_library(kickvale::${name} ALIAS ${target})
  kv_target_defaults(${target})
  kv_warnings(${target})
  if(own)
    kv_precompile(${target} ${KV_PCH_THRIFT})
  endif()
  target_include_directories(${target} PRIVATE ${KV_PRIVATE_ROOT} PUBLIC ${gen_dir} ${KV_PUBLIC_ROOT})
  target_link_libraries(${target} PUBLIC kickvale::thrift ${KV_LINKS})
endfunction()

# The codecs of one IDL file, when it declares a Request or a Response; the
# generated unit goes to out_var (empty otherwise).
function(kv_thrift_codec idl gen_dir codec_header out_var)
  set(${out_var} "" PARENT_SCOPE)
  file(STRINGS ${idl} message_lines REGEX "^[ \t]*struct[ \t]+(Request|Response)([ \t{].*)?$")
  if(NOT message_lines)
    return()
  endif()
  get_filename_component(base ${idl} NAME_WE)
  set(thriftgen ${PROJECT_SOURCE_DIR}/tools/idl/thriftgen.py)
  add_custom_command(
    OUTPUT ${gen_dir}/${base}_codec.h ${gen_dir}/${base}_codec.cpp
    COMMAND ${Python3_EXECUTABLE} ${thriftgen}
            --codec --codec-header ${codec_header} --out ${gen_dir} ${idl}
    DEPENDS ${idl} ${thriftgen}
    COMMENT "Generating the codecs of ${base}.thrift"
    VERBATIM)
  set(${out_var} ${gen_dir}/${base}_codec.cpp PARENT_SCOPE)
endfunction()
