/*
 * Shows the action buttons of the loaded order and carries out what a tap asks for. Every change
 * of the order, permissions, settings or language runs rebuild(), which stores a fresh decision_
 * and fits the tag, the buttons and an open menu to it. A tap looks its action up in decision_
 * again, then either opens a menu or goes to trigger(), which hands over to a dialog, a page, a
 * print flow or orderOperate(). Pages and dialogs answer later, when the bar may be gone, so their
 * callbacks hold it through a QPointer and test that first.
 */
#include "pages/order/widgets/operator/order_operator.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order/detail/order_detail_rp.h"
#include "pages/order/dialogs/order_settlement_reverse_dialog.h"
#include "pages/order/print/order_print_dialog.h"
#include "pages/order/print/order_print_options.h"
#include "pages/order/state/order_list_state.h"
#include "pages/order/widgets/operator/order_operate.h"
#include "pages/order/widgets/operator/order_operator_neighbours.h"
#include "pages/order/widgets/reason/order_remark_dialog.h"
#include "pages/order/widgets/refund/refund_status_tag.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_floating.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

namespace {

const QColor kOperatorGrey{0xC9, 0xCD, 0xD4};
const QColor kOperatorOrange{0xED, 0x7B, 0x2F};
const QColor kOperatorRed{0xE3, 0x4D, 0x59};
constexpr int kOperatorFont = 16;
constexpr int kOperatorMinWidth = 88;
constexpr int kOperatorTextPadding = 32;
constexpr int kLegacyWidth = 460;
constexpr int kLegacyHeight = 220;

// Translates a decided button into the spec KeloButton draws. It serves both new buttons and kept
// ones, so a look set here reaches a button already on screen. Grey, orange and red are primary
// buttons with another fill colour.
KeloButtonSpec operatorSpec(const OrderOperatorButton& b) {
    KeloButtonSpec s{.text = b.label, .fontSize = kOperatorFont, .disabled = !b.enabled};
    switch (b.look) {
    case OrderOperatorLook::primary: s.type = KeloButtonType::primary; break;
    case OrderOperatorLook::outline:
        s.type = KeloButtonType::outline;
        s.isOutlineLight = true;
        break;
    case OrderOperatorLook::grey:
        s.type = KeloButtonType::primary;
        s.fillColor = kOperatorGrey;
        break;
    case OrderOperatorLook::orange:
        s.type = KeloButtonType::primary;
        s.fillColor = kOperatorOrange;
        break;
    case OrderOperatorLook::red:
        s.type = KeloButtonType::primary;
        s.fillColor = kOperatorRed;
        break;
    }
    // The weight has to be set before the width is measured, because the measuring font uses it; a
    // bold label measured in a lighter font would come out too narrow.
    if (!b.menu.isEmpty() && b.action == u"refund-menu") s.fontWeight = 600;
    // The label plus 32 pixels, but at least 88: a label 100 pixels wide needs 132, one of 40 gets
    // 88. The larger of this and the decided width wins below.
    const int natural =
        std::max(kOperatorMinWidth, keloTextWidth(KeloTheme::font(kOperatorFont, s.fontWeight), b.label) + kOperatorTextPadding);
    // A longer label (English) widens a button of a given width rather than
    // running out of it.
    s.size = QSize(std::max(b.width, natural), OrderOperator::kButtonHeight);
    return s;
}

// The floor, area and desk of a dine-in order, as the reverse checkout shows it.
QString reverseDeskTitle(const OrderDetailModel& o) {
    // Other order types get an empty title. The parts are put in front one by one, so the result
    // reads floor, area, desk, as in "floor | area | desk"; an empty area or a floor of 0 or less
    // drops out together with its separator.
    if (o.orderType != 2) return {};
    QString title = o.storeDeskTitle;
    if (!o.storeAreaName.isEmpty()) title = o.storeAreaName + u" | " + title;
    if (o.storeFloorName > 0)
        title = t().desk.deskno.areaEditor.floorOption(QString::number(o.storeFloorName)) + u" | " + title;
    return title;
}

}  // namespace

