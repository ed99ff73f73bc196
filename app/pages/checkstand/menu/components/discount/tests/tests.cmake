# The store discounts: their rules, the panel, the custom and reason dialogs
# and the item-discount row.
find_package(Qt6 REQUIRED COMPONENTS Test)
kelo_test(NAME checkstand_cash_discount_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/cash_discount_test.cpp
  DEPS kelo_pages_checkstand kelo_routes kelo_fixture_backend Qt6::Test)
target_compile_definitions(checkstand_cash_discount_test PRIVATE
  KELO_DISCOUNT_SCREENSHOTS="${CMAKE_BINARY_DIR}/screenshots/checkstand")

# The discount strip under the goods grid and the add-goods dialog's item discounts.
kelo_test(NAME checkstand_discount_strip_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../../goods_add/tests/goods_dialog_test_support.h
          ${CMAKE_CURRENT_LIST_DIR}/cash_discount_strip_test.cpp
  DEPS kelo_pages_checkstand kelo_fixture_backend Qt6::Test)
target_compile_definitions(checkstand_discount_strip_test PRIVATE
  KELO_CHECKSTAND_SCREENSHOTS="${CMAKE_BINARY_DIR}/screenshots/checkstand"
  KELO_BUSINESS_SCREENSHOTS="${CMAKE_BINARY_DIR}/screenshots/checkstand")
