/*
 * Supplies the lookups and building blocks from which the store goods tabs are put together: side
 * list entries, a search box, a footer and table cells. The lookups walk from a widget to its
 * provider scope and answer null or false if something is absent. Several cell builders have a
 * matching update function that finds the inner widget again and returns false if it cannot, so
 * that the caller knows to build a new cell. Widgets are changed in place where possible, which
 * lets a press or an open menu survive a refresh.
 */
#include "pages/goods/store_goods/widgets/store_goods_kit.h"

#include "i18n/translations.h"
#include "pages/goods/api/goods_models.h"
#include "pages/goods/store_goods/notifier/notifier_store_goods.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_touch_scroll.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

namespace {
const QColor kSubMenuSelected{0xDA, 0xDE, 0xFF};
const QColor kSubMenuIdle{0xF6, 0xF7, 0xFF};
const QColor kMoveDisabled{0xC9, 0xCD, 0xD4};
}  // namespace

// Returns null when the widget is not under a provider scope, so callers have to check. That is
// also why tabs ask for the notifier when shown and not in their constructors.
StoreGoodsNotifier* storeGoodsOf(const QWidget* from) {
    ProviderScope* scope = ProviderScope::of(from);
    return scope ? scope->read(storeGoodsNotifierProvider) : nullptr;
}

bool storeGoodsBrandScope(const QWidget* from) {
    const StoreGoodsNotifier* goods = storeGoodsOf(from);
    return goods && goods->brandScope();
}

// Answers no unless everything needed is there: without a scope or permissions the right counts as
// missing. The brand scope goes into the decision together with the area.
bool storeGoodsRight(const QWidget* from, QStringView area) {
    ProviderScope* scope = ProviderScope::of(from);
    if (!scope) return false;
    const AccountPermRp* perms = scope->read(accountPermRpProvider);
    return perms && StoreGoodsNotifier::hasRight(perms->state(), storeGoodsBrandScope(from), area);
}

// One shared set of hooks, returned by reference so that it can be filled in from elsewhere. Until
// its open function is set, a tap on a linked goods cell does nothing.
StoreGoodsLinkedGoods& storeGoodsLinkedGoods() {
    static StoreGoodsLinkedGoods hooks;
    return hooks;
}

// ---- SubMenuItem

SubMenuItem::SubMenuItem(const SubMenuItemSpec& spec, QWidget* parent) : KeloTapArea(parent), spec_(spec) {
    setFixedSize(spec_.size);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(spec_.leftInset, 0, spec_.rightInset, 0);
    row->setSpacing(4);
    QFont font = KeloTheme::font(spec_.fontSize);
    font.setWeight(spec_.selected ? QFont::DemiBold : QFont::Normal);
    title_ = new KeloElidedLabel(spec_.title, font, KeloColor::text, this);
    row->addWidget(title_, 1);
    if (spec_.storeBadge) {
        auto* badge = keloLabel(t().goods.storeGoods.shared.storeBadge, 10, 400, KeloColor::accent, this);
        row->addWidget(badge);
    }
    // The trailing widgets arrive without a parent; setParent makes this entry their owner, so
    // they are deleted with it.
    for (QWidget* w : spec_.trailing) {
        w->setParent(this);
        row->addWidget(w);
    }
}

// Callers can pass the title on each refresh: an unchanged one returns at once and causes no new
// layout.
void SubMenuItem::setTitle(const QString& title) {
    if (spec_.title == title) return;
    spec_.title = title;
    title_->setText(title);
}

// Selection shows in two places, the weight of the title and the background. The label repaints
// itself, but the background is drawn by this widget and needs the update() at the end.
void SubMenuItem::setSelected(bool selected) {
    if (spec_.selected == selected) return;
    spec_.selected = selected;
    QFont font = title_->font();
    font.setWeight(selected ? QFont::DemiBold : QFont::Normal);
    title_->setFont(font);
    update();
}

void SubMenuItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(spec_.selected ? kSubMenuSelected : kSubMenuIdle);
    p.drawRoundedRect(QRectF(rect()), 4, 4);
}

