/*
 * Charges a bill to a person's credit through up to four dialogs: search, select, confirm and, if
 * the person has one set, the pay password. Search, select and confirm hand their result to a done
 * callback just before they pop, and onAccountShow() turns that into a future that is empty when
 * the dialog closed without a result. runOnAccountPayment() chains them, writes person, amount and
 * remark into the request, and re-prices. Leaving any step without a result ends the chain with
 * false and the request untouched.
 */
#include "pages/settlement/widgets/on_account_dialogs.h"

#include "i18n/label_text.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/settlement/flow/settlement_amounts.h"
#include "pages/settlement/widgets/pay_password_dialog.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

namespace {

constexpr int kOnAccountWidth = 520;
// 520 - 40 gives cards of 480; the cut line in a card takes off another 32 for its margins of 16
// on both sides, which leaves 448.
constexpr int kOnAccountCard = kOnAccountWidth - 40;
const QColor kOnAccountTint{0xF6, 0xF7, 0xFF};
const QColor kOnAccountSelectedTint{0xEE, 0xF0, 0xFE};

QLabel* onAccountPlain(const QString& text, qreal size, int weight, const QColor& color) {
    QLabel* label = keloLabel(text, size, weight, color, nullptr);
    label->setTextFormat(Qt::PlainText);  // names and remarks are the store's own texts
    label->setWordWrap(true);
    return label;
}

// The body of a dialog: the header, a dragged list of `content` and the footer.
QVBoxLayout* onAccountFrame(KeloDialogLayout* dialog, const QString& title, QWidget* content, KeloDialogFooter* footer) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = title, .padding = QMargins(0, 0, 0, 0)}));
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content take the width of the scroll area, so long names and remarks wrap instead
    // of running out sideways.
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    keloTouchScroll(scroll);
    // The list takes the spare height, so it scrolls while header and footer stay in view.
    column->addWidget(scroll, 1);
    column->addWidget(footer);
    dialog->setChild(body);
    return column;
}

}  // namespace

// --- Person card -------------------------------------------------------------

OnAccountPersonItem::OnAccountPersonItem(const OnAccountPerson& person, qint64 selectedId, QWidget* parent)
    : KeloTapArea(parent), person_(person), selected_(person.id == selectedId) {
    const auto& tr = t().settlement.onAccountDialog;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);
    column->addWidget(onAccountPlain(person_.name, 16, 600, KeloColor::text));
    column->addWidget(onAccountPlain(tr.mobile(person_.mobile), 14, 400, KeloColor::text));
    column->addWidget(onAccountPlain(labelled(tr.remarkPrefix, person_.remark), 14, 400, KeloColor::secondaryText));
    column->addWidget(new KeloCutLine({.width = kOnAccountCard - 32, .margin = QMargins(0, 4, 0, 4)}));
    auto* amounts = new QHBoxLayout;
    // The parent is asked, not this card, which is still being built; both dialogs that make cards
    // pass themselves as parent.
    ProviderScope* scope = ProviderScope::of(parent);
    for (const auto& [label, value] : {std::pair{tr.surplusAmount, person_.surplusAmount}, std::pair{tr.storeAmount, person_.usedAmount}}) {
        auto* cell = new QVBoxLayout;
        cell->setSpacing(2);
        cell->addWidget(keloLabel(label, 12, 400, KeloColor::secondaryText, nullptr));
        cell->addWidget(keloLabel(CurrencyFormat::formatByRef(scope, Number(value)), 16, 600, KeloColor::text, nullptr));
        amounts->addLayout(cell, 1);
    }
    column->addLayout(amounts);
}

void OnAccountPersonItem::setSelectedId(qint64 selectedId) {
    const bool selected = person_.id == selectedId;
    // The select dialog tells all its cards about a tap; those whose state stays the same skip the
    // repaint.
    if (selected == selected_) return;
    selected_ = selected;
    update();
}

QColor OnAccountPersonItem::borderColor() const { return selected_ ? KeloColor::accent : KeloColor::fieldBorder; }

QColor OnAccountPersonItem::fillColor() const {
    // Comes before the selection, so a person without credit looks disabled in either state.
    if (person_.surplusAmount == 0) return KeloColor::disabledFill;
    return selected_ ? kOnAccountSelectedTint : kOnAccountTint;
}

void OnAccountPersonItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(borderColor(), 1));
    p.setBrush(fillColor());
    // A pen 1 wide is drawn centred on its path. Moving the path in by half a pixel keeps the
    // whole border inside the widget: a width of 480 is drawn from 0.5 to 479.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

