#include "pages/checkstand/components/cs_order_goods.h"
#include "support/clock_guard.h"
#include "i18n/translations.h"
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/checkstand/local/tests/cart_test_support.h"
#include "pages/checkstand/menu/components/bag/bag_actions.h"
#include "pages/checkstand/menu/components/bag/bag_goods_list.h"
#include "pages/checkstand/menu/components/bag/bag_goods_price.h"
#include "pages/checkstand/menu/components/bag/bag_swipe.h"
#include "pages/checkstand/menu/components/bag/code_plate_dialog.h"
#include "pages/checkstand/menu/components/bag/desk_headers.h"
#include "pages/checkstand/menu/components/bag/order_cash_discount_name.h"
#include "pages/checkstand/menu/components/bag/order_stash_dialog.h"
#include "pages/checkstand/menu/components/bag/order_type_and_code.h"
#include "pages/checkstand/menu/components/bag/shopping_bag.h"
#include "pages/checkstand/local/must_plan.h"
#include "pages/checkstand/api/checkstand_api.h"
#include "pages/checkstand/menu/components/goods_add/goods_add_dialog.h"
#include "pages/checkstand/menu/components/goods_add/goods_dialog_footer.h"
#include "pages/checkstand/menu/components/search/goods_search_input.h"
#include "support/cashier.h"
#include "demo_store/demo_store.h"
#include "support/sqlite_lock.h"
#include "pages/checkstand/local/order_remark_config.h"
#include "pages/checkstand/menu/menu_neighbours.h"
#include "pages/checkstand/third_party_coupon/third_party_coupon_tag.h"
#include "utils/format/currency_format.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/widgets/desk_note_input.h"
#include "pages/customer/member_info/member_info_card.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_remark_input.h"
#include "provider/app_wide/settle_cart_type.h"
#include "services/db/apis/api_order_stash.h"
#include "provider/global/global_notifier.h"
#include "utils/json/json.h"
#include "utils/json/model.h"

#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"

#include <QScrollArea>
#include <QScrollBar>

#include <tuple>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

class BagTest : public bag_test::BagScreenTest {
protected:
    // Adds goods `id` at `price` to the local cart `count` times and refreshes the bag.
    void add(qint64 id, double price, int count = 1, std::optional<qint64> type = 0) {
        GoodsDetailModel g = test::cartGoods(id, test::cartSpec(id * 10, price), type);
        g.name = u"商品 "_s + QString::number(id);
        menu->setGoodsDetail(menu->channel(), g);
        GoodsListStruct tile;
        tile.id = id;
        tile.name = g.name;
        tile.type = type.value_or(0);
        sale->allGoodsList.append(tile);
        ASSERT_TRUE(test::addToCart(*menu, g, {.num = count, .weight = type == 2 ? 1.5 : 0}).ok());
        refresh();
    }
    void refresh() {
        await(sale->shoppingBagListGet());
        QCoreApplication::processEvents();
        test::spin(std::chrono::milliseconds(20));
    }
    ShoppingBag* bag() {
        if (!bag_) bag_ = place(new ShoppingBag(host), true);
        return bag_;
    }
    QList<GoodsCartStruct> lines() const { return menu->cartInfo().list; }
    CashSettings& cash() { return scope.read(globalNotifierRiver)->cashSettings; }
    std::optional<bag_test::DisplayMessage> last(const QString& key) const {
        for (auto it = messages.rbegin(); it != messages.rend(); ++it)
            if (it->key == key) return *it;
        return std::nullopt;
    }
    ShoppingBag* bag_ = nullptr;
};

TEST_F(BagTest, lines_and_display_messages_follow_the_cart) {
    bag();
    refresh();
    EXPECT_TRUE(bag()->goodsList()->emptyView()->isVisible());
    EXPECT_EQ(keys().value(0), u"closeBusy"_s);
    add(1, 12, 2);
    add(2, 8);
    ASSERT_EQ(bag()->goodsList()->rows().size(), 2);
    EXPECT_FALSE(bag()->goodsList()->emptyView()->isVisible());
    EXPECT_TRUE(bag()->goodsList()->footer()->isVisible());
    const auto goods = last(u"cardGoods"_s);
    ASSERT_TRUE(goods.has_value());
    // The data is the lines as their own JSON text, in bag order.
    const auto parsed = Json::parse(goods->value.value(u"data"_s).toString().toUtf8());
    ASSERT_TRUE(parsed.ok());
    ASSERT_TRUE(parsed->isArray());
    ASSERT_EQ(parsed->toArray().size(), 2);
    EXPECT_EQ(parsed->toArray()[0][u"goodsId"].toInt(), sale->shoppingBagList[0].goodsId);
    EXPECT_EQ(parsed->toArray()[0][u"num"].toInt(), sale->shoppingBagList[0].number);
    const auto price = last(u"cardPrice"_s);
    ASSERT_TRUE(price.has_value());
    EXPECT_DOUBLE_EQ(price->value.value(u"needPayPrice"_s).toDouble(), 32);
    EXPECT_DOUBLE_EQ(price->value.value(u"goodsPrice"_s).toDouble(), 32);
    // Emptying the cart says so to the display.
    messages.clear();
    sale->cartGoodsEmpty();
    test::waitFor([&] { return keys().contains(u"closeBusy"_s); });
    refresh();
    EXPECT_EQ(last(u"closeBusy"_s).has_value(), true);
    EXPECT_TRUE(bag()->goodsList()->emptyView()->isVisible());
}

TEST_F(BagTest, a_count_change_shows_in_its_row_and_the_display_gets_every_line) {
    sale->orderType = 0;
    add(1, 10);
    add(2, 8);
    add(3, 6);
    bag();
    refresh();
    const QList<BagSwipeRow*> before = bag()->goodsList()->rows();
    ASSERT_EQ(before.size(), 3);
    ASSERT_EQ(lines().size(), 3);
    const qsizetype middle = 1;
    const QString md5 = lines()[middle].md5;
    messages.clear();
    ASSERT_EQ(menu->keloCartGoodsCountChange(std::nullopt, middle, md5, 1, false).code, 0);
    refresh();
    const QList<BagSwipeRow*> after = bag()->goodsList()->rows();
    ASSERT_EQ(after.size(), 3);
    // Every row stays; the changed one shows its new count in place.
    EXPECT_EQ(after, before);
    EXPECT_EQ(after[middle]->content()->findChild<QLabel*>(u"lineCount"_s)->text(), u"x 2"_s);
    // The display's list is every line's own text, in bag order.
    auto displayHoldsEveryLine = [&](const char* step) {
        const auto goods = last(u"cardGoods"_s);
        ASSERT_TRUE(goods.has_value()) << step;
        QByteArray expected = "[";
        for (qsizetype i = 0; i < sale->shoppingBagList.size(); ++i) {
            if (i) expected += ',';
            expected += json::toText(sale->shoppingBagList[i]);
        }
        expected += ']';
        EXPECT_EQ(goods->value.value(u"data"_s).toString().toUtf8(), expected) << step;
    };
    displayHoldsEveryLine("the count changed");
    EXPECT_EQ(sale->shoppingBagList[middle].number, 2);
    // Nothing changed: no row is built again.
    bag()->goodsList()->rebuild();
    EXPECT_EQ(bag()->goodsList()->rows(), after);
    // Lines that move keep their rows and are told at their new places; a
    // change after the move shows too (unchanged lines' texts are reused).
    sale->shoppingBagList.removeFirst();
    bag()->goodsList()->rebuild();
    displayHoldsEveryLine("the first line removed");
    EXPECT_EQ(bag()->goodsList()->rows(), after.mid(1));
    sale->shoppingBagList[1].number += 2;
    sale->shoppingBagList[1].goodsName += u" 大"_s;
    bag()->goodsList()->rebuild();
    displayHoldsEveryLine("the last line changed after the move");
    EXPECT_EQ(bag()->goodsList()->rows(), after.mid(1));
}

TEST_F(BagTest, two_hundred_changes_while_the_cashier_types_keep_the_focus_the_text_and_the_bag_scrolled) {
    sale->orderType = 0;
    for (qint64 id = 1; id <= 24; ++id) add(id, 5 + id);
    // The goods search field beside the bag, as on the menu page's search panel.
    auto* search = new KeloTextController(QString(), host);
    auto* input = place(new GoodsSearchInput(search, GoodsSearchInput::defaultWidth, host));
    bag();
    refresh();
    ASSERT_EQ(bag()->goodsList()->rows().size(), 24);
    QScrollBar* bar = bag()->goodsList()->scrollArea()->verticalScrollBar();
    ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 300; })) << bar->maximum();
    bar->setValue(300);
    test::settleInput();
    ASSERT_EQ(bar->value(), 300);
    const QList<BagSwipeRow*> rowsBefore = bag()->goodsList()->rows();

    // Twenty pushes after each of the ten keys: the sale tells its screens it
    // changed, the bag is read again, and now and then a line's count moves
    // (the last line, below what shows).
    int pushes = 0;
    const QString typed = u"milk123456"_s;
    const auto flood = [&](int) {
        for (int n = 0; n < 20; ++n, ++pushes) {
            if (n % 2 == 0) emit sale->changed();
            else (void)sale->shoppingBagListGet();
            if (n == 10) {
                const qsizetype last = lines().size() - 1;
                (void)menu->keloCartGoodsCountChange(std::nullopt, last, lines()[last].md5, 1, false);
            }
        }
        QCoreApplication::processEvents();
    };
    const test::Typed result = test::typeWhileBusy(input->field(), typed, flood);
    refresh();
    EXPECT_EQ(pushes, 200);
    EXPECT_TRUE(result.focusKept) << "the field lost the focus after key " << result.lostAt;
    EXPECT_EQ(search->text(), typed);
    EXPECT_EQ(bar->value(), 300) << "the bag stays where it was scrolled";
    const QList<BagSwipeRow*> rowsAfter = bag()->goodsList()->rows();
    ASSERT_EQ(rowsAfter.size(), 24);
    for (int i = 0; i < 23; ++i) EXPECT_EQ(rowsAfter[i], rowsBefore[i]) << "row " << i << " was made anew";
    EXPECT_EQ(lines().last().number, 11) << "every count change reached the bag";
}

