/*
 * Shows the selected booking in two scrolling columns and, in a bar below its own top line, offers
 * the actions its status allows: edit, cancel, check in, or open the table and serve. Both widgets
 * look up one shared ReserveDeskDetailRp through the ProviderScope when first shown and rebuild on
 * its changed signal, so they never talk to each other directly. Rebuilds go through keyed
 * children: a part whose key is unchanged keeps its widget, its scroll place and any press on it.
 * Pre-ordering and seating are chains of asynchronous steps whose order matters, and they hold
 * their objects through QPointer because the screen may be gone when an answer arrives.
 */
#include "pages/reserve/desk_ls/reserve_desk_detail.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/desk/desk_console/desk_open_flow.h"
#include "pages/desk/desk_console/state/desk_panel_state.h"
#include "pages/desk/desk_console/state/desk_status_updater.h"
#include "pages/desk/desk_detail/desk_in_service.h"
#include "pages/order/widgets/detail/order_info_item.h"
#include "pages/reserve/desk_ls/reserve_booking_form.h"
#include "pages/reserve/state/reserve_desk_state.h"
#include "pages/reserve/state/reserve_list_state.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "router/navigator.h"
#include "utils/decimal.h"
#include "utils/json/model.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// Length of the dotted lines alone; the columns themselves get their width from equal stretch in
// the row.
constexpr int kColumnWidth = 300;
const QColor kGoodsPartFill{0xF7, 0xF8, 0xFA};
const QColor kOrange{0xED, 0x7B, 0x2F};
constexpr int kOperatorWidth = 107;
constexpr int kOperatorPadding = 16;

// Null when the widget is not inside a ProviderScope. Both showEvent handlers then leave rp_ unset
// and try again at the next show.
ReserveDeskDetailRp* detailRpOf(QWidget* w) {
    ProviderScope* scope = ProviderScope::of(w);
    return scope ? scope->read(reserveDeskDetailRpProvider) : nullptr;
}

QLabel* heading(const QString& text, QWidget* parent) {
    auto* l = keloLabel(text, 16, 600, KeloColor::text, parent);
    l->setFixedHeight(44);
    return l;
}

// `width` is the label column's width, not the row's. Rows of one block must be given the same one
// for their values to line up.
QWidget* infoRow(const QString& label, const QString& value, int width, QWidget* parent, int lines = 2) {
    auto* row = new OrderInfoItem({.label = label, .labelWidth = width, .value = value, .maxLines = lines}, parent);
    return row;
}

// A zero amount is still printed, so a used-up deposit balance reads as 0 and does not vanish from
// the list.
QWidget* amountRow(const QString& title, double amount, bool bold, QWidget* parent) {
    return new SettlementInfoItem({.title = title, .value = amount, .valueBold = bold, .showWhenZero = true}, parent);
}

// The spec text of a pre-ordered line: spec, attributes, add-ons with their counts.
QString goodsSpecText(const ReserveDeskOrderListDateRespNewItem& g) {
    // Each attribute and add-on brings its own leading slash, so a line without a spec name starts
    // with one, which is cut at the end. No spec, attribute "Hot" and two of add-on "Egg" build
    // "/Hot/Egg x2" and give "Hot/Egg x2". With nothing at all the text is empty and goodsLine
    // leaves the second label out.
    QString text = g.specName;
    for (const AttrStruct& a : g.attrStruct) text += u'/' + a.name;
    for (const IngredientStruct& i : g.ingredientStruct) text += u'/' + i.name + u" x"_s + QString::number(i.num);
    if (text.startsWith(u'/')) text.remove(0, 1);
    return text;
}

