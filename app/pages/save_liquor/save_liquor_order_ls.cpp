/*
 * Builds the page that lists stored-liquor orders: a search strip on top, a card list on the left,
 * the chosen order and its action bar on the right. The parts share the request, list and detail
 * notifiers of one page scope and redraw on their changed signals instead of calling each other. A
 * submitted search goes into the request; a tapped card asks the detail notifier to fetch, and its
 * change then moves the card mark, rebuilds the detail and shows or hides the bar. Buttons travel
 * up as signals, which the page turns into pushed pages or a drawer.
 */
#include "pages/save_liquor/save_liquor_order_ls.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order/widgets/detail/order_info_item.h"
#include "pages/save_liquor/save_liquor_log_drawer.h"
#include "pages/save_liquor/save_liquor_operations.h"
#include "pages/save_liquor/save_liquor_order_add.h"
#include "pages/save_liquor/state/save_liquor_state.h"
#include "pages/save_liquor/widgets/save_liquor_parts.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "widgets/business/global_menu.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_pull_refresh.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

const QString kLiquorOrderListRoute = u"save_liquor/order-list"_s;

// One order of the list: accent border and fill when selected.
class LiquorOrderCard : public KeloTapArea {
public:
    // Texts are laid out once and only the id and the selected flag are kept, so changed order
    // data needs a new card, while a changed selection needs just setSelected. The size follows
    // from the list: 360 wide less 12 of padding on both sides is 336, and 135 per row less the 8
    // gap above is 127.
    LiquorOrderCard(const SaveLiquorOrderListItem& item, bool selected, QWidget* parent = nullptr)
        : KeloTapArea(parent), selected_(selected), id_(item.id) {
        setObjectName(u"saveLiquorCard"_s);
        setFixedSize(336, 127);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 14, 16, 14);
        column->setSpacing(8);
        column->addWidget(saveLiquorText(item.orderNo, 16, 600, KeloColor::text, this));
        auto* time = new QHBoxLayout;
        time->setSpacing(6);
        time->addWidget(new KeloIconView(KeloIcon::clock, 14, KeloColor::secondaryText, this));
        time->addWidget(saveLiquorText(saveLiquorShortDateTime(item.createTime), 14, 400, KeloColor::secondaryText, this), 1);
        column->addLayout(time);
        // 304 is the card's 336 less the 16 margins left and right.
        auto* line = new KeloDottedLine(304, this);
        column->addWidget(line);
        auto* who = new QHBoxLayout;
        who->setSpacing(8);
        who->addWidget(new KeloImage({.thumb = QString(), .defaultImg = u"assets/images/common/default.usr.png"_s,
                                      .width = 20, .height = 20, .radius = 10, .exactSize = true},
                                     this));
        auto* name = new KeloElidedLabel(item.memberName + u"  "_s + item.memberMobile, KeloTheme::font(14), KeloColor::text, this);
        who->addWidget(name, 1);
        column->addLayout(who);
    }

    qint64 orderId() const { return id_; }
    void setSelected(bool selected) {
        // markSelected calls this for each built card on every detail change; the early return
        // limits repainting to the card that loses the mark and the one that gains it.
        if (selected == selected_) return;
        selected_ = selected;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(selected_ ? KeloColor::accent : KeloColor::fieldBorder, 1));
        p.setBrush(selected_ ? KeloColor::selectedFill : KeloColor::white);
        // A 1 px pen is centred on its path, so the half-pixel inset puts the border on whole
        // pixels and keeps it inside the widget instead of being cut at the edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }

private:
    bool selected_;
    qint64 id_;
};

// A plain filled strip in whatever colour it is given: page grey behind the list, white with a
// rule on top for the button bar.
class LiquorGreyBand : public QWidget {
public:
    explicit LiquorGreyBand(const QColor& color, bool topRule, QWidget* parent = nullptr)
        : QWidget(parent), color_(color), topRule_(topRule) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), color_);
        // Drawn after the fill, which would otherwise cover it.
        if (topRule_) p.fillRect(QRect(0, 0, width(), 1), KeloColor::fieldBorder);
    }

