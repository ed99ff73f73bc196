/*
 * Builds the parts of the table's screen that read the order held by the page's
 * deskDetailRepositoryProvider: the operation menu, the note and deposit row, the order list and
 * the operator panel with its summary. The builders take the page widget, find its ProviderScope
 * through it, and hold it by QPointer in their callbacks. The row, the list and the panel stay
 * across loads: a refresh call compares keys, keeps the widgets whose key is unchanged and sets
 * their texts in place. Taps mostly read the order again or use the dish or batch their row was
 * built from, and changes go through the repository or a dialog. After a language switch the list
 * needs its own retext call, while the row and the panel take new texts by refreshing.
 */
#include "pages/desk/desk_detail/page/desk_detail_parts.h"

#include "i18n/label_text.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/desk/api/desk_console_api.h"
#include "pages/desk/desk_detail/desk_detail_hooks.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/desk_order_cart_ls_repo.h"
#include "pages/desk/desk_detail/page/desk_detail_actions.h"
#include "pages/desk/desk_detail/page/desk_discount_detail_dialog.h"
#include "pages/desk/desk_detail/page/desk_order_discount_page.h"
#include "pages/desk/desk_detail/page/desk_order_print_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_clear_reason_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_deposit_info_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_dish_serve_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_dish_transform_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_goods_refund_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_remark_dialogs.h"
#include "pages/desk/desk_detail/widgets/desk_selector_dialogs.h"
#include "pages/desk/desk_detail/widgets/desk_setmeal_goods.h"
#include "pages/desk/desk_detail/widgets/open_desk_deposit_dialog.h"
#include "pages/desk/service_fee/desk_service_fee_info_rp.h"
#include "pages/desk/service_fee/selected_desk_service_fee_rp.h"
#include "pages/desk/texts/desk_i18n.h"
#include "pages/desk/widgets/desk_service_fee_selector.h"
#include "router/navigator.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/business/small_business_widgets.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QClipboard>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

const QColor kGreen{0x00, 0xA8, 0x70};
const QColor kOrange{0xED, 0x7B, 0x2F};
const QColor kBlue{0x47, 0x87, 0xF0};
const QColor kPageGrey{0xF2, 0xF5, 0xF8};
const QColor kLightGrey{0xC9, 0xCD, 0xD4};
// The panel's width, from which the button widths below are worked out: less the 16 margins on
// both sides it leaves 328 for a full-width button, and less the 8 gap and halved it leaves 160
// for each of two. Summary lines are fixed to it as well.
constexpr int kPanelWidth = 360;

// Falls back to the root scope for a null widget or one that stands in no scope. Callers use the
// result without testing it for null.
ProviderScope* pageScope(QWidget* w) {
    ProviderScope* s = w ? ProviderScope::of(w) : nullptr;
    return s ? s : ProviderScope::root();
}

// Gives a reference to the repository's state, not a copy. Code that goes on after a dialog or a
// request should copy what it needs first, as clearTable() does, or call this again in the
// callback, because a load in between may have changed the order.
const DeskOrderDetail& orderOf(QWidget* page) { return pageScope(page)->read(deskDetailRepositoryProvider)->state(); }

// The currency is looked up through the page's scope, which is why helpers that only format text
// still ask for the page.
QString money(QWidget* page, double value) { return CurrencyFormat::formatByRef(pageScope(page), value); }

// The icon is a character of the icon font, so its size is a font size. The transparent background
// lets the fill of the button or row it stands on show through.
QLabel* iconLabel(const KeloIconData& glyph, int size, const QColor& colour, QWidget* parent = nullptr) {
    auto* l = new QLabel(glyph.text(), parent);
    l->setFont(keloIconFont(size));
    l->setStyleSheet(u"background: transparent; color: %1;"_s.arg(colour.name()));
    return l;
}

// Names `w` and fills it with `background`.
QWidget* plainBox(const QString& name, const QColor& background, QWidget* w = nullptr) {
    // The rule is bound to the object name, so it does not spread to the children as a bare
    // background rule would, and a later change of that name would lose the fill. A plain QWidget
    // needs WA_StyledBackground to paint it. QColor::name() leaves out the alpha, so the fill
    // comes out opaque.
    if (!w) w = new QWidget;
    w->setObjectName(name);
    w->setAttribute(Qt::WA_StyledBackground, true);
    w->setStyleSheet(u"#%1 { background: %2; }"_s.arg(name, background.name()));
    return w;
}

// `disabled` greys the fill and does nothing else: the button still emits tapped. Whoever handles
// the tap has to refuse it, as panelActionTapped() does for adding dishes from state 3 on.
KeloButton* actionButton(const QString& name, const QString& text, const QColor& fill, QSize size,
                         const KeloIconData* glyph = nullptr, bool disabled = false) {
    // English labels are longer: they take a smaller type to stay whole on the same buttons.
    const int type = LocaleSettings::instance().currentLocale() == AppLocale::zh ? 20 : 16;
    auto* b = new KeloButton({.type = KeloButtonType::primary, .text = text, .size = size, .fontSize = type,
                              .fillColor = disabled ? kLightGrey : fill});
    b->setObjectName(name);
    if (glyph) b->setPrefix(iconLabel(*glyph, type, KeloColor::white));
    return b;
}

// A dialog route over the whole screen: the card sits under `anchor`, a tap beside it closes it.
class DropDownLayer : public QWidget {
public:
    DropDownLayer(QWidget* card, QPoint at, QSize size) : card_(card) {
        // Fixed, so that the dialog layer's centring leaves it over the whole stack.
        setFixedSize(size);
        card->setParent(this);
        card->move(at);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        // The card is a child of the layer, so its geometry and the press are in the same
        // coordinates. A press on the card's padding between the entries also arrives here, since
        // a plain widget passes it up, and the test keeps the menu open for it.
        if (!card_->geometry().contains(e->position().toPoint())) KeloNavigator::pop(this);
    }

private:
    QWidget* card_;
};

void showDepositExists(QWidget* context, const DeskOrderDetail& order) {
    const auto& tx = t().desk.detail.header.operationMenu;
    // Room for the English sentence's second line.
    auto* alert = new KeloAlertCustom({.height = 176, .confirmKey = {QStringLiteral("deposit.common.depositInfo")}});
    auto* text = new QLabel;
    text->setObjectName(u"deskDepositExists"_s);
    text->setTextFormat(Qt::RichText);
    text->setFont(KeloAlertCustom::contentFont());
    // The English sentence is longer than the alert is wide.
    text->setWordWrap(true);
    // The label takes rich text, so the table's name and the sentence around it are escaped first.
    // A table named "A<1" would otherwise be read as the start of a tag and lose part of its name.
    text->setText(tx.depositExistsPrefix.toHtmlEscaped() + u"<span style=\"color:#ED7B2F\">"_s +
                  order.deskInfo.name.toHtmlEscaped() + u"</span>"_s + tx.depositExistsSuffix.toHtmlEscaped());
    alert->setContentWidget(text);
    // Deposit Info leads to the deposit, where it can be refunded.
    QPointer<QWidget> ref(context);
    // Copied before the alert opens: `order` may refer to the repository's state, which a load can
    // replace while the cashier is still reading.
    const DepositInfo deposit = order.depositInfo.value_or(DepositInfo{});
    KeloNavigator::showDialog(context, alert).then(context, [ref, deposit](const QVariant& r) {
        if (ref && r.toInt() == 1) (void)showDeskDepositInfoDialog(ref, deposit);
    });
}

// Three ways lead on from here: a held deposit stops the clearing with an alert, states 1 and 4
// need a plain confirmation, and the other states ask for a reason, a print choice and a refund
// type. The order is copied because the answers come later.
void clearTable(QWidget* page) {
    ProviderScope* scope = pageScope(page);
    const DeskOrderDetail order = orderOf(page);
    const qint64 s = order.state;
    // A table in state 4 may be cleared with its deposit still on the order; in the other states
    // the deposit has to be dealt with first.
    if (s != 4 && order.depositInfo && order.depositInfo->has) return showDepositExists(page, order);
    QPointer<QWidget> pageRef(page);
    QPointer<ProviderScope> scopeRef(scope);
    // Cleared, the table is no longer the one in service: its cart is named.
    const qint64 desk = order.deskInfo.id;
    if (s == 1 || s == 4) {
        showKeloAlert(page, {.titleKey = {QStringLiteral("desk.detail.operator.clearDeskConfirmTitle")}})
            .then(page, [pageRef, scopeRef, s, desk](DialogResult r) {
                if (r != 1 || !pageRef || !scopeRef) return;
                // The cart and the discount cart go once the table is cleared: a refused clear keeps them.
                deskCloseFrom(pageRef, deskClearReasonText(s)).then(scopeRef.data(), [scopeRef, desk](bool ok) {
                    // This step hangs on the scope and tests no page, so the carts are still
                    // emptied when the page has closed by the time the answer comes.
                    if (!ok || !scopeRef) return;
                    if (CheckStandNotifier* sale = scopeRef->read(checkStandNotifierRiver))
                        (void)sale->cartGoodsEmpty({.removeOnline = true, .clearedDeskId = desk});
                    // Drops the held discount cart, so that the next reader does not get the goods
                    // of the table just cleared.
                    scopeRef->invalidate(deskOrderCartLsRepoProvider);
                });
            });
        return;
    }
    showDeskClearDialog(page).then(page, [pageRef, scopeRef, desk](const std::optional<DeskClearReason>& reason) {
        // No reason means the dialog was left without a choice, and nothing is sent.
        if (!reason || !pageRef || !scopeRef) return;
        deskCloseFrom(pageRef, reason->remark, reason->print, reason->refundType).then(scopeRef.data(), [scopeRef, desk](bool ok) {
            if (!ok || !scopeRef) return;
            if (CheckStandNotifier* sale = scopeRef->read(checkStandNotifierRiver))
                (void)sale->cartGoodsEmpty({.removeOnline = true, .clearedDeskId = desk});
            scopeRef->invalidate(deskOrderCartLsRepoProvider);
        });
    });
}

