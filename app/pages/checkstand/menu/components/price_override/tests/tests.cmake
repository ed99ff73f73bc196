# The price override of market-price goods.
if(KELO_TESTS)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  kelo_test(NAME checkstand_price_override_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/../../goods_add/tests/goods_dialog_test_support.h
            ${CMAKE_CURRENT_LIST_DIR}/goods_price_edit_dialog_test.cpp
    DEPS kelo_pages_checkstand kelo_fixture_backend Qt6::Test)
  target_compile_definitions(checkstand_price_override_test PRIVATE
    KELO_CHECKSTAND_SCREENSHOTS="${CMAKE_BINARY_DIR}/screenshots/checkstand"
    KELO_BUSINESS_SCREENSHOTS="${CMAKE_BINARY_DIR}/screenshots/checkstand")
endif()
