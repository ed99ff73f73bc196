/*
 * Draws a select-looking field and opens a popup list of options at it. A tap on the field makes
 * KeloFormSelect build a KeloSelectMenu, fill it from spec_.options, place it and show it; a tap
 * on an entry runs choose(), which closes the menu, stores the option in selected_ and emits
 * changed. The field has its own copy of text, size and active state, so the select pushes changes
 * into it with refresh() or setSpec(). The popup deletes itself after closing and reports being
 * hidden through onHidden, which also covers a tap outside. showKeloMenu() uses the same popup
 * without a select.
 */
#include "widgets/common/kelo_form_select.h"

#include "i18n/translations.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QGraphicsDropShadowEffect>
#include <QHideEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace kelo {

// --- KeloFormSelectLayout ---------------------------------------------------

KeloFormSelectLayout::KeloFormSelectLayout(const KeloFormSelectLayoutSpec& spec, QWidget* parent)
    : KeloTapArea(parent), spec_(spec) {
    // A default QSize is invalid, so a spec without a size leaves the sizing to the parent or its
    // layout.
    if (spec_.size.isValid()) setFixedSize(spec_.size);
    setCursor(spec_.disabled ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // The value is one line at the field's size, ending with "…" where it is longer.
    setProperty("keloElides", true);
    // shownText() reads the translated default placeholder while painting, so a repaint is enough
    // after a language switch.
    onLocaleChanged(this, [this](const Translations&) { update(); });
}

void KeloFormSelectLayout::setSpec(const KeloFormSelectLayoutSpec& spec) {
    // Replaces text and active as well: a caller that wants to keep them copies them into the new
    // spec first, as KeloFormSelect::setDisabled() does.
    spec_ = spec;
    if (spec_.size.isValid()) setFixedSize(spec_.size);
    update();
}

void KeloFormSelectLayout::setText(const QString& text) {
    spec_.text = text;
    update();
}

void KeloFormSelectLayout::setActive(bool active) {
    spec_.active = active;
    update();
}

QString KeloFormSelectLayout::shownText() const {
    if (!spec_.text.isEmpty()) return spec_.text;
    return spec_.placeholder.isEmpty() ? t().common.select : spec_.placeholder;
}

QColor KeloFormSelectLayout::borderColor() const {
    // A decoration outranks both bordered and active, so a decorated field shows no accent border
    // while its menu is open.
    if (spec_.decoration) return spec_.decoration->border;
    if (!spec_.bordered) return Qt::transparent;
    return spec_.active ? KeloColor::accent : KeloColor::fieldBorder;
}

QColor KeloFormSelectLayout::fillColor() const {
    if (spec_.decoration) return spec_.decoration->fill;
    if (!spec_.bordered) return Qt::transparent;
    return spec_.disabled ? KeloColor::disabledFill : KeloColor::white;
}

void KeloFormSelectLayout::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal radius = spec_.decoration ? spec_.decoration->radius : spec_.radius;
    p.setPen(borderColor().alpha() ? QPen(borderColor(), 1) : Qt::NoPen);
    p.setBrush(fillColor());
    // The half-pixel inset puts the 1 px pen on whole pixels; on the plain rect half of the line
    // would fall outside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

    const QRect inner = rect().marginsRemoved(spec_.padding);
    const int icon = spec_.iconSize;
    // QRect::right() is the last pixel inside, hence the + 1. A 98x38 field with padding 12 has
    // inner x from 12 to 85, so a 10 px icon starts at 85 + 1 - 10 = 76 and spans y 14 to 24.
    const QRectF iconBox(inner.right() + 1 - icon, inner.center().y() + 1 - icon / 2.0, icon, icon);
    paintKeloGlyph(p, iconBox, spec_.icon.value_or(KeloIcon::arrowDown), spec_.iconColor);

    // Keeps the text 4 px clear of the icon; in the 98 px field above 60 px remain, and the text
    // is elided to that width.
    const QRect textRect = inner.adjusted(0, 0, -(icon + 4), 0);
    const QFont font = KeloTheme::font(spec_.fontSize);
    p.setFont(font);
    p.setPen(showsPlaceholder() ? KeloColor::placeholder : KeloColor::text);
    p.drawText(textRect, int(spec_.textAlign | Qt::AlignVCenter), keloElide(font, shownText(), textRect.width()));
}

// --- the menu ---------------------------------------------------------------