// The menu is built anew on each opening, from the order as it is then: that order decides whether
// merging is offered. The entries' handlers read the order again when tapped, since it may have
// changed while the menu was open.
void openOperationMenu(QWidget* page, KeloButton* button, bool isPanel) {
    const DeskOrderDetail& order = orderOf(page);
    const auto& tx = t().desk.detail.header.operationMenu;
    auto* card = plainBox(u"deskOperationMenuCard"_s, KeloColor::white);
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 40));
    card->setGraphicsEffect(shadow);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    // Makes one row of the menu and returns it, so that the caller can connect its tap. The id
    // goes into the object name, as in "deskOperation:clearDesk".
    auto entry = [&](const QString& id, const QString& label, const KeloIconData& glyph) {
        auto* row = new KeloTapArea(card);
        row->setObjectName(u"deskOperation:"_s + id);
        row->setAttribute(Qt::WA_StyledBackground, true);
        row->setStyleSheet(u"background: #EEF0FE; border-radius: 4px;"_s);
        row->setFixedSize(160, 48);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(16, 0, 16, 0);
        h->setSpacing(8);
        h->addWidget(iconLabel(glyph, 18, KeloColor::accent, row));
        h->addWidget(keloLabel(label, 16, 600, KeloColor::text, row), 1);
        column->addWidget(row);
        return row;
    };
    QPointer<QWidget> pageRef(page);
    // On the panel no table is in service: the dialog starts without a source.
    auto deskIdOf = [isPanel](QWidget* p) { return isPanel ? qint64(0) : orderOf(p).deskInfo.id; };
    KeloTapArea* move = entry(u"changeDesk"_s, tx.changeDesk, KeloIcon::refresh);
    QObject::connect(move, &KeloTapArea::tapped, page, [pageRef, move, deskIdOf] {
        // The menu is popped through the tapped row, which lies inside it, and before the dialog
        // opens. The dialog is then shown for the page, so it does not depend on a menu that is
        // going away.
        KeloNavigator::pop(move);
        if (pageRef) (void)showDeskDoubleSelectorDialog(pageRef, u"changeDesk"_s, deskIdOf(pageRef));
    });
    if (!isPanel) {
        KeloTapArea* clear = entry(u"clearDesk"_s, tx.clearDesk, KeloIcon::rollback);
        QObject::connect(clear, &KeloTapArea::tapped, page, [pageRef, clear] {
            KeloNavigator::pop(clear);
            if (pageRef) clearTable(pageRef);
        });
    }
    // In service, merging is offered while the state is not 4 and the table takes part in no
    // merge; a missing value counts as 0. State 2 with no aim order and isMerge null shows the
    // entry, isMerge 1 hides it. On the panel it is there whatever the held order says.
    if (isPanel || (order.state != 4 && order.mergeDeskAimOrderId.value_or(0) == 0 && order.isMerge.value_or(0) == 0)) {
        KeloTapArea* merge = entry(u"mergeDesk"_s, tx.mergeDesk, KeloIcon::merge);
        QObject::connect(merge, &KeloTapArea::tapped, page, [pageRef, merge, deskIdOf, isPanel] {
            KeloNavigator::pop(merge);
            if (!pageRef) return;
            // The detail held is the table in service. On the panel there is
            // none: what it holds is the table viewed last, which says nothing
            // of the two the cashier is about to choose; the store judges those.
            const DeskOrderDetail& o = orderOf(pageRef);
            if (!isPanel && o.depositInfo && o.depositInfo->has) return showDepositExists(pageRef, o);
            (void)showDeskDoubleSelectorDialog(pageRef, u"mergeDesk"_s, deskIdOf(pageRef));
        });
    }
    // No layout sizes the card inside the layer, so it has to take the size of its entries here,
    // before it is placed.
    card->adjustSize();
    KeloRouteStack* stack = KeloRouteStack::of(page);
    if (!stack) return;
    // The position is in the stack's coordinates because the layer covers the stack. The 12 to the
    // left cancels the card's margin, so the entries line up with the button's left edge. With a
    // button 40 high the card starts 50 below the button's top, a gap of 10.
    const QPoint at = button->mapTo(stack, QPoint(-12, button->height() + 10));
    auto* layer = new DropDownLayer(card, at, stack->size());
    layer->setObjectName(u"deskOperationMenuLayer"_s);
    // The arrow points up while the menu is open.
    button->setSuffix(iconLabel(KeloIcon::arrowUp, 14, KeloColor::text));
    QPointer<KeloButton> buttonRef(button);
    // Tied to the end of the layer and not to a tap, so the arrow turns down again however the
    // menu was closed: by an entry, by a tap beside it or with the stack.
    QObject::connect(layer, &QObject::destroyed, button, [buttonRef] {
        if (buttonRef) buttonRef->setSuffix(iconLabel(KeloIcon::arrowDown, 14, KeloColor::text));
    });
    (void)KeloNavigator::showDialog(page, layer, {.barrierColor = Qt::transparent});
}

// Each part after the specification brings its own slash, and a leading one is cut off. "Large"
// with attribute "Hot" and two of ingredient "Egg" gives "Large/Hot/Egg  x2"; without a
// specification name the same dish gives "Hot/Egg  x2".
QString specText(const AssistantAddGoodsItem& dish) {
    QString s = dish.specName;
    for (const GoodsCartExtra& a : dish.attrStruct) s += u'/' + a.name;
    for (const GoodsCartExtra& i : dish.ingredientStruct) s += u'/' + i.name + u"  x"_s + QString::number(i.number);
    if (s.startsWith(u'/')) s.remove(0, 1);
    return s;
}

// The remark and the discount tags start under the name: past the dot and the picture.
constexpr int kDishTextIndent = 24 + 60 + 12;

// A tag of a dish row: its place (a property of the tag, by which a new
// language finds it), its text and its colours.
struct DishTag {
    // Not owned, so it must point to a string literal. dishTagWidget() stores it as the "deskTag"
    // property and dishRowRetext() matches on it, so a role should occur once in a row.
    const char* role;
    QString text;
    QColor background;
    QColor textColour = KeloColor::white;
};

// The tags under the dish's name: weighed, open-priced or market-priced, exclusive.
QList<DishTag> dishKindTags(const AssistantAddGoodsItem& dish) {
    const auto& tx = t().desk.detail.order;
    QList<DishTag> out;
    if (dish.goodsType == 2) out.append({"weighted", tx.weightedTag, kOrange});
    // The two price tags exclude each other, and the open price wins when a dish carries both
    // flags. The weighed and the exclusive tag are added independently, so a dish can show up to
    // three tags here.
    if (dish.isTempGoods == 1) out.append({"temp", t().checkstand.goodsItem.tempTag, KeloColor::accent});
    else if (dish.isTimePriceGoods == 1) out.append({"market", tx.marketPriceTag, KeloColor::accentLight, KeloColor::accent});
    if (dish.saleMethod == 2) out.append({"exclusive", tx.exclusiveTag, QColor(0xFF, 0xF3, 0xE8), kOrange});
    return out;
}

// The discount tags under the row: the cashier's item discount, the group-buy coupons.
QList<DishTag> dishDiscountTags(QWidget* page, const AssistantAddGoodsItem& dish) {
    QList<DishTag> out;
    if (dish.cashierDiscount) {
        const auto& d = *dish.cashierDiscount;
        // A discount with no colour, or with one that cannot be read, yields an invalid QColor,
        // and the tag then takes the accent colour.
        const QColor colour = keloHexColor(d.color.value_or(QString()), QColor());
        out.append({"cashier",
                    CashierDiscountTag::singleCashierDiscountNameGet(CurrencyFormat::symbolByRef(pageScope(page)), d.discountType,
                                                                     d.discountValue),
                    colour.isValid() ? colour : KeloColor::accent, QColor::fromRgba(0xE6FFFFFF)});
    }
    if (dish.tiktokDiscount) out.append({"tiktok", dish.tiktokDiscount->title, QColor(0x16, 0x18, 0x23), QColor::fromRgba(0xE6FFFFFF)});
    if (dish.meituanDiscount) out.append({"meituan", dish.meituanDiscount->title, QColor(0xFF, 0xD1, 0x00), KeloColor::text});
    return out;
}

// The tags of a row are all made here as CashierDiscountTag with their role attached.
// dishRowRetext() collects them by that type, so a tag made another way would keep its old
// language.
CashierDiscountTag* dishTagWidget(const DishTag& tag, QWidget* parent = nullptr) {
    auto* w = new CashierDiscountTag(tag.text, tag.background, tag.textColour, parent);
    w->setProperty("deskTag", QString::fromLatin1(tag.role));
    return w;
}

// "x 2", "x 3杯", "x1.5kg": the count, with the sales unit where the store shows units.
QString dishCountText(const AssistantAddGoodsItem& dish, bool orderUnit) {
    // Twelve significant digits hide the rounding noise of a double: a weight computed as 0.1 +
    // 0.2 shows as 0.3. So 1.5 with the unit text "kg" gives "x1.5kg", while a dish that is not
    // weighed with num 3 gives "x 3".
    QString qty = dish.goodsType == 2 ? QString(u"x"_s + QString::number(dish.weightValue, 'g', 12) + dish.weightUnitText)
                                      : QString(u"x "_s + QString::number(dish.num));
    // The 'g' format drops the decimals of a whole weight, so the text is written again with ".0":
    // a weight of 2 shows as "x2.0kg" and not "x2kg", which keeps it apart from a count.
    if (dish.goodsType == 2 && dish.weightValue == std::floor(dish.weightValue)) qty = u"x"_s + QString::number(qint64(dish.weightValue)) + u".0"_s + dish.weightUnitText;
    // Only goods type 0 carries a sales unit, and a dish without one takes the default word of the
    // current language. That is why this text has to be set again on a language switch.
    if (orderUnit && dish.goodsType == 0) qty += dish.unit.isEmpty() ? t().desk.detail.order.defaultUnit : dish.unit;
    return qty;
}

QString dishNotJoinText(QWidget* page, const AssistantAddGoodsItem& dish) {
    // The price is for one portion and is multiplied by num: 12.5 with num 2 shows 25. Decimal
    // does the multiplication to keep binary rounding out of a money amount.
    return t().desk.detail.order.notJoinDiscountAmount + money(page, Decimal::multi(dish.notJoinDiscountPrice, double(dish.num)));
}

