/*
 * Runs the partial refund page: it reads what an order can still refund, has the back end split
 * the current choice over the tenders and submits the amounts. The path is load(), calc(),
 * redraw(), where the tender table gets the split and reports its amounts to takeAmounts();
 * confirm() then leads to refundSubmit(). A tick or a change of method alters the page's selection
 * and calls calc() again, whose sequence number ties an answer to its choice. canRefundInfo_ holds
 * the order as read, calcResult_ the latest split taken and amounts_ what a submission would send.
 */
#include "pages/order/refund/partial/order_refund_partial.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order/refund/order_remark_input.h"
#include "pages/order/refund/partial/partial_refund_tender_table.h"
#include "pages/order/refund/partial/refund_line_tables.h"
#include "pages/order/refund/refund_order_info.h"
#include "pages/order/refund/refund_outcome_notice.h"
#include "pages/order/refund/refund_permission.h"
#include "pages/order/ui/order_clamped_text.h"
#include "pages/order/widgets/reason/order_reject_auth_dialog.h"
#include "pages/order/widgets/refund/refund_info_drawer.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_clipboard.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcRefundPartial, "kelo.order_refund_partial")

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

constexpr int kPageWidth = 1024;
constexpr int kRightColumn = 332;

// A column of the lower row: its heading over its content.
QVBoxLayout* headedColumn(QWidget* column, int width, QLabel** heading) {
    column->setFixedWidth(width);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    *heading = keloLabel(QString(), 16, 600, KeloColor::text, column);
    (*heading)->setWordWrap(true);
    v->addWidget(*heading);
    return v;
}

void partialToast(const QWidget* page, const QString& text) {
    KeloNavigator::showToast(page, text, 2000, KeloToastPosition::bottom);
}

}  // namespace

// Goods come first, then service fees, then the fixed delivery id: goods 11 and 12, fee 31 and a
// ticked delivery give 11, 12, 31, kDeliveryFeeOrderGoodsId. calcBody() and submitRequest() both
// take their lines from here, so the lines split and the lines submitted are put together in the
// same way.
QList<qint64> partialRefundLineIds(const QList<qint64>& goods, const QList<qint64>& serviceFees, bool deliveryFee) {
    QList<qint64> ids = goods;
    ids += serviceFees;
    if (deliveryFee) ids << kDeliveryFeeOrderGoodsId;
    return ids;
}

