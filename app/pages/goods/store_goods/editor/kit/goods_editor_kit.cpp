/*
 * Holds the shared pieces of the goods editor: small painted widgets, a dialog footer, helpers for
 * selects and layouts, and the three-panel selector dialog with its row types. A
 * GoodsSelectorPanel shows one body at a time, either an empty text, keyed rows, or checkbox
 * values in a GoodsSelectorLazyList that builds widgets just around the visible part. Rows are
 * reused by key when new data arrives, so widgets read their callbacks at the time of the tap
 * instead of keeping those they were made with. GoodsSelectorDialog sets its scope and permission,
 * calls refresh, and calls load one event loop turn later, once the store id is known.
 */
#include "pages/goods/store_goods/editor/kit/goods_editor_kit.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "utils/json/model.h"
#include "pages/goods/store_goods/editor/state/store_goods_editor_notifier.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"
#include "widgets/common/kelo_dialog.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHash>
#include <QLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

const QColor kEditorKitBorder{0xE5, 0xE6, 0xEB};
const QColor kEditorKitGrey{0x86, 0x90, 0x9C};

// A five-pointed star filling `box`.
QPainterPath editorKitStar(const QRectF& box) {
    QPainterPath path;
    const QPointF c = box.center();
    // Both radii come from the width, so the box should be square.
    const qreal outer = box.width() / 2;
    const qreal inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 == 0 ? outer : inner;
        // Starts straight up and goes round in steps of 36 degrees, with outer and inner points by
        // turns. For the box (2, 2, 16, 16) the centre is (10, 10) and the radii are 8 and 3.6:
        // the first point is (10, 2), the second about (12.1, 7.1).
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const QPointF p(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0) path.moveTo(p);
        else path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

// The recommend star of a value chip: filled amber when recommended.
class EditorKitStar : public KeloTapArea {
public:
    EditorKitStar(bool filled, QWidget* parent) : KeloTapArea(parent), filled_(filled) { setFixedSize(20, 20); }
    void setFilled(bool filled) {
        if (filled_ == filled) return;
        filled_ = filled;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The margin of 2 leaves room for the outline, which reaches 0.6 beyond the path on each
        // side.
        const QPainterPath star = editorKitStar(QRectF(2, 2, 16, 16));
        const QColor amber(0xFF, 0xB4, 0x00);
        p.setPen(QPen(filled_ ? amber : kEditorKitGrey, 1.2));
        p.setBrush(filled_ ? amber : Qt::transparent);
        p.drawPath(star);
    }

private:
    bool filled_;
};

}  // namespace

void goodsEditorShowChoice(KeloFormSelect* select, const QVariant& value) {
    if (!select) return;
    // Nothing chosen reads as no value (the select's empty choice carries a 0).
    const KeloFormSelectOption& shown = select->selected();
    // An option without a label is compared as an invalid QVariant. Asking for a real 0 while
    // nothing is chosen therefore goes on to set it, while asking for no value returns here.
    if ((shown.label.isEmpty() ? QVariant() : shown.value) == value) return;
    // The value the select was given last may be this one (a pick since
    // moved it): set another first, so it matches again.
    select->setValue(QVariant());
    select->setValue(value);
}

void goodsEditorSelectPlaceholder(KeloFormSelect* select, const QString& placeholder) {
    // Writing the spec back is skipped when the text is already there. The other fields of the
    // spec are kept by changing a copy.
    if (!select || select->layoutField()->spec().placeholder == placeholder) return;
    KeloFormSelectLayoutSpec spec = select->layoutField()->spec();
    spec.placeholder = placeholder;
    select->layoutField()->setSpec(spec);
}

// Goes from the section outwards, because an outer layout takes its size hints from the inner ones
// and has to be computed after them.
void goodsEditorRelayout(QWidget* section) {
    for (QWidget* w = section; w; w = w->parentWidget()) {
        if (QLayout* layout = w->layout()) {
            layout->invalidate();
            layout->activate();
        }
        // The scroll area's widget: it grows as its viewport hands it on.
        QWidget* viewport = w->parentWidget();
        // In a QScrollArea the content's parent is the viewport and the viewport's parent is the
        // area. The walk stops at that content, after its own layout has been activated.
        if (viewport && qobject_cast<QAbstractScrollArea*>(viewport->parentWidget())) break;
    }
}

