#pragma once
#include <QWidget>

namespace kelo {

class KeloPageNavigator;
class ProviderScope;

// The root view of the main engine: it holds the app-wide state scope and the
// one navigator, whose route stack fills the window, and opens the initial
// route "/checkstand/menu".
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