// Lays out the whole page with empty texts and an empty goods table, then starts load(). The
// method group and the tables for service fees and delivery are not made here, as whether they are
// needed is known only from the answers; redraw() adds them.
OrderRefundPartial::OrderRefundPartial(const OrderRefundPartialArgs& args, QWidget* parent)
    : QWidget(parent), args_(args), submission_(new RefundSubmission(args.orderId, this)) {
    setObjectName(QStringLiteral("orderRefundPartial"));
    setProperty(kKeloEntryPageProperty, true);  // notices wait until the cashier leaves
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    setPalette(pal);

    // Kept for the life of the page as the base of the calc body. chooseMethod() changes
    // partRefundType in it, and confirm() adds the reason and an authoriser's account, so what is
    // set here stays in later calcs until it is overwritten.
    refundParams_ = Json::object({{u"orderId"_s, 0},
                                  {u"refundReason"_s, u""_s},
                                  {u"isShop"_s, 0},
                                  {u"partRefund"_s, true},
                                  {u"partRefundGoods"_s, Json::array()},
                                  {u"partRefundType"_s, 0}});
    refundParams_.set(u"orderId"_s, args_.orderId);
    // An order of type 4 goes out with isShop 1 and orderPrint false, any other type with isShop 0
    // and orderPrint true.
    refundParams_.set(u"isShop"_s, args_.orderType == 4 ? 1 : 0);
    refundParams_.set(u"orderPrint"_s, args_.orderType != 4);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    auto* header = new KeloDrawerHeader({.showBack = true, .showBorder = true, .width = kPageWidth}, this);
    connect(header, &KeloDrawerHeader::backTapped, this, &OrderRefundPartial::cancel);
    page->addWidget(header);

    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The goods table scrolls inside the page: a press reaches it at once,
    // as in every touch-scrolled area.
    keloTouchScroll(scroll_);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("partialRefundContent"));
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(12, 12, 12, 12);
    col->setSpacing(12);

    // The order number, copied with a tap.
    auto* noRow = new QHBoxLayout;
    noRow->setSpacing(0);
    orderNoLabel_ = keloLabel(QString(), 14, 400, KeloColor::secondaryText, content);
    noRow->addWidget(orderNoLabel_);
    orderNoArea_ = new KeloTapArea(content);
    orderNoArea_->setObjectName(QStringLiteral("partialRefundOrderNo"));
    auto* noBox = new QHBoxLayout(orderNoArea_);
    noBox->setContentsMargins(0, 0, 0, 0);
    noBox->setSpacing(6);
    orderNo_ = new OrderClampedText({}, KeloTheme::font(14), KeloColor::text, 2, orderNoArea_);
    orderNo_->setProperty("keloElides", true);
    auto* copyIcon = new KeloIconView(KeloIcon::copy, 14, KeloColor::secondaryText, orderNoArea_);
    // Both children let presses through, so a tap on the number or on the icon reaches the tap
    // area around them. The label that redraw() puts in place of this one needs the same
    // attribute.
    for (QWidget* w : {static_cast<QWidget*>(orderNo_), static_cast<QWidget*>(copyIcon)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    noBox->addWidget(orderNo_, 1);
    noBox->addWidget(copyIcon, 0, Qt::AlignTop);
    connect(orderNoArea_, &KeloTapArea::tapped, this,
            [this] { KeloClipboard::copy(this, canRefundInfo_.orderNo, t().order.partialRefund.copySuccess); });
    noRow->addWidget(orderNoArea_);
    noRow->addStretch(1);
    col->addLayout(noRow);

    // The method, offered only when the brand's rule lets the cashier choose.
    methodRow_ = new QWidget(content);
    auto* mRow = new QHBoxLayout(methodRow_);
    mRow->setContentsMargins(0, 0, 0, 0);
    mRow->setSpacing(12);
    methodLabel_ = keloLabel(QString(), 14, 400, KeloColor::secondaryText, methodRow_);
    mRow->addWidget(methodLabel_);
    // redraw() inserts the method group at index 1, between the label and this stretch; an item
    // added before the stretch would shift that place.
    mRow->addStretch(1);
    col->addWidget(methodRow_);
    note_ = keloLabel(QString(), 13, 400, KeloColor::secondaryText, content);
    note_->setObjectName(QStringLiteral("partialRefundNote"));
    note_->setWordWrap(true);
    col->addWidget(note_);

    tables_ = new QVBoxLayout;
    tables_->setContentsMargins(0, 0, 0, 0);
    tables_->setSpacing(12);
    goods_ = new PartialRefundGoodsTable({}, kPageWidth, content);
    connect(goods_, &PartialRefundGoodsTable::selectionChanged, this, &OrderRefundPartial::setGoodsTicks);
    tables_->addWidget(goods_);
    col->addLayout(tables_);

    // Reason, order summary and tenders side by side.
    auto* columns = new QHBoxLayout;
    columns->setSpacing(10);
    auto* left = new QWidget(content);
    QVBoxLayout* lv = headedColumn(left, kLeftColumn, &leftHeading_);
    auto* reasonBox = new QWidget(left);
    reasonBox->setObjectName(QStringLiteral("partialRefundReasonBox"));
    reasonBox->setStyleSheet(QStringLiteral("#partialRefundReasonBox{border:1px solid #E5E6EB;border-radius:4px;}"));
    auto* rv = new QVBoxLayout(reasonBox);
    rv->setContentsMargins(10, 10, 10, 10);
    rv->setSpacing(8);
    reasonLabel_ = keloLabel(QString(), 14, 400, KeloColor::text, reasonBox);
    rv->addWidget(reasonLabel_);
    // The 22 taken off are the surrounding box's margins of 10 and its border of 1, on both sides.
    reason_ = new OrderRemarkInput({.width = kLeftColumn - 22}, reasonBox);
    rv->addWidget(reason_);
    rv->addStretch(1);
    // The three columns are as high as the highest.
    lv->addWidget(reasonBox, 1);
    columns->addWidget(left);
    // What the outer columns leave: 24 for the content margins of 12 on either side and 20 for the
    // two gaps of 10 between the three columns.
    const int middleWidth = kPageWidth - 24 - kLeftColumn - kRightColumn - 20;
    orderInfo_ = new RefundOrderInfo(middleWidth, content);
    orderInfo_->setFixedWidth(middleWidth);
    connect(orderInfo_, &RefundOrderInfo::refundDetailsRequested, this,
            [this] { openRefundInfoDrawer(this, args_.orderId); });
    columns->addWidget(orderInfo_, 0, Qt::AlignTop);
    auto* right = new QWidget(content);
    QVBoxLayout* rcol = headedColumn(right, kRightColumn, &rightHeading_);
    tenders_ = new PartialRefundTenderTable(right);
    connect(tenders_, &PartialRefundTenderTable::amountsChanged, this, &OrderRefundPartial::takeAmounts);
    rcol->addWidget(tenders_);
    rcol->addStretch(1);
    columns->addWidget(right);
    columns->addStretch(1);
    col->addLayout(columns);
    col->addStretch(1);
    // The content was made without a parent; from here the scroll area owns it.
    scroll_->setWidget(content);
    page->addWidget(scroll_, 1);

    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("partialRefundFooter"));
    footer->setFixedHeight(72);
    auto* fh = new QHBoxLayout(footer);
    fh->setContentsMargins(24, 0, 24, 0);
    fh->setSpacing(12);
    total_ = keloLabel(QString(), 18, 600, KeloColor::danger, footer);
    total_->setObjectName(QStringLiteral("partialRefundTotal"));
    fh->addWidget(total_, 1);
    cancel_ = new KeloButton({.type = KeloButtonType::outline, .size = {120, 48}, .fontSize = 16}, footer);
    cancel_->setObjectName(QStringLiteral("partialRefundCancel"));
    connect(cancel_, &KeloButton::tapped, this, &OrderRefundPartial::cancel);
    fh->addWidget(cancel_);
    confirm_ = new KeloButton({.type = KeloButtonType::primary, .size = {120, 48}, .fontSize = 16}, footer);
    confirm_->setObjectName(QStringLiteral("partialRefundConfirm"));
    connect(confirm_, &KeloButton::tapped, this, &OrderRefundPartial::confirm);
    fh->addWidget(confirm_);
    page->addWidget(footer);

    // Bound after the widgets are built, because retranslate() and the redraw() it ends with touch
    // nearly all of them. Such a redraw can come before load() has answered and then works on
    // empty data, so redraw() must cope with that.
    bindTexts(this, [this, header](const Translations& tr) {
        header->setTitle(tr.order.partialRefund.title);
        cancel_->setText(tr.common.cancel);
        confirm_->setText(tr.common.confirm);
        retranslate();
    });
    load();
}

