#pragma once
// The tool bars' network entry: "连接成功" in the light style while the
// terminal's link is up, "连接失败" in the disabled look while it is down; a
// tap opens the information dialog in both states. Both follow the network
// status (networkProvider) while they are shown.
#include "widgets/business/cs_inlet_button.h"
#include "widgets/common/kelo_dialog.h"

namespace kelo {

class KeloButton;
class KeloElidedLabel;
class KeloIconView;

class NetworkCheckerWidget : public CsInletButton {
    Q_OBJECT
public:
    explicit NetworkCheckerWidget(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void watch();
    void rebuild();
    bool watching_ = false;
};

class NetworkInfoDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit NetworkInfoDialog(QWidget* parent = nullptr);
    QString stateText() const;
    QString detailText() const;
    KeloButton* backButton() const { return back_; }

private:
    void rebuild();

    KeloElidedLabel* title_;
    QWidget* circle_;
    KeloElidedLabel* state_;
    KeloElidedLabel* detail_;
    KeloButton* back_;
};

}  // namespace kelo
