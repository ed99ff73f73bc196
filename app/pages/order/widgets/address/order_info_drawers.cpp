/*
 * Builds the order pages' end drawers on one base class, which puts a header above a column of
 * label-value rows. Each row is made once under a string key and gets its texts later through that
 * key, so a language switch rewrites labels in place. The shipment and rider drawers copy their
 * data in the constructor and stay with that copy, while the log drawer keeps a guarded pointer
 * and rebuilds its rows when the order provider signals a change. orderDetailDrawerFor turns a
 * drawer key into a new widget.
 */
#include "pages/order/widgets/address/order_info_drawers.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order/detail/order_child_page_drawer.h"
#include "pages/order/widgets/address/order_address_editor_drawer.h"
#include "pages/order/widgets/delivery/delivery_info_drawer.h"
#include "pages/order/widgets/refund/refund_info_drawer.h"
#include "pages/order/widgets/refund/third_takeout_refund_apply_drawer.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

OrderSideDrawer::OrderSideDrawer(int width, const QString& title, QWidget* parent) : QWidget(parent) {
    setFixedWidth(width);
    // A plain child widget paints no background of its own; auto-fill makes it paint the palette's
    // Window colour, set to white below.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    header_ = new KeloDrawerHeader({.title = title, .showBack = true}, this);
    connect(header_, &KeloDrawerHeader::backTapped, this, &OrderSideDrawer::closeDrawer);
    v->addWidget(header_);
    auto* body = new QWidget(this);
    column_ = new QVBoxLayout(body);
    column_->setContentsMargins(20, 8, 20, 20);
    column_->setSpacing(12);
    // The stretch gives the body all height the header leaves, so a widget added to this outer
    // layout later, like the rider drawer's button bar, sits at the bottom edge.
    v->addWidget(body, 1);
}

void OrderSideDrawer::closeDrawer() {
    // The scaffold is looked up when closing, not in the constructor, because a drawer can be made
    // before it has a parent. Outside a scaffold nothing happens.
    if (auto* s = KeloScaffold::of(this)) s->closeEndDrawer();
}

QString OrderSideDrawer::rowValue(const QString& key) const {
    // QMap::value returns a null pointer for an unknown key and adds no entry, unlike operator[].
    QLabel* l = values_.value(key);
    return l ? l->text() : QString();
}

// `layout` must already be installed on a widget, since the row takes that widget as its parent.
// Keys have to be unique within a drawer: a second row under the same key would take over the map
// entries and leave the first one out of setRow's reach.
QLabel* OrderSideDrawer::addRow(QVBoxLayout* layout, const QString& key) {
    auto* row = new QWidget(layout->parentWidget());
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(12);
    auto* l = keloLabel(QString(), 14, 400, KeloColor::secondaryText, row);
    // The fixed label width lines the values up across rows; a longer label wraps instead of
    // pushing its value aside.
    l->setFixedWidth(120);
    l->setWordWrap(true);
    h->addWidget(l, 0, Qt::AlignTop);
    auto* v = keloLabel(QString(), 14, 400, KeloColor::text, row);
    v->setWordWrap(true);
    h->addWidget(v, 1, Qt::AlignTop);
    layout->addWidget(row);
    labels_[key] = l;
    values_[key] = v;
    return v;
}

void OrderSideDrawer::setRow(const QString& key, const QString& label, const QString& value) {
    // A key without a row is skipped, so showTexts can pass every possible row without repeating
    // the conditions under which the constructor made them.
    if (QLabel* l = labels_.value(key)) l->setText(label);
    if (QLabel* v = values_.value(key)) v->setText(value);
}

