#pragma once
// KeloPopup: content that, when tapped, shows a short dark tip bubble above it
// (or, in the top layer, below it) and hides it again after 6 seconds or on the
// next tap.
//
//   auto* help = new KeloPopup(new KeloIconView(...), tr.settings.cash.autoFinishTip, 200, false, false, this);
#include <QPointer>
#include <QString>
#include <QWidget>

#include "widgets/common/kelo_tap_area.h"

class QTimer;
class QVariantAnimation;

namespace kelo {

class KeloFloatingAnchor;

class KeloPopup : public KeloTapArea {
    Q_OBJECT
public:
    // `useOverlay` true: the bubble lives in the screen's top layer, lets taps
    // through and sits above the content, or below it with `below`. False: the
    // bubble belongs to the content and fades in above it.
    KeloPopup(QWidget* child, const QString& tips, int width, bool useOverlay, bool below, QWidget* parent = nullptr);
    ~KeloPopup() override;

    bool isBubbleShown() const;
    QWidget* bubble() const;
    // How long a shown bubble stays (6 s; tests shorten it).
    void setHideAfter(int ms);
    // The bubble's text, in place (a shown bubble stays up).
    void setTips(const QString& tips);
    QString tips() const;

protected:
    void onTap() override;

private:
    void showBubble();
    void hideBubble();
    void fadeTo(qreal target, int fullDurationMs);

    QWidget* child_;
    bool useOverlay_;
    bool below_;
    KeloFloatingAnchor* anchor_;
    QVariantAnimation* fade_;
    QTimer* timer_;
    bool appearing_ = false;
};

}  // namespace kelo
