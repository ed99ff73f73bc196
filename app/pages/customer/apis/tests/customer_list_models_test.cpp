// The member list pages against their golden answers: exact round trips of
// everything that is written back, every wrong kind refused at any depth,
// and the defaults, absent values and special readers of the tables.
#include "model_fixtures.h"
#include "i18n/locale_settings.h"
#include "pages/customer/apis/customer_list_models.h"

#include <gtest/gtest.h>

using namespace kelo;
using test::kRemove;
using test::readWrite;

namespace {

// Checks that a page survives being read, written and copied. After the fixture's round trip it
// writes the model in two ways, which must give the same bytes, then copies it through JSON and
// compares the texts. T needs fromJson and toJson. The ASSERT lines leave only this function, so a
// page that can't be read doesn't keep the caller from checking the next.
template <typename T>
void expectListPageCopy(const char* fixture) {
    // The same lines run for ten pages, so without the fixture name in the trace a failure
    // wouldn't say which page it belongs to.
    SCOPED_TRACE(fixture);
    test::expectRoundTrip(fixture, readWrite<T>);
    auto model = T::fromJson(test::loadFixture(fixture));
    ASSERT_TRUE(model) << model.error().message.toStdString();
    const QByteArray text = json::toText(*model);
    // toText and toJson followed by write are two routes to the same text. They must agree byte
    // for byte, key order included, or the result would depend on which one a caller picked.
    EXPECT_EQ(text, Json::write(model->toJson()));
    auto copy = json::copy(*model);
    ASSERT_TRUE(copy) << copy.error().message.toStdString();
    // Models are compared through their text, so a field that the copy lost or changed shows up as
    // soon as it is written.
    EXPECT_EQ(json::toText(*copy), text);
}

}  // namespace

// Lists the pages whose written form must match what was read. The card selector list and the two
// order details aren't among them: they drop some keys on reading, so they can't give back the
// same text.
TEST(CustomerListModels, every_page_that_is_written_back_copies_exactly) {
    const struct {
        const char* fixture;
        // A plain function pointer is enough, since every row is an instance of the same template
        // and differs only in the model type.
        void (*check)(const char*);
    } records[] = {
        {"BalanceLogModel", &expectListPageCopy<BalanceLogModel>},
        {"CouponLogModel", &expectListPageCopy<CouponLogModel>},
        {"CreditLogModel", &expectListPageCopy<CreditLogModel>},
        {"MemberCardManageListModel", &expectListPageCopy<MemberCardManageListModel>},
        {"MemberCouponListModel", &expectListPageCopy<MemberCouponListModel>},
        {"MemberGiftManageListModel", &expectListPageCopy<MemberGiftManageListModel>},
        {"GiftCardOrderListModel", &expectListPageCopy<GiftCardOrderListModel>},
        {"MemberCardOrderListModel", &expectListPageCopy<MemberCardOrderListModel>},
        {"StoredOrderListModel", &expectListPageCopy<StoredOrderListModel>},
        {"BalanceOrderDetailResp", &expectListPageCopy<BalanceOrderDetailResp>},
    };
    for (const auto& r : records) r.check(r.fixture);
}

// Covers the read-only pages as well, because refusing a wrong kind is a matter of reading. Only
// the error is needed, so the rows use readError and not readWrite.
TEST(CustomerListModels, every_key_of_every_page_refuses_a_value_of_the_wrong_kind) {
    const struct {
        const char* fixture;
        test::ModelRead read;
    } records[] = {
        {"BalanceLogModel", &test::readError<BalanceLogModel>},
        {"CouponLogModel", &test::readError<CouponLogModel>},
        {"CreditLogModel", &test::readError<CreditLogModel>},
        {"MemberCardManageListModel", &test::readError<MemberCardManageListModel>},
        {"MemberCouponListModel", &test::readError<MemberCouponListModel>},
        {"MemberGiftManageListModel", &test::readError<MemberGiftManageListModel>},
        {"MemberCardListModel", &test::readError<MemberCardListModel>},
        {"GiftCardOrderListModel", &test::readError<GiftCardOrderListModel>},
        {"GiftCardOrderDetailModel", &test::readError<GiftCardOrderDetailModel>},
        {"MemberCardOrderListModel", &test::readError<MemberCardOrderListModel>},
        {"MemberCardOrderDetailModel", &test::readError<MemberCardOrderDetailModel>},
        {"StoredOrderListModel", &test::readError<StoredOrderListModel>},
        {"BalanceOrderDetailResp", &test::readError<BalanceOrderDetailResp>},
    };
    // The helper works from the fixture, so a key can be tried only if the fixture holds it. A new
    // model field should be added to the fixture too.
    for (const auto& r : records) test::expectWrongKindsRefusedEverywhere(r.fixture, r.read);
}

