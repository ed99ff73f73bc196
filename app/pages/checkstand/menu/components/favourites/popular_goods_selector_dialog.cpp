/*
 * Lets the cashier pick popular goods on the left, put them in order on the right, and keeps that
 * order for each store. One selection object holds the state: rows send taps, pins and drops to
 * the dialog, which changes the selection first and then rebuilds the columns from it. The stored
 * ids are read when the dialog is first shown. Confirming writes them back and hands them to the
 * sale notifier; cancelling drops the changes, since until then they live in the dialog alone.
 */
#include "pages/checkstand/menu/components/favourites/popular_goods_selector_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/menu/components/goods_list/goods_item.h"
#include "pages/checkstand/menu/menu_sale_ops.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/providers.h"
#include "router/navigator.h"
#include "utils/format/currency_format.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

namespace {

// Height and gap make a pitch of 58 from row to row. The drop of a dragged row is turned into a
// place by dividing by that pitch, so the layout spacing and the row height must keep using these
// two values.
constexpr int kRowHeight = 50;
constexpr int kRowGap = 8;
const QColor kRowTint{0xF6, 0xF7, 0xFF};
const QColor kRowBorder{0xD5, 0xD6, 0xDB};
const QColor kPinGrey{0x86, 0x90, 0x9C};
const QColor kPinLight{0xC9, 0xCD, 0xD4};

// Gives back the scroll area and, through body and list, the widget that holds the rows and its
// layout. The stretch takes up the spare height, so a few rows stay together at the top instead of
// spreading.
QScrollArea* rowsArea(QWidget* parent, QWidget** body, QVBoxLayout** list) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    *body = new QWidget;
    *list = new QVBoxLayout(*body);
    (*list)->setContentsMargins(0, 0, 0, 0);
    (*list)->setSpacing(kRowGap);
    (*list)->addStretch(1);
    area->setWidget(*body);
    keloTouchScroll(area);
    return area;
}

}  // namespace

// ---- PopularGoodsSelection ----

QString PopularGoodsSelection::preferenceKey(qint64 storeId) {
    return QStringLiteral("KELO_POPULAR_GOODS") + QString::number(storeId);
}

void PopularGoodsSelection::init(const QString& stored, const QList<GoodsListStruct>& offered) {
    offered_ = offered;
    // Maps an id to its index in offered_, and the search index built below gives back indexes
    // into the same list. Both must be built again whenever offered_ changes, or they point at
    // other goods.
    offeredAt_.clear();
    for (int i = 0; i < offered_.size(); ++i) offeredAt_.insert(offered_[i].id, i);
    shown_ = offered_;
    selected_.clear();
    hidden_.clear();
    lastText_.clear();
    index_.build(offered_);
    QList<qint64> ids;
    // Parts that are no number, zero or negative are passed over, so a damaged text costs single
    // entries and not the whole list: 12,x,-3,,7 gives 12 and 7.
    for (const QString& part : stored.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.toLongLong(&ok);
        if (ok && id > 0) ids << id;
    }
    // Stored ids that are on offer become the selection in their stored order; the others are set
    // aside in hidden_ so that saving does not lose them. With 5,9,7 stored and 9 not on offer, 5
    // and 7 are shown as selected and 9 is kept, and an unchanged save writes 5,7,9.
    for (qint64 id : ids) {
        if (auto it = offeredAt_.constFind(id); it != offeredAt_.cend())
            selected_ << offered_[*it];
        else
            hidden_ << id;
    }
}

// Tells the caller whether the left column has to be rebuilt. The same text twice in a row gives
// false and leaves shown_ alone. An empty text brings back the full list and gives true, even when
// the full list was shown already. The selection is not touched.
bool PopularGoodsSelection::search(const QString& text) {
    if (!text.isEmpty() && text == lastText_) return false;
    lastText_ = text;
    if (text.isEmpty()) {
        shown_ = offered_;
        return true;
    }
    shown_.clear();
    for (int at : index_.search(text)) shown_ << offered_[at];
    return true;
}

bool PopularGoodsSelection::isSelected(qint64 id) const {
    for (const GoodsListStruct& g : selected_)
        if (g.id == id) return true;
    return false;
}

// Works as a switch: goods already selected, found by id, are taken out, and others are added at
// the end. The return right after removeAt matters, because without it the goods just removed
// would be appended again.
void PopularGoodsSelection::select(const GoodsListStruct& goods) {
    for (qsizetype i = 0; i < selected_.size(); ++i)
        if (selected_[i].id == goods.id) {
            selected_.removeAt(i);
            return;
        }
    selected_ << goods;
}

