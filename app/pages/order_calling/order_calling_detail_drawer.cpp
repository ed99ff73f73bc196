#include "pages/order_calling/order_calling_detail_drawer.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order/models/order_side_models.h"
#include "pages/order_calling/state/order_calling_state.h"
#include "pages/order_calling/state/order_calling_texts.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelo {

namespace {

const QColor kBarGrey{0xF7, 0xF8, 0xFA};
const QColor kRefundRed{0xE3, 0x4D, 0x59};

void detailFill(QWidget* w, const QColor& color) {
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
}

struct ChannelLook {
    std::optional<KeloGlyph> icon;
    QColor fill;
};

ChannelLook channelLook(qint64 channel) {
    const QColor purple(155, 77, 255);
    const QColor blue(0x53, 0x69, 0xF8);
    const QColor lightBlue(0x3C, 0x8C, 0xFC);
    switch (channel) {
    case 1:
    case 8: return {KeloGlyph(KeloIcon::wxApp), purple};
    case 2: return {KeloGlyph(KeloIcon::assistant), blue};
    case 3: return {KeloGlyph(KeloIcon::checkStand), blue};
    case 4: return {KeloGlyph(KeloIcon::posPal), blue};
    case 5:
    case 9: return {KeloGlyph(KeloIcon::alipay), lightBlue};
    case 13: return {KeloGlyph(KeloIcon::douyin), QColor(Qt::black)};
    default: return {};
    }
}

// The label-value row of the overview: "label:" right-aligned in 80, the
// value, and an optional element after it. Its texts are set in place.
QWidget* overviewItem(QWidget* extra, QLabel** name, QLabel** value, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(20, 6, 20, 6);
    h->setSpacing(8);
    *name = keloLabel({}, 14, 400, KeloColor::secondaryText, row);
    (*name)->setFixedWidth(80);
    (*name)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(*name);
    *value = keloLabel({}, 14, 400, KeloColor::text, row);
    (*value)->setWordWrap(true);
    if (extra) {
        h->addWidget(*value);
        h->addWidget(extra);
        h->addStretch(1);
    } else {
        h->addWidget(*value, 1);
    }
    return row;
}

}  // namespace

// --- tags -----------------------------------------------------------------------

OrderCallingChannelTag::OrderCallingChannelTag(qint64 channel, QWidget* parent) : QWidget(parent), channel_(channel) {
    setObjectName(QStringLiteral("OrderCallingChannelTag"));
    setFixedSize(30, 30);
}

void OrderCallingChannelTag::setChannel(qint64 channel) {
    if (channel == channel_) return;
    channel_ = channel;
    update();
}

QColor OrderCallingChannelTag::fill() const { return channelLook(channel_).fill; }
bool OrderCallingChannelTag::hasIcon() const { return channelLook(channel_).icon.has_value(); }

void OrderCallingChannelTag::paintEvent(QPaintEvent*) {
    const ChannelLook look = channelLook(channel_);
    if (!look.icon) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 4, 4);
    p.fillPath(box, look.fill);
    paintKeloGlyph(p, QRectF(rect()).adjusted(6, 6, -6, -6), *look.icon, KeloColor::white);
}

// --- goods line -----------------------------------------------------------------

