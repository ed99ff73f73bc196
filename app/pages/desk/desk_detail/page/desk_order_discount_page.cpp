/*
 * Lets the cashier put discounts on a table's order: the order's rows, fees and totals stand on
 * the left, the tiles of item and whole-order discounts on the right. The first show starts the
 * load, and its answer builds the two columns through refresh(). After that, a change of the
 * rendered goods, the cart or the chosen fees queues one more refresh(), which updates rows and
 * totals in place and calls editRow() to choose the line the item tiles act on. A tapped item tile
 * goes through itemTap() or customItem() to applyItem(), which changes the cart and not the
 * widgets. selectorState_ ties the two halves together: the open tab, the edited line and its
 * discounts, and the lock against double taps. confirm() sends the result and closes the page only
 * on success.
 */
#include "pages/desk/desk_detail/page/desk_order_discount_page.h"

#include "i18n/translations.h"
#include "i18n/locale_settings.h"
#include "pages/checkstand/components/cs_order_goods.h"
#include "pages/checkstand/local/goods_options.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/menu/components/bag/order_cash_discount_name.h"
#include "pages/checkstand/menu/components/discount/cash_discount_dialogs.h"
#include "pages/checkstand/menu/components/discount/cash_discount_rules.h"
#include "pages/checkstand/menu/components/discount/cash_discount_slider.h"
#include "pages/customer/member_info/member_info_card.h"
#include "pages/customer/member_lookup/member_drawer.h"
#include "pages/desk/desk_console/state/desk_status_updater.h"
#include "pages/desk/desk_detail/desk_detail_hooks.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/desk_in_service.h"
#include "pages/desk/desk_detail/desk_order_cart_ls_repo.h"
#include "pages/desk/desk_detail/desk_order_goods_ls_for_render.h"
#include "pages/desk/desk_detail/page/desk_detail_actions.h"
#include "pages/desk/desk_detail/widgets/desk_dining_num_editor.h"
#include "pages/desk/service_fee/desk_service_fee_info_rp.h"
#include "pages/desk/service_fee/selected_desk_service_fee_rp.h"
#include "pages/desk/widgets/desk_service_fee_btn.h"
#include "pages/desk/widgets/desk_service_fee_in_shopping_bag.h"
#include "pages/desk/texts/desk_i18n.h"
#include "pages/settlement/page/discount/single_cashier_discount_config.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_tabs.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

constexpr int kColumnWidth = 360;
constexpr int kTileHeight = 50;
// Rows with this goods id are passed over when refresh() looks for the line to edit.
constexpr qint64 kOpenItemGoods = -100;
// Lines of this goods type get no custom item discount: updateSelector() leaves the tile out and
// customItem() refuses.
constexpr qint64 kWeighedGoods = 2;
// One constant serves the route push, the status updater, the member drawer and the member card,
// so that all of them name the same page.
const QString kRoute = u"/desk/order-discount"_s;
const QString kEmptyPicture = u"assets/images/order/empty.order_detail.png"_s;

// updateSelector() finds the KeloNoData inside this box again to compare its text, so it has to
// stay a child of the box.
QWidget* emptyView(const QString& text, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 100, 0, 0);
    auto* none = new KeloNoData({.text = text, .image = kEmptyPicture}, box);
    none->setObjectName(u"deskDiscountEmpty"_s);
    column->addWidget(none, 0, Qt::AlignHCenter | Qt::AlignTop);
    column->addStretch(1);
    return box;
}

}  // namespace

// Solves n tiles with gaps of 8 for the width left of the screen. A screen of 1280 leaves 1280 -
// 360 - 24 = 896; (896 + 8) / 159 is about 5.7, so n is 6, and 904 / 6 - 8 gives about 142.7.
double deskDiscountTileWidth(int screenWidth) {
    const double a = screenWidth - kColumnWidth - 24;
    // At least one tile: on a very narrow screen the quotient rounds to 0, and the next line would
    // divide by it.
    const double n = std::max(1.0, std::round((a + 8) / (8 + 151)));
    return (a + 8) / n - 8;
}

// Only a named container. Its title, tabs and tiles are made by
// DeskOrderDiscount::buildSelector(), which also keeps the pointers to them.
DeskOrderDiscountSelector::DeskOrderDiscountSelector(QWidget* parent) : QWidget(parent) {
    setObjectName(u"deskDiscountSelector"_s);
}

// Shows the loading view and nothing else. The load waits for the first show, because the scope is
// looked up from the widget's place in the tree.
DeskOrderDiscount::DeskOrderDiscount(QWidget* parent) : QWidget(parent) {
    setObjectName(u"deskOrderDiscountPage"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    loadingView_ = new KeloPageLoading({.text = t().desk.discount.loading}, this);
    loadingView_->setObjectName(u"deskDiscountLoading"_s);
    column->addWidget(loadingView_);
}

void DeskOrderDiscount::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget can be shown many times; the flag keeps the load and the connections to one run.
    if (!state_.started) start();
}