OrderRefundPartial::~OrderRefundPartial() = default;

// The method lives only in refundParams_, so the calc body and the page cannot disagree about it:
// 0 refunds free amounts, 1 the ticked lines.
qint64 OrderRefundPartial::partRefundType() const { return refundParams_[u"partRefundType"].toInt(); }

// Works on a copy, so the lines never enter refundParams_. With type 1 and goods 11 ticked,
// partRefundGoods holds one object with orderGoodsId 11; with any other type it is an empty array.
Json OrderRefundPartial::calcBody() const {
    Json body = refundParams_;
    Json lines = Json::array();
    if (partRefundType() == 1)
        for (qint64 id : partialRefundLineIds(selectedGoodsIds_, selectedServiceFeeIds_, deliveryFeeSelected_))
            lines.append(Json::object({{u"orderGoodsId"_s, id}}));
    body.set(u"partRefundGoods"_s, std::move(lines));
    return body;
}

// Collects the request from the page's present state: the amounts as the tender table last
// reported them, the reason straight from its box and the ticked lines for type 1 alone. Call it
// once per submission, as a second call could pick up a later edit.
RefundPartialSubmitReq OrderRefundPartial::submitRequest() const {
    RefundPartialSubmitReq req;
    // The account and password are present only after the authoriser's dialog has put them into
    // refundParams_; otherwise both fields keep their defaults.
    if (const Json* account = refundParams_.find(u"authAccount"); account && account->isString())
        req.authAccount = account->toString();
    if (const Json* password = refundParams_.find(u"authPassword"); password && password->isString())
        req.authPassword = password->toString();
    req.orderId = args_.orderId;
    req.partRefundType = partRefundType();
    req.refundAlipayPrice = amounts_.alipay;
    req.refundBalancePrice = amounts_.balance;
    req.refundCashPrice = amounts_.cash;
    req.refundChannel = 5;
    req.refundCustomPrice = amounts_.customTotal();
    req.refundCustomPayData = amounts_.custom;
    if (partRefundType() == 1)
        for (qint64 id : partialRefundLineIds(selectedGoodsIds_, selectedServiceFeeIds_, deliveryFeeSelected_))
            req.refundData << RefundPartialGoodsData{.orderGoodsId = id};
    req.refundIccardPrice = amounts_.iccard;
    req.refundOnAccountPrice = amounts_.onAccount;
    req.refundReason = reason_->text();
    req.refundWechatPrice = amounts_.wechat;
    req.refundDouyinPrice = amounts_.douyin;
    req.refundUnionPrice = amounts_.unionPay;
    req.refundReserveDeskDepositDeductPrice = amounts_.depositDeduct;
    return req;
}

