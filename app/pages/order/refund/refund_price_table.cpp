/*
 * Shows one row per tender with its refundable and refund amounts, and lets the cashier correct
 * some of them. setData copies the recalculated split into the held amounts, showRows builds or
 * refreshes the rows, and writeInputs puts the amounts into the fields. Typing goes the other way:
 * take limits and stores the amount, then a restarting timer or the done key emits a report built
 * from everything held. The held amounts are the shared state, so a reply that repeats them can be
 * told from one that changes them.
 */
#include "pages/order/refund/refund_price_table.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order/widgets/refund/refund_price_table_item.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

namespace {

// These keys name the rows and inputs and also steer cap, store and diyTypeOf, so a new editable
// tender has to be handled in all of those places.
const QString kCash = QStringLiteral("cash");
const QString kOnAccount = QStringLiteral("onAccount");
const QString kDeposit = QStringLiteral("reserveDeskDepositDeduct");
const QString kCustomPrefix = QStringLiteral("custom:");

int diyTypeOf(const QString& key) {
    if (key == kCash) return 0;
    if (key == kOnAccount) return 2;
    if (key == kDeposit) return 3;
    return 1;  // a custom tender
}

QString amountText(double v) { return RefundPriceTableItem::plainAmount(v); }

// Gives one entry per shown tender, with 0 where the calculation has no amount, and drops amounts
// of tenders not shown. With amounts 7: 5 and 9: 2 and tenders 7 and 8 shown, the result is 7: 5
// and 8: 0.
QMap<qint64, double> serverCustom(const OrderRefundDataCalcModel& calc, const QList<RefundCustomPayItem>& shown) {
    QMap<qint64, double> server;
    for (const CustomPayItem& c : calc.refundCustomPayData.value_or(QList<CustomPayItem>{}))
        server.insert(c.customPayType, c.customPayPrice);
    QMap<qint64, double> out;
    for (const RefundCustomPayItem& c : shown) out.insert(c.customPayType, server.value(c.customPayType, 0));
    return out;
}

QList<RefundCustomPayItem> shownCustom(const OrderRefundDataCalcModel& calc) {
    QList<RefundCustomPayItem> out;
    for (const RefundCustomPayItem& c : calc.canRefundCustomPayData.value_or(QList<RefundCustomPayItem>{}))
        if (c.canRefundPrice > 0) out << c;
    return out;
}

// Compares tenders and their order but not their amounts, so a changed amount alone does not count
// as a new set of rows.
bool sameTenders(const QList<RefundCustomPayItem>& a, const QList<RefundCustomPayItem>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].customPayType != b[i].customPayType || a[i].payTypeText != b[i].payTypeText) return false;
    return true;
}

}  // namespace

RefundPriceTable::RefundPriceTable(QWidget* parent) : QWidget(parent), debounce_(new QTimer(this)) {
    setObjectName(QStringLiteral("refundPriceTable"));
    setFixedWidth(RefundPriceTableItem::kWidth);
    debounce_->setSingleShot(true);
    debounce_->setInterval(kReportDelayMs);
    // The key is read when the timer fires, so the report names the field typed in last.
    connect(debounce_, &QTimer::timeout, this, [this] { report(pendingKey_); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget(this);
    header->setFixedHeight(40);
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, KeloColor::softFill);
    header->setPalette(pal);
    auto* h = new QHBoxLayout(header);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    const int widths[] = {RefundPriceTableItem::kLabelWidth, RefundPriceTableItem::kRefundableWidth,
                          RefundPriceTableItem::kRefundWidth};
    const Qt::Alignment aligns[] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter, Qt::AlignRight | Qt::AlignVCenter};
    for (int i = 0; i < 3; ++i) {
        header_[i] = keloLabel({}, 12, 500, i == 2 ? KeloColor::danger : KeloColor::secondaryText, header);
        header_[i]->setFixedWidth(widths[i]);
        header_[i]->setAlignment(aligns[i]);
        header_[i]->setWordWrap(true);
        h->addWidget(header_[i]);
    }
    h->addStretch(1);
    column->addWidget(header);
    body_ = new QVBoxLayout;
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);
    column->addLayout(body_);
    keyed_ = new KeloKeyedChildren(body_, this);
    column->addStretch(1);
    bindTexts(this, [this](const Translations& tr) {
        const auto& f = tr.order.fullRefund;
        header_[0]->setText(f.paymentMethodColumn);
        header_[1]->setText(CurrencyFormat::runtimeCurrencyText(f.refundableAmountColumn, data_.symbol));
        header_[2]->setText(CurrencyFormat::runtimeCurrencyText(f.refundAmountColumn, data_.symbol));
        // Before the first setData there are no figures, so a language change then touches only
        // the header.
        if (hasData_) showRows();
    });
}