// Moves one goods to the top and shifts those before it down by one: position 2 of A, B, C gives
// C, A, B. False means nothing moved, either because it is first already or because the position
// is outside the list.
bool PopularGoodsSelection::upStick(int position) {
    if (position <= 0 || position >= selected_.size()) return false;
    selected_.move(position, 0);
    return true;
}

// The target comes first and the source second. A target past the end means the last place: with
// A, B, C, D, moving 1 to 9 is held at 3 and gives A, C, D, B. A negative target or an unknown
// source changes nothing.
void PopularGoodsSelection::drag(int to, int from) {
    if (from < 0 || from >= selected_.size() || to < 0) return;
    selected_.move(from, std::min<int>(to, int(selected_.size()) - 1));
}

QList<qint64> PopularGoodsSelection::ids() const {
    QList<qint64> out;
    for (const GoodsListStruct& g : selected_) out << g.id;
    // Ids not on offer follow the selected ones. They stay in the stored text and appear as
    // selected again once their goods are offered.
    out << hidden_;
    return out;
}

QString PopularGoodsSelection::storedText() const {
    QStringList parts;
    for (qint64 id : ids()) parts << QString::number(id);
    return parts.join(u',');
}

// ---- PopularGoodsItem ----

PopularGoodsItem::PopularGoodsItem(const GoodsListStruct& goods, bool selectable, int position, bool selected,
                                   const QString& priceText, QWidget* parent)
    : KeloTapArea(parent), goods_(goods), selectable_(selectable), position_(position), selected_(selected),
      priceText_(priceText) {
    setObjectName(selectable ? QStringLiteral("PopularGoodsItemLeft") : QStringLiteral("PopularGoodsItemRight"));
    setProperty("keloElides", true);
    setFixedSize(PopularGoodsSelectorDialog::columnWidth, kRowHeight);
    // A press held for 400 ms turns into a drag. mousePressEvent starts the timer on rows of the
    // right column and the release stops it, so a shorter press remains a tap.
    hold_.setSingleShot(true);
    hold_.setInterval(400);
    connect(&hold_, &QTimer::timeout, this, [this] {
        dragging_ = true;
        update();
    });
}

QRect PopularGoodsItem::pinRect() const { return {width() - 76, 13, 24, 24}; }
QRect PopularGoodsItem::moveRect() const { return {width() - 40, 13, 24, 24}; }

void PopularGoodsItem::mousePressEvent(QMouseEvent* event) {
    if (!selectable_ && event->button() == Qt::LeftButton) {
        // The pin's hit area is its 24 × 24 square grown to 36 × 44 for fingers. A press there
        // does not start the hold timer, so it cannot become a drag, and the result is kept
        // because onTap gets no position.
        pinPressed_ = pinRect().adjusted(-6, -10, 6, 10).contains(event->position().toPoint());
        if (!pinPressed_) hold_.start();
    }
    KeloTapArea::mousePressEvent(event);
}

void PopularGoodsItem::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        // Keeps the row's middle under the pointer and the row inside its parent: in a body 300
        // high, y runs from 0 to 250. Global coordinates are used because the row itself moves.
        // The inner max keeps the upper bound from going below 0, which std::clamp does not allow.
        move(x(), std::clamp(int(parentWidget()->mapFromGlobal(event->globalPosition().toPoint()).y()) - kRowHeight / 2,
                             0, std::max(0, parentWidget()->height() - kRowHeight)));
        raise();
        return;
    }
    KeloTapArea::mouseMoveEvent(event);
}

void PopularGoodsItem::mouseReleaseEvent(QMouseEvent* event) {
    hold_.stop();
    if (dragging_) {
        dragging_ = false;
        // The slot rebuilds the right column and may replace this row, so no member is touched
        // after the signal. The base class does not get this release, so a drag does not end as a
        // tap.
        emit dragFinished(position_, event->globalPosition().toPoint().y());
        return;
    }
    KeloTapArea::mouseReleaseEvent(event);
}

void PopularGoodsItem::onTap() {
    if (!selectable_ && pinPressed_) emit pinRequested(position_);
}

void PopularGoodsItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (!selectable_) {
        KeloTheme::fillRounded(p, QRectF(rect()), 4, kRowTint);
    } else {
        p.setPen(QPen(selected_ ? KeloColor::accent : kRowBorder, 1));
        p.setBrush(selected_ ? kRowTint : KeloColor::white);
        p.drawRoundedRect(box, 4, 4);
    }
    const GoodsCornerTag corner = goodsCornerTag(goods_);
    if (!corner.text.isEmpty()) {
        const QRectF tag(0, 0, 20, 18);
        QPainterPath path;
        path.addRoundedRect(tag, 4, 4);
        p.fillPath(path, corner.color);
        p.setPen(KeloColor::white);
        p.setFont(KeloTheme::font(11, 600));
        p.drawText(tag, Qt::AlignCenter, corner.text);
    }
    const QFont nameFont = KeloTheme::font(14, 500);
    // Right rows give up 60 of the name's width for the pin and move icons. The price then starts
    // at 24 + 226 + 8 = 258 on the left and at 198 on the right, where it ends 8 before the pin.
    const int nameWidth = selectable_ ? 226 : 166;
    p.setFont(nameFont);
    p.setPen(KeloColor::text);
    p.drawText(QRect(24, 0, nameWidth, height()), Qt::AlignLeft | Qt::AlignVCenter,
               keloElide(nameFont, goods_.name, nameWidth));
    const QFont priceFont = KeloTheme::font(14, 500);
    const int priceX = 24 + nameWidth + 8;
    const int priceRight = selectable_ ? width() - 12 : pinRect().left() - 8;
    p.setFont(priceFont);
    p.setPen(KeloColor::danger);
    p.drawText(QRect(priceX, 0, priceRight - priceX, height()), Qt::AlignRight | Qt::AlignVCenter,
               keloElide(priceFont, priceText_, priceRight - priceX));
    if (!selectable_) {
        p.setFont(keloIconFont(18));
        // The first row's pin is paler because the row cannot go higher. It still takes taps,
        // which the dialog answers with a toast.
        p.setPen(position_ == 0 ? kPinLight : kPinGrey);
        p.drawText(pinRect(), Qt::AlignCenter, KeloIcon::upStickLine.text());
        p.setPen(kPinGrey);
        p.drawText(moveRect(), Qt::AlignCenter, KeloIcon::move.text());
    }
}

// ---- PopularGoodsSelectorDialog ----

