// A day of the store that hands over by shift, blind, with two cashiers on
// one shift, through the cashiers' taps: 晚班收银员 hands over the shift left
// open and opens one with a float of 100, sells a tea in cash with change
// and a member's tea from her balance, tops the member up in cash and sells
// her a member card by the QR code shown, and signs out; 前台收银员 signs in
// mid-shift at the tables, books a table with a deposit of 50 in cash and
// gives it back within the hour, takes an on-account repayment in cash,
// refunds the balance tea, and hands the shift over. Every figure is then
// checked against the sum of the day's tickets: each cashier's row of the
// hand-over, its business types, its sales and its cash; and, read by the
// first cashier back at the counter, the daily close (its summary, its
// collections, whose rows add up to its total, and its sales mix, whose
// shares add up to 100 %) and the overall business, payment reconciliation
// and business data pages; the hand-over in Chinese and in English, the
// finance pages in English and in Chinese.
#include "account_steps.h"
#include "booking_steps.h"
#include "demo_seed.h"
#include "desk_steps.h"
#include "finance_steps.h"
#include "member_steps.h"
#include "order_list_steps.h"
#include "sale_steps.h"
#include "scenario_test.h"
#include "settings_steps.h"
#include "side_menu_steps.h"

#include "i18n/translations.h"
#include "pages/account/shift/handover_amount_sections.h"
#include "pages/account/shift/handover_detail.h"
#include "pages/finance/business_data/business_data_page.h"
#include "pages/finance/daily/daily_breakdowns.h"
#include "pages/finance/daily/daily_summary_page.h"
#include "pages/finance/finance.h"
#include "pages/finance/overall_business/overall_business_page.h"
#include "pages/finance/payment/payment_reconciliation.h"
#include "pages/settlement/page/components/settlement_operator_btn.h"
#include "pages/checkstand/menu/components/bag/shopping_bag.h"
#include "pages/customer/member_deposit/member_sale_widgets.h"
#include "pages/on_account/on_account.h"
#include "pages/on_account/repayment/repayment.h"
#include "pages/order/refund/full_refund_flow.h"
#include "pages/order/refund/order_refund_page.h"
#include "pages/order/refund/refund_add_minus.h"
#include "pages/reserve/desk_ls/reserve_booking_form.h"
#include "pages/settings/printer/print_tasks.h"
#include "pages/reserve/desk_ls/reserve_desk_detail.h"
#include "pages/reserve/desk_ls/reserve_desk_ls.h"
#include "pages/reserve/state/reserve_list_state.h"
#include "provider/app_wide/settle_cart_type.h"
#include "support/test_support.h"
#include "utils/decimal.h"
#include "utils/preference_store.h"
#include "widgets/business/global_menu.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_tabs.h"
#include "widgets/common/kelo_tree_serial_table.h"

#include <QMap>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kLateCashier = u"13833330004"_s;   // 晚班收银员
const QString kFrontCashier = u"13833330006"_s;  // 前台收银员
const QString kLate = u"晚班收银员"_s;
const QString kFront = u"前台收银员"_s;
const QString kCash = u"现金"_s;
const QString kWechat = u"微信"_s;
constexpr qint64 kFreeRoom = 203;  // V03, a free private room

double add(double a, double b) { return Decimal::add(a, b, 2); }
// A method's or a kind of business's name as the store words it in English.
QString englishOf(const QString& name) {
    static const QMap<QString, QString> names{
        {u"现金"_s, u"Cash"_s},           {u"微信"_s, u"WeChat"_s},          {u"支付宝"_s, u"Alipay"_s},
        {u"余额"_s, u"Balance"_s},        {u"储值"_s, u"Top-up"_s},          {u"权益卡"_s, u"Member Card"_s},
        {u"桌台订金"_s, u"Table Deposit"_s}, {u"预订订金"_s, u"Booking Deposit"_s}, {u"挂账还款"_s, u"On-account Repayment"_s}};
    return names.value(name, name);
}
bool hasChinese(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x3400 && c.unicode() <= 0x9fff; });
}
double sub(double a, double b) { return Decimal::subt(a, b, 2); }

// The number a text ends in: "￥12.00", "充值金额: 100.00", "112(2)" give 12, 100, 112.
double amountIn(const QString& text) {
    static const QRegularExpression number(u"(-?[0-9][0-9,]*(?:\\.[0-9]+)?)"_s);
    QString t = text;
    const qsizetype open = t.indexOf(u'(');
    if (open >= 0) t = t.left(open);
    QRegularExpressionMatchIterator it = number.globalMatch(t);
    QString last;
    while (it.hasNext()) last = it.next().captured(1);
    last.remove(u',');
    return last.toDouble();
}
// The count in brackets of "112(2)".
qint64 countIn(const QString& text) {
    const qsizetype open = text.indexOf(u'('), close = text.indexOf(u')');
    return open >= 0 && close > open ? text.mid(open + 1, close - open - 1).toLongLong() : -1;
}

// What the day's tickets say: each cashier's collections by method, each
// business besides the sales, and the sales.
struct DayTickets {
    struct Money {
        double in = 0, back = 0;
        qint64 pays = 0, refunds = 0;
        double net() const { return sub(in, back); }
    };
    QMap<QString, QMap<QString, Money>> cashiers;  // cashier → method → money
    QMap<QString, Money> kinds;                   // 储值, 权益卡, 预订订金, 挂账还款
    QString qrMethod;                             // the wallet the card's code was paid by, as its ticket names it
    double revenue = 0;                           // what the sales brought in, less what they gave back
    double salesCash = 0;                         // of it in cash
    qint64 validOrders = 0, guests = 0;

