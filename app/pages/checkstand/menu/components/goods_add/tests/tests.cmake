# The goods option dialogs: the add-goods dialog with its options, quantity and
# weight panel and footer, the set-meal dialogs, the open-item, custom-item and
# price-override dialogs.
if(KELO_TESTS)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  kelo_test(NAME checkstand_goods_dialogs_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/goods_dialog_test_support.h
            ${CMAKE_CURRENT_LIST_DIR}/goods_add_dialog_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/goods_keypad_input_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/goods_options_editor_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/set_meal_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/weighing_dialog_test.cpp
    DEPS kelo_pages_checkstand kelo_fixture_backend Qt6::Test)
  target_compile_definitions(checkstand_goods_dialogs_test PRIVATE
    KELO_CHECKSTAND_SCREENSHOTS="${CMAKE_BINARY_DIR}/screenshots/checkstand"
    KELO_BUSINESS_SCREENSHOTS="${CMAKE_BINARY_DIR}/screenshots/checkstand")
endif()
# Speed budget: run `checkstand_set_meal_dialog_bench --check-budgets` on a quiet machine.
kelo_benchmark(NAME checkstand_set_meal_dialog_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../bench/set_meal_dialog_bench.cpp
  DEPS kelo_pages_checkstand)
if(TARGET checkstand_set_meal_dialog_bench)
  target_include_directories(checkstand_set_meal_dialog_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
endif()
