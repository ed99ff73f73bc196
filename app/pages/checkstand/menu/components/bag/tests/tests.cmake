# The bag, its lines and totals, tags, parking and the desk headers.
find_package(Qt6 REQUIRED COMPONENTS Test)
kelo_test(NAME checkstand_bag_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../../../../components/tests/bag_test_support.h
          ${CMAKE_CURRENT_LIST_DIR}/plate_number_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/shopping_bag_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/bag_desk_fee_test.cpp
  DEPS kelo_pages_checkstand kelo_fixture_backend kelo_demo_store Qt6::Test)
target_compile_definitions(checkstand_bag_test PRIVATE
  KELO_BAG_SCREENSHOTS="${CMAKE_BINARY_DIR}/screenshots/checkstand")
# Speed budget: run `checkstand_bag_bench --check-budgets` on a quiet machine.
kelo_benchmark(NAME checkstand_bag_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../bench/bag_rebuild_bench.cpp
  DEPS kelo_pages_checkstand)
if(TARGET checkstand_bag_bench)
  target_include_directories(checkstand_bag_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
endif()
