# The scanner input of the menu page. Its source is compiled in, so the test
# needs only the sale state and the business components, not every screen.
if(KELO_TESTS)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  kelo_test(NAME checkstand_scanner_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/goods_scanner_test.cpp ${CMAKE_CURRENT_LIST_DIR}/../goods_add_or_order_scanner.cpp
            ${CMAKE_CURRENT_LIST_DIR}/../goods_add_or_order_scanner.h
    DEPS kelo_checkstand_local kelo_widgets_business kelo_global kelo_fixture_backend Qt6::Test)
  target_compile_definitions(checkstand_scanner_test PRIVATE
    KELO_BUSINESS_SCREENSHOTS="${CMAKE_BINARY_DIR}/screenshots/checkstand")
endif()
