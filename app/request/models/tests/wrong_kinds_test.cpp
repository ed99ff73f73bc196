// Every key of every golden answer, at any depth, refuses a value of the
// wrong kind with a type error: no reader turns a mistyped value into a
// default, whether the key is required, optional or has a default.
#include "model_fixtures.h"
#include "request/models/push_models.h"
#include "request/models/settings_models.h"
#include "request/models/store_models.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelo;

namespace {

using Reader = std::function<Result<void>(const Json&)>;

// Proves that readers refuse mistyped values by trying one wrong value at each path of each listed
// fixture. The reader template hides the model type behind one signature, so that models of
// different types fit in a single table. For each row the test loads the fixture, gathers its
// paths with collectPaths, picks a replacement with wrongKind and reads an edited copy. The
// unedited fixture has to read first, or the later refusals would show nothing.
template <typename T>
Reader reader() {
    // The model itself is thrown away; what remains is success or the error it failed with.
    return [](const Json& json) -> Result<void> {
        Result<T> model = T::fromJson(json);
        if (!model) return model.error();
        return {};
    };
}

// A value of another kind than `value`; nothing for null, whose kind the
// answer does not show.
std::optional<Json> wrongKind(const Json& value) {
    if (value.isString()) return Json(12);
    // The text "1" looks like a number on purpose: a reader that parses text into numbers or flags
    // would accept it and be caught.
    if (value.isBool() || value.isNumber()) return Json(QStringLiteral("1"));
    if (value.isArray() || value.isObject()) return Json(QStringLiteral("x"));
    return std::nullopt;
}

// Every path below `node`, leaves and inner values alike.
void collectPaths(const Json& node, const QString& prefix, QStringList& out) {
    if (node.isObject()) {
        for (const auto& [key, child] : node.toObject()) {
            // The root has an empty prefix, and joining it would give a leading "/". So the first
            // level is "data" and the next "data/store".
            const QString path = prefix.isEmpty() ? key : prefix + u'/' + key;
            out << path;
            collectPaths(child, path, out);
        }
    } else if (node.isArray()) {
        const auto& items = node.toArray();
        for (size_t i = 0; i < items.size(); ++i) {
            const QString path = prefix + u'/' + QString::number(i);
            // The entry's own path is added before those below it: "tags/1" comes first and then
            // "tags/1/id". An entry that is an object is therefore also replaced as a whole.
            out << path;
            collectPaths(items[i], path, out);
        }
    }
}

}  // namespace

TEST(ModelReaders, every_key_of_every_answer_refuses_a_value_of_the_wrong_kind) {
    const struct {
        const char* fixture;
        Reader read;
    } models[] = {
        {"Store", reader<Store>()},
        {"StoreInfoInterface", reader<StoreInfoInterface>()},
        {"UsrInfoInterface", reader<UsrInfoInterface>()},
        {"PadCashStoreLoginInterface", reader<PadCashStoreLoginInterface>()},
        {"StorePermInterface", reader<StorePermInterface>()},
        {"IsSingleStoreModel", reader<IsSingleStoreModel>()},
        {"AllStoreListModel", reader<AllStoreListModel>()},
        {"GeneralSettingInterfaceModel", reader<GeneralSettingInterfaceModel>()},
        {"GoodsSettingInterface", reader<GoodsSettingInterface>()},
        {"CheckstandTemporaryGoodsSettingSetReq", reader<CheckstandTemporaryGoodsSettingSetReq>()},
        {"PriceSmallSettingInterfaceModel", reader<PriceSmallSettingInterfaceModel>()},
        {"BrandExpressListResp", reader<BrandExpressListResp>()},
        {"CustomerInfoInterface", reader<CustomerInfoInterface>()},
        {"OrderGoodsBookingOrderCountResp", reader<OrderGoodsBookingOrderCountResp>()},
        {"FileUploadResp", reader<FileUploadResp>()},
        {"MqttNoticeInfo", reader<MqttNoticeInfo>()},
        {"MqttOrderCallingInfo", reader<MqttOrderCallingInfo>()},
        {"MqttGoodsUpdate", reader<MqttGoodsUpdate>()},
        {"MqttGoodsStockUpdate", reader<MqttGoodsStockUpdate>()},
    };
    for (const auto& m : models) {
        const Json golden = test::loadFixture(m.fixture);
        ASSERT_TRUE(m.read(golden)) << m.fixture;
        QStringList paths;
        collectPaths(golden, {}, paths);
        // Without this, a fixture with no keys would pass with nothing tested.
        ASSERT_FALSE(paths.isEmpty()) << m.fixture;
        for (const QString& path : paths) {
            // The path was collected from this same document, so a value is found there and the
            // pointer can be followed.
            const std::optional<Json> wrong = wrongKind(*test::at(golden, path));
            if (!wrong) continue;
            // The edit works on a copy, so golden stays as loaded and each read sees exactly one
            // wrong value.
            const Result<void> r = m.read(test::edited(golden, path, wrong));
            ASSERT_FALSE(r) << m.fixture << " " << path.toStdString() << " = " << test::written(*wrong);
            // A refusal for another reason, such as a parse error, would not count; the kind has
            // to be Type.
            EXPECT_EQ(r.error().kind, Error::Kind::Type) << m.fixture << " " << path.toStdString();
        }
    }
}
