#pragma once
// A pushed ticket of thousands of text lines (a long kitchen list, a day's
// summary), as the back-end writes it: 12,000 lines make about 1.7 MB.
#include "utils/json/json.h"

#include <QString>

namespace kelo::test {

inline QString largePrintJobText(const QString& ip, int lines = 12000) {
    using namespace Qt::StringLiterals;
    Json::Array items;
    items.reserve(std::size_t(lines));
    for (int i = 0; i < lines; ++i)
        items.push_back(Json::object({{u"open"_s, true},
                                      {u"value"_s, u"%1 珍珠奶茶（大杯）少冰 x1 ￥12.50 备注：去糖加冰"_s.arg(i, 5, 10, QChar(u'0'))},
                                      {u"fontSize"_s, 0},
                                      {u"bold"_s, i % 10 == 0 ? 1 : 0},
                                      {u"center"_s, 0}}));
    const QString body = QString::fromUtf8(Json::write(Json(std::move(items))));
    return u"{\"type\":0,\"body\":%1,\"num\":1,\"clientId\":\"\",\"ip\":\"%2\",\"paperType\":1,\"direction\":0,"
           "\"deviceLocation\":1}"_s.arg(QString::fromUtf8(Json::write(Json(body))), ip);
}

}  // namespace kelo::test
