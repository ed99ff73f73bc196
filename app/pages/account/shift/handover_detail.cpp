/*
 * Lets a cashier check a shift's takings, correct two cash amounts and hand the shift over. The
 * figures come from one notifier and the corrections live in a separate request object; refresh()
 * combines both into labels and sections that build() makes once. A correction runs as a chain:
 * the keypad dialog gives an amount, an amount other than the expected one opens the note dialog,
 * and the request is written only when the note is confirmed. The confirmation dialog works on
 * that same request, so it hands over whatever the corrections left there.
 */
#include "pages/account/shift/handover_detail.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/account/api/handover_session.h"
#include "pages/account/api/handover_state.h"
#include "pages/account/shift/handover_amount_sections.h"
#include "pages/account/shift/handover_page_frame.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_text_input_layout.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QtMath>
#include <QVBoxLayout>

namespace kelo {

namespace {

constexpr QSize kDetailFooterButton{134, 44};
constexpr QSize kDetailAmountBox{216, 40};

// Opening cash plus cash in, to the cent.
double detailCashOut(double pettyCash, double cashPrice) {
    // Adding through Decimal matters because the result is compared with a typed amount by ==.
    // Plain doubles make 0.1 + 0.2 into 0.30000000000000004, which would not equal a typed 0.3 and
    // would ask for a note without cause. The plain sum is used only when the decimal addition
    // yields no value.
    const Result<double> sum = Decimal::getNum(DecimalMethod::add, Number(pettyCash), Number(cashPrice));
    return sum ? *sum : pettyCash + cashPrice;
}

QLabel* detailText(const QString& text, qreal size, int weight, const QColor& color, QWidget* parent) {
    return keloLabel(text, size, weight, color, parent);
}

// The framed amount that opens its correction.
class DetailAmountBox : public KeloTapArea {
public:
    // Takes over a label that already exists instead of making one, so the pointer the page keeps
    // in cardAmounts_ stays valid and refresh() goes on writing the amount through it.
    DetailAmountBox(QLabel* amount, QWidget* parent) : KeloTapArea(parent) {
        setFixedSize(kDetailAmountBox);
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(12, 0, 12, 0);
        amount->setParent(this);
        // The label covers most of the box. Without this attribute it would be the target of a
        // press on the digits, instead of the tap area beneath it.
        amount->setAttribute(Qt::WA_TransparentForMouseEvents);
        h->addWidget(amount, 1);
        h->addWidget(new KeloIconView(KeloIcon::edit, 16, KeloColor::accent, this));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(KeloColor::controlBorder, 1));
        p.setBrush(KeloColor::white);
        // A pen of width 1 is centred on its path, so the half-pixel inset puts the frame on whole
        // pixels: in a box 216 wide the path runs from 0.5 to 215.5 and the strokes fill 0 to 1
        // and 215 to 216. Without it the outer half of the line would be clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
};

}  // namespace

// ---- amount dialog

PettyCashDialog::PettyCashDialog(const QString& title, double amount, QWidget* parent)
    : KeypadDialogLayout({.title = title, .height = 500,
                          // Confirm gives the amount; Cancel and a tap outside give nothing.
                          .onConfirm = [this] { KeloNavigator::pop(this, amount_->amount()); }},
                         parent) {
    // Set only after the base class is constructed. The confirm handler given to the base reads
    // amount_ through this when it runs, not when it is created, so it finds the field made here.
    amount_ = new KeypadAmountField({.initial = amount});
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 12);
    // As wide as the keypad below it: the content area of the 494-wide dialog
    // has no room for more, and a wider row lost its frame and the last digit.
    v->addWidget(new TextInputLayout({.label = title, .width = KeypadDialogLayout::keypadSize.width()}, amount_, content));
    setContent(content);
    connect(this, &KeypadDialogLayout::key, amount_, &KeypadAmountField::applyKey);
    keepFocusOn(amount_->field()->editor());
}

Future<std::optional<double>> showPettyCashDialog(const QWidget* context, const QString& title, double amount) {
    auto* dialog = new PettyCashDialog(title, amount);
    return KeloNavigator::showDialog(context, dialog, {.barrierDismissible = true})
        .map([](const QVariant& r) -> std::optional<double> {
            // Closing without Confirm leaves no double in the result and becomes nullopt. An
            // entered 0 is still a double, so it comes back as a real amount and callers must test
            // the optional, not the number.
            if (!r.isValid() || r.typeId() != QMetaType::Double) return std::nullopt;
            return r.toDouble();
        });
}

