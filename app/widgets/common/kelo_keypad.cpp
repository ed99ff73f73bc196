/*
 * Turns key taps into edits of a text value, and draws the keys and the numeric keypad that send
 * them. The keypad lays out its cells, gives each tap a key type and emits both; it does not touch
 * a text itself. The insert functions take a key text and type, let the amount rule refuse the key
 * where it applies, compute the new value with keloKeypadApply and store it in the controller.
 * That computation is a plain function of its arguments, so the editing rules can be followed
 * without any widget.
 */
#include "widgets/common/kelo_keypad.h"

#include "i18n/translations.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_input_rules.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace kelo {

// --- key insertion ----------------------------------------------------------

KeloTextEditingValue keloKeypadApply(const KeloTextEditingValue& value, const QString& keyText,
                                     const KeloKeypadInsertOptions& options) {
    const QString& text = value.text;
    const KeloTextSelection sel = value.selection;
    const int length = int(text.size());
    // A negative extent means no caret, and the key then acts at the end of the text. A caret
    // beyond the text is pulled back to its end.
    const int caret = sel.extent < 0 ? length : std::min(sel.extent, length);
    const bool range = sel.isValid() && sel.start() != sel.end();
    const bool del = keyText == KeloKeyText::del;
    const QString before = text.left(caret);
    const QString after = text.mid(caret);

    KeloTextEditingValue next = value;
    // A wholeNum key takes this branch without a selection too: "50" typed into "12" gives "50",
    // not "1250".
    if ((range && !del) || options.keyType == KeloKeyboardKeyType::wholeNum) {
        // A key typed over a selection replaces the whole text, also when only a
        // part of it was selected.
        next = {keyText, KeloTextSelection::collapsed(int(keyText.size()))};
    } else if (range && del) {
        // Delete with a selection empties the whole text, in line with the replacement above, even
        // if only part was selected.
        next = {QString(), KeloTextSelection::collapsed(0)};
    } else if (del) {
        // Removes the character before the caret: "125" with caret 2 becomes "15" with caret 1. At
        // caret 0 there is nothing to remove and `next` stays the copy of the old value.
        if (!before.isEmpty()) next = {before.chopped(1) + after, KeloTextSelection::collapsed(caret - 1)};
    } else {
        // The caret moves behind the inserted text: 9 typed into "125" at caret 1 gives "1925"
        // with caret 2.
        next = {before + keyText + after, KeloTextSelection::collapsed(caret + int(keyText.size()))};
    }
    if (next.text.isEmpty()) next.selection = KeloTextSelection::collapsed(0);

    // Checked on the finished text, so it covers each branch above. With max 200, "25" plus 0
    // reads as 250 and becomes "200"; a text equal to the maximum stays as typed. A text that is
    // no number counts as 0.
    if (options.max && keloNumberLess(*options.max, keloNumberOrZero(next.text)))
        next = {numberText(*options.max), KeloTextSelection{}};
    return next;
}

// Limits single keys to one point and two fraction digits. Other key types, and no type at all,
// pass; the keypad's delete key arrives as delete_ and so can still shorten a full amount.
bool keloKeypadAmountAccepts(const KeloTextEditingValue& value, std::optional<KeloKeyboardKeyType> keyType,
                             const QString& keyText) {
    const QString& text = value.text;
    const int point = int(text.indexOf(u'.'));
    if (point < 0 || keyType != KeloKeyboardKeyType::singleNum) return true;
    if (keyText == KeloKeyText::point) return false;
    const KeloTextSelection sel = value.selection;
    const int caret = sel.extent < 0 ? int(text.size()) : sel.extent;
    // With everything selected the key replaces the text, so a full fraction is no reason to
    // refuse it.
    const bool wholeSelected = sel.isValid() && sel.start() == 0 && sel.end() == int(text.size());
    // For "12.34" this is 5 - 2 - 1 = 2, so the fraction is full: a digit at caret 3 or later is
    // refused, while one at caret 2 still goes before the point and gives "129.34".
    const bool fractionFull = text.size() - point - 1 >= 2;
    return !(fractionFull && !wholeSelected && caret > point);
}