private:
    QColor color_;
    bool topRule_;
};

// Draws the one border that encloses the search icon, the text field and the clear button, so the
// three read as a single input.
class LiquorSearchFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(KeloColor::fieldBorder, 1));
        p.setBrush(KeloColor::white);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
};

// The field and the clear button arrive without a parent; the box takes both over, so they are
// deleted together with it.
QWidget* liquorSearchBox(KeloTextField* field, QWidget* clear, QWidget* parent) {
    auto* box = new LiquorSearchFrame(parent);
    box->setFixedSize(260, 38);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 0, 8, 0);
    row->setSpacing(6);
    row->addWidget(new KeloIconView(KeloIcon::search, 16, KeloColor::secondaryText, box));
    field->setParent(box);
    row->addWidget(field, 1);
    clear->setParent(box);
    row->addWidget(clear);
    return box;
}

}  // namespace

// Turns a timestamp into the short form of the current language. Two layouts are tried in turn,
// and a text that fits neither, the empty one included, is returned unchanged, so the card still
// shows what was received. "2024-03-05 09:07:00" passes on month 3, day 5, hour 9 and minute "07".
QString saveLiquorShortDateTime(const QString& createTime) {
    QDateTime at = QDateTime::fromString(createTime, Qt::ISODate);
    if (!at.isValid()) at = QDateTime::fromString(createTime, u"yyyy-MM-dd HH:mm:ss"_s);
    if (!at.isValid()) return createTime;
    // The minute goes in as text because it needs its leading zero; the other parts go in as plain
    // numbers.
    return t().saveLiquor.list.shortDateTime(at.date().month(), at.date().day(), at.time().hour(),
                                             QString::number(at.time().minute()).rightJustified(2, u'0'));
}

// ---- the filter

SaveLiquorOrderFilter::SaveLiquorOrderFilter(SaveLiquorOrderListReqRp* req, QWidget* parent)
    : QWidget(parent), req_(req) {
    setObjectName(u"SaveLiquorOrderFilter"_s);
    // A bare QWidget does not fill its background by itself; the white Window colour set below
    // takes effect through this flag.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    setPalette(pal);
    const auto& tr = t().saveLiquor.filter;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 12);
    column->setSpacing(12);
    column->addWidget(saveLiquorText(tr.title, 18, 600, KeloColor::text, this));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    orderNo_ = new KeloTextField({.decoration = {.hintText = tr.enterOrderNo},
                                  .textInputAction = KeloInputAction::search});
    orderNo_->setObjectName(u"saveLiquorOrderNo"_s);
    mobile_ = new KeloTextField({.decoration = {.hintText = tr.enterMobile},
                                 .keyboardType = KeloInputType::phone,
                                 .textInputAction = KeloInputAction::search});
    mobile_->setObjectName(u"saveLiquorMobile"_s);
    auto* clearOrderNo = new KeloGlyphButton(KeloIcon::closeCircle, 16, KeloColor::placeholder);
    auto* clearMobile = new KeloGlyphButton(KeloIcon::closeCircle, 16, KeloColor::placeholder);
    clearOrderNo->setFixedSize(30, 30);
    clearMobile->setFixedSize(30, 30);
    clearOrderNo_ = clearOrderNo;
    clearMobile_ = clearMobile;
    row->addWidget(liquorSearchBox(orderNo_, clearOrderNo, this));
    row->addWidget(liquorSearchBox(mobile_, clearMobile, this));
    row->addStretch(1);
    column->addLayout(row);
    // Typing alone changes nothing in the request: it is written on submit or on a tap of a clear
    // button. Each box writes its own key, so text typed but not submitted in the other box stays
    // out of the search.
    connect(orderNo_, &KeloTextField::submitted, this, [this] { submit(u"orderNo"_s); });
    connect(mobile_, &KeloTextField::submitted, this, [this] { submit(u"memberInfo"_s); });
    connect(clearOrderNo, &KeloTapArea::tapped, this, [this] { clearBox(u"orderNo"_s); });
    connect(clearMobile, &KeloTapArea::tapped, this, [this] { clearBox(u"memberInfo"_s); });
    if (req_) connect(req_, &Notifier::changed, this, &SaveLiquorOrderFilter::refreshClears);
    // Sets the clear buttons for a request that already holds a filter, before its first change
    // signal. Without a request this does nothing.
    refreshClears();
}