void DeskOrderDiscount::start() {
    state_.started = true;
    scope_ = ProviderScope::of(this);
    if (!scope_) scope_ = ProviderScope::root();
    if (!scope_) return;
    if (DeskStatusUpdater* updater = scope_->read(deskStatusUpdater)) updater->registerPage(this, kRoute);
    QPointer<DeskOrderDiscount> self(this);
    // A failed first load still ends the loading view.
    scope_->read(deskOrderCartLsRepoProvider)->fetch(true).then(this, [self](const CartListModel&) {
        if (!self) return;
        // Cleared before refresh() so that later changes pass the check in `changed` below.
        self->state_.loading = false;
        self->refresh();
    });
    // Both holders change with every re-pricing: one update for the two.
    auto changed = [this] {
        // Changes during the first load are dropped, since its answer refreshes anyway. Afterwards
        // the first change queues a refresh and those that follow it in the same turn are
        // absorbed: goods and cart both changing gives one redraw, not two.
        if (state_.loading || state_.refreshQueued) return;
        state_.refreshQueued = true;
        QMetaObject::invokeMethod(this, [this] {
            // Reset before refresh(), so a change raised while it runs can queue another one and
            // is not lost.
            state_.refreshQueued = false;
            refresh();
        }, Qt::QueuedConnection);
    };
    connect(scope_->read(deskOrderGoodsLsForRenderProvider), &Notifier::changed, this, changed);
    connect(scope_->read(deskOrderCartLsRepoProvider), &Notifier::changed, this, changed);
    // The fee rows of refreshRows() come from this holder, so a change in the chosen fees has to
    // redraw the page as well.
    connect(scope_->read(selectedDeskServiceFeeRpProvider), &Notifier::changed, this, changed);
}

// Runs once, from the first refresh(), and replaces the loading view with the two columns. It
// leaves the labels and lists empty; the same refresh() fills them right after.
void DeskOrderDiscount::build() {
    if (loadingView_) {
        delete loadingView_;
        loadingView_ = nullptr;
    }
    auto* content = new QWidget(this);
    // A set content_ is what tells refresh() that the page has been built.
    content_ = content;
    content->setObjectName(u"deskDiscountContent"_s);
    content->setAttribute(Qt::WA_StyledBackground, true);
    content->setStyleSheet(u"#deskDiscountContent { background: white; }"_s);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(leftColumn());
    auto* selector = new DeskOrderDiscountSelector(content);
    selector_ = selector;
    // The selector takes all the width that the fixed left column leaves.
    row->addWidget(selector, 1);
    // The member drawer opens from the left, over the order's column.
    auto* scaffold = new KeloScaffold(nullptr, this);
    scaffold->setObjectName(u"deskDiscountScaffold"_s);
    scaffold->setDrawer(new MemberDrawer(kRoute));
    scaffold->setBody(content);
    layout()->addWidget(scaffold);
}

// Brings the whole page to the state of its holders. The order counts: build() must come first
// because the row and total updates write to widgets it makes, and the edited line must be settled
// before updateSelector() decides which tiles to show. The closing editRow() answers later and
// updates the tiles again.
void DeskOrderDiscount::refresh() {
    if (!scope_) return;
    if (DeskStatusUpdater* updater = scope_->read(deskStatusUpdater)) updater->registerPage(this, kRoute);
    // The frame, the Confirm bar above all, stays: a change landing with a
    // tap must not take the tapped control away.
    if (!content_) build();
    refreshRows();
    refreshTotals();
    // After every change the first row that may take an item discount is the edited one.
    const QList<GoodsCartStruct>& rows = scope_->read(deskOrderGoodsLsForRenderProvider)->goodsLs();
    // Stays -1 when no row qualifies. With a voucher row, then a row with goods id -100, then a
    // plain one, the result is 2.
    qint64 first = -1;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (!rows[i].tiktokCouponInfo && !rows[i].meituanCouponInfo && rows[i].goodsId != kOpenItemGoods) {
            first = i;
            break;
        }
    // While it is still the line the tiles were made for, they stay (and a
    // press on one) until its discounts are read again; else none shows.
    const bool sameLine = selectorState_.edited >= 0 && selectorState_.edited == first && rows[first].md5 == selectorState_.editedLine.md5 &&
                          rows[first].uuid == selectorState_.editedLine.uuid;
    // With no edited line the single tab has no tiles, so a tap cannot put the old line's discount
    // on another row while the new one is being read.
    if (!sameLine) selectorState_.edited = -1;
    updateSelector();
    // No loading overlay here: this selection follows a refresh and not a tap.
    if (first >= 0) editRow(first, false);
}

