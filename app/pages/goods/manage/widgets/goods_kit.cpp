/*
 * Builds the widgets and helpers that goods lists and dialogs are put together from: row cells,
 * list frames, the side filter, the batch bar, choice boxes and dialog parts. State comes in
 * through setters such as setShown, show and setData, or is read from a GoodsNotifier; taps go out
 * through callbacks or the notifier's setters, and the choice widgets redraw on its changed
 * signal. A list is opened with openGoodsList, then passes its rows through showRows and refill,
 * and place takes the new table whenever refill returns false. Kept widgets are updated rather
 * than remade wherever their shape allows it.
 */
#include "pages/goods/manage/widgets/goods_kit.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/goods/state/goods_notifier.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_input_rules.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"
#include "utils/number_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

const QColor kTileFill{0xF6, 0xF7, 0xFF};
const QColor kTileChosen{0xDA, 0xDE, 0xFF};

// A side-filter tile: 38 high, the name elided, an arrow for an option with
// children, the store badge at its corner.
class GoodsFilterTile : public KeloTapArea {
public:
    GoodsFilterTile(const goods::FilterSubTabOpt& option, bool child, bool selected, bool expanded, QWidget* parent)
        : KeloTapArea(parent), option_(option), child_(child), selected_(selected), expanded_(expanded) {
        setFixedHeight(38);
        setProperty("keloElides", true);
        setObjectName(u"goodsFilterTile"_s);
    }
    // CategoryTab reads the option from here when the tile is tapped, so a kept tile acts on the
    // option it was last given and not on the one it was made with.
    const goods::FilterSubTabOpt& option() const { return option_; }
    // A kept tile shows its option's new state.
    void show(const goods::FilterSubTabOpt& option, bool child, bool selected, bool expanded) {
        // The tile keeps its own copy, because the caller passes a reference into a list that is
        // replaced with the next data.
        option_ = option;
        child_ = child;
        selected_ = selected;
        expanded_ = expanded;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        KeloTheme::fillRounded(p, rect(), 4, selected_ ? kTileChosen : kTileFill);
        // The store badge sits on the corner; the name starts after it.
        const int left = child_ ? 24 : (option_.isStore.value_or(false) ? 20 : 12);
        // The name gets what the side gaps and the arrow leave. A plain option with children on a
        // tile 100 wide has left 12, right 6 and arrow 16, so 66 remain, and a longer name is
        // elided to that.
        const int right = option_.hasChildren() ? 6 : 12;
        const int arrow = option_.hasChildren() ? 16 : 0;
        const QFont font = KeloTheme::font(14, selected_ ? 600 : 400);
        p.setFont(font);
        p.setPen(KeloColor::text);
        const QRect textRect(left, 0, width() - left - right - arrow, height());
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(font).elidedText(option_.name, Qt::ElideRight, textRect.width()));
        // The arrow's width doubles as the flag: it is 0 for an option without children, and then
        // nothing is drawn.
        if (arrow) {
            p.setFont(keloIconFont(12));
            p.setPen(KeloColor::secondaryText);
            p.drawText(QRect(width() - right - arrow, 0, arrow, height()), Qt::AlignCenter,
                       (expanded_ ? KeloIcon::arrowUp : KeloIcon::arrowDown).text());
        }
        if (option_.isStore.value_or(false)) {
            QPainterPath badge;
            badge.addRoundedRect(QRectF(0, 0, 16, 16), 4, 4);
            p.fillPath(badge, KeloColor::accent);
            // These two squares cover the top-right and bottom-left roundings, so only the
            // top-left and bottom-right corners of the badge stay round.
            p.fillRect(QRectF(8, 0, 8, 8), KeloColor::accent);
            p.fillRect(QRectF(0, 8, 8, 8), KeloColor::accent);
            p.setFont(KeloTheme::font(10));
            p.setPen(KeloColor::onPrimary);
            p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, t().goods.channels.storeTag);
        }
    }

private:
    goods::FilterSubTabOpt option_;
    bool child_, selected_, expanded_;
};

// Channels 1 and 2 have texts of their own and every other number reads as self-pickup. That
// includes 3, for which CategoryTab::rebuild hides the box that would show it.
QString channelGoodsText(qint64 channel) {
    const auto& c = t().goods.channels;
    return channel == 1 ? c.deliveryGoods : channel == 2 ? c.dineInGoods : c.selfPickupGoods;
}

QLabel* boldTitle(const QString& text, QWidget* parent) { return keloLabel(text, 14, 700, KeloColor::text, parent); }

}  // namespace

// ---- small frames

void GoodsBorderBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(KeloColor::fieldBorder, 1));
    p.setBrush(KeloColor::white);
    // The half-pixel inset puts the 1-wide pen on pixel centres. On the bare rectangle half of the
    // line would fall outside the widget and be cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

void GoodsTopLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), 1), KeloColor::separator);
}