PopularGoodsSelectorDialog::PopularGoodsSelectorDialog(bool switchToFavourites, QWidget* parent)
    : KeloDialogLayout(dialogWidth, dialogHeight, nullptr, parent), switchToFavourites_(switchToFavourites),
      goodsSearchDebounce_([this](const QString& text) { goodsSearch(text); }, std::chrono::milliseconds(300)) {
    setObjectName(QStringLiteral("PopularGoodsSelectorDialog"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new KeloDialogHeader({.title = t().checkstand.popularGoodsDialog.title});
    column->addWidget(header);

    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    auto* left = new QWidget;
    left->setFixedWidth(columnWidth);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(12);
    auto* searchBox = new QWidget;
    searchBox->setObjectName(QStringLiteral("GoodsSearchInput"));
    searchBox->setFixedSize(columnWidth, 40);
    searchBox->setStyleSheet(
        QStringLiteral("#GoodsSearchInput { background: white; border: 1px solid #D5D6DB; border-radius: 4px; }"));
    auto* searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(10, 0, 10, 0);
    searchRow->setSpacing(6);
    auto* icon = new QLabel(KeloIcon::search.text());
    icon->setFont(keloIconFont(16));
    icon->setStyleSheet(QStringLiteral("color: #86909C; border: none; background: transparent;"));
    searchRow->addWidget(icon);
    search_ = new KeloTextField({.decoration = {.hintText = t().checkstand.search.goodsPlaceholder},
                                 .textInputAction = KeloInputAction::search});
    search_->setProperty("keloElides", true);
    searchRow->addWidget(search_, 1);
    leftColumn->addWidget(searchBox);
    leftArea_ = rowsArea(left, &leftBody_, &leftList_);
    leftColumn->addWidget(leftArea_, 1);
    row->addWidget(left);

    auto* line = new QWidget;
    line->setFixedWidth(1);
    line->setStyleSheet(QStringLiteral("background: #E9ECF0;"));
    row->addWidget(line);

    auto* right = new QWidget;
    right->setFixedWidth(columnWidth);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(12);
    auto* tip = new KeloElidedLabel(t().checkstand.popularGoodsDialog.sortTip, KeloTheme::font(14),
                                    KeloColor::secondaryText);
    tip->setFixedHeight(40);
    rightColumn->addWidget(tip);
    rightArea_ = rowsArea(right, &rightBody_, &rightList_);
    rightColumn->addWidget(rightArea_, 1);
    empty_ = new KeloElidedLabel(t().checkstand.popularGoodsDialog.empty, KeloTheme::font(14), KeloColor::secondaryText);
    empty_->setAlignment(Qt::AlignCenter);
    rightColumn->addWidget(empty_, 1);
    row->addWidget(right);

    auto* padded = new QWidget;
    auto* paddedLayout = new QVBoxLayout(padded);
    paddedLayout->setContentsMargins(20, 0, 20, 0);
    paddedLayout->setSpacing(0);
    paddedLayout->addWidget(body);
    paddedLayout->addWidget(new KeloDialogFooter({.onConfirm = [this] { save(); },
                                                  .onCancel = [this] { KeloNavigator::pop(this); }}));
    column->addWidget(padded, 1);
    setPadding(QMargins(0, 0, 0, 0));
    setChild(content);
    bindTexts(this, [this, header, tip](const Translations& tr) {
        header->setTitle(tr.checkstand.popularGoodsDialog.title);
        search_->setHintText(tr.checkstand.search.goodsPlaceholder);
        tip->setText(tr.checkstand.popularGoodsDialog.sortTip);
        empty_->setText(tr.checkstand.popularGoodsDialog.empty);
        // Rows carry translated text in their prices, so a change of language rebuilds both
        // columns. Before the first show the selection has not been loaded and there is nothing to
        // rebuild.
        if (inited_) {
            rebuildLeft();
            rebuildRight();
        }
    });
    connect(search_, &KeloTextField::changed, this, [this](const QString& text) { goodsSearchDebounce_(text); });
}

bool PopularGoodsSelectorDialog::showsEmptyRight() const { return empty_->isVisibleTo(this); }

// The dialog is created without a parent, so the menu context is asked for when it is shown and
// not in the constructor. inited_ keeps a later show from loading again and throwing away the
// current picks.
void PopularGoodsSelectorDialog::showEvent(QShowEvent* event) {
    KeloDialogLayout::showEvent(event);
    if (inited_) return;
    inited_ = true;
    goodsInit();
}

void PopularGoodsSelectorDialog::goodsInit() {
    const MenuContext ctx = menuContextOf(this);
    QString stored;
    if (ctx.scope) {
        const qint64 storeId = ctx.scope->read(storeIdProvider)->state();
        if (PreferenceStore* prefs = ctx.scope->read(sharedPreferencesProvider))
            stored = prefs->getString(PopularGoodsSelection::preferenceKey(storeId)).value_or(QString());
    }
    // Without a sale notifier nothing is on offer, so the stored ids go to the hidden ones and a
    // save still keeps them.
    selection_.init(stored, ctx.sale ? ctx.sale->allGoodsList : QList<GoodsListStruct>{});
    rebuildLeft();
    rebuildRight();
}

QString PopularGoodsSelectorDialog::priceText(const GoodsListStruct& goods) const {
    QString text = CurrencyFormat::formatByRef(menuContextOf(this).scope, Number(goods.minPrice));
    if (goods.hasSpec == 1 || goods.type.value_or(0) == 1) {
        const QString start = t().checkstand.popularGoodsDialog.start;
        // "￥18起", but "￥18 from".
        if (!start.isEmpty() && start.front().isLetter() && start.front().unicode() < 0x80) text += u' ';
        text += start;
    }
    return text;
}

// A row shows its goods, place and mark: a pick or a search keeps the row
// of every goods that reads the same (the scroll and a press on it go on).
void PopularGoodsSelectorDialog::rebuildLeft() {
    if (!leftKeys_) leftKeys_ = new KeloKeyedChildren(leftList_, this);
    const QList<GoodsListStruct>& shown = selection_.shown();
    QStringList keys;
    for (int i = 0; i < shown.size(); ++i)
        keys << QString::number(shown[i].id) + u'|' + QString::number(i) + u'|' +
                    QString::number(selection_.isSelected(shown[i].id)) + u'|' + priceText(shown[i]);
    leftKeys_->update(keys, [this, &shown](int i) -> QWidget* {
        auto* item = new PopularGoodsItem(shown[i], true, i, selection_.isSelected(shown[i].id), priceText(shown[i]),
                                          leftBody_);
        // Search replaces the list that shown refers to, so the tap handler holds its own copy of
        // the goods.
        const GoodsListStruct goods = shown[i];
        connect(item, &KeloTapArea::tapped, this, [this, goods] { goodsSelect(goods); });
        return item;
    });
    leftRows_.clear();
    for (QWidget* w : leftKeys_->children()) leftRows_ << static_cast<PopularGoodsItem*>(w);
}

void PopularGoodsSelectorDialog::rebuildRight() {
    if (!rightKeys_) rightKeys_ = new KeloKeyedChildren(rightList_, this);
    const QList<GoodsListStruct>& selected = selection_.selected();
    // The place belongs in the key because a row keeps the position it was built with and sends it
    // with a pin or a drop. A row that moved has to be made anew, or its next signal would name
    // the goods now at its old place.
    QStringList keys;
    for (int i = 0; i < selected.size(); ++i)
        keys << QString::number(selected[i].id) + u'|' + QString::number(i) + u'|' + priceText(selected[i]);
    rightKeys_->update(keys, [this, &selected](int i) -> QWidget* {
        auto* item = new PopularGoodsItem(selected[i], false, i, true, priceText(selected[i]), rightBody_);
        connect(item, &PopularGoodsItem::pinRequested, this, &PopularGoodsSelectorDialog::goodsUpStick);
        connect(item, &PopularGoodsItem::dragFinished, this, [this](int from, int globalY) {
            // The place follows from the pointer and not from the row's top edge: y = 130 gives
            // 130 / 58 = 2. A drop above the body counts as 0, and drag() holds one below the last
            // row.
            const int y = rightBody_->mapFromGlobal(QPoint(0, globalY)).y();
            goodsDrag(std::max(0, y / (kRowHeight + kRowGap)), from);
        });
        return item;
    });
    rightRows_.clear();
    for (QWidget* w : rightKeys_->children()) rightRows_ << static_cast<PopularGoodsItem*>(w);
    rightArea_->setVisible(!selected.isEmpty());
    empty_->setVisible(selected.isEmpty());
}

void PopularGoodsSelectorDialog::goodsSearch(const QString& text) {
    if (selection_.search(text)) rebuildLeft();
}

void PopularGoodsSelectorDialog::goodsSelect(const GoodsListStruct& goods) {
    selection_.select(goods);
    rebuildLeft();
    rebuildRight();
}

void PopularGoodsSelectorDialog::goodsUpStick(int position) {
    if (!selection_.upStick(position)) {
        if (Navigator* nav = Global::navigator()) nav->showToast(t().checkstand.popularGoodsDialog.alreadyTop);
        return;
    }
    rebuildRight();
}

void PopularGoodsSelectorDialog::goodsDrag(int to, int from) {
    selection_.drag(to, from);
    rebuildRight();
}

void PopularGoodsSelectorDialog::save() {
    const MenuContext ctx = menuContextOf(this);
    if (ctx.scope) {
        const qint64 storeId = ctx.scope->read(storeIdProvider)->state();
        // The result of writing is ignored: if it fails, the sale notifier still gets the new ids
        // and the dialog still closes.
        if (PreferenceStore* prefs = ctx.scope->read(sharedPreferencesProvider))
            (void)prefs->setString(PopularGoodsSelection::preferenceKey(storeId), selection_.storedText());
    }
    if (ctx.sale) {
        // The ids are set before the menu is told, so that whoever reacts finds the new list. Then
        // the menu either switches to the popular goods category or stays where it is and has its
        // listeners notified.
        ctx.sale->popularGoodsIds = selection_.ids();
        if (switchToFavourites_)
            ctx.sale->currentCateSet(syntheticCategory(kPopularGoodsCateId, t().checkstand.goodsPanel.popularGoods), 0);
        else
            ctx.sale->notifyListenersDebounced();
    }
    KeloNavigator::pop(this);
}

// The choice does not come back through this future: save hands it to the sale notifier, and save
// and cancel both close the dialog without passing a value.
Future<DialogResult> openPopularGoodsSelector(const QWidget* from, bool switchToFavourites) {
    return toDialogResult(KeloNavigator::showDialog(from, new PopularGoodsSelectorDialog(switchToFavourites)));
}

}  // namespace kelo

#include "moc_popular_goods_selector_dialog.cpp"
