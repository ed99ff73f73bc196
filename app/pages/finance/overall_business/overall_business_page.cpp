/*
 * Builds the overall business page from two holders, one for the request and one for its reply,
 * and redraws the widgets from them when they signal a change. The filter's callbacks write into
 * the request holder, whose signal brings the new state back into the filter and decides whether
 * the sales mix shows. A new reply refreshes the overview and the mix cards, whose rows are worked
 * out anew from the held reply. Widgets are made once and later only given new content, so the
 * redraw methods can run as often as needed.
 */
#include "pages/finance/overall_business/overall_business_page.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/finance/overall_business/overall_business_mixes.h"
#include "pages/finance/widgets/finance_cards.h"
#include "pages/finance/widgets/finance_filter.h"
#include "pages/finance/widgets/finance_title.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <type_traits>

namespace kelo {

using namespace Qt::StringLiterals;

// The widgets are made without texts or figures, and the closing rebuild() fills them. That call
// must come last, since it writes to the title, the notice and the card box.
BusinessIncomeOverview::BusinessIncomeOverview(OverallBusinessRespRp* resp, QWidget* parent)
    : QWidget(parent), resp_(resp) {
    setObjectName(u"BusinessIncomeOverview"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    title_ = new FinanceTitleWithRefresher(QString(), QString(), [this] {
        // The holder is not owned here, and the guarded pointer turns null once it is destroyed,
        // so a late press on refresh does nothing.
        if (resp_) resp_->fetch();
    }, this);
    column->addWidget(title_);
    notice_ = new FinanceNoticeBox(this);
    notice_->setObjectName(u"balanceNotice"_s);
    auto* noticeRow = new QHBoxLayout(notice_);
    noticeRow->setContentsMargins(12, 8, 12, 8);
    noticeRow->setSpacing(8);
    noticeRow->addWidget(financeWarnIcon(notice_));
    noticeText_ = new QLabel(notice_);
    noticeText_->setObjectName(u"balanceNoticeText"_s);
    // The amounts are coloured with span tags, so the label must read rich text. Every part put
    // into it has to be escaped first, as rebuild() does.
    noticeText_->setTextFormat(Qt::RichText);
    noticeText_->setFont(KeloTheme::font(14));
    noticeText_->setWordWrap(true);
    noticeRow->addWidget(noticeText_, 1);
    auto* noticeBox = new QHBoxLayout;
    noticeBox->setContentsMargins(12, 0, 12, 12);
    noticeBox->addWidget(notice_);
    column->addLayout(noticeBox);
    cardBox_ = new QWidget(this);
    auto* flow = new KeloFlowLayout(cardBox_, 8, 8);
    flow->setContentsMargins(12, 0, 12, 0);
    column->addWidget(cardBox_);
    rebuild();
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

// The first run creates the cards and later runs only set new values on them. It serves new
// replies, changes of the busy state and changes of language alike. With the holder gone it
// returns at once and leaves the last figures standing.
void BusinessIncomeOverview::rebuild() {
    if (!resp_) return;
    const auto& tr = t().finance.overallBusiness.overview;
    const OverallBusinessListItem& x = resp_->state().total;
    const OverallBusinessRate& r = resp_->rate();
    title_->setTitle(tr.title);
    title_->setUpdateTime(resp_->refreshTime());
    ProviderScope* scope = ProviderScope::of(this);
    const auto money = [scope](double v) -> QString {
        // Outside data as plain text inside the notice's rich text.
        const QString amount = CurrencyFormat::formatByRef(scope, Number(v)).toHtmlEscaped();
        return u"<span style=\"color:#5369F8\">"_s + amount + u"</span>"_s;
    };
    // Summed as decimals because binary doubles leave traces: 0.1 + 0.2 gives 0.3 here, not
    // 0.30000000000000004. The same sum decides whether the notice shows and is printed in it.
    const double balance = financeDecimalSum({x.balancePrice, x.balanceReward});
    notice_->setVisible(balance > 0);
    if (balance > 0) {
        // The order of the parts forms the sentence: with a principal of 80 and a reward of 20 it
        // names 100 first, then 80, then 20. When the sum is zero or less the old text stays in
        // the label, unseen because the notice is hidden.
        const QStringList parts{tr.warning.prefix.toHtmlEscaped(), money(balance), tr.warning.principalSuffix.toHtmlEscaped(),
                                money(x.balancePrice), tr.warning.rewardPrefix.toHtmlEscaped(), money(x.balanceReward),
                                tr.warning.suffix.toHtmlEscaped()};
        noticeText_->setText(parts.join(u' '));
    }
    // The eight cards are made once; each answer sets their figures, so the
    // body keeps its scroll place and an open hint bubble stays up.
    const QString first = resp_->periodCompareLabel();
    const QString second = resp_->weekCompareLabel();
    // Read once before any card is added. The list stops being empty after the first card, so
    // testing it again in the lambdas would send the second call to cards_[1], which does not
    // exist yet.
    const bool making = cards_.isEmpty();
    // Index of the card the next call fills. The calls below must keep their order and kind on
    // every run, because the static_cast trusts that an index holds the type made there first: 3,
    // 5 and 7 come from metric, the others from compare.
    int next = 0;
    const auto compare = [&](const QString& label, const QString& hint, double value, double period, double week) {
        const FinanceDataCompareCardSpec spec{
            .label = label,
            .hint = hint,
            .value = financeDropZero(value),
            .compare = {{first, overallBusinessRateText(period)}, {second, overallBusinessRateText(week)}}};
        if (making) cards_ << new FinanceDataCompareCard(spec, cardBox_);
        else static_cast<FinanceDataCompareCard*>(cards_[next])->setSpec(spec);
        ++next;
    };
    const auto metric = [&](QList<FinanceDataCardData> items) {
        // The first entry becomes the main figure and the rest stay as the smaller ones, so the
        // list may not be empty. The order discount call passes three entries, giving one main
        // figure and two items.
        FinanceDataCardData main = items.takeFirst();
        const FinanceDataCardSpec spec{.main = main, .items = items, .large = true};
        if (making) cards_ << new FinanceDataCard(spec, cardBox_);
        else static_cast<FinanceDataCard*>(cards_[next])->setSpec(spec);
        ++next;
    };
    const auto& c = tr.cards;
    compare(c.income.title, c.income.tips, x.income, r.incomePeriodRate, r.incomeWeekRate);
    compare(c.turnover.title, c.turnover.tips, x.turnover, r.turnoverPeriodRate, r.turnoverWeekRate);
    compare(c.discount.title, c.discount.tips, x.discount, r.discountPeriodRate, r.discountWeekRate);
    metric({{c.orderDiscount.label, c.orderDiscount.tips, financeDropZero(x.shopDiscount)},
            {c.payDiscount.label, c.payDiscount.tips, financeDropZero(x.groupDiscount)},
            {c.orderExpense.label, c.orderExpense.tips, financeDropZero(x.orderExpend)}});
    compare(c.validOrders.title, c.validOrders.tips, double(x.validOrderCount), r.validOrderPeriodRate,
            r.validOrderWeekRate);
    metric({{c.avgBeforeOrder.label, c.avgBeforeOrder.tips, financeDropZero(x.beforeUnitPrice)},
            {c.avgAfterOrder.label, c.avgAfterOrder.tips, financeDropZero(x.unitPrice)}});
    compare(c.diningNum.title, c.diningNum.tips, double(x.diningNum), r.diningNumPeriodRate, r.diningNumWeekRate);
    metric({{c.avgBeforeGuest.label, c.avgBeforeGuest.tips, financeDropZero(x.beforeDiningUnitPrice)},
            {c.avgAfterGuest.label, c.avgAfterGuest.tips, financeDropZero(x.diningUnitPrice)}});
    // Only the first run puts cards into the flow layout; a later run would add the same widgets
    // again.
    if (making)
        for (QWidget* card : std::as_const(cards_)) cardBox_->layout()->addWidget(card);
}

// The order matters: the holders exist before the body, whose overview takes the reply holder, and
// the body exists before the connections, since it creates the two metric filters they listen to.
OverallBusiness::OverallBusiness(QWidget* parent) : QWidget(parent) {
    setObjectName(u"OverallBusiness"_s);
    financePageGround(this);
    req_ = new OverallBusinessReqRp(this);
    resp_ = new OverallBusinessRespRp(req_, this);

    filter_ = new FinanceFilter(this);
    scroll_ = financeReportColumn(this, filter_, u"overallBusinessBody"_s);
    // The body is made without a parent; the scroll area takes ownership of it here.
    scroll_->setWidget(businessIncomeBody());

    // Another metric only regroups the reply already held, so this one card is redrawn and nothing
    // is fetched.
    connect(orderTypeMetric_, &OverallBusinessMetricFilter::changed, this, [this](OverallBusinessMetric m) {
        orderType_->setContent(orderTypeComposition(resp_->state().total, m));
    });
    connect(orderSourceMetric_, &OverallBusinessMetricFilter::changed, this, [this](OverallBusinessMetric m) {
        orderSource_->setContent(orderSourceComposition(resp_->state().total, m));
    });
    connect(req_, &Notifier::changed, this, &OverallBusiness::requestChanged);
    connect(resp_, &Notifier::changed, this, &OverallBusiness::replyChanged);
    // A change of the busy state touches the overview alone; the mix cards keep their content
    // until the reply itself changes.
    connect(resp_, &OverallBusinessRespRp::busyChanged, this, [this] { overview_->rebuild(); });
    // Connecting does not replay the present state, so both handlers run once by hand to fill the
    // filter and the cards.
    requestChanged();
    replyChanged();
    bindTexts(this, [this](const Translations&) { replyChanged(); });
}

QWidget* OverallBusiness::businessIncomeBody() {
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 20);
    bodyColumn->setSpacing(0);
    overview_ = new BusinessIncomeOverview(resp_, body);
    bodyColumn->addWidget(overview_);

    // A section's title, read anew in each language.
    using Sections = std::decay_t<decltype(t().finance.overallBusiness.sections)>;
    // Takes a pointer to member instead of a text, so the returned function looks the title up at
    // the time it is called. A stored QString would stay in the language the page was opened in.
    const auto s = [](QString Sections::*title) {
        return [title] { return t().finance.overallBusiness.sections.*title; };
    };
    income_ = new OverallBusinessCompositionCard(false, nullptr, body);
    income_->setObjectName(u"incomeComposition"_s);
    discount_ = new OverallBusinessCompositionCard(false, nullptr, body);
    discount_->setObjectName(u"discountComposition"_s);
    orderTypeMetric_ = new OverallBusinessMetricFilter(OverallBusinessMetric::income);
    orderType_ = new OverallBusinessCompositionCard(true, orderTypeMetric_, body);
    orderType_->setObjectName(u"orderTypeComposition"_s);
    orderSourceMetric_ = new OverallBusinessMetricFilter(OverallBusinessMetric::income);
    orderSource_ = new OverallBusinessCompositionCard(true, orderSourceMetric_, body);
    orderSource_->setObjectName(u"orderSourceComposition"_s);
    saleItem_ = new OverallBusinessCompositionCard(false, nullptr, body);
    saleItem_->setObjectName(u"saleItemComposition"_s);
    validOrder_ = new OverallBusinessCompositionCard(false, nullptr, body);
    validOrder_->setObjectName(u"validOrderComposition"_s);
    const auto row = [&](QWidget* a, QWidget* b) {
        auto* r = new QHBoxLayout;
        r->setContentsMargins(12, 0, 12, 0);
        r->setSpacing(8);
        r->addWidget(a);
        r->addWidget(b);
        // The stretch takes the spare width, which keeps the sections at the left and lets the
        // second one slide over when the first is hidden.
        r->addStretch(1);
        bodyColumn->addLayout(r);
        return r;
    };
    row(section(s(&Sections::incomeComposition), income_), section(s(&Sections::discountComposition), discount_));
    row(section(s(&Sections::orderTypeComposition), orderType_),
        section(s(&Sections::orderSourceComposition), orderSource_));
    // Kept as a member so that requestChanged() can hide the title and the card together.
    saleSection_ = section(s(&Sections::saleItemComposition), saleItem_);
    lastRow_ = row(saleSection_, section(s(&Sections::validOrderComposition), validOrder_));
    bodyColumn->addStretch(1);
    return body;
}

// Wraps a card and its title in one box. The box takes the card's present parent, and adding the
// card to the column then moves the card into the box, so the parent must be read first. The title
// function is called once now and again on each change of language.
QWidget* OverallBusiness::section(std::function<QString()> title, QWidget* card) {
    auto* box = new QWidget(card->parentWidget());
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* head = new FinanceTitle(title(), nullptr, QMargins(0, 16, 0, 12), box);
    onLocaleChanged(head, [head, title](const Translations&) { head->setTitle(title()); });
    column->addWidget(head);
    column->addWidget(card);
    return box;
}

// isHidden() tells only whether the section itself was hidden. isVisible() would also be false
// while the page around it is not on screen.
bool OverallBusiness::saleItemShown() const { return !saleSection_->isHidden(); }

// Hands the filter the request's state together with callbacks that write to the request holder.
// The filter's values thus come from the holder, including after a reset.
void OverallBusiness::requestChanged() {
    const OverallBusinessReq& r = req_->state();
    filter_->setInputs({.dateRange = r.time,
                        .onDateRangeChange =
                            [this](const QList<QDateTime>& d) { req_->set(u"time"_s, QVariant::fromValue(d)); },
                        .orderChannel = int(r.orderChannel),
                        .onOrderChannelChange = [this](int c) { req_->set(u"orderChannel"_s, c); },
                        .orderType = int(r.orderType),
                        .onOrderTypeChange = [this](int c) { req_->set(u"orderType"_s, c); },
                        .onReset = [this] { req_->reset(); },
                        .withThirdParty = true,
                        .isBusinessDate = true,
                        .calendarType = u"range"_s});
    // The valid order mix moves first when the sales mix hides.
    saleSection_->setVisible(req_->showNewReport());
}

// Also runs on a change of language, because the card contents carry translated texts. The income
// and discount mixes take the whole reply, the other four only its total.
void OverallBusiness::replyChanged() {
    overview_->rebuild();
    const OverallBusinessResp& r = resp_->state();
    income_->setContent(businessIncomeComposition(r));
    discount_->setContent(discountPriceComposition(r));
    // The metric is read from its filter, so a new reply keeps the choice the user made.
    orderType_->setContent(orderTypeComposition(r.total, orderTypeMetric_->value()));
    orderSource_->setContent(orderSourceComposition(r.total, orderSourceMetric_->value()));
    saleItem_->setContent(saleItemComposition(r.total));
    validOrder_->setContent(validOrderComposition(r.total));
}

}  // namespace kelo

#include "moc_overall_business_page.cpp"