// The cancel button closes the dialog by itself, but confirm just runs onConfirm: the callback has
// to close the dialog, as GoodsCateSelector::confirm does. An empty callback makes confirm do
// nothing.
QWidget* getFooter(std::function<void()> onConfirm, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setFixedHeight(58);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addStretch(1);
    auto* cancel = new KeloButton({.text = t().common.cancel, .size = {96, 38}, .fontSize = 14}, w);
    cancel->setObjectName(u"goodsDialogCancel"_s);
    QObject::connect(cancel, &KeloTapArea::tapped, w, [w] { KeloNavigator::pop(w); });
    auto* confirm = new KeloButton(
        {.type = KeloButtonType::primary, .text = t().common.confirm, .size = {96, 38}, .fontSize = 14}, w);
    confirm->setObjectName(u"goodsDialogConfirm"_s);
    QObject::connect(confirm, &KeloTapArea::tapped, w, [onConfirm] {
        if (onConfirm) onConfirm();
    });
    row->addWidget(cancel);
    row->addWidget(confirm);
    return w;
}

namespace store_goods {

GoodsTag::GoodsTag(const QString& text, const QString& kind, QWidget* parent)
    : QWidget(parent), text_(text), kind_(kind) {
    setObjectName(u"GoodsTag"_s);
    // The widget is larger than the chip: paintEvent leaves 2 free above it and 4 to its right.
    // The size does not depend on the text, so setText needs a repaint and no new layout.
    setFixedSize(chipWidth + 4, chipHeight + 2);
}

void GoodsTag::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    update();
}

// Has to know the same kinds as fillColor, since border and caption use this colour on that fill.
// In both, a kind not listed gets the orange pair.
QColor GoodsTag::textColor(const QString& kind) {
    if (kind == u"store") return QColor(0x00, 0xA8, 0x70);
    if (kind == u"timePrice") return QColor(0x00, 0x75, 0xFF);
    if (kind == u"spec") return QColor(0x53, 0x69, 0xF8);
    return QColor(0xED, 0x7B, 0x2F);
}

QColor GoodsTag::fillColor(const QString& kind) {
    if (kind == u"store") return QColor(0xE8, 0xF8, 0xF2);
    if (kind == u"timePrice") return QColor(0xE8, 0xF7, 0xFF);
    if (kind == u"spec") return QColor(0xEE, 0xF0, 0xFE);
    return QColor(0xFE, 0xF3, 0xE6);
}

void GoodsTag::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-wide border on whole pixels, which keeps it sharp and
    // inside the chip.
    const QRectF chip(0.5, 2.5, chipWidth - 1, chipHeight - 1);
    p.setPen(QPen(textColor(kind_), 1));
    p.setBrush(fillColor(kind_));
    p.drawRoundedRect(chip, 3, 3);
    // The caption keeps 3 of room inside the border on either side: a
    // longer one ("Variants") is drawn a little smaller, down to 8.
    constexpr int kCaptionRoom = chipWidth - 2 * 4;
    p.setFont(keloFitFont(KeloTheme::font(10), text_, kCaptionRoom, 8));
    p.drawText(QRectF(0, 2, chipWidth, chipHeight), Qt::AlignCenter,
               QFontMetrics(p.font()).elidedText(text_, Qt::ElideRight, kCaptionRoom));
}

StoreGoodsEditorLayout::StoreGoodsEditorLayout(QWidget* child, QWidget* parent) : QWidget(parent) {
    setObjectName(u"StoreGoodsEditorLayout"_s);
    auto* layout = new QVBoxLayout(this);
    // The 1 on three sides keeps the child off the painted border; the bottom has 1 for the border
    // and 10 of space.
    layout->setContentsMargins(1, 1, 1, 11);
    layout->setSpacing(0);
    if (child) layout->addWidget(child);
}

void StoreGoodsEditorLayout::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kEditorKitBorder, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

