// Holding dishes until called: the goods dialogs' Hold box by mode and value,
// the Hold dialog's price, its ticks (held lines first, one
// key for lines that share it, All), and Hold written on every line of the
// local cart and its request map, sent to the server cart in reverse order
// only for a member; screenshots in both languages.
#include "api_test_support.h"
#include "i18n/locale_settings.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/local/tests/cart_test_support.h"
#include "pages/desk/desk_detail/widgets/desk_dish_hold_on_checkbox.h"
#include "pages/desk/desk_detail/widgets/desk_dish_hold_on_dialog.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/provider_scope.h"
#include "support/layout_check.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "desk_widget_scene.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace desk_hold_test {

// The same constant feeds the canned reply in SetUp and the request lookup in the tests, so the
// rule and the check can't drift onto different paths.
const QString kBatchPath = u"api/store/v1/assistant/cart/batch-add"_s;

// Fills in the name and count only; the other fields keep their defaults.
GoodsCartExtra extra(const QString& name, qint64 n) {
    GoodsCartExtra e;
    e.name = name;
    e.number = n;
    return e;
}

// Each case changes one fresh line whose total is 30 and states which price the dialog must show.
// A real price replaces the total, and a member price counts only with its usable flag set.
TEST(HoldOnText, price_of_a_line) {
    // Built anew for each case, so no price set by one case reaches the next.
    auto base = [] {
        GoodsCartStruct l;
        l.totalPrice = 30;
        return l;
    };
    struct Case {
        const char* what;
        std::function<void(GoodsCartStruct&)> make;
        double price;
    } cases[] = {
        {"the total", [](GoodsCartStruct&) {}, 30},
        {"the real price first", [](GoodsCartStruct& l) { l.realPrice = 27; }, 27},
        {"a member price", [](GoodsCartStruct& l) { l.memberPrice = {.memberPrice = 24, .memberPriceUsable = true}; }, 24},
        {"a member price not usable", [](GoodsCartStruct& l) { l.memberPrice = {.memberPrice = 24}; }, 30},
        {"the last that applies wins",
         [](GoodsCartStruct& l) {
             // Three prices apply at once, 28 by level, 22 by card and 24 for members, and the
             // card's 22 is expected. They sit in separate fields, so the order of assignment here
             // has no effect on the result.
             l.memberLevelDiscount.open = true;
             l.memberLevelDiscount.discountPrice = 28;
             l.memberCardPrice = {.memberCardPrice = 22, .memberCardPriceUsable = true};
             l.memberPrice = {.memberPrice = 24, .memberPriceUsable = true};
         },
         22},
        {"a store item discount keeps the real price",
         [](GoodsCartStruct& l) {
             // The mere presence of a store discount, even a default-built one, shuts out the
             // usable member price of 20, so the real price of 26 stands.
             l.realPrice = 26;
             l.goodsCashDiscountInfo = AssistantCashierDiscountJoinGoods{};
             l.memberPrice = {.memberPrice = 20, .memberPriceUsable = true};
         },
         26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GoodsCartStruct l = base();
        c.make(l);
        EXPECT_DOUBLE_EQ(DeskDishHoldOnDialog::goodsTotalPrice(l), c.price);
    }
}

// A served desk's sale with three lines in the local cart, newest first:
// one unit of goods 3, one of goods 2 (held already), two of goods 1.
class HoldOnTest : public test::ApiTest {
protected:
    // The menu and sale overrides go into the scope before the scene is built on it, so its
    // widgets find the test's objects. A failed ASSERT here ends SetUp and the test body doesn't
    // run.
    void SetUp() override {
        ApiTest::SetUp();
        menu = std::make_shared<KeloMenuDatabase>(nullptr);
        scope.overrideWith(keloMenuDatabaseProvider, menu);
        // The notifier keeps a raw pointer to the menu, so the menu must outlive it. The notify
        // delay is cut to 1 ms to keep waits in the tests short.
        sale = std::make_shared<CheckStandNotifier>(menu.get(), CheckStandTimings{.notify = std::chrono::milliseconds(1)});
        scope.overrideWith(checkStandNotifierRiver, sale);
        scope.read(settleCartTypeProvider)->setState(SettleCartType::kDesk);
        backend.addRule({.path = kBatchPath, .body = *Json::parse(R"({"code":0,"msg":"ok","data":null})")});
        scene = std::make_unique<test::DeskWidgetScene>(scope);
        nav = scene->nav.get();
        page = scene->page;
        // Goods are added as 1, 2, 3 and the cart puts the newest first, so index 0 is goods 3,
        // index 1 goods 2 and index 2 goods 1 with its two units. The tests rely on these
        // positions.
        for (auto [id, price, count] : {std::tuple{1, 18.0, 2}, std::tuple{2, 6.5, 1}, std::tuple{3, 12.0, 1}}) {
            GoodsDetailModel g = test::cartGoods(id, test::cartSpec(id * 10, price));
            g.name = u"菜品 "_s + QString::number(id);
            ASSERT_TRUE(test::addToCart(*menu, g, {.num = count}).ok());
        }
        CartListModel cart = menu->cartInfo();
        ASSERT_EQ(cart.list.size(), 3);
        // The edit is made on a local copy and reaches the menu only through setCartInfo.
        cart.list[1].waitCall = 1;
        menu->setCartInfo(cart);
    }
    // The scene goes first, while the scope it was built on is still alive. The locale belongs to
    // a process-wide instance, so it is put back to zh for tests that run later.
    void TearDown() override {
        scene.reset();
        LocaleSettings::instance().setLocale(AppLocale::zh);
        ApiTest::TearDown();
    }
    QList<GoodsCartStruct> cartLines() const { return menu->cartInfo().list; }
    // Shows the dialog for the given lines and gives the event loop 300 ms to bring it up. The
    // result is null if the top route isn't this dialog, so callers assert on it before use. The
    // flag is set on closing whatever the answer was, so it can't tell Hold from Cancel.
    DeskDishHoldOnDialog* open(const QList<GoodsCartStruct>& lines) {
        closed = false;
        showDeskDishHoldOnDialog(page, lines).then(&receiver, [this](const QVariant&) { closed = true; });
        test::spin(std::chrono::milliseconds(300));
        return qobject_cast<DeskDishHoldOnDialog*>(nav->topRoute());
    }
    // Reads the mark from the line's request map, which is kept apart from the waitCall field and
    // must agree with it. The line must have a map, as the pointer isn't checked.
    static qint64 requestHold(const GoodsCartStruct& l) { return Json(*l.reqParams)[u"waitCall"].toInt(); }

    // Declared before the notifier and the scope, so it is destroyed after both; the notifier's
    // raw pointer to it stays valid to the end.
    std::shared_ptr<KeloMenuDatabase> menu;
    std::shared_ptr<CheckStandNotifier> sale;
    ProviderScope scope;
    std::unique_ptr<test::DeskWidgetScene> scene;
    // Borrowed from the scene, like the page below; neither may be used after TearDown resets the
    // scene.
    test::RecordingNavigator* nav = nullptr;
    QWidget* page = nullptr;
    bool closed = false;
};

// Of the cart types tried, only 2 shows the box, while the tick follows the value even when
// hidden. Only 1 counts as ticked: a value of 5 reads as unticked, and a tap on it reports 1.
TEST_F(HoldOnTest, the_hold_box_by_mode_and_value) {
    struct Case {
        qint64 cartType;
        qint64 value;
        bool shown;
        bool ticked;
        qint64 reports;
    } cases[] = {
        {2, 1, true, true, 0}, {2, 0, true, false, 1}, {2, 5, true, false, 1}, {0, 1, false, true, 0}, {1, 0, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cartType) + "/" + std::to_string(c.value));
        // Set before the box is built, so that it comes up under this case's mode.
        scope.read(settleCartTypeProvider)->setState(c.cartType);
        std::vector<qint64> reported;
        auto* box = new DeskDishHoldOnCheckbox(c.value, page, [&](qint64 v) { reported.push_back(v); });
        page->layout()->addWidget(box);
        test::spin(std::chrono::milliseconds(20));
        EXPECT_EQ(box->isVisible(), c.shown);
        EXPECT_EQ(box->isTicked(), c.ticked);
        if (c.shown) {
            // The label reacts as the box does; the look waits for the dialog's value.
            test::tap(box, QPoint(box->width() - 4, box->height() / 2));
            test::tap(box, QPoint(4, box->height() / 2));
            // Both taps report the same value because the box doesn't flip itself: from 1, each
            // tap asks for 0 and the tick stays until setValue(0).
            EXPECT_EQ(reported, (std::vector<qint64>{c.reports, c.reports}));
            EXPECT_EQ(box->isTicked(), c.ticked);
            box->setValue(c.reports);
            EXPECT_EQ(box->isTicked(), c.reports == 1);
        }
        // The callback holds a reference to this turn's vector, so the box must go before the
        // vector does.
        delete box;
    }
}