// Any key other than "orderNo" reads the mobile box, so callers must pass "orderNo" or
// "memberInfo". Surrounding blanks are dropped for the request, so " A12 " searches for "A12"
// while the box keeps the text as typed.
void SaveLiquorOrderFilter::submit(const QString& key) {
    if (!req_) return;
    req_->set(key, (key == u"orderNo" ? orderNo_ : mobile_)->text().trimmed());
}

// Empties both the visible text and the stored filter. Doing just the first would leave the list
// filtered by a value no longer on screen; the box is emptied even when there is no request.
void SaveLiquorOrderFilter::clearBox(const QString& key) {
    (key == u"orderNo" ? orderNo_ : mobile_)->controller()->clear();
    if (req_) req_->set(key, QString());
}

// Visibility follows the request, not the typed text: a clear button appears once a non-empty
// value has been submitted and goes when that value is removed.
void SaveLiquorOrderFilter::refreshClears() {
    if (!req_) return;
    clearOrderNo_->setVisible(!req_->state().orderNo.isEmpty());
    clearMobile_->setVisible(!req_->state().memberInfo.isEmpty());
}

// ---- the list column

SaveLiquorOrderList::SaveLiquorOrderList(SaveLiquorOrderListRp* list, SaveLiquorDetailRp* detail, bool canSave,
                                         QWidget* parent)
    : QWidget(parent), list_(list), detail_(detail) {
    // The column holds the list and an empty notice in the same body, of which rebuild shows one.
    // The list and detail notifiers may be null, so each use checks for them.
    setObjectName(u"SaveLiquorOrderList"_s);
    setFixedWidth(360);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* body = new LiquorGreyBand(KeloColor::pageGrey, false, this);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    listview_ = new KeloListview(
        {.padding = QMargins(12, 0, 12, 0),
         .itemBuilder = [this](int index) -> QWidget* {
             // The builder has to hand back a widget, so a blank one stands in the row when there
             // is no list.
             if (!list_) return new QWidget;
             const auto& rows = list_->state();
             // The index one past the last order is the footer row that rebuild adds: with 20
             // orders, 0 to 19 are cards and 20 is the footer. Its text depends on whether more
             // pages remain.
             if (index >= rows.size()) {
                 auto* end = new QWidget;
                 end->setFixedHeight(80);
                 auto* l = new QVBoxLayout(end);
                 l->setContentsMargins(0, 10, 0, 50);
                 QLabel* text = saveLiquorText(list_->hasMore() ? t().saveLiquor.list.loadingMore : t().saveLiquor.list.noMore,
                                               14, 400, KeloColor::secondaryText, end);
                 text->setAlignment(Qt::AlignCenter);
                 l->addWidget(text);
                 return end;
             }
             const SaveLiquorOrderListItem item = rows.at(index);
             auto* wrap = new QWidget;
             // 8 of top margin plus the card's 127; it must stay equal to itemExtent below, or the
             // cards no longer fit the row height given to the list.
             wrap->setFixedHeight(135);
             auto* l = new QVBoxLayout(wrap);
             l->setContentsMargins(0, 8, 0, 0);
             // The mark is read when the card is built, which covers cards created after the last
             // selection change; cards that already exist are updated by markSelected.
             auto* card = new LiquorOrderCard(item, detail_ && detail_->selectedId() == item.id, wrap);
             // The handler captures the id by value, so it does not depend on the row list, which
             // may be replaced by a reload. The tap does not mark the card itself; the mark
             // follows when the detail notifier reports its change.
             connect(card, &KeloTapArea::tapped, this, [this, id = item.id] {
                 if (detail_) detail_->fetch(id);
             });
             l->addWidget(card);
             return wrap;
         },
         .loadMoreThreshold = 120,
         .itemExtent = 135},
        body);
    listview_->setObjectName(u"saveLiquorListview"_s);
    // Pulling the list down loads page 1 of the filter again.
    refresher_ = new KeloPullRefresh(listview_, [this]() -> Future<bool> {
        // Hands the reload's future to the refresher; without a list it gets an already finished
        // false.
        return list_ ? list_->reFetch() : Future<bool>::ready(false);
    });
    bodyColumn->addWidget(listview_);
    empty_ = new KeloNoData({.text = t().saveLiquor.list.empty, .image = u"assets/images/order/empty.order.png"_s,
                             .imageSize = {90, 100}},
                            body);
    bodyColumn->addWidget(empty_, 1, Qt::AlignCenter);
    column->addWidget(body, 1);
    // Without the save permission neither the bar nor the button is created, so add_ is not set
    // here and the list takes the full height. The sizes add up: 12 + 44 + 12 is 68 high, 13 + 334
    // + 13 is 360 wide.
    if (canSave) {
        auto* bar = new LiquorGreyBand(KeloColor::white, true, this);
        bar->setFixedHeight(68);
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(13, 12, 13, 12);
        add_ = new KeloButton({.type = KeloButtonType::primary, .text = t().saveLiquor.list.addOrder, .size = {334, 44}}, bar);
        add_->setObjectName(u"saveLiquorAdd"_s);
        row->addWidget(add_);
        column->addWidget(bar);
        connect(add_, &KeloTapArea::tapped, this, &SaveLiquorOrderList::addTapped);
    }
    // Nearing the end of the list asks for more through fetch, while pulling down and opening the
    // page go through reFetch, which starts over.
    connect(listview_, &KeloListview::loadMore, this, [this] {
        if (list_) list_->fetch();
    });
    if (list_) {
        // Connected before the first reFetch below, so that no change it reports can be missed.
        connect(list_, &Notifier::changed, this, &SaveLiquorOrderList::rebuild);
        connect(list_, &SaveLiquorOrderListRp::scrollToTop, this, [this] {
            if (QScrollBar* bar = listview_->verticalScrollBar()) bar->setValue(0);
        });
    }
    if (detail_) connect(detail_, &Notifier::changed, this, &SaveLiquorOrderList::markSelected);
    rebuild();
    // The rebuild above first shows whatever the notifier already holds; this then loads the list
    // afresh each time the column is created.
    if (list_) list_->reFetch();
}

