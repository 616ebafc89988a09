# Shared build settings of every target.
find_package(PkgConfig REQUIRED)

add_library(klvr_options INTERFACE)
target_compile_options(klvr_options INTERFACE
  -Wall -Wextra -ffp-contract=off -fno-fast-math -fno-strict-aliasing)
if(KLVR_SANITIZE)
  target_compile_options(klvr_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(klvr_options INTERFACE -fsanitize=address,undefined)
endif()
if(KLVR_TSAN)
  target_compile_options(klvr_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(klvr_options INTERFACE -fsanitize=thread)
endif()

# klvr_library(NAME dir [DEPS ...]): one static library from every source
# file of a folder (subfolders included).
function(klvr_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PKG" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC klvr_options ${ARG_DEPS})
  foreach(p ${ARG_PKG})
    pkg_check_modules(PKG_${p} REQUIRED IMPORTED_TARGET ${p})
    target_link_libraries(${name} PUBLIC PkgConfig::PKG_${p})
  endforeach()
endfunction()

# klvr_test_suite(NAME [DEPS ...]): one GoogleTest program from every test
# source of a folder under tests/.
function(klvr_test_suite name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  find_package(GTest REQUIRED)
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE klvr_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    KLVR_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KLVR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()