// Makes every button the bar can ever show; setShown then picks among them. The check box and the
// word beside it both run selectAll, which is called without an empty check and so must hold a
// function. Neither hands over a state: what the box shows is set by the caller through setShown.
GoodsBatchBar::GoodsBatchBar(const QString& prefix, std::function<void()> selectAll,
                             const QList<GoodsBatchButton>& buttons, QWidget* parent)
    : GoodsTopLine(parent) {
    setObjectName(prefix + u"BatchBar"_s);
    setFixedHeight(68);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 0);
    row->setSpacing(8);
    selectAll_ = new KeloCheckbox({}, this);
    selectAll_->setObjectName(prefix + u"SelectAll"_s);
    connect(selectAll_, &KeloCheckbox::changed, this, [selectAll] { selectAll(); });
    row->addWidget(selectAll_);
    auto* all = new KeloTapArea(this);
    auto* allRow = new QHBoxLayout(all);
    allRow->setContentsMargins(0, 0, 8, 0);
    auto* allLabel = keloLabel({}, 14, 400, KeloColor::text, all);
    allRow->addWidget(allLabel);
    connect(all, &KeloTapArea::tapped, this, [selectAll] { selectAll(); });
    row->addWidget(all);
    auto* before = keloLabel({}, 14, 400, KeloColor::text, this);
    row->addWidget(before);
    count_ = keloLabel({}, 14, 600, KeloColor::accent, this);
    count_->setObjectName(prefix + u"SelectedCount"_s);
    row->addWidget(count_);
    auto* after = keloLabel({}, 14, 400, KeloColor::text, this);
    row->addWidget(after);
    // These five appear and disappear together with batch mode. The action buttons are left out
    // because setShown picks them by name.
    batchOnly_ = {selectAll_, all, before, count_, after};
    row->addStretch(1);
    for (const GoodsBatchButton& spec : buttons) {
        auto* b = new KeloButton({.type = spec.primary ? KeloButtonType::primary : KeloButtonType::outline, .size = spec.size,
                                  .fontSize = 14, .isOutlineLight = spec.outlineLight},
                                 this);
        // The object name is the button's key: setShown and button() find it by this and not by
        // its text, which changes with the language.
        b->setObjectName(spec.name);
        connect(b, &KeloTapArea::tapped, this, spec.onTap);
        row->addWidget(b);
        buttons_ << b;
    }
    // The labels and buttons are made without text and get it here. The lambda holds its own copy
    // of `buttons`, since the constructor's argument may be gone when it runs. Index i pairs a
    // button with its spec because the loop above appended them in the same order.
    bindTexts(this, [=, this](const Translations& tr) {
        allLabel->setText(tr.common.all);
        before->setText(tr.goods.shared.counts.selectedPrefix);
        after->setText(tr.goods.shared.counts.goodsSuffix);
        for (int i = 0; i < buttons_.size(); ++i) buttons_[i]->setText(buttons[i].text(tr));
    });
}

// `buttons` holds object names. A button that is not named is hidden, whether batch mode is on or
// not, so the caller passes the full set on each call.
void GoodsBatchBar::setShown(bool batch, bool selectedAll, const QString& count, const QStringList& buttons) {
    for (QWidget* w : std::as_const(batchOnly_)) w->setVisible(batch);
    for (KeloButton* b : std::as_const(buttons_)) b->setVisible(buttons.contains(b->objectName()));
    selectAll_->setChecked(selectedAll);
    if (count_->text() != count) count_->setText(count);
}

// Finds a button only while setShown has it showing. isHidden looks at the button's own state, so
// a button is still found when it is off screen merely because a parent is hidden.
KeloButton* GoodsBatchBar::button(const QString& name) const {
    for (KeloButton* b : buttons_)
        if (b->objectName() == name && !b->isHidden()) return b;
    return nullptr;
}

GoodsDropBox::GoodsDropBox(QSize size, QWidget* parent) : KeloTapArea(parent) { setFixedSize(size); }

void GoodsDropBox::setText(const QString& text) {
    text_ = text;
    update();
}

void GoodsDropBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(KeloColor::fieldBorder, 1));
    p.setBrush(KeloColor::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setFont(KeloTheme::font(14));
    p.setPen(KeloColor::text);
    // The text ends 26 before the right edge and the arrow is drawn up to 10 before it, which
    // leaves the arrow a strip of 16.
    p.drawText(rect().adjusted(10, 0, -26, 0), Qt::AlignLeft | Qt::AlignVCenter, text_);
    p.setFont(keloIconFont(10));
    p.setPen(KeloColor::secondaryText);
    p.drawText(rect().adjusted(0, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter, KeloIcon::arrowDown.text());
}

namespace {

// The badge of what the store created itself: blue, its top-left and
// bottom-right corners rounded, the store mark in white.
class GoodsStoreBadge : public QWidget {
public:
    explicit GoodsStoreBadge(QWidget* parent) : QWidget(parent) {
        setObjectName(u"goodsStoreBadge"_s);
        setFixedSize(16, 16);
        // Presses pass through the badge to the widget beneath it, so the corner it covers reacts
        // like the rest of the picture.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 4, 4);
        p.fillPath(path, KeloColor::accent);
        p.fillRect(QRectF(8, 0, 8, 8), KeloColor::accent);
        p.fillRect(QRectF(0, 8, 8, 8), KeloColor::accent);
        p.setFont(KeloTheme::font(10));
        QColor text = KeloColor::onPrimary;
        text.setAlphaF(0.9);
        p.setPen(text);
        // Read when drawn, so the mark follows the language.
        p.drawText(rect(), Qt::AlignCenter, t().goods.channels.storeTag);
    }
};

}  // namespace

// The picture and the badge have no layout and sit at the top-left of the 50 by 50 box. The badge
// has to be made after the picture, because a later sibling is stacked above an earlier one.
QWidget* goodsThumb(const QString& thumb, bool storeMade, QWidget* parent) {
    auto* picture = new QWidget(parent);
    picture->setObjectName(u"goodsThumb"_s);
    picture->setFixedSize(50, 50);
    new KeloImage({.thumb = thumb, .width = 50, .height = 50, .radius = 4, .exactSize = true}, picture);
    if (storeMade) new GoodsStoreBadge(picture);
    return picture;
}

// Takes over `content` and keeps it at one side of the cell, with the stretch filling the other.
// The cell itself is made without a parent, so whoever places it becomes its owner.
QWidget* goodsCell(QWidget* content, bool alignEnd) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    if (alignEnd) row->addStretch(1);
    content->setParent(w);
    row->addWidget(content);
    if (!alignEnd) row->addStretch(1);
    return w;
}

