#include "pages/finance/business_data/business_data_page.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/finance/widgets/finance_cards.h"
#include "pages/finance/widgets/finance_filter.h"
#include "pages/finance/widgets/finance_title.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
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


bool businessPayAllZero(const AssistantTurnoverPayList& p) {
    return p.turnover == 0 && p.turnoverRate == 0 && p.payPrice == 0 && p.payCount == 0 && p.refundPrice == 0 &&
           p.refundCount == 0;
}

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

protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        if (!line_) return;
        QPainter p(this);
        p.fillRect(QRect(0, height() - 1, width(), 1), KeloColor::separator);
    }

private:
    bool line_;
};

class BusinessPayFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { paintFinanceCardFrame(this); }
};

}  // namespace

QList<QStringList> businessDataPayRows(const BusinessDataResp& resp) {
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
    report_ = new BusinessDataReport(this);
    filter_ = new FinanceFilter(this);
    scroll_ = financeReportColumn(this, filter_, u"businessDataBody"_s);
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 20);
    bodyColumn->setSpacing(0);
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
    table_ = new BusinessPayFrame(body);
    table_->setObjectName(u"businessPayRefundTable"_s);
    grid_ = new QGridLayout(table_);
    grid_->setContentsMargins(1, 1, 1, 1);
    grid_->setSpacing(0);
    frameRow->addWidget(table_);
    bodyColumn->addLayout(frameRow);
    bodyColumn->addStretch(1);
    scroll_->setWidget(body);
    connect(report_->request(), &Notifier::changed, this, &BusinessData::requestChanged);
    connect(report_->reply(), &Notifier::changed, this, &BusinessData::replyChanged);
    connect(report_, &BusinessDataReport::loadingChanged, this, [this] { title_->setUpdateTime(report_->updateTime()); });
    requestChanged();
    replyChanged();
    bindTexts(this, [this, detailTitle](const Translations& tr) {
        detailTitle->setTitle(tr.finance.businessData.payRefundDetail);
        replyChanged();
    });
}

void BusinessData::requestChanged() {
    const BusinessDataReq& r = report_->request()->state();
    filter_->setInputs({.dateRange = r.date,
                        .onDateRangeChange =
                            [this](const QList<QDateTime>& d) { report_->set(u"date"_s, QVariant::fromValue(d)); },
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
    const AssistantTurnoverData& x = report_->reply()->state().turnover;
    title_->setTitle(o.title);
    title_->setUpdateTime(report_->updateTime());
    qDeleteAll(cards_);
    cards_.clear();
    const auto add = [this](QWidget* card) {
        cards_ << card;
        cardBox_->layout()->addWidget(card);
    };
    add(new FinanceDataCard({.main = {o.orderOriginalPriceYuan, o.orderOriginalPriceTips, financeDropZero(x.sellPrice)},
                             .items = {{o.orderDiscountYuan, o.orderDiscountTips, financeDropZero(x.discountPrice)},
                                       {o.paymentAmountYuan, o.paymentAmountTips, financeDropZero(x.payPrice)}},
                             .height = 156},
                            cardBox_));
    add(new FinanceDataCard({.main = {o.turnoverAmountYuan, o.turnoverAmountTips, financeDropZero(x.turnoverPrice)},
                             .items = {{o.paymentAmountYuan, o.paymentAmountTips, financeDropZero(x.payPrice)},
                                       {o.refundAmountYuan, o.refundAmountTips, financeDropZero(x.refundPrice)}},
                             .height = 156},
                            cardBox_));
    add(new FinanceDataCompareCard(
        {.label = o.paymentOrderCount,
         .hint = o.paymentOrderCountTips,
         .value = QString::number(x.payCount),
         .compare = {{report_->yesterdayLabel(), financeDropZero(x.payCountCompare.yesterdayRate)},
                     {report_->weekLabel(), financeDropZero(x.payCountCompare.weekRate)}},
         .height = 156},
        cardBox_));
    const auto& ty = t().finance.shared.orderTypes;
    const auto share = [](double rate) { return QString(financeDropZero(rate) + u'%'); };
    add(new FinanceTableCard({o.channelTable.channel, CurrencyFormat::runtimeCurrencyText(o.channelTable.turnoverAmountYuan),
                              o.channelTable.share},
                             {{ty.pickup, financeDropZero(x.selffetchPrice), share(x.selffetchRate)},
                              {ty.delivery, financeDropZero(x.takeoutPrice), share(x.takeoutRate)},
                              {ty.dineIn, financeDropZero(x.eatinPrice), share(x.eatinRate)},
                              {ty.thirdPartyDelivery, financeDropZero(x.thirdTakeoutPrice), share(x.thirdTakeoutRate)},
                              {ty.thirdPartyPickup, financeDropZero(x.thirdSelffetchPrice), share(x.thirdSelffetchRate)}},
                             cardBox_));

    // The table: the header, the total, the methods; every row shows.
    while (QLayoutItem* item = grid_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto& h = t().finance.businessData.payRefundTable;
    const QStringList headers{h.paymentMethod, CurrencyFormat::runtimeCurrencyText(h.turnoverAmountYuan), h.incomeShare,
                              CurrencyFormat::runtimeCurrencyText(h.paymentAmountYuan), h.paymentCount,
                              CurrencyFormat::runtimeCurrencyText(h.refundAmountYuan), h.refundCount};
    const auto cell = [this](const QString& text, int row, int col, int weight, int height, const QColor& fill) {
        auto* box = new BusinessPayCell(text, row > 0, table_);
        box->setTextFormat(Qt::PlainText);
        box->setFont(KeloTheme::font(12, weight));
        box->setFixedHeight(height);
        box->setContentsMargins(12, 0, 4, 0);
        box->setAutoFillBackground(true);
        QPalette p = box->palette();
        p.setColor(QPalette::Window, fill);
        p.setColor(QPalette::WindowText, KeloColor::text);
        box->setPalette(p);
        grid_->addWidget(box, row, col);
    };
    for (int c = 0; c < headers.size(); ++c) cell(headers[c], 0, c, 600, 40, KeloColor::gridHeader);
    const QList<QStringList> rows = businessDataPayRows(report_->reply()->state());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) cell(rows[r][c], r + 1, c, r == 0 ? 600 : 400, 36, KeloColor::white);
    for (int c = 0; c < headers.size(); ++c) grid_->setColumnStretch(c, 1);
    table_->setFixedHeight(int(rows.size()) * 36 + 42);
}

}  // namespace kelo

#include "moc_business_data_page.cpp"