// The order shown changed: the cards on screen follow it in place, so a
// finger already on the list keeps its drag (no card is built anew under it).
void SaveLiquorOrderList::markSelected() {
    // Without a detail notifier the selected id is 0, and a card whose order has another id loses
    // its mark.
    const qint64 selected = detail_ ? detail_->selectedId() : 0;
    listview_->forEachBuiltItem([selected](int, QWidget* item) {
        // LiquorOrderCard has no Q_OBJECT, so findChildren cannot search for it by type; the
        // search goes through its base class and the cast picks out the cards.
        for (KeloTapArea* tap : item->findChildren<KeloTapArea*>())
            if (auto* card = dynamic_cast<LiquorOrderCard*>(tap)) card->setSelected(card->orderId() == selected);
    });
}

// Runs on each change of the list notifier. No orders give 0 items and the empty notice; 20 orders
// give 21 items, the last being the footer that the item builder makes for the index past the end.
void SaveLiquorOrderList::rebuild() {
    const int rows = list_ ? int(list_->state().size()) : 0;
    listview_->setVisible(rows > 0);
    empty_->setVisible(rows == 0);
    listview_->setItemCount(rows == 0 ? 0 : rows + 1);
    // The count alone does not tell that the content changed, since a reload may replace 20 orders
    // with 20 others.
    listview_->reset();
}