// Builds one row from the dish it is given and reads nothing of the order itself; whatever changes
// the row must therefore be in the list entry's key. The object names set here are how
// dishRowRetext() finds the labels. The fixed widths of the amount, state and action columns keep
// them aligned from row to row.
QWidget* dishRow(QWidget* page, const AssistantAddGoodsItem& dish, qint64 orderState, bool orderUnit) {
    const auto& tx = t().desk.detail.order;
    // State -1 marks a returned dish. It greys the texts, fades the picture, turns the dot and the
    // state red and takes away the Return button.
    const bool returned = dish.state == -1;
    const QColor dark = returned ? kLightGrey : KeloColor::text;
    const QColor mid = returned ? kLightGrey : KeloColor::secondaryText;
    auto* row = new QWidget;
    row->setObjectName(u"deskDishRow"_s);
    row->setProperty("returned", returned);
    auto* outer = new QVBoxLayout(row);
    outer->setContentsMargins(16, 8, 16, 8);
    outer->setSpacing(4);
    auto* line = new QHBoxLayout;
    line->setSpacing(12);
    auto* dot = keloLabel(u"●"_s, 14, 400, returned ? KeloColor::danger : kGreen, row);
    line->addWidget(dot, 0, Qt::AlignTop);
    // The picture, faded when returned, with the hold badge in its corner; a tap shows it large.
    auto* picture = new KeloImage({.thumb = dish.goodsThumb, .width = 60, .height = 60, .radius = 4,
                                   .opacity = returned ? 0.6 : 1.0},
                                  row);
    picture->setObjectName(u"deskDishPicture"_s);
    picture->setFixedSize(60, 60);
    if (!dish.goodsThumb.isEmpty()) {
        // An invisible cover of the same 60 by 60 as the picture, there to take the tap. A dish
        // without a picture gets none, so a tap on its placeholder opens nothing.
        auto* preview = new KeloImagePreviewer({.image = dish.goodsThumb, .size = {60, 60}, .hideIcon = true}, picture);
        preview->setObjectName(u"deskDishPicturePreview"_s);
        preview->setGeometry(0, 0, 60, 60);
    }
    if (dish.waitCall == 1) {
        // Made after the preview cover so that it is stacked above it, and sized by hand because
        // no layout holds it.
        auto* held = dishTagWidget({"held", tx.waitCallTag, KeloColor::accent}, picture);
        held->setObjectName(u"deskDishHeld"_s);
        held->adjustSize();
        held->move(0, 0);
    }
    line->addWidget(picture, 0, Qt::AlignTop);
    auto* info = new QVBoxLayout;
    info->setSpacing(2);
    auto* name = keloLabel(dish.goodsName, 16, 600, dark, row);
    name->setObjectName(u"deskDishName"_s);
    name->setWordWrap(true);
    info->addWidget(name);
    if (dish.notJoinDiscountPrice > 0) {
        auto* notJoin = keloLabel(dishNotJoinText(page, dish), 12, 400, mid, row);
        notJoin->setObjectName(u"deskDishNotJoin"_s);
        info->addWidget(notJoin);
    }
    auto* tags = new QHBoxLayout;
    tags->setSpacing(4);
    for (const DishTag& tag : dishKindTags(dish)) tags->addWidget(dishTagWidget(tag));
    if (tags->count() > 0) {
        tags->addStretch(1);
        info->addLayout(tags);
    } else {
        // An empty layout is never handed to the column, so nothing else would delete it; adding
        // it anyway would leave extra spacing under the name.
        delete tags;
    }
    if (const QString spec = specText(dish); !spec.isEmpty()) {
        auto* l = keloLabel(spec, 13, 400, mid, row);
        l->setObjectName(u"deskDishSpec"_s);
        l->setWordWrap(true);
        info->addWidget(l);
    }
    // A set meal lists its parts below the specification. A dish without parts, whether the list
    // is missing or empty, adds no widget.
    if (const auto parts = dish.subCartItem.value_or(QList<AssistantAddGoodsItem>{}); !parts.isEmpty())
        info->addWidget(new DeskDetailSetmealGoods(parts, returned, row));
    info->addStretch(1);
    line->addLayout(info, 1);
    auto* amounts = new QVBoxLayout;
    amounts->setSpacing(2);
    auto* price = keloLabel(money(page, dish.totalPrice), 16, 600, dark, row);
    price->setAlignment(Qt::AlignRight);
    amounts->addWidget(price);
    auto* count = keloLabel(dishCountText(dish, orderUnit), 14, 400, mid, row);
    count->setObjectName(u"deskDishCount"_s);
    count->setAlignment(Qt::AlignRight);
    amounts->addWidget(count);
    auto* amountBox = new QWidget(row);
    amountBox->setFixedWidth(110);
    amountBox->setLayout(amounts);
    line->addWidget(amountBox, 0, Qt::AlignTop);
    auto* state = keloLabel(returned ? tx.refunded : tx.ordered, 14, 400, returned ? KeloColor::danger : KeloColor::secondaryText, row);
    state->setObjectName(u"deskDishState"_s);
    state->setFixedWidth(70);
    state->setAlignment(Qt::AlignCenter);
    line->addWidget(state, 0, Qt::AlignTop);
    // The slot keeps its 80 by 48 when there is no Return button, so the state and amount columns
    // stay in line with the rows that have one.
    auto* actionSlot = new QWidget(row);
    actionSlot->setFixedSize(80, 48);
    if (!returned && orderState < 3) {
        auto* ret = new KeloButton({.type = KeloButtonType::outline, .text = tx.refundDish, .size = {80, 48}, .fontSize = 14}, actionSlot);
        ret->setObjectName(u"deskDishReturn"_s);
        QPointer<QWidget> pageRef(page);
        // The dish is copied into the handler: a refresh clears the list's entries, and the tap
        // must still have the dish this row shows.
        QObject::connect(ret, &KeloTapArea::tapped, page, [pageRef, dish] {
            if (pageRef) (void)showDeskGoodsRefundDialog(pageRef, dish);
        });
    }
    line->addWidget(actionSlot, 0, Qt::AlignTop);
    outer->addLayout(line);
    // A remark of spaces alone counts as none, though a real remark is shown just as it was
    // entered.
    if (!dish.remark.trimmed().isEmpty()) {
        auto* remark = keloLabel(dish.remark, 13, 400, mid, row);
        remark->setObjectName(u"deskDishRemark"_s);
        remark->setWordWrap(true);
        remark->setContentsMargins(kDishTextIndent, 0, 0, 0);
        outer->addWidget(remark);
    }
    auto* discounts = new QHBoxLayout;
    discounts->setContentsMargins(kDishTextIndent, 0, 0, 0);
    discounts->setSpacing(6);
    for (const DishTag& tag : dishDiscountTags(page, dish)) discounts->addWidget(dishTagWidget(tag));
    if (discounts->count() > 0) {
        discounts->addStretch(1);
        outer->addLayout(discounts);
    } else {
        delete discounts;
    }
    return row;
}

// A dish row of dishRow() in the texts of the language now chosen: its
// labels, its tags (each as wide as its text) and Return, on the widgets there are.
void dishRowRetext(QWidget* row, QWidget* page, const AssistantAddGoodsItem& dish, bool orderUnit) {
    // The row comes from a lookup by name in the list item and may be null. The dish's name,
    // specification and remark are data and not translations, so they are left alone here.
    if (!row) return;
    const auto& tx = t().desk.detail.order;
    // A label that this row was built without is skipped, and one whose text is already right is
    // not touched, which avoids needless layout work.
    const auto setText = [row](const QString& name, const QString& text) {
        if (auto* label = row->findChild<QLabel*>(name); label && label->text() != text) label->setText(text);
    };
    if (dish.notJoinDiscountPrice > 0) setText(u"deskDishNotJoin"_s, dishNotJoinText(page, dish));
    setText(u"deskDishCount"_s, dishCountText(dish, orderUnit));
    setText(u"deskDishState"_s, dish.state == -1 ? tx.refunded : tx.ordered);
    if (auto* ret = row->findChild<KeloButton*>(u"deskDishReturn"_s)) ret->setText(tx.refundDish);
    // The same helpers as in dishRow() give the tags, so both agree on texts and conditions. The
    // held badge is added by hand because it sits on the picture and in neither list.
    QList<DishTag> tags = dishKindTags(dish) + dishDiscountTags(page, dish);
    if (dish.waitCall == 1) tags.append({"held", tx.waitCallTag, KeloColor::accent});
    // Tags are matched by role and not by position, since findChildren() returns the badge, the
    // kind tags and the discount tags in widget order, which differs from the order of `tags`.
    for (CashierDiscountTag* w : row->findChildren<CashierDiscountTag*>()) {
        const QString role = w->property("deskTag").toString();
        for (const DishTag& tag : tags)
            if (role == QLatin1StringView(tag.role)) w->setLabel(tag.text);
    }
}

// The head of an add-order's card: its time and who placed it, with the
// bill print and the dish move while the table waits for payment.
QWidget* addOrderHead(QWidget* page, const AssistantAddGoodsOrder& batch, qint64 orderState) {
    // The object names given to the time and the two buttons are what addOrderHeadRetext() looks
    // up. Whether the buttons exist is settled here once, and a change of the state or of a dish
    // builds a new head.
    const auto& tx = t().desk.detail.order;
    auto* card = new QWidget;
    card->setObjectName(u"deskAddOrder%1"_s.arg(batch.id));
    card->setProperty("addOrderId", batch.id);
    auto* head = new QHBoxLayout(card);
    head->setContentsMargins(16, 8, 16, 4);
    head->setSpacing(8);
    auto* time = keloLabel(tx.orderTimeAndOperator(batch.createTime, deskOrderOperatorText(t(), batch.orderMemberType)), 14,
                           400, KeloColor::secondaryText, card);
    time->setObjectName(u"deskAddOrderTime"_s);
    head->addWidget(time, 1);
    bool anyOrdered = false;
    // Becomes true with the first dish that was not returned. Dish states {-1, 0} give both
    // buttons; {-1, -1} or an empty batch give neither, since there is nothing left to print or
    // move.
    for (const AssistantAddGoodsItem& d : batch.addGoods) anyOrdered = anyOrdered || d.state != -1;
    if (orderState == 2 && anyOrdered) {
        auto* print = new KeloButton({.type = KeloButtonType::primary, .text = tx.printCustomerOrder, .size = {110, 40}, .fontSize = 14}, card);
        print->setObjectName(u"deskPrintBill"_s);
        const qint64 batchId = batch.id;
        QPointer<QWidget> pageRef(page);
        QObject::connect(print, &KeloTapArea::tapped, page, [pageRef, batchId] {
            if (!pageRef) return;
            QPointer<ProviderScope> scopeRef(pageScope(pageRef));
            // The confirmation stays up until the bill was printed: a refused
            // print leaves it for another try (the HTTP client has said why).
            auto alertRef = std::make_shared<QPointer<KeloAlertCustom>>();
            // Shared between the confirm handler and the answer of the print request. While it is
            // true, further taps on Print do nothing, so one bill is not sent twice.
            auto printing = std::make_shared<bool>(false);
            // The handler needs the alert that is only now being constructed. It therefore holds
            // the shared alertRef, still empty at this point, which is filled right after the
            // constructor returns and before the alert is shown.
            auto* alert = new KeloAlertCustom({.titleKey = {QStringLiteral("desk.detail.order.printReceiptTitle")},
                                               .contentKey = {QStringLiteral(
                                                   "desk.detail.order.printCustomerOrderConfirm")},
                                               .confirmKey = {QStringLiteral("desk.detail.order.print")}},
                                              {.onConfirm = [alertRef, printing, scopeRef, batchId] {
                                                  // Stops when the scope or the alert has gone, or
                                                  // when a print is already under way.
                                                  if (!scopeRef || !*alertRef || *printing) return;
                                                  *printing = true;
                                                  scopeRef->read(deskDetailRepositoryProvider)
                                                      ->orderEatInCustomerOrderPrint(batchId)
                                                      .then(alertRef->data(), [alertRef, printing](bool ok) {
                                                          *printing = false;
                                                          // The flag is lowered first in either case, so after
                                                          // a refusal the still open alert accepts another
                                                          // try; success closes it with result 1.
                                                          if (ok && *alertRef) KeloNavigator::pop(*alertRef, 1);
                                                      });
                                              }});
            *alertRef = alert;
            (void)KeloNavigator::showDialog(pageRef, alert);
        });
        head->addWidget(print);
        auto* move = new KeloButton({.type = KeloButtonType::primary, .text = tx.transformDish, .size = {80, 40}, .fontSize = 14}, card);
        move->setObjectName(u"deskTransformDish"_s);
        // A copy of the batch's dishes goes to the move dialog. It stays in step with the order
        // because the head's key holds the whole batch: a changed dish brings a new head with a
        // new copy.
        const QList<AssistantAddGoodsItem> dishes = batch.addGoods;
        QObject::connect(move, &KeloTapArea::tapped, page, [pageRef, dishes, batchId] {
            if (pageRef) (void)showDeskDishTransformDialog(pageRef, dishes, batchId);
        });
        head->addWidget(move);
    }
    return card;
}

