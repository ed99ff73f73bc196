#include "pages/webview/out_page.h"

#include "support/test_support.h"

#include <QLabel>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// A web server on loopback that holds its answer until release().
class HeldPageServer : public QObject {
public:
    HeldPageServer() {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { onRequest(s); });
            }
        });
    }
    QUrl url(const QString& path) const { return QUrl(u"http://127.0.0.1:%1%2"_s.arg(server_.serverPort()).arg(path)); }
    bool pageAsked() const { return asked_; }
    void release() {
        released_ = true;
        if (held_) answer(held_);
    }

private:
    void onRequest(QTcpSocket* s) {
        const QByteArray head = s->readAll();
        if (!head.startsWith("GET /agreement.html")) {
            s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            s->disconnectFromHost();
            return;
        }
        asked_ = true;
        if (released_) answer(s);
        else held_ = s;
    }
    void answer(QTcpSocket* s) {
        const QByteArray body = "<html><head><title>Agreement</title></head><body><h1>User Agreement</h1></body></html>";
        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\n\r\n" + body);
        s->disconnectFromHost();
    }
    QTcpServer server_;
    QPointer<QTcpSocket> held_;
    bool asked_ = false;
    bool released_ = false;
};

TEST(OutPage, shows_the_progress_indicator_until_the_page_has_loaded) {
    HeldPageServer server;
    kelo::OutPage page(server.url(u"/agreement.html"_s), u"用户协议"_s);
    page.resize(1024, 700);
    page.show();

    EXPECT_EQ(page.findChild<QLabel*>(u"OutPageTitle"_s)->text(), u"用户协议");
    EXPECT_TRUE(page.progressIndicator()->isVisible());
    EXPECT_EQ(page.webView(), nullptr);  // the engine starts after the page is shown

    // The engine is up and has asked for the page, which is held back.
    ASSERT_TRUE(kelo::test::waitFor([&] { return server.pageAsked(); }, 90s));
    ASSERT_NE(page.webView(), nullptr);
    kelo::test::spin(200ms);
    EXPECT_FALSE(page.isReady());
    EXPECT_TRUE(page.progressIndicator()->isVisible());
    EXPECT_FALSE(page.webView()->isVisible());

    server.release();
    ASSERT_TRUE(kelo::test::waitFor([&] { return page.isReady(); }, 30s));
    EXPECT_TRUE(page.webView()->isVisible());
    EXPECT_FALSE(page.progressIndicator()->isVisible());
}

TEST(OutPage, a_page_that_fails_to_load_shows_the_view_with_the_failure) {
    // A port that nothing listens on: the load ends with an error page.
    const quint16 port = kelo::test::freeLoopbackPort();
    kelo::OutPage page(QUrl(u"http://127.0.0.1:%1/privacy.html"_s.arg(port)), u"隐私声明"_s);
    page.resize(1024, 700);
    page.show();
    ASSERT_TRUE(kelo::test::waitFor([&] { return page.isReady(); }, 90s));
    EXPECT_TRUE(page.webView()->isVisible());
    EXPECT_FALSE(page.progressIndicator()->isVisible());
}

}  // namespace
