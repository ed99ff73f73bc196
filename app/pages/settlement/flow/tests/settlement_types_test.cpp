// Names of the outcome types and the masking of pay codes.
#include "pages/settlement/flow/settlement_types.h"

#include <gtest/gtest.h>

using namespace kelo;

TEST(SettlementTypes, enumerations_render_as_type_and_member) {
    EXPECT_EQ(enumName(PayStatus::succeed), u"PayStatus.succeed");
    EXPECT_EQ(enumName(PayStatus::ended), u"PayStatus.ended");
    EXPECT_EQ(enumName(PaySituation::quickPay), u"PaySituation.quickPay");
    EXPECT_EQ(enumName(PaymentWay::onaccount), u"PaymentWay.onaccount");
    EXPECT_EQ(enumName(PaymentWay::reserve), u"PaymentWay.reserve");
    EXPECT_EQ(enumName(PaySource::order), u"PaySource.order");
    EXPECT_EQ(enumName(ScanGunType::scanGun), u"ScanGunType.scanGun");
    EXPECT_EQ(scanGunTypeOf(0), ScanGunType::camera);
    EXPECT_EQ(scanGunTypeOf(1), ScanGunType::scanGun);
    // A value other than 0 or 1 also reads as the scan gun.
    EXPECT_EQ(scanGunTypeOf(2), ScanGunType::scanGun);
}

// The cases sit on both sides of the length limit: seven characters keep the first four and the
// last two, six keep only the first. Three stars stand in whatever the hidden length, so even "1"
// gets them, while an empty code stays empty.
TEST(SettlementTypes, pay_codes_are_masked_before_any_breadcrumb) {
    const struct {
        const char* code;
        const char* masked;
    } cases[] = {
        {"134567890123456789", "1345***89"},
        {"2850123", "2850***23"},
        {"123456", "1***"},
        {"1", "1***"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(maskPayCode(QString::fromLatin1(c.code)).toStdString(), c.masked) << c.code;
}