// Tags a cell with the kind of content it was built for, so that a later refresh can tell with
// goodsHasShape whether the cell can be updated in place. A null cell is passed through untouched.
QWidget* goodsShaped(QWidget* cell, const QString& shape) {
    if (cell) cell->setProperty("goodsCellShape", shape);
    return cell;
}

// A cell that was never tagged reads as an empty string, so it matches no named shape and gets
// rebuilt; a null cell matches nothing.
bool goodsHasShape(const QWidget* cell, const QString& shape) {
    return cell && cell->property("goodsCellShape").toString() == shape;
}

// Tries to show the new state in the existing cell. False means the cell can't be reused, because
// it is null, was tagged with another kind or lacks the expected child, and the caller has to
// build a new one. `buttonName` matters only for the kind "button"; for other kinds the first
// label found inside is updated.
bool goodsUpdateOperateCell(QWidget* cell, const GoodsOperateShown& shown, const QString& buttonName) {
    if (!goodsHasShape(cell, shown.kind)) return false;
    if (shown.kind != u"button") {
        auto* label = cell->findChild<QLabel*>();
        if (!label) return false;
        label->setText(shown.text);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, shown.color);
        label->setPalette(pal);
        return true;
    }
    auto* b = cell->findChild<KeloButton*>(buttonName);
    if (!b) return false;
    // The spec is set only when the text or the outline differs, so a refresh that brings nothing
    // new leaves the button alone, even while it is being pressed.
    if (b->spec().text != shown.text || b->spec().isOutlineLight != shown.outlineLight) {
        KeloButtonSpec spec = b->spec();
        spec.text = shown.text;
        spec.isOutlineLight = shown.outlineLight;
        b->setSpec(spec);
    }
    return true;
}

// Breaks the name into at most two lines for the room its column leaves. A column of 260 gives 260
// - 24 - 58 = 178, or 138 in batch mode; one of 100 in batch mode would give -22 and is raised to
// 40.
QLabel* goodsRowName(const QString& name, int columnWidth, bool batch, QWidget* parent) {
    // The cell's padding (12 a side), the picture (50) and its gap (8), the check box (32) and its gap.
    const int width = std::max(40, columnWidth - 24 - 58 - (batch ? 40 : 0));
    // The lines are measured with this font, so it has to stay the same as the 14 and 700 given to
    // the label. Otherwise the breaks would no longer fit the fixed width.
    const QFont font = KeloTheme::font(14, 700);
    QLabel* label = keloLabel(keloWrapLines(font, name, width, 2).join(u'\n'), 14, 700, KeloColor::text, parent);
    label->setObjectName(u"goodsRowName"_s);
    label->setFixedWidth(width);
    label->setProperty("keloElides", true);
    return label;
}

// Prepares a list screen and returns the column its parts go into; the column belongs to `list`.
// `perms` is overwritten only when a scope is found from `parent`, and otherwise keeps what the
// caller put in it.
QVBoxLayout* openGoodsList(QWidget* list, QWidget* parent, GoodsNotifier* goods, QList<QString>& perms) {
    // Without this a plain widget does not paint the Window colour set in its palette.
    list->setAutoFillBackground(true);
    QPalette pal = list->palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    list->setPalette(pal);
    if (ProviderScope* scope = ProviderScope::of(parent)) perms = scope->read(accountPermRpProvider)->state();
    // Each list starts with no sell-off filter value carried over and with batch mode off, since
    // the notifier outlives the list that set them.
    if (goods) {
        goods->sellOff = -1;
        goods->isBatch = false;
    }
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(12);
    return column;
}

// Takes the pointer by reference and clears it, so the caller is not left with a table that is
// about to be deleted. A null table is fine.
void GoodsListBody::drop(KeloTable*& old) {
    // Hidden at once: it shares the model, so until it is deleted it would
    // show the new rows under its old columns beside the new table.
    if (old) {
        old->hide();
        // Deletion waits for the event loop, because the table may be replaced from within a
        // handler of its own cells.
        old->deleteLater();
    }
    old = nullptr;
}

// Returns true when there are rows and the caller should go on to refill. With none it removes the
// table, shows the no-data picture and returns false. The picture is made at the first empty
// answer and from then on only shown or hidden.
bool GoodsListBody::showRows(bool empty, QWidget* parent, QVBoxLayout* layout) {
    if (!empty) {
        if (noData) noData->hide();
        return true;
    }
    if (table) {
        drop(table);
        // Forgetting the shape along with the table keeps the two in step: a shape is held only
        // for a table that exists or is about to be placed.
        shape.clear();
    }
    if (!noData) {
        noData = new KeloNoData({}, parent);
        layout->addWidget(noData, 1);
    }
    noData->show();
    return false;
}

