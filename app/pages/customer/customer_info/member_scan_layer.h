#pragma once
// Scanning a member's code with the scanner gun, as the customer page's
// search view and the member drawer's pad both offer it: the gun types the
// code into the view's field and ends it with Enter, while a dimmed layer
// over the view says the member code is awaited.
//
// The layer is the view's own, never the application's loading layer: that
// one takes the keyboard focus and would keep the scanner's keys from the
// field.
#include <QPointer>
#include <QWidget>

class QLabel;

namespace kelo {

// Whether the store scans with the gun; otherwise (a camera, which this
// system cannot drive) a toast over `from` says so and no scan starts.
bool memberScanGunReady(QWidget* from);

class MemberScanLayer : public QWidget {
    Q_OBJECT
public:
    struct Spec {
        QString objectName;
        // Taps reach the view below (the customer page keeps its pad usable).
        bool passTaps = false;
        // The message's width; 0 keeps it on one line at its natural width.
        int textWidth = 0;
        QString textObjectName;
    };

    // Covers `view` and follows its size; hidden until cover().
    MemberScanLayer(const Spec& spec, QWidget* view);

    QLabel* text() const { return text_; }
    // Shows the layer over the whole view, above its other children.
    void cover();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* text_ = nullptr;
};

}  // namespace kelo
