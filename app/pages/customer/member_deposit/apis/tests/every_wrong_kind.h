#pragma once
// The member-sale records refuse a value of the wrong kind at every key of
// their golden answer, at any depth: a text where a number belongs, a number
// where a text belongs, a text where a flag, list or object belongs. Nulls
// of the fixture are left alone (their kind is not shown). Keys that a
// reader takes in any kind are listed by the caller.
#include "model_fixtures.h"
#include "utils/json/json.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace kelo::test {

// The read's error, or an empty text when it reads.
using MemberSaleRead = QString (*)(const Json&);
template <typename T>
QString memberSaleRead(const Json& json) {
    auto r = T::fromJson(json);
    return r ? QString() : r.error().message;
}

inline void expectWrongKindsRefusedUnder(const char* fixture, MemberSaleRead read, const Json& golden, const Json& node,
                                         const QString& at, const QStringList& lenient) {
    const auto visit = [&](const QString& path, const Json& child) {
        std::optional<Json> wrong;
        if (child.isString())
            wrong = Json(12);
        else if (!child.isNull())
            wrong = Json(QStringLiteral("1"));
        if (wrong && !lenient.contains(path)) {
            const QString error = read(edited(golden, path, wrong));
            EXPECT_FALSE(error.isEmpty()) << fixture << " " << path.toStdString() << " = " << written(*wrong);
        }
        expectWrongKindsRefusedUnder(fixture, read, golden, child, path, lenient);
    };
    const QString prefix = at.isEmpty() ? at : at + u'/';
    if (node.isObject())
        for (const auto& [key, child] : node.toObject()) visit(prefix + key, child);
    else if (node.isArray())
        for (size_t i = 0; i < node.toArray().size(); ++i) visit(prefix + QString::number(i), node.toArray()[i]);
}

inline void expectWrongKindsRefusedEverywhere(const char* fixture, MemberSaleRead read,
                                              const QStringList& lenient = {}) {
    const Json golden = loadFixture(fixture);
    ASSERT_TRUE(read(golden).isEmpty()) << fixture << ": " << read(golden).toStdString();
    expectWrongKindsRefusedUnder(fixture, read, golden, golden, QString(), lenient);
}

}  // namespace kelo::test
