#include "scenario_store.h"

namespace kelo::scenario {

ScenarioStore::ScenarioStore() = default;
ScenarioStore::~ScenarioStore() = default;

bool ScenarioStore::start() {
    if (!broker_.start()) {
        error_ = QStringLiteral("mosquitto did not start: ") + broker_.log();
        return false;
    }
    demo_ = std::make_unique<demo::DemoStore>(
        backend_, demo::DemoStoreOptions{.seedFolder = QStringLiteral(KELO_DEMO_SEED_DIR),
                                         .brokerPort = broker_.port(),
                                         .brokerUser = QLatin1String(test::MosquittoBroker::user),
                                         .brokerPassword = QLatin1String(test::MosquittoBroker::password)});
    if (auto installed = demo_->install(); !installed) {
        error_ = installed.error().message;
        return false;
    }
    if (auto listening = backend_.listen(); !listening) {
        error_ = listening.error().message;
        return false;
    }
    return true;
}

}  // namespace kelo::scenario
