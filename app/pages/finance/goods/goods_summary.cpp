/*
 * Builds the goods sales report page and keeps it in step with one shared state object. The page
 * creates that state and passes the same pointer to the preview and to the table area. A filter
 * edit goes into the shared request, whose change signal refreshes the filter bar, while the
 * answers reach the cards and tables through their own notifiers. A tab press makes the state
 * replace its detail report, and detailChanged then swaps the table widget. The page asks for its
 * first data in its first show event.
 */
#include "pages/finance/goods/goods_summary.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/finance/goods/widgets/goods_summary_tables.h"
#include "pages/finance/widgets/finance_cards.h"
#include "pages/finance/widgets/finance_filter.h"
#include "pages/finance/widgets/finance_report_request.h"
#include "pages/finance/widgets/finance_title.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "utils/number_text.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_panel_transition.h"
#include "widgets/common/kelo_tabs.h"
#include "widgets/common/kelo_theme.h"

#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

// The number is taken as already being in percent: nothing is multiplied by 100, the sign is only
// appended.
QString summaryRate(double v) { return financeDropZero(v) + u'%'; }

// The refund-only notice: a light orange box with the warning picture.
QWidget* summaryNotice(QLabel*& text, QWidget* parent) {
    auto* box = new FinanceNoticeBox(parent, QColor(0xFE, 0xF3, 0xE6), 8);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(6);
    // Top alignment keeps the icon beside the first line when the text wraps.
    row->addWidget(financeWarnIcon(box), 0, Qt::AlignTop);
    // Handed back through the reference so that rebuild can refill the label later; it starts
    // empty.
    text = keloLabel({}, 14, 400, KeloColor::text, box);
    // The figures are coloured with markup, so whatever is put in this label has to be escaped
    // first.
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    return box;
}

// The values 0 to 4 are the indexes that showTab, makeDetail and showTable switch on, so a new or
// moved tab has to change in all of them. The list is built on each call, which lets the titles
// follow the current language.
QList<KeloTabsOption> goodsSummaryTabOptions() {
    const auto& tabs = t().finance.goodsSummary.tabs;
    return {{tabs.goods, 0}, {tabs.spec, 1}, {tabs.ingredient, 2}, {tabs.category, 3}, {tabs.refund, 4}};
}

// Escaping comes before the markup, so a text holding & or < still reads literally. The spaces
// around %1 belong to the result, which is why the rich notice adds none around its figures while
// the plain one does.
QString summaryAccent(const QString& text) {
    return u"<span style=\"color:#5369F8\"> %1 </span>"_s.arg(text.toHtmlEscaped());
}

}  // namespace

// ---- Preview -----------------------------------------------------------------

