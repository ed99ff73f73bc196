/*
 * Chooses how an order is delivered and hands the choice to the caller as a JSON map. load fetches
 * the address and the platforms; picking a platform, mode or courier then changes the dialog's
 * fields, and refresh derives texts, ticks and visible rows from them. Delivery types 7 and 8 also
 * have a dispatch mode, and their fee quotes sit in fees_, which the courier selector and the
 * freight table both read. confirm checks the choice, sends sendMap and closes only when the send
 * succeeds.
 */
#include "pages/order/widgets/delivery/order_delivery_dialog.h"

#include "i18n/translations.h"
#include "pages/order/api/order_api.h"
#include "pages/order/widgets/delivery/delivery_fee_ls_rp.h"
#include "pages/order/widgets/delivery/delivery_form_parts.h"
#include "pages/order/widgets/delivery/logistic_selector.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace kelo {

namespace {

constexpr int kDeliveryMenuWidth = 254;

// An empty optional equals no number, so this is false while no platform is chosen. Where it is
// true the type has a value and may be dereferenced, as choosePlatform does.
bool deliveryHasModes(std::optional<qint64> type) { return type == 7 || type == 8; }

// The dialog's own quotes, in a scope inside `outer` that the dialog owns:
// they go with it.
DeliveryFeeLsRp* deliveryOwnFeeQuotes(ProviderScope* outer, QObject* dialog) {
    // The override has to come before the read, which must return the instance registered here.
    // The scope keeps that instance alive through the shared pointer, so the raw pointer is good
    // only as long as the scope.
    ProviderScope* scope = ProviderScope::nested(outer, dialog);
    scope->overrideWith(deliveryFeeLsRpProvider, std::make_shared<DeliveryFeeLsRp>());
    return scope->read(deliveryFeeLsRpProvider);
}

// The trailing stretch takes the spare width, so the field keeps its own size at the left of the
// row. The widget is moved to the new host, whatever parent it had before.
QWidget* deliveryLeftAligned(QWidget* w, QWidget* parent) {
    auto* host = new QWidget(parent);
    auto* h = new QHBoxLayout(host);
    h->setContentsMargins(0, 0, 0, 0);
    w->setParent(host);
    h->addWidget(w);
    h->addStretch(1);
    return host;
}

}  // namespace

// Type 8 offers only modes 0 and 3, any other type the full five. Value 0 is in both lists under
// different labels, which lets choosePlatform reset to it for either type.
QList<DeliverySendOrderModeOption> deliverySendOrderModeOptions(qint64 deliveryType) {
    const auto& m = t().order.deliveryDialog.sendOrderModes;
    if (deliveryType == 8) return {{m.systemAssign, 0}, {m.assigned, 3}};
    return {{m.storeDefault, 0}, {m.moneySaving, 1}, {m.fastest, 2}, {m.assigned, 3}, {m.lowToHigh, 4}};
}

OrderDeliveryDialogHeader::OrderDeliveryDialogHeader(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kHeight);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(20, 0, 12, 0);
    h->addWidget(keloLabel(t().order.deliveryDialog.title, 16, 600, KeloColor::text, this));
    h->addStretch(1);
    close_ = new KeloGlyphButton(KeloIcon::close, 30, KeloColor::secondaryText, this);
    close_->setFixedSize(40, 40);
    connect(close_, &KeloTapArea::tapped, this, [this] { KeloNavigator::pop(this); });
    h->addWidget(close_);
}

// Both callbacks are called without a test, and an empty std::function throws when called, so
// callers must pass real ones. Cancel closes the dialog itself.
OrderDeliveryDialogFooter::OrderDeliveryDialogFooter(std::function<void()> onConfirm, std::function<void()> onEstimate,
                                                     QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(kHeight);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(20, 0, 20, 0);
    h->setSpacing(12);
    estimate_ = new KeloButton({.type = KeloButtonType::text, .text = t().order.deliveryDialog.freightEstimate,
                                .size = QSize(-1, 38), .fontSize = 14, .textColor = KeloColor::accent},
                               this);
    estimate_->setObjectName(QStringLiteral("deliveryEstimateFreight"));
    connect(estimate_, &KeloTapArea::tapped, this, [onEstimate] { onEstimate(); });
    h->addWidget(estimate_);
    h->addStretch(1);
    cancel_ = new KeloButton({.type = KeloButtonType::outline, .text = t().common.cancel, .size = kButton, .fontSize = 14}, this);
    connect(cancel_, &KeloTapArea::tapped, this, [this] { KeloNavigator::pop(this); });
    h->addWidget(cancel_);
    confirm_ = new KeloButton({.type = KeloButtonType::primary, .text = t().common.confirm, .size = kButton, .fontSize = 14}, this);
    connect(confirm_, &KeloTapArea::tapped, this, [onConfirm] { onConfirm(); });
    h->addWidget(confirm_);
    // The estimate button starts hidden; the dialog's refresh shows it once the chosen type has
    // modes.
    setEstimateShown(false);
}

