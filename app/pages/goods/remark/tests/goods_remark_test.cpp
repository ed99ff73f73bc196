// The goods remark line and its dialog: the text shown (given or the sale's
// map), the quick remarks by the source rule, a remark kept to 50
// characters, the stored result; the corner badge's corner by card type;
// screenshots in both languages.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/checkstand/local/order_remark_config.h"
#include "pages/goods/remark/goods_remark.h"
#include "provider/app_wide/app_state_providers.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_tap_area.h"
#include "i18n/locale_settings.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "support/cashier.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Fills the two remark sources with different texts, three quick remarks for store goods and one
// for temporary goods, so a test can tell from the chips or the hint which source was used.
class GoodsRemarkTest : public bag_test::BagScreenTest {
protected:
    // The base SetUp runs first because it prepares the scope read below. Both settings are taken
    // as copies, changed and put back with setState, so the fields not named here keep the base
    // fixture's values.
    void SetUp() override {
        BagScreenTest::SetUp();
        GeneralSettingInterfaceModel general = scope.read(generalSettingRpProvider)->state();
        general.orderSetting.orderGoodsRemark = QList<QString>{u"少冰"_s, u"去糖"_s, u"no ice"_s};
        general.orderSetting.orderGoodsRemarkDefault = u"口味偏好"_s;
        scope.read(generalSettingRpProvider)->setState(general);
        auto temp = scope.read(temporaryGoodsSettingRpProvider)->state();
        temp.remarkOpen = true;
        temp.defaultRemarkArr = {u"打包"_s};
        temp.defaultRemark = u"临时商品备注"_s;
        scope.read(temporaryGoodsSettingRpProvider)->setState(temp);
    }
    // Null when the top route is no dialog or holds no remark dialog, so tests can wait for it to
    // appear and also assert that it is absent. Look it up again after a pop instead of keeping
    // the pointer.
    GoodsRemarkDialog* dialog() const {
        auto* frame = qobject_cast<KeloDialogLayout*>(navigator->topRoute());
        return frame ? frame->findChild<GoodsRemarkDialog*>() : nullptr;
    }
};

}  // namespace

TEST_F(GoodsRemarkTest, the_line_shows_the_given_remark_or_the_sales_map) {
    scope.read(orderRemarkConfigRpProvider)->set(u"少冰"_s, u"uuid-1"_s);
    // An optional that holds an empty string still counts as given: this line shows nothing
    // although the map has a remark for the same uuid.
    auto* given = place(new GoodsRemark({.uuid = u"uuid-1"_s, .remark = QString()}, host));
    auto* mapped = place(new GoodsRemark({.editable = true, .uuid = u"uuid-1"_s}, host));
    EXPECT_EQ(given->shownText(), u"");
    EXPECT_EQ(mapped->shownText(), u"少冰");
    given->openDialog();
    EXPECT_FALSE(dialog()) << "a line that is not editable opens nothing";
}

TEST_F(GoodsRemarkTest, a_tap_on_an_editable_line_opens_the_remark_and_not_the_goods_line_around_it) {
    for (const bool editable : {true, false}) {
        auto* row = place(new KeloTapArea(host));
        row->setFixedSize(360, 60);
        auto* v = new QVBoxLayout(row);
        auto* line = new GoodsRemark({.editable = editable, .uuid = u"uuid-5"_s, .remark = u"少冰"_s}, row);
        v->addWidget(line);
        int rowTaps = 0;
        QObject::connect(row, &KeloTapArea::tapped, row, [&] { ++rowTaps; });
        ASSERT_TRUE(test::waitFor([&] { return line->isVisible(); }));
        // The click goes to the window and not straight to the line, so Qt picks the child under
        // the point and a press the line does not accept travels up to the row. Waiting until the
        // line is visible gives mapTo and height() real geometry.
        QTest::mouseClick(line->window()->windowHandle(), Qt::LeftButton, {}, line->mapTo(line->window(), QPoint(10, line->height() / 2)));
        QCoreApplication::processEvents();
        EXPECT_EQ(rowTaps, editable ? 0 : 1) << editable;
        EXPECT_EQ(dialog() != nullptr, editable);
        if (dialog()) {
            navigator->pop();
            test::flushDeletes();
        }
        // Takes the line with it and ends the connection before rowTaps, which the lambda holds by
        // reference, goes out of scope.
        delete row;
    }
}

TEST_F(GoodsRemarkTest, a_remark_confirmed_after_its_line_was_drawn_anew_is_kept) {
    auto* line = place(new GoodsRemark({.editable = true, .uuid = u"uuid-6"_s}, host));
    line->openDialog();
    ASSERT_TRUE(test::waitFor([&] { return dialog() != nullptr; }));
    // From here the confirmed text can reach the map only if storing it does not depend on the
    // widget that opened the dialog.
    delete line;  // the bag redraws its rows while the dialog is open
    dialog()->field()->controller()->setText(u"去冰"_s);
    dialog()->confirm();
    // The dialog's result comes through a future, so the entry may appear only after confirm() has
    // returned.
    ASSERT_TRUE(test::waitFor([&] {
        for (const auto& [key, value] : scope.read(orderRemarkConfigRpProvider)->state())
            if (key == u"uuid-6" && value == u"去冰") return true;
        return false;
    }));
}

