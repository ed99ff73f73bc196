/*
 * Keeps the order type and the tag of the current sale in step with a row of two buttons and a tag
 * box. The shared sale notifier holds the real values: taps write to it, and its change signal
 * leads back here. getCurrentCodeValue() derives the tag's text and colour, then render() puts
 * them on the widgets, so the two run in that order. The first show starts a delayed setup that
 * fills in a default type and automatic tags. A switch of type waits for the required-goods plan,
 * and on the settlement page also for settlementSwitch(), which may close the page.
 */
#include "pages/checkstand/menu/components/bag/order_type_and_code.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/menu/components/bag/code_plate_dialog.h"
#include "pages/checkstand/menu/components/bag/plate_number.h"
#include "pages/checkstand/local/must_plan.h"
#include "pages/checkstand/menu/components/must_goods/must_goods_dialogs.h"
#include "widgets/common/kelo_navigator.h"
#include "provider/global/global_notifier.h"
#include "provider/providers.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"
#include "provider/app_wide/settle_cart_type.h"
#include "widgets/business/global_menu.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

const QColor kCodeNormal = QColor::fromRgba(0xFF272E3B);
const QColor kCodeAccent = QColor::fromRgba(0xFF5369F8);
const QColor kCodePlaceholder = QColor::fromRgba(0xFFC9CDD4);
constexpr int kOrderTypeButtonWidth = 59;
constexpr int kOrderTypeLabelRoom = 8;  // clear of each border
constexpr int kOrderTypeRowGap = 8;

// The joined order-type buttons are 59 wide; a label that needs more (the
// English "Takeout") widens both alike, so it never touches the borders.
int orderTypeButtonWidth(const QString& takeout, const QString& eatIn) {
    const QFontMetricsF metrics(KeloTheme::font(14));
    const qreal label = std::max(metrics.horizontalAdvance(takeout), metrics.horizontalAdvance(eatIn));
    // A longest label of 52.3 gives 53 + 16 = 69; one of 40 gives 56, so the minimum of 59 holds.
    return std::max(kOrderTypeButtonWidth, int(std::ceil(label)) + 2 * kOrderTypeLabelRoom);
}

// The tag box: a bordered 104 × 40 box.
class PlateTagBox : public KeloTapArea {
public:
    using KeloTapArea::KeloTapArea;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(KeloColor::fieldBorder, 1));
        p.setBrush(isPressed() ? KeloColor::disabledFill : KeloColor::white);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
};

}  // namespace