void OrderDeliveryDialogFooter::setEstimateShown(bool shown) { estimate_->setVisible(shown); }

// fees_ is built from ref_, so ref_ must be declared before it in the class: members are
// initialised in declaration order, whatever the order written here.
OrderDeliveryDialog::OrderDeliveryDialog(OrderDeliveryDialogArgs args, ProviderScope* ref, QWidget* parent)
    : KeloDialogLayout(kWidth, kHeight, nullptr, parent),
      args_(std::move(args)),
      ref_(ref ? ref : ProviderScope::of(parent)),
      fees_(deliveryOwnFeeQuotes(ref_, this)) {
    const auto& tr = t().order.deliveryDialog;
    // Seeds the texts so that the first refresh, which runs before the answer from load, writes
    // dashes and not blanks.
    for (const char* key : {"memberName", "mobile", "address"}) addressTexts_[QString::fromLatin1(key)] = QStringLiteral("-");
    setPadding(QMargins());

    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    header_ = new OrderDeliveryDialogHeader(column);
    v->addWidget(header_);

    body_ = new QScrollArea(column);
    body_->setFrameShape(QFrame::NoFrame);
    body_->setWidgetResizable(true);
    body_->setFixedHeight(kBodyHeight);
    keloTouchScroll(body_);
    auto* rows = new QWidget;
    auto* rv = new QVBoxLayout(rows);
    rv->setContentsMargins(20, 0, 20, 4);
    rv->setSpacing(14);

    auto* who = new QWidget(rows);
    auto* wv = new QVBoxLayout(who);
    wv->setContentsMargins(0, 0, 0, 0);
    wv->setSpacing(2);
    name_ = keloLabel(QStringLiteral("-"), 14, 400, KeloColor::text, who);
    mobile_ = keloLabel(QStringLiteral("-"), 14, 400, KeloColor::text, who);
    wv->addWidget(name_);
    wv->addWidget(mobile_);
    rv->addWidget(deliveryFormRow(tr.consignee, kLabelWidth, who, rows));

    address_ = keloLabel(QStringLiteral("-"), 14, 400, KeloColor::text, rows);
    address_->setFixedWidth(kValueWidth);
    address_->setProperty("keloElides", true);  // the address stops after two lines
    rv->addWidget(deliveryFormRow(tr.deliveryAddress, kLabelWidth, address_, rows));

    auto* platformHost = new QWidget(rows);
    auto* ph = new QVBoxLayout(platformHost);
    ph->setContentsMargins(0, 0, 0, 0);
    // The select and the self-delivery label share one row; refresh shows exactly one of them.
    platformField_ = new KeloFormSelectLayout({.size = kField}, platformHost);
    connect(platformField_, &KeloTapArea::tapped, this, &OrderDeliveryDialog::openPlatformMenu);
    selfLabel_ = keloLabel(tr.storeSelfDelivery, 14, 400, KeloColor::text, platformHost);
    ph->addWidget(platformField_);
    ph->addWidget(selfLabel_);
    rv->addWidget(deliveryFormRow(tr.deliveryPlatform, kLabelWidth, platformHost, rows));

    auto* direct = new QWidget(rows);
    auto* dh = new QHBoxLayout(direct);
    dh->setContentsMargins(0, 0, 0, 0);
    dh->setSpacing(24);
    directYes_ = new DeliveryRadioChoice(tr.yes, false, direct);
    directNo_ = new DeliveryRadioChoice(tr.no, true, direct);
    connect(directYes_, &KeloTapArea::tapped, this, [this] { setDirectDelivery(1); });
    connect(directNo_, &KeloTapArea::tapped, this, [this] { setDirectDelivery(0); });
    dh->addWidget(directYes_);
    dh->addWidget(directNo_);
    dh->addStretch(1);
    directRow_ = deliveryFormRow(tr.directDelivery, kLabelWidth, direct, rows);
    rv->addWidget(directRow_);

    modeField_ = new KeloFormSelectLayout({.size = kField}, rows);
    connect(modeField_, &KeloTapArea::tapped, this, &OrderDeliveryDialog::openModeMenu);
    modeRow_ = deliveryFormRow(tr.sendOrderMode, kLabelWidth, deliveryLeftAligned(modeField_, rows), rows);
    rv->addWidget(modeRow_);

    courierField_ = new KeloFormSelectLayout({.size = kField}, rows);
    connect(courierField_, &KeloTapArea::tapped, this, &OrderDeliveryDialog::openCourierSelector);
    courierRow_ = deliveryFormRow(tr.sendOrderLogistics, kLabelWidth, deliveryLeftAligned(courierField_, rows), rows);
    rv->addWidget(courierRow_);
    rv->addStretch(1);
    body_->setWidget(rows);
    v->addWidget(body_);

    footer_ = new OrderDeliveryDialogFooter([this] { confirm(); }, [this] { estimateFreight(); }, column);
    v->addWidget(footer_);
    setChild(column);
    // refresh comes first so that the rows not yet applicable are hidden while load waits for its
    // answer.
    refresh();
    load();
}