// ---- note dialog

HandoverPriceRemarkDialog::HandoverPriceRemarkDialog(const QString& title, const QString& remark,
                                                     std::function<void(const QString&)> onConfirm, QWidget* parent)
    : KeloDialogLayout(600, 222, nullptr, parent), remark_(remark), onConfirm_(std::move(onConfirm)) {
    const auto& tr = t().account.handover.common;
    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(new KeloDialogHeader({.title = tr.remarkTitle(title), .padding = QMargins()}, column));
    auto* box = new QWidget(column);
    box->setFixedSize(552, 90);
    box->setObjectName(QStringLiteral("remarkBox"));
    // The rule is tied to the object name because a Qt style sheet also applies to child widgets.
    // A bare border rule would frame the text field and the counter as well.
    box->setStyleSheet(QStringLiteral("#remarkBox { border: 1px solid %1; border-radius: 4px; }").arg(KeloColor::fieldBorder.name()));
    auto* bv = new QVBoxLayout(box);
    bv->setContentsMargins(8, 4, 8, 4);
    bv->setSpacing(0);
    field_ = new KeloTextField({.decoration = {.hintText = tr.remarkPlaceholder(title)},
                                .keyboardType = KeloInputType::multiline,
                                .maxLines = 3,
                                .maxLength = maxLength},
                               box);
    // Cuts an existing note to the limit before it is shown: a note of 230 characters enters the
    // field as its first 200, and confirming without an edit passes on that shortened text.
    field_->controller()->setText(remark.left(maxLength));
    bv->addWidget(field_, 1);
    counter_ = detailText(QString(), 12, 400, KeloColor::secondaryText, box);
    bv->addWidget(counter_, 0, Qt::AlignRight);
    v->addWidget(box);
    // Keeps remark_ equal to the text in the field, so Confirm and the counter read the same
    // value.
    auto update = [this] {
        remark_ = field_->controller()->text();
        counter_->setText(counterText());
    };
    connect(field_->controller(), &KeloTextController::textChanged, this, update);
    // The text was set before the signal was connected, so this call fills the counter and remark_
    // for the initial note.
    update();
    footer_ = new KeloDialogFooter({.onConfirm =
                                        [this] {
                                            // The callback comes before the pop. Callers refresh
                                            // the page when the dialog's future completes, and by
                                            // then the request must already hold the new amount
                                            // and note. Cancel pops without the callback, which
                                            // drops the correction.
                                            if (onConfirm_) onConfirm_(remark_);
                                            if (QWidget* f = field_->editor()) f->clearFocus();
                                            KeloNavigator::pop(this, 1);
                                        },
                                    .onCancel = [this] { KeloNavigator::pop(this); }},
                                   column);
    v->addWidget(footer_);
    setChild(column);
}

QString HandoverPriceRemarkDialog::counterText() const {
    // QString::size() counts UTF-16 units, so a character outside the basic plane, such as most
    // emoji, counts as two. An empty note shows 0/200.
    return QString::number(remark_.size()) + u'/' + QString::number(maxLength);
}

Future<DialogResult> showHandoverPriceRemarkDialog(const QWidget* context, const QString& title, const QString& remark,
                                                   std::function<void(const QString&)> onConfirm) {
    return toDialogResult(KeloNavigator::showDialog(
        context, new HandoverPriceRemarkDialog(title, remark, std::move(onConfirm)), {.barrierDismissible = true}));
}

// ---- confirmation