// ---- the detail

SaveLiquorOrderDetail::SaveLiquorOrderDetail(SaveLiquorDetailRp* detail, QWidget* parent)
    : QWidget(parent), detail_(detail) {
    // The rebuild at the end shows a detail that is already loaded; later ones arrive through the
    // changed signal.
    setObjectName(u"SaveLiquorOrderDetail"_s);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    content_ = new KeloKeyedChildren(column_, this);
    if (detail_) connect(detail_, &Notifier::changed, this, &SaveLiquorOrderDetail::rebuild);
    rebuild();
}

// Makes at most one child, keyed by its content. No detail gives no key and an empty area, id 0
// gives the "none" key for the empty notice, and a real order uses its whole JSON text. The key
// therefore changes when any serialized field of the order does, not just when another order is
// chosen.
void SaveLiquorOrderDetail::rebuild() {
    QStringList keys;
    if (detail_ && detail_->detail()) {
        // The translated title is part of the key, so a language change that alters it also
        // changes the key and the labels can be built anew.
        const QString language = t().saveLiquor.detail.title;
        const QString shown = detail_->id() == 0 ? u"none"_s : QString::fromUtf8(json::toText(*detail_->detail()));
        keys << shown + u'|' + language;
    }
    content_->update(keys, [this](int) { return makeContent(); });
    // Only the empty notice is centred; a real order keeps the full area. Testing the child first
    // also protects detail_, since a child exists only if rebuild found a detail.
    if (QWidget* none = content_->at(0); none && detail_->id() == 0) column_->setAlignment(none, Qt::AlignCenter);
}

// Reads detail_ and its detail without checks, so it may run only from rebuild, which adds a key,
// and thereby asks for content, once both are present.
QWidget* SaveLiquorOrderDetail::makeContent() {
    const auto& tr = t().saveLiquor;
    if (detail_->id() == 0)
        return new KeloNoData({.text = t().widgets.noData, .image = u"assets/images/order/empty.order_detail.png"_s,
                               .imageSize = {130, 130}});
    const SaveLiquorOrderDetailResp& d = *detail_->detail();
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(12);
    auto* head = new QHBoxLayout;
    head->addWidget(saveLiquorText(tr.detail.title, 16, 600, KeloColor::text, inner));
    head->addStretch(1);
    // The tap is passed on as a signal because the log drawer belongs to the page's scaffold,
    // which this widget does not know.
    auto* logs = new ChildPageInlet(tr.detail.operationLog, [this] { emit logsTapped(); }, ChildPageInlet::linkColor, inner);
    logs->setObjectName(u"saveLiquorLogs"_s);
    logs_ = logs;
    head->addWidget(logs);
    column->addLayout(head);
    // Used for cabinet, related order, table and remark, where an empty value shows as "-"; the
    // other facts are shown as they come.
    const auto orDash = [](const QString& s) { return s.isEmpty() ? u"-"_s : s; };
    auto* facts = new QHBoxLayout;
    facts->setSpacing(24);
    auto* left = new QVBoxLayout;
    left->setSpacing(10);
    auto* right = new QVBoxLayout;
    right->setSpacing(10);
    const int lw = 84;
    left->addWidget(new OrderInfoItem({.label = tr.shared.orderNo, .labelWidth = lw, .value = d.orderNo}, inner));
    left->addWidget(new OrderInfoItem(
        {.label = tr.shared.customerInfo, .labelWidth = lw, .value = d.memberName + u' ' + d.memberMobile}, inner));
    left->addWidget(new OrderInfoItem({.label = tr.shared.cabinet, .labelWidth = lw, .value = orDash(d.cabinetName)}, inner));
    left->addWidget(
        new OrderInfoItem({.label = tr.detail.relatedOrderNo, .labelWidth = lw, .value = orDash(d.relatedOrderNo)}, inner));
    right->addWidget(new OrderInfoItem({.label = tr.shared.saveTime, .labelWidth = lw, .value = d.createTime}, inner));
    right->addWidget(new OrderInfoItem({.label = tr.detail.consumeDesk, .labelWidth = lw, .value = orDash(d.deskName)}, inner));
    right->addWidget(new OrderInfoItem(
        {.label = tr.detail.remarkContent, .labelWidth = lw, .value = orDash(d.remark), .maxLines = 999}, inner));
    left->addStretch(1);
    right->addStretch(1);
    facts->addLayout(left, 1);
    facts->addLayout(right, 1);
    column->addLayout(facts);
    // Created with a length of 1, then freed: the open maximum width and the expanding policy let
    // the layout stretch the line across the column, whatever its width.
    auto* line = new KeloDottedLine(1, inner);
    line->setMinimumWidth(0);
    line->setMaximumWidth(QWIDGETSIZE_MAX);
    line->setFixedHeight(1);
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(line);
    column->addWidget(saveLiquorText(tr.detail.goodsSection, 16, 600, KeloColor::text, inner));
    if (d.orderGoods.isEmpty()) {
        column->addWidget(new KeloNoData({.text = t().widgets.noData, .image = u"assets/images/order/empty.order_detail.png"_s,
                                          .imageSize = {130, 130}},
                                         inner),
                          0, Qt::AlignHCenter);
    } else {
        column->addWidget(saveLiquorDetailGoodsTable(d.orderGoods, inner));
    }
    column->addStretch(1);
    return saveLiquorScroll(inner, this);
}

