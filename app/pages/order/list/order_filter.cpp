/*
 * Builds the bar above the order list: a title with a new-order notice, a row of tabs, and a row
 * of selects with a calendar, search and reset. The query in the holders is the one source of
 * truth: a tap writes to it, its change signal runs rebuild(), and the controls are drawn from the
 * new state. Changes of permissions and language take the same way. Tabs and row controls are
 * matched by key, so a control whose key is unchanged survives the rebuild and just takes the new
 * value. The notice shares its counters with the global notifier, and its lifetime switches the
 * counting on and off.
 */
#include "pages/order/list/order_filter.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order/state/order_list_state.h"
#include "pages/order/list/order_search.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace kelo {

namespace {

const QColor kFilterBorder{0xE9, 0xEC, 0xF0};

QList<KeloFormSelectOption> filterSelectOptions(const QList<OrderFilterOption>& options) {
    QList<KeloFormSelectOption> out;
    for (const auto& o : options) out.append({o.label, QVariant(o.value)});
    return out;
}

// A row that scrolls sideways under a finger, without a bar.
QScrollArea* filterSideways(QWidget* content, int height, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    // Lets the content grow to the viewport's width when it is narrower, so the stretch at the end
    // of a row can push its controls to the left. Wider content keeps its size and scrolls.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFixedHeight(height);
    // The scroll area takes ownership of the content here, which is why callers may create it
    // without a parent.
    area->setWidget(content);
    area->viewport()->setAutoFillBackground(false);
    // Must come after setWidget(), which turns this flag on for the widget it is given. With both
    // fills off, the white that the bar paints shows through.
    content->setAutoFillBackground(false);
    keloTouchScroll(area);
    return area;
}

}  // namespace

// ---- the new-order notice ----

OrderNewOrderNotice::OrderNewOrderNotice(OrderListHolders* holders, const QString& mode, QWidget* parent)
    : KeloTapArea(parent), holders_(holders), mode_(mode) {
    setObjectName(QStringLiteral("orderNewOrderNotice"));
    setFixedSize(kSize);
    // Without holders or a scope global_ stays null; the notice then shows a count of 0 and its
    // tap leaves the counters alone.
    ProviderScope* scope = holders_ ? holders_->scope() : nullptr;
    if (scope) global_ = scope->read(globalNotifierRiver);
    // The global state counts new orders for this notice while it shows.
    if (global_) {
        global_->orderNoticeActive = true;
        connect(global_, &Notifier::changed, this, qOverload<>(&QWidget::update));
    }
    // The animation runs in turns, not degrees: shown_ is the current value and paintEvent()
    // multiplies it by 360.
    spin_ = new QVariantAnimation(this);
    spin_->setDuration(1500);
    connect(spin_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        shown_ = v.toReal();
        update();
    });
}

// Ends the counting that the constructor switched on and clears what was gathered, so the next
// notice starts from 0. This also zeroes refundRequestCount, which the bar shows as the badge of
// its refund button. goodsBookingCount is left as it is.
OrderNewOrderNotice::~OrderNewOrderNotice() {
    if (!global_) return;
    global_->orderNoticeActive = false;
    global_->noticeNewOrderCount = 0;
    global_->refundRequestCount = 0;
    global_->updateNewOrderCount(false);
}

// The mode is the kind handed on by the bar: "booking" reads the goods booking counter, any other
// text the ordinary one.
qint64 OrderNewOrderNotice::count() const {
    if (!global_) return 0;
    return mode_ == u"booking" ? global_->goodsBookingCount : global_->noticeNewOrderCount;
}

// Resets the list query, clears the counters and turns the refresh icon. Both counters are cleared
// whatever the mode, so the dot goes out on the repaint at the end.
void OrderNewOrderNotice::onTap() {
    if (holders_) holders_->req()->reset(true);
    if (global_) global_->updateNewOrderCount(false);
    // The icon swings between two rest positions: the first tap turns it from 0 to 1.5 turns (540
    // degrees), the next one back to 0. The start is the last target, not shown_, so a tap during
    // a spin begins from where that spin would have ended.
    const qreal from = rotation_;
    rotation_ = rotation_ != 0 ? 0 : 1.5;
    spin_->stop();
    spin_->setStartValue(from);
    spin_->setEndValue(rotation_);
    spin_->start();
    if (global_) {
        global_->noticeNewOrderCount = 0;
        global_->goodsBookingCount = 0;
    }
    update();
}

