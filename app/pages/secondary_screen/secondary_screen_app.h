#pragma once
// The customer display: the whole application of the display engine. It
// shows the idle pictures, the cart with its prices beside the busy
// pictures, the payment QR code with the amount, or the member authorisation
// code, as the cashier's screens tell it through keyed messages. It makes no
// request, keeps no preference and follows only its own language.
//
// The display engine's registrant builds it in the display window:
//
//   auto* app = new SecondaryScreenApp({.client = client, .texts = texts, .locale = locale}, displayView);
#include "pages/secondary_screen/secondary_screen_state.h"

#include <QPointer>
#include <QWidget>

namespace kelo {

class AppLocaleService;
class DisplayCarousel;
class DualviewClient;
class LocaleSettings;
class Translations;

struct SecondaryScreenEnv {
    DualviewClient* client = nullptr;
    LocaleSettings* texts = nullptr;    // the display's own texts
    AppLocaleService* locale = nullptr;  // applies "localeChanged" to `texts`
};

class SecondaryScreenApp : public QWidget {
    Q_OBJECT
public:
    static constexpr auto busyPicture = "assets/images/secondary_screen/default_welcome_busy.png";
    static constexpr auto idlePicture = "assets/images/secondary_screen/default_welcome_idle.png";

    explicit SecondaryScreenApp(const SecondaryScreenEnv& env, QWidget* parent = nullptr);
    ~SecondaryScreenApp() override;

    const SecondaryScreenState& state() const { return state_; }
    // Applies one message's arguments and redraws when it changed anything.
    void handleCall(const QVariant& arguments);
    // The carousel on screen, if the view has one.
    DisplayCarousel* carousel() const;

signals:
    // A message was taken over (after the redraw it caused).
    void messageHandled(const QString& key);
    // The first frame was drawn and readiness reported.
    void readyReported();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QWidget* buildCartColumn(qreal k);
    QWidget* buildPayment(qreal k, int width);
    QWidget* buildAuthorization(qreal k, int width);
    const Translations& tr() const;
    QList<QString> picturesFor(bool busy) const;
    int mainWidthFor(bool busy) const;

    SecondaryScreenEnv env_;
    SecondaryScreenState state_;
    QWidget* content_ = nullptr;
    QPointer<DisplayCarousel> carousel_;
    bool carouselBusy_ = false;
    bool firstFrame_ = true;
};

}  // namespace kelo
