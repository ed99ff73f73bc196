// The open-shift dialog and the keypad dialog frame, against the fixture
// back-end on loopback.
#include "pages/account/api/handover_open.h"
#include "pages/account/api/handover_session.h"
#include "request/api/tests/api_test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/business/start_work_dialog.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/tests/widget_test_util.h"
#include "i18n/locale_settings.h"
#include "support/layout_check.h"

#include <QDir>
#include <QLineEdit>

using namespace kelo;
using namespace std::chrono_literals;

namespace {

// The tests open the shift dialog on a real route stack, drive it through its own keypad and
// buttons, and then check the text, the parsed amount, the heading, the geometry or the request
// that reached the fixture back-end. Each test starts from the fixture's SetUp, which puts a plain
// page on the stack for the dialog to open over. Tests that depend on the shift configuration
// first load the check reply into the provider, then install a session with a fixed user and
// clock, and only then open the dialog.
const QString kOpenPath = QStringLiteral("api/store/v1/assistant/handover/padCashStoreHandoverOpen");
const QString kCheckPath = QStringLiteral("api/store/v1/assistant/handover/padCashStoreHandoverOpenCheck");

// Stands in as the global navigator and only notes the route names, so a named push builds no page
// and leaves the stack under test untouched.
class RouteRecorder : public test::ToastNavigator {
public:
    QStringList pushed;
    void pushNamed(const QString& route, const QVariant&) override { pushed << route; }
};

class BusinessWidgetsTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        Global::setNavigator(&routes);
        scope.attachTo(&stack);
        // openStartWork() passes currentPage() to the dialog, so a page has to be on the stack
        // before any test opens one.
        stack.pushPage(new QWidget, QStringLiteral("/page"));
        test::showWindow(&stack);
        stack.activateWindow();
        (void)QTest::qWaitForWindowActive(&stack);
    }
    // Replaces the session for dialogs opened afterwards; the hooks let a test fix who is signed
    // in and what time it is.
    void useSession(HandoverSessionHooks hooks) {
        scope.overrideWith(handoverSessionProvider, std::make_shared<HandoverSession>(std::move(hooks)));
    }
    void answerCheck(const Json& data) {
        backend.addRule({.path = kCheckPath, .body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", data}})});
    }
    // Opens the dialog and returns once it is ready for typing. `result` is written when the
    // dialog's future completes, so it must outlive the dialog; with null the outcome is dropped.
    // A wrong top route gives a null return, which the wait below tolerates.
    StartWorkDialog* openStartWork(std::optional<DialogResult>* result = nullptr) {
        showStartWorkDialog(stack.currentPage()).then(&receiver, [result](DialogResult r) {
            if (result) *result = r;
        });
        auto* dialog = qobject_cast<StartWorkDialog*>(stack.topRoute());
        EXPECT_NE(dialog, nullptr);
        // Focused, with the whole amount selected.
        EXPECT_TRUE(test::waitFor([&] {
            // The selection matters as much as the focus: the initial "0" is selected as range 0
            // to 1, so the first key overwrites it instead of being appended.
            return dialog && dialog->amountField()->field()->editorHasFocus() &&
                   dialog->amountField()->controller()->selection() ==
                       KeloTextSelection::range(0, int(dialog->amountField()->text().size()));
        }));
        return dialog;
    }
    void press(StartWorkDialog* dialog, const QStringList& keys) {
        for (const QString& k : keys) test::tap(dialog->keypad()->keyFor(k));
    }

    RouteRecorder routes;
    ProviderScope scope;
    KeloRouteStack stack;
};

// Leaves handoverType or handoverShift out of the object altogether when not given, rather than
// sending null, so a test can cover a reply without the field.
Json openCheck(std::optional<int> handoverType, const Json& shifts = Json()) {
    Json::Object o{{"brandName", "b"}, {"isOpen", false}, {"loginTime", ""}, {"openTime", ""}, {"storeName", "s"},
                   {"userAvatar", ""}, {"userMobile", "13800000000"}, {"userName", "n"}};
    if (handoverType) o.emplace_back(QStringLiteral("handoverType"), Json(*handoverType));
    if (!shifts.isNull()) o.emplace_back(QStringLiteral("handoverShift"), shifts);
    return Json(o);
}

}  // namespace

TEST_F(BusinessWidgetsTest, start_work_amount_follows_the_keypad_rules) {
    struct Case {
        const char* name;
        QStringList keys;
        QString text;
        double amount;
    };
    // Keys that would break the format are ignored, not rejected as a whole: 5 0 . 7 5 9 drops the
    // 9 and stays at 50.75, and the second point in 1 . . 2 leaves 1.2. The last case presses del
    // once more on text that is already empty.
    const Case cases[] = {
        {"the first key replaces the shown 0", {"5", "0"}, "50", 50},
        {"two fraction digits at most", {"5", "0", ".", "7", "5", "9"}, "50.75", 50.75},
        {"one point only", {"1", ".", ".", "2"}, "1.2", 1.2},
        {"a lone point is 0", {"."}, ".", 0},
        {"deleting everything gives 0", {"3", "del", "del"}, "", 0},
    };
    for (const Case& c : cases) {
        StartWorkDialog* dialog = openStartWork();
        ASSERT_NE(dialog, nullptr) << c.name;
        EXPECT_EQ(dialog->amountField()->text(), "0") << c.name;
        press(dialog, c.keys);
        EXPECT_EQ(dialog->amountField()->text(), c.text) << c.name;
        // Compared exactly, without a tolerance, so the amount has to be the double nearest to the
        // typed decimal, also for 1.2, which binary cannot hold exactly.
        EXPECT_EQ(dialog->pettyCash(), c.amount) << c.name;
        test::tap(dialog->cancelButton());
        // The dialog must be gone before the next case, which expects a fresh one showing "0" on
        // top of the stack.
        ASSERT_EQ(stack.dialogCount(), 0) << c.name;
    }
    EXPECT_TRUE(backend.requestsTo(kOpenPath).isEmpty());
}

