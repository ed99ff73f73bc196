#pragma once
// The route that opens an outside web page (OutPage), for pages that push it
// by name through the navigator:
//
//   Global::navigator()->pushNamed(kelo::outPageRoute(), kelo::outPageArguments(url, t.account.privacy));
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace kelo {

inline QString outPageRoute() { return QStringLiteral("/out-page"); }

// {"url": the address to load, "title": the app bar's title}.
inline QVariant outPageArguments(const QString& url, const QString& title) {
    return QVariantMap{{QStringLiteral("url"), url}, {QStringLiteral("title"), title}};
}

}  // namespace kelo