// Gives the shared model `count` rows and says whether the present table can stay. True means it
// has the same shape and already shows the new rows. False means the old table is gone and the
// caller must build one on `model` for `newShape` and hand it to place.
bool GoodsListBody::refill(int count, const QString& newShape, bool loading, QObject* owner) {
    QList<QVariantMap> rows;
    rows.reserve(count);
    // A row carries nothing but its index: a count of 3 gives rowIndex 0, 1 and 2. The cells have
    // to look up their data by that index in the list the caller holds, so that list must be
    // current before this runs.
    for (int i = 0; i < count; ++i) rows.push_back({{u"rowIndex"_s, i}});
    // The model is made once and outlives the tables that use it, so `owner` counts only at the
    // first call and should live as long as the list.
    if (!model) model = new KeloTableModel(owner);
    model->setRows(std::move(rows));
    if (table && newShape == shape) {
        // Only a kept table gets the loading state here; after a false result the caller passes it
        // to the table it makes.
        table->setLoading(loading);
        return true;
    }
    drop(table);
    shape = newShape;
    return false;
}

void GoodsListBody::place(KeloTable* made, QVBoxLayout* layout) {
    table = made;
    // Index 0 keeps the table above the no-data widget, which showRows appends and which stays in
    // the layout while hidden.
    layout->insertWidget(0, made, 1);
}

// ---- GoodsChoiceBox

GoodsChoiceBox::GoodsChoiceBox(const QString& text, QSize size, QWidget* parent) : KeloTapArea(parent), text_(text) {
    setFixedSize(size);
    // The text is a label of its own, so it reads as the box's text.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    label_ = keloLabel(text, 14, 400, KeloColor::text, this);
    label_->setAlignment(Qt::AlignCenter);
    // The label fills the whole box, so it lets presses through to the tap area under it.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label_);
}

// The choice shows in two places: the label's colour comes from its palette, while border and fill
// are painted by the box, which is why update() is needed as well.
void GoodsChoiceBox::setChosen(bool chosen) {
    chosen_ = chosen;
    QPalette pal = label_->palette();
    pal.setColor(QPalette::WindowText, chosen_ ? KeloColor::accent : KeloColor::text);
    label_->setPalette(pal);
    update();
}

void GoodsChoiceBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(chosen_ ? KeloColor::accent : KeloColor::fieldBorder, 1));
    p.setBrush(chosen_ ? KeloColor::accentLight : KeloColor::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

// ---- GoodsSubTabHeader

namespace {
class GoodsSubTabEntry : public KeloTapArea {
public:
    GoodsSubTabEntry(const QString& text, bool current, QWidget* parent)
        : KeloTapArea(parent), text_(text), current_(current) {
        const QFont font = KeloTheme::font(16, 600);
        // Text that measures 80 makes an entry 106 wide. The same sum stands in show(), and both
        // have to change together.
        setFixedSize(QFontMetrics(font).horizontalAdvance(text) + 24 + 2, 64);
        setObjectName(u"goodsSubTab"_s);
        // The text is a label of its own, so it reads as the entry's text.
        auto* row = new QHBoxLayout(this);
        // The bottom margin of 4 keeps the label off the strip from 60 to 64, where paintEvent
        // marks the current entry.
        row->setContentsMargins(0, 0, 0, 4);
        label_ = keloLabel(text, 16, 600, current ? KeloColor::text : KeloColor::secondaryText, this);
        label_->setAlignment(Qt::AlignCenter);
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(label_);
    }
    QString text() const { return text_; }
    // Changes only what differs. A new text also resizes the entry, since its width follows the
    // text; a new current state recolours the label and repaints the strip.
    void show(const QString& text, bool current) {
        if (text != text_) {
            text_ = text;
            label_->setText(text);
            setFixedSize(QFontMetrics(KeloTheme::font(16, 600)).horizontalAdvance(text) + 24 + 2, 64);
        }
        if (current_ == current) return;
        current_ = current;
        QPalette pal = label_->palette();
        pal.setColor(QPalette::WindowText, current ? KeloColor::text : KeloColor::secondaryText);
        label_->setPalette(pal);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (current_) QPainter(this).fillRect(QRect(0, 60, width(), 4), KeloColor::accent);
    }

private:
    QString text_;
    bool current_;
    QLabel* label_;
};
}  // namespace

// Makes one entry per title; the number of entries is fixed from here on. `onTap` gets the index
// of the entry and may be empty. A tap doesn't move the mark by itself, which waits for show().
GoodsSubTabHeader::GoodsSubTabHeader(QList<QString> titles, int current, std::function<void(int)> onTap,
                                     QWidget* parent)
    : QWidget(parent), current_(current) {
    setFixedHeight(64);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    setPalette(pal);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(24);
    for (int i = 0; i < titles.size(); ++i) {
        auto* entry = new GoodsSubTabEntry(titles[i], i == current, this);
        connect(entry, &KeloTapArea::tapped, this, [onTap, i] {
            if (onTap) onTap(i);
        });
        row->addWidget(entry);
        entries_ << entry;
    }
    row->addStretch(1);
}

// Expects as many titles as the constructor got. Titles beyond the entries are ignored, and an
// entry without a title keeps its text and mark. The cast holds because the constructor adds
// nothing but GoodsSubTabEntry objects.
void GoodsSubTabHeader::show(const QList<QString>& titles, int current) {
    current_ = current;
    for (int i = 0; i < entries_.size() && i < titles.size(); ++i)
        static_cast<GoodsSubTabEntry*>(entries_[i])->show(titles[i], i == current);
}

// Nothing is drawn here: the white ground comes from autoFillBackground and the palette set in the
// constructor.
void GoodsSubTabHeader::paintEvent(QPaintEvent*) {}

// ---- CategoryTab

CategoryTab::CategoryTab(std::function<void(const goods::FilterSubTabOpt&)> onSelect,
                         std::function<void(qint64)> onChannelChange, QWidget* parent)
    : QWidget(parent), onSelect_(std::move(onSelect)), onChannelChange_(std::move(onChannelChange)) {
    setObjectName(u"CategoryTab"_s);
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* box = new GoodsDropBox({kWidth, 38}, this);
    box->setObjectName(u"goodsChannelBox"_s);
    channelBox_ = box;
    connect(box, &KeloTapArea::tapped, this, &CategoryTab::openChannelMenu);
    column->addWidget(box);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll_);
    list_ = new QWidget;
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 0, 0, 12);
    listLayout_->setSpacing(8);
    // The stretch takes up the spare height, so a few tiles stay together at the top instead of
    // spreading over the column.
    listLayout_->addStretch(1);
    tileRows_ = new KeloKeyedChildren(listLayout_, this);
    scroll_->setWidget(list_);
    column->addWidget(scroll_, 1);
}