    void took(const QString& cashier, const QString& method, double amount) {
        Money& m = cashiers[cashier][method];
        m.in = add(m.in, amount), ++m.pays;
    }
    void gaveBack(const QString& cashier, const QString& method, double amount) {
        Money& m = cashiers[cashier][method];
        m.back = add(m.back, amount), ++m.refunds;
    }
    void kind(const QString& name, double in, double back) {
        Money& m = kinds[name];
        if (in > 0) m.in = add(m.in, in), ++m.pays;
        if (back > 0) m.back = add(m.back, back), ++m.refunds;
    }
    Money method(const QString& name) const {
        Money all;
        for (const auto& byMethod : cashiers)
            if (byMethod.contains(name)) {
                const Money& m = byMethod[name];
                all.in = add(all.in, m.in), all.back = add(all.back, m.back), all.pays += m.pays, all.refunds += m.refunds;
            }
        return all;
    }
    Money cashier(const QString& name) const {
        Money all;
        for (const Money& m : cashiers.value(name))
            all.in = add(all.in, m.in), all.back = add(all.back, m.back), all.pays += m.pays, all.refunds += m.refunds;
        return all;
    }
    double collected() const {
        double v = 0;
        for (const QString& c : cashiers.keys()) v = add(v, cashier(c).net());
        return v;
    }
    double other() const {
        double v = 0;
        for (const Money& m : kinds) v = add(v, m.net());
        return v;
    }
};

// The hand-over detail's tables as shown.
struct HandoverShown {
    QList<QStringList> cashiers;  // the by-cashier table
    QList<QStringList> methods;   // the by-business-type table, the total last
    QList<QStringList> kinds;     // the other business
    QList<QStringList> types;     // the sales by order type, the total last
    QStringList income;           // total, cashier, non-cashier
    QStringList cards;            // petty cash, cash in, cash out
};

// The finance pages' figures of today.
struct FinanceDay {
    OverallBusinessListItem overall;
    PaymentReconciliationResp reconciliation;
    BusinessDataResp businessData;
    AssistantDailySettlementDataSummaryResp summary;
    AssistantDailySettlementDataCollectionResp collection;
    QList<KeloTreeSerialTableItem> salesMix;
    QString salesMixTotal;
    AppLocale locale = AppLocale::zh;  // the language they were read in
};

