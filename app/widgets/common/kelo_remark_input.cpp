#include "widgets/common/kelo_remark_input.h"

#include "i18n/translations.h"
#include "widgets/common/kelo_theme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <algorithm>
#include <QVBoxLayout>

namespace kelo {

namespace {
constexpr int kBoxWidth = 643;
constexpr int kBoxHeight = 90;
constexpr int kSpaceBelow = 20;
}  // namespace

KeloDialogRemarkInput::KeloDialogRemarkInput(const QString& defaultRemark, QWidget* parent)
    : QWidget(parent), defaultRemark_(defaultRemark), editor_(new QPlainTextEdit(this)), counter_(new QLabel(this)) {
    setFixedSize(kBoxWidth, kBoxHeight + kSpaceBelow);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10 + kSpaceBelow);
    layout->setSpacing(0);

    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setFont(KeloTheme::font(14));
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    editor_->document()->setDocumentMargin(0);
    QPalette pal = editor_->palette();
    pal.setColor(QPalette::Text, KeloColor::text);
    pal.setColor(QPalette::PlaceholderText, KeloColor::placeholder);
    pal.setColor(QPalette::Base, Qt::transparent);
    editor_->setPalette(pal);
    editor_->viewport()->setAutoFillBackground(false);
    editor_->installEventFilter(this);
    layout->addWidget(editor_, 1);

    counter_->setFont(KeloTheme::font(12));
    counter_->setStyleSheet(QStringLiteral("color: %1;").arg(KeloColor::placeholder.name()));
    counter_->setAlignment(Qt::AlignRight);
    layout->addWidget(counter_);

    connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
        if (enforcing_) return;
        enforceLimit();
        const QString now = text();
        counter_->setText(QStringLiteral("%1/%2").arg(now.size()).arg(maxLength));
        emit textChanged(now);
    });
    counter_->setText(QStringLiteral("0/%1").arg(maxLength));
    retranslate();
    onLocaleChanged(this, [this](const Translations&) { retranslate(); });
}

QString KeloDialogRemarkInput::text() const { return editor_->toPlainText(); }

void KeloDialogRemarkInput::setText(const QString& text) { editor_->setPlainText(text.left(maxLength)); }

void KeloDialogRemarkInput::setDefaultRemark(const QString& defaultRemark) {
    defaultRemark_ = defaultRemark;
    retranslate();
}

QString KeloDialogRemarkInput::placeholder() const { return editor_->placeholderText(); }

void KeloDialogRemarkInput::retranslate() {
    editor_->setPlaceholderText(defaultRemark_.isEmpty() ? t().common.enterRemark : defaultRemark_);
}

void KeloDialogRemarkInput::enforceLimit() {
    // Input beyond the limit is refused: the text keeps its first 50 characters.
    const QString now = text();
    if (now.size() <= maxLength) return;
    enforcing_ = true;
    QTextCursor cursor = editor_->textCursor();
    const int position = std::min<int>(cursor.position(), maxLength);
    editor_->setPlainText(now.left(maxLength));
    cursor = editor_->textCursor();
    cursor.setPosition(position);
    editor_->setTextCursor(cursor);
    enforcing_ = false;
}

bool KeloDialogRemarkInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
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
    p.drawRoundedRect(QRectF(0.5, 0.5, kBoxWidth - 1, kBoxHeight - 1), 8, 8);
}

}  // namespace kelo
