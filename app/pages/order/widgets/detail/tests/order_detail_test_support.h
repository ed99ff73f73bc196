#pragma once
// The order detail's tests: the demo order detail read from the order
// models' fixture with edits by path ("vazovevOrder.vazovevSource"), so each
// case states only what it changes; the texts in one language per case.
#include "i18n/locale_settings.h"
#include "pages/order/models/order_detail_models.h"
#include "utils/json/json.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace kelo::test {

inline Json orderDetailFixtureData() {
    QFile file(QStringLiteral(KELO_ORDER_MODEL_FIXTURES "/OrderDetailInterface.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    Json answer = Json::parse(file.readAll()).value();
    return *answer.find(u"data");
}

// Sets (or with a null optional, removes) the value at a dotted path, where
// a number steps into a list ("spliceOrderDish.0.isCreater"); the objects on
// the way are made when missing.
inline void setJsonPath(Json& root, const QString& path, std::optional<Json> value) {
    const QStringList keys = path.split(u'.');
    Json* at = &root;
    for (qsizetype i = 0; i + 1 < keys.size(); ++i) {
        bool isIndex = false;
        const int index = keys[i].toInt(&isIndex);
        if (isIndex && at->isArray() && index < at->size()) {
            at = &at->toArray()[index];
            continue;
        }
        Json* next = at->find(keys[i]);
        if (!next || (!next->isObject() && !next->isArray())) {
            at->set(keys[i], Json::object());
            next = at->find(keys[i]);
        }
        at = next;
    }
    if (value)
        at->set(keys.back(), std::move(*value));
    else
        at->remove(keys.back());
}

using JsonEdits = QList<std::pair<QString, std::optional<Json>>>;

inline Json orderDetailJson(const JsonEdits& edits = {}) {
    Json data = orderDetailFixtureData();
    for (const auto& [path, value] : edits) setJsonPath(data, path, value);
    return data;
}

inline OrderDetailModel orderDetailWith(const JsonEdits& edits = {}) {
    auto read = OrderDetailModel::fromJson(orderDetailJson(edits));
    EXPECT_TRUE(read.ok()) << (read.ok() ? std::string() : read.error().message.toStdString());
    return read.ok() ? read.value() : OrderDetailModel{};
}

inline Json jsonOf(const char* text) { return Json::parse(QByteArray(text)).value(); }

// Runs in `locale` and goes back to Chinese afterwards.
struct LocaleScope {
    explicit LocaleScope(AppLocale locale) { LocaleSettings::instance().setLocale(locale); }
    ~LocaleScope() { LocaleSettings::instance().setLocale(AppLocale::zh); }
};

}  // namespace kelo::test
