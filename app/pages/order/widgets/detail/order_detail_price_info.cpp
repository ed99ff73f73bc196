/*
 * Builds the price panel of an order: a strip of tabs and, below it, the bill rows of the tab
 * being shown. An order enters through showOrder, a tap through select, and both end in rebuild,
 * which works out the tabs on offer, settles which one is shown and then fills the rows. The
 * chosen tab and the report mode live in a state object held outside the widget, so they last
 * across repeated calls for the same order. Rows are matched by key, so a changed amount is
 * written into the existing row instead of replacing it.
 */
#include "pages/order/widgets/detail/order_detail_price_info.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order/detail/order_detail_rp.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_popup.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelo {

namespace {

// What a bill row shows (its title widget aside).
SettlementInfoItemSpec priceRowSpec(const PriceRow& row) {
    // This one mapping serves the row's creation, its key and its later updates, so a look added
    // here reaches all three. The title widget is left out because only creation supplies it.
    SettlementInfoItemSpec spec{.height = 20, .bottomSpacing = 10, .title = row.title, .value = row.amount,
                                .isMinus = row.isMinus(), .highlight = row.isEmphasised(),
                                .valueBold = row.isEmphasised(), .showWhenZero = row.showWhenZero()};
    if (!row.subTitle.isEmpty()) spec.subTitle = row.subTitle;
    if (row.isSubRow()) spec.color = SettlementInfoItem::subTitleColor;
    return spec;
}

}  // namespace

// Returns null for a row that is not to be shown, so a direct caller must check the result;
// showRows filters such rows out beforehand.
QWidget* orderPriceRowWidget(const PriceRow& row, int width, QWidget* parent) {
    if (row.kind == PriceRowKind::separator)
        return new KeloCutLine({.width = width, .margin = QMargins(0, 4, 0, 12)}, parent);
    if (!row.shown()) return nullptr;
    SettlementInfoItemSpec spec = priceRowSpec(row);
    if (row.kind == PriceRowKind::expectedIncome) {
        auto* title = new QWidget;
        auto* line = new QHBoxLayout(title);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        line->addWidget(keloLabel(row.title, 14, 400, KeloColor::text, title));
        line->addWidget(new KeloIconView(KeloIcon::helpCircle, 16, KeloColor::secondaryText, title));
        line->addStretch(1);
        auto* popup = new KeloPopup(title, t().order.priceInfo.expectedIncomeTip, 226, true, false);
        popup->setObjectName(QStringLiteral("expectedIncomeTip"));
        spec.titleWidget = popup;
    }
    auto* item = new SettlementInfoItem(spec);
    if (!row.isSubRow()) {
        item->setParent(parent);
        return item;
    }
    // Sub-rows stand 10 in from the left.
    auto* holder = new QWidget(parent);
    // The layout makes the holder the item's parent, which is why the item was created without
    // one.
    auto* indent = new QHBoxLayout(holder);
    indent->setContentsMargins(10, 0, 0, 0);
    indent->addWidget(item);
    return holder;
}

OrderDetailPriceInfo::OrderDetailPriceInfo(const OrderDetailModel& detail, OrderDetailPriceInfoState* state,
                                           const OrderDetailRp* rp, int width, QWidget* parent)
    : QWidget(parent), state_(state), rp_(rp) {
    setObjectName(QStringLiteral("orderDetailPriceInfo"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("priceInfoRows"));
    auto* rows = new QVBoxLayout(content_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The keyed rows must exist before showOrder below, which fills them at once.
    rows_ = new KeloKeyedChildren(rows, content_);
    column->addWidget(content_);
    showOrder(detail, width);
}

void OrderDetailPriceInfo::showOrder(const OrderDetailModel& detail, int width) {
    detail_ = detail;
    width_ = width;
    // The tab and report mode are picked only when the order id changes. A refresh of the same
    // order, such as after a refund, keeps the cashier's tab. The state pointer must not be null,
    // while a null rp counts as the new report.
    if (state_->orderId != detail.id) {
        state_->orderId = detail.id;
        state_->isNewDataOrder = rp_ ? rp_->showNewReport() : true;
        state_->selectedType = priceInfoTabInit(detail, state_->isNewDataOrder);
    }
    rebuild();
}

void OrderDetailPriceInfo::select(PriceInfoType type) {
    state_->selectedType = type;
    rebuild();
}

void OrderDetailPriceInfo::rebuild() {
    auto* column = static_cast<QVBoxLayout*>(layout());
    const bool chinese = LocaleSettings::instance().currentLocale() == AppLocale::zh;
    const QList<PriceTab> offered = priceInfoTabs(detail_, state_->isNewDataOrder, chinese);
    // The tab shown is kept apart from the chosen one: selectedType is not overwritten here, so
    // the choice is weighed again whenever the tabs on offer change.
    shown_ = shownPriceTab(offered, state_->selectedType);
    QList<KeloRadioOption> options;
    for (const PriceTab& tab : offered)
        options.append({.label = tab.label, .subLabel = QString(), .count = std::nullopt, .width = tab.width,
                        .value = QVariant(int(tab.type))});
    // The strip is made once; a tap, another answer or a refund's tab coming
    // changes its options in place, so the tab under the cashier's finger
    // stays and a press on it ends as its tap.
    if (tabs_) {
        // Options go in before the value, since the tab to mark may exist only in the new set.
        tabs_->setOptions(options);
        tabs_->setValue(QVariant(int(shown_)));
    } else {
        tabs_ = new KeloRadioGroup({.options = options, .value = QVariant(int(shown_)), .fontSize = 14}, this);
        tabs_->setObjectName(QStringLiteral("priceInfoTabs"));
        connect(tabs_, &KeloRadioGroup::changed, this,
                [this](const QVariant& value) { select(static_cast<PriceInfoType>(value.toInt())); });
        // Index 0 puts the strip above the rows, which the constructor has already added to the
        // column.
        column->insertWidget(0, tabs_, 0, Qt::AlignLeft);
    }
    showRows();
}

void OrderDetailPriceInfo::showRows() {
    // A row is keyed by its kind, title and look; its amount is set in place.
    const QString locale = LocaleSettings::instance().currentLocale().toString();
    // Rows and keys must stay the same length and order, because the callbacks below use a key's
    // index to find its row.
    QList<PriceRow> rows;
    QStringList keys;
    for (const PriceRow& row : priceRowsOf(detail_, shown_)) {
        if (row.kind == PriceRowKind::separator) {
            rows << row;
            // A separator's width is fixed when it is made and never updated, so it belongs in the
            // key: going from 400 to 360 turns "separator|400" into "separator|360" and gives a
            // new line.
            keys << QStringLiteral("separator|%1").arg(width_);
            continue;
        }
        if (!row.shown()) continue;
        rows << row;
        // The locale is in the key because text such as the income tip is read once, at creation;
        // a language switch therefore makes the row anew.
        keys << QStringList{priceRowKindName(row.kind), locale, row.title, SettlementInfoItem::shapeOf(priceRowSpec(row))}.join(u'|');
    }
    rows_->update(
        keys, [&](int i) { return orderPriceRowWidget(rows[i], width_, content_); },
        [&](QWidget* w, int i) {
            if (rows[i].kind == PriceRowKind::separator) return;
            auto* item = qobject_cast<SettlementInfoItem*>(w);
            // A sub-row's widget is the indenting holder, so the item has to be looked up inside
            // it.
            if (!item) item = w->findChild<SettlementInfoItem*>();
            if (item) item->show(priceRowSpec(rows[i]));
        });
}

}  // namespace kelo

#include "moc_order_detail_price_info.cpp"
