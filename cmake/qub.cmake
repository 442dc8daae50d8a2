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

# qub_include_root(target PUBLIC|PRIVATE|INTERFACE folder...): headers are included by their path
# from the repository root ("platform/text/cp1252.h"). Instead of the root itself, a target gets
# an include folder in the build tree that links only the named source folders; headers of any
# other folder are not found, so a module sees just itself and what it links.
function(qub_include_root target scope)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  foreach(dir ${ARGN})
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${dir})
      message(FATAL_ERROR "qub_include_root(${target}): no folder ${dir}")
    endif()
    get_filename_component(parent ${root}/${dir} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${root}/${dir})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${dir} ${root}/${dir} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# The folder of the current CMakeLists.txt, relative to the repository root.
macro(qub_current_folder var)
  file(RELATIVE_PATH ${var} ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
endmacro()

# Qt for a module: QT when only its sources use Qt, QT_API when its headers do (users then see
# Qt too). Either way the module compiles with the shared precompiled Qt header.
function(qub_link_qt target use_qt qt_api)
  if(qt_api)
    target_link_libraries(${target} PUBLIC Qt6::Widgets)
  elseif(use_qt)
    target_link_libraries(${target} PRIVATE Qt6::Widgets)
  endif()
  if(use_qt OR qt_api)
    target_precompile_headers(${target} REUSE_FROM qub_qt_pch)
  endif()
endfunction()

# Module dependencies: DEPS are modules that the module's headers include (its users see them
# too), PRIVATE_DEPS those that only its sources include.
#
# qub_platform_module(name SOURCES ... [QT|QT_API] [DIR folder] [DEPS ...] [PRIVATE_DEPS ...])
# -> static library platform_<name> over platform/<name> (or DIR).
function(qub_platform_module name)
  cmake_parse_arguments(M "QT;QT_API" "DIR" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT M_DIR)
    set(M_DIR platform/${name})
  endif()
  add_library(platform_${name} STATIC ${M_SOURCES})
  qub_include_root(platform_${name} PUBLIC ${M_DIR})
  target_link_libraries(platform_${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  qub_link_qt(platform_${name} "${M_QT}" "${M_QT_API}")
endfunction()

# qub_discover_tests(target [PREFIX prefix] ENV variable=value...): each gtest case of the target
# a ctest test, listed when ctest runs, at most 300 s, with these variables set. One ENVIRONMENT
# entry per variable: gtest_discover_tests flattens its PROPERTIES into one list, so a value with
# several ("A=1;B=2") would keep only its first and read the rest, and the TIMEOUT after them, as
# property names; ctest adds the entries up. The cases are listed by running the program when
# ctest starts; on a loaded machine that start alone can take longer than the 5 s CMake allows by
# default, and the program's cases would then be missing from the run.
function(qub_discover_tests target)
  cmake_parse_arguments(D "" "PREFIX" "ENV;LABELS" ${ARGN})
  set(properties)
  if(D_LABELS)
    list(APPEND properties LABELS "${D_LABELS}")
  endif()
  foreach(v ${D_ENV})
    list(APPEND properties ENVIRONMENT "${v}")
  endforeach()
  set(prefix)
  if(D_PREFIX)
    set(prefix TEST_PREFIX "${D_PREFIX}")
  endif()
  gtest_discover_tests(${target} ${prefix} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties} TIMEOUT 300)
endfunction()

# qub_add_test(name SOURCES ... [LIBS ...] [QT] [DISPLAY]) -> one gtest executable, each case a
# ctest test that runs in its own process with a fresh Windows folder and window station (see
# tests/support). A test sees the headers of its own folder, tests/support and what it links. QT:
# the test compiles with Qt (it uses Qt or links a module whose headers do) and gets the
# precompiled Qt headers. DISPLAY: the program runs under an X server and window manager of its
# own instead of the offscreen platform (tests/support/owndisplay.h; label "display").
function(qub_add_test name)
  cmake_parse_arguments(T "QT;DISPLAY" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  qub_current_folder(folder)
  qub_include_root(${name} PRIVATE ${folder})
  target_link_libraries(${name} PRIVATE ${T_LIBS} qub_testmain GTest::gtest GTest::gmock)
  if(T_QT)
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
    target_precompile_headers(${name} REUSE_FROM qub_test_qt_pch)
  else()
    target_precompile_headers(${name} REUSE_FROM qub_test_pch)
  endif()
  if(T_DISPLAY)
    target_link_libraries(${name} PRIVATE qub_testmain_display)
    qub_discover_tests(${name} ENV QT_QPA_PLATFORM=xcb QUB_BIN_DIR=${QUB_BIN_DIR} LABELS display)
  else()
    qub_discover_tests(${name} ENV QT_QPA_PLATFORM=offscreen QUB_BIN_DIR=${QUB_BIN_DIR})
  endif()
endfunction()

# qub_add_bench(name SOURCES ... [LIBS ...]) -> a Google Benchmark program in build/bench. It sees
# its own folder, the test folder it mirrors (bench/X -> tests/X) for shared fixtures, and
# bench/support.
#
# Each benchmark is also a ctest test (label "bench") that runs its cases once, briefly
# ($QUB_BENCH_EINMAL makes fixed iteration counts 1); LEAST narrows it to its smallest settings
# (a benchmark filter).
function(qub_add_bench name)
  cmake_parse_arguments(B "" "LEAST" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  qub_current_folder(folder)
  string(REGEX REPLACE "^bench/" "tests/" mirrored ${folder})
  set(folders ${folder} bench/support)
  if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${mirrored})
    list(APPEND folders ${mirrored})
  endif()
  qub_include_root(${name} PRIVATE ${folders})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  set_property(GLOBAL APPEND PROPERTY QUB_BENCHES ${name})
  set(filter)
  if(B_LEAST)
    set(filter --benchmark_filter=${B_LEAST})
  endif()
  add_test(NAME Bench.${name} COMMAND ${name} --benchmark_min_time=0.000001 ${filter})
  set_tests_properties(Bench.${name} PROPERTIES LABELS bench TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUB_BENCH_EINMAL=1"
    FAIL_REGULAR_EXPRESSION "ERROR OCCURRED;Failed to match any benchmarks")
endfunction()

# qub_module(group name SOURCES ... [QT|QT_API] [DIR folder] [DEPS ...] [PRIVATE_DEPS ...])
# -> static library <group>_<name> over <group>/<name> (or DIR, for a second module of a folder)
# that the program <group> links (group: qubra or wirkon). The dependencies name every module of
# the group and of the platform that it builds on; nothing else is linked or visible.
function(qub_module group name)
  cmake_parse_arguments(M "QT;QT_API" "DIR" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT M_DIR)
    set(M_DIR ${group}/${name})
  endif()
  add_library(${group}_${name} STATIC ${M_SOURCES})
  qub_include_root(${group}_${name} PUBLIC ${M_DIR})
  target_link_libraries(${group}_${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  qub_link_qt(${group}_${name} "${M_QT}" "${M_QT_API}")
  set_property(GLOBAL APPEND PROPERTY QUB_${group}_MODULES ${group}_${name})
endfunction()

# Interface target <group>_all linking every module of the group (for the program and tests).
function(qub_collect_group group)
  add_library(${group}_all INTERFACE)
  get_property(modules GLOBAL PROPERTY QUB_${group}_MODULES)
  target_link_libraries(${group}_all INTERFACE ${modules})
endfunction()

# Sanitized copies of modules for the fuzz harnesses and the sanitizer tests. <module>_asan is an
# object library of the module's own sources compiled with the address and undefined-behaviour
# sanitizers (with QUB_LIBFUZZER also with the fuzzer's coverage), made once per build however
# many programs use it. A program that links it directly gets all of the module's objects, so no
# object of the plain module (linked too, for its headers and dependencies) is ever pulled in.
option(QUB_LIBFUZZER "Build the fuzz harnesses as libFuzzer programs (clang)" OFF)
set(QUB_SANITIZE -fsanitize=address,undefined)
set(QUB_SANITIZE_COMPILE -fno-sanitize-recover=all -fno-omit-frame-pointer -O1)
function(qub_sanitized_module module)
  if(TARGET ${module}_asan)
    return()
  endif()
  get_target_property(dir ${module} SOURCE_DIR)
  get_target_property(sources ${module} SOURCES)
  set(absolute)
  set(generated OFF)
  foreach(s ${sources})
    if(NOT IS_ABSOLUTE ${s})
      set(s ${dir}/${s})
    endif()
    get_source_file_property(made ${s} GENERATED)
    if(made)
      set(generated ON)
    endif()
    list(APPEND absolute ${s})
  endforeach()
  add_library(${module}_asan OBJECT EXCLUDE_FROM_ALL ${absolute})
  get_target_property(libs ${module} LINK_LIBRARIES)
  target_link_libraries(${module}_asan PUBLIC ${module} PRIVATE ${libs})
  if(QUB_LIBFUZZER)
    target_compile_options(${module}_asan PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
  else()
    target_compile_options(${module}_asan PRIVATE ${QUB_SANITIZE})
  endif()
  target_compile_options(${module}_asan PRIVATE ${QUB_SANITIZE_COMPILE})
  if(generated)
    # Sources made by a rule of the module's own folder: that folder's target runs the rule.
    add_dependencies(${module}_asan ${module})
  endif()
endfunction()

# qub_link_sanitized(target module...): the target links the modules' sanitized objects instead
# of the plain modules, and is itself compiled and linked with the sanitizers.
function(qub_link_sanitized target)
  foreach(m ${ARGN})
    qub_sanitized_module(${m})
    target_link_libraries(${target} PRIVATE ${m}_asan)
  endforeach()
  target_compile_options(${target} PRIVATE ${QUB_SANITIZE} ${QUB_SANITIZE_COMPILE})
  target_link_options(${target} PRIVATE ${QUB_SANITIZE})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # gold warns about the local symbols of clang's address sanitizer runtime.
    target_link_options(${target} PRIVATE -fuse-ld=bfd)
  endif()
endfunction()

# qub_add_sanitized_test(name SOURCES ... SANITIZE module... [LIBS ...] [INCLUDE folder...]
#                        [ASAN options] [CORE]) -> a gtest program in build/tests that links the
# listed modules' sanitized objects (qub_link_sanitized) and sees its own folder and INCLUDE. Its
# cases are ctest tests "Asan.<case>", offscreen, each stopping at its first finding. ASAN: the
# address sanitizer's options besides abort_on_error (default detect_leaks=0). CORE: a test
# without Qt.
set(QUB_SANITIZED_ENV QT_QPA_PLATFORM=offscreen QUB_BIN_DIR=${QUB_BIN_DIR})
set(QUB_UBSAN_OPTIONS UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1)
function(qub_add_sanitized_test name)
  cmake_parse_arguments(S "CORE" "ASAN" "SOURCES;SANITIZE;LIBS;INCLUDE" ${ARGN})
  if(NOT S_ASAN)
    set(S_ASAN detect_leaks=0)
  endif()
  add_executable(${name} ${S_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  qub_current_folder(folder)
  qub_include_root(${name} PRIVATE ${folder} ${S_INCLUDE})
  qub_link_sanitized(${name} ${S_SANITIZE})
  if(S_CORE)
    target_link_libraries(${name} PRIVATE ${S_LIBS} qub_testmain_core GTest::gtest)
  else()
    target_link_libraries(${name} PRIVATE ${S_LIBS} qub_testmain GTest::gtest Qt6::Widgets)
  endif()
  qub_discover_tests(${name} PREFIX "Asan." ENV ${QUB_SANITIZED_ENV}
    ASAN_OPTIONS=${S_ASAN}:abort_on_error=1 ${QUB_UBSAN_OPTIONS})
endfunction()

# qub_install_program(target): installs the program into the program folder <prefix>/lib/qubra,
# with a relative link to it in <prefix>/bin.
function(qub_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION lib/qubra)
  set(link ${CMAKE_CURRENT_BINARY_DIR}/verweis/${target})
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/verweis)
  file(CREATE_LINK ../lib/qubra/${target} ${link} SYMBOLIC)
  install(FILES ${link} DESTINATION bin)
endfunction()