// The cashier's finger on a line, a line swiped open and the list's scroll
// outlive a changed line, whether the count comes from a push (the local
// cart written elsewhere) or from the server cart's answer.
TEST_F(BagTest, a_changed_line_keeps_the_row_under_the_finger_the_open_swipe_and_the_scroll) {
    sale->orderType = 0;
    for (qint64 id = 1; id <= 12; ++id) add(id, 5 + id);
    bag();
    refresh();
    BagGoodsList* list = bag()->goodsList();
    ASSERT_EQ(list->rows().size(), 12);
    const QList<BagSwipeRow*> before = list->rows();
    const auto countOf = [&](int row) {
        return list->rows()[row]->content()->findChild<QLabel*>(u"lineCount"_s)->text();
    };
    // A push raises the first line's count while the cashier presses it.
    auto* firstView = list->rows()[0]->content()->findChild<CsOrderGoodsItem*>();
    ASSERT_NE(firstView, nullptr);
    const test::Pressed pressed = test::pressAcross(
        firstView,
        [&] {
            (void)menu->keloCartGoodsCountChange(std::nullopt, 0, lines()[0].md5, 1, false);
            (void)sale->shoppingBagListGet();
        },
        [&] { return countOf(0) == u"x 2"_s; });
    EXPECT_TRUE(pressed.kept) << "the row under the finger was made anew";
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_EQ(countOf(0), u"x 2"_s);
    // The tap opened the line for editing; the cashier closes it again.
    GoodsAddDialog* edit = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (edit = dialog<GoodsAddDialog>()) != nullptr; }));
    KeloNavigator::pop(edit);
    ASSERT_TRUE(test::waitFor([&] { return dialog<GoodsAddDialog>() == nullptr; }));

    // A line swiped open stays open while its own count and another's change.
    test::drag(list->rows()[1]->content(), {300, 40}, {220, 42});
    ASSERT_TRUE(test::waitFor([&] { return list->rows()[1]->isOpen(); }));
    for (const qsizetype changed : {qsizetype(2), qsizetype(1)}) {
        (void)menu->keloCartGoodsCountChange(std::nullopt, changed, lines()[changed].md5, 1, false);
        refresh();
        EXPECT_TRUE(list->rows()[1]->isOpen()) << "the swipe closed when line " << changed << " changed";
    }
    EXPECT_EQ(countOf(1), u"x 2"_s);
    list->swipeGroup()->closeAll();
    ASSERT_TRUE(test::waitFor([&] { return list->rows()[1]->offset() == 0; }));

    // Scrolled down, the last line's count changes: the list stays where it was.
    QScrollBar* bar = list->scrollArea()->verticalScrollBar();
    ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 200; })) << bar->maximum();
    const test::Scrolled scrolled = test::scrollThenReload(
        bar, 200,
        [&] {
            const qsizetype last = lines().size() - 1;
            (void)menu->keloCartGoodsCountChange(std::nullopt, last, lines()[last].md5, 1, false);
            (void)sale->shoppingBagListGet();
        },
        [&] { return countOf(11) == u"x 2"_s; });
    EXPECT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.before, 200);
    EXPECT_EQ(scrolled.after, 200);
    EXPECT_EQ(list->rows(), before) << "a row was made anew";
}

// A line that comes to look otherwise (a picture arriving, a goods push
// renaming it or marking it, a dish held for calling, an offer joining, an
// item discount) while the cashier's finger is on it: the row and its view
// stay, the press ends as one tap, and the view shows the new look. A line
// swiped open and the list's scroll outlive such a change too.
TEST_F(BagTest, a_line_that_comes_to_look_otherwise_keeps_its_view_under_the_finger) {
    sale->orderType = 0;
    for (qint64 id = 1; id <= 10; ++id) add(id, 5 + id);
    bag();
    refresh();
    BagGoodsList* list = bag()->goodsList();
    ASSERT_EQ(list->rows().size(), 10);
    const QList<BagSwipeRow*> rows = list->rows();
    const auto viewOf = [&](int row) { return list->rows()[row]->content()->findChild<CsOrderGoodsItem*>(); };
    const auto tagTexts = [&](int row) {
        QStringList out;
        for (auto* tag : viewOf(row)->findChildren<QLabel*>(u"lineTag"_s))
            if (tag->isVisibleTo(viewOf(row))) out << tag->text();
        return out;
    };
    const auto thumbOf = [&](int row) { return viewOf(row)->findChild<KeloImage*>()->resolvedPath(); };
    const auto shown = [&](int row, const QString& name) {
        auto* w = viewOf(row)->findChild<QWidget*>(name);
        return w && w->isVisibleTo(viewOf(row));
    };
    // The local cart written elsewhere (a push), or the bag's own goods read anew.
    const auto writeLine = [&](int at, const std::function<void(GoodsCartStruct&)>& change) {
        CartListModel cart = menu->cartInfo();
        change(cart.list[at]);
        menu->setCartInfo(cart);
        (void)sale->shoppingBagListGet();
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> shows;
    };
    const Case cases[] = {
        {"a picture arrives",
         [&] { writeLine(0, [](GoodsCartStruct& l) { l.goodsThumb = u"assets/images/order/empty.order.png"_s; }); },
         [&] { return thumbOf(0).endsWith(u"empty.order.png"_s); }},
        {"a goods push renames it",
         [&] { writeLine(0, [](GoodsCartStruct& l) { l.goodsName = u"商品 一号"_s; }); },
         [&] { return viewOf(0)->findChild<KeloElidedLabel*>(u"lineName"_s)->text() == u"商品 一号"_s; }},
        {"the dish is held for calling",
         [&] { writeLine(0, [](GoodsCartStruct& l) { l.waitCall = 1; }); },
         [&] { return shown(0, u"waitCallTag"_s); }},
        {"the nth-item offer joins",
         [&] {
             writeLine(0, [](GoodsCartStruct& l) {
                 l.ndiscountInfo.isJoin = true;
                 l.ndiscountInfo.label = u"第2件半价"_s;
             });
         },
         [&] { return tagTexts(0).contains(u"第2件半价"_s); }},
        {"the goods becomes a market-price one",
         [&] {
             for (GoodsListStruct& tile : sale->allGoodsList)
                 if (tile.id == lines()[0].goodsId) tile.isTimePriceGoods = 1;
             (void)sale->shoppingBagListGet();
         },
         [&] { return tagTexts(0).contains(t().checkstand.goodsItem.marketPriceTag); }},
        {"an item discount joins",
         [&] {
             StoreCashierDiscountItem item;
             item.id = 7;
             item.discountType = 1;
             item.discountValue = 2;
             menu->selectedGoodsDiscountSet(item, 1, lines()[0].md5);
             (void)sale->shoppingBagListGet();
         },
         [&] { return shown(0, u"cashDiscountTag"_s); }},
        {"the offer and the hold leave again",
         [&] {
             writeLine(0, [](GoodsCartStruct& l) {
                 l.ndiscountInfo = {};
                 l.waitCall = 0;
             });
         },
         [&] { return !shown(0, u"waitCallTag"_s) && !tagTexts(0).contains(u"第2件半价"_s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CsOrderGoodsItem* view = viewOf(0);
        ASSERT_NE(view, nullptr);
        const test::Pressed pressed = test::pressAcross(view, c.change, c.shows);
        EXPECT_TRUE(c.shows()) << "the view does not show the new look";
        EXPECT_TRUE(pressed.kept) << "the line's view under the finger was made anew";
        EXPECT_EQ(viewOf(0), view);
        EXPECT_EQ(pressed.taps, 1);
        EXPECT_EQ(list->rows(), rows) << "a row was made anew";
        // The tap opened the line for editing; the cashier closes it again.
        GoodsAddDialog* edit = nullptr;
        if (pressed.taps == 1) {
            ASSERT_TRUE(test::waitFor([&] { return (edit = dialog<GoodsAddDialog>()) != nullptr; }));
            KeloNavigator::pop(edit);
            ASSERT_TRUE(test::waitFor([&] { return dialog<GoodsAddDialog>() == nullptr; }));
        }
    }
    // Line 2 swiped open takes another look: it stays open.
    test::drag(list->rows()[2]->content(), {300, 40}, {220, 42});
    ASSERT_TRUE(test::waitFor([&] { return list->rows()[2]->isOpen(); }));
    writeLine(2, [](GoodsCartStruct& l) {
        l.goodsName = u"商品 三号"_s;
        l.waitCall = 1;
    });
    ASSERT_TRUE(test::waitFor([&] { return shown(2, u"waitCallTag"_s); }));
    EXPECT_TRUE(list->rows()[2]->isOpen()) << "the open swipe closed";
    list->swipeGroup()->closeAll();
    ASSERT_TRUE(test::waitFor([&] { return list->rows()[2]->offset() == 0; }));
    // Scrolled down, the last line takes a picture and a hold: the list stays where it was.
    QScrollBar* bar = list->scrollArea()->verticalScrollBar();
    ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 40; })) << bar->maximum();
    const test::Scrolled scrolled = test::scrollThenReload(
        bar, 40,
        [&] {
            writeLine(9, [](GoodsCartStruct& l) {
                l.goodsThumb = u"assets/images/order/empty.order.png"_s;
                l.waitCall = 1;
            });
        },
        [&] { return shown(9, u"waitCallTag"_s); });
    EXPECT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.before, 40);
    EXPECT_EQ(scrolled.after, 40);
    EXPECT_EQ(list->rows(), rows);
}