// A head of addOrderHead() in the texts of the language now chosen, on the widgets there are.
void addOrderHeadRetext(QWidget* card, const AssistantAddGoodsOrder& batch) {
    // The buttons exist only in state 2 with a dish not returned, so each is looked up and skipped
    // when absent. The time line is composed again from the batch because its wording and the
    // operator's title are both translated.
    if (!card) return;
    const auto& tx = t().desk.detail.order;
    if (auto* time = card->findChild<QLabel*>(u"deskAddOrderTime"_s))
        time->setText(tx.orderTimeAndOperator(batch.createTime, deskOrderOperatorText(t(), batch.orderMemberType)));
    if (auto* print = card->findChild<KeloButton*>(u"deskPrintBill"_s)) print->setText(tx.printCustomerOrder);
    if (auto* move = card->findChild<KeloButton*>(u"deskTransformDish"_s)) move->setText(tx.transformDish);
}

// The foot of an add-order's card: its note, if any, and the card's bottom padding.
QWidget* addOrderFoot(const AssistantAddGoodsOrder& batch) {
    auto* foot = new QWidget;
    foot->setObjectName(u"deskAddOrderFoot"_s);
    auto* column = new QVBoxLayout(foot);
    column->setContentsMargins(16, 0, 16, 8);
    column->setSpacing(0);
    // Without a note the foot still stands as 8 of empty white, which closes the card below its
    // last dish.
    if (!batch.remark.isEmpty()) {
        const auto& tx = t().desk.detail.order;
        auto* remark = keloLabel(labelled(tx.remarkPrefix, batch.remark), 14, 400, KeloColor::danger, foot);
        remark->setObjectName(u"deskAddOrderRemark"_s);
        remark->setContentsMargins(0, 4, 0, 0);
        column->addWidget(remark);
    }
    return foot;
}

// One item of the order list: the page's grey with the card's white inside
// the list's side margins; an add-order's head starts 12 below what is above
// it. Painted, not styled: a style sheet would reach the rows' own colours.
class DeskOrderListBox : public QWidget {
public:
    DeskOrderListBox(QWidget* inner, bool gapAbove, bool card) : gap_(gapAbove ? 12 : 0), card_(card) {
        setObjectName(u"deskOrderListItem"_s);
        auto* column = new QVBoxLayout(this);
        // These margins and the rectangle in paintEvent() describe the same card and must change
        // together. There is no bottom margin, so the head, dish and foot items of a batch touch
        // and look like one card.
        column->setContentsMargins(12, gap_, 12, 0);
        column->setSpacing(0);
        column->addWidget(inner);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), kPageGrey);
        // The white starts where the inner widget does: in an item 800 wide it runs from 12 to
        // 788, and with a gap it begins 12 down. The note row passes card as false and stays grey
        // throughout.
        if (card_) p.fillRect(rect().adjusted(12, gap_, -12, 0), KeloColor::white);
    }

private:
    int gap_;
    bool card_;
};

QWidget* orderListItem(QWidget* inner, bool gapAbove, bool card = true) { return new DeskOrderListBox(inner, gapAbove, card); }

// A caption at the left and an amount at the right, in one of three sizes. The two labels are
// named after the line, "deskPayPriceTitle" and "deskPayPriceValue" for instance, and
// summaryRefresh() sets them through these names.
class SummaryLine : public QWidget {
public:
    SummaryLine(const QString& name, const QString& title, const QString& value, const QString& size,
                const QColor& valueColour = QColor(), bool topRule = false)
        : topRule_(topRule) {
        setObjectName(name);
        setFixedWidth(kPanelWidth);
        const bool small = size == u"small";
        // A size other than "big" and "small" counts as normal. The caption is then 16 and the
        // value 20; "big" gives 20 and 24, "small" gives 14 for both with the lighter weight and
        // the secondary colour.
        const int titleSize = size == u"big" ? 20 : small ? 14 : 16;
        const QColor base = small ? KeloColor::secondaryText : KeloColor::text;
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, small ? 2 : 10, 16, 2);
        auto* caption = keloLabel(title, titleSize, small ? 400 : 600, base, this);
        caption->setObjectName(name + u"Title"_s);
        row->addWidget(caption, 1);
        auto* v = keloLabel(value, small ? 14 : titleSize + 4, small ? 400 : 600, valueColour.isValid() ? valueColour : base, this);
        v->setObjectName(name + u"Value"_s);
        row->addWidget(v);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!topRule_) return;
        QPainter p(this);
        p.setPen(KeloColor::separator);
        p.drawLine(16, 0, width() - 16, 0);
    }

private:
    bool topRule_;
};

// The service total of the summary. It follows the fee holders: absent once
// the store is known to have no fee, and while the table is not paid its
// title opens the fee selector on the table's priced cart.
class ServiceLine : public QWidget {
public:
    ServiceLine(QWidget* page, qint64 state, const QString& value) : page_(page), state_(state) {
        setObjectName(u"deskServicePrice"_s);
        setFixedWidth(kPanelWidth);
        ProviderScope* scope = pageScope(page);
        // The holders live while the table's screen does, not only this line.
        watchDeskServiceFee(*scope, page);
        // Read after watchDeskServiceFee(), which keeps both holders for as long as the page; they
        // are held by QPointer here because this line does not own them.
        info_ = scope->read(deskServiceFeeInfoRpProvider);
        selected_ = scope->read(selectedDeskServiceFeeRpProvider);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 2, 16, 2);
        auto* title = new KeloTapArea(this);
        title->setObjectName(u"deskServiceFeeEdit"_s);
        title->setMinimumHeight(28);
        auto* titleRow = new QHBoxLayout(title);
        titleRow->setContentsMargins(0, 0, 0, 0);
        titleRow->setSpacing(4);
        auto* caption = keloLabel(t().desk.detail.summary.serviceTotalPrice + u' ', 14, 400, KeloColor::secondaryText, title);
        caption->setObjectName(u"deskServicePriceTitle"_s);
        titleRow->addWidget(caption);
        // The pencil shows up to state 3. In state 4 the title can still be tapped, but edit()
        // returns at once.
        if (state_ < 4) titleRow->addWidget(iconLabel(KeloIcon::edit, 14, KeloColor::accent, title));
        row->addWidget(title);
        row->addStretch(1);
        auto* v = keloLabel(value, 14, 400, KeloColor::secondaryText, this);
        v->setObjectName(u"deskServicePriceValue"_s);
        row->addWidget(v);
        connect(title, &KeloTapArea::tapped, this, [this] { edit(); });
        connect(info_, &Notifier::changed, this, [this] { refresh(); });
        connect(selected_, &Notifier::changed, this, [this] { refresh(); });
        // The fee information is asked for only while nothing is selected and the selection is not
        // marked as calculated, so a line rebuilt after a change of state does not ask again for
        // what is there.
        if (selected_->state().isEmpty() && !selected_->calculated)
            (void)info_->fetch({.situation = service_fee_situation::deskDetail});
        // The holders may have been filled before this line was made, and then no change signal
        // would come to set its visibility.
        refresh();
    }

private:
    void refresh() {
        // Until the answer has come the line stays visible, so it is hidden only on a known "no
        // fee" and comes back if a later change brings one.
        if (info_) setVisible(!(info_->loaded && !info_->hasServiceFee));
    }
    void edit() {
        if (state_ == 4 || !page_) return;
        ProviderScope* scope = pageScope(page_);
        if (Navigator* nav = Global::navigator()) nav->showLoading(t().common.pleaseWait);
        QPointer<QWidget> page(page_);
        QPointer<ProviderScope> scopeRef(scope);
        // The order of steps matters: the cart is fetched, then the fees are calculated, then the
        // selector opens. Opening it first would show fees worked out on an older cart or on none.
        scope->read(deskOrderCartLsRepoProvider)->fetch(true).then(page_.data(), [page, scopeRef](const CartListModel&) {
            if (Navigator* nav = Global::navigator()) nav->hideLoading();
            if (!page || !scopeRef) return;
            SelectedDeskServiceFeeRp* selected = scopeRef->read(selectedDeskServiceFeeRpProvider);
            selected->situation = service_fee_situation::deskDetail;
            selected->priceCalc();
            // The selector cannot be closed by a tap beside it, so it ends through its own
            // buttons.
            auto* selector = new DeskServiceFeeSelector(service_fee_situation::deskDetail, scopeRef);
            toDialogResult(KeloNavigator::showDialog(page, selector, {.barrierDismissible = false}))
                .then(page.data(), [page, scopeRef](DialogResult r) {
                    // Result 1 means the fees were confirmed. The order is loaded again so that
                    // the service total and the amount to pay come from the store and not from a
                    // local sum.
                    if (r == 1 && page && scopeRef) (void)scopeRef->read(deskDetailRepositoryProvider)->fetch();
                });
        });
    }

    QPointer<QWidget> page_;
    // Fixed for the life of the line. That is enough because summaryKey() contains the state, so a
    // change of state builds a new summary with a new line.
    qint64 state_;
    QPointer<DeskServiceFeeInfoRp> info_;
    QPointer<SelectedDeskServiceFeeRp> selected_;
};

