#pragma once
#include <QWidget>

namespace kelo {

// The order-taking page, the initial route. When it opens, and again when
// the network comes back, it runs the sign-in sequence of the global state,
// which sends the cashier to the login page when the terminal has no saved
// sign-in, or to the desk panel in desk mode.
class CheckStandMenu : public QWidget {
    Q_OBJECT
public:
    explicit CheckStandMenu(QWidget* parent = nullptr);
    ~CheckStandMenu() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void initGlobal();
    bool opened_ = false;
};

}  // namespace kelo