void OrderNewOrderNotice::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintKeloGlyph(p, QRectF(9, 9, 22, 22), KeloIcon::orderLs, KeloColor::text);
    const qint64 n = count();
    // The red dot needs a count above 0, while the number itself is drawn for 0 too.
    if (n > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(KeloColor::danger);
        p.drawEllipse(QRectF(30, 0, 10, 10));
    }
    QFont f = KeloTheme::font(16);
    f.setWeight(QFont::Bold);
    p.setFont(f);
    p.setPen(KeloColor::danger);
    p.drawText(QRect(44, 0, 50, 40), Qt::AlignLeft | Qt::AlignVCenter, QString::number(n));
    p.save();
    // Moves the origin to the icon's centre, so that the rotation turns the glyph on the spot; its
    // rectangle is therefore centred on 0, 0. The restore below undoes both steps.
    p.translate(110, 20);
    p.rotate(shown_ * 360);
    paintKeloGlyph(p, QRectF(-10, -10, 20, 20), KeloIcon::refresh, KeloColor::secondaryText);
    p.restore();
}

// ---- the bar ----

OrderFilter::OrderFilter(OrderListHolders* holders, const QString& kind, QWidget* parent)
    : QWidget(parent), holders_(holders), kind_(kind) {
    setObjectName(QStringLiteral("orderFilter"));
    auto* column = new QVBoxLayout(this);
    // The bottom margin of 1 keeps the children off the last pixel row, where paintEvent() draws
    // the border line.
    column->setContentsMargins(0, 0, 0, 1);
    column->setSpacing(0);

    auto* top = new QWidget(this);
    top->setFixedHeight(kTopHeight);
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->setSpacing(0);
    titleCell_ = new QWidget(top);
    titleCell_->setObjectName(QStringLiteral("orderListHeader"));
    titleCell_->setFixedSize(kTitleWidth, kTopHeight);
    titleRow_ = new QHBoxLayout(titleCell_);
    titleRow_->setContentsMargins(16, 0, 12, 0);
    QFont tf = KeloTheme::font(16);
    tf.setWeight(QFont::Bold);
    // Starts empty; rebuild() sets the text, so a change of language reaches it as well.
    title_ = new KeloElidedLabel(QString(), tf, KeloColor::text, titleCell_);
    titleRow_->addWidget(title_, 1);
    topRow->addWidget(titleCell_);
    auto* tabs = new QWidget;
    tabRow_ = new QHBoxLayout(tabs);
    tabRow_->setContentsMargins(12, 10, 16, 10);
    tabRow_->setSpacing(12);
    tabRow_->addStretch(1);
    // Kept across republishes of the query: a tab may be under a finger.
    tabKids_ = new KeloKeyedChildren(tabRow_, this, 1);
    topRow->addWidget(filterSideways(tabs, kTopHeight, top), 1);
    column->addWidget(top);

    // Created without a parent, as filterSideways() hands it to its scroll area.
    rowHost_ = new QWidget;
    row_ = new QHBoxLayout(rowHost_);
    row_->setContentsMargins(16, 7, 16, 7);
    row_->setSpacing(12);
    row_->addStretch(1);
    // Kept across republishes: a select may be open, a box pressed.
    rowKids_ = new KeloKeyedChildren(row_, this);
    auto* second = new QWidget(this);
    auto* secondRow = new QHBoxLayout(second);
    secondRow->setContentsMargins(0, 0, 0, 0);
    secondRow->setSpacing(0);
    secondRow->addWidget(filterSideways(rowHost_, kRowHeight, second), 1);
    // The search and the reset end the row where they stay in view, however
    // far its selects are scrolled: the search is never behind a scroll.
    auto* trailing = new QWidget(second);
    trailing->setObjectName(QStringLiteral("orderFilterTrailing"));
    trailing->setFixedHeight(kRowHeight);
    auto* trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(12, 7, 16, 7);
    trailingRow->setSpacing(12);
    search_ = makeSearchButton();
    trailingRow->addWidget(search_);
    reset_ = new KeloButton({.type = KeloButtonType::outline, .text = t().order.filter.reset, .size = {80, 38},
                             .fontSize = 14, .isOutlineLight = true},
                            trailing);
    reset_->setObjectName(QStringLiteral("orderReset"));
    // The same reset as a tap on the notice, but without its true argument. The controls are not
    // touched here; they follow through the query's change signal.
    connect(reset_, &KeloButton::tapped, this, [this] {
        if (holders_) holders_->req()->reset();
    });
    trailingRow->addWidget(reset_);
    secondRow->addWidget(trailing);
    column->addWidget(second);

    if (holders_) {
        // Closes the loop: a control writes to the query, the query signals, and the bar is
        // redrawn. A change made elsewhere, such as by the notice, is shown the same way.
        connect(holders_->req(), &Notifier::changed, this, &OrderFilter::rebuild);
        if (ProviderScope* scope = holders_->scope()) {
            if (auto* perms = scope->read(accountPermRpProvider))
                connect(perms, &Notifier::changed, this, &OrderFilter::rebuild);
            // Global changes come with each new count, so they update just the badge and spare the
            // bar a full rebuild. refundRequest_ is null while the third-party tab is not active,
            // and the handler then does nothing.
            if (auto* global = scope->read(globalNotifierRiver))
                connect(global, &Notifier::changed, this, [this] {
                    if (refundRequest_ && holders_) {
                        ProviderScope* s = holders_->scope();
                        refundRequest_->setBadgeCount(int(s->read(globalNotifierRiver)->refundRequestCount));
                    }
                });
        }
    }
    onLocaleChanged(this, [this](const Translations&) { rebuild(); });
    // Has to come last: rebuild() uses the title, both keyed rows and the reset button, which must
    // all exist by now.
    rebuild();
}

