// The Qt WebEngine side of the embedded web view, built as a plugin.
#include "pages/webview/web_view_engine.h"

#include <QOpenGLContext>
#include <QtWebEngineQuick>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace kelo {

namespace {

// A view that opens no other window: createWindow() stays the base class's,
// which gives none, and scripts may not ask for one.
class OutWebView : public QWebEngineView {
    Q_OBJECT
public:
    explicit OutWebView(QWidget* parent) : QWebEngineView(parent) {
        settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    }
};

}  // namespace

class WebEngineViewPlugin : public QObject, public WebViewEngine {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KeloWebViewEngine_iid)
    Q_INTERFACES(kelo::WebViewEngine)
public:
    QWidget* createView(QWidget* parent, const QUrl& url, std::function<void(bool)> loaded) override {
        static const bool started = [] {
            // The engine draws through an OpenGL context that it shares with
            // the application. Qt makes that context when the application
            // starts with Qt::AA_ShareOpenGLContexts set; a plugin loaded
            // later has to make it itself, or the engine dereferences a
            // context that does not exist. Where no OpenGL is available (an
            // offscreen screen) the context stays invalid and the engine
            // composes its pages in software.
            if (!QOpenGLContext::globalShareContext()) QtWebEngineQuick::initialize();
            return true;
        }();
        Q_UNUSED(started);
        auto* view = new OutWebView(parent);
        auto once = std::make_shared<std::function<void(bool)>>(std::move(loaded));
        QObject::connect(view, &QWebEngineView::loadFinished, view, [once](bool ok) {
            if (!*once) return;
            auto fn = std::move(*once);
            *once = nullptr;
            fn(ok);
        });
        view->load(url);
        return view;
    }
};

}  // namespace kelo

#include "web_view_engine_plugin.moc"
