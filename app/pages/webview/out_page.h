#pragma once
// A page that shows an outside web page (the terms of service, the privacy
// statement) in an embedded web view, under an app bar with a back arrow and
// the title.
//
//   KeloNavigator / route stack: stack->pushPage(new kelo::OutPage(url, title));
//
// The web engine is a plugin, loaded when the first OutPage sets up (after
// the page is on screen), so neither start-up nor the push of the page waits
// for it. Until the page has loaded once, a progress indicator stands in
// its place.
#include <QString>
#include <QUrl>
#include <QWidget>

class QStackedLayout;
class QLabel;

namespace kelo {

class OutPage : public QWidget {
    Q_OBJECT
public:
    OutPage(const QUrl& url, const QString& title, QWidget* parent = nullptr);
    OutPage(const QString& url, const QString& title, QWidget* parent = nullptr);
    ~OutPage() override;

    QUrl url() const { return url_; }
    QString title() const { return title_; }
    // True once the page has loaded once (or failed to: the view then shows
    // what it shows for a failure).
    bool isReady() const { return ready_; }
    QWidget* progressIndicator() const { return progress_; }
    // The web view; nullptr until set-up has created it.
    QWidget* webView() const { return view_; }

signals:
    void ready();

private:
    void setUp();
    void showUnavailable(const QString& why);

    QUrl url_;
    QString title_;
    QStackedLayout* body_ = nullptr;
    QWidget* progress_ = nullptr;
    QWidget* view_ = nullptr;
    bool ready_ = false;
};

}  // namespace kelo