void intInsertByKeloKeypad(const std::function<void()>& callback, KeloTextController& controller,
                           const QString& keyText, const KeloKeypadInsertOptions& options) {
    // The value is stored before the callback runs, so the callback reads the new text. It runs
    // even when the key changed nothing.
    controller.setValue(keloKeypadApply(controller.value(), keyText, options));
    if (callback) callback();
}

void doubleInsertByKeloKeypad(KeloTextController& controller, std::optional<KeloKeyboardKeyType> keyType,
                              const QString& keyText, const KeloAmountInsertOptions& options) {
    // A refused key ends here: the controller is not written and the callback is not called.
    if (!keloKeypadAmountAccepts(controller.value(), keyType, keyText)) return;
    intInsertByKeloKeypad(options.callback, controller, keyText, {.keyType = keyType, .max = options.max});
}

// --- KeloKeyboardKey --------------------------------------------------------

namespace {

constexpr qreal kKeyMinFontSize = 10;
constexpr int kKeyTextInset = 4;
// fromRgba keeps the alpha byte; building a QColor directly from the number would drop it and
// paint an opaque black key.
const QColor kPressedVeil = QColor::fromRgba(0x14000000);  // black at 8 %
}  // namespace

KeloKeyboardKey::KeloKeyboardKey(const KeloKeyboardKeySpec& spec, QWidget* parent) : KeloTapArea(parent), spec_(spec) {
    setFixedSize(spec_.size);
    setCursor(Qt::PointingHandCursor);
}

void KeloKeyboardKey::setLabel(const QString& label) {
    spec_.label = label;
    update();
}

void KeloKeyboardKey::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    KeloTheme::fillRounded(p, r, 6, spec_.background);
    if (isPressed()) KeloTheme::fillRounded(p, r, 6, kPressedVeil);
    // An icon takes the place of the label; a key that has both shows only the icon.
    if (spec_.icon) {
        const qreal s = spec_.iconSize;
        paintKeloGlyph(p, QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s), *spec_.icon, KeloColor::keyIcon);
        return;
    }
    // A label longer than the key ("Confirm" on the 54-wide key) is set
    // smaller until it fits, never cut.
    qreal size = spec_.fontSize;
    // On the 54-wide key the label has 54 - 2 × 4 = 46 pixels. The lower bound ends the loop even
    // for a label that is still too wide at that size.
    while (size > kKeyMinFontSize && keloTextWidth(KeloTheme::font(size, 600), spec_.label) > width() - 2 * kKeyTextInset)
        size -= 1;
    p.setFont(KeloTheme::font(size, 600));
    p.setPen(KeloColor::text);
    p.drawText(r, Qt::AlignCenter, spec_.label);
}

// --- KeloKeyboardKeyV2 ------------------------------------------------------

KeloKeyboardKeyV2::KeloKeyboardKeyV2(const KeloKeyboardKeyV2Spec& spec, QWidget* child, QWidget* parent)
    : KeloTapArea(parent), spec_(spec), child_(child) {
    // Both sizes must be positive to count; otherwise the size is left to whoever places the key,
    // as the numeric keypad does with setGeometry.
    if (spec_.width > 0 && spec_.height > 0) resize(spec_.width, spec_.height);
    setCursor(Qt::PointingHandCursor);
    if (child_) {
        // The key becomes the child's parent and so its owner. Mouse events pass through the child
        // to the key, and show() is needed because setParent hides a widget.
        child_->setParent(this);
        child_->setAttribute(Qt::WA_TransparentForMouseEvents);
        child_->show();
    }
}

// A corner set in the spec wins; the key value is only a fallback. That fallback does not fit each
// layout (beside a clear key, "0" sits in the middle), so the keypad gives keys outside the
// corners a radius of 0, and paintEvent then does not ask here.
KeloKeyCorner KeloKeyboardKeyV2::roundedCorner() const {
    if (spec_.corner != KeloKeyCorner::none) return spec_.corner;
    const QString& k = spec_.keyValue;
    if (k == u"1") return KeloKeyCorner::topLeft;
    if (k == u"3") return KeloKeyCorner::topRight;
    if (k == u"0" || k == KeloKeyText::clear) return KeloKeyCorner::bottomLeft;
    if (k == KeloKeyText::del) return KeloKeyCorner::bottomRight;
    return KeloKeyCorner::none;
}

