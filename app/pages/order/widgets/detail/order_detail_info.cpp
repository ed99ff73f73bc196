/*
 * Fills the right pane of the order detail and supplies three sections of the left pane: QR
 * payment, service fees and delivery. The right pane hangs on showOrder, which stores the order
 * and its context, lists the sections that apply from top to bottom and gives their keys to
 * KeloKeyedChildren, so that sections with an unchanged key keep their widgets. What may change
 * inside a kept section, such as a link that comes and goes, is set by that section's update
 * function. Taps open a drawer page, copy a number or start the booking dialog, and they read the
 * stored context or order at the time of the tap. The left-pane sections are built once by their
 * constructors and have no way to be updated.
 */
#include "pages/order/widgets/detail/order_detail_info.h"

#include "i18n/label_text.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order/detail/order_child_page_drawer.h"
#include "pages/order/detail/order_detail_rp.h"
#include "pages/desk/desk_detail/desk_cost_time.h"
#include "pages/desk/widgets/desk_service_fee_timer_info_dialog.h"
#include "pages/order/models/order_code_tables.h"
#include "pages/order/widgets/delivery/goods_booking_dialog.h"
#include "pages/order/widgets/detail/order_detail_goods.h"
#include "pages/order/widgets/detail/order_detail_values.h"
#include "pages/order/widgets/detail/order_info_item.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "router/navigator.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace kelo {

namespace {

const QColor kRefundBoxFill{0xFD, 0xEC, 0xEE};
const QColor kRefundWarn{0xC9, 0x35, 0x3F};
const QColor kInfoRed{0xE3, 0x4D, 0x59};

// A text followed by a copy icon, tappable as one.
KeloTapArea* copyableText(const QString& text, QWidget* parent) {
    // The caller connects tapped to the copying. The parent may be null when the area is handed on
    // as the value widget of an OrderInfoItem.
    auto* area = new KeloTapArea(parent);
    area->setObjectName(QStringLiteral("copyableText"));
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* label = new OrderClampedText(text, KeloTheme::font(14), KeloColor::text, 2, area);
    auto* icon = new KeloIconView(KeloIcon::copy, 14, KeloColor::secondaryText, area);
    // The whole row is the tap target.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The icon follows the text wherever the text ends, so every copy icon
    // of the pane sits the same way.
    row->addWidget(label, 0);
    row->addWidget(icon, 0, Qt::AlignTop);
    // Takes the width left over, so the icon stays beside a short text instead of moving to the
    // right edge.
    row->addStretch(1);
    return area;
}

QLabel* greyLabel(const QString& text, QWidget* parent) {
    return keloLabel(text, 14, 400, KeloColor::secondaryText, parent);
}

// A mall order's recipient: the name, then the mobile in brackets, each
// only when the back-end gave it ("-" is its word for none): "" for none.
QString mallRecipientText(const OrderDetailAddressInfo& a) {
    // With name "A" and mobile "123" the result is "A(123)"; with name "-" it is "123", with
    // mobile "-" it is "A", and with both missing it is empty, which showOrder uses to decide
    // whether the address row is needed.
    const auto given = [](const QString& v) { return !v.isEmpty() && v != u"-"; };
    const QString name = given(a.name) ? a.name : QString();
    if (!given(a.mobile)) return name;
    return name.isEmpty() ? a.mobile : name + u'(' + a.mobile + u')';
}

}  // namespace

// Reads the drawer from context_ at the time of the tap, so a kept link follows the context of the
// latest showOrder. Without a drawer the tap does nothing.
void OrderDetailRight::openDrawer(QStringView key) {
    if (context_.drawerKey) context_.drawerKey->open(key);
}

void OrderDetailRight::copy(const QString& text) {
    if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
    KeloNavigator::showToast(this, t().order.detail.copySuccess);
}

