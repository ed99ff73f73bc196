#pragma once
// The smart coupon: the coupon the back-end recommends for a member, sent
// with one tap. Opening checks the permission, loads the recommendation and
// decides whether it can be sent as it is; if not, or when the cashier asks,
// the member's coupon management dialog opens instead. Sends are guarded
// against duplicates: an answer that neither confirms nor refuses marks the
// result unknown, and from then on only manual sending is offered. Codes of
// 100000 and above are the back-end's refusals; 100002 asks for a fresh
// preview. Every step after a wait checks that the store and brand are still
// those of the start.
//
//   showCustomerSmartCouponDialog(this, detail.recommendedActions, member.id, refresh);
#include "pages/customer/apis/customer_360_models.h"
#include "router/navigator.h"
#include "utils/future.h"
#include "utils/seam.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;
class QVariantAnimation;

namespace kelo {

class KeloElidedLabel;
class KeloIconView;
class KeloTapArea;

enum class SmartCouponResult { manual, sent, notificationWarning };

// The back-end does not recommend a coupon that can be sent unchanged.
bool smartCouponRequiresManual(const CustomerOperationCouponPreview& preview);
// A title and an action code, prices finite and not negative, days above 0.
bool smartCouponIsValid(const std::optional<CustomerOperationCoupon>& coupon);

// The member's coupon management dialog (the member records' own), given by
// those screens; it calls `refresh` after each coupon it sends.
struct CustomerCouponHooks {
    Seam<Future<DialogResult>(const QWidget* context, qint64 memberId, std::function<Future<bool>()> refresh),
         "CustomerCouponHooks.couponManage", "pages/customer">
        couponManage;
};
inline const Provider<StateNotifier<CustomerCouponHooks>> customerCouponHooksProvider{
    "customerCouponHooks", [](ProviderScope&) { return std::make_shared<StateNotifier<CustomerCouponHooks>>(); },
    ProviderLife::process};

class DialogSmartCoupon : public KeloDialogLayout {
    Q_OBJECT
public:
    DialogSmartCoupon(qint64 memberId, QList<CustomerRecommendedAction> actions, CustomerOperationCouponPreview preview,
                      QWidget* parent = nullptr);
    ~DialogSmartCoupon() override;

    static int widthFor(int screenWidth) { return std::min(screenWidth - 80, 376); }
    static int heightFor(const std::optional<CustomerOperationCouponPreview>& preview, int screenHeight);

    const std::optional<CustomerOperationCouponPreview>& preview() const { return preview_; }
    const QString& message() const { return message_; }
    bool loading() const { return loading_; }
    bool sending() const { return sending_; }
    bool resultUnknown() const { return resultUnknown_; }
    bool isOpen() const { return !closed_; }
    // The headline and detail shown for the coupon.
    QString headline() const;
    QString detail() const;
    KeloDialogFooter* footer() const { return footer_; }
    KeloTapArea* refreshButton() const { return refresh_; }
    KeloTapArea* manualLink() const { return manual_; }

    // The controls' actions (tests call them as taps do).
    void refresh();
    void send();
    void selectManually();
    void finish(std::optional<SmartCouponResult> result);

private:
    Future<bool> loadPreview();
    void markUnknownResult();
    bool identityMatches() const;
    // The recommended action the previewed coupon belongs to, if any.
    const CustomerRecommendedAction* couponAction() const;
    bool mounted() const { return !closed_; }
    // The body's widgets, made once; redraw() shows the state on them.
    void buildBody();
    void redraw();

    qint64 memberId_;
    QList<CustomerRecommendedAction> actions_;
    std::optional<CustomerOperationCouponPreview> preview_;
    qint64 brandId_ = 0;
    qint64 storeId_ = 0;
    QString message_;
    bool loading_ = false;
    bool sending_ = false;
    bool resultUnknown_ = false;
    bool closed_ = false;
    quint64 serial_ = 0;
    KeloDialogHeader* header_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* bodyLayout_ = nullptr;
    KeloDialogFooter* footer_ = nullptr;
    struct NoticeLine {
        QWidget* line = nullptr;
        QLabel* name = nullptr;
        QLabel* text = nullptr;
    };
    QLabel* loadingLabel_ = nullptr;
    QWidget* intro_ = nullptr;
    QLabel* head_ = nullptr;
    QLabel* rest_ = nullptr;
    QLabel* recommended_ = nullptr;
    KeloTapArea* refresh_ = nullptr;
    KeloIconView* refreshIcon_ = nullptr;
    KeloTapArea* manual_ = nullptr;
    QLabel* manualText_ = nullptr;
    KeloIconView* manualIcon_ = nullptr;
    QWidget* couponCard_ = nullptr;
    KeloElidedLabel* couponTitle_ = nullptr;
    QLabel* couponPrice_ = nullptr;
    QLabel* validDays_ = nullptr;
    QLabel* threshold_ = nullptr;
    QLabel* notices_ = nullptr;
    NoticeLine subscribe_;
    NoticeLine sms_;
    QLabel* messageLabel_ = nullptr;
    QVariantAnimation* rotation_ = nullptr;
};

// The whole road from "Send Now": completes when it is over.
Future<bool> showCustomerSmartCouponDialog(const QWidget* context, const QList<CustomerRecommendedAction>& actions,
                                           qint64 memberId, std::function<Future<bool>()> refresh);

}  // namespace kelo
