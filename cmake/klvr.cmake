# Shared build settings of every target.
find_package(PkgConfig REQUIRED)

add_library(klvr_options INTERFACE)
target_compile_options(klvr_options INTERFACE
  -Wall -Wextra -ffp-contract=off -fno-fast-math -fno-strict-aliasing)
if(KLVR_SANITIZE)
  # A float converted to an integer type that cannot hold it is undefined
  # too, but outside the undefined group: it is asked for by name.
  target_compile_options(klvr_options INTERFACE
    -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined,float-cast-overflow)
  target_link_options(klvr_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
  # UBSan's null checks make a function's address no constant expression,
  # so the service tables' compile-time check is left to the other builds.
  target_compile_definitions(klvr_options INTERFACE KLVR_UBSAN=1)
endif()
if(KLVR_TSAN)
  target_compile_options(klvr_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(klvr_options INTERFACE -fsanitize=thread)
endif()

# klvr_library(NAME [DEPS ...] [PKG ...] [EXCLUDE subdir ...]): one static
# library from every source file of a folder (subfolders included, but for
# the EXCLUDE ones, which hold libraries of their own). DEPS are the
# libraries it uses and PKG the pkg-config packages; scripts/check-layers
# holds every include to them.
function(klvr_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PKG;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${ex}/")
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    set(scope PUBLIC)
  else()
    # A subsystem whose units are not built yet: its interface headers only.
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/base)
  target_link_libraries(${name} ${scope} klvr_options ${ARG_DEPS})
  foreach(p ${ARG_PKG})
    if(NOT TARGET PkgConfig::PKG_${p})
      pkg_check_modules(PKG_${p} REQUIRED IMPORTED_TARGET GLOBAL ${p})
    endif()
    target_link_libraries(${name} ${scope} PkgConfig::PKG_${p})
  endforeach()
  # A fifth or so of a source file's compile time goes to the standard
  # headers that nearly every file includes: they come precompiled (C++
  # files only; the few C files compile as they are).
  if(srcs)
    target_precompile_headers(${name} PRIVATE
      "$<$<COMPILE_LANGUAGE:CXX>:<string$<ANGLE-R>>"
      "$<$<COMPILE_LANGUAGE:CXX>:<vector$<ANGLE-R>>"
      "$<$<COMPILE_LANGUAGE:CXX>:<cstring$<ANGLE-R>>"
      "$<$<COMPILE_LANGUAGE:CXX>:<cstdint$<ANGLE-R>>"
      "$<$<COMPILE_LANGUAGE:CXX>:<cstdio$<ANGLE-R>>"
      "$<$<COMPILE_LANGUAGE:CXX>:<cstdlib$<ANGLE-R>>"
      "$<$<COMPILE_LANGUAGE:CXX>:<algorithm$<ANGLE-R>>"
      "$<$<COMPILE_LANGUAGE:CXX>:<functional$<ANGLE-R>>")
  endif()
endfunction()

# klvr_standin(UNIT [DEPS ...] [PKG ...]): the stand-in standins/UNIT.cpp of
# a unit that is not built yet, as an object library standin_UNIT. A
# program that needs the unit links it; its objects always take part in
# the link, whatever the order of the libraries.
function(klvr_standin unit)
  cmake_parse_arguments(ARG "" "" "DEPS;PKG" ${ARGN})
  add_library(standin_${unit} OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/${unit}.cpp)
  target_include_directories(standin_${unit} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/base)
  target_link_libraries(standin_${unit} PUBLIC klvr_options ${ARG_DEPS})
  foreach(p ${ARG_PKG})
    if(NOT TARGET PkgConfig::PKG_${p})
      pkg_check_modules(PKG_${p} REQUIRED IMPORTED_TARGET GLOBAL ${p})
    endif()
    target_link_libraries(standin_${unit} PUBLIC PkgConfig::PKG_${p})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KLVR_STANDINS standin_${unit})
endfunction()

# Test files that compile alone (see klvr_test_suite).
set(KLVR_UNITY_ALONE
  audio/ogg_reader_test.cpp
  desktop/desktop_options_test.cpp
  desktop/guest_end_test.cpp
  desktop/overlays_1280x720_test.cpp
  emu/cpu/control_edges_test.cpp
  emu/cpu/disassembler_test.cpp
  emu/cpu/interpreter_test.cpp
  emu/game/fixture_frame_test.cpp
  emu/game/fixture_game_test.cpp
  emu/hle/library_calls_test.cpp
  emu/hle/packs_test.cpp
  gui/convert_test.cpp
  gui/input_style_test.cpp
  gui/popup_combo_test.cpp
  gui/text_fuzz_test.cpp
  overlays/credits/credits_test.cpp
  overlays/dialogue/dialogue_test.cpp
  overlays/shop/shop_windows_test.cpp
  shell/play/play_hooks_test.cpp
  shell/saves/memory_card_test.cpp
  shell/saves/snapshot_test.cpp
  ui/widgets/confirm_dialog_golden_test.cpp
  ui/widgets/wrap_label_test.cpp
)

# klvr_test_suite(NAME [DEPS ...]): one GoogleTest program from every test
# source of a folder under tests/.
function(klvr_test_suite name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT TARGET GTest::gtest)
    find_package(GTest REQUIRED)
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE klvr_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    KLVR_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KLVR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # The tests' own code needs neither optimisation nor full debug
  # information (line tables keep a failure's file and line): it compiles in
  # about half the time and runs as fast, since the work is in the libraries
  # under test, which keep their flags. GoogleTest and the common standard headers
  # come precompiled.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O0 -g1>)
  # Most of a test file's compile time goes to the project headers it
  # includes: the files of a program compile eight to a unit, which halves
  # the build of the tests. A file whose file-local names clash with
  # another's stands in KLVR_UNITY_ALONE (paths under tests/) and compiles
  # alone.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  foreach(f ${KLVR_UNITY_ALONE})
    if(EXISTS ${CMAKE_SOURCE_DIR}/tests/${f})
      set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/${f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  target_precompile_headers(${name} PRIVATE
    <gtest/gtest.h> <string> <vector> <cstring> <cstdlib> <cstdio> <algorithm> <filesystem> <functional>)
  include(GoogleTest)
  # Each test in a process of its own (label "each") ...
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS each ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
  # ... and the whole program in one process, in an order shuffled by the
  # seed in GTEST_RANDOM_SEED (0 or unset: a new one, printed), which shows
  # tests that depend on what others left behind (label "whole").
  klvr_whole_test(${name} COMMAND ${name} --gtest_shuffle)
endfunction()

# klvr_whole_test(NAME COMMAND ...): a test that runs a whole program (or
# script) in one process, labelled "whole"; a high cost makes ctest start
# these long runs first.
function(klvr_whole_test name)
  cmake_parse_arguments(ARG "" "" "COMMAND" ${ARGN})
  add_test(NAME ${name}.whole COMMAND ${ARG_COMMAND})
  set_tests_properties(${name}.whole PROPERTIES LABELS whole COST 100000
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()
