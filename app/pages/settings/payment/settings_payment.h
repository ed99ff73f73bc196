#pragma once
// The payments page: the terminal's built-in pay methods (show QR, scan to
// pay, on account), saved on this terminal 1.5 s after the last change while
// the page is still there, and the brand's custom methods, switched for the
// store on the back-end (a switch moves only when the reload shows it).
// The rows are made once and set in place by every answer, so a switch
// pressed while an answer arrives still takes the tap.
#include "pages/settings/payment/api/payment_api.h"
#include "pages/settings/widgets/settings_cards.h"
#include "request/models/settings_models.h"
#include "utils/guards.h"

#include <QList>
#include <QWidget>

#include <array>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloKeyedChildren;
class KeloSwitch;
class SettingsScrollColumn;

class SettingsPayment : public SettingsScrollPage {
    Q_OBJECT
public:
    explicit SettingsPayment(QWidget* parent = nullptr);
    ~SettingsPayment() override;

    const QList<CustomPayment>& methods() const { return methods_; }
    qint64 personOnAccount() const { return personOnAccount_; }
    // The switch rows in page order: show QR, scan to pay, on account, then
    // one per custom method.
    QList<KeloSwitch*> switches() const { return switches_; }
    void rebuild();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void loadMethods();
    void setBuiltIn(int which, bool value);
    void switchCustom(const CustomPayment& method);
    void save();
    void build(const std::array<bool, 3>& values);

    struct BuiltInRow {
        SettingsCardItem* item = nullptr;
        KeloSwitch* toggle = nullptr;
    };

    PaymentApi api_;
    QList<CustomPayment> methods_;
    qint64 personOnAccount_ = 0;
    CustomerInfoModel contact_;
    Debounced<> saver_;
    bool started_ = false;
    QList<KeloSwitch*> switches_;
    QWidget* notice_ = nullptr;
    QLabel* noticeText_ = nullptr;
    QLabel* hotline_ = nullptr;
    SettingsCardTitle* defaultTitle_ = nullptr;
    SettingsCardItem* cash_ = nullptr;
    BuiltInRow builtIn_[3];
    SettingsCardTitle* customTitle_ = nullptr;
    KeloKeyedChildren* customRows_ = nullptr;
};

}  // namespace kelo
