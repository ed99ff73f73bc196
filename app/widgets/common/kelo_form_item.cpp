/*
 * Lays out a labelled form row of fixed size, and runs a small modal editor for one text. In the
 * editor, the footer's confirm button leads to confirm(), which refuses an empty text and
 * otherwise tells the owner and closes with 1; cancel closes with 0 and reports no text.
 */
#include "widgets/common/kelo_form_item.h"

#include "i18n/translations.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelo {

KeloFormItem::KeloFormItem(const KeloFormItemSpec& spec, QWidget* child, QWidget* parent)
    : QWidget(parent), spec_(spec), label_(new QLabel(this)), child_(child) {
    const QMargins margin = spec_.margin.value_or(QMargins(0, 0, 0, 20));
    // The margin comes on top of the spec's size: the default 404 x 50 with 20 below makes a
    // widget of 404 x 70. Label and gap take 100 + 24 of the width, which leaves 280 for the
    // field.
    setFixedSize(spec_.width + margin.left() + margin.right(), spec_.height + margin.top() + margin.bottom());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(margin);
    row->setSpacing(0);
    label_->setFont(KeloTheme::font(14));
    label_->setFixedWidth(spec_.labelWidth);
    label_->setTextFormat(Qt::RichText);
    const Qt::Alignment vertical = spec_.alignTop ? Qt::AlignTop : Qt::AlignVCenter;
    label_->setAlignment(Qt::AlignRight | vertical);
    if (spec_.alignTop) label_->setContentsMargins(0, 10, 0, 0);
    row->addWidget(label_, 0, vertical);
    row->addSpacing(labelGap);
    // A null child is allowed and gives a row with a label only. A real one keeps its own width at
    // the left, and the stretch behind it takes the rest.
    if (child_) {
        child_->setParent(this);
        row->addWidget(child_, 0, Qt::AlignLeft | vertical);
    }
    row->addStretch();
    applyLabel();
}

void KeloFormItem::setLabel(const QString& label) {
    spec_.label = label;
    applyLabel();
}

// From 100 to 130 the label, the spec's width and the widget all grow by 30, so a default row
// becomes 434 wide and the field still has 280. The same width again changes nothing.
void KeloFormItem::setLabelWidth(int labelWidth) {
    if (spec_.labelWidth == labelWidth) return;
    const int grow = labelWidth - spec_.labelWidth;
    spec_.labelWidth = labelWidth;
    spec_.width += grow;
    label_->setFixedWidth(labelWidth);
    setFixedWidth(width() + grow);
}

void KeloFormItem::applyLabel() {
    // The label is shown as rich text, so a name like "A<B" has to be escaped or it would be read
    // as markup.
    const QString text = spec_.label.toHtmlEscaped();
    const QString mark = spec_.required
                             ? QStringLiteral("<span style=\"color:%1\">* </span>").arg(KeloColor::danger.name())
                             : QString();
    // One arg() call with three texts fills the places in a single pass, so a "%1" within the
    // label stays as it is.
    label_->setText(QStringLiteral("%1<span style=\"color:%2\">%3</span>").arg(mark, KeloColor::text.name(), text));
}

// --- KeloFormValueEditor ----------------------------------------------------

KeloFormValueEditor::KeloFormValueEditor(const KeloFormValueEditorSpec& spec, QWidget* parent)
    : QWidget(parent), spec_(spec) {
    setFixedSize(dialogSize);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(24, 0, 24, 0);
    col->setSpacing(0);
    header_ = new KeloDialogHeader({.title = spec_.title, .padding = QMargins(), .fontSize = 16}, this);
    col->addWidget(header_);
    // The input's 320 is the dialog's 368 less the side margins of 24 each.
    input_ = new KeloFormInput({.value = spec_.value,
                                .size = {320, 38},
                                .keyboardType = spec_.keyboardType,
                                .maxLength = spec_.maxLength,
                                .bordered = true},
                               this);
    col->addWidget(input_);
    col->addStretch();
    footer_ = new KeloDialogFooter({.onConfirm = [this] { confirm(); }, .onCancel = [this] { KeloNavigator::pop(this, 0); }},
                                   this);
    col->addWidget(footer_);
}

// The owner's callback and the signal come before the pop, so both run while the dialog is still
// open. The callback is optional, and calling an empty std::function would throw.
void KeloFormValueEditor::confirm() {
    const QString text = input_->text();
    if (text.isEmpty()) {
        KeloNavigator::showToast(this, t().feedback.currentValueEmpty);
        return;
    }
    if (spec_.onConfirm) spec_.onConfirm(text);
    emit confirmed(text);
    KeloNavigator::pop(this, 1);
}

// The editor is created without a parent and handed to the navigator; callers get the closing
// value through the future.
Future<DialogResult> KeloFormValueEditor::show(const QWidget* context, const KeloFormValueEditorSpec& spec) {
    return toDialogResult(KeloNavigator::showDialog(context, new KeloFormValueEditor(spec)));
}

// The dialog paints its own white card, and the corners outside the radius are left unpainted.
void KeloFormValueEditor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    KeloTheme::fillRounded(p, QRectF(rect()), KeloMetric::dialogRadius, KeloColor::white);
}

}  // namespace kelo

#include "moc_kelo_form_item.cpp"
