/*
 * Collects one parcel for a mall order in a scrolling form and hands it to the caller. The inputs
 * write straight into parcel_, and refresh then derives the radios and the visible rows from it,
 * so parcel_ is the single state behind the form. The courier list is requested at the end of the
 * constructor and filled in when the answer comes. confirm checks company and tracking number only
 * when logistics are needed, then calls the callback and closes.
 */
#include "pages/order/widgets/delivery/mall_order_send_dialog.h"

#include "i18n/translations.h"
#include "pages/order/widgets/delivery/delivery_form_parts.h"
#include "request/api/base_api.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

MallOrderSendDialog::MallOrderSendDialog(const OrderDetailModel& order, OnConfirm onConfirm, QWidget* parent)
    : KeloDialogLayout(kWidth, kHeight, nullptr, parent), order_(order), onConfirm_(std::move(onConfirm)) {
    const auto& tr = t().order.mallSendDialog;
    // An expressId of 0 means that no company is chosen yet, which is what confirm tests for.
    // Starting with needLogistics at 1 makes the first refresh show the company and tracking rows.
    parcel_.expressId = 0;
    parcel_.id = order_.id;
    parcel_.needLogistics = 1;

    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(new KeloDialogHeader({.title = tr.title, .padding = QMargins()}, column));

    auto* scroll = new QScrollArea(column);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    auto* body = new QWidget;
    auto* bv = new QVBoxLayout(body);
    bv->setContentsMargins(0, 4, 0, 8);
    bv->setSpacing(16);

    auto* address = keloLabel(addressText(), 14, 400, KeloColor::text, body);
    address->setWordWrap(true);
    bv->addWidget(deliveryFormRow(tr.shippingAddress, 60, address, body));

    auto* methods = new QWidget(body);
    auto* mh = new QHBoxLayout(methods);
    mh->setContentsMargins(0, 0, 0, 0);
    mh->setSpacing(24);
    auto* need = new DeliveryRadioChoice(tr.needLogistics, true, methods);
    auto* noNeed = new DeliveryRadioChoice(tr.noLogistics, false, methods);
    needChoice_ = need;
    noNeedChoice_ = noNeed;
    needRadio_ = need->radio();
    noNeedRadio_ = noNeed->radio();
    connect(need, &KeloTapArea::tapped, this, [this] { setNeedLogistics(true); });
    connect(noNeed, &KeloTapArea::tapped, this, [this] { setNeedLogistics(false); });
    mh->addWidget(need);
    mh->addWidget(noNeed);
    mh->addStretch(1);
    bv->addWidget(deliveryFormRow(tr.deliveryMethod, 60, methods, body));

    expressSelect_ = new KeloFormSelect({.value = 0, .size = kField}, body);
    // The id goes to both the parcel and the select, so that the shown company and the one sent
    // agree.
    connect(expressSelect_, &KeloFormSelect::changed, this, [this](const QVariant& value, const QVariant&) {
        parcel_.expressId = value.toLongLong();
        expressSelect_->setValue(value);
        refresh();
    });
    auto* selectHost = new QWidget(body);
    auto* sh = new QHBoxLayout(selectHost);
    sh->setContentsMargins(0, 0, 0, 0);
    sh->addWidget(expressSelect_);
    sh->addStretch(1);
    // The whole form row is kept, not just the select, so refresh can hide the title together with
    // the field.
    expressRow_ = deliveryFormRow(tr.expressCompany, 60, selectHost, body);
    bv->addWidget(expressRow_);

    trackingInput_ = new KeloFormInput({.size = kField, .placeholder = tr.inputTrackingNo, .maxLength = 9999}, body);
    connect(trackingInput_, &KeloFormInput::changed, this, [this](const QString& text) {
        parcel_.logisticsNo = text;
        refresh();
    });
    auto* inputHost = new QWidget(body);
    auto* ih = new QHBoxLayout(inputHost);
    ih->setContentsMargins(0, 0, 0, 0);
    ih->addWidget(trackingInput_);
    ih->addStretch(1);
    trackingRow_ = deliveryFormRow(tr.trackingNo, 60, inputHost, body);
    bv->addWidget(trackingRow_);

    auto* note = new DeliveryNoteBox(kField.width(), 3, kMaxRemark, tr.shippingRemarkPlaceholder, body);
    remarkField_ = note->field();
    ctrl_ = remarkField_->controller();
    // The destructor cuts this connection again; the two belong together.
    connect(ctrl_, &KeloTextController::textChanged, this, &MallOrderSendDialog::onTextChange);
    auto* noteHost = new QWidget(body);
    auto* nh = new QHBoxLayout(noteHost);
    nh->setContentsMargins(0, 0, 0, 0);
    nh->addWidget(note);
    nh->addStretch(1);
    bv->addWidget(deliveryFormRow(tr.shippingRemark, 60, noteHost, body));
    bv->addStretch(1);
    scroll->setWidget(body);
    v->addWidget(scroll, 1);

    footer_ = new KeloDialogFooter({.onConfirm = [this] { confirm(); }, .onCancel = [this] { KeloNavigator::pop(this, 0); }},
                                   column);
    v->addWidget(footer_);
    setChild(column);
    // Sets radios and rows before the request below, so the form is usable without waiting for the
    // couriers.
    refresh();

    // Until this answer arrives there is no courier to pick, so confirming with logistics stops at
    // the company message. Shipping without logistics does not depend on the list and works even
    // if the request fails.
    BaseApi().brandExpressListGet().then(this, [this](const ApiOutcome<BaseApiModelEx<BrandExpressListResp>>& outcome) {
        const auto* r = outcome.taken();
        if (!r || !r->data) return;  // the select keeps only its placeholder
        QList<KeloFormSelectOption> options;
        for (const BrandExpressListItem& e : r->data->list) options.append({e.name, e.id});
        // Set in place: a menu the cashier opened before the answer stays open
        // and shows the couriers.
        expressSelect_->setOptions(options);
    });
}

