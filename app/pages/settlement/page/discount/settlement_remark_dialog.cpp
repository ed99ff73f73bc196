/*
 * Builds the dialog once, in the constructor, from the header down to the footer. The field's
 * controller holds the current text: typing and preset taps both change it, and its textChanged
 * signal redraws the counter. The confirm answer is read during construction and its pointer is
 * not kept, so it need not outlive the constructor. The result leaves through onConfirm just
 * before the dialog is popped.
 */
#include "pages/settlement/page/discount/settlement_remark_dialog.h"

#include "i18n/translations.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

namespace {

// The bordered box around the remark field and its counter.
class RemarkBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(KeloColor::fieldBorder);
        p.setBrush(Qt::white);
        // The half-pixel inset puts the one-pixel border on pixel centres, so it stays sharp and
        // inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
};

}  // namespace

// Counts UTF-16 units, so a character outside the basic plane adds 7 twice. Two ideographs give 24
// + 28 = 52, and "A1" gives 24 + 14 = 38.
int SettlementRemarkDialog::presetWidth(const QString& text) {
    int w = 24;
    for (QChar c : text) w += (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5) ? 14 : 7;
    return w;
}

// A null answer means no presets and the translated placeholder. The height test must match the
// one that adds the preset strip below: the 40 between the two heights is its 10 of spacing plus
// its 30 of height.
SettlementRemarkDialog::SettlementRemarkDialog(const QString& remark, const OrderConfirmModel* answer,
                                               std::function<void(QString)> onConfirm, QWidget* parent)
    : KeloDialogLayout(dialogWidth,
                       answer && answer->remarkOpen && !answer->quickRemark.isEmpty() ? heightWithPresets : heightWithout,
                       nullptr, parent) {
    const auto& tr = t().settlement.remarkDialog;
    hint_ = answer && !answer->defaultRemark.isEmpty() ? answer->defaultRemark : tr.placeholder;
    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(new KeloDialogHeader({.title = tr.title, .padding = QMargins()}, column));
    auto* box = new RemarkBox(column);
    box->setFixedSize(inputSize);
    auto* b = new QVBoxLayout(box);
    b->setContentsMargins(10, 6, 10, 4);
    b->setSpacing(0);
    field_ = new KeloTextField({.decoration = {.hintText = hint_}, .keyboardType = KeloInputType::multiline,
                                .maxLines = 3, .maxLength = maxLength},
                               box);
    // A longer stored remark is cut to the limit on opening, so confirming without an edit hands
    // back the cut text.
    field_->controller()->setText(remark.left(maxLength));
    b->addWidget(field_, 1);
    counter_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, box);
    counter_->setAlignment(Qt::AlignRight);
    b->addWidget(counter_);
    auto updateCounter = [this] { counter_->setText(QStringLiteral("%1/%2").arg(text().size()).arg(maxLength)); };
    connect(field_->controller(), &KeloTextController::textChanged, this, updateCounter);
    // The first text was set before the signal was connected, so the counter needs this call to
    // show its starting value.
    updateCounter();
    v->addWidget(box, 0, Qt::AlignHCenter);
    if (answer && answer->remarkOpen && !answer->quickRemark.isEmpty()) {
        v->addSpacing(10);
        auto* scroll = new QScrollArea(column);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setFixedSize(inputSize.width(), 30);
        keloTouchScroll(scroll);
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        for (const QString& preset : answer->quickRemark) {
            auto* button = new KeloButton({.text = preset, .size = QSize(presetWidth(preset), 30), .fontSize = 14}, row);
            // The preset is captured by value because the tap comes long after the loop and the
            // answer may be gone.
            connect(button, &KeloButton::tapped, this, [this, preset] {
                // The joined text is cut, not refused: 198 characters plus a preset of 5 keep its
                // first 2.
                const QString joined = QString(text() + preset).left(maxLength);
                field_->controller()->setText(joined);
                field_->controller()->setSelection(KeloTextSelection::collapsed(int(joined.size())));
            });
            h->addWidget(button);
            presets_ << button;
        }
        h->addStretch(1);
        // QScrollArea takes the size of its widget from the layout, so the row is filled before it
        // is handed over.
        scroll->setWidget(row);
        v->addWidget(scroll, 0, Qt::AlignHCenter);
    }
    v->addSpacing(10);
    footer_ = new KeloDialogFooter({}, column);
    v->addWidget(footer_);
    setChild(column);
    connect(footer_->cancelButton(), &KeloButton::tapped, this, [this] { KeloNavigator::pop(this); });
    // The text is handed over before the pop, while the field still exists. An empty callback is
    // allowed, and the dialog then just closes.
    connect(footer_->confirmButton(), &KeloButton::tapped, this, [this, onConfirm] {
        if (onConfirm) onConfirm(text());
        clearFocus();
        KeloNavigator::pop(this);
    });
}

QString SettlementRemarkDialog::text() const { return field_->controller()->text(); }

void showSettlementRemarkDialog(const QWidget* context, const QString& remark, const OrderConfirmModel* answer,
                                std::function<void(QString)> onConfirm) {
    KeloNavigator::showDialog(context, new SettlementRemarkDialog(remark, answer, std::move(onConfirm)));
}

}  // namespace kelo

#include "moc_settlement_remark_dialog.cpp"
