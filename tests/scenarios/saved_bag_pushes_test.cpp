// The bag saved before a restart, through goods pushes at the start. The
// terminal is killed with three lines in its bag; while it is down the back
// office takes the jasmine milk green off sale, and the store queues that
// push for the terminal, which gets it as it connects. At the start the
// menu's detail answer comes late, and while it is on its way the back
// office changes the americano, a push the terminal gets at once. Each push
// aligns the bag with the menu; neither may take the saved lines. Once the
// details are in, the bag shows the saved lines as they were, the one
// whose goods left the menu taken out and named to the cashier, and what
// is saved is that bag: a further start finds it.
#include "scenario_test.h"

#include "demo_seed.h"
#include "support/another_terminal.h"
#include "i18n/translations.h"
#include "pages/checkstand/models/cart_list_model.h"
#include "support/test_support.h"
#include "utils/preference_store.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kDetailsPath = u"api/store/v1/assistant/goods/get-batch-one"_s;
const QString kSetStatus = u"api/goods/v1/store/goods/set-status"_s;
const QString kJasmine = u"茉莉奶绿"_s;
constexpr qint64 kJasmineId = 2;
constexpr qint64 kAmericanoId = 8;
// How late the start's detail answer comes.
constexpr std::chrono::milliseconds kLateDetails{5000};

// The bag's lines and the saved cart's goods, one report line each.
void reportBag(CashierTerminal& terminal, QStringList& report) {
    report << terminal.bagLines();
    const QString key = u"KELO_LOCALIZE_CARTINFO_"_s + QString::number(kBrandId) + u'&' + QString::number(kStoreId);
    QStringList saved;
    // The save is made off the UI thread: what the bag shows is on its way.
    test::waitFor([&] {
        saved.clear();
        const std::optional<QString> text = terminal.preferences()->getString(key);
        const Result<Json> json = text ? Json::parse(text->toUtf8()) : Result<Json>(Json());
        const Result<CartListModel> cart = json ? CartListModel::fromJson(*json) : Result<CartListModel>(json.error());
        if (cart)
            for (const GoodsCartStruct& line : cart->list) saved << line.goodsName + u" x"_s + QString::number(line.number);
        return saved.size() == terminal.bagLines().size();
    }, 10s);
    report << u"saved: "_s + saved.join(u", "_s);
}

bool onTheMenu(CashierTerminal& terminal) {
    test::waitFor([&] { return terminal.route() == u"/account/login"_s || terminal.signedIn(); }, kPatience);
    if (terminal.route() == u"/account/login"_s) terminal.signIn();
    if (terminal.waitRoute(u"/checkstand/menu"_s)) return true;
    terminal.failWithScreenshot(u"no_menu"_s, u"the saved sign-in did not open the menu"_s);
    return false;
}

SCENARIO_STEP(three_lines_in_the_bag) {
    terminal.signIn();
    terminal.tapGoods(u"珍珠奶茶"_s);
    terminal.tapGoods(u"珍珠奶茶"_s);
    terminal.tapGoods(kJasmine);
    terminal.tapText(u"烘焙"_s);
    terminal.tapGoods(u"葡式蛋挞"_s);
    test::waitFor([&] { return terminal.bagLines().size() == 3; });
    reportBag(terminal, report);
}

// The start with the pushes: the cashier is told of the goods that left
// the menu once its details are in, and the bag is read then.
SCENARIO_STEP(bag_after_the_pushes) {
    if (!onTheMenu(terminal)) return;
    const QString named = t().checkstand.feedback.goodsOffShelf(kJasmine);
    const bool told = test::waitFor([&] { return terminal.toast() == named; }, kPatience);
    report << (told ? u"told: "_s + named : u"told nothing"_s);
    test::waitFor([&] { return terminal.bagLines().size() == 2; }, 10s);
    reportBag(terminal, report);
    terminal.expectSettled(u"after the saved bag came back"_s);
}

SCENARIO_STEP(bag_once_more) {
    if (!onTheMenu(terminal)) return;
    test::waitFor([&] { return terminal.bagLines().size() == 2; }, kPatience);
    reportBag(terminal, report);
}

