#pragma once
#include <QWidget>

namespace kelo {

class KeloPageNavigator;
class ProviderScope;

// The root view of the main engine. It is made once the preference store is
// in the app-wide state scope and the language is chosen, inside the window
// that start-up prepared: it becomes the scope's root (what the screen-size
// provider measures), gives its pages the main text style, keeps the scale
// factors on its size against the 1024 × 768 design, and opens the one
// navigator, whose route stack fills it, on the initial route
// "/checkstand/menu".
class KeloCheckStand : public QWidget {
    Q_OBJECT
public:
    explicit KeloCheckStand(ProviderScope* scope, QWidget* parent = nullptr);
    ~KeloCheckStand() override;

    KeloPageNavigator* navigator() const { return navigator_; }

private:
    ProviderScope* scope_;
    KeloPageNavigator* navigator_;
};

}  // namespace kelo