// Bill; a joined fee charged by time stops with it, so the cashier is asked first.
void billTable(QWidget* page) {
    ProviderScope* scope = pageScope(page);
    bool timed = false;
    // There may be no fee selection to peek at, which counts as no timed fee. A fee counts only
    // when it is both joined and of service type 4; a type 4 fee that is not joined raises no
    // question.
    if (SelectedDeskServiceFeeRp* selected = scope->peek(selectedDeskServiceFeeRpProvider))
        for (const ServiceFeeForRender& fee : selected->state())
            if (fee.join && fee.serviceType == 4) timed = true;
    if (!timed) return (void)scope->read(deskDetailRepositoryProvider)->deskOrderToWillCheck();
    QPointer<QWidget> ref(page);
    showKeloAlert(page, {.titleKey = {QStringLiteral("desk.detail.operator.buyBillNoticeTitle")},
                         .contentKey = {QStringLiteral("desk.detail.operator.buyBillServiceFeeConfirm")}})
        .then(page, [ref](DialogResult r) {
            if (r == 1 && ref) (void)pageScope(ref)->read(deskDetailRepositoryProvider)->deskOrderToWillCheck();
        });
}

}  // namespace

// Maps a table state to its colour; a number outside 0 to 4 gets the plain text colour instead of
// failing.
QColor deskStatusColor(qint64 state) {
    switch (state) {
    case 0: return KeloColor::secondaryText;
    case 1: return kGreen;
    case 2: return KeloColor::danger;
    case 3: return kOrange;
    case 4: return kBlue;
    default: return KeloColor::text;
    }
}

// Gives code outside this unnamed namespace the same text as the dish rows, so the two cannot
// drift apart.
QString deskDishSpecText(const AssistantAddGoodsItem& dish) { return specText(dish); }

// The button's text and width are chosen once for the language at construction: 140 wide for
// Chinese, 150 otherwise. The menu itself is built on each tap, so it needs no update after a
// change of the order.
DeskOperationMenu::DeskOperationMenu(QWidget* page, QWidget* parent, bool isPanel)
    : KeloButton({.type = KeloButtonType::outline, .text = t().desk.detail.header.operationMenu.title,
                  .size = {LocaleSettings::instance().currentLocale() == AppLocale::zh ? 140 : 150, 40}, .fontSize = 14},
                 parent),
      isPanel_(isPanel) {
    setObjectName(u"deskOperationMenu"_s);
    setPrefix(iconLabel(KeloIcon::deskOperations, 16, KeloColor::text));
    setSuffix(iconLabel(KeloIcon::arrowDown, 14, KeloColor::text));
    QPointer<QWidget> pageRef(page);
    QPointer<KeloButton> self(this);
    // The page is the context of the connection and is also held weakly along with the button,
    // because the menu is placed by the button and reads its order through the page.
    QObject::connect(this, &KeloTapArea::tapped, page, [pageRef, self, isPanel] {
        if (pageRef && self) openOperationMenu(pageRef, self, isPanel);
    });
}

KeloButton* deskOperationMenuButton(QWidget* page, QWidget* parent, bool isPanel) {
    return new DeskOperationMenu(page, parent, isPanel);
}

namespace {

// The note and deposit row: its parts (the note, the deposit line or the
// collect button, the held dishes with Serve) keyed by what they are, their
// texts set in place, so a press on one spans the order loading again; a
// tap reads the order as it is at the tap.
class DeskNoteRow : public QWidget {
public:
    DeskNoteRow(QWidget* page, bool inList) : page_(page), inList_(inList) {
        // The name is more than a style hook: the order list finds this row inside its item by it
        // in order to refresh it. In the list the row merges with the grey around the cards, on
        // the opened form it is white.
        plainBox(u"deskNoteRow"_s, inList ? kPageGrey : KeloColor::white, this);
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(16, 8, 16, 8);
        h->setSpacing(10);
        parts_ = new KeloKeyedChildren(h, this);
        refresh();
    }

    // Works out which parts the order calls for now and lets the keyed children add, drop or keep
    // them. A row in the list with a deposit and two held dishes has the keys note, deposit, held
    // and serve; without held dishes the last two go.
    void refresh() {
        if (!page_) return;
        const DeskOrderDetail& order = orderOf(page_);
        const bool depositOpen = pageScope(page_)->read(storeInfoRpProvider)->state().depositOpen.value_or(false);
        QStringList keys{u"note"_s};
        // A deposit already taken is shown even if the store has since switched deposits off. The
        // setting, false when missing, decides only whether a new one can be collected.
        if (order.depositInfo && order.depositInfo->has) keys << u"deposit"_s;
        else if (depositOpen) keys << u"collect"_s;
        if (inList_ && order.waitCallNum > 0) keys << u"held"_s << u"serve"_s;
        // Both callbacks refer to the local `keys`, so they are good only for the length of this
        // call and must not be kept.
        parts_->update(
            keys, [this, &keys](int i) { return make(keys[i]); },
            [this, &keys](QWidget* part, int i) { show(keys[i], part); });
    }

private:
    // Builds the widget and its tap handling for one key, then leaves its changing text to show().
    // New and kept parts therefore get their texts from the same place. The handlers hold the page
    // weakly and read the order at the tap, since the part outlives many loads.
    QWidget* make(const QString& key) {
        QPointer<QWidget> page(page_);
        const auto& tx = t().desk.detail.header;
        QWidget* part = nullptr;
        if (key == u"note") {
            auto* note = new KeloTapArea(this);
            note->setObjectName(u"deskNoteEdit"_s);
            note->setMinimumHeight(44);
            auto* noteRow = new QHBoxLayout(note);
            noteRow->setContentsMargins(0, 0, 0, 0);
            noteRow->setSpacing(4);
            auto* noteText = keloLabel({}, 14, 400, KeloColor::text, note);
            noteText->setObjectName(u"deskNoteText"_s);
            noteRow->addWidget(noteText);
            noteRow->addWidget(iconLabel(KeloIcon::edit, 16, KeloColor::accent, note));
            noteRow->addStretch(1);
            QObject::connect(note, &KeloTapArea::tapped, page_, [page] {
                if (!page) return;
                showOpenDeskRemarkDialog(page, orderOf(page).remark.value_or(QString()))
                    .then(page.data(), [page](const std::optional<QString>& text) {
                        // The test is on the optional and not on the text: a cancelled dialog
                        // sends nothing, while an empty text is sent and so removes the note.
                        if (text && page) (void)pageScope(page)->read(deskDetailRepositoryProvider)->openDeskRemarkChange(*text);
                    });
            });
            part = note;
        } else if (key == u"deposit") {
            // The deposit line opens the deposit's information (and its refund).
            auto* view = new KeloTapArea(this);
            view->setObjectName(u"deskDepositView"_s);
            auto* viewRow = new QHBoxLayout(view);
            viewRow->setContentsMargins(0, 0, 0, 0);
            auto* info = new QLabel(view);
            info->setAttribute(Qt::WA_TransparentForMouseEvents);  // the tap is the line's
            info->setObjectName(u"deskDepositShown"_s);
            info->setTextFormat(Qt::RichText);
            info->setFont(KeloTheme::font(14));
            viewRow->addWidget(info);
            QObject::connect(view, &KeloTapArea::tapped, page_, [page] {
                if (!page) return;
                const DeskOrderDetail& order = orderOf(page);
                if (order.depositInfo) (void)showDeskDepositInfoDialog(page, *order.depositInfo);
            });
            part = view;
        } else if (key == u"collect") {
            // Made without a text; show() sets the text and the width that fits the language
            // before the button is first seen.
            auto* collect = new KeloButton({.type = KeloButtonType::primary, .size = {90, 36}, .fontSize = 14}, this);
            collect->setObjectName(u"deskCollectDeposit"_s);
            // A collected deposit comes with the reloaded order.
            QObject::connect(collect, &KeloTapArea::tapped, page_, [page] {
                if (!page) return;
                showOpenDeskDepositDialog(page, orderOf(page).deskOrderId).then(page.data(), [page](const QVariant& r) {
                    // The dialog reports a collected deposit with the string "success"; with
                    // another result the order is not loaded again.
                    if (page && r.toString() == u"success") (void)pageScope(page)->read(deskDetailRepositoryProvider)->fetch();
                });
            });
            part = collect;
        } else if (key == u"held") {
            auto* held = new QLabel(this);
            held->setObjectName(u"deskHeldDishes"_s);
            held->setTextFormat(Qt::RichText);
            held->setFont(KeloTheme::font(14));
            part = held;
        } else {
            auto* serve = new KeloButton({.type = KeloButtonType::primary, .text = tx.serveDish, .size = {60, 36}, .fontSize = 14}, this);
            serve->setObjectName(u"deskServeDishes"_s);
            QObject::connect(serve, &KeloTapArea::tapped, page_, [page] {
                if (!page) return;
                showDeskDishServeDialog(page, orderOf(page).deskOrderId).then(page.data(), [page](const QVariant& r) {
                    // After serving, result 1, the reloaded order brings the new count of held
                    // dishes. When it reaches 0, refresh() takes this button and the count away.
                    if (page && r.toInt() == 1) (void)pageScope(page)->read(deskDetailRepositoryProvider)->fetch();
                });
            });
            part = serve;
        }
        show(key, part);
        return part;
    }