namespace {

constexpr int kMenuShadow = 8;  // room for the shadow around the menu

// One entry: text 14 on at most two lines, ending with "…" when longer.
class MenuEntry : public KeloTapArea {
public:
    // The fixed height is what KeloSelectMenu::finish() multiplies by the number of entries, so
    // the two must stay in step.
    MenuEntry(const QString& text, const QColor& color, int width, QWidget* parent)
        : KeloTapArea(parent), text_(text), color_(color) {
        setFixedSize(width, KeloFormSelect::entryHeight);
        setCursor(Qt::PointingHandCursor);
    }
    const QString& text() const { return text_; }
    const QColor& color() const { return color_; }
    void setLook(const QString& text, const QColor& color) {
        if (text == text_ && color == color_) return;
        text_ = text;
        color_ = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (isPressed()) p.fillRect(rect(), KeloColor::pageGrey);
        const QFont font = KeloTheme::font(14);
        p.setFont(font);
        p.setPen(color_);
        const QRect box = rect().adjusted(12, 0, -12, 0);
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, keloWrapLines(font, text_, box.width(), 2).join(u'\n'));
    }

private:
    QString text_;
    QColor color_;
};

// Under its field, or above it when the window's bottom would cut it off
// (a field low on the screen); where neither fits, moved to stay on screen.
void placeMenu(QWidget* menu, const QWidget* anchor) {
    // The size must be final first, since the checks below compare the menu's width and height
    // with the window.
    menu->adjustSize();
    // The widget is kMenuShadow larger than its white panel on each side. Taking that off lines
    // the panel up with the anchor's left edge and leaves a 4 px gap below it.
    const QPoint below = anchor->mapToGlobal(QPoint(-kMenuShadow, anchor->height() + 4 - kMenuShadow));
    const QWidget* window = anchor->window();
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    QPoint at = below;
    // A menu wider than its anchor near the right edge (the sign-in page's
    // language button) would run out of the window: it ends where the
    // anchor ends instead, and never starts left of the window.
    if (at.x() + menu->width() - kMenuShadow > area.right() + 1) {
        // Example: window 800 wide from x 0, anchor from 740 to 790, panel 120 and so menu 136
        // wide. At 732 the panel would end at 860, so x becomes 790 + 8 - 136 = 662 and the panel
        // ends at 790 with the anchor.
        const int rightAligned = anchor->mapToGlobal(QPoint(anchor->width(), 0)).x() + kMenuShadow - menu->width();
        at.setX(std::max(area.left() - kMenuShadow, std::min(rightAligned, area.right() + 1 + kMenuShadow - menu->width())));
    }
    if (below.y() + menu->height() - kMenuShadow > area.bottom() + 1) {
        // Example: window 600 high, anchor at y 500 and 38 high, menu 324 high. Below, the panel
        // would end at 850; above, y is 500 - 4 - 324 + 8 = 180 and the panel ends at 496, 4 px
        // over the anchor. If the panel's top would leave the window, the menu is pushed up from
        // the window's bottom instead, and for a panel taller than the window the top edge wins.
        const QPoint above = anchor->mapToGlobal(QPoint(-kMenuShadow, -4 - menu->height() + kMenuShadow));
        at = QPoint(at.x(), above.y() + kMenuShadow >= area.top()
                                ? above.y()
                                : std::max(area.top() - kMenuShadow, area.bottom() + 1 + kMenuShadow - menu->height()));
    }
    menu->move(at);
}

}  // namespace

// The popup behind KeloFormSelect and showKeloMenu(). Callers add() the entries, then call
// finish() to fix the sizes, then placeMenu(), then show(). The anchor is its parent, which gives
// it both an owner and the window to copy its backdrop from.
class KeloSelectMenu : public QWidget {
public:
    KeloSelectMenu(QWidget* anchor, int width) : QWidget(anchor, Qt::Popup | Qt::FramelessWindowHint) {
        // Opaque: the margin around the panel paints the window beneath it.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // close() hides the menu at once but deletes it later from the event loop, so an entry's
        // tapped handler may close the menu it belongs to.
        setAttribute(Qt::WA_DeleteOnClose);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(kMenuShadow, kMenuShadow, kMenuShadow, kMenuShadow);
        panel_ = new QWidget(this);
        panel_->setObjectName(QStringLiteral("kelo_select_menu"));
        panel_->setStyleSheet(QStringLiteral("#kelo_select_menu { background: white; border-radius: 4px; }"));
        auto* shadow = new QGraphicsDropShadowEffect(panel_);
        shadow->setBlurRadius(12);
        shadow->setOffset(0, 2);
        shadow->setColor(QColor::fromRgba(0x26000000));  // black at 15 %
        panel_->setGraphicsEffect(shadow);
        outer->addWidget(panel_);
        auto* pl = new QVBoxLayout(panel_);
        pl->setContentsMargins(0, 4, 0, 4);
        scroll_ = new QScrollArea(panel_);
        scroll_->setFrameShape(QFrame::NoFrame);
        // The column keeps its own size instead of following the viewport, so finish() has to
        // resize it whenever entries come or go.
        scroll_->setWidgetResizable(false);
        keloTouchScroll(scroll_);
        column_ = new QWidget;
        column_->setAutoFillBackground(false);
        auto* cl = new QVBoxLayout(column_);
        cl->setContentsMargins(0, 0, 0, 0);
        cl->setSpacing(0);
        scroll_->setWidget(column_);
        scroll_->viewport()->setAutoFillBackground(false);
        pl->addWidget(scroll_);
        width_ = width;
    }

