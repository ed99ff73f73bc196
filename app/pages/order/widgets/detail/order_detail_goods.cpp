/*
 * Turns an order into a flat list of keyed rows and lets KeloKeyedChildren reuse the widgets whose
 * keys have not changed. setDetail makes the rows, for an ordinary order or participant by
 * participant for a group order, each with a key and a make function, and hands over to buildRows.
 * buildRows makes widgets from the front of the list in batches, with one zero timer waiting at a
 * time, until complete() is true. The row widgets take their data in the constructor and have no
 * setters, so changed content means a new key and a new widget. A tap on a participant's subtotal
 * leaves through the toggle callback, and the opened state comes back with a later setDetail.
 */
#include "pages/order/widgets/detail/order_detail_goods.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order/models/order_side_models.h"
#include "pages/order/widgets/detail/order_detail_values.h"
#include "pages/goods/remark/goods_remark.h"
#include "pages/order/widgets/detail/order_goods_tags.h"
#include "pages/order/widgets/detail/order_info_item.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "utils/format/currency_format.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

namespace {

const QColor kGoodsBandFill{0xF2, 0xF5, 0xF8};
const QColor kPartFill{0xF7, 0xF8, 0xFA};
const QColor kWarnIcon{0xC9, 0x35, 0x3F};
const QColor kHostChip{0xED, 0x7B, 0x2F};
const QColor kMeituanTag{0xFF, 0xC3, 0x00};
const QColor kMeituanTagText{0x27, 0x2E, 0x3B};

// The line is 280 wide: the pane's 304 less a margin of 12 on each side. The holder leaves 12
// above and nothing below, because the row that follows brings its own space at the top.
QWidget* dottedSeparator(QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(12, 12, 12, 0);
    row->addWidget(new KeloDottedLine(280, holder));
    return holder;
}

}  // namespace

// The callers cast band->layout() to QHBoxLayout to add their titles, so the layout has to stay of
// that type. The side margins of 12 leave 280 of the pane's 304 for the columns, and callers that
// fix every column width size them to that sum, such as 150 + 64 + 66.
QWidget* orderDetailBand(QWidget* parent) {
    auto* band = new QWidget(parent);
    band->setObjectName(QStringLiteral("orderDetailBand"));
    // 40 high; a header whose English words take a second line grows.
    band->setFixedWidth(OrderDetailGoods::paneWidth);
    band->setMinimumHeight(40);
    // With a fixed policy the band takes its height from the size hint, but not less than the
    // minimum of 40, so spare height in the column around it is not given to the band.
    band->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A child widget paints its palette's window colour only with auto-fill on; without it the
    // fill set below would not show.
    band->setAutoFillBackground(true);
    QPalette pal = band->palette();
    pal.setColor(QPalette::Window, kGoodsBandFill);
    band->setPalette(pal);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(12, 2, 12, 2);
    row->setSpacing(0);
    return band;
}