    // Brings a part to the order as it is now.
    void show(const QString& key, QWidget* part) {
        // Sets only what differs from what is shown. It runs for kept parts after each load, and
        // an unchanged part should not be laid out again, least of all while it is being pressed.
        const DeskOrderDetail& order = orderOf(page_);
        const auto& tx = t().desk.detail.header;
        const auto& dep = t().deposit;
        const bool zh = LocaleSettings::instance().currentLocale() == AppLocale::zh;
        const auto setLabel = [](QLabel* l, const QString& text) {
            if (l && l->text() != text) l->setText(text);
        };
        if (key == u"note") {
            setLabel(part->findChild<QLabel*>(u"deskNoteText"_s), labelled(tx.deskRemarkPrefix, order.remark.value_or(QString())));
        } else if (key == u"deposit") {
            const double deposit = order.depositInfo ? order.depositInfo->deposit : 0;
            // The label takes rich text, so the words and the amount are escaped before they go
            // into the markup. The space between the two words is added for languages other than
            // Chinese.
            setLabel(part->findChild<QLabel*>(u"deskDepositShown"_s),
                     QString(dep.state.collected + (zh ? QString() : u" "_s) + dep.common.deposit + u": "_s).toHtmlEscaped() +
                         u"<span style=\"color:#E34D59\">%1</span>"_s.arg(money(page_, deposit).toHtmlEscaped()) +
                         u"  <span style=\"color:#5369F8\">%1 &gt;</span>"_s.arg(dep.common.view.toHtmlEscaped()));
        } else if (key == u"collect") {
            auto* collect = static_cast<KeloButton*>(part);
            // The width is checked with the text because it depends on the language too: 90 for
            // Chinese, 140 otherwise. The spec is copied from the button so that its type and font
            // size stay.
            if (collect->text() != dep.openDesk.collectDeposit || collect->spec().size.width() != (zh ? 90 : 140)) {
                KeloButtonSpec spec = collect->spec();
                spec.text = dep.openDesk.collectDeposit;
                spec.size = {zh ? 90 : 140, 36};
                collect->setSpec(spec);
            }
        } else if (key == u"held") {
            // Rich text would swallow the plain space in front of the unit, so spaces become
            // &nbsp;. Escaping has to come first: done afterwards, it would turn the ampersand of
            // &nbsp; into visible text.
            setLabel(static_cast<QLabel*>(part),
                     tx.waitCallPrefix.toHtmlEscaped() + labelGap(tx.waitCallPrefix) +
                         u"<span style=\"color:#5369F8\">%1</span>"_s.arg(order.waitCallNum) +
                         tx.waitCallUnit.toHtmlEscaped().replace(u' ', u"&nbsp;"_s));
        } else if (auto* serve = static_cast<KeloButton*>(part); serve->text() != tx.serveDish) {
            serve->setText(tx.serveDish);
        }
    }

    QPointer<QWidget> page_;
    bool inList_;
    KeloKeyedChildren* parts_;
};

}  // namespace

QWidget* deskNoteAndDepositRow(QWidget* page, bool inList) { return new DeskNoteRow(page, inList); }

void deskNoteAndDepositRowRefresh(QWidget* row) {
    // A null pointer or a widget of another type is ignored, so callers may pass the result of a
    // lookup that found nothing.
    if (auto* r = dynamic_cast<DeskNoteRow*>(row)) r->refresh();
}

namespace {

// One item of the order list: what it shows (its key, changing with anything
// the item shows but the language) and how it is built.
struct DeskOrderListEntry {
    // Equal keys mean that the built widget is kept as it is. Whatever an item shows must be in
    // the key unless `update` brings it up to date, or the list would go on showing old data.
    QString key;
    std::function<QWidget*()> build;
    std::function<void(QWidget* item)> update = {};  // a kept item brought up to date; none: it shows its key
    std::function<void(QWidget* item)> retext = {};  // a kept item in the language now chosen
};

// The order list's frame: it keeps the list for the page's life and hands it
// the items of the order as it is now.
class DeskOrderListFrame : public QWidget {
public:
    // The entries are shared between this frame and the list's callbacks. fill() changes the
    // vector in place and never replaces it, so the callbacks see the new entries without being
    // set again.
    explicit DeskOrderListFrame(QWidget* page) : page_(page), entries_(std::make_shared<std::vector<DeskOrderListEntry>>()) {
        setObjectName(u"deskOrderListBox"_s);
        setAttribute(Qt::WA_StyledBackground, true);
        setStyleSheet(u"#deskOrderListBox { background: %1; }"_s.arg(kPageGrey.name()));
        // The entries must be there before the list is made, because it takes its item count from
        // them.
        fill();
        auto entries = entries_;
        // Items of the list, built only while on screen: a table of a thousand
        // dishes costs what one screenful does.
        list_ = new KeloListview({.padding = QMargins(0, 0, 0, 12),
                                  .itemCount = int(entries->size()),
                                  .itemBuilder = [entries](int i) { return (*entries)[size_t(i)].build(); },
                                  .itemKey = [entries](int i) { return (*entries)[size_t(i)].key; },
                                  .itemUpdater = [entries](QWidget* item, int i) {
                                      if (const auto& update = (*entries)[size_t(i)].update) update(item);
                                  }});
        list_->setObjectName(u"deskOrderList"_s);
        list_->setFrameShape(QFrame::NoFrame);
        // The page's grey behind the cards and below the last one: the list's
        // viewport lets through the box it stands in.
        list_->viewport()->setAutoFillBackground(false);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(list_);
    }

    // The order changed: items whose key stays keep their widget, the list its place.
    void refresh() {
        // The two calls belong together: after fill() the list still counts the old items, and its
        // callbacks index the vector without a bounds check until updateItems() gives it the new
        // count.
        fill();
        list_->updateItems(int(entries_->size()));
    }

    // A language switch: each built item sets its texts in place; the items
    // and the list's place stay.
    void retext() {
        // The entries are filled again first, so that the retext callbacks hold the order as it is
        // now. Language is not part of a key, so the items keep their widgets through the update
        // at the end.
        fill();
        list_->forEachBuiltItem([this](int i, QWidget* item) {
            // The list still has its old count here, so after a shorter order an index can lie
            // past the new entries.
            if (i < 0 || size_t(i) >= entries_->size()) return;
            if (const auto& retext = (*entries_)[size_t(i)].retext) retext(item);
        });
        list_->updateItems(int(entries_->size()));
    }

private:
    void fill() {
        // Lays the order out as a flat sequence: the note row, then a head, the dishes and a foot
        // for each batch. A batch of three dishes adds five entries. The callbacks copy their
        // batch and dish, since an item may be built much later, when it is scrolled into view.
        // Without a page the list is empty.
        entries_->clear();
        if (!page_) return;
        const DeskOrderDetail& order = orderOf(page_);
        QPointer<QWidget> pageRef(page_);
        // The note row stays for the table's order and takes each change in place.
        const auto noteRefresh = [](QWidget* item) { deskNoteAndDepositRowRefresh(item->findChild<QWidget*>(u"deskNoteRow"_s)); };
        // The key holds just the order's id, so the row stays when the note, the deposit or the
        // held dishes change, and an open press on it is not lost. In exchange it needs an
        // `update`, which the entries below do without.
        entries_->push_back({u"note|%1"_s.arg(order.deskOrderId),
                             [pageRef]() -> QWidget* {
                                 return pageRef ? orderListItem(deskNoteAndDepositRow(pageRef, true), false, false) : new QWidget;
                             },
                             noteRefresh, noteRefresh});
        const qint64 state = order.state;
        // The store's open-item setting says whether quantities carry the sales unit.
        const bool orderUnit = pageScope(page_)->read(globalNotifierRiver)->unNumberedGoodsConfig.orderUnit;
        // Part of the head and dish keys because both values change those widgets: the state
        // decides about the Return, print and move buttons, the setting about the unit after the
        // count. Going from state 2 to 3 thus rebuilds the rows without a dish having changed.
        const QString shown = u"|%1|%2|"_s.arg(state).arg(orderUnit);
        for (const AssistantAddGoodsOrder& batch : order.addGoodsOrder) {
            // The whole batch is in the key, dishes included, as the head keeps a copy of them for
            // the move dialog and drops its buttons once all are returned.
            entries_->push_back({u"head"_s + shown + QString::fromUtf8(json::toText(batch)),
                                 [pageRef, batch, state]() -> QWidget* {
                                     return pageRef ? orderListItem(addOrderHead(pageRef, batch, state), true) : new QWidget;
                                 },
                                 {},
                                 [batch](QWidget* item) { addOrderHeadRetext(item, batch); }});
            // Each dish is an entry of its own, keyed by its batch and its full content, so a
            // returned dish replaces its own row and leaves its neighbours as they are.
            for (const AssistantAddGoodsItem& dish : batch.addGoods)
                entries_->push_back(
                    {u"dish|%1"_s.arg(batch.id) + shown + QString::fromUtf8(json::toText(dish)),
                     [pageRef, dish, state, orderUnit]() -> QWidget* {
                         if (!pageRef) return new QWidget;
                         QWidget* row = dishRow(pageRef, dish, state, orderUnit);
                         // Inside the list's viewport the labels' palette colours are
                         // not drawn (the grey of a returned dish, the red of its
                         // state); their own colour rules are.
                         for (QLabel* l : row->findChildren<QLabel*>())
                             if (l->styleSheet().isEmpty())
                                 l->setStyleSheet(u"color: %1;"_s.arg(l->palette().color(QPalette::WindowText).name()));
                         // No gap above, so the row joins the head or the dish before it within
                         // the same white card.
                         return orderListItem(row, false);
                     },
                     {},
                     [pageRef, dish, orderUnit](QWidget* item) {
                         if (pageRef) dishRowRetext(item->findChild<QWidget*>(u"deskDishRow"_s), pageRef, dish, orderUnit);
                     }});
            // The note is all that a foot shows, so the batch's id and the note are enough for its
            // key; a changed dish leaves the foot alone.
            entries_->push_back({u"foot|%1|"_s.arg(batch.id) + batch.remark,
                                 [batch]() -> QWidget* { return orderListItem(addOrderFoot(batch), false); },
                                 {},
                                 [batch](QWidget* item) {
                                     if (auto* remark = item->findChild<QLabel*>(u"deskAddOrderRemark"_s))
                                         remark->setText(labelled(t().desk.detail.order.remarkPrefix, batch.remark));
                                 }});
        }
    }

    QPointer<QWidget> page_;
    std::shared_ptr<std::vector<DeskOrderListEntry>> entries_;
    KeloListview* list_ = nullptr;
};

}  // namespace

QWidget* deskOrderList(QWidget* page) { return new DeskOrderListFrame(page); }

void deskOrderListRefresh(QWidget* list) {
    if (auto* frame = dynamic_cast<DeskOrderListFrame*>(list)) frame->refresh();
}

// deskOrderListRefresh() does not replace this after a language switch: kept heads, dishes and
// feet have no `update` and would stay in the old language.
void deskOrderListRetext(QWidget* list) {
    if (auto* frame = dynamic_cast<DeskOrderListFrame*>(list)) frame->retext();
}