// In these tables a row gives a path into the fixture, the JSON put there (kRemove takes the key
// out), the error expected and the text expected at that path after writing. One of the last two
// is nullptr, depending on whether the read should fail.
TEST(CustomerListModels, logs_read_as_their_tables_say) {
    // Shows the number rules: a whole 5 in a decimal field is written back as 5.0, and 12.9 in an
    // integer field as 12. Errors name the way down, from page to list index to row type to field,
    // and the text is compared in full.
    test::expectEdgeCases("BalanceLogModel", readWrite<BalanceLogModel>, {
        {"list", "[]", nullptr, "[]"},
        {"list/0/balance", "5", nullptr, "5.0"},
        {"list/0/id", "12.9", nullptr, "12"},
        {"list/0/storeBalanceData/id", "0", nullptr, "0"},
        {"list/0/storeBalanceData/cardNo", kRemove, "BalanceLogModel.list: [0]: BalanceLogItem.storeBalanceData: BalanceOrderStoreBalanceData.cardNo: missing", nullptr},
        {"list/1/storeBalanceData", kRemove, "BalanceLogModel.list: [1]: BalanceLogItem.storeBalanceData: missing", nullptr},
        {"list/1", "null", "BalanceLogModel.list: [1]: BalanceLogItem: expected Map, found null", nullptr},
        {"count", R"("2")", "BalanceLogModel.count: expected int, found String", nullptr},
    });
    // Fractions are cut toward zero, not rounded down: -3.7 becomes -3, not -4. A number too large
    // for the integer, such as 1e30, is refused and not clamped.
    test::expectEdgeCases("CreditLogModel", readWrite<CreditLogModel>, {
        {"list/0/credit", "12.9", nullptr, "12"},
        {"list/0/nowCredit", "-3.7", nullptr, "-3"},
        {"list/0/credit", "1e30", "CreditLogModel.list: [0]: CreditLogItem.credit: integer out of range: 1e+30", nullptr},
        {"list/0/managerName", "null", "CreditLogModel.list: [0]: CreditLogItem.managerName: expected String, found null", nullptr},
    });
    // Elements of a number list follow the same rule as single fields, so 11.0 is written as 11. A
    // number given as text is still refused, and the error names its index.
    test::expectEdgeCases("CouponLogModel", readWrite<CouponLogModel>, {
        {"list/1/storeList", "[]", nullptr, "[]"},
        {"list/0/storeList", "[11.0, 12]", nullptr, "[11,12]"},
        {"list/0/storeList", R"(["11"])", "CouponLogModel.list: [0]: CouponLogItem.storeList: [0]: expected int, found String", nullptr},
        {"list/0/couponId", kRemove, "CouponLogModel.list: [0]: CouponLogItem.couponId: missing", nullptr},
    });
}

