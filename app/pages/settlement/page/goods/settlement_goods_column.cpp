#include "pages/settlement/page/goods/settlement_goods_column.h"

#include "i18n/translations.h"
#include "pages/checkstand/components/cs_order_goods.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "provider/app_wide/app_state_providers.h"
#include "pages/checkstand/menu/components/bag/order_type_and_code.h"
#include "pages/desk/desk_detail/desk_order_shopping_bag_ls.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "pages/settlement/page/discount/single_cashier_discount_config.h"
#include "pages/settlement/page/goods/booking_time_selector.h"
#include "pages/settlement/page/goods/exchange_goods_dialogs.h"
#include "pages/settlement/page/goods/settlement_desk_fee.h"
#include "pages/settlement/flow/settlement_third_party_coupon.h"
#include "utils/json/model.h"
#include "pages/settlement/page/settlement_env.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// The bag line an answer's line stands for, by its md5; -1 when none.
qint64 bagIndexOf(const QList<GoodsCartStruct>& bag, const QString& md5) {
    if (md5.isEmpty()) return -1;
    for (qsizetype i = 0; i < bag.size(); ++i)
        if (bag[i].md5 == md5) return i;
    return -1;
}

}  // namespace

QList<GoodsCartStruct> settlementDisplayLines(const QList<AssistantConfirmOrderGoods>& goods,
                                              const QList<GoodsCartStruct>& source) {
    QList<GoodsCartStruct> out;
    for (const AssistantConfirmOrderGoods& g : goods) {
        const qint64 index = bagIndexOf(source, g.md5);
        GoodsCartStruct line = index >= 0 ? source[index] : CheckStandNotifier::pureCartGoods();
        if (line.id != 0) {
            line.number = g.total;
            line.discountPrice = g.discountPrice;
            line.goodsUnitPrice = g.goodsUnitPrice;
            out << line;
        } else if (g.isExchangeGoods == 1) {
            // An add-on deal goods has no line of its own: the answer's price is its unit price.
            GoodsCartStruct deal = CheckStandNotifier::pureCartGoods();
            deal.goodsId = g.goodsId;
            deal.goodsName = g.name;
            deal.goodsThumb = g.thumb;
            deal.number = g.total;
            deal.originalPrice = g.price;
            deal.unitPrice = g.price;
            deal.specName = g.optionName;
            deal.weightUnit = 3;
            deal.unit = g.unit;
            out << deal;
        }
    }
    return out;
}

namespace {

void collectServerRemarks(const QList<AssistantConfirmOrderGoods>& goods, QHash<QString, QString>& out) {
    for (const AssistantConfirmOrderGoods& g : goods) {
        if (!g.remark.trimmed().isEmpty()) out.insert(g.uuid, g.remark);
        collectServerRemarks(g.subOrderGoods, out);
    }
}

// What a shown row is made from: a row whose key is unchanged is left as it is.
QByteArray settlementRowKey(const GoodsCartStruct& line, const CsOrderGoodsArgs& args, const QString& remark) {
    QByteArray key = json::toText(line);
    key += '|' + QByteArray::number(args.index) + '|' + char('0' + args.selectable.value_or(false)) +
           char('0' + args.showRemark.value_or(false)) + char('0' + args.remarkEditable.value_or(true)) + '|' +
           remark.toUtf8();
    for (const auto& c : args.chosenTiktok) key += '|' + json::toText(c);
    for (const auto& c : args.chosenMeituan) key += '|' + json::toText(c);
    return key;
}

}  // namespace

QHash<QString, QString> serverRemarkMapFromConfirmGoods(const QList<AssistantConfirmOrderGoods>& goods) {
    QHash<QString, QString> out;
    collectServerRemarks(goods, out);
    return out;
}