// With five units ordered, 0 and 5 selected lock the inputs, and 1 to 4 open them. Before any data
// both totals are 0, which also locks them.
bool RefundPriceTable::editable() const {
    return data_.selectedTotal != 0 && data_.selectedTotal != data_.orderedTotal;
}

// No tender may give back more than the whole refund or more than it has left: a refund of 30 with
// 20 refundable caps at 20. An unknown key gives 0, so anything typed under it is stored as 0.
double RefundPriceTable::cap(const QString& key) const {
    if (key == kCash) return cashMax_;
    if (key == kOnAccount) return onAccountMax_;
    if (key == kDeposit) return depositMax_;
    if (key.startsWith(kCustomPrefix)) {
        const qint64 type = key.mid(kCustomPrefix.size()).toLongLong();
        for (const RefundCustomPayItem& c : customRows_)
            if (c.customPayType == type) return std::min(data_.calc.refundPrice, c.canRefundPrice);
    }
    return 0;
}

void RefundPriceTable::setData(const RefundPriceTableData& data) {
    // editable() reads data_, so the old state, like the old price and rows, must be taken before
    // data_ is replaced.
    const bool wasEditable = editable();
    const double previousPrice = data_.calc.refundPrice;
    const QList<RefundCustomPayItem> oldRows = customRows_;
    const bool first = !hasData_;
    data_ = data;
    hasData_ = true;
    const OrderRefundDataCalcModel& c = data_.calc;
    customRows_ = shownCustom(c);
    const QMap<qint64, double> newCustom = serverCustom(c, customRows_);
    // Compared with the held amounts, which include the cashier's edits. After typing 12.50 the
    // table holds 12.5, so a reply of 12.5 with nothing else changed counts as the same and the
    // field keeps its text and caret.
    const bool same = !first && previousPrice == c.refundPrice && balance_ == c.refundBalance &&
                      wechat_ == c.refundWechat && alipay_ == c.refundAlipay && douyin_ == c.refundDouyin &&
                      union_ == c.refundUnion && custom_ == newCustom && cash_ == c.refundCash &&
                      iccard_ == c.refundIccard && onAccount_ == c.refundOnAccount &&
                      deposit_ == c.refundReserveDeskDepositDeduct;
    if (!same) {
        balance_ = c.refundBalance;
        wechat_ = c.refundWechat;
        alipay_ = c.refundAlipay;
        douyin_ = c.refundDouyin;
        union_ = c.refundUnion;
        custom_ = newCustom;
        cash_ = c.refundCash;
        iccard_ = c.refundIccard;
        onAccount_ = c.refundOnAccount;
        deposit_ = c.refundReserveDeskDepositDeduct;
        cashMax_ = std::min(c.refundPrice, c.canRefundCashPrice);
        onAccountMax_ = std::min(c.refundPrice, c.canRefundOnAccountPrice);
        depositMax_ = std::min(c.refundPrice, c.canRefundReserveDeskDepositDeductPrice);
    }
    // These cases write the inputs even when the amounts are equal. showRows has to run first,
    // because it refills inputs_, where writeInputs looks up the fields.
    if (first || wasEditable != editable() || !sameTenders(oldRows, customRows_)) {
        showRows();
        writeInputs();
        return;
    }
    // The rows are refreshed even for equal amounts, since the refundable figures may have
    // changed.
    showRows();
    if (!same) writeInputs();
}

KeloFormInput* RefundPriceTable::makeInput(const QString& key, double value) {
    auto* in = new KeloFormInput({.value = amountText(value),
                                  .size = kInput,
                                  .placeholder = QStringLiteral("0"),
                                  .keyboardType = KeloInputType::numberDecimal,
                                  .decimalMode = true,
                                  .min = Number(0),
                                  .readOnly = !editable(),
                                  .padding = QMargins(8, 0, 8, 0),
                                  .textColor = KeloColor::danger,
                                  .textAlign = Qt::AlignRight});
    in->setObjectName(QStringLiteral("refundTenderInput"));
    in->setProperty("tenderKey", key);
    // The key is captured by value, so a kept field goes on reporting for its own tender after the
    // rows are shown again.
    connect(in, &KeloFormInput::changed, this, [this, key](const QString& v) { typed(key, v); });
    connect(in, &KeloFormInput::submitted, this, [this, key](const QString& v) { done(key, v); });
    inputs_.insert(key, in);
    return in;
}