void KeloKeyboardKeyV2::resizeEvent(QResizeEvent*) {
    if (!child_) return;
    // A child without a valid size hint keeps its present size. Either way it is limited to the
    // key's size and centred.
    const QSize own = child_->sizeHint().isValid() ? child_->sizeHint() : child_->size();
    const QSize hint = own.boundedTo(size());
    child_->setGeometry(QRect(QPoint((width() - hint.width()) / 2, (height() - hint.height()) / 2), hint));
}

void KeloKeyboardKeyV2::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    const qreal radius = spec_.cornerRadius;
    QPainterPath shape;
    const KeloKeyCorner corner = radius > 0 ? roundedCorner() : KeloKeyCorner::none;
    if (corner == KeloKeyCorner::none) {
        shape.addRect(r);
    } else {
        // A rectangle with one rounded corner: a rounded rectangle joined with
        // squares over the other three corners.
        shape.setFillRule(Qt::WindingFill);
        shape.addRoundedRect(r, radius, radius);
        const qreal w = r.width() / 2, h = r.height() / 2;
        const QRectF tl(r.left(), r.top(), w, h), tr(r.left() + w, r.top(), w, h);
        const QRectF bl(r.left(), r.top() + h, w, h), br(r.left() + w, r.top() + h, w, h);
        for (auto [c, q] : {std::pair{KeloKeyCorner::topLeft, tl}, {KeloKeyCorner::topRight, tr},
                            {KeloKeyCorner::bottomLeft, bl}, {KeloKeyCorner::bottomRight, br}})
            if (c != corner) shape.addRect(q);
        // Merges the overlapping pieces into one outline, so no inner edges are left to show when
        // it is filled with antialiasing.
        shape = shape.simplified();
    }
    p.fillPath(shape, spec_.background);
    if (isPressed()) p.fillPath(shape, KeloColor::disabledFill);
    // The dividers lie on whole pixel coordinates, where antialiasing would spread a 1-pixel line
    // over two pixels. It is switched on again for the text.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(KeloColor::fieldBorder, 1));
    if (spec_.topBorder) p.drawLine(0, 0, width() - 1, 0);
    if (spec_.leftBorder) p.drawLine(0, 0, 0, height() - 1);
    if (spec_.rightBorder) p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    // The child paints itself on top of the key, so no text is drawn beneath it.
    if (child_) return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(KeloTheme::font(spec_.fontSize, 600));
    p.setPen(spec_.textColor);
    p.drawText(r, Qt::AlignCenter, spec_.display.isEmpty() ? spec_.keyValue : spec_.display);
}

// --- KeloNumericKeypad ------------------------------------------------------

QList<QStringList> KeloNumericKeypad::rows(bool noDot, bool withClear) {
    // Each layout has four rows, which cellSize relies on. The clear layout comes first in the
    // choice, so `noDot` has no effect on the rows together with it.
    QList<QStringList> rows = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}};
    if (withClear)
        rows.append({KeloKeyText::clear, "0", KeloKeyText::del});
    else if (noDot)
        rows.append({"0", KeloKeyText::del});
    else
        rows.append({"0", KeloKeyText::point, KeloKeyText::del});
    return rows;
}