namespace {

// The message's width in the 412-wide alert with its side paddings.
constexpr int kConfirmContentWidth = 412 - 2 * 20;

AlertSpec detailConfirmSpec() {
    AlertSpec spec;
    spec.titleKey = {QStringLiteral("account.handover.common.confirmHandover")};
    // One line of message in the given height; a longer message (English)
    // makes the alert taller by its extra lines.
    const KeloParagraph probe(t().account.handover.common.confirmHandoverContent, KeloAlertCustom::contentFont(),
                              KeloAlertCustom::contentColor(), KeloAlertCustom::contentLineHeight);
    // Dividing the measured height by the line height gives the number of lines, rounded up so
    // that a fraction still gets a whole line. One line keeps the height at 190, three lines give
    // 190 plus two line heights, and the max() keeps an empty message from shrinking the alert.
    const int lines = qCeil(probe.heightForWidth(kConfirmContentWidth) / KeloAlertCustom::contentLineHeight);
    spec.height = 190 + std::max(0, lines - 1) * int(KeloAlertCustom::contentLineHeight);
    spec.confirmKey = {QStringLiteral("account.handover.common.confirmHandoverExit")};
    return spec;
}

}  // namespace

ConfirmHandoverDialog::ConfirmHandoverDialog(HandoverReqNew* request, QWidget* parent)
    : KeloAlertCustom(detailConfirmSpec(),
                      {.onConfirm =
                           [this] {
                               // The hand-over runs on; the dialog closes at once.
                               if (request_) request_->handover();
                               // Pops without waiting for an outcome of handover(), so the value 1
                               // says only that the cashier confirmed, not that the hand-over
                               // succeeded.
                               KeloNavigator::pop(this, 1);
                           }},
                      parent),
      request_(request) {
    const auto& tr = t().account.handover.common;
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    auto* text = new KeloParagraph(tr.confirmHandoverContent, KeloAlertCustom::contentFont(), KeloColor::secondaryText,
                                   KeloAlertCustom::contentLineHeight, content);
    v->addWidget(text);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    // Starts from the choice already held by the request, or ticked when there is no request.
    print_ = new KeloCheckbox({.checked = request ? request->state().isPrint : true}, content);
    connect(print_, &KeloCheckbox::changed, this, [this](bool on) {
        // The choice goes into the request at the moment of the tap, so handover() finds it there
        // when Confirm runs.
        if (request_) request_->request().isPrint = on;
        print_->setChecked(on);
    });
    row->addWidget(print_);
    row->addWidget(detailText(tr.printTicket, 14, 400, KeloColor::text, content));
    row->addStretch(1);
    v->addLayout(row);
    v->addStretch(1);
    setContentWidget(content);
}

// ---- page

HandoverDetail::HandoverDetail(const QVariant& routeArgument, QWidget* parent)
    : QWidget(parent), routeArgument_(routeArgument) {
    setObjectName(QStringLiteral("HandoverDetail"));
    ProviderScope* scope = ProviderScope::of(parent);
    // Must come before the reads below, so that the pointers kept by the page are those obtained
    // after the renewal.
    renewHandoverDetailState(*scope);
    detail_ = scope->read(handoverPreviewDetailProvider);
    request_ = scope->read(handoverReqNewProvider);
    session_ = scope->read(handoverSessionProvider);
    build();
    // Only the figures' notifier triggers a refresh by itself. Code that changes the request, as
    // both corrections do, has to call refresh() to show the change.
    connect(detail_, &Notifier::changed, this, &HandoverDetail::refresh);
    onLocaleChanged(this, [this](const Translations&) {
        retranslate();
        refresh();
    });
    // Fills the labels from the present state, so the page has its texts before the requested
    // figures arrive.
    refresh();
    // Right after the page is created, and only while it lives, the figures are asked for.
    QTimer::singleShot(0, this, [this] {
        bool ok = false;
        const qint64 id = routeArgument_.toLongLong(&ok);
        // A route argument that is not a number, including the default empty QVariant, leaves ok
        // false. Nothing is fetched then and the page keeps showing the state it has.
        if (ok && detail_) detail_->fetch(id);
    });
}