// Replaces the options, the chosen id and the channel in one go and shows them. `expanded_` is
// left alone, so a parent the user opened stays open when new data brings the same id.
void CategoryTab::setData(const QList<goods::FilterSubTabOpt>& options, qint64 currentId, qint64 channel) {
    options_ = options;
    currentId_ = currentId;
    channel_ = channel;
    rebuild();
}

// The entries are made at each opening, so the mark and the texts are current. Picking one only
// reports the channel; the box keeps its old text until the owner answers with setData.
void CategoryTab::openChannelMenu() {
    QList<KeloMenuEntry> entries;
    for (qint64 c : {0, 1, 2})
        entries.push_back({channelGoodsText(c), c == channel_, [this, c] {
                               if (onChannelChange_) onChannelChange_(c);
                           }});
    showKeloMenu(channelBox_, entries, kWidth);
}

// Looks only among the tiles on show, so the child of a closed parent gives null. Should two tiles
// have the same id, the upper one is returned.
KeloTapArea* CategoryTab::tileOf(qint64 id) const {
    for (KeloTapArea* tile : tiles_)
        if (static_cast<GoodsFilterTile*>(tile)->option().id == id) return tile;
    return nullptr;
}

// Brings the tiles in line with the options, the chosen id and the open parents. It runs after
// setData and after each tap on a parent. Tiles are matched by key: a new key makes a tile, a
// known one has its tile updated.
void CategoryTab::rebuild() {
    channelBox_->setVisible(channel_ != 3);
    static_cast<GoodsDropBox*>(channelBox_)->setText(channelGoodsText(channel_));
    // The tiles shown, an open parent's children under it. The state changes
    // with every answer of the goods lists: a kept tile only shows it, so a
    // press on it or the list's scroll outlives the answer.
    struct Shown {
        const goods::FilterSubTabOpt* option;
        bool child;
    };
    // The entries point into `options_` and the lambdas below refer to this local list, so neither
    // may be used once rebuild has returned. The tiles are not affected, as they copy their
    // option.
    QList<Shown> shown;
    QStringList keys;
    for (const goods::FilterSubTabOpt& o : std::as_const(options_)) {
        shown.push_back({&o, false});
        keys << QString::number(o.id);
        if (expanded_.value(o.id, false) && o.children)
            for (const goods::FilterSubTabOpt& c : *o.children) {
                shown.push_back({&c, true});
                // A child's key includes its parent: parent 5, when open, with child 7 gives "5"
                // and "5/7". The same child id under two parents, or equal to a top-level id,
                // therefore still gets a tile of its own.
                keys << QString::number(o.id) + u'/' + QString::number(c.id);
            }
    }
    tileRows_->update(
        keys,
        [this, &shown](int i) -> QWidget* {
            const goods::FilterSubTabOpt& o = *shown[i].option;
            auto* tile = new GoodsFilterTile(o, shown[i].child, o.id == currentId_, expanded_.value(o.id, false), list_);
            connect(tile, &KeloTapArea::tapped, this, [this, tile] {
                // Copied before anything else happens, because rebuild or the callback can lead to
                // show() on this very tile, which overwrites the option it holds.
                const goods::FilterSubTabOpt option = tile->option();
                // An option with children is never selected by a tap; it only opens or closes. An
                // id missing from `expanded_` counts as closed, so the first tap opens it.
                if (option.hasChildren()) {
                    expanded_[option.id] = !expanded_.value(option.id, false);
                    rebuild();
                    return;
                }
                if (onSelect_) onSelect_(option);
            });
            return tile;
        },
        [this, &shown](QWidget* w, int i) {
            const goods::FilterSubTabOpt& o = *shown[i].option;
            static_cast<GoodsFilterTile*>(w)->show(o, shown[i].child, o.id == currentId_, expanded_.value(o.id, false));
        });
    // Collected afresh each time, since tiles may have been added, removed or moved; an old entry
    // could point at a tile that is gone.
    tiles_.clear();
    for (QWidget* w : tileRows_->children()) tiles_ << static_cast<KeloTapArea*>(w);
}

