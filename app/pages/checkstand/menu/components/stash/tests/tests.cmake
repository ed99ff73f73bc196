# The Recall drawer.
find_package(Qt6 REQUIRED COMPONENTS Test)
kelo_test(NAME checkstand_stash_drawer_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../../../../components/tests/bag_test_support.h
          ${CMAKE_CURRENT_LIST_DIR}/order_stash_drawer_test.cpp
  DEPS kelo_pages_checkstand kelo_fixture_backend Qt6::Test)
target_compile_definitions(checkstand_stash_drawer_test PRIVATE
  KELO_BAG_SCREENSHOTS="${CMAKE_BINARY_DIR}/screenshots/checkstand")