void HandoverDetail::build() {
    // Without the figures or the session no widget is made. refresh() then stops on the null
    // times_ and retranslate() on the null drawer_.
    if (!detail_ || !session_) return;
    const auto& tr = t().account.handover.common;
    frame_ = buildHandoverPageFrame(this, tr.detailTitle);
    const HandoverPageFrame& frame = frame_;
    QVBoxLayout* v = frame.body;
    QWidget* body = v->parentWidget();
    times_ = frame.times;
    type_ = frame.type;
    const PadCashStoreHandoverPreviewDetailResp& d = detail_->state();
    income_ = new HandoverIncomeOverview(d.cashierIncomePrice, d.nonCashierIncomePrice, body);
    v->addWidget(income_);

    // The three cash cards; the cash out is typed only in a blind hand-over.
    auto* cards = new QHBoxLayout;
    cards->setSpacing(12);
    // Read once, when the cards are made: a later change of the mode does not add or remove the
    // cash-out box.
    const bool blind = session_->store().handoverMode == 0;
    for (int i = 0; i < 3; ++i) {
        const HandoverCashCard card = makeHandoverCashCard(body);
        cardLabels_[i] = card.label;
        cardAmounts_[i] = card.amount;
        // Card 0 is the opening cash and can always be corrected, card 1 is the cash in and stays
        // plain text, and card 2 is the cash out, boxed only in a blind hand-over.
        if (i == 0 || (i == 2 && blind)) {
            // The label leaves the row before the box takes it into its own layout; the box then
            // takes its place, and the stretch keeps it at the start of the row.
            card.amountRow->removeWidget(card.amount);
            auto* box = new DetailAmountBox(card.amount, card.card);
            card.amountRow->addWidget(box);
            card.amountRow->addStretch(1);
            (i == 0 ? pettyBox_ : submitBox_) = box;
        }
        cards->addWidget(card.card, 1);
    }
    connect(pettyBox_, &KeloTapArea::tapped, this, &HandoverDetail::correctPettyCash);
    // submitBox_ stays null unless the hand-over is blind, so this connection needs the check
    // while the one for pettyBox_ does not.
    if (submitBox_) connect(submitBox_, &KeloTapArea::tapped, this, &HandoverDetail::correctSubmitAmount);
    v->addLayout(cards);

    payments_ = new HandoverPaymentSections(HandoverPaymentSectionsData::of(d.handoverType, d), body);
    v->addWidget(payments_);
    orders_ = new HandoverOrderColumns(HandoverOrderColumnsData::of(d), body);
    v->addWidget(orders_);
    v->addStretch(1);

    QWidget* footer = frame.footer->parentWidget();
    drawer_ = new KeloButton({.type = KeloButtonType::outline, .text = tr.openCashDrawer, .size = kDetailFooterButton,
                              .fontSize = 16},
                             footer);
    confirm_ = new KeloButton({.type = KeloButtonType::primary, .text = tr.confirmHandover, .size = kDetailFooterButton,
                               .fontSize = 16},
                              footer);
    connect(drawer_, &KeloButton::tapped, this, [this] {
        if (session_) session_->openCashBox();
    });
    connect(confirm_, &KeloButton::tapped, this, &HandoverDetail::confirmHandover);
    frame.footer->addWidget(drawer_);
    frame.footer->addWidget(confirm_);
}

void HandoverDetail::retranslate() {
    if (!drawer_) return;
    const auto& tr = t().account.handover.common;
    retranslateHandoverPageFrame(frame_, tr.detailTitle);
    drawer_->setText(tr.openCashDrawer);
    confirm_->setText(tr.confirmHandover);
    // The cards, the overview and the sections take their texts in refresh().
}

QStringList HandoverDetail::cardAmounts() const {
    // Reads the labels themselves, so it returns the formatted texts of the last refresh(). The
    // labels must have been made by build().
    return {cardAmounts_[0]->text(), cardAmounts_[1]->text(), cardAmounts_[2]->text()};
}

QString HandoverDetail::timesLine() const { return times_->text(); }