TEST(CustomerListModels, asset_lists_read_as_their_tables_say) {
    // transferCount falls back to 0 when it is missing or null, but a string there is still an
    // error. The default covers an absent value, not a wrong one. The counts beside it have no
    // default and must be present.
    test::expectEdgeCases("MemberCouponListModel", readWrite<MemberCouponListModel>, {
        {"transferCount", kRemove, nullptr, "0"},
        {"transferCount", "null", nullptr, "0"},
        {"transferCount", R"("1")", "MemberCouponListModel.transferCount: expected int, found String", nullptr},
        {"canUseCount", kRemove, "MemberCouponListModel.canUseCount: missing", nullptr},
        {"notUseCount", "null", "MemberCouponListModel.notUseCount: expected int, found null", nullptr},
    });
    // Four levels down, the error still names every step, for example coupon index 1 and its num.
    // An empty coupon list is fine, but an entry that isn't an object is not.
    test::expectEdgeCases("MemberGiftManageListModel", readWrite<MemberGiftManageListModel>, {
        {"list/0/giftContent/coupon/1/num", kRemove, "MemberGiftManageListModel.list: [0]: MemberGiftManageListItem.giftContent: GiftCardGiftContent.coupon: [1]: GiftCardDataCouponItem.num: missing", nullptr},
        {"list/0/giftContent/coupon/0", "501", "MemberGiftManageListModel.list: [0]: MemberGiftManageListItem.giftContent: GiftCardGiftContent.coupon: [0]: GiftCardDataCouponItem: expected Map, found int", nullptr},
        {"list/0/giftContent/memberCardId", kRemove, "MemberGiftManageListModel.list: [0]: MemberGiftManageListItem.giftContent: GiftCardGiftContent.memberCardId: missing", nullptr},
        {"list/0/giftContent/coupon", "[]", nullptr, "[]"},
    });
    // The bool field takes no number, so 1 isn't read as true.
    test::expectEdgeCases("MemberCardManageListModel", readWrite<MemberCardManageListModel>, {
        {"deleteCount", kRemove, "MemberCardManageListModel.deleteCount: missing", nullptr},
        {"list/0/canRenew", "1", "MemberCardManageListModel.list: [0]: MemberCardManageListItem.canRenew: expected bool, found int", nullptr},
    });
    // Read only: the ignored stateText is validated and dropped.
    const Json cards = test::loadFixture("MemberCardListModel");
    // The model is read straight from the fixture here and not through readWrite, because the
    // values in memory are checked as well as the text.
    auto read = MemberCardListModel::fromJson(cards);
    ASSERT_TRUE(read) << read.error().message.toStdString();
    EXPECT_EQ(read->list[1].effectiveDays, 365);
    EXPECT_FALSE(Json::write(read->toJson()).contains("stateText"));
    // Dropped on writing doesn't mean optional on reading: without stateText the read fails.
    // Taking the key out of the reader because nothing uses it would change which answers are
    // accepted.
    auto noState = MemberCardListModel::fromJson(test::edited(cards, QStringLiteral("list/0/stateText"), std::nullopt));
    ASSERT_FALSE(noState);
    EXPECT_EQ(noState.error().message.toStdString(), "MemberCardListModel.list: [0]: MemberCardListItem.stateText: missing");
}

