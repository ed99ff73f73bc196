/*
 * Builds a text box with a live character counter and a row of reason buttons beneath it. The text
 * lives in a KeloTextController, where typing, setText() and a tapped tag all meet, and its
 * textChanged signal refreshes the counter. A single-shot timer turns the presets held in spec_
 * into buttons once; tagsMade_ then closes setPresetReasons(). The cap of kMaxLength is kept in
 * two ways: by the field for typing, and by left() for text that comes from code.
 */
#include "pages/order/refund/order_remark_input.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

namespace {
constexpr int kRemarkTagsGap = 10;
}  // namespace

OrderRemarkInput::OrderRemarkInput(const OrderRemarkInputSpec& spec, QWidget* parent)
    : QWidget(parent), spec_(spec), controller_(new KeloTextController({}, this)) {
    setObjectName(QStringLiteral("orderRemarkInput"));
    setFixedWidth(std::max(spec_.width, 1));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kRemarkTagsGap);

    auto* box = new QWidget(this);
    box->setFixedSize(spec_.width, kBoxHeight);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(12, 8, 12, 6);
    boxLayout->setSpacing(0);
    // Typing into a full box is refused, wherever the caret stands.
    field_ = new KeloTextField({.controller = controller_,
                                .fontSize = 14,
                                .maxLines = 3,
                                .maxLength = kMaxLength},
                               box);
    boxLayout->addWidget(field_, 1);
    counter_ = keloLabel(counterText(), 12, 400, KeloColor::placeholder, box);
    counter_->setAlignment(Qt::AlignRight);
    boxLayout->addWidget(counter_);
    column->addWidget(box);

    tagRow_ = new QScrollArea(this);
    tagRow_->setObjectName(QStringLiteral("orderRemarkTagRow"));
    tagRow_->setFrameShape(QFrame::NoFrame);
    tagRow_->setWidgetResizable(false);
    // No wider than the text box: a box of 296 gets a row of 296, the default 410 one of 348. The
    // extra height leaves room for the scroll indicator under the tags.
    tagRow_->setFixedSize(std::min(kTagRowWidth, spec_.width), kTagHeight + KeloScrollIndicator::thickness + 2);
    tagRow_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    tagRow_->viewport()->setAutoFillBackground(false);
    keloTouchScroll(tagRow_);
    // Made without a parent, since setWidget() below hands it to the scroll area, which then owns
    // it.
    tagStrip_ = new QWidget;
    tagStrip_->setAutoFillBackground(false);
    tagLayout_ = new QHBoxLayout(tagStrip_);
    tagLayout_->setContentsMargins(0, 0, 0, 0);
    tagLayout_->setSpacing(kTagGap);
    tagRow_->setWidget(tagStrip_);
    // Stays hidden until makeTags() knows that there is a tag to show.
    tagRow_->hide();
    column->addWidget(tagRow_);
    column->addStretch(1);

    connect(controller_, &KeloTextController::textChanged, this, [this] { counter_->setText(counterText()); });
    bindTexts(this, [this](const Translations&) { applyHint(); });
    // The presets the owner passed by then; those that come later are not shown.
    QTimer::singleShot(kTagDelayMs, this, &OrderRemarkInput::makeTags);
    // Called last, so the owner gets the controller when the field, the counter and their
    // connection already exist.
    if (spec_.onControllerCreated) spec_.onControllerCreated(controller_);
}

int OrderRemarkInput::tagWidth(const QString& reason) {
    int width = 24;
    // Counted by code point, so a character outside the basic plane adds 8 once and not twice. "大杯
    // A" gives 24 + 14 + 14 + 8 + 8 = 68.
    for (char32_t c : reason.toUcs4()) width += (c >= 0x4E00 && c <= 0x9FA5) ? 14 : 8;
    return width;
}

void OrderRemarkInput::setHintText(const QString& hint) {
    spec_.hintText = hint;
    applyHint();
}

void OrderRemarkInput::applyHint() {
    field_->setHintText(spec_.hintText.isEmpty() ? t().order.fullRefund.enterRefundRemark : spec_.hintText);
}

void OrderRemarkInput::setPresetReasons(const QStringList& reasons) {
    if (!tagsMade_) spec_.presetReasons = reasons;
}

void OrderRemarkInput::makeTags() {
    // Set even when there are no presets, so an empty list is final too.
    tagsMade_ = true;
    int stripWidth = 0;
    for (const QString& reason : spec_.presetReasons) {
        auto* tag = new KeloButton({.type = KeloButtonType::outline,
                                    .text = reason,
                                    .size = QSize(tagWidth(reason), kTagHeight),
                                    .fontSize = 14,
                                    .padding = QMargins(0, 0, 0, 0)},
                                   tagStrip_);
        tag->setObjectName(QStringLiteral("orderRemarkTag"));
        connect(tag, &KeloButton::tapped, this, [this, reason] { appendReason(reason); });
        tagLayout_->addWidget(tag);
        tags_ << tag;
        // The gap counts from the second tag on: widths of 52 and 66 give 52 + 66 + 8 = 126.
        stripWidth += tagWidth(reason) + (stripWidth > 0 ? kTagGap : 0);
    }
    // The scroll area does not resize its widget (setWidgetResizable(false)), so the strip needs
    // its full width set here for the row to scroll.
    tagStrip_->setFixedSize(std::max(stripWidth, 1), kTagHeight);
    tagRow_->setVisible(!tags_.isEmpty());
}

void OrderRemarkInput::appendReason(const QString& reason) {
    // With 198 characters in the box, a reason of five adds only its first two. The cut counts
    // UTF-16 units, as the counter does.
    const QString text = QString(controller_->text() + reason).left(kMaxLength);
    controller_->setValue({text, KeloTextSelection::collapsed(int(text.size()))});
}

void OrderRemarkInput::setText(const QString& text) { controller_->setText(text.left(kMaxLength)); }

QString OrderRemarkInput::text() const { return controller_->text(); }

QPlainTextEdit* OrderRemarkInput::editor() const { return field_->plainTextEdit(); }

QString OrderRemarkInput::placeholder() const { return editor()->placeholderText(); }

QString OrderRemarkInput::counterText() const {
    return QStringLiteral("%1/%2").arg(controller_->text().size()).arg(kMaxLength);
}

void OrderRemarkInput::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(KeloColor::fieldBorder, 1));
    p.setBrush(KeloColor::white);
    // Drawn by this widget beneath the box child. The half-pixel inset centres the one-pixel pen
    // on whole pixels, which keeps the border sharp and inside the box.
    p.drawRoundedRect(QRectF(0.5, 0.5, spec_.width - 1, kBoxHeight - 1), 4, 4);
}

}  // namespace kelo

#include "moc_order_remark_input.cpp"