StoreGoodsEditorButton::StoreGoodsEditorButton(const QString& label, QWidget* parent)
    : KeloTapArea(parent), label_(label) {
    setObjectName(u"StoreGoodsEditorButton"_s);
    setFixedHeight(44);
    setMinimumWidth(200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StoreGoodsEditorButton::setLabel(const QString& label) {
    label_ = label;
    update();
}

void StoreGoodsEditorButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(KeloColor::accent, 1, Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    const QFont font = KeloTheme::font(16);
    const int textWidth = QFontMetrics(font).horizontalAdvance(label_);
    // Icon, gap and text are centred as one block. In a width of 200 with a text of 58, the total
    // is 80, the icon starts at 60 and the text at 60 + 22 = 82. The 22 used below is this 16 + 6
    // and has to change with it.
    const int total = 16 + 6 + textWidth;
    const int x = (width() - total) / 2;
    paintKeloGlyph(p, QRectF(x, (height() - 16) / 2.0, 16, 16), KeloIcon::add, KeloColor::accent);
    p.setFont(font);
    p.setPen(KeloColor::accent);
    p.drawText(QRect(x + 22, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, label_);
}

StoreGoodsMoveTag::StoreGoodsMoveTag(const QString& label, qint64 recommend, QWidget* parent)
    : QWidget(parent), label_(label), recommend_(recommend) {
    setObjectName(u"StoreGoodsMoveTag"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(6);
    handle_ = new KeloIconView(KeloIcon::move, 16, kEditorKitGrey, this);
    row->addWidget(handle_);
    star_ = new EditorKitStar(recommend != 0, this);
    star_->setObjectName(u"moveTagStar"_s);
    row->addWidget(star_);
    caption_ = keloLabel(label, 14, 400, KeloColor::text, this);
    row->addWidget(caption_);
    delete_ = new KeloGlyphButton(KeloIcon::close, 12, kEditorKitGrey, this);
    delete_->setObjectName(u"moveTagDelete"_s);
    delete_->setFixedSize(24, 24);
    row->addWidget(delete_);
    setFixedHeight(44);
    // The tap just announces the wanted value, 1 from 0 and 0 from anything else. The star and
    // recommend_ stay as they are until the owner calls show with the new state.
    connect(star_, &KeloTapArea::tapped, this, [this] { emit recommendChanged(recommend_ == 0 ? 1 : 0); });
    connect(delete_, &KeloTapArea::tapped, this, &StoreGoodsMoveTag::deleted);
}

void StoreGoodsMoveTag::show(const QString& label, qint64 recommend) {
    label_ = label;
    caption_->setText(label);
    recommend_ = recommend;
    // The cast relies on the constructor having made star_ as an EditorKitStar.
    static_cast<EditorKitStar*>(star_)->setFilled(recommend != 0);
}

void StoreGoodsMoveTag::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(KeloColor::accentLight);
    // The tint is inset by 4 above and below, so a 44-high tag has a 36-high chip and tags stacked
    // without spacing still look apart.
    p.drawRoundedRect(QRectF(rect()).adjusted(0, 4, 0, -4), 4, 4);
}

GoodsSelectorCreateButton::GoodsSelectorCreateButton(const QString& label, QWidget* parent)
    : KeloTapArea(parent), label_(label) {
    setObjectName(u"GoodsSelectorCreateButton"_s);
    setFixedHeight(50);
}

void GoodsSelectorCreateButton::setLabel(const QString& label) {
    if (label_ == label) return;
    label_ = label;
    update();
}

void GoodsSelectorCreateButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = KeloTheme::font(14);
    const int textWidth = QFontMetrics(font).horizontalAdvance(label_);
    // The same centring with an 18 icon and a gap of 4: a width of 240 and a text of 60 put the
    // icon at 79 and the text at 101.
    const int x = (width() - (18 + 4 + textWidth)) / 2;
    paintKeloGlyph(p, QRectF(x, (height() - 18) / 2.0, 18, 18), KeloIcon::add, KeloColor::accent);
    p.setFont(font);
    p.setPen(KeloColor::accent);
    p.drawText(QRect(x + 22, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, label_);
}

namespace {

QWidget* selectorPanelLine(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(u"background:#E5E6EB"_s);
    return line;
}

}  // namespace

GoodsSelectorPanel::GoodsSelectorPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(u"GoodsSelectorPanel"_s);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(1, 1, 1, 1);
    column_->setSpacing(0);
    auto* header = new QWidget(this);
    header->setObjectName(u"goodsSelectorPanelHeader"_s);
    header->setFixedHeight(50);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    title_ = new KeloElidedLabel(QString(), KeloTheme::font(14, 600), KeloColor::text, header);
    row->addWidget(title_, 1);
    trailing_ = keloLabel(QString(), 14, 400, KeloColor::secondaryText, header);
    trailing_->hide();
    row->addWidget(trailing_);
    column_->addWidget(header);
    column_->addWidget(selectorPanelLine(this));
    // The body's place: the empty text, the rows' list or the values' list, one shown at a time.
    empty_ = static_cast<QLabel*>(goodsSelectorEmpty(QString(), this));
    column_->addWidget(empty_, 1);
    footLine_ = selectorPanelLine(this);
    footLine_->hide();
    column_->addWidget(footLine_);
    create_ = new GoodsSelectorCreateButton(QString(), this);
    create_->hide();
    column_->addWidget(create_);
    connect(create_, &KeloTapArea::tapped, this, [this] {
        // The callback is copied before the call because it may lead to setCreate, which would
        // replace the stored function while it runs.
        const auto tap = onCreate_;
        if (tap) tap();
    });
}

void GoodsSelectorPanel::setTitle(const QString& title) { title_->setText(title); }

void GoodsSelectorPanel::setTrailingText(const QString& text) {
    trailing_->setText(text);
    trailing_->setVisible(!text.isEmpty());
}

// isVisibleTo asks whether the label would show along with the panel, so the answer is also right
// while the dialog itself is not on screen yet.
QString GoodsSelectorPanel::trailingText() const { return trailing_->isVisibleTo(this) ? trailing_->text() : QString(); }

// An empty label hides the button together with the line above it. The tap handler reads onCreate_
// when it fires, so calling this again needs no new connection.
void GoodsSelectorPanel::setCreate(const QString& label, std::function<void()> onTap) {
    onCreate_ = std::move(onTap);
    create_->setLabel(label);
    create_->setVisible(!label.isEmpty());
    footLine_->setVisible(!label.isEmpty());
}

GoodsSelectorCreateButton* GoodsSelectorPanel::createButton() const { return create_->isVisibleTo(this) ? create_ : nullptr; }

// The rows' and the values' lists are null until first needed; with neither of them showing, the
// empty text is the body.
QWidget* GoodsSelectorPanel::body() const {
    if (rowsArea_ && rowsArea_->isVisibleTo(this)) return rowsArea_;
    if (values_ && values_->isVisibleTo(this)) return values_;
    return empty_;
}

void GoodsSelectorPanel::showBody(QWidget* body) {
    for (QWidget* w : {static_cast<QWidget*>(empty_), static_cast<QWidget*>(rowsArea_), static_cast<QWidget*>(values_)})
        if (w) w->setVisible(w == body);
}

void GoodsSelectorPanel::showRows(const QList<GoodsSelectorRow>& rows, const QString& empty) {
    empty_->setText(empty);
    // An empty list leaves the earlier rows built but hidden; the next call that has rows updates
    // them by key.
    if (rows.isEmpty()) return showBody(empty_);
    if (!rowsArea_) {
        rowsArea_ = new QScrollArea(this);
        rowsArea_->setFrameShape(QFrame::NoFrame);
        rowsArea_->setWidgetResizable(true);
        rowsArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        rowsArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        keloTouchScroll(rowsArea_);
        auto* list = new QWidget;
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(4, 4, 4, 4);
        column->setSpacing(0);
        column->addStretch(1);
        rowsArea_->setWidget(list);
        // Inserted at the place of the empty text, so the list stands between the header and the
        // foot line and not below the create button.
        column_->insertWidget(column_->indexOf(empty_), rowsArea_, 1);
        rows_ = new KeloKeyedChildren(column, this);
    }
    QStringList keys;
    for (const GoodsSelectorRow& r : rows) keys << r.key;
    // A key says which row it is and not what it shows, so kept rows are refreshed through show.
    // Both functions borrow rows and may run during this call only.
    rows_->update(
        keys, [&rows](int i) { return new GoodsSelectorListItem(rows[i]); },
        [&rows](QWidget* w, int i) { static_cast<GoodsSelectorListItem*>(w)->show(rows[i]); });
    showBody(rowsArea_);
}

// The three callbacks work by index into keys and must accept every index from 0 to keys.size() -
// 1. They stay stored after the call, because scrolling builds more rows later on.
void GoodsSelectorPanel::showValues(std::optional<qint64> group, const QStringList& keys, std::function<QString(int)> label,
                                    std::function<bool(int)> checked, std::function<void(int, bool)> changed,
                                    const QString& empty) {
    empty_->setText(empty);
    // The callbacks are replaced before setRows runs, since both the row factory and the updater
    // read them there.
    valueLabel_ = std::move(label);
    valueChecked_ = std::move(checked);
    valueChanged_ = std::move(changed);
    // Has to be compared before valuesGroup_ takes the new group. Going from group 5 to 5 keeps
    // the scroll place, from 5 to 8 returns to the top; a list made by this call also starts at
    // the top.
    const bool sameGroup = values_ && valuesGroup_ == group;
    valuesGroup_ = group;
    if (keys.isEmpty()) {
        if (values_) values_->setRows({}, {});
        return showBody(empty_);
    }
    if (!values_) {
        // The 44 matches the fixed height of GoodsSelectorCheckboxItem, so the rows lie edge to
        // edge.
        values_ = new GoodsSelectorLazyList(44, [this](int i, QWidget* in) {
            auto* item = new GoodsSelectorCheckboxItem(valueChecked_(i), valueLabel_(i), in);
            // The row's place now: an answer may have moved its value since it was made.
            connect(item, &GoodsSelectorCheckboxItem::changed, this, [this, item](bool on) {
                const int at = values_->indexOf(item);
                const auto report = valueChanged_;
                // A row that has left the list gives -1 and its change is dropped, so no other
                // value is changed in its stead.
                if (report && at >= 0) report(at, on);
            });
            return item;
        }, this);
        column_->insertWidget(column_->indexOf(empty_), values_, 1);
    }
    values_->setRows(keys, [this](QWidget* row, int i) {
        static_cast<GoodsSelectorCheckboxItem*>(row)->show(valueChecked_(i), valueLabel_(i));
    });
    // Another group's values open at their top; the same group's stay where they were scrolled to.
    if (!sameGroup) values_->setOffset(0);
    showBody(values_);
}

void GoodsSelectorPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kEditorKitBorder, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

GoodsSelectorListItem::GoodsSelectorListItem(const GoodsSelectorRow& row, QWidget* parent) : KeloTapArea(parent) {
    setObjectName(u"GoodsSelectorListItem"_s);
    setMinimumHeight(44);
    row_ = new QHBoxLayout(this);
    row_->setSpacing(8);
    // Set before show runs, so show finds the weight unchanged and does not set the font a second
    // time.
    bold_ = row.bold;
    title_ = new KeloElidedLabel(QString(), KeloTheme::font(14, bold_ ? 600 : 400), KeloColor::text, this);
    row_->addWidget(title_, 1);
    show(row);
}

void GoodsSelectorListItem::show(const GoodsSelectorRow& row) {
    // The indent is added to the base margin of 12: an indent of 16 starts the title at 28.
    row_->setContentsMargins(12 + row.indent, 0, 8, 0);
    title_->setText(row.title);
    if (row.bold != bold_) {
        bold_ = row.bold;
        title_->setFont(KeloTheme::font(14, bold_ ? 600 : 400));
    }
    if (row.selected != selected_) {
        selected_ = row.selected;
        update();
    }
    onTap_ = row.onTap;
    onTrailing_ = row.onTrailing;
    if (row.trailing != trailingKind_ && trailing_) {
        // Another kind of button: the old one goes, out of the layout at once.
        row_->removeWidget(trailing_);
        trailing_->hide();
        // Deletion is deferred because show may be reached from this button's own tap, and its
        // handler must be able to finish.
        trailing_->deleteLater();
        trailing_ = nullptr;
    }
    trailingKind_ = row.trailing;
    // A button of the same kind is kept; it needs no new connection, because its handler reads
    // onTrailing_ at the time of the tap.
    if (trailingKind_ != GoodsSelectorRow::Trailing::none && !trailing_) {
        trailing_ = goodsSelectorIconButton(trailingKind_ == GoodsSelectorRow::Trailing::close, this);
        row_->addWidget(trailing_);
        connect(trailing_, &KeloTapArea::tapped, this, [this] {
            const auto tap = onTrailing_;
            if (tap) tap();
        });
    }
}

void GoodsSelectorListItem::onTap() {
    // Copied first, since the action may refresh the rows and so replace onTap_ through show while
    // it is still running.
    const auto tap = onTap_;
    if (tap) tap();
}

QString GoodsSelectorListItem::title() const { return title_->text(); }

void GoodsSelectorListItem::paintEvent(QPaintEvent*) {
    if (!selected_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(KeloColor::accentLight);
    p.drawRoundedRect(QRectF(rect()).adjusted(4, 2, -4, -2), 3, 3);
}

// GoodsSelectorPanel casts the result to QLabel to change its text later, so this has to go on
// returning a label.
QWidget* goodsSelectorEmpty(const QString& text, QWidget* parent) {
    auto* label = keloLabel(text, 14, 400, KeloColor::secondaryText, parent);
    label->setObjectName(u"goodsSelectorEmpty"_s);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

GoodsSelectorCheckboxItem::GoodsSelectorCheckboxItem(bool checked, const QString& label, QWidget* parent)
    : KeloTapArea(parent), checked_(checked) {
    setObjectName(u"GoodsSelectorCheckboxItem"_s);
    setFixedHeight(44);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 0, 6, 0);
    row->setSpacing(10);
    // The square is the row's to press: a press on it held while an answer
    // moves the row ends where the row was pressed, as one on the name does.
    box_ = new KeloCheckbox({.checked = checked}, this);
    box_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(box_);
    label_ = new KeloElidedLabel(label, KeloTheme::font(14), KeloColor::text, this);
    row->addWidget(label_, 1);
}

void GoodsSelectorCheckboxItem::show(bool checked, const QString& label) {
    checked_ = checked;
    if (box_->isChecked() != checked) box_->setChecked(checked);
    label_->setText(label);
}

QString GoodsSelectorCheckboxItem::label() const { return label_->text(); }

void GoodsSelectorCheckboxItem::mousePressEvent(QMouseEvent* event) {
    // The place is relative to the parent, so scrolling the list's content does not count as a
    // move of the row.
    pressedAt_ = pos();
    KeloTapArea::mousePressEvent(event);
}

void GoodsSelectorCheckboxItem::mouseReleaseEvent(QMouseEvent* event) {
    // An answer that put the values in another order moved this row under a
    // finger that stayed: the release counts where the row was pressed, so
    // the tap is the pressed value's and not the one now under the finger.
    const QPoint moved = pos() - pressedAt_;
    if (moved.isNull() || rect().contains(event->position().toPoint())) return KeloTapArea::mouseReleaseEvent(event);
    // A row pressed at y 4 and moved to y 92 has moved by 88. A finger resting at y 20 of the
    // content now gives the local y -72, and -72 + 88 = 16 is the spot where it pressed. The scene
    // and global positions are passed on as they came.
    QMouseEvent there(event->type(), event->position() + moved, event->scenePosition(), event->globalPosition(),
                      event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
    KeloTapArea::mouseReleaseEvent(&there);
}

KeloTapArea* goodsSelectorIconButton(bool closeIcon, QWidget* parent) {
    auto* b = new KeloGlyphButton(closeIcon ? KeloIcon::close : KeloIcon::delete_, 14, kEditorKitGrey, parent);
    b->setObjectName(closeIcon ? u"goodsSelectorClose"_s : u"goodsSelectorDelete"_s);
    b->setFixedSize(32, 32);
    return b;
}

GoodsSelectorDialog::GoodsSelectorDialog(const QString& title, QWidget* parent)
    : KeloDialogLayout(920, 620, nullptr, parent) {
    setObjectName(u"GoodsSelectorDialog"_s);
    setPadding(QMargins());
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = title}, body));
    auto* row = new QWidget(body);
    auto* panels = new QHBoxLayout(row);
    panels->setContentsMargins(20, 0, 20, 0);
    panels->setSpacing(12);
    // Equal stretch shares the width: 920 less 40 of margins and 24 of spacing leaves 856, about
    // 285 for each panel.
    for (int i = 0; i < 3; ++i) {
        panels_ << new GoodsSelectorPanel(row);
        panels->addWidget(panels_.last(), 1);
    }
    column->addWidget(row, 1);
    auto* footer = getFooter([this] { confirm(); }, body);
    footer->setContentsMargins(20, 0, 20, 0);
    column->addWidget(footer);
    setChild(body);
}

// An index outside the list gives null instead of failing.
GoodsSelectorPanel* GoodsSelectorDialog::panel(int index) const { return panels_.value(index); }

void GoodsSelectorDialog::showEvent(QShowEvent* event) {
    KeloDialogLayout::showEvent(event);
    if (started_) return;
    started_ = true;
    ProviderScope* scope = ProviderScope::of(this);
    brand_ = goodsEditorBrandScope(scope);
    canCreate_ = goodsEditorMayCreateValues(this, brand_);
    // Runs after brand_ and canCreate_ are set and before the data is asked for, so the panels do
    // not wait for an answer to show their first state. load comes a turn later, after storeId_ is
    // set.
    refresh();
    QPointer<GoodsSelectorDialog> self(this);
    QTimer::singleShot(0, this, [self, scope] {
        if (!self) return;
        self->storeId_ = goodsEditorStoreId(scope);
        self->load();
    });
}

// Fills the given dialog and returns its box, so the caller can read or set the tick. The confirm
// callback has to close the dialog itself, as with getFooter.
KeloCheckbox* goodsSyncDialogBody(KeloDialogLayout* dialog, const QString& title, const QString& desc,
                                  const QString& syncText, bool checked, std::function<void(bool)> toggled,
                                  std::function<void()> confirm) {
    dialog->setPadding(QMargins());
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = title}, body));
    auto* inner = new QWidget(body);
    auto* lines = new QVBoxLayout(inner);
    lines->setContentsMargins(20, 8, 20, 0);
    lines->setSpacing(16);
    auto* text = keloLabel(desc, 14, 400, KeloColor::message, inner);
    text->setWordWrap(true);
    lines->addWidget(text);
    auto* row = new KeloTapArea(inner);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* box = new KeloCheckbox({.checked = checked}, row);
    box->setObjectName(u"syncStockBox"_s);
    line->addWidget(box);
    line->addWidget(keloLabel(syncText, 14, 400, KeloColor::text, row), 1);
    // Shared by the box and the row around it, so a tap on the text sets the box and reports the
    // same way as a tap on the box.
    auto toggle = [box, toggled](bool on) {
        box->setChecked(on);
        if (toggled) toggled(on);
    };
    QObject::connect(box, &KeloCheckbox::changed, dialog, toggle);
    QObject::connect(row, &KeloTapArea::tapped, dialog, [box, toggle] { toggle(!box->isChecked()); });
    lines->addWidget(row);
    lines->addStretch(1);
    column->addWidget(inner, 1);
    auto* footer = getFooter(std::move(confirm), body);
    footer->setContentsMargins(20, 0, 20, 0);
    column->addWidget(footer);
    dialog->setChild(body);
    return box;
}

