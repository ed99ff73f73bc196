#pragma once
// The demo store with a small orders store of the test's own (the orders
// area's calls findOrder and allOrders over a list the test fills), so the
// order operations, the board, the shift and the print tasks are proved on
// orders of known state whatever the sale road makes.
#include "demo_store/demo_order_steps.h"
#include "demo_store/members_tests/demo_area_test_support.h"

#include <QSignalSpy>

#include <deque>
#include <initializer_list>

namespace kelo::test {

class DemoOpsTest : public DemoAreaTest {
protected:
    void SetUp() override {
        DemoAreaTest::SetUp();
        using namespace Qt::StringLiterals;
        store->findOrder = [this](qint64 id) -> Json* {
            for (Json& o : orders)
                if (o[u"id"].toInt() == id) return &o;
            return nullptr;
        };
        store->allOrders = [this] {
            QList<Json*> out;
            for (Json& o : orders) out << &o;
            return out;
        };
        changedOrders = std::make_unique<QSignalSpy>(store.get(), &demo::DemoStore::orderChanged);
        boardChanges = std::make_unique<QSignalSpy>(store.get(), &demo::DemoStore::callingChanged);
    }

    // A paid counter order of today (the store's clock: 2025-03-14 12:30),
    // paid 20 in cash; `extra` sets or adds keys.
    Json& addOrder(qint64 id, qint64 state, std::initializer_list<Json::Member> extra = {}) {
        using namespace Qt::StringLiterals;
        Json o = Json::object({{u"id"_s, id},
                               {u"orderNo"_s, QStringLiteral("202503141000%1").arg(id)},
                               {u"code"_s, QStringLiteral("A%1").arg(id)},
                               {u"state"_s, state},
                               {u"orderType"_s, 0},
                               {u"orderChannel"_s, 3},  // the checkstand
                               {u"takeType"_s, 0},
                               {u"isPaid"_s, state != 0},
                               {u"payPrice"_s, 20.0},
                               {u"payType"_s, 4},
                               {u"payTypeText"_s, u"现金"_s},
                               {u"cashPrice"_s, 20.0},
                               {u"giveChangePrice"_s, 0.0},
                               {u"createTime"_s, u"2025-03-14 10:00:00"_s},
                               {u"payTime"_s, state != 0 ? u"2025-03-14 10:00:05"_s : QString()},
                               {u"goods"_s, Json::array({Json::object({{u"total"_s, 2}})})}});
        for (const Json::Member& m : extra) o.set(m.first, m.second);
        orders.push_back(std::move(o));
        return orders.back();
    }
    Json& order(qint64 id) { return *store->findOrder(id); }
    qint64 stateOf(qint64 id) { return order(id)[u"state"].toInt(); }

    std::deque<Json> orders;  // a deque: the store holds pointers into it
    std::unique_ptr<QSignalSpy> changedOrders;
    std::unique_ptr<QSignalSpy> boardChanges;
};

}  // namespace kelo::test