KeloButton* refundBtnGet(const QString& label, QWidget* parent) {
    // Must be the same size and weight as the spec below, since the width is measured with it: the
    // label plus 24 pixels, never under kOrderRefundMenuWidth.
    const QFont font = KeloTheme::font(kOperatorFont, 600);
    const int width = std::max(kOrderRefundMenuWidth, keloTextWidth(font, label) + 24);
    return new KeloButton({.type = KeloButtonType::outline,
                           .text = label,
                           .size = QSize(width, OrderOperator::kButtonHeight),
                           .fontSize = kOperatorFont,
                           .fontWeight = 600,
                           .isOutlineLight = true,
                           .backgroundColor = KeloColor::white},
                          parent);
}

// detail may be null: the bar then stays empty with a height of 0. Without a ProviderScope above
// the parent, permission and setting changes are not followed and rebuild() works with no
// permissions.
OrderOperator::OrderOperator(OrderDetailRp* detail, bool showPrintCount, QWidget* parent)
    : QWidget(parent), detail_(detail), showPrintCount_(showPrintCount) {
    setObjectName(QStringLiteral("orderOperator"));
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(16, 12, 16, 12);
    row_->setSpacing(12);
    // The row: a stretch, the status tag (when there is one), the buttons.
    row_->addStretch(1);
    tagSlot_ = new QWidget(this);
    tagSlot_->setObjectName(QStringLiteral("orderOperatorTagSlot"));
    // The tag gives way first when the row is too narrow.
    tagSlot_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* tagRow = new QHBoxLayout(tagSlot_);
    tagRow->setContentsMargins(0, 0, 0, 0);
    tagSlot_->hide();
    row_->addWidget(tagSlot_, 0);
    tag_ = new KeloKeyedChildren(tagRow, this);
    // The stretch and the tag slot already hold places 0 and 1 of row_, so the keyed buttons begin
    // at 2. Putting another fixed item before them means raising this number.
    buttonsRow_ = new KeloKeyedChildren(row_, this, 2);
    if (detail_) connect(detail_, &Notifier::changed, this, &OrderOperator::rebuild);
    if (ProviderScope* scope = ProviderScope::of(parent)) {
        connect(scope->read(accountPermRpProvider), &Notifier::changed, this, &OrderOperator::rebuild);
        connect(scope->read(generalSettingRpProvider), &Notifier::changed, this, &OrderOperator::rebuild);
    }
    onLocaleChanged(this, [this](const Translations&) { rebuild(); });
    // The connections above only report later changes; this call shows the state that is already
    // there.
    rebuild();
}

