/*
 * Tests OutPage against small HTTP servers on loopback that live in the test's own thread, so they
 * answer only while a wait runs the event loop. One server holds its answer back so that the state
 * before the load can be looked at; the other serves a long page whose script reports taps, keys,
 * scroll place and field text as requests, which is how the test sees inside the web view. The
 * first wait of each test allows 90 seconds, because it includes starting the engine.
 */
#include "pages/webview/out_page.h"

#include "support/cashier.h"

#include <QApplication>
#include <QLabel>
#include <QUrlQuery>
#include <QPointer>
#include <QSet>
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
        // No port is given, so the system picks a free one, which url() reads back through
        // serverPort().
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting sockets, so the queue is
            // emptied each time.
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { onRequest(s); });
            }
        });
    }
    QUrl url(const QString& path) const { return QUrl(u"http://127.0.0.1:%1%2"_s.arg(server_.serverPort()).arg(path)); }
    bool pageAsked() const { return asked_; }
    // Works in either order: a request already held is answered now, and a later one finds
    // released_ set and is answered at once.
    void release() {
        released_ = true;
        if (held_) answer(held_);
    }

private:
    void onRequest(QTcpSocket* s) {
        const QByteArray head = s->readAll();
        // Another path, such as a browser's own request for an icon, gets a 404 and does not count
        // as the page having been asked for.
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
        // Closes only after the bytes written above have gone out.
        s->disconnectFromHost();
    }
    QTcpServer server_;
    // A QPointer, because the socket may be destroyed while its answer is held; it then reads as
    // null and release() skips it.
    QPointer<QTcpSocket> held_;
    bool asked_ = false;
    bool released_ = false;
};

// A web server on loopback for a long page that tells what happens on it:
// the page reports its scroll place once it has come to rest and what its
// field holds by asking
// "/scrolled?y=" and "/typed?v=", and fetches the rest of its text from
// "/more", which is held until releaseMore().
class ReportingPageServer : public QObject {
public:
    ReportingPageServer() {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { onRequest(s); });
        });
    }
    QUrl url(const QString& path) const { return QUrl(u"http://127.0.0.1:%1%2"_s.arg(server_.serverPort()).arg(path)); }
    bool asked(const QString& path) const { return paths_.contains(path); }
    int scrolledTo() const { return scrolledTo_; }
    QString typed() const { return typed_; }
    void releaseMore() {
        released_ = true;
        if (held_) answer(held_, "text/html", more());
    }

private:
    // Clauses 101 to 140 add 40 paragraphs of 60 pixels, 2400 pixels in all, below the text being
    // read.
    static QByteArray more() {
        QByteArray out;
        for (int i = 101; i <= 140; ++i) out += "<p>Clause " + QByteArray::number(i) + "</p>";
        return out;
    }
    // A hundred paragraphs of 60 pixels make 6000, far more than a 700 pixel page shows, so Page
    // Down has room to move. The field is fixed in the middle of the view and does not scroll
    // away. Each scroll event restarts a 400 ms timer, so a place is reported only once scrolling
    // has paused that long.
    static QByteArray terms() {
        QByteArray clauses;
        for (int i = 1; i <= 100; ++i) clauses += "<p>Clause " + QByteArray::number(i) + "</p>";
        return "<html><head><title>Terms</title><style>p{height:60px;margin:0}"
               "#q{position:fixed;top:50%;left:50%;width:300px;height:40px;margin:-20px 0 0 -150px}</style></head>"
               "<body><input id=q><div id=text>" + clauses + "</div><script>"
               "function tell(p){var x=new XMLHttpRequest();x.open('GET',p);x.send();}"
               "document.addEventListener('mousedown',function(){tell('/pressed');});"
               "document.addEventListener('keydown',function(){tell('/key');});"
               "var still;window.addEventListener('scroll',function(){clearTimeout(still);"
               "still=setTimeout(function(){tell('/scrolled?y='+Math.round(window.scrollY));},400);});"
               "document.getElementById('q').addEventListener('input',function(e){"
               "tell('/typed?v='+encodeURIComponent(e.target.value));});"
               "fetch('/more').then(function(r){return r.text();}).then(function(t){"
               "document.getElementById('text').insertAdjacentHTML('beforeend',t);tell('/appended');});"
               "</script></body></html>";
    }
    void onRequest(QTcpSocket* s) {
        const QByteArray head = s->readAll();
        // The request line reads like "GET /scrolled?y=640 HTTP/1.1": its second word is the path
        // with the query, here giving the path "/scrolled" and the place 640.
        const QList<QByteArray> words = head.split(' ');
        if (words.size() < 2) return;
        const QUrl asked(QString::fromLatin1(words[1]));
        // Kept without the query, so asked() finds "/typed" whatever text was sent with it, and a
        // path once asked for stays in the set.
        paths_ << asked.path();
        const QUrlQuery query(asked);
        if (asked.path() == u"/terms.html") return answer(s, "text/html", terms());
        if (asked.path() == u"/more") {
            if (released_) answer(s, "text/html", more());
            else held_ = s;
            return;
        }
        if (asked.path() == u"/scrolled") scrolledTo_ = query.queryItemValue(u"y"_s).toInt();
        // Full decoding undoes the page's encodeURIComponent(). Each report carries the whole
        // field, so the latest one replaces the text before it.
        if (asked.path() == u"/typed") typed_ = query.queryItemValue(u"v"_s, QUrl::FullyDecoded);
        // For the reports the request itself is the message, so they get an empty answer.
        answer(s, "text/plain", {});
    }
    static void answer(QTcpSocket* s, const QByteArray& type, const QByteArray& body) {
        s->write("HTTP/1.1 200 OK\r\nContent-Type: " + type + "; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\n\r\n" + body);
        s->disconnectFromHost();
    }
    QTcpServer server_;
    QPointer<QTcpSocket> held_;
    QSet<QString> paths_;
    int scrolledTo_ = 0;
    QString typed_;
    bool released_ = false;
};