    MenuEntry* add(const QString& text, const QColor& color) {
        auto* e = new MenuEntry(text, color, width_, column_);
        column_->layout()->addWidget(e);
        entries_.append(e);
        return e;
    }

    // Down to `count` entries, the last ones dropped (the kept ones stay the
    // same widgets, so a press on one survives).
    void keepFirst(qsizetype count) {
        while (entries_.size() > count) delete entries_.takeLast();
    }

    // Call it after each change of the entries. Five entries give 5 * 44 = 220 px; seven would
    // give 308, so the list stops at 300 and scrolls. An empty list still gets a height of 1.
    void finish() {
        column_->adjustSize();
        const int h = std::min(int(entries_.size()) * KeloFormSelect::entryHeight, KeloFormSelect::menuMaxHeight);
        scroll_->setFixedSize(width_, std::max(h, 1));
        adjustSize();
    }

    const QList<MenuEntry*>& entries() const { return entries_; }
    std::function<void()> onHidden;

protected:
    // The margin around the panel, where its shadow falls, shows the window
    // under the menu as drawn when it opened or moved: a translucent window
    // turns black where no compositor blends it with what lies below.
    void showEvent(QShowEvent* event) override {
        takeBackdrop();
        QWidget::showEvent(event);
    }
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        // Before it is shown the menu takes no picture on a move, because showEvent() takes one at
        // the final position.
        if (isVisible()) takeBackdrop();
    }
    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        // Runs for every way of hiding: a pick, closeMenu() or a tap outside.
        if (onHidden) onHidden();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // An opaque widget must paint all its pixels itself; white remains where the menu reaches
        // beyond the window and no backdrop exists.
        p.fillRect(rect(), KeloColor::white);
        if (!backdrop_.isNull()) p.drawPixmap(backdropAt_, backdrop_);
    }

private:
    void takeBackdrop() {
        // Dropped first, so that no old picture remains when nothing of the window lies under the
        // menu.
        backdrop_ = QPixmap();
        if (QWidget* under = parentWidget() ? parentWidget()->window() : nullptr) {
            const QRect mine(under->mapFromGlobal(pos()), size());
            const QRect shown = mine & under->rect();
            if (!shown.isEmpty()) backdrop_ = under->grab(shown);
            // Only the part inside the window can be grabbed, so the picture is drawn shifted: a
            // menu starting 8 px left of the window gets its backdrop at x 8.
            backdropAt_ = shown.topLeft() - mine.topLeft();
        }
        update();
    }

    QPixmap backdrop_;
    QPoint backdropAt_;
    QWidget* panel_;
    QScrollArea* scroll_;
    QWidget* column_;
    QList<MenuEntry*> entries_;
    int width_ = 0;
};

// --- KeloFormSelect ---------------------------------------------------------

KeloFormSelect::KeloFormSelect(const KeloFormSelectSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
    if (spec_.size.isValid()) setFixedSize(spec_.size);
    field_ = new KeloFormSelectLayout(fieldSpec(), this);
    field_->move(0, 0);
    connect(field_, &KeloTapArea::tapped, this, [this] {
        if (!spec_.disabled) openMenu();
    });
    // Needs field_, as it ends in refresh(), which writes to the field.
    matchValue();
}

// Leaves text and active at their defaults; they are state of the field, not of the select's spec.
KeloFormSelectLayoutSpec KeloFormSelect::fieldSpec() const {
    KeloFormSelectLayoutSpec ls;
    ls.size = spec_.size;
    ls.placeholder = spec_.placeholder;
    ls.disabled = spec_.disabled;
    ls.icon = spec_.suffixIcon;
    ls.bordered = spec_.bordered;
    ls.textAlign = spec_.textAlign;
    if (!spec_.disabled) {
        // A disabled select keeps the plain look.
        if (spec_.fontSize) ls.fontSize = *spec_.fontSize;
        if (spec_.padding) ls.padding = *spec_.padding;
        ls.decoration = spec_.decoration;
    }
    return ls;
}