// The cells take their content from a copy of the goods, looked up by row index, not from the
// model's values. The model's rows must therefore keep the order of the goods.
QWidget* saveLiquorDetailGoodsTable(const QList<SaveLiquorOrderGoods>& goods, QWidget* parent) {
    const auto& tr = t().saveLiquor.detail.goodsColumns;
    auto* model = new KeloTableModel;
    QList<QVariantMap> rows;
    for (qsizetype i = 0; i < goods.size(); ++i) {
        const SaveLiquorOrderGoods& g = goods[i];
        // The position serves as row key because it stays unique even when two lines hold the same
        // goods.
        rows.append({{u"key"_s, qlonglong(i)}, {u"num"_s, qlonglong(g.num)}, {u"surplusNum"_s, qlonglong(g.surplusNum)}});
    }
    model->setRows(rows);
    // Captures the list by value, since cells may be built after this function has returned and a
    // reference could dangle by then. value() yields a default line for an index out of range
    // instead of asserting.
    const auto at = [goods](const KeloTableRow& row) { return goods.value(row.index()); };
    const QFont head = KeloTheme::font(14, 600);
    QList<KeloTableColumn> columns = {
        {.key = u"goodsName"_s, .width = 220, .title = tr.goodsName,
         .cellBuilder = [at](const KeloTableRow& r, int) { return saveLiquorGoodsCell(at(r).goodsImage, at(r).goodsName); }},
        {.key = u"optionName"_s, .width = 120, .title = tr.spec,
         .cellBuilder = [at](const KeloTableRow& r, int) {
             const SaveLiquorOrderGoods g = at(r);
             // An option id below 1 means the goods have no option, so the name is ignored and "-"
             // shown.
             return saveLiquorTextCell(g.optionId < 1 ? u"-"_s : g.optionName);
         }},
        {.key = u"num"_s, .width = 80, .title = tr.savedQty,
         .cellBuilder = [at](const KeloTableRow& r, int) { return saveLiquorTextCell(QString::number(at(r).num)); }},
        {.key = u"surplusNum"_s, .width = 80, .title = tr.remainingQty,
         .cellBuilder = [at](const KeloTableRow& r, int) { return saveLiquorTextCell(QString::number(at(r).surplusNum)); }},
        {.key = u"expireDate"_s, .width = 105, .title = tr.expireTime,
         .cellBuilder = [at](const KeloTableRow& r, int) { return saveLiquorTextCell(saveLiquorDateText(at(r).expireDate)); }},
        {.key = u"canSell"_s, .width = 91, .title = tr.saleable, .align = u"end"_s,
         .cellBuilder = [at](const KeloTableRow& r, int) -> QWidget* {
             auto* cell = new QWidget;
             auto* row = new QHBoxLayout(cell);
             row->setContentsMargins(12, 0, 12, 0);
             row->addStretch(1);
             auto* sw = new KeloSwitch({.value = at(r).canSell == 1}, cell);
             // The switch is there for display: mouse events pass through it, so a click cannot
             // flip it. It is on for a canSell of exactly 1.
             sw->setAttribute(Qt::WA_TransparentForMouseEvents);
             row->addWidget(sw);
             return cell;
         }},
    };
    for (KeloTableColumn& c : columns) c.titleFont = head;
    // The columns add up to 220 + 120 + 80 + 80 + 105 + 91 = 696, more than the width of 616,
    // hence the sideways scroll with the goods name frozen. For 3 goods the height is 38 + 3 * 70
    // = 248.
    auto* table = new KeloTable({.columns = columns, .data = model, .rowKey = u"key"_s, .headerHeight = 38,
                                 .headerColor = KeloColor::gridHeader, .headerTextColor = KeloColor::text,
                                 .rowHeight = 70, .cellPadding = 0, .horizontalScroll = true, .height = 38 + 70.0 * goods.size(),
                                 .width = 616, .hideRowDivider = false, .frozenColumns = 1},
                                parent);
    // The model was created without an owner; giving it to the table makes it live exactly as long
    // as its table does.
    model->setParent(table);
    table->setObjectName(u"saveLiquorDetailGoods"_s);
    table->setFixedHeight(int((goods.size() + 2) * 70));
    return table;
}

