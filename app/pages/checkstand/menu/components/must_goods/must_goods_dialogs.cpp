/*
 * Dialogs and checks for the goods a sale must include under the store's plan. getMustPlan()
 * fetches the plan and may open the list dialog, where the goods are picked on stepper tiles;
 * mustGoodsCheckThen() stands before a further step and warns while the requirement is still on.
 * The plan, its goods and the sale live in providers of the scope found from the calling widget,
 * and the list dialog redraws itself when the goods or the sale change. Fetches and button presses
 * can come back after the calling page is gone, so the callbacks hold it through QPointer.
 */
#include "pages/checkstand/menu/components/must_goods/must_goods_dialogs.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/must_plan.h"
#include "pages/checkstand/menu/components/goods_list/goods_item.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelo {

namespace {

// The scope the widget sits in, or the root scope when there is no widget or it has none.
ProviderScope* mustGoodsScope(const QWidget* w) {
    ProviderScope* s = w ? ProviderScope::of(w) : nullptr;
    return s ? s : ProviderScope::root();
}

}  // namespace

// Counts apply to rule 1 alone; any other rule gives an empty result. For mustType 0 the plan's
// number is per guest: 2 for 3 guests needs 6, while any other type needs 2 however many guests
// there are.
MustGoodsCounts mustGoodsCounts(const GetStoreMustPlanResp& plan, const QList<GoodsListStruct>& goods, qint64 guests) {
    if (plan.mustRule != 1) return {};
    MustGoodsCounts c;
    // A missing or negative number counts as 0, so it cannot take away from the other goods.
    for (const GoodsListStruct& g : goods) c.selected += std::max<qint64>(0, g.number.value_or(0));
    c.needed = plan.mustType != 0 ? plan.mustNum : guests * plan.mustNum;
    return c;
}

// ---- MustGoodsListDialog ----