TEST(OutPage, shows_the_progress_indicator_until_the_page_has_loaded) {
    // Declared before the page and so destroyed after it: the view does not lose its server while
    // it lives.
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
    // Gives a page that shows itself too early the time to do so; the answer is still held, so
    // nothing may change.
    kelo::test::spin(200ms);
    EXPECT_FALSE(page.isReady());
    EXPECT_TRUE(page.progressIndicator()->isVisible());
    EXPECT_FALSE(page.webView()->isVisible());

    server.release();
    ASSERT_TRUE(kelo::test::waitFor([&] { return page.isReady(); }, 30s));
    EXPECT_TRUE(page.webView()->isVisible());
    EXPECT_FALSE(page.progressIndicator()->isVisible());
}

// isReady() turns true after a failed load too, which is why it can be waited for here.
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


// A long page read and filled in while the rest of its text arrives: the
// page scrolled down stays where it was, and its field, tapped, takes every
// key through the focused widget; the view is the same one.
TEST(OutPage, a_long_page_keeps_its_place_and_every_key_while_its_rest_arrives) {
    ReportingPageServer server;
    kelo::OutPage page(server.url(u"/terms.html"_s), u"服务条款"_s);
    page.resize(1024, 700);
    page.show();
    page.activateWindow();
    (void)QTest::qWaitForWindowActive(&page);
    // The script asks for "/more" in its last statement, so once that request is in, the listeners
    // for taps, keys, scrolling and typing are in place.
    ASSERT_TRUE(kelo::test::waitFor([&] { return page.isReady() && server.asked(u"/more"_s); }, 90s));
    // Becomes null if the view is destroyed, so the checks at the end can tell a kept view from a
    // new one.
    const QPointer<QWidget> view = page.webView();
    ASSERT_TRUE(view);
    kelo::test::settleInput();
    // A web engine view passes its focus on to an inner widget, its focus proxy; input goes there
    // when there is one.
    QWidget* surface = view->focusProxy() ? view->focusProxy() : view.data();
    // A tap on the text, then a page down; each again until the page has
    // it (on a loaded machine the page takes input a while after it shows).
    int tries = 0;
    ASSERT_TRUE(kelo::test::waitFor([&] {
        if (server.asked(u"/pressed"_s)) return true;
        // Clicks on the 1st, 21st, 41st check and so on, which leaves the page time to report
        // between tries. The point (100, 100) is clear of the field, which spans about x 362 to
        // 662 in a view 1024 wide, so the tap lands on the text.
        if (tries++ % 20 == 0)
            QTest::mouseClick(page.windowHandle(), Qt::LeftButton, {}, surface->mapTo(&page, QPoint(100, 100)));
        return false;
    }, 30s)) << "the page took no tap";
    tries = 0;
    ASSERT_TRUE(kelo::test::waitFor([&] {
        if (server.asked(u"/key"_s)) return true;
        if (tries++ % 20 == 0)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : surface, Qt::Key_PageDown);
        return false;
    }, 30s)) << "the page took no key";
    // The place arrives only after scrolling has paused, so it can serve as the one to compare
    // with later.
    ASSERT_TRUE(kelo::test::waitFor([&] { return server.scrolledTo() > 100; }, 20s)) << "the page did not scroll";
    const int place = server.scrolledTo();

    // At key 0 the callback lets the rest of the text in and waits until the page says it is
    // appended, so the page grows in the middle of the typing and the later keys meet the longer
    // page.
    const kelo::test::Typed typed = kelo::test::typeWhileBusy(surface, u"abc"_s, [&](int key) {
        if (key != 0) return;
        server.releaseMore();
        ASSERT_TRUE(kelo::test::waitFor([&] { return server.asked(u"/appended"_s); }, 20s)) << "the rest of the page";
    });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_TRUE(kelo::test::waitFor([&] { return server.typed() == u"abc"; }, 20s)) << server.typed().toStdString();
    // The server's value changes only when the page reports a scroll, so an equal value means that
    // no report of another place has come in.
    EXPECT_EQ(server.scrolledTo(), place) << "the page moved";
    EXPECT_EQ(page.webView(), view.data()) << "the view was made anew";
    EXPECT_TRUE(view && view->isVisible());
}

}  // namespace
