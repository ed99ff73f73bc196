/*
 * Builds the table's header, rows and footer and keeps the text in the inputs in step with the
 * amounts held in tenders_. A keystroke goes through typed() into tenders_ and arms timer_;
 * report() later writes the held amounts back into the inputs, refreshes the footer sum and emits
 * amountsChanged. New figures enter by setCalc(), which redraws through retranslate() and
 * showRows(). Both directions share writing_, which is set while the table itself writes into an
 * input, so that its own text is not taken for typing.
 */
#include "pages/order/refund/partial/partial_refund_tender_table.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order/widgets/refund/refund_price_table_item.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// The header band and footer line share the row's three columns.
QLabel* tenderCell(QWidget* parent, int width, Qt::Alignment align, const QColor& color, int weight = 400) {
    QLabel* l = keloLabel(QString(), 14, weight, color, parent);
    // The fixed width keeps the column edges in line whatever the language; a longer heading wraps
    // and grows in height instead.
    l->setFixedWidth(width);
    l->setWordWrap(true);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

}  // namespace

PartialRefundTenderTable::PartialRefundTenderTable(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("partialRefundTenderTable"));
    setFixedWidth(kWidth);
    // Single shot, so one burst of typing ends in one report rather than a repeating one.
    timer_.setSingleShot(true);
    timer_.setInterval(kReportDelayMs);
    connect(&timer_, &QTimer::timeout, this, &PartialRefundTenderTable::report);

    auto* v = new QVBoxLayout(this);
    // 6 on either side of the 332 wide table leaves 320 for the three columns.
    v->setContentsMargins(6, 0, 6, 0);
    v->setSpacing(0);
    auto* head = new QWidget(this);
    head->setObjectName(QStringLiteral("tenderTableHead"));
    // A plain QWidget paints its palette's Window colour only with this set; without it the band
    // would not show.
    head->setAutoFillBackground(true);
    QPalette pal = head->palette();
    pal.setColor(QPalette::Window, KeloColor::softFill);
    head->setPalette(pal);
    head->setMinimumHeight(40);
    auto* hh = new QHBoxLayout(head);
    hh->setContentsMargins(0, 4, 0, 4);
    hh->setSpacing(0);
    headPay_ = tenderCell(head, RefundPriceTableItem::kLabelWidth, Qt::AlignLeft, KeloColor::text, 600);
    headRefundable_ = tenderCell(head, RefundPriceTableItem::kRefundableWidth, Qt::AlignHCenter, KeloColor::text, 600);
    headRefund_ = tenderCell(head, RefundPriceTableItem::kRefundWidth, Qt::AlignRight, KeloColor::danger, 600);
    hh->addWidget(headPay_);
    hh->addWidget(headRefundable_);
    hh->addWidget(headRefund_);
    hh->addStretch(1);
    v->addWidget(head);

    // Created without a parent: addLayout() below hands it to the outer layout, which puts the
    // rows between header and footer.
    rowsBox_ = new QVBoxLayout;
    rowsBox_->setContentsMargins(0, 0, 0, 0);
    rowsBox_->setSpacing(0);
    v->addLayout(rowsBox_);
    keyed_ = new KeloKeyedChildren(rowsBox_, this);

    auto* foot = new QWidget(this);
    foot->setObjectName(QStringLiteral("tenderTableFoot"));
    foot->setMinimumHeight(44);
    auto* fh = new QHBoxLayout(foot);
    fh->setContentsMargins(0, 4, 0, 4);
    fh->setSpacing(8);
    footRefundable_ = keloLabel(QString(), 14, 400, KeloColor::text, foot);
    footRefundable_->setWordWrap(true);
    footRefund_ = keloLabel(QString(), 14, 600, KeloColor::danger, foot);
    footRefund_->setWordWrap(true);
    footRefund_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fh->addWidget(footRefundable_, 1);
    fh->addWidget(footRefund_, 1);
    v->addWidget(foot);
    v->addStretch(1);

    // retranslate() writes to the header and footer labels and updates keyed_, so all of them have
    // to exist before this binding.
    bindTexts(this, [this](const Translations&) { retranslate(); });
}

// Looked up on each call rather than kept, so every redraw uses the symbol the provider gives at
// that moment.
QString PartialRefundTenderTable::symbol() const { return CurrencyFormat::symbolByRef(ProviderScope::of(this)); }

QString PartialRefundTenderTable::refundableFooterText() const { return footRefundable_->text(); }
QString PartialRefundTenderTable::refundFooterText() const { return footRefund_->text(); }

// Doubles as the full redraw after new figures: besides the translated texts it fills both footer
// sums and ends by bringing the rows up to date.
void PartialRefundTenderTable::retranslate() {
    const auto& tr = t().order.partialRefund;
    const QString sym = symbol();
    headPay_->setText(tr.paymentDetails);
    headRefundable_->setText(CurrencyFormat::runtimeCurrencyText(tr.refundableAmountColumn, sym));
    headRefund_->setText(CurrencyFormat::runtimeCurrencyText(tr.refundAmountColumn, sym));
    footRefundable_->setText(tr.refundableAmountPrefix + CurrencyFormat::format(refundPrice_, {.symbol = sym}));
    footRefund_->setText(tr.refundAmountPrefix + CurrencyFormat::format(tenders_.enteredTotal(), {.symbol = sym}));
    showRows();
}