// ---- the operations bar

SaveLiquorOrderOperator::SaveLiquorOrderOperator(SaveLiquorDetailRp* detail, bool canTakeOut, QWidget* parent)
    : QWidget(parent), detail_(detail) {
    setObjectName(u"SaveLiquorOrderOperator"_s);
    setFixedHeight(64);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 1, 20, 0);
    row->setSpacing(10);
    row->addStretch(1);
    const auto& tr = t().saveLiquor.operator_;
    postpone_ = new KeloButton({.text = tr.postpone, .size = {134, 44}}, this);
    postpone_->setObjectName(u"saveLiquorPostpone"_s);
    row->addWidget(postpone_);
    connect(postpone_, &KeloTapArea::tapped, this, &SaveLiquorOrderOperator::postponeTapped);
    // Without the permission the take-out button is not created and takeout_ is not set here; the
    // postpone button does not depend on this flag.
    if (canTakeOut) {
        takeout_ = new KeloButton({.type = KeloButtonType::primary, .text = tr.takeout, .size = {134, 44}}, this);
        takeout_->setObjectName(u"saveLiquorTakeout"_s);
        row->addWidget(takeout_);
        connect(takeout_, &KeloTapArea::tapped, this, &SaveLiquorOrderOperator::takeoutTapped);
    }
    setAutoFillBackground(true);
    if (detail_) connect(detail_, &Notifier::changed, this, &SaveLiquorOrderOperator::rebuild);
    rebuild();
}

// The bar appears when at least one line has stock left: remaining amounts of 0, 0 and 2 show it,
// while all zeros, an order without goods, id 0 or no detail hide it.
void SaveLiquorOrderOperator::rebuild() {
    bool any = false;
    if (detail_ && detail_->detail() && detail_->id() != 0)
        for (const SaveLiquorOrderGoods& g : detail_->detail()->orderGoods) any = any || g.surplusNum > 0;
    setVisible(any);
}

// ---- the page