OrderCallingGoodsItem::OrderCallingGoodsItem(const OrderDetailGoodsItem& goods, bool nested, QWidget* parent)
    : QWidget(parent) {
    setObjectName(nested ? QStringLiteral("OrderCallingSubGoods") : QStringLiteral("OrderCallingGoods"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(nested ? 12 : 20, nested ? 8 : 14, nested ? 12 : 20, 0);
    column->setSpacing(4);
    auto* first = new QHBoxLayout;
    first->setSpacing(0);
    auto* name = new KeloElidedLabel(goods.goodsName, KeloTheme::font(14, 600), KeloColor::text, this);
    name->setMaximumWidth(320);
    name->setProperty("keloElides", true);
    first->addWidget(name, 1);
    const qint64 refunded = goods.refundTotal.value_or(0);
    if (refunded >= 1) {
        auto* refund = keloLabel({}, 14, 400, kRefundRed, this);
        refund->setObjectName(QStringLiteral("OrderCallingRefund"));
        refund->setMinimumWidth(52);
        refund->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        first->addWidget(refund);
        bindTexts(refund, [this, refund, refunded](const Translations& tr) {
            refund_ = tr.orderCalling.detail.refundPrefix(refunded);
            refund->setText(refund_);
        });
    }
    auto* total = keloLabel(QStringLiteral("x ") + QString::number(goods.total), 14, 400, KeloColor::text, this);
    total->setMinimumWidth(52);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    first->addWidget(total);
    column->addLayout(first);
    const QString options = goodsSelectAttrCalc(goods.attribute, goods.ingredient, goods.optionName);
    if (!options.isEmpty()) {
        const QFont font = KeloTheme::font(12);
        auto* line = keloLabel(keloWrapLines(font, options, 360, 2).join(u'\n'), 12, 400, KeloColor::secondaryText, this);
        line->setMaximumWidth(360);
        line->setProperty("keloElides", true);
        column->addWidget(line);
    }
    if (goods.goodsType == 1) {
        auto* panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("OrderCallingSetMealPanel"));
        detailFill(panel, kBarGrey);
        auto* parts = new QVBoxLayout(panel);
        parts->setContentsMargins(0, 0, 0, 8);
        parts->setSpacing(0);
        for (const OrderDetailGoodsItem& part : goods.subGoods.value_or(QList<OrderDetailGoodsItem>{}))
            parts->addWidget(new OrderCallingGoodsItem(part, true, panel));
        column->addWidget(panel);
    }
}

// --- drawer ---------------------------------------------------------------------

OrderCallingDetailDrawer::OrderCallingDetailDrawer(ProviderScope& scope, QWidget* parent) : QWidget(parent), scope_(scope) {
    setObjectName(QStringLiteral("OrderCallingDetailDrawer"));
    setFixedWidth(drawerWidth);
    detailFill(this, KeloColor::white);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // One view of each kind, made once; the state shows one of them. The
    // loading indicator lies over the whole drawer, so an order read again
    // keeps its detail, its scroll place and a press on its footer beneath.
    error_ = keloLabel({}, 14, 400, KeloColor::message, this);
    error_->setWordWrap(true);
    error_->setAlignment(Qt::AlignCenter);
    column->addWidget(error_, 1);
    failed_ = new KeloNoData({}, this);
    column->addWidget(failed_, 1);
    detailBox_ = buildDetail();
    column->addWidget(detailBox_, 1);
    loading_ = new KeloPageLoading({.size = QSize(drawerWidth, 1)}, this);
    loading_->hide();
    detail_ = scope_.read(orderCallingDetailProvider);
    if (detail_) connect(detail_, &Notifier::changed, this, &OrderCallingDetailDrawer::showValue);
    onLocaleChanged(this, [this](const Translations&) { showValue(); });
    showValue();
}

void OrderCallingDetailDrawer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    loading_->setGeometry(rect());
}

void OrderCallingDetailDrawer::showValue() {
    const OrderCallingDetailValue v = detail_ ? detail_->state() : OrderCallingDetailValue{};
    const bool loaded = !v.error && v.reply.code == 0 && v.reply.data;
    if (loaded) showDetail(*v.reply.data);
    else footerButtons_.clear();
    if (v.error) error_->setText(v.error->message);
    failed_->setText(t().orderCalling.detail.loadFailed);
    // While an order loads, what showed before stays under the indicator.
    if (!v.loading || (!detailBox_->isVisibleTo(this) && !error_->isVisibleTo(this) && !failed_->isVisibleTo(this))) {
        error_->setVisible(v.error.has_value());
        failed_->setVisible(!v.error && !loaded);
        detailBox_->setVisible(loaded);
    }
    loading_->setGeometry(rect());
    loading_->setVisible(v.loading);
    if (v.loading) loading_->raise();
}