class SavedBagPushes : public ScenarioTest {
protected:
    // A change of the back office, sent to the store as the goods sale
    // control sends it, not waited for (it may be sent from inside another
    // answer); `backOfficeDone` checks its answer.
    void backOffice(const QList<qint64>& ids, qint64 status) {
        QNetworkRequest request = anotherTerminalRequest(store(), kSetStatus, "back-office");
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        Json idList = Json::array();
        for (qint64 id : ids) idList.append(id);
        const Json body = Json::object({{u"channels"_s, Json::array({0, 2})},
                                        {u"ids"_s, std::move(idList)},
                                        {u"status"_s, status},
                                        {u"storeId"_s, kStoreId},
                                        {u"force"_s, false}});
        replies_.emplace_back(net_.post(request, Json::write(body)));
    }
    // Whether every change sent since the last check was taken.
    bool backOfficeDone() {
        const bool finished = test::waitFor([&] {
            for (const auto& r : replies_)
                if (!r->isFinished()) return false;
            return true;
        });
        bool taken = finished;
        for (const auto& r : std::exchange(replies_, {})) {
            const Result<Json> answer = Json::parse(r->readAll());
            taken = taken && answer && (*answer)[u"code"].toInt() == 0;
        }
        return taken;
    }
    // The batches of details the terminal asked for goods `id` alone.
    qsizetype askedAlone(qint64 id) const {
        qsizetype n = 0;
        for (const fixture::RecordedRequest& r : store_sent(kDetailsPath)) {
            const Result<Json> body = r.bodyJson();
            const Json* list = body ? body->find(u"goodsList") : nullptr;
            if (list && list->isArray() && list->toArray().size() == 1 && list->toArray().front()[u"id"].toInt() == id) ++n;
        }
        return n;
    }
    // Whether the terminal asked for the list entry of goods `id` alone, as a push of it makes it.
    bool pushedGoodsListed(qint64 id) const {
        for (const fixture::RecordedRequest& r : store_sent(u"api/store/v1/assistant/goods/get-list"_s))
            if (r.queryValue(u"goodsIds"_s) == QString::number(id)) return true;
        return false;
    }
    QList<fixture::RecordedRequest> store_sent(const QString& path) const {
        return const_cast<SavedBagPushes*>(this)->store().sent(path);
    }

    QNetworkAccessManager net_;
    std::vector<std::unique_ptr<QNetworkReply>> replies_;
};

TEST_F(SavedBagPushes, the_saved_bag_comes_back_whole_after_the_details_and_a_line_of_goods_gone_is_named) {
    auto first = runTerminal(u"three_lines_in_the_bag"_s);
    const QStringList filled = first->report();
    ASSERT_EQ(filled.size(), 4) << first->output().toStdString();
    first->kill();

    // While the terminal is down, the jasmine milk green goes off sale; the
    // store queues the push for the terminal.
    backOffice({kJasmineId}, 0);
    ASSERT_TRUE(backOfficeDone());

    // The start's menu details (the first batch of the whole menu: ten goods
    // or more) answer late; as soon as that request is in, the back office
    // changes the americano. A pushed goods' own fetch answers at once.
    std::optional<QElapsedTimer> detailsAsked;
    store().backend().addRule({.method = "POST", .path = kDetailsPath,
                               .respond = [this, &detailsAsked](const fixture::RecordedRequest& r) {
                                   fixture::FixtureReply reply = *store().demo().respond(r);
                                   const Result<Json> body = r.bodyJson();
                                   const Json* list = body ? body->find(u"goodsList") : nullptr;
                                   if (detailsAsked || !list || !list->isArray() || list->toArray().size() < 10) return reply;
                                   detailsAsked.emplace();
                                   detailsAsked->start();
                                   backOffice({kAmericanoId}, 1);
                                   reply.delay = kLateDetails;
                                   return reply;
                               }});
    // The americano's push is fetched on its own while the details are held.
    std::optional<qint64> pushFetchedAfterMs;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (detailsAsked && !pushFetchedAfterMs && askedAlone(kAmericanoId) > 0) pushFetchedAfterMs = detailsAsked->elapsed();
    });
    watch.start(10);

    auto second = runTerminal(u"bag_after_the_pushes"_s);
    watch.stop();
    ASSERT_TRUE(detailsAsked.has_value()) << "the menu's details were not asked for in one batch\n"
                                          << second->output().toStdString();
    ASSERT_TRUE(pushFetchedAfterMs.has_value()) << "the americano's push was not fetched";
    EXPECT_LT(*pushFetchedAfterMs, kLateDetails.count()) << "the push came after the details: it tests nothing";
    EXPECT_TRUE(pushedGoodsListed(kJasmineId)) << "the queued push was not received at the start";
    EXPECT_TRUE(backOfficeDone());
    // The bag and the saved cart without the jasmine milk green, the others
    // as they were saved.
    QStringList kept;
    for (const QString& line : filled) {
        if (line.startsWith(kJasmine)) continue;
        QStringList parts = line.split(u", "_s);
        parts.removeIf([](const QString& part) { return part.contains(kJasmine); });
        kept << parts.join(u", "_s);
    }
    ASSERT_EQ(kept.size(), 3);
    const QString named = t().checkstand.feedback.goodsOffShelf(kJasmine);
    EXPECT_EQ(second->report(), QStringList{u"told: "_s + named} + kept) << second->output().toStdString();
    second->kill();

    auto third = runTerminal(u"bag_once_more"_s);
    EXPECT_EQ(third->report(), kept) << third->output().toStdString();
    third->quit();
    expectNoContractRefusals(store());
}

}  // namespace
}  // namespace kelo::scenario