OrderTypeAndCode::OrderTypeAndCode(const QString& page, QWidget* parent) : QWidget(parent), page_(page) {
    setObjectName(QStringLiteral("orderTypeAndCode"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    // The parts keep to the ends of the row, at least 8 apart: with the menu
    // button the English switch leaves no more room in the bag's 360.
    row->setSpacing(0);

    // The way back of a temporary counter sale (the desk panel's Quick Pay):
    // shown while the cart type is not the terminal's own.
    menuSlot_ = new QWidget(this);
    auto* slot = new QHBoxLayout(menuSlot_);
    slot->setContentsMargins(0, 0, kOrderTypeRowGap, 0);
    menuButton_ = new GlobalMenuButton(menuSlot_);
    menuButton_->setFixedSize(GlobalMenuButton::buttonSize);
    slot->addWidget(menuButton_);
    row->addWidget(menuSlot_);

    switch_ = new QWidget(this);
    auto* sw = new QHBoxLayout(switch_);
    sw->setContentsMargins(0, 0, 0, 0);
    sw->setSpacing(0);
    takeout_ = new KeloButton({.size = {59, 40}, .fontSize = 14, .radius = 0}, switch_);
    takeout_->setObjectName(QStringLiteral("orderTypeTakeout"));
    eatIn_ = new KeloButton({.size = {59, 40}, .fontSize = 14, .radius = 0}, switch_);
    eatIn_->setObjectName(QStringLiteral("orderTypeEatIn"));
    sw->addWidget(takeout_);
    sw->addWidget(eatIn_);
    connect(takeout_, &KeloTapArea::tapped, this, [this] { switchOrderType(0); });
    connect(eatIn_, &KeloTapArea::tapped, this, [this] { switchOrderType(1); });
    row->addWidget(switch_);
    row->addStretch(1);
    row->addSpacing(kOrderTypeRowGap);

    box_ = new PlateTagBox(this);
    box_->setObjectName(QStringLiteral("plateBox"));
    box_->setFixedSize(104, 40);
    auto* bh = new QHBoxLayout(box_);
    bh->setContentsMargins(10, 0, 10, 0);
    bh->setSpacing(4);
    boxLabel_ = new KeloElidedLabel(QString(), KeloTheme::font(14), KeloColor::secondaryText, box_);
    boxValue_ = new KeloElidedLabel(QString(), KeloTheme::font(16, 600), kCodeNormal, box_);
    boxValue_->setObjectName(QStringLiteral("plateValue"));
    boxValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bh->addWidget(boxLabel_);
    bh->addWidget(boxValue_, 1);
    connect(box_, &KeloTapArea::tapped, this, &OrderTypeAndCode::editCode);
    row->addWidget(box_);

    if (ProviderScope* scope = ProviderScope::of(parent)) {
        sale_ = scope->read(checkStandNotifierRiver);
        cartType_ = scope->read(settleCartTypeProvider);
        connect(cartType_, &Notifier::changed, this, &OrderTypeAndCode::render);
    }
    if (sale_)
        connect(sale_, &Notifier::changed, this, [this] {
            if (!sale_) return;
            // The notifier also signals changes that have nothing to do with this row. Comparing
            // with what render() last recorded skips those, and also the row's own notifications,
            // since it renders before it notifies.
            if (sale_->orderType == shownType_ && sale_->selfFetchPlateNumber == shownSelf_ &&
                sale_->eatInPlateNumber == shownEatIn_)
                return;
            const bool fromStash = sale_->orderType == 1 ? sale_->eatInPlateFromStash : sale_->selfFetchPlateFromStash;
            // Mode 0 without a recalled tag has nothing new to show.
            if (!(mode_ == 0 && codeText_.isEmpty() && !fromStash)) getCurrentCodeValue();
            render();
        });
    bindTexts(this, [this](const Translations& tr) {
        takeout_->setText(tr.checkstand.orderType.takeout);
        eatIn_->setText(tr.checkstand.orderType.eatIn);
        const int width = orderTypeButtonWidth(tr.checkstand.orderType.takeout, tr.checkstand.orderType.eatIn);
        // The button takes its size from its spec, so a copy is altered and set back; the colours
        // render() chose stay in it.
        for (KeloButton* button : {takeout_, eatIn_}) {
            KeloButtonSpec spec = button->spec();
            spec.size = QSize(width, 40);
            button->setSpec(spec);
        }
        boxLabel_->setText(tr.checkstand.plate.label);
        // codeText_ may hold a translated hint, so it is worked out again before rendering, or the
        // old language would stay in the box.
        if (sale_) getCurrentCodeValue();
        render();
    });
}

const CashSettings& OrderTypeAndCode::settings() const {
    // The result is a reference, so the fallback has to outlive the call. Without a scope the row
    // works with the defaults of CashSettings.
    static const CashSettings none;
    ProviderScope* scope = ProviderScope::of(this);
    return scope ? scope->read(globalNotifierRiver)->cashSettings : none;
}

void OrderTypeAndCode::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The setup is scheduled on the first show only; later shows return here. It is skipped if the
    // row is hidden again when the 500 ms are over.
    if (started_) return;
    started_ = true;
    if (!sale_)
        if (ProviderScope* scope = ProviderScope::of(this)) sale_ = scope->read(checkStandNotifierRiver);
    QTimer::singleShot(500, this, [this] {
        if (isVisible()) initTypeAndCode();
    });
}

void OrderTypeAndCode::initTypeAndCode() {
    if (!sale_) return;
    // The settlement page takes over a sale already under way, so it only displays the type and
    // tags and assigns none.
    if (page_ != u"settlement") {
        const CashSettings& cash = settings();
        // -1 stands for a type not chosen yet. It is set before the calls below, so the menu, the
        // bag and the plan are asked for with the new type. A default of 0 means takeout and any
        // other value dine-in.
        if (sale_->orderType == -1) {
            sale_->orderType = cash.defaultOrderType == 0 ? 0 : 1;
            if (sale_->menuDatabase) sale_->menuDatabase->orderTypeChange(int(sale_->orderType));
            sale_->shoppingBagListGet();
            sale_->getCategoryList(true);
            getMustPlan(this, page_);
        }
        ProviderScope* scope = ProviderScope::of(this);
        PreferenceStore* prefs = scope ? scope->read(sharedPreferencesProvider) : nullptr;
        // "-1" marks a tag not assigned yet. A sale that already has a tag keeps it, and both
        // order types are prepared here, so a later switch finds its tag ready.
        if (cash.selfFetchOrderCodeType == 1 && sale_->selfFetchPlateNumber == u"-1")
            sale_->selfFetchPlateNumber = getAutoCode(QLatin1StringView(kSelfFetchAutoCode), prefs);
        if (cash.eatInOrderCodeType == 1 && sale_->eatInPlateNumber == u"-1")
            sale_->eatInPlateNumber = getAutoCode(QLatin1StringView(kEatInAutoCode), prefs);
    }
    getCurrentCodeValue();
    render();
    sale_->notifyListenersDebounced();
}

// Works out mode, text and colour for the current order type without touching a widget. In mode 2
// a tag of "-1" gives the hint in the placeholder colour, while "0012" is shown as it is in the
// accent colour. Any mode other than 0, 1 or 2 leaves the text empty.
void OrderTypeAndCode::getCurrentCodeValue() {
    if (!sale_) return;
    const CashSettings& cash = settings();
    const bool eatIn = sale_->orderType == 1;
    const QString current = eatIn ? sale_->eatInPlateNumber : sale_->selfFetchPlateNumber;
    const qint64 mode = eatIn ? cash.eatInOrderCodeType : cash.selfFetchOrderCodeType;
    const bool fromStash = eatIn ? sale_->eatInPlateFromStash : sale_->selfFetchPlateFromStash;
    mode_ = int(mode);
    const auto& tx = t().checkstand.plate;
    QString display;
    QColor color = kCodeNormal;
    if (mode == 0) {
        display = tx.none;
    } else if (mode == 1) {
        display = current;
        color = kCodeAccent;
    } else if (mode == 2) {
        const bool placeholder = current == u"-1";
        display = placeholder ? QString(tx.enter) : current;
        color = placeholder ? kCodePlaceholder : kCodeAccent;
    }
    // A recalled tag is shown in every mode, even in mode 0, where the box would otherwise say
    // there is none.
    if (fromStash && current != u"-1") {
        display = current;
        color = kCodeAccent;
    }
    // Tags cannot be typed on the settlement page, so the hint to enter one is dropped there.
    if (page_ == u"settlement" && mode == 2 && display == QString(tx.enter)) display.clear();
    // The marker itself must never reach the cashier: in mode 1, before a number has been drawn,
    // the box stays empty.
    codeText_ = display == u"-1" ? QString() : display;
    codeColor_ = color;
}

QWidget* OrderTypeAndCode::menuButton() const { return menuButton_; }

void OrderTypeAndCode::render() {
    const CashSettings& cash = settings();
    // Without a cart type the menu slot stays hidden.
    menuSlot_->setVisible(cartType_ && cartType_->state() != cartType_->savedType());
    menuButton_->update();
    switch_->setVisible(cash.orderTypeSwitcher);
    // Without a sale, or before a type is chosen, the value is -1 and neither button is
    // highlighted.
    const qint64 type = sale_ ? sale_->orderType : -1;
    for (auto [button, value] : {std::pair{takeout_, 0}, std::pair{eatIn_, 1}}) {
        KeloButtonSpec spec = button->spec();
        const bool on = type == value;
        spec.type = on ? KeloButtonType::primary : KeloButtonType::outline;
        spec.fillColor = on ? kCodeAccent : QColor();
        button->setSpec(spec);
    }
    boxValue_->setText(codeText_);
    boxValue_->setColor(codeColor_);
    // These copies are what the change handler compares against. They are recorded here because
    // every redraw passes through render(); a path that updated the widgets by itself would leave
    // them stale.
    if (sale_) {
        shownType_ = sale_->orderType;
        shownSelf_ = sale_->selfFetchPlateNumber;
        shownEatIn_ = sale_->eatInPlateNumber;
    }
}

Future<bool> OrderTypeAndCode::switchOrderType(int type) {
    if (!sale_) return Future<bool>::ready(false);
    // The type is written before the plan is requested, since the plan belongs to the new type.
    // The future gives false if there is no sale, or if the row or the sale is gone by the time
    // the plan arrives, and true once the reload has been started.
    sale_->orderType = type;
    Promise<bool> done;
    QPointer<OrderTypeAndCode> self(this);
    // The plan of the new order type first: the menu switches once it is known.
    getMustPlan(this, page_).then(this, [self, type, done](bool) {
        if (!self || !self->sale_) return done.resolve(false);
        // The sale is held apart from the row because the settlement branch may close the page:
        // the bag and categories are still reloaded then, and only the rendering is skipped.
        QPointer<CheckStandNotifier> sale = self->sale_;
        self->getCurrentCodeValue();
        if (sale->menuDatabase) sale->menuDatabase->orderTypeChange(type);
        // Both pages end alike: the bag again, the categories from the first one.
        auto finish = [self, sale, done](bool) {
            if (sale) {
                sale->shoppingBagListGet();
                sale->getCategoryList(true);
                sale->notifyListenersDebounced();
            }
            if (self) self->render();
            done.resolve(true);
        };
        // Here finish waits for settlementSwitch() and is tied to the sale, not the row, so it
        // still runs after the page has closed.
        if (self->page_ == u"settlement") {
            // The bag is refreshed before the order is confirmed again.
            self->settlementSwitch(type).then(sale, finish);
            return;
        }
        // Member prices differ by order type: the current category again first.
        if (sale->hasMember()) sale->getCategoryList(false);
        // finish ignores its argument; the flag is there only to fit the continuation's signature.
        finish(true);
    });
    return done.future();
}

// Ends in confirm() on both paths, so the future settles whether or not required goods are
// missing. Its value tells whether the row was still visible at that point, and the caller does
// not depend on it.
Future<bool> OrderTypeAndCode::settlementSwitch(qint64 type) {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return Future<bool>::ready(false);
    Promise<bool> done;
    QPointer<OrderTypeAndCode> self(this);
    // The hooks are copied because the steps below may run after the row, and the member with it,
    // is destroyed.
    const OrderTypeSettlementHooks hooks = settlementHooks_;
    // The order is confirmed again only while the row is still shown; the
    // scope outlives the row, so the switch always ends.
    QPointer<ProviderScope> scopeRef(scope);
    auto confirm = [self, scopeRef, hooks, type, done] {
        auto again = [self, hooks, type, done](bool) {
            const bool shown = self && self->isVisible();
            // The confirmation uses other codes than the sale: dine-in is 1 here and 2 there,
            // takeout 0 in both.
            if (shown && hooks.confirmAgain) hooks.confirmAgain(type == 1 ? 2 : 0);
            done.resolve(shown);
        };
        // With no offers to reload, or the scope gone, the confirmation follows at once instead of
        // waiting for an answer.
        if (!hooks.reloadExchangeOffers || !scopeRef) return again(true);
        hooks.reloadExchangeOffers().then(scopeRef, again);
    };
    if (!scope->read(mustPlanRequireProvider)->state()) {
        confirm();
        return done.future();
    }
    // Required goods missing: back to the menu to add them.
    QPointer<QWidget> root = window();
    // The window, plan and requirement are all fetched before the pop below. After it the row may
    // be destroyed, so the continuation uses these pointers and never the row itself.
    QPointer<MustPlanRp> plan = scope->read(mustPlanRpProvider);
    QPointer<MustPlanRequire> require = scope->read(mustPlanRequireProvider);
    KeloNavigator::pop(this);
    plan->handleMustGoods().then(scope, [root, require, confirm](bool) {
        // The requirement is read a second time because handling the goods may have met it; the
        // list opens only if something is still missing. It hangs on the window, which remains
        // when the page is closed.
        if (require && require->state() && root) showMustGoodsListDialog(root);
        confirm();
    });
    return done.future();
}

void OrderTypeAndCode::editCode() {
    // Only mode 2 lets the cashier type a tag; in the other modes, and on the settlement page, the
    // tap does nothing.
    if (!sale_ || mode_ != 2 || page_ == u"settlement") return;
    // The hint is display text, so the keypad starts empty instead of taking it for a tag.
    const QString initial = codeText_ == QString(t().checkstand.plate.enter) ? QString() : codeText_;
    showCodePlateDialog(this, initial).then(this, [this](const std::optional<QString>& typed) {
        // No value means the keypad was left without an entry, and the old tag stays.
        if (!typed || !sale_) return;
        // Short entries are filled with zeros on the left: "7" becomes "0007", the same form the
        // automatic tags have.
        const QString tag = padPlateNumber(*typed);
        // The order type is read when the answer arrives, so the tag goes to the type in force
        // then.
        if (sale_->orderType == 1) sale_->eatInPlateNumber = tag;
        else sale_->selfFetchPlateNumber = tag;
        getCurrentCodeValue();
        render();
        // Sent after render(), so this row's own change handler finds nothing new and returns
        // early while the other listeners update.
        sale_->notifyListenersDebounced();
    });
}

}  // namespace kelo

#include "moc_order_type_and_code.cpp"
