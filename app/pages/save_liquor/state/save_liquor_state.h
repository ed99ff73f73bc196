#pragma once
// The state of the saved-liquor screens: the list query and the loaded
// orders, the selected order with its working lines, the deposit request,
// the store's settings and an order's operation records. The order page
// gives each holder its own value in a scope of the page (saveLiquorPageScope),
// so a reopened page starts afresh; the deposit page does the same for the
// request, the settings and the deposit's member.
//
//   auto* detail = ProviderScope::of(this)->read(saveLiquorDetailRpProvider);
//   connect(detail, &Notifier::changed, this, &Panel::rebuild);
//   detail->fetch(orderId);
#include "pages/save_liquor/apis/save_liquor_api.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"

#include <QPointer>
#include <QSet>
#include <QString>

#include <optional>

class QObject;

namespace kelo {

class SaveLiquorDetailRp;

// The list query. Each change publishes a fresh copy; the page number moves
// on in place as pages come.
class SaveLiquorOrderListReqRp : public StateNotifier<SaveLiquorOrderListReq> {
    Q_OBJECT
public:
    SaveLiquorOrderListReqRp() : StateNotifier(SaveLiquorOrderListReq{}) {}
    // "orderNo" or "memberInfo": back to page 1 with the value, published.
    void set(const QString& key, const QString& value);
    void setPageInPlace(qint64 page) { page_ = page; }
    qint64 page() const { return page_; }
    void forceUpdate();

signals:
    void filterChanged();

private:
    qint64 page_ = 1;
};

// The orders loaded so far, 10 a page.
class SaveLiquorOrderListRp : public StateNotifier<QList<SaveLiquorOrderListItem>> {
    Q_OBJECT
public:
    SaveLiquorOrderListRp(SaveLiquorOrderListReqRp* req, SaveLiquorDetailRp* detail);
    // The next page; false when none was asked (no more, one in flight) or the
    // code was not 0.
    Future<bool> fetch();
    // Page 1 again, dropping an answer still on its way.
    Future<bool> reFetch();
    bool hasMore() const { return hasMore_; }
    bool loading() const { return loading_; }

signals:
    // A new first page came over a list that had rows.
    void scrollToTop();

private:
    QPointer<SaveLiquorOrderListReqRp> req_;
    QPointer<SaveLiquorDetailRp> detail_;
    bool hasMore_ = true;
    bool loading_ = false;
    int generation_ = 0;  // an answer for an older query is dropped
};

// The selected order, its working lines and the in-flight flags. changed()
// is the change counter of the screens.
class SaveLiquorDetailRp : public Notifier {
    Q_OBJECT
public:
    using Notifier::Notifier;
    // The order whose detail is shown (0 none); it changes together with the
    // detail, so an operation never pairs one order's id with another's lines.
    qint64 id() const { return id_; }
    // The order asked for last (what the list highlights).
    qint64 selectedId() const { return selectedId_; }
    bool loading() const { return loading_; }
    bool operating() const { return operating_; }
    const std::optional<SaveLiquorOrderDetailResp>& detail() const { return detail_; }
    QList<SaveLiquorRecordGoods>& operateGoods() { return operateGoods_; }
    const QList<SaveLiquorRecordGoods>& operateGoods() const { return operateGoods_; }
    void setOperateGoods(QList<SaveLiquorRecordGoods> lines) { operateGoods_ = std::move(lines); }

    // One at a time: false at once while a detail is on its way.
    Future<bool> fetch(qint64 id);
    // A detail that came: shown with its fresh working lines.
    void showDetail(const SaveLiquorOrderDetailResp& detail);
    void clear();
    // The take-out; nothing when another take-out or postponement runs. Its
    // answer lost, the order is read again and the cashier told what it
    // holds: the outcome is unknown, and no take-out of the order goes
    // before a read of it came (takeoutUnsettled).
    Future<std::optional<ApiOutcome<BaseApiModel>>> saveLiquorGetLiquor(const SaveLiquorGetLiquorReq& req);
    // Whether a take-out of `orderId` was left unknown and the order not read since.
    bool takeoutUnsettled(qint64 orderId) const { return orderId != 0 && unsettledTakeout_ == orderId; }
    // The postponement; false when another operation runs or the code was not
    // 0. Its answer lost, the order read again tells: true when its lines
    // hold the dates sent.
    Future<bool> saveLiquorPostpone(const SaveLiquorPostponeReq& req);
    // After an operation: "Done" and the detail again on code 0; the flag
    // clears when that is over.
    void orderOperated(qint64 code);

