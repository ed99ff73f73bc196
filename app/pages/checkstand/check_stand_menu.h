#pragma once
#include <QWidget>

namespace kelo {

// The order-taking page. It is the initial route: when the terminal has no
// saved sign-in it sends the cashier to the login page.
class CheckStandMenu : public QWidget {
    Q_OBJECT
public:
    explicit CheckStandMenu(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool checked_ = false;
};

}  // namespace kelo