OrderDetailRight::OrderDetailRight(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("orderDetailRight"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    // The stretch takes the spare height, so a short list of sections is not spread out over the
    // pane.
    column->addStretch(1);
    sections_ = new KeloKeyedChildren(column, this);
}

OrderDetailPriceInfo* OrderDetailRight::priceInfo() const {
    // The key must be the one showOrder gives the price section.
    return qobject_cast<OrderDetailPriceInfo*>(sections_->child(QStringLiteral("price")));
}

int OrderDetailRight::lastMade() const { return sections_->lastMade(); }

// Runs in three steps: collect the sections in display order, let sections_ match their keys
// against the present widgets, then set the gaps. A value shown in a section must be in its key or
// be set by its update function; otherwise a kept widget goes on showing the old value.
void OrderDetailRight::showOrder(const std::optional<OrderDetailModel>& detail,
                                 const ThirdTakeoutStoreGetDeliveryInfoResp& rider, bool platform,
                                 const OrderDetailRightContext& context) {
    // Stored first because handlers of kept widgets come back to these members later: openDrawer
    // reads context_, and the booking edit reads detail_ and the state to fetch with.
    context_ = context;
    detail_ = detail;
    const auto& tr = t().order.detail;
    const OrderDetailModel empty{};
    // Stands in when no order is loaded, so the rows that are always present, such as order
    // number, time, store and summary, can read o without a test. Sections that make sense only
    // for a real order test detail as well.
    const OrderDetailModel& o = detail ? *detail : empty;
    const QString locale = LocaleSettings::instance().currentLocale().toString();

    // One entry per section: its key (what it shows), how it is made, and
    // what it sets in place when it is kept (the links that come and go).
    struct Section {
        QString key;
        std::function<QWidget*()> make;
        std::function<void(QWidget*)> update;
        bool gapBefore = false;
    };
    // The make and update functions are called from the sections_->update call below, while this
    // list and tr are still there, so they may hold references. Handlers connected inside them
    // live on with the widget and must capture values or this.
    QList<Section> sections;
    const auto add = [&](QString key, std::function<QWidget*()> make, std::function<void(QWidget*)> update = {}) {
        sections.append({std::move(key), std::move(make), std::move(update)});
    };
    // The key starts with the section's name, which keeps sections with equal content apart, and
    // holds the language, so a switch of language remakes each section whose text was fixed when
    // it was made.
    const auto keyOf = [&locale](QStringView name, const QStringList& parts) -> QString {
        return name.toString() + u'|' + locale + u'|' + parts.join(u'|');
    };
    // A row of its own widget, so it can be kept and moved as one.
    const auto rowBox = [this](int spacing) {
        auto* box = new QWidget(this);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(spacing);
        return std::pair{box, row};
    };
    const auto shown = [](QWidget* w, const QString& name, bool on) {
        // The part is found by object name at any depth below w, so the names given in the make
        // functions and those used in the update functions have to agree. If no such part exists,
        // nothing happens.
        if (QWidget* part = w->findChild<QWidget*>(name)) part->setVisible(on);
    };

    // 1. The platform's refund request.
    if (detail && platform && o.vazovevOrder.vazovevOrderApplyRefund.value_or(0) == 1) {
        const QString applied = o.vazovevOrder.vazovevOrderApplyRefundTime.value_or(QString());
        const QString reason = o.vazovevOrder.vazovevOrderApplyRefundReason.value_or(QString());
        add(keyOf(u"refundBox", {applied, reason}), [this, &tr, applied, reason] {
            auto* box = new QWidget(this);
            box->setObjectName(QStringLiteral("refundRequestBox"));
            box->setAutoFillBackground(true);
            QPalette pal = box->palette();
            pal.setColor(QPalette::Window, kRefundBoxFill);
            box->setPalette(pal);
            auto* v = new QVBoxLayout(box);
            v->setContentsMargins(12, 10, 12, 10);
            v->setSpacing(6);
            auto* head = new QHBoxLayout;
            head->setSpacing(4);
            head->addWidget(new KeloIconView(KeloIcon::warning, 16, kRefundWarn, box));
            head->addWidget(keloLabel(tr.refundRequest, 14, 600, KeloColor::text, box));
            head->addStretch(1);
            head->addWidget(new ChildPageInlet(tr.viewDetails, [this] { openDrawer(orderDrawerKey::refundApply); },
                                               ChildPageInlet::linkColor, box));
            v->addLayout(head);
            v->addWidget(new OrderClampedText(labelled(tr.requestTime, applied), KeloTheme::font(14), KeloColor::text, 2, box));
            v->addWidget(new OrderClampedText(tr.reason + reason, KeloTheme::font(14), KeloColor::text, 2, box));
            return box;
        });
    }

    // 2. Numbers and times. The refund link comes with a refund: shown in the
    // row, so a press on the number goes on.
    {
        const QString orderNo = o.orderNo;
        const bool refunded = o.refundState == 2;
        // Holds the refund state of this call. sections_ gets it for a kept row, and the make
        // function applies it to a new one, so both end up the same. The refund state stays out of
        // the key for that reason.
        const auto update = [shown, refunded](QWidget* w) { shown(w, QStringLiteral("aftersaleLink"), refunded); };
        add(
            keyOf(u"orderNo", {orderNo}),
            [this, &tr, rowBox, orderNo, update] {
                auto [box, row] = rowBox(0);
                row->addWidget(greyLabel(tr.orderNo, box), 0, Qt::AlignTop);
                auto* number = copyableText(orderNo, box);
                number->setObjectName(QStringLiteral("orderNoCopy"));
                connect(number, &KeloTapArea::tapped, this, [this, orderNo] { copy(orderNo); });
                row->addWidget(number, 1, Qt::AlignTop);
                auto* link = new QWidget(box);
                link->setObjectName(QStringLiteral("aftersaleLink"));
                auto* linkRow = new QHBoxLayout(link);
                linkRow->setContentsMargins(14, 0, 0, 0);
                linkRow->addWidget(
                    new ChildPageInlet(tr.aftersaleDetails, [this] { openDrawer(orderDrawerKey::refund); }, kInfoRed, link));
                row->addWidget(link, 0, Qt::AlignTop);
                update(box);
                return box;
            },
            update);
    }
    const auto infoItem = [&](QStringView name, const OrderInfoItemSpec& spec) {
        // The key lists the five spec fields used by the callers of infoItem. A caller that sets
        // another field, such as valueWidget, needs a key and a make function of its own, as the
        // rows further down have.
        add(keyOf(name, {spec.label, spec.value, QString::number(spec.labelWidth), QString::number(int(spec.labelAlignment)),
                         QString::number(spec.maxLines)}),
            [this, spec] { return new OrderInfoItem(spec, this); });
    };
    infoItem(u"orderTime", {.label = tr.orderTime, .labelWidth = 72, .labelAlignment = Qt::AlignLeft, .value = o.createTime});
    {
        // A store named "A" with id 7 reads "A(7)"; without an order the brackets stay empty.
        const QString store = o.storeInfo.name + u'(' + (detail ? QString::number(o.storeInfo.id) : QString()) + u')';
        add(keyOf(u"store", {store}), [this, &tr, rowBox, store] {
            auto [box, row] = rowBox(0);
            row->addWidget(greyLabel(tr.orderStore, box), 0, Qt::AlignTop);
            row->addWidget(new OrderClampedText(store, KeloTheme::font(14), KeloColor::text, 2, box), 1, Qt::AlignTop);
            row->addWidget(new ChildPageInlet(tr.operationLog, [this] { openDrawer(orderDrawerKey::log); },
                                              ChildPageInlet::linkColor, box),
                           0, Qt::AlignTop);
            return box;
        });
    }
    // Code and address come as a pair, and only for an order with a pickup code id above 0.
    if (detail && o.areaCodeId > 0) {
        infoItem(u"pickupCode",
                 {.label = tr.pickupCode, .labelWidth = 72, .labelAlignment = Qt::AlignLeft, .value = o.areaCodeTitle});
        infoItem(u"pickupAddress", {.label = tr.pickupCodeAddress, .labelWidth = 88, .labelAlignment = Qt::AlignLeft,
                                    .value = o.areaCodeAddress});
    }
    if (platform) {
        const auto platformNumber = [&](QStringView name, const QString& label, const QString& value) {
            add(keyOf(name, {label, value}), [this, label, value] {
                // The copy area is made inside the make function, so none is built when the row is
                // kept. It starts without a parent and is handed to the OrderInfoItem as its value
                // widget.
                auto* copyArea = copyableText(value, nullptr);
                connect(copyArea, &KeloTapArea::tapped, this, [this, value] { copy(value); });
                return new OrderInfoItem({.label = label, .labelWidth = 72, .labelAlignment = Qt::AlignLeft, .value = value,
                                          .valueWidget = copyArea},
                                         this);
            });
        };
        // Both numbers get a row on every platform order; one that is not set gives a row with an
        // empty value.
        platformNumber(u"platformNo", tr.platformOrderNo, o.vazovevOrder.vazovevOutOrderId.value_or(QString()));
        platformNumber(u"ecoNo", tr.ecoOrderNo, o.vazovevOrder.vazovevEcoOrderId.value_or(QString()));
    }
    if (!o.outTradeNo.isEmpty()) {
        const QString trade = o.outTradeNo;
        add(keyOf(u"tradeNo", {trade}), [this, &tr, rowBox, trade] {
            auto [box, row] = rowBox(4);  // the label's text ends in its colon
            row->addWidget(greyLabel(tr.paymentTradeNo, box), 0, Qt::AlignTop);
            auto* number = copyableText(trade, box);
            connect(number, &KeloTapArea::tapped, this, [this, trade] { copy(trade); });
            row->addWidget(number, 1, Qt::AlignTop);
            return box;
        });
    }
    // The refund time depends on state -10 alone, not on the refundState that decides about the
    // link beside the order number.
    if (detail && o.state == -10)
        infoItem(u"refundTime", {.label = tr.refundTime, .labelWidth = 72, .labelAlignment = Qt::AlignLeft, .value = o.refundTime});
    if (detail && !o.reverseCheckoutReason.isEmpty())
        infoItem(u"reverseReason", {.label = tr.reverseCheckoutReason, .value = o.reverseCheckoutReason, .maxLines = 3});

    // 3. The dotted separator.
    add(QStringLiteral("dots|%1").arg(context.width), [this, width = context.width] { return new KeloDottedLine(width, this); });

    // 4. The summary block.
    const qint64 source = o.vazovevOrder.vazovevSource.value_or(0);
    // The whole sentence is the key of the summary row, so a change of channel, type or state
    // gives a new line.
    const QString channel = platform ? orderTakeoutPlatformText(source) : o.orderChannelText;
    const QString summary = tr.summary(channel, orderTypeText(o.orderType), orderStateText(o.orderType, o.state));
    add(keyOf(u"summary", {summary}), [this, summary] {
        auto* line = new OrderClampedText(summary, KeloTheme::font(14, 600), KeloColor::text, 2, this);
        line->setObjectName(QStringLiteral("orderSummary"));
        return line;
    });
    if (detail && o.isGoodsBooking == 1) {
        // The edit link goes with the state that allows it; it edits the
        // order as it is when tapped.
        const QString when = o.goodsBookingDate + u' ' + o.goodsBookingTimeInterval;
        const bool editable = o.state == 0 || o.state == 10 || o.state == 20;
        // The edit link is built in any case and only shown or hidden, so when the state goes from
        // 20 to another value the row stays and just loses the link.
        const auto update = [shown, editable](QWidget* w) { shown(w, QStringLiteral("bookingEdit"), editable); };
        add(
            keyOf(u"booking", {when}),
            [this, &tr, when, update] {
                auto* value = new QWidget;
                auto* row = new QHBoxLayout(value);
                row->setContentsMargins(0, 0, 0, 0);
                row->setSpacing(8);
                row->addWidget(keloLabel(when, 14, 400, KeloColor::text, value));
                auto* edit = new KeloTapArea(value);
                edit->setObjectName(QStringLiteral("bookingEdit"));
                auto* l = new QHBoxLayout(edit);
                l->setContentsMargins(0, 0, 0, 0);
                l->addWidget(keloLabel(tr.edit, 14, 400, ChildPageInlet::linkColor, edit));
                connect(edit, &KeloTapArea::tapped, this, [this] {
                    // The handler reads detail_ rather than a copy made with the row, because the
                    // row is kept for as long as the date and interval stay the same, while other
                    // fields of the order may have changed.
                    if (!detail_) return;
                    QPointer<OrderDetailRp> rp(context_.rp);
                    // The answer is taken by the controller, not this pane: a push
                    // may change the page while the dialog is open.
                    QObject* receiver = rp ? static_cast<QObject*>(rp.data()) : this;
                    // The id is copied at the tap: detail_ may hold another order by the time the
                    // dialog is answered, and the one to read again is the one that was edited. An
                    // answer of false fetches nothing.
                    showGoodsBookingDialog(this, *detail_).then(receiver, [rp, id = detail_->id](bool saved) {
                        if (saved && rp) rp->fetch(id);
                    });
                });
                row->addWidget(edit);
                row->addStretch(1);
                auto* item = new OrderInfoItem({.label = tr.bookingTime, .value = QString(), .valueWidget = value}, this);
                // Looks for the edit link below item, so it has to come after the value widget was
                // handed to the OrderInfoItem.
                update(item);
                return item;
            },
            update);
    } else if (o.orderType != 3 && o.orderType != 4) {
        // This row and the booking row exclude each other, and order types 3 and 4 have neither
        // this row nor a substitute here. Label width and bracket style both depend on the
        // language: 72 for Chinese, 100 otherwise.
        const bool chinese = LocaleSettings::instance().currentLocale() == AppLocale::zh;
        QString value = orderTakeTypeText(o.takeType);
        // English puts a space before the parenthesis: Scheduled (2024-05-01 12:00).
        if (o.takeType == 1) value += (chinese ? QStringLiteral("(") : QStringLiteral(" (")) + o.bookTime + u')';
        infoItem(u"pickupType", {.label = tr.pickupType, .labelWidth = chinese ? 72 : 100,
                                 .labelAlignment = Qt::AlignRight, .value = value});
    }
    if (detail && o.deskId != 0) {
        const QString opened = tr.openTime(o.afterOpenTime);
        // A pay time of "-" means not paid yet. The duration is then asked for without an end
        // time, otherwise with the pay time as its end. An unpaid order in state -10 shows no
        // duration at all.
        const bool unpaid = o.payTime == u"-";
        const QString elapsed =
            o.state == -10 && unpaid
                ? QString()
                : tr.duration(deskCostTimeGet(o.afterOpenTime, unpaid ? std::nullopt : std::optional<QString>(o.payTime)));
        // The elapsed text is worked out once per showOrder and does not run on by itself. It is
        // part of the key, so the row is made anew when the text has changed.
        add(keyOf(u"desk", {opened, elapsed}), [rowBox, opened, elapsed] {
            // A spacing of -1 makes the layout use the style's default spacing.
            auto [box, row] = rowBox(-1);
            row->addWidget(keloLabel(opened, 14, 400, KeloColor::text, box));
            row->addStretch(1);
            if (!elapsed.isEmpty()) {
                auto* label = keloLabel(elapsed, 14, 400, KeloColor::text, box);
                label->setObjectName(QStringLiteral("deskElapsed"));
                row->addWidget(label);
            }
            return box;
        });
    }
    const QString who = mallRecipientText(o.addressInfo);
    const QString where = o.addressInfo.provinceCityArea + o.addressInfo.address + o.addressInfo.addressNumber;
    // Both the order and the cashier's rights must allow the edit. Neither this nor sent is in the
    // key of the address row; its update function sets the two links.
    const bool canEdit = o.canEditAddress == 1 && context.canEditAddress;
    const bool sent = o.state > 30;
    // A mall order without an address (one picked up at the store) has no
    // address row, unless a link of it is offered.
    if (detail && o.orderType == 4 && (!who.isEmpty() || !where.isEmpty() || canEdit || sent)) {
        // The two links follow the state and the cashier's rights in the row.
        const auto update = [shown, canEdit, sent](QWidget* w) {
            shown(w, QStringLiteral("addressEditLink"), canEdit);
            shown(w, QStringLiteral("expressLink"), sent);
        };
        add(
            keyOf(u"address", {who, where}),
            [this, &tr, rowBox, who, where, update] {
                auto [box, row] = rowBox(8);
                row->addWidget(greyLabel(tr.deliveryAddress, box), 0, Qt::AlignTop);
                auto* address = new QVBoxLayout;
                address->setSpacing(4);
                // The number is the line limit and also tells the two texts apart: 2 gives the
                // name mallRecipient, anything else mallAddress. Whoever changes the recipient's
                // limit must change the comparison below with it.
                for (auto [text, lines] : {std::pair{who, 2}, std::pair{where, 3}}) {
                    auto* part = new OrderClampedText(text, KeloTheme::font(14), KeloColor::text, lines, box);
                    part->setObjectName(lines == 2 ? QStringLiteral("mallRecipient") : QStringLiteral("mallAddress"));
                    // A hidden part takes no room in the layout, so the spacing of 4 does not
                    // remain when one of the texts is missing.
                    part->setVisible(!text.isEmpty());
                    address->addWidget(part);
                }
                row->addLayout(address, 1);
                // The two links stand one above the other at the right, so the
                // address keeps the width of the pane.
                auto* links = new QVBoxLayout;
                links->setSpacing(8);
                auto* edit = new ChildPageInlet(t().order.addressEditor.entry,
                                                [this] { openDrawer(orderDrawerKey::addressEditor); },
                                                ChildPageInlet::linkColor, box);
                edit->setObjectName(QStringLiteral("addressEditLink"));
                links->addWidget(edit, 0, Qt::AlignRight);
                auto* express = new ChildPageInlet(tr.deliveryInfo, [this] { openDrawer(orderDrawerKey::express); },
                                                   ChildPageInlet::linkColor, box);
                express->setObjectName(QStringLiteral("expressLink"));
                links->addWidget(express, 0, Qt::AlignRight);
                links->addStretch(1);
                row->addLayout(links);
                update(box);
                return box;
            },
            update);
    }
    // A small gap before what follows: the top of the next section.
    const bool gap = detail && (o.orderType == 1 || o.orderType == 5);
    // The index of whichever section is added next. With 9 sections so far it is 9, which becomes
    // the delivery method or, if that row does not apply, the price panel.
    const int gapAt = int(sections.size());
    const bool selfDelivery = o.vazovevOrder.vazovevToSelfDelivery.value_or(0) == 1;
    const auto deliveryMethod = [&](const QString& value, QStringView drawer) {
        // The drawer is part of the key because the link's handler is fixed when the row is made:
        // the same text leading to another drawer needs a new row. The view is turned into a
        // QString so that the handler owns its key.
        add(keyOf(u"deliveryMethod", {value, drawer.toString()}), [this, &tr, value, key = drawer.toString()] {
            return new OrderInfoItem({.label = tr.deliveryMethod, .value = value,
                                      .trailingWidget = new ChildPageInlet(tr.deliveryInfo, [this, key] { openDrawer(key); })},
                                     this);
        });
    };
    // Type 1 gets this row in any state, type 5 only when the merchant delivers. Such a type 5
    // order never reaches the branch below, which covers platform delivery and waits for a state
    // above 10.
    if (detail && (o.orderType == 1 || (o.orderType == 5 && selfDelivery))) {
        QString value = o.deliveryTypeText;
        // A type text "X" with state text "Y" reads "X(Y)"; without a state text the brackets are
        // left out.
        if (!o.deliveryStateText.isEmpty()) value += u'(' + o.deliveryStateText + u')';
        deliveryMethod(value, orderDrawerKey::delivery);
    } else if (detail && o.orderType == 5 && o.state > 10) {
        deliveryMethod(t().order.thirdDelivery.platformDelivery(orderTakeoutPlatformText(rider.deliveryType)),
                       orderDrawerKey::thirdDelivery);
    }

    // 5. The price panel: one kept section, its tabs and rows set in place.
    if (detail && context.priceState) {
        // The key is constant, so the panel survives new data, a new width and a new language, and
        // the update function passes it the order and the width each time. The cast there holds
        // because no other section uses this key. The price state and context.rp are handed over
        // only when the panel is made.
        add(
            QStringLiteral("price"),
            [this, detail, context] {
                return new OrderDetailPriceInfo(*detail, context.priceState, context.rp, context.width, this);
            },
            [detail, width = context.width](QWidget* w) { static_cast<OrderDetailPriceInfo*>(w)->showOrder(*detail, width); });
    }
    // If nothing was added after gapAt, there is no section to move down and the index would be
    // past the end.
    if (gap && gapAt < sections.size()) sections[gapAt].gapBefore = true;

    QStringList keys;
    for (const Section& s : std::as_const(sections)) keys << s.key;
    // The keys have the same order as sections, so index i means the same section in both
    // callbacks and in the loop below. Sections without an update function are left as they are.
    sections_->update(
        keys, [&sections](int i) { return sections[i].make(); },
        [&sections](QWidget* w, int i) {
            if (sections[i].update) sections[i].update(w);
        });
    for (int i = 0; i < sections.size(); ++i) {
        QWidget* w = sections_->at(i);
        // The property remembers the gap on the widget itself. A new widget has no such property,
        // which reads as false. A kept one may have to lose its gap: the price panel has it while
        // it comes first after gapAt, and gives it up once a delivery row is put before it.
        const bool had = w->property("gapBefore").toBool();
        if (had == sections[i].gapBefore) continue;
        w->setProperty("gapBefore", sections[i].gapBefore);
        w->setContentsMargins(0, sections[i].gapBefore ? 4 : 0, 0, 0);
    }
}

// A null detail is allowed and gives amounts of 0.
PayCodeOdrInfo::PayCodeOdrInfo(const OrderDetailModel* detail, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("payCodeOdrInfo"));
    const auto& tr = t().order.detail;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QWidget* band = orderDetailBand(this);
    auto* bandRow = static_cast<QHBoxLayout*>(band->layout());
    bandRow->addWidget(keloLabel(tr.payInfo, 14, 600, KeloColor::text, band));
    bandRow->addStretch(1);
    bandRow->addWidget(keloLabel(tr.amount, 14, 600, KeloColor::text, band));
    column->addWidget(band);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 12, 12, 0);
    body->setSpacing(0);
    // The original price is the unit price of the first goods line; further lines are not added
    // up. With unit prices 50 and 20 it is 50, and without goods it is 0.
    const double original = detail && !detail->goods.isEmpty() ? detail->goods.front().unitPrice : 0;
    const double extra = detail ? detail->payCodeExtraPrice : 0;
    body->addWidget(new SettlementInfoItem({.title = tr.orderOriginalPrice, .value = original, .valueBold = true}, this));
    // The dotted line is drawn only for an extra amount above 0, while the row below is added in
    // either case and receives the 0.
    if (extra > 0) body->addWidget(new KeloDottedLine(280, this));
    body->addSpacing(8);
    body->addWidget(new SettlementInfoItem({.title = tr.excludedDiscountAmount, .value = extra}, this));
    column->addLayout(body);
}