    // The lines as the take-out and postponement edit them.
    static QList<SaveLiquorRecordGoods> workingLinesOf(const SaveLiquorOrderDetailResp& detail);

private:
    void takeoutLost(const SaveLiquorGetLiquorReq& req);
    SaveLiquorApi api_;
    qint64 id_ = 0;
    qint64 selectedId_ = 0;
    qint64 unsettledTakeout_ = 0;
    bool loading_ = false;
    bool operating_ = false;
    std::optional<SaveLiquorOrderDetailResp> detail_;
    QList<SaveLiquorRecordGoods> operateGoods_;
};

// What became of a deposit's Confirm.
enum class SaveLiquorDepositSent {
    saved,    // the store took it
    refused,  // refused, or nothing sent (the client has told why)
    unknown,  // its answer lost: the cashier is told what the store lists
    busy,     // another one is on its way
};

// The deposit being edited; the take-out uses its table too.
class SaveLiquorOrderSaveReq : public StateNotifier<SaveLiquorOrderCreateReq> {
    Q_OBJECT
public:
    SaveLiquorOrderSaveReq() : StateNotifier(SaveLiquorOrderCreateReq{}) {}
    static SaveLiquorOrderCreateReq build() { return {}; }
    QString cabinetText, deskText, relatedOrderText;

    void setDesk(qint64 id, const QString& text);
    void setCabinetNumber(qint64 id, const QString& text);
    void setRelatedOrder(qint64 id, const QString& text);
    void setRemark(const QString& remark);
    void setGoods(QList<SaveLiquorOrderGoods> lines);
    void forceUpdate();
    // Sends the deposit for the member `memberId` of mobile `mobile`. The
    // member's deposits are read first: one new since then is what a lost
    // answer may have left, and it is told, the outcome unknown. Until a
    // read settles a lost one, each Confirm for the member reads them
    // before it sends: nothing new, it goes; new ones not yet shown, they
    // are shown and nothing is sent; only those shown, it goes once the
    // cashier says so.
    Future<SaveLiquorDepositSent> fetch(qint64 memberId, const QString& mobile);
    bool sending() const { return sending_; }

private:
    void send(qint64 memberId, const QString& mobile, std::optional<QSet<qint64>> before,
              Promise<SaveLiquorDepositSent> done);
    SaveLiquorApi api_;
    bool sending_ = false;
};

// The store's settings; `known` once an answer carried them.
class SaveLiquorGetSetting : public StateNotifier<SaveLiquorGetSettingResp> {
    Q_OBJECT
public:
    SaveLiquorGetSetting() : StateNotifier(SaveLiquorGetSettingResp{}) {}
    Future<bool> fetch();
    bool known() const { return known_; }

private:
    SaveLiquorApi api_;
    bool known_ = false;
};

// The operation records of the selected order, of the type asked last.
class SaveLiquorOrderRecordRp : public StateNotifier<QList<SaveLiquorRecord>> {
    Q_OBJECT
public:
    explicit SaveLiquorOrderRecordRp(SaveLiquorDetailRp* detail) : StateNotifier(QList<SaveLiquorRecord>{}), detail_(detail) {}
    Future<bool> fetch(qint64 recordType);
    qint64 recordType() const { return recordType_; }

private:
    SaveLiquorApi api_;
    QPointer<SaveLiquorDetailRp> detail_;
    qint64 recordType_ = 1;
    int generation_ = 0;
};

extern const Provider<SaveLiquorOrderListReqRp> saveLiquorOrderListReqRpProvider;
extern const Provider<SaveLiquorOrderListRp> saveLiquorOrderListRpProvider;
extern const Provider<SaveLiquorDetailRp> saveLiquorDetailRpProvider;
extern const Provider<SaveLiquorOrderSaveReq> saveLiquorOrderSaveReqProvider;
extern const Provider<SaveLiquorGetSetting> saveLiquorGetSettingProvider;

// The order page's scope over `outer`: fresh list, query, detail, deposit
// request and settings, attached to `page` and gone with it.
ProviderScope* saveLiquorPageScope(ProviderScope* outer, QObject* page);
// The deposit page's scope over the order page's: a fresh request, settings
// and member of the deposit.
ProviderScope* saveLiquorDepositScope(ProviderScope* outer, QObject* page);

// The owner's mobile as the SMS prompt shows it: the first 3, "****", then
// from the 8th on; a shorter number keeps at most its first 3.
QString saveLiquorMaskedMobile(const QString& mobile);
// A quantity typed: its leading digits, clamped to [0, max]; 0 for none.
qint64 saveLiquorClampedQty(const QString& text, qint64 max);
// The text of a table: "2楼 | Hall 8桌" / "F2 | Hall T8"; no floor part below 1.
QString saveLiquorDeskText(qint64 floor, const QString& area, const QString& title);

}  // namespace kelo