// ---- GoodsStatusSearch

GoodsStatusSearch::GoodsStatusSearch(GoodsNotifier* goods, const QString& filterKey, QWidget* parent)
    : QWidget(parent), goods_(goods), key_(filterKey) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The order has to match `values` in refresh(), which pairs buttons and values by index alone.
    const QList<std::pair<QString, qint64>> choices{
        {t().common.all, -1}, {t().goods.statusFilter.saleable, 1}, {t().goods.statusFilter.unsaleable, 0}};
    for (const auto& [text, value] : choices) {
        auto* b = new KeloButton({.text = text, .size = {88, 38}, .fontSize = 14}, this);
        connect(b, &KeloTapArea::tapped, this, [this, value] {
            // The tap only writes to the notifier. The buttons change their look when its changed
            // signal brings refresh(), so they show the stored state and not the press.
            if (goods_) goods_->setFilterStatue(key_, value);
        });
        row->addWidget(b);
        buttons_ << b;
    }
    row->addStretch(1);
    if (goods_) connect(goods_, &Notifier::changed, this, &GoodsStatusSearch::refresh);
    refresh();
}

void GoodsStatusSearch::refresh() {
    // A list that has no status stored under its key counts as -1, which marks the button for all
    // goods; so does a missing notifier.
    const qint64 status = goods_ ? goods_->filterStatus.value(key_, -1) : -1;
    const qint64 values[] = {-1, 1, 0};
    for (int i = 0; i < buttons_.size(); ++i) {
        KeloButtonSpec spec = buttons_[i]->spec();
        spec.type = status == values[i] ? KeloButtonType::primary : KeloButtonType::outline;
        buttons_[i]->setSpec(spec);
    }
}

// ---- SellOffChoose

SellOffChoose::SellOffChoose(GoodsNotifier* goods, QWidget* parent) : QWidget(parent), goods_(goods) {
    setObjectName(u"SellOffChoose"_s);
    setFixedHeight(72);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(boldTitle(t().goods.sellOff.typeTitle, this));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    for (const auto& [text, type] : {std::pair{t().goods.sellOff.today, qint64(1)}, std::pair{t().goods.sellOff.longTerm, qint64(2)}}) {
        auto* box = new GoodsChoiceBox(text, {105, 38}, this);
        connect(box, &KeloTapArea::tapped, this, [this, type] {
            if (goods_) goods_->setSellOff(type);
        });
        row->addWidget(box);
        boxes_ << box;
    }
    row->addStretch(1);
    column->addLayout(row);
    if (goods_) connect(goods_, &Notifier::changed, this, &SellOffChoose::refresh);
    refresh();
}

void SellOffChoose::refresh() {
    const qint64 type = goods_ ? goods_->sellOffType : 1;
    // Box 0 stands for type 1 (today) and box 1 for type 2 (long term). Type 0, which
    // showBatchSellOff sets when undoing, marks neither box.
    for (int i = 0; i < boxes_.size(); ++i) boxes_[i]->setChosen(type == i + 1);
}

// ---- ChannelChoose

ChannelChoose::ChannelChoose(GoodsNotifier* goods, QWidget* parent) : QWidget(parent), state_{.goods = goods} {
    setObjectName(u"ChannelChoose"_s);
    setFixedHeight(72);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    const auto& c = t().goods.channels;
    column->addWidget(boldTitle(c.title, this));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    // The channels must stay in the order 0, 1, 2, because refresh() takes a box's index for its
    // channel number.
    const QList<std::pair<QString, qint64>> channels{{c.selfPickup, 0}, {c.delivery, 1}, {c.dineIn, 2}};
    for (const auto& [text, channel] : channels) {
        auto* box = new GoodsChoiceBox(text, {105, 38}, this);
        connect(box, &KeloTapArea::tapped, this, [this, channel] {
            if (state_.goods) state_.goods->setChooseChannel(channel);
        });
        row->addWidget(box);
        boxes_ << box;
    }
    row->addStretch(1);
    column->addLayout(row);
    if (state_.goods) connect(state_.goods, &Notifier::changed, this, &ChannelChoose::refresh);
    refresh();
}

void ChannelChoose::refresh() {
    // Each box is checked on its own, so several can be marked at once. Without a notifier none
    // is.
    for (int i = 0; i < boxes_.size(); ++i) boxes_[i]->setChosen(state_.goods && state_.goods->channels.contains(i));
}

// ---- GoodsInfo



