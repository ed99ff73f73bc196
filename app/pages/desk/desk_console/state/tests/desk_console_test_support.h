/*
 * Builds back-end answers as JSON and passes them through the models' own fromJson, so tests cover
 * the parsing as well. A test describes desks with DeskSpec, wraps them with deskListAnswer and
 * gives the result to HeldDeskBackend::answer, which resolves one waiting request. Area lists and
 * desk opens do not wait; they are answered at once. The functions that backend() returns capture
 * the HeldDeskBackend, so it has to outlive and stay in place for whatever uses them.
 */
#pragma once
// What the desk console's tests share: desk records and desk-list answers as
// the back-end writes them, and a desk-list back-end whose answers the test
// hands out one by one, in the order it chooses.
#include "pages/desk/desk_console/state/desk_panel_state.h"
#include "utils/json/json.h"

#include <QList>
#include <QString>

#include <deque>

namespace desk_console_test {

using kelo::Json;

// An envelope as read, as the request path hands it on: taken at code 0,
// refused with its words, unknown when it does not read.
template <typename M>
kelo::ApiOutcome<M> outcomeOfEnvelope(const kelo::Result<M>& read) {
    // Comes first because an envelope that did not read has no code to look at.
    if (!read) return kelo::ApiOutcome<M>::unknown({.told = read.error().message, .answerUnread = true});
    // The refusal carries the whole envelope besides its code and words, so a caller can still
    // reach the data sent with it.
    if (read->code != 0) return kelo::ApiOutcome<M>::refused({read->code, read->msg}, *read);
    return kelo::ApiOutcome<M>::taken(*read);
}

// The defaults give desk 1 in state 0 with no order and no merge; a test sets only the fields it
// is about.
struct DeskSpec {
    qint64 id = 1;
    QString title;
    qint64 state = 0;
    double price = 0;
    qint64 diningNum = 0;
    qint64 holdNum = 4;
    qint64 orderGoodsNum = 0;
    qint64 refundGoodsNum = 0;
    qint64 mergeAimDeskId = 0;
    QString mergeAimTitle;
    QString mergeFromTitle;
};

// Order ids are derived from desk ids: desk 3 in state 1 gets order 300, in state 0 it gets 0. A
// merge aim of desk 5 writes order 500 and desk 5, while 0 writes an empty value for both. An
// empty title becomes "A3" for desk 3.
inline Json deskJson(const DeskSpec& d) {
    return Json::object({{QStringLiteral("deskOrderId"), d.state > 0 ? d.id * 100 : 0},
                         {QStringLiteral("diningNum"), d.diningNum},
                         {QStringLiteral("floorName"), 1},
                         {QStringLiteral("holdNum"), d.holdNum},
                         {QStringLiteral("id"), d.id},
                         {QStringLiteral("name"), QStringLiteral("大厅")},
                         {QStringLiteral("orderGoodsNum"), d.orderGoodsNum},
                         {QStringLiteral("price"), d.price},
                         {QStringLiteral("refundGoodsNum"), d.refundGoodsNum},
                         {QStringLiteral("state"), d.state},
                         {QStringLiteral("isMerge"), Json()},
                         {QStringLiteral("title"), d.title.isEmpty() ? QStringLiteral("A%1").arg(d.id) : d.title},
                         {QStringLiteral("forbid"), false},
                         {QStringLiteral("mergeDeskAimOrderId"), d.mergeAimDeskId > 0 ? Json(d.mergeAimDeskId * 100) : Json()},
                         {QStringLiteral("mergeDeskAimDeskId"), d.mergeAimDeskId > 0 ? Json(d.mergeAimDeskId) : Json()},
                         {QStringLiteral("mergeDeskAimTitle"), d.mergeAimTitle},
                         {QStringLiteral("mergeDeskFromTitle"), d.mergeFromTitle},
                         {QStringLiteral("isPreOrder"), false},
                         {QStringLiteral("preOrderCartId"), Json()}});
}

// Written as given, not counted from the desks, so a test can tell whether a figure on screen came
// from these counts or from the list.
struct Counts {
    qint64 all = 0, closed = 0, empty = 0, waitEmpty = 0, waitOrder = 0, waitPay = 0;
};

// A non-zero code changes only the code and the message; the data is still written in full, so a
// test can check that a refused answer's desks are not applied.
inline Json deskListAnswer(const QList<DeskSpec>& desks, Counts c = {}, qint64 noPay = 0, qint64 guests = 0,
                           double unpaid = 0, qint64 code = 0) {
    Json::Array list;
    for (const DeskSpec& d : desks) list.push_back(deskJson(d));
    return Json::object(
        {{QStringLiteral("code"), code},
         {QStringLiteral("msg"), code == 0 ? QString() : QStringLiteral("失败")},
         {QStringLiteral("data"),
          Json::object({{QStringLiteral("list"), Json(list)},
                        {QStringLiteral("stateList"), Json::object({{QStringLiteral("all"), c.all},
                                                                    {QStringLiteral("closed"), c.closed},
                                                                    {QStringLiteral("empty"), c.empty},
                                                                    {QStringLiteral("waitEmpty"), c.waitEmpty},
                                                                    {QStringLiteral("waitOrder"), c.waitOrder},
                                                                    {QStringLiteral("waitPay"), c.waitPay}})},
                        {QStringLiteral("noPayDeskNum"), noPay},
                        {QStringLiteral("diningNum"), guests},
                        {QStringLiteral("orderPay"), unpaid}})}});
}

// Each tuple is id, floor, name, though the floor is written first. The message stays empty for a
// non-zero code too, unlike in deskListAnswer.
inline Json areaAnswer(const QList<std::tuple<qint64, qint64, QString>>& areas, qint64 code = 0) {
    Json::Array list;
    for (const auto& [id, floor, name] : areas)
        list.push_back(Json::object({{QStringLiteral("floorName"), floor}, {QStringLiteral("id"), id},
                                     {QStringLiteral("name"), name}}));
    return Json::object({{QStringLiteral("code"), code},
                         {QStringLiteral("msg"), QString()},
                         {QStringLiteral("data"), Json::object({{QStringLiteral("areaList"), Json(list)}})}});
}

// A desk-list back-end held by the test: every request waits until the test
// answers it (answer(i, json) for the i-th request still open, in any order).
struct HeldDeskBackend {
    struct Pending {
        kelo::DeskListForConsoleReq query;
        kelo::Promise<kelo::ApiOutcome<kelo::BaseApiModelEx<kelo::DeskListForConsole>>> promise;
    };
    std::deque<Pending> pending;
    // Keeps every query in the order sent, also after its answer, while `pending` shrinks with
    // each one.
    QList<kelo::DeskListForConsoleReq> asked;
    QList<std::tuple<qint64, qint64, qint64, QString, qint64>> opens;  // desk, guests, member, remark, booking
    // Read at the moment of each open, so a test can change it between two opens; any value but 0
    // makes the open refused.
    qint64 openCode = 0;