// Builds the column once and keeps pointers to the parts that change: the row list, the line with
// the whole-order chip, and the total labels. refreshRows() and refreshTotals() write to those
// later, so the column itself is never rebuilt.
QWidget* DeskOrderDiscount::leftColumn() {
    ProviderScope& scope = *scope_;
    const auto& tx = t().desk.discount;
    auto* left = new QWidget;
    left->setObjectName(u"deskDiscountGoods"_s);
    left->setFixedWidth(kColumnWidth);
    left->setAttribute(Qt::WA_StyledBackground, true);
    left->setStyleSheet(u"#deskDiscountGoods { background: white; border-right: 1px solid #E7E7E7; }"_s);
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The table's header: back without saving, the table's name, the party size.
    auto* header = new QWidget(left);
    header->setFixedHeight(56);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 0, 12, 0);
    auto* back = new KeloTapArea(header);
    back->setObjectName(u"deskDiscountBack"_s);
    back->setMinimumSize(48, 48);
    auto* backRow = new QHBoxLayout(back);
    backRow->setContentsMargins(0, 0, 0, 0);
    auto* chevron = new QLabel(KeloIcon::chevronLeft.text(), back);
    chevron->setFont(keloIconFont(20));
    backRow->addWidget(chevron);
    connect(back, &KeloTapArea::tapped, this, [this] { KeloNavigator::pop(this); });
    headerRow->addWidget(back);
    // Read once, while the column is built; refresh() does not set the name again.
    const AssistantDeskItem desk = scope.read(deskInServiceProvider)->state();
    auto* name = keloLabel(deskDetailFullNameText(t(), desk.name, desk.title, desk.floorName),
                           16, 600, KeloColor::text, header);
    name->setObjectName(u"deskDiscountDeskName"_s);
    headerRow->addWidget(name, 1);
    headerRow->addWidget(new DeskDiningNumEditor(DeskDiningNumEditor::kDefaultSize, {}, header));
    column->addWidget(header);

    // The sale's member, followed by the card itself; a tap opens the drawer.
    QPointer<QWidget> leftRef(left);
    auto* card = new MemberInfoCard({.width = kColumnWidth,
                                     .radius = 0,
                                     .from = MemberDrawerFrom::left,
                                     .openDrawer =
                                         [leftRef](MemberDrawerFrom) {
                                             // The scaffold is looked up at the tap because it
                                             // does not exist yet: build() makes it after this
                                             // column.
                                             if (KeloScaffold* s = leftRef ? KeloScaffold::of(leftRef) : nullptr) s->openDrawer();
                                         },
                                     .fromPath = kRoute,
                                     .onToppedUp =
                                         [leftRef] {
                                             // The member's new balance may change its prices: the
                                             // categories again, then the bag to the server and checked.
                                             ProviderScope* scope = leftRef ? ProviderScope::of(leftRef) : nullptr;
                                             CheckStandNotifier* sale = scope ? scope->read(checkStandNotifierRiver) : nullptr;
                                             if (!sale) return;
                                             QPointer<CheckStandNotifier> saleRef(sale);
                                             sale->getCategoryList(false);
                                             // The check waits for the bag's answer, while the
                                             // category read before it is started and not waited
                                             // for.
                                             sale->batchAddToCart().then(sale, [saleRef](const auto&) {
                                                 if (saleRef) saleRef->shoppingBagGoodsStatusCheck();
                                             });
                                         },
                                     .followHolder = true},
                                    left);
    card->setObjectName(u"deskDiscountMemberCard"_s);
    column->addWidget(card);

    // The rows, then the service fees chosen for the table.
    auto* scroll = new QScrollArea(left);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    auto* list = new QWidget;
    list->setObjectName(u"deskDiscountRows"_s);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // Takes up the spare height, so that a short list stays at the top.
    rows->addStretch(1);
    rowsList_ = list;
    // The keyed helper works on this layout; refreshRows() gives it the keys and the functions
    // that make or update a row.
    rowKeyed_ = new KeloKeyedChildren(rows, this);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    // The whole-order discount in force.
    auto* wholeRow = new QWidget(left);
    auto* wholeLine = new QHBoxLayout(wholeRow);
    wholeLine->setContentsMargins(12, 6, 12, 6);
    // Keeps the fee button at the right end; refreshRows() later inserts the whole-order chip at
    // index 0, left of this stretch.
    wholeLine->addStretch(1);
    // A confirmed fee change re-prices the cart and reloads the table.
    QPointer<ProviderScope> scopeRef(scope_);
    auto* fee = new DeskServiceFeeBtn({.situation = service_fee_situation::deskDiscount,
                                       .onChanged =
                                           [scopeRef] {
                                               // The callback holds only a guarded pointer, since
                                               // the scope may be gone by the time a fee is
                                               // confirmed.
                                               if (!scopeRef) return;
                                               (void)scopeRef->read(deskOrderCartLsRepoProvider)->fetch(false);
                                               (void)scopeRef->read(deskDetailRepositoryProvider)->fetch();
                                           }},
                                      wholeRow);
    fee->setObjectName(u"deskDiscountServiceFee"_s);
    wholeLine->addWidget(fee);
    wholeRow_ = wholeRow;
    column->addWidget(wholeRow);

    // Totals and the Confirm bar.
    auto* price = new QWidget(left);
    price->setObjectName(u"deskDiscountPrice"_s);
    auto* priceColumn = new QVBoxLayout(price);
    priceColumn->setContentsMargins(12, 8, 12, 12);
    priceColumn->setSpacing(8);
    auto* summary = new QHBoxLayout;
    // This label and the two after it start empty and get their texts from refreshTotals(), within
    // the same refresh() that builds the column.
    count_ = keloLabel(QString(), 13, 400, KeloColor::text, price);
    count_->setObjectName(u"deskDiscountCount"_s);
    total_ = keloLabel(QString(), 13, 400, KeloColor::text, price);
    total_->setObjectName(u"deskDiscountTotal"_s);
    saved_ = keloLabel(QString(), 13, 400, KeloColor::text, price);
    saved_->setObjectName(u"deskDiscountSaved"_s);
    summary->addWidget(count_);
    summary->addStretch(1);
    summary->addWidget(total_);
    summary->addStretch(1);
    summary->addWidget(saved_);
    priceColumn->addLayout(summary);
    auto* bar = new KeloTapArea(price);
    bar->setObjectName(u"deskDiscountConfirm"_s);
    bar->setFixedHeight(56);
    // Lets the style sheet's background be painted on a subclass of QWidget.
    bar->setAttribute(Qt::WA_StyledBackground, true);
    bar->setStyleSheet(u"background: #5369F8; border-radius: 4px;"_s);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 0, 16, 0);
    barRow->addWidget(keloLabel(tx.summary.confirm, 18, 600, Qt::white, bar));
    barRow->addStretch(1);
    amount_ = new QLabel(bar);
    amount_->setObjectName(u"deskDiscountAmount"_s);
    // refreshTotals() writes spans in two font sizes, which need rich text.
    amount_->setTextFormat(Qt::RichText);
    amount_->setStyleSheet(u"color: white; background: transparent;"_s);
    barRow->addWidget(amount_);
    connect(bar, &KeloTapArea::tapped, this, &DeskOrderDiscount::confirm);
    priceColumn->addWidget(bar);
    column->addWidget(price);
    return left;
}

