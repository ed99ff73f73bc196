# One way for every module to declare itself, its dependencies, its precompiled
# header and its tests.
#
#   kelo_module(NAME kelo_request
#               SOURCES a.cpp b.cpp            # or AUTO: every *.cpp of the folder
#               DEPS kelo_utils Qt6::Network
#               [UI] [TRANSPORT])
#
# UI modules hold widgets; they may not link a TRANSPORT module or a transport
# library (HTTP, MQTT, SQLite, serial, printers) directly: screens reach data
# through API classes and notifiers only.
#
#   kelo_test(NAME request_test SOURCES x_test.cpp DEPS kelo_request [LABELS ...] [NO_UNITY])
#   kelo_benchmark(NAME json_bench SOURCES json_bench.cpp DEPS kelo_utils)
#   kelo_test_helper(NAME crash_child SOURCES tests/crash_child.cpp DEPS kelo_crash
#                    TEST crash_test DEFINE KELO_CRASH_CHILD [EXPORTS])

# Files per unity batch. Each batch parses the headers its files share once
# more, and CMake cuts batches at this size without balancing them (a target
# of 17 files pays a second batch for one file). Larger batches cost less CPU
# time on CI's two cores, but put files side by side that never shared a
# unit, and their file-local names must then be unique too (see
# docs/build.md).
set(KELO_UNITY_BATCH_SIZE 32 CACHE STRING "Source files per unity batch")

set(KELO_TRANSPORT_LIBS Qt6::Network Qt6::Sql Qt6::SerialPort mosquitto Cups::Cups)
set(KELO_PCH_CORE ${CMAKE_CURRENT_LIST_DIR}/pch_core.h)
set(KELO_PCH_UI ${CMAKE_CURRENT_LIST_DIR}/pch_ui.h)
set(KELO_PCH_TEST ${CMAKE_CURRENT_LIST_DIR}/pch_test.h)
set(KELO_PCH_HOST_SOURCE ${CMAKE_CURRENT_LIST_DIR}/pch_host.cpp)

function(_kelo_common target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  # GCC 12 reports std::optional members as maybe-uninitialized at -O2 where
  # they are not; the warning is noise in optimised builds.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A unity batch includes .cpp files, so GCC takes their file-local types
    # for a header's and warns about members of anonymous-namespace types.
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized -Wno-subobject-linkage)
  endif()
  if(KELO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_BYTEARRAY QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER)
  if(KELO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KELO_UNITY_BATCH_SIZE})
  endif()
endfunction()