GoodsInfo::GoodsInfo(const Json& goods, QWidget* parent) : QWidget(parent) {
    setObjectName(u"GoodsInfo"_s);
    setFixedSize(372, 76);
    auto* frame = new GoodsBorderBox(this);
    frame->setGeometry(rect());
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    const QString thumb = goods_row::text(goods, u"thumb");
    row->addWidget(new KeloImage({.thumb = thumb, .width = 50, .height = 50, .radius = 4, .exactSize = true}, frame));
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    name_ = goods_row::text(goods, u"name");
    // A spec row shows both names: "Tea" with the spec "Large" becomes "Tea-Large". Anything but a
    // string under specName is left out, dash included.
    if (const Json* spec = goods.find(u"specName"); spec && spec->isString()) name_ += u'-' + spec->toString();
    auto* name = new KeloElidedLabel(name_, KeloTheme::font(14, 700), KeloColor::text, frame);
    name->setMaximumWidth(280);
    name->setProperty("keloElides", true);
    column->addWidget(name);
    column->addStretch(1);
    auto* stockRow = new QHBoxLayout;
    stockRow->setSpacing(8);
    stockRow->addWidget(keloLabel(t().goods.stockDialog.stock, 14, 400, KeloColor::text, frame));
    const Json* stock = goods.find(u"stock");
    // The stock type decides first: with type 0 the row reads as unlimited whatever figure it
    // carries. For other types the figure is shown, and a stock that is missing or not a number
    // reads as 0.
    stock_ = goods_row::integer(goods, u"stockType") == 0
                 ? t().goods.stockDialog.unlimited
                 : (stock && stock->isNumber() ? numberText(stock->toNumber()) : u"0"_s);
    stockRow->addWidget(keloLabel(stock_, 14, 400, KeloColor::accent, frame));
    stockRow->addStretch(1);
    column->addLayout(stockRow);
    row->addLayout(column, 1);
}

// ---- the dialog kit

QWidget* getHeader(const QString& title, const QString& second, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setFixedHeight(68);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    auto* left = keloLabel(title, 16, 600, KeloColor::text, w);
    left->setFixedWidth(320);
    row->addWidget(left);
    row->addStretch(1);
    if (!second.isEmpty()) row->addWidget(keloLabel(second, 16, 600, KeloColor::text, w));
    return w;
}

GoodsDialogInput::GoodsDialogInput(const QString& value, std::function<void(const QString&)> onChanged, bool hasDecimal,
                                   QWidget* parent)
    : QWidget(parent), value_(value), onChanged_(std::move(onChanged)) {
    setFixedSize(180, 38);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    // Only what a number is written with can be typed: a letter typed on a
    // hardware keyboard would otherwise make the box read as no number, and
    // the stock it sets 0 (sold out) without a word.
    static const QRegularExpression decimalChars(u"[0-9.+-]+"_s);
    // The rule filters characters, not their order: "1-2" can still be typed in either kind of
    // field. Whoever gets the text has to parse it and handle a failure, as goodsStockInput does.
    static const QRegularExpression wholeChars(u"[0-9+-]+"_s);
    field_ = new KeloTextField({.decoration = {.hintText = t().common.enter},
                                .keyboardType = hasDecimal ? KeloInputType::numberDecimal : KeloInputType::number,
                                .textInputAction = KeloInputAction::done,
                                .formatters = {keloAllowFormatter(hasDecimal ? decimalChars : wholeChars)}},
                               this);
    // Filled before the signal is connected, so the starting value is not reported to `onChanged_`
    // as if the user had typed it.
    field_->controller()->setText(value);
    connect(field_, &KeloTextField::changed, this, [this](const QString& text) {
        if (onChanged_) onChanged_(text);
    });
    row->addWidget(field_);
}

// Compares with the last value set here, not with the text in the field. If "5" was set and the
// user typed "8", setting "5" again keeps the "8", while "6" replaces it. A call made while the
// field has focus is dropped without being remembered, so the same value can still be set later.
void GoodsDialogInput::setValue(const QString& value) {
    // The user's typing is never overwritten.
    if (field_->editorHasFocus() || value == value_) return;
    value_ = value;
    if (field_->text() != value) field_->controller()->setText(value);
}

QString GoodsDialogInput::text() const { return field_->text(); }

void GoodsDialogInput::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(field_->editorHasFocus() ? KeloColor::accent : KeloColor::fieldBorder, 1));
    p.setBrush(KeloColor::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

GoodsDialogInput* getInput(const QString& value, std::function<void(const QString&)> onChanged, bool hasDecimal,
                           QWidget* parent) {
    return new GoodsDialogInput(value, std::move(onChanged), hasDecimal, parent);
}

// Accepts one to nine digits and nothing else, so the result lies between 0 and 999999999 and the
// conversion can't overflow. "007" gives 7; an empty text, "-1", "+5", "1.5" and a ten-digit
// number give nullopt, which lets the caller tell bad input from a real 0.
std::optional<qint64> goodsStockInput(const QString& text) {
    static const QRegularExpression digits(u"^[0-9]{1,9}$"_s);
    if (!digits.match(text).hasMatch()) return std::nullopt;
    return text.toLongLong();
}

Future<DialogResult> showGoodsAlert(const QWidget* from, const AlertSpec& spec, QWidget* content,
                                    std::function<void(KeloAlertCustom*)> prepare) {
    auto* alert = new KeloAlertCustom(spec);
    if (content) alert->setContentWidget(content);
    // Runs after the content is in and before the dialog opens, so `prepare` can still adjust the
    // finished alert before it is seen.
    if (prepare) prepare(alert);
    return toDialogResult(KeloNavigator::showDialog(from, alert));
}

// Stacks the message and the views and takes over the views. Null views are skipped, so callers
// can pass optional parts as they are.
QWidget* goodsAlertContent(const QString& message, const QList<QWidget*>& views, int gap) {
    auto* w = new QWidget;
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 10);
    column->setSpacing(0);
    if (!message.isEmpty()) {
        auto* text = new KeloParagraph(message, KeloAlertCustom::contentFont(), KeloAlertCustom::contentColor(), 22, w);
        column->addWidget(text);
    }
    bool first = message.isEmpty();
    for (QWidget* v : views) {
        if (!v) continue;
        // The gap goes between parts and not above the first one. With a message, two views and a
        // gap of 20 there are two gaps; without the message only the one between the views.
        if (!first) column->addSpacing(gap);
        first = false;
        v->setParent(w);
        column->addWidget(v);
    }
    column->addStretch(1);
    return w;
}