class SettlementGoodsList::Impl {
public:
    SettlementEnv env;
    bool deskFees = false;  // a desk's sale, not a reverse checkout
    QScrollArea* scroll = nullptr;
    QVBoxLayout* scrollColumn = nullptr;
    QWidget* lines = nullptr;  // the rows of the display lines
    // The display lines with their row parameters; rows are built for the
    // first of them and more as the list is scrolled towards its end.
    QList<GoodsCartStruct> shown;
    QList<CsOrderGoodsArgs> shownArgs;
    QList<QByteArray> shownKeys;
    QList<QString> shownIds;  // which line each is: its uuid, else its md5, else the deal goods
    KeloKeyedChildren* rowKeyed = nullptr;
    QList<CsOrderGoods*> rows;
    QHash<CsOrderGoods*, QByteArray> rowKeys;  // what each built row shows now
    QWidget* fees = nullptr;   // the desk's chosen fees after the lines
    QList<ServiceFeeForRender> shownFees;
    KeloKeyedChildren* feeKeyed = nullptr;
    QWidget* exchangeBanner = nullptr;
    OrderTypeAndCode* orderType = nullptr;
    QWidget* deskInfo = nullptr;
    KeloButton* back = nullptr;
    QLabel* itemCount = nullptr;
    int lineCount = 0;
    QByteArray offersSeen;  // the add-on deal offers of the last build
};

namespace {

// The add-on deal offers as the list last saw them: what they are and what was chosen of them.
QByteArray settlementOffersKey(const CheckoutSideState* side) {
    QByteArray key;
    if (!side) return key;
    for (const SaleExchangeGoodsListItem& o : side->exchangeOffers) {
        key += QByteArray::number(o.goodsId) + ':' + QByteArray::number(o.specId) + ':' +
               QByteArray::number(o.num.value_or(-1));
        for (const GoodsExtraStruct& attr : o.selectedAttrs.value_or(QList<GoodsExtraStruct>{}))
            key += ':' + json::toText(attr);
        key += ';';
    }
    return key;
}

}  // namespace

