/*
 * Builds the form pieces as plain nested widgets that hold little state beyond their children. The
 * radio choice and the note box leave their value in the inner control: the checked state is read
 * from the circle and the text from the field. The row function works alone and hands back a
 * finished widget.
 */
#include "pages/order/widgets/delivery/delivery_form_parts.h"

#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelo {

QWidget* deliveryFormRow(const QString& label, int labelWidth, QWidget* value, QWidget* parent, bool alignRight) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(16);
    auto* l = keloLabel(label, 14, 400, KeloColor::secondaryText, row);
    // The label column is narrow: a word longer than it (English) gets a
    // smaller font rather than a cut.
    QFont f = l->font();
    // Tries 14, 13, 12 and 11 pixels and stops at the first size that fits; 11 stays even when a
    // word is still too wide. With a 65 wide label, a word measuring 70 at 14 and 64 at 13 ends at
    // 13.
    for (int size = 14; size > 10; --size) {
        f.setPixelSize(size);
        bool fits = true;
        // Words are measured one by one because the label wraps at spaces, so only a single long
        // word can overflow. An empty label fits at 14.
        for (const QString& word : label.split(u' ', Qt::SkipEmptyParts))
            if (keloTextWidth(f, word) > labelWidth) fits = false;
        if (fits) break;
    }
    l->setFont(f);
    l->setFixedWidth(labelWidth);
    l->setWordWrap(true);
    l->setMinimumHeight(20);
    l->setAlignment((alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    h->addWidget(l, 0, Qt::AlignTop);
    // The row takes ownership of the value widget, which is then deleted with it.
    value->setParent(row);
    h->addWidget(value, 1, Qt::AlignLeft | Qt::AlignTop);
    return row;
}

DeliveryRadioChoice::DeliveryRadioChoice(const QString& text, bool checked, QWidget* parent) : KeloTapArea(parent) {
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    radio_ = new KeloRadio(checked, false, this);
    // Presses pass through the circle to the surrounding tap area, so the circle never toggles by
    // itself; the checked state changes through setChecked.
    radio_->setAttribute(Qt::WA_TransparentForMouseEvents);
    h->addWidget(radio_);
    auto* l = keloLabel(text, 14, 400, KeloColor::text, this);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    h->addWidget(l);
    setMinimumHeight(38);
}

void DeliveryRadioChoice::setChecked(bool checked) { radio_->setChecked(checked); }
bool DeliveryRadioChoice::isChecked() const { return radio_->isChecked(); }

DeliveryNoteBox::DeliveryNoteBox(int width, int lines, int maxLength, const QString& hint, QWidget* parent)
    : QWidget(parent), maxLength_(maxLength) {
    setObjectName(QStringLiteral("deliveryNoteBox"));
    // A QWidget subclass paints its style sheet border and background only with this attribute.
    // The selector names the object, so the field and the counter inside don't inherit the border.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#deliveryNoteBox { border: 1px solid #E5E6EB; border-radius: 4px; background: white; }"));
    setFixedWidth(width);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(10, 6, 10, 4);
    v->setSpacing(0);
    field_ = new KeloTextField({.decoration = {.hintText = hint},
                                .keyboardType = KeloInputType::multiline,
                                .textInputAction = KeloInputAction::done,
                                .textAlignVertical = Qt::AlignTop,
                                .maxLines = lines,
                                .maxLength = maxLength},
                               this);
    // Twenty pixels a line plus four to spare: three lines give 64.
    field_->setFixedHeight(lines * 20 + 4);
    v->addWidget(field_);
    counter_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, this);
    counter_->setAlignment(Qt::AlignRight);
    v->addWidget(counter_);
    connect(field_->controller(), &KeloTextController::textChanged, this, &DeliveryNoteBox::updateCounter);
    // Sets the first text, since no edit has happened yet: an empty field with a limit of 50 reads
    // "0/50".
    updateCounter();
}

QString DeliveryNoteBox::counterText() const { return counter_->text(); }

void DeliveryNoteBox::updateCounter() {
    counter_->setText(QStringLiteral("%1/%2").arg(field_->text().size()).arg(maxLength_));
}

}  // namespace kelo

#include "moc_delivery_form_parts.cpp"