// Safe to repeat: it only sets texts and data on existing widgets. The start time, type, income
// and sections come from the fetched figures, while the opening cash and cash out come from the
// request, so corrections show without another fetch.
void HandoverDetail::refresh() {
    if (!detail_ || !request_ || !session_ || !times_) return;
    const PadCashStoreHandoverPreviewDetailResp& d = detail_->state();
    const PadCashStoreHandoverNewReq& req = request_->state();
    const auto& tr = t().account.handover.common;
    ProviderScope* scope = ProviderScope::of(this);
    times_->setText(tr.startTimeLine(d.startTime) + QStringLiteral("    ") +
                    tr.handoverTimeLine(session_->now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))));
    // Type 1 is a hand-over by shift; any other value is shown as by person.
    type_->setText(tr.handoverTypeLine(d.handoverType == 1 ? tr.handoverByShift : tr.handoverByPerson));
    income_->setData(d.cashierIncomePrice, d.nonCashierIncomePrice);
    const QString labels[] = {tr.pettyCash, tr.cashIncome, tr.submitAmount};
    // Same order as the labels above and as cardAmounts_: index 1 comes from the figures, 0 and 2
    // from the request.
    const double amounts[] = {req.pettyCash, d.cashPrice, req.submitAmount};
    for (int i = 0; i < 3; ++i) {
        cardLabels_[i]->setText(CurrencyFormat::runtimeCurrencyTextByRef(scope, labels[i]));
        cardAmounts_[i]->setText(CurrencyFormat::formatByRef(scope, Number(amounts[i])));
    }
    payments_->setData(HandoverPaymentSectionsData::of(d.handoverType, d));
    orders_->setData(HandoverOrderColumnsData::of(d));
}

// With 200 registered and 350.5 cash in, entering 200 sets the cash out to 550.5 at once. Entering
// 180 asks for a note first, and confirming it stores 180, a cash out of 530.5 and the note
// together.
void HandoverDetail::correctPettyCash() {
    if (!request_) return;
    const QString title = t().account.handover.common.pettyCashTitle;
    showPettyCashDialog(this, title, request_->state().pettyCash).then(this, [this, title](std::optional<double> amount) {
        // An empty amount means the keypad dialog was cancelled, so nothing changes. The pointers
        // are tested again because the objects may have gone while the dialog was open.
        if (!amount || !detail_ || !request_) return;
        const double registered = detail_->state().pettyCash;
        const double cashPrice = detail_->state().cashPrice;
        // The amount registered at the opening needs no note. Any change of the
        // opening cash puts the cash out back to opening cash plus cash in.
        if (*amount == registered) {
            PadCashStoreHandoverNewReq& req = request_->request();
            req.pettyCash = *amount;
            req.submitAmount = detailCashOut(*amount, cashPrice);
            refresh();
            return;
        }
        const double value = *amount;
        // The new amount travels in the callback's captures and not in the request, so leaving the
        // note dialog without confirming keeps the old opening cash, cash out and note.
        showHandoverPriceRemarkDialog(this, title, request_->state().pettyCashRemark,
                                      [this, value, cashPrice](const QString& note) {
                                          if (!request_) return;
                                          PadCashStoreHandoverNewReq& req = request_->request();
                                          req.pettyCash = value;
                                          req.submitAmount = detailCashOut(value, cashPrice);
                                          req.pettyCashRemark = note;
                                      })
            .then(this, [this](DialogResult) { refresh(); });
    });
}

// Changes the cash out alone; the opening cash stays as it is.
void HandoverDetail::correctSubmitAmount() {
    if (!request_) return;
    const QString title = t().account.handover.common.submitAmountTitle;
    showPettyCashDialog(this, title, request_->state().submitAmount).then(this, [this, title](std::optional<double> amount) {
        if (!amount || !detail_ || !request_) return;
        // The expected amount starts from the opening cash in the request, so an earlier
        // correction counts. With 180 entered there and 350.5 cash in, 530.5 is accepted without a
        // note and 500 asks for one.
        const double expected = detailCashOut(request_->state().pettyCash, detail_->state().cashPrice);
        if (*amount == expected) {
            request_->request().submitAmount = *amount;
            refresh();
            return;
        }
        const double value = *amount;
        showHandoverPriceRemarkDialog(this, title, request_->state().submitAmountRemark, [this, value](const QString& note) {
            if (!request_) return;
            PadCashStoreHandoverNewReq& req = request_->request();
            req.submitAmount = value;
            // Amount and note are stored in one step, so an amount that differs from the expected
            // one does not reach the request before its note is confirmed.
            req.submitAmountRemark = note;
        }).then(this, [this](DialogResult) { refresh(); });
    });
}

void HandoverDetail::confirmHandover() {
    // The result is not used here: the dialog itself starts the hand-over on the request it is
    // given, and dismissing it starts nothing.
    KeloNavigator::showDialog(this, new ConfirmHandoverDialog(request_), {.barrierDismissible = true});
}

}  // namespace kelo

#include "moc_handover_detail.cpp"