TEST(CustomerListModels, orders_read_as_their_tables_say) {
    // orderChannel may be missing or null, and both are written back as null. canRefund is a
    // number on this page, so true is refused.
    test::expectEdgeCases("GiftCardOrderListModel", readWrite<GiftCardOrderListModel>, {
        {"list/0/orderChannel", kRemove, nullptr, "null"},
        {"list/0/orderChannel", "null", nullptr, "null"},
        {"list/1/orderChannel", "2.5", nullptr, "2"},
        {"list/0/canRefund", "true", "GiftCardOrderListModel.list: [0]: GiftCardOrderListItem.canRefund: expected int, found bool", nullptr},
        {"list/0/giftTypeText", kRemove, "GiftCardOrderListModel.list: [0]: GiftCardOrderListItem.giftTypeText: missing", nullptr},
    });
    // Here canRefund is a bool and 1 is refused, the reverse of the gift card page above. The two
    // pages can't share one reader for this key.
    test::expectEdgeCases("MemberCardOrderListModel", readWrite<MemberCardOrderListModel>, {
        {"list/0/canRefund", "1", "MemberCardOrderListModel.list: [0]: MemberCardOrderListItem.canRefund: expected bool, found int", nullptr},
        {"list/0/refundPrice", "3", nullptr, "3.0"},
    });
    // Absent values are allowed for single fields only: a missing storeBalanceCardId or reward
    // name is written as null, while a missing refundStoreData or channelText fails the whole
    // page.
    test::expectEdgeCases("StoredOrderListModel", readWrite<StoredOrderListModel>, {
        {"customPaymentList", "[]", nullptr, "[]"},
        {"list", "[]", nullptr, "[]"},
        {"customPaymentList/0/storeBalanceCardId", kRemove, nullptr, "null"},
        {"list/0/reward/couponReward/value/0/name", kRemove, nullptr, "null"},
        {"list/0/memberInfo/channelText", kRemove, "StoredOrderListModel.list: [0]: StoredOrderListItem.memberInfo: BalanceOrderMember.channelText: missing", nullptr},
        {"customPaymentList/1/name", "5", "StoredOrderListModel.customPaymentList: [1]: StoredOrderCustomPaymentItem.name: expected String, found int", nullptr},
        {"list/1/refundStoreData", kRemove, "StoredOrderListModel.list: [1]: StoredOrderListItem.refundStoreData: missing", nullptr},
        {"list/0/canRefund", "1", "StoredOrderListModel.list: [0]: StoredOrderListItem.canRefund: expected bool, found int", nullptr},
    });
    // An id of 0 is an ordinary value and is kept as 0. It isn't turned into null or taken for a
    // missing record.
    test::expectEdgeCases("BalanceOrderDetailResp", readWrite<BalanceOrderDetailResp>, {
        {"storeBalanceData/id", "0", nullptr, "0"},
        {"reward/creditReward/join", "0", "BalanceOrderDetailResp.reward: BalanceItemReward.creditReward: CreditReward.join: expected bool, found int", nullptr},
        {"refundChannel", kRemove, "BalanceOrderDetailResp.refundChannel: missing", nullptr},
    });

    // The two details are read only: their ignored keys are validated and dropped.
    const Json gift = test::loadFixture("GiftCardOrderDetailModel");
    auto giftRead = GiftCardOrderDetailModel::fromJson(gift);
    ASSERT_TRUE(giftRead) << giftRead.error().message.toStdString();
    // The quotes are part of the search, so it looks for the key itself and not for those letters
    // inside some longer name or value.
    EXPECT_FALSE(Json::write(giftRead->toJson()).contains("\"uid\""));
    // Takes out one key per round, so each is shown to be required by itself. The page has to fail
    // with the error for exactly that key.
    for (const char* key : {"uid", "refundUid", "giftCardId", "orderChannel", "refundStoreId", "giftType"}) {
        auto r = GiftCardOrderDetailModel::fromJson(test::edited(gift, QString::fromLatin1(key), std::nullopt));
        // Must be fatal, because the next line reads the error, which exists only when the read
        // failed.
        ASSERT_FALSE(r) << key;
        EXPECT_EQ(r.error().message.toStdString(), std::string("GiftCardOrderDetailModel.") + key + ": missing");
    }
    const Json card = test::loadFixture("MemberCardOrderDetailModel");
    // The same check for the card details, including rewardList. An empty list is a different
    // matter from a list that isn't there.
    for (const char* key : {"createUserId", "memberCardId", "refundUserId", "storeCode", "rewardList"}) {
        auto r = MemberCardOrderDetailModel::fromJson(test::edited(card, QString::fromLatin1(key), std::nullopt));
        ASSERT_FALSE(r) << key;
        EXPECT_EQ(r.error().message.toStdString(), std::string("MemberCardOrderDetailModel.") + key + ": missing");
    }
    // Tries both forms of absence in one read: effectiveDate is taken out and effectiveType is set
    // to null. Either way the field ends up empty and the page can still be read.
    auto noDates = MemberCardOrderDetailModel::fromJson(
        test::edited(test::edited(card, QStringLiteral("effectiveDate"), std::nullopt), QStringLiteral("effectiveType"), Json()));
    ASSERT_TRUE(noDates) << noDates.error().message.toStdString();
    EXPECT_FALSE(noDates->effectiveDate);
    EXPECT_FALSE(noDates->effectiveType);
    // Fatal because the next line indexes the list. The 20.5 there shows that a reward's num keeps
    // its fraction.
    ASSERT_EQ(noDates->rewardList.size(), 2);
    EXPECT_EQ(noDates->rewardList[0].num, 20.5);
}

