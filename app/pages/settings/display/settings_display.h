#pragma once
// The display page: the application's language (follow the system, Chinese,
// English), handed to the language service, which stores it and switches
// every text at once.
#include <QWidget>

class QVBoxLayout;

namespace kelo {

class SettingsPicker;

class SettingsDisplay : public QWidget {
    Q_OBJECT
public:
    explicit SettingsDisplay(QWidget* parent = nullptr);
    SettingsPicker* picker() const { return picker_; }

private:
    void rebuild();

    QVBoxLayout* column_;
    SettingsPicker* picker_ = nullptr;
};

}  // namespace kelo
