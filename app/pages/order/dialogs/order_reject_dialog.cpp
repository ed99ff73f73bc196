/*
 * Shows what a full refund of an order returns and hands the cashier's choices to the caller. The
 * constructor lays out empty labels and hosts, calls rebuild() so that zero totals show at once,
 * then requests the refund information. The answer passes through apply(), which stores it, picks
 * the refund type and calls rebuild() again; a tap on the type buttons ends there too. info_ and
 * refundType_ are the state that rebuild() turns into totals, tender rows and notice, so change
 * them first and call it afterwards.
 */
#include "pages/order/dialogs/order_reject_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order/api/order_api.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "utils/number_text.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

namespace {

const QColor kRejectTitleRow{0xF7, 0xF8, 0xFA};
const QColor kRejectBand{0xFF, 0xF3, 0xE8};
const QColor kRejectNotice{0xFF, 0x7D, 0x00};

// Makes a widget with a solid background. Both the auto-fill flag and the palette colour are
// needed: the colour alone would not be painted on a plain QWidget.
QWidget* rejectFilled(const QColor& color, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
    return w;
}

}  // namespace

// The amount is shown exactly as passed in, without a currency; the column title above the rows
// carries that.
OrderRejectDetailItem::OrderRejectDetailItem(const QString& label, const QString& amount, QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(32);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(12, 0, 12, 0);
    label_ = keloLabel(label, 14, 400, KeloColor::text, this);
    h->addWidget(label_);
    h->addStretch(1);
    amount_ = keloLabel(amount, 14, 400, KeloColor::danger, this);
    h->addWidget(amount_);
}

QString OrderRejectDetailItem::label() const { return label_->text(); }
QString OrderRejectDetailItem::amount() const { return amount_->text(); }

