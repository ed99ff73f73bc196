/*
 * Takes the deposit of a desk booking: three columns show the booking, the amount due and the ways
 * to pay it. The page builds itself at its first show and owns the notifiers, the bill and the pay
 * flow, which reach the columns through an environment copied into them. One turn of the event
 * loop later it loads the booking named in its route arguments, then asks for the pay methods.
 * Changes in those notifiers make the columns rebuild, and a changed booking also resets the order
 * and the bill. The environment must be filled before the columns are made.
 */
#include "pages/settlement/page/reserve/reserve_order_settlement.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/customer/member_info/member_info_card.h"
#include "pages/customer/member_lookup/member_drawer.h"
#include "pages/customer/member_card/state/member_card_payments.h"
#include "pages/reserve/widgets/pre_form_item.h"
#include "pages/settlement/page/components/settlement_bordered_column.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "pages/settlement/page/components/settlement_operator_btn.h"
#include "pages/settlement/page/operator/settlement_operator_payment.h"
#include "pages/settlement/page/reserve/reserve_order_submit_rp.h"
#include "pages/settlement/page/reverse/settlement_page_extras.h"
#include "pages/settlement/widgets/cash_pay_dialog.h"
#include "pages/settlement/widgets/custom_pay_dialog.h"
#include "pages/settlement/widgets/navigator_pay_dialogs.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

namespace {

constexpr int kReserveBodyMargin = 12;
// These three codes are looked up in the paymentWay list of the pay way answer, so they must keep
// the numbers that answer uses; a code missing from the list means no tile.
constexpr qint64 kReserveWayCash = 1;
constexpr qint64 kReserveWayQr = 2;
constexpr qint64 kReserveWayScan = 3;
const QColor kReserveBlockFill{0xF7, 0xF8, 0xFA};

// The light grey block holding the booking's rows, with its 4 px corners.
class ReserveInfoBlock : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kReserveBlockFill);
        p.drawRoundedRect(rect(), 4, 4);
    }
};

// The caller still has to set the body and add the area to its layout. As the area resizes its
// body, the stretch at the end of each body layout keeps the content at the top.
QScrollArea* reserveScroll(QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    return scroll;
}

// A width of 1024 stands in when no screen size is known, so the columns can still be laid out.
int screenWidthOf(const QWidget* w) {
    if (auto size = screenSize(ProviderScope::of(w))) return size->width();
    return 1024;
}

}  // namespace

// --- Reservation info ----------------------------------------------------------

SettlementReserveDeskInfo::SettlementReserveDeskInfo(ReserveOrderEnv env, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), env_(std::move(env)) {
    QVBoxLayout* column = SettlementBorderedColumn::fill(this, columnWidth);
    // The frame is the widget that carries the column layout; what goes into the column is made as
    // its child.
    QWidget* frame = column->parentWidget();
    auto* header = new SettlementHeader({.showBack = true, .onBack = onBack}, frame);
    header->bindTitle([](const Translations& tr) { return tr.settlement.reserveDeskInfo.title; });
    column->addWidget(header);
    auto* scroll = reserveScroll(frame);
    // The body needs no parent here, as the scroll area takes ownership of it in setWidget.
    auto* body = new QWidget;
    auto* b = new QVBoxLayout(body);
    b->setContentsMargins(kReserveBodyMargin, kReserveBodyMargin, kReserveBodyMargin, kReserveBodyMargin);
    b->setSpacing(0);
    block_ = new ReserveInfoBlock(body);
    block_->setObjectName(QStringLiteral("reserveInfoBlock"));
    block_->setFixedWidth(blockWidth);
    rows_ = new QVBoxLayout(block_);
    rows_->setContentsMargins(12, 0, 12, 0);
    rows_->setSpacing(0);
    b->addWidget(block_);
    b->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    // The bottom strip: "Back", an outline button with its arrow.
    auto* bar = new QWidget(frame);
    bar->setFixedSize(columnWidth, 64);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(kReserveBodyMargin, 0, kReserveBodyMargin, 0);
    back_ = new KeloButton({.type = KeloButtonType::outline, .size = QSize(124, 44)}, bar);
    back_->setObjectName(QStringLiteral("reserveBack"));
    // The layout sits on the button itself, with a stretch at both ends to centre the arrow and
    // the text. Both children let the mouse through, so a press on them still reaches the button.
    auto* inside = new QHBoxLayout(back_);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->setSpacing(4);
    inside->addStretch(1);
    auto* arrow = new KeloIconView(KeloIcon::navBack, 16, KeloColor::text, back_);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* backText = keloLabel(QString(), 16, 400, KeloColor::text, back_);
    backText->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addWidget(arrow, 0, Qt::AlignVCenter);
    inside->addWidget(backText, 0, Qt::AlignVCenter);
    inside->addStretch(1);
    barRow->addWidget(back_, 0, Qt::AlignLeft | Qt::AlignVCenter);
    // An empty std::function throws when called, hence the test before the call. The header's
    // arrow was given the same function, so both ways back do the same thing.
    connect(back_, &KeloButton::tapped, this, [onBack] {
        if (onBack) onBack();
    });
    column->addWidget(bar);

    if (env_.booking) {
        env_.booking->pageContext = this;
        connect(env_.booking.data(), &Notifier::changed, this, &SettlementReserveDeskInfo::rebuild);
    }
    // The Back text and the rows are both set from here, so a language switch reaches the labels
    // as well as the values that depend on the language.
    bindTexts(this, [this, backText](const Translations& tr) {
        backText->setText(tr.settlement.reserveDeskInfo.back);
        rebuild();
    });
}