TEST_F(GoodsRemarkTest, the_label_and_the_dialog_title_follow_the_language) {
    auto* line = place(new GoodsRemark({.editable = true, .uuid = u"uuid-4"_s}, host));
    // Collects the texts anew at each call, so it also holds if a language switch replaces the
    // labels.
    auto labels = [&] {
        QStringList texts;
        for (QLabel* l : line->findChildren<QLabel*>()) texts << l->text();
        return texts;
    };
    EXPECT_TRUE(labels().contains(u"备注："_s));
    line->openDialog();
    ASSERT_TRUE(test::waitFor([&] { return dialog() != nullptr; }));
    LocaleSettings::instance().setLocale(AppLocale::en);
    EXPECT_TRUE(labels().contains(u"Note:"_s)) << labels().join(u'|').toStdString();
    EXPECT_EQ(dialog()->findChild<KeloDialogHeader*>()->titleLabel()->text(), u"Enter goods remark");
    // LocaleSettings is one shared instance: going back tests the other direction and also leaves
    // Chinese set for whatever runs next.
    LocaleSettings::instance().setLocale(AppLocale::zh);
    EXPECT_TRUE(labels().contains(u"备注："_s));
}

TEST_F(GoodsRemarkTest, the_quick_remarks_follow_the_source_rule_and_keep_to_fifty_characters) {
    struct Case {
        bool temp;
        QList<QString> chips;
        QString hint;
    };
    for (const Case& c : {Case{false, {u"少冰"_s, u"去糖"_s, u"no ice"_s}, u"口味偏好"_s}, Case{true, {u"打包"_s}, u"临时商品备注"_s}}) {
        const GoodsRemarkSource source = goodsRemarkSource(host, c.temp);
        EXPECT_EQ(source.quickRemarks, c.chips);
        EXPECT_EQ(source.hint, c.hint);
    }
    // 少冰 is 24 + 2 × 14 = 52 and abc is 24 + 3 × 7 = 45. The full-width comma counts as an
    // ordinary character, 24 + 7 = 31, although it is as wide as a CJK one.
    for (const auto& [text, width] : {std::pair{u"少冰"_s, 52}, std::pair{u"abc"_s, 45}, std::pair{u"，"_s, 31}})
        EXPECT_EQ(goodsRemarkChipWidth(text), width) << text.toStdString();

    auto* line = place(new GoodsRemark({.editable = true, .uuid = u"uuid-2"_s}, host));
    line->openDialog();
    ASSERT_TRUE(test::waitFor([&] { return dialog() != nullptr; }));
    GoodsRemarkDialog* d = dialog();
    ASSERT_EQ(d->chips().size(), 3);
    // Leaves room for exactly one chip of two characters, so the first tap lands on the limit
    // itself and the second goes past it.
    d->field()->controller()->setText(QString(48, u'x'));
    d->tapChip(0);  // 50: taken
    EXPECT_EQ(d->field()->text().size(), 50);
    d->tapChip(1);  // 52: refused
    EXPECT_EQ(d->field()->text().size(), 50);
    d->confirm();
    // The spec gives no remark of its own, so the line can show the 50 characters only after they
    // were stored under its uuid.
    ASSERT_TRUE(test::waitFor([&] { return line->shownText().size() == 50; }));
    EXPECT_TRUE(line->shownText().endsWith(u"少冰"));
}

// The remark typed through the focused field while the sale's remarks change
// under the dialog (another line's remark stored, its own line drawn again)
// and the language switches: every key lands and the field keeps the focus.
TEST_F(GoodsRemarkTest, a_remark_typed_while_the_sales_remarks_change_and_the_language_switches_is_kept) {
    auto* line = place(new GoodsRemark({.editable = true, .uuid = u"uuid-3"_s}, host));
    line->openDialog();
    ASSERT_TRUE(test::waitFor([&] { return dialog() != nullptr; }));
    GoodsRemarkDialog* d = dialog();
    QWidget* target = d->field();
    auto* remarks = scope.read(orderRemarkConfigRpProvider);
    // The callback runs while the keys are typed and stores a different text each time, so every
    // call is a real change of the map. The language switches once, in the middle of the word.
    const test::Typed typed = test::typeWhileBusy(target, u"abc"_s, [&](int key) {
        remarks->set(u"加辣%1"_s.arg(key), u"uuid-other"_s);
        if (key == 1) LocaleSettings::instance().setLocale(AppLocale::en);
    });
    LocaleSettings::instance().setLocale(AppLocale::zh);
    EXPECT_TRUE(typed.focusKept) << "the focus went after key " << typed.lostAt;
    EXPECT_EQ(d->field()->text(), u"abc"_s);
}

TEST_F(GoodsRemarkTest, the_badge_sits_in_the_corner_of_the_card_type) {
    // The badge is 20 wide and stands 1 away from the edge: left is 1 for type 0, and 100 - 20 - 1
    // = 79 for type 1.
    for (const auto& [type, left] : {std::pair{qint64(0), 1.0}, std::pair{qint64(1), 100 - 21.0}})
        EXPECT_DOUBLE_EQ(GoodsTag::boxIn(100, type).left(), left);
    auto* tile = place(new QWidget(host));
    tile->setFixedSize(100, 100);
    auto* right = new GoodsTag(u"称"_s, KeloColor::accent, 1, tile);
    QCoreApplication::processEvents();
    EXPECT_EQ(right->geometry(), QRect(79, 1, 20, 20));
    EXPECT_EQ(right->size(), QSize(20, 20));
}

TEST_F(GoodsRemarkTest, screenshots_of_the_line_and_the_dialog) {
    // The stored text has a full-width comma, so the picture covers punctuation as well as
    // characters.
    scope.read(orderRemarkConfigRpProvider)->set(u"少冰，半糖"_s, u"uuid-3"_s);
    auto* line = place(new GoodsRemark({.editable = true, .uuid = u"uuid-3"_s}, host));
    inBothLanguages(u"goods_remark_line"_s, [&] {});
    inBothLanguages(u"goods_remark_dialog"_s, [&] {
        line->openDialog();
        // Without the wait the picture could be taken before the dialog is on the navigator.
        ASSERT_TRUE(test::waitFor([&] { return dialog() != nullptr; }));
    });
}