// A set meal in the bag with a group-buy coupon on it. A push or the bag
// read again changes what a part or the coupon row reads (a part's count,
// its name, the coupon's amount, the language) while the cashier's finger is
// on the part or the coupon: the part rows and the coupon row stay the same
// widgets, show the new texts, and the press ends as one tap on the line.
TEST_F(BagTest, a_set_meals_parts_and_its_coupon_row_stay_under_the_finger_when_what_they_read_changes) {
    LocaleSettings::instance().setLocale(AppLocale::zh);
    sale->orderType = 0;
    add(1, 38);
    bag();
    BagGoodsList* list = bag()->goodsList();
    const auto writeLine = [&](const std::function<void(GoodsCartStruct&)>& change) {
        CartListModel cart = menu->cartInfo();
        change(cart.list[0]);
        menu->setCartInfo(cart);
        (void)sale->shoppingBagListGet();
    };
    const auto partOf = [](qint64 id, const QString& name, qint64 count) {
        GoodsCartStruct p = bag_test::line(id, name, 0, count);
        p.attrStruct = QList<GoodsCartExtra>{bag_test::extra(u"少冰"_s)};
        return p;
    };
    writeLine([&](GoodsCartStruct& l) {
        l.goodsType = 1;
        l.subCartItem = QList<GoodsCartStruct>{partOf(51, u"鸡腿饭"_s, 1), partOf(52, u"柠檬茶"_s, 1)};
    });
    TiktokVerifySelectedCoupon redeemed;
    redeemed.title = u"双人团购券"_s;
    redeemed.certificateId = 900;
    redeemed.md5 = lines()[0].md5;
    menu->tiktokVerifyGoodsMap.push_back({redeemed.md5 + u"++++900"_s, redeemed});
    (void)sale->shoppingBagListGet();
    const auto viewOf = [&] { return list->rows().value(0)->content()->findChild<CsOrderGoodsItem*>(); };
    ASSERT_TRUE(test::waitFor([&] {
        return viewOf() && viewOf()->findChildren<QWidget*>(u"setMealPart"_s).size() == 2 &&
               viewOf()->findChild<ThirdPartyCouponTag*>(u"tiktokCouponTag"_s);
    }));
    test::settleInput();
    const QList<BagSwipeRow*> rows = list->rows();
    CsOrderGoodsItem* view = viewOf();
    // A dropped row leaves the line at once.
    const auto parts = [&] { return view->findChildren<QWidget*>(u"setMealPart"_s); };
    const auto coupon = [&] { return view->findChild<ThirdPartyCouponTag*>(u"tiktokCouponTag"_s); };
    ASSERT_NE(coupon(), nullptr);
    const auto texts = [](QWidget* w) {
        QStringList out;
        for (auto* l : w->findChildren<QLabel*>()) if (l->isVisibleTo(w)) out << l->text();
        for (auto* l : w->findChildren<KeloElidedLabel*>()) if (l->isVisibleTo(w)) out << l->text();
        return out;
    };
    const auto part = [&](const QString& name) -> QWidget* {
        for (QWidget* p : parts())
            if (texts(p).contains(name)) return p;
        return nullptr;
    };
    const auto reads = [&](const QString& name, const QString& text) { return part(name) && texts(part(name)).contains(text); };
    const auto couponReads = [&](const QString& text) { return texts(coupon()->parentWidget()).contains(text); };
    struct Case {
        const char* what;
        std::function<QWidget*()> under;  // what the finger is on
        std::function<void()> change;
        std::function<bool()> shows;
    };
    const Case cases[] = {
        {"a part's count", [&] { return part(u"鸡腿饭"_s); },
         [&] { writeLine([](GoodsCartStruct& l) { (*l.subCartItem)[0].number = 2; }); },
         [&] { return reads(u"鸡腿饭"_s, u"x 2"_s); }},
        {"a part's name", [&] { return part(u"柠檬茶"_s); },
         [&] { writeLine([](GoodsCartStruct& l) { (*l.subCartItem)[1].goodsName = u"冻柠茶"_s; }); },
         [&] { return part(u"冻柠茶"_s) != nullptr; }},
        {"the coupon's amount, the line's count raised", [&] { return coupon()->parentWidget(); },
         [&] {
             writeLine([](GoodsCartStruct& l) {
                 l.number = 2;
                 l.totalPrice = 76;
             });
         },
         [&] { return couponReads(u"-"_s + CurrencyFormat::formatByRef(&scope, 76)); }},
        {"the language", [&] { return parts().value(0); },
         [&] { LocaleSettings::instance().setLocale(AppLocale::en); },
         [&] { return LocaleSettings::instance().currentLocale() == AppLocale::en; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<QPointer<QWidget>> heldParts{parts().value(0), parts().value(1)};
        ASSERT_EQ(parts().size(), 2);
        const QPointer<QWidget> heldCoupon = coupon()->parentWidget();
        QWidget* under = c.under();
        ASSERT_NE(under, nullptr);
        int taps = 0;
        const QMetaObject::Connection counting = QObject::connect(view, &KeloTapArea::tapped, [&] { ++taps; });
        test::settleInput();
        QWidget* top = view->window();
        const QPoint at = under->mapTo(top, under->rect().center());
        ASSERT_TRUE(under->isAncestorOf(top->childAt(at)) || top->childAt(at) == under);
        QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        c.change();
        ASSERT_TRUE(test::waitFor(c.shows));
        test::settleInput();
        EXPECT_TRUE(heldParts[0] && heldParts[1]) << "a part row was made anew";
        EXPECT_TRUE(heldCoupon) << "the coupon row was made anew";
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, at);
        test::settleInput();
        QObject::disconnect(counting);
        EXPECT_EQ(taps, 1);
        EXPECT_EQ(viewOf(), view);
        EXPECT_EQ(list->rows(), rows) << "a row was made anew";
        EXPECT_EQ(parts().size(), 2);
        EXPECT_EQ(view->findChildren<ThirdPartyCouponTag*>().size(), 1);
        if (GoodsAddDialog* edit = dialog<GoodsAddDialog>()) {
            KeloNavigator::pop(edit);
            ASSERT_TRUE(test::waitFor([&] { return dialog<GoodsAddDialog>() == nullptr; }));
        }
    }
    // What the kept rows show is what rows made for the line show.
    auto* fresh = place(new CsOrderGoods(sale->shoppingBagList.first(), {.from = u"menu"_s}, host));
    test::settleInput();
    for (int i = 0; i < 2; ++i) {
        QStringList kept = texts(parts()[i]), made = texts(fresh->findChildren<QWidget*>(u"setMealPart"_s)[i]);
        kept.sort();
        made.sort();
        EXPECT_EQ(kept, made) << i;
    }
    EXPECT_EQ(texts(coupon()->parentWidget()), texts(fresh->findChild<ThirdPartyCouponTag*>()->parentWidget()));
    EXPECT_EQ(coupon()->text(), u"双人团购券"_s);
    EXPECT_EQ(coupon()->width(), fresh->findChild<ThirdPartyCouponTag*>()->width());
    delete fresh;
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// The cashier switches to English: the rows there are show English texts.
TEST_F(BagTest, a_language_switch_keeps_the_rows_and_sets_their_texts) {
    sale->orderType = 0;
    add(1, 10);
    add(2, 12.8, 1, 2);
    bag();
    refresh();
    BagGoodsList* list = bag()->goodsList();
    ASSERT_EQ(list->rows().size(), 2);
    const QList<BagSwipeRow*> before = list->rows();
    const qsizetype at = lines()[0].goodsType == 2 ? 0 : 1;
    auto* weighed = before[at]->content()->findChild<QLabel*>(u"lineCount"_s);
    const QString inChinese = CsOrderGoodsItem::countText(lines()[at], true, false).trimmed();
    ASSERT_EQ(weighed->text(), inChinese);
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    EXPECT_EQ(list->rows(), before) << "the switch made the rows anew";
    EXPECT_EQ(weighed->text(), CsOrderGoodsItem::countText(lines()[at], true, false).trimmed());
    EXPECT_NE(weighed->text(), inChinese) << "the weight's unit is a word of the language";
}

// The store's plan names goods 1 in its spec 10: that line carries the
// required tag ("必点"), the other line none; when the plan goes, the tag goes
// with it, on the row that stays.
TEST_F(BagTest, lines_of_goods_the_plan_names_carry_the_required_tag) {
    bag();
    GetStoreMustPlanGoodsItem named;
    named.goodsId = 1;
    named.specId = 10;
    named.mustNum = 1;
    named.mustType = 1;
    GetStoreMustPlanResp plan;
    plan.planId = 3;
    plan.goods = QList<GetStoreMustPlanGoodsItem>{named};
    scope.read(mustPlanRpProvider)->setState(plan);
    add(1, 12);
    add(2, 8);
    ASSERT_EQ(bag()->goodsList()->rows().size(), 2);
    const auto tagsOf = [&](qint64 goodsId) {
        QStringList texts;
        const QList<BagSwipeRow*> rows = bag()->goodsList()->rows();
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (sale->shoppingBagList.value(i).goodsId == goodsId)
                for (QLabel* tag : rows[i]->findChildren<QLabel*>(u"lineTag"_s))
                    if (!tag->isHidden()) texts << tag->text();
        return texts;
    };
    EXPECT_EQ(tagsOf(1), QStringList{u"必点"_s});
    EXPECT_TRUE(tagsOf(2).isEmpty()) << tagsOf(2).join(u',').toStdString();
    QPointer<BagSwipeRow> kept = bag()->goodsList()->rows().value(sale->shoppingBagList.value(0).goodsId == 1 ? 0 : 1);
    scope.read(mustPlanRpProvider)->setState(GetStoreMustPlanResp{});
    QCoreApplication::processEvents();
    EXPECT_TRUE(tagsOf(1).isEmpty()) << tagsOf(1).join(u',').toStdString();
    EXPECT_TRUE(kept) << "the row was made anew";
}

TEST_F(BagTest, minus_lowers_removes_and_waits_for_the_reload) {
    add(1, 10, 2);
    add(2, 5, 1, 2);  // weighed
    add(3, 6);
    bag();
    refresh();
    auto byGoods = [&](qint64 id) -> std::optional<GoodsCartStruct> {
        for (const auto& l : lines()) if (l.goodsId == id) return l;
        return std::nullopt;
    };
    auto positionOf = [&](qint64 id) {
        for (qsizetype i = 0; i < lines().size(); ++i) if (lines()[i].goodsId == id) return i;
        return qsizetype(-1);
    };
    // While the bag reloads a count change is ignored.
    sale->bagRefreshing = true;
    EXPECT_FALSE(await(bagLineMinus(sale.get(), positionOf(1), *byGoods(1))));
    EXPECT_EQ(byGoods(1)->number, 2);
    sale->bagRefreshing = false;
    EXPECT_TRUE(await(bagLineMinus(sale.get(), positionOf(1), *byGoods(1))));
    EXPECT_EQ(byGoods(1)->number, 1);
    EXPECT_TRUE(await(bagLineMinus(sale.get(), positionOf(1), *byGoods(1))));
    EXPECT_FALSE(byGoods(1).has_value());
    EXPECT_TRUE(await(bagLineMinus(sale.get(), positionOf(2), *byGoods(2))));  // weighed lines go whole
    EXPECT_FALSE(byGoods(2).has_value());
    EXPECT_TRUE(byGoods(3).has_value());
    // Each went to the server cart too: one count change, two removals.
    EXPECT_EQ(backend.requestsTo(u"api/store/v1/assistant/cart/cartAddSub"_s).size(), 1);
    EXPECT_EQ(backend.requestsTo(u"api/store/v1/assistant/cart/remove"_s).size(), 2);
}

TEST_F(BagTest, minus_and_delete_keep_the_purchase_limits_and_release_coupons) {
    add(1, 10, 3);
    add(2, 8, 2);
    bag();
    refresh();
    auto at = [&](qint64 id) {
        for (qsizetype i = 0; i < lines().size(); ++i) if (lines()[i].goodsId == id) return i;
        return qsizetype(-1);
    };
    // Goods 1 sold from 3 units with a limit of 5: at its start quantity the
    // minus takes the whole line, and its count leaves the limit table.
    GoodsCartStruct limited = lines()[at(1)];
    limited.startQuantityLimit = 1;
    limited.startQuantity = 3;
    limited.orderQuantityLimit = 1;
    limited.orderQuantity = 5;
    sale->goodsLimitBuyInfo.goodsLimitBuyMap = {
        {u"1_10"_s, {.goodsName = u"Tea"_s, .addedNum = 3, .startQuantity = 3, .orderQuantity = 5, .unitText = u"cup"_s}},
        {u"2_20"_s, {.goodsName = u"Cake"_s, .addedNum = 2, .startQuantity = 0, .orderQuantity = 4, .unitText = u"ea"_s}}};
    ASSERT_TRUE(await(bagLineMinus(sale.get(), at(1), limited)));
    EXPECT_EQ(at(1), -1);
    EXPECT_EQ(sale->goodsLimitBuyInfo.goodsLimitBuyMap.count(u"1_10"_s), 0u);
    // A limited line lowered by one counts one less.
    GoodsCartStruct cake = lines()[at(2)];
    cake.orderQuantityLimit = 1;
    cake.orderQuantity = 4;
    ASSERT_TRUE(await(bagLineMinus(sale.get(), at(2), cake)));
    EXPECT_EQ(lines()[at(2)].number, 1);
    EXPECT_EQ(sale->goodsLimitBuyInfo.goodsLimitBuyMap.at(u"2_20"_s).addedNum, 1);

    // A Douyin-redeemed line gives its coupon back when it is deleted.
    GoodsCartStruct redeemed = lines()[at(2)];
    TiktokVerifySelectedCoupon coupon;
    coupon.certificateId = 31;
    coupon.encryptedCode = u"enc-31"_s;
    redeemed.tiktokCouponInfo = coupon;
    menu->tiktokVerifyGoodsMap.push_back({redeemed.md5 + u"++++31"_s, coupon});
    ASSERT_TRUE(await(bagLineRemove(sale.get(), at(2), redeemed)));
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(menu->tiktokVerifyGoodsMap.empty());
}

TEST_F(BagTest, minus_button_on_the_line_and_its_icon_kind) {
    add(1, 10, 2);
    bag();
    refresh();
    auto buttons = bag()->goodsList()->minusButtons();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->objectName(), u"lineMinus"_s);
    test::tap(buttons[0], {39, 10});
    refresh();
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(lines()[0].number, 1);
    buttons = bag()->goodsList()->minusButtons();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->objectName(), u"lineRemove"_s);
    test::tap(buttons[0], {39, 10});
    refresh();
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(BagTest, swipe_reveals_delete_and_one_line_at_a_time) {
    // A sale whose order type is chosen: the header's start-up would reload
    // the categories from the (here empty) menu and hide the lines.
    sale->orderType = 0;
    add(1, 10);
    add(2, 10);
    bag();
    refresh();
    auto rows = bag()->goodsList()->rows();
    ASSERT_EQ(rows.size(), 2);
    // A short swipe opens the action; opening the other line closes it.
    test::drag(rows[0]->content(), {300, 40}, {220, 42});
    test::spin(std::chrono::milliseconds(400));
    EXPECT_TRUE(rows[0]->isOpen());
    test::drag(rows[1]->content(), {300, 40}, {220, 42});
    test::spin(std::chrono::milliseconds(400));
    EXPECT_TRUE(rows[1]->isOpen());
    EXPECT_FALSE(rows[0]->isOpen());
    // A vertical drag scrolls and closes it, and taps nothing.
    test::drag(rows[0]->content(), {200, 60}, {200, 20});
    test::spin(std::chrono::milliseconds(400));
    EXPECT_FALSE(rows[1]->isOpen());
    EXPECT_EQ(lines().size(), 2);
    // The action removes the line.
    test::drag(rows[1]->content(), {300, 40}, {220, 42});
    test::spin(std::chrono::milliseconds(400));
    ASSERT_TRUE(rows[1]->isOpen());
    test::tap(rows[1]->action());
    ASSERT_TRUE(test::waitFor([&] { return lines().size() == 1; }));
    // A swipe past three quarters of the width removes the line as well.
    refresh();
    rows = bag()->goodsList()->rows();
    ASSERT_EQ(rows.size(), 1);
    test::drag(rows[0]->content(), {350, 40}, {20, 42});
    ASSERT_TRUE(test::waitFor([&] { return lines().isEmpty(); }));
}

TEST_F(BagTest, removing_the_last_qualifying_line_drops_a_scoped_order_discount) {
    struct Case {
        qint64 goodsType;
        QList<qint64> ids;
        bool kept;
    };
    const QList<Case> cases{{1, {}, true}, {2, {1}, false}, {3, {2}, false}, {2, {2}, true}};
    for (const Case& c : cases) {
        (void)menu->keloCartClear(false);
        add(1, 10);
        add(2, 10);
        AssistantCashierDiscountJoinOrder d = AssistantCashierDiscountJoinOrder::none();
        d.cashierDiscountId = 9;
        d.goodsType = c.goodsType;
        d.goodsIds = c.ids;
        menu->cashierDiscountJoinOrder = d;
        qsizetype at = 0;
        while (lines()[at].goodsId != 1) ++at;
        ASSERT_TRUE(await(bagLineRemove(sale.get(), at, lines()[at]))) << c.goodsType;
        EXPECT_EQ(menu->cashierDiscountJoinOrder.cashierDiscountId >= 0, c.kept) << c.goodsType;
    }
}

// A bag line opened for editing shows the line's own choices, and Edit
// without a change gives the same line back.
TEST_F(BagTest, editing_a_line_opens_it_with_its_spec_and_count_and_edit_keeps_them) {
    GoodsDetailModel tea = test::cartGoods(5, test::cartSpec(51, 10));
    tea.name = u"奶茶"_s;
    GoodsDetailSpecData small = test::cartSpec(51, 10), large = test::cartSpec(52, 14);
    small.name = u"中杯"_s;
    large.name = u"大杯"_s;
    tea.spec = QList<GoodsDetailSpecData>{small, large};
    tea.selectedSpecs = small;
    menu->setGoodsDetail(menu->channel(), tea);
    GoodsDetailModel chosen = tea;
    chosen.selectedSpecs = large;
    ASSERT_TRUE(test::addToCart(*menu, chosen, {.num = 3}).ok());
    // The bag shows lines of goods on the menu; the order type is chosen, so
    // the header does not reload the (here empty) menu.
    sale->orderType = 0;
    GoodsListStruct tile;
    tile.id = 5;
    tile.name = tea.name;
    sale->allGoodsList.append(tile);
    bag();
    refresh();
    ASSERT_EQ(sale->shoppingBagList.size(), 1);
    const GoodsCartStruct before = sale->shoppingBagList.first();
    ASSERT_EQ(before.specId, 52);

    bag()->goodsList()->editLine(0, before);
    GoodsAddDialog* d = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (d = dialog<GoodsAddDialog>()) != nullptr; }));
    EXPECT_EQ(d->args().mode, GoodsAddDialogMode::edit);
    EXPECT_FALSE(navigator->overlay()->isLoading());
    EXPECT_EQ(sale->goodsCount, 3);
    ASSERT_TRUE(sale->goodsDetail.selectedSpecs.has_value());
    EXPECT_EQ(sale->goodsDetail.selectedSpecs->specId, 52);
    EXPECT_EQ(sale->currentEditingCartIndex, 0);
    ASSERT_TRUE(sale->currentEditingCartGoods.has_value());
    EXPECT_EQ(sale->currentEditingCartGoods->id, before.id);

    test::tap(d->footer()->mainButton());
    ASSERT_TRUE(test::waitFor([&] { return dialog<GoodsAddDialog>() == nullptr; }));
    refresh();
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(lines().first().specId, 52);
    EXPECT_EQ(lines().first().number, 3);
    EXPECT_EQ(lines().first().unitPrice, 14);
}