SaveLiquorOrderLs::SaveLiquorOrderLs(QWidget* parent) : QWidget(parent) {
    setObjectName(u"SaveLiquorOrderLs"_s);
    ProviderScope* outer = ProviderScope::of(parent);
    // Made before any child, because the children are handed the notifiers read from it. The pages
    // and the drawer opened later get the same scope or its notifiers.
    scope_ = saveLiquorPageScope(outer, this);
    const AccountPermRp* perms = scope_->read(accountPermRpProvider);
    // Missing permission data counts as no permission. Both flags are worked out once here, so a
    // later change of rights does not add or remove buttons on an open page.
    const bool canSave = perms && perms->has(u"CheckstandSaveLiquor.save"_s);
    const bool canGet = perms && perms->has(u"CheckstandSaveLiquor.get"_s);
    // The list, the detail and the bar all receive this one notifier; that is what keeps the card
    // mark, the order shown and the buttons on the same order.
    auto* detailRp = scope_->read(saveLiquorDetailRpProvider);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    filter_ = new SaveLiquorOrderFilter(scope_->read(saveLiquorOrderListReqRpProvider), body);
    column->addWidget(filter_);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    list_ = new SaveLiquorOrderList(scope_->read(saveLiquorOrderListRpProvider), detailRp, canSave, body);
    row->addWidget(list_);
    auto* right = new QWidget(body);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(0);
    detail_ = new SaveLiquorOrderDetail(detailRp, right);
    rightColumn->addWidget(detail_, 1);
    operator_ = new SaveLiquorOrderOperator(detailRp, canGet, right);
    rightColumn->addWidget(operator_);
    row->addWidget(right, 1);
    column->addLayout(row, 1);

    scaffold_ = new KeloScaffold(body, this);
    scaffold_->setBackgroundColor(KeloColor::white);
    scaffold_->setAppBar(new WindowsTitleBarContainer(kLiquorOrderListRoute));
    scaffold_->setDrawer(new GlobalMenu);
    auto* outerLayout = new QVBoxLayout(this);
    outerLayout->setContentsMargins(0, 0, 0, 0);
    outerLayout->addWidget(scaffold_);

    connect(list_, &SaveLiquorOrderList::addTapped, this, &SaveLiquorOrderLs::openDeposit);
    connect(detail_, &SaveLiquorOrderDetail::logsTapped, this, &SaveLiquorOrderLs::openLogs);
    connect(operator_, &SaveLiquorOrderOperator::postponeTapped, this, &SaveLiquorOrderLs::openPostpone);
    connect(operator_, &SaveLiquorOrderOperator::takeoutTapped, this, &SaveLiquorOrderLs::openTakeout);
}

// The pushed page works on this page's scope, so what it changes in the shared notifiers shows up
// here too.
void SaveLiquorOrderLs::openDeposit() { saveLiquorPushPage(this, new SaveLiquorOrderAdd(scope_), u"save_liquor/order-add"_s); }

void SaveLiquorOrderLs::openTakeout() {
    // Every take-out starts without a table.
    scope_->read(saveLiquorOrderSaveReqProvider)->setDesk(0, QString());
    // Created after the table has been reset: the page shares this scope's save request, so a
    // table picked earlier would otherwise still be set in it.
    saveLiquorPushPage(this, new SaveLiquorOrderTakeout(scope_), u"save_liquor/order-takeout"_s);
}

void SaveLiquorOrderLs::openPostpone() {
    saveLiquorPushPage(this, new SaveLiquorOrderPostpone(scope_), u"save_liquor/order-postpone"_s);
}

void SaveLiquorOrderLs::openLogs() {
    // A new drawer is built for each opening and bound to the shared detail notifier; it has to be
    // set before the scaffold is told to open it.
    scaffold_->setEndDrawer(new SaveLiquorOperateLogDrawer(scope_->read(saveLiquorDetailRpProvider)));
    scaffold_->openEndDrawer();
}

}  // namespace kelo

#include "moc_save_liquor_order_ls.cpp"
