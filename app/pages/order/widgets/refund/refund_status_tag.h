#pragma once
// The mark before the order's operation bar while a refund of the order is
// running ("Refunding", orange) or has failed ("Refund abnormal", red). A tap
// shows why for 3 s; a mouse pointer resting on it shows the same.
//
//   bar->addWidget(new RefundStatusTag(order.abnormalType.value_or(0), order.abnormalReason));
#include "widgets/common/kelo_popup.h"

#include <QColor>
#include <QString>

#include <optional>

class QTimer;

namespace kelo {

class RefundStatusTag : public KeloPopup {
    Q_OBJECT
public:
    static constexpr int kTipMaxWidth = 300;
    static constexpr int kShowForMs = 3000;
    static constexpr int kHoverDelayMs = 200;

    RefundStatusTag(qint64 abnormalType, const std::optional<QString>& abnormalReason, QWidget* parent = nullptr);

    QString text() const { return text_; }
    QString tip() const { return tip_; }
    QColor color() const { return color_; }

    // The tag's text, colour and tip for an abnormal type and reason.
    struct Look {
        QString text;
        QColor color;
        QString tip;
    };
    static Look lookOf(qint64 abnormalType, const std::optional<QString>& abnormalReason);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    RefundStatusTag(const Look& look, QWidget* parent);

    QString text_;
    QString tip_;
    QColor color_;
    QTimer* hover_;
};

}  // namespace kelo
