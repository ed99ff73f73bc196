#pragma once
// The store around the terminal in a scenario: the demo back-end on a free
// loopback port and a real mosquitto broker whose address and credentials
// the demo hands out. It lives in the test process, so a terminal that is
// quit or killed and started again meets the same store.
#include "demo_store/demo_store.h"
#include "fixture_backend/fixture_backend.h"
#include "services/mqtt/tests/mosquitto_broker.h"

#include <QString>

#include <memory>

namespace kelo::scenario {

class ScenarioStore {
public:
    ScenarioStore();
    ~ScenarioStore();

    // Starts the broker and the back-end; false with the reason in `error()`.
    bool start();
    QString error() const { return error_; }

    QString apiBase() const { return backend_.baseUrl(); }
    fixture::FixtureBackend& backend() { return backend_; }
    demo::DemoStore& demo() { return *demo_; }
    test::MosquittoBroker& broker() { return broker_; }

    // The recorded requests to `path` (leading slashes ignored).
    QList<fixture::RecordedRequest> sent(QStringView path) const { return backend_.requestsTo(path); }

private:
    fixture::FixtureBackend backend_;
    test::MosquittoBroker broker_;
    std::unique_ptr<demo::DemoStore> demo_;
    QString error_;
};

}  // namespace kelo::scenario
