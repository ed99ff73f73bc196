#pragma once
// The member-card and gift-card order pages' common part over the frame:
// their request, list and detail holders for every member (made by `Lists`),
// the store's custom pay methods for the payment select (loaded as the page
// opens, dropped with it), the start on first show and Reset (no order
// chosen, the 30-day default, page 1 with the first order shown), and the
// cards' paging, and the detail's two panels (the overview 4 apart, the
// information 8 apart) made once per order, their rows shown by the page's
// showDetail() in place for each answer and language. A page calls
// bindHolders() at the end of its constructor.
//
//   class GiftCardOrder : public StoreCardOrderPage<GiftCardOrderLists> { ... };
#include "pages/customer/apis/member_search_model.h"
#include "pages/customer/customer_info/widgets/member_record_tab.h"
#include "pages/customer/member_card/state/member_card_payments.h"
#include "pages/customer/stored_order/store_order_frame.h"
#include "pages/customer/stored_order/store_order_parts.h"
#include "utils/clock.h"

#include <QDateTime>

#include <memory>
#include <type_traits>

namespace kelo {

template <typename Lists>
class StoreCardOrderPage : public StoreOrderFrame {
public:
    using Req = std::remove_pointer_t<decltype(Lists::req)>;
    using List = std::remove_pointer_t<decltype(Lists::list)>;
    using Detail = std::remove_pointer_t<decltype(Lists::detail)>;

    Req* request() const { return req_; }
    List* list() const { return list_; }
    Detail* detail() const { return detail_; }
    // Start-up and Reset alike.
    void resetAll() {
        detail_->clear();
        req_->reset(QString(), true);
    }

protected:
    static constexpr int kOverviewSpacing = 4;
    static constexpr int kInfoSpacing = 8;

    // `overview` and `info` name the two panels.
    StoreCardOrderPage(const QString& name, const QString& overview, const QString& info, QWidget* parent)
        : StoreOrderFrame(name, parent), overviewName_(overview), infoName_(info) {
        // Every member's orders: the member filter stays empty.
        Lists lists(MemberSearchModel{}, kelo::Clock::now(), this);
        req_ = lists.req;
        list_ = lists.list;
        detail_ = lists.detail;
        customPays_ = makeCustomPaymentListRp();
        connect(customPays_.get(), &Notifier::changed, this, [this] { showFilter(); });
    }
    void bindHolders() { bind(req_, list_, detail_); }

    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        if (started_) return;
        started_ = true;
        resetAll();
    }
    int rowCount() const override { return int(list_->state().size()); }
    qint64 selectedId() const override { return detail_->orderId(); }
    void cardTapped(qint64 id) override { (void)detail_->fetch(id); }
    bool hasMore() const override { return list_->hasMore(); }
    bool loading() const override { return list_->loading(); }
    void fetchNext() override { (void)list_->fetch(); }
    bool buildDetail(QHBoxLayout* columns, QWidget* body) override {
        if (!detail_->detail() || detail_->orderId() == 0) return false;
        shownId_ = detail_->detail()->id;
        QWidget* overview = storeOrderKeyedPanel(overviewName_, kOverviewSpacing, overviewRows_);
        QWidget* info = storeOrderKeyedPanel(infoName_, kInfoSpacing, infoRows_);
        showDetail();
        storeOrderAddPanels(columns, overview, info, body);
        return true;
    }
    bool updateDetail(QWidget*) override {
        // Another order starts at the top of fresh panels.
        if (!detail_->detail() || detail_->orderId() == 0 || detail_->detail()->id != shownId_ || !overviewRows_ || !infoRows_)
            return false;
        showDetail();
        return true;
    }
    // The chosen order's rows into overviewRows_ and infoRows_.
    virtual void showDetail() = 0;
    // The payment select's options: the fixed six, then the store's custom methods.
    virtual QList<MemberRecordOption> payOptions() const = 0;

public:
    // The store's custom pay methods as select options.
    QList<MemberRecordOption> customPayOptions() const {
        QList<MemberRecordOption> out;
        for (const CustomPayment& c : customPays_->state()) out.append({c.name, c.payType});
        return out;
    }

protected:
    Req* req_ = nullptr;
    List* list_ = nullptr;
    Detail* detail_ = nullptr;
    QPointer<KeloKeyedChildren> overviewRows_;
    QPointer<KeloKeyedChildren> infoRows_;

private:
    std::shared_ptr<CustomPaymentListRp> customPays_;
    QString overviewName_, infoName_;
    qint64 shownId_ = 0;  // the order the panels show
    bool started_ = false;
};

}  // namespace kelo