    kelo::DeskPanelBackend backend() {
        kelo::DeskPanelBackend b;
        b.deskList = [this](const kelo::DeskListForConsoleReq& q) {
            asked << q;
            Pending p{q, {}};
            // The queue gets a copy while the future is taken from the local one, which relies on
            // copies of a promise sharing one state.
            pending.push_back(p);
            return p.promise.future();
        };
        // An empty area list with code 0; a test that needs areas replaces this function and can
        // build its answer with areaAnswer.
        b.areaList = [] {
            return kelo::DeskConsoleApi::Reply<kelo::DeskAreaForConsole>::ready(outcomeOfEnvelope(
                kelo::BaseApiModelEx<kelo::DeskAreaForConsole>::fromJson(areaAnswer({}),
                                                                        &kelo::DeskAreaForConsole::fromJson)));
        };
        b.deskOpen = [this](qint64 desk, qint64 guests, qint64 member, const QString& remark, qint64 booking) {
            // Noted before the outcome is known, so refused opens are listed too.
            opens << std::make_tuple(desk, guests, member, remark, booking);
            kelo::BaseApiModel m;
            m.code = openCode;
            return kelo::DeskConsoleApi::Command::ready(outcomeOfEnvelope(kelo::Result<kelo::BaseApiModel>(m)));
        };
        return b;
    }
    // The index counts only requests still open and has to be below pending.size(). With A, B and
    // C waiting, answer(1) answers B, and C then moves to index 1. Answering the newer of two
    // first tests overlapping loads.
    void answer(size_t index, const Json& json) {
        Pending p = pending[index];
        // Removed before the promise resolves, because the receiver may send its trailing load in
        // response and add to `pending`.
        pending.erase(pending.begin() + qsizetype(index));
        p.promise.resolve(
            outcomeOfEnvelope(kelo::BaseApiModelEx<kelo::DeskListForConsole>::fromJson(json, &kelo::DeskListForConsole::fromJson)));
    }
};

}  // namespace desk_console_test
