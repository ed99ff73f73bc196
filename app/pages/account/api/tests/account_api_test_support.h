#pragma once
// The account and shift API tests run on the API tests' shared back-end
// fixture (request/api/tests/api_test_support.h).
#include "request/api/tests/api_test_support.h"

namespace account_api_test {

using BackendTest = kelo::test::ApiTest;

// What a call gave: "" when its answer was read, else the error.
template <typename T>
kelo::Future<QString> outcome(const kelo::Future<kelo::Result<T>>& f) {
    return f.map([](const kelo::Result<T>& r) { return r ? QString() : r.error().message; });
}

}  // namespace account_api_test