// args is moved from in the initializer list, so the body and the callbacks must read args_
// instead.
OrderRejectDialog::OrderRejectDialog(OrderRejectDialogArgs args, ProviderScope* ref, QWidget* parent)
    : KeloDialogLayout(kWidth, kHeight, nullptr, parent), args_(std::move(args)), ref_(ref ? ref : ProviderScope::of(parent)) {
    const auto& tr = t().order.rejectDialog;
    // Type 4 starts with false and gets no checkbox below, so its confirm hands over false. Other
    // types start with true and can be toggled.
    print_ = args_.orderType != 4;
    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(new KeloDialogHeader({.title = tr.title, .padding = QMargins()}, column));

    auto* amountRow = new QWidget(column);
    auto* ah = new QHBoxLayout(amountRow);
    ah->setContentsMargins(0, 0, 0, 0);
    ah->setSpacing(0);
    ah->addWidget(keloLabel(tr.refundAmount, 14, 400, KeloColor::text, amountRow), 0, Qt::AlignTop);
    // Left empty here, like the count below; rebuild() writes both.
    amount_ = keloLabel(QString(), 14, 400, KeloColor::danger, amountRow);
    amount_->setWordWrap(true);
    ah->addWidget(amount_, 1, Qt::AlignTop);
    ah->addSpacing(8);
    ah->addWidget(keloLabel(tr.goodsCount, 14, 400, KeloColor::text, amountRow), 0, Qt::AlignTop);
    count_ = keloLabel(QString(), 14, 400, KeloColor::danger, amountRow);
    ah->addWidget(count_, 0, Qt::AlignTop);
    v->addWidget(amountRow);
    v->addSpacing(10);

    auto* title = rejectFilled(kRejectTitleRow, column);
    title->setFixedHeight(40);
    auto* th = new QHBoxLayout(title);
    th->setContentsMargins(12, 0, 12, 0);
    th->addWidget(keloLabel(tr.refundDetails, 14, 500, KeloColor::text, title));
    th->addStretch(1);
    th->addWidget(keloLabel(CurrencyFormat::runtimeCurrencyTextByRef(ref_, tr.refundAmountColumn), 14, 500,
                            KeloColor::text, title));
    v->addWidget(title);

    auto* scroll = new QScrollArea(column);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The fixed height keeps the refund type section in place however many tenders arrive; further
    // rows scroll.
    scroll->setFixedHeight(kDetailsHeight);
    keloTouchScroll(scroll);
    detailsHost_ = new QWidget;
    auto* dv = new QVBoxLayout(detailsHost_);
    dv->setContentsMargins(0, 0, 0, 0);
    dv->setSpacing(0);
    dv->addStretch(1);
    detailRows_ = new KeloKeyedChildren(dv, this);
    scroll->setWidget(detailsHost_);
    v->addWidget(scroll);
    v->addSpacing(10);

    v->addWidget(keloLabel(tr.refundType, 14, 500, KeloColor::text, column));
    v->addSpacing(8);
    // Starts empty. rebuild() puts the type buttons or the notice band in here, and the stretch
    // after it absorbs the difference in height.
    typeHost_ = new QWidget(column);
    auto* tv = new QVBoxLayout(typeHost_);
    tv->setContentsMargins(0, 0, 0, 0);
    tv->setSpacing(6);
    v->addWidget(typeHost_);
    v->addStretch(1);

    footer_ = new KeloDialogFooter({.onConfirm = [this] { confirm(); },
                                    .onCancel = [this] { KeloNavigator::pop(this, 0); }},
                                   column);
    // For type 4 this block is skipped and printBox_ and printLabel_ stay null, so users of their
    // accessors must check for that.
    if (args_.orderType != 4) {
        auto* leading = new QWidget;
        auto* lh = new QHBoxLayout(leading);
        lh->setContentsMargins(0, 0, 0, 0);
        lh->setSpacing(0);
        printBox_ = new KeloCheckBox2({.checked = print_, .size = QSize(20, 20)}, leading);
        lh->addWidget(printBox_);
        auto* textTap = new KeloTapArea(leading);
        auto* tl = new QHBoxLayout(textTap);
        tl->setContentsMargins(0, 0, 0, 0);
        tl->addWidget(keloLabel(QStringLiteral("  ") + tr.printKitchenRefundTicket, 14, 400, KeloColor::text, textTap));
        lh->addWidget(textTap);
        lh->addStretch(1);
        printLabel_ = textTap;
        // print_ holds the choice and the box is set from it, so a tap on the text and a change of
        // the box share one path.
        auto toggle = [this] {
            print_ = !print_;
            printBox_->setChecked(print_);
        };
        connect(printBox_, &KeloCheckBox2::changed, this, toggle);
        connect(textTap, &KeloTapArea::tapped, this, toggle);
        footer_->setLeading(leading);
    }
    v->addWidget(footer_);
    setChild(column);
    // Must come after all hosts and labels exist, since it writes to them. It also gives notice_
    // its first label before any answer is there.
    rebuild();

    // A failed request and an answer without data both reach apply() as an empty optional, so the
    // dialog leaves its loading state either way.
    OrderApi().orderCancelInfoGet(args_.orderId).then(this, [this](const ApiOutcome<BaseApiModelEx<OrderFullRefundInfoResp>>& outcome) {
        const auto* r = outcome.answer();
        apply(r && r->data ? std::optional<OrderFullRefundInfoResp>(*r->data) : std::nullopt);
    });
}

void OrderRejectDialog::apply(const std::optional<OrderFullRefundInfoResp>& info) {
    info_ = info;
    const qint64 rule = info_ ? info_->refundRuleFullRefund : 0;
    // Rule 3 gives type 2 with the buttons, rule 1 gives type 2 with only the band, and any other
    // rule gives type 1 with the band. Missing information counts as rule 0 and so changes the
    // initial type 2 to 1.
    refundType_ = (rule == 3 || rule == 1) ? 2 : 1;
    // Says that an answer has come, not that it held data; info_ tells that.
    loaded_ = true;
    rebuild();
}

