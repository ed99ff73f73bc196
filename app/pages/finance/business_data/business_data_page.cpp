/*
 * Builds the report page and keeps its widgets in step with the report's request and reply. An
 * edit in the filter goes to the report, whose request notifier leads back to requestChanged() to
 * refill the filter, while a new reply leads to replyChanged(), which writes the cards and the
 * payment table. Both run once at the end of construction, and a change of language runs
 * replyChanged() again on the stored reply. Cards are found again by their position in cards_ and
 * table cells by a row and column key, so the order in which replyChanged() writes them must stay
 * fixed.
 */
#include "pages/finance/business_data/business_data_page.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/finance/widgets/finance_cards.h"
#include "pages/finance/widgets/finance_filter.h"
#include "pages/finance/widgets/finance_title.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {


// The name is not looked at, and one non-zero figure is enough to keep a row: a method with
// payCount 1 and amounts of 0 still shows.
bool businessPayAllZero(const AssistantTurnoverPayList& p) {
    return p.turnover == 0 && p.turnoverRate == 0 && p.payPrice == 0 && p.payCount == 0 && p.refundPrice == 0 &&
           p.refundCount == 0;
}

// Returns seven texts in the order of the headers in replyChanged(); a column changed here must
// change there too. In a row with some figure the zeros are printed, so a refundCount of 0 shows
// as "0" and not as a dash.
QStringList businessPayCells(const AssistantTurnoverPayList& p, bool total) {
    const QString name = p.name.isEmpty() ? u"-"_s : p.name;
    // A row without any figure (only the total row can be one) shows dashes.
    if (businessPayAllZero(p)) return {name, u"-"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s};
    return {name,
            financeDropZero(p.turnover),
            // The total row needs no share.
            total ? u"-"_s : financeDropZero(p.turnoverRate) + u'%',
            financeDropZero(p.payPrice),
            QString::number(p.payCount),
            financeDropZero(p.refundPrice),
            QString::number(p.refundCount)};
}

// A grid cell: the text, then its light line along the bottom.
class BusinessPayCell : public QLabel {
public:
    BusinessPayCell(const QString& text, bool line, QWidget* parent) : QLabel(text, parent), line_(line) {}

    void setLine(bool line) {
        // Cells are styled again at each reply, so an unchanged line returns early and causes no
        // repaint.
        if (line == line_) return;
        line_ = line;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        // The label paints itself first so that the line ends up on top of it. The painter below
        // is opened after this call returns, because a widget takes one active painter at a time.
        QLabel::paintEvent(event);
        if (!line_) return;
        QPainter p(this);
        p.fillRect(QRect(0, height() - 1, width(), 1), KeloColor::separator);
    }

private:
    bool line_;
};

// The payment and refund table: a framed grid, its cells keyed and set in
// place at each answer (replyChanged).
class BusinessIncomePayRefundTable : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { paintFinanceCardFrame(this); }
};

}  // namespace

// The total row is present even when its figures are 0, so the table has at least one row under
// its header. A reply with three methods, one of them all zero, gives three rows: the total and
// two methods.
QList<QStringList> assistantTurnoverPayListSource(const BusinessDataResp& resp) {
    // A copy, because the row's name is replaced by the translated one while the reply stays as it
    // came.
    AssistantTurnoverPayList total = resp.payTurnoverTotal;
    total.name = t().finance.businessData.payRefundTable.totalName;
    QList<QStringList> rows{businessPayCells(total, true)};
    for (const AssistantTurnoverPayList& p : resp.payTurnover) {
        if (businessPayAllZero(p)) continue;
        rows << businessPayCells(p, false);
    }
    return rows;
}