// Child widgets are deleted by the QWidget destructor, after this class's members are gone. A text
// change signalled during that teardown would otherwise reach onTextChange and write into a
// destroyed parcel_.
MallOrderSendDialog::~MallOrderSendDialog() {
    disconnect(ctrl_, nullptr, this, nullptr);
}

// Joins the parts with no separator: area "North", address "Mill Rd" and number "5" give
// "NorthMill Rd5". Empty parts simply drop out.
QString MallOrderSendDialog::addressText() const {
    const auto& a = order_.addressInfo;
    return a.provinceCityArea + a.address + a.addressNumber;
}

// Company 12 and a typed number therefore stay in parcel_ after switching to no logistics, and are
// handed over with needLogistics 0.
void MallOrderSendDialog::setNeedLogistics(bool need) {
    // Switching keeps what was chosen and typed for the other method.
    parcel_.needLogistics = need ? 1 : 0;
    refresh();
}

// The limit is applied to the parcel, not to the field: of 130 characters the first 100 are
// stored. QString counts UTF-16 units, so a character outside the basic plane takes two.
void MallOrderSendDialog::onTextChange() {
    parcel_.sendRemark = ctrl_->text().left(kMaxRemark);
    refresh();
}

// Has to run after each change of needLogistics; nothing else updates the radios or the two rows.
void MallOrderSendDialog::refresh() {
    const bool need = parcel_.needLogistics == 1;
    needRadio_->setChecked(need);
    noNeedRadio_->setChecked(!need);
    expressRow_->setVisible(need);
    trackingRow_->setVisible(need);
}

// The company is checked before the number, so with both missing only the company message appears.
// An unset expressId counts as 0. Either message leaves the dialog open with its input.
void MallOrderSendDialog::confirm() {
    const auto& tr = t().order.mallSendDialog;
    if (parcel_.needLogistics == 1 && parcel_.expressId.value_or(0) == 0) {
        KeloNavigator::showToast(this, tr.selectExpressCompany);
        return;
    }
    // Blanks count as a tracking number: the back-end decides what it accepts.
    if (parcel_.needLogistics == 1 && parcel_.logisticsNo.isEmpty()) {
        KeloNavigator::showToast(this, tr.inputTrackingNo);
        return;
    }
    // The callback receives a list holding a copy of the parcel. If none was given, the dialog
    // still closes with 1.
    if (onConfirm_) onConfirm_({parcel_});
    KeloNavigator::pop(this, 1);
}

Future<DialogResult> showMallOrderSendDialog(const QWidget* context, const OrderDetailModel& order,
                                             MallOrderSendDialog::OnConfirm onConfirm) {
    return toDialogResult(KeloNavigator::showDialog(context, new MallOrderSendDialog(order, std::move(onConfirm)),
                                                    {.barrierDismissible = true}));
}

}  // namespace kelo

#include "moc_mall_order_send_dialog.cpp"
