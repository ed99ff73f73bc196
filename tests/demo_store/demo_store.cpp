#include "demo_store.h"

#include "utils/atomic_file.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace kelo::demo {

DemoStore::DemoStore(fixture::FixtureBackend& backend, DemoStoreOptions options, QObject* parent)
    : QObject(parent), backend_(backend), options_(std::move(options)), state_(Json::object()) {}

DemoStore::~DemoStore() = default;

Result<void> DemoStore::install() {
    if (!options_.seedFolder.isEmpty()) {
        auto loaded = backend_.loadFolder(options_.seedFolder);
        if (!loaded) return loaded.error();
    }
    if (auto state = loadState(); !state) return state.error();
    installSaleRules(*this);
    installOrderRules(*this);
    installOrderOperationRules(*this);
    installMemberRules(*this);
    installDeskRules(*this);
    installShiftRules(*this);
    installPrinterRules(*this);
    return {};
}

Result<void> DemoStore::loadState() {
    if (options_.stateFile.isEmpty() || !QFile::exists(options_.stateFile)) return {};
    QFile file(options_.stateFile);
    if (!file.open(QIODevice::ReadOnly))
        return Error::io(QStringLiteral("cannot read the demo state %1").arg(options_.stateFile));
    auto parsed = Json::parse(file.readAll());
    if (!parsed || !parsed->isObject())
        return Error::parse(QStringLiteral("the demo state %1 is not a JSON object").arg(options_.stateFile));
    state_ = std::move(*parsed);
    return {};
}

Json& DemoStore::area(QStringView name) {
    if (Json* found = state_.find(name)) return *found;
    state_.set(name.toString(), Json::object());
    return *state_.find(name);
}

void DemoStore::changed() {
    if (options_.stateFile.isEmpty()) return;
    (void)writeFileAtomically(options_.stateFile, Json::write(state_));
}

qint64 DemoStore::nextId(QStringView counter, qint64 first) {
    Json& counters = area(u"counters");
    const Json* current = counters.find(counter);
    const qint64 next = current && current->isInt() ? current->toInt() + 1 : first;
    counters.set(counter.toString(), next);
    return next;
}

void DemoStore::on(const QByteArray& method, const QString& path, Handler handler) {
    backend_.addRule({.method = method, .path = path, .respond = std::move(handler)});
}

fixture::FixtureReply DemoStore::ok(Json data) {
    return {.body = Json::object({{u"code"_s, 0}, {u"msg"_s, u"ok"_s}, {u"data"_s, std::move(data)}})};
}

fixture::FixtureReply DemoStore::refuse(qint64 code, const QString& message) {
    return {.body = Json::object({{u"code"_s, code}, {u"msg"_s, message}, {u"data"_s, nullptr}})};
}

Json DemoStore::body(const fixture::RecordedRequest& request) {
    auto parsed = request.bodyJson();
    if (parsed && parsed->isObject()) return std::move(*parsed);
    return Json::object();
}

}  // namespace kelo::demo