bool goodsEditorMayCreateValues(const QWidget* from, bool brand) {
    ProviderScope* scope = ProviderScope::of(from);
    // Without a scope nothing can be asked, and the answer is no.
    return scope && scope->read(accountPermRpProvider)->has(brand ? u"CheckstandGoodsBrand.attribute"_s
                                                                  : u"CheckstandGoodsStore.attribute"_s);
}

// The row height is kept at 1 or more because fill divides by it. Filling follows both the scroll
// bar's value and the resizing of content_, which the event filter watches.
GoodsSelectorLazyList::GoodsSelectorLazyList(int rowHeight, RowFactory row, QWidget* parent)
    : QScrollArea(parent), rowHeight_(std::max(1, rowHeight)), row_(std::move(row)), content_(new QWidget) {
    setObjectName(u"GoodsSelectorLazyList"_s);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    keloTouchScroll(this);
    content_->setMinimumHeight(2 * margin);
    content_->installEventFilter(this);
    setWidget(content_);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &GoodsSelectorLazyList::fill);
    fill();
}

void GoodsSelectorLazyList::setRows(const QStringList& keys, const RowUpdater& update) {
    QHash<QString, int> placeOf;
    placeOf.reserve(keys.size());
    // Goes from the end so that the first place of a repeated key wins: for keys a, b, a the hash
    // ends with a at 0 and b at 1.
    for (int i = int(keys.size()) - 1; i >= 0; --i) placeOf.insert(keys[i], i);
    QMap<int, QWidget*> kept;
    for (auto it = built_.cbegin(); it != built_.cend(); ++it) {
        // Looks up the old key of each built row, so keys_ must not be replaced until this loop is
        // done. Going from a, b, c to b, a moves b's widget to 0 and a's to 1, and c's widget
        // goes.
        const int at = placeOf.value(keys_.value(it.key()), -1);
        // A second widget for a place already taken is dropped too, which can happen when the old
        // keys held repeats.
        if (at >= 0 && !kept.contains(at)) {
            kept.insert(at, it.value());
            continue;
        }
        it.value()->hide();
        it.value()->deleteLater();
    }
    keys_ = keys;
    built_ = std::move(kept);
    // Kept rows are refreshed here under their new index; rows missing from view are made by fill
    // below, where the factory gives them their content.
    if (update)
        for (auto it = built_.cbegin(); it != built_.cend(); ++it) update(it.value(), it.key());
    // The full height is reserved although few rows exist, so the scroll bar covers the whole
    // list: 100 rows of 44 take 4400 plus both margins.
    content_->setMinimumHeight(2 * margin + count() * rowHeight_);
    fill();
}

