# The scanner input of the menu page.
if(KELO_TESTS)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  kelo_test(NAME checkstand_scanner_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/goods_scanner_test.cpp
    DEPS kelo_pages_checkstand kelo_fixture_backend Qt6::Test)
  target_compile_definitions(checkstand_scanner_test PRIVATE
    KELO_BUSINESS_SCREENSHOTS="${CMAKE_BINARY_DIR}/screenshots/checkstand")
endif()
