#pragma once
// What the desk API tests share: an awaited call's envelope code (with the
// error of a failed read), the refusal they answer with and a code-0 answer
// around a data text.
#include "api_test_support.h"

#include <gtest/gtest.h>

#include <optional>

namespace kelo::test {

class DeskApiTest : public ApiTest {
public:
    // The store's code of an outcome: 0 taken, the refusal's code; none
    // when the outcome is unknown (its words in lastError).
    template <typename T>
    std::optional<qint64> codeOf(const Future<ApiOutcome<T>>& f) {
        const ApiOutcome<T> r = await(f);
        lastError = r.unknown() ? Error::io(r.unknown()->told) : Error{};
        return outcomeCode(r);
    }
    Error lastError;
};

inline Json deskRefusal() { return Json::object({{"code", 7}, {"msg", "refused"}}); }

inline Json deskAnswer(const char* data) {
    QByteArray text(R"({"code":0,"msg":"ok","data":)");
    text.append(data).append('}');
    Result<Json> j = Json::parse(text);
    EXPECT_TRUE(j) << data;
    return j ? *j : Json();
}

}  // namespace kelo::test
