#pragma once
// The store's barcode scales answering on loopback (127.0.0.1), on a port of
// this run that the application reads from KELO_SCALE_PORT: set before the
// terminal starts, taken back after it has gone.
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

}  // namespace kelo::scenario