// Searches the built rows only, so a row that was dropped gives -1 even while its deletion is
// pending.
int GoodsSelectorLazyList::indexOf(const QWidget* row) const {
    for (auto it = built_.cbegin(); it != built_.cend(); ++it)
        if (it.value() == row) return it.key();
    return -1;
}

int GoodsSelectorLazyList::offset() const { return verticalScrollBar()->value(); }

void GoodsSelectorLazyList::setOffset(int offset) {
    // The range follows the content's height and the view's, which each
    // layout pass changes until the list shows: the offset is asked again
    // after each of them.
    pendingOffset_ = std::max(0, offset);
    // Content size and range are set by hand, because the scroll bar would clamp the offset to the
    // range of the last layout. With a view of 400 and content of 4400 the range is 0 to 4000.
    content_->resize(viewport()->width(), std::max(content_->minimumHeight(), viewport()->height()));
    verticalScrollBar()->setRange(0, std::max(0, content_->height() - viewport()->height()));
    verticalScrollBar()->setValue(pendingOffset_);
    viewport()->installEventFilter(this);
    fill();
}

void GoodsSelectorLazyList::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // The base class has just worked out the range for the new size, so an offset that was clamped
    // before may fit now.
    if (pendingOffset_ >= 0) verticalScrollBar()->setValue(pendingOffset_);
}

