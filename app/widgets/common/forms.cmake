# Included from this folder's CMakeLists.txt: what the form controls, icons,
# pictures and scanner input of the kit add to the module.

# The icon font "kelopad" (scripts/make-icon-font), the common pictures
# (scripts/make-common-pictures) and the empty-order picture of the camera
# placeholder (scripts/make-order-pictures), and the found-printer picture
# (scripts/make-display-pictures).
qt_add_resources(kelo_widgets_common kelo_kit_assets
  PREFIX /
  BASE ${KELO_APP_ROOT}
  FILES ${KELO_APP_ROOT}/assets/fonts/kelopad.ttf
        ${KELO_APP_ROOT}/assets/images/common/default.image.png
        ${KELO_APP_ROOT}/assets/images/common/default.usr.png
        ${KELO_APP_ROOT}/assets/images/common/default.admin.png
        ${KELO_APP_ROOT}/assets/images/common/default.brandavatar.png
        ${KELO_APP_ROOT}/assets/images/common/full_screen.png
        ${KELO_APP_ROOT}/assets/images/order/empty.order.png
        ${KELO_APP_ROOT}/assets/images/common/printer.png)

# The amount row reads the store's currency symbol from the app-wide state.
target_link_libraries(kelo_widgets_common PUBLIC kelo_format kelo_provider)

if(KELO_TESTS)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  kelo_test(NAME widgets_forms_test
    SOURCES tests/widget_test_util.h
            tests/kelo_icon_test.cpp
            tests/kelo_keypad_test.cpp
            tests/kelo_checkbox_test.cpp
            tests/kelo_text_input_test.cpp
            tests/kelo_form_select_test.cpp
            tests/kelo_choice_test.cpp
            tests/kelo_code_scanner_test.cpp
            tests/kelo_image_test.cpp
            tests/kelo_bad_input_test.cpp
    DEPS kelo_widgets_common Qt6::Test)
  # The drawn QR codes are read back by a real decoder.
  pkg_check_modules(ZBAR REQUIRED IMPORTED_TARGET zbar)
  kelo_test(NAME widgets_qr_code_test
    SOURCES tests/kelo_qr_code_view_test.cpp tests/qr_decode_util.h
    DEPS kelo_widgets_common Qt6::Test PkgConfig::ZBAR)
endif()

# The picture loader (a transport module of its own, outside the kit).
add_subdirectory(image_loader)
