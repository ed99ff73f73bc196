# The menu page, the goods grid and tile, and the category bar.
find_package(Qt6 REQUIRED COMPONENTS Test)
kelo_test(NAME checkstand_menu_page_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/menu_test_support.h
          ${CMAKE_CURRENT_LIST_DIR}/goods_dimens_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/goods_tile_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/menu_page_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/favourites_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/menu_desk_push_test.cpp
  DEPS kelo_pages_checkstand kelo_routes kelo_fixture_backend Qt6::Test)
target_compile_definitions(checkstand_menu_page_test PRIVATE
  KELO_MENU_SCREENSHOTS="${CMAKE_BINARY_DIR}/screenshots/checkstand"
  KELO_DEMO_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixture_backend/demo")

# Speed budgets of the goods grid: run `bench/checkstand_menu_bench
# --check-budgets` on a quiet machine. Not a CTest case.
kelo_benchmark(NAME checkstand_menu_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/../bench/goods_grid_bench.cpp
  DEPS kelo_pages_checkstand Qt6::Widgets)
if(TARGET checkstand_menu_bench)
  target_include_directories(checkstand_menu_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
endif()
