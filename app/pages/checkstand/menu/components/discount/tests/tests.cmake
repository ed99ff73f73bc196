# The store discounts: their rules, the panel, the custom and reason dialogs
# and the item-discount row.
find_package(Qt6 REQUIRED COMPONENTS Test)
kelo_test(NAME checkstand_cash_discount_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cash_discount_test.cpp
  DEPS kelo_pages_checkstand kelo_routes kelo_fixture_backend Qt6::Test)
target_compile_definitions(checkstand_cash_discount_test PRIVATE
  KELO_DISCOUNT_SCREENSHOTS="${CMAKE_BINARY_DIR}/screenshots/checkstand")