// One row of the goods table. `part` marks an item inside a set: it is indented by 20, shaded, and
// has no price, since the set's own line carries it.
QWidget* goodsLine(const ReserveDeskOrderListDateRespNewItem& g, bool part, QWidget* parent) {
    auto* line = new QWidget(parent);
    if (part) {
        line->setAttribute(Qt::WA_StyledBackground);
        // The rule has no selector, so the labels inside the row take the same fill.
        line->setStyleSheet(u"background:#F7F8FA;"_s);
    }
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(part ? 20 : 0, 6, 0, 6);
    row->setSpacing(8);
    row->addWidget(new KeloImage({.thumb = g.goodsThumb.isEmpty() ? std::nullopt : std::optional(g.goodsThumb),
                                  .width = 50, .height = 50, .radius = 4},
                                 line),
                   0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* name = keloLabel(g.goodsName, 14, 400, KeloColor::text, line);
    // Qt labels guess rich text by default; plain text keeps a goods name holding angle brackets
    // readable as typed. The spec and quantity labels do the same.
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    names->addWidget(name);
    if (const QString spec = goodsSpecText(g); !spec.isEmpty()) {
        auto* s = keloLabel(spec, 12, 400, KeloColor::secondaryText, line);
        s->setTextFormat(Qt::PlainText);
        s->setWordWrap(true);
        names->addWidget(s);
    }
    names->addStretch(1);
    row->addLayout(names, 1);
    // goodsType 2 is counted by weightValue, other types by the whole number in num; the unit
    // follows in both cases.
    const QString qty = (g.goodsType == 2 ? Decimal::dropZero(Number(g.weightValue)) : QString::number(g.num)) +
                        u' ' + g.unit;
    auto* q = keloLabel(qty, 14, 400, KeloColor::text, line);
    // 56 here and 76 for the price repeat the header widths in goodsPart. Change them together or
    // the columns stop lining up.
    q->setFixedWidth(56);
    q->setTextFormat(Qt::PlainText);
    row->addWidget(q, 0, Qt::AlignTop);
    // For a part the label stays, empty but with its fixed width, so quantities of parts stand
    // under those of the main lines.
    auto* price = keloLabel(part ? QString() : CurrencyFormat::formatByRef(ProviderScope::of(parent), Number(g.unitPrice)),
                            14, 400, KeloColor::text, line);
    price->setFixedWidth(76);
    price->setAlignment(Qt::AlignRight | Qt::AlignTop);
    row->addWidget(price, 0, Qt::AlignTop);
    return line;
}

// The scroll area takes ownership of `content`, which is why rebuild can create it without a
// parent. Being resizable, it gives the content the viewport's width, so long goods names wrap.
QScrollArea* scrollColumn(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    keloTouchScroll(scroll);
    return scroll;
}

}  // namespace

// ---- the pane