// An opening cash of several digits shows whole inside the dialog, in both
// languages.
TEST_F(BusinessWidgetsTest, screenshots_of_the_open_shift_dialog_with_an_amount_typed) {
    // Saving an image does not create missing folders.
    QDir().mkpath(QStringLiteral(KELO_BUSINESS_SCREENSHOTS));
    for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        LocaleSettings::instance().setLocale(locale);
        StartWorkDialog* dialog = openStartWork();
        ASSERT_NE(dialog, nullptr) << suffix;
        press(dialog, {"1", "0", "0", "0", "0", ".", "5", "5"});
        ASSERT_EQ(dialog->amountField()->text(), "10000.55") << suffix;
        test::spin(300ms);  // the dialog's entrance settles
        QWidget* field = dialog->amountField();
        // The field's rectangle in the dialog's coordinates, since its own geometry is relative to
        // its direct parent.
        const QRect inDialog(field->mapTo(dialog, QPoint(0, 0)), field->size());
        EXPECT_TRUE(dialog->rect().contains(inDialog)) << suffix << ": the amount reaches past the dialog";
        // Lying inside the dialog is not enough: a child widget is clipped by every parent
        // between, so each one up to the dialog must contain the field too.
        for (QWidget* up = field->parentWidget(); up && up != dialog; up = up->parentWidget())
            EXPECT_TRUE(QRect(QPoint(0, 0), up->size()).contains(QRect(field->mapTo(up, QPoint(0, 0)), field->size())))
                << suffix << ": the amount is cut by " << up->metaObject()->className();
        test::expectLayoutClean(&stack, QStringLiteral("open shift ") + QLatin1StringView(suffix));
        EXPECT_TRUE(stack.grab().save(QStringLiteral(KELO_BUSINESS_SCREENSHOTS "/start_work_dialog_") +
                                      QLatin1StringView(suffix) + QStringLiteral(".png")));
        test::tap(dialog->cancelButton());
        ASSERT_EQ(stack.dialogCount(), 0) << suffix;
    }
    // The locale belongs to a shared instance and outlives this test; the heading test expects
    // Chinese text.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(BusinessWidgetsTest, start_work_heading_names_the_covering_shift_or_the_cashier) {
    // The night shift runs past midnight, marked by endNext, so its end is earlier on the clock
    // than its start. Both shifts touch 16:00, and 02:00 to 08:00 belongs to neither.
    const Json shifts = Json::array(
        {Json::object({{"name", "早班"}, {"startTime", "08:00:00"}, {"endTime", "16:00:00"}}),
         Json::object({{"endNext", true}, {"name", "夜班"}, {"startTime", "16:00:00"}, {"endTime", "02:00:00"}})});
    struct Case {
        const char* name;
        std::optional<int> type;
        QTime at;
        QString heading;
    };
    // At 23:30 only the wrapped night shift matches. At 16:00 both do, as an end time still counts
    // as covered, and the first in the list wins. At 05:00 none does, and the heading stays empty
    // instead of falling back to the cashier.
    const Case cases[] = {
        {"by shift at 23:30: the night shift", 1, QTime(23, 30), "班次：夜班"},
        {"by shift at 16:00 exactly: the first", 1, QTime(16, 0), "班次：早班"},
        {"by shift and no shift covers now", 1, QTime(5, 0), ""},
        {"by cashier", 2, QTime(12, 0), "收银员：张三"},
        {"no type reads by cashier", std::nullopt, QTime(12, 0), "收银员：张三"},
    };
    for (const Case& c : cases) {
        // Rules pile up over the loop, so the latest one has to win for the later cases to see
        // their own type.
        answerCheck(openCheck(c.type, shifts));
        // Waits for the reply to be in the provider before the dialog opens.
        ASSERT_TRUE(await(scope.read(handoverOpenProvider)->fetch())) << c.name;
        useSession({.user = [] { return HandoverSessionUser{.nickname = QStringLiteral("张三")}; },
                    .clock = [at = c.at] { return QDateTime(QDate(2024, 5, 20), at); }});
        StartWorkDialog* dialog = openStartWork();
        ASSERT_NE(dialog, nullptr) << c.name;
        EXPECT_EQ(dialog->heading(), c.heading) << c.name;
        test::tap(dialog->cancelButton());
    }
}

// The outer optional tells whether the dialog has ended, the inner value how: empty for later, 1
// for an opened shift.
TEST_F(BusinessWidgetsTest, open_shift_sends_the_amount_and_closes_with_1_while_later_sends_nothing) {
    std::optional<DialogResult> later;
    StartWorkDialog* dialog = openStartWork(&later);
    press(dialog, {"2", "0", "0"});
    test::tap(dialog->cancelButton());
    ASSERT_TRUE(test::waitFor([&] { return later.has_value(); }));
    EXPECT_EQ(*later, std::nullopt);

    std::optional<DialogResult> opened;
    dialog = openStartWork(&opened);
    press(dialog, {"1", "0", "0", ".", "5"});
    test::tap(dialog->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return opened.has_value(); }));
    EXPECT_EQ(*opened, 1);
    // Exactly one request also proves that the postponed dialog, with 200 typed, sent nothing.
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kOpenPath).size() == 1; }));
    // The amount travels as a JSON number, not as the typed string.
    EXPECT_EQ(backend.requestsTo(kOpenPath).at(0).body, R"({"pettyCash":100.5})");
}