// Works in a fixed order: decide, settle the open menu, then update the tag and the buttons. The
// menu comes before the buttons because its anchor may be one of those about to be removed.
void OrderOperator::rebuild() {
    const bool shown = detail_ && detail_->orderDetail() && detail_->orderId() != 0;
    if (!shown) {
        // An empty decision leaves no keys below, so the tag and the buttons of the previous order
        // are removed and the height drops to 0.
        decision_ = {};
    } else {
        // The inputs only point at this set. That is enough because decideOrderOperator() reads it
        // during the call and the decision keeps no reference to it.
        QSet<QString> perms;
        bool fallback = false;
        if (ProviderScope* scope = ProviderScope::of(this)) {
            const QList<QString>& keys = scope->read(accountPermRpProvider)->state();
            perms = QSet<QString>(keys.begin(), keys.end());
            const auto& refund = scope->read(generalSettingRpProvider)->state().refundSetting;
            fallback = refund && refund->cashierAccountAuth;
        }
        decision_ = decideOrderOperator(*detail_->orderDetail(), {.permissions = &perms,
                                                                  .cashierAccountAuth = fallback,
                                                                  .showPrintCount = showPrintCount_,
                                                                  .printCount = detail_->printCount()});
    }
    const QList<OrderOperatorButton> all = decision_.left + decision_.right;
    // An open menu stays while its button offers the same entries.
    if (menu_) {
        // The button is looked up by action, as its place in the row may change. If it is gone, or
        // its entries differ (a new language changes their labels), the menu closes; otherwise the
        // user's open menu is left alone.
        const OrderOperatorButton* held = nullptr;
        for (const OrderOperatorButton& b : all)
            if (b.action == menuAction_) held = &b;
        if (!held || held->menu != menuShown_) closeMenu();
    }
    setFixedHeight(shown ? kHeight : 0);

    // The tag only shows its record: keyed by it.
    QStringList tagKeys;
    // At most one key, made of type, reason and locale, for example "2|reason|en_US". A change in
    // any of the three gives a new key and so a new tag, which is why no update callback is
    // passed.
    if (shown && decision_.statusTag)
        tagKeys << QString::number(*decision_.statusTag) + u'|' + decision_.statusReason + u'|' +
                       LocaleSettings::instance().currentLocale().toString();
    tag_->update(tagKeys, [this](int) -> QWidget* {
        auto* tag = new RefundStatusTag(*decision_.statusTag, decision_.statusReason, tagSlot_);
        tag->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        return tag;
    });
    // A hidden widget takes no room in a layout, so without a tag its spacing goes too.
    tagSlot_->setVisible(!tagKeys.isEmpty());

    // The buttons are keyed by action: an answer that keeps one keeps the
    // button (a press on it lands) and sets its label and look in place.
    QStringList keys;
    for (const OrderOperatorButton& b : all) keys << b.action;
    buttonsRow_->update(
        keys,
        [this, &all](int i) -> QWidget* {
            // Copied because the tap handler outlives this call, while `all` is a local list
            // captured by reference for the update only.
            const QString action = all[i].action;
            auto* button = new KeloButton(operatorSpec(all[i]), this);
            button->setObjectName(action == u"print" ? QStringLiteral("orderPrintButton") : QStringLiteral("orderOperator_") + action);
            if (action == u"continue-refund") button->setToolTip(t().order.continueRefundDialog.title);
            connect(button, &KeloButton::tapped, this, [this, button, action] {
                // What the button offers now, not when it was made.
                for (const OrderOperatorButton& b : decision_.left + decision_.right) {
                    // If the action is no longer offered the loop ends without a match and the tap
                    // does nothing.
                    if (b.action != action) continue;
                    if (!b.menu.isEmpty()) openMenu(button, b);
                    else trigger(b.action);
                    return;
                }
            });
            return button;
        },
        [&all](QWidget* w, int i) {
            auto* button = static_cast<KeloButton*>(w);
            button->setSpec(operatorSpec(all[i]));
            if (all[i].action == u"continue-refund") button->setToolTip(t().order.continueRefundDialog.title);
        });
    // Filled anew each time so that buttonFor() cannot return a button that has just been removed.
    // Places in buttonsRow_ follow the order of keys, which lets index i serve both.
    buttons_.clear();
    for (int i = 0; i < keys.size(); ++i) buttons_.insert(keys[i], static_cast<KeloButton*>(buttonsRow_->at(i)));
}

OrderOperator::~OrderOperator() {
    // A menu may still be open (it stays across answers): its anchor goes
    // now, while the lists its end clears are still there.
    qApp->removeEventFilter(this);
    // openMenu() makes each anchor a direct child of the bar, which is how it is found here,
    // including one that closeMenu() has scheduled for deletion but that still exists.
    for (KeloFloatingAnchor* a : findChildren<KeloFloatingAnchor*>(Qt::FindDirectChildrenOnly)) {
        disconnect(a, nullptr, this, nullptr);
        delete a;
    }
}

QList<KeloButton*> OrderOperator::menuEntries() const { return menu_ ? menuEntries_ : QList<KeloButton*>(); }