ReserveDeskDetail::ReserveDeskDetail(QWidget* parent) : QWidget(parent) {
    setObjectName(u"reserveDeskDetail"_s);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

// The lookup waits for the first show because the constructor may run before the widget sits under
// its ProviderScope. Once rp_ is found, later shows return early, which keeps the signal from
// being connected twice.
void ReserveDeskDetail::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (rp_) return;
    rp_ = detailRpOf(this);
    if (!rp_) return;
    connect(rp_, &Notifier::changed, this, &ReserveDeskDetail::rebuild);
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

// The booking, its pre-order and note as the pane shows them, in the
// screen's language.
QString ReserveDeskDetail::shownKey() const {
    // Everything the pane prints has to be part of this key, or a change to it would not reach the
    // screen. The language code is in it because the bindTexts callback goes through the same
    // comparison in rebuild. For order 0 the key ends after the id ("en/0"), since only the
    // no-data picture is shown then.
    if (!rp_ || !rp_->detail) return u"none"_s;
    QString key = LocaleSettings::instance().currentLocale().languageCode() + u'/' + QString::number(rp_->orderId);
    if (rp_->orderId == 0) return key;
    key += u'/' + QString::fromUtf8(json::toText(*rp_->detail)) + u'/' + rp_->remarkText;
    for (const auto& g : rp_->goodsList) key += u'/' + QString::fromUtf8(json::toText(g));
    return key;
}

void ReserveDeskDetail::rebuild() {
    // A fetch that starts, or an answer that shows the booking as it is,
    // keeps the pane: a press on Pre-order and the columns' place stay.
    const QString key = shownKey();
    // The content_ test lets the first call through whatever the key is, so the columns exist
    // before the code below touches them.
    if (content_ && key == shown_) return;
    shown_ = key;
    if (!content_) {
        // Made once: the columns and their scroll stay; each part of them is
        // made anew only when what it shows changed (goods that arrive after
        // the booking, or after Done, touch the goods alone).
        content_ = new QWidget(this);
        layout()->addWidget(content_);
        auto* row = new QHBoxLayout(content_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        noData_ = new KeloNoData({.image = u"assets/images/order/empty.order_detail.png"_s, .imageSize = {130, 130}}, content_);
        row->addWidget(noData_);
        // Builds one scrolling column and hands its keyed parts back through the reference. The
        // stretch takes up the spare height, so short content is not pulled apart.
        auto column = [&](QMargins margins, KeloKeyedChildren*& parts) {
            auto* inner = new QWidget;
            auto* c = new QVBoxLayout(inner);
            c->setContentsMargins(margins);
            c->setSpacing(6);
            c->addStretch(1);
            parts = new KeloKeyedChildren(c, this);
            QScrollArea* scroll = scrollColumn(inner, content_);
            row->addWidget(scroll, 1);
            return scroll;
        };
        leftScroll_ = column(QMargins(16, 4, 16, 16), leftParts_);
        rightScroll_ = column(QMargins(12, 4, 16, 16), rightParts_);
    }
    // Three states: with no detail loaded the pane is blank, with a detail but order 0 it shows
    // the no-data picture, and otherwise the two columns.
    const bool none = !rp_ || !rp_->detail;
    const bool empty = !none && rp_->orderId == 0;
    noData_->setVisible(empty);
    leftScroll_->setVisible(!none && !empty);
    rightScroll_->setVisible(!none && !empty);
    if (none || empty) {
        // Empty key lists drop the parts, and the Pre-order button goes with them, so its pointer
        // must be cleared too. Resetting shownId_ makes the next booking count as a new one, even
        // if it is the same as before, and start at the top.
        leftParts_->update({}, {});
        rightParts_->update({}, {});
        preorder_ = nullptr;
        shownId_ = 0;
        return;
    }
    if (rp_->orderId != shownId_) {
        // Another booking starts at the top of its columns.
        leftScroll_->verticalScrollBar()->setValue(0);
        rightScroll_->verticalScrollBar()->setValue(0);
    }
    shownId_ = rp_->orderId;
    const ReserveDeskOrderDetailRp& b = *rp_->detail;
    // A booking without a desk id is for an area. It has no pre-order, so the two menu parts below
    // are left out.
    const bool area = b.deskId <= 0;
    const QString language = LocaleSettings::instance().currentLocale().languageCode() + u'/';
    const QString booking = QString::fromUtf8(json::toText(b));
    // A single key for the whole left column: any change to the booking or its note makes that
    // column anew.
    leftParts_->update({language + booking + u'/' + rp_->remarkText}, [this](int) { return bookingPart(); });
    // The keys decide both which parts exist and when they are remade. A table booking with no
    // deposit gets "preorder/" and "goods/"; an area booking with a deposit of 50 gets "deposit/"
    // alone.
    QStringList right;
    if (b.deposit > 0) right << u"deposit/"_s + language + booking;
    if (!area) {
        // Of the booking, only the status is in this key, because it alone decides whether the
        // button is there. Goods that arrive while a finger is on Pre-order therefore do not
        // replace the button under it.
        right << u"preorder/"_s + language + QString::number(b.status);
        QString goods = u"goods/"_s + language;
        for (const auto& g : rp_->goodsList) goods += u'/' + QString::fromUtf8(json::toText(g));
        right << goods;
    }
    // The prefix up to the slash picks the builder, so a new kind of part needs its own prefix and
    // a case here; anything unmatched falls to goodsPart.
    rightParts_->update(right, [this, &right](int i) {
        const QString& k = right[i];
        if (k.startsWith(u"deposit/")) return depositPart();
        if (k.startsWith(u"preorder/")) return preorderPart();
        return goodsPart();
    });
    // Without the pre-order part nobody runs preorderPart, which is what sets this pointer
    // otherwise.
    if (area) preorder_ = nullptr;
}

// The booking's information and note (the left column).
QWidget* ReserveDeskDetail::bookingPart() {
    auto* left = new QWidget;
    auto* lc = new QVBoxLayout(left);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->setSpacing(6);
    const ReserveDeskOrderDetailRp& b = *rp_->detail;
    const auto& tr = t().reserve.detail;
    const bool area = b.deskId <= 0;
    auto* head = new QHBoxLayout;
    head->addWidget(heading(tr.seatInfoTitle, left));
    head->addStretch(1);
    // A status without a colour of its own takes that of a cancelled booking. The fallback is
    // dereferenced on every call, even when it is not needed, so the cancelled status must keep a
    // colour.
    const auto color = reserveDeskStatusColor(b.status).value_or(*reserveDeskStatusColor(reserve_status::cancelled));
    auto* status = keloLabel(reserveDeskStatusText(b.status), 14, 600, QColor::fromRgba(color), left);
    status->setObjectName(u"reserveDetailStatus"_s);
    head->addWidget(status);
    lc->addLayout(head);
    const QString seats = QString::number(b.seats) +
                          (LocaleSettings::instance().currentLocale() == AppLocale::en ? QString() : u"人"_s);
    // A hidden row stays in the list with `shown` false, so its label still counts for the column
    // width below.
    struct Row {
        QString label;
        QString value;
        bool shown;
    };
    // The operator label can appear twice: first for the member on the booking, then, on a
    // cancelled one, for the user who closed it. Arrival time shows only for an arrived booking,
    // cancel time only for a cancelled one.
    const QList<Row> rows = {
        {tr.reservePersonLabel, b.contact + u' ' + b.mobile, true},
        {tr.reserveTimeLabel, b.reserveTime, true},
        {area ? tr.reserveCountLabel : tr.diningCountLabel, seats, true},
        {tr.deskLabel, area ? b.area : b.deskName, true},
        {tr.operatorLabel, b.memberNickname + u' ' + b.memberMobile, true},
        {tr.arrivalTimeLabel, b.finishTime, b.status == reserve_status::arrived},
        {tr.operatorLabel, b.closeUserName + u' ' + b.closeUserMobile, b.status == reserve_status::cancelled},
        {tr.submitTimeLabel, b.createTime, true},
        {tr.cancelTimeLabel, b.closeTime, b.status == reserve_status::cancelled},
    };
    QStringList labels;
    for (const Row& r : rows) labels << r.label;
    labels << tr.remarkLabel << tr.relatedOrderLabel;
    // Measured over all labels, including those of hidden rows and of the related order, so the
    // values do not shift sideways when the status changes.
    const int labelWidth = OrderInfoItem::labelColumnWidth(labels, 84);
    for (const Row& r : rows)
        if (r.shown) lc->addWidget(infoRow(r.label, r.value, labelWidth, left));
    // The note may run to five lines where the other rows stop at two.
    lc->addWidget(infoRow(tr.remarkLabel, rp_->remarkText, labelWidth, left, 5));
    if (!b.goodsOrderNo.isEmpty()) {
        auto* link = new KeloButton({.type = KeloButtonType::text, .text = b.goodsOrderNo, .size = {180, 24},
                                     .fontSize = 14, .textColor = KeloColor::accent});
        link->setObjectName(u"reserveRelatedOrder"_s);
        // Copied out because `b` refers into rp_->detail, which can be replaced by a later fetch
        // while the link is still on screen.
        const QString no = b.goodsOrderNo;
        const QString at = b.goodsOrderCreateTime;
        connect(link, &KeloTapArea::tapped, this, [no, at] {
            const QDateTime t = QDateTime::fromString(at, u"yyyy-MM-dd HH:mm:ss"_s);
            // Opens the order list on this order. Both ends of the time span are the order's
            // creation time, so a creation time of 2024-05-01 12:30:00 gives a span that starts
            // and ends at that moment.
            if (Navigator* nav = Global::navigator())
                nav->pushNamed(u"/order-list"_s, QVariantMap{{u"orderNo"_s, no},
                                                             {u"timeText"_s, at},
                                                             {u"timeSpan"_s, QVariantList{t, t}},
                                                             {u"timeType"_s, 1}});
        });
        lc->addWidget(new OrderInfoItem({.label = tr.relatedOrderLabel, .labelWidth = labelWidth, .valueWidget = link}, left));
    }
    return left;
}

// The deposit, its refund and what is left of it.
QWidget* ReserveDeskDetail::depositPart() {
    const ReserveDeskOrderDetailRp& b = *rp_->detail;
    const auto& tr = t().reserve.detail;
    auto* right = new QWidget;
    auto* rc = new QVBoxLayout(right);
    rc->setContentsMargins(0, 0, 0, 0);
    rc->setSpacing(6);
    {
        rc->addWidget(heading(tr.orderInfoTitle, right));
        rc->addWidget(amountRow(tr.depositLabel, b.deposit, true, right));
        rc->addWidget(amountRow(b.payTypeText, b.deposit, false, right));
        rc->addWidget(new KeloDottedLine(kColumnWidth, right));
        // Both conditions count: a refund flag with a zero amount adds no lines.
        if (b.isRefund && b.refundPrice > 0) {
            rc->addWidget(amountRow(tr.refundDepositLabel, b.refundPrice, true, right));
            rc->addWidget(amountRow(b.payTypeText, b.refundPrice, false, right));
            rc->addWidget(new KeloDottedLine(kColumnWidth, right));
        }
        rc->addWidget(amountRow(tr.depositDeductLabel, b.depositDeductPrice, true, right));
        rc->addWidget(amountRow(tr.depositBalanceLabel, b.surplusDeposit, false, right));
        rc->addWidget(new KeloDottedLine(kColumnWidth, right));
        rc->addWidget(new SettlementInfoItem({.title = tr.depositOrderNoLabel, .value = b.orderNo, .showWhenZero = true}, right));
        rc->addWidget(new KeloDottedLine(kColumnWidth, right));
    }
    return right;
}

// The pre-order's heading with its Pre-order button.
QWidget* ReserveDeskDetail::preorderPart() {
    const ReserveDeskOrderDetailRp& b = *rp_->detail;
    const auto& tr = t().reserve.detail;
    auto* right = new QWidget;
    auto* head2 = new QHBoxLayout(right);
    head2->setContentsMargins(0, 0, 0, 0);
    head2->addWidget(heading(tr.preorderMenuTitle, right));
    head2->addStretch(1);
    preorder_ = nullptr;
    if (b.status == reserve_status::notArrived) {
        preorder_ = new KeloButton({.type = KeloButtonType::outline, .text = tr.preorderMenuButton, .size = {80, 38},
                                    .fontSize = 14},
                                   right);
        preorder_->setObjectName(u"reservePreorder"_s);
        connect(preorder_, &KeloTapArea::tapped, this, &ReserveDeskDetail::preorder);
        head2->addWidget(preorder_);
    }
    return right;
}

// The pre-ordered goods and their total.
QWidget* ReserveDeskDetail::goodsPart() {
    const auto& tr = t().reserve.detail;
    auto* right = new QWidget;
    auto* rc = new QVBoxLayout(right);
    rc->setContentsMargins(0, 0, 0, 0);
    rc->setSpacing(6);
    {
        const auto& goods = rp_->goodsList;
        if (goods.isEmpty()) {
            rc->addWidget(new KeloNoData({}, right));
        } else {
            auto* header = new QHBoxLayout;
            header->addWidget(keloLabel(tr.preorderMenuGoodsHeader, 14, 600, KeloColor::secondaryText, right), 1);
            auto* qh = keloLabel(tr.preorderMenuQuantityHeader, 14, 600, KeloColor::secondaryText, right);
            qh->setFixedWidth(56);
            header->addWidget(qh);
            auto* ph = keloLabel(tr.preorderMenuUnitPriceHeader, 14, 600, KeloColor::secondaryText, right);
            ph->setFixedWidth(76);
            ph->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            header->addWidget(ph);
            rc->addLayout(header);
            double total = 0;
            for (const auto& g : goods) {
                rc->addWidget(goodsLine(g, false, right));
                for (const auto& part : g.subCartItem) rc->addWidget(goodsLine(part, true, right));
                if (!g.subCartItem.isEmpty()) rc->addSpacing(8);
                // Adds through Decimal to avoid the rounding drift of plain doubles. If the sum
                // cannot be formed, the total so far is kept. Parts are not added: a set at 30
                // with two parts and a dish at 12.5 give 42.5.
                total = [&] { auto sum = Decimal::getNum(DecimalMethod::add, Number(total), Number(g.totalPrice)); return sum ? *sum : total; }();
            }
            auto* sum = new QHBoxLayout;
            sum->addWidget(keloLabel(tr.preorderMenuTotalLabel, 14, 600, KeloColor::text, right));
            sum->addStretch(1);
            auto* amount = keloLabel(CurrencyFormat::formatByRef(ProviderScope::of(this), Number(total)), 14, 600,
                                     KeloColor::text, right);
            amount->setObjectName(u"reservePreorderTotal"_s);
            sum->addWidget(amount);
            rc->addLayout(sum);
        }
    }
    return right;
}

// Opens the menu to change the pre-order. The steps run in order: put the table in service, clear
// the member, load the goods again, then push the menu page.
void ReserveDeskDetail::preorder() {
    if (!rp_ || !rp_->detail) return;
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    const ReserveDeskOrderDetailRp b = *rp_->detail;
    Navigator* nav = Global::navigator();
    if (nav) nav->showLoading();
    // A desk item made up for this visit: the real table id, but the page title in place of the
    // table's name, and the pre-order cart's id with the flag that marks it as a pre-order. The
    // table itself is not opened.
    AssistantDeskItem desk = AssistantDeskItem::none();
    desk.id = b.deskId;
    desk.title = t().reserve.detail.preorderMenuPageTitle;
    desk.forbid = false;
    desk.isPreOrder = true;
    desk.preOrderCartId = b.preOrderCartId;
    scope->read(deskInServiceProvider)->set(desk);
    QPointer<ReserveDeskDetail> self(this);
    QPointer<ReserveDeskDetailRp> rp = rp_;
    CheckStandNotifier* sale = scope->read(checkStandNotifierRiver);
    // The outcome of clearing the member is ignored, so the menu opens either way. If the notifier
    // has gone, the loading cover is still taken down here, since the step that normally does so
    // will not run.
    auto afterMember = [self, rp, nav](bool) {
        if (!rp) {
            if (nav) nav->hideLoading();
            return;
        }
        // The goods are read before the page is pushed, and the loading cover stays up until they
        // are answered.
        rp->fetchGoodsData(true).then(rp.data(), [rp](const auto&) {
            Navigator* n = Global::navigator();
            if (!n || !n->hasState()) return;
            n->hideLoading();
            n->pushNamedForResult(u"/checkstand/menu"_s,
                                  QVariantMap{{u"origin"_s, u"reserve/desk-list"_s}, {u"openDeposit"_s, false}})
                .then(rp.data(), [rp](const QVariant&) {
                    // Reads orderId when the menu closes, not when it opened, so the booking
                    // selected at that time is the one refreshed.
                    if (rp) (void)rp->fetch(rp->orderId);
                });
        });
        Q_UNUSED(self);
    };
    // With no checkstand notifier there is no member to clear, and the chain goes straight on.
    if (!sale) return afterMember(true);
    sale->memberClear().then(this, afterMember);
}

// ---- the operator bar

ReserveDeskOperator::ReserveDeskOperator(QWidget* parent) : QWidget(parent) {
    setObjectName(u"reserveDeskOperator"_s);
    setFixedHeight(barHeight);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(16, 10, 16, 10);
    row_->setSpacing(12);
}

void ReserveDeskOperator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (rp_) return;
    rp_ = detailRpOf(this);
    if (!rp_) return;
    connect(rp_, &Notifier::changed, this, &ReserveDeskOperator::rebuild);
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

void ReserveDeskOperator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), KeloColor::white);
    p.fillRect(QRect(0, 0, width(), 1), KeloColor::fieldBorder);
}