// --- Search ------------------------------------------------------------------

OnAccountSearchDialog::OnAccountSearchDialog(QWidget* parent) : KeloDialogLayout(kOnAccountWidth, 220, nullptr, parent) {
    const auto& tr = t().settlement.onAccountDialog;
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 12, 0, 12);
    row->setSpacing(12);
    row->addWidget(keloLabel(tr.person, 14, 400, KeloColor::text, nullptr));
    input_ = new KeloFormInput({.size = {360, 40}, .placeholder = tr.searchPlaceholder});
    row->addWidget(input_, 1);
    // keywords_ follows the typing, so Enter and the Search button look for the same text.
    connect(input_, &KeloFormInput::changed, this, [this](const QString& text) { keywords_ = text; });
    connect(input_, &KeloFormInput::submitted, this, [this](const QString&) { personListGet(); });
    footer_ = new KeloDialogFooter({.onConfirm = [this] { personListGet(); }, .confirmText = tr.search});
    onAccountFrame(this, tr.searchTitle, content, footer_);
}

void OnAccountSearchDialog::personListGet() {
    if (keywords_.isEmpty()) return;
    SettlementApi().onAccountPersonListGet(keywords_).then(this, [this](const auto& r) {
        const auto* a = r.taken();
        if (!a) return;  // the HTTP client has told the cashier
        // An answer without data counts as an empty list and leads to the not-found alert.
        const QList<OnAccountPerson> list = a->data ? a->data->list : QList<OnAccountPerson>{};
        if (!list.isEmpty()) {
            // The result is handed over before the pop, because onAccountShow() reads it once the
            // dialog has closed.
            if (done) done(list);
            KeloNavigator::pop(this, 1);
            return;
        }
        showKeloAlert(this, {.titleKey = {QStringLiteral("settlement.onAccountDialog.notFoundTitle")},
                             .contentKey = {QStringLiteral("settlement.onAccountDialog.notFoundContent")},
                             .confirmKey = {QStringLiteral("settlement.onAccountDialog.searchAgain")}})
            .then(this, [this](DialogResult answer) {
                if (answer == 0) KeloNavigator::pop(this);  // Cancel leaves the search too
            });
    });
}

// --- Select ------------------------------------------------------------------

OnAccountSelectDialog::OnAccountSelectDialog(QList<OnAccountPerson> persons, QWidget* parent)
    : KeloDialogLayout(kOnAccountWidth, 560, nullptr, parent), persons_(std::move(persons)) {
    // Splits the persons by credit left: 50 can be chosen, 0 is listed under its own title, and an
    // overdrawn -10 goes in neither list and gets no card.
    for (const OnAccountPerson& p : persons_) {
        if (p.surplusAmount > 0) available_ << p;
        else if (p.surplusAmount == 0) zeroQuota_ << p;
    }
    auto* content = new QWidget;
    list_ = new QVBoxLayout(content);
    list_->setContentsMargins(0, 0, 0, 12);
    list_->setSpacing(12);
    footer_ = new KeloDialogFooter({.onConfirm = [this] { confirm(); }});
    onAccountFrame(this, t().settlement.onAccountDialog.selectTitle, content, footer_);
    // Needs list_ and the two lists above, so it runs last.
    build();
}

void OnAccountSelectDialog::build() {
    // The persons stay as the search found them: the cards are made once and
    // a tap only sets which one is drawn chosen.
    auto add = [this](const OnAccountPerson& p) {
        auto* card = new OnAccountPersonItem(p, selectedId_, this);
        // The person is captured by value, since the loop's reference is gone by the time of a
        // tap.
        connect(card, &KeloTapArea::tapped, this, [this, p] { tapped(p); });
        list_->addWidget(card);
        cards_ << card;
    };
    for (const OnAccountPerson& p : available_) add(p);
    if (!zeroQuota_.isEmpty()) {
        zeroTitle_ = keloLabel(t().settlement.onAccountDialog.zeroQuotaTitle, 14, 400, KeloColor::secondaryText, nullptr);
        list_->addWidget(zeroTitle_);
        for (const OnAccountPerson& p : zeroQuota_) add(p);
    }
    // Takes up the height left over, so that a few cards stay at the top and are not pulled apart.
    list_->addStretch(1);
}