// Builds the entries as a column, floats it over the anchor and records what it shows. Closing
// first keeps it to one open menu at a time.
void OrderOperator::openMenu(KeloButton* anchor, const OrderOperatorButton& spec) {
    closeMenu();
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("orderOperatorMenu"));
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    menuEntries_.clear();
    for (const OrderOperatorMenuEntry& e : spec.menu) {
        KeloButton* entry = refundBtnGet(e.label, column);
        // Action and value are copied, since spec belongs to the caller's loop and is gone by the
        // time of a tap. The menu closes before the action starts; closeMenu() only schedules the
        // deletion, so the tapped entry survives until its own handler has returned.
        connect(entry, &KeloButton::tapped, this, [this, action = spec.action, value = e.value] {
            closeMenu();
            trigger(action, value);
        });
        v->addWidget(entry);
        menuEntries_.append(entry);
    }
    // The placement below works from the column's size, so it has to be settled first.
    column->adjustSize();
    // The menu opens over its button, right edges aligned.
    auto* floating = new KeloFloatingAnchor(anchor, column, [](const QRect& a, const QSize& c) {
        // QRect::right() is the last pixel inside, hence the + 1. For a button at x 100, y 500
        // with width 120 and a menu of 140 by 94 (two entries of 44 and a gap of 6), the menu
        // lands at x 80, y 400, leaving 6 pixels between them.
        return QPoint(a.right() + 1 - c.width(), a.top() - 6 - c.height());
    });
    // Needed by closeMenu() and the destructor, which look for anchors among the bar's direct
    // children.
    floating->setParent(this);
    floating->setActive(true);
    menu_ = column;
    // rebuild() compares these two with the new decision to tell whether the menu may stay.
    menuAction_ = spec.action;
    menuShown_ = spec.menu;
    connect(floating, &QObject::destroyed, this, [this] { menuEntries_.clear(); });
    // The filter sits on the application because the closing press can land on any widget, not
    // just on the bar. It is installed only while a menu is open.
    qApp->installEventFilter(this);
}

void OrderOperator::closeMenu() {
    // Done before the early return, so the filter also goes when the menu was already destroyed
    // and menu_ has turned null by itself.
    qApp->removeEventFilter(this);
    if (!menu_) return;
    // The anchor object owns the menu; dropping it removes both.
    for (KeloFloatingAnchor* a : findChildren<KeloFloatingAnchor*>(Qt::FindDirectChildrenOnly)) a->deleteLater();
    // deleteLater() takes effect only back in the event loop; hiding makes the menu vanish at
    // once.
    menu_->hide();
    menu_ = nullptr;
    menuEntries_.clear();
}

