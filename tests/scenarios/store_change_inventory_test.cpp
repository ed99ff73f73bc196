// Every request that changes the store, held against the store's own list
// of endpoints: the terminal declares how its lost answer is settled, with
// the mark the store's list gives it, and some scenario loses its answer
// after the store took it. A request sent the old way (no declaration), a
// mark that differs, or a path no scenario loses fails here by name.
#include "demo_store/demo_contract.h"
#include "request/store_change.h"
#include "support/lost_answers.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString endpointOf(const QByteArray& method, const QString& path) { return QString::fromLatin1(method) + u' ' + path; }

// Changes whose lost answer no scenario walks yet: each leaves this list
// with the scenario that loses it, and one still here once a scenario does
// fails below, so the list only shrinks.
const QSet<QString>& notYetLost() {
    static const QSet<QString> paths{};
    return paths;
}

}  // namespace

TEST(StoreChangeInventory, every_request_the_terminal_declares_as_a_change_is_the_stores_with_the_same_mark) {
    const auto& contracts = kelo::demo::requestContracts();
    ASSERT_TRUE(contracts.ok()) << contracts.error().message.toStdString();
    ASSERT_FALSE(kelo::storeChanges().empty());
    for (const kelo::StoreChange* change : kelo::storeChanges()) {
        const QByteArray method(kelo::httpMethodText(change->method()));
        const std::string at = endpointOf(method, change->path()).toStdString();
        const kelo::demo::RequestContract* contract = kelo::demo::contractFor(method, change->path());
        ASSERT_NE(contract, nullptr) << at << ": the store has no such endpoint";
        EXPECT_EQ(contract->settle.toStdString(), std::string(kelo::settleMark(change->settle())))
            << at << ": the terminal settles it otherwise than the store's list says";
        EXPECT_FALSE(change->why().trimmed().isEmpty()) << at << ": says not how it is settled";
    }
}

TEST(StoreChangeInventory, every_change_of_the_store_is_declared_by_the_terminal_and_lost_in_a_scenario) {
    const auto& contracts = kelo::demo::requestContracts();
    ASSERT_TRUE(contracts.ok()) << contracts.error().message.toStdString();
    QSet<QString> declared;
    for (const kelo::StoreChange* change : kelo::storeChanges())
        declared.insert(endpointOf(QByteArray(kelo::httpMethodText(change->method())), change->path()));
    QSet<QString> lost;
    for (const kelo::scenario::LostAnswerClaim& claim : kelo::scenario::lostAnswerClaims())
        lost.insert(endpointOf(claim.method, claim.path));
    int changes = 0;
    for (const kelo::demo::RequestContract& c : *contracts) {
        if (!c.changes()) continue;
        ++changes;
        const QString endpoint = endpointOf(c.method, c.path);
        EXPECT_TRUE(declared.contains(endpoint))
            << endpoint.toStdString() << ": the terminal sends it with no declaration of how its lost answer is settled";
        if (notYetLost().contains(endpoint))
            EXPECT_FALSE(lost.contains(endpoint))
                << endpoint.toStdString() << ": a scenario loses it now, take it off the not-yet list";
        else
            EXPECT_TRUE(lost.contains(endpoint))
                << endpoint.toStdString() << ": no scenario loses its answer after the store took it";
    }
    EXPECT_GT(changes, 0);
}