// The line's own content goes into body, and the parts of a set meal are added to outer below it,
// so a part's grey fill covers that part and not the line it belongs to. For the parts the
// constructor makes further objects of its own class with isPart true, which drops the amount and
// tightens the margins.
OrderDetailGoodsLine::OrderDetailGoodsLine(const OrderDetailGoodsItem& line, bool isPart,
                                           const OrderDetailGoodsContext& context, QWidget* parent)
    : QWidget(parent) {
    setObjectName(isPart ? QStringLiteral("orderGoodsPart") : QStringLiteral("orderGoodsLine"));
    // Needed before the margins are set: a set meal leaves 6 below its own content when parts
    // follow, while one whose part list is absent or empty ends with 0, like a plain line.
    const bool hasParts = line.goodsType == 1 && line.subGoods && !line.subGoods->isEmpty();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* body = new QWidget(this);
    if (isPart) {
        body->setAutoFillBackground(true);
        QPalette pal = body->palette();
        pal.setColor(QPalette::Window, kPartFill);
        body->setPalette(pal);
    }
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, isPart ? 6 : 12, 12, isPart ? 6 : (hasParts ? 6 : 0));
    column->setSpacing(0);

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    auto* name = new OrderClampedText(line.goodsName, KeloTheme::font(14), KeloColor::text, 2, body);
    name->setObjectName(QStringLiteral("goodsName"));
    // Name (130) and quantity (84) take 214 of the 280 inside the margins, which leaves 66 for the
    // amount. The band above splits the same 280 into 150, 64 and 66, so its amount column also
    // starts at 214. Change these widths together or the columns no longer line up.
    name->setFixedWidth(130);
    row->addWidget(name, 0, Qt::AlignTop);
    auto* quantity = keloLabel(goodsQuantityText(line, isPart, context.symbol), 14, 400, KeloColor::text, body);
    quantity->setObjectName(QStringLiteral("goodsQuantity"));
    quantity->setFixedWidth(84);
    quantity->setAlignment(Qt::AlignRight | Qt::AlignTop);
    quantity->setWordWrap(true);
    row->addWidget(quantity, 0, Qt::AlignTop);
    if (!isPart) {
        auto* amount = keloLabel(CurrencyFormat::format(goodsOrderAmount(line), {.symbol = context.symbol}), 14, 600,
                                 KeloColor::text, body);
        amount->setObjectName(QStringLiteral("goodsAmount"));
        amount->setAlignment(Qt::AlignRight | Qt::AlignTop);
        row->addWidget(amount, 1, Qt::AlignTop);
    } else {
        // A part has no amount of its own; the stretch fills that column so that name and quantity
        // stay where they are on a full line.
        row->addStretch(1);
    }
    column->addLayout(row);

    if (line.isTempGoods == 1) {
        column->addSpacing(2);
        column->addWidget(new CartGoodsTag({.width = 28}, body), 0, Qt::AlignLeft);
        column->addSpacing(4);
    }
    const QString options = goodsSelectAttrCalc(line.attribute, line.ingredient, line.optionName);
    if (!options.isEmpty()) {
        auto* text = new OrderClampedText(options, KeloTheme::font(12), KeloColor::secondaryText, 2, body);
        text->setObjectName(QStringLiteral("goodsOptions"));
        column->addWidget(text);
    }
    // Both conditions count: a line without a goods id gets the warning on an order from a
    // platform source, and stays unmarked on any other order.
    if (line.goodsId <= 0 && isPlatformSource(context.platformSource)) {
        column->addSpacing(4);
        auto* warn = new QHBoxLayout;
        warn->setSpacing(4);
        warn->addWidget(new KeloIconView(KeloIcon::warning, 12, kWarnIcon, body));
        auto* label = keloLabel(t().order.detail.unlinkedGoods, 12, 400, KeloColor::danger, body);
        label->setObjectName(QStringLiteral("unlinkedGoods"));
        warn->addWidget(label);
        warn->addStretch(1);
        column->addLayout(warn);
    }
    for (const ThirdCouponInfo& tag : line.thirdCouponList) {
        // The spec keeps its default colours unless the coupon is a Meituan one, which swaps in
        // its own pair. The tags stand one below the other, each with 4 above it.
        ThirdPartyCouponTagSpec spec{.text = thirdCouponTagText(tag), .maxWidth = 140};
        if (tag.type == ThirdCouponType::meituan) {
            spec.bgColor = kMeituanTag;
            spec.textColor = kMeituanTagText;
        }
        column->addSpacing(4);
        column->addWidget(new ThirdPartyCouponTag(spec, body), 0, Qt::AlignLeft);
    }
    // A set meal shows no remark on its own line. Its parts come through this same constructor
    // with the same context, so a part that is not itself a set meal can show its remark when
    // remarkOpen is set.
    if (!hasParts && line.goodsType != 1 && !line.remark.isEmpty() && context.remarkOpen)
        column->addWidget(new GoodsRemark(
            {.maxWidth = 230, .marginTop = 4, .remark = line.remark, .maxLines = 5, .textColor = KeloColor::secondaryText}, body));
    outer->addWidget(body);
    if (line.goodsType == 1 && line.subGoods)
        for (const OrderDetailGoodsItem& part : *line.subGoods) outer->addWidget(new OrderDetailGoodsLine(part, true, context, this));
}

OrderDetailPersonInfo::OrderDetailPersonInfo(const QString& nickname, bool host, const QString& avatar, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("orderDetailPersonInfo"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 0);
    row->setSpacing(8);
    // A radius of 22 is half the side of 44, which makes the picture a circle.
    row->addWidget(new KeloImage({.thumb = avatar, .width = 44, .height = 44, .radius = 22, .fit = KeloBoxFit::cover,
                                  .exactSize = true},
                                 this));
    auto* name = new KeloElidedLabel(nickname, KeloTheme::font(14, 600), KeloColor::text, this);
    name->setProperty("keloElides", true);
    // The name takes the width that is left and elides, so the chip of a host keeps its full 32 by
    // 20 however long the nickname is.
    row->addWidget(name, 1);
    if (host) {
        auto* chip = keloLabel(t().order.detail.initiator, 12, 400, KeloColor::white, this);
        chip->setObjectName(QStringLiteral("hostChip"));
        chip->setAlignment(Qt::AlignCenter);
        chip->setFixedSize(32, 20);
        chip->setAttribute(Qt::WA_StyledBackground, true);
        // The selector works through the object name set above; if one is renamed without the
        // other, the chip loses its fill and rounded corners.
        chip->setStyleSheet(QStringLiteral("#hostChip { background: #ED7B2F; border-radius: 2px; color: white; }"));
        row->addWidget(chip);
    }
}

