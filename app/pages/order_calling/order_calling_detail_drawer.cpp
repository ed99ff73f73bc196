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
// value, and an optional element after it.
QWidget* overviewItem(const QString& label, const QString& value, QWidget* extra, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(20, 6, 20, 6);
    h->setSpacing(8);
    auto* name = keloLabel(label + u':', 14, 400, KeloColor::secondaryText, row);
    name->setFixedWidth(80);
    name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(name);
    auto* shown = keloLabel(value, 14, 400, KeloColor::text, row);
    shown->setWordWrap(true);
    if (extra) {
        h->addWidget(shown);
        h->addWidget(extra);
        h->addStretch(1);
    } else {
        h->addWidget(shown, 1);
    }
    return row;
}

}  // namespace

// --- tags -----------------------------------------------------------------------

OrderCallingChannelTag::OrderCallingChannelTag(qint64 channel, QWidget* parent) : QWidget(parent), channel_(channel) {
    setObjectName(QStringLiteral("OrderCallingChannelTag"));
    setFixedSize(30, 30);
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
        refund_ = t().orderCalling.detail.refundPrefix(refunded);
        auto* refund = keloLabel(refund_, 14, 400, kRefundRed, this);
        refund->setObjectName(QStringLiteral("OrderCallingRefund"));
        refund->setMinimumWidth(52);
        refund->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        first->addWidget(refund);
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
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    detail_ = scope_.read(orderCallingDetailProvider);
    if (detail_) connect(detail_, &Notifier::changed, this, &OrderCallingDetailDrawer::rebuild);
    onLocaleChanged(this, [this](const Translations&) { rebuild(); });
    rebuild();
}

void OrderCallingDetailDrawer::rebuild() {
    footerButtons_.clear();
    delete content_;
    content_ = nullptr;
    if (!detail_) return;
    const OrderCallingDetailValue& v = detail_->state();
    QWidget* next = nullptr;
    if (v.loading) {
        next = new KeloPageLoading({.size = QSize(drawerWidth, height())}, this);
    } else if (v.error) {
        auto* label = keloLabel(v.error->message, 14, 400, KeloColor::message, this);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        next = label;
    } else if (v.reply.code != 0 || !v.reply.data) {
        next = new KeloNoData({.text = t().orderCalling.detail.loadFailed}, this);
    } else {
        next = buildDetail(*v.reply.data);
    }
    content_ = next;
    column_->addWidget(next, 1);
}

QWidget* OrderCallingDetailDrawer::buildDetail(const OrderDetailModel& order) {
    const auto& tr = t().orderCalling;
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
    auto* code = new KeloElidedLabel(order.code, KeloTheme::font(18, 700), KeloColor::text, header);
    code->setProperty("keloElides", true);
    code->setFixedWidth(103);
    hr->addWidget(code);
    const QString typeText = orderCallingOrderTypeText(order.orderType);
    if (!typeText.isEmpty()) {
        auto* tag = keloLabel(typeText, 12, 500, KeloColor::white, header);
        tag->setObjectName(QStringLiteral("OrderCallingTypeTag"));
        tag->setContentsMargins(6, 2, 6, 2);
        const QColor fill = orderCallingTypeTagColor(order.orderType);
        if (fill.isValid()) {
            tag->setAutoFillBackground(true);
            QPalette pal = tag->palette();
            pal.setColor(QPalette::Window, fill);
            tag->setPalette(pal);
        }
        tag->setFixedHeight(22);
        hr->addWidget(tag, 0, Qt::AlignVCenter);
    }
    hr->addWidget(new OrderCallingChannelTag(order.orderChannel, header));
    hr->addStretch(1);
    auto* status = keloLabel(orderCallingStatusText(order.state), 14, 500, KeloColor::accent, header);
    status->setObjectName(QStringLiteral("OrderCallingDetailStatus"));
    hr->addWidget(status);
    column->addWidget(header);

    // The overview, the goods bar and the goods scroll together.
    auto* scroll = new QScrollArea(box);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    cl->addWidget(keloLabel(QStringLiteral("    ") + tr.actions.copy, 14, 400, KeloColor::accent, copy));
    connect(copy, &KeloTapArea::tapped, this, &OrderCallingDetailDrawer::copyOrderNo);
    bc->addWidget(overviewItem(tr.detail.orderNo, order.orderNo, copy, body));
    QWidget* mobile = nullptr;
    if (!order.memberInfo.mobile.isEmpty())
        mobile = keloLabel(QStringLiteral(" (") + order.memberInfo.mobile + u')', 14, 400, KeloColor::text, body);
    bc->addWidget(overviewItem(tr.detail.orderedBy, order.memberInfo.nickname, mobile, body));
    bc->addWidget(overviewItem(tr.detail.orderTime, order.createTime, nullptr, body));
    bc->addSpacing(10);

    auto* goodsBar = new QWidget(body);
    goodsBar->setObjectName(QStringLiteral("OrderCallingGoodsBar"));
    goodsBar->setFixedHeight(50);
    detailFill(goodsBar, kBarGrey);
    auto* gb = new QHBoxLayout(goodsBar);
    gb->setContentsMargins(20, 0, 20, 0);
    gb->setSpacing(0);
    gb->addWidget(keloLabel(tr.detail.orderGoods, 14, 600, KeloColor::text, goodsBar));
    gb->addStretch(1);
    gb->addWidget(keloLabel(tr.detail.totalItemsPrefix, 14, 400, KeloColor::text, goodsBar));
    auto* n = keloLabel(QString::number(detail_ ? detail_->goodsCount : 0), 18, 700, KeloColor::text, goodsBar);
    n->setObjectName(QStringLiteral("OrderCallingGoodsCount"));
    gb->addWidget(n);
    gb->addWidget(keloLabel(tr.detail.totalItemsSuffix, 14, 400, KeloColor::text, goodsBar));
    bc->addWidget(goodsBar);
    for (const OrderDetailGoodsItem& line : order.goods) bc->addWidget(new OrderCallingGoodsItem(line, false, body));
    bc->addStretch(1);
    scroll->setWidget(body);
    keloTouchScroll(scroll);
    column->addWidget(scroll, 1);
    column->addWidget(buildFooter(order));
    return box;
}