// Finds the first option with this id and returns its index and name as they are now. Handlers
// call it when a tap ends, so nullopt tells them that the option has gone in the meantime.
std::optional<std::pair<qsizetype, QString>> storeGoodsOptionNow(const QList<goods::FilterSubTabOpt>& options, qint64 id) {
    for (qsizetype i = 0; i < options.size(); ++i)
        if (options[i].id == id) return std::pair{i, options[i].name};
    return std::nullopt;
}

// The button has no parent yet; the entry that receives it as a trailing widget takes it over. The
// button is also the context of its connection, so the handler goes away with it.
QWidget* storeGoodsEntryIcon(KeloGlyph glyph, const QColor& color, const char* name, std::function<void()> onTap) {
    auto* b = new KeloGlyphButton(glyph, 20, color);
    b->setFixedSize(32, 38);
    b->setObjectName(QString::fromLatin1(name));
    QObject::connect(b, &KeloTapArea::tapped, b, std::move(onTap));
    return b;
}

// ---- search box

StoreGoodsSearchBox::StoreGoodsSearchBox(const QString& hint, int width, bool clearable, QWidget* parent)
    : QWidget(parent), clearable_(clearable) {
    setFixedSize(width, 38);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 0, 6, 0);
    row->setSpacing(4);
    auto* icon = new QLabel(KeloIcon::search.text(), this);
    icon->setFont(keloIconFont(22));
    icon->setStyleSheet(u"color: #86909C;"_s);
    row->addWidget(icon);
    field_ = new KeloTextField({.decoration = {.hintText = hint}, .textInputAction = KeloInputAction::search,
                                .fontSize = 14}, this);
    row->addWidget(field_, 1);
    clear_ = new KeloGlyphButton(KeloIcon::closeCircle, 18, KeloColor::placeholder, this);
    clear_->setFixedSize(24, 24);
    row->addWidget(clear_);
    clear_->hide();
    connect(field_, &KeloTextField::changed, this, [this](const QString& text) {
        // The clear button is brought up to date before the signal goes out, so listeners find the
        // box in its final state.
        showClear();
        emit changed(text);
    });
    connect(field_, &KeloTextField::submitted, this, &StoreGoodsSearchBox::submitted);
    connect(static_cast<KeloTapArea*>(clear_), &KeloTapArea::tapped, this, [this] {
        // The field is emptied before cleared is sent, so a listener that reads text() gets the
        // empty string.
        field_->controller()->clear();
        showClear();
        emit cleared();
    });
}

QString StoreGoodsSearchBox::text() const { return field_->text(); }

// Returning on equal text matters because a refresh may set the same value again and again, which
// would otherwise disturb the field while someone types.
void StoreGoodsSearchBox::setText(const QString& text) {
    if (field_->text() == text) return;
    field_->controller()->setText(text);
    showClear();
}

void StoreGoodsSearchBox::setHint(const QString& hint) { field_->setHintText(hint); }

void StoreGoodsSearchBox::setClearable(bool clearable) {
    clearable_ = clearable;
    showClear();
}

// Two conditions meet here, so this has to run after a change to either of them: clearing must be
// allowed and there must be text to clear.
void StoreGoodsSearchBox::showClear() { clear_->setVisible(clearable_ && !field_->text().isEmpty()); }

void StoreGoodsSearchBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(KeloColor::fieldBorder, 1));
    p.setBrush(KeloColor::white);
    // A pen of width 1 is centred on the outline. Moving the edges in by half a pixel puts the
    // line on whole pixels and inside the widget: a width of 220 is drawn from 0.5 to 219.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

// ---- the filter menu's box

StoreGoodsMenuBox::StoreGoodsMenuBox(int width, QWidget* parent) : KeloTapArea(parent) { setFixedSize(width, 38); }

// The text is painted by hand and no label holds it, so the accessible name has to be set
// separately for screen readers and tests to find it.
void StoreGoodsMenuBox::setText(const QString& text) {
    text_ = text;
    setAccessibleName(text);
    update();
}

void StoreGoodsMenuBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(KeloColor::fieldBorder, 1));
    p.setBrush(KeloColor::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setFont(KeloTheme::font(14));
    p.setPen(KeloColor::text);
    // The right inset of 22 keeps the text's area clear of the arrow, which is drawn in size 10
    // and ends 10 before the edge.
    p.drawText(rect().adjusted(10, 0, -22, 0), Qt::AlignLeft | Qt::AlignVCenter, text_);
    p.setFont(keloIconFont(10));
    p.setPen(KeloColor::secondaryText);
    p.drawText(rect().adjusted(0, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter, KeloIcon::arrowDown.text());
}

// ---- columns, bars and cells

void StoreGoodsSideColumn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), KeloColor::white);
    // The dividing line is painted inside the column, on its last pixel column; for a width of 240
    // that is x = 239.
    p.fillRect(QRect(width() - 1, 0, 1, height()), KeloColor::fieldBorder);
}

// Adds a scrolling list to the column and returns the layout for its entries. The column must
// already have a QVBoxLayout, since the cast below is not checked.
QVBoxLayout* storeGoodsSideList(QWidget* column, int sideInset) {
    auto* scroll = new QScrollArea(column);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list follows the width of the viewport, so entries are not cut off sideways and only
    // vertical scrolling remains.
    scroll->setWidgetResizable(true);
    auto* list = new QWidget;
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(sideInset, 0, sideInset, 0);
    layout->setSpacing(4);
    // The stretch takes the spare height and keeps a short list at the top; entries belong before
    // it.
    layout->addStretch(1);
    scroll->setWidget(list);
    keloTouchScroll(scroll);
    static_cast<QVBoxLayout*>(column->layout())->addWidget(scroll, 1);
    return layout;
}

QWidget* storeGoodsLinkCell(QWidget* from, const Json::Object& query, const QString& kind) {
    auto* link = new KeloTapArea;
    link->setObjectName(u"linkedGoods"_s);
    link->setFixedSize(44, 44);
    auto* l = new QHBoxLayout(link);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(keloLabel(t().goods.shared.actions.view, 14, 400, KeloColor::accent, link));
    QPointer<QWidget> self(from);
    // The hook is looked up when the tap ends, so one that is set after the cell was built still
    // works. The query and the kind are copied, and the guarded pointer covers a page that has
    // closed by then.
    QObject::connect(link, &KeloTapArea::tapped, link, [self, query, kind] {
        if (self && storeGoodsLinkedGoods().open) storeGoodsLinkedGoods().open(self, query, kind);
    });
    return storeGoodsCell(link);
}

namespace {
// Positions count from 1, as users see them: a count of 3 gives 1, 2 and 3, and a count of 0 gives
// no options.
QList<KeloFormSelectOption> storeGoodsPositions(qsizetype count) {
    QList<KeloFormSelectOption> options;
    options.reserve(count);
    for (qsizetype p = 1; p <= count; ++p) options.append({QString::number(p), QVariant(p)});
    return options;
}
}  // namespace

// Builds the select for the row at index, counted from 0, and shows its position from 1: index 4
// shows 5. The chosen position and the row's index are passed to choose.
QWidget* storeGoodsPositionSelect(qsizetype index, qsizetype count, int width,
                                  std::function<void(qint64, qsizetype)> choose) {
    auto* select = new KeloFormSelect({.options = storeGoodsPositions(count), .value = QVariant(index + 1),
                                       .size = {width, 38}, .resetOnValueChange = true});
    select->setObjectName(u"sortPosition"_s);
    // The index is kept as a property and not captured by the handler, because the update function
    // gives a kept select a new row.
    select->setProperty("rowIndex", index);
    select->setProperty("positionCount", qint64(count));
    // After the menu's own tap: the move updates the table that holds the select.
    QObject::connect(select, &KeloFormSelect::changed, select, [select, choose](const QVariant& v, const QVariant&) {
        const qsizetype at = select->property("rowIndex").toLongLong();
        // The application is the context, so the queued call runs even if the select is deleted
        // first. For that reason choose has to check for itself that its owner still exists.
        QMetaObject::invokeMethod(qApp, [choose, p = v.toLongLong(), at] { choose(p, at); }, Qt::QueuedConnection);
    });
    return storeGoodsCell(select);
}