namespace {

// The summary of an order: its widgets follow the table's state and whether
// the order has a number; the amounts are set in place, and so are the
// texts of a new language.
QString summaryKey(const DeskOrderDetail& order) {
    // The state is in the key because the service line stores it, and the presence of a number
    // because the linked-order label exists only with one. The amounts are left out on purpose: a
    // reload that changes only them keeps the widgets and sets the texts.
    return u"summary|%1|%2"_s.arg(order.state).arg(order.orderNo.isEmpty());
}

// Builds the summary once for a given summaryKey(). The names given to the lines and labels are
// repeated in summaryRefresh(), so a line added here needs its title and value set there too.
QWidget* summaryPart(QWidget* page) {
    const DeskOrderDetail& order = orderOf(page);
    const auto& tx = t().desk.detail;
    auto* part = new QWidget;
    part->setObjectName(u"deskSummary"_s);
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* linked = new QHBoxLayout;
    linked->setContentsMargins(16, 0, 16, 4);
    if (!order.orderNo.isEmpty()) {
        // Shows the last six characters to keep the line short: "202400012345" appears as
        // "012345", and a shorter number appears whole. The Copy button takes the full number.
        auto* no = keloLabel(tx.summary.linkedOrder(order.orderNo.right(6)), 16, 600, KeloColor::text, part);
        no->setObjectName(u"deskLinkedOrder"_s);
        linked->addWidget(no, 1);
    } else {
        // Takes the place of the missing label, so that Copy stays at the right edge.
        linked->addStretch(1);
    }
    auto* copy = new KeloButton({.type = KeloButtonType::primary, .text = tx.summary.copy, .size = {60, 32}, .fontSize = 14}, part);
    copy->setObjectName(u"deskCopyOrderNo"_s);
    QPointer<QWidget> pageRef(page);
    // The order as it is at the tap: the panel outlives a reload.
    QObject::connect(copy, &KeloTapArea::tapped, page, [pageRef] {
        if (!pageRef) return;
        deskCopyText(orderOf(pageRef).orderNo);
        KeloNavigator::showToast(pageRef, t().desk.detail.summary.copySuccess);
    });
    linked->addWidget(copy);
    column->addLayout(linked);
    column->addWidget(new SummaryLine(u"deskSellPrice"_s, tx.summary.totalSellPrice, money(page, order.sellPrice), u"normal"_s));
    column->addWidget(new SummaryLine(u"deskGoodsPrice"_s, tx.summary.goodsTotalPrice, money(page, order.goodsPrice), u"small"_s));
    column->addWidget(new ServiceLine(page, order.state, money(page, order.servicePrice)));
    column->addWidget(new SummaryLine(u"deskDiscountPrice"_s, tx.summary.totalDiscount, u"-"_s + money(page, order.discountPrice),
                                      u"normal"_s, kGreen, true));
    column->addWidget(new SummaryLine(u"deskGoodsDiscount"_s, tx.summary.goodsDiscount, money(page, order.discountPrice), u"small"_s));
    auto* details = new KeloTapArea(part);
    details->setObjectName(u"deskDiscountDetails"_s);
    details->setMinimumHeight(36);
    auto* detailsRow = new QHBoxLayout(details);
    detailsRow->setContentsMargins(16, 0, 16, 0);
    detailsRow->setSpacing(2);
    detailsRow->addStretch(1);
    auto* viewDetails = keloLabel(tx.summary.viewDetails, 14, 400, KeloColor::accent, details);
    viewDetails->setObjectName(u"deskDiscountDetailsText"_s);
    detailsRow->addWidget(viewDetails);
    detailsRow->addWidget(iconLabel(KeloIcon::chevronRight, 14, KeloColor::accent, details));
    QObject::connect(details, &KeloTapArea::tapped, page, [pageRef] {
        if (pageRef) (void)showDeskDiscountDetailDialog(pageRef, orderOf(pageRef).orderId);
    });
    column->addWidget(details);
    // The summary takes the panel's free height, and this stretch uses it up, so the amount to pay
    // stands at the bottom just above the prints.
    column->addStretch(1);
    column->addWidget(new SummaryLine(u"deskPayPrice"_s, tx.summary.orderSubtotal, money(page, order.payPrice), u"big"_s,
                                      KeloColor::danger, true));
    return part;
}

// Sets the summary's amounts and its texts in the language of now on the
// widgets there are (a language switch comes this way too).
void summaryRefresh(QWidget* part, QWidget* page) {
    const DeskOrderDetail& order = orderOf(page);
    const auto& tx = t().desk.detail.summary;
    // Names that are not found are skipped, and equal texts are not set again, so a reload without
    // changes costs no new layout.
    const auto set = [part](const QString& name, const QString& text) {
        if (auto* l = part->findChild<QLabel*>(name); l && l->text() != text) l->setText(text);
    };
    if (!order.orderNo.isEmpty()) set(u"deskLinkedOrder"_s, tx.linkedOrder(order.orderNo.right(6)));
    if (auto* copy = part->findChild<KeloButton*>(u"deskCopyOrderNo"_s); copy && copy->text() != tx.copy) copy->setText(tx.copy);
    set(u"deskSellPriceTitle"_s, tx.totalSellPrice);
    set(u"deskGoodsPriceTitle"_s, tx.goodsTotalPrice);
    set(u"deskServicePriceTitle"_s, tx.serviceTotalPrice + u' ');
    set(u"deskDiscountPriceTitle"_s, tx.totalDiscount);
    set(u"deskGoodsDiscountTitle"_s, tx.goodsDiscount);
    set(u"deskDiscountDetailsText"_s, tx.viewDetails);
    set(u"deskPayPriceTitle"_s, tx.orderSubtotal);
    set(u"deskSellPriceValue"_s, money(page, order.sellPrice));
    set(u"deskGoodsPriceValue"_s, money(page, order.goodsPrice));
    set(u"deskServicePriceValue"_s, money(page, order.servicePrice));
    set(u"deskDiscountPriceValue"_s, u"-"_s + money(page, order.discountPrice));
    set(u"deskGoodsDiscountValue"_s, money(page, order.discountPrice));
    set(u"deskPayPriceValue"_s, money(page, order.payPrice));
}

}  // namespace

namespace {

// One action of the table's state and its cell in the actions' grid.
struct PanelAction {
    // Serves three purposes at once: the object name of the button, the key by which the button is
    // kept across refreshes, and the action that panelActionTapped() runs.
    QString key;
    QString text;
    QColor fill;
    QSize size;
    // Not owned: it points to one of the KeloIcon constants and is null for an action without an
    // icon.
    const KeloIconData* glyph = nullptr;
    bool disabled = false;
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
};

// Gives the buttons for the state together with their cells. States other than 2, 3 and 4 give an
// empty list, and the grid is then empty. A key used in two states keeps one size and cell, which
// lets refresh() keep its button.
QList<PanelAction> panelActions(const DeskOrderDetail& order) {
    const auto& tx = t().desk.detail;
    const auto& op = tx.operator_;
    // (360 - 32 - 8) / 2 = 160, so two buttons and the gap between them fill the 328 inside the
    // margins.
    const int half = (kPanelWidth - 32 - 8) / 2;
    QList<PanelAction> out;
    if (order.state == 2 || order.state == 3) {
        out.append({u"deskDiscount"_s, op.discount, kGreen, {half, 70}, &KeloIcon::discount1, false, 0, 0});
        // In state 3 the button stays in its cell but is grey; the tap is refused in
        // panelActionTapped().
        out.append({u"deskAddDish"_s, op.addDish, kGreen, {half, 70}, &KeloIcon::addDish, order.state == 3, 0, 1});
        if (order.state == 2) {
            out.append({u"deskBill"_s, op.buyBill, KeloColor::danger, {kPanelWidth - 32, 70}, nullptr, false, 1, 0, 1, 2});
        } else {
            out.append({u"deskUndoBill"_s, op.undoBuyBill, kOrange, {half, 70}, &KeloIcon::backOut, false, 1, 0});
            out.append({u"deskCheckout"_s, op.checkout, kOrange, {half, 70}, nullptr, false, 1, 1});
        }
    } else if (order.state == 4) {
        out.append({u"deskAddDishAndOrder"_s, op.addDishAndOrder, kGreen, {half, 70}, &KeloIcon::addDish, false, 0, 0});
        out.append({u"deskUndoCheckout"_s, op.undoCheckout, kGreen, {half, 70}, &KeloIcon::backOut, false, 1, 0});
        // Spans both rows, hence the height of 148: two buttons of 70 and the grid's gap of 8.
        out.append({u"deskClear"_s, tx.header.clearDesk.trimmed(), kBlue, {half, 148}, nullptr, false, 0, 1, 2, 1});
    }
    return out;
}

// What an action does, read from the order as it is at the tap.
void panelActionTapped(QWidget* p, const QString& key) {
    // The page can go while a confirmation is open, so the answers below test this reference
    // before they act.
    QPointer<QWidget> ref(p);
    DeskDetailRepository* repo = pageScope(p)->read(deskDetailRepositoryProvider);
    if (key == u"deskDiscount") {
        deskOpenOrderDiscount(p);
    } else if (key == u"deskAddDish") {
        // The greyed button still sends its tap, so the state is tested here. It is read at the
        // tap, which also covers an order that moved on before the button was repainted.
        if (orderOf(p).state >= 3) return;
        // The cart is emptied before the dish page opens, so goods left in it are not mixed with
        // those about to be added.
        deskClearCartGoods(p);
        deskToAddDish(p);
    } else if (key == u"deskBill") {
        billTable(p);
    } else if (key == u"deskUndoBill") {
        (void)repo->deskOrderPayCancel();
    } else if (key == u"deskCheckout") {
        deskCheckout(p);
    } else if (key == u"deskAddDishAndOrder") {
        showKeloAlert(p, {.titleKey = {QStringLiteral("desk.detail.operator.paidAddDishTitle")},
                          .contentKey = {QStringLiteral("desk.detail.operator.paidAddDishContent")}})
            .then(p, [ref](DialogResult r) {
                // Only a confirmed answer, with the page still there, empties the cart; a
                // cancelled one leaves it as it was.
                if (r != 1 || !ref) return;
                deskClearCartGoods(ref);
                deskToAddDish(ref);
            });
    } else if (key == u"deskUndoCheckout") {
        showKeloAlert(p, {.titleKey = {QStringLiteral("desk.detail.operator.undoCheckoutTitle")},
                          .contentKey = {QStringLiteral("desk.detail.operator.undoCheckoutContent")}})
            .then(p, [ref](DialogResult r) {
                if (r == 1 && ref) (void)pageScope(ref)->read(deskDetailRepositoryProvider)->cancelRollback();
            });
    } else if (key == u"deskClear") {
        showKeloAlert(p, {.titleKey = {QStringLiteral("desk.detail.operator.clearDeskConfirmTitle")}})
            .then(p, [ref](DialogResult r) {
                if (r != 1 || !ref) return;
                deskClearCartGoods(ref);
                pageScope(ref)->invalidate(deskOrderCartLsRepoProvider);
                (void)deskCloseFrom(ref, t().desk.detail.clearReason.afterCheckout);
            });
    }
}

// The operator panel: the order's summary, the prints and the actions of the
// table's state, each keyed by what it is. A button that stays across a
// change of the order (Discount and Add from ordered to pre-billed, the
// kitchen reprint) keeps its widget, so a press on it lands; the others come
// and go.
class DeskOperatorPanel : public QWidget {
public:
    // From top to bottom the panel has the summary or the filler, the prints and a bottom box for
    // the actions. The frame is made once; the three keyed groups get their content in refresh(),
    // which the constructor calls last, when all of them exist.
    explicit DeskOperatorPanel(QWidget* page) : page_(page) {
        plainBox(u"deskOperatorPanel"_s, KeloColor::white, this);
        setFixedWidth(kPanelWidth);
        column_ = new QVBoxLayout(this);
        column_->setContentsMargins(0, 8, 0, 0);
        column_->setSpacing(0);
        summary_ = new KeloKeyedChildren(column_, this);
        // Without a summary the prints and actions stand at the bottom.
        filler_ = new QWidget(this);
        filler_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        column_->addWidget(filler_, 1);
        auto* prints = new QWidget(this);
        prints->setObjectName(u"deskPrints"_s);
        auto* printRow = new QHBoxLayout(prints);
        printRow->setContentsMargins(16, 8, 16, 8);
        printRow->setSpacing(8);
        prints_ = new KeloKeyedChildren(printRow, this);
        column_->addWidget(prints);
        auto* bottom = new QWidget(this);
        bottom->setObjectName(u"deskOperatorBottom"_s);
        // The height is fixed, so the prints above do not move when the state changes the actions.
        // Two rows of 70, their gap of 8 and the margins of 8 and 16 need 172; the stretch below
        // the grid takes the other 8.
        bottom->setFixedSize(kPanelWidth, 180);
        auto* bottomColumn = new QVBoxLayout(bottom);
        bottomColumn->setContentsMargins(16, 8, 16, 16);
        bottomColumn->setSpacing(0);
        auto* grid = new QGridLayout;
        grid->setSpacing(8);
        bottomColumn->addLayout(grid);
        bottomColumn->addStretch(1);
        actions_ = new KeloKeyedChildren(grid, this);
        // Puts the buttons into the cells of their actions. It pairs child i with
        // shownActions_[i], so that list must already be the new one when the children are
        // updated.
        actions_->setPlacer([this](QLayout* layout, const QList<QWidget*>& children) {
            auto* g = static_cast<QGridLayout*>(layout);
            for (int i = 0; i < children.size() && i < shownActions_.size(); ++i) {
                const PanelAction& a = shownActions_[i];
                int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
                // A button not yet in the grid keeps the position -1, -1, which equals no action's
                // cell, and is therefore placed below.
                if (const int at = g->indexOf(children[i]); at >= 0) g->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
                // A button already in its cell is left alone. Between states 2 and 3, Discount and
                // Add stay at (0, 0) and (0, 1), so a press on them is not disturbed.
                if (row == a.row && column == a.column && rowSpan == a.rowSpan && columnSpan == a.columnSpan) continue;
                g->removeWidget(children[i]);
                g->addWidget(children[i], a.row, a.column, a.rowSpan, a.columnSpan, Qt::AlignLeft | Qt::AlignTop);
            }
        });
        column_->addWidget(bottom);
        refresh();
    }