QWidget* OrderCallingDetailDrawer::buildDetail() {
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("OrderCallingDetail"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header bar: number, type tag, channel tag, status.
    auto* header = new QWidget(box);
    header->setObjectName(QStringLiteral("OrderCallingDetailHeader"));
    header->setFixedHeight(50);
    detailFill(header, kBarGrey);
    auto* hr = new QHBoxLayout(header);
    hr->setContentsMargins(20, 0, 20, 0);
    hr->setSpacing(8);
    code_ = new KeloElidedLabel({}, KeloTheme::font(18, 700), KeloColor::text, header);
    code_->setProperty("keloElides", true);
    code_->setFixedWidth(103);
    hr->addWidget(code_);
    typeTag_ = keloLabel({}, 12, 500, KeloColor::white, header);
    typeTag_->setObjectName(QStringLiteral("OrderCallingTypeTag"));
    typeTag_->setContentsMargins(6, 2, 6, 2);
    typeTag_->setFixedHeight(22);
    hr->addWidget(typeTag_, 0, Qt::AlignVCenter);
    channel_ = new OrderCallingChannelTag(0, header);
    hr->addWidget(channel_);
    hr->addStretch(1);
    status_ = keloLabel({}, 14, 500, KeloColor::accent, header);
    status_->setObjectName(QStringLiteral("OrderCallingDetailStatus"));
    hr->addWidget(status_);
    column->addWidget(header);

    // The overview, the goods bar and the goods scroll together.
    scroll_ = new QScrollArea(box);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    detailFill(body, KeloColor::white);
    auto* bc = new QVBoxLayout(body);
    bc->setContentsMargins(0, 10, 0, 14);
    bc->setSpacing(0);

    auto* copy = new KeloTapArea(body);
    copy->setObjectName(QStringLiteral("OrderCallingCopy"));
    copy->setCursor(Qt::PointingHandCursor);
    auto* cl = new QHBoxLayout(copy);
    cl->setContentsMargins(0, 0, 0, 0);
    copyLink_ = keloLabel({}, 14, 400, KeloColor::accent, copy);
    cl->addWidget(copyLink_);
    connect(copy, &KeloTapArea::tapped, this, &OrderCallingDetailDrawer::copyOrderNo);
    mobile_ = keloLabel({}, 14, 400, KeloColor::text, body);
    for (QWidget* extra : {static_cast<QWidget*>(copy), static_cast<QWidget*>(mobile_), static_cast<QWidget*>(nullptr)}) {
        QLabel* name = nullptr;
        QLabel* value = nullptr;
        bc->addWidget(overviewItem(extra, &name, &value, body));
        overviewNames_ << name;
        overviewValues_ << value;
    }
    bc->addSpacing(10);

    auto* goodsBar = new QWidget(body);
    goodsBar->setObjectName(QStringLiteral("OrderCallingGoodsBar"));
    goodsBar->setFixedHeight(50);
    detailFill(goodsBar, kBarGrey);
    auto* gb = new QHBoxLayout(goodsBar);
    gb->setContentsMargins(20, 0, 20, 0);
    gb->setSpacing(0);
    goodsTitle_ = keloLabel({}, 14, 600, KeloColor::text, goodsBar);
    gb->addWidget(goodsTitle_);
    gb->addStretch(1);
    totalPrefix_ = keloLabel({}, 14, 400, KeloColor::text, goodsBar);
    gb->addWidget(totalPrefix_);
    goodsCount_ = keloLabel({}, 18, 700, KeloColor::text, goodsBar);
    goodsCount_->setObjectName(QStringLiteral("OrderCallingGoodsCount"));
    gb->addWidget(goodsCount_);
    totalSuffix_ = keloLabel({}, 14, 400, KeloColor::text, goodsBar);
    gb->addWidget(totalSuffix_);
    bc->addWidget(goodsBar);
    const int goodsFrom = bc->count();
    bc->addStretch(1);
    goods_ = new KeloKeyedChildren(bc, this, goodsFrom);
    scroll_->setWidget(body);
    keloTouchScroll(scroll_);
    column->addWidget(scroll_, 1);
    column->addWidget(buildFooter());
    return box;
}

void OrderCallingDetailDrawer::showDetail(const OrderDetailModel& order) {
    const auto& tr = t().orderCalling;
    // Another order starts at its top; the same one read again stays where it was.
    if (order.id != shownId_) scroll_->verticalScrollBar()->setValue(0);
    code_->setText(order.code);
    const QString typeText = orderCallingOrderTypeText(order.orderType);
    typeTag_->setText(typeText);
    typeTag_->setVisible(!typeText.isEmpty());
    const QColor fill = orderCallingTypeTagColor(order.orderType);
    typeTag_->setAutoFillBackground(fill.isValid());
    if (fill.isValid()) {
        QPalette pal = typeTag_->palette();
        pal.setColor(QPalette::Window, fill);
        typeTag_->setPalette(pal);
    }
    channel_->setChannel(order.orderChannel);
    status_->setText(orderCallingStatusText(order.state));

    const QString names[] = {tr.detail.orderNo, tr.detail.orderedBy, tr.detail.orderTime};
    const QString values[] = {order.orderNo, order.memberInfo.nickname, order.createTime};
    for (int i = 0; i < overviewNames_.size(); ++i) {
        overviewNames_[i]->setText(names[i] + u':');
        overviewValues_[i]->setText(values[i]);
    }
    copyLink_->setText(QStringLiteral("    ") + tr.actions.copy);
    mobile_->setText(QStringLiteral(" (") + order.memberInfo.mobile + u')');
    mobile_->setVisible(!order.memberInfo.mobile.isEmpty());
    goodsTitle_->setText(tr.detail.orderGoods);
    totalPrefix_->setText(tr.detail.totalItemsPrefix);
    goodsCount_->setText(QString::number(detail_ ? detail_->goodsCount : 0));
    totalSuffix_->setText(tr.detail.totalItemsSuffix);

    // A goods row only shows its line (its one caption follows the language
    // itself): it is keyed by that line, so a line read again as it was
    // keeps its row.
    QStringList keys;
    for (const OrderDetailGoodsItem& line : order.goods) keys << QString::fromUtf8(json::toText(line));
    const QList<OrderDetailGoodsItem>& lines = order.goods;
    goods_->update(keys, [&lines](int i) { return new OrderCallingGoodsItem(lines[i], false); });
    showFooter(order);
}

QWidget* OrderCallingDetailDrawer::buildFooter() {
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("OrderCallingDetailFooter"));
    footer->setFixedHeight(64);
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* line = new QWidget(footer);
    line->setFixedHeight(1);
    detailFill(line, KeloColor::separator);
    column->addWidget(line);
    footerRow_ = new QHBoxLayout;
    footerRow_->setContentsMargins(16, 0, 16, 0);
    auto add = [&](KeloButtonType type, bool light, const char* name) {
        auto* b = new KeloButton({.type = type, .size = {100, 44}, .fontSize = 14, .isOutlineLight = light}, footer);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    finishOne_ = add(KeloButtonType::outline, true, "OrderCallingFinishOne");
    connect(finishOne_, &KeloButton::tapped, this, &OrderCallingDetailDrawer::finishOne);
    step_ = add(KeloButtonType::primary, false, "OrderCallingStep");
    connect(step_, &KeloButton::tapped, this, &OrderCallingDetailDrawer::stepOrder);
    printCup_ = add(KeloButtonType::outline, false, "OrderCallingPrintCup");
    connect(printCup_, &KeloButton::tapped, this, [this] {
        if (detail_) detail_->orderPrint(1);
    });
    printReceipt_ = add(KeloButtonType::outline, false, "OrderCallingPrintReceipt");
    connect(printReceipt_, &KeloButton::tapped, this, [this] {
        if (detail_) detail_->orderPrint(0);
    });
    column->addLayout(footerRow_, 1);
    return footer;
}

void OrderCallingDetailDrawer::showFooter(const OrderDetailModel& order) {
    const auto& a = t().orderCalling.actions;
    shownId_ = order.id;
    shownType_ = order.orderType;
    shownState_ = order.state;
    finishOne_->setText(a.finishAll);
    const QString primary = orderCallingPrimaryActionText(order.orderType, order.state);
    step_->setText(primary);
    printCup_->setText(a.printCupSticker);
    printReceipt_->setText(a.printReceipt);
    QList<KeloButton*> shown;
    if (order.state <= 30) shown << finishOne_;
    if (!primary.isEmpty()) shown << step_;
    shown << printCup_ << printReceipt_;
    for (KeloButton* b : {finishOne_, step_, printCup_, printReceipt_}) b->setVisible(shown.contains(b));
    if (shown == footerButtons_) return;
    footerButtons_ = shown;
    // The buttons there are, spread with equal space between them; only the
    // spacing is laid anew, the buttons stay.
    while (QLayoutItem* item = footerRow_->takeAt(0)) delete item;
    for (int i = 0; i < shown.size(); ++i) {
        if (i > 0) footerRow_->addStretch(1);
        footerRow_->addWidget(shown[i]);
    }
}

void OrderCallingDetailDrawer::stepOrder() {
    auto* repo = scope_.read(orderCallingLsRepositoryProvider);
    if (!repo) return;
    const qint64 orderId = shownId_;
    QPointer<OrderCallingDetail> detail = detail_;
    repo->callingOrderStatusChange(orderId, shownType_, shownState_).then(this, [detail, orderId](bool) {
        if (detail) detail->fetch(orderId);
    });
}

void OrderCallingDetailDrawer::copyOrderNo() {
    if (!detail_ || !detail_->state().reply.data) return;
    QGuiApplication::clipboard()->setText(detail_->state().reply.data->orderNo);
    KeloNavigator::showToast(this, t().orderCalling.feedback.copySuccess);
}

void OrderCallingDetailDrawer::finishOne() {
    if (!detail_ || !detail_->state().reply.data) return;
    const qint64 orderId = detail_->state().reply.data->id;
    showKeloAlert(this, {.height = 152,
                         .titleKey = {QStringLiteral("orderCalling.dialogs.finishOrderTitle")},
                         .contentKey = {QStringLiteral("orderCalling.dialogs.finishOrderContent")}})
        .then(this, [this, orderId](DialogResult r) {
            if (r != 1) return;
            auto* repo = scope_.read(orderCallingLsRepositoryProvider);
            if (!repo) return;
            QPointer<OrderCallingDetail> detail = detail_;
            repo->finishAllInOnce(QList<qint64>{orderId}, true).then(this, [detail, orderId](bool) {
                if (detail) detail->fetch(orderId);
            });
        });
}

}  // namespace kelo

#include "moc_order_calling_detail_drawer.cpp"