ExpressInfoDrawer::ExpressInfoDrawer(OrderDetailRp* detail, QWidget* parent) : OrderSideDrawer(kWidth, QString(), parent) {
    // Without a provider or a selected order, order_ stays empty, no rows are made and showTexts
    // stops after the title.
    if (detail) order_ = detail->orderDetail();
    if (order_) {
        const auto& e = order_->expressInfo;
        addRow(column_, QStringLiteral("recipient"));
        addRow(column_, QStringLiteral("mobile"));
        addRow(column_, QStringLiteral("address"));
        // The layout's own spacing of 12 still applies across the spacer, so adding 20 - 12 = 8
        // makes a gap of 20 between the address and the platform.
        column_->addSpacing(20 - column_->spacing());
        addRow(column_, QStringLiteral("platform"));
        // Only delivery type 1 gets the tracking row and its copy button; for other types
        // copyButton() stays null.
        if (e.deliveryType == 1) {
            QLabel* no = addRow(column_, QStringLiteral("trackingNo"));
            copy_ = new KeloGlyphButton(KeloIcon::filePaste, 18, KeloColor::accent, no->parentWidget());
            copy_->setFixedSize(28, 28);
            // The number is captured by value, so the button copies what the drawer opened with.
            // The toast text is looked up at the tap and follows the language of that moment.
            const QString text = e.logisticsNo;
            connect(copy_, &KeloTapArea::tapped, this, [this, text] {
                QGuiApplication::clipboard()->setText(text);
                KeloNavigator::showToast(this, t().order.expressInfo.copySuccess);
            });
            // The unchecked cast relies on addRow giving every row a QHBoxLayout; changing the
            // row's layout type there must change this line too.
            static_cast<QHBoxLayout*>(no->parentWidget()->layout())->addWidget(copy_, 0, Qt::AlignTop);
        }
        if (!e.sendRemark.isEmpty()) addRow(column_, QStringLiteral("remark"));
        column_->addStretch(1);
    }
    // A new language sets the texts of the rows there are.
    bindTexts(this, [this](const Translations& tr) { showTexts(tr); });
}

void ExpressInfoDrawer::showTexts(const Translations& texts) {
    const auto& tr = texts.order.expressInfo;
    header_->setTitle(tr.title);
    if (!order_) return;
    const auto& a = order_->addressInfo;
    const auto& e = order_->expressInfo;
    setRow(QStringLiteral("recipient"), tr.recipientName, a.name);
    setRow(QStringLiteral("mobile"), tr.mobile, a.mobile);
    // The three parts are joined without separators, so any space between them has to come from
    // the data.
    setRow(QStringLiteral("address"), tr.shippingAddress, a.provinceCityArea + a.address + a.addressNumber);
    // Type 0 shows the "no logistics" text in place of a courier name.
    setRow(QStringLiteral("platform"), tr.platform, e.deliveryType != 0 ? e.expressName : tr.noLogistics);
    setRow(QStringLiteral("trackingNo"), tr.trackingNo, e.logisticsNo);
    setRow(QStringLiteral("remark"), tr.shippingRemark, e.sendRemark);
}

ThirdDeliveryInfoDrawer::ThirdDeliveryInfoDrawer(OrderDetailRp* detail, QWidget* parent)
    : OrderSideDrawer(kWidth, QString(), parent) {
    column_->setSpacing(10);
    if (detail) info_ = detail->thirdDeliveryInfo();
    // The order of the keys here is the order of the rows on screen.
    for (const char* key : {"platform", "deliveryFee", "riderName", "riderPhone"}) addRow(column_, QString::fromLatin1(key));
    column_->addStretch(1);
    auto* bar = new QWidget(this);
    bar->setFixedHeight(64);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(20, 0, 20, 0);
    h->addStretch(1);
    close_ = new KeloButton({.type = KeloButtonType::outline, .size = {134, 44}}, bar);
    connect(close_, &KeloTapArea::tapped, this, &OrderSideDrawer::closeDrawer);
    h->addWidget(close_);
    // The bar goes into the outer layout rather than column_, which keeps it below the rows and
    // outside the column's margins. The base constructor installed a QVBoxLayout, which makes the
    // cast valid.
    static_cast<QVBoxLayout*>(layout())->addWidget(bar);
    // The fee follows the store's currency, read once as the drawer opens.
    setRow(QStringLiteral("deliveryFee"), QString(),
           CurrencyFormat::formatByRef(ProviderScope::of(parent), Number(info_.deliveryPrice)));
    // A new language sets the texts of the rows there are.
    bindTexts(this, [this](const Translations& tr) { showTexts(tr); });
}

void ThirdDeliveryInfoDrawer::showTexts(const Translations& texts) {
    const auto& tr = texts.order.thirdDelivery;
    const auto& p = texts.order.common.platforms;
    header_->setTitle(tr.title);
    // Codes other than 9, 10 and 31 fall through to the `self` text.
    const QString platform = info_.deliveryType == 9    ? p.meituan
                             : info_.deliveryType == 10 ? p.eleme
                             : info_.deliveryType == 31 ? p.jingdong
                                                        : p.self;
    setRow(QStringLiteral("platform"), tr.platform, tr.platformDelivery(platform));
    // The formatted fee is held only in its row: it is read back and written again with a new
    // label, so the row must have its value before showTexts first runs.
    setRow(QStringLiteral("deliveryFee"), tr.deliveryFee, rowValue(QStringLiteral("deliveryFee")));
    setRow(QStringLiteral("riderName"), tr.riderName, info_.deliveryName);
    setRow(QStringLiteral("riderPhone"), tr.riderPhone, info_.deliveryMobile);
    close_->setText(texts.common.close);
}

