# The custom item dialog.
if(KELO_TESTS)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  kelo_test(NAME checkstand_custom_item_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/../../goods_add/tests/goods_dialog_test_support.h
            ${CMAKE_CURRENT_LIST_DIR}/temporary_goods_dialog_test.cpp
    DEPS kelo_pages_checkstand kelo_fixture_backend Qt6::Test)
  target_compile_definitions(checkstand_custom_item_test PRIVATE
    KELO_CHECKSTAND_SCREENSHOTS="${CMAKE_BINARY_DIR}/screenshots/checkstand"
    KELO_BUSINESS_SCREENSHOTS="${CMAKE_BINARY_DIR}/screenshots/checkstand")
endif()
