/*
 * Provides a framed note field with an optional length counter and a scrolling row of preset chips
 * that append their text to the note. The controller holds the text: its change signal renews the
 * counter and is passed on as textChanged, while a tapped chip goes through appendPreset and
 * setText to the same controller. The chip row stays hidden until setPresets brings at least one
 * preset. A free function loads the store's presets for the owner of such a field to hand over.
 */
#include "pages/desk/desk_detail/widgets/desk_note_input.h"

#include "pages/desk/api/desk_console_api.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

namespace {

constexpr int kNoteLineHeight = 20;
constexpr int kNoteBoxPadding = 10;
constexpr int kNoteCounterHeight = 18;
constexpr int kNoteChipHeight = 30;
constexpr int kNoteChipGap = 8;
constexpr int kNoteChipTop = 10;

}  // namespace

// Estimates the width by adding a fixed amount per character to 24, without measuring a font. "AB"
// gives 24 + 7 + 7 = 38 under orderNote and 24 + 8 + 8 = 40 otherwise; two Chinese characters give
// 52 under both. A blank is 7 under orderNote but 14 otherwise, as it is not in the narrow
// pattern.
int deskPresetChipWidth(const QString& text, DeskChipRule rule) {
    // The ASCII run from A to z holds the six signs between Z and a as well;
    // the estimate is the store back-office's, kept so chips line up alike.
    static const QRegularExpression narrow(QStringLiteral("[A-z]|\\d"));
    int width = 24;
    for (const QChar c : text) {
        if (rule == DeskChipRule::orderNote)
            width += (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5) ? 14 : 7;
        else
            width += narrow.match(QString(c)).hasMatch() ? 8 : 14;
    }
    return width;
}

// Joins without a separator and cuts from the end, so the preset loses its tail first: a note of 8
// and a preset of 5 with a cut of 10 keep 2 characters of the preset. Without a cut the result may
// grow freely.
QString deskNoteWithPreset(const QString& note, const QString& preset, std::optional<int> cut) {
    QString next = note + preset;
    if (cut && next.size() > *cut) next.truncate(*cut);
    return next;
}