SettlementGoodsList::SettlementGoodsList(const SettlementEnv& env, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), d_(new Impl{.env = env}) {
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    d_->deskFees = env.deskMode() && !(env.reverseMode && env.reverseMode());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new SettlementHeader({.showBack = true, .onBack = onBack}, this);
    header->bindTitle([](const Translations& tr) { return tr.settlement.goodsList.title; });
    column->addWidget(header);
    if (d_->deskFees) {
        // The desk's card and party size, then the time it was opened.
        d_->deskInfo = new DeskPayLaterInfo(env, this);
        column->addWidget(d_->deskInfo);
        column->addWidget(settlementDeskOpenTime(this));
    } else if (!env.deskMode()) {
        // A switch of order type here reloads the add-on offers and prices the order for the new type.
        d_->orderType = new OrderTypeAndCode(QStringLiteral("settlement"), this);
        const CheckoutNotifiers checkout = env.checkout;
        d_->orderType->setSettlementHooks(
            {.reloadExchangeOffers = env.fetchExchangeOffers,
             .confirmAgain = [checkout](qint64 wireOrderType) {
                 if (checkout.confirm) checkout.confirm->orderConfirm({.orderType = wireOrderType});
             }});
        column->addWidget(d_->orderType);
        // The booking time of a counter order, for the bag's order type; at most one shows.
        auto* booking = new QWidget(this);
        auto* bookingColumn = new QVBoxLayout(booking);
        bookingColumn->setContentsMargins(12, 0, 12, 0);
        bookingColumn->setSpacing(0);
        bookingColumn->addWidget(new BookingTimeSelector(BookingTimeType::selfFetch, env, booking));
        bookingColumn->addWidget(new BookingTimeSelector(BookingTimeType::eatIn, env, booking));
        column->addWidget(booking);
    }
    // The add-on deal banner while offers are held (never in desk mode: none are fetched).
    d_->exchangeBanner = new QWidget(this);
    d_->exchangeBanner->setObjectName(QStringLiteral("exchangeBanner"));
    d_->exchangeBanner->setAttribute(Qt::WA_StyledBackground);
    d_->exchangeBanner->setStyleSheet(QStringLiteral("#exchangeBanner{background:#FFF3E8;}"));
    auto* banner = new QHBoxLayout(d_->exchangeBanner);
    banner->setContentsMargins(12, 6, 12, 6);
    auto* hint = keloLabel(t().settlement.goodsList.exchangeHint, 13, 400, KeloColor::text, d_->exchangeBanner);
    hint->setWordWrap(true);
    banner->addWidget(hint, 1);
    auto* now = new KeloButton({.type = KeloButtonType::primary, .text = t().settlement.goodsList.exchangeNow,
                                .size = QSize(96, 32), .fontSize = 13, .fillColor = QColor(0xED, 0x7B, 0x2F)},
                               d_->exchangeBanner);
    now->setObjectName(QStringLiteral("exchangeNow"));
    connect(now, &KeloButton::tapped, this, &SettlementGoodsList::openExchange);
    banner->addWidget(now, 0, Qt::AlignVCenter);
    column->addWidget(d_->exchangeBanner);
    // The scrolling part: the lines, then the desk's fees, which are as wide as the column.
    d_->scroll = new QScrollArea(this);
    d_->scroll->setFrameShape(QFrame::NoFrame);
    d_->scroll->setWidgetResizable(true);
    keloTouchScroll(d_->scroll);
    connect(d_->scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &SettlementGoodsList::growRows);
    connect(d_->scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &SettlementGoodsList::growRows);
    auto* content = new QWidget;
    d_->scrollColumn = new QVBoxLayout(content);
    d_->scrollColumn->setContentsMargins(0, 0, 0, 0);
    d_->scrollColumn->setSpacing(0);
    d_->lines = new QWidget(content);
    d_->lines->setObjectName(QStringLiteral("settlementGoodsLines"));
    auto* lineColumn = new QVBoxLayout(d_->lines);
    lineColumn->setContentsMargins(0, 0, 0, 0);
    lineColumn->setSpacing(0);
    d_->rowKeyed = new KeloKeyedChildren(lineColumn, this);
    d_->scrollColumn->addWidget(d_->lines);
    d_->fees = new QWidget(content);
    d_->fees->setObjectName(QStringLiteral("settlementDeskFees"));
    auto* feeColumn = new QVBoxLayout(d_->fees);
    feeColumn->setContentsMargins(0, 0, 0, 0);
    feeColumn->setSpacing(0);
    d_->feeKeyed = new KeloKeyedChildren(feeColumn, this);
    d_->fees->hide();
    d_->scrollColumn->addWidget(d_->fees);
    d_->scrollColumn->addStretch(1);
    d_->scroll->setWidget(content);
    column->addWidget(d_->scroll, 1);
    if (d_->deskFees) column->addWidget(new SettlementDeskFeeRow(env, this));
    // The footer: the way back and, at the right, how many items the sale holds.
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("settlementCashBack"));
    footer->setFixedHeight(64);
    auto* f = new QHBoxLayout(footer);
    f->setContentsMargins(12, 0, 12, 0);
    f->setSpacing(0);
    d_->back = new KeloButton({.type = KeloButtonType::outline, .text = t().settlement.goodsList.backToMenu,
                               .size = QSize(124, 44), .fontSize = 14},
                              footer);
    d_->back->setPrefix(new KeloIconView(KeloIcon::chevronLeft, 16, KeloColor::text));
    connect(d_->back, &KeloButton::tapped, this, [onBack] {
        if (onBack) onBack();
    });
    f->addWidget(d_->back);
    f->addStretch(1);
    const auto& tr = t().settlement.goodsList;
    f->addWidget(keloLabel(tr.totalGoodsPrefix, 14, 400, KeloColor::text, footer));
    d_->itemCount = keloLabel(QString(), 14, 600, KeloColor::accent, footer);
    f->addWidget(d_->itemCount);
    f->addWidget(keloLabel(tr.totalGoodsSuffix, 14, 400, KeloColor::text, footer));
    column->addWidget(footer);
    // What the lines are made from (the answer, the coupons taken at the
    // checkout, the add-on deal offers) builds them anew, and every such build
    // starts the item-discount choice again at the first line that can take one.
    if (env.checkout.confirm) {
        connect(env.checkout.confirm.data(), &Notifier::changed, this, &SettlementGoodsList::build);
        if (SettlementThirdPartyCoupon* coupons = env.checkout.confirm->thirdPartyCoupons)
            connect(coupons, &Notifier::changed, this, &SettlementGoodsList::build);
    }
    // The line opened for an item discount changes only which row is lit: the display is not told again.
    if (env.singleDiscount)
        connect(env.singleDiscount.data(), &Notifier::changed, this, [this] { rebuildRows(false); });
    // The sale's other changes (its count, a line chosen by a tap) redraw the
    // rows and keep the choice; new offers are a new build.
    if (env.saleChanged)
        connect(env.saleChanged.data(), &Notifier::changed, this, [this] {
            if (settlementOffersKey(d_->env.side()) != d_->offersSeen) build();
            else rebuild();
        });
    if (d_->deskFees)
        if (Notifier* chosen = settlementChosenFees(ProviderScope::of(this)))
            connect(chosen, &Notifier::changed, this, &SettlementGoodsList::rebuildFees);
    build();
    rebuildFees();
}

