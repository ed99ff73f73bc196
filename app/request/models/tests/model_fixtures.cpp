/*
 * Gives the model tests their JSON fixtures and the checks run on them. A fixture is loaded as the
 * golden value, changed at one slash-separated path, passed through a reader or a read-and-write
 * function, and compared as written text or by error message. Array steps in a path are zero-based
 * indexes, so "list/0/id" means the id of the first item. Fixture and path problems are recorded
 * as test failures, so the helpers can return a value and let the test continue.
 */
#include "model_fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kelo::test {

Json parseJson(const char* text) {
    auto r = Json::parse(QByteArrayView(text));
    EXPECT_TRUE(r) << text << ": " << (r ? std::string() : r.error().message.toStdString());
    return r ? *r : Json();
}

Json loadFixture(const char* name) {
    QFile file(QStringLiteral(KELO_MODEL_FIXTURES "/") + QLatin1StringView(name) + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) {
        // On failure the caller gets a null value, so later checks on it may fail as well; this
        // message is the one to look at first.
        ADD_FAILURE() << "no fixture " << name;
        return {};
    }
    auto r = Json::parse(file.readAll());
    if (!r) {
        ADD_FAILURE() << "fixture " << name << ": " << r.error().message.toStdString();
        return {};
    }
    return *r;
}

std::string written(const Json& json) {
    return Json::write(json).toStdString();
}

namespace {

Json* child(Json& parent, const QString& segment) {
    if (parent.isArray()) {
        bool ok = false;
        const qsizetype i = segment.toLongLong(&ok);
        auto& items = parent.toArray();
        // A segment that is no number, is negative or lies past the end gives null instead of
        // reaching outside the array.
        return ok && i >= 0 && i < qsizetype(items.size()) ? &items[size_t(i)] : nullptr;
    }
    return parent.find(segment);
}

}  // namespace

const Json* at(const Json& root, const QString& path) {
    const Json* node = &root;
    // Once a step fails, node stays null through the remaining segments, so a missing path yields
    // null without a recorded failure. Callers use that to detect absent keys.
    for (const QString& segment : path.split(u'/')) {
        if (node && node->isArray()) {
            bool ok = false;
            const qsizetype i = segment.toLongLong(&ok);
            node = ok && i >= 0 && i < node->size() ? &node->toArray()[size_t(i)] : nullptr;
        } else {
            node = node && node->isObject() ? node->find(segment) : nullptr;
        }
    }
    return node;
}

// Works on its own copy of root, so the golden value stays intact between cases. An empty value
// removes the element; otherwise it is replaced. A key containing a slash cannot be addressed.
Json edited(Json root, const QString& path, const std::optional<Json>& value) {
    QStringList segments = path.split(u'/');
    const QString last = segments.takeLast();
    Json* parent = &root;
    for (const QString& segment : segments) {
        parent = child(*parent, segment);
        if (!parent) {
            ADD_FAILURE() << "no " << path.toStdString() << " in the fixture";
            return root;
        }
    }
    if (parent->isArray()) {
        Json* item = child(*parent, last);
        if (!item) {
            ADD_FAILURE() << "no " << path.toStdString() << " in the fixture";
        } else if (value) {
            *item = *value;
        } else {
            auto& items = parent->toArray();
            // The pointer's distance from the start of the array is the index to erase; later
            // items move down by one.
            items.erase(items.begin() + (item - items.data()));
        }
    } else if (value) {
        // Unlike an array index, an object key need not exist beforehand, so a case can add one.
        parent->set(last, *value);
    } else if (!parent->remove(last)) {
        ADD_FAILURE() << "no " << path.toStdString() << " to remove";
    }
    return root;
}

void expectRoundTrip(const char* fixture, ReadWrite codec) {
    const Json golden = loadFixture(fixture);
    Result<Json> out = codec(golden);
    ASSERT_TRUE(out) << fixture << ": " << out.error().message.toStdString();
    // The output must match the fixture's text, so a fixture used here cannot hold keys that its
    // model checks but does not write.
    EXPECT_EQ(written(*out), written(golden)) << fixture;
    Result<Json> again = codec(*out);
    ASSERT_TRUE(again) << fixture << ": " << again.error().message.toStdString();
    // The second pass proves that the model accepts its own output and that writing it again
    // changes nothing.
    EXPECT_EQ(written(*again), written(*out)) << fixture;
}

void expectEdgeCases(const char* fixture, ReadWrite codec, std::initializer_list<EdgeCase> cases) {
    const Json golden = loadFixture(fixture);
    for (const EdgeCase& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        const std::string what = std::string(fixture) + " " + c.path + " = " + (c.value ? c.value : "(removed)");
        const Json input = edited(golden, path, c.value ? std::optional<Json>(parseJson(c.value)) : std::nullopt);
        Result<Json> out = codec(input);
        // An expected error ends the case here. Without one the read must succeed, and the written
        // value is compared only if the case gives it; kAbsent then stands for a path that is gone
        // from the output.
        if (c.error) {
            ASSERT_FALSE(out) << what << " read";
            EXPECT_EQ(out.error().kind, Error::Kind::Type) << what;
            EXPECT_EQ(out.error().message.toStdString(), c.error) << what;
            continue;
        }
        ASSERT_TRUE(out) << what << ": " << out.error().message.toStdString();
        if (!c.written) continue;
        const Json* value = at(*out, path);
        EXPECT_EQ(value ? written(*value) : std::string(kAbsent), c.written) << what;
    }
}

namespace {

void wrongKindsUnder(const char* fixture, ModelRead read, const Json& golden, const Json& node, const QString& at,
                     const std::function<bool(const QString&)>& takesAnyValue) {
    // Tests one node, then descends into it. Text becomes the number 12 and other non-null values
    // become the text "1", so even a number is offered as text. Null is left alone because it does
    // not show which kind the model wants.
    const auto visit = [&](const QString& path, const Json& child) {
        std::optional<Json> wrong;
        if (child.isString())
            wrong = Json(12);
        else if (!child.isNull())
            wrong = Json(QStringLiteral("1"));
        if (wrong && !(takesAnyValue && takesAnyValue(path))) {
            const QString error = read(edited(golden, path, wrong));
            EXPECT_FALSE(error.isEmpty()) << fixture << " " << path.toStdString() << " = " << written(*wrong);
        }
        // Children are visited even when takesAnyValue exempted their parent; each is asked about
        // under its own path.
        wrongKindsUnder(fixture, read, golden, child, path, takesAnyValue);
    };
    const QString prefix = at.isEmpty() ? at : at + u'/';
    if (node.isObject())
        for (const auto& [key, child] : node.toObject()) visit(prefix + key, child);
    else if (node.isArray())
        for (size_t i = 0; i < node.toArray().size(); ++i) visit(prefix + QString::number(i), node.toArray()[i]);
}

}  // namespace

void expectWrongKindsRefused(const char* fixture, ModelRead read, const Json& golden,
                             const std::function<bool(const QString&)>& takesAnyValue) {
    wrongKindsUnder(fixture, read, golden, golden, QString(), takesAnyValue);
}

void expectWrongKindsRefusedEverywhere(const char* fixture, ModelRead read,
                                       const std::function<bool(const QString&)>& takesAnyValue) {
    const Json golden = loadFixture(fixture);
    // The unchanged fixture must read first: a reader that refused everything would otherwise pass
    // each of the checks below.
    ASSERT_TRUE(read(golden).isEmpty()) << fixture << ": " << read(golden).toStdString();
    expectWrongKindsRefused(fixture, read, golden, takesAnyValue);
}

}  // namespace kelo::test