// Fills the dialog from the order's send info. Without usable data it returns early, leaving the
// dashes and an empty platform list, and loaded_ is not set.
void OrderDeliveryDialog::load() {
    QPointer<OrderDeliveryDialog> self(this);
    OrderApi().orderSendInfoGet(args_.orderId).then(this, [self](const ApiOutcome<OrderSendInfoInterface>& outcome) {
        const OrderSendInfoInterface* r = outcome.taken();
        if (!r || !r->data) return;  // the HTTP client has shown the message
        auto& d = *self;
        const OrderSendInfoModel& info = *r->data;
        auto orDash = [](const QString& s) { return s.isEmpty() ? QStringLiteral("-") : s; };
        d.addressTexts_[QStringLiteral("memberName")] = orDash(info.address.name);
        d.addressTexts_[QStringLiteral("mobile")] = orDash(info.address.mobile);
        d.addressTexts_[QStringLiteral("address")] = orDash(info.address.address) + orDash(info.address.addressNumber);
        d.platforms_ = info.deliverList;
        // There is nothing to choose when the sole platform has type -1 or the order type is 5.
        // The type is set along with the flag so that sendMap has a value to send. A list holding
        // -1 beside type 7 still shows the platform field, unless the order type is 5.
        if ((d.platforms_.size() == 1 && d.platforms_.first().deliverType == -1) || d.args_.orderType == 5) {
            d.selfDelivery_ = true;
            d.deliveryType_ = -1;
        }
        d.loaded_ = true;
        d.refresh();
        if (d.platforms_.isEmpty()) {
            KeloNavigator::showToast(self, t().order.deliveryDialog.storeNotBound);
            // The delay leaves the message on screen for a second before the dialog closes. The
            // user may close it first, so the timer is bound to the dialog and the pointer is
            // tested again.
            QTimer::singleShot(1000, self, [self] {
                if (self) KeloNavigator::pop(self);
            });
        }
    });
}

// Returns the text as laid out by refresh, at most two lines joined by a line break, and not the
// full address.
QString OrderDeliveryDialog::addressShown() const { return address_->text(); }

// Looks the mode up in the list of the current type, so mode 0 reads differently for 7 and 8. A
// mode the list lacks, such as 1 with type 8, gives an empty text.
QString OrderDeliveryDialog::sendOrderModeText() const {
    for (const auto& o : deliverySendOrderModeOptions(deliveryType_.value_or(0)))
        if (o.value == sendOrderMode_) return o.label;
    return {};
}

// Call this after any change to the fields it reads, since the setters do not touch the widgets
// themselves. With type 7 and mode 3, the mode row, courier row and estimate button show; with
// type 2, only the direct-delivery row does. With no type chosen, all of these stay hidden.
void OrderDeliveryDialog::refresh() {
    name_->setText(addressTexts_.value(QStringLiteral("memberName")));
    mobile_->setText(addressTexts_.value(QStringLiteral("mobile")));
    address_->setText(keloWrapLines(address_->font(), addressTexts_.value(QStringLiteral("address")), kValueWidth, 2)
                          .join(u'\n'));
    platformField_->setVisible(!selfDelivery_);
    selfLabel_->setVisible(selfDelivery_);
    platformField_->setText(platformName_);
    directRow_->setVisible(deliveryType_ == 2 || deliveryType_ == 3);
    directYes_->setChecked(isDirectDelivery_ == 1);
    directNo_->setChecked(isDirectDelivery_ == 0);
    const bool modes = deliveryHasModes(deliveryType_);
    modeRow_->setVisible(modes);
    modeField_->setText(sendOrderModeText());
    courierRow_->setVisible(modes && sendOrderMode_ == 3);
    courierField_->setText(courierLabel_);
    footer_->setEstimateShown(modes);
}

