# The open-item dialog and its keypad rules.
if(KELO_TESTS)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  kelo_test(NAME checkstand_open_item_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/../../goods_add/tests/goods_dialog_test_support.h
            ${CMAKE_CURRENT_LIST_DIR}/unnumbered_goods_dialog_test.cpp
    DEPS kelo_pages_checkstand kelo_fixture_backend Qt6::Test)
  target_compile_definitions(checkstand_open_item_test PRIVATE
    KELO_CHECKSTAND_SCREENSHOTS="${CMAKE_BINARY_DIR}/screenshots/checkstand"
    KELO_BUSINESS_SCREENSHOTS="${CMAKE_BINARY_DIR}/screenshots/checkstand")
endif()