// Reads the order once, when the page is built. loadAnswered_ tells that an answer came, good or
// bad; loaded_ tells that there is data, and calc() does nothing until then.
void OrderRefundPartial::load() {
    QPointer<OrderRefundPartial> self(this);
    api_.orderCanRefundInfoGet(args_.orderId).then(this, [this](const ApiOutcome<BaseApiModelEx<OrderCanRefundInfoModel>>& outcome) {
        loadAnswered_ = true;
        // A refusal has been shown by the HTTP client; the page stays empty.
        const auto* r = outcome.taken();
        if (!r || !r->data) {
            emit loadEnded(false);
            return;
        }
        canRefundInfo_ = *r->data;
        loaded_ = true;
        // The page shows what is refundable with the first split, drawn
        // when that calculation ends. A refund of the order left without a
        // known result: the cashier sees it before choosing.
        tellOpenRefunds(this, submission_->openAttempts());
        // Emitted before calc(), so a listener hears that the order is read while its first split
        // is still to come.
        emit loadEnded(true);
        calc();
    });
}

// Takes the place of canRefundInfo_ after a submission that was sent and not taken. It keeps the
// method and the reason, drops only the ticks that no longer have a line and asks for a new split.
void OrderRefundPartial::readAgain() {
    api_.orderCanRefundInfoGet(args_.orderId).then(this, [this](const ApiOutcome<BaseApiModelEx<OrderCanRefundInfoModel>>& outcome) {
        const auto* r = outcome.taken();
        if (!r || !r->data) return;  // the client has told why; the page stays as it was
        // Unchanged (the refusal had another cause): the page stays as entered.
        if (r->data->toJson() == canRefundInfo_.toJson()) return;
        canRefundInfo_ = *r->data;
        // A tick of a line the order no longer offers goes.
        QSet<qint64> goods, fees;
        for (const CanRefundGoods& g : canRefundInfo_.refundGoods) goods.insert(g.id);
        for (const CanRefundServiceFee& f : canRefundInfo_.refundServiceFee) fees.insert(f.orderGoodsId);
        selectedGoodsIds_.removeIf([&](qint64 id) { return !goods.contains(id); });
        selectedServiceFeeIds_.removeIf([&](qint64 id) { return !fees.contains(id); });
        if (!(canRefundInfo_.deliveryPrice > 0)) deliveryFeeSelected_ = false;
        calc();
    });
}