    void refresh() {
        if (!page_) return;
        const DeskOrderDetail& order = orderOf(page_);
        QPointer<QWidget> page(page_);
        QStringList summaryKeys;
        // An order id below 1 means there is no order to sum up; the panel then shows the prints
        // and actions without a summary.
        if (order.orderId >= 1) summaryKeys << summaryKey(order);
        summary_->update(
            summaryKeys, [this](int) { return summaryPart(page_); }, [this](QWidget* part, int) { summaryRefresh(part, page_); });
        // Set after each update, because a changed summaryKey() brings a new widget that does not
        // have the stretch yet.
        if (QWidget* part = summary_->at(0)) column_->setStretchFactor(part, 1);
        // Exactly one of the summary and the filler takes the free height. With both, the summary
        // would be squeezed; with neither, the prints would not be held at the bottom.
        filler_->setVisible(summary_->count() == 0);

        // Prints.
        const auto& tx = t().desk.detail;
        const bool twoPrints = order.state > 2;
        // One print button takes the full 328, two take 160 each with a gap of 8. The second, for
        // the bill before checkout, appears from state 3 on.
        const int printWidth = twoPrints ? (kPanelWidth - 32 - 8) / 2 : kPanelWidth - 32;
        const QStringList printKeys = twoPrints ? QStringList{u"deskReprintKitchen"_s, u"deskPrintPrebill"_s} : QStringList{u"deskReprintKitchen"_s};
        const auto printText = [&tx](const QString& key) {
            return key == u"deskReprintKitchen" ? tx.printing.reprintKitchenTicket : tx.printing.printPrecheckout;
        };
        prints_->update(
            printKeys,
            [&](int i) -> QWidget* {
                auto* b = new KeloButton({.type = KeloButtonType::outline, .text = printText(printKeys[i]), .size = {printWidth, 48}, .fontSize = 16});
                b->setObjectName(printKeys[i]);
                b->setPrefix(iconLabel(KeloIcon::print, 16, KeloColor::text));
                // Index 0 is the kitchen reprint in both key lists, so the index is enough to tell
                // which handler to connect.
                if (i == 0) {
                    QObject::connect(b, &KeloTapArea::tapped, page_, [page] {
                        if (page) (void)showDeskOrderPrintDialog(page);
                    });
                } else {
                    QObject::connect(b, &KeloTapArea::tapped, page_, [page] {
                        if (!page) return;
                        DeskDetailHooks* hooks = pageScope(page)->read(deskDetailHooksProvider);
                        // The hook may be unset; the print request then goes out with an empty
                        // equipment id.
                        const QString equipment = hooks->cashierEquipmentId ? hooks->cashierEquipmentId() : QString();
                        DeskConsoleApi().deskOrderWillCheckPrint(equipment, orderOf(page).deskOrderId).then(page.data(), [page](const auto& r) {
                            // A lost answer is not said sent: the printer shows whether it was.
                            if (page)
                                KeloNavigator::showToast(page, r.unknown() ? t().desk.detail.feedback.printUnknown
                                                                           : t().desk.detail.printing.sentToPrinter);
                        });
                    });
                }
                return b;
            },
            [&](QWidget* w, int i) {
                auto* b = static_cast<KeloButton*>(w);
                // The kitchen button stays when the state goes from 2 to 3 but has to shrink from
                // 328 to 160 to make room for the second one, so its width is compared along with
                // its text.
                if (b->text() == printText(printKeys[i]) && b->spec().size.width() == printWidth) return;
                KeloButtonSpec spec = b->spec();
                spec.text = printText(printKeys[i]);
                spec.size = {printWidth, 48};
                b->setSpec(spec);
            });

        // The actions of the table's state.
        shownActions_ = panelActions(order);
        QStringList actionKeys;
        for (const PanelAction& a : std::as_const(shownActions_)) actionKeys << a.key;
        // The same sizes as in actionButton(): 20 for Chinese, 16 otherwise. If the two differed,
        // a new button would be restyled on the next refresh.
        const int type = LocaleSettings::instance().currentLocale() == AppLocale::zh ? 20 : 16;
        actions_->update(
            actionKeys,
            [this, page](int i) -> QWidget* {
                const PanelAction& a = shownActions_[i];
                KeloButton* b = actionButton(a.key, a.text, a.fill, a.size, a.glyph, a.disabled);
                // The handler keeps the key and not the index, since the same button can stand at
                // another index once the state has changed.
                QObject::connect(b, &KeloTapArea::tapped, page_, [page, key = a.key] {
                    if (page) panelActionTapped(page, key);
                });
                return b;
            },
            [this, type](QWidget* w, int i) {
                const PanelAction& a = shownActions_[i];
                auto* b = static_cast<KeloButton*>(w);
                const QColor fill = a.disabled ? kLightGrey : a.fill;
                // The size is not compared because an action has the same size in each state that
                // shows it. The fill is, since Add turns grey in state 3 and green again in state
                // 2.
                if (b->text() == a.text && b->spec().fillColor == fill && b->spec().fontSize == type) return;
                KeloButtonSpec spec = b->spec();
                spec.text = a.text;
                spec.fillColor = fill;
                // Has to be noted before the new font size is written into the spec. The icon is a
                // label with a font of its own and does not follow the button's, so it is made
                // again when the size changes with the language.
                const bool resized = spec.fontSize != type;
                spec.fontSize = type;
                b->setSpec(spec);
                if (resized && a.glyph) b->setPrefix(iconLabel(*a.glyph, type, KeloColor::white));
            });
    }

    // A language switch: the summary, the prints and the actions take their
    // texts as on any change of the order.
    void retext() { refresh(); }

private:
    QPointer<QWidget> page_;
    QVBoxLayout* column_;
    KeloKeyedChildren* summary_;
    QWidget* filler_;
    KeloKeyedChildren* prints_;
    KeloKeyedChildren* actions_;
    // The actions now in the grid, in the order of their buttons; kept as a member because the
    // placer reads it outside refresh().
    QList<PanelAction> shownActions_;
};

}  // namespace

// Like the other refresh functions it ignores null, so it can be called before the panel has been
// made.
void deskOperatorPanelRefresh(QWidget* panel) {
    if (auto* p = dynamic_cast<DeskOperatorPanel*>(panel)) p->refresh();
}

void deskOperatorPanelRetext(QWidget* panel) {
    if (auto* p = dynamic_cast<DeskOperatorPanel*>(panel)) p->retext();
}

QWidget* deskOperatorPanel(QWidget* page) { return new DeskOperatorPanel(page); }

}  // namespace kelo