bool GoodsSelectorLazyList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content_ && event->type() == QEvent::Resize) fill();
    // The first paint means the list is on screen: the pending offset is given up, so a later
    // resize does not undo the user's scrolling.
    if (watched == viewport() && event->type() == QEvent::Paint) pendingOffset_ = -1;
    return QScrollArea::eventFilter(watched, event);
}

// Brings the built widgets into line with the scroll place: drops those outside the range, makes
// the missing ones and places all of them. Calling it again without a change just sets the same
// geometry.
void GoodsSelectorLazyList::fill() {
    const int rows = count();
    if (rows == 0 || !row_) return;
    const int top = verticalScrollBar()->value();
    // A view that has no height yet counts as one row high, so the first rows exist before the
    // first layout.
    const int height = std::max(viewport()->height(), rowHeight_);
    // Leaving margin and overscan aside, an offset of 440 with a view of 308 and rows of 44 gives
    // rows 10 to 17. overscan adds rows at both ends, and the bounds keep the range within the
    // list.
    const int first = std::max(0, (top - margin) / rowHeight_ - overscan);
    const int last = std::min(rows - 1, (top + height - margin) / rowHeight_ + overscan);
    for (auto it = built_.begin(); it != built_.end();) {
        if (it.key() >= first && it.key() <= last) {
            ++it;
            continue;
        }
        // Far out of view: its place is empty until it comes back.
        it.value()->hide();
        // Deferred, because a row's own change may lead here through showValues and setRows while
        // its signal is still being handled.
        it.value()->deleteLater();
        it = built_.erase(it);
    }
    const int width = std::max(0, content_->width() - 2 * margin);
    for (int i = first; i <= last; ++i) {
        QWidget* w = built_.value(i);
        if (!w) {
            w = row_(i, content_);
            // A factory may give no widget; the place stays empty and is tried again at the next
            // fill.
            if (!w) continue;
            built_.insert(i, w);
            // A child added to a parent that is already visible stays hidden until it is shown.
            w->show();
        }
        // Kept rows are placed as well, since setRows may have given them another index and a
        // resize another width.
        w->setGeometry(margin, margin + i * rowHeight_, width, rowHeight_);
    }
}

}  // namespace store_goods
}  // namespace kelo

#include "moc_goods_editor_kit.cpp"
