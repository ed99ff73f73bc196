// Prepaid (IC) cards: the cards the store has issued, looked up by the
// number the reader or the cashier gives, and charged when a sale they pay
// for is submitted.
//
// State ("icCards"): {"cards": [{cardId, cardNo, cardChipId, denom (the
// balance), startDate, endDate, permanent (1: no time limit), status (1:
// active)}]}.
#include "demo_order_steps.h"

#include "utils/decimal.h"

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

const QString kIcCardPath = u"api/application/v1/icCard/card/get"_s;

Json card(qint64 id, const QString& number, double denom, const QString& start, const QString& end, qint64 permanent,
          qint64 status) {
    return Json::object({{u"cardId"_s, id},
                         {u"cardNo"_s, number},
                         {u"cardChipId"_s, QString()},
                         {u"denom"_s, denom},
                         {u"availableDenom"_s, 0.0},
                         {u"startDate"_s, start},
                         {u"endDate"_s, end},
                         {u"permanent"_s, permanent},
                         {u"status"_s, status}});
}

// One card for each state the pay dialog shows: enough for any sale, too
// little for most, frozen, and past its period.
Json seededCards() {
    return Json::array({card(1, u"3F2A1B0C"_s, 500.0, u"2024-01-01"_s, u"2099-12-31"_s, 1, 1),
                        card(2, u"IC0002"_s, 10.0, u"2024-01-01"_s, u"2099-12-31"_s, 0, 1),
                        card(3, u"IC0003"_s, 80.0, u"2024-01-01"_s, u"2099-12-31"_s, 0, 0),
                        card(4, u"IC0004"_s, 60.0, u"2023-01-01"_s, u"2023-12-31"_s, 0, 1)});
}

class IcCardArea {
public:
    explicit IcCardArea(DemoStore& store) : store_(store) {
        if (!area()[u"cards"].isArray()) area().set(u"cards"_s, seededCards());
    }

    Json& area() { return store_.area(u"icCards"); }

    Json::Array& cards() { return area().find(u"cards")->toArray(); }

    Json* byNumber(const QString& number) {
        for (Json& c : cards())
            if (c[u"cardNo"].toString().compare(number, Qt::CaseInsensitive) == 0) return &c;
        return nullptr;
    }

    Json* byId(qint64 id) {
        for (Json& c : cards())
            if (intOf(c, u"cardId") == id) return &c;
        return nullptr;
    }

    // What the card may pay today: its balance while it is active and in
    // its period, else nothing.
    double usable(const Json& c) const {
        if (intOf(c, u"status") != 1) return 0.0;
        if (intOf(c, u"permanent") != 1) {
            const QString today = store_.now().date().toString(u"yyyy-MM-dd"_s);
            if (today < c[u"startDate"].toString() || today > c[u"endDate"].toString()) return 0.0;
        }
        return std::max(0.0, c[u"denom"].toReal());
    }

    fixture::FixtureReply lookUp(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const QString number = body[u"cardNo"].isString() ? body[u"cardNo"].toString().trimmed() : QString();
        if (number.isEmpty()) return DemoStore::refuse(kBadRequest, u"请输入卡号"_s);
        const Json* found = byNumber(number);
        // No card: the record's keys with empty values, as the dialog reads it.
        if (!found)
            return DemoStore::ok(Json::object(
                {{u"hasCard"_s, false}, {u"cardData"_s, card(0, QString(), 0.0, QString(), QString(), 0, 0)}}));
        Json data = *found;
        const double price = body[u"price"].isNumber() ? std::max(0.0, body[u"price"].toReal()) : 0.0;
        data.set(u"availableDenom"_s, std::min(usable(*found), price));
        return DemoStore::ok(Json::object({{u"hasCard"_s, true}, {u"cardData"_s, std::move(data)}}));
    }

private:
    DemoStore& store_;
};

}  // namespace

void installIcCardRules(DemoStore& store) {
    auto area = std::make_shared<IcCardArea>(store);
    store.on("POST", kIcCardPath, [area](const fixture::RecordedRequest& r) { return area->lookUp(r); });
    store.icCardOf = [area](qint64 cardId) -> Json {
        const Json* c = area->byId(cardId);
        if (!c) return Json();
        Json out = *c;
        out.set(u"availableDenom"_s, area->usable(*c));
        return out;
    };
    store.chargeIcCard = [area, &store](qint64 cardId, double amount) -> Result<void> {
        Json* c = area->byId(cardId);
        if (!c) return Error::argument(u"卡不存在"_s);
        if (amount > area->usable(*c) + 0.001) return Error::argument(u"卡余额不足"_s);
        c->set(u"denom"_s, Decimal::subt((*c)[u"denom"].toReal(), amount, 2));
        store.changed();
        return {};
    };
}

}  // namespace kelo::demo