// Puts goods and fees into one keyed list and brings the whole-order chip up to date. Keys,
// arguments and widgets share one index: goods come first, then fees.
void DeskOrderDiscount::refreshRows() {
    ProviderScope& scope = *scope_;
    // The rows by line, then the fees by id: a re-pricing brings the rows
    // there are up to date, so the list stays where it was scrolled and a
    // press on a row survives the answer.
    const QList<GoodsCartStruct> goods = scope.read(deskOrderGoodsLsForRenderProvider)->goodsLs();
    QPointer<DeskOrderCartLsRepo> cart = scope.read(deskOrderCartLsRepoProvider);
    QList<ServiceFeeForRender> fees;
    // Without a fee holder the list of fees is just empty. Fees that are there but not joined get
    // no row.
    if (SelectedDeskServiceFeeRp* chosen = scope.peek(selectedDeskServiceFeeRpProvider))
        for (const ServiceFeeForRender& fee : chosen->state())
            if (fee.join) fees << fee;
    QStringList keys;
    QList<CsOrderGoodsArgs> args;
    for (qsizetype i = 0; i < goods.size(); ++i) {
        const GoodsCartStruct line = goods[i];
        // The md5 identifies a line where there is one, otherwise the uuid. The prefixes keep the
        // kinds apart, so an md5 cannot match a uuid or a fee id.
        keys << (line.md5.isEmpty() ? u"goods:uuid:"_s + line.uuid : u"goods:md5:"_s + line.md5);
        // The tap handler captures the row's index, which goes stale when rows move. That is why
        // showLine() below hands fresh arguments to kept rows as well.
        args << CsOrderGoodsArgs{.from = u"deskDiscount"_s,
                                 .onTap = [this, i] { editRow(i, true); },
                                 .onCashDiscountRemove =
                                     [cart, line] {
                                         // The handler holds a copy of the line as it was at this
                                         // refresh, so it does not depend on the list still being
                                         // there.
                                         if (cart) cart->singleDiscountRemove(line);
                                     },
                                 .selectable = true,
                                 .index = int(i)};
    }
    for (const ServiceFeeForRender& fee : fees) keys << u"fee:"_s + QString::number(fee.id);
    // Indexes from here on belong to fees: with 3 goods and 2 fees, index 4 is fees[1].
    const int goodsCount = int(goods.size());
    // Both functions capture the local lists by reference, so they must be called before
    // refreshRows() returns and must not be stored.
    rowKeyed_->update(
        keys,
        [&](int i) -> QWidget* {
            if (i < goodsCount) {
                auto* item = new CsOrderGoods(goods[i], args[i], rowsList_);
                item->setObjectName(u"deskDiscountRow:"_s + QString::number(i));
                return item;
            }
            const ServiceFeeForRender& fee = fees[i - goodsCount];
            auto* item = new DeskServiceFeeInShoppingBag(fee, rowsList_);
            item->setObjectName(u"deskDiscountFee:"_s + QString::number(fee.id));
            return item;
        },
        [&](QWidget* w, int i) {
            if (i < goodsCount) {
                // The cast relies on the key prefixes: a widget kept under a goods key was made as
                // CsOrderGoods, one under a fee key as the fee widget.
                static_cast<CsOrderGoods*>(w)->showLine(goods[i], args[i]);
                // The object name carries the position, so it is set again for a row that has
                // moved.
                w->setObjectName(u"deskDiscountRow:"_s + QString::number(i));
                return;
            }
            static_cast<DeskServiceFeeInShoppingBag*>(w)->showFee(fees[i - goodsCount]);
        });
    // The whole-order chip follows the discount in force.
    if (!wholeChip_) {
        auto* wholeLine = static_cast<QHBoxLayout*>(wholeRow_->layout());
        // Made on the first refresh and kept afterwards; later refreshes only pass it the discount
        // now in force.
        wholeChip_ = new OrderCashDiscountName(cart->state().oldCashierDiscountJoinOrder,
                                               [cart] {
                                                   if (cart) cart->wholeDiscountDelete();
                                               },
                                               wholeRow_);
        wholeChip_->setObjectName(u"deskDiscountWhole"_s);
        wholeLine->insertWidget(0, wholeChip_);
    } else {
        wholeChip_->setDiscount(cart->state().oldCashierDiscountJoinOrder);
    }
}

