// The booking record as the back-end answers it: a full booking reads and
// writes back, every key is required, and a value of another kind fails.
#include "model_fixtures.h"
#include "pages/reserve/api/reserve_models.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace kelo::test;

TEST(ReserveDeskOrderDetailRp, a_full_booking_reads_and_writes_back) {
    expectRoundTrip("ReserveDeskOrderDetailRp", readWrite<ReserveDeskOrderDetailRp>);
    auto r = ReserveDeskOrderDetailRp::fromJson(loadFixture("ReserveDeskOrderDetailRp"));
    ASSERT_TRUE(r) << r.error().message.toStdString();
    EXPECT_EQ(r->id, 77);
    EXPECT_EQ(r->deskId, 12);
    EXPECT_DOUBLE_EQ(r->deposit, 100.0);
    EXPECT_EQ(r->defaultRemark, (QList<QString>{QStringLiteral("靠窗"), QStringLiteral("生日")}));
}

TEST(ReserveDeskOrderDetailRp, every_key_is_required_and_numbers_convert_as_their_kind) {
    expectEdgeCases("ReserveDeskOrderDetailRp", readWrite<ReserveDeskOrderDetailRp>, {
        // An empty text is a value; a missing or null key is no booking.
        {"closeTime", kRemove, "ReserveDeskOrderDetailRp.closeTime: missing", nullptr},
        {"contact", "null", "ReserveDeskOrderDetailRp.contact: expected String, found null", nullptr},
        {"remark", kRemove, "ReserveDeskOrderDetailRp.remark: missing", nullptr},
        {"defaultRemark", kRemove, "ReserveDeskOrderDetailRp.defaultRemark: missing", nullptr},
        {"preOrderCartId", kRemove, "ReserveDeskOrderDetailRp.preOrderCartId: missing", nullptr},
        {"goodsOrderCreateTime", kRemove, "ReserveDeskOrderDetailRp.goodsOrderCreateTime: missing", nullptr},
        {"surplusDeposit", "null", "ReserveDeskOrderDetailRp.surplusDeposit: expected double, found null", nullptr},
        {"isRefund", kRemove, "ReserveDeskOrderDetailRp.isRefund: missing", nullptr},
        // Decimals take integers, integers cut decimals toward zero, texts are no numbers.
        {"deposit", "50", nullptr, "50.0"},
        {"seats", "4.7", nullptr, "4"},
        {"seats", R"("4")", "ReserveDeskOrderDetailRp.seats: expected int, found String", nullptr},
        {"isRefund", "0", "ReserveDeskOrderDetailRp.isRefund: expected bool, found int", nullptr},
        {"defaultRemark/0", "1", "ReserveDeskOrderDetailRp.defaultRemark: [0]: expected String, found int", nullptr},
    });
    expectWrongKindsRefusedEverywhere("ReserveDeskOrderDetailRp", readError<ReserveDeskOrderDetailRp>);
}