// The title (150) and the amount (130) together fill the 280 inside the band's margins. An empty
// list gives the band alone, so whether the section appears at all is the caller's choice.
ServiceFeeInfo::ServiceFeeInfo(const QList<OrderServiceFeeItem>& fees, const QString& symbol, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("serviceFeeInfo"));
    const auto& tr = t().order.detail;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(0);
    QWidget* band = orderDetailBand(this);
    auto* bandRow = static_cast<QHBoxLayout*>(band->layout());
    auto* title = keloLabel(tr.serviceFee, 14, 600, KeloColor::text, band);
    title->setFixedWidth(150);
    bandRow->addWidget(title);
    bandRow->addStretch(1);
    auto* amount = keloLabel(tr.orderAmount, 14, 600, KeloColor::text, band);
    amount->setFixedWidth(130);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bandRow->addWidget(amount);
    column->addWidget(band);
    for (const OrderServiceFeeItem& fee : fees) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(12, 12, 12, 0);
        row->setSpacing(0);
        row->addWidget(keloLabel(fee.name, 14, 400, KeloColor::text, this));
        // Only a fee of service type 4 has the timer rule that the dialog explains, so the other
        // types get no details link.
        if (fee.serviceType == 4) {
            row->addSpacing(8);
            auto* details = new KeloTapArea(this);
            details->setObjectName(QStringLiteral("serviceFeeDetails"));
            auto* l = new QHBoxLayout(details);
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(keloLabel(tr.detail, 14, 400, ChildPageInlet::linkColor, details));
            // Copied because the list belongs to the caller and the tap may come long after this
            // constructor. The formatter inside takes its own copy of symbol for the same reason,
            // as the dialog can call it after the handler has returned.
            const OrderServiceFeeTimerRule rule = fee.timerRule;
            connect(details, &KeloTapArea::tapped, this, [this, rule, symbol] {
                // Read-only: an order's timed fee is settled, so its start time is not edited here.
                (void)KeloNavigator::showDialog(
                    this, new DeskServiceFeeTimerInfoDialog(rule.toDeskServiceFeeTimerInfo(), true, {},
                                                            [symbol](double v) {
                                                                return CurrencyFormat::format(v, {.symbol = symbol});
                                                            }));
            });
            row->addWidget(details);
        }
        row->addStretch(1);
        row->addWidget(keloLabel(CurrencyFormat::format(fee.price, {.symbol = symbol}), 14, 400, KeloColor::text, this));
        column->addLayout(row);
    }
}