void RefundPriceTable::showRows() {
    const auto& tr = t().order;
    const auto& types = tr.common.paymentTypes;
    const OrderRefundDataCalcModel& c = data_.calc;
    struct Row {
        QString key;
        RefundPriceTableItemSpec spec;
        bool input = false;
    };
    // The list order is the order of the rows: total first, then the fixed tenders, the custom
    // ones, and on-account and deposit last. Rows marked `true` get an input field.
    QList<Row> rows{
        {QStringLiteral("total"), {.label = tr.fullRefund.total, .refundable = c.refundablePrice, .refund = c.refundPrice,
                                   .bold = true, .alwaysShow = true}},
        {QStringLiteral("balance"), {.label = types.balance, .refundable = c.canRefundBalancePrice, .refund = balance_}},
        {QStringLiteral("wechat"), {.label = types.wechat, .refundable = c.canRefundWechatPrice, .refund = wechat_}},
        {QStringLiteral("alipay"), {.label = types.alipay, .refundable = c.canRefundAlipayPrice, .refund = alipay_}},
        {QStringLiteral("douyin"), {.label = types.douyin, .refundable = c.canRefundDouyinPrice, .refund = douyin_}},
        {QStringLiteral("unionPay"), {.label = types.unionPay, .refundable = c.canRefundUnionPrice, .refund = union_}},
        {QStringLiteral("iccard"), {.label = types.iccard, .refundable = c.canRefundIccardPrice, .refund = iccard_}},
        {kCash, {.label = types.cash, .refundable = c.canRefundCashPrice, .refund = cash_}, true},
    };
    for (const RefundCustomPayItem& t : customRows_)
        rows << Row{kCustomPrefix + QString::number(t.customPayType),
                    {.label = t.payTypeText, .refundable = t.canRefundPrice, .refund = custom_.value(t.customPayType)},
                    true};
    rows << Row{kOnAccount, {.label = types.onAccount, .refundable = c.canRefundOnAccountPrice, .refund = onAccount_}, true}
         << Row{kDeposit,
                {.label = types.deposit, .refundable = c.canRefundReserveDeskDepositDeductPrice, .refund = deposit_},
                true};
    QStringList keys;
    for (const Row& r : rows) keys << r.key;
    // Rows are matched by key, so a tender that stays keeps its widget. The first callback builds
    // a row for a new key; the second refreshes an existing one.
    keyed_->update(
        keys,
        [&](int i) -> QWidget* {
            RefundPriceTableItemSpec spec = rows[i].spec;
            if (rows[i].input) spec.input = makeInput(rows[i].key, spec.refund);
            auto* row = new RefundPriceTableItem(spec, this);
            row->setProperty("tenderKey", rows[i].key);
            return row;
        },
        [&](QWidget* w, int i) {
            auto* row = static_cast<RefundPriceTableItem*>(w);
            row->setLabel(rows[i].spec.label);
            row->setAmounts(rows[i].spec.refundable, rows[i].spec.refund);
            // A kept field was created under an earlier selection, so its read-only state has to
            // follow the current one.
            if (auto* in = qobject_cast<KeloFormInput*>(row->input())) in->setReadOnly(!editable());
        });
    // Both maps are rebuilt from the current keys; otherwise they would keep pointers to the rows
    // of tenders that are gone.
    rows_.clear();
    inputs_.clear();
    for (const Row& r : rows) {
        auto* row = static_cast<RefundPriceTableItem*>(keyed_->child(r.key));
        rows_.insert(r.key, row);
        if (auto* in = qobject_cast<KeloFormInput*>(row->input())) inputs_.insert(r.key, in);
    }
}