// Runs again after every change, so each step either sets a full value or creates a widget only if
// it is not there yet.
void OrderRejectDialog::rebuild() {
    const auto& tr = t().order.rejectDialog;
    auto money = [this](double v) { return CurrencyFormat::formatByRef(ref_, Number(v)); };
    QString amount = money(info_ ? info_->refundPrice : 0);
    // The Chinese notes carry full-width parentheses; the English ones are set off by a space.
    const QString gap = LocaleSettings::instance().currentLocale() == AppLocale::en ? QStringLiteral(" ") : QString();
    // Fee notes follow the total only for positive fees. With refundPrice 40, a delivery fee of 6
    // and no service fee, the text is the formatted 40 and one delivery note for 6.
    if (info_ && info_->refundDeliveryPrice > 0)
        // The note writes the fee's name and amount side by side: the space between them is ours.
        amount += gap + tr.includedDeliveryFee((args_.orderType == 4 ? tr.shippingFee : tr.deliveryFee) + gap,
                                               money(info_->refundDeliveryPrice));
    if (info_ && info_->refundServicePrice > 0) amount += gap + tr.includedServiceFee(money(info_->refundServicePrice));
    amount_->setText(amount);
    count_->setText(QString::number(info_ ? info_->refundGoodsTotal : 0));

    // A tender row only shows its label and amount: keyed by them, a row that
    // stays keeps its widget and the list where it was scrolled.
    details_.clear();
    QStringList keys;
    if (info_)
        for (const GetFullRefundInfoItem& d : info_->refundDetails) {
            // Skipped before either list is touched: key number i must describe details_[i],
            // because the row factory below gets only the index.
            if (!(d.refundPayPrice > 0)) continue;
            details_.append({d.refundPayTypeText, numberText(d.refundPayPrice)});
            // The line break keeps label and amount apart. Without it, label "A1" with amount "2"
            // and label "A" with amount "12" would give the same key.
            keys << QString(details_.last().first + u'\n' + details_.last().second);
        }
    detailRows_->update(keys, [this](int i) { return new OrderRejectDetailItem(details_[i].first, details_[i].second, detailsHost_); });

    // The choice and the notice are made once and set on every change: the
    // option the cashier just tapped stays under the finger.
    const QString notice = refundType_ == 1 ? tr.refundOnlyNotice : tr.refundRestockNotice;
    auto* tv = static_cast<QVBoxLayout*>(typeHost_->layout());
    const bool choice = info_ && info_->refundRuleFullRefund == 3;
    // The first call has no information and therefore makes the band. If rule 3 arrives later, the
    // buttons are added beside it, so both can exist and visibility decides which one shows.
    if (choice && !group_) {
        group_ = new KeloButtonGroup({.value = {refundType_},
                                      .options = {{tr.refundOnly, 1}, {tr.refundRestock, 2}},
                                      .size = kTypeOption,
                                      .fontSize = 14},
                                     typeHost_);
        connect(group_, &KeloButtonGroup::changed, this, [this](const QList<int>& value) {
            // An empty selection is ignored, so refundType_ keeps its last value.
            if (value.isEmpty()) return;
            refundType_ = value.first();
            rebuild();
        });
        tv->addWidget(group_);
        choiceNotice_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, typeHost_);
        choiceNotice_->setWordWrap(true);
        tv->addWidget(choiceNotice_);
    } else if (!choice && !band_) {
        band_ = rejectFilled(kRejectBand, typeHost_);
        band_->setFixedSize(kNoticeBand);
        auto* bh = new QHBoxLayout(band_);
        bh->setContentsMargins(12, 0, 12, 0);
        bandNotice_ = keloLabel(QString(), 12, 400, kRejectNotice, band_);
        bandNotice_->setWordWrap(true);
        bh->addWidget(bandNotice_);
        tv->addWidget(band_);
    }
    if (group_) {
        group_->setValue({refundType_});
        group_->setVisible(choice);
        choiceNotice_->setVisible(choice);
    }
    if (band_) band_->setVisible(!choice);
    // The label chosen here cannot be null: whichever case applies, the branches above have
    // created its widgets in this call or an earlier one.
    notice_ = choice ? choiceNotice_ : bandNotice_;
    notice_->setText(notice);
}

QString OrderRejectDialog::amountText() const { return amount_->text(); }
QString OrderRejectDialog::goodsCountText() const { return count_->text(); }
QString OrderRejectDialog::noticeText() const { return notice_ ? notice_->text() : QString(); }
// Compares the label pointers and not their texts, as both labels can hold the same notice.
bool OrderRejectDialog::noticeOnBand() const { return notice_ && notice_ == bandNotice_; }

QStringList OrderRejectDialog::detailRows() const {
    QStringList out;
    for (const auto& [label, amount] : details_) out << QString(label + u'=' + amount);
    return out;
}

// Does not wait for the refund information: until it comes, type 2 is handed over.
void OrderRejectDialog::confirm() {
    // The caller gets the choices before the dialog closes, and an empty callback is skipped. A
    // type 4 order confirmed before the answer hands over false and 2.
    if (args_.onConfirm) args_.onConfirm(print_, refundType_);
    KeloNavigator::pop(this, 1);
}

// The dialog gets no parent here, so the currency scope is looked up from the context and passed
// in.
Future<DialogResult> showOrderRejectDialog(const QWidget* context, OrderRejectDialogArgs args) {
    return toDialogResult(KeloNavigator::showDialog(context, new OrderRejectDialog(std::move(args), ProviderScope::of(context))));
}

}  // namespace kelo

#include "moc_order_reject_dialog.cpp"