// The rows are redrawn a moment after the bag changes. A tap in between acts
// on the line the bag holds now: here a goods was written again (removed and
// added with two units, so with a new id and at the top of the bag), or taken
// out, while the rows still show the bag as it was (the newest line first).
TEST_F(BagTest, a_tap_on_a_row_not_yet_redrawn_acts_on_the_line_the_bag_holds_now) {
    enum class Tap { edit, minus, removeGone };
    struct Case {
        Tap tap;
        qint64 goodsId;                          // the goods changed behind the rows; its stale row is tapped
        QList<std::pair<qint64, qint64>> after;  // goods id and count of each line afterwards
    };
    const QList<Case> cases = {
        // Edit opens the line's two units and replaces them (not 1 + 2 = 3).
        {Tap::edit, 1, {{1, 2}, {2, 1}}},
        // Minus lowers the two units to one instead of taking the line.
        {Tap::minus, 1, {{1, 1}, {2, 1}}},
        // The row of a line no longer in the bag removes nothing (not the
        // line that moved into its place).
        {Tap::removeGone, 2, {{1, 1}}},
    };
    auto goods = [](qint64 id) {
        GoodsDetailModel g = test::cartGoods(id, test::cartSpec(id * 10, 10));
        g.name = u"商品 "_s + QString::number(id);
        return g;
    };
    sale->orderType = 0;
    bag();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.tap));
        sale->timings.notify = std::chrono::milliseconds(1);
        menu->keloCartClear(false);
        sale->allGoodsList.clear();
        add(1, 10);
        add(2, 10);
        refresh();
        const QList<BagSwipeRow*> rows = bag()->goodsList()->rows();
        ASSERT_EQ(rows.size(), 2);
        ASSERT_EQ(sale->shoppingBagList[1].goodsId, 1);
        const qsizetype row = c.goodsId == 1 ? 1 : 0;
        const GoodsCartStruct drawn = lines()[row];
        // From here the bag's change is not announced: the rows stay as drawn.
        sale->timings.notify = std::chrono::hours(1);
        ASSERT_EQ(menu->keloCartGoodsRemove(drawn.id, row, std::nullopt).code, 0);
        if (c.tap != Tap::removeGone) {
            ASSERT_TRUE(test::addToCart(*menu, goods(c.goodsId), {.num = 2}).ok());
        }
        await(sale->shoppingBagListGet());
        QCoreApplication::processEvents();
        ASSERT_EQ(bag()->goodsList()->rows(), rows);

        BagSwipeRow* stale = rows[row];
        if (c.tap == Tap::edit) {
            ASSERT_NE(lines()[0].id, drawn.id);
            ASSERT_EQ(lines()[0].md5, drawn.md5);
            test::tap(stale->content()->findChild<CsOrderGoods*>()->item());
            GoodsAddDialog* d = nullptr;
            ASSERT_TRUE(test::waitFor([&] { return (d = dialog<GoodsAddDialog>()) != nullptr; }));
            EXPECT_EQ(sale->goodsCount, 2);
            EXPECT_EQ(sale->currentEditingCartIndex, 0);
            test::tap(d->footer()->mainButton());
            ASSERT_TRUE(test::waitFor([&] { return dialog<GoodsAddDialog>() == nullptr; }));
        } else if (c.tap == Tap::minus) {
            test::tap(stale->content()->findChild<QWidget*>(u"lineRemove"_s), {39, 10});
        } else {
            test::drag(stale->content(), {300, 40}, {220, 42});
            ASSERT_TRUE(test::waitFor([&] { return stale->offset() == -BagSwipeRow::kActionWidth; }));
            test::tap(stale->action());
            // The row slides out and closes its gap; the removal runs at the end.
            ASSERT_TRUE(test::waitFor([&] { return stale->height() == 0; }));
        }
        sale->timings.notify = std::chrono::milliseconds(1);
        refresh();
        QList<std::pair<qint64, qint64>> got;
        for (const GoodsCartStruct& l : lines()) got << std::pair{l.goodsId, l.number};
        EXPECT_EQ(got, c.after);
    }
}