// Shows the current booking, or an empty one when there is no notifier. It runs again for a
// changed booking and for new texts, so it has to work both before and after the rows exist.
void SettlementReserveDeskInfo::rebuild() {
    if (env_.booking) env_.booking->pageContext = this;
    const ReserveDeskOrderDetailRp booking = env_.booking ? env_.booking->state() : ReserveDeskOrderDetailRp{};
    const auto& tr = t().settlement.reserveDeskInfo;
    const ReserveTimeParts time = reserveTimeParts(booking.reserveTime);
    ProviderScope* scope = ProviderScope::of(this);
    // Chinese puts the seat count into a translated phrase; the other languages show the bare
    // number.
    const QString seats = LocaleSettings::instance().currentLocale() == AppLocale::zh
                              ? t().reserve.list.peopleCount(booking.seats)
                              : QString::number(booking.seats);
    // The position in this list ties a row to its widgets: entry i fills items_[i] and
    // valueLabels_[i]. The number of entries must stay the same from one rebuild to the next,
    // since the widgets are made just once.
    const QList<std::pair<QString, QString>> rows = {
        {tr.deskLabel, booking.deskName},
        {tr.depositLabel, CurrencyFormat::formatByRef(scope, booking.deposit)},
        {tr.diningCountLabel, seats},
        {tr.reserveDateLabel, time.day},
        {tr.timeSlotLabel, time.slot},
        {tr.contactLabel, booking.contact},
        {tr.mobileLabel, booking.mobile},
    };
    // The note: at most two lines of 160, the last cut with "…".
    const QString remark = reserveRemarkText(booking);
    // The line breaks are worked out here with the 14 px font and put into the text as newlines.
    // The font and width must match those of the note label below, or the breaks would no longer
    // fit it.
    const QString noteText = keloWrapLines(KeloTheme::font(14, 400), remark, remarkWidth, 2).join(u'\n');
    // A form: the rows are made once; a new booking or a language switch sets
    // their labels and values.
    if (items_.isEmpty()) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QLabel* value = keloLabel(QString(), 14, 400, KeloColor::text, nullptr);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            valueLabels_ << value;
            items_ << new PreFormItem({.value = value}, block_);
            rows_->addWidget(items_.back());
        }
        // The note is appended after the other rows, which is why the code below reaches it with
        // last() and the loop over rows never touches it.
        QLabel* note = keloLabel(QString(), 14, 400, KeloColor::text, nullptr);
        note->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        note->setFixedWidth(remarkWidth);
        note->setProperty("keloElides", true);
        valueLabels_ << note;
        items_ << new PreFormItem({.noBorder = true, .value = note}, block_);
        rows_->addWidget(items_.back());
    }
    // With the seven rows above, this fills indexes 0 to 6; the note sits at index 7 and is set
    // afterwards.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        items_[i]->setLabel(rows[i].first);
        if (valueLabels_[i]->text() != rows[i].second) valueLabels_[i]->setText(rows[i].second);
    }
    items_.last()->setLabel(tr.remarkLabel);
    QLabel* note = valueLabels_.last();
    if (note->text() != noteText) note->setText(noteText);
    note->setToolTip(remark);
    // The label may hold a shortened note, so the whole text is kept beside it for values().
    note->setProperty("keloFullText", remark);
}