void OrderFilter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, height() - 1, width(), 1), kFilterBorder);
}

// Answers null for a control that the current query does not show. The list is refilled by each
// rebuild and a control can be replaced there, so look the pointer up again instead of keeping it.
QWidget* OrderFilter::control(const QString& key) const {
    for (const auto& [k, w] : controls_)
        if (k == key) return w;
    return nullptr;
}

QStringList OrderFilter::controlKeys() const {
    QStringList keys;
    for (const auto& [k, w] : controls_) keys << k;
    return keys;
}

void OrderFilter::rebuild() {
    title_->setText(isBooking() ? t().order.filter.bookingOrders : t().order.filter.manageOrders);
    // The notice shows only on store orders; it counts for as long as it lives.
    const bool store = holders_ && holders_->req()->state().isShop.value_or(0) == 0;
    // The notice is created or deleted just when the store state flips, so ordinary query changes
    // leave its counters and its spin alone. Deleting it runs the destructor that clears the
    // counters. An unset isShop counts as a store query; missing holders do not.
    if (store && !notice_) {
        notice_ = new OrderNewOrderNotice(holders_, kind_, titleCell_);
        titleRow_->addWidget(notice_);
    } else if (!store && notice_) {
        delete notice_;
        notice_ = nullptr;
    }
    rebuildTabs();
    rebuildRow();
}