void OrderDeliveryDialog::openPlatformMenu() {
    QList<KeloMenuEntry> entries;
    // An entry is ticked only if type and name both match, as two platforms may share a type and
    // would otherwise both be ticked. The entry carries an index, which choosePlatform checks
    // against the list again.
    for (int i = 0; i < platforms_.size(); ++i)
        entries.append({platforms_[i].deliverName,
                        deliveryType_ == platforms_[i].deliverType && platformName_ == platforms_[i].deliverName,
                        [self = QPointer<OrderDeliveryDialog>(this), i] {
                            if (self) self->choosePlatform(i);
                        }});
    showKeloMenu(platformField_, entries, kDeliveryMenuWidth);
}

void OrderDeliveryDialog::openModeMenu() {
    QList<KeloMenuEntry> entries;
    // The value is copied into the action because o ends with the loop, while the action runs when
    // the user picks an entry.
    for (const auto& o : deliverySendOrderModeOptions(deliveryType_.value_or(0)))
        entries.append({o.label, o.value == sendOrderMode_, [self = QPointer<OrderDeliveryDialog>(this), v = o.value] {
                            if (self) self->chooseSendOrderMode(v);
                        }});
    showKeloMenu(modeField_, entries, kDeliveryMenuWidth);
}

// Shows the loading state on the route stack while the fetch runs, then hides it before calling
// after, so a dialog opened by after does not come up under it. The stack is held by a guarded
// pointer, as it may be gone when the answer comes; without a stack the fetch still completes.
void OrderDeliveryDialog::withLoading(const Future<Result<bool>>& fetch, std::function<void(const Result<bool>&)> after) {
    KeloRouteStack* stack = KeloRouteStack::of(this);
    if (stack) stack->showLoading(t().common.loading);
    QPointer<KeloRouteStack> guard(stack);
    fetch.then(this, [guard, after = std::move(after)](const Result<bool>& r) {
        if (guard) guard->hideLoading();
        if (after) after(r);
    });
}

// Switching from type 7 in mode 3 to type 2 puts the mode back to 0, hides the mode and courier
// rows, shows the direct-delivery row and fetches nothing. Types 7 and 8 fetch the quotes for mode
// 0. An index outside the list is ignored.
void OrderDeliveryDialog::choosePlatform(int index) {
    if (index < 0 || index >= platforms_.size()) return;
    const DeliverItem& p = platforms_[index];
    deliveryType_ = p.deliverType;
    platformName_ = p.deliverName;
    scrollBy(deliveryHasModes(deliveryType_) ? 360 : -360);
    // The couriers and the direct-delivery choice stay: they go with the map
    // even when the new platform shows no row for them.
    sendOrderMode_ = 0;
    refresh();
    if (deliveryHasModes(deliveryType_)) {
        withLoading(fees_->fetch(*deliveryType_, 0, args_.orderId), [this](const Result<bool>&) { refresh(); });
    }
}

// The courier selector needs the quotes of mode 3, so type 7 fetches them here in place of those
// held. Type 8 keeps working with the quotes that choosePlatform fetched. The other modes fetch
// nothing until an estimate is asked for.
void OrderDeliveryDialog::chooseSendOrderMode(int value) {
    sendOrderMode_ = value;
    refresh();
    if (value == 3 && deliveryType_ == 7) {
        withLoading(fees_->fetch(7, 3, args_.orderId), [this](const Result<bool>&) {
            scrollBy(720);
            refresh();
        });
    }
}

// Expects 1 or 0; any other value would leave both radios clear.
void OrderDeliveryDialog::setDirectDelivery(int value) {
    isDirectDelivery_ = value;
    refresh();
}

void OrderDeliveryDialog::setCouriers(const QStringList& codes, const QString& label) {
    courierCodes_ = codes;
    courierLabel_ = label;
    refresh();
}