// The caret goes to the end of the new text, and a tender without a field is skipped.
void RefundPriceTable::writeInputs() {
    auto write = [this](const QString& key, double v) {
        if (KeloFormInput* in = inputs_.value(key)) {
            const QString text = amountText(v);
            in->controller()->setValue({text, KeloTextSelection::collapsed(int(text.size()))});
        }
    };
    write(kCash, cash_);
    write(kOnAccount, onAccount_);
    write(kDeposit, deposit_);
    for (auto it = custom_.cbegin(); it != custom_.cend(); ++it) write(kCustomPrefix + QString::number(it.key()), it.value());
}

// A custom key carries its type after the prefix, so "custom:7" sets the amount of type 7. Keys of
// tenders that cannot be edited change nothing.
void RefundPriceTable::store(const QString& key, double value) {
    if (key == kCash) cash_ = value;
    else if (key == kOnAccount) onAccount_ = value;
    else if (key == kDeposit) deposit_ = value;
    else if (key.startsWith(kCustomPrefix)) custom_[key.mid(kCustomPrefix.size()).toLongLong()] = value;
}

void RefundPriceTable::typed(const QString& key, const QString& text) {
    if (!editable()) return;
    // Stored before the delay starts, so the getters and enteredTotal already count the new amount
    // while its report is still waiting.
    take(key, text);
    // One key is enough for edits in several fields, because the report carries all the editable
    // amounts and the key only sets its diyType.
    pendingKey_ = key;
    // Each keystroke restarts the delay: typing at 0 and at 1000 ms gives a single report at 2500
    // ms.
    debounce_->start();
}

void RefundPriceTable::take(const QString& key, const QString& text) {
    bool ok = false;
    double value = text.toDouble(&ok);
    if (!ok || !(value > 0)) value = 0;  // unreadable or negative
    const double limit = cap(key);
    // With a cap of 20, typing 25 stores 20 and rewrites the field; an amount within the cap
    // leaves the typed text alone.
    if (value > limit) {
        value = limit;
        // The field shows what counts.
        if (KeloFormInput* in = inputs_.value(key)) {
            const QString capped = amountText(limit);
            in->controller()->setValue({capped, KeloTextSelection::collapsed(int(capped.size()))});
        }
    }
    store(key, value);
}

void RefundPriceTable::done(const QString& key, const QString& text) {
    if (!editable()) return;
    // Stored as typing stores it and reported now; a report the typing
    // started is left to come as well.
    take(key, text);
    report(key);
}

bool RefundPriceTable::reportPending() const { return debounce_->isActive(); }

void RefundPriceTable::flushReport() {
    if (!debounce_->isActive()) return;
    // Stopped before reporting, so the timer cannot send the same report a second time.
    debounce_->stop();
    report(pendingKey_);
}

// Custom tenders are listed as shown, each with its held amount or 0, and their payPrice is always
// sent as 0. Balance and the online tenders are not part of the report.
RefundTenderReport RefundPriceTable::currentReport(const QString& key) const {
    RefundTenderReport r{.cash = cash_, .iccard = iccard_, .onAccount = onAccount_, .deposit = deposit_,
                         .diyType = diyTypeOf(key)};
    for (const RefundCustomPayItem& t : customRows_)
        r.custom << RefundCustomPayItem{.customPayType = t.customPayType,
                                        .payTypeText = t.payTypeText,
                                        .payPrice = 0,
                                        .canRefundPrice = t.canRefundPrice,
                                        .refundCustomPayPrice = custom_.value(t.customPayType, 0)};
    return r;
}

void RefundPriceTable::report(const QString& key) {
    // The key is empty until something has been typed, and then there is nothing to report.
    if (key.isEmpty()) return;
    emit reported(currentReport(key));
}

double RefundPriceTable::enteredTotal() const {
    QList<Number> amounts{balance_, wechat_, alipay_, douyin_, union_, iccard_, cash_, onAccount_, deposit_};
    double customSum = 0;
    for (double v : custom_) customSum = Decimal::add(customSum, v);
    amounts << customSum;
    // Ten amounts need nine additions between them. The custom tenders are summed into one amount
    // beforehand so that this count stays fixed; another amount in the list needs another
    // addition.
    const Result<Number> sum = Decimal::getNumPro(QList<DecimalMethod>(9, DecimalMethod::add), amounts);
    // A failed calculation gives 0, which a caller cannot tell from a real total of 0.
    return sum ? sum->toReal() : 0;
}

}  // namespace kelo

#include "moc_refund_price_table.cpp"