// The bag of a member's sale: the lines live in the member's server cart
// (the demo store's), so the minus and Delete must change it there.
class BagMemberTest : public BagTest {
protected:
    void SetUp() override {
        BagTest::SetUp();
        store = std::make_unique<demo::DemoStore>(backend, demo::DemoStoreOptions{.seedFolder = kelo::demo::seedDir()});
        ASSERT_TRUE(store->install().ok());
        sale->selectedMemberInfo.id = 1002;
    }
    // `num` of goods `goods` in spec `spec` into the member's server cart.
    void serverAdd(int goods, int spec, int num) {
        const Json::Object add{{u"channel"_s, 0}, {u"goodsId"_s, goods}, {u"num"_s, num}, {u"weightValue"_s, 0.0},
                               {u"specId"_s, spec}, {u"uuid"_s, u"107:%1:%2------"_s.arg(goods).arg(spec)},
                               {u"attrStruct"_s, Json::array()}, {u"ingredientStruct"_s, Json::array()},
                               {u"type"_s, 0}, {u"md5"_s, u"md5-%1"_s.arg(goods)}, {u"memberId"_s, 1002},
                               {u"price"_s, 12}, {u"uuidStrForMd5"_s, u"md5-%1"_s.arg(goods)}, {u"randomSalt"_s, u""_s},
                               {u"number"_s, 0}, {u"printerId"_s, 0}, {u"isTempGoods"_s, false}};
        ASSERT_TRUE(await(CheckstandApi().goodsAddToCart(add)).taken());
    }
    // The member's server cart as the back-end lists it.
    QList<GoodsCartStruct> serverLines() {
        auto r = await(CheckstandApi().cartListPost({{u"channel"_s, 0}, {u"memberId"_s, 1002}, {u"orderType"_s, 0}}));
        const CartListInterface* a = r.taken();
        EXPECT_TRUE(a && a->data);
        return a && a->data ? a->data->list : QList<GoodsCartStruct>{};
    }
    std::unique_ptr<demo::DemoStore> store;
};

TEST_F(BagMemberTest, minus_and_delete_change_the_members_server_cart) {
    // Three pearl milk teas (goods 1, spec 10) and a second goods, in the server cart.
    for (auto [goods, spec, num] : {std::tuple{1, 10, 3}, std::tuple{13, 130, 1}}) ASSERT_NO_FATAL_FAILURE(serverAdd(goods, spec, num));
    sale->orderType = 0;
    bag();
    // The bag shows lines of goods on the menu.
    ASSERT_TRUE(await(sale->getCategoryList(true)));
    refresh();
    ASSERT_EQ(sale->shoppingBagList.size(), 2);
    auto teaAt = [&] {
        for (qsizetype i = 0; i < sale->shoppingBagList.size(); ++i)
            if (sale->shoppingBagList[i].goodsId == 1) return i;
        return qsizetype(-1);
    };
    ASSERT_GE(teaAt(), 0);
    ASSERT_EQ(sale->shoppingBagList[teaAt()].number, 3);

    ASSERT_TRUE(await(bagLineMinus(sale.get(), teaAt(), sale->shoppingBagList[teaAt()])));
    refresh();
    ASSERT_GE(teaAt(), 0);
    EXPECT_EQ(sale->shoppingBagList[teaAt()].number, 2) << "the bag shows the server cart";
    QList<GoodsCartStruct> server = serverLines();
    ASSERT_EQ(server.size(), 2);
    for (const GoodsCartStruct& l : server) {
        if (l.goodsId == 1) {
            EXPECT_EQ(l.number, 2);
        }
    }

    ASSERT_TRUE(await(bagLineRemove(sale.get(), teaAt(), sale->shoppingBagList[teaAt()])));
    refresh();
    EXPECT_EQ(teaAt(), -1) << "the deleted line does not come back from the server cart";
    server = serverLines();
    ASSERT_EQ(server.size(), 1);
    EXPECT_EQ(server.first().goodsId, 13);
}

// The server cart answers with the line's new count while the cashier's
// finger is on it: the same row shows it, and the press ends as one tap.
TEST_F(BagMemberTest, the_server_carts_answer_keeps_the_row_under_the_finger) {
    ASSERT_NO_FATAL_FAILURE(serverAdd(1, 10, 3));
    sale->orderType = 0;
    bag();
    ASSERT_TRUE(await(sale->getCategoryList(true)));
    refresh();
    BagGoodsList* list = bag()->goodsList();
    ASSERT_EQ(list->rows().size(), 1);
    BagSwipeRow* row = list->rows().first();
    auto* count = row->content()->findChild<QLabel*>(u"lineCount"_s);
    ASSERT_EQ(count->text(), u"x 3"_s);
    const test::Pressed pressed = test::pressAcross(
        row->content()->findChild<CsOrderGoodsItem*>(),
        [&] { (void)bagLineMinus(sale.get(), 0, sale->shoppingBagList.first()); },
        [&] { return !list->rows().isEmpty() && list->rows().first()->content()->findChild<QLabel*>(u"lineCount"_s)->text() == u"x 2"_s; });
    EXPECT_TRUE(pressed.kept) << "the server cart's answer made the row under the finger anew";
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_EQ(list->rows(), QList<BagSwipeRow*>{row});
}

TEST_F(BagTest, discount_chip_label_and_close) {
    LocaleSettings::instance().setLocale(AppLocale::en);
    AssistantCashierDiscountJoinOrder d = AssistantCashierDiscountJoinOrder::none();
    d.cashierDiscountId = 4;
    d.discountValue = 8.5;
    EXPECT_EQ(OrderCashDiscountName::label(d, u"￥"_s), u"Pay 8.5/10"_s);
    d.discountType = 1;
    d.discountValue = 5;
    EXPECT_EQ(OrderCashDiscountName::label(d, u"￥"_s), u"-￥5"_s);
    d.discountType = 2;
    EXPECT_EQ(OrderCashDiscountName::label(d, u"￥"_s), u"Free"_s);
    // The estimate (4 × 1.5 + 30 for "Free") is widened to what the label needs.
    EXPECT_GE(OrderCashDiscountName::chipWidth(d, u"Free"_s), 36);
    EXPECT_GE(OrderCashDiscountName::chipWidth(d, u"Free"_s),
              QFontMetrics(KeloTheme::font(12)).horizontalAdvance(u"Free"_s) + 16);
    LocaleSettings::instance().setLocale(AppLocale::zh);
    d.discountType = 0;
    d.discountValue = 8.5;
    EXPECT_EQ(OrderCashDiscountName::label(d, u"￥"_s), u"8.5折"_s);
    EXPECT_EQ(OrderCashDiscountName::chipWidth(d, u"8.5折"_s), 3 * 3 / 2 + 12 + 50);  // the estimate holds here

    add(1, 10);
    bag();
    refresh();
    auto* chip = bag()->findChild<OrderCashDiscountName*>();
    ASSERT_NE(chip, nullptr);
    EXPECT_FALSE(chip->isVisible());
    // A store discount chosen changes no line, and the chip shows at once,
    // as choosing one does it: the cart priced anew and the bag asked again.
    d.color = u"E34D59"_s;
    menu->cashierDiscountJoinOrder = d;
    menu->cartPriceInfoUpdate();
    sale->shoppingBagListGet();
    ASSERT_TRUE(test::waitFor([&] { return chip->isVisible() && chip->chip(); }));
    EXPECT_EQ(test::pixel(chip->chip(), {2, 11}), QColor(0xE3, 0x4D, 0x59));
    test::tap(chip->chip()->findChild<QWidget*>(u"orderDiscountClose"_s));
    EXPECT_EQ(menu->cashierDiscountJoinOrder.cashierDiscountId, -1);
}