// Shows the state that dish has at construction. A tap opens nothing here: it passes the dish id
// to toggle, and the breakdown appears when setDetail brings the dish back with isExpanded set,
// since that gives the row another key and so a new widget.
SplicingOrderPayInfo::SplicingOrderPayInfo(const OrderDetailSpliceOrderDish& dish, std::function<void(qint64)> toggle,
                                           const QString& symbol, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("splicingOrderPayInfo"));
    Q_UNUSED(symbol);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 0);
    column->setSpacing(0);
    // An unset isExpanded counts as closed, and a closed share ends after its head.
    const bool open = dish.isExpanded.value_or(false);
    auto* head = new KeloTapArea(this);
    head->setObjectName(QStringLiteral("splitSubtotalHead"));
    head_ = head;
    auto* headRow = new QVBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->addWidget(new SettlementInfoItem({.height = 24, .bottomSpacing = 12, .title = t().order.detail.splitSubtotal,
                                               .suffixIcon = open ? KeloIcon::arrowUp : KeloIcon::arrowDown,
                                               .suffixIconSize = 12, .value = dish.subtotal, .highlight = false,
                                               .valueBold = true, .showWhenZero = true},
                                              head));
    // The id is copied because the tap handler outlives the dish reference.
    const qint64 dishId = dish.dishId;
    connect(head, &KeloTapArea::tapped, this, [toggle, dishId] {
        if (toggle) toggle(dishId);
    });
    column->addWidget(head);
    if (!open) return;
    for (const PriceRow& r : spliceShareRows(dish)) {
        const bool plain = !r.isMinus();
        column->addWidget(new SettlementInfoItem({.height = 20, .bottomSpacing = plain ? 10.0 : 12.0, .title = r.title,
                                                  .subTitle = r.subTitle.isEmpty() ? std::nullopt
                                                                                   : std::optional<QString>(r.subTitle),
                                                  .value = r.amount, .isMinus = r.isMinus()},
                                                 this));
    }
}

