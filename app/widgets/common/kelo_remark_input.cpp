/*
 * Draws a bordered box around a borderless text field and keeps a used/limit counter under the
 * text. The field and the callers share one controller: each change it reports refreshes the
 * counter and is passed on through textChanged. Return and Enter are caught on the inner editor
 * before it sees them and leave as submitted, so neither types a line break.
 */
#include "widgets/common/kelo_remark_input.h"

#include "i18n/translations.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kelo {

namespace {
constexpr int kRemarkBoxWidth = 643;
constexpr int kRemarkBoxHeight = 90;
// Height under the drawn frame that still belongs to the widget: the widget is 110 high, the frame
// 90.
constexpr int kRemarkSpaceBelow = 20;
}  // namespace

KeloDialogRemarkInput::KeloDialogRemarkInput(const QString& defaultRemark, QWidget* parent)
    : QWidget(parent), defaultRemark_(defaultRemark), controller_(new KeloTextController({}, this)) {
    setFixedSize(kRemarkBoxWidth, kRemarkBoxHeight + kRemarkSpaceBelow);
    auto* layout = new QVBoxLayout(this);
    // The 20 below the frame are added to the bottom margin, so field and counter stay inside it:
    // 110 - 10 - 30 leaves them 70.
    layout->setContentsMargins(12, 10, 12, 10 + kRemarkSpaceBelow);
    layout->setSpacing(0);

    // Typing into a full box is refused, wherever the caret stands.
    field_ = new KeloTextField({.controller = controller_,
                                .textInputAction = KeloInputAction::done,
                                .fontSize = 14,
                                .textAlign = Qt::AlignLeft,
                                .maxLines = 3,
                                .maxLength = maxLength},
                               this);
    editor()->installEventFilter(this);
    layout->addWidget(field_, 1);

    counter_ = new QLabel(this);
    counter_->setFont(KeloTheme::font(12));
    counter_->setStyleSheet(QStringLiteral("color: %1;").arg(KeloColor::placeholder.name()));
    counter_->setAlignment(Qt::AlignRight);
    layout->addWidget(counter_);

    connect(controller_, &KeloTextController::textChanged, this, [this](const QString& now) {
        counter_->setText(counterText());
        emit textChanged(now);
    });
    // The signal comes with a change, so the first text, "0/50", is set by hand.
    counter_->setText(counterText());
    retranslate();
    onLocaleChanged(this, [this](const Translations&) { retranslate(); });
}

QString KeloDialogRemarkInput::text() const { return controller_->text(); }

// Cuts silently to the first 50 units. The cut and the counter both go by UTF-16 units, so an
// emoji stored as a surrogate pair takes 2 of the 50.
void KeloDialogRemarkInput::setText(const QString& text) { controller_->setText(text.left(maxLength)); }

QPlainTextEdit* KeloDialogRemarkInput::editor() const { return field_->plainTextEdit(); }

void KeloDialogRemarkInput::setDefaultRemark(const QString& defaultRemark) {
    defaultRemark_ = defaultRemark;
    retranslate();
}

QString KeloDialogRemarkInput::placeholder() const { return editor()->placeholderText(); }

QString KeloDialogRemarkInput::counterText() const {
    return QStringLiteral("%1/%2").arg(controller_->text().size()).arg(maxLength);
}

void KeloDialogRemarkInput::retranslate() {
    // A default remark wins over the translated hint, so a language switch changes the placeholder
    // only while the default is empty.
    field_->setHintText(defaultRemark_.isEmpty() ? t().common.enterRemark : defaultRemark_);
}

bool KeloDialogRemarkInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The return key is the done action, not a line break.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            emit submitted(text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KeloDialogRemarkInput::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(KeloColor::fieldBorder, 1));
    p.setBrush(KeloColor::white);
    // A caller may narrow the box (a side panel); the frame follows its width.
    p.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, kRemarkBoxHeight - 1), 8, 8);
}

}  // namespace kelo

#include "moc_kelo_remark_input.cpp"