TEST_F(BagTest, park_is_refused_with_redeemed_coupons_and_the_tag_moves_on_after_it) {
    add(1, 10);
    bag();
    refresh();
    menu->tiktokVerifyGoodsMap.push_back({u"md5++++c1"_s, TiktokVerifySelectedCoupon{}});
    bag()->goodsList()->park();
    EXPECT_EQ(toast(), t().checkstand.shoppingBag.tiktokStashBlocked);
    menu->tiktokVerifyGoodsMap.clear();
    menu->meituanVerifyGoodsMap.push_back({u"md5"_s, AssistantSaleMeituanVerifyReqSelectedCouponInfo{}});
    bag()->goodsList()->park();
    EXPECT_EQ(toast(), t().checkstand.shoppingBag.meituanStashBlocked);
    EXPECT_EQ(dialog<OrderStashDialog>(), nullptr);

    // After parking: a set-aside tag comes back, else the counter draws the next one.
    (void)prefs->setInt(u"KELO_BRAND_ID"_s, 1);
    (void)prefs->setInt(u"KELO_STORE_ID"_s, 2);
    cash().eatInOrderCodeType = 1;
    sale->orderType = 1;
    sale->eatInPlateNumber = u"-1"_s;
    sale->eatInPlateNumberSaved = u"0042"_s;
    afterParkTagUpdate(sale.get(), &scope, u"0012"_s);
    EXPECT_EQ(sale->eatInPlateNumber, u"0042"_s);
    EXPECT_TRUE(sale->eatInPlateNumberSaved.isEmpty());
    // Two minutes before midnight: the counter of this day still counts on.
    const test::ClockGuard clock(QDateTime(QDate(2026, 3, 31), QTime(23, 58)));
    (void)prefs->setString(u"KELO_EAT_IN_AUTO_CODE12"_s, u"12&2026-03-31&12"_s);
    afterParkTagUpdate(sale.get(), &scope, u"0012"_s);
    EXPECT_EQ(sale->eatInPlateNumber, u"0013"_s);
    // Right after a recall the number is not used up; without a tag nothing is drawn.
    sale->bagFromStash = true;
    afterParkTagUpdate(sale.get(), &scope, u"0013"_s);
    EXPECT_EQ(sale->eatInPlateNumber, u"0013"_s);
    sale->eatInPlateNumber = u"-1"_s;
    sale->bagFromStash = false;
    afterParkTagUpdate(sale.get(), &scope, QString());
    EXPECT_EQ(sale->eatInPlateNumber, u"-1"_s);
}

TEST_F(BagTest, park_dialog_parks_with_tag_note_and_number) {
    add(1, 10);
    cash().orderStashAutoNo = false;
    sale->orderType = 0;
    sale->selfFetchPlateNumber = u"0012"_s;
    bag();
    refresh();
    bag()->goodsList()->park();
    auto* d = dialog<OrderStashDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->size(), QSize(592, 412));
    EXPECT_EQ(d->numberController()->text(), u"0012"_s);
    d->numberController()->setText(u"A7"_s);
    d->remarkController()->setText(QString(201, u'x'));
    d->add();
    d->add();  // a second Add while parking does nothing
    std::vector<DbOrderStash> rows;
    ASSERT_TRUE(test::waitFor([&] {
        rows = await(DbOrderStashApi(35, 107, db.get()).getAll())->list;
        return !rows.empty();
    }));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].number, u"A7"_s);
    EXPECT_EQ(rows[0].remark.size(), 200);
    ASSERT_TRUE(test::waitFor([&] { return dialog<OrderStashDialog>() == nullptr; }));
    // The cart is empty and, the tag being a counter one, the next is drawn.
    ASSERT_TRUE(test::waitFor([&] { return lines().isEmpty(); }));
}

// Another process holds the database's write lock (a long write, a copy
// tool): the park fails with "database is locked", the cashier is told and
// the dialog keeps what he typed; once the lock goes, Add parks.
TEST_F(BagTest, a_park_on_a_locked_database_says_so_and_the_dialog_stays_usable) {
    if (!test::SqliteLockHolder::available()) GTEST_SKIP() << "no sqlite3 program here";
    add(1, 10);
    cash().orderStashAutoNo = false;
    bag();
    refresh();
    ASSERT_TRUE(await(DbOrderStashApi(35, 107, db.get()).getCount()).ok());  // the file exists
    test::SqliteLockHolder holder(dir.filePath(u"kelo.sqlite"_s));
    ASSERT_TRUE(holder.hold());

    bag()->goodsList()->park();
    auto* d = dialog<OrderStashDialog>();
    ASSERT_NE(d, nullptr);
    d->numberController()->setText(u"B9"_s);
    d->remarkController()->setText(u"no ice"_s);
    d->add();
    ASSERT_TRUE(test::waitFor([&] { return toast().contains(u"database is locked"_s); }, std::chrono::seconds(20))) << toast().toStdString();
    EXPECT_TRUE(toast().startsWith(t().checkstand.feedback.stashFailed(QString()))) << toast().toStdString();
    ASSERT_EQ(dialog<OrderStashDialog>(), d);
    EXPECT_EQ(d->numberController()->text(), u"B9"_s);
    EXPECT_EQ(d->remarkController()->text(), u"no ice"_s);
    EXPECT_FALSE(lines().isEmpty()) << "the sale stays in the bag";

    holder.release();
    d->add();
    std::vector<DbOrderStash> rows;
    ASSERT_TRUE(test::waitFor([&] {
        rows = await(DbOrderStashApi(35, 107, db.get()).getAll())->list;
        return !rows.empty();
    }, std::chrono::seconds(10)));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].number, u"B9"_s);
    EXPECT_EQ(rows[0].remark, u"no ice"_s);
    ASSERT_TRUE(test::waitFor([&] { return dialog<OrderStashDialog>() == nullptr; }));
}

// Orders parked before a restart are counted when the bag is built, so the
// badge shows them at once, not from the next park on.
TEST_F(BagTest, the_park_badge_counts_the_orders_parked_before_a_restart) {
    for (int i = 0; i < 2; ++i) {
        DbOrderStash row;
        row.number = QString::number(i + 1);
        row.body = u"{}"_s;
        ASSERT_TRUE(await(DbOrderStashApi(35, 107, db.get()).add(row)).ok());
    }
    add(1, 10);
    bag();
    refresh();
    ASSERT_TRUE(test::waitFor([&] { return bag()->price()->stashButton()->isVisible(); }));
    EXPECT_EQ(bag()->price()->stashCountText(), u"2"_s);
}

TEST_F(BagTest, park_dialog_height_follows_auto_numbering) {
    cash().orderStashAutoNo = true;
    add(1, 10);
    bag();
    refresh();
    bag()->goodsList()->park();
    auto* d = dialog<OrderStashDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->size(), QSize(592, 290));
    EXPECT_EQ(d->numberController(), nullptr);
}

TEST_F(BagTest, checkout_checks_in_order) {
    LocaleSettings::instance().setLocale(AppLocale::en);
    // Not accepting orders.
    add(1, 10);
    sale->canOrder = false;
    sale->canNotOrderTip = u"Store closed"_s;
    EXPECT_FALSE(await(checkIsCanOrder(&scope)));
    EXPECT_EQ(toast(), u"Store closed"_s);
    sale->canOrder = true;
    // Must-select categories: the grid goes to the first missing one.
    GoodsCategoryListStruct drinks;
    drinks.id = 77;
    drinks.level = 1;
    drinks.name = u"Drinks"_s;
    GoodsListStruct lemonade;
    lemonade.id = 701;
    lemonade.name = u"Lemonade"_s;
    drinks.goodsList = QList<GoodsListStruct>{lemonade};
    sale->cateList = {GoodsCategoryListStruct{}, drinks};
    sale->currentGoodsList.clear();
    sale->cateMustSelect = {.missCateIds = {77}, .isSelected = false};
    EXPECT_FALSE(await(checkIsCanOrder(&scope)));
    EXPECT_EQ(toast(), u"Required items missing. Select to continue."_s);
    EXPECT_EQ(sale->currentCateId, 77);
    EXPECT_EQ(sale->currentCateIndex, 1);
    ASSERT_EQ(sale->currentGoodsList.size(), 1) << "the grid shows the category's goods";
    EXPECT_EQ(sale->currentGoodsList.first().id, 701);
    sale->cateMustSelect = {};
    // Purchase limits; a record with nothing in the bag never stops.
    sale->goodsLimitBuyInfo.goodsLimitBuyMap = {{u"1_10"_s, {.goodsName = u"Tea"_s, .addedNum = 1, .startQuantity = 2, .orderQuantity = 5, .unitText = u"cup"_s}}};
    EXPECT_FALSE(await(checkIsCanOrder(&scope)));
    EXPECT_EQ(toast(), u"Tea: min 2 cup, added 1. Add more."_s);
    sale->goodsLimitBuyInfo.goodsLimitBuyMap = {{u"1_10"_s, {.goodsName = u"Tea"_s, .addedNum = 4, .startQuantity = 0, .orderQuantity = 3, .unitText = u"cup"_s}}};
    EXPECT_FALSE(await(checkIsCanOrder(&scope)));
    EXPECT_EQ(toast(), u"Tea: limit 3 cup, added 4."_s);
    sale->goodsLimitBuyInfo.goodsLimitBuyMap = {{u"1_10"_s, {.goodsName = u"Tea"_s, .addedNum = 0, .startQuantity = 2, .orderQuantity = 3, .unitText = u"cup"_s}}};
    sale->goodsPanelKey = u"searchList"_s;
    const auto pushes = [&] { return backend.requestsTo(u"api/store/v1/assistant/cart/batch-add").size(); };
    EXPECT_TRUE(await(checkIsCanOrder(&scope)));
    EXPECT_EQ(pushes(), 1);  // the local lines go to the server cart
    EXPECT_EQ(sale->goodsPanelKey, u"goodsList"_s);
    // With a member the lines are in the server cart already.
    sale->selectedMemberInfo.id = 5;
    EXPECT_TRUE(await(checkIsCanOrder(&scope)));
    EXPECT_EQ(pushes(), 1);
    // An empty bag.
    sale->selectedMemberInfo.id = 0;
    (void)menu->keloCartClear(false);
    refresh();
    EXPECT_FALSE(await(checkIsCanOrder(&scope)));
    EXPECT_EQ(toast(), u"No items yet..."_s);
}