KeloNumericKeypad::KeloNumericKeypad(const KeloNumericKeypadSpec& spec, QWidget* parent)
    : QWidget(parent), spec_(spec) {
    setFixedSize(spec_.width + spec_.margin.left() + spec_.margin.right(),
                 spec_.height + spec_.margin.top() + spec_.margin.bottom());
    const QSizeF cell = cellSize();
    const QList<QStringList> layout = rows(spec_.noDot, spec_.withClear);
    // One pixel inside the margin, which leaves the panel's border visible around the cells.
    const QPointF origin(spec_.margin.left() + 1, spec_.margin.top() + 1);
    for (int row = 0; row < layout.size(); ++row) {
        const QStringList& keys = layout[row];
        const bool last = row == layout.size() - 1;
        for (int col = 0; col < keys.size(); ++col) {
            const QString& k = keys[col];
            const bool middle = last && col == 1;
            // In the two-key last row, delete fills columns 1 and 2, so that the row is as wide as
            // the others.
            const bool wideDel = last && spec_.noDot && !spec_.withClear && k == KeloKeyText::del;
            KeloKeyboardKeyV2Spec s;
            s.keyValue = k;
            s.fontSize = k == KeloKeyText::clear ? 20 : 24;
            // The middle column draws the dividers on both its sides, so the outer columns need
            // none and no line is doubled. The wide delete key reaches the panel's edge and leaves
            // out its right line.
            s.leftBorder = k == u"2" || k == u"5" || k == u"8" || middle;
            s.rightBorder = k == u"2" || k == u"5" || k == u"8" || (middle && !wideDel);
            s.topBorder = row > 0;
            s.cornerRadius = 8;
            // Only the key that really sits in a corner is rounded there.
            if (last && col == 0)
                s.corner = KeloKeyCorner::bottomLeft;
            else if (last && k == KeloKeyText::del)
                s.corner = KeloKeyCorner::bottomRight;
            else if (row == 0 && col == 0)
                s.corner = KeloKeyCorner::topLeft;
            else if (row == 0 && col == 2)
                s.corner = KeloKeyCorner::topRight;
            else
                s.cornerRadius = 0;
            QWidget* child = nullptr;
            if (k == KeloKeyText::del) {
                child = new KeloIconView(KeloIcon::deleteBlack, 24, KeloColor::keyIcon);
            } else if (k == KeloKeyText::clear) {
                // Only the shown text is translated; keyValue stays the fixed key text that the
                // tap handler compares with.
                s.display = t().checkstand.shoppingBag.clear;
            }
            auto* cellKey = new KeloKeyboardKeyV2(s, child, this);
            // Edges are rounded, not widths, so neighbours share an edge without gap or overlap.
            // At a width of 304 without margins a cell is 100.67 wide: the edges 1, 101.67, 202.33
            // and 303 round to 1, 102, 202 and 303, giving widths of 101, 100 and 101.
            const qreal x0 = origin.x() + col * cell.width();
            const qreal x1 = origin.x() + (col + (wideDel ? 2 : 1)) * cell.width();
            const qreal y0 = origin.y() + row * cell.height();
            const qreal y1 = origin.y() + (row + 1) * cell.height();
            // A QRect made from two points includes the second one, hence the - 1.
            cellKey->setGeometry(QRect(QPoint(qRound(x0), qRound(y0)), QPoint(qRound(x1) - 1, qRound(y1) - 1)));
            connect(cellKey, &KeloKeyboardKeyV2::keyTapped, this, [this](const QString& keyText) {
                // Read at each tap, so setKeypadDisabled works at once on the existing keys. The
                // keys still receive the tap; only the signal is held back.
                if (spec_.disabled) return;
                const KeloKeyboardKeyType type = keyText == KeloKeyText::del     ? KeloKeyboardKeyType::delete_
                                                 : keyText == KeloKeyText::clear ? KeloKeyboardKeyType::clear
                                                                                 : KeloKeyboardKeyType::singleNum;
                emit key(keyText, type);
            });
            keys_.append(cellKey);
        }
    }
}

void KeloNumericKeypad::setKeypadDisabled(bool disabled) { spec_.disabled = disabled; }

KeloKeyboardKeyV2* KeloNumericKeypad::keyFor(const QString& keyText) const {
    for (KeloKeyboardKeyV2* k : keys_)
        if (k->keyValue() == keyText) return k;
    return nullptr;
}

// The 2 taken off each side length is the 1-pixel border on both sides, matching the origin used
// in the constructor.
QSizeF KeloNumericKeypad::cellSize() const { return QSizeF((spec_.width - 2) / 3.0, (spec_.height - 2) / 4.0); }

void KeloNumericKeypad::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The margin stays unpainted; the half pixel keeps the border line on whole pixels. The radius
    // of 8 matches the cornerRadius of the corner keys, which must change with it.
    const QRectF box = QRectF(rect()).marginsRemoved(spec_.margin.toMarginsF()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(KeloColor::fieldBorder, 1));
    p.setBrush(KeloColor::white);
    p.drawRoundedRect(box, 8, 8);
}

}  // namespace kelo

#include "moc_kelo_keypad.cpp"