GoodsSummaryPreview::GoodsSummaryPreview(GoodsSummaryState* state, QWidget* parent)
    : QWidget(parent), state_(state) {
    setObjectName(u"goodsSummaryPreview"_s);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(12, 0, 12, 0);
    // Both triggers, a new overview state and a language switch, lead to the same rebuild, which
    // may run any number of times.
    connect(state_->overview(), &Notifier::changed, this, &GoodsSummaryPreview::rebuild);
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

QString GoodsSummaryPreview::noticeText() const { return notice_; }

// The first pass creates the widgets, later passes only refill them. Refilling walks cards_ by
// position and casts without a check, so the card calls below must keep the same number, order and
// kind in every pass; none may depend on the data.
void GoodsSummaryPreview::rebuild() {
    const auto& tr = t().finance.goodsSummary.preview;
    const GoodsSummaryOverviewRp* rp = state_->overview();
    const GoodsSummaryOverview& o = rp->state();
    // Made once; an answer or a language switch sets the title, the notice and
    // the cards' figures, so the report keeps its scroll place and an open hint.
    const bool making = !content_;
    if (making) {
        content_ = new QWidget(this);
        column_->addWidget(content_);
        auto* box = new QVBoxLayout(content_);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(8);
        // A guarded pointer, so a refresh press after the state is gone does nothing.
        QPointer<GoodsSummaryState> st(state_);
        title_ = new FinanceTitleWithRefresher(QString(), QString(), [st] {
            if (st) st->req()->dataFetch();
        }, content_);
        title_->setObjectName(u"goodsSummaryTitle"_s);
        box->addWidget(title_);
        QWidget* notice = summaryNotice(noticeLabel_, content_);
        notice->setObjectName(u"goodsSummaryNotice"_s);
        box->addWidget(notice);
        cardBox_ = new QWidget(content_);
        // Passing cardBox_ as parent installs the layout on it; the end of rebuild reaches it
        // again through cardBox_->layout().
        new KeloFlowLayout(cardBox_, 8, 8);
        box->addWidget(cardBox_);
    }
    title_->setTitle(tr.title);
    // Only a good overview answer writes this text, so after a failed fetch the title keeps the
    // time of the figures still on show.
    title_->setUpdateTime(rp->updateTimeText);

    ProviderScope* scope = ProviderScope::of(this);
    const QString count = QString::number(o.refundOnlyCount);
    const QString amount = CurrencyFormat::formatByRef(scope, Number(o.refundOnlyOriginalPrice));
    // The plain twin of the rich line below, kept for noticeText(). A change to the wording or
    // order has to be made in both.
    notice_ = u" "_s + tr.warning.prefix + u" "_s + count + u" "_s + tr.warning.middle + u" "_s + amount + u" "_s +
              tr.warning.suffix;
    const QString noticeRich = u" "_s + tr.warning.prefix.toHtmlEscaped() + summaryAccent(count) +
                               tr.warning.middle.toHtmlEscaped() + summaryAccent(amount) + tr.warning.suffix.toHtmlEscaped();
    if (noticeLabel_->text() != noticeRich) noticeLabel_->setText(noticeRich);

    // These labels describe the date range the shown figures were fetched for, not the range now
    // in the filter; they are empty before the first good answer.
    const QList<QString> labels{rp->firstCompareLabel(), rp->secondCompareLabel()};
    // Rates pair with labels by position: yesterdayRate goes under the first, weekRate under the
    // second.
    auto compare = [&labels](const GoodsTurnoverCompare& c) {
        return QList<FinanceCompare>{{labels[0], financeDropZero(c.yesterdayRate)}, {labels[1], financeDropZero(c.weekRate)}};
    };
    // Index of the card the next call refills; both helpers advance it, so they share one
    // sequence.
    int next = 0;
    const auto compareCard = [&](const FinanceDataCompareCardSpec& spec) {
        if (making) cards_ << new FinanceDataCompareCard(spec, cardBox_);
        else static_cast<FinanceDataCompareCard*>(cards_[next])->setSpec(spec);
        ++next;
    };
    const auto tableCard = [&](const FinanceTableCardData& header, const QList<FinanceTableCardData>& rows) {
        if (making) cards_ << new FinanceTableCard(header, rows, cardBox_);
        else static_cast<FinanceTableCard*>(cards_[next])->setRows(header, rows);
        ++next;
    };
    const auto& c = tr.cards;
    compareCard({.label = c.goodsSales.title, .hint = c.goodsSales.tips, .value = QString::number(o.sellCount),
                 .compare = compare(o.sellCountCompare)});
    compareCard({.label = c.salesAmount.title, .hint = c.salesAmount.tips, .value = financeDropZero(o.sellPrice),
                 .compare = compare(o.sellPriceCompare)});
    compareCard({.label = c.discountAmount.title, .hint = c.discountAmount.tips, .value = financeDropZero(o.discountPrice),
                 .compare = compare(o.discountPriceCompare)});
    compareCard({.label = c.goodsIncome.title, .hint = c.goodsIncome.tips, .value = financeDropZero(o.payPrice),
                 .compare = compare(o.payPriceCompare)});
    compareCard({.label = c.discountRate.title, .hint = c.discountRate.tips, .value = summaryRate(o.discountRate),
                 .compare = compare(o.discountRateCompare), .height = 156});
    // Revenue amounts in their plain floating form (12 reads 12.0).
    const auto& inc = tr.incomeComposition;
    tableCard({inc.title, inc.income, inc.share},
              {{inc.goods, numberText(o.goodsPayPrice), summaryRate(o.goodsPayPriceRate)},
               {inc.ingredient, numberText(o.ingredientPayPrice), summaryRate(o.ingredientPayPriceRate)},
               {inc.packageFee, numberText(o.packagePayPrice), summaryRate(o.packagePayPriceRate)}});
    const auto& ref = tr.refundComposition;
    // Counts, not money, hence the integer form. The refund-only row uses the same refundOnlyCount
    // as the notice above.
    tableCard({ref.title, ref.count, ref.refundRate},
              {{ref.refundCount, QString::number(o.refundCount), summaryRate(o.refundCountRate)},
               {ref.refundReturn, QString::number(o.refundGoodsCount), summaryRate(o.refundGoodsCountRate)},
               {ref.refundOnly, QString::number(o.refundOnlyCount), summaryRate(o.refundOnlyCountRate)}});
    const auto& ot = tr.orderTypeComposition;
    const auto& types = t().finance.shared.orderTypes;
    tableCard({ot.title, ot.sales, ot.share},
              {{types.pickup, QString::number(o.selffetchCount), summaryRate(o.selffetchRate)},
               {types.delivery, QString::number(o.takeoutCount), summaryRate(o.takeoutRate)},
               {types.dineIn, QString::number(o.eatinCount), summaryRate(o.eatinRate)},
               {types.thirdPartyDelivery, QString::number(o.thirdTakeoutCount), summaryRate(o.thirdTakeoutRate)},
               {types.thirdPartyPickup, QString::number(o.thirdSelffetchCount), summaryRate(o.thirdSelffetchRate)}});
    // Needed once only: later passes keep the same widgets, which are already in the layout.
    if (making)
        for (QWidget* card : std::as_const(cards_)) cardBox_->layout()->addWidget(card);
}

// ---- Table tabs --------------------------------------------------------------

GoodsSummaryTableLayout::GoodsSummaryTableLayout(GoodsSummaryState* state, QWidget* parent)
    : QWidget(parent), state_(state) {
    setObjectName(u"goodsSummaryTableLayout"_s);
    // A plain child widget paints no background by itself, so the white palette colour shows only
    // with this flag on.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, KeloColor::white);
    setPalette(p);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 16, 0, 16);
    column_->setSpacing(0);
    tabs_ = new KeloTabs({.options = goodsSummaryTabOptions(),
                          .value = state_->tab()->state(),
                          .height = 46,
                          .itemWidth = 104,
                          .fontSize = 14,
                          .itemGap = 0},
                         this);
    tabs_->setObjectName(u"goodsSummaryTabs"_s);
    // Only the titles change here; the values stay 0 to 4, so the selected tab remains valid.
    onLocaleChanged(tabs_, [this](const Translations&) { tabs_->setOptions(goodsSummaryTabOptions()); });
    column_->addWidget(tabs_);
    connect(tabs_, &KeloTabs::changed, this, [this](const QVariant& v) {
        tabs_->setValue(v);
        // showTab emits detailChanged before it returns, so the new table is already in place when
        // this handler ends.
        state_->showTab(v.toInt());  // a new holder: its page 1 loads at once
    });
    stack_ = new QStackedWidget(this);
    stack_->setObjectName(u"goodsSummaryTableStack"_s);
    column_->addWidget(stack_);
    connect(state_, &GoodsSummaryState::detailChanged, this, &GoodsSummaryTableLayout::showTable);
    // The state made its first detail report before this widget was listening, so the first table
    // is built by hand.
    showTable();
}