// Works out which tabs the account may see and which one is current, then lets the keyed row keep,
// add or drop buttons to match.
void OrderFilter::rebuildTabs() {
    if (!holders_) return;
    ProviderScope* scope = holders_->scope();
    const AccountPermRp* perms = scope ? scope->read(accountPermRpProvider) : nullptr;
    // While permissions are absent both flags are false, which leaves the third-party tab, the one
    // without a permission test, and that just outside booking mode.
    const bool view = perms && perms->has(QStringLiteral("CheckstandOrder.view"));
    const bool mall = perms && perms->has(QStringLiteral("CheckstandOrderMall.view"));
    const OrderListReq& q = holders_->req()->state();
    const qint64 isShop = q.isShop.value_or(0);
    const auto& tr = t().order.filter.tabs;
    struct Tab {
        QString text;
        bool shown;
        bool current;
        QString key;
        qint64 value;
    };
    // Each row holds the text, whether it is shown, whether it is current, and the query field and
    // value its tap sets. The "all" tab also tests isShop, so it is not lit together with the mall
    // tab when the order type is still -999.
    const QList<Tab> list = {
        {tr.all, view, q.orderType == -999 && isShop == 0, QStringLiteral("orderType"), -999},
        {tr.pickup, view, q.orderType == 0, QStringLiteral("orderType"), 0},
        {tr.delivery, view, q.orderType == 1, QStringLiteral("orderType"), 1},
        {tr.dineIn, view && !isBooking(), q.orderType == 2, QStringLiteral("orderType"), 2},
        {tr.mallOrders, view && mall && !isBooking(), isShop == 1, QStringLiteral("isShop"), 1},
        {tr.thirdPartyTakeout, !isBooking(), q.orderType == -2, QStringLiteral("orderType"), -2},
    };
    // shown and keys run in parallel: index i in the callbacks below means the same tab in both.
    // Keys read like "orderType:-999" or "isShop:1" and hold no text, so a change of language
    // keeps the buttons and replaces their labels.
    QList<Tab> shown;
    QStringList keys;
    for (const Tab& tab : list)
        if (tab.shown) {
            shown << tab;
            keys << tab.key + u':' + QString::number(tab.value);
        }
    auto specOf = [](const Tab& tab) {
        return KeloButtonSpec{.type = tab.current ? KeloButtonType::primary : KeloButtonType::outline,
                              .text = tab.text, .size = {115, 40}, .fontSize = 14, .fontWeight = 700};
    };
    // The first callback makes a button for a new key, the second updates one that stays.
    tabKids_->update(
        keys,
        [&](int i) {
            auto* b = new KeloButton(specOf(shown[i]));
            // Key and value are captured by copy, since the tap comes long after the local list is
            // gone.
            connect(b, &KeloButton::tapped, this, [this, key = shown[i].key, value = shown[i].value] {
                if (holders_) holders_->req()->set(key, value);
            });
            return b;
        },
        [&](QWidget* w, int i) {
            auto* b = static_cast<KeloButton*>(w);
            const KeloButtonSpec spec = specOf(shown[i]);
            // Type and text are the two parts of the spec that differ between tabs or over time,
            // so comparing them is enough to skip a needless redraw.
            if (b->spec().type != spec.type || b->text() != spec.text) b->setSpec(spec);
        });
    tabs_.clear();
    for (QWidget* w : tabKids_->children()) tabs_ << static_cast<KeloButton*>(w);
}