void SettlementGoodsList::build() {
    d_->offersSeen = settlementOffersKey(d_->env.side());
    rebuildRows(true);
    openFirstLine();
}

SettlementGoodsList::~SettlementGoodsList() { delete d_; }

int SettlementGoodsList::lineCount() const { return d_->lineCount; }

QList<CsOrderGoods*> SettlementGoodsList::rows() const { return d_->rows; }

OrderTypeAndCode* SettlementGoodsList::orderType() const { return d_->orderType; }

QWidget* SettlementGoodsList::exchangeBanner() const { return d_->exchangeBanner; }

QWidget* SettlementGoodsList::deskInfo() const { return d_->deskInfo; }

KeloButton* SettlementGoodsList::backButton() const { return d_->back; }

QString SettlementGoodsList::itemCountText() const {
    const auto& tr = t().settlement.goodsList;
    return tr.totalGoodsPrefix + d_->itemCount->text() + tr.totalGoodsSuffix;
}

void SettlementGoodsList::openExchange() {
    CheckoutSideState* side = d_->env.side();
    if (!side) return;
    const SettlementEnv env = d_->env;
    showExchangeGoodsDialog(this, side).then(this, [env](const QVariant& r) {
        if (toDialogResult(r) == 1) env.reconfirm();
    });
}

void SettlementGoodsList::rebuild() { rebuildRows(true); }