// Gives a kept select its new place. It returns false when the cell is missing or holds no such
// select, and then the caller needs a new cell.
bool storeGoodsUpdatePositionSelect(QWidget* cell, qsizetype index, qsizetype count) {
    auto* select = cell ? cell->findChild<KeloFormSelect*>(u"sortPosition"_s) : nullptr;
    if (!select) return false;
    select->setProperty("rowIndex", index);
    // New options only for a new length: they would reopen an open menu.
    if (select->property("positionCount").toLongLong() != count) {
        select->setOptions(storeGoodsPositions(count));
        select->setProperty("positionCount", qint64(count));
    }
    // This comes after the options, so that a position that exists only in the longer list can be
    // selected.
    select->setValue(QVariant(qint64(index + 1)));
    return true;
}

StoreGoodsFooter::StoreGoodsFooter(QWidget* parent, bool showEmpty) : QWidget(parent), showEmpty_(showEmpty) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    row->addStretch(1);
    // The stretch at index 0 pushes the buttons to the right, and the keyed buttons come after it.
    keyed_ = new KeloKeyedChildren(row, this, 1);
    setFixedHeight(64);
    setVisible(showEmpty_);
}

// Brings the row in line with the given buttons. Names must differ within one list, since actions
// are stored by name and a repeated name would overwrite the earlier action.
void StoreGoodsFooter::setButtons(const QList<StoreGoodsFooterButton>& buttons) {
    // A button's look is part of its key: another look is another button.
    QStringList keys;
    // Actions are replaced on each call even when the buttons are kept, so a kept button runs the
    // newest action, and one whose name is gone finds an empty function.
    taps_.clear();
    for (const StoreGoodsFooterButton& b : buttons) {
        // The text is left out of the key on purpose: a change of language then renames the button
        // in place and a press on it is not lost.
        keys << QStringList{b.name, QString::number(b.primary), QString::number(b.accentOutline),
                            QString::number(b.size.width()), QString::number(b.size.height())}
                    .join(u'|');
        taps_.insert(b.name, b.onTap);
    }
    keyed_->update(
        keys,
        [this, &buttons](int i) -> QWidget* {
            // The list is borrowed for the duration of the update, whereas the tap handler lives
            // as long as the button and so copies the name.
            const StoreGoodsFooterButton& b = buttons[i];
            KeloButton* made = storeGoodsButton(b.text, b.primary, b.size, [this, name = b.name] {
                // The action of the latest state, read when the tap ends.
                if (const auto tap = taps_.value(name)) tap();
            }, b.accentOutline, this);
            made->setObjectName(b.name);
            return made;
        },
        [&buttons](QWidget* w, int i) { storeGoodsSetButtonText(static_cast<KeloButton*>(w), buttons[i].text, buttons[i].size); });
    // A footer without buttons disappears along with its height of 64, unless it was made to stay
    // visible when empty.
    setVisible(showEmpty_ || !buttons.isEmpty());
}

KeloButton* StoreGoodsFooter::button(const QString& name) const {
    for (KeloButton* b : buttons())
        if (b->objectName() == name) return b;
    return nullptr;
}

// Reads the buttons back from the keyed row on each call, so there is no second list to keep up to
// date.
QList<KeloButton*> StoreGoodsFooter::buttons() const {
    QList<KeloButton*> out;
    for (QWidget* w : keyed_->children())
        if (auto* b = qobject_cast<KeloButton*>(w)) out << b;
    return out;
}

void StoreGoodsFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), 1), KeloColor::fieldBorder);
}

KeloButton* storeGoodsButton(const QString& text, bool primary, QSize size, std::function<void()> onTap,
                             bool accentOutline, QWidget* parent) {
    // The font follows the height: from 44 up it is 16, below that 14, so a button of 60 by 38
    // gets 14.
    auto* b = new KeloButton({.type = primary ? KeloButtonType::primary : KeloButtonType::outline,
                              .text = text, .size = size, .fontSize = size.height() >= 44 ? 16 : 14,
                              .isOutlineLight = accentOutline},
                             parent);
    storeGoodsSetButtonText(b, text, size);
    QObject::connect(b, &KeloTapArea::tapped, b, [onTap = std::move(onTap)] {
        if (onTap) onTap();
    });
    return b;
}

// Sets the text and fits the width to it. Only the width of size is used here.
void storeGoodsSetButtonText(KeloButton* button, const QString& text, QSize size) {
    if (button->text() != text) button->setText(text);
    // A text longer than the design's width (English) widens the button.
    const int needed = QFontMetrics(button->labelFont()).horizontalAdvance(text) + 24;
    const int width = std::max(size.width(), needed);
    // The minimum width is compared too, because a button can happen to have the right width
    // without being fixed to it. Setting it only on a difference avoids a needless layout.
    if (button->width() != width || button->minimumWidth() != width) button->setFixedWidth(width);
}