// Reads the tab index and the detail report together, so both must already be changed when
// detailChanged is emitted.
void GoodsSummaryTableLayout::showTable() {
    GoodsReportRpBase* rp = state_->detail();
    QWidget* next = nullptr;
    switch (state_->tab()->state()) {
    // Each case has to name the report type makeDetail creates for that index; otherwise
    // qobject_cast yields null and the builder receives that.
    case 1: next = goodsSpecTable(qobject_cast<GoodsSpecSummaryRp*>(rp), stack_); break;
    case 2: next = goodsIngredientTable(qobject_cast<GoodsIngredientSummaryRp*>(rp), stack_); break;
    case 3: next = goodsCateTable(qobject_cast<GoodsCateSummaryRp*>(rp), stack_); break;
    case 4: next = goodsRefundTable(qobject_cast<GoodsRefundSummaryRp*>(rp), stack_); break;
    default: next = goodsSummaryTable(qobject_cast<GoodsComprehensiveSummaryRp*>(rp), stack_); break;
    }
    // Null on the first call. table_ moves on before the transition starts, so table() already
    // names the new widget while the swap plays.
    QPointer<QWidget> old = table_;
    table_ = next;
    // The horizontal shared axis on white, played in reverse; the old table
    // goes once its picture is taken, so the stack takes the new one's height.
    transition_ = PanelTransition::replace(stack_, old, next, {.reverse = true, .fill = KeloColor::white});
}

// ---- Page --------------------------------------------------------------------

GoodsSummary::GoodsSummary(QWidget* parent) : QWidget(parent) {
    setObjectName(u"GoodsSummary"_s);
    // Comes first because the preview and the table area read the state in their constructors.
    state_ = new GoodsSummaryState(ProviderScope::of(parent), this);
    filter_ = new FinanceFilter(this);
    scroll_ = financeReportColumn(this, filter_, u"goodsSummaryScroll"_s);
    // Made without a parent; setWidget below gives it to the scroll area, which then owns it.
    auto* inner = new QWidget;
    auto* stack = new QVBoxLayout(inner);
    stack->setContentsMargins(0, 12, 0, 12);
    stack->setSpacing(12);
    stack->addWidget(new GoodsSummaryPreview(state_, inner));
    tables_ = new GoodsSummaryTableLayout(state_, inner);
    stack->addWidget(tables_);
    // Takes up spare height, so short content stays at the top.
    stack->addStretch(1);
    scroll_->setWidget(inner);
    connect(state_->req(), &Notifier::changed, this, &GoodsSummary::applyFilter);
    // The connection covers later changes; this call fills the bar with the starting values.
    applyFilter();
}

// Edits in the bar come back through the two lambdas into set and reset, whose state change leads
// here again. No fetch starts here, so refreshing the bar costs no request.
void GoodsSummary::applyFilter() {
    const GoodsSummaryReq& req = state_->req()->state();
    GoodsSummaryReqRp* rp = state_->req();
    FinanceFilterInputs in = financeReportFilterInputs(
        req.date, req.orderChannel, req.orderType, rp, [rp](const QString& k, const QVariant& v) { return rp->set(k, v); },
        [rp] { rp->reset(); });
    in.withThirdParty = true;
    in.isBusinessDate = true;
    filter_->setInputs(std::move(in));
}

// Show events come again whenever the page is shown anew; started_ lets only the first one load.
// Later loads come from the filter, the refresh button or a tab press.
void GoodsSummary::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first showing loads the overview and the table on show.
    if (!started_) {
        started_ = true;
        state_->req()->dataFetch();
    }
}

}  // namespace kelo

#include "moc_goods_summary.cpp"
