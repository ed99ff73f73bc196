// The push client's back-end calls against the fixture back-end: their paths,
// bodies, and which of them may show the cashier a toast.
#include "request/api/tests/api_test_support.h"
#include "services/mqtt/kelo_mqtt_client.h"

namespace kelo {
namespace {

class MqttBackendTest : public test::ApiTest {};

TEST_F(MqttBackendTest, broker_access_reads_its_model) {
    // The port is a string in the answer and stays one in the model, as the check below shows.
    backend.addRule({.method = "GET", .path = "api/store/v1/store/get-mqtt-key",
                     .body = Json::object({{"code", 0}, {"msg", "ok"},
                                           {"data", Json::object({{"accessToken", "pw"}, {"url", "127.0.0.1"},
                                                                  {"port", "1883"}})}})});
    auto info = await(MqttBackend::http().serveInfoGet());
    ASSERT_TRUE(info) << info.error().message.toStdString();
    ASSERT_TRUE(info->data);
    EXPECT_EQ(info->data->url, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(info->data->port, QStringLiteral("1883"));
    EXPECT_EQ(last().method, "GET");
}

// Both calls get the same refusal, code 5001, and both hand it back to the caller as an answer;
// only the toast differs. The test push shows "[5001] 拒绝", the log upload nothing.
TEST_F(MqttBackendTest, a_refused_test_push_is_shown_and_a_refused_log_upload_is_not) {
    const MqttBackend http = MqttBackend::http();
    const Json logs = Json::object({{"logs", Json::array({"MQTT EXCEPTION[12-34-56]: EQ-9"})}});
    struct Case {
        const char* path;
        std::function<Future<std::optional<Json>>()> call;
        QByteArray body;
        QStringList toasts;
    };
    // The lambdas hold `http` and `logs` by reference, so both must outlive the table. `logs` is
    // also the expected body: the upload sends the object as given, with no wrapper around it.
    const Case cases[] = {
        {"api/store/v1/store/storeMqttTest", [&] { return http.mqttConnectable(QStringLiteral("dev-1")); },
         R"({"deviceId":"dev-1"})", {QStringLiteral("[5001] 拒绝")}},
        {"api/common/v1/log/logPrinterCollect", [&] { return http.logCollect(logs); }, Json::write(logs), {}},
    };
    for (const Case& c : cases) {
        nav.toasts.clear();
        // Rules and toasts are cleared for each case, so that nothing left by the case before can
        // satisfy or spoil this one.
        backend.clearRules();
        backend.addRule({.method = "POST", .path = QString::fromLatin1(c.path),
                         .body = Json::object({{"code", 5001}, {"msg", "拒绝"}})});
        const std::optional<Json> answer = await(c.call());
        ASSERT_TRUE(answer) << c.path;
        EXPECT_EQ(answer->find(u"code")->toInt(), 5001) << c.path;
        // The rules name a path without its leading slash, while the recorded request has one.
        EXPECT_EQ(last().path, QLatin1Char('/') + QLatin1StringView(c.path));
        EXPECT_EQ(last().method, "POST") << c.path;
        EXPECT_EQ(last().body, c.body) << c.path;
        // A toast may come after the answer. The pause gives it time to appear, which matters most
        // where none is expected.
        test::spin(std::chrono::milliseconds(20));
        EXPECT_EQ(nav.toasts, c.toasts) << c.path;
    }
}

// The connection closed before the answer: the test push's outcome is told
// as the client tells a lost connection (one more test push does no harm,
// and nothing is read back); the log upload stays silent.
TEST_F(MqttBackendTest, a_lost_test_push_answer_is_the_clients_toast_and_a_lost_log_upload_is_silent) {
    // `told` marks the call whose failure the cashier hears of. The fixture takes each request and
    // then drops the connection, so the client cannot tell whether it was carried out.
    const MqttBackend http = MqttBackend::http();
    const Json logs = Json::object({{"logs", Json::array({"MQTT EXCEPTION[12-34-56]: EQ-9"})}});
    struct Case {
        const char* path;
        std::function<Future<std::optional<Json>>()> call;
        bool told;
    };
    const Case cases[] = {
        {"api/store/v1/store/storeMqttTest", [&] { return http.mqttConnectable(QStringLiteral("dev-1")); }, true},
        {"api/common/v1/log/logPrinterCollect", [&] { return http.logCollect(logs); }, false},
    };
    for (const Case& c : cases) {
        nav.toasts.clear();
        backend.clearRules();
        backend.addRule({.method = "POST", .path = QString::fromLatin1(c.path), .action = fixture::FixtureAction::Drop});
        const std::optional<Json> answer = await(c.call());
        const QString sentTo = QLatin1Char('/') + QString::fromLatin1(c.path);
        // Exactly one request: neither call is sent again after the lost answer.
        EXPECT_EQ(backend.requestsTo(sentTo).size(), 1) << c.path;
        test::spin(std::chrono::milliseconds(20));
        if (!c.told) {
            // For the log upload only the silence is checked, not what the call returned.
            EXPECT_TRUE(nav.toasts.isEmpty()) << c.path << ": " << nav.toasts.join(u" | ").toStdString();
            continue;
        }
        EXPECT_FALSE(answer) << c.path;
        ASSERT_EQ(nav.toasts.size(), 1) << c.path;
        // Only the start of the toast is fixed here; the text after the prefix is left open.
        EXPECT_TRUE(nav.toasts.first().startsWith(u"[411]:: ")) << nav.toasts.first().toStdString();
    }
}

}  // namespace
}  // namespace kelo