// At a table whose open order has had dishes added (the desk order's
// addGoodsOrder), the must-select categories are not asked again; what the
// table's tile counted plays no part, nor does an order at the counter.
TEST_F(BagTest, must_select_categories_are_skipped_only_for_a_table_whose_order_has_added_orders) {
    LocaleSettings::instance().setLocale(AppLocale::en);
    struct Case {
        const char* name;
        qint64 cartType;
        bool addedOrders;    // the desk order's addGoodsOrder holds an order
        qint64 tileOrdered;  // the desk in service's orderGoodsNum
        bool passes;
    };
    const Case cases[] = {
        {"a table with added orders", 2, true, 0, true},
        {"a table whose tile counts goods, no added order", 2, false, 3, false},
        {"a table with neither", 2, false, 0, false},
        {"the counter, whatever the desk order holds", 0, true, 3, false},
    };
    for (const Case& c : cases) {
        // The case before's table is let go first: a switch made while a
        // table is in service leaves that table's cart to it.
        sale->deskInService = AssistantDeskItem{};
        scope.read(settleCartTypeProvider)->set(c.cartType);
        ASSERT_TRUE(test::waitFor([&] { return !sale->cartGoodsEmptying; })) << c.name;
        if (sale->cartCount == 0) add(1, 10);
        refresh();
        DeskOrderDetail order = DeskOrderDetail::empty();
        order.deskInfo.id = 6;
        if (c.addedOrders) order.addGoodsOrder = {AssistantAddGoodsOrder{}};
        scope.read(deskDetailRepositoryProvider)->setState(order);
        sale->deskInService.id = 6;
        sale->deskInService.orderGoodsNum = c.tileOrdered;
        sale->cateMustSelect = {.missCateIds = {77}, .isSelected = false};
        navigator->overlay()->hideToast();
        EXPECT_EQ(await(checkIsCanOrder(&scope)), c.passes) << c.name;
        EXPECT_EQ(toast() == u"Required items missing. Select to continue."_s, !c.passes) << c.name;
    }
}

TEST_F(BagTest, pay_opens_settlement_asking_for_a_typed_tag_or_closes_a_reverse_checkout) {
    add(1, 10);
    bag();
    refresh();
    // A typed tag wanted and none yet: the keypad asks, 7 becomes 0007.
    cash().popCodePlate = true;
    cash().selfFetchOrderCodeType = 2;
    sale->orderType = 0;
    sale->selfFetchPlateNumber = u"-1"_s;
    bag()->price()->pay();
    CodePlateDialog* d = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (d = dialog<CodePlateDialog>()) != nullptr; }));
    d->pressKey(u"7"_s);
    d->confirm();
    ASSERT_TRUE(test::waitFor([&] { return navigator->currentRouteName() == u"/settlement"; }));
    EXPECT_EQ(sale->selfFetchPlateNumber, u"0007"_s);
    // The bag went to the server cart first, and the display shows its amounts.
    const auto pushes = backend.requestsTo(u"api/store/v1/assistant/cart/batch-add");
    ASSERT_EQ(pushes.size(), 1);
    const Json pushed = (*pushes.first().bodyJson())[u"goodsList"];
    ASSERT_EQ(pushed.size(), 1);
    EXPECT_EQ(pushed.at(0), Json(*lines().first().reqParams));
    const auto price = last(u"cardPrice"_s);
    ASSERT_TRUE(price.has_value());
    EXPECT_DOUBLE_EQ(price->value.value(u"needPayPrice"_s).toDouble(), sale->bagTotals.totalPrice);
    EXPECT_DOUBLE_EQ(price->value.value(u"goodsPrice"_s).toDouble(),
                     sale->bagTotals.totalPrice + sale->bagTotals.preferentialAmount);
    ASSERT_TRUE(last(u"cardGoods"_s).has_value());
    navigator->pop();
    test::flushDeletes();
    // With a tag set no dialog; the button is grey while orders are refused.
    sale->canOrder = false;
    bag()->price()->rebuild();
    EXPECT_EQ(test::pixel(bag()->price()->payButton(), {200, 10}), QColor(0xCF, 0xCF, 0xCF));
    sale->canOrder = true;
    bag()->price()->rebuild();
    EXPECT_EQ(test::pixel(bag()->price()->payButton(), {200, 10}), QColor(0x41, 0x51, 0xDE));
    test::tap(bag()->price()->payButton());
    ASSERT_TRUE(test::waitFor([&] { return navigator->currentRouteName() == u"/settlement"; }));
    navigator->pop();
    test::flushDeletes();
    // Reverse checkout: the menu page closes with 1.
    std::optional<QVariant> result;
    auto* menuPage = new QWidget;
    navigator->pushPage(menuPage, u"/checkstand/menu2"_s).then(host, [&](const QVariant& r) { result = r; });
    sale->isSettlementReverse = true;
    auto* reverseBag = new ShoppingBag(menuPage);
    reverseBag->show();
    EXPECT_EQ(reverseBag->price()->payLabel(), t().checkstand.shoppingBag.placeOrder);
    EXPECT_NE(reverseBag->findChild<ReverseAddGoods*>(), nullptr);
    reverseBag->price()->pay();
    ASSERT_TRUE(test::waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(result->toInt(), 1);
}

// A page standing for the menu page, holding a bag of its own; `closed`
// receives the page's result when it is popped.
ShoppingBag* bagOnMenuPage(bag_test::BagTestNavigator& nav, QWidget* context, std::optional<QVariant>& closed) {
    auto* page = new QWidget;
    nav.pushPage(page, u"/checkstand/menu"_s).then(context, [&closed](const QVariant& r) { closed = r; });
    auto* bag = new ShoppingBag(page);
    bag->setFixedHeight(700);
    bag->show();
    QCoreApplication::processEvents();
    return bag;
}

TEST_F(BagTest, at_a_desk_pay_sends_the_bag_to_the_desk_order_reopening_a_desk_to_clear) {
    const QString addPath = u"api/store/v1/assistant/order/add-desk-order"_s;
    backend.addRule({.path = addPath, .body = bag_test::okBody()});
    for (const char* path : {"api/store/v1/assistant/desk/order-clear", "api/store/v1/assistant/desk/order-open"})
        backend.addRule({.path = QString::fromLatin1(path), .body = bag_test::okBody()});
    DeskOrderDetail sent;
    sent.deskInfo.id = 6;
    sent.deskOrderId = 71;
    sent.orderGoodsNum = 3;
    sent.state = 2;
    backend.addRule({.path = u"api/store/v1/assistant/desk/desk-order"_s, .body = Json::object({{"code", 0}, {"msg", ""}, {"data", sent.toJson()}})});
    scope.read(settleCartTypeProvider)->set(2);
    ASSERT_TRUE(test::waitFor([&] { return !sale->cartGoodsEmptying; })) << "desk mode starts from an empty cart";
    sale->deskInService.id = 6;
    sale->deskInService.state = 4;
    DeskOrderDetail paid = DeskOrderDetail::empty();
    paid.state = 4;  // waiting to be cleared: cleared and opened again first
    paid.diningNum = 3;
    scope.read(deskDetailRepositoryProvider)->setState(paid);
    scope.read(deskDetailRepositoryProvider)->deskId = 6;  // the table its detail page holds
    sale->selectedMemberInfo.id = 0;
    add(1, 10, 3);
    ASSERT_EQ(lines().size(), 1u);
    // The table's cart holds nothing of this terminal's yet.
    backend.addRule({.path = u"api/store/v1/assistant/cart/get-list-post"_s,
                     .body = Json::object({{"code", 0}, {"msg", ""}, {"data", CartListModel::empty().toJson()}})});
    const QString uuid = lines().first().uuid;
    scope.read(orderRemarkConfigRpProvider)->set(u"less ice"_s, uuid);
    scope.read(deskDetailRepositoryProvider)->orderRemark = u"window seat"_s;

    std::optional<QVariant> closed;
    ShoppingBag* deskBag = bagOnMenuPage(*navigator, host, closed);
    EXPECT_EQ(deskBag->price()->payLabel(), t().checkstand.shoppingBag.placeOrder);
    EXPECT_TRUE(deskBag->price()->remarkButton()->isVisible()) << "the desk's note button";
    EXPECT_EQ(deskBag->price()->stashButton()->isVisible(), false);
    messages.clear();
    deskBag->price()->pay();
    ASSERT_TRUE(test::waitFor([&] { return closed.has_value(); })) << "the menu page closes";

    const auto clears = backend.requestsTo(u"api/store/v1/assistant/desk/order-clear");
    ASSERT_EQ(clears.size(), 1);
    EXPECT_EQ((*clears.first().bodyJson())[u"remark"].toString(), t().desk.detail.clearReason.afterCheckout);
    const auto opens = backend.requestsTo(u"api/store/v1/assistant/desk/order-open");
    ASSERT_EQ(opens.size(), 1);
    EXPECT_EQ((*opens.first().bodyJson())[u"diningNum"].toInt(), 3);
    const auto adds = backend.requestsTo(addPath);
    ASSERT_EQ(adds.size(), 1);
    const Json body = *adds.first().bodyJson();
    EXPECT_EQ(body[u"deskId"].toInt(), 6);
    EXPECT_EQ(body[u"remark"].toString(), u"window seat"_s);
    ASSERT_EQ(body[u"orderGoodsRemark"].size(), 1);
    EXPECT_EQ(body[u"orderGoodsRemark"].at(0)[u"uuid"].toString(), uuid);
    EXPECT_EQ(body[u"orderGoodsRemark"].at(0)[u"remark"].toString(), u"less ice"_s);
    EXPECT_TRUE(body[u"cashierDiscountJoinOrder"].isNull()) << "no order discount: none sent";

    ASSERT_TRUE(test::waitFor([&] { return lines().isEmpty(); })) << "the cart is emptied";
    EXPECT_TRUE(scope.read(orderRemarkConfigRpProvider)->state().empty());
    EXPECT_TRUE(scope.read(deskDetailRepositoryProvider)->orderRemark.isEmpty());
    ASSERT_TRUE(test::waitFor([&] { return sale->deskInService.orderGoodsNum == 3; })) << "the desk reloaded";
    ASSERT_TRUE(last(u"closeBusy"_s).has_value());
}

