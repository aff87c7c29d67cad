# Helpers shared by every folder's CMakeLists.txt.

# tarn_add_test(NAME SOURCES file... [LIBS lib...] [LABELS label...])
# A GoogleTest unit test, registered with CTest under NAME. It runs in a
# directory of its own under the build tree, which is also its
# testing::TempDir(), so that no two tests (nor two checkouts testing at
# once) share a scratch file.
function(tarn_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    TARN_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TARN_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(work ${CMAKE_BINARY_DIR}/test-work/${name})
  file(MAKE_DIRECTORY ${work})
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${work})
  set_tests_properties(${name} PROPERTIES LABELS "unit;${T_LABELS}" TIMEOUT 600
                       ENVIRONMENT "TEST_TMPDIR=${work}")
endfunction()

# tarn_add_fuzzer(NAME SOURCES file... [LIBS lib...] [SEEDS dir])
# A libFuzzer target, built only with TARN_FUZZ=ON (clang). CTest runs it for
# TARN_FUZZ_SECONDS on a copy of the seed corpus.
function(tarn_add_fuzzer name)
  cmake_parse_arguments(F "" "SEEDS" "SOURCES;LIBS" ${ARGN})
  if(NOT TARN_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  set(corpus ${CMAKE_BINARY_DIR}/fuzz/${name}.corpus)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${name}> -DCORPUS=${corpus}
            -DSEEDS=${F_SEEDS} -DSECONDS=${TARN_FUZZ_SECONDS}
            -P ${CMAKE_SOURCE_DIR}/cmake/RunFuzzer.cmake)
  math(EXPR limit "${TARN_FUZZ_SECONDS} + 300")
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT ${limit})
endfunction()

# tarn_add_e2e(FILE) registers one table of end-to-end cases (see
# docs/testing.md) run by the e2e runner against the programs in bin/.
function(tarn_add_e2e file)
  get_filename_component(stem ${file} NAME_WE)
  get_filename_component(dir ${file} DIRECTORY)
  get_filename_component(group ${dir} NAME)
  add_test(NAME e2e.${group}.${stem}
    COMMAND e2e_runner --bin ${CMAKE_BINARY_DIR}/bin --src ${CMAKE_SOURCE_DIR} ${file})
  set_tests_properties(e2e.${group}.${stem} PROPERTIES LABELS e2e TIMEOUT 900)
endfunction()

# tarn_add_gui_test(NAME SOURCES file... [LIBS lib...])
# A GoogleTest test of the GUI (label gui) on Qt's offscreen platform, with
# the kit's test support and its main (ui/kit/testing.h), in a directory of
# its own as tarn_add_test. Screenshots go to build/screens/.
set(TARN_XDG_RUNTIME_DIR ${CMAKE_BINARY_DIR}/xdg-runtime)
set(TARN_SCREEN_DIR ${CMAKE_BINARY_DIR}/screens)
file(MAKE_DIRECTORY ${TARN_XDG_RUNTIME_DIR} ${TARN_SCREEN_DIR})
file(CHMOD ${TARN_XDG_RUNTIME_DIR} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(TARN_GUI_TEST_ENV
  QT_QPA_PLATFORM=offscreen
  XDG_RUNTIME_DIR=${TARN_XDG_RUNTIME_DIR}
  TARN_SCREEN_DIR=${TARN_SCREEN_DIR}
  LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/ui/kit/lsan.supp:print_suppressions=0)
function(tarn_add_gui_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} tarn_kit_test)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    TARN_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TARN_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(work ${CMAKE_BINARY_DIR}/test-work/${name})
  file(MAKE_DIRECTORY ${work})
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${work})
  set_tests_properties(${name} PROPERTIES LABELS gui TIMEOUT 120
                       ENVIRONMENT "${TARN_GUI_TEST_ENV};TEST_TMPDIR=${work}")
endfunction()
