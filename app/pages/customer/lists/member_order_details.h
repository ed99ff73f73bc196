#pragma once
// The detail of one member-sale order beside or over its list: the gift-card,
// member-card and top-up order shown, and the open row of the top-up list.
//
// The gift-card and member-card holders load one detail at a time (a fetch
// while one runs answers false at once); their state is a version that grows
// after every load and clear, the detail and the order id beside it. A
// failed load keeps the last detail. With updateLs a load patches the
// order's row in its list with the state of the detail now held.
// The top-up holder has no guard; its state is the detail itself, and an
// answer for another order than the one asked last is dropped.
//
//   detail->fetch(row.id).then(this, [this](bool ok) { if (ok) openDrawer(); });
#include "pages/customer/apis/customer_api.h"
#include "provider/notifier.h"
#include "utils/future.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace kelo {

class GiftCardOrderListRp;
class MemberCardOrderListRp;

// A refund of a member-sale order (or a card order's operation) whose answer
// was lost: the cashier told that it is unknown, with the order's state as
// the store shows it now (none: it could not be read). Another terminal could
// give the same back the same way, so no state read proves it; the next tap
// reads the order first. `done`: that read found the order no longer
// refundable, and nothing was sent.
void tellMemberOrderRefundUnknown(const std::optional<QString>& state, bool done = false);

// A member card's text colour as the back-end writes it: "#RRGGBB",
// "RRGGBB", "AARRGGBB" (with or without "#"), or "rgba(r, g, b, a)" with
// the channels cut to their low 8 bits and the opacity from 0 to 1. Any
// other text is transparent.
ArgbColor memberCardFontColor(const QString& text);

// The shared part of the gift-card and member-card detail holders.
class MemberOrderDetailBase : public StateNotifier<int> {

public:
    explicit MemberOrderDetailBase(std::shared_ptr<CustomerApi> api, QObject* parent = nullptr)
        : StateNotifier<int>(0, parent), api_(std::move(api)) {}
    qint64 orderId() const { return orderId_; }
    bool loading() const { return loading_; }
    // The disposal of the holder's client.
    void dropApi() { api_.reset(); }

protected:
    void bump() { setState(state() + 1); }

    std::shared_ptr<CustomerApi> api_;
    qint64 orderId_ = 0;
    bool loading_ = false;
};

// A gift-card or member-card detail holder: `Model` read by `get`, patched
// by `adjust` before it is held, its row in a `List`.
template <typename Model, typename List>
class MemberCardKindDetailRp : public MemberOrderDetailBase {

public:
    using MemberOrderDetailBase::MemberOrderDetailBase;
    const std::optional<Model>& detail() const { return detail_; }
    void setList(List* list);
    Future<bool> fetch(qint64 id, bool updateLs = false);
    void clear();
    // After an operation on the shown order: on code 0 "Done" and the order
    // read again, its row patched.
    void orderOperated(qint64 code);

protected:
    virtual Future<ApiOutcome<BaseApiModelEx<Model>>> get(CustomerApi& api, qint64 id) const = 0;
    virtual void adjust(Model&) const {}

private:
    std::optional<Model> detail_;
    QPointer<List> list_;
};

class GiftCardOrderDetailRp final : public MemberCardKindDetailRp<GiftCardOrderDetailModel, GiftCardOrderListRp> {

public:
    using MemberCardKindDetailRp::MemberCardKindDetailRp;

protected:
    Future<ApiOutcome<BaseApiModelEx<GiftCardOrderDetailModel>>> get(CustomerApi& api, qint64 id) const override {
        return api.giftCardOrderDetailGet(id);
    }
};

class MemberCardOrderDetailRp final
    : public MemberCardKindDetailRp<MemberCardOrderDetailModel, MemberCardOrderListRp> {

public:
    using MemberCardKindDetailRp::MemberCardKindDetailRp;

protected:
    Future<ApiOutcome<BaseApiModelEx<MemberCardOrderDetailModel>>> get(CustomerApi& api, qint64 id) const override {
        return api.memberCardOrderDetailGet(id);
    }
    // The card's colour is the one the back-end names in its own form.
    void adjust(MemberCardOrderDetailModel& detail) const override {
        detail.fontColor = memberCardFontColor(detail.memberCardFontColor);
    }
};

class StoredOrderDetailRp : public StateNotifier<std::optional<BalanceOrderDetailResp>> {

public:
    explicit StoredOrderDetailRp(std::shared_ptr<CustomerApi> api = std::make_shared<CustomerApi>(),
                                 QObject* parent = nullptr)
        : StateNotifier(std::nullopt, parent), api_(std::move(api)) {}
    qint64 orderId() const { return orderId_; }
    // True when the detail of `id` was stored.
    Future<bool> fetch(qint64 id);
    void clear();

private:
    std::shared_ptr<CustomerApi> api_;
    qint64 orderId_ = 0;
};

// The row of the top-up list whose detail is open; -1 none.
class StoredOrderIndex : public StateNotifier<int> {

public:
    explicit StoredOrderIndex(QObject* parent = nullptr) : StateNotifier<int>(-1, parent) {}
};

}  // namespace kelo
