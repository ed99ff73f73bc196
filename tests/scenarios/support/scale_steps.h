#pragma once
// The store's barcode scales answering on loopback (127.0.0.1), on a port of
// this run that the application reads from KELO_SCALE_PORT: set before the
// terminal starts, taken back after it has gone.
#include "desk_steps.h"
#include "scenario_test.h"

#include "scale_sink/scale_sink.h"

#include <QHostAddress>

#include <gtest/gtest.h>

namespace kelo::scenario {

template <typename Base = ScenarioTest>
class WithLoopbackScale : public Base {
protected:
    void SetUp() override {
        ASSERT_TRUE(sink.listen(0, {QHostAddress(QStringLiteral("127.0.0.1"))}).ok());
        qputenv("KELO_SCALE_PORT", QByteArray::number(sink.port()));
        Base::SetUp();
    }
    void TearDown() override {
        Base::TearDown();
        qunsetenv("KELO_SCALE_PORT");
    }

    loopback::ScaleSink sink;
};

// The barcode scales' page, through the settings' hardware page, with the
// demo store's front scale listed.
inline void openBarcodeScales(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    ASSERT_NO_FATAL_FAILURE(openGeneralSettings(terminal));
    terminal.tapText(u"硬件设备"_s);
    ASSERT_TRUE(terminal.waitText(u"条码秤"_s)) << terminal.shownTexts().join(u" | ").toStdString();
    terminal.tapText(u"条码秤"_s);
    ASSERT_TRUE(terminal.waitText(u"前台条码秤"_s)) << terminal.shownTexts().join(u" | ").toStdString();
}

// The button named `name` (BarcodeScaleEdit, BarcodeScaleGoods, ...) on the
// card of the scale named `scale`; nullptr while none shows.
inline QWidget* scaleCardButton(const QString& scale, const QString& name) {
    using namespace Qt::StringLiterals;
    QWidget* found = nullptr;
    for (QWidget* top : CashierTerminal::windows())
        for (QWidget* card : top->findChildren<QWidget*>(u"BarcodeScaleCard"_s))
            if (card->property("deviceName").toString() == scale && CashierTerminal::shownAndReachable(card))
                for (QWidget* b : card->findChildren<QWidget*>(name)) found = b;
    return found;
}

}  // namespace kelo::scenario