bool OrderOperator::eventFilter(QObject* watched, QEvent* event) {
    if (menu_ && event->type() == QEvent::MouseButtonPress) {
        // An application filter also sees events for objects that are not widgets, such as the
        // native window; the cast gives null for those and they are ignored.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && !menu_->isAncestorOf(w) && w != menu_) {
            // A press outside the menu closes it; the press goes on.
            QTimer::singleShot(0, this, [this] { closeMenu(); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Maps an action key to its flow; a key not named here goes to orderOperate() unchanged. The check
// for a loaded order also covers refundPage(), goTable() and reverseCheckout(), which read
// orderDetail() without testing it, so call those only from here.
void OrderOperator::trigger(const QString& action, const QString& value) {
    if (!detail_ || !detail_->orderDetail()) return;
    const OrderDetailModel& o = *detail_->orderDetail();
    if (action == u"continue-refund") {
        // The menu values are the texts "true" and "false"; "true" confirms the refund as done
        // otherwise, anything else retries.
        openRefundException(detail_, this, value == u"true", o.refundLogId, o.id);
    } else if (action == u"refund-menu") {
        // Each value of this menu is itself an action key, so it goes through trigger() once more:
        // "refund-menu" with "reject" ends in the reject branch. Without a value nothing happens.
        if (!value.isEmpty()) trigger(value);
    } else if (action == u"reverse-checkout") {
        reverseCheckout();
    } else if (action == u"remark") {
        showOrderRemarkDialog(this, detail_->orderId());
    } else if (action == u"refund" || action == u"refund-partial") {
        refundPage(action == u"refund-partial");
    } else if (action == u"reject") {
        // Passes the account's own cancel right, not whether the button was shown: the settings
        // fallback can offer "reject" to an account lacking the right, and the flow then asks for
        // an authorising account.
        orderOperate(detail_, action, this, decision_.cancelRight);
    } else if (action == u"go-table") {
        goTable();
    } else if (action == u"print") {
        print();
    } else {
        orderOperate(detail_, action, this);
    }
}

bool OrderOperator::canRefundPreCheck() {
    if (detail_ && detail_->showNewReport()) return true;
    const auto& tr = t().order.operator_;
    auto* alert = new KeloAlertCustom({.height = kLegacyHeight,
                                       .width = kLegacyWidth,
                                       .hideCancel = true,
                                       .titleKey = {QStringLiteral("order.operator.legacyRefundUnavailableTitle")}});
    alert->setObjectName(QStringLiteral("orderLegacyRefundNotice"));
    // The title is a sentence: it wraps onto a second line instead of being cut.
    QLabel* title = keloLabel(tr.legacyRefundUnavailableTitle, 16, 600, KeloColor::text, nullptr);
    title->setWordWrap(true);
    alert->header()->setTitleWidget(title);
    auto* lines = new QWidget;
    auto* v = new QVBoxLayout(lines);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);
    QLabel* first = keloLabel(tr.legacyRefundUnavailableLine1, 14, 400, KeloAlertCustom::contentColor(), lines);
    first->setWordWrap(true);
    QLabel* second = keloLabel(tr.legacyRefundUnavailableLine2, 14, 400, KeloColor::accent, lines);
    second->setWordWrap(true);
    v->addWidget(first);
    v->addWidget(second);
    v->addStretch(1);
    alert->setContentWidget(lines);
    KeloNavigator::showDialog(this, alert);
    return false;
}

void OrderOperator::refundPage(bool partial) {
    if (!canRefundPreCheck()) return;
    const OrderDetailModel& o = *detail_->orderDetail();
    QPointer<OrderOperator> self(this);
    // Copied now, because another order may be loaded while the page is open; the refunded one is
    // the one to fetch. Leaving the page without a refund fetches nothing.
    const qint64 id = o.id;
    openOrderRefundPage(this, o, partial).then(this, [self, id](bool refunded) {
        if (self && refunded && self->detail_) self->detail_->fetch(id, {.updateLs = true});
    });
}

// Opens the order's desk only when the cart type is desk and a navigator exists; otherwise a toast
// explains it. A missing ProviderScope counts as not being in desk mode.
void OrderOperator::goTable() {
    ProviderScope* scope = ProviderScope::of(this);
    const bool deskMode = scope && scope->read(settleCartTypeProvider)->state() == SettleCartType::kDesk;
    Navigator* nav = Global::navigator();
    if (!deskMode || !nav) {
        KeloNavigator::showToast(this, t().order.operator_.goToDeskNeedPayLater, 2000, KeloToastPosition::bottom);
        return;
    }
    QPointer<OrderOperator> self(this);
    nav->pushNamedForResult(QStringLiteral("/desk/detail"), QVariant(detail_->orderDetail()->deskId))
        .then(this, [self](const QVariant&) {
            // Runs whatever the desk page returned, and fetches the order shown at that moment
            // rather than the one shown at the tap.
            if (self && self->detail_) self->detail_->fetch(self->detail_->orderId());
        });
}

void OrderOperator::reverseCheckout() {
    const OrderDetailModel& o = *detail_->orderDetail();
    // The dialog gets its own values here, with the order's default remark as the hint or, if that
    // is empty, a general prompt.
    OrderSettlementReverseArgs args{
        .hint = o.reverseCheckoutRemarkDefault.isEmpty() ? t().order.operator_.enterReverseCheckoutReason
                                                         : o.reverseCheckoutRemarkDefault,
        .reasons = o.reverseCheckoutRemark,
        .orderId = o.id,
        .deskTitle = reverseDeskTitle(o),
        .memberId = o.memberInfo.id,
        .deskId = o.deskId,
        .orderType = o.orderType};
    QPointer<OrderOperator> self(this);
    showOrderSettlementReverseDialog(this, std::move(args)).then(this, [self](DialogResult r) {
        Navigator* nav = Global::navigator();
        // Only result 1 leads on to the settlement page; with any other answer the order list is
        // not reloaded.
        if (!self || r != 1 || !nav) return;
        nav->pushNamedForResult(QStringLiteral("/settlement")).then(self, [self](const QVariant&) {
            if (!self) return;
            // The list reloads half a second after the settlement page closes. With the bar as the
            // timer's context, a bar destroyed in that time cancels it, and an unset refetch is
            // skipped.
            QTimer::singleShot(500, self, [self] {
                if (self && self->listRefetch_) self->listRefetch_();
            });
        });
    });
}

// Three ways by order type: type 4 prints at once without a dialog, type 3 asks in its own dialog,
// and all others use OrderPrintDialog. Public, so it checks for a loaded order itself.
void OrderOperator::print() {
    if (!detail_ || !detail_->orderDetail()) return;
    const OrderDetailModel& order = *detail_->orderDetail();
    const qint64 id = detail_->orderId();
    QPointer<OrderOperator> self(this);
    // The id is read when it is asked for, not now; once the bar is gone the answer is an empty
    // string.
    detail_->setCashierEquipmentId([self] { return self ? orderCashierEquipmentId(ProviderScope::of(self)) : QString(); });
    if (order.orderType == 4) {
        Json::Object map;
        map.emplace_back(QStringLiteral("shopOrderPrint"), Json(qint64(1)));
        map.emplace_back(QStringLiteral("id"), Json(order.id));
        map.emplace_back(QStringLiteral("isNew"), Json(qint64(1)));
        // The other tickets are sent as an explicit 0, leaving shopOrderPrint as the only one
        // requested.
        for (const char* key : {"orderPrint", "kitchenAllPrint", "kitchenPrint", "labelPrint", "weightLabelPrint"})
            map.emplace_back(QString::fromLatin1(key), Json(qint64(0)));
        detail_->orderPrint(std::move(map));
        return;
    }
    if (order.orderType == 3) {
        KeloNavigator::showDialog(this, new PayCodeOrderPrintDialog(id, [self](const Json::Object& map) {
            if (self && self->detail_) self->detail_->payCodeOrderPrint(map);
        }));
        return;
    }
    // Stays 0 for orders that are not paid afterwards. The same value goes to the dialog, the
    // print request and the count query, which keeps the three on one desk order.
    const qint64 deskOrderId = order.isAfterPay ? order.deskOrderId : 0;
    const bool afterPay = order.isAfterPay;
    OrderPrintDialogArgs args{.orderId = id,
                              .orderType = order.orderType,
                              .isGoodsBooking = order.isGoodsBooking,
                              .deskOrderId = deskOrderId,
                              .payTime = order.payTime,
                              .onConfirm = [self, afterPay, deskOrderId](const Json::Object& choice) {
                                  if (!self || !self->detail_) return;
                                  // The choice arrives read-only, so the desk order id is added to
                                  // a copy, and only for an order paid afterwards.
                                  Json::Object body = choice;
                                  if (afterPay)
                                      setOrderPrintFlag(body, QStringLiteral("deskOrderId"), Json(deskOrderId));
                                  self->detail_->orderPrint(std::move(body));
                              },
                              .showPrintCount = showPrintCount_};
    // Has to be set before args is moved into the dialog below. The counts are fetched only when
    // this function is called.
    args.loadPrintCounts = [self, id, deskOrderId, type = order.orderType] {
        Promise<OrderPrintCounts> out;
        if (!self || !self->detail_) {
            // Resolved with no counts instead of left open, so whoever waits for the future still
            // gets an answer.
            out.resolve({});
            return out.future();
        }
        self->detail_->api().orderPrintCountGet(id, deskOrderId, type).then(self, [out](const ApiOutcome<OrderPrintCount>& r) {
            // A failed request leaves this empty and still resolves, so it looks the same as
            // having no counts.
            OrderPrintCounts counts;
            if (const OrderPrintCount* read = r.taken())
                for (const QString& key : orderPrintTicketKeys()) counts.insert(key, read->countOf(key));
            out.resolve(counts);
        });
        return out.future();
    };
    KeloNavigator::showDialog(this, new OrderPrintDialog(std::move(args)));
}

}  // namespace kelo

#include "moc_order_operator.cpp"