// The text is read as one hexadecimal number whose low 32 bits are the colour. "1FF112233" has
// nine digits, so its leading 1 falls away and FF112233 remains. "112233" fills only the lower
// three bytes, which leaves alpha at 0, fully transparent.
TEST(CustomerListModels, the_card_face_colour_reads_as_alpha_red_green_blue) {
    const Json card = test::loadFixture("MemberCardOrderDetailModel");
    struct Case {
        const char* what;
        // Lets one table hold three different inputs: a value, a JSON null and no key at all. The
        // last two both read as colour 0, while an empty string fails.
        std::optional<Json> value;  // none: the key is removed
        std::optional<quint32> argb;  // none: the read fails
    } cases[] = {
        {"eight digits", Json("FF112233"), 0xFF112233u},
        {"lower case", Json("ff112233"), 0xFF112233u},
        {"six digits: alpha 0", Json("112233"), 0x00112233u},
        {"higher bits dropped", Json("1FF112233"), 0xFF112233u},
        {"missing", std::nullopt, 0u},
        {"null", Json(), 0u},
        {"with #", Json("#FF112233"), std::nullopt},
        {"with 0x", Json("0xFF112233"), std::nullopt},
        {"empty", Json(""), std::nullopt},
        {"not hexadecimal", Json("FF11223G"), std::nullopt},
        {"a number", Json(16777215), std::nullopt},
    };
    for (const Case& c : cases) {
        auto r = MemberCardOrderDetailModel::fromJson(test::edited(card, QStringLiteral("fontColor"), c.value));
        // Compares success with what the row expects, so a text that should be refused fails the
        // test if it gets through. Fatal, since the lines below depend on both sides agreeing.
        ASSERT_EQ(bool(r), c.argb.has_value()) << c.what;
        // A row that is meant to fail has no colour to compare.
        if (!r) continue;
        EXPECT_EQ(r->fontColor.argb, *c.argb) << c.what;
    }
    // The unchanged fixture, used to take the number apart: FF112233 gives alpha 255, red 0x11,
    // green 0x22 and blue 0x33.
    auto opaque = MemberCardOrderDetailModel::fromJson(card);
    ASSERT_TRUE(opaque);
    EXPECT_EQ(opaque->fontColor.alpha(), 255);
    EXPECT_EQ(opaque->fontColor.red(), 0x11);
    EXPECT_EQ(opaque->fontColor.green(), 0x22);
    EXPECT_EQ(opaque->fontColor.blue(), 0x33);
    // The back-end's own colour text is carried as it stands.
    EXPECT_EQ(opaque->memberCardFontColor, QStringLiteral("#112233"));
}

// Guards the shape of the written rows through their number of keys and the first and last of
// them. A field added to a writer changes the count, and one added at either end changes a name as
// well.
TEST(CustomerListModels, the_row_writers_emit_their_keys_in_order) {
    struct Case {
        const char* fixture;
        // Path of the row inside the written page. An empty path stands for the page itself, as
        // with the balance order details, which are a single record.
        const char* path;
        qsizetype keys;
        const char* first;
        const char* last;
    } cases[] = {
        {"GiftCardOrderListModel", "list/0", 21, "canRefund", "styleType"},
        {"StoredOrderListModel", "list/0", 23, "channel", "canRefund"},
        {"MemberCardOrderListModel", "list/0", 29, "canRefund", "storeName"},
        {"CouponLogModel", "list/0", 12, "content", "usedTime"},
        {"BalanceLogModel", "list/0", 12, "afterBalance", "storeBalanceData"},
        {"CreditLogModel", "list/0", 9, "consumeText", "remark"},
        {"MemberCouponListModel", "list/0", 13, "content", "storeType"},
        {"MemberCardManageListModel", "list/0", 16, "canRenew", "title"},
        {"MemberGiftManageListModel", "list/0", 9, "exchangeTime", "styleType"},
        {"StoredOrderListModel", "customPaymentList/1", 6, "displayOrder", "storeBalanceCardId"},
        {"BalanceOrderDetailResp", "", 24, "canRefund", "userName"},
    };
    // Finds the read-and-write function by fixture name. The lookup below uses at(), which throws
    // for an unknown name, so a case with a new fixture needs an entry here too.
    const std::map<std::string, test::ReadWrite> codecs = {
        {"GiftCardOrderListModel", readWrite<GiftCardOrderListModel>}, {"StoredOrderListModel", readWrite<StoredOrderListModel>},
        {"MemberCardOrderListModel", readWrite<MemberCardOrderListModel>}, {"CouponLogModel", readWrite<CouponLogModel>},
        {"BalanceLogModel", readWrite<BalanceLogModel>}, {"CreditLogModel", readWrite<CreditLogModel>},
        {"MemberCouponListModel", readWrite<MemberCouponListModel>}, {"MemberCardManageListModel", readWrite<MemberCardManageListModel>},
        {"MemberGiftManageListModel", readWrite<MemberGiftManageListModel>}, {"BalanceOrderDetailResp", readWrite<BalanceOrderDetailResp>},
    };
    for (const Case& c : cases) {
        // The keys are counted in what the writer produced and not in the fixture, so this sees
        // what the model really emits.
        Result<Json> written = codecs.at(c.fixture)(test::loadFixture(c.fixture));
        ASSERT_TRUE(written) << c.fixture;
        // Looks at the first character: when it is the terminating zero the path is empty and the
        // whole page is used. Otherwise at() finds the row, and the null check below catches a
        // path that leads nowhere.
        const Json* row = *c.path ? test::at(*written, QString::fromLatin1(c.path)) : &*written;
        ASSERT_TRUE(row && row->isObject()) << c.fixture;
        const Json::Object& keys = row->toObject();
        EXPECT_EQ(qsizetype(keys.size()), c.keys) << c.fixture << " " << c.path;
        // front() and back() mean something here because the object keeps its keys in the order
        // they were written.
        EXPECT_EQ(keys.front().first, QLatin1StringView(c.first)) << c.fixture;
        EXPECT_EQ(keys.back().first, QLatin1StringView(c.last)) << c.fixture;
    }
}

