/*
 * Gathers claims in one shared list as static initialisers run, then picks out those whose
 * "Suite.name" equals the running gtest test's.
 */
#include "lost_answers.h"

#include "fixture_backend/fixture_backend.h"

#include <gtest/gtest.h>

namespace kelo::scenario {

namespace {
std::vector<LostAnswerClaim>& claims() {
    // Built on first call, so a claim from another file's static initialiser never meets an
    // unconstructed list.
    static std::vector<LostAnswerClaim> list;
    return list;
}
}  // namespace

bool claimLostAnswers(const char* test, std::initializer_list<std::pair<const char*, const char16_t*>> requests) {
    for (const auto& [method, path] : requests)
        claims().push_back({QString::fromLatin1(test), QByteArray(method), fixture::normalizedPath(QString::fromUtf16(path))});
    // Always true: the macro needs a value to initialise its static bool, and that initialisation
    // makes the claim.
    return true;
}

const std::vector<LostAnswerClaim>& lostAnswerClaims() { return claims(); }

std::vector<LostAnswerClaim> claimsOfCurrentTest() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info) return {};
    // "Prefix/Suite" and "name/3" of a parameterised test are "Suite.name".
    QString suite = QString::fromLatin1(info->test_suite_name());
    // "Prefix/Suite" has its slash at 6, so mid(7) leaves "Suite"; with no slash, -1 + 1 keeps
    // everything.
    suite = suite.mid(suite.lastIndexOf(u'/') + 1);
    QString name = QString::fromLatin1(info->name());
    name = name.left(name.indexOf(u'/') < 0 ? name.size() : name.indexOf(u'/'));
    const QString test = suite + u'.' + name;
    std::vector<LostAnswerClaim> out;
    for (const LostAnswerClaim& c : claims())
        if (c.test == test) out.push_back(c);
    return out;
}

}  // namespace kelo::scenario