# Three precompiled headers serve the whole build, each compiled once by a
# small host target and reused by every module, test and benchmark:
#   kelo_pch_core  non-widget modules, other benchmarks and test helpers (Qt Core)
#   kelo_pch_ui    widget modules and the benchmarks that get Qt Widgets
#   kelo_pch_test  test programs (Qt Widgets, Network and Test, GoogleTest)
# GCC takes a precompiled header only when every macro it was built with is
# defined the same way where it is used (extra macros are fine), so a host
# links the fewest libraries that all of its users link too.
function(kelo_precompiled_headers)
  foreach(kind core ui test)
    if(kind STREQUAL "test" AND NOT KELO_TESTS)
      continue()
    endif()
    add_library(kelo_pch_${kind} OBJECT ${KELO_PCH_HOST_SOURCE})
    _kelo_common(kelo_pch_${kind})
    set_target_properties(kelo_pch_${kind} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF UNITY_BUILD OFF)
  endforeach()
  target_link_libraries(kelo_pch_core PRIVATE Qt6::Core)
  target_precompile_headers(kelo_pch_core PRIVATE ${KELO_PCH_CORE})
  target_link_libraries(kelo_pch_ui PRIVATE Qt6::Widgets)
  target_precompile_headers(kelo_pch_ui PRIVATE ${KELO_PCH_UI})
  if(KELO_TESTS)
    # Qt Test as the tests use it: its headers, its library and QT_TESTLIB_LIB,
    # but not the test's own folders (QT_TESTCASE_BUILDDIR differs from one
    # test program to the next, and no shared header could serve them).
    add_library(kelo_qt_test INTERFACE)
    target_include_directories(kelo_qt_test INTERFACE $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(kelo_qt_test INTERFACE QT_TESTLIB_LIB)
    target_link_libraries(kelo_qt_test INTERFACE $<LINK_ONLY:Qt6::Test> Qt6::Core)
    target_include_directories(kelo_pch_test PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(kelo_pch_test PRIVATE kelo_qt_test Qt6::Widgets Qt6::Network GTest::gtest GTest::gmock)
    target_precompile_headers(kelo_pch_test PRIVATE ${KELO_PCH_TEST})
    _kelo_test_optimisation(kelo_pch_test)
  endif()
endfunction()

# The moc output of a module compiles inside its unity batches: each source
# that implements a QObject header ends with that header's moc output
# (`#include "moc_<name>.cpp"`), and AUTOMOC then leaves the header out of the
# module's moc unit (mocs_compilation.cpp). Compiled there, the output parsed
# the module's headers once more outside the batch that had parsed them (29 %
# of the build's compile time, see docs/build.md). Runs at the end of the
# module's folder, so sources added later with target_sources count too. A
# QObject header without a source of its own may have its moc output included
# by another source of its folder; when every header's output is included the
# moc unit is empty and skips the precompiled header.
set(_KELO_MOC_MACROS "^[ \t]*(Q_OBJECT|Q_GADGET|Q_GADGET_EXPORT|Q_NAMESPACE|Q_NAMESPACE_EXPORT)([^A-Za-z0-9_]|$)")
function(_kelo_moc_inside target)
  get_target_property(_srcs ${target} SOURCES)
  set(_headers "")
  set(_cpps "")
  foreach(src IN LISTS _srcs)
    if(src MATCHES "_autogen/|\\$<")
      continue()
    endif()
    get_filename_component(_abs "${src}" ABSOLUTE)
    if(_abs MATCHES "\\.h$")
      list(APPEND _headers "${_abs}")
    elseif(_abs MATCHES "\\.cpp$")
      list(APPEND _cpps "${_abs}")
      string(REGEX REPLACE "\\.cpp$" ".h" _h "${_abs}")
      if(EXISTS "${_h}")
        list(APPEND _headers "${_h}")
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _headers)
  set(_left "")
  foreach(h IN LISTS _headers)
    if(NOT EXISTS "${h}")
      # Generated at build time: its moc output may still go to the moc unit.
      list(APPEND _left "${h}")
      continue()
    endif()
    file(STRINGS "${h}" _m REGEX "${_KELO_MOC_MACROS}" LIMIT_COUNT 1)
    if(NOT _m)
      continue()
    endif()
    get_filename_component(_name "${h}" NAME_WE)
    get_filename_component(_dir "${h}" DIRECTORY)
    if("${_dir}/${_name}.cpp" IN_LIST _cpps)
      file(STRINGS "${_dir}/${_name}.cpp" _inc REGEX "^#include \"moc_${_name}\\.cpp\"")
      if(NOT _inc)
        message(FATAL_ERROR "${_dir}/${_name}.cpp implements a QObject header: end it with "
          "#include \"moc_${_name}.cpp\" (its moc output then compiles in the unity batch, see docs/build.md)")
      endif()
    else()
      # Included by another source of the folder, or left to the moc unit.
      set(_found OFF)
      foreach(c IN LISTS _cpps)
        get_filename_component(_cdir "${c}" DIRECTORY)
        if(_cdir STREQUAL _dir)
          file(STRINGS "${c}" _inc REGEX "^#include \"moc_${_name}\\.cpp\"")
          if(_inc)
            set(_found ON)
            break()
          endif()
        endif()
      endforeach()
      if(NOT _found)
        list(APPEND _left "${h}")
      endif()
    endif()
  endforeach()
  if(NOT _left)
    get_target_property(_bin ${target} BINARY_DIR)
    set_source_files_properties(${_bin}/${target}_autogen/mocs_compilation.cpp
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

function(kelo_module)
  cmake_parse_arguments(M "UI;TRANSPORT;AUTO;SHARED" "NAME" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(M_AUTO)
    # Every source below the module's folder, except its tests.
    file(GLOB_RECURSE _auto CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(FILTER _auto EXCLUDE REGEX "/(tests|bench)/")
    # A subfolder with its own CMakeLists.txt is a module of its own.
    file(GLOB_RECURSE _subs LIST_DIRECTORIES false ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    foreach(sub IN LISTS _subs)
      get_filename_component(_subdir ${sub} DIRECTORY)
      list(FILTER _auto EXCLUDE REGEX "^${_subdir}/")
    endforeach()
    list(APPEND M_SOURCES ${_auto})
  endif()
  if(M_UI)
    foreach(dep IN LISTS M_DEPS M_PRIVATE_DEPS)
      if(dep IN_LIST KELO_TRANSPORT_LIBS)
        message(FATAL_ERROR "UI module ${M_NAME} may not link the transport ${dep}")
      endif()
      if(TARGET ${dep})
        get_target_property(_t ${dep} KELO_TRANSPORT)
        if(_t)
          message(FATAL_ERROR "UI module ${M_NAME} may not link the transport module ${dep}; go through an API class")
        endif()
      endif()
    endforeach()
  endif()
  if(M_SHARED)
    add_library(${M_NAME} SHARED ${M_SOURCES})
  else()
    add_library(${M_NAME} STATIC ${M_SOURCES})
  endif()
  target_include_directories(${M_NAME} PUBLIC ${KELO_APP_ROOT} ${CMAKE_BINARY_DIR}/app)
  target_link_libraries(${M_NAME} PUBLIC Qt6::Core ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  set_target_properties(${M_NAME} PROPERTIES KELO_TRANSPORT "${M_TRANSPORT}" KELO_UI "${M_UI}")
  _kelo_common(${M_NAME})
  if(M_UI)
    target_link_libraries(${M_NAME} PUBLIC Qt6::Widgets)
    target_precompile_headers(${M_NAME} REUSE_FROM kelo_pch_ui)
  else()
    target_precompile_headers(${M_NAME} REUSE_FROM kelo_pch_core)
  endif()
  # A deferred call reads its arguments when it runs, so the name goes in now.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _kelo_moc_inside [[${M_NAME}]])")
endfunction()

# See KELO_TEST_OPTIMISATION in the top-level CMakeLists.txt. The test
# programs' shared precompiled header is built the same way, so GCC takes it.
function(_kelo_test_optimisation target)
  if(KELO_TEST_OPTIMISATION)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:${KELO_TEST_OPTIMISATION}>)
  endif()
endfunction()

# See KELO_TEST_DEBUG_INFO in the top-level CMakeLists.txt.
function(_kelo_program_debug_info target)
  if(NOT KELO_TEST_DEBUG_INFO)
    target_link_options(${target} PRIVATE -Wl,--strip-debug)
  endif()
endfunction()

# Tests run with the offscreen platform, so widget tests need no display.
function(kelo_test)
  if(NOT KELO_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "NO_UNITY" "NAME;TIMEOUT;UNDER_X;PROCESSORS;LONG_TEST;LONG_TIMEOUT" "SOURCES;DEPS;LABELS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  list(TRANSFORM T_DEPS REPLACE "^Qt6::Test$" kelo_qt_test)
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} kelo_test_main kelo_qt_test GTest::gtest GTest::gmock)
  _kelo_common(${T_NAME})
  _kelo_program_debug_info(${T_NAME})
  _kelo_test_optimisation(${T_NAME})
  # Test files are compiled in unity batches like modules (each batch parses
  # Qt and GoogleTest once and emits their inline code once), so the names in
  # a test file's anonymous namespace must be unique within its program. A
  # program whose files cannot share one unit says NO_UNITY.
  if(T_NO_UNITY OR T_NAME IN_LIST KELO_TESTS_NO_UNITY)
    set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD OFF)
  endif()
  target_precompile_headers(${T_NAME} REUSE_FROM kelo_pch_test)
  # The moc unit of a test program is empty unless a listed header declares a
  # QObject (test files include their own .moc); it needs no test header.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${T_NAME} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  # A test may choose its own platform (two offscreen screens, say). The
  # discovered tests get their properties as one flat list, so the entries of
  # the environment are kept together by escaping their separators.
  set(_env ${T_ENV})
  if(NOT T_ENV MATCHES "QT_QPA_PLATFORM=")
    list(PREPEND _env "QT_QPA_PLATFORM=offscreen")
  endif()
  set(_env_list ${_env})
  string(REPLACE ";" "\\;" _env "${_env}")
  # PROCESSORS <n>: each test counts as n of ctest's parallel slots, for
  # tests that keep a core busy while most others mostly wait.
  set(_slots)
  if(T_PROCESSORS)
    set(_slots PROCESSORS ${T_PROCESSORS})
  endif()
  # LONG_TEST <Suite.name> LONG_TIMEOUT <seconds>: the program's one test
  # that waits for a timer of minutes is left out of the discovered ones and
  # runs as a case of its own, with a time-out that fits it.
  set(_filter)
  if(T_LONG_TEST)
    set(_filter TEST_FILTER "-${T_LONG_TEST}")
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST ${_filter}
    PROPERTIES ENVIRONMENT "${_env}" TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}" ${_slots})
  if(T_LONG_TEST)
    add_test(NAME ${T_LONG_TEST} COMMAND ${T_NAME} --gtest_filter=${T_LONG_TEST})
    set_tests_properties(${T_LONG_TEST} PROPERTIES
      ENVIRONMENT "${_env_list}" TIMEOUT ${T_LONG_TIMEOUT} LABELS "${T_LABELS}" ${_slots})
  endif()
  # UNDER_X <gtest filter>: the screen tests run once more on a real X server
  # (a virtual frame buffer), where window sizes, focus and fonts come from X
  # as on a cashier's terminal; their pictures go to an x11 subfolder.
  if(T_UNDER_X)
    find_program(KELO_XVFB_RUN xvfb-run REQUIRED)
    add_test(NAME ${T_NAME}_under_x
      COMMAND ${KELO_XVFB_RUN} -a -s "-screen 0 1280x800x24" $<TARGET_FILE:${T_NAME}> --gtest_filter=${T_UNDER_X})
    set_tests_properties(${T_NAME}_under_x PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=xcb;KELO_SCREENSHOTS_UNDER_X=1" TIMEOUT 300 LABELS "x11;${T_LABELS}")
  endif()
endfunction()

# A program that a test starts (a child to kill or crash). The test gets its
# path as the macro DEFINE. EXPORTS puts its symbols into its stack traces.
function(kelo_test_helper)
  if(NOT KELO_TESTS)
    return()
  endif()
  cmake_parse_arguments(H "EXPORTS" "NAME;TEST;DEFINE" "SOURCES;DEPS" ${ARGN})
  add_executable(${H_NAME} ${H_SOURCES})
  target_link_libraries(${H_NAME} PRIVATE ${H_DEPS} Qt6::Core)
  _kelo_common(${H_NAME})
  target_precompile_headers(${H_NAME} REUSE_FROM kelo_pch_core)
  if(H_EXPORTS)
    set_target_properties(${H_NAME} PROPERTIES ENABLE_EXPORTS ON)
  endif()
  add_dependencies(${H_TEST} ${H_NAME})
  target_compile_definitions(${H_TEST} PRIVATE ${H_DEFINE}="$<TARGET_FILE:${H_NAME}>")
endfunction()

function(kelo_benchmark)
  if(NOT KELO_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(B "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_DEPS} benchmark::benchmark Qt6::Core)
  _kelo_common(${B_NAME})
  _kelo_program_debug_info(${B_NAME})
  set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  # The header is chosen once every target exists (a dependency may be
  # declared in a folder that comes later).
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _kelo_benchmark_pch [[${B_NAME}]])")
endfunction()

# Whether Qt Widgets' usage requirements (its macros) reach a target through
# the libraries it links. Libraries linked privately by a static library
# ($<LINK_ONLY:...>) bring their objects but not their macros, so they do not
# count, nor do other generator expressions.
function(_kelo_gets_widgets target out)
  set(_seen "")
  set(_todo "")
  get_target_property(_direct ${target} LINK_LIBRARIES)
  if(_direct)
    list(APPEND _todo ${_direct})
  endif()
  while(_todo)
    list(POP_FRONT _todo _lib)
    if(_lib STREQUAL "Qt6::Widgets" OR _lib STREQUAL "Qt::Widgets")
      set(${out} ON PARENT_SCOPE)
      return()
    endif()
    if(_lib MATCHES "^\\$<" OR _lib IN_LIST _seen OR NOT TARGET "${_lib}")
      continue()
    endif()
    list(APPEND _seen "${_lib}")
    get_target_property(_next "${_lib}" INTERFACE_LINK_LIBRARIES)
    if(_next)
      list(APPEND _todo ${_next})
    endif()
  endwhile()
  set(${out} OFF PARENT_SCOPE)
endfunction()

# A benchmark that gets Qt Widgets' macros takes the widget modules' header
# (most of them build screens, and parsed the widget headers once per
# program otherwise); the others the core one. Either is valid only with the
# macros its host was built with (docs/build.md).
function(_kelo_benchmark_pch target)
  _kelo_gets_widgets(${target} _widgets)
  if(_widgets)
    target_precompile_headers(${target} REUSE_FROM kelo_pch_ui)
  else()
    target_precompile_headers(${target} REUSE_FROM kelo_pch_core)
  endif()
endfunction()