class CashiersDay : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    QString lang() const { return t().locale() == AppLocale::en ? u"en"_s : u"zh"_s; }
    // A method's or kind's name in the language shown: the store words it so.
    static QString inLanguage(const QString& name, AppLocale locale) { return locale == AppLocale::en ? englishOf(name) : name; }
    QString inLanguage(const QString& name) const { return inLanguage(name, t().locale()); }

    // The printed jobs from `from` on whose text holds `title`, each as its lines.
    QList<QStringList> ticketsFrom(qsizetype from, const QString& title) {
        QList<QStringList> out;
        const QStringList printed = store().printed();
        for (qsizetype i = from; i < printed.size(); ++i)
            if (printed[i].contains(title)) {
                QStringList lines;
                for (const QString& line : printed[i].split(u'\n')) lines << line.simplified();
                out << lines;
            }
        return out;
    }
    // The first ticket titled `title` printed from `from` on (empty, with a failure, when none comes).
    QStringList ticket(qsizetype from, const QString& title) {
        if (!terminal().waitUntil([&] { return !ticketsFrom(from, title).isEmpty(); }, u"the ticket "_s + title)) {
            ADD_FAILURE() << title.toStdString() << " not printed:\n" << store().printed().join(u"\n---\n").toStdString();
            return {};
        }
        return ticketsFrom(from, title).first();
    }
    // The amount of the ticket's line that starts with `label` (0, with a failure, when none does).
    static double line(const QStringList& lines, const QString& label) {
        for (const QString& l : lines)
            if (l.startsWith(label)) return amountIn(l.mid(label.size()));
        ADD_FAILURE() << "no " << label.toStdString() << " in\n" << lines.join(u'\n').toStdString();
        return 0;
    }
    static bool hasLine(const QStringList& lines, const QString& text) { return lines.contains(text); }

    // The member on the bag: taken from the member pad unless the bag names her still.
    void memberOnTheBag() {
        ASSERT_NO_FATAL_FAILURE(closePrintNotice());
        terminal().waitUntil([&] { return terminal().findText(u"点击选择客户"_s) || terminal().findText(kMemberMobile); },
                             u"the bag's member card"_s);
        if (!terminal().findText(kMemberMobile)) {
            ASSERT_NO_FATAL_FAILURE(takeMemberByMobile(terminal()));
        }
        ASSERT_TRUE(terminal().waitText(u"张小满"_s)) << shown().toStdString();
    }

    // The print tasks that failed (the kitchen's printers are not there) are
    // told by a notice once the terminal has been left alone a moment; the
    // cashier closes it by its close mark before going on.
    void closePrintNotice() {
        PrinterFailedLogNotice* notice = terminal().findShown<PrinterFailedLogNotice>();
        if (!notice) return;
        ASSERT_NE(notice->header()->closeButton(), nullptr);
        terminal().tap(notice->header()->closeButton(), u"the notice's close mark"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<PrinterFailedLogNotice>() == nullptr; },
                                         u"the notice closed"_s));
    }
    void signInAs(const QString& mobile, const QString& landing = kMenu) {
        ASSERT_NO_FATAL_FAILURE(signInWith(terminal(), mobile, landing));
    }
    // Signs out through the title bar's close button, as the cashier does.
    void signOut() {
        ASSERT_NO_FATAL_FAILURE(closePrintNotice());
        ASSERT_NO_FATAL_FAILURE(signOutByCloseButton(terminal()));
    }
    // The shift page from the side menu's hand-over button.
    void openShiftPage() {
        ASSERT_NO_FATAL_FAILURE(closePrintNotice());
        GlobalMenu* menu = openSideMenu(terminal());
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(terminal().waitUntil([&] { return CashierTerminal::shownAndReachable(menu->handoverButton()); },
                                         u"the hand-over button"_s));
        terminal().tap(menu->handoverButton(), u"the side menu's hand-over"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/handover/manage"_s)) << terminal().route().toStdString();
        terminal().expectNotLoading(u"on the shift page"_s);
    }
    // The hand-over detail of the open shift once its figures have come.
    HandoverDetail* openHandoverDetail() {
        openShiftPage();
        if (HasFatalFailure()) return nullptr;
        terminal().tapText(t().account.handover.manage.startHandover);
        if (!terminal().waitRoute(u"/handover/detail"_s)) {
            ADD_FAILURE() << terminal().route().toStdString();
            return nullptr;
        }
        HandoverDetail* detail = nullptr;
        const bool loaded = terminal().waitUntil(
            [&] {
                detail = terminal().findShown<HandoverDetail>();
                return detail && !cashierTable().isEmpty() && !tableOf<HandoverOutOrderComposition>().isEmpty();
            },
            u"the shift's figures"_s);
        if (!loaded) terminal().failWithScreenshot(u"cashiers_day_no_figures"_s, shown());
        terminal().expectNotLoading(u"on the hand-over detail"_s);
        return loaded ? detail : nullptr;
    }
    template <typename T>
    static QList<QStringList> tableOf() {
        for (QWidget* top : CashierTerminal::windows())
            for (auto* t : top->findChildren<T*>())
                if (t->isVisible() && !t->showsPlaceholder()) return t->rowTexts();
        return {};
    }
    static QList<QStringList> cashierTable() { return tableOf<HandoverCashierComposition>(); }
    static HandoverPaymentSections* sections() {
        for (QWidget* top : CashierTerminal::windows())
            for (auto* p : top->findChildren<HandoverPaymentSections*>())
                if (p->isVisible()) return p;
        return nullptr;
    }
    // The page's body scrolled, as a finger scrolls it, to show `w`.
    static void scrollTo(QWidget* w) {
        for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget() && area->verticalScrollBar()->maximum() > 0) {
                area->ensureWidgetVisible(w, 0, 0);
                return;
            }
    }
    template <typename T>
    static T* shownOf() {
        for (QWidget* top : CashierTerminal::windows())
            for (auto* t : top->findChildren<T*>())
                if (t->isVisible()) return t;
        return nullptr;
    }
    // The hand-over's figures as shown, by cashier and by business type; the
    // page shows the by-cashier table again afterwards.
    HandoverShown readHandover(HandoverDetail* detail) {
        HandoverShown s;
        s.cashiers = cashierTable();
        s.kinds = tableOf<HandoverOutOrderComposition>();
        s.types = tableOf<HandoverOrderComposition>();
        for (QWidget* top : CashierTerminal::windows())
            for (auto* o : top->findChildren<HandoverIncomeOverview*>())
                if (o->isVisible()) s.income = o->amountTexts();
        s.cards = detail->cardAmounts();
        terminal().screenshot(u"cashiers_day_handover_"_s + lang());
        scrollTo(shownOf<HandoverCashierComposition>());
        terminal().screenshot(u"cashiers_day_handover_by_cashier_"_s + lang());
        scrollTo(shownOf<HandoverOutOrderComposition>());
        terminal().screenshot(u"cashiers_day_handover_orders_"_s + lang());
        KeloButtonRadioGroup* modes = sections() ? sections()->modeSwitch() : nullptr;
        if (!modes) {
            ADD_FAILURE() << "a hand-over by shift has no switch of the statistics";
            return s;
        }
        QTest::mouseClick(modes, Qt::LeftButton, {}, modes->segmentRect(1).center());
        terminal().waitUntil([&] { return !(s.methods = tableOf<HandoverCollectionComposition>()).isEmpty(); },
                             u"the business types"_s);
        // Its rows laid out below each other at their full height before the picture.
        terminal().waitUntil(
            [&] {
                QList<KeloTreeSerialTable*> rows;
                for (QWidget* top : CashierTerminal::windows())
                    for (auto* c : top->findChildren<HandoverCollectionComposition*>())
                        if (c->isVisible())
                            for (auto* r : c->findChildren<KeloTreeSerialTable*>())
                                if (r->isVisible()) rows << r;
                std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y(); });
                for (qsizetype i = 0; i < rows.size(); ++i) {
                    if (rows[i]->height() != rows[i]->targetHeight()) return false;
                    if (i > 0 && rows[i]->mapToGlobal(QPoint()).y() < rows[i - 1]->mapToGlobal(QPoint(0, rows[i - 1]->height())).y())
                        return false;
                }
                return !rows.isEmpty();
            },
            u"the business types laid out"_s);
        scrollTo(shownOf<HandoverCollectionComposition>());
        terminal().screenshot(u"cashiers_day_handover_business_types_"_s + lang());
        QTest::mouseClick(modes, Qt::LeftButton, {}, modes->segmentRect(0).center());
        terminal().waitUntil([&] { return !cashierTable().isEmpty(); }, u"the cashiers again"_s);
        return s;
    }
    // The row of `cells` whose `column` reads `name` (empty when none).
    static QStringList rowNamed(const QList<QStringList>& rows, const QString& name, int column = 0) {
        for (const QStringList& r : rows)
            if (r.value(column) == name) return r;
        return {};
    }
    // The by-cashier table's lines of one cashier: method → cells (collected, pay(count), refund(count)).
    static QMap<QString, QStringList> linesOf(const QList<QStringList>& rows, const QString& cashier) {
        QMap<QString, QStringList> out;
        bool in = false;
        for (const QStringList& r : rows) {
            if (!r.value(0).isEmpty()) in = r.value(0) == cashier;
            if (in && r.size() >= 5) out[r[1]] = r.mid(2);
        }
        return out;
    }

    // The hand-over's figures against the tickets, a table of what each shows.
    void expectHandoverOf(const HandoverShown& s, const DayTickets& day) {
        SCOPED_TRACE("the hand-over in " + lang().toStdString());
        struct Figure {
            std::string what;
            double shown, expected;
        };
        QList<Figure> figures;
        for (const QString& cashier : day.cashiers.keys()) {
            const QMap<QString, QStringList> lines = linesOf(s.cashiers, cashier);
            for (auto it = day.cashiers[cashier].cbegin(); it != day.cashiers[cashier].cend(); ++it) {
                const std::string at = cashier.toStdString() + " " + it.key().toStdString();
                const QStringList cells = lines.value(inLanguage(it.key()));
                EXPECT_EQ(cells.size(), 3) << at << ": " << s.cashiers.size() << " rows";
                figures << Figure{at + " collected", amountIn(cells.value(0)), it->net()}
                        << Figure{at + " paid in", amountIn(cells.value(1)), it->in}
                        << Figure{at + " payments", double(countIn(cells.value(1))), double(it->pays)}
                        << Figure{at + " given back", cells.value(2).startsWith(u'-') ? 0.0 : amountIn(cells.value(2)), it->back}
                        << Figure{at + " refunds", double(countIn(cells.value(2))), double(it->refunds)};
            }
            EXPECT_EQ(lines.size(), day.cashiers[cashier].size()) << cashier.toStdString() << " has a line no ticket is of";
        }
        // The total row, the income card, the cash in.
        const QStringList total = s.cashiers.value(s.cashiers.size() - 1);
        figures << Figure{"the total row", amountIn(total.value(2)), day.collected()}
                << Figure{"the shift's collections", amountIn(s.income.value(0)), day.collected()}
                << Figure{"the cashiers' collections", amountIn(s.income.value(1)), day.collected()}
                << Figure{"the others' collections", amountIn(s.income.value(2)), 0}
                << Figure{"the cash in", amountIn(s.cards.value(1)), day.method(kCash).net()}
                << Figure{"the cash out (the float and the cash in)", amountIn(s.cards.value(2)), add(100, day.method(kCash).net())};
        // The other business, by kind: pays, paid, refunds, given back, net.
        for (auto it = day.kinds.cbegin(); it != day.kinds.cend(); ++it) {
            const QStringList r = rowNamed(s.kinds, inLanguage(it.key()));
            const std::string at = "the other business " + it.key().toStdString();
            EXPECT_EQ(r.size(), 6) << at;
            figures << Figure{at + " pays", r.value(1).toDouble(), double(it->pays)}
                    << Figure{at + " paid", amountIn(r.value(2)), it->in}
                    << Figure{at + " refunds", r.value(3).toDouble(), double(it->refunds)}
                    << Figure{at + " given back", amountIn(r.value(4)), it->back}
                    << Figure{at + " net", amountIn(r.value(5)), it->net()};
        }
        const QStringList kindsTotal = s.kinds.value(s.kinds.size() - 1);
        figures << Figure{"the other business in all", amountIn(kindsTotal.value(5)), day.other()};
        // By business type: the cash row's sales, top-ups, cards, deposits and repayments; the WeChat row's card.
        const QStringList cash = rowNamed(s.methods, inLanguage(kCash)), wechat = rowNamed(s.methods, inLanguage(day.qrMethod));
        figures << Figure{"cash: collected", amountIn(cash.value(2)), day.method(kCash).net()}
                << Figure{"cash: sales", amountIn(cash.value(3)), day.salesCash}
                << Figure{"cash: repayments", amountIn(cash.value(5)), day.kinds.value(u"挂账还款"_s).net()}
                << Figure{"cash: deposits", amountIn(cash.value(6)), day.kinds.value(u"预订订金"_s).net()}
                << Figure{"cash: top-ups", amountIn(cash.value(7)), day.kinds.value(u"储值"_s).net()}
                << Figure{"the wallet: collected", amountIn(wechat.value(2)), day.method(day.qrMethod).net()}
                << Figure{"the wallet: cards", amountIn(wechat.value(8)), day.kinds.value(u"权益卡"_s).net()};
        // The sales: valid orders, party size, revenue.
        const QStringList types = s.types.value(s.types.size() - 1);
        figures << Figure{"valid orders", types.value(1).toDouble(), double(day.validOrders)}
                << Figure{"party size", types.value(2).toDouble(), double(day.guests)}
                << Figure{"revenue", amountIn(types.value(3)), day.revenue};
        for (const Figure& f : figures) EXPECT_DOUBLE_EQ(f.shown, f.expected) << f.what;
        // In English the back-end names its methods, order types and kinds of business in English.
        if (t().locale() != AppLocale::en) return;
        QStringList names;
        for (const QStringList& r : s.cashiers) names << r.value(1);
        for (const QList<QStringList>* table : {&s.methods, &s.kinds, &s.types})
            for (const QStringList& r : *table) names << r.value(0);
        for (const QString& name : names) EXPECT_FALSE(hasChinese(name)) << name.toStdString() << " in the hand-over";
    }

    // From the menu: today's finance pages, each once its figures are in
    // (screenshots named by the language), then back on the menu.
    void readFinance(FinanceDay& day, const QString& step) {
        day.locale = t().locale();
        ASSERT_NO_FATAL_FAILURE(closePrintNotice());
        ASSERT_NO_FATAL_FAILURE(tapSideMenuEntry(terminal(), u"/finance2"_s));
        ASSERT_TRUE(terminal().waitRoute(u"/finance2"_s)) << terminal().route().toStdString();
        Finance* finance = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (finance = terminal().findShown<Finance>()) && finance->body(); },
                                         u"the finance page"_s));
        OverallBusiness* overall = overallBusinessShown(terminal(), finance);
        ASSERT_NE(overall, nullptr);
        day.overall = overall->reply()->state().total;
        terminal().screenshot(u"cashiers_day_overall_"_s + step);

        ASSERT_NO_FATAL_FAILURE(
            tapFinanceTab(terminal(), finance, FinancePageType::paymentReconciliation, u"the Payment Reconciliation tab"_s));
        PaymentReconciliation* recon = reconciliationShown(terminal(), finance);
        ASSERT_NE(recon, nullptr);
        day.reconciliation = recon->resp()->state();
        terminal().screenshot(u"cashiers_day_reconciliation_"_s + step);

        ASSERT_NO_FATAL_FAILURE(tapFinanceTab(terminal(), finance, FinancePageType::businessData, u"the Business Data tab"_s));
        BusinessData* data = nullptr;
        ASSERT_TRUE(terminal().waitUntil(
            [&] {
                data = terminal().findShown<BusinessData>();
                return finance->bodySettled() && data && !data->report()->updateTime().isEmpty() && !data->report()->loading();
            },
            u"the business data of today"_s))
            << shown().toStdString();
        day.businessData = data->report()->reply()->state();
        terminal().screenshot(u"cashiers_day_business_data_"_s + step);

        ASSERT_NO_FATAL_FAILURE(tapFinanceTab(terminal(), finance, FinancePageType::dailySummary, u"the Daily Close tab"_s));
        DailySummary* daily = dailyCloseShown(terminal(), finance);
        ASSERT_NE(daily, nullptr);
        // The turnover tab's cards: the sales mix is the second row's left one.
        ASSERT_TRUE(terminal().waitUntil(
            [&] { return daily->cards().size() >= 4 && !daily->cards().at(2)->breakdown().rows.isEmpty(); }, u"the sales mix"_s));
        day.summary = daily->report()->summary()->state();
        day.salesMix = daily->cards().at(2)->breakdown().rows;
        day.salesMixTotal = daily->cards().at(2)->totalText();
        terminal().screenshot(u"cashiers_day_daily_close_"_s + step);
        scrollTo(daily->cards().at(2));
        terminal().screenshot(u"cashiers_day_daily_close_sales_mix_"_s + step);
        scrollTo(daily->tabs());
        ASSERT_NO_FATAL_FAILURE(showDailyPayments(terminal(), daily));
        day.collection = daily->report()->collection()->state();
        scrollTo(daily->collectionTable());
        terminal().screenshot(u"cashiers_day_daily_close_payments_"_s + step);
        terminal().expectNotLoading(u"on the daily close"_s);
        ASSERT_NO_FATAL_FAILURE(backToMenu());
    }
    // By the title bar's first entry: the menu page in the finance page's place.
    void backToMenu() {
        ASSERT_NO_FATAL_FAILURE(menuFromTitleBar(terminal()));
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<ShoppingBag>() != nullptr; }, u"the menu page"_s))
            << shown().toStdString();
        terminal().expectNotLoading(u"back on the menu"_s);
    }

    // Between `before` and `after` each finance page took in what the tickets say.
    void expectFinanceTookIn(const FinanceDay& before, const FinanceDay& after, const DayTickets& day) {
        SCOPED_TRACE("the finance pages in " + lang().toStdString());
        const auto grew = [](double a, double b) { return sub(b, a); };
        // The close names its kinds in the language asked.
        const auto payRow = [](const FinanceDay& d, const QString& name) {
            for (const auto& r : d.collection.payList)
                if (r.name == inLanguage(name, d.locale)) return r;
            return AssistantDailySettlementDataCollectionItem{};
        };
        const auto reconRow = [](const FinanceDay& d, const QString& name) {
            for (const auto& row : d.reconciliation.payList)
                if (row.name == inLanguage(name, d.locale)) return row;
            return BusinessOverviewPayBillPayListItem{};
        };
        const auto dataRow = [](const FinanceDay& d, const QString& name) {
            for (const auto& row : d.businessData.payTurnover)
                if (row.name == inLanguage(name, d.locale)) return row.turnover;
            return 0.0;
        };
        const DayTickets::Money cash = day.method(kCash), wechat = day.method(day.qrMethod);
        const double collected = day.collected();
        struct Figure {
            std::string what;
            double grown, expected;
        };
        const auto& sb = before.summary;
        const auto& sa = after.summary;
        const AssistantDailySettlementDataCollectionItem cashWas = payRow(before, kCash),
                                                         cashIs = payRow(after, kCash),
                                                         wechatWas = payRow(before, day.qrMethod),
                                                         wechatIs = payRow(after, day.qrMethod);
        const QList<Figure> figures{
            // The daily close's summary.
            {"close: cash collected", grew(sb.cashRealPrice, sa.cashRealPrice), cash.net()},
            {"close: cash in", grew(sb.cashPrice, sa.cashPrice), cash.in},
            {"close: cash out", grew(sb.cashRefundPrice, sa.cashRefundPrice), cash.back},
            {"close: total collected", grew(sb.totalCollectionPrice, sa.totalCollectionPrice), collected},
            {"close: sales collected", grew(sb.turnoverCollectionPrice, sa.turnoverCollectionPrice), sub(collected, day.other())},
            {"close: other collected", grew(sb.turnoverOtherCollectionPrice, sa.turnoverOtherCollectionPrice), day.other()},
            {"close: revenue", grew(sb.turnoverIncome, sa.turnoverIncome), day.revenue},
            {"close: valid orders", grew(double(sb.validOrderCount), double(sa.validOrderCount)), double(day.validOrders)},
            // Its collections by method.
            {"close: the cash row", grew(cashWas.allPrice, cashIs.allPrice), cash.net()},
            {"close: the cash row's sales", grew(cashWas.orderPrice, cashIs.orderPrice), day.salesCash},
            {"close: the cash row's top-ups", grew(cashWas.balancePrice, cashIs.balancePrice), day.kinds.value(u"储值"_s).net()},
            {"close: the cash row's repayments", grew(cashWas.onAccountPrice, cashIs.onAccountPrice),
             day.kinds.value(u"挂账还款"_s).net()},
            {"close: the cash row's deposits", grew(cashWas.reserveDeskPrice, cashIs.reserveDeskPrice),
             day.kinds.value(u"预订订金"_s).net()},
            {"close: the wallet's row", grew(wechatWas.allPrice, wechatIs.allPrice), wechat.net()},
            {"close: the wallet's cards", grew(wechatWas.cardPrice, wechatIs.cardPrice), day.kinds.value(u"权益卡"_s).net()},
            {"close: the total row", grew(before.collection.payListTotal.allPrice, after.collection.payListTotal.allPrice), collected},
            // The overall business: the sales alone.
            {"overall: revenue", grew(before.overall.income, after.overall.income), day.revenue},
            {"overall: cash", grew(before.overall.cashPrice, after.overall.cashPrice), day.salesCash},
            // No sale was paid by a wallet: the card's code is no sale.
            {"overall: WeChat", grew(before.overall.wechatPrice, after.overall.wechatPrice), 0},
            {"overall: Alipay", grew(before.overall.aliPrice, after.overall.aliPrice), 0},
            {"overall: party size", grew(double(before.overall.diningNum), double(after.overall.diningNum)), double(day.guests)},
            {"overall: valid orders", grew(double(before.overall.validOrderCount), double(after.overall.validOrderCount)),
             double(day.validOrders)},
            // The payment reconciliation: every collection, by method.
            {"reconciliation: collected", grew(before.reconciliation.payListTotal.allPrice, after.reconciliation.payListTotal.allPrice),
             collected},
            {"reconciliation: cash", grew(reconRow(before, kCash).allPrice, reconRow(after, kCash).allPrice),
             cash.net()},
            {"reconciliation: the wallet",
             grew(reconRow(before, day.qrMethod).allPrice, reconRow(after, day.qrMethod).allPrice),
             wechat.net()},
            {"reconciliation: top-ups", grew(before.reconciliation.payData.balancePrice, after.reconciliation.payData.balancePrice),
             day.kinds.value(u"储值"_s).net()},
            {"reconciliation: cards", grew(before.reconciliation.payData.cardPrice, after.reconciliation.payData.cardPrice),
             day.kinds.value(u"权益卡"_s).net()},
            {"reconciliation: repayments",
             grew(reconRow(before, kCash).onAccountPrice, reconRow(after, kCash).onAccountPrice),
             day.kinds.value(u"挂账还款"_s).net()},
            // The business data: the sales' revenue by method.
            {"business data: cash", grew(dataRow(before, kCash), dataRow(after, kCash)), day.salesCash},
        };
        for (const Figure& f : figures) EXPECT_DOUBLE_EQ(f.grown, f.expected) << f.what;

        // On the whole day the close's rows add up to its total, which is
        // its summary's, and its cash row is its cash collected.
        double rows = 0;
        for (const auto& r : after.collection.payList) rows = add(rows, r.allPrice);
        EXPECT_DOUBLE_EQ(rows, after.collection.payListTotal.allPrice) << "the close's collection rows";
        EXPECT_DOUBLE_EQ(after.collection.payListTotal.allPrice, sa.totalCollectionPrice) << "the close's total";
        EXPECT_DOUBLE_EQ(payRow(after, kCash).allPrice, sa.cashRealPrice) << "the close's cash";
        // The sales mix: no part below nothing, the shares add up to 100 %.
        ASSERT_EQ(after.salesMix.size(), 4);
        double shares = 0, parts = 0;
        for (const KeloTreeSerialTableItem& part : after.salesMix) {
            EXPECT_GE(part.value, 0) << part.name.toStdString();
            parts = add(parts, part.value);
            shares = add(shares, part.subValueText.value_or(QString()).chopped(1).toDouble());
        }
        EXPECT_NEAR(shares, 100, 0.02) << "the shares of the sales mix";
        EXPECT_DOUBLE_EQ(parts, after.salesMixTotal.toDouble());
        EXPECT_DOUBLE_EQ(parts, sa.turnoverIncome);
    }
};

