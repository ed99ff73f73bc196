#pragma once
// The scenarios that lose an answer after the store took the request, each
// naming the requests whose answers it loses:
//
//   KELO_LOSES_ANSWERS(OnAccountLost, a_lost_repayment_is_told_unknown_and_read_before_a_second_try,
//                      {"POST", u"api/store/v1/onAccount/repayment-submit"});
//   TEST_F(OnAccountLost, a_lost_repayment_is_told_unknown_and_read_before_a_second_try) { ... }
//
// A scenario that names a request and does not lose its answer after the
// store took it (a fault with `storeActs`, or answerLostAfterTaken from a
// rule of its own) fails at its end; the list is what the check of every
// request that changes the store reads (store_change_inventory_test.cpp).
#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

namespace kelo::scenario {

struct LostAnswerClaim {
    QString test;  // "Suite.name", as the macro names it
    QByteArray method;
    QString path;
};

bool claimLostAnswers(const char* test, std::initializer_list<std::pair<const char*, const char16_t*>> requests);
const std::vector<LostAnswerClaim>& lostAnswerClaims();
// The claims of the test running now (a parameterised one by its suite and name).
std::vector<LostAnswerClaim> claimsOfCurrentTest();

}  // namespace kelo::scenario

#define KELO_LOSES_ANSWERS(Suite, Name, ...)                                    \
    [[maybe_unused]] static const bool kelo_loses_answers_##Suite##_##Name = \
        ::kelo::scenario::claimLostAnswers(#Suite "." #Name, {__VA_ARGS__})