TEST_F(HoldOnTest, held_lines_start_ticked_and_lines_of_one_key_go_together) {
    QList<GoodsCartStruct> shown = cartLines();
    DeskDishHoldOnDialog* d = open(shown);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isSelected(shown[1].md5));
    EXPECT_FALSE(d->isSelected(shown[0].md5));
    // The count is of units, not lines: goods 2 gives 1, the two units of goods 1 raise it to 3,
    // and All adds goods 3 for 4.
    EXPECT_EQ(d->selectedCount(), 1);
    test::tap(d->rows()[2]);
    EXPECT_EQ(d->selectedCount(), 3) << "two units of goods 1 and one of goods 2";
    EXPECT_FALSE(d->isAllSelected());
    test::tap(d->selectAllArea());
    EXPECT_TRUE(d->isAllSelected());
    EXPECT_EQ(d->selectedCount(), 4);
    // With everything ticked, the same tap clears all, including the line that was held at the
    // start.
    test::tap(d->selectAllArea());
    EXPECT_EQ(d->selectedCount(), 0);

    // Two listed lines of one key: All never shows ticked, a tap on it ticks everything again.
    QList<GoodsCartStruct> twins{shown[2], shown[2]};
    // The first dialog is closed before the next opens, so the top route is the new one. The lines
    // in use are copies and outlast it.
    KeloNavigator::pop(d);
    test::spin(std::chrono::milliseconds(100));
    d = open(twins);
    ASSERT_TRUE(d);
    test::tap(d->rows()[1]);
    EXPECT_TRUE(d->isSelected(shown[2].md5));
    EXPECT_FALSE(d->isAllSelected());
    test::tap(d->selectAllArea());
    EXPECT_TRUE(d->isSelected(shown[2].md5));
    EXPECT_EQ(d->selectedCount(), 2) << "a key counts the units of its first line once";
}