// Collects the controls that fit the query into a list of entries, in display order, and hands
// them over in one go through place(). Which ones appear depends on three things: mall or store
// orders, goods booking or not, and the third-party tab.
void OrderFilter::rebuildRow() {
    // Both are emptied first, as they may point to controls that this rebuild removes; place()
    // fills them again.
    controls_.clear();
    refundRequest_ = nullptr;
    reset_->setText(t().order.filter.reset);
    // Each control of the row, keyed by what it is and what it offers: a
    // control whose key stays is kept and only shows the query's new value.
    struct Entry {
        QString key;
        QString control;  // its name in controls_, "" for none
        // Called just for a key that the row does not hold yet. It captures what it needs by copy,
        // because the signal handlers it connects outlive this call.
        std::function<QWidget*()> make;
        // Called for a control that stays, to show the new value without building it again.
        std::function<void(QWidget*)> update;
    };
    QList<Entry> entries;
    // Must run once on each way out, after the last entry has been added; without it the old
    // controls would stay in the row.
    auto place = [&] {
        QStringList keys;
        for (const Entry& e : entries) keys << e.key;
        rowKids_->update(
            keys, [&](int i) { return entries[i].make(); },
            [&](QWidget* w, int i) {
                if (entries[i].update) entries[i].update(w);
            });
        // Has to follow the update, since rowKids_ then holds one widget per entry at the same
        // index. Entries with an empty control name stay out of controls_.
        for (int i = 0; i < entries.size(); ++i)
            if (!entries[i].control.isEmpty()) controls_.append({entries[i].control, rowKids_->at(i)});
        // Stays null when the row has no such button, because qobject_cast of a null pointer is
        // null. The badge handler relies on that.
        refundRequest_ = qobject_cast<KeloButton*>(rowKids_->child(QStringLiteral("refundRequest")));
    };
    // Without holders the list is still empty, so this clears the row.
    if (!holders_) {
        place();
        return;
    }
    OrderListReqRp* req = holders_->req();
    const OrderListReq& q = req->state();
    const qint64 isShop = q.isShop.value_or(0);
    const qint64 booking = q.isGoodsBooking.value_or(0);
    const bool third = q.orderType == -2;
    ProviderScope* scope = holders_->scope();
    const auto& tf = t().order.filter;
    const QSize selectSize{130, 38};
    // Adds one select. key names the control, setKey is the query field that a choice writes to,
    // and allValue is the value that stands for no restriction.
    auto addSelect = [&](const QString& key, const QList<KeloFormSelectOption>& options, qint64 value, int allValue,
                         const QString& setKey) {
        // English labels run longer: the field grows to its longest option (the row scrolls).
        int width = selectSize.width();
        // The width starts at 130 and grows with the longest label plus 44 for padding and arrow.
        // A label of 120 pixels gives 164, and the menu, at least 160 wide, then becomes 164 too.
        const QFont font = KeloTheme::font(14);
        // Every label and value goes into the key, so a change of language or of the offered
        // options builds a new select, while a new value alone keeps the old one.
        QString offers = key;
        for (const auto& o : options) {
            width = std::max(width, keloTextWidth(font, o.label) + 12 + 12 + 10 + 10);
            offers += u'|' + o.label + u'=' + o.value.toString();
        }
        entries.append(
            {offers, key,
             [this, options, value, allValue, setKey, key, width, selectSize] {
                 auto* s = new KeloFormSelect({.options = options, .value = QVariant(value),
                                               .size = {width, selectSize.height()}, .menuWidth = std::max(160, width),
                                               .allValue = allValue, .fontSize = 14, .resetOnValueChange = true});
                 s->setObjectName(key);
                 connect(s, &KeloFormSelect::changed, this, [this, setKey](const QVariant& v, const QVariant&) {
                     // holders_ is tested at the time of the choice, as the select can outlive the
                     // state it was built from.
                     if (holders_) holders_->req()->set(setKey, v);
                 });
                 return s;
             },
             [value](QWidget* w) { static_cast<KeloFormSelect*>(w)->setValue(QVariant(value)); }});
    };

    if (third) {
        const GlobalNotifier* global = scope ? scope->read(globalNotifierRiver) : nullptr;
        // The button is lit while the query filters on refund requests (flag at 1). The badge
        // shows the global count, or 0 without a scope.
        const KeloButtonSpec spec{
            .type = q.vazovevOrderApplyRefund.value_or(0) == 1 ? KeloButtonType::primary : KeloButtonType::outline,
            .text = tf.refundRequest, .size = {100, 38}, .fontSize = 14,
            .badgeCount = global ? int(global->refundRequestCount) : 0};
        // The empty control name keeps this button out of control(); it is reached through
        // refundRequest_ instead.
        entries.append({QStringLiteral("refundRequest"), {}, [this, spec] { return makeRefundRequest(spec); },
                        [spec](QWidget* w) { static_cast<KeloButton*>(w)->setSpec(spec); }});
    }
    if (isShop == 0 && booking == 0 && !third)
        entries.append({QStringLiteral("areaPickupCode"), QStringLiteral("areaPickupCode"),
                        [this] { return new OrderAreaPickupCodeFilter(holders_, rowHost_); },
                        [](QWidget* w) { static_cast<OrderAreaPickupCodeFilter*>(w)->refresh(); }});

    QList<KeloFormSelectOption> statuses;
    if (isShop == 0) {
        // Store orders take their states from the query object, while mall orders have the fixed
        // list below.
        statuses = filterSelectOptions(req->statusListGet());
    } else {
        const auto& st = t().order.common.orderStates;
        statuses = {{tf.statuses.placeholder, QVariant(qint64(-999))}, {st.pendingPayment, QVariant(qint64(0))},
                    {st.pendingShipment, QVariant(qint64(30))},    {st.pendingReceipt, QVariant(qint64(35))},
                    {st.completed, QVariant(qint64(40))},          {st.closed, QVariant(qint64(-10))}};
    }
    // The suffix gives store and mall separate controls, "orderStatus0" and "orderStatus1", as
    // their lists of states differ.
    addSelect(QStringLiteral("orderStatus") + QString::number(isShop), statuses, q.state, -999, QStringLiteral("state"));
    if (q.orderType != 3)
        addSelect(QStringLiteral("abnormalType"),
                  {{tf.orderAbnormal, QVariant(qint64(-1))}, {tf.refundNormal, QVariant(qint64(0))},
                   {tf.refundAbnormal, QVariant(qint64(1))}},
                  q.abnormalType.value_or(-1), -1, QStringLiteral("abnormalType"));
    if (isShop == 0) {
        if (booking == 0 && !third) {
            // Missing permissions count as no sources at all, which hides the channels 1 to 5 but
            // not the others.
            const AccountPermRp* perms = scope ? scope->read(accountPermRpProvider) : nullptr;
            const QList<QString> sources = perms ? perms->checkstandOrderSources() : QList<QString>{};
            QList<OrderFilterOption> channels = odrChannelList();
            channels.append({tf.channels.wxH5, 8});
            channels.append({tf.channels.aliH5, 9});
            // Channel value and the source the account needs for it. A channel that is not in this
            // table is kept without a test. With "checkstand" as the sole source, 3 stays, 1, 2, 4
            // and 5 go, and the added 8 and 9 stay.
            const QList<QPair<qint64, QString>> needs = {{1, QStringLiteral("wxapp")},
                                                         {2, QStringLiteral("assistant")},
                                                         {3, QStringLiteral("checkstand")},
                                                         {4, QStringLiteral("pospal")},
                                                         {5, QStringLiteral("alipay")}};
            QList<OrderFilterOption> kept;
            for (const auto& c : channels) {
                bool ok = true;
                for (const auto& [value, source] : needs)
                    if (c.value == value && !sources.contains(source)) ok = false;
                if (ok) kept.append(c);
            }
            addSelect(QStringLiteral("orderSource"), filterSelectOptions(kept), q.orderChannel, -999,
                      QStringLiteral("orderChannel"));
        }
        if (third) {
            const auto& pf = t().order.common.platforms;
            addSelect(QStringLiteral("vazovevSource"),
                      {{t().common.all, QVariant(qint64(-1))}, {pf.meituan, QVariant(qint64(9))},
                       {pf.eleme, QVariant(qint64(10))}, {pf.jingdong, QVariant(qint64(31))}},
                      q.vazovevSource.value_or(-1), -1, QStringLiteral("vazovevSource"));
        }
        if (booking == 0 && !third) {
            addSelect(QStringLiteral("takeType"), filterSelectOptions(takeTypeList()), q.takeType, -999,
                      QStringLiteral("takeType"));
            // The first option carries the field's own name and the value -999, so an unfiltered
            // select reads as its caption. The payment list below is built the same way.
            QList<KeloFormSelectOption> deliveries{{tf.deliveryMethod, QVariant(qint64(-999))}};
            for (const auto& d : req->deliverList()) deliveries.append({d.name, QVariant(d.key)});
            addSelect(QStringLiteral("deliveryMethod"), deliveries, q.deliveryType, -999, QStringLiteral("deliveryType"));
            QList<KeloFormSelectOption> pays{{tf.paymentMethod, QVariant(qint64(-999))}};
            for (const auto& p : req->payList()) pays.append({p.name, QVariant(p.payType)});
            addSelect(QStringLiteral("payMethod"), pays, q.payType, -999, QStringLiteral("payType"));
        }
    }
    // The date range with its time type.
    const auto& tt = tf.timeTypes;
    QList<KeloFormSelectOption> timeTypes;
    // Booking is tested first, so a booking query gets the two-entry list even if isShop is set as
    // well.
    if (booking == 1) timeTypes = {{tt.orderTime, QVariant(qint64(1))}, {tt.businessDate, QVariant(qint64(5))}};
    else if (isShop != 0)
        timeTypes = {{tt.orderTime, QVariant(qint64(1))}, {tt.payTime, QVariant(qint64(2))},
                     {tt.refundTime, QVariant(qint64(3))}};
    else
        timeTypes = {{tt.orderTime, QVariant(qint64(1))},   {tt.payTime, QVariant(qint64(2))},
                     {tt.bookingTime, QVariant(qint64(4))}, {tt.refundTime, QVariant(qint64(3))},
                     {tt.businessDate, QVariant(qint64(5))}};
    const QList<QDateTime> dates = q.timeSpan.value_or(QList<QDateTime>{});
    // The time type is part of the key because the calendar takes its dateOnly mode when it is
    // built; switching from 1 to 5 therefore makes a new one. A store query by business date
    // begins with "calendar00:5". The dates are left out, so picking a range keeps the calendar.
    QString calendarKey = QStringLiteral("calendar%1%2:%3").arg(isShop).arg(booking).arg(q.timeType);
    for (const auto& o : timeTypes) calendarKey += u'|' + o.label;
    entries.append({calendarKey, QStringLiteral("calendar"),
                    [this, dates, timeTypes, isShop, booking, timeType = q.timeType] {
                        return makeCalendar(dates, timeTypes, timeType, isShop, booking);
                    },
                    [dates](QWidget* w) {
                        auto* calendar = static_cast<KeloCalendarFilter*>(w);
                        // Dates that are already shown are not set again, so a rebuild for some
                        // other field leaves the calendar untouched.
                        if (calendar->dates() != dates) calendar->setDates(dates);
                    }});
    place();
}

