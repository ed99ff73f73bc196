#pragma once
// What the finance report tests share: the envelope of a scripted answer, a
// screen test at 1024 × 768 on a fixed "today" (15:30 on 7 March 2024 unless
// the test says another), one report page placed in the window at a time, the
// bodies the back-end got on a path, and the check that a box keeps what it
// shows inside its width (a grid or a scrolling strip may not push a figure
// or a control out of sight).
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "utils/clock.h"
#include "widgets/common/kelo_dialog.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace kelo::finance_test {

inline Json envelope(Json data) {
    return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}});
}

// The visible descendants of `box` whose left or right edge lies outside it,
// by object name or class, with the two x ranges.
inline QStringList outsideWidthOf(QWidget* box) {
    QStringList out;
    const QRect bounds = box->rect();
    for (QWidget* w : box->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(box) || w->width() <= 0) continue;
        const QRect r(w->mapTo(box, QPoint(0, 0)), w->size());
        if (r.left() < bounds.left() || r.right() > bounds.right())
            out << QStringLiteral("%1 [%2..%3] outside [%4..%5]")
                       .arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
                       .arg(r.left())
                       .arg(r.right())
                       .arg(bounds.left())
                       .arg(bounds.right());
    }
    return out;
}

// The texts `w` paints as it shows (labels, buttons, selects, tabs, texts
// drawn by hand): it is rendered onto a device that keeps only the texts.
inline QStringList paintedTexts(QWidget* w) {
    class Recorder : public QPaintEngine {
    public:
        Recorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
        Type type() const override { return QPaintEngine::User; }
        QStringList texts;
    };
    class Device : public QPaintDevice {
    public:
        explicit Device(QSize size) : size_(size) {}
        QPaintEngine* paintEngine() const override { return &engine; }
        mutable Recorder engine;

    protected:
        int metric(PaintDeviceMetric m) const override {
            switch (m) {
            case PdmWidth: return size_.width();
            case PdmHeight: return size_.height();
            case PdmDepth: return 32;
            case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
            default: return QPaintDevice::metric(m);
            }
        }

    private:
        QSize size_;
    };
    Device device(w->size());
    w->render(&device);
    QStringList out;
    for (const QString& text : std::as_const(device.engine.texts))
        if (!text.trimmed().isEmpty()) out << text;
    return out;
}

// The texts of `texts` with a Chinese character in them.
inline QStringList chineseOf(const QStringList& texts) {
    QStringList out;
    for (const QString& text : texts)
        for (QChar c : text)
            if (c.script() == QChar::Script_Han) {
                out << text;
                break;
            }
    return out;
}

class FinanceReportTest : public bag_test::BagScreenTest {
protected:
    void SetUp() override {
        BagScreenTest::SetUp();
        Clock::set(day_);
        KeloScale::setScreenSize({1024, 768});
        test::showWindow(navigator.get(), {1024, 768});
    }
    void TearDown() override {
        Clock::set(std::nullopt);
        BagScreenTest::TearDown();
    }
    // A new page in place of the last one, once `ready` holds.
    template <typename Page>
    Page* openPage(QPointer<Page>& slot, const std::function<bool(Page*)>& ready) {
        delete slot;
        slot = new Page(host);
        place(slot.data(), true);
        slot->setFixedSize(1024, 768 - 60);
        Page* page = slot.data();
        EXPECT_TRUE(test::waitFor([&] { return ready(page); }));
        return page;
    }
    // Closes the dialogs drawn before.
    void closeDialogs() {
        while (qobject_cast<KeloDialogLayout*>(navigator->topRoute())) navigator->pop();
        test::flushDeletes();
    }
    // Draws the alert the page last asked for as the application's navigator
    // does (this one only records it).
    void drawLastAlert(QWidget* page) {
        ASSERT_FALSE(navigator->alerts.isEmpty());
        (void)showKeloAlert(page, navigator->alerts.last());
        QCoreApplication::processEvents();
    }
    QList<QByteArray> bodiesTo(const QString& path) const {
        QList<QByteArray> out;
        for (const auto& r : backend.requestsTo(path)) out << r.body;
        return out;
    }

    QDateTime day_{QDate(2024, 3, 7), QTime(15, 30)};
};

}  // namespace kelo::finance_test