// Row 0 is goods 3 and row 1 the held goods 2. Ticking row 0 gives marks 1, 1, 0; tapping row 1
// instead unticks the sole held line and gives 0, 0, 0.
TEST_F(HoldOnTest, hold_marks_every_cart_line_and_only_a_member_cart_goes_to_the_server) {
    struct Case {
        const char* what;
        qint64 member;
        bool tickFirst;
        QList<qint64> holds;  // per cart line after Hold
    } cases[] = {
        {"without a member", 0, true, {1, 1, 0}},
        {"nothing ticked removes every hold", 0, false, {0, 0, 0}},
        {"with a member", 88, true, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend.clearRequests();
        CartListModel cart = menu->cartInfo();
        // The cart and the backend are shared by all cases, so the marks and requests left by the
        // previous one are reset before the dialog opens.
        for (auto& l : cart.list) l.waitCall = 0;
        cart.list[1].waitCall = 1;
        menu->setCartInfo(cart);
        sale->selectedMemberInfo.id = c.member;
        // The dialog lists the first two lines only: the third is marked all the same.
        DeskDishHoldOnDialog* d = open(cartLines().mid(0, 2));
        ASSERT_TRUE(d);
        if (c.tickFirst) test::tap(d->rows()[0]);
        else test::tap(d->rows()[1]);
        // A second tap while the first is answered sends nothing more.
        d->handleConfirm();
        d->handleConfirm();
        ASSERT_TRUE(test::waitFor([&] { return closed; }));
        const QList<GoodsCartStruct> after = cartLines();
        for (qsizetype i = 0; i < after.size(); ++i) {
            // The fallback of -1 makes a line with no mark fail: Hold must write an explicit 0,
            // not leave the field unset.
            EXPECT_EQ(after[i].waitCall.value_or(-1), c.holds[i]) << i;
            EXPECT_EQ(requestHold(after[i]), c.holds[i]) << "the request map of line " << i;
        }
        const auto sent = backend.requestsTo(kBatchPath);
        if (c.member == 0) {
            EXPECT_TRUE(sent.isEmpty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1);
        const Json goods = (*sent.last().bodyJson())[u"goodsList"];
        // All three cart lines are sent, though the dialog listed two.
        ASSERT_EQ(goods.size(), 3);
        // In the reverse of the cart's order, each with its mark.
        for (qsizetype i = 0; i < 3; ++i) {
            EXPECT_EQ(goods.at(i)[u"md5"].toString(), after[2 - i].md5);
            // For marks 1, 1, 0 in the cart the request carries 0, 1, 1, starting with goods 1.
            EXPECT_EQ(goods.at(i)[u"waitCall"].toInt(), c.holds[2 - i]);
        }
    }
}

TEST_F(HoldOnTest, cancel_and_a_tap_outside_change_nothing) {
    for (bool outside : {false, true}) {
        SCOPED_TRACE(outside);
        DeskDishHoldOnDialog* d = open(cartLines());
        ASSERT_TRUE(d);
        test::tap(d->rows()[0]);
        if (outside) test::tap(nav, QPoint(10, 10));
        else test::tap(d->footer()->cancelButton());
        ASSERT_TRUE(test::waitFor([&] { return closed; }));
        EXPECT_EQ(cartLines()[0].waitCall.value_or(0), 0);
        EXPECT_EQ(cartLines()[1].waitCall.value_or(0), 1);
    }
}

TEST_F(HoldOnTest, names_stand_level_with_their_box_and_part_counts_clear_of_the_price) {
    CartListModel cart = menu->cartInfo();
    GoodsCartStruct soup;
    soup.goodsName = u"例汤"_s;
    soup.number = 1;
    // Type 1 together with a list of parts makes this line a set meal; its row is the one measured
    // below.
    cart.list[2].goodsType = 1;
    cart.list[2].subCartItem = QList<GoodsCartStruct>{soup};
    menu->setCartInfo(cart);
    DeskDishHoldOnDialog* d = open(cartLines());
    ASSERT_TRUE(d);
    ASSERT_EQ(d->rows().size(), 3);
    // Lines without option text (the first two) and a set meal alike.
    for (QWidget* row : d->rows()) {
        const auto* box = row->findChild<KeloCheckBox2*>();
        const auto* name = row->findChild<QLabel*>(u"holdOnName"_s);
        ASSERT_TRUE(box && name);
        // Both rectangles are mapped into the row's coordinates, since the box and the name may
        // sit in different parents. Their tops may differ by 2 pixels at most.
        const QRect boxRect(box->mapTo(row, QPoint()), box->size());
        const QRect nameRect(name->mapTo(row, QPoint()), name->size());
        EXPECT_LE(std::abs(nameRect.top() - boxRect.top()), 2) << name->text().toStdString();
    }
    QWidget* setMeal = d->rows()[2];
    const auto* partCount = setMeal->findChild<QLabel*>(u"holdOnPartCount"_s);
    const auto* price = setMeal->findChild<QLabel*>(u"holdOnPrice"_s);
    ASSERT_TRUE(partCount && price);
    const int partEnd = partCount->mapTo(setMeal, QPoint(partCount->width(), 0)).x();
    // Measures where the price's text begins, not its label, taking the text as right-aligned: in
    // a label 100 wide, text 40 wide starts 60 in.
    const int priceStart = price->mapTo(setMeal, QPoint(price->width() - price->fontMetrics().horizontalAdvance(price->text()), 0)).x();
    EXPECT_GE(priceStart - partEnd, 48) << "the part's count reads apart from the line's price";
}

TEST_F(HoldOnTest, screenshots_in_both_languages) {
    CartListModel cart = menu->cartInfo();
    cart.list[0].specName = u"大份"_s;
    cart.list[0].attrStruct = QList<GoodsCartExtra>{extra(u"微辣"_s, 1)};
    cart.list[0].ingredientStruct = QList<GoodsCartExtra>{extra(u"加蛋"_s, 2)};
    // A set meal lists its parts with their counts and options.
    GoodsCartStruct soup;
    soup.goodsName = u"例汤"_s;
    soup.number = 1;
    GoodsCartStruct rice;
    rice.goodsName = u"米饭"_s;
    rice.number = 2;
    rice.specName = u"小碗"_s;
    cart.list[2].goodsType = 1;
    cart.list[2].subCartItem = QList<GoodsCartStruct>{soup, rice};
    // A very long name tries the row's layout in both languages.
    cart.list[1].goodsName = u"招牌红烧肉配时令蔬菜与秘制酱汁，慢火细炖三小时而成的一道经典本帮菜"_s;
    menu->setCartInfo(cart);
    const QString dir = test::screenshotDir(QStringLiteral(KELO_DESK_SCREENSHOTS));
    for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        // The locale is set before the dialog is opened, so its texts are built in that language.
        LocaleSettings::instance().setLocale(locale);
        const QString name = u"hold_dishes_"_s + QLatin1StringView(suffix);
        DeskDishHoldOnDialog* d = open(cartLines());
        ASSERT_TRUE(d);
        EXPECT_TRUE(nav->grab().save(dir + u'/' + name + u".png"));
        test::expectLayoutClean(nav, name);
        // Closing by pop leaves the cart as it is, so the second language shows the same lines.
        KeloNavigator::pop(d);
        test::spin(std::chrono::milliseconds(300));
    }
}

}  // namespace desk_hold_test