void KeloFormSelect::setDisabled(bool disabled) {
    if (disabled == spec_.disabled) return;
    spec_.disabled = disabled;
    // Closing runs onHidden, which clears the field's active flag, so the state copied from the
    // field below is already that of a closed select.
    if (disabled && menu_) closeMenu();
    KeloFormSelectLayoutSpec ls = fieldSpec();
    const KeloFormSelectLayoutSpec& was = field_->spec();
    ls.text = was.text;
    ls.active = was.active;
    field_->setSpec(ls);
    field_->setCursor(disabled ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void KeloFormSelect::setPlaceholder(const QString& placeholder) {
    if (placeholder == spec_.placeholder) return;
    // Stored in the select's spec too, because setDisabled() rebuilds the field's spec from it.
    spec_.placeholder = placeholder;
    KeloFormSelectLayoutSpec ls = field_->spec();
    ls.placeholder = placeholder;
    field_->setSpec(ls);
}

KeloFormSelect::~KeloFormSelect() {
    // As a child the menu would otherwise be deleted by the base destructor, after this class's
    // members are gone. The callback captures this, so it is cleared before the menu goes.
    if (menu_) {
        menu_->onHidden = nullptr;
        delete menu_;
    }
}

void KeloFormSelect::setWidth(int width) {
    if (width == spec_.size.width()) return;
    // Compared before the size changes. With field and menu both 98, setWidth(120) makes both 120,
    // while a menu width of 200 stays. An unset menuWidth never equals the width and stays unset;
    // openMenu() then takes the field's current width.
    if (spec_.menuWidth == spec_.size.width()) spec_.menuWidth = width;
    spec_.size.setWidth(width);
    setFixedSize(spec_.size);
    KeloFormSelectLayoutSpec ls = field_->spec();
    ls.size = spec_.size;
    field_->setSpec(ls);
}

// Without a match selected_ stays as it was, so a caller that wants an empty field must reset it
// beforehand, as setValue() does.
void KeloFormSelect::matchValue() {
    // The last option equal to the value wins.
    for (const KeloFormSelectOption& o : spec_.options)
        if (o.value == spec_.value) selected_ = o;
    refresh();
}

void KeloFormSelect::refresh() {
    field_->setText(selected_.label);
    field_->setActive(open_);
}

// The value is stored even when nothing is re-selected, since setOptions() falls back to it. With
// resetOnValueChange, a differing value that no option has clears the choice and the placeholder
// shows. It does not emit changed.
void KeloFormSelect::setValue(const QVariant& value) {
    const bool differs = value != spec_.value;
    spec_.value = value;
    if (!spec_.resetOnValueChange || !differs) return;
    selected_ = KeloFormSelectOption{QString(), QVariant(0)};
    matchValue();
}

// The user's choice comes first, the parent's value second: with value -1 and 2 picked, new
// options without 2 select -1 if it is among them. A kept choice is copied again so that a new
// label, such as a translated one, reaches the field.
void KeloFormSelect::setOptions(const QList<KeloFormSelectOption>& options) {
    spec_.options = options;
    bool kept = false;
    for (const KeloFormSelectOption& o : std::as_const(spec_.options))
        if (o.value == selected_.value) {
            selected_ = o;
            kept = true;
        }
    if (kept) refresh();
    else matchValue();
    // A menu closed by a pick lives on until its deletion: the options set
    // from the pick's own `changed` leave it closed.
    if (!menu_ || !open_) return;
    // The open menu shows the new entries in place: closing it and opening
    // another lets the window the first one gave back its focus to close the
    // second as it is activated, so the cashier's menu would vanish.
    fillMenu(menu_);
    // The number of entries may have changed the menu's height, and with it whether it fits below
    // the field.
    placeMenu(menu_, this);
}

void KeloFormSelect::fillMenu(KeloSelectMenu* menu) {
    menu->keepFirst(spec_.options.size());
    for (qsizetype i = 0; i < spec_.options.size(); ++i) {
        const KeloFormSelectOption& o = spec_.options.at(i);
        const bool all = spec_.allValue && o.value == QVariant(*spec_.allValue);
        // Disabled outranks selected: a disabled option that is the current choice is still drawn
        // grey.
        const QColor color = o.disabled                   ? KeloColor::placeholder
                             : o.value == selected_.value ? KeloColor::accent
                                                          : KeloColor::text;
        const QString text = all ? t().common.all : o.label;
        if (i < menu->entries().size()) {
            menu->entries().at(i)->setLook(text, color);
            continue;
        }
        MenuEntry* e = menu->add(text, color);
        // The handler keeps the position, not the option, and choose() looks the option up when
        // tapped. That is why entries kept by keepFirst() need no new connection: with 3 entries
        // and 5 options, 0 to 2 only get a new look, 3 and 4 are added and connected.
        const int index = int(i);
        connect(e, &KeloTapArea::tapped, this, [this, index] { choose(index); });
    }
    menu->finish();
}

void KeloFormSelect::openMenu() {
    // menu_ is a QPointer and turns null only when the menu is deleted, so a menu that is closed
    // but still awaiting deletion also stops a new one from opening.
    if (spec_.disabled || menu_) return;
    const int width = spec_.menuWidth.value_or(this->width());
    auto* menu = new KeloSelectMenu(this, width);
    fillMenu(menu);
    menu->onHidden = [this] {
        open_ = false;
        refresh();
    };
    menu_ = menu;
    open_ = true;
    // Must come before show(): the menu's shadow margin covers 4 px of the field, and the backdrop
    // grabbed on showing would otherwise contain the border in its inactive colour.
    refresh();
    placeMenu(menu, this);
    menu->show();
}

void KeloFormSelect::closeMenu() {
    if (menu_) menu_->close();
}

QWidget* KeloFormSelect::menu() const { return menu_; }

// Returns nullptr without an anchor. The returned menu deletes itself after closing, so a caller
// that keeps the pointer should hold it in a QPointer.
QWidget* showKeloMenu(QWidget* anchor, const QList<KeloMenuEntry>& entries, int width) {
    if (!anchor) return nullptr;
    auto* menu = new KeloSelectMenu(anchor, width);
    for (const KeloMenuEntry& entry : entries) {
        MenuEntry* e = menu->add(entry.text, entry.marked ? KeloColor::accent : KeloColor::text);
        QPointer<KeloSelectMenu> guard(menu);
        // The action is copied into the handler, so the caller's list need not outlive this call.
        // An empty action just closes the menu.
        QObject::connect(e, &KeloTapArea::tapped, menu, [guard, action = entry.onChoose] {
            if (guard) guard->close();
            if (action) action();
        });
    }
    menu->finish();
    placeMenu(menu, anchor);
    menu->show();
    return menu;
}

QStringList keloMenuTexts(const QWidget* menu) {
    QStringList out;
    // Gives an empty list for nullptr or a widget that is not this menu. KeloSelectMenu has no
    // Q_OBJECT, so qobject_cast cannot be used here.
    if (auto* m = dynamic_cast<const KeloSelectMenu*>(menu))
        for (const MenuEntry* e : m->entries()) out << e->text();
    return out;
}

QList<QColor> keloMenuColors(const QWidget* menu) {
    QList<QColor> out;
    if (auto* m = dynamic_cast<const KeloSelectMenu*>(menu))
        for (const MenuEntry* e : m->entries()) out << e->color();
    return out;
}

void keloMenuChoose(QWidget* menu, int index) {
    auto* m = dynamic_cast<KeloSelectMenu*>(menu);
    if (!m || index < 0 || index >= m->entries().size()) return;
    // Goes through the entry's own connection, so it ends in choose() for a select's menu and in
    // onChoose for one from showKeloMenu().
    emit m->entries().at(index)->tapped();
}

QStringList KeloFormSelect::menuTexts() const {
    QStringList out;
    if (menu_)
        for (const MenuEntry* e : menu_->entries()) out << e->text();
    return out;
}

QList<QColor> KeloFormSelect::menuColors() const {
    QList<QColor> out;
    if (menu_)
        for (const MenuEntry* e : menu_->entries()) out << e->color();
    return out;
}

void KeloFormSelect::choose(int index) {
    if (index < 0 || index >= spec_.options.size()) return;
    // A copy, because a handler of changed may call setOptions() and replace the list while the
    // signal's arguments are still in use.
    const KeloFormSelectOption option = spec_.options[index];
    closeMenu();
    open_ = false;
    // A disabled option closes the menu but leaves the choice alone and emits nothing.
    if (option.disabled) {
        refresh();
        return;
    }
    selected_ = option;
    refresh();
    // Emitted last, so handlers already see the new selected() and a closed select. Picking the
    // current option again emits too. spec_.value is left alone, as it belongs to the parent.
    emit changed(option.value, option.extra);
}

}  // namespace kelo

#include "moc_kelo_form_select.cpp"
