#pragma once
// The coupon-sending page ("添加优惠券" / "Add Coupon"): the brand's coupons
// page by page under the filter bar (name, kind, validity type, store), each
// with its check box and the quantity to send, and the footer with the count
// and Confirm, which asks once more and sends the marked coupons to the
// member in one request. It closes with 1 after a send and without a result
// when the cashier leaves; it holds the window's size while it lives. A send
// whose answer was lost is never sent again from the page: it closes with 1
// too (its opener reads the member's coupons again) and the cashier is told
// to check them.
//
// The member screens open it for a member; on 1 they reload what they show:
//
//   openSendCoupon(this, memberId).then(this, [this](const QVariant& r) {
//       if (r.toInt() == 1) reload();
//   });
#include "pages/customer/send_coupon/state/send_coupon_lists.h"
#include "request/models/store_models.h"
#include "utils/future.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_table.h"

#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloFormItem;
class KeloFormSelect;
class KeloTable;
class KeloTableModel;
class SendCouponApi;
class SettlementHeader;

QString sendCouponRoute();
// The route's arguments for a member and the member they carry.
QVariant sendCouponRouteArgs(qint64 memberId);
qint64 sendCouponRouteMember(const QVariant& args);
// Tells the customer display "closeBusy" and pushes the page for the member;
// completes with the page's result (1 after a send, nothing otherwise).
Future<QVariant> openSendCoupon(const QWidget* context, qint64 memberId);

// The filter bar: two rows on a light grey band, made afresh for each reset
// of the request (its fields show the restored values) and each store list.
class SendCouponFilter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFieldHeight = 38;
    static constexpr int kNameWidth = 150;
    static constexpr int kSelectWidth = 150;

    SendCouponFilter(SendCouponListReqRp* req, SendCouponListRp* list, const QList<AllStoreListItem>& stores,
                     QWidget* parent = nullptr);
    KeloFormInput* nameInput() const { return name_; }
    KeloFormSelect* typeSelect() const { return type_; }
    KeloFormSelect* validitySelect() const { return validity_; }
    KeloFormSelect* storeSelect() const { return store_; }
    KeloButton* searchButton() const { return search_; }
    KeloButton* resetButton() const { return reset_; }
    // The language, the stores and (`restored`, after a Reset) the request
    // on the fields there are.
    void refresh(const QList<AllStoreListItem>& stores, bool restored);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QList<KeloFormSelectOption> typeOptions();
    static QList<KeloFormSelectOption> validityOptions();
    static QList<KeloFormSelectOption> storeOptions(const QList<AllStoreListItem>& stores);

    QPointer<SendCouponListReqRp> req_;
    QList<KeloFormItem*> items_;  // the labelled fields, left to right
    KeloFormInput* name_ = nullptr;
    KeloFormSelect* type_ = nullptr;
    KeloFormSelect* validity_ = nullptr;
    KeloFormSelect* store_ = nullptr;
    KeloButton* search_ = nullptr;
    KeloButton* reset_ = nullptr;
};

class SendCoupon : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 50;
    static constexpr int kRowHeight = 60;
    static constexpr int kFooterHeight = 64;

    explicit SendCoupon(qint64 memberId, QWidget* parent = nullptr);
    ~SendCoupon() override;

    qint64 memberId() const { return memberId_; }
    SendCouponListReqRp* request() const { return req_; }
    SendCouponListRp* list() const { return list_; }
    const SendCouponMarks& marks() const { return marks_; }
    const QList<AllStoreListItem>& stores() const { return stores_; }
    SendCouponFilter* filter() const { return filter_; }
    KeloTable* table() const { return table_; }
    KeloCheckbox* headerBox() const { return headerBox_; }
    // The footer's count as shown.
    QString selectedCountText() const;
    KeloButton* confirmButton() const { return confirm_; }
    // The send confirmation while it is open.
    QWidget* confirmDialog() const { return alert_; }
    KeloButton* cancelButton() const { return cancel_; }
    // The check box and quantity field of a coupon's row while it is built.
    KeloCheckbox* rowBox(qint64 couponId) const { return boxes_.value(couponId); }
    KeloFormInput* rowQuantity(qint64 couponId) const { return quantities_.value(couponId); }
    // What a text cell of the grid shows.
    QString cellText(int row, const QString& key) const;

    // The taps of the page.
    void toggleCoupon(qint64 couponId);
    void toggleAll();
    void confirm();

    // The texts of one coupon's cells (kind, store scope, stock, validity).
    static QString kindText(const AssistantCouponListItem& c);
    static QString storeScopeText(qint64 storeType);
    static QString stockText(const AssistantCouponListItem& c);
    static QStringList validityLines(const AssistantCouponListItem& c);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void rebuildFilter();
    void rebuildTable();
    QList<KeloTableColumn> tableColumns();
    // The list into the grid; `readAll` reads the rows shown again too.
    void syncRows(bool readAll = false);
    void refreshMarks();
    void getStoreList();
    void send();
    QVariantMap rowOf(const AssistantCouponListItem& c) const;

    qint64 memberId_;
    std::shared_ptr<SendCouponApi> api_;
    SendCouponListReqRp* req_;
    SendCouponListRp* list_;
    SendCouponMarks marks_;
    QList<AllStoreListItem> stores_;
    bool sending_ = false;
    QPointer<QWidget> alert_;
    bool started_ = false;
    QPointer<QWidget> heldWindow_;

    QVBoxLayout* column_ = nullptr;
    SettlementHeader* header_ = nullptr;
    QPointer<SendCouponFilter> filter_;
    int filterResetCount_ = -1;
    QWidget* tableHost_ = nullptr;
    KeloTable* table_ = nullptr;
    KeloTableModel* model_ = nullptr;
    QVariant firstKey_;
    QPointer<KeloCheckbox> headerBox_;
    QHash<qint64, QPointer<KeloCheckbox>> boxes_;
    QHash<qint64, QPointer<KeloFormInput>> quantities_;
    QLabel* countPrefix_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* countSuffix_ = nullptr;
    KeloButton* cancel_ = nullptr;
    KeloButton* confirm_ = nullptr;
};

}  // namespace kelo
