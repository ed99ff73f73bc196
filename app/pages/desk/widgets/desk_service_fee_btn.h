#pragma once
// The "Service Fee" button that the bag, the desk order-discount page, the
// settlement and the reverse checkout place. When first shown it loads the
// served desk's fees for its situation (not in the menu unless the desk is
// open and waiting for its first order) and shows only when the desk has a
// fee; a tap opens the fee selector, and the fees are priced again however
// the selector closed.
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;

namespace kelo {

class KeloButton;

struct DeskServiceFeeBtnSpec {
    QString situation;                                // "menu", "deskDiscount", "settlement", "orderReverse"
    std::function<bool()> guard;                      // asked before the selector opens
    std::function<void()> onChanged;                  // after the selector closed with 1
    std::function<void()> onLoaded;                   // once the fees were fetched
    std::optional<qint64> reverseAfterPayOrderId;     // reverse checkout only
    std::optional<qint64> diningNum;                  // reverse checkout only
};

class DeskServiceFeeBtn : public QWidget {
    Q_OBJECT
public:
    explicit DeskServiceFeeBtn(DeskServiceFeeBtnSpec spec, QWidget* parent = nullptr);

    bool isShownFlag() const { return visible_; }
    KeloButton* button() const { return button_; }
    // What a tap does.
    void openSelector();

private:
    void start();
    void refresh();

    DeskServiceFeeBtnSpec spec_;
    bool visible_ = true;
    QHBoxLayout* row_;
    KeloButton* button_ = nullptr;
};

}  // namespace kelo