void SettlementGoodsList::rebuildRows(bool tellDisplay) {
    const OrderConfirmModel* m = d_->env.answer();
    CheckoutSideState* side = d_->env.side();
    d_->exchangeBanner->setVisible(side && !side->exchangeOffers.isEmpty() && !d_->env.deskMode());
    ProviderScope* scope = ProviderScope::of(this);
    const bool desk = d_->env.deskMode();
    // The sale's own count of items (the table order's at a desk), not the rows shown.
    qint64 items = 0;
    if (scope) {
        if (desk) items = scope->read(deskOrderShoppingBagLsProvider)->count;
        else items = scope->read(checkStandNotifierRiver)->cartCount;
    }
    d_->itemCount->setText(u' ' + QString::number(items) + u' ');

    // The rows show copies of the sale's lines with the confirmed figures,
    // the same lines the customer display gets.
    const QList<GoodsCartStruct> bag = d_->env.shoppingList ? d_->env.shoppingList() : QList<GoodsCartStruct>{};
    QList<GoodsCartStruct> shown = m ? settlementDisplayLines(m->goods, bag) : QList<GoodsCartStruct>{};
    SettlementThirdPartyCoupon* coupons = d_->env.checkout.confirm ? d_->env.checkout.confirm->thirdPartyCoupons : nullptr;
    const bool couponsAtCheckout = coupons && d_->env.cashSettings().thirdPartyCouponVerifyScene == 1;
    if (couponsAtCheckout) shown = coupons->goodsLsSet(shown);
    if (tellDisplay && !shown.isEmpty() && d_->env.display) {
        Json::Array lines;
        for (const GoodsCartStruct& line : shown) lines.push_back(line.toJson());
        d_->env.display(QStringLiteral("settlementGoods"),
                        {{QStringLiteral("data"), QString::fromUtf8(Json::write(Json(std::move(lines))))}});
    }

    bool remarksOpen = desk, tempRemarksOpen = false;
    if (scope) {
        remarksOpen = remarksOpen || scope->read(generalSettingRpProvider)->state().orderSetting.orderGoodsRemarkOpen.value_or(false);
        tempRemarksOpen = scope->read(temporaryGoodsSettingRpProvider)->state().remarkOpen;
    }
    // At a desk the rows show the back-end's remarks, read only.
    const std::optional<QHash<QString, QString>> remarks =
        desk && m ? std::optional(serverRemarkMapFromConfirmGoods(m->goods)) : std::nullopt;

    const qint64 editing = scope ? scope->read(checkStandNotifierRiver)->currentEditingCartIndex : -1;
    QList<CsOrderGoodsArgs> allArgs;
    QList<QByteArray> keys;
    QList<QString> ids;
    ids.reserve(shown.size());
    allArgs.reserve(shown.size());
    keys.reserve(shown.size());
    for (const GoodsCartStruct& line : std::as_const(shown)) {
        // A line is opened as the cart line of its md5, whose place the
        // item discount takes; an add-on deal goods has none.
        const qint64 bagIndex = line.id != 0 ? bagIndexOf(bag, line.md5) : -1;
        CsOrderGoodsArgs args;
        args.from = QStringLiteral("settlement");
        args.selectable = bagIndex >= 0;
        args.index = int(bagIndex);
        if (line.isExchangeGoods.value_or(0) == 1) args.showRemark = false;
        else args.showRemark = remarksOpen || (line.isTempGoods.value_or(false) && tempRemarksOpen);
        args.remarkEditable = !desk;
        args.remarkMap = remarks;
        if (couponsAtCheckout) {
            for (const auto& [md5, list] : coupons->tiktokCouponMap)
                if (md5 == line.md5) args.chosenTiktok = list;
            for (const auto& [md5, list] : coupons->meituanCouponMap)
                if (md5 == line.md5) args.chosenMeituan = list;
        }
        if (bagIndex >= 0)
            args.onTap = [this, bagIndex, line] {
                if (d_->env.editLine) d_->env.editLine(this, bagIndex, line);
            };
        // The row follows the edited line's highlight itself only when the sale announces a change.
        const bool lit = bagIndex >= 0 && bagIndex == editing;
        keys << settlementRowKey(line, args, remarks ? remarks->value(line.uuid) : QString()) + char('0' + lit);
        allArgs << args;
        if (!line.uuid.isEmpty()) ids << u"uuid:"_s + line.uuid;
        else if (!line.md5.isEmpty()) ids << u"md5:"_s + line.md5;
        else ids << u"deal:"_s + QString::number(line.goodsId) + u':' + line.specName;
    }
    d_->shown = shown;
    d_->shownArgs = allArgs;
    d_->shownKeys = keys;
    d_->shownIds = ids;
    d_->lineCount = int(shown.size());
    // As many rows as were built before (at least a screenful), the rest as the list is scrolled.
    placeRows(std::max<qsizetype>(d_->rows.size(), kFirstRows));
}