// Asks for a sell-off of the selected goods, or for its undoing. Without a notifier or a selection
// it completes at once with nullopt, in the second case after a toast. Otherwise the caller gets
// the dialog's result and finds the choices made in the notifier.
Future<DialogResult> showBatchSellOff(QWidget* from, GoodsNotifier* goods, bool undo, GoodsSyncDialog dialog) {
    if (!goods) return Future<DialogResult>::ready(std::nullopt);
    if (goods->selectedIds.isEmpty()) {
        KeloNavigator::showToast(from, t().goods.shared.dialogs.noSelectedGoods);
        return Future<DialogResult>::ready(std::nullopt);
    }
    // The notifier is set before the views are built, because SellOffChoose and ChannelChoose read
    // it in their constructors. A sell-off starts at type 1, today; an undo sets 0.
    goods->setSellOff(undo ? 0 : 1);
    goods->chooseShownChannelOnly();
    const auto& d = t().goods.shared.dialogs;
    const bool chooser = goodsChannelChooserShown(dialog, storeChannelGoodsData(from), goods->channel);
    QList<QWidget*> views;
    if (!undo) views << new SellOffChoose(goods);
    if (chooser) views << new ChannelChoose(goods);
    // The height is fixed by which parts are in: an undo takes 180, or 238 with the channel
    // choice; a sell-off takes 240, or 320 with it. Adding a view means changing these as well.
    const int height = undo ? (chooser ? 238 : 180) : (chooser ? 320 : 240);
    return showGoodsAlert(from, {.title = undo ? d.batchCancelSellOffTitle : d.batchSellOffTitle, .height = height},
                          goodsAlertContent(undo ? d.batchCancelSellOffMessage : d.batchSellOffMessage, views,
                                            undo ? 10 : 20));
}

// Gives an empty list when `from` is in no provider scope, so callers need no null check.
QList<qint64> storeChannelGoodsData(const QWidget* from) {
    ProviderScope* scope = ProviderScope::of(from);
    return scope ? scope->read(storePermsRpProvider)->state().channelGoodsData : QList<qint64>{};
}

QWidget* goodsRadioChoices(const QList<std::pair<QString, qint64>>& choices, qint64 current,
                           std::function<void(qint64)> pick, QWidget* parent, qreal fontSize) {
    auto* w = new QWidget(parent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (const auto& [text, value] : choices) {
        auto* choice = new KeloTapArea(w);
        choice->setObjectName(u"goodsRadioChoice"_s);
        // The value is kept on the choice so that goodsRadioChoose can later find the one to mark
        // without the original list.
        choice->setProperty("choiceValue", value);
        choice->setMinimumHeight(38);
        auto* line = new QHBoxLayout(choice);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(new KeloRadioCircle(current == value, std::nullopt, choice));
        line->addWidget(keloLabel(text, fontSize, 400, KeloColor::text, choice));
        const qint64 v = value;
        QObject::connect(choice, &KeloTapArea::tapped, w, [w, pick, v] {
            // `pick` is queued instead of called, so the tap is fully handled before it runs and
            // it may replace or delete this row. With `w` as the context the call is dropped if
            // the row is destroyed first.
            QMetaObject::invokeMethod(w, [pick, v] { pick(v); }, Qt::QueuedConnection);
        });
        row->addWidget(choice);
    }
    row->addStretch(1);
    return w;
}

// Moves the mark of a row made by goodsRadioChoices without rebuilding it. Only direct children
// are looked at, so another radio row nested inside is not touched. A `current` that matches no
// choice clears them all.
void goodsRadioChoose(QWidget* choices, qint64 current) {
    if (!choices) return;
    for (QWidget* choice : choices->findChildren<QWidget*>(u"goodsRadioChoice"_s, Qt::FindDirectChildrenOnly))
        if (auto* circle = choice->findChild<KeloRadioCircle*>())
            circle->setSelected(choice->property("choiceValue").toLongLong() == current);
}

// The name column gets what the others leave. With 800 available, a floor of 150 and others of 200
// and 100, it gets 500. With others adding up to 700 only 100 would be left, so it takes 150 and
// `frozen` is set, as the columns then need 850. A rest equal to the floor counts as frozen too.
GoodsColumnWidths goodsColumnWidths(int available, int nameFloor, const QList<int>& others) {
    int rest = available;
    for (int w : others) rest -= w;
    if (rest <= nameFloor) return {.name = nameFloor, .frozen = true};
    return {.name = rest, .frozen = false};
}

QWidget* goodsWrappedTitle(const QString& title) {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    auto* label = new KeloParagraph(title, KeloTheme::font(12), KeloColor::secondaryText, 16, w);
    v->addWidget(label, 0, Qt::AlignVCenter);
    return w;
}

// Outside a provider scope the answer is no, so a widget that isn't in the tree yet is treated as
// lacking the permission.
bool goodsPermitted(const QWidget* from, const QString& key) {
    ProviderScope* scope = ProviderScope::of(from);
    return scope && scope->read(accountPermRpProvider)->has(key);
}

}  // namespace kelo

#include "moc_goods_kit.cpp"