// The cast holds because rebuild's builder makes nothing but KeloButton children. Keep it so, or
// change this list. Before the first rebuild the list is empty.
QList<KeloButton*> ReserveDeskOperator::buttons() const {
    QList<KeloButton*> out;
    if (!buttons_) return out;
    for (QWidget* w : buttons_->children()) out.append(static_cast<KeloButton*>(w));
    return out;
}

void ReserveDeskOperator::rebuild() {
    if (!buttons_) {
        // The stretch stays first, the buttons go after it at the right.
        row_->addStretch(1);
        buttons_ = new KeloKeyedChildren(row_, this, 1);
    }
    // The name serves as the child's key and its object name. The handler is connected once, when
    // the button is made, so a given name must always go with the same action and the same primary
    // flag.
    struct Action {
        QString name, text;
        bool primary;
        void (ReserveDeskOperator::*action)();
    };
    QList<Action> shown;
    if (rp_ && rp_->detail && rp_->orderId != 0) {
        const ReserveDeskOrderDetailRp& b = *rp_->detail;
        const auto& tr = t().reserve.operator_;
        // A waiting booking gets edit, cancel and one main action; an overdue one keeps the main
        // action alone; other statuses leave the bar empty. The main action is seating with a desk
        // id and check-in without one, under different names, so a change from table to area makes
        // a new button with the right handler.
        if (b.status == reserve_status::notArrived) {
            shown.append({u"reserveEdit"_s, tr.edit, false, &ReserveDeskOperator::edit});
            shown.append({u"reserveCancel"_s, tr.cancelReserve, false, &ReserveDeskOperator::cancelBooking});
        }
        if (b.status == reserve_status::notArrived || b.status == reserve_status::overdue) {
            if (b.deskId > 0) shown.append({u"reserveSeat"_s, tr.openDesk, true, &ReserveDeskOperator::seatAndServe});
            else shown.append({u"reserveCheckIn"_s, tr.arrived, true, &ReserveDeskOperator::checkIn});
        }
    }
    const auto specOf = [](const Action& a) {
        // 107 wide, wider where a text needs room on both sides ("Cancel Booking").
        const int width = std::max(kOperatorWidth, keloTextWidth(KeloTheme::font(16), a.text) + 2 * kOperatorPadding);
        KeloButtonSpec spec{.type = a.primary ? KeloButtonType::primary : KeloButtonType::outline, .text = a.text,
                            .size = {width, 44}, .fontSize = 16};
        if (!a.primary) {
            // An orange outline: label and border.
            spec.isOutlineLight = true;
            spec.textColor = kOrange;
        }
        return spec;
    };
    QStringList keys;
    for (const Action& a : shown) keys.append(a.name);
    // A button that stays keeps the press a finger holds on it while the
    // detail changes; only its text and width follow.
    buttons_->update(
        keys,
        [&](int i) -> QWidget* {
            auto* button = new KeloButton(specOf(shown[i]), this);
            button->setObjectName(shown[i].name);
            connect(button, &KeloTapArea::tapped, this, shown[i].action);
            return button;
        },
        [&](QWidget* w, int i) {
            auto* button = static_cast<KeloButton*>(w);
            // Comparing the text is enough, as colour and type are fixed by the name and the width
            // follows from the text.
            if (button->text() != shown[i].text) button->setSpec(specOf(shown[i]));
        });
}

