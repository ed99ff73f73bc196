#pragma once
// Redeeming what a customer shows at the counter: a Douyin or Meituan
// group-buy coupon, a points-mall order ("JF…") or a member coupon ("HX…").
// The menu's tool-bar entry, the discount panel's Douyin button and the
// checkout's group-buy tiles open the flow: a dialog that waits for the scan
// gun, or the camera page, and from either the code input dialog. A scanned
// code is routed by its prefix (redemption_route.h); a group-buy code goes to
// the sale's prepare (which lists the coupon's goods on the left), the other
// two load their panel and turn the menu's left panel to it.
//
//   thirdPartyCouponVerifyButtonClick(page);                                   // the menu entry
//   thirdPartyCouponVerifyButtonClick(page, {.couponType = ThirdPartyCouponType::tiktokAll,
//                                            .trace = u"settlement"_s, .callback = found});
#include "pages/checkstand/third_party_coupon/redemption_route.h"
#include "utils/future.h"
#include "widgets/business/cs_inlet_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_keypad.h"

#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace kelo {

class KeloCodeScanner;
class KeloNumericKeypad;
class KeloTabs;
class KeloTextController;
class KeloTextField;
class ProviderScope;
class QrCameraView;

// The store's bindings and redemption scene as the global state holds them.
RedemptionStoreState redemptionStoreState(ProviderScope* scope);

// Opens the waiting dialog (scanPayCodeType 1) or the camera page; the future
// ends when that first dialog or page closes.
Future<QVariant> thirdPartyCouponVerifyButtonClick(const QWidget* context, ThirdPartyCouponFlow flow = {});

// The tool bar's "Redeem" entry; the tool bar places it only while the
// store's redemption switch is on.
class ThirdPartyCouponVerifyWidget : public CsInletButton {
    Q_OBJECT
public:
    explicit ThirdPartyCouponVerifyWidget(QWidget* parent = nullptr);
    static bool shownFor(ProviderScope* scope);
};

// Routes scanned codes one at a time for a dialog or page of the flow: a
// code that comes while one is handled is ignored. finished(close) ends each
// handled code; only a Meituan code the store cannot take leaves the
// dialog open (close false).
class ScannedCodeRouter : public QObject {
    Q_OBJECT
public:
    ScannedCodeRouter(ThirdPartyCouponFlow flow, QWidget* host);
    void handle(const QString& code);
    bool busy() const { return busy_; }

signals:
    void finished(bool close);

private:
    void finish(bool close, bool runCallback);

    ThirdPartyCouponFlow flow_;
    QPointer<QWidget> host_;
    bool busy_ = false;
};

// The dialog that waits for the scan gun.
class ThirdPartyCouponVerifyDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 420;
    static constexpr int dialogHeight = 400;
    static constexpr int minFastKeys = 8;

    ThirdPartyCouponVerifyDialog(std::function<void()> onClose, ThirdPartyCouponFlow flow, const QWidget* context,
                                 QWidget* parent = nullptr);
    KeloCodeScanner* scanner() const { return scanner_; }
    ScannedCodeRouter* router() const { return router_; }
    // Closes and opens the code input dialog with the same flow.
    void enterCode();

private:
    ThirdPartyCouponFlow flow_;
    QPointer<const QWidget> context_;
    KeloCodeScanner* scanner_;
    ScannedCodeRouter* router_;
};

// The camera page: the hint, the camera preview and "Enter Code". A code the
// camera reads takes the scan gun's route.
class ThirdCouponVerifyScanner : public QWidget {
    Q_OBJECT
public:
    static constexpr int previewSide = 300;

    ThirdCouponVerifyScanner(ThirdPartyCouponFlow flow, const QWidget* context, QWidget* parent = nullptr);
    QrCameraView* camera() const { return camera_; }
    ScannedCodeRouter* router() const { return router_; }
    void enterCode();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThirdPartyCouponFlow flow_;
    QPointer<const QWidget> context_;
    QrCameraView* camera_;
    ScannedCodeRouter* router_;
};

// The code typed on the keypad, the keyboard or a scan gun, redeemed as the
// chosen tab's kind.
class ThirdPartyCouponCodeInputDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 600;
    static constexpr int dialogHeight = 560;
    static constexpr int maxCodeLength = 15;
    static constexpr int mallPrefixDelayMs = 100;

    ThirdPartyCouponCodeInputDialog(ThirdPartyCouponFlow flow, const QWidget* context, QWidget* parent = nullptr);

    RedemptionKind tab() const { return tab_; }
    QList<RedemptionKind> shownTabs() const { return tabs_.shown; }
    void selectTab(RedemptionKind kind);
    KeloTextController* controller() const { return controller_; }
    KeloTextField* field() const { return field_; }
    KeloNumericKeypad* keypad() const { return keypad_; }
    KeloTabs* tabBar() const { return tabBar_; }
    KeloDialogFooter* footer() const { return footer_; }
    void pressKey(const QString& keyText, KeloKeyboardKeyType keyType);
    void confirm();
    void scanAgain();

private:
    void closeAfter(bool ok, bool runCallback);

    ThirdPartyCouponFlow flow_;
    QPointer<const QWidget> context_;
    RedemptionStoreState store_;
    CodeInputTabs tabs_;
    RedemptionKind tab_ = RedemptionKind::meituan;
    KeloTextController* controller_;
    KeloTextField* field_;
    KeloNumericKeypad* keypad_;
    KeloTabs* tabBar_ = nullptr;
    KeloDialogFooter* footer_;
    QTimer mallPrefix_;
};

Future<QVariant> showThirdPartyCouponCodeInputDialog(const QWidget* context, ThirdPartyCouponFlow flow);

}  // namespace kelo