MustGoodsListDialog::MustGoodsListDialog(ProviderScope* scope, QWidget* parent)
    : KeloAlertCustom({.height = dialogHeight,
                       .width = dialogWidth,
                       .titleKey = {QStringLiteral("checkstand.mustGoodsList.title")}},
                      {}, parent),
      scope_(scope) {
    setObjectName(QStringLiteral("mustGoodsListDialog"));
    auto* body = new QWidget(this);
    body->setFixedHeight(420);
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    header_ = keloLabel({}, 14, 400, KeloColor::text, body);
    header_->setObjectName(QStringLiteral("mustGoodsHeader"));
    // The header mixes bold and red runs of fixed texts and numbers only.
    header_->setTextFormat(Qt::RichText);
    col->addWidget(header_);

    auto* scroll = new QScrollArea(body);
    scroll->setObjectName(QStringLiteral("mustGoodsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll);
    // Made without a parent; the scroll area takes ownership in setWidget() below.
    grid_ = new QWidget;
    gridLayout_ = new QGridLayout(grid_);
    gridLayout_->setContentsMargins(0, 0, 0, 0);
    // Tiles reach 4 past their box for the bubble: 8 more make the 12 between boxes.
    gridLayout_->setHorizontalSpacing(8);
    gridLayout_->setVerticalSpacing(8);
    gridLayout_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll->setWidget(grid_);
    col->addWidget(scroll, 1);
    setContentWidget(body);

    // Without a scope there is nothing to listen to, and rebuild() stops early for the same
    // reason. The connections end with the dialog, their receiver.
    if (scope_) {
        connect(scope_->read(mustPlanGoodsListProvider), &Notifier::changed, this, &MustGoodsListDialog::rebuild);
        connect(scope_->read(checkStandNotifierRiver), &Notifier::changed, this, &MustGoodsListDialog::rebuild);
    }
    // The tiles there are take the new language's texts with the goods.
    bindTexts(this, [this](const Translations& tr) {
        header()->setTitle(tr.checkstand.mustGoodsList.title);
        rebuild();
    });
}

QString MustGoodsListDialog::headerText() const { return header_->text(); }

// Reads the providers afresh on each call, so it can run on any change and in any order with the
// others. The header and the tiles come from the same reading and cannot disagree.
void MustGoodsListDialog::rebuild() {
    if (!tileKeys_) {
        tileKeys_ = new KeloKeyedChildren(gridLayout_, this);
        tileKeys_->setPlacer(KeloKeyedChildren::gridPlacer(2));
    }
    if (!scope_) return;
    const GetStoreMustPlanResp plan = scope_->read(mustPlanRpProvider)->state();
    const QList<GoodsListStruct> goods = scope_->read(mustPlanGoodsListProvider)->state();
    CheckStandNotifier* sale = scope_->read(checkStandNotifierRiver);
    // A desk sale counts at least one guest, so a desk with diningNum 0 still needs one guest's
    // share; other sales count as one guest.
    const qint64 guests = sale && sale->isDeskSale() ? std::max<qint64>(1, sale->deskInService.diningNum) : 1;
    counts_ = mustGoodsCounts(plan, goods, guests);

    const auto& tr = t().checkstand.mustGoodsList;
    if (plan.mustRule != 0) {
        // The label shows rich text, so the translated parts are escaped and just the tags written
        // here act as markup.
        QString html = tr.selectedPrefix.toHtmlEscaped() + QStringLiteral(" <b>") + QString::number(counts_.selected) +
                       QStringLiteral("</b> ") + tr.portion.toHtmlEscaped();
        // With 6 needed and 4 selected, the remaining text gets 2; at 6 or more the completed text
        // stands in its place.
        if (counts_.selected < counts_.needed)
            html += QStringLiteral("<b><span style=\"color:#E34D59\">") +
                    tr.remaining(counts_.needed - counts_.selected).toHtmlEscaped() + QStringLiteral("</span></b>");
        else
            html += tr.completed.toHtmlEscaped();
        header_->setText(html);
    } else {
        header_->setText(tr.confirmInfo.toHtmlEscaped());
    }

    const GoodsTileContext context = goodsTileContext(scope_);
    const GoodsItemFlags flags{.withStepper = true, .showRequiredLabel = plan.mustRule == 0, .hideStock = true};
    // Tiles are keyed by goods (and the rule, which decides whether a tile
    // shows the required label): a change of the sale (a + or − on a stepper)
    // or a language switch sets the goods, the bag's counts and the texts on
    // the tiles there are, so the tile or stepper under the finger stays and
    // the next tap lands.
    QStringList keys;
    const QString rule = QString::number(plan.mustRule);
    // Goods 57 under rule 0 has the key 57|0. If the rule turns to 1 the key becomes 57|1, so a
    // new tile is made, which it must be because the flags are given at construction.
    for (const GoodsListStruct& g : goods) keys << QString::number(g.id) + u'|' + rule;
    tileKeys_->update(
        keys, [&](int i) -> QWidget* { return new GoodsItem(goods[i], tileWidth, context, flags, grid_); },
        [&](QWidget* w, int i) {
            // The cast holds because the function above makes nothing but GoodsItem.
            auto* tile = static_cast<GoodsItem*>(w);
            tile->setContext(context);
            tile->setGoods(goods[i]);
        });
    // Filled again from the children there are now, so no pointer to a dropped tile stays behind.
    tiles_.clear();
    for (QWidget* w : tileKeys_->children()) tiles_ << static_cast<GoodsItem*>(w);
}

// Gives the tiles up when the dialog is hidden. There are no keys, so neither function is needed.
// tileKeys_ is still null if rebuild() never ran.
void MustGoodsListDialog::hideEvent(QHideEvent* event) {
    KeloAlertCustom::hideEvent(event);
    if (tileKeys_) tileKeys_->update({}, {});
    tiles_.clear();
}

// ---- MustGoodsTipsDialog ----

MustGoodsTipsDialog::MustGoodsTipsDialog(std::function<void()> onIgnore, std::function<void()> onSelect, QWidget* parent)
    : KeloDialogLayout(412, 152, nullptr, parent) {
    setObjectName(QStringLiteral("mustGoodsTipsDialog"));
    const auto& tr = t().checkstand.mustGoods;
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* title = new KeloElidedLabel(tr.title, KeloTheme::font(16, 600), KeloColor::text, body);
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(64);
    col->addWidget(title);
    auto* content = new KeloParagraph(tr.content, KeloAlertCustom::contentFont(), KeloColor::secondaryText,
                                      KeloAlertCustom::contentLineHeight, body);
    content->setAlignment(Qt::AlignHCenter);
    col->addWidget(content, 1);
    // English runs to two lines where Chinese needs one: the frame grows so
    // that nothing is cut.
    const int lines = int(keloWrapLines(KeloAlertCustom::contentFont(), tr.content, 372, 4).size());
    // The base height already has room for one line, so each further line adds one line height:
    // three lines add two.
    if (lines > 1) setFrameSize(412, 152 + (lines - 1) * int(KeloAlertCustom::contentLineHeight));
    // Ignoring is the cancel button and selecting the confirm button. The callbacks given here
    // have to close the dialog, as those of mustGoodsCheckThen() do.
    footer_ = new KeloDialogFooter({.onConfirm = std::move(onSelect),
                                    .onCancel = std::move(onIgnore),
                                    .cancelText = tr.ignoreAndOrder,
                                    .confirmText = tr.select,
                                    .cancelWidth = 180,
                                    .confirmWidth = 180},
                                   body);
    col->addWidget(footer_);
    setChild(body);
}

Future<DialogResult> showMustGoodsListDialog(const QWidget* from) {
    return toDialogResult(KeloNavigator::showDialog(from, new MustGoodsListDialog(mustGoodsScope(from))));
}

// Resolves to false without a scope, to true without a fetch for a desk order that has goods, and
// otherwise to what the fetch reports. The list dialog is opened along the way but not waited for,
// so the result says nothing about what was picked.
Future<bool> getMustPlan(const QWidget* context, const QString& page) {
    ProviderScope* scope = mustGoodsScope(context);
    if (!scope) return Future<bool>::ready(false);
    // A desk order that already holds goods keeps the plan state it has.
    if (CheckStandNotifier* sale = scope->read(checkStandNotifierRiver);
        sale && sale->deskInService.id > 0 && sale->deskInService.orderGoodsNum > 0)
        return Future<bool>::ready(true);
    // The fetch ends later, when the providers or the calling widget may be gone; these pointers
    // turn null then.
    QPointer<MustPlanRp> plan(scope->read(mustPlanRpProvider));
    QPointer<MustPlanRequire> require(scope->read(mustPlanRequireProvider));
    QPointer<const QWidget> guard(context);
    Promise<bool> done;
    plan->fetch(page).then(plan, [plan, require, guard, page, done](bool loaded) {
        // The dialog opens just for a page that is still there and visible, with a requirement
        // that is on and a real plan, and not on the settlement page.
        if (guard && guard->isVisible() && require && require->state() && page != u"settlement" && plan &&
            plan->state().planId > 0)
            showMustGoodsListDialog(guard);
        done.resolve(loaded);
    });
    return done.future();
}

Future<DialogResult> showMustGoodsTipsDialog(const QWidget* from, std::function<void()> onIgnore,
                                             std::function<void()> onSelect) {
    return toDialogResult(
        KeloNavigator::showDialog(from, new MustGoodsTipsDialog(std::move(onIgnore), std::move(onSelect))));
}

// Runs `proceed` at once when nothing is required. Otherwise it runs after the warning is ignored;
// choosing to select opens the list and does not run it, so the caller's step has to be started
// again afterwards.
void mustGoodsCheckThen(QWidget* from, std::function<void()> proceed) {
    ProviderScope* scope = mustGoodsScope(from);
    if (!scope || !scope->read(mustPlanRequireProvider)->state()) return proceed();
    QPointer<QWidget> guard(from);
    // Both buttons close the warning first; skipping stores nothing, so the
    // next checkout warns again.
    auto tips = std::make_shared<QPointer<MustGoodsTipsDialog>>();
    // The callbacks are needed to construct the dialog, before there is a pointer to it. They
    // share this holder, which is filled right after construction and before the dialog shows; it
    // turns null if the dialog is destroyed, and then nothing is popped.
    auto close = [tips] {
        if (*tips) KeloNavigator::pop(*tips);
    };
    auto* dialog = new MustGoodsTipsDialog(
        [close, guard, proceed] {
            close();
            // If the page went away while the warning was open, the step is dropped, since
            // `proceed` may use that page.
            if (guard) proceed();
        },
        [close, guard] {
            close();
            if (guard) showMustGoodsListDialog(guard);
        });
    *tips = dialog;
    KeloNavigator::showDialog(from, dialog);
}

}  // namespace kelo

#include "moc_must_goods_dialogs.cpp"