TEST_F(BagTest, a_refused_desk_order_keeps_the_lines_and_holds_off_a_second_send) {
    const QString addPath = u"api/store/v1/assistant/order/add-desk-order"_s;
    backend.addRule({.path = addPath,
                     .body = Json::object({{"code", 1}, {"msg", "desk busy"}, {"data", Json()}})});
    scope.read(settleCartTypeProvider)->set(2);
    ASSERT_TRUE(test::waitFor([&] { return !sale->cartGoodsEmptying; })) << "desk mode starts from an empty cart";
    sale->deskInService.id = 6;
    sale->deskInService.state = 1;
    add(1, 10, 2);
    ASSERT_EQ(lines().size(), 1u);
    // The table's cart: this terminal's copy of its line, and a line another
    // terminal serving the table added.
    CartListModel table = CartListModel::empty();
    GoodsCartStruct mine = lines().first();
    mine.id = 77;
    GoodsCartStruct theirs = lines().first();
    theirs.id = 78;
    theirs.md5 = u"another-terminal"_s;
    table.list = {theirs, mine};
    backend.addRule({.path = u"api/store/v1/assistant/cart/get-list-post"_s,
                     .body = Json::object({{"code", 0}, {"msg", ""}, {"data", table.toJson()}})});
    std::optional<QVariant> closed;
    ShoppingBag* deskBag = bagOnMenuPage(*navigator, host, closed);
    const auto empties = [&] { return backend.requestsTo(u"api/store/v1/assistant/cart/empty-cart").size(); };
    const auto removals = [&] { return backend.requestsTo(u"api/store/v1/assistant/cart/remove"_s); };
    const qsizetype emptiedBefore = empties();
    deskBag->price()->pay();
    // After the refusal the copy this terminal sent goes (before the send it had none there).
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(addPath).size() == 1 && removals().size() == 1; }))
        << "without a member the server's copy of the cart goes";
    for (const auto& r : removals()) EXPECT_EQ((*r.bodyJson())[u"id"].toInt(), 77) << "only this terminal's line";
    EXPECT_EQ(empties(), emptiedBefore) << "the table's cart is never emptied whole";
    DeskDetailRepository* repo = scope.read(deskDetailRepositoryProvider);
    EXPECT_TRUE(repo->deskOrderAdding);
    EXPECT_FALSE(await(repo->deskOrderAdd(0, {}))) << "busy until the overlay goes";
    test::spin(std::chrono::milliseconds(100));
    EXPECT_EQ(backend.requestsTo(addPath).size(), 1);
    EXPECT_FALSE(closed.has_value());
    EXPECT_EQ(lines().size(), 1u) << "the local lines stay for another try";
    ASSERT_TRUE(test::waitFor([&] { return !repo->deskOrderAdding; }, std::chrono::milliseconds(3000)));
}

TEST_F(BagTest, a_pre_order_is_pushed_into_its_cart_and_a_refused_push_keeps_the_bag) {
    const QString batchPath = u"api/store/v1/assistant/cart/batch-add"_s;
    backend.addRule({.path = batchPath, .body = Json::object({{"code", 1}, {"msg", "no"}, {"data", Json()}})});
    scope.read(settleCartTypeProvider)->set(2);
    ASSERT_TRUE(test::waitFor([&] { return !sale->cartGoodsEmptying; })) << "desk mode starts from an empty cart";
    sale->deskInService.id = 6;
    sale->deskInService.isPreOrder = true;
    sale->deskInService.preOrderCartId = u"P-9"_s;
    sale->isSettlementReverse = false;
    add(1, 10, 2);
    ASSERT_EQ(lines().size(), 1u);
    std::optional<QVariant> closed;
    ShoppingBag* preBag = bagOnMenuPage(*navigator, host, closed);
    EXPECT_EQ(preBag->price()->payLabel(), t().checkstand.shoppingBag.placeOrder);
    EXPECT_FALSE(preBag->price()->remarkButton()->isVisible());
    EXPECT_EQ(preBag->memberCard(), nullptr) << "no member at a pre-order";
    preBag->price()->pay();
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(batchPath).size() == 1; }))
        << "the checks do not push; only the pre-order push goes out";
    test::spin(std::chrono::milliseconds(100));
    EXPECT_FALSE(closed.has_value());
    EXPECT_EQ(lines().size(), 1u);

    backend.addRule({.path = batchPath, .body = bag_test::okBody()});
    preBag->price()->pay();
    ASSERT_TRUE(test::waitFor([&] { return closed.has_value(); }));
    const auto pushes = backend.requestsTo(batchPath);
    ASSERT_EQ(pushes.size(), 2);
    const Json goods = (*pushes.last().bodyJson())[u"goodsList"];
    ASSERT_EQ(goods.size(), 1);
    EXPECT_EQ(goods.at(0)[u"preOrderCartId"].toString(), u"P-9"_s);
    ASSERT_TRUE(test::waitFor([&] { return lines().isEmpty(); }));
    EXPECT_FALSE(sale->isSettlementReverse);
}

TEST_F(BagTest, screenshots_of_a_desk_bag_and_its_order_note) {
    backend.addRule({.path = u"api/store/v1/assistant/cart/get-store-must-plan"_s, .body = bag_test::okBody()});
    scope.read(settleCartTypeProvider)->set(2);
    ASSERT_TRUE(test::waitFor([&] { return !sale->cartGoodsEmptying; }));
    sale->deskInService.id = 6;
    sale->deskInService.state = 2;
    sale->deskInService.title = u"A12"_s;
    add(1, 18, 2);
    add(3, 6.5);
    bag();
    inBothLanguages(u"bag_desk"_s, [&] {
        refresh();
        EXPECT_TRUE(bag()->price()->remarkButton()->isVisible());
        QWidget* park = bag()->goodsList()->footer()->findChild<QWidget*>(u"bagPark"_s);
        ASSERT_TRUE(park);
        EXPECT_FALSE(park->isVisible()) << "a desk's order is not parked";
    });
    scope.read(deskDetailRepositoryProvider)->orderRemark = u"靠窗，两位老人"_s;
    inBothLanguages(u"desk_order_remark_dialog"_s, [&] {
        while (navigator->dialogCount() > 0) navigator->pop();
        test::flushDeletes();
        test::tap(bag()->price()->remarkButton());
        ASSERT_TRUE(test::waitFor([&] { return navigator->dialogCount() > 0; }));
    });
    // Confirm keeps the typed note for the next order.
    auto* input = navigator->findChild<DeskNoteInput*>(u"deskOrderRemarkInput"_s);
    ASSERT_TRUE(input);
    input->setText(u"no chilli"_s);
    auto* footer = navigator->findChild<KeloDialogFooter*>();
    ASSERT_TRUE(footer);
    bool confirmed = false;
    for (auto* b : footer->findChildren<KeloButton*>())
        if (b->text() == t().common.confirm) {
            test::tap(b);
            confirmed = true;
        }
    ASSERT_TRUE(confirmed);
    EXPECT_TRUE(test::waitFor([&] { return scope.read(deskDetailRepositoryProvider)->orderRemark == u"no chilli"; }));
}

TEST_F(BagTest, the_member_card_follows_the_member_and_opens_the_member_drawer) {
    QWidget* card = bag()->memberCard();
    ASSERT_NE(card, nullptr);
    scope.read(menuDrawerKeyRpProvider)->setState(MenuDrawerKeys::global);
    sale->memberDrawerCardKey = u"detail"_s;
    test::tap(card);
    EXPECT_EQ(scope.read(menuDrawerKeyRpProvider)->state(), MenuDrawerKeys::member);
    EXPECT_EQ(sale->memberDrawerCardKey, u"select"_s);
    sale->selectedMemberInfo.id = 88;
    sale->selectedMemberInfo.name = u"王小明"_s;
    sale->notifyListenersDebounced();
    test::spin(std::chrono::milliseconds(20));
    auto* shown = qobject_cast<MemberInfoCard*>(bag()->memberCard());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->member().id, 88) << "the card follows the sale's member";
}

TEST_F(BagTest, headers_by_mode) {
    bag();
    EXPECT_NE(qobject_cast<OrderTypeAndCode*>(bag()->header()), nullptr);
    scope.read(settleCartTypeProvider)->set(2);
    sale->deskInService.title = u"A12"_s;
    QCoreApplication::processEvents();
    ASSERT_NE(qobject_cast<DeskNoInfo*>(bag()->header()), nullptr);
    EXPECT_EQ(bag()->header()->findChild<DeskNoInfoCard*>()->title(), u"A12"_s);
    EXPECT_EQ(bag()->price()->payLabel(), t().checkstand.shoppingBag.placeOrder);
}

TEST_F(BagTest, screenshots_of_the_bag) {
    // The header's start-up asks for the required-items plan: none here.
    backend.addRule({.path = u"api/store/v1/assistant/cart/get-store-must-plan"_s, .body = bag_test::okBody()});
    cash().selfFetchOrderCodeType = 1;
    cash().continuousWeighing = true;
    bag();
    inBothLanguages(u"bag_empty"_s, [&] { refresh(); });
    add(1, 18, 2);
    add(2, 12.8, 1, 2);
    add(3, 6.5);
    add(4, 22);
    AssistantCashierDiscountJoinOrder d = AssistantCashierDiscountJoinOrder::none();
    d.cashierDiscountId = 3;
    d.discountValue = 8.8;
    menu->cashierDiscountJoinOrder = d;
    menu->cartPriceInfoUpdate();
    inBothLanguages(u"bag_lines"_s, [&] {
        refresh();
        bag()->goodsList()->rebuild(true);
    });
    sale->selectedMemberInfo.id = 88;
    sale->selectedMemberInfo.name = u"王小明"_s;
    sale->selectedMemberInfo.mobile = u"13800001111"_s;
    sale->selectedMemberInfo.levelName = u"Gold"_s;
    sale->notifyListenersDebounced();
    inBothLanguages(u"bag_member"_s, [&] {
        ASSERT_TRUE(test::waitFor([&] {
            auto* card = qobject_cast<MemberInfoCard*>(bag()->memberCard());
            return card && card->member().id == 88;
        })) << "the card shows the sale's member once the debounced change arrives";
    });
    sale->selectedMemberInfo = pureMemberInfo();
    sale->notifyListenersDebounced();
    inBothLanguages(u"park_dialog"_s, [&] {
        if (auto* open = dialog<OrderStashDialog>()) KeloNavigator::pop(open);
        test::flushDeletes();
        bag()->goodsList()->park();
        ASSERT_NE(dialog<OrderStashDialog>(), nullptr);
    });
}

}  // namespace