BusinessData::BusinessData(QWidget* parent) : QWidget(parent) {
    setObjectName(u"BusinessData"_s);
    financePageGround(this);
    // The report starts its first fetch in its own constructor, before the signals are connected
    // below.
    report_ = new BusinessDataReport(this);
    filter_ = new FinanceFilter(this);
    scroll_ = financeReportColumn(this, filter_, u"businessDataBody"_s);
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 20);
    bodyColumn->setSpacing(0);
    // The title text is left empty because replyChanged() sets it. The refresh button fetches
    // again with the request unchanged.
    title_ = new FinanceTitleWithRefresher(QString(), QString(), [this] { report_->fetch(); }, body);
    bodyColumn->addWidget(title_);
    cardBox_ = new QWidget(body);
    auto* flow = new KeloFlowLayout(cardBox_, 8, 8);
    flow->setContentsMargins(12, 0, 12, 0);
    bodyColumn->addWidget(cardBox_);
    auto* detailTitle = new FinanceTitle(t().finance.businessData.payRefundDetail, nullptr, QMargins(12, 16, 0, 12), body);
    bodyColumn->addWidget(detailTitle);
    auto* frameRow = new QVBoxLayout;
    frameRow->setContentsMargins(12, 0, 12, 0);
    table_ = new BusinessIncomePayRefundTable(body);
    table_->setObjectName(u"businessPayRefundTable"_s);
    grid_ = new QGridLayout(table_);
    // The frame is painted by the table itself and child cells paint over their parent, so one
    // pixel is kept free on each side for it.
    grid_->setContentsMargins(1, 1, 1, 1);
    grid_->setSpacing(0);
    cells_ = new KeloKeyedChildren(grid_, this);
    // The 7 is the number of columns and must match the headers in replyChanged(), since a cell's
    // place in the grid follows from its index in the list.
    cells_->setPlacer(KeloKeyedChildren::gridPlacer(7));
    frameRow->addWidget(table_);
    bodyColumn->addLayout(frameRow);
    bodyColumn->addStretch(1);
    scroll_->setWidget(body);
    connect(report_->request(), &Notifier::changed, this, &BusinessData::requestChanged);
    connect(report_->reply(), &Notifier::changed, this, &BusinessData::replyChanged);
    // Follows the start and the end of a fetch. The report changes its time when a reply is
    // accepted, so after a failed fetch the title keeps the earlier time.
    connect(report_, &BusinessDataReport::loadingChanged, this, [this] { title_->setUpdateTime(report_->updateTime()); });
    // Both are called by hand because the notifiers report later changes, not the present state.
    // Without this the filter would have no inputs and there would be no cards until the first
    // reply.
    requestChanged();
    replyChanged();
    // The cards and the table hold translated texts, so they are written again from the stored
    // reply, without a new fetch.
    bindTexts(this, [this, detailTitle](const Translations& tr) {
        detailTitle->setTitle(tr.finance.businessData.payRefundDetail);
        replyChanged();
    });
}

// The filter shows what the request holds. Its callbacks change the report, and the new state
// comes back through this method. A refused range changes no state and sends no signal, so the
// field has to be told to show the old dates again.
void BusinessData::requestChanged() {
    const BusinessDataReq& r = report_->request()->state();
    filter_->setInputs({.dateRange = r.date,
                        .onDateRangeChange =
                            [this](const QList<QDateTime>& d) {
                                // A range refused for its length: the field shows the request's dates again.
                                if (!report_->set(u"date"_s, QVariant::fromValue(d))) filter_->showInputsAgain();
                            },
                        .orderChannel = int(r.orderChannel),
                        .onOrderChannelChange = [this](int c) { report_->set(u"orderChannel"_s, c); },
                        .orderType = int(r.orderType),
                        .onOrderTypeChange = [this](int c) { report_->set(u"orderType"_s, c); },
                        .onReset = [this] { report_->reset(); },
                        .withThirdParty = true,
                        .calendarType = u"range"_s});
}

