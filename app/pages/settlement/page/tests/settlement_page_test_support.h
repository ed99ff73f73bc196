#pragma once
// The settlement screen's tests: the pay dialogs' checkout against the
// fixture back-end in a 1024 × 700 route stack, with screenshots of plain
// widgets (placed on a white page) in Chinese and English under the layout check.
#include "pay_dialogs_test_support.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/settlement/page/order_settlement.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "pages/settlement/page/settlement_checkout.h"
#include "support/cashier.h"

#include <QAbstractScrollArea>
#include <QScroller>
#include <QVBoxLayout>

#include <functional>

namespace kelo::test {

class SettlementScreenTest : public PayDialogTest {
protected:
    // A page holding `build()`'s widget at the top left, saved as
    // <name>_<language>.png and checked, once per language.
    void shootWidget(const QString& name, const std::function<QWidget*()>& build) {
        shootBothLanguages(name, [&] {
            if (shotPage_) removeShotPage();
            auto* page = new QWidget;
            page->setAutoFillBackground(true);
            auto* column = new QVBoxLayout(page);
            column->setContentsMargins(20, 20, 20, 20);
            column->addWidget(build(), 0, Qt::AlignLeft | Qt::AlignTop);
            column->addStretch(1);
            stack.pushPage(page, QStringLiteral("/shot"));
            flushDeletes();
            shotPage_ = page;
        });
        removeShotPage();
    }
    // The settlement page on the stack, once its first confirm has answered.
    OrderSettlement* openSettlementPage() {
        auto* page = new OrderSettlement;
        stack.pushPage(page, QStringLiteral("/settlement"));
        flushDeletes();
        EXPECT_TRUE(waitFor([&] { return page->checkout() && page->checkout()->env().answer(); }))
            << "the first confirm answered";
        return page;
    }
    // The fixtures' confirm answer with nothing paid and neither wipe-zero
    // nor an override joined, so no discount or right is held back by them.
    static OrderConfirmInterface unpaidConfirm() {
        OrderConfirmInterface a = OrderConfirmInterface::fromJson(confirmAnswer()).value();
        OrderConfirmModel& m = *a.data;
        m.cash = false;
        m.cashPrice = 0;
        m.giveChangePrice = 0;
        m.customPayType = 0;
        m.customPayData.clear();
        m.iccardData.reset();
        m.balanceData.usedBalanceVal = 0;
        m.priceSmall.join = false;
        m.priceSmall.discountPrice = 0;
        m.priceChange.join = false;
        return a;
    }
    // The sale's line that the fixtures' confirm answer prices (Milk tea, md5-1).
    static GoodsCartStruct fixtureSaleLine() {
        GoodsCartStruct line = CheckStandNotifier::pureCartGoods();
        line.id = 1;
        line.md5 = QStringLiteral("md5-1");
        line.goodsId = 101;
        line.goodsName = QStringLiteral("Milk tea");
        line.specName = QStringLiteral("Large");
        line.attrStruct = QList<GoodsCartExtra>{GoodsCartExtra{.name = QStringLiteral("Hot")}};
        line.number = 2;
        line.unitPrice = 12.5;
        line.totalPrice = 25;
        line.uuid = QStringLiteral("uuid-1");
        return line;
    }
    // Presses `w` through its window, runs `between` (an answer arriving
    // while the finger is down) and lets go where it pressed. A screen that
    // makes the widget under the finger anew loses the tap. The finger stays
    // still, so the touch scrolling over `w` is left out of the press (it
    // would hold the press back to see whether it becomes a drag).
    static void pressAcross(QWidget* w, const std::function<void()>& between) {
        clickLockRelease();
        QList<QPointer<QWidget>> viewports;
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(p);
                area && area->property("keloTouchScroll").toBool()) {
                QScroller::ungrabGesture(area->viewport());
                viewports << area->viewport();
            }
        test::settleInput();
        QWidget* top = w->window();
        const QPoint at = w->mapTo(top, w->rect().center());
        QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, at);
        test::settleInput();
        if (between) between();
        test::settleInput();
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, at);
        test::settleInput();
        for (const QPointer<QWidget>& v : std::as_const(viewports))
            if (v) QScroller::grabGesture(v, QScroller::LeftMouseButtonGesture);
    }
    // The panels' headers under `page` read `titles` (in any order) in the
    // language shown, and again after a switch to English and back.
    static void expectHeadersFollowSwitches(const QWidget* page,
                                            const std::function<QStringList(const Translations&)>& titles) {
        const auto sorted = [](QStringList all) {
            all.sort();
            return all;
        };
        const auto shown = [&] {
            QStringList all;
            for (const SettlementHeader* h : page->findChildren<SettlementHeader*>()) all << h->title();
            return sorted(all);
        };
        EXPECT_EQ(shown(), sorted(titles(t())));
        for (AppLocale locale : {AppLocale::en, AppLocale::zh}) {
            LocaleSettings::instance().setLocale(locale);
            settleInput();
            EXPECT_EQ(shown(), sorted(titles(t()))) << "after the switch to " << locale.languageCode().toStdString();
        }
    }
    void removeShotPage() {
        if (shotPage_) stack.removeRouteOf(shotPage_);
        flushDeletes();
    }
    void TearDown() override {
        removeShotPage();
        PayDialogTest::TearDown();
    }
    QPointer<QWidget> shotPage_;
};

}  // namespace kelo::test