void OnAccountSelectDialog::tapped(const OnAccountPerson& person) {
    // The zero-credit cards still take taps, to tell the cashier why they cannot be chosen.
    if (person.surplusAmount == 0) {
        KeloNavigator::showToast(this, t().settlement.onAccountDialog.noQuota);
        return;
    }
    // A second tap on the chosen card takes the choice back: with 7 chosen, tapping 7 gives -1 and
    // tapping 9 gives 9.
    selectedId_ = selectedId_ == person.id ? -1 : person.id;
    for (OnAccountPersonItem* card : std::as_const(cards_)) card->setSelectedId(selectedId_);
}

void OnAccountSelectDialog::confirm() {
    // -1 means nobody is chosen, so a real id must not be negative.
    if (selectedId_ < 0) {
        KeloNavigator::showToast(this, t().settlement.onAccountDialog.selectPerson);
        return;
    }
    for (const OnAccountPerson& p : persons_)
        if (p.id == selectedId_) {
            if (done) done(p);
            KeloNavigator::pop(this, 1);
            return;
        }
}

// --- Confirm -----------------------------------------------------------------

OnAccountConfirmDialog::OnAccountConfirmDialog(OnAccountPerson person, double remainPayPrice, std::optional<double> price,
                                               QWidget* parent)
    : KeloDialogLayout(kOnAccountWidth, 560, nullptr, parent), person_(std::move(person)) {
    // Nothing to charge when the credit is used up or overdrawn.
    price_ = onAccountCharge(price.value_or(remainPayPrice), person_.surplusAmount);
    const auto& tr = t().settlement.onAccountDialog;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(12);
    // The card is for show here: -1 leaves it drawn as not chosen, and its taps are not connected.
    column->addWidget(new OnAccountPersonItem(person_, -1, this));
    auto* amountBox = new QWidget;
    amountBox->setObjectName(QStringLiteral("onAccountAmount"));
    amountBox->setAttribute(Qt::WA_StyledBackground);
    amountBox->setStyleSheet(QStringLiteral("#onAccountAmount { background: #F7F8FA; border-radius: 4px; }"));
    auto* amountRow = new QHBoxLayout(amountBox);
    amountRow->setContentsMargins(16, 12, 16, 12);
    amountRow->addWidget(keloLabel(tr.amount, 14, 400, KeloColor::text, nullptr));
    amountRow->addStretch(1);
    amount_ = keloLabel(QString(), 20, 600, KeloColor::text, nullptr);
    amountRow->addWidget(amount_);
    column->addWidget(amountBox);
    column->addWidget(keloLabel(tr.remark, 14, 400, KeloColor::text, nullptr));
    auto* remarkBox = new QWidget;
    remarkBox->setObjectName(QStringLiteral("onAccountRemark"));
    remarkBox->setAttribute(Qt::WA_StyledBackground);
    remarkBox->setStyleSheet(QStringLiteral("#onAccountRemark { border: 1px solid #E5E6EB; border-radius: 4px; }"));
    auto* remarkLayout = new QVBoxLayout(remarkBox);
    remarkLayout->setContentsMargins(8, 4, 8, 4);
    remark_ = new KeloTextField({.decoration = {.hintText = tr.remarkHint}, .maxLines = 3});
    remark_->setFixedHeight(76);
    remarkLayout->addWidget(remark_);
    column->addWidget(remarkBox);
    footer_ = new KeloDialogFooter({.onConfirm = [this] { confirm(); }});
    onAccountFrame(this, tr.confirmTitle, content, footer_);
    // No charge is shown as 0, although price_ stays empty; confirm() goes by price_ and not by
    // this text.
    amount_->setText(CurrencyFormat::symbolByRef(ProviderScope::of(this)) +
                     (price_ ? Decimal::dropZero(Number(*price_)) : QStringLiteral("0")));
}

QString OnAccountConfirmDialog::amountText() const { return amount_->text(); }

void OnAccountConfirmDialog::confirm() {
    // This check lets finish() below read *price_ without testing it again.
    if (!price_) {
        KeloNavigator::showToast(this, t().settlement.onAccountDialog.noQuota);
        return;
    }
    // Both ways out share this, so the remark is read at the end, after any password has been
    // accepted.
    auto finish = [this] {
        if (done) done({.price = *price_, .remark = remark_->text()});
        KeloNavigator::pop(this, 1);
    };
    if (person_.openPayPassword != 1) {
        finish();
        return;
    }
    toDialogResult(KeloNavigator::showDialog(this, new OnAccountPasswordDialog(person_.id)))
        .then(this, [finish](DialogResult r) {
            // The password dialog only answers yes or no; the charge itself is handed over here.
            if (r == 1) finish();  // Cancel keeps the confirm dialog
        });
}

