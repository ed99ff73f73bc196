# The goods search: its index and panel, and the scanner input of the menu page.
if(KELO_TESTS)
  # The index needs none of the screens: it is compiled in, so its test runs
  # whatever state the rest of the module is in.
  kelo_test(NAME checkstand_search_index_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/goods_search_index_test.cpp ${CMAKE_CURRENT_LIST_DIR}/../goods_search_index.cpp
    DEPS kelo_pinyin kelo_checkstand_api)
endif()

# Speed budgets of the search: run `bench/checkstand_search_bench
# --check-budgets` on a quiet machine (no CTest case).
kelo_benchmark(NAME checkstand_search_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../bench/goods_search_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/../goods_search_index.cpp
  DEPS kelo_pinyin kelo_checkstand_api)
if(TARGET checkstand_search_bench)
  target_include_directories(checkstand_search_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
endif()
