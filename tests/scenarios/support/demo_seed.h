#pragma once
// What several scenarios name of the demo store's seed and of the terminal:
// the seeded brand, store, member and paid order, the back-end paths they
// watch, the routes they wait for and the texts they look for. The scenario
// programs compile their files together, so these live here once instead of
// in each file.
#include "fixture_backend/fixture_backend.h"
#include "pages/secondary_screen/secondary_screen_app.h"
#include "utils/json/json.h"

#include <QApplication>
#include <QString>
#include <QWidget>

namespace kelo::scenario {

// The seeded brand and store the terminal signs in to.
inline constexpr qint64 kBrandId = 1001;
inline constexpr qint64 kStoreId = 2001;

// The seeded member most scenarios attach: 13800000001.
inline const QString kMemberMobile = QStringLiteral("13800000001");
inline constexpr qint64 kMemberId = 1001;
// The customer search's hint on the member pages.
inline const QString kSearchHint = QStringLiteral("请输入客户手机号/后4位数字");

// The seeded paid cash order: 美式咖啡 10 and 珍珠奶茶 12, paid 22 in cash; its coffee and tea lines.
inline constexpr qint64 kPaidOrder = 70004;
inline constexpr qint64 kCoffeeLine = kPaidOrder * 100 + 1;
inline constexpr qint64 kTeaLine = kCoffeeLine + 1;

// The seeded hall table.
inline constexpr qint64 kHallTable = 101;

// Back-end paths.
inline const QString kConfirmPath = QStringLiteral("api/store/v1/assistant/order/confirm");
inline const QString kPayPath = QStringLiteral("api/store/v1/assistant/order/orderPay");
inline const QString kStatusPath = QStringLiteral("api/store/v1/assistant/order/check-order-pay");

// The terminal's routes.
inline const QString kMenu = QStringLiteral("/checkstand/menu");
inline const QString kDeskPanel = QStringLiteral("/desk/panel");
inline const QString kDeskDetail = QStringLiteral("/desk/detail");

// A recorded request's JSON body (an empty value when it had none).
inline Json bodyOf(const fixture::RecordedRequest& request) {
    auto body = request.bodyJson();
    return body ? *body : Json();
}

// The customer display as its own engine runs it on the second screen.
inline SecondaryScreenApp* customerDisplay() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* app = top->findChild<SecondaryScreenApp*>(); app && top->isVisible()) return app;
    return nullptr;
}

}  // namespace kelo::scenario
