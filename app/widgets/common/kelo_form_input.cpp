/*
 * Puts a text field, an optional counter and an optional suffix into a box that it paints itself.
 * An edit comes from the field to onEdited(), which clamps it in the number modes, writes a
 * correction back through the controller and reports the result with changed. The spec is kept as
 * live state: read-only, limits, placeholder and the parent's last value are read from it later
 * on.
 */
#include "widgets/common/kelo_form_input.h"

#include "i18n/translations.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace kelo {

namespace {
bool isNumberType(KeloInputType t) { return t == KeloInputType::number || t == KeloInputType::numberDecimal; }
}  // namespace

KeloFormInput::KeloFormInput(const KeloFormInputSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
    if (spec_.size.isValid()) setFixedSize(spec_.size);
    KeloTextFieldSpec fs;
    fs.controller = new KeloTextController(spec_.value.value_or(QString()), this);
    fs.keyboardType = spec_.keyboardType;
    fs.textInputAction = KeloInputAction::done;
    fs.fontSize = spec_.fontSize;
    fs.textColor = spec_.textColor;
    fs.textAlign = spec_.textAlign;
    fs.autofocus = spec_.autofocus;
    fs.obscureText = spec_.obscureText;
    fs.maxLength = spec_.maxLength;
    fs.readOnly = spec_.readOnly;
    // The digit filter depends on the keyboard type, the clamping in onEdited() on integerMode or
    // decimalMode. A number field with neither mode is filtered but not clamped.
    if (isNumberType(spec_.keyboardType))
        fs.formatters.append(keloAllowFormatter(keloDigitPattern(spec_.integerMode, spec_.decimalDigits)));
    field_ = new KeloTextField(fs, this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(spec_.padding);
    row->setSpacing(0);
    row->addWidget(field_, 1);
    if (spec_.showCounter) {
        counter_ = new QLabel(this);
        counter_->setFont(KeloTheme::font(spec_.fontSize));
        counter_->setStyleSheet(QStringLiteral("color: %1;").arg(KeloColor::placeholder.name()));
        row->addSpacing(10);
        row->addWidget(counter_);
        updateCounter();
    }
    if (spec_.suffix) {
        row->addSpacing(10);
        spec_.suffix->setParent(this);
        row->addWidget(spec_.suffix);
    }

    connect(field_, &KeloTextField::changed, this, &KeloFormInput::onEdited);
    connect(field_, &KeloTextField::submitted, this, &KeloFormInput::submitted);
    connect(field_, &KeloTextField::focusChanged, this, &KeloFormInput::onFocus);
    connect(field_, &KeloTextField::tappedOutside, this, [this] {
        if (spec_.unfocusOnTapOutside) field_->editor()->clearFocus();
    });
    // Listening to the controller as well keeps the counter right when code sets the text.
    connect(controller(), &KeloTextController::textChanged, this, [this] { updateCounter(); });
    bindTexts(this, [this](const Translations&) { retranslate(); });
}

void KeloFormInput::setPlaceholder(const QString& placeholder) {
    spec_.placeholder = placeholder;
    retranslate();
}

// The default hint is looked up at each call and not stored in the spec, so an empty placeholder
// can follow a change of language.
void KeloFormInput::retranslate() {
    field_->setHintText(spec_.placeholder.isEmpty() ? t().common.enter : spec_.placeholder);
}

void KeloFormInput::onFocus(bool hasFocus) {
    // Stored before the signal, so a listener that asks hasInputFocus() or borderColor() gets the
    // new state.
    hasFocus_ = hasFocus;
    emit focusChanged(hasFocus);
    update();
    // Typing replaces the old value: select it all once the focusing press is
    // over (a press would otherwise place the caret again). The focus given
    // back after a loading layer or a dialog over the field went leaves text
    // and caret as they were: the cashier goes on typing.
    if (hasFocus && !spec_.readOnly && field_->lastFocusReason() != Qt::PopupFocusReason)
        QTimer::singleShot(0, this, [this] {
            // The focus may have gone again before the event loop gets here, and then nothing is
            // to be selected.
            if (hasFocus_) controller()->selectAll();
        });
}

// The limits are read at each edit, so a new maximum from setMax() counts from the next edit on
// and leaves the present text alone.
void KeloFormInput::onEdited(const QString& text) {
    QString reported = text;
    if (spec_.integerMode || spec_.decimalMode) {
        const KeloClampOutcome out = keloClampTyped(text, spec_.min, spec_.max);
        // The field is rewritten only when the clamp asks for it, since this moves the caret to
        // the end. Without a rewrite, the reported text may still differ from the one on screen.
        if (out.replaced)
            controller()->setValue({out.reported, KeloTextSelection::collapsed(int(out.reported.size()))});
        reported = out.reported;
    }
    emit changed(reported);
    updateCounter();
}

// The comparison is with the last value the parent gave, not with the typed text. If the parent
// gave "5" and the user typed "8", another "5" leaves "8" standing; a "6" replaces it. With
// syncValue, going from a value to none empties the field.
void KeloFormInput::setValue(const std::optional<QString>& value) {
    if (!spec_.syncValue || value == spec_.value) {
        spec_.value = value;
        return;
    }
    spec_.value = value;
    controller()->setText(value.value_or(QString()));
}

void KeloFormInput::setReadOnly(bool readOnly) {
    if (spec_.readOnly == readOnly) return;
    spec_.readOnly = readOnly;
    field_->setReadOnly(readOnly);
    update();
}

// The length is in UTF-16 units, so an emoji may count as two or more.
QString KeloFormInput::counterText() const {
    if (!counter_) return {};
    return QStringLiteral("%1/%2").arg(text().size()).arg(spec_.maxLength);
}

void KeloFormInput::updateCounter() {
    if (counter_) counter_->setText(counterText());
}

QColor KeloFormInput::borderColor() const {
    if (!spec_.bordered) return Qt::transparent;
    return hasFocus_ ? KeloColor::accent : KeloColor::fieldBorder;
}

QColor KeloFormInput::fillColor() const {
    if (!spec_.bordered) return Qt::transparent;
    return spec_.readOnly ? KeloColor::disabledFill : KeloColor::white;
}

void KeloFormInput::paintEvent(QPaintEvent*) {
    if (!spec_.bordered) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(borderColor(), 1));
    p.setBrush(fillColor());
    // The pen is 1 wide and centred on the outline. Moving the outline in by 0.5 puts the stroke
    // on whole pixels and keeps it inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), spec_.radius, spec_.radius);
}

}  // namespace kelo

#include "moc_kelo_form_input.cpp"