// Asks for the split of the present choice and numbers the question. Ticking two lines quickly
// sends 4 and then 5: the answer to 4 finds calcSeq_ at 5 and is dropped, whichever of the two
// arrives first, and only the answer to 5 is drawn.
void OrderRefundPartial::calc() {
    if (!loaded_) return;
    const quint64 seq = ++calcSeq_;
    ++calcsInFlight_;
    api_.orderRefundDataCalc(calcBody()).then(this, [this, seq](const ApiOutcome<OrderRefundDataCalcInterface>& outcome) {
        // Both counters move before the check for a stale answer, so they cover dropped answers
        // too.
        --calcsInFlight_;
        ++calcsAnswered_;
        // Only the answer to the latest choice counts: an older one would
        // show, and then submit, a split for lines no longer chosen.
        if (seq != calcSeq_) {
            qCDebug(lcRefundPartial) << "calc answer" << seq << "dropped, latest is" << calcSeq_;
            emit calcAnswered();
            return;
        }
        answeredSeq_ = seq;
        if (const OrderRefundDataCalcInterface* r = outcome.taken(); r && r->data) {
            calcResult_ = *r->data;
            calcSucceeded_ = true;
            // The amounts belonged to the earlier split. They are emptied before redraw(), which
            // hands the new split to the tender table, whose report fills them again through
            // takeAmounts().
            amounts_ = {};
        }
        redraw();
        emit calcAnswered();
        // A Confirm that waited for this split goes on with it.
        if (confirmWaiting_) {
            // Cleared first, because confirm() returns at once while the flag is set. The call
            // then goes through all its checks again, now against the new split.
            confirmWaiting_ = false;
            confirm();
        }
    });
}

// Going to free amounts drops every tick held here, so coming back to type 1 does not revive an
// old choice of service fees or delivery. The calc follows in both directions, since the split
// depends on the method.
void OrderRefundPartial::chooseMethod(qint64 value) {
    refundParams_.set(u"partRefundType"_s, value);
    if (value == 0) {
        selectedGoodsIds_.clear();
        selectedServiceFeeIds_.clear();
        deliveryFeeSelected_ = false;
    }
    calc();
}

// The table hands over the complete list of ticked lines, not the one that changed, so it replaces
// the old list.
void OrderRefundPartial::setGoodsTicks(const QList<qint64>& ids) {
    selectedGoodsIds_ = ids;
    calc();
}

void OrderRefundPartial::setServiceFeeTicks(const QList<qint64>& ids) {
    selectedServiceFeeIds_ = ids;
    calc();
}

// Delivery is a single yes or no and has no id of its own here; partialRefundLineIds() adds the
// fixed one when it is ticked.
void OrderRefundPartial::setDeliveryFeeTick(bool ticked) {
    deliveryFeeSelected_ = ticked;
    calc();
}

// The one place where reported amounts enter the page. confirm() checks their total and
// submitRequest() sends their parts, so the label written here shows the same figure that is
// checked.
void OrderRefundPartial::takeAmounts(const PartialRefundAmounts& amounts) {
    amounts_ = amounts;
    total_->setText(t().order.partialRefund.currentRefundAmountPrefix +
                    CurrencyFormat::formatByRef(ProviderScope::of(this), amounts_.total));
}

void OrderRefundPartial::retranslate() {
    const auto& tr = t().order.partialRefund;
    // The colon of the language, as the order's label-value rows write it.
    const QString colon = t().widgets.calendarFilter.labelColon;
    orderNoLabel_->setText(tr.orderNo + colon);
    methodLabel_->setText(tr.refundMethod + colon);
    leftHeading_->setText(tr.refundInfoSection);
    rightHeading_->setText(tr.refundInfoSection);
    reasonLabel_->setText(tr.refundRemark);
    // The notice under the method and the total depend on the page's state as well as on the
    // language, so they are written by redraw() and not here.
    redraw();
}

