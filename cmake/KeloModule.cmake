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
#   kelo_test(NAME request_test SOURCES x_test.cpp DEPS kelo_request [LABELS ...])
#   kelo_benchmark(NAME json_bench SOURCES json_bench.cpp DEPS kelo_utils)
#   kelo_test_helper(NAME crash_child SOURCES tests/crash_child.cpp DEPS kelo_crash
#                    TEST crash_test DEFINE KELO_CRASH_CHILD [EXPORTS])

set(KELO_TRANSPORT_LIBS Qt6::Network Qt6::Sql Qt6::SerialPort mosquitto Cups::Cups)
set(KELO_PCH_CORE ${CMAKE_CURRENT_LIST_DIR}/pch_core.h)
set(KELO_PCH_UI ${CMAKE_CURRENT_LIST_DIR}/pch_ui.h)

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
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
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
    target_precompile_headers(${M_NAME} PRIVATE ${KELO_PCH_UI})
  else()
    target_precompile_headers(${M_NAME} PRIVATE ${KELO_PCH_CORE})
  endif()
endfunction()

# Tests run with the offscreen platform, so widget tests need no display.
function(kelo_test)
  if(NOT KELO_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;DEPS;LABELS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} kelo_test_main GTest::gtest GTest::gmock)
  _kelo_common(${T_NAME})
  # Test files each keep their own fixtures in anonymous namespaces; they are
  # compiled one by one.
  set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD OFF)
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
  string(REPLACE ";" "\\;" _env "${_env}")
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "${_env}" TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}")
endfunction()

# A program that a test starts (a child to kill or crash). The test gets its
# path as the macro DEFINE. EXPORTS puts its symbols into its stack traces.
function(kelo_test_helper)
  if(NOT KELO_TESTS)
    return()
  endif()
  cmake_parse_arguments(H "EXPORTS" "NAME;TEST;DEFINE" "SOURCES;DEPS" ${ARGN})
  add_executable(${H_NAME} ${H_SOURCES})
  target_link_libraries(${H_NAME} PRIVATE ${H_DEPS})
  _kelo_common(${H_NAME})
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
  target_link_libraries(${B_NAME} PRIVATE ${B_DEPS} benchmark::benchmark)
  _kelo_common(${B_NAME})
  set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
