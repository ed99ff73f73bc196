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
    template <typename T>
    std::optional<qint64> codeOf(const Future<Result<T>>& f) {
        Result<T> r = await(f);
        lastError = r ? Error{} : r.error();
        if (!r) return std::nullopt;
        return r->code;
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