// Brings the widgets in line with canRefundInfo_, calcResult_ and the ticks. It runs after each
// calc answer that is not stale and on a change of language, so it must be repeatable: it updates
// what exists and creates only what is missing.
void OrderRefundPartial::redraw() {
    const auto& tr = t().order.partialRefund;
    const qint64 mode = partRefundType();
    // The label is replaced by a new one when the number differs; on the usual redraw the number
    // is the same and nothing is rebuilt.
    if (orderNo_->text() != canRefundInfo_.orderNo) {
        auto* fresh = new OrderClampedText(canRefundInfo_.orderNo, KeloTheme::font(14), KeloColor::text, 2, orderNoArea_);
        fresh->setProperty("keloElides", true);
        fresh->setAttribute(Qt::WA_TransparentForMouseEvents);
        // replaceWidget() returns the old layout item, which the caller has to delete. The old
        // label itself is only taken out of the layout and is deleted separately on the next line.
        delete orderNoArea_->layout()->replaceWidget(orderNo_, fresh);
        delete orderNo_;
        orderNo_ = fresh;
    }
    orderNoArea_->setVisible(!canRefundInfo_.orderNo.isEmpty());

    // Only a rule of 3 in the calc answer offers the choice. Before the first answer there is no
    // group, and should a later answer carry another rule, the group is taken away again.
    const bool choice = calcResult_.refundRuleGoodsRefund == 3;
    if (choice && !method_) {
        method_ = new KeloButtonGroup({.value = {int(mode)},
                                       .options = {{.label = tr.customRefundAmount, .value = 0},
                                                   {.label = tr.specifiedRefundCategory, .value = 1}},
                                       .size = {150, 40},
                                       .fontSize = 14},
                                      methodRow_);
        method_->setObjectName(QStringLiteral("partialRefundMethod"));
        connect(method_, &KeloButtonGroup::changed, this, [this](const QList<int>& v) {
            if (!v.isEmpty()) chooseMethod(v.first());
        });
        static_cast<QHBoxLayout*>(methodRow_->layout())->insertWidget(1, method_);
        // The layout would show it a turn later; the row is already on screen.
        method_->show();
    } else if (!choice && method_) {
        // Hidden at once because deleteLater() leaves the widget alive until the event loop runs.
        // Resetting the pointer lets a later redraw make a new group.
        method_->hide();
        method_->deleteLater();
        method_ = nullptr;
    }
    if (method_) method_->setValue({int(mode)});
    note_->setText(mode == 0 ? tr.customRefundNotice : tr.specifiedRefundNotice);

    goods_->setInput({.refundGoods = canRefundInfo_.refundGoods,
                      .refundGoodsData = calcResult_.refundGoodsData,
                      .partRefundType = mode,
                      .orderType = canRefundInfo_.orderType});
    // Asked for after setInput(), so that the height is that of the lines just set. The table gets
    // all of it and the page's scroll area does the scrolling.
    goods_->setFixedHeight(goods_->pageHeight());

    // The table is made at the first redraw that has service fees and is reused afterwards. It is
    // given the ticks with each input, so the page's list decides what shows as ticked.
    if (!canRefundInfo_.refundServiceFee.isEmpty()) {
        const PartialRefundServiceFeeTableInput in{.refundServiceFee = canRefundInfo_.refundServiceFee,
                                            .partRefundType = mode,
                                            .refundGoodsData = calcResult_.refundGoodsData,
                                            .selectedIds = selectedServiceFeeIds_};
        if (!serviceFees_) {
            serviceFees_ = new PartialRefundServiceFeeTable(in, kPageWidth, goods_->parentWidget());
            connect(serviceFees_, &PartialRefundServiceFeeTable::selectionChanged, this, &OrderRefundPartial::setServiceFeeTicks);
            tables_->addWidget(serviceFees_);
        } else {
            serviceFees_->setInput(in);
        }
    }
    // Whether there is a delivery row depends on the order as read; the amount in it comes from
    // the latest split, so it can change with the ticks.
    if (canRefundInfo_.deliveryPrice > 0) {
        const PartialRefundDeliveryFeeTableInput in{.refundDeliveryInfo = canRefundInfo_.refundDeliveryInfo,
                                             .partRefundType = mode,
                                             .selected = deliveryFeeSelected_,
                                             .refundableDelivery = calcResult_.deliveryPrice};
        if (!delivery_) {
            delivery_ = new PartialRefundDeliveryFeeTable(in, kPageWidth, goods_->parentWidget());
            connect(delivery_, &PartialRefundDeliveryFeeTable::selectionChanged, this, &OrderRefundPartial::setDeliveryFeeTick);
            tables_->addWidget(delivery_);
        } else {
            delivery_->setInput(in);
        }
    }

    // Handed over at each redraw. The hint may change at any time, while the presets count only
    // until the reason box has made its tags.
    reason_->setHintText(canRefundInfo_.refundRemarkDefault);
    reason_->setPresetReasons(canRefundInfo_.refundRemark);
    orderInfo_->setData(calcResult_, canRefundInfo_);
    // On a repeated answer the table reports its amounts again at once.
    tenders_->setCalc(calcResult_);
    // Writes the total again even if the table reported nothing, for instance after a change of
    // language; the amounts themselves stay the same.
    takeAmounts(amounts_);
}