void ReserveDeskOperator::edit() {
    const qint64 id = rp_ && rp_->detail ? rp_->detail->id : 0;
    openReserveBookingForm(this, u"edit"_s, id);
}

// Marks an area booking as arrived, with no table to open.
void ReserveDeskOperator::checkIn() {
    if (!rp_ || !rp_->detail) return;
    // The id is taken at the tap, so the booking the dialog asked about is the one finished even
    // if another is selected meanwhile.
    const qint64 id = rp_->detail->id;
    QPointer<ReserveDeskDetailRp> rp = rp_;
    showKeloAlert(this, {.height = 152,
                         .titleKey = {QStringLiteral("reserve.operator.arrivedTitle")},
                         .contentKey = {QStringLiteral("reserve.operator.arrivedConfirm")}})
        .then(this, [rp, id](DialogResult r) {
            // 1 is the confirming answer; any other leaves the booking alone. The 0 passed here
            // stands against the 1 that seatDesk passes once a table was opened.
            if (r == 1 && rp) (void)rp->deskOrderFinish(id, 0, true);
        });
}

void ReserveDeskOperator::cancelBooking() {
    if (!rp_ || !rp_->detail) return;
    const qint64 id = rp_->detail->id;
    const auto& tr = t().reserve.operator_;
    QPointer<ReserveDeskDetailRp> rp = rp_;
    showKeloAlert(this, {.content = tr.cancelReserveConfirm + u"\n\n"_s + tr.cancelReserveRefundNotice,
                         .height = 200,
                         .titleKey = {QStringLiteral("reserve.operator.cancelReserveTitle")}})
        .then(this, [rp, id](DialogResult r) {
            if (r == 1 && rp) (void)rp->deskOrderCancel(id);
        });
}