// Gives the values in display order, the note last. The property is preferred when it is set, so a
// note cut on screen comes back whole. An empty note still counts as set, because a QVariant
// holding an empty string is valid.
QStringList SettlementReserveDeskInfo::values() const {
    QStringList out;
    for (QLabel* l : valueLabels_) out << (l->property("keloFullText").isValid() ? l->property("keloFullText").toString() : l->text());
    return out;
}

// --- Bill ----------------------------------------------------------------------

SettlementReserveDeskOrderInfo::SettlementReserveDeskOrderInfo(ReserveOrderEnv env, QWidget* parent)
    : QWidget(parent), env_(std::move(env)) {
    QVBoxLayout* column = SettlementBorderedColumn::fill(this, columnWidth);
    QWidget* frame = column->parentWidget();
    auto* header = new SettlementHeader({}, frame);
    header->bindTitle([](const Translations& tr) { return tr.settlement.orderInfo.billTitle; });
    column->addWidget(header);
    auto* scroll = reserveScroll(frame);
    auto* body = new QWidget;
    body_ = new QVBoxLayout(body);
    body_->setContentsMargins(kReserveBodyMargin, 20, kReserveBodyMargin, 20);
    body_->setSpacing(0);
    // The stretch goes in first and the amount row is later inserted at index 0, above it, which
    // keeps the row at the top of the body.
    body_->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    // The footer is added to the column after the scroll area and not to its body, so the
    // remaining amount stays in view while the bill scrolls.
    footer_ = new QWidget(frame);
    footer_->setObjectName(QStringLiteral("reserveBillFooter"));
    footer_->setFixedHeight(footerHeight);
    auto* f = new QHBoxLayout(footer_);
    f->setContentsMargins(kReserveBodyMargin, 0, kReserveBodyMargin, 0);
    f->setSpacing(0);
    remainingTitle_ = keloLabel(QString(), 16, 600, KeloColor::text, footer_);
    f->addWidget(remainingTitle_, 0, Qt::AlignVCenter);
    f->addStretch(1);
    symbol_ = keloLabel(QString(), 20, 400, SettlementInfoItem::highlightColor, footer_);
    figure_ = keloLabel(QString(), 24, 600, SettlementInfoItem::highlightColor, footer_);
    // The symbol and the figure have different font sizes; aligning both on the baseline makes
    // them read as one amount.
    f->addWidget(symbol_, 0, Qt::AlignBaseline);
    f->addWidget(figure_, 0, Qt::AlignBaseline);
    column->addWidget(footer_);

    if (env_.booking) connect(env_.booking.data(), &Notifier::changed, this, &SettlementReserveDeskOrderInfo::rebuild);
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

// The row and the footer take their amount from the same deposit, 0 when there is no booking
// notifier. On the first run due_ is null, the cast gives null and the row is created; later runs
// update that row in place.
void SettlementReserveDeskOrderInfo::rebuild() {
    const double deposit = env_.booking ? env_.booking->state().deposit : 0;
    const SettlementInfoItemSpec due{.height = 28, .bottomSpacing = 10, .title = t().settlement.orderInfo.needPay,
                                     .value = deposit, .highlight = true, .valueBold = true, .titleFontSize = 16,
                                     .valueFontSize = 20, .showWhenZero = true};
    // Made once; a new booking or language changes its title and amount.
    if (auto* row = qobject_cast<SettlementInfoItem*>(due_)) {
        row->show(due);
    } else {
        due_ = new SettlementInfoItem(due);
        body_->insertWidget(0, due_);
    }
    remainingTitle_->setText(t().settlement.reserveDeskOrderInfo.remaining);
    // Always the whole deposit: a part payment is not taken off here.
    symbol_->setText(CurrencyFormat::symbolByRef(ProviderScope::of(this)));
    figure_->setText(Decimal::dropZero(deposit));
}

// Joins the two footer labels without a space, so it returns what was last put on screen and not a
// newly computed amount.
QString SettlementReserveDeskOrderInfo::remainingText() const { return symbol_->text() + figure_->text(); }

// --- Pay tiles -----------------------------------------------------------------

SettlementReserveOperatorPayment::SettlementReserveOperatorPayment(ReserveOrderEnv env, int width, QWidget* parent)
    : QWidget(parent), env_(std::move(env)) {
    setFixedWidth(width);
    flow_ = new KeloFlowLayout(this, SettlementOperatorPayment::tileGap, SettlementOperatorPayment::rowGap);
    flow_->setContentsMargins(0, 0, 0, 0);
    tileKeyed_ = new KeloKeyedChildren(flow_, this);
    // The pay ways and the custom methods each trigger a rebuild. The pay settings come through a
    // plain function with no signal here, so they are read afresh whenever a rebuild runs.
    if (env_.payWays) connect(env_.payWays.data(), &Notifier::changed, this, &SettlementReserveOperatorPayment::rebuild);
    if (env_.customPayments)
        connect(env_.customPayments.data(), &Notifier::changed, this, &SettlementReserveOperatorPayment::rebuild);
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

void SettlementReserveOperatorPayment::rebuild() {
    // The tiles by way (a custom method by its id): an answer that comes
    // while the cashier presses a tile keeps the tile under the finger.
    const ReserveOrderPaymentResp ways = env_.payWays ? env_.payWays->state() : ReserveOrderPaymentResp{};
    const PaySettings pay = env_.paySettings ? env_.paySettings() : PaySettings{};
    const auto& tr = t().settlement.payment;
    const QColor blue = SettlementOperatorPayment::tileBlue;
    // Kept as a member because a tile's tap searches this list later, long after the rebuild has
    // returned.
    methods_ = env_.customPayments ? env_.customPayments->state() : QList<CustomPayment>{};
    // Keys and specs are parallel lists: each tile must add one entry to both, in the same order,
    // or a key would be paired with another tile's spec.
    QStringList keys;
    QList<SettlementOperatorBtnSpec> specs;
    // Scan and QR need both the code in the answer and the terminal's setting; cash needs just the
    // code, and custom methods need neither. With codes 1 and 3 and both settings on, the tiles
    // are scan, cash, then the custom methods.
    if (ways.paymentWay.contains(kReserveWayScan) && pay.isScanPayEnabled) {
        keys << QStringLiteral("scan");
        specs << SettlementOperatorBtnSpec{.icon = KeloIcon::scanPay, .iconColor = KeloColor::onPrimary, .label = tr.scanPay,
                                           .backgroundColor = blue,
                                           .onTap = [this] { thirdPaymentPay(QStringLiteral("wechatScanned")); }};
    }
    if (ways.paymentWay.contains(kReserveWayQr) && pay.isPaymentCodeEnabled) {
        keys << QStringLiteral("qr");
        specs << SettlementOperatorBtnSpec{.icon = KeloIcon::payQr, .iconColor = KeloColor::onPrimary, .label = tr.showPayCode,
                                           .backgroundColor = blue,
                                           .onTap = [this] { thirdPaymentPay(QStringLiteral("wechatPrimaryScan")); }};
    }
    if (ways.paymentWay.contains(kReserveWayCash)) {
        keys << QStringLiteral("cash");
        specs << SettlementOperatorBtnSpec{.icon = KeloIcon::payBalance, .iconColor = KeloColor::onPrimary, .label = tr.cashPay,
                                           .backgroundColor = blue,
                                           .onTap = [this] { showCashPayDialog(this, env_.checkout, {.isReserveOrder = true}); }};
    }
    for (const CustomPayment& method : std::as_const(methods_)) {
        // The prefix keeps a method's key apart from the fixed ones: id 7 becomes "custom:7". The
        // ids must be distinct, as they are what tells the custom tiles apart.
        keys << QStringLiteral("custom:") + QString::number(method.id);
        // The id is copied for the lambda because method refers into methods_, which the next
        // rebuild replaces.
        const qint64 id = method.id;
        // The method as the latest list has it, looked up at the tap.
        specs << SettlementOperatorBtnSpec{.label = method.name, .backgroundColor = SettlementOperatorPayment::customFill,
                                           .onTap = [this, id] {
                                               // When the method has left the list by the time of
                                               // the tap, nothing matches and the tap does nothing.
                                               for (const CustomPayment& m : std::as_const(methods_))
                                                   if (m.id == id) {
                                                       showCustomPayDialog(this, env_.checkout, {.payment = m, .isReserveOrder = true});
                                                       // Leaving at once means the list is not walked any
                                                       // further after the dialog call, even if a rebuild
                                                       // replaced it meanwhile.
                                                       return;
                                                   }
                                           }};
    }
    tiles_ = SettlementOperatorBtn::showTiles(*tileKeyed_, keys, specs, this);
}

QStringList SettlementReserveOperatorPayment::captions() const {
    QStringList out;
    for (SettlementOperatorBtn* tile : tiles_) out << tile->label();
    return out;
}

// Starts the scan or QR payment with the type the tile passes. While busy_ is set, further calls
// are dropped, so a double tap starts one payment.
void SettlementReserveOperatorPayment::thirdPaymentPay(const QString& type) {
    if (busy_) return;
    busy_ = true;
    // This is a different list from paymentWay: that one decides whether the tile is shown, this
    // one holds the payments to hand on. A tile can therefore be visible while this list is empty,
    // and the cashier then gets a toast.
    const QList<qint64> payments = env_.payWays ? env_.payWays->state().payments : QList<qint64>{};
    if (!payments.isEmpty()) {
        if (env_.checkout.reserve) env_.checkout.reserve->handleOrderSubmitSuccess({.payments = payments, .type = type});
    } else {
        KeloNavigator::showToast(this, t().settlement.runtime.noBoundPayment);
    }
    // The timer starts after either branch, so the toast cannot be repeated by quick taps either.
    // Tying it to this widget drops the timer when the widget is destroyed, so busy_ is never
    // written afterwards.
    QTimer::singleShot(busyMs, this, [this] { busy_ = false; });
}

// --- Checkout column -------------------------------------------------------------

SettlementReserveOperator::SettlementReserveOperator(ReserveOrderEnv env, int width, QWidget* parent)
    : QWidget(parent), env_(std::move(env)), width_(width) {
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new SettlementHeader({}, this);
    header->bindTitle([](const Translations& tr) { return tr.settlement.reserveOperator.title; });
    column->addWidget(header);
    // The slot holds the card's place between the header and the scroll area, so a replaced card
    // appears in the same position.
    cardSlot_ = new QVBoxLayout;
    cardSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(cardSlot_);
    auto* scroll = reserveScroll(this);
    auto* body = new QWidget;
    auto* b = new QVBoxLayout(body);
    b->setContentsMargins(kReserveBodyMargin, 0, kReserveBodyMargin, kReserveBodyMargin);
    b->setSpacing(0);
    // The body has a margin on both sides: a column 400 wide leaves 376 for the cut line and the
    // tiles.
    const int inner = width - 2 * kReserveBodyMargin;
    b->addWidget(new KeloCutLine({.width = inner, .margin = QMargins(0, 20, 0, 30),
                                  .text = t().settlement.operator_.paymentSection, .textFont = KeloTheme::font(14, 600)},
                                 body));
    payment_ = new SettlementReserveOperatorPayment(env_, inner, body);
    b->addWidget(payment_);
    b->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    // The sale reports changes of many kinds through this one signal; rebuildCard() sorts out
    // those that leave the member as it was.
    if (env_.sale) connect(env_.sale.data(), &Notifier::changed, this, &SettlementReserveOperator::rebuildCard);
    rebuildCard();
}

void SettlementReserveOperator::rebuildCard() {
    // Without a sale the card is made from the blank member, so the slot is filled in that case
    // too.
    const MemberSearchModel member = env_.sale ? env_.sale->selectedMemberInfo : pureMemberInfo();
    // A new card for each member, as the card is keyed by the member's id.
    if (card_ && cardMember_ == member.id) return;
    // On the first run card_ is null and the delete does nothing. Later the old card leaves the
    // layout as it is destroyed, before the new one is added, so the slot never holds two.
    delete card_;
    cardMember_ = member.id;
    // The callback goes through a guarded pointer, so a call after the column is gone finds no
    // scaffold and does nothing. Otherwise it opens the end drawer that the page gave its
    // scaffold, whichever side is asked for.
    QPointer<SettlementReserveOperator> self(this);
    card_ = new MemberInfoCard({.member = member, .width = width_, .from = MemberDrawerFrom::right,
                                .openDrawer = [self](MemberDrawerFrom) {
                                    if (KeloScaffold* page = self ? KeloScaffold::of(self) : nullptr) page->openEndDrawer();
                                },
                                .fromPath = QStringLiteral("/settlement-reserve-order"),
                                .strategyScene = CustomerStrategyScene::settlement},
                               this);
    cardSlot_->addWidget(card_);
}

// --- Page ----------------------------------------------------------------------

ReserveOrderSettlement::ReserveOrderSettlement(const QVariant& arguments, QWidget* parent)
    : QWidget(parent), arguments_(arguments) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

// The columns are child widgets, deleted by QWidget's destructor after this body and the members
// are done. Their own destructors must therefore not use the booking, the request or the bill.
ReserveOrderSettlement::~ReserveOrderSettlement() {
    // The nested scope only borrows the page's notifiers: it goes first.
    delete pageScope_;
    // The flow holds the dialogs and the bill; it goes first.
    pay_.reset();
    dialogs_.reset();
}

void ReserveOrderSettlement::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (built_) return;
    // Set before build(), so a show event raised during the build cannot start a second one.
    // Hiding and showing the page again neither rebuilds nor reloads it.
    built_ = true;
    build();
    // The loads start once the page is in place, and not at all when it was taken away before.
    QTimer::singleShot(0, this, &ReserveOrderSettlement::open);
}

namespace {
// A notifier the page owns, given to its nested scope without taking its
// life (the scope goes first).
template <typename T>
std::shared_ptr<T> lentToPage(T* value) {
    // The aliasing constructor with an empty owner gives a pointer that counts no references and
    // deletes nothing. It is valid just as long as the page's own unique_ptr holds the object.
    return std::shared_ptr<T>(std::shared_ptr<void>(), value);
}
}  // namespace

// The order matters: the services are filled before the dialogs and the pay flow receive them, the
// notifiers exist before env_ points to them, and env_ is complete before the columns copy it. A
// field set on env_ after that would not reach them.
void ReserveOrderSettlement::build() {
    ProviderScope* scope = ProviderScope::of(this);
    CheckoutServices services;
    installCartEngineServices(services, scope);
    installAppServices(services, scope);
    TimerSource& timers = QtTimerSource::shared();
    booking_ = std::make_unique<ReserveOrderSubmitRp>();
    payWays_ = std::make_unique<DeskPaymentWayRp>();
    customPayments_ = std::make_unique<PaymentCustomRp>();
    request_ = std::make_unique<OrderConfirmReqRp>();
    bill_ = std::make_unique<ComputedOdrPriceRp>(timers);
    dialogs_ = std::make_unique<NavigatorPayDialogs>(services, timers);
    dialogs_->setContext(this);
    // The pay flow is built on the bill and the dialogs, so both have to exist first and outlive
    // it; the destructor resets it ahead of them.
    pay_ = std::make_unique<ReserveOrderPayRp>(*bill_, services, *dialogs_, timers);
    // The sale comes from the outer scope and is not owned by the page, so it is held by a guarded
    // pointer and tested at each use.
    QPointer<CheckStandNotifier> sale = scope ? scope->read(checkStandNotifierRiver) : nullptr;
    pay_->clearMember = [sale] {
        if (sale) sale->handleSelectedMemberInfoClear(true);
    };
    QPointer<PaySettingsRp> paySettings = scope ? scope->read(paySettingsRpProvider) : nullptr;
    env_.booking = booking_.get();
    env_.payWays = payWays_.get();
    env_.customPayments = customPayments_.get();
    // Widgets that look up the request, the bill or the custom payments through the scope find
    // this page's own ones. The booking and the pay ways are handed over through env_ alone.
    // Without an outer scope no nested one is made.
    if (scope) {
        pageScope_ = ProviderScope::nested(scope, this);
        pageScope_->overrideWith(orderConfirmReqRpProvider, lentToPage(request_.get()));
        pageScope_->overrideWith(computedOdrPriceRpProvider, lentToPage(bill_.get()));
        pageScope_->overrideWith(paymentCustomRpProvider, lentToPage(customPayments_.get()));
        pageScope_->attachTo(this);
    }
    env_.checkout = {.request = request_.get(), .bill = bill_.get(), .reserve = pay_.get(), .sale = services.sale};
    env_.sale = sale;
    // Read at each call rather than stored, so a rebuild sees the current settings; defaults are
    // returned once the notifier is gone.
    env_.paySettings = [paySettings] { return paySettings ? paySettings->state() : PaySettings{}; };

    const int width = screenWidthOf(this);
    // The page frame: the three columns, and the member drawer at the right.
    auto* columns = new QWidget;
    auto* row = new QHBoxLayout(columns);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    scaffold_ = new KeloScaffold(columns, this);
    scaffold_->setEndDrawer(new MemberDrawer(QStringLiteral("/settlement-reserve-order")));
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(scaffold_);
    deskInfo_ = new SettlementReserveDeskInfo(env_, [this] { close(); }, columns);
    orderInfo_ = new SettlementReserveDeskOrderInfo(env_, columns);
    // The last column gets what the two others leave of the screen width. This is worked out once,
    // at build time.
    operator_ = new SettlementReserveOperator(env_, width - SettlementReserveDeskInfo::columnWidth -
                                                        SettlementReserveDeskOrderInfo::columnWidth,
                                              columns);
    row->addWidget(deskInfo_);
    row->addWidget(orderInfo_);
    row->addWidget(operator_);
    row->addStretch(1);
    // The amounts of the pay dialogs: the loaded booking's deposit is due and still to pay.
    connect(booking_.get(), &Notifier::changed, this, [this] {
        const ReserveDeskOrderDetailRp& b = booking_->state();
        // The order is filled by position, id first and then the amount: booking 12 with a deposit
        // of 50 gives {12, 50}. It must be set before the recompute, which takes it as its input.
        pay_->order = {b.id, b.deposit};
        bill_->recompute(request_->state(), nullptr, pay_->order);
    });
}

void ReserveOrderSettlement::open() {
    // Without a map as argument nothing is loaded, and the page stays with the empty booking and
    // no pay methods.
    if (arguments_.typeId() != QMetaType::QVariantMap) return;
    loading_ = true;
    if (env_.sale) env_.sale->handleSelectedMemberInfoClear(true);
    // A missing or non-numeric entry turns into 0, and the load is still started with that id.
    const qint64 id = arguments_.toMap().value(QStringLiteral("reserveOrderId")).toLongLong();
    booking_->fetch(id).then(this, [this](bool) {
        // A failed load leaves the empty booking; the pay methods are asked for all the same.
        payWays_->fetch();
        customPayments_->fetch();
        // The state is copied, one field is changed and the whole is set again, so the bill's
        // other figures stay as they are. After a failed load the amount is the deposit of
        // whatever booking the notifier then holds.
        ComputedOrderPrice price = bill_->state();
        price.remainPayPrice = booking_->state().deposit;
        bill_->setState(price);
    });
}

// The booking column's header arrow and its Back button both end up here, through the function
// passed to it in build().
void ReserveOrderSettlement::close() { KeloNavigator::pop(this); }

}  // namespace kelo

#include "moc_reserve_order_settlement.cpp"
