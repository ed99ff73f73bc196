#pragma once
#include <QWidget>

namespace kelo {

// The sign-in page of the terminal.
class AccountLogin : public QWidget {
    Q_OBJECT
public:
    explicit AccountLogin(bool flag = false, QWidget* parent = nullptr);
};

}  // namespace kelo