// The titles are read from the current language on each call, which is why the language handler
// calls this again. The keys must match those rebuild puts into each row.
QList<KeloTableColumn> OrderOperateLogDrawer::columns() {
    const auto& tr = t().order.operateLog;
    return {{.key = QStringLiteral("logTypeText"), .width = 110, .title = tr.type},
            {.key = QStringLiteral("createTime"), .width = 190, .title = tr.time},
            {.key = QStringLiteral("operator"), .width = 120, .title = tr.operator_},
            {.key = QStringLiteral("explain"), .width = 220, .title = tr.description,
             .cellBuilder = [](const KeloTableRow& row, int) -> QWidget* {
                 // A long note scrolls within its cell instead of being cut.
                 auto* scroll = new QScrollArea;
                 scroll->setFrameShape(QFrame::NoFrame);
                 // The label keeps its full size hint instead of being fitted to the 220 wide
                 // cell, and that overflow is what makes the note scrollable.
                 scroll->setWidgetResizable(false);
                 scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                 scroll->setStyleSheet(QStringLiteral("background: transparent;"));
                 keloTouchScroll(scroll);
                 auto* l = keloLabel(row.value(QStringLiteral("explain")).toString(), 14, 400, KeloColor::text, nullptr);
                 l->setFixedSize(l->sizeHint());
                 // The label was made without a parent; setWidget hands it to the scroll area,
                 // which deletes it.
                 scroll->setWidget(l);
                 scroll->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                 return scroll;
             }}};
}

OrderOperateLogDrawer::OrderOperateLogDrawer(OrderDetailRp* detail, QWidget* parent)
    : OrderSideDrawer(kWidth, t().order.operateLog.title, parent), detail_(detail) {
    column_->setContentsMargins(15, 0, 15, 20);
    rows_ = new KeloTableModel(this);
    table_ = new KeloTable({.columns = columns(), .data = rows_, .rowKey = QStringLiteral("id")}, this);
    column_->addWidget(table_, 1);
    if (detail_) connect(detail_, &Notifier::changed, this, &OrderOperateLogDrawer::rebuild);
    // A new language sets the title and the headings; the rows and the scroll stay.
    onLocaleChanged(this, [this](const Translations& tr) {
        header_->setTitle(tr.order.operateLog.title);
        table_->retitle(columns());
    });
    // The signal reports only later changes, so the log already loaded is filled in here.
    rebuild();
}

// With the provider destroyed or no order selected, the list stays empty and the table is cleared.
void OrderOperateLogDrawer::rebuild() {
    QList<QVariantMap> rows;
    // A log entry has no id of its own: it is keyed by what it records (with
    // its place among equal ones), so a reload of the order keeps the rows
    // and where the cashier scrolled to.
    QHash<QString, int> seen;
    if (detail_ && detail_->orderDetail())
        for (const OrderLogItem& l : detail_->orderDetail()->orderLog) {
            const QString text = QString::fromUtf8(json::toText(l));
            // `seen` starts at 0 for a new text, so two identical entries get ids ending in #0 and
            // #1, and the table's row keys stay distinct.
            rows.append({{QStringLiteral("id"), QString(text + u'#' + QString::number(seen[text]++))},
                         {QStringLiteral("logTypeText"), l.logTypeText},
                         {QStringLiteral("createTime"), l.createTime},
                         {QStringLiteral("operator"), l.operator_},
                         {QStringLiteral("explain"), l.explain}});
        }
    rows_->setRows(rows);
}

// No parent is passed on, so the caller has to place the returned widget under one or delete it.
QWidget* orderDetailDrawerFor(QStringView key, OrderDetailRp* detail) {
    if (key == orderDrawerKey::addressEditor) return new OrderAddressEditorDrawer(detail);
    if (key == orderDrawerKey::delivery) return new DeliveryInfoDrawer(detail);
    if (key == orderDrawerKey::express) return new ExpressInfoDrawer(detail);
    if (key == orderDrawerKey::thirdDelivery) return new ThirdDeliveryInfoDrawer(detail);
    if (key == orderDrawerKey::log) return new OrderOperateLogDrawer(detail);
    if (key == orderDrawerKey::refund) return makeRefundInfoDrawer(detail);
    if (key == orderDrawerKey::refundApply) return new ThirdTakeoutOrderRefundApplyInfoDrawer(detail);
    return nullptr;
}

}  // namespace kelo

#include "moc_order_info_drawers.cpp"
