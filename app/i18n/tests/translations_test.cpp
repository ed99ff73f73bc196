// The generated tree and its key tables, read through both roots.
#include "i18n/label_text.h"
#include "i18n/translations.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace kelo {
namespace {

// Checks the two locale roots against literal expected texts and against each other, both through
// tree members and through operator[] with a dotted key. The roots are built inside the tests
// instead of being taken from t(), so the expected language is fixed by the type used. Most cases
// sit in small tables that a loop runs over both roots, and the last test walks the key tables
// themselves row by row. ASSERT stands before steps that need its result, such as reading through
// a looked-up value, while EXPECT lets the remaining rows run and report.
TEST(Translations, typed_leaves_give_the_texts_of_their_locale) {
    const Translations zh;
    const TranslationsEn en;
    EXPECT_EQ(zh.common.confirm, u"确定");
    EXPECT_EQ(en.common.confirm, u"Confirm");
    EXPECT_EQ(zh.locale(), AppLocale::zh);
    EXPECT_EQ(en.locale(), AppLocale::en);
    // The language names read the same in both locales.
    for (const Translations* root : {static_cast<const Translations*>(&zh), static_cast<const Translations*>(&en)}) {
        EXPECT_EQ(root->common.chinese, u"简体中文");
        EXPECT_EQ(root->common.english, u"English");
    }
}

// Label texts end in their colon (or in nothing) as the tables give them;
// the screens put the room between a label and its value.
TEST(Translations, label_texts_hold_no_room_of_their_own_and_meet_their_values_with_the_gap_of_their_colon) {
    const Translations zh;
    const TranslationsEn en;
    // The keys are held as bare pointers, so the length of the literal is lost here and the lookup
    // below goes through a QString instead of the overload for literals.
    struct Case {
        const char16_t* key;
        const char16_t* english;
        const char16_t* chinese;
    };
    // zeroAmountPrefix ends in a colon in English but not in Chinese, which the gap checks further
    // down rely on. The Chinese priceYuan shows that a lookup hands back __CURRENCY_SYMBOL__ as it
    // stands in the table.
    const Case cases[] = {
        {u"desk.panel.unpaidPrefix", u"Unpaid:", u"未结账："},
        {u"goods.remark.labelWithColon", u"Note:", u"备注："},
        {u"goods.expiryLabel.preview.expiryReminder", u"Expiry reminder:2 hr", u"到期前提醒时间:2小时"},
        {u"order.detail.requestTime", u"Requested:", u"申请时间："},
        {u"orderCalling.header.queueProgress", u"Queue:", u"排队进度："},
        {u"secondaryScreen.totalAmountLabel", u"Total:", u"总金额："},
        {u"secondaryScreen.discountAmountLabel", u"Discount:", u"本次优惠："},
        {u"settlement.payment.zeroAmountPrefix", u"Remaining:", u"剩余结算金额为"},
        {u"settlement.onAccountDialog.remarkPrefix", u"Note:", u"备注："},
        {u"widgets.selector.common.priceYuan", u"Price", u"价格（__CURRENCY_SYMBOL__）"},
        {u"widgets.selector.common.selectedOrderSuffix", u" orders", u" 个订单"},
    };
    for (const Case& c : cases) {
        const QString key = QString::fromUtf16(c.key);
        // Reading through an empty optional is undefined, so an unknown key has to end the test
        // here; the message names the key, as the loop gives no other hint.
        ASSERT_TRUE(en[key].has_value()) << key.toStdString();
        // text() is empty for a text function, so this also fails if one of these keys turns from
        // a fixed text into a parameterised one.
        EXPECT_EQ(en[key]->text(), QString::fromUtf16(c.english)) << key.toStdString();
        EXPECT_EQ(zh[key]->text(), QString::fromUtf16(c.chinese)) << key.toStdString();
    }
    // The fee's name and amount side by side, without a space of the text's own.
    EXPECT_EQ(en.order.rejectDialog.includedDeliveryFee(u"Shipping"_qs, u"$5"_qs), u"(incl. Shipping$5)");
    EXPECT_EQ(zh.order.rejectDialog.includedDeliveryFee(u"运费"_qs, u"¥5"_qs), u"（含运费¥5）");
    // The parts are "Total:", one space and "$50"; the space comes from labelled(), since the
    // table text ends at its colon.
    EXPECT_EQ(labelled(en.secondaryScreen.totalAmountLabel, u"$50"_qs), u"Total: $50");
    EXPECT_EQ(labelled(zh.secondaryScreen.totalAmountLabel, u"¥50"_qs), u"总金额：¥50") << "a full-width colon has its room";
    EXPECT_EQ(labelled(zh.settlement.payment.zeroAmountPrefix, u"¥0"_qs), u"剩余结算金额为¥0") << "no colon, no gap";
    // The same leaf gives a gap here and none in Chinese: the gap follows the text's last
    // character, not the key.
    EXPECT_EQ(labelGap(en.settlement.payment.zeroAmountPrefix), u" ");
}

// Compares addresses as well as contents, because two equal strings would not show that the
// storage is shared.
TEST(Translations, a_fixed_leaf_shares_static_data_and_is_the_same_object_on_every_read) {
    const Translations zh;
    const QString& a = zh.feedback.networkError;
    const QString& b = zh.feedback.networkError;
    EXPECT_EQ(&a, &b);
    // The temporary root is gone after this statement, yet its node is not: common is a reference
    // to an object that outlives the root, which is also why its address may be taken from a
    // temporary.
    EXPECT_EQ(&zh.common, &Translations().common);  // roots of one locale share their nodes
    EXPECT_NE(static_cast<const void*>(&zh.common), static_cast<const void*>(&TranslationsEn().common));
    // Static text: no heap block stands behind it, so copying it costs nothing.
    EXPECT_FALSE(a.isDetached());
}

// The member call and the lookup by key reach the same formatter by different routes: the first
// passes arguments by position, the second sorts them by name. Both must give one text.
TEST(Translations, parameterised_leaves_give_the_same_text_by_path_and_by_key) {
    const Translations zh;
    const TranslationsEn en;
    EXPECT_EQ(zh.feedback.certificateError("x"), u"证书异常(x)...");
    EXPECT_EQ(en.feedback.certificateError("x"), u"Certificate error (x)...");
    // The casts give both list elements one type; &zh and &en alone have different pointer types,
    // and the loop could not deduce its list.
    for (const Translations* root : {static_cast<const Translations*>(&zh), static_cast<const Translations*>(&en)}) {
        const auto v = (*root)[u"feedback.certificateError"];
        ASSERT_TRUE(v && v->isFunction());
        EXPECT_EQ(v->parameterNames(), QStringList{QStringLiteral("message")});
        // The name must match the table's parameter name exactly, and the value is inserted as its
        // plain text. The result owns its QString, so it stays valid after the argument list is
        // gone.
        const Result<QString> s = (*v)({{u"message", TextArg("x")}});
        ASSERT_TRUE(s.ok()) << s.error().message.toStdString();
        EXPECT_EQ(*s, root->feedback.certificateError("x"));
    }
    // Several parameters, in the order the signature names them.
    EXPECT_EQ(zh.common.iosMacHeaderTitle("合盈", "品牌", "门店"), u"「合盈」品牌 - 门店");
    EXPECT_EQ(en.common.iosMacHeaderTitle("KELO", "Brand", "Store"), u"KELO Brand - Store");
    // The integer goes in as decimal digits, so 60 becomes "60" and the unit right after it
    // belongs to the template.
    EXPECT_EQ(zh.common.resendIn(60), u"60s 后重新发送");
}

// Texts whose parameters go by the names the text tables give them.
TEST(Translations, a_lookup_by_key_takes_the_parameters_by_their_own_names) {
    // One parameter is required and the second may be absent; the expected texts are kept per
    // locale because the order and punctuation around the parameters can differ.
    struct Case {
        const char16_t* key;
        std::pair<QStringView, TextArg> first;
        std::optional<std::pair<QStringView, TextArg>> second;
        const char16_t* zh;
        const char16_t* en;
    };
    // The order of the arguments here is not their order in the text: logisticDialog.option is
    // given amount and then name, and still reads "顺丰(¥5)". An empty {} leaves the second
    // parameter out.
    const Case cases[] = {
        {u"checkstand.stashDrawer.totalPrice", {u"amount", "¥12"}, {}, u"¥12", u"¥12"},
        {u"customer.customerDetail.customer360.lifecycleRatio", {u"ratio", "25%"}, {}, u"25%", u"25%"},
        {u"customer.memberCardOrderDetail.customer", {u"value", "138"}, {}, u"客户：138", u"Customer: 138"},
        {u"customer.giftCardOrderDetail.customer", {u"value", "138"}, {}, u"客户：138", u"Customer: 138"},
        {u"customer.storedOrderDetail.customer", {u"value", "138"}, {}, u"客户：138", u"Customer: 138"},
        {u"order.logisticDialog.option", {u"amount", "¥5"}, {{u"name", "顺丰"}}, u"顺丰(¥5)", u"顺丰 (¥5)"},
        {u"desk.common.floorArea", {u"floor", 2}, {{u"area", "大厅"}}, u"2楼｜大厅", u"F2 | 大厅"},
        {u"reserve.add.areaNameWithFloor", {u"floor", 2}, {{u"area", "大厅"}}, u"2楼｜大厅", u"F2 | 大厅"},
    };
    const Translations zh;
    const TranslationsEn en;
    for (const Case& c : cases) {
        // The first pair spells out its type so that the list's element type can be deduced; the
        // second can then be written as bare braces.
        for (const auto& [root, want] : {std::pair<const Translations*, const char16_t*>{&zh, c.zh}, {&en, c.en}}) {
            const auto v = (*root)[QStringView(c.key)];
            ASSERT_TRUE(v && v->isFunction()) << QStringView(c.key).toString().toStdString();
            // An initializer list has its length fixed where its braces are written, so one and
            // two arguments need separate calls. Passing a name the text does not have would be an
            // Error.
            const Result<QString> s = c.second ? (*v)({c.first, *c.second}) : (*v)({c.first});
            ASSERT_TRUE(s.ok()) << QStringView(c.key).toString().toStdString() << ": " << s.error().message.toStdString();
            EXPECT_EQ(*s, QStringView(want));
        }
    }
}

// English wordings as the tables give them, word for word: the printer's
// toggle names the state it sets ("Disabled") and the confirmation repeats
// it; the on/off pairs read "On / Close"; the batch questions count goods.
TEST(Translations, english_wordings_read_as_the_tables_give_them) {
    using namespace Qt::StringLiterals;
    const TranslationsEn en;
    // Both fields are QString because the shown texts are partly fixed leaves and partly results
    // of calls. toggleConfirmTitle takes another leaf as its argument, so "Disabled" leads to
    // "Disabled this printer?". The counts 1, 3 and 12 show that the noun does not change with the
    // number.
    struct Case {
        QString shown, expected;
    } const cases[] = {
        {en.onAccount.personDetails.repaymentAction, u"Repay"_s},
        {en.onAccount.personEditor.open, u"On"_s},
        {en.onAccount.personEditor.close, u"Close"_s},
        {en.goods.bookingStock.turnOn, u"On"_s},
        {en.goods.bookingStock.turnOff, u"Close"_s},
        {en.goods.settingsPage.switchOn, u"On"_s},
        {en.goods.settingsPage.switchOff, u"Close"_s},
        {en.goods.shared.dialogs.confirmPutOnCount(1), u"Put on 1 goods?"_s},
        {en.goods.shared.dialogs.confirmPutOnCount(3), u"Put on 3 goods?"_s},
        {en.goods.shared.dialogs.confirmTakeOffCount(1), u"Take off 1 goods?"_s},
        {en.goods.shared.dialogs.confirmTakeOffCount(12), u"Take off 12 goods?"_s},
        {en.settings.printer.list.enable, u"Enable"_s},
        {en.settings.printer.list.disable, u"Disabled"_s},
        {en.settings.printer.list.toggleConfirmTitle(en.settings.printer.list.disable), u"Disabled this printer?"_s},
        {en.settings.printer.list.toggleConfirmTitle(en.settings.printer.list.enable), u"Enable this printer?"_s},
        {en.widgets.menu.items.expiryLabel, u"expiryLabel"_s},
    };
    for (const Case& c : cases) EXPECT_EQ(c.shown, c.expected) << c.expected.toStdString();
    // The toggle and the state line under the card read alike.
    EXPECT_EQ(en.settings.printer.list.statusDisabled, en.settings.printer.list.disable);
}

TEST(Translations, key_lookup_answers_whole_keys_only) {
    const Translations zh;
    const TranslationsEn en;
    const auto zhConfirm = zh[u"common.confirm"];
    const auto enConfirm = en[u"common.confirm"];
    ASSERT_TRUE(zhConfirm && enConfirm);
    EXPECT_TRUE(zhConfirm->isText());
    EXPECT_EQ(zhConfirm->text(), u"确定");
    EXPECT_EQ(enConfirm->text(), u"Confirm");
    // In turn: an empty key, a namespace without a leaf, wrong case in either segment, a space
    // after or before, a trailing dot, a step beyond a leaf, and an unknown name.
    const char16_t* misses[] = {u"", u"common", u"Common.confirm", u"common.Confirm", u"common.confirm ",
                                u" common.confirm", u"common.confirm.", u"common.confirm.x", u"nothing.here"};
    for (const char16_t* key : misses) {
        EXPECT_FALSE(zh[key]) << QString::fromUtf16(key).toStdString();
        // An English miss has asked the Chinese table too, so this also shows that the fallback
        // does not match loosely.
        EXPECT_FALSE(en[key]) << QString::fromUtf16(key).toStdString();
    }
}

// Walking only the Chinese table is enough. Its keys are shown to be distinct, each must be found
// in the English table, and the sizes are equal, so no English row can be left over.
TEST(Translations, every_row_of_both_tables_is_reachable_by_key_with_the_same_kind) {
    const detail::KeyTable& zh = detail::chineseKeyTable();
    const detail::KeyTable& en = detail::englishKeyTable();
    ASSERT_EQ(zh.size(), en.size());
    // Without this, two empty tables would pass, since the loops below would run zero times.
    ASSERT_GT(zh.size(), 0);
    for (const detail::TextRowSpan& part : zh.parts()) {
        for (qsizetype i = 0; i < part.size; ++i) {
            const detail::TextRow& row = part.rows[i];
            const QStringView key = detail::view(row.key);
            // The dot is checked separately because a prefix alone is too weak: a key in
            // orderCalling also starts with "order", but is followed by "C" there.
            EXPECT_TRUE(key.startsWith(detail::view(part.ns)) && key[part.ns.size()] == u'.') << key.toString().toStdString();
            // Compares the row's address. If a key stood in the table twice, find() would stop at
            // one of the two rows and the other would fail here.
            EXPECT_EQ(zh.find(key), &row);
            const detail::TextRow* other = en.find(key);
            ASSERT_NE(other, nullptr) << key.toString().toStdString();
            ASSERT_EQ(row.tpl == nullptr, other->tpl == nullptr) << key.toString().toStdString();
            if (row.tpl) {
                ASSERT_EQ(row.tpl->paramCount, other->tpl->paramCount);
                // Names must agree position by position, since a template refers to its parameters
                // by index and a leaf's arguments come in one order for both locales.
                for (int p = 0; p < row.tpl->paramCount; ++p) EXPECT_EQ(row.tpl->params[p], other->tpl->params[p]);
            }
        }
    }
}

}  // namespace
}  // namespace kelo
