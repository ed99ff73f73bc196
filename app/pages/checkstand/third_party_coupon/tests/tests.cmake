# Redemption at the menu: the routing rules, the dialogs and pages of the
# flow, the coupon goods lists and the two redemption panels, against the
# fixture back-end; every screen saved in both languages.
find_package(Qt6 REQUIRED COMPONENTS Test)
kelo_test(NAME checkstand_redemption_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/redemption_route_test.cpp ${CMAKE_CURRENT_LIST_DIR}/redemption_screens_test.cpp
  DEPS kelo_pages_checkstand kelo_routes kelo_fixture_backend Qt6::Test Qt6::Multimedia)
target_compile_definitions(checkstand_redemption_test PRIVATE
  KELO_REDEMPTION_SCREENSHOTS="${CMAKE_BINARY_DIR}/screenshots/redemption")

# Speed budget: run `bench/redemption_bench --check-budgets` on a quiet machine.
kelo_benchmark(NAME redemption_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/../bench/redemption_bench.cpp
  DEPS kelo_pages_checkstand kelo_routes kelo_fixture_backend)