// The selector works on copies of the codes and quotes, so cancelling it leaves the choice here as
// it was. Only its confirm comes back, through setCouriers.
void OrderDeliveryDialog::openCourierSelector() {
    QPointer<OrderDeliveryDialog> self(this);
    showLogisticSelector(this, courierCodes_, fees_->state().list, [self](const QStringList& codes, const QString& label) {
        if (self) self->setCouriers(codes, label);
    });
}

// Moves by delta from the current position, limited to the bar's range: at 100 with a maximum of
// 250, a delta of 360 ends at 250, not 460. The range is the one valid at the time of the call.
void OrderDeliveryDialog::scrollBy(int delta) {
    QScrollBar* bar = body_->verticalScrollBar();
    const int target = qBound(bar->minimum(), bar->value() + delta, bar->maximum());
    if (!scroll_) {
        scroll_ = new QVariantAnimation(this);
        scroll_->setDuration(500);
        scroll_->setEasingCurve(QEasingCurve::InOutCubic);
        connect(scroll_, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& v) { body_->verticalScrollBar()->setValue(v.toInt()); });
    }
    // One animation is reused, so a running one is stopped first and the new one starts from
    // wherever the bar has got to.
    scroll_->stop();
    scroll_->setStartValue(bar->value());
    scroll_->setEndValue(target);
    scroll_->start();
}

// Type 7 outside mode 3 fetches afresh, because picking mode 1, 2 or 4 does not load its quotes.
// In mode 3, and for type 8, the quotes already held are shown at once.
void OrderDeliveryDialog::estimateFreight() {
    QPointer<OrderDeliveryDialog> self(this);
    auto show = [self] {
        if (self) showRirUdEvorFreightDialog(self, self->fees_->state().list);
    };
    if (deliveryType_ == 7 && sendOrderMode_ != 3) {
        withLoading(fees_->fetch(7, sendOrderMode_, args_.orderId), [show](const Result<bool>& r) {
            // An unreadable answer ends here; a refusal shows the quotes held.
            if (r) show();
        });
        return;
    }
    show();
}

// The couriers go out twice, as a joined string and as an array of numbers. Codes "12" and "x7"
// give "12,x7" and [12, null]: text that is not a decimal number, or does not fit 64 bits, becomes
// null, which keeps the positions in step.
Json OrderDeliveryDialog::sendMap() const {
    Json::Array codes;
    for (const QString& c : courierCodes_) {
        bool ok = false;
        const qint64 n = c.toLongLong(&ok, 10);
        codes.push_back(ok ? Json(n) : Json());
    }
    return Json::object({{"id", args_.orderId},
                         {"deliveryType", deliveryType_ ? Json(*deliveryType_) : Json()},
                         {"sendOrderLogistic", courierCodes_.join(u',')},
                         {"sendOrderMode", sendOrderMode_},
                         {"rodazurededarDeliveryCode", Json(std::move(codes))},
                         {"isDirectDelivery", isDirectDelivery_}});
}

// A platform is required unless the store delivers itself, and mode 3 also needs at least one
// courier. The couriers are checked only for types with modes.
void OrderDeliveryDialog::confirm() {
    const auto& tr = t().order.deliveryDialog;
    if (!deliveryType_ && !selfDelivery_) {
        KeloNavigator::showToast(this, tr.selectDeliveryPlatform);
        return;
    }
    if (deliveryHasModes(deliveryType_) && sendOrderMode_ == 3 && courierCodes_.isEmpty()) {
        KeloNavigator::showToast(this, tr.selectSendOrderLogistics);
        return;
    }
    // sending_ stops a second tap from sending the order again while the first is under way. It is
    // cleared on either answer, so after a failure the dialog stays open and confirm can be tried
    // again.
    if (sending_ || !args_.onConfirm) return;
    sending_ = true;
    QPointer<OrderDeliveryDialog> self(this);
    args_.onConfirm(sendMap()).then(this, [self](bool ok) {
        self->sending_ = false;
        if (ok) KeloNavigator::pop(self, 1);
    });
}

// The scope comes from context because the dialog is created without a parent to find it through.
Future<DialogResult> showOrderDeliveryDialog(const QWidget* context, OrderDeliveryDialogArgs args) {
    return toDialogResult(KeloNavigator::showDialog(
        context, new OrderDeliveryDialog(std::move(args), ProviderScope::of(context)), {.barrierDismissible = true}));
}

}  // namespace kelo

#include "moc_order_delivery_dialog.cpp"
