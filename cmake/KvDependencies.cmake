# Every third-party library the client uses, all from Debian's packages.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Boost 1.74 REQUIRED)
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto SSL)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(pugixml REQUIRED)
find_program(THRIFT_COMPILER thrift REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

pkg_check_modules(THRIFT REQUIRED IMPORTED_TARGET thrift)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(LUA51 REQUIRED IMPORTED_TARGET lua5.1)

# What only the tests, the loopback servers and the benchmarks need.
if(KV_TESTS)
  find_package(GTest REQUIRED)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(KV_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
add_library(kickvale_rapidjson INTERFACE)
add_library(kickvale::rapidjson ALIAS kickvale_rapidjson)
target_include_directories(kickvale_rapidjson SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIR})

find_path(B64_INCLUDE_DIR b64/cencode.h REQUIRED)
find_library(B64_LIBRARY b64 REQUIRED)
add_library(kickvale_b64 INTERFACE)
add_library(kickvale::b64 ALIAS kickvale_b64)
target_include_directories(kickvale_b64 SYSTEM INTERFACE ${B64_INCLUDE_DIR})
target_link_libraries(kickvale_b64 INTERFACE ${B64_LIBRARY})

# Thrift's headers need Boost; the library itself links libthrift.
add_library(kickvale_thrift INTERFACE)
add_library(kickvale::thrift ALIAS kickvale_thrift)
target_link_libraries(kickvale_thrift INTERFACE PkgConfig::THRIFT Boost::headers)