// The band's labels start empty; setDetail fills them, so the first showing and every later change
// of order or language take the same path. That call uses bandTexts_ and keyed_, so both must be
// set before it.
OrderDetailGoods::OrderDetailGoods(const OrderDetailModel* detail, std::function<void(qint64)> toggle,
                                   const OrderDetailGoodsContext& context, QWidget* parent)
    : QWidget(parent), toggle_(std::move(toggle)) {
    setObjectName(QStringLiteral("orderDetailGoods"));
    setFixedWidth(paneWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QWidget* band = orderDetailBand(this);
    auto* bandRow = static_cast<QHBoxLayout*>(band->layout());
    auto* item = keloLabel(QString(), 14, 600, KeloColor::text, band);
    item->setFixedWidth(150);
    bandRow->addWidget(item);
    // The two narrow columns break their English words onto a second line
    // rather than run into each other.
    auto* qty = keloLabel(QString(), 14, 600, KeloColor::text, band);
    qty->setFixedWidth(64);
    qty->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    qty->setWordWrap(true);
    bandRow->addWidget(qty);
    auto* amount = keloLabel(QString(), 14, 600, KeloColor::text, band);
    amount->setFixedWidth(66);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amount->setWordWrap(true);
    bandRow->addWidget(amount);
    bandTexts_[0] = item;
    bandTexts_[1] = qty;
    bandTexts_[2] = amount;
    column->addWidget(band);
    column_ = column;
    // The rows follow the band.
    keyed_ = new KeloKeyedChildren(column, this, 1);
    setDetail(detail, context);
}

int OrderDetailGoods::lastMade() const { return keyed_->lastMade(); }

// Works out the full row list anew, but builds no more widgets at once than buildRows is asked
// for. The make functions stay in rows_ and may run in a later pass, when detail and context may
// be gone, so they hold copies of what they show.
void OrderDetailGoods::setDetail(const OrderDetailModel* detail, const OrderDetailGoodsContext& context) {
    const auto& tr = t().order.detail;
    bandTexts_[0]->setText(tr.goods);
    bandTexts_[1]->setText(tr.unitQuantity);
    bandTexts_[2]->setText(tr.orderAmount);
    // A row's key is what it shows, in the language it shows it in.
    const QString shown = QStringLiteral("|%1|%2|%3|%4|")
                              .arg(LocaleSettings::instance().currentLocale().toString())
                              .arg(context.symbol)
                              .arg(context.platformSource.value_or(-1))
                              .arg(context.remarkOpen);
    // lineRow is called only within setDetail and may hold references; the make function it
    // returns copies the line and the context.
    const auto lineRow = [this, &shown, &context](const OrderDetailGoodsItem& line) {
        return Row{QStringLiteral("line") + shown + QString::fromUtf8(json::toText(line)),
                   [this, line, context] { return new OrderDetailGoodsLine(line, false, context, this); }};
    };
    // It shows no text, so neither language nor content is in its key, and all separators of a
    // group order share that one key.
    const Row separator{QStringLiteral("separator"), [this] { return dottedSeparator(this); }};
    rows_.clear();
    const bool group = detail && detail->isSpliceOrder == 1;
    if (!group) {
        // Without an order there are no lines, and the separator is the single row.
        if (detail) {
            const QList<OrderDetailGoodsItem> lines =
                thirdCouponVerifyGoodsDealer(detail->goods, &detail->saleDouyinVerifyInfo, &detail->saleMeituanVerifyInfo);
            for (const OrderDetailGoodsItem& line : lines)
                if (line.total > 0) rows_ << lineRow(line);
        }
        rows_ << separator;
    } else {
        for (const OrderDetailSpliceOrderDish& dish : detail->spliceOrderDish) {
            const bool host = dish.isCreater == 1;
            rows_ << Row{QStringLiteral("person") + shown + dish.nickname + u'|' + QString::number(host) + u'|' + dish.avatar,
                         [this, name = dish.nickname, host, avatar = dish.avatar] {
                             return new OrderDetailPersonInfo(name, host, avatar, this);
                         }};
            const QList<OrderDetailGoodsItem> lines =
                thirdCouponVerifyGoodsDealer(dish.goodsList, &dish.saleDouyinVerifyInfo, &dish.saleMeituanVerifyInfo);
            for (const OrderDetailGoodsItem& line : lines) rows_ << lineRow(line);
            // The share shows the guest's figures and whether it is open.
            OrderDetailSpliceOrderDish share = dish;
            // The goods lines have rows of their own. Taking them out of the share's key means
            // that a change in a line alone does not remake the share.
            share.goodsList.clear();
            rows_ << Row{QStringLiteral("share") + shown + QString::fromUtf8(json::toText(share)),
                         [this, dish, symbol = context.symbol] {
                             return new SplicingOrderPayInfo(dish, toggle_, symbol, this);
                         }};
            rows_ << separator;
        }
    }
    // What was built stays built (those rows that show the same keep their
    // widgets); a first showing starts with the first rows.
    const int count = std::max(built_, firstRows);
    // buildRows adds to built_, so it must start from 0 here. A first showing of 100 rows asks for
    // 12, and later passes raise built_ to 60 and then 100. If 60 rows stand when an order of 70
    // arrives, 60 are brought up to date at once and the last 10 follow in a pass.
    built_ = 0;
    buildRows(count);
}

void OrderDetailGoods::buildRows(int count) {
    built_ = std::min(int(rows_.size()), built_ + count);
    QStringList keys;
    keys.reserve(built_);
    for (int i = 0; i < built_; ++i) keys << rows_[i].key;
    // The keys cover all rows from the first to built_, not just the added ones, and the index
    // handed to the make callback is the row's index in rows_.
    keyed_->update(keys, [this](int i) { return rows_[i].make(); });
    // At most one pass waits at a time. If setDetail runs while one is queued, that same pass goes
    // on with the new rows_.
    if (complete() || passQueued_) return;
    passQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        passQueued_ = false;
        // The list may have become shorter since the pass was queued, so that nothing is left to
        // build. The timer is bound to this widget, so a pass still waiting when the widget is
        // deleted does not run.
        if (!complete()) buildRows(rowsPerPass);
    });
}

}  // namespace kelo

#include "moc_order_detail_goods.cpp"
