# Included from this folder's CMakeLists.txt: what the lists, tables, pickers
# and calendars of the kit add to the module.

# The pictures of the list states (made by scripts/make-list-pictures).
qt_add_resources(kelo_widgets_common kelo_list_pictures
  PREFIX /
  BASE ${KELO_APP_ROOT}
  FILES ${KELO_APP_ROOT}/assets/images/common/empty_res.png
        ${KELO_APP_ROOT}/assets/images/common/list_loading.png)

if(KELO_TESTS)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  kelo_test(NAME widgets_lists_test
    SOURCES tests/widget_test_util.h
            tests/lists_tabs_pagination_test.cpp
            tests/lists_listview_test.cpp
            tests/lists_table_test.cpp
            tests/lists_tree_serial_table_test.cpp
            tests/lists_keyboard_test.cpp
            tests/lists_tree_select_test.cpp
            tests/lists_calendar_test.cpp
            tests/lists_multi_picker_test.cpp
            tests/kelo_touch_scroll_test.cpp
            tests/kelo_drag_reorder_test.cpp
            tests/kelo_pull_refresh_test.cpp
            tests/lists_keyed_children_test.cpp
    DEPS kelo_widgets_common Qt6::Test)
endif()

kelo_benchmark(NAME widgets_lists_bench
  SOURCES bench/kelo_lists_bench.cpp
  DEPS kelo_widgets_common)
