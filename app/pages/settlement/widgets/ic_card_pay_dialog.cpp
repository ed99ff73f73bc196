/*
 * Finds a prepaid card by its number and lets the cashier pay with it. Typed text, the code
 * scanner and the Wi-Fi reader all end in icCardSearch(), whose answer replaces hasCard_ and card_
 * and then redraws the panel and the footer from them. The amounts are worked out on demand from
 * card_, the arguments and the request, so they follow a change in any of these. Confirm either
 * hands card and amount to the callback, or writes them into the request before it re-prices and
 * perhaps starts the payment.
 */
#include "pages/settlement/widgets/ic_card_pay_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "provider/provider_scope.h"
#include "utils/clock.h"
#include "utils/format/currency_format.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_code_scanner.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_theme.h"

#include <QDateTime>
#include <QTextDocumentFragment>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

namespace {

constexpr int kIcEnterDelayMs = 200;  // a keyboard reader's last characters land first
const QColor kIcActive{0x00, 0xA8, 0x70};

// Stands in until a search is answered: rebuildBody() draws no panel while cardId is -1.
IcCardInfo icPlaceholderCard() {
    return {.cardId = -1, .denom = 0, .availableDenom = 0, .permanent = 0, .status = -1};
}

// Out of its period now: before its first day or after its last.
bool icOutOfPeriod(const IcCardInfo& card) {
    // A permanent card, or one without a first day, has no period to be out of. Otherwise both end
    // days count in full: 2024-05-01 to 2024-05-31 runs from 00:00:00 on the first to 23:59:59 on
    // the last.
    if (card.startDate.isEmpty() || card.permanent == 1) return false;
    const QDateTime start = QDateTime::fromString(card.startDate + u" 00:00:00", QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QDateTime end = QDateTime::fromString(card.endDate + u" 23:59:59", QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QDateTime now = kelo::Clock::now();
    // A period that does not read as dates is left to the back-end.
    if (!start.isValid() || !end.isValid()) return false;
    return now < start || now > end;
}

QWidget* icTinted(QWidget* child, const QString& name) {
    auto* box = new QWidget;
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one box, so the background and the rounding do not spread to the
    // widgets inside it.
    box->setStyleSheet(u'#' + name + QStringLiteral(" { background: #F7F8FA; border-radius: 8px; }"));
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(16, 12, 16, 12);
    l->addWidget(child);
    return box;
}

}  // namespace

IcCardPayDialog::IcCardPayDialog(CheckoutNotifiers checkout, IcCardPayDialogArgs args, QWidget* parent)
    : KeloDialogLayout(dialogWidth, dialogHeight, nullptr, parent),
      checkout_(std::move(checkout)),
      args_(std::move(args)),
      card_(icPlaceholderCard()) {
    amountToPay_ = args_.price.value_or(checkout_.remainPayPrice());
    const auto& tr = t().settlement.icCardDialog;
    auto* root = new QWidget;
    column_ = new QVBoxLayout(root);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(12);
    column_->addWidget(new KeloDialogHeader({.title = tr.title, .padding = QMargins(0, 0, 0, 0), .hideClose = true}));

    if (args_.keyboardInputType == 1) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        clear_ = new KeloGlyphButton(KeloIcon::closeCircle, 16, KeloColor::placeholder);
        clear_->setFixedSize(24, 24);  // the row of the input would squeeze it away
        input_ = new KeloFormInput({.size = {360, 44},
                                    .placeholder = tr.searchPlaceholder,
                                    .keyboardType = KeloInputType::text,
                                    .autofocus = true,
                                    .suffix = clear_});
        connect(input_, &KeloFormInput::changed, this, [this](const QString& text) { setUid(text); });
        connect(input_, &KeloFormInput::submitted, this, [this](const QString&) {
            // uid_ is read when the timer fires, not when Enter arrives, so characters landing
            // during the delay are searched too. With this as context the call is dropped if the
            // dialog is destroyed first.
            QTimer::singleShot(kIcEnterDelayMs, this, [this] { icCardSearch(uid_); });
        });
        connect(clear_, &KeloTapArea::tapped, this, [this] {
            input_->field()->controller()->setText(QString());
            setUid(QString());
        });
        row->addWidget(input_, 1);
        search_ = new KeloButton({.type = KeloButtonType::primary, .text = tr.search, .size = {100, 44}});
        connect(search_, &KeloButton::tapped, this, [this] { icCardSearch(uid_); });
        row->addWidget(search_);
        column_->addLayout(row);
    } else {
        auto* hint = keloLabel(tr.scanHint, 14, 400, KeloColor::message, nullptr);
        hint->setAlignment(Qt::AlignCenter);
        column_->addWidget(icTinted(hint, QStringLiteral("icCardScanHint")));
        scanner_ = new KeloCodeScanner({.onScan = [this](const QString& code) { icCardSearch(code.trimmed()); },
                                        .minFastKeys = 3});
        scanner_->setObjectName(QStringLiteral("ic_card_scan"));
        // Takes no room on screen: the scanner is here for its onScan callback, and the hint above
        // is what the cashier sees.
        scanner_->setFixedSize(0, 0);
        column_->addWidget(scanner_);
    }
    body_ = new QVBoxLayout;
    column_->addLayout(body_);
    column_->addStretch(1);
    setChild(root);
    setUid(QString());
    rebuildBody();
    // The first call appends the footer to column_, so it must come after the stretch for the
    // footer to sit at the bottom.
    rebuildFooter();
    // Registered last, when the widgets that onReaderUid() touches exist.
    if (checkout_.icCardReader)
        checkout_.icCardReader->setHandler(this, [this](const QString& uid) { onReaderUid(uid); });
}

IcCardPayDialog::~IcCardPayDialog() {
    // The handler captures this, so it must not outlive the dialog.
    if (checkout_.icCardReader) checkout_.icCardReader->clearHandler(this);
}

void IcCardPayDialog::setUid(const QString& uid) {
    uid_ = uid;
    // clear_ and search_ exist only when numbers may be typed, hence the null checks.
    if (clear_) clear_->setVisible(!uid_.isEmpty());
    if (search_) {
        KeloButtonSpec spec = search_->spec();
        // Only the colour changes: the button can still be tapped with no number, and
        // icCardSearch() then returns at once.
        spec.fillColor = uid_.isEmpty() ? KeloColor::primaryDisabledFill : KeloColor::accent;
        search_->setSpec(spec);
    }
}

double IcCardPayDialog::usedPrice() const {
    // An amount given by the caller wins over the request's, even when it is 0.
    if (args_.usedPrice) return *args_.usedPrice;
    return checkout_.request ? checkout_.request->state().iccardPrice.value_or(0) : 0;
}

double IcCardPayDialog::availableNow() const {
    // What this bill already takes from the card counts as available again, up to the card's
    // denom. With 30 available, 20 used and a denom of 40, the sum of 50 is cut to 40.
    const double sum = addMoney(card_.availableDenom, usedPrice());
    return sum > card_.denom ? card_.denom : sum;
}

bool IcCardPayDialog::coversAll() const {
    // With a callback, having more than enough counts as covering. In settlement the card's
    // availableDenom must equal the amount sent with the search: 40 of 40 settles, 25 of 40 does
    // not. confirm() repeats the settlement test before it starts the payment, so the two must
    // change together.
    return args_.onConfirm ? availableNow() >= amountToPay_ : card_.availableDenom == amountToPay_;
}

void IcCardPayDialog::onReaderUid(const QString& uid) {
    // An empty uid empties the number but starts no search, so the card found before stays on
    // show.
    setUid(uid);
    icCardSearch(uid_);
    if (input_) {
        input_->field()->controller()->setText(uid_);
        input_->field()->clearFocus();
    }
}

void IcCardPayDialog::icCardSearch(const QString& cardNo) {
    if (cardNo.isEmpty()) return;
    SettlementApi().icCardInfoSearch(cardNo, amountToPay_).then(this, [this](const auto& r) {
        const auto* a = r.taken();
        if (!a || !a->data) return;  // the HTTP client has told the cashier
        // Both are set before the redraws, which read them together. A failed request returns
        // above and leaves the previous card in place.
        hasCard_ = a->data->hasCard;
        card_ = a->data->cardData;
        rebuildBody();
        rebuildFooter();
    });
}

void IcCardPayDialog::rebuildBody() {
    // A reader sends the card on the reader again and again: a panel that
    // would show the same card stays as it is.
    QByteArray key = QByteArray::number(hasCard_) + '|' + json::toText(card_) + '|' +
                     QByteArray::number(availableNow()) + '|' + QByteArray::number(icOutOfPeriod(card_)) + '|' +
                     t().settlement.icCardDialog.title.toUtf8();
    // The key also holds figures that change without a new card: availableNow() follows the
    // request and the period follows the clock. The title stands for the language. Without a panel
    // there is nothing to keep, so the build goes on.
    if (panel_ && key == panelKey_) return;
    panelKey_ = std::move(key);
    if (panel_) panel_->deleteLater();
    panel_ = nullptr;
    // These labels belong to the old panel, which is about to be deleted, so the pointers must go
    // with it.
    lines_.clear();
    tag_ = nullptr;
    if (card_.cardId == -1) return;
    const auto& tr = t().settlement.icCardDialog;
    if (!hasCard_) {
        auto* notFound = keloLabel(tr.notFound, 14, 400, KeloColor::danger, nullptr);
        panel_ = notFound;
        lines_ << notFound;
        body_->addWidget(notFound);
        return;
    }
    // Looked up from the dialog, because the new content has no parent yet.
    ProviderScope* scope = ProviderScope::of(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    auto* no = keloLabel(tr.cardNo(card_.cardNo), 16, 600, KeloColor::text, nullptr);
    no->setTextFormat(Qt::PlainText);
    top->addWidget(no, 1);
    tag_ = keloLabel(card_.status == 1 ? tr.enabled : tr.disabled, 12, 400, KeloColor::white, nullptr);
    tag_->setObjectName(QStringLiteral("icCardTag"));
    tag_->setAttribute(Qt::WA_StyledBackground);
    tag_->setStyleSheet(QStringLiteral("#icCardTag { background: %1; border-radius: 4px; padding: 2px 8px; }")
                            .arg((card_.status == 1 ? kIcActive : KeloColor::danger).name()));
    top->addWidget(tag_, 0, Qt::AlignTop);
    column->addLayout(top);
    lines_ << no;
    // Adds a line to the panel and to lines_, from which panelLines() reads the text back.
    auto add = [&](const QString& text, const QColor& color = KeloColor::text) {
        auto* l = keloLabel(text, 14, 400, color, nullptr);
        l->setWordWrap(true);
        column->addWidget(l);
        lines_ << l;
        return l;
    };
    add(tr.availableAmount(CurrencyFormat::formatByRef(scope, Number(card_.denom))));
    add(tr.availableNow(CurrencyFormat::formatByRef(scope, Number(availableNow()))));
    const QString period = card_.permanent == 1 ? tr.unlimited : tr.periodRange(card_.startDate, card_.endDate);
    QLabel* periodLine = add(tr.validPeriod(period));
    if (icOutOfPeriod(card_)) {
        periodLine->setTextFormat(Qt::RichText);
        // The line turns into HTML to colour the note, so both texts are escaped: a "<" in a
        // translation or a date must not be read as markup.
        periodLine->setText(tr.validPeriod(period).toHtmlEscaped() + QStringLiteral("<span style=\"color:#E34D59\">") +
                            tr.onlyValidPeriod.toHtmlEscaped() + QStringLiteral("</span>"));
    }
    panel_ = icTinted(content, QStringLiteral("icCardPanel"));
    body_->addWidget(panel_);
}

void IcCardPayDialog::rebuildFooter() {
    // The period plays no part here: a card out of it gets the red note, while the status decides
    // whether Confirm is shown.
    const bool canPay = hasCard_ && card_.status == 1;
    const QString confirmText = coversAll() ? t().settlement.icCardDialog.settle : QString();
    // Made once and set on every answer: a card read again while the
    // cashier holds Confirm leaves the button under the finger.
    if (!footer_) {
        footer_ = new KeloDialogFooter({.onConfirm = [this] { confirm(); }});
        column_->addWidget(footer_);
    }
    footer_->setTexts({}, confirmText);
    footer_->setConfirmHidden(!canPay);
}

QStringList IcCardPayDialog::panelLines() const {
    QStringList out;
    if (!hasCard_) return out;
    // The period line may hold HTML; it is turned back into the text the cashier sees.
    for (QLabel* l : lines_) out << (l->textFormat() == Qt::RichText ? QTextDocumentFragment::fromHtml(l->text()).toPlainText() : l->text());
    return out;
}

QString IcCardPayDialog::tagText() const { return tag_ ? tag_->text() : QString(); }
QString IcCardPayDialog::notFoundText() const { return !hasCard_ && !lines_.isEmpty() ? lines_.front()->text() : QString(); }

void IcCardPayDialog::confirm() {
    // Card and amount are copied before the dialog is popped, so the callback gets the values that
    // were confirmed.
    const qint64 cardId = card_.cardId;
    const double amount = availableNow();
    if (args_.onConfirm) {
        // A copy of the callback, so that calling it after the pop does not depend on the dialog's
        // members.
        auto done = args_.onConfirm;
        KeloNavigator::pop(this);
        done(cardId, amount);
        return;
    }
    if (checkout_.request) {
        // Written before orderConfirm(), so the re-pricing finds the card in the request.
        OrderConfirmReq& req = checkout_.request->state();
        req.iccardId = cardId;
        req.iccardPrice = amount;
    }
    if (checkout_.confirm) checkout_.confirm->orderConfirm();
    // The payment runs on after the dialog has closed.
    if (card_.availableDenom == amountToPay_ && checkout_.submit) checkout_.submit->startOrderPay();
    KeloNavigator::pop(this);
}

Future<QVariant> showIcCardPayDialog(const QWidget* context, CheckoutNotifiers checkout, IcCardPayDialogArgs args) {
    return KeloNavigator::showDialog(context, new IcCardPayDialog(std::move(checkout), std::move(args)),
                                     {.barrierDismissible = true});
}

}  // namespace kelo

#include "moc_ic_card_pay_dialog.cpp"
