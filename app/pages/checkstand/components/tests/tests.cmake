# The cart line view.
find_package(Qt6 REQUIRED COMPONENTS Test)
kelo_test(NAME checkstand_line_view_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bag_test_support.h
          ${CMAKE_CURRENT_LIST_DIR}/cs_order_goods_test.cpp
  DEPS kelo_pages_checkstand kelo_fixture_backend Qt6::Test)
target_compile_definitions(checkstand_line_view_test PRIVATE
  KELO_BAG_SCREENSHOTS="${CMAKE_BINARY_DIR}/screenshots/checkstand")