// Used on the third-party tab. A tap marks the pending refund requests as seen and switches the
// filter on or off.
KeloButton* OrderFilter::makeRefundRequest(const KeloButtonSpec& spec) {
    auto* button = new KeloButton(spec);
    button->setObjectName(QStringLiteral("orderRefundRequest"));
    connect(button, &KeloButton::tapped, this, [this] {
        if (!holders_) return;
        if (ProviderScope* s = holders_->scope()) s->read(globalNotifierRiver)->refundRequestCount = 0;
        OrderListReqRp* r = holders_->req();
        // Read at the tap and not when the button was made, since the button is kept while the
        // query changes: 1 becomes 0, anything else, unset included, becomes 1.
        const qint64 was = r->current().vazovevOrderApplyRefund.value_or(0);
        r->set(QStringLiteral("vazovevOrderApplyRefund"), was == 1 ? 0 : 1, true);
        // The filtered list has other rows than the one before, so it is shown from its first
        // page.
        r->set(QStringLiteral("page"), 1);
    });
    return button;
}

QWidget* OrderFilter::makeCalendar(const QList<QDateTime>& dates, const QList<KeloFormSelectOption>& timeTypes,
                                   qint64 timeType, qint64 isShop, qint64 booking) {
    // Type 5 is the business date, which is picked by day without a time.
    auto* calendar = new KeloCalendarFilter({.dates = dates,
                                             .width = 380,
                                             .timeTypeOptions = timeTypes,
                                             .timeTypeValue = QVariant(timeType),
                                             .dateOnly = timeType == 5});
    calendar->setObjectName(QStringLiteral("calendar%1%2").arg(isShop).arg(booking));
    // The kit's time-type select is 98 wide whatever the language; longer
    // English labels are cut there until the kit lets it grow.
    if (calendar->timeTypeSelect()) calendar->timeTypeSelect()->setProperty("keloElides", true);
    connect(calendar, &KeloCalendarFilter::timeTypeChanged, this, [this](const QVariant& v) {
        if (holders_) holders_->req()->set(QStringLiteral("timeType"), v);
    });
    connect(calendar, &KeloCalendarFilter::changed, this, [this](const QList<QDateTime>& picked) {
        // An empty pick is ignored; first() and last() below need at least one date. For a list of
        // a single date both give the same day.
        if (!holders_ || picked.isEmpty()) return;
        OrderListReqRp* r = holders_->req();
        // The period is kept in two forms, a text built from the first and last day and the list
        // of dates itself, and both must be written together to agree.
        r->set(QStringLiteral("time"), orderListTimeText(picked.first().date(), picked.last().date()), true);
        QVariantList list;
        for (const QDateTime& d : picked) list.append(d);
        r->set(QStringLiteral("timeSpan"), list);
    });
    return calendar;
}