void storeGoodsDropTable(QPointer<QWidget>& area, KeloTable*& table) {
    if (area) {
        area->hide();
        // Deletion waits for the event loop because the call may come from a signal of a widget
        // inside the area. Hiding it first takes it off the screen straight away.
        area->deleteLater();
    }
    area = nullptr;
    table = nullptr;
}

// Wraps the content in a row of its own so that it keeps its size in a wider column. The stretch
// goes before right-aligned content and after other content. The wrapper becomes the parent of the
// content, and the caller has to place the wrapper.
QWidget* storeGoodsCell(QWidget* content, Qt::Alignment align) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (align & Qt::AlignRight) row->addStretch(1);
    content->setParent(w);
    row->addWidget(content);
    if (!(align & Qt::AlignRight)) row->addStretch(1);
    return w;
}

QWidget* storeGoodsTextCell(const QString& text, const QColor& color, Qt::Alignment align, int maxLines) {
    auto* label = keloLabel(text, 14, 400, color, nullptr);
    label->setTextFormat(Qt::PlainText);
    // The rows' style sheet would win over the palette.
    label->setStyleSheet(u"color: %1;"_s.arg(color.name()));
    if (maxLines > 1) {
        label->setWordWrap(true);
        // Each line counts as 20 high, so 3 lines allow at most 60.
        label->setMaximumHeight(20 * maxLines);
    }
    label->setAlignment(align | Qt::AlignVCenter);
    return storeGoodsCell(label, align);
}

bool storeGoodsUpdateTextCell(QWidget* cell, const QString& text, const QColor& color) {
    // Takes the first label found in the cell, so this suits cells made by storeGoodsTextCell,
    // which hold exactly one.
    auto* label = cell ? cell->findChild<QLabel*>() : nullptr;
    if (!label) return false;
    if (label->text() != text) label->setText(text);
    // The sheet must be written exactly as in storeGoodsTextCell; otherwise the comparison would
    // fail and restyle an unchanged label.
    const QString sheet = u"color: %1;"_s.arg(color.name());
    if (label->styleSheet() != sheet) label->setStyleSheet(sheet);
    return true;
}

QWidget* storeGoodsActions(const QList<std::pair<QString, std::function<void()>>>& actions) {
    // An empty list gives a dash, aligned right like the buttons that would stand there.
    if (actions.isEmpty()) return storeGoodsTextCell(u"-"_s, KeloColor::text, Qt::AlignRight);
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    for (const auto& [text, onTap] : actions) row->addWidget(storeGoodsButton(text, false, {60, 38}, onTap, false, w));
    return w;
}

// Builds the three arrows of a row and calls move with the target position, counted from 1. For
// index 2 of 5 the targets are 1 for the top, 2 for up and 4 for down. The index is counted from
// 0, so it equals the position just above the row.
QWidget* storeGoodsMoveIcons(qsizetype index, qsizetype count, std::function<void(qint64)> move) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addStretch(1);
    const struct {
        KeloGlyph glyph;
        bool can;
        qint64 position;
        const char* name;
    } icons[] = {{KeloIcon::upStick, index > 0, 1, "sortTop"},
                 {KeloIcon::arrowUp2, index > 0, qint64(index), "sortUp"},
                 {KeloIcon::arrowDown2, index + 1 < count, qint64(index) + 2, "sortDown"}};
    for (const auto& icon : icons) {
        auto* b = new KeloGlyphButton(icon.glyph, 24, icon.can ? KeloColor::accent : kMoveDisabled, w);
        b->setFixedSize(24, 44);
        b->setObjectName(QString::fromLatin1(icon.name));
        // An arrow that cannot move the row is only drawn in grey and has no handler: in the first
        // row that is top and up, in the last row down.
        if (icon.can) QObject::connect(b, &KeloTapArea::tapped, b, [move, p = icon.position] { move(p); });
        row->addWidget(b);
    }
    return w;
}

}  // namespace kelo

#include "moc_store_goods_kit.cpp"
