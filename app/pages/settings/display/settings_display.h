#pragma once
// The display page: the application's language (follow the system, Chinese,
// English), handed to the language service, which stores it and switches
// every text at once. The page is built once; a switch sets its texts and the
// choice in place.
#include <QWidget>

namespace kelo {

class SettingsCardHeadline;
class SettingsCardItem;
class SettingsPicker;

class SettingsDisplay : public QWidget {
    Q_OBJECT
public:
    explicit SettingsDisplay(QWidget* parent = nullptr);
    SettingsPicker* picker() const { return picker_; }

private:
    void refresh();

    SettingsCardHeadline* headline_ = nullptr;
    SettingsCardItem* language_ = nullptr;
    SettingsPicker* picker_ = nullptr;
};

}  // namespace kelo