// The subsidy column is optional and changes the widths of both rows, so header and values each
// branch on showSubsidy and have to be changed together.
DeliveryInfo::DeliveryInfo(const QString& method, double fee, double subsidy, bool showSubsidy, const QString& symbol,
                           QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("deliveryInfoSection"));
    const auto& tr = t().order.detail;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(0);
    QWidget* band = orderDetailBand(this);
    auto* bandRow = static_cast<QHBoxLayout*>(band->layout());
    // With the subsidy the band is split into 70, 140 for the middle and 70; without it into 150
    // and 130. Both add up to the 280 between the margins.
    const int side = showSubsidy ? 70 : 150;
    auto* methodTitle = keloLabel(tr.deliveryMethod, 14, 600, KeloColor::text, band);
    methodTitle->setFixedWidth(side);
    methodTitle->setWordWrap(true);
    bandRow->addWidget(methodTitle);
    if (showSubsidy) {
        auto* middle = keloLabel(t().order.priceInfo.merchantDeliverySubsidy, 14, 600, KeloColor::text, band);
        middle->setAlignment(Qt::AlignCenter);
        middle->setWordWrap(true);
        bandRow->addWidget(middle, 1);
    } else {
        bandRow->addStretch(1);
    }
    auto* amountTitle = keloLabel(tr.orderAmount, 14, 600, KeloColor::text, band);
    amountTitle->setFixedWidth(showSubsidy ? 70 : 130);
    amountTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amountTitle->setWordWrap(true);
    bandRow->addWidget(amountTitle);
    column->addWidget(band);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(12, 12, 12, 0);
    // An empty method shows "-", so the value row does not look blank on the left.
    auto* methodText = keloLabel(method.isEmpty() ? QStringLiteral("-") : method, 14, 400, KeloColor::text, this);
    methodText->setWordWrap(true);
    auto* feeText = keloLabel(CurrencyFormat::format(fee, {.symbol = symbol}), 14, 400, KeloColor::text, this);
    feeText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (showSubsidy) {
        // The two outer texts get the same width of 76, which centres the subsidy in the row and
        // so under its title, itself centred between two equal columns of 70.
        methodText->setFixedWidth(76);
        feeText->setFixedWidth(76);
        row->addWidget(methodText);
        auto* sub = keloLabel(CurrencyFormat::format(subsidy, {.symbol = symbol}), 14, 400, KeloColor::text, this);
        sub->setAlignment(Qt::AlignCenter);
        row->addWidget(sub, 1);
        row->addWidget(feeText);
    } else {
        row->addWidget(methodText, 1);
        row->addWidget(feeText);
    }
    column->addLayout(row);
}

}  // namespace kelo

#include "moc_order_detail_info.cpp"