// Writes the count and three amounts from the priced cart. The total on the summary line is the
// price before discounts, while the Confirm bar shows what is left to pay.
void DeskOrderDiscount::refreshTotals() {
    ProviderScope& scope = *scope_;
    const auto& tx = t().desk.discount;
    const CartListModel& priced = scope.read(deskOrderCartLsRepoProvider)->state();
    // Adds the reduction back to the payable total: 80.5 to pay and 19.5 saved show as 100.
    const QString before = CurrencyFormat::formatByRef(&scope, Decimal::add(priced.totalPrice, priced.preferentialAmount));
    count_->setText(tx.summary.totalCount(QString::number(priced.count)));
    total_->setText(tx.summary.totalAmount(before));
    saved_->setText(tx.summary.totalDiscount(CurrencyFormat::formatByRef(&scope, priced.preferentialAmount)));
    // The symbol, a blank and the amount in larger type.
    amount_->setText(u"<span style=\"font-size:%1px; font-weight:600\">%2 </span><span style=\"font-size:%3px; font-weight:700\">%4</span>"_s
                         .arg(KeloTheme::font(14).pixelSize())
                         .arg(CurrencyFormat::symbolByRef(&scope).toHtmlEscaped())
                         .arg(KeloTheme::font(22).pixelSize())
                         .arg(Decimal::dropZero(priced.totalPrice)));
}

// Stores the tab first, because updateSelector() reads it to choose the tiles and to set the tab
// bar.
void DeskOrderDiscount::selectTab(const QString& tab) {
    selectorState_.currentTab = tab;
    updateSelector();
}

// Makes the selector's fixed parts once, on the first updateSelector(). The texts are set apart
// from the widgets, so a change of language can write them again without rebuilding anything.
void DeskOrderDiscount::buildSelector() {
    selectorColumn_ = new QVBoxLayout(selector_);
    selectorColumn_->setContentsMargins(0, 0, 0, 0);
    selectorColumn_->setSpacing(0);
    title_ = keloLabel(QString(), 18, 600, KeloColor::text, selector_);
    title_->setObjectName(u"deskDiscountTitle"_s);
    title_->setAlignment(Qt::AlignCenter);
    title_->setFixedHeight(56);
    title_->setStyleSheet(u"border-bottom: 1px solid #E7E7E7;"_s);
    selectorColumn_->addWidget(title_);
    // The options start with values only; retext() below gives them their labels.
    tabs_ = new KeloTabs({.options = {{.value = u"single"_s}, {.value = u"whole"_s}}, .value = selectorState_.currentTab, .height = 56}, selector_);
    tabs_->setObjectName(u"deskDiscountTabs"_s);
    connect(tabs_, &KeloTabs::changed, this, [this](const QVariant& v) {
        const QString tab = v.toString();
        // Deferred to the next turn of the event loop: selectTab() leads to setting the value of
        // these same tabs, which should not happen inside their own signal.
        QTimer::singleShot(0, this, [this, tab] { selectTab(tab); });
    });
    selectorColumn_->addWidget(tabs_);
    tiles_ = new QWidget(selector_);
    tiles_->setObjectName(u"deskDiscountTiles"_s);
    auto* flow = new KeloFlowLayout(tiles_, 12, 12);
    flow->setContentsMargins(12, 12, 12, 12);
    tileKeyed_ = new KeloKeyedChildren(flow, this);
    selectorColumn_->addWidget(tiles_);
    // The empty view goes between the tiles and this stretch when there are none.
    selectorColumn_->addStretch(1);
    const auto retext = [this](const Translations& tr) {
        const auto& tx = tr.desk.discount.selector;
        title_->setText(tx.drawerTitle);
        tabs_->setOptions({{.label = tx.singleTab, .value = u"single"_s}, {.label = tx.wholeTab, .value = u"whole"_s}});
        tabs_->setValue(selectorState_.currentTab);
    };
    retext(t());
    // The tiles and the empty view have texts of their own, so a new language needs
    // updateSelector() too.
    onLocaleChanged(this, [this, retext](const Translations& tr) {
        retext(tr);
        updateSelector();
    });
}

