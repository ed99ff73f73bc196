# The goods search: its index and panel, and the scanner input of the menu page.
if(KELO_TESTS)
  # The index needs none of the screens: it is compiled in, so its test runs
  # whatever state the rest of the module is in.
  kelo_test(NAME checkstand_search_index_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/goods_search_index_test.cpp ${CMAKE_CURRENT_LIST_DIR}/../goods_search_index.cpp
    DEPS kelo_pinyin kelo_checkstand_api)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  kelo_test(NAME checkstand_search_panel_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/search_goods_list_test.cpp
    DEPS kelo_pages_checkstand kelo_routes kelo_fixture_backend Qt6::Test)
  target_compile_definitions(checkstand_search_panel_test PRIVATE
    KELO_CHECKSTAND_SCREENSHOTS="${CMAKE_BINARY_DIR}/screenshots/checkstand"
    KELO_MENU_SCREENSHOTS="${CMAKE_BINARY_DIR}/screenshots/checkstand"
    KELO_DEMO_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixture_backend/demo")
endif()

# Speed budgets of the search: run `bench/checkstand_search_bench
# --check-budgets` on a quiet machine (no CTest case).
kelo_benchmark(NAME checkstand_search_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../bench/goods_search_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/../goods_search_index.cpp
  DEPS kelo_pinyin kelo_checkstand_api)
if(TARGET checkstand_search_bench)
  target_include_directories(checkstand_search_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
endif()

# The panel opened over a large menu: run `bench/checkstand_search_panel_bench
# --check-budgets` on a quiet machine (no CTest case).
kelo_benchmark(NAME checkstand_search_panel_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../bench/search_panel_bench.cpp
  DEPS kelo_pages_checkstand)
if(TARGET checkstand_search_panel_bench)
  target_include_directories(checkstand_search_panel_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
endif()