// An empty title and a state of -1 are sent as they are. Neither is taken for "no filter" and left
// out of the query.
TEST(CustomerListModels, the_card_selector_query_is_written_whole) {
    MemberCardListReq req{.title = QString(), .state = -1, .memberId = 77, .page = 1, .pageSize = 5};
    EXPECT_EQ(json::toText(req).toStdString(), R"({"title":"","state":-1,"memberId":77,"page":1,"pageSize":5})");
}

// Ties three things together: the number behind each tab, its Chinese title and its English one.
TEST(CustomerListModels, the_record_tabs_keep_their_order_and_titles_in_both_languages) {
    const struct {
        CustomerOrderType type;
        const char* zh;
        const char* en;
    } tabs[] = {
        {CustomerOrderType::customer360, "客户360", "Customer 360"},
        {CustomerOrderType::goods, "商品订单", "Goods Orders"},
        {CustomerOrderType::stored, "储值订单", "Top-Up Orders"},
        {CustomerOrderType::memberCard, "权益卡订单", "Card Orders"},
        {CustomerOrderType::giftCard, "礼品卡订单", "Gift Card Orders"},
        {CustomerOrderType::payCode, "收款码订单", "Pay-Code Orders"},
        {CustomerOrderType::couponRecord, "券使用记录", "Coupon Usage"},
        {CustomerOrderType::balance, "余额流水", "Balance Log"},
        {CustomerOrderType::credits, "积分流水", "Point Logs"},
    };
    // The enum values must run from 0 without gaps in the order of this table, so customer360 is 0
    // and credits is 8. A tab put in the middle moves the numbers of all those after it.
    int position = 0;
    for (const auto& tab : tabs) {
        EXPECT_EQ(int(tab.type), position++);
        // The title is looked up under whatever locale is set at the time of the call, so the
        // locale is switched before each of the two reads.
        LocaleSettings::instance().setLocale(AppLocale::zh);
        EXPECT_EQ(customerOrderTypeTitle(tab.type), QString::fromUtf8(tab.zh));
        LocaleSettings::instance().setLocale(AppLocale::en);
        EXPECT_EQ(customerOrderTypeTitle(tab.type), QString::fromUtf8(tab.en));
    }
    // The locale belongs to a shared instance and would carry over into later tests. The checks in
    // the loop aren't fatal, so this line is reached even when a title is wrong.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// Tries no part at all and then each part alone. Were one of the three left out of anyJoined(),
// the row that sets just that part would fail.
TEST(CustomerListModels, a_top_up_has_a_reward_section_when_any_part_was_given) {
    const struct {
        bool balance, coupon, credit, shown;
    } cases[] = {
        {false, false, false, false}, {true, false, false, true}, {false, true, false, true}, {false, false, true, true},
    };
    for (const auto& c : cases) {
        // A new reward for every row, so no flag carries over from the row before.
        BalanceItemReward reward;
        reward.balanceReward.join = c.balance;
        reward.couponReward.join = c.coupon;
        reward.creditReward.join = c.credit;
        // On a failure the three flags are printed as digits in the order balance, coupon, credit,
        // so 010 means that only the coupon part was set.
        EXPECT_EQ(reward.anyJoined(), c.shown) << c.balance << c.coupon << c.credit;
    }
}