// Derives the tiles from the open tab, the edited line and the store's settings. It first collects
// keys and discounts in parallel lists, lets the keyed helper match them with the widgets there
// are, and then shows the empty view if no key came out.
void DeskOrderDiscount::updateSelector() {
    if (!selector_ || !scope_) return;
    if (!tiles_) buildSelector();
    ProviderScope& scope = *scope_;
    const auto& tx = t().desk.discount.selector;
    selectorState_.busy = false;  // tiles of a new state are free
    tabs_->setValue(selectorState_.currentTab);

    const double w = deskDiscountTileWidth(KeloScale::screenSize().width());
    // Rounded down to whole pixels, so that a tile is never wider than computed: 142.7 becomes
    // 142.
    const QSize tile(int(std::floor(w)), kTileHeight);
    GlobalNotifier* global = scope.read(globalNotifierRiver);
    // One key per tile: a tile whose discount stays the same keeps its widget
    // (and a press on it); a changed discount is a new tile.
    QStringList keys;
    QList<StoreCashierDiscountItem> discounts;  // by tile, empty for the custom tiles
    // Appends to both lists at once; `make` and `update` rely on keys[i] and discounts[i] being
    // the same tile.
    const auto add = [&](const QString& key, const StoreCashierDiscountItem& d = {}) {
        keys << key;
        discounts << d;
    };
    if (selectorState_.currentTab == u"single") {
        // While no line is edited the single tab gets no tiles at all, and so shows its empty
        // view.
        if (selectorState_.edited >= 0) {
            const bool reduceOpen = global && global->cashReduceOpen;
            // The custom tile needs store goods or the store's setting for reductions, and a line
            // that is not of the weighed type.
            if ((selectorState_.editedStoreGoods || reduceOpen) && selectorState_.editedLine.goodsType != kWeighedGoods)
                add(u"customItem:"_s + tx.customDiscount);
            // The key is the discount's whole JSON text, so a change in any field written there
            // gives a new tile. Discounts outside their valid time are left out.
            for (const StoreCashierDiscountItem& d : selectorState_.editedItems)
                if (checkDiscountTimeValid(d)) add(u"item:"_s + QString::fromUtf8(json::toText(d)), d);
        }
    } else {
        const StoreCashierDiscountCustom custom = global ? global->cashDiscountCustom : StoreCashierDiscountCustom{};
        // The label is part of the key, so a change of language makes a new custom tile.
        if (custom.reduceOpen || custom.discountOpen) add(u"customWhole:"_s + tx.customDiscount);
        for (const StoreCashierDiscountItem& d : global ? global->orderDiscountList : QList<StoreCashierDiscountItem>{})
            if (checkDiscountTimeValid(d)) add(u"order:"_s + QString::fromUtf8(json::toText(d)), d);
    }
    QPointer<DeskOrderDiscount> self(this);
    // The order check: a discount none of the table's rows qualifies for
    // stops (the sale toasted why); the tile then stages it on the table's
    // discount cart, never on the counter's.
    auto check = [self](const StoreCashierDiscountItem& d) -> Future<bool> {
        // The tile may ask after the page is gone; the answer is then no.
        if (!self || !self->scope_) return Future<bool>::ready(false);
        CheckStandNotifier* s = self->scope_->read(checkStandNotifierRiver);
        QList<qint64> ids;
        for (const GoodsCartStruct& row : self->scope_->read(deskOrderGoodsLsForRenderProvider)->goodsLs()) ids << row.goodsId;
        // The two answers run opposite ways: orderDiscountVerify() says true when no row
        // qualifies, while the check says true to go on. A discount without a goods list or type
        // is checked with an empty list and type 1.
        const bool none = s && s->orderDiscountVerify(d.goodsIds.value_or(QList<qint64>{}), d.goodsType.value_or(1), ids);
        return Future<bool>::ready(!none);
    };
    // The key's prefix decides which tile is made. A key with none of the three prefixes tested
    // here is a whole-order discount.
    const auto make = [&](int i) -> QWidget* {
        const QString& key = keys[i];
        const StoreCashierDiscountItem& d = discounts[i];
        if (key.startsWith(u"customItem:")) {
            auto* custom = new KeloButton({.type = KeloButtonType::primary, .text = tx.customDiscount, .size = tile, .fontSize = 14}, tiles_);
            custom->setObjectName(u"deskDiscountCustomItem"_s);
            connect(custom, &KeloButton::tapped, this, &DeskOrderDiscount::customItem);
            return custom;
        }
        if (key.startsWith(u"customWhole:")) {
            auto* b = new KeloButton({.type = KeloButtonType::primary, .text = tx.customDiscount, .size = tile, .fontSize = 14}, tiles_);
            b->setObjectName(u"deskDiscountCustomWhole"_s);
            connect(b, &KeloButton::tapped, this, [this] { (void)customCashDiscountConfig(this, true); });
            return b;
        }
        if (key.startsWith(u"item:")) {
            // The shared builder takes a list, so each tile is asked for with a list of one, and
            // an empty result means no tile for that key.
            const QList<CashDiscountItem*> made = singleCashDiscountBtnGet(
                tiles_, {d}, [this](const StoreCashierDiscountItem& tapped) { itemTap(tapped); }, kTileHeight, tile.width());
            if (made.isEmpty()) return nullptr;
            made.first()->setObjectName(u"deskDiscountItem:"_s + QString::number(d.id));
            return made.first();
        }
        const OrderDiscountButtons made = orderCashDiscountBtnGet(
            tiles_, {d}, check, {.btnHeight = kTileHeight, .btnWidth = tile.width(), .isFromDeskOrderDiscount = true});
        if (made.buttons.isEmpty()) return nullptr;
        made.buttons.first()->setObjectName(u"deskDiscountOrder:"_s + made.buttons.first()->spec().name);
        return made.buttons.first();
    };
    // A kept tile shows its discount's text in the language now chosen.
    const auto update = [&](QWidget* child, int i) {
        // For a custom tile the label is the only thing to update, so the function ends here.
        if (auto* b = qobject_cast<KeloButton*>(child)) return b->setText(tx.customDiscount);
        cashDiscountBtnUpdate(qobject_cast<CashDiscountItem*>(child), discounts[i]);
    };
    tileKeyed_->update(keys, make, update);

    // No tile: the tab's empty view, made for its text (it takes no input).
    const bool none = keys.isEmpty();
    tiles_->setVisible(!none);
    const QString emptyText = selectorState_.currentTab == u"single" ? tx.emptySingle : tx.emptyWhole;
    auto* shownEmpty = empty_ ? empty_->findChild<KeloNoData*>() : nullptr;
    // The empty view goes when tiles are back, or when its text no longer fits because the tab or
    // the language has changed.
    if (empty_ && (!none || !shownEmpty || shownEmpty->text() != emptyText)) {
        delete empty_;
        empty_ = nullptr;
    }
    if (none && !empty_) {
        empty_ = emptyView(emptyText, selector_);
        // Placed right after the tiles with a stretch of 1, so that it fills the space; the
        // closing stretch has to stay the last item, since the line below addresses it by
        // position.
        selectorColumn_->insertWidget(selectorColumn_->indexOf(tiles_) + 1, empty_, 1);
    }
    // The stretch below gives way to the empty view.
    selectorColumn_->setStretch(selectorColumn_->count() - 1, none ? 0 : 1);
}