void SettlementGoodsList::openFirstLine() {
    // The selection starts again; the first line that can take an item
    // discount (a line of the sale, no group-buy coupon, no open item, no
    // add-on deal goods) is opened for it.
    if (!d_->env.editLineQuietly || (d_->env.reverseMode && d_->env.reverseMode())) return;
    if (d_->env.singleDiscount) d_->env.singleDiscount->clearMatchedGoodsCashDiscountList();
    if (ProviderScope* scope = ProviderScope::of(this)) scope->read(checkStandNotifierRiver)->currentEditingCartIndex = -1;
    const OrderConfirmModel* m = d_->env.answer();
    if (!m) return;
    const QList<GoodsCartStruct> bag = d_->env.shoppingList ? d_->env.shoppingList() : QList<GoodsCartStruct>{};
    for (const GoodsCartStruct& line : std::as_const(d_->shown)) {
        if (line.tiktokCouponInfo || line.meituanCouponInfo || line.goodsId == -100) continue;
        if (line.isExchangeGoods.value_or(0) == 1 || line.id == 0) continue;
        const qint64 bagIndex = bagIndexOf(bag, line.md5);
        if (bagIndex < 0) continue;
        d_->env.editLineQuietly(this, bagIndex, line);
        return;
    }
}

void SettlementGoodsList::placeRows(qsizetype count) {
    // The rows are keyed by their line: a confirm that changes the figures of
    // a long order writes them into the rows there are, so the scroll and a
    // press on a row stay; a row changes its view only when its line looks
    // otherwise different.
    count = std::min(count, d_->shown.size());
    QStringList keys;
    keys.reserve(count);
    for (qsizetype i = 0; i < count; ++i) keys << d_->shownIds[i];
    d_->rowKeyed->update(
        keys,
        [this](int i) -> QWidget* {
            auto* row = new CsOrderGoods(d_->shown[i], d_->shownArgs[i], d_->lines);
            row->setObjectName(QStringLiteral("settlementGoodsLine"));
            // A row made after the column is shown is not shown with it.
            if (d_->lines->isVisible()) row->show();
            return row;
        },
        [this](QWidget* w, int i) {
            auto* row = static_cast<CsOrderGoods*>(w);
            if (d_->rowKeys.value(row) != d_->shownKeys[i]) row->showLine(d_->shown[i], d_->shownArgs[i]);
        });
    d_->rows.clear();
    QHash<CsOrderGoods*, QByteArray> rowKeys;
    for (qsizetype i = 0; i < count; ++i) {
        auto* row = static_cast<CsOrderGoods*>(d_->rowKeyed->at(int(i)));
        d_->rows << row;
        rowKeys.insert(row, d_->shownKeys[i]);
    }
    d_->rowKeys = std::move(rowKeys);
}

void SettlementGoodsList::growRows() {
    // Near the end of what is built (or while it does not fill the view), the next rows.
    if (d_->rows.size() >= d_->shown.size()) return;
    const QScrollBar* bar = d_->scroll->verticalScrollBar();
    if (bar->maximum() - bar->value() > d_->scroll->viewport()->height()) return;
    placeRows(d_->rows.size() + kMoreRows);
}

void SettlementGoodsList::rebuildFees() {
    const QList<ServiceFeeForRender> fees =
        d_->deskFees ? settlementShownFees(ProviderScope::of(this)) : QList<ServiceFeeForRender>{};
    if (fees == d_->shownFees && d_->feeKeyed->count() == fees.size()) return;
    d_->shownFees = fees;
    settlementShowFeeRows(*d_->feeKeyed, d_->fees, fees);
}

}  // namespace kelo

#include "moc_settlement_goods_column.cpp"
