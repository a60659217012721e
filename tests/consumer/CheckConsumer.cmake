# Run by CTest (see CMakeLists.txt): configures and builds the consumer, runs
# it, then checks that headers outside its reach stay so.
set(launcher "")
# As in the project's own build: ccache may cache units that use a
# precompiled header.
set(ENV{CCACHE_SLOPPINESS} pch_defines,time_macros,include_file_mtime,include_file_ctime)
if(KV_LAUNCHER)
  set(launcher -DCMAKE_C_COMPILER_LAUNCHER=${KV_LAUNCHER} -DCMAKE_CXX_COMPILER_LAUNCHER=${KV_LAUNCHER})
endif()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

run("configuring the consumer"
  ${CMAKE_COMMAND} -S ${KV_CONSUMER_SOURCE} -B ${KV_CONSUMER_BUILD} -G ${KV_GENERATOR}
  -DCMAKE_C_COMPILER=${KV_C_COMPILER} -DCMAKE_CXX_COMPILER=${KV_CXX_COMPILER}
  -DKV_CHECKOUT=${KV_CHECKOUT} ${launcher})
run("building the consumer" ${CMAKE_COMMAND} --build ${KV_CONSUMER_BUILD} --target consumer -j 4)
run("running the consumer" ${KV_CONSUMER_BUILD}/consumer)
if(NOT last_output MATCHES "consumer: Avatars 1, Trim ok")
  message(FATAL_ERROR "the consumer printed:\n${last_output}")
endif()

# Each probe includes one header that the consumer must not reach.
foreach(probe IN ITEMS probe_internal_header probe_upper_layer probe_tests)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${KV_CONSUMER_BUILD} --target ${probe}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${probe} compiled: its header is within the consumer's reach")
  endif()
  if(NOT out MATCHES "No such file or directory")
    message(FATAL_ERROR "${probe} failed for another reason:\n${out}")
  endif()
endforeach()
message(STATUS "consumer project: configured, built, ran; probes refused")