// The check captures the parameter and not personId_, because the base that stores it is built
// before this class's members.
OnAccountPasswordDialog::OnAccountPasswordDialog(qint64 personId, QWidget* parent)
    : BalancePayPasswordDialog({.title = t().settlement.onAccountDialog.passwordTitle,
                                .verify = [personId](const QString& password) {
                                    return SettlementApi().personVerifyPassword(password, personId);
                                }},
                               parent),
      personId_(personId) {}

// --- Opening and the chain ----------------------------------------------------

namespace {

template <typename T, typename D>
Future<std::optional<T>> onAccountShow(const QWidget* context, D* dialog) {
    // Shared by the done callback and the mapped future, so the value outlives the dialog that set
    // it.
    auto result = std::make_shared<std::optional<T>>();
    dialog->done = [result](const T& value) { *result = value; };
    // Closing by Cancel never calls done, so the result is still empty and the caller gets no
    // value.
    return KeloNavigator::showDialog(context, dialog).map([result](const QVariant&) { return *result; });
}

}  // namespace

Future<std::optional<QList<OnAccountPerson>>> showOnAccountSearchDialog(const QWidget* context) {
    return onAccountShow<QList<OnAccountPerson>>(context, new OnAccountSearchDialog);
}

Future<std::optional<OnAccountPerson>> showOnAccountSelectDialog(const QWidget* context, QList<OnAccountPerson> persons) {
    return onAccountShow<OnAccountPerson>(context, new OnAccountSelectDialog(std::move(persons)));
}

Future<std::optional<OnAccountCharge>> showOnAccountConfirmDialog(const QWidget* context, OnAccountPerson person,
                                                                  double remainPayPrice, std::optional<double> price) {
    return onAccountShow<OnAccountCharge>(context, new OnAccountConfirmDialog(std::move(person), remainPayPrice, price));
}

// Runs the whole chain and gives one answer. True means that the charge is in the request and the
// re-pricing has been asked for, not that it has finished.
Future<bool> runOnAccountPayment(const QWidget* context, CheckoutNotifiers checkout) {
    Promise<bool> out;
    // The screen can go away while a dialog is open or a request is running; it is looked at again
    // before the next dialog opens, and the chain then ends with false.
    QPointer<const QWidget> where(context);
    // The last step, shared by the direct way and the select dialog. The promise is captured by
    // copy, and its copies resolve the one future returned below.
    auto charge = [out, where, checkout](const OnAccountPerson& person) {
        if (!where) return out.resolve(false);
        (void)showOnAccountConfirmDialog(where, person, checkout.remainPayPrice())
            .map([out, checkout, person](const std::optional<OnAccountCharge>& c) {
                // The comma makes the lambda return an int like its other branch, since resolve()
                // gives nothing that map() could carry on.
                if (!c || !checkout.request) return out.resolve(false), 0;
                OrderConfirmReq& req = checkout.request->state();
                // All three fields are set before orderConfirm(), so the re-pricing sees the
                // complete charge.
                req.onAccountPersonId = person.id;
                req.onAccountPrice = c->price;
                req.onAccountRemark = c->remark;
                if (checkout.confirm) checkout.confirm->orderConfirm();
                out.resolve(true);
                return 0;
            });
    };
    (void)showOnAccountSearchDialog(context).map([out, where, charge](const std::optional<QList<OnAccountPerson>>& found) {
        if (!found || found->isEmpty() || !where) return out.resolve(false), 0;
        // A single person with credit goes straight to the confirm dialog. Two matches need a
        // choice, and a single one at 0 is sent to the list too, where the card shows as having no
        // credit.
        if (found->size() > 1 || found->front().surplusAmount == 0) {
            (void)showOnAccountSelectDialog(where, *found).map([out, charge](const std::optional<OnAccountPerson>& p) {
                // Closing the list without a choice must still resolve the promise, or the caller
                // would wait for ever.
                if (!p) return out.resolve(false), 0;
                charge(*p);
                return 0;
            });
            return 0;
        }
        charge(found->front());
        return 0;
    });
    // Returned while the search dialog is still open; the lambdas above resolve it later.
    return out.future();
}

}  // namespace kelo

#include "moc_on_account_dialogs.cpp"