QWidget* OrderCallingDetailDrawer::buildFooter(const OrderDetailModel& order) {
    const auto& a = t().orderCalling.actions;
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
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 0, 16, 0);
    auto add = [&](const QString& text, KeloButtonType type, bool light, const char* name) {
        auto* b = new KeloButton({.type = type, .text = text, .size = {100, 44}, .fontSize = 14, .isOutlineLight = light}, footer);
        b->setObjectName(QString::fromLatin1(name));
        if (!footerButtons_.isEmpty()) row->addStretch(1);
        row->addWidget(b);
        footerButtons_ << b;
        return b;
    };
    const qint64 orderId = order.id;
    QPointer<OrderCallingDetail> detail = detail_;
    if (order.state <= 30) {
        connect(add(a.finishAll, KeloButtonType::outline, true, "OrderCallingFinishOne"), &KeloButton::tapped, this,
                &OrderCallingDetailDrawer::finishOne);
    }
    const QString primary = orderCallingPrimaryActionText(order.orderType, order.state);
    if (!primary.isEmpty()) {
        const qint64 type = order.orderType;
        const qint64 state = order.state;
        connect(add(primary, KeloButtonType::primary, false, "OrderCallingStep"), &KeloButton::tapped, this,
                [this, orderId, type, state, detail] {
                    auto* repo = scope_.read(orderCallingLsRepositoryProvider);
                    if (!repo) return;
                    repo->callingOrderStatusChange(orderId, type, state).then(this, [detail, orderId](bool) {
                        if (detail) detail->fetch(orderId);
                    });
                });
    }
    connect(add(a.printCupSticker, KeloButtonType::outline, false, "OrderCallingPrintCup"), &KeloButton::tapped, this, [detail] {
        if (detail) detail->orderPrint(1);
    });
    connect(add(a.printReceipt, KeloButtonType::outline, false, "OrderCallingPrintReceipt"), &KeloButton::tapped, this, [detail] {
        if (detail) detail->orderPrint(0);
    });
    column->addLayout(row, 1);
    return footer;
}

void OrderCallingDetailDrawer::copyOrderNo() {
    if (!detail_ || !detail_->state().reply.data) return;
    QGuiApplication::clipboard()->setText(detail_->state().reply.data->orderNo);
    KeloNavigator::showToast(this, t().orderCalling.feedback.copySuccess);
}

void OrderCallingDetailDrawer::finishOne() {
    if (!detail_ || !detail_->state().reply.data) return;
    const qint64 orderId = detail_->state().reply.data->id;
    const auto& d = t().orderCalling.dialogs;
    showKeloAlert(this, {.title = d.finishOrderTitle, .content = d.finishOrderContent, .height = 152})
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
