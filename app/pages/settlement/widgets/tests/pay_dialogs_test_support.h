#pragma once
// The pay dialogs' tests: the checkout of the flow's tests (fixture back-end,
// manual clock, recording services) with a 1024 × 700 route stack that shows
// the dialogs, a scope for the store's currency, and screenshots in Chinese
// and English with the layout check.
#include "checkout_test_support.h"
#include "i18n/locale_settings.h"
#include "model_fixtures.h"
#include "pages/settlement/widgets/checkout_notifiers.h"
#include "pages/settlement/widgets/pay_dialog_parts.h"
#include "provider/provider_scope.h"
#include "support/layout_check.h"
#include "utils/guards.h"
#include "widgets/business/keypad_dialog_layout.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QDir>
#include <QLabel>
#include <QTest>

namespace kelo::test {

inline constexpr const char* kConfirmPath = "api/store/v1/assistant/order/confirm";
inline constexpr const char* kSubmitPath = "api/store/v1/assistant/order/submit";

class PayDialogTest : public CheckoutTest {
protected:
    void SetUp() override {
        CheckoutTest::SetUp();
        KeloScale::setScreenSize({1024, 700});
        scope.attachTo(&stack);
        stack.pushPage(new QWidget, QStringLiteral("/settlement"));
        showWindow(&stack, {1024, 700});
        stack.activateWindow();
        (void)QTest::qWaitForWindowActive(&stack);
        reserve = std::make_unique<ReserveOrderPayRp>(*bill, services, dialogs, clock);
    }
    void TearDown() override {
        while (stack.dialogCount() > 0) stack.pop();
        flushDeletes();
        reserve.reset();
        LocaleSettings::instance().setLocale(AppLocale::zh);
        CheckoutTest::TearDown();
    }

    CheckoutNotifiers notifiers() { return {request.get(), confirm.get(), bill.get(), submit.get(), reserve.get()}; }

    // The dialog on top, once its amount field has the focus with the whole text selected.
    template <typename T>
    T* shown() {
        auto* dialog = qobject_cast<T*>(stack.topRoute());
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        EXPECT_TRUE(waitFor([&] {
            KeypadAmountField* f = dialog->amountField();
            return f->field()->editorHasFocus() &&
                   f->controller()->selection() == KeloTextSelection::range(0, int(f->text().size()));
        })) << "the amount is focused and selected";
        return dialog;
    }
    static void press(KeypadDialogLayout* dialog, const QStringList& keys) {
        for (const QString& k : keys) tap(dialog->keypad()->keyFor(k));
    }
    void confirmTap(KeypadDialogLayout* dialog) {
        clickLockRelease();
        tap(dialog->confirmButton());
    }
    // The confirm answer of the fixtures (code 0).
    static Json confirmAnswer() { return loadFixture("OrderConfirmInterface"); }
    Json lastBody(const char* path) const {
        const auto sent = backend.requestsTo(QString::fromLatin1(path));
        return sent.isEmpty() ? Json() : Json::parse(sent.last().body).value();
    }

    // Opens a dialog with `open` in each language, saves the window as
    // <name>_<language>.png under the screenshots and checks its layout.
    void shootBothLanguages(const QString& name, const std::function<void()>& open) {
        QDir().mkpath(QStringLiteral(KELO_SETTLEMENT_SCREENSHOTS));
        for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
            LocaleSettings::instance().setLocale(locale);
            open();
            spin(std::chrono::milliseconds(400));  // the dialog's entrance and pictures settle
            const QString file = name + u'_' + QLatin1StringView(suffix);
            EXPECT_TRUE(stack.grab().save(QStringLiteral(KELO_SETTLEMENT_SCREENSHOTS "/") + file + u".png"));
            expectLayoutClean(&stack, file);
            expectStatusIconsOnFirstLine(file);
            while (stack.dialogCount() > 0) stack.pop();
            flushDeletes();
        }
        LocaleSettings::instance().setLocale(AppLocale::zh);
    }

    // A status line's icon stands at the middle of its text's first line.
    void expectStatusIconsOnFirstLine(const QString& file) {
        for (PayStatusLine* line : stack.findChildren<PayStatusLine*>()) {
            if (!line->isVisible()) continue;
            auto* icon = line->findChild<KeloIconView*>();
            auto* text = line->findChild<QLabel*>();
            ASSERT_TRUE(icon && text) << file.toStdString();
            const int iconMiddle = icon->mapTo(line, QPoint(0, 0)).y() + icon->height() / 2;
            const int lineMiddle = text->mapTo(line, QPoint(0, 0)).y() + text->fontMetrics().height() / 2;
            EXPECT_EQ(iconMiddle, lineMiddle) << file.toStdString();
        }
    }

    ProviderScope scope;
    KeloRouteStack stack;
    std::unique_ptr<ReserveOrderPayRp> reserve;
};

}  // namespace kelo::test
