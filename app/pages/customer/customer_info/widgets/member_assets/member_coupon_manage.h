#pragma once
// A member's coupons: unused, expired and gifted, 20 a page, the next page
// once the end row is in sight; a coupon deleted after its confirmation
// (sent once per row however often Confirm is tapped, silently refused);
// "Add Coupon" opens the coupon sending page for the member. A change reads
// the list and the opener's member again (the customer page's member when
// the opener gives no way).
//
//   KeloNavigator::showDialog(this, new DialogCouponManage(memberId, refresh));
#include "pages/customer/apis/customer_list_models.h"
#include "pages/customer/customer_info/widgets/member_assets/member_asset_list.h"
#include "pages/customer/lists/member_record_lists.h"
#include "utils/future.h"

#include <QSet>

#include <functional>

namespace kelo {

class KeloButton;

// The store scope text of a coupon's `storeType` ("-" for one not known).
QString memberCouponStoreText(qint64 storeType);

class DialogCouponManage : public MemberAssetListDialog {
    Q_OBJECT
public:
    DialogCouponManage(qint64 memberId, std::function<Future<bool>()> refresh = {}, QWidget* parent = nullptr);

    MemberCouponListReqRp* request() const { return lists_.req; }
    MemberCouponListRp* list() const { return lists_.list; }
    KeloButton* addButton() const { return add_; }

    void showDeleteConfirm(const MemberCouponListItem& coupon);
    void openSendCoupon();

protected:
    void tabChosen(qint64 value) override;
    void nextPage() override;

private:
    void rebuild();
    void refreshAfterChange();

    qint64 memberId_;
    std::function<Future<bool>()> refresh_;
    MemberCouponLists lists_;
    KeloButton* add_ = nullptr;
    QSet<qint64> deleting_;  // the rows whose delete is under way
};

}  // namespace kelo