DeskNoteInput::DeskNoteInput(const DeskNoteInputSpec& spec, QWidget* parent)
    : QWidget(parent), spec_(spec), controller_(new KeloTextController({}, this)) {
    setObjectName(QStringLiteral("deskNoteInput"));
    setFixedWidth(spec_.width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    box_ = new QWidget(this);
    box_->setObjectName(QStringLiteral("deskNoteBox"));
    auto* inner = new QVBoxLayout(box_);
    inner->setContentsMargins(12, kNoteBoxPadding, 12, kNoteBoxPadding);
    inner->setSpacing(0);
    field_ = new KeloTextField({.controller = controller_,
                                .decoration = {.hintText = spec_.hint},
                                .textInputAction = KeloInputAction::done,
                                .fontSize = 14,
                                .maxLines = std::max(2, spec_.lines),
                                .maxLength = spec_.maxLength},
                               box_);
    const int counterHeight = spec_.maxLength ? kNoteCounterHeight : 0;
    // Three lines give 3 * 20 + 4 = 64.
    int fieldHeight = spec_.lines * kNoteLineHeight + 4;
    if (spec_.boxHeight) {
        // A given box height: the lines take what the counter leaves, the
        // padding what is left over, at least 4 above and below.
        fieldHeight = std::min(fieldHeight, *spec_.boxHeight - counterHeight - 8);
        const int pad = (*spec_.boxHeight - counterHeight - fieldHeight) / 2;
        // The bottom takes the rest instead of pad again, so an odd remainder is not lost. A box
        // of 101 with a counter and three lines leaves 101 - 18 - 64 = 19, split into 9 above and
        // 10 below.
        inner->setContentsMargins(12, pad, 12, *spec_.boxHeight - counterHeight - fieldHeight - pad);
    }
    field_->setFixedHeight(fieldHeight);
    inner->addWidget(field_);
    // Without a given height the box grows from its contents: three lines with a counter make 64 +
    // 20 + 18 = 102.
    const int boxHeight = spec_.boxHeight.value_or(fieldHeight + 2 * kNoteBoxPadding + counterHeight);
    // The counter exists only when there is a maximum, which is why its later uses test the
    // pointer.
    if (spec_.maxLength) {
        counter_ = new QLabel(box_);
        counter_->setObjectName(QStringLiteral("deskNoteCounter"));
        counter_->setFont(KeloTheme::font(12));
        counter_->setStyleSheet(QStringLiteral("color: %1;").arg(KeloColor::secondaryText.name()));
        counter_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        counter_->setFixedHeight(kNoteCounterHeight);
        inner->addWidget(counter_);
    }
    box_->setFixedHeight(boxHeight);
    column->addWidget(box_);

    chipScroll_ = new QScrollArea(this);
    chipScroll_->setObjectName(QStringLiteral("deskNoteChips"));
    chipScroll_->setFrameShape(QFrame::NoFrame);
    chipScroll_->setWidgetResizable(true);
    chipScroll_->setFixedHeight(kNoteChipHeight);
    chipScroll_->viewport()->setAutoFillBackground(false);
    auto* chipBox = new QWidget;
    chipBox->setAutoFillBackground(false);
    chipRow_ = new QHBoxLayout(chipBox);
    chipRow_->setContentsMargins(0, 0, 0, 0);
    chipRow_->setSpacing(kNoteChipGap);
    chipRow_->addStretch(1);
    chipKeyed_ = new KeloKeyedChildren(chipRow_, this);
    // The scroll area takes ownership of chipBox here, so it needs no parent when created.
    chipScroll_->setWidget(chipBox);
    keloTouchScroll(chipScroll_);
    // The chips stand on whatever ground the box stands on.
    chipScroll_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // The gap above the chips goes with them.
    chipGap_ = new QWidget(this);
    chipGap_->setFixedHeight(kNoteChipTop);
    column->addWidget(chipGap_);
    column->addWidget(chipScroll_);
    chipScroll_->hide();
    chipGap_->hide();
    // Takes the spare height, so the box keeps its place at the top when the chips appear or go.
    column->addStretch(1);

    connect(controller_, &KeloTextController::textChanged, this, [this](const QString& now) {
        if (counter_) counter_->setText(counterText());
        emit textChanged(now);
    });
    // No change has been signalled yet, so the first count, such as 0/200, is written by hand.
    if (counter_) counter_->setText(counterText());
}

QString DeskNoteInput::text() const { return controller_->text(); }

void DeskNoteInput::setText(const QString& text) {
    // Puts the cursor behind the last character, so typing goes on after an appended preset.
    controller_->setValue({text, KeloTextSelection::collapsed(int(text.size()))});
}

void DeskNoteInput::setHint(const QString& hint) {
    spec_.hint = hint;
    field_->setHintText(hint);
}

void DeskNoteInput::setPresets(const QStringList& presets) {
    // Keyed by the preset: a chip that stays is kept, so a press on it across
    // the presets arriving ends as its tap, and the note keeps its text and focus.
    chipKeyed_->update(presets, [this, &presets](int i) -> QWidget* {
        // The chip's tap handler outlives this call, so it needs its own copy of the text and not
        // the presets reference.
        const QString preset = presets[i];
        auto* chip = new KeloButton({.type = KeloButtonType::outline,
                                     .text = preset,
                                     .size = {deskPresetChipWidth(preset, spec_.chipRule), kNoteChipHeight},
                                     .fontSize = 14},
                                    chipScroll_->widget());
        chip->setObjectName(QStringLiteral("deskNoteChip"));
        connect(chip, &KeloTapArea::tapped, this, [this, preset] { appendPreset(preset); });
        return chip;
    });
    // Read back in full, because kept chips do not pass through the builder again. The cast holds
    // as the builder makes nothing but KeloButton.
    chips_.clear();
    for (QWidget* chip : chipKeyed_->children()) chips_ << static_cast<KeloButton*>(chip);
    chipScroll_->setVisible(!chips_.isEmpty());
    chipGap_->setVisible(!chips_.isEmpty());
}

// The limit used here is presetCut, a setting separate from the maxLength given to the field.
void DeskNoteInput::appendPreset(const QString& preset) { setText(deskNoteWithPreset(text(), preset, spec_.presetCut)); }

QString DeskNoteInput::counterText() const {
    if (!spec_.maxLength) return {};
    // size() counts UTF-16 units, so an emoji outside the basic plane adds 2.
    return QStringLiteral("%1/%2").arg(controller_->text().size()).arg(*spec_.maxLength);
}

void DeskNoteInput::clearFocus() {
    if (QWidget* editor = field_->editor()) editor->clearFocus();
}

void DeskNoteInput::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(KeloColor::fieldBorder, 1));
    p.setBrush(KeloColor::white);
    const QRect r = box_->geometry();
    // The frame is drawn by this widget around the place of box_, leaving the chips outside it.
    // The half-pixel inset puts the 1-wide pen on whole pixels and keeps it inside the rectangle.
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), spec_.radius, spec_.radius);
}

// done is not called when the read fails, so the receiver keeps the presets it has. An answer
// without data passes a default config.
void loadDeskRemarkPresets(QObject* receiver, std::function<void(const DeskRemarkConfig&)> done) {
    DeskConsoleApi().deskRemarkConfGet().then(receiver, [done = std::move(done)](const auto& r) {
        const auto* a = r.taken();
        if (!a) return;
        done(a->data.value_or(DeskRemarkConfig{}));
    });
}

}  // namespace kelo

#include "moc_desk_note_input.cpp"