// Asks first, then hands over to seatDesk. The booking is copied so that the answer acts on what
// was shown when the button was tapped.
void ReserveDeskOperator::seatAndServe() {
    if (!rp_ || !rp_->detail || seating_) return;
    const ReserveDeskOrderDetailRp b = *rp_->detail;
    if (b.deskId <= 0) return;
    QPointer<ReserveDeskOperator> self(this);
    showKeloAlert(this, {.height = 152,
                         .titleKey = {QStringLiteral("reserve.operator.openDeskTitle")},
                         .contentKey = {QStringLiteral("reserve.operator.openDeskConfirm")}})
        .then(this, [self, b](DialogResult r) {
            if (r == 1 && self) self->seatDesk(b.id, b.deskId, b.seats, b.preOrderCartId);
        });
}

// Opens the booked table and starts serving. The tables are fetched afresh, the booked one is
// checked, opened, the booking is finished, the pre-order cart is taken over, and the desk detail
// and menu are shown. seating_ is released at a missing table, a busy table, a failed open, or
// when serving starts.
void ReserveDeskOperator::seatDesk(qint64 bookingId, qint64 deskId, qint64 seats, const QString& preOrderCartId) {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope || seating_) return;
    // One seating at a time: a second tap while it runs does nothing.
    seating_ = true;
    DeskPanelDeskLs* desks = scope->read(deskPanelDeskLsProvider);
    QPointer<ReserveDeskOperator> self(this);
    QPointer<ProviderScope> ref(scope);
    desks->fetch(true).then(this, [self, ref, bookingId, deskId, seats, preOrderCartId](const DeskRecords& list) {
        if (!self || !ref) return;
        AssistantDeskItem desk = AssistantDeskItem::none();
        desk.forbid = false;
        for (const DeskRecord& d : list)
            if (d && d->id == deskId) {
                // Copied, since the code below changes the state of its own desk item and carries
                // it through the later callbacks.
                desk = *d;
                break;
            }
        // The booked table is not among the store's tables (deleted): nothing
        // can open, so nothing is sent. An empty list is a failed load, which
        // the HTTP client has reported.
        if (desk.id <= 0) {
            self->seating_ = false;
            if (!list.isEmpty()) KeloNavigator::showToast(self, t().reserve.operator_.deskMissing);
            return;
        }
        // Only a table in state 0 may be opened. This also lets finishAndServe tell the outcome
        // from the state: a failed open leaves it at 0, a successful one has set it to 1.
        if (desk.state != 0) {
            self->seating_ = false;
            KeloNavigator::showToast(self, t().reserve.operator_.deskNotCleared);
            return;
        }
        auto finishAndServe = [self, ref, bookingId, preOrderCartId](AssistantDeskItem served) {
            if (!self || !ref) return;
            // Recorded as seated once the table opened (a failed open seats nothing).
            if (served.state > 0)
                if (ReserveDeskDetailRp* rp = self->rp_) (void)rp->deskOrderFinish(bookingId, 1, true);
            if (served.state <= 0) {
                self->seating_ = false;
                return;
            }
            ref->read(isReserveDeskOpenDataProvider)->set(1);
            CheckStandNotifier* sale = ref->read(checkStandNotifierRiver);
            // Runs after the bag check whatever its answer, as the bool is not read.
            auto serve = [self, ref, served](bool) {
                if (!self || !ref) return;
                self->seating_ = false;
                const DeskOpenFlowHooks hooks = DeskOpenFlowHooks::defaults(*ref);
                // The table is put in service before the detail and the menu are opened for it.
                if (hooks.setDeskInService) hooks.setDeskInService(served);
                if (hooks.openDeskDetail) {
                    // The continuation runs when the desk detail closes: it reloads the tables and
                    // registers the desk panel page with the updater again. The menu call below
                    // does not wait for it, so it follows directly after the detail is opened.
                    hooks.openDeskDetail(self, served.id).then(self.data(), [self, ref](const QVariant&) {
                        if (!self || !ref) return;
                        if (DeskPanelDeskLs* d = ref->peek(deskPanelDeskLsProvider)) (void)d->fetch();
                        if (DeskStatusUpdater* updater = ref->read(deskStatusUpdater))
                            updater->registerPage(self, u"/desk/panel"_s);
                    });
                }
                if (hooks.openMenu) hooks.openMenu(self, false);
            };
            if (!sale) return serve(true);
            // The previously selected member is cleared before the pre-order cart is brought into
            // the bag.
            sale->handleSelectedMemberInfoClear(false);
            sale->shoppingBagGoodsStatusCheck({.fromOdrStash = true, .preOrderCartId = preOrderCartId})
                .then(self.data(), serve);
        };
        // The change is marked as this terminal's own before the open request goes out, so the
        // mark is already there when the status changes.
        if (DeskStatusUpdater* updater = ref->read(deskStatusUpdater)) updater->selfStatusChangeMark(u"selfOpenDesk"_s, desk.id);
        DeskPanelDeskLs* d = ref->read(deskPanelDeskLsProvider);
        // Passing the booking's id ties the opened table to it. The state is set to 1 on the local
        // copy, without fetching the tables again, because finishAndServe decides by it.
        d->deskOpen(seats, desk.id, QString(), std::nullopt, bookingId).then(self.data(), [desk, finishAndServe](bool ok) mutable {
            if (ok) desk.state = 1;
            finishAndServe(desk);
        });
    });
}

}  // namespace kelo

#include "moc_reserve_desk_detail.cpp"
