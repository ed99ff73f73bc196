#pragma once
// The embedded web view, behind an interface: Qt WebEngine (a Chromium) is a
// plugin that OutPage loads the first time it shows a web page, so that the
// application neither loads its libraries nor starts it at start-up.
#include <QObject>
#include <QUrl>
#include <QWidget>
#include <QtPlugin>

#include <functional>

namespace kelo {

class WebViewEngine {
public:
    virtual ~WebViewEngine() = default;
    // A view under `parent` that loads `url`. Pop-up windows are refused.
    // `loaded` runs once, when the first load has ended (ok or not), while
    // the view lives.
    virtual QWidget* createView(QWidget* parent, const QUrl& url, std::function<void(bool ok)> loaded) = 0;
};

}  // namespace kelo

#define KeloWebViewEngine_iid "app.kelo.WebViewEngine/1"
Q_DECLARE_INTERFACE(kelo::WebViewEngine, KeloWebViewEngine_iid)