void BusinessData::replyChanged() {
    const auto& o = t().finance.businessData.overview;
    // Before the first reply this is the default state with its zeros, so the cards exist from the
    // start.
    const AssistantTurnoverData& x = report_->reply()->state().turnover;
    title_->setTitle(o.title);
    title_->setUpdateTime(report_->updateTime());
    // The four cards are made once; each answer sets their figures in place,
    // so the body keeps its scroll place and an open hint bubble stays up.
    const bool making = cards_.isEmpty();
    // Counts through the cards in the order they are written. The making flag above is read once
    // beforehand: checked again after the first card was added, it would be false and cards_[next]
    // would run past the end.
    int next = 0;
    const auto data = [&](const FinanceDataCardSpec& spec) {
        // The casts depend on position alone: 0 and 1 are data cards, 2 the comparison card and 3
        // the table card. A card inserted or moved must keep the same place when made and when
        // updated.
        if (making) cards_ << new FinanceDataCard(spec, cardBox_);
        else static_cast<FinanceDataCard*>(cards_[next])->setSpec(spec);
        ++next;
    };
    data({.main = {o.orderOriginalPriceYuan, o.orderOriginalPriceTips, financeDropZero(x.sellPrice)},
          .items = {{o.orderDiscountYuan, o.orderDiscountTips, financeDropZero(x.discountPrice)},
                    {o.paymentAmountYuan, o.paymentAmountTips, financeDropZero(x.payPrice)}},
          .height = 156});
    data({.main = {o.turnoverAmountYuan, o.turnoverAmountTips, financeDropZero(x.turnoverPrice)},
          .items = {{o.paymentAmountYuan, o.paymentAmountTips, financeDropZero(x.payPrice)},
                    {o.refundAmountYuan, o.refundAmountTips, financeDropZero(x.refundPrice)}},
          .height = 156});
    // The two comparison labels belong to the dates of the reply shown and are empty until a reply
    // has been accepted.
    const FinanceDataCompareCardSpec count{
        .label = o.paymentOrderCount,
        .hint = o.paymentOrderCountTips,
        .value = QString::number(x.payCount),
        .compare = {{report_->yesterdayLabel(), financeDropZero(x.payCountCompare.yesterdayRate)},
                    {report_->weekLabel(), financeDropZero(x.payCountCompare.weekRate)}},
        .height = 156};
    if (making) cards_ << new FinanceDataCompareCard(count, cardBox_);
    else static_cast<FinanceDataCompareCard*>(cards_[next])->setSpec(count);
    ++next;
    const auto& ty = t().finance.shared.orderTypes;
    // The sign is added without scaling, so a rate has to arrive as a percentage, 25 and not 0.25.
    // The explicit QString makes the lambda return a finished string even where the + builds a
    // lazy expression.
    const auto share = [](double rate) { return QString(financeDropZero(rate) + u'%'); };
    const FinanceTableCardData channelHeader{o.channelTable.channel,
                                             CurrencyFormat::runtimeCurrencyText(o.channelTable.turnoverAmountYuan),
                                             o.channelTable.share};
    const QList<FinanceTableCardData> channels{
        {ty.pickup, financeDropZero(x.selffetchPrice), share(x.selffetchRate)},
        {ty.delivery, financeDropZero(x.takeoutPrice), share(x.takeoutRate)},
        {ty.dineIn, financeDropZero(x.eatinPrice), share(x.eatinRate)},
        {ty.thirdPartyDelivery, financeDropZero(x.thirdTakeoutPrice), share(x.thirdTakeoutRate)},
        {ty.thirdPartyPickup, financeDropZero(x.thirdSelffetchPrice), share(x.thirdSelffetchRate)}};
    if (making) cards_ << new FinanceTableCard(channelHeader, channels, cardBox_);
    else static_cast<FinanceTableCard*>(cards_[next])->setRows(channelHeader, channels);
    // The cards enter the layout once, when they are made; adding them at each reply would give
    // the layout repeated items.
    if (making)
        for (QWidget* card : std::as_const(cards_)) cardBox_->layout()->addWidget(card);

    // The table: the header, the total, the methods; every row shows. The
    // cells are keyed by their place: the ones there are take their new texts.
    const auto& h = t().finance.businessData.payRefundTable;
    const QStringList headers{h.paymentMethod, CurrencyFormat::runtimeCurrencyText(h.turnoverAmountYuan), h.incomeShare,
                              CurrencyFormat::runtimeCurrencyText(h.paymentAmountYuan), h.paymentCount,
                              CurrencyFormat::runtimeCurrencyText(h.refundAmountYuan), h.refundCount};
    const QList<QStringList> rows = assistantTurnoverPayListSource(report_->reply()->state());
    QList<QStringList> texts{headers};
    // A row longer than the headers is cut, and value(col) below gives an empty text for a shorter
    // one, so the grid stays rectangular.
    for (const QStringList& r : rows) texts << r.mid(0, headers.size());
    QStringList keys;
    // With the total and two methods there are four rows and 28 keys, "0:0" to "3:6". If a method
    // drops out, the rows after it move up into existing cells and the keys of the last row
    // disappear.
    for (int r = 0; r < texts.size(); ++r)
        for (int c = 0; c < headers.size(); ++c) keys << QString::number(r) + u':' + QString::number(c);
    const auto cellAt = [&texts, &headers](int i) {
        // Index 9 is row 1, column 2: the share of the total row, which holds a dash.
        const int row = i / int(headers.size());
        const int col = i % int(headers.size());
        return std::pair{row, texts[row].value(col)};
    };
    // Used for new and for reused cells alike, so a cell that now shows another row takes on the
    // whole look of that row. The header and the total, rows 0 and 1, are set in the heavier font.
    const auto style = [](BusinessPayCell* box, int row, const QString& text) {
        if (box->text() != text) box->setText(text);
        box->setLine(row > 0);
        box->setFont(KeloTheme::font(12, row <= 1 ? 600 : 400));
        box->setFixedHeight(row == 0 ? 40 : 36);
        QPalette p = box->palette();
        p.setColor(QPalette::Window, row == 0 ? KeloColor::gridHeader : KeloColor::white);
        p.setColor(QPalette::WindowText, KeloColor::text);
        box->setPalette(p);
    };
    cells_->update(
        keys,
        [&](int i) -> QWidget* {
            const auto [row, text] = cellAt(i);
            auto* box = new BusinessPayCell(text, row > 0, table_);
            // Method names come from the reply, and plain text keeps a name with angle brackets
            // from being read as markup.
            box->setTextFormat(Qt::PlainText);
            box->setContentsMargins(12, 0, 4, 0);
            // Without this the Window colour set in style() would not be painted behind the text.
            box->setAutoFillBackground(true);
            style(box, row, text);
            return box;
        },
        [&](QWidget* w, int i) {
            const auto [row, text] = cellAt(i);
            style(static_cast<BusinessPayCell*>(w), row, text);
        });
    for (int c = 0; c < headers.size(); ++c) grid_->setColumnStretch(c, 1);
    // rows leaves out the header: 42 is its height of 40 plus the frame's two margins of 1. The
    // total and two methods give 3 × 36 + 42 = 150.
    table_->setFixedHeight(int(rows.size()) * 36 + 42);
}

}  // namespace kelo

#include "moc_business_data_page.cpp"