// Makes a row the target of the item tiles. It reads the goods detail first and changes the
// selection only when the answer is there, so until then the tiles still belong to the previous
// line. A tap on a row passes `withLoading`; refresh() does not.
void DeskOrderDiscount::editRow(qint64 index, bool withLoading) {
    if (!scope_) return;
    const QList<GoodsCartStruct>& rows = scope_->read(deskOrderGoodsLsForRenderProvider)->goodsLs();
    // The index was captured at an earlier refresh and may lie past the end of a list that has
    // since become shorter.
    if (index < 0 || index >= rows.size()) return;
    // A copy, because the answer arrives later and the holder's list may have changed by then.
    const GoodsCartStruct line = rows[index];
    // A refused line shows its reason, and the current selection stays as it is.
    if (const QString refusal = SingleCashierDiscountConfig::editRefusal(line); !refusal.isEmpty())
        return KeloNavigator::showToast(this, refusal);
    CheckStandNotifier* sale = scope_->read(checkStandNotifierRiver);
    if (!sale) return;
    Navigator* nav = withLoading ? Global::navigator() : nullptr;
    if (nav) nav->showLoading(t().common.pleaseWait);
    GoodsDetailQuery query;
    query.id = line.goodsId;
    query.isFromDeskOrderDiscount = true;
    QPointer<DeskOrderDiscount> self(this);
    QPointer<CheckStandNotifier> saleRef(sale);
    sale->handleGoodsDetailGet(line.cateIds.value_or(QList<qint64>{}), sale->selectedMemberInfo.id, query)
        .then(this, [self, saleRef, index, line, withLoading](const GoodsDetailGetRes&) {
            // Comes before the checks that may return early, so that the overlay does not stay up.
            if (Navigator* n = Global::navigator(); n && withLoading) n->hideLoading();
            if (!self || !saleRef || !self->scope_) return;
            // The sale keeps its own note of the line being edited; it is set together with
            // selectorState_ so that the two agree.
            saleRef->currentEditingCartGoods = line;
            saleRef->currentEditingCartIndex = index;
            GlobalNotifier* global = self->scope_->read(globalNotifierRiver);
            // Index, line and discounts are set together: refresh() compares the line's md5 and
            // uuid with the rows to decide whether the tiles may stay.
            self->selectorState_.edited = index;
            self->selectorState_.editedLine = line;
            self->selectorState_.editedStoreGoods = saleRef->goodsDetail.isStoreGoods;
            self->selectorState_.editedItems = SingleCashierDiscountConfig::matching(
                global ? global->goodsDiscountList : QList<StoreCashierDiscountItem>{}, line.goodsId, saleRef->now());
            // Repaints the rows, so that whatever they draw from the sale's edited line is
            // current.
            for (CsOrderGoods* row : self->findChildren<CsOrderGoods*>()) row->update();
            self->updateSelector();
        });
}

// Turns a tapped discount into the cart's form and applies it to the edited line, asking for a
// reason first where the discount wants one. The lock is taken here and given back on cancel, by
// applyItem(), or by updateSelector().
void DeskOrderDiscount::itemTap(const StoreCashierDiscountItem& discount) {
    if (selectorState_.busy) return;
    selectorState_.busy = true;
    QPointer<DeskOrderDiscount> self(this);
    auto build = [](const StoreCashierDiscountItem& d) {
        AssistantCashierDiscountJoinGoods join;
        join.md5 = QString();
        join.goodsNum = 0;
        join.name = d.name;
        join.color = d.color;
        join.cashierDiscountId = d.id;
        join.discountType = d.discountType;
        join.discountValue = d.discountValue;
        join.reason = d.writeReason.value_or(QString());
        return join;
    };
    const QList<QString> reasons = discount.reason.value_or(QList<QString>{});
    // The dialog opens only if a reason is required and there are reasons to choose from;
    // otherwise the discount is applied at once.
    if (discount.reasonOpen == 1 && !reasons.isEmpty()) {
        openCashDiscountReasonDialog(this, reasons).then(this, [self, discount, build](const std::optional<QString>& r) {
            if (!self) return;
            // Closing the dialog or giving an empty reason applies nothing and frees the tiles.
            if (!r || r->isEmpty()) {
                self->selectorState_.busy = false;
                return;
            }
            // The captured discount is const inside the lambda, so the reason goes into a copy.
            StoreCashierDiscountItem d = discount;
            d.writeReason = *r;
            self->applyItem(build(d), true);
        });
        return;
    }
    applyItem(build(discount), true);
}

