#include "pages/order/widgets/detail/order_detail_price_info.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order/detail/order_detail_rp.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_popup.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelo {

QWidget* orderPriceRowWidget(const PriceRow& row, int width, QWidget* parent) {
    if (row.kind == PriceRowKind::separator)
        return new KeloCutLine({.width = width, .margin = QMargins(0, 4, 0, 12)}, parent);
    if (!row.shown()) return nullptr;
    SettlementInfoItemSpec spec{.height = 20, .bottomSpacing = 10, .title = row.title, .value = row.amount,
                                .isMinus = row.isMinus(), .highlight = row.isEmphasised(),
                                .valueBold = row.isEmphasised(), .showWhenZero = row.showWhenZero()};
    if (!row.subTitle.isEmpty()) spec.subTitle = row.subTitle;
    if (row.isSubRow()) spec.color = SettlementInfoItem::subTitleColor;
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
    auto* indent = new QHBoxLayout(holder);
    indent->setContentsMargins(10, 0, 0, 0);
    indent->addWidget(item);
    return holder;
}

OrderDetailPriceInfo::OrderDetailPriceInfo(const OrderDetailModel& detail, OrderDetailPriceInfoState* state,
                                           const OrderDetailRp* rp, int width, QWidget* parent)
    : QWidget(parent), detail_(detail), state_(state), width_(width) {
    setObjectName(QStringLiteral("orderDetailPriceInfo"));
    if (state_->orderId != detail.id) {
        state_->orderId = detail.id;
        state_->isNewDataOrder = rp ? rp->showNewReport() : true;
        state_->selectedType = priceInfoTabInit(detail, state_->isNewDataOrder);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    rebuild();
}

void OrderDetailPriceInfo::select(PriceInfoType type) {
    state_->selectedType = type;
    rebuild();
}

void OrderDetailPriceInfo::rebuild() {
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (content_) {
        column->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    const bool chinese = LocaleSettings::instance().currentLocale() == AppLocale::zh;
    const QList<PriceTab> offered = priceInfoTabs(detail_, state_->isNewDataOrder, chinese);
    shown_ = shownPriceTab(offered, state_->selectedType);
    QStringList tabKeys;
    for (const PriceTab& tab : offered) tabKeys << QString::number(int(tab.type)) + u'|' + tab.label + u'|' + QString::number(tab.width);
    // A tap on a tab keeps the tabs (it moves the choice); only other tabs make them again.
    if (tabs_ && tabKeys == tabKeys_) {
        tabs_->setValue(QVariant(int(shown_)));
    } else {
        if (tabs_) {
            column->removeWidget(tabs_);
            tabs_->hide();
            tabs_->deleteLater();
        }
        tabKeys_ = tabKeys;
        QList<KeloRadioOption> options;
        for (const PriceTab& tab : offered)
            options.append({.label = tab.label, .subLabel = QString(), .count = std::nullopt, .width = tab.width,
                            .value = QVariant(int(tab.type))});
        tabs_ = new KeloRadioGroup({.options = options, .value = QVariant(int(shown_)), .fontSize = 14}, this);
        tabs_->setObjectName(QStringLiteral("priceInfoTabs"));
        connect(tabs_, &KeloRadioGroup::changed, this,
                [this](const QVariant& value) { select(static_cast<PriceInfoType>(value.toInt())); });
        column->insertWidget(0, tabs_, 0, Qt::AlignLeft);
    }
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("priceInfoRows"));
    auto* rows = new QVBoxLayout(content_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const PriceRow& row : priceRowsOf(detail_, shown_))
        if (QWidget* w = orderPriceRowWidget(row, width_, content_)) rows->addWidget(w);
    column->addWidget(content_);
}

}  // namespace kelo

#include "moc_order_detail_price_info.cpp"