// Goes through its checks in a fixed order: nothing already running, something ticked, the split
// up to date, an amount above zero, then the right to refund. The amount is looked at only after
// the split, as before that it may belong to an earlier choice.
void OrderRefundPartial::confirm() {
    if (submitting_ || confirmWaiting_) return;
    // An amount typed a moment ago counts: what the fields show is what goes.
    tenders_->flushReport();
    const auto& tr = t().order.partialRefund;
    // Applies to type 1 alone. With free amounts there is nothing to tick, and an empty entry is
    // caught by the check of the total further down.
    if (partRefundType() == 1 && selectedGoodsIds_.isEmpty() && selectedServiceFeeIds_.isEmpty() && !deliveryFeeSelected_) {
        partialToast(this, tr.selectRefundCategory);
        return;
    }
    // A choice whose split is still out: the amounts on screen are the
    // earlier choice's. Confirm goes on once the split has answered.
    if (answeredSeq_ != calcSeq_) {
        // With calcSeq_ at 7 and answeredSeq_ at 6 the tap is remembered, and the answer to 7
        // calls confirm() again. Another tap in between returns at the top, so one wait leads to
        // one continuation.
        confirmWaiting_ = true;
        return;
    }
    if (!(amounts_.total > 0)) {
        partialToast(this, tr.enterRefundAmount);
        return;
    }
    QList<QString> perms;
    bool authorise = false;
    // Without a scope the list of rights stays empty and no authoriser is asked for;
    // refundPermissionFor() decides on that basis.
    if (ProviderScope* scope = ProviderScope::of(this)) {
        perms = scope->read(accountPermRpProvider)->state();
        const auto& refund = scope->read(generalSettingRpProvider)->state().refundSetting;
        authorise = refund && refund->cashierAccountAuth;
    }
    // For the calc body only, which later calcs copy from this map; submitRequest() reads the
    // reason box itself.
    refundParams_.set(u"refundReason"_s, reason_->text());
    QPointer<OrderRefundPartial> self(this);
    const RefundPermission permission =
        refundPermissionFor(RefundKind::partial, args_.shownOrderType, args_.goodsBooking, perms, authorise);
    if (permission == RefundPermission::direct) {
        // The page closes only when the refund was taken. After any other outcome it stays open
        // with its entries, and the cashier can press Confirm again.
        refundSubmit().then(this, [this](bool ok) {
            if (ok) close(true);
        });
        return;
    }
    // Neither the right nor an authoriser the brand asks for: nothing is
    // sent, and the page stays as it is.
    if (permission == RefundPermission::refused) return;
    // The authoriser's account stays in the map: every later calc carries it too.
    showOrderRejectAuthDialog(this, {.isWholeOrder = false,
                                     .onConfirm = [self](const QString& account, const QString& password) {
                                         // The dialog holds this callback and the page may be gone
                                         // when it is called, so it goes through the guarded
                                         // pointer and answers false without a page.
                                         if (!self) return Future<bool>::ready(false);
                                         self->refundParams_.set(u"authAccount"_s, account);
                                         self->refundParams_.set(u"authPassword"_s, password);
                                         return self->refundSubmit();
                                     }})
        .then(this, [this](DialogResult r) {
            if (r == 1) close(true);
        });
}

