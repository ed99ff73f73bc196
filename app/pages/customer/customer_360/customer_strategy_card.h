#pragma once
// "Recommended Strategy" of the customer 360 panel: the member's latest
// service remark with its "Add Remark" link, then the recommended actions,
// each with the links that carry it out. On the customer page (scene 0)
// every action with text is listed, coupons go through the smart coupon and
// top-ups open the top-up page for the page's member; in the member drawer
// (scene 1) only what makes sense while ordering is listed and carried out
// through the strategy rules. While one of its links runs the card's other
// links do nothing.
#include "pages/customer/apis/customer_360_models.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace kelo {

class KeloKeyedChildren;
class KeloTapArea;

class CustomerStrategyCard : public QWidget {
    Q_OBJECT
public:
    CustomerStrategyCard(qint64 memberId, const CustomerOperationDetail& detail, qint64 scene,
                         const QString& source, QWidget* parent = nullptr);

    bool busy() const { return busy_; }
    const std::optional<CustomerOperationRemark>& latestRemark() const { return latestRemark_; }
    // The actions listed, in their order.
    const QList<CustomerRecommendedAction>& listedActions() const { return listed_; }
    // The text of the remark row and the links of each action row, by label.
    QLabel* remarkText() const { return remarkText_; }
    KeloTapArea* remarkLink() const { return remarkLink_; }
    QList<QList<KeloTapArea*>> actionLinks() const { return links_; }

    // The same analysis read again: only its remark may differ, and the
    // remark row takes it in place.
    void showRemarkOf(const CustomerOperationDetail& detail);
    // A new reading of the analysis (an asset changed): the remark, and each
    // action row in place; a row only for an action that came, none for one gone.
    void showDetail(const CustomerOperationDetail& detail);

    // The links' actions (tests call them as taps do).
    void openRemarkDialog();
    void executeOrderingAction(const CustomerRecommendedAction& action);
    void openCouponDialog();
    void openRecharge();

private:
    void build();  // once: later changes are set in place
    void showActions();
    QList<CustomerRecommendedAction> actionsOf(const CustomerOperationDetail& detail) const;
    void setLatestRemark(const std::optional<CustomerOperationRemark>& remark);
    void showRemark();

    qint64 memberId_;
    CustomerOperationDetail detail_;
    qint64 scene_;
    QString source_;
    std::optional<CustomerOperationRemark> latestRemark_;
    bool busy_ = false;
    QList<CustomerRecommendedAction> listed_;
    QWidget* rows_ = nullptr;
    QLabel* remarkText_ = nullptr;
    KeloTapArea* remarkLink_ = nullptr;
    KeloKeyedChildren* actionRows_ = nullptr;
    QList<QList<KeloTapArea*>> links_;
};

}  // namespace kelo
