#pragma once
// The version line of the sign-in page ("版本号：" / "Version: " and the
// application's version), in its least form: the update check of the app
// updater is not part of this build, so a tap does nothing yet.
#include <QLabel>

namespace kelo {

class KeloVersionAndUpdate : public QLabel {
    Q_OBJECT
public:
    explicit KeloVersionAndUpdate(QWidget* parent = nullptr);
};

}  // namespace kelo