TEST_F(CashiersDay, two_cashiers_by_shift_blind_every_figure_is_the_sum_of_the_days_tickets_in_both_languages) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_FALSE(HasFailure());
    // ---- 晚班收银员: the shift left open handed over, a new one opened with a float of 100.
    ASSERT_NO_FATAL_FAILURE(signInAs(kLateCashier));
    ASSERT_NO_FATAL_FAILURE(openShiftPage());
    terminal().tapText(u"开始交班"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/handover/detail"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the first hand-over"_s);
    terminal().tapText(u"确认交班"_s);
    terminal().tapText(u"交班并退出"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/account/login"_s)) << terminal().route().toStdString();
    ASSERT_NO_FATAL_FAILURE(signInAs(kLateCashier));
    terminal().tapText(u"员工账号"_s);
    terminal().tapText(u"开班"_s);
    ASSERT_TRUE(terminal().waitText(u"无备用金时，请输入0"_s)) << shown().toStdString();
    for (const QString& key : {u"1"_s, u"0"_s, u"0"_s}) terminal().tapKey(key);
    terminal().tapText(u"开班"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return storesOpenShift(store()).isObject(); }, u"the new shift"_s));
    terminal().expectNotLoading(u"after the opening"_s);
    EXPECT_DOUBLE_EQ(storesOpenShift(store())[u"pettyCash"].toReal(), 100);

    // Today's finance pages before the day's trade.
    FinanceDay before;
    ASSERT_NO_FATAL_FAILURE(readFinance(before, u"before_zh"_s));

    DayTickets day;
    // A tea of 12 paid in cash: 20 handed over, 8 back.
    qsizetype from = store().printed().size();
    ASSERT_NO_FATAL_FAILURE(closePrintNotice());
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    terminal().tapText(u"现金支付"_s);
    terminal().tapKey(u"2"_s);
    terminal().tapKey(u"0"_s);
    terminal().tapText(u"结算"_s);
    terminal().expectNotLoading(u"after the cash sale"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    {
        const QStringList receipt = ticket(from, u"收银小票"_s);
        const double cash = sub(line(receipt, u"现金 "_s), line(receipt, u"找零 "_s));
        EXPECT_DOUBLE_EQ(cash, 12) << receipt.join(u'\n').toStdString();
        EXPECT_DOUBLE_EQ(line(receipt, u"实收 "_s), cash);
        day.took(kLate, kCash, cash);
        day.salesCash = add(day.salesCash, cash);
        day.revenue = add(day.revenue, cash);
        ++day.validOrders, ++day.guests;
    }

    // A member's tea from her balance.
    from = store().printed().size();
    ASSERT_NO_FATAL_FAILURE(memberOnTheBag());
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    ASSERT_NO_FATAL_FAILURE(takeFromTheBalance(terminal()));
    terminal().tapText(u"结账"_s);
    terminal().expectNotLoading(u"after the balance sale"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    const Json balanceSale = *store().demo().allOrders().front();
    const double byBalance = line(ticket(from, u"收银小票"_s), u"余额 "_s);
    EXPECT_DOUBLE_EQ(byBalance, 12);
    // Revenue, but no collection: her balance was collected at its top-up.
    day.revenue = add(day.revenue, byBalance);
    ++day.validOrders, ++day.guests;

    // A top-up of the first tier in cash, then a member card by the QR code shown.
    from = store().printed().size();
    ASSERT_NO_FATAL_FAILURE(memberOnTheBag());
    ASSERT_NO_FATAL_FAILURE(topUpFirstTierInCash(terminal()));
    {
        const QStringList topUp = ticket(from, u"储值小票"_s);
        EXPECT_TRUE(hasLine(topUp, u"支付方式: 现金"_s)) << topUp.join(u'\n').toStdString();
        const double amount = line(topUp, u"充值金额: "_s);
        day.took(kLate, kCash, amount);
        day.kind(u"储值"_s, amount, 0);
    }
    from = store().printed().size();
    ASSERT_NO_FATAL_FAILURE(memberOnTheBag());
    terminal().tapText(u"开卡"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/customer/member-card"_s)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitText(u"黄金权益卡"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the card page"_s);
    terminal().tapText(u"出示收款码"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"after the card"_s);
    {
        const QStringList card = ticket(from, u"权益卡小票"_s);
        for (const QString& l : card)
            if (l.startsWith(u"支付方式: "_s)) day.qrMethod = l.mid(6);
        EXPECT_TRUE(day.qrMethod == kWechat || day.qrMethod == u"支付宝"_s) << card.join(u'\n').toStdString();
        const double amount = line(card, u"权益卡金额: "_s);
        day.took(kLate, day.qrMethod, amount);
        day.kind(u"权益卡"_s, amount, 0);
    }
    ASSERT_NO_FATAL_FAILURE(signOut());

    // ---- 前台收银员 signs in mid-shift, at the tables: the shift is still open.
    ASSERT_TRUE(terminal().preferences()->setInt(SettleCartType::key(kBrandId, kStoreId), SettleCartType::kDesk).ok());
    ASSERT_NO_FATAL_FAILURE(signInAs(kFrontCashier, kDeskPanel));
    EXPECT_TRUE(storesOpenShift(store()).isObject());

    // A booking of V03 tonight with a deposit of 50 paid in cash.
    ASSERT_NO_FATAL_FAILURE(closePrintNotice());
    QWidget* reserve = waitNamedIn(terminal(), terminal().window(), u"deskReserveEntry"_s);
    ASSERT_NE(reserve, nullptr);
    terminal().tap(reserve, u"the panel's Reserve"_s);
    ASSERT_TRUE(terminal().waitRoute(u"reserve/desk-list"_s)) << terminal().route().toStdString();
    ReserveDeskLs* bookings = waitShownOf<ReserveDeskLs>(terminal(), u"the bookings page"_s);
    ASSERT_NE(bookings, nullptr);
    terminal().expectNotLoading(u"on the bookings page"_s);
    terminal().tapText(u"新增预订"_s);
    ReserveDeskAdd* form = waitShownOf<ReserveDeskAdd>(terminal(), u"the booking form"_s);
    ASSERT_NE(form, nullptr);
    ASSERT_NO_FATAL_FAILURE(fillBookingForm(terminal(), form, u"4"_s, u"18:30"_s, kFreeRoom, u"Lin"_s));
    terminal().type(waitNamedIn(terminal(), form, u"reservePhoneInput"_s), u"13812345678"_s);
    terminal().type(waitNamedIn(terminal(), form, u"reserveDepositInput"_s), u"50"_s);
    ASSERT_TRUE(terminal().waitText(u"确定（￥50）"_s)) << shown().toStdString();
    terminal().tap(form->confirmButton(), u"the form's Confirm"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/settlement-reserve-order"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the deposit's settlement"_s);
    from = store().printed().size();
    terminal().tapText(u"现金支付"_s);
    ASSERT_TRUE(terminal().waitText(u"结算"_s)) << shown().toStdString();
    terminal().tapText(u"结算"_s);
    ASSERT_TRUE(terminal().waitRoute(u"reserve/desk-list"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"back on the bookings"_s);
    const qint64 booking = store().demo().area(u"reservations")[u"bookings"].toArray().back()[u"id"].toInt();
    double deposit = 0;
    {
        const QStringList paid = ticket(from, u"订金小票"_s);
        EXPECT_TRUE(hasLine(paid, u"支付方式: 现金"_s)) << paid.join(u'\n').toStdString();
        deposit = line(paid, u"订金: "_s);
        EXPECT_DOUBLE_EQ(deposit, 50);
        day.took(kFront, kCash, deposit);
    }
    // The booking names its operator: the cashier who made it.
    QWidget* card = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        card = bookings->cardOf(booking);
        return card && CashierTerminal::shownAndReachable(card);
    }, u"the new booking"_s));
    terminal().tap(card, u"the new booking"_s);
    KeloButton* cancel = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        ReserveDeskDetailRp* rp = bookings->scope()->read(reserveDeskDetailRpProvider);
        cancel = rp->orderId == booking && !rp->loading() && rp->detail && rp->detail->id == booking
                     ? bookings->operatorBar()->findChild<KeloButton*>(u"reserveCancel"_s)
                     : nullptr;
        return cancel && CashierTerminal::shownAndReachable(cancel);
    }, u"the booking shown"_s))
        << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(kFront + u" "_s + kFrontCashier)) << shown().toStdString();
    terminal().screenshot(u"cashiers_day_booking_operator"_s);
    // Given back within the hour: the booking cancelled, its deposit refunded.
    from = store().printed().size();
    terminal().tap(cancel, u"Cancel Booking"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return shown().contains(u"确定要取消预订吗？"_s); }, u"the question"_s)) << shown().toStdString();
    terminal().tapText(u"确定"_s);
    {
        const QStringList back = ticket(from, u"退订金小票"_s);
        const double amount = line(back, u"退订金: "_s);
        day.gaveBack(kFront, kCash, amount);
        day.kind(u"预订订金"_s, deposit, amount);
    }

    // A repayment of 张会计's first order in cash.
    ASSERT_NO_FATAL_FAILURE(closePrintNotice());
    ASSERT_NO_FATAL_FAILURE(tapSideMenuEntry(terminal(), u"/on_account"_s));
    ASSERT_TRUE(terminal().waitRoute(u"/on_account"_s)) << terminal().route().toStdString();
    OnAccountPersonList* persons = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            persons = terminal().findShown<OnAccountPersonList>();
            return persons && persons->grid() && !persons->rows().isEmpty();
        },
        u"the holders"_s));
    terminal().expectNotLoading(u"on the holders"_s);
    QWidget* repay = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            int row = -1;
            for (int i = 0; i < persons->rows().size(); ++i)
                if (persons->rows()[i].name == u"张会计") row = i;
            QWidget* w = row < 0 ? nullptr : persons->grid()->rowWidget(row);
            repay = nullptr;
            for (QWidget* b : w ? w->findChildren<QWidget*>(u"onAccountRepay"_s) : QList<QWidget*>())
                if (CashierTerminal::shownAndReachable(b)) repay = b;
            return repay != nullptr;
        },
        u"张会计's Repay"_s));
    terminal().tap(repay, u"张会计's Repay"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/on_account/repayment"_s)) << terminal().route().toStdString();
    terminal().tapText(u"按订单还款"_s);
    terminal().tapText(u"请选择还款订单"_s);
    auto* orders = waitShownOf<OnAccountRepaymentOrderDialog>(terminal(), u"the charged orders"_s);
    ASSERT_NE(orders, nullptr);
    QWidget* first = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            first = nullptr;
            for (QWidget* w : orders->findChildren<QWidget*>(u"repaymentOrderItem"_s))
                if (CashierTerminal::shownAndReachable(w) && (!first || w->mapToGlobal(QPoint()).y() < first->mapToGlobal(QPoint()).y()))
                    first = w;
            return first != nullptr;
        },
        u"the first charged order"_s));
    terminal().tap(first, u"the first order"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return orders->selectedIds().size() == 1; }, u"one chosen"_s));
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OnAccountRepaymentOrderDialog>() == nullptr; },
                                     u"the order dialog closed"_s));
    OnAccountRepayment* repayment = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            repayment = terminal().findShown<OnAccountRepayment>();
            return repayment && repayment->tiles()->kinds().contains(MemberSaleTile::cash);
        },
        u"the repayment's pay tiles"_s));
    terminal().tap(repayment->tiles()->tiles().at(int(repayment->tiles()->kinds().indexOf(MemberSaleTile::cash))), u"Cash"_s);
    ASSERT_TRUE(terminal().waitText(u"找零"_s)) << shown().toStdString();
    terminal().tapText(u"结算"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/on_account"_s)) << terminal().route().toStdString();
    {
        // No ticket is printed of a repayment: what the cashier collected is what the page sent.
        const auto sent = store().sent(u"api/store/v1/onAccount/repayment-submit"_s);
        ASSERT_EQ(sent.size(), 1);
        const double amount = bodyOf(sent.last())[u"repaymentPrice"].toReal();
        EXPECT_GT(amount, 0);
        day.took(kFront, kCash, amount);
        day.kind(u"挂账还款"_s, amount, 0);
    }

    // The member's balance tea refunded whole: her balance back, no cash.
    from = store().printed().size();
    ASSERT_NO_FATAL_FAILURE(closePrintNotice());
    ASSERT_NO_FATAL_FAILURE(tapSideMenuEntry(terminal(), kOrderListRoute));
    terminal().expectNotLoading(u"on the order list"_s);
    const qint64 balanceId = balanceSale[u"id"].toInt();
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), balanceId));
    ASSERT_TRUE(terminal().waitText(balanceSale[u"orderNo"].toString())) << shown().toStdString();
    terminal().expectNotLoading(u"on the order's detail"_s);
    terminal().tapText(u"退款"_s);
    OrderRefundPage* refund = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            refund = terminal().findShown<OrderRefundPage>();
            return refund && refund->flow()->splitCurrent() && refund->stepperOf(balanceId * 100 + 1);
        },
        u"the refund page"_s))
        << shown().toStdString();
    terminal().tap(refund->stepperOf(balanceId * 100 + 1)->plusButton(), u"the line's plus"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return refund->flow()->splitCurrent() && refund->flow()->selectedTotal() == 1; },
                                     u"the split of the line"_s));
    terminal().tapText(u"顾客不想要了"_s);
    terminal().tap(refund->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPage>() == nullptr; }, u"the refund page closes"_s))
        << shown().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return (*store().demo().findOrder(balanceId))[u"state"].toInt() == -10; },
                                     u"the balance tea refunded"_s));
    {
        const Json& record = (*store().demo().findOrder(balanceId))[u"refundInfo"][u"refundDetail"].at(0);
        EXPECT_DOUBLE_EQ(record[u"refundPrice"][u"refundBalancePrice"].toReal(), byBalance);
        EXPECT_DOUBLE_EQ(record[u"refundPrice"][u"refundCashPrice"].toReal(), 0);
        // Given back whole, it is no valid order, and its revenue is gone.
        day.revenue = sub(day.revenue, byBalance);
        --day.validOrders, --day.guests;
    }

    // ---- 前台收银员 hands the shift over, blind, by shift.
    HandoverDetail* detail = openHandoverDetail();
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(terminal().waitText(u"交班类型：按班次交班"_s)) << shown().toStdString();
    const HandoverShown zh = readHandover(detail);
    expectHandoverOf(zh, day);
    // In English the same figures.
    KeloDrawerHeader* header = nullptr;
    for (QWidget* top : CashierTerminal::windows())
        for (auto* h : top->findChildren<KeloDrawerHeader*>())
            if (h->isVisible()) header = h;
    ASSERT_NE(header, nullptr);
    terminal().tap(header->backArea(), u"the detail's back"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/handover/manage"_s)) << terminal().route().toStdString();
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(terminal(), u"English"_s, AppLocale::en));
    detail = openHandoverDetail();
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(terminal().waitText(u"Handover type: By shift"_s)) << shown().toStdString();
    const HandoverShown en = readHandover(detail);
    expectHandoverOf(en, day);
    terminal().tapText(u"Confirm"_s);
    terminal().tapText(u"Handover & Exit"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/account/login"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the sign-in page"_s);
    // The store kept the record of the shift by whoever handed it over, blind, by shift.
    const Json& record = store().demo().area(u"shift")[u"records"].toArray().front();
    EXPECT_EQ(record[u"userMobile"].toString(), kFrontCashier);
    EXPECT_EQ(record[u"handoverType"].toInt(), 1);
    EXPECT_EQ(record[u"handoverMode"].toInt(), 0);

    // ---- 晚班收银员 back at the counter reads today's finance pages, in English, then in Chinese.
    ASSERT_TRUE(terminal().preferences()->setInt(SettleCartType::key(kBrandId, kStoreId), 0).ok());
    ASSERT_NO_FATAL_FAILURE(signInAs(kLateCashier));
    FinanceDay inEnglish;
    ASSERT_NO_FATAL_FAILURE(readFinance(inEnglish, u"after_en"_s));
    expectFinanceTookIn(before, inEnglish, day);
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(terminal(), u"简体中文"_s, AppLocale::zh));
    ASSERT_NO_FATAL_FAILURE(backToMenu());
    FinanceDay inChinese;
    ASSERT_NO_FATAL_FAILURE(readFinance(inChinese, u"after_zh"_s));
    expectFinanceTookIn(before, inChinese, day);
    terminal().expectSettled(u"back on the menu"_s);
}

}  // namespace
}  // namespace kelo::scenario
