#pragma once
// The HTTP methods of the back-end API. `delete` is a C++ keyword, so that
// member is spelled `delete_`; its wire text and name are still "DELETE" and
// "delete".
#include <array>
#include <utility>

namespace kelo {

enum class KeloHttpMethod { get, post, delete_, put };

// The method text sent on the wire.
inline constexpr std::array<std::pair<KeloHttpMethod, const char*>, 4> httpMethodMap{{
    {KeloHttpMethod::get, "GET"},
    {KeloHttpMethod::post, "POST"},
    {KeloHttpMethod::delete_, "DELETE"},
    {KeloHttpMethod::put, "PUT"},
}};

constexpr const char* httpMethodText(KeloHttpMethod method) {
    for (const auto& [m, text] : httpMethodMap)
        if (m == method) return text;
    return "GET";
}

// The member's name: "get", "post", "delete", "put".
constexpr const char* httpMethodName(KeloHttpMethod method) {
    switch (method) {
    case KeloHttpMethod::get: return "get";
    case KeloHttpMethod::post: return "post";
    case KeloHttpMethod::delete_: return "delete";
    case KeloHttpMethod::put: return "put";
    }
    return "get";
}

}  // namespace kelo
