/*
 * Builds a page with an app bar over a stacked body, shows a turning arc first and starts the web
 * engine from a zero timer, so the constructor returns before any engine work. The engine comes
 * from a plugin looked up once per process; the outcome, good or bad, is kept in statics that
 * later pages share. Set-up ends in one of two ways: a view is added behind the arc and raised
 * when its first load ends, or a label with the loader's error takes the body's place. Only the
 * first way sets ready_ and emits ready().
 */
#include "pages/webview/out_page.h"

#include "pages/webview/web_view_engine.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_theme.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPluginLoader>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcWebView, "kelo.pages.webview")

namespace kelo {

namespace {


// A turning arc, the page's progress indicator.
class Spinner : public QWidget {
public:
    explicit Spinner(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
        setFixedSize(36, 36);
        timer_->setInterval(16);
        connect(timer_, &QTimer::timeout, this, [this] {
            // Six degrees every 16 ms make a full turn in 60 ticks, a little under a second.
            angle_ = (angle_ + 6) % 360;
            update();
        });
    }

protected:
    // The timer runs only while the arc is visible, so it asks for no repaints once the stack has
    // switched to another widget.
    void showEvent(QShowEvent*) override { timer_->start(); }
    void hideEvent(QHideEvent*) override { timer_->stop(); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(KeloColor::accent, 4, Qt::SolidLine, Qt::RoundCap));
        // drawArc() counts in sixteenths of a degree and counter-clockwise, so the negated start
        // turns the arc clockwise. The inset of 3 keeps the 4 pixel pen inside the widget.
        p.drawArc(rect().adjusted(3, 3, -3, -3), -angle_ * 16, 270 * 16);
    }

private:
    QTimer* timer_;
    int angle_ = 0;
};

// The web engine plugin, loaded once per process; nullptr when it cannot be.
WebViewEngine* engine(QString* error) {
    static WebViewEngine* loaded = nullptr;
    static QString failure;
    static bool tried = false;
    if (!tried) {
        // Set before the attempt, so a failed load is not repeated: later pages get the same
        // nullptr and the same failure text.
        tried = true;
#ifdef Q_OS_UNIX
        // Chromium's sandbox refuses to start as root.
        if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
        const QString name = QStringLiteral("kelo_webview_engine");
        QStringList candidates{QCoreApplication::applicationDirPath() + u'/' + name};
#ifdef KELO_WEBVIEW_ENGINE_BUILD_PATH
        candidates << QStringLiteral(KELO_WEBVIEW_ENGINE_BUILD_PATH);
#endif
        for (const QString& path : candidates) {
            // The loader goes out of scope without unloading: a QPluginLoader leaves its library
            // loaded unless unload() is called, so the instance outlives it.
            QPluginLoader loader(path);
            if (QObject* instance = loader.instance()) {
                loaded = qobject_cast<WebViewEngine*>(instance);
                if (loaded) break;
            }
            failure = loader.errorString();
        }
        if (!loaded) qCWarning(lcWebView) << "web view unavailable:" << failure;
    }
    if (!loaded && error) *error = failure;
    return loaded;
}

}  // namespace

OutPage::OutPage(const QString& url, const QString& title, QWidget* parent)
    : OutPage(QUrl(url), title, parent) {}

OutPage::OutPage(const QUrl& url, const QString& title, QWidget* parent)
    : QWidget(parent), url_(url), title_(title) {
    setObjectName(QStringLiteral("OutPage"));

    auto* appBar = new QWidget;
    appBar->setObjectName(QStringLiteral("OutPageAppBar"));
    appBar->setFixedHeight(56);
    auto* bar = new QHBoxLayout(appBar);
    bar->setContentsMargins(4, 0, 4, 0);
    auto* back = new KeloGlyphButton(KeloIcon::navBack, 24, KeloColor::text);
    back->setObjectName(QStringLiteral("OutPageBack"));
    back->setFixedSize(48, 48);
    connect(back, &KeloTapArea::tapped, this, [this] { KeloNavigator::pop(this); });
    auto* titleLabel = new QLabel(title_);
    titleLabel->setObjectName(QStringLiteral("OutPageTitle"));
    titleLabel->setAlignment(Qt::AlignCenter);
    QFont f = titleLabel->font();
    f.setPixelSize(18);
    f.setWeight(QFont::Bold);
    titleLabel->setFont(f);
    QPalette pal = titleLabel->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    titleLabel->setPalette(pal);
    bar->addWidget(back);
    bar->addWidget(titleLabel, 1);
    bar->addSpacing(48);  // keeps the title centred against the back arrow

    auto* body = new QWidget;
    body_ = new QStackedLayout(body);
    auto* waiting = new QWidget;
    auto* centre = new QVBoxLayout(waiting);
    progress_ = new Spinner(waiting);
    progress_->setObjectName(QStringLiteral("OutPageProgress"));
    centre->addWidget(progress_, 0, Qt::AlignCenter);
    // The first widget added to a stacked layout becomes the current one, so the arc shows without
    // a call to setCurrentWidget().
    body_->addWidget(waiting);

    auto* scaffold = new KeloScaffold(body, this);
    scaffold->setAppBar(appBar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);

    // From the event loop: the page shows at once, the engine starts after.
    QTimer::singleShot(0, this, &OutPage::setUp);
}

OutPage::~OutPage() = default;

void OutPage::setUp() {
    QString error;
    WebViewEngine* e = engine(&error);
    if (!e) {
        showUnavailable(error);
        return;
    }
    // The view is made without a parent; addWidget() below hands it to the body and so ties it to
    // the page. The callback needs view_ set and in the stack, so it counts on the engine
    // reporting the load after createView() has returned.
    view_ = e->createView(nullptr, url_, [this](bool ok) {
        // A failed load is only logged: the view is raised and ready() emitted as after a good
        // one.
        if (!ok) qCInfo(lcWebView) << "page failed to load:" << url_.toDisplayString();
        ready_ = true;
        body_->setCurrentWidget(view_);
        emit ready();
    });
    view_->setObjectName(QStringLiteral("OutPageWebView"));
    body_->addWidget(view_);  // under the progress indicator until it has loaded
}

// On this path view_ stays null, ready_ stays false and ready() is not emitted.
void OutPage::showUnavailable(const QString& why) {
    auto* label = new QLabel(why);
    label->setObjectName(QStringLiteral("OutPageUnavailable"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    body_->addWidget(label);
    body_->setCurrentWidget(label);
}

}  // namespace kelo

#include "moc_out_page.cpp"