// Describes the refund in the terms the order's refund records use, so that RefundSubmission can
// work with it when the result of a submission is not known. Goods are given by name, option,
// attribute and ingredient instead of by id.
RefundAsked OrderRefundPartial::askedOf(const RefundPartialSubmitReq& req) const {
    RefundAsked asked{.partType = req.partRefundType.value_or(0),
                      .channel = req.refundChannel,
                      .reason = req.refundReason,
                      .shownAmount = amounts_.total};
    // With free amounts no lines, fees or delivery are described; the tenders and the reason stand
    // alone.
    if (asked.partType != 0) {
        for (qint64 id : selectedGoodsIds_)
            for (const CanRefundGoods& g : canRefundInfo_.refundGoods)
                if (g.id == id) {
                    asked.lines << RefundAsked::Line{.goodsName = g.goodsName, .optionName = g.optionName,
                                                     .attribute = g.attribute, .ingredient = g.ingredient};
                    // An id stands for one line, so the search ends at the first match. A ticked
                    // id that the order does not offer adds no line.
                    break;
                }
        asked.serviceFees = selectedServiceFeeIds_;
        asked.delivery = deliveryFeeSelected_;
    }
    // Every tender the record shows, as sent (the record has no Douyin part).
    using Price = BrandOrderRefundDetailsNewItemRefundPriceItem;
    asked.tenders = {{&Price::refundAlipayPrice, req.refundAlipayPrice},
                     {&Price::refundBalancePrice, req.refundBalancePrice},
                     {&Price::refundCashPrice, req.refundCashPrice},
                     {&Price::refundCustomPrice, req.refundCustomPrice},
                     {&Price::refundIccardPrice, req.refundIccardPrice},
                     {&Price::refundOnAccountPrice, req.refundOnAccountPrice},
                     {&Price::refundWechatPrice, req.refundWechatPrice},
                     {&Price::refundUnionPrice, req.refundUnionPrice},
                     {&Price::refundReserveDeskDepositDeductPrice, req.refundReserveDeskDepositDeductPrice}};
    // The single custom payments are listed beside their total in the tenders: payments of 30 and
    // 20 are kept as two amounts.
    for (const RefundCustomPayItem& c : req.refundCustomPayData) asked.customAmounts << c.refundCustomPayPrice;
    return asked;
}

// Sends the request through submission_ and resolves to true only for a refund known to be taken.
// Both ways of confirming end here, the direct one and the authoriser's dialog, and submitting_
// lets one of them through at a time.
Future<bool> OrderRefundPartial::refundSubmit() {
    if (submitting_) return Future<bool>::ready(false);
    submitting_ = true;
    Promise<bool> done;
    // Fixed here and captured by value, so what is described to submission_ and what is sent are
    // the same request, even if the page changes while it is under way.
    const RefundPartialSubmitReq req = submitRequest();
    submission_
        ->submit(askedOf(req), [this, req] { return api_.orderPartialRefundSubmit(req); },
                 [this](const OpenRefundAttempt& open) { return askSendRefundAgain(this, open); })
        .then(this, [this, done](const RefundOutcome& outcome) {
            submitting_ = false;
            // Never reset: once a result was unknown, cancel() closes with true, even if a later
            // attempt is refused.
            if (outcome.fate == RefundFate::unknown) mayHaveRefunded_ = true;
            if (outcome.fate == RefundFate::taken) partialToast(this, t().order.partialRefund.submitSuccess);
            // A refusal has been shown by the client; a result not known is
            // told here.
            else tellRefundOutcome(this, outcome);
            // Known not made: what is refundable may have changed meanwhile (a
            // line refunded at another terminal), so it is read again, and split
            // again. A result not known keeps the page as entered: the next
            // Confirm reads the records first.
            if (outcome.fate == RefundFate::notTaken && outcome.sent) readAgain();
            // False covers a refusal and an unknown result alike; the caller only learns that the
            // page should not close as refunded. What the cashier needs to know has been told
            // above.
            done.resolve(outcome.fate == RefundFate::taken);
        });
    return done.future();
}

// Left after a refund whose result is not known (or an earlier one found
// made): the detail reads the order again.
void OrderRefundPartial::cancel() { close(mayHaveRefunded_ ? QVariant(true) : QVariant()); }

// Confirm, Cancel and the header's back button all end here, and closed_ lets only the first of
// them remove the route. So a submission that answers after the cashier has left cannot remove it
// a second time or change the result.
void OrderRefundPartial::close(const QVariant& result) {
    if (closed_) return;
    closed_ = true;
    if (KeloRouteStack* stack = KeloRouteStack::of(this)) stack->removeRouteOf(this, result);
}

// Without a route stack around the context no page is made and the answer is false. A page left by
// Cancel with nothing possibly refunded returns an empty QVariant, which toBool() turns into
// false.
Future<bool> openPartialRefundPage(const QWidget* context, const OrderRefundPartialArgs& args) {
    KeloRouteStack* stack = KeloRouteStack::of(context);
    if (!stack) return Future<bool>::ready(false);
    return stack->pushPage(new OrderRefundPartial(args)).map([](const QVariant& r) { return r.toBool(); });
}

}  // namespace kelo

#include "moc_order_refund_partial.cpp"
