# Helpers shared by every folder of the tree.

# Adds every immediate sub-folder that has a CMakeLists.txt, in name order, so a
# new module or test folder needs no edit of its parent.
macro(kq_add_subdirs)
  file(GLOB _kq_children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT _kq_children)
  foreach(_kq_child ${_kq_children})
    get_filename_component(_kq_dir ${_kq_child} DIRECTORY)
    add_subdirectory(${_kq_dir})
  endforeach()
endmacro()

# kq_add_test(NAME SOURCES ... LIBS ...): a GoogleTest program, each case its own CTest test.
# Its main (tests/test_main.cpp) makes SDL and Qt headless; OWN_MAIN: the sources bring theirs.
function(kq_add_test name)
  if(KQ_FUZZ)
    return()
  endif()
  cmake_parse_arguments(T "OWN_MAIN" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(NOT T_OWN_MAIN)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/test_main.cpp)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60)
endfunction()

# kq_add_bench(NAME SOURCES ... LIBS ...): a Google Benchmark program (not run by the tests).
function(kq_add_bench name)
  if(KQ_FUZZ)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark_main)
endfunction()

# kq_add_fuzz(NAME SOURCES ... LIBS ...): a libFuzzer target defining LLVMFuzzerTestOneInput.
# In the fuzz configuration it is a real libFuzzer program (target `fuzzers` builds them all);
# elsewhere it is linked with a small driver that replays its seed corpus, run as a test.
if(NOT TARGET fuzzers)
  add_custom_target(fuzzers)
endif()
function(kq_add_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  if(KQ_FUZZ)
    add_executable(${name} ${F_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
    add_dependencies(fuzzers ${name})
  else()
    add_executable(${name} ${F_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    if(EXISTS ${corpus})
      add_test(NAME ${name}_corpus COMMAND ${name} ${corpus})
    endif()
  endif()
endfunction()