QWidget* OrderFilter::makeSearchButton() {
    auto* search = new KeloTapArea;
    search->setObjectName(QStringLiteral("orderSearchButton"));
    search->setFixedSize(38, 38);
    search->setAutoFillBackground(false);
    auto* sv = new QVBoxLayout(search);
    sv->setContentsMargins(0, 0, 0, 0);
    sv->addWidget(new KeloIconView(KeloIcon::search, 18, KeloColor::text, search), 0, Qt::AlignCenter);
    // The rule is tied to the object name, so the icon inside does not get a border as well; it
    // needs the name set above.
    search->setStyleSheet(QStringLiteral("#orderSearchButton{border:1px solid #E5E6EB;border-radius:4px;}"));
    // A plain QWidget subclass does not draw the border and background of a style sheet without
    // this attribute.
    search->setAttribute(Qt::WA_StyledBackground);
    connect(search, &KeloTapArea::tapped, this, &OrderFilter::openSearch);
    return search;
}

// Builds a new keyboard dialog for each tap, on the same holders as the bar. Without holders there
// is no query to search in, so nothing opens.
void OrderFilter::openSearch() {
    if (!holders_) return;
    KeloNavigator::showDialog(this, new OrderSearchKeyboard(holders_),
                              {.barrierDismissible = true, .alignment = Qt::AlignBottom});
}

}  // namespace kelo

#include "moc_order_filter.cpp"