// Sends the discount for the edited line to the cart. `guarded` says that the caller holds the
// busy lock and wants it released: itemTap() passes true, while customItem() never takes the lock
// and passes false.
void DeskOrderDiscount::applyItem(const AssistantCashierDiscountJoinGoods& join, bool guarded) {
    QPointer<DeskOrderDiscount> self(this);
    auto release = [self, guarded] {
        if (self && guarded) self->selectorState_.busy = false;
    };
    const QList<GoodsCartStruct>& rows = scope_ ? scope_->read(deskOrderGoodsLsForRenderProvider)->goodsLs() : QList<GoodsCartStruct>{};
    // The rows may have changed while a dialog was open, so the index is checked again. A null
    // scope_ gives an empty list and also ends here, before scope_ is used below.
    if (selectorState_.edited < 0 || selectorState_.edited >= rows.size()) return release();
    DeskOrderCartLsRepo* cart = scope_->read(deskOrderCartLsRepoProvider);
    Future<bool> applied = cart->singleDiscountChange(rows[selectorState_.edited], join);
    if (!guarded) return;
    applied.then(this, [self, release](bool) {
        if (!self) return;
        // The lock outlasts the answer by a short pause, whether the change succeeded or not,
        // which absorbs quick repeated taps. A refresh in between may free it sooner.
        QTimer::singleShot(kItemPauseMs, self.data(), release);
    });
}

// Asks for a free reduction or discount and applies it to the edited line. The type is tested
// again here, although updateSelector() makes no custom tile for such a line.
void DeskOrderDiscount::customItem() {
    if (selectorState_.editedLine.goodsType == kWeighedGoods)
        return KeloNavigator::showToast(this, t().desk.discount.selector.unsupportedWeightGoods);
    QPointer<DeskOrderDiscount> self(this);
    openCashDiscountCustomDialog(this, selectorState_.editedLine.unitPrice, 1).then(this, [self](const std::optional<CashDiscountCustomAnswer>& r) {
        if (!self || !r || !self->scope_) return;
        CheckStandNotifier* sale = self->scope_->read(checkStandNotifierRiver);
        if (!sale) return;
        // The dialog's type 1 is passed on as "reduce", any other as "discount"; the sale turns it
        // and the entered value into the type and value the cart takes.
        const StoreCashierDiscountItem s = sale->goodsReduceDiscountConfGet(r->type == 1 ? u"reduce"_s : u"discount"_s, r->value);
        AssistantCashierDiscountJoinGoods join;
        join.md5 = QString();
        join.goodsNum = 0;
        join.name = t().desk.discount.selector.customDiscount;
        join.color = u"5369F8"_s;
        // Where itemTap() passes the id of a configured discount, a custom one passes 0.
        join.cashierDiscountId = 0;
        join.discountType = s.discountType;
        join.discountValue = s.discountValue;
        join.reason = QString();
        self->applyItem(join, false);
    });
}

// Submits the staged discounts. The mark is set before the request goes out, so it is already
// there when the answer arrives.
void DeskOrderDiscount::confirm() {
    if (!scope_) return;
    scope_->read(deskDetailHooksProvider)->mark(u"selfDiscountChange"_s);
    QPointer<DeskOrderDiscount> self(this);
    scope_->read(deskOrderCartLsRepoProvider)->discountConfirm(false).then(this, [self](bool ok) {
        // The page closes only on success; after a failure it stays open and Confirm can be tapped
        // again.
        if (ok && self) KeloNavigator::pop(self);
    });
}

// Opens the discount page over the table's page. It needs a scope and a route stack, and does
// nothing when either is not found.
void deskOpenOrderDiscount(QWidget* detailPage) {
    ProviderScope* scope = detailPage ? ProviderScope::of(detailPage) : nullptr;
    if (!scope) scope = ProviderScope::root();
    if (!scope) return;
    // Done before the page is made, so that it does not start from the discount cart of an earlier
    // visit.
    scope->invalidate(deskOrderCartLsRepoProvider);
    QPointer<QWidget> page(detailPage);
    const qint64 deskId = scope->read(deskDetailRepositoryProvider)->deskId;
    KeloRouteStack* stack = KeloRouteStack::of(detailPage);
    if (!stack) return;
    stack->pushPage(new DeskOrderDiscount, kRoute, QString::number(deskId))
        .then(detailPage, [page](const QVariant&) {
            // The discount page registered itself with the status updater under its own route, so
            // the table's page has to register again once the other has closed.
            if (page) deskDetailRegister(page);
        });
}

}  // namespace kelo

#include "moc_desk_order_discount_page.cpp"
