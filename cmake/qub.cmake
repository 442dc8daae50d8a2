# Shared build helpers. Folders are picked up by presence, so new modules need no edits here.

# Adds every immediate subfolder of the current source folder that has a CMakeLists.txt.
function(qub_add_present_subdirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# One precompiled header for the Qt-using static targets; shared with REUSE_FROM.
function(qub_use_qt_pch target)
  if(TARGET qub_qt_pch)
    target_precompile_headers(${target} REUSE_FROM qub_qt_pch)
  endif()
endfunction()

# qub_platform_module(name SOURCES ... [QT] [DEPS ...]) -> static library platform_<name>;
# the interface target `platform` links every module that exists.
function(qub_platform_module name)
  cmake_parse_arguments(M "QT" "" "SOURCES;DEPS" ${ARGN})
  add_library(platform_${name} STATIC ${M_SOURCES})
  target_include_directories(platform_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(platform_${name} PUBLIC ${M_DEPS})
  if(M_QT)
    target_link_libraries(platform_${name} PUBLIC Qt6::Widgets)
    qub_use_qt_pch(platform_${name})
  endif()
  set_property(GLOBAL APPEND PROPERTY QUB_PLATFORM_MODULES platform_${name})
endfunction()

# qub_add_test(name SOURCES ... [LIBS ...] [QT]) -> one gtest executable, each case a ctest test
# that runs in its own process with a fresh Windows folder and window station (see tests/support).
function(qub_add_test name)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} qub_testmain GTest::gtest GTest::gmock)
  if(T_QT)
    qub_use_qt_pch(${name})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUB_BIN_DIR=${QUB_BIN_DIR}"
               TIMEOUT 120)
endfunction()

# qub_add_bench(name SOURCES ... [LIBS ...]) -> a Google Benchmark program in build/bench.
function(qub_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()

# qub_module(group name SOURCES ... [QT] [DEPS ...]) -> static library <group>_<name> that the
# program <group> links (group: qubra or wirkon). Subsystem folders use it.
function(qub_module group name)
  cmake_parse_arguments(M "QT" "" "SOURCES;DEPS" ${ARGN})
  add_library(${group}_${name} STATIC ${M_SOURCES})
  target_include_directories(${group}_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${group}_${name} PUBLIC platform ${M_DEPS})
  if(M_QT)
    target_link_libraries(${group}_${name} PUBLIC Qt6::Widgets)
    qub_use_qt_pch(${group}_${name})
  endif()
  set_property(GLOBAL APPEND PROPERTY QUB_${group}_MODULES ${group}_${name})
endfunction()

# Interface target <group>_all linking every module of the group (for the program and tests).
function(qub_collect_group group)
  add_library(${group}_all INTERFACE)
  get_property(modules GLOBAL PROPERTY QUB_${group}_MODULES)
  target_link_libraries(${group}_all INTERFACE ${modules})
endfunction()