void PartialRefundTenderTable::setCalc(const OrderRefundDataCalcModel& calc) {
    refundPrice_ = calc.refundPrice;
    if (!tenders_.takeCalc(calc)) {
        // The same figures again: the inputs keep what they show, and the
        // page, which has just cleared its copies, hears them again.
        timer_.stop();
        report();
        return;
    }
    // A report armed by typing into the former figures is dropped; this path redraws without
    // calling report().
    timer_.stop();
    retranslate();
}

void PartialRefundTenderTable::showRows() {
    const QList<PartialRefundTenderRow> rows = tenders_.rows();
    QStringList keys;
    for (const PartialRefundTenderRow& row : rows) keys << row.key;
    keyed_->update(
        keys,
        [&](int i) -> QWidget* {
            const PartialRefundTenderRow& row = rows[i];
            auto* input = new KeloFormInput({.value = Decimal::dropZero(Number(row.amount)),
                                             .size = {RefundPriceTableItem::kRefundWidth, 36},
                                             .keyboardType = KeloInputType::numberDecimal,
                                             .decimalMode = true,
                                             .min = Number(0.0),
                                             .max = Number(row.refundable),
                                             .textColor = KeloColor::danger,
                                             .textAlign = Qt::AlignRight});
            input->setObjectName(row.key);
            // Copied for the connections below, which outlive this call, whereas `rows` is local
            // to it and captured by reference.
            const QString key = row.key;
            connect(input, &KeloFormInput::changed, this, [this, key](const QString& v) { typed(key, v); });
            connect(input, &KeloFormInput::submitted, this, [this, key](const QString& v) { doneTyping(key, v); });
            return new RefundPriceTableItem({.label = row.label, .refundable = row.refundable, .input = input}, this);
        },
        [&](QWidget* w, int i) {
            const PartialRefundTenderRow& row = rows[i];
            auto* item = static_cast<RefundPriceTableItem*>(w);
            item->setLabel(row.label);
            item->setAmounts(row.refundable, 0);
            auto* input = static_cast<KeloFormInput*>(item->input());
            input->setMax(Number(row.refundable));
            const QString held = Decimal::dropZero(Number(row.amount));
            // Written only when it differs, so a redraw with an unchanged amount leaves the caret
            // where the cashier has it.
            if (input->text() != held) {
                writing_ = true;
                input->controller()->setValue({held, KeloTextSelection::collapsed(int(held.size()))});
                writing_ = false;
            }
        });
    // Rebuilt after the update, when keyed_ has a child for each key. The casts hold because the
    // create callback above makes nothing but RefundPriceTableItem around a KeloFormInput.
    rows_.clear();
    inputs_.clear();
    order_ = keys;
    for (const QString& key : keys) {
        auto* item = static_cast<RefundPriceTableItem*>(keyed_->child(key));
        rows_.insert(key, item);
        inputs_.insert(key, static_cast<KeloFormInput*>(item->input()));
    }
}

void PartialRefundTenderTable::typed(const QString& key, const QString& text) {
    if (writing_) return;  // the table's own correction of the text
    tenders_.type(key, text);
    // Starting a running timer restarts it: keystrokes at 0, 200 and 400 ms give one report, at
    // 900 ms.
    timer_.start();
}

void PartialRefundTenderTable::doneTyping(const QString& key, const QString& text) {
    // Goes in before report(), which reads the amounts back from tenders_.
    tenders_.done(key, text);
    // Reported now; a report the typing started still comes.
    report();
}

void PartialRefundTenderTable::flushReport() {
    if (!timer_.isActive()) return;
    // Stopped before reporting, so the same amounts are not sent a second time when the delay runs
    // out.
    timer_.stop();
    report();
}

void PartialRefundTenderTable::report() {
    for (auto it = inputs_.begin(); it != inputs_.end(); ++it) {
        KeloFormInput* in = it.value();
        // The map holds QPointers, which turn null once their widget is deleted.
        if (!in) continue;
        const QString now = in->text();
        // A decimal point being typed is left alone; its amount counts already.
        if (now.endsWith(u'.')) continue;
        const QString held = Decimal::dropZero(Number(tenders_.amount(it.key())));
        if (now == held) continue;
        writing_ = true;
        in->controller()->setText(held);
        writing_ = false;
    }
    const PartialRefundAmounts a = tenders_.amounts();
    footRefund_->setText(t().order.partialRefund.refundAmountPrefix + CurrencyFormat::format(a.total, {.symbol = symbol()}));
    // Emitted last: a slot that leads back into setCalc() may rebuild inputs_, which would break
    // the loop above if it were still running. The footer already shows the total being sent.
    emit amountsChanged(a);
}

}  // namespace kelo

#include "moc_partial_refund_tender_table.cpp"
