#include "i18n/translations.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"

#include "support/layout_check.h"
#include "support/test_support.h"
#include "widget_test_util.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::Literals::StringLiterals;

namespace {

// A route stack on screen with one page, like the main window.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        stack_ = new KeloRouteStack;
        stack_->pushPage(new QWidget, "/home");
        test::showWindow(stack_);
    }
    void TearDown() override {
        LocaleSettings::instance().setLocale(AppLocale::zh);
        delete stack_;
    }
    // Opens `alert`'s kind of dialog and records its result.
    struct Outcome {
        bool done = false;
        DialogResult result;
    };
    std::shared_ptr<Outcome> watch(Future<DialogResult> f) {
        auto out = std::make_shared<Outcome>();
        f.then(stack_, [out](const DialogResult& r) {
            out->done = true;
            out->result = r;
        });
        return out;
    }
    KeloAlertCustom* topAlert() const { return qobject_cast<KeloAlertCustom*>(stack_->topRoute()); }

    KeloRouteStack* stack_ = nullptr;
};

}  // namespace

TEST_F(DialogTest, show_kelo_dialog_answers_1_0_or_nothing) {
    struct Case {
        const char* name;
        std::function<QWidget*(KeloAlertCustom*)> target;
        DialogResult expected;
    };
    const std::vector<Case> cases = {
        {"confirm", [](KeloAlertCustom* a) { return a->footer()->confirmButton(); }, 1},
        {"cancel", [](KeloAlertCustom* a) { return a->footer()->cancelButton(); }, 0},
        {"close icon", [](KeloAlertCustom* a) { return a->header()->closeButton(); }, std::nullopt},
    };
    for (const Case& c : cases) {
        auto out = watch(showKeloDialog(stack_->currentPage(), "Delete the order?", "Delete"));
        KeloAlertCustom* alert = topAlert();
        ASSERT_NE(alert, nullptr) << c.name;
        EXPECT_EQ(alert->size(), QSize(412, 180));
        EXPECT_EQ(alert->header()->titleLabel()->text(), "Delete");
        test::tap(c.target(alert));
        ASSERT_TRUE(test::waitFor([&] { return out->done; })) << c.name;
        EXPECT_EQ(out->result, c.expected) << c.name;
        EXPECT_EQ(stack_->dialogCount(), 0) << c.name;
    }
}

TEST_F(DialogTest, a_tap_on_the_dimmed_background_does_nothing) {
    auto out = watch(showKeloDialog(nullptr, "text"));  // no context: the application's stack...
    // ...which is not installed here, so the dialog could not open and answers nothing.
    ASSERT_TRUE(test::waitFor([&] { return out->done; }));
    EXPECT_EQ(out->result, std::nullopt);

    out = watch(showKeloDialog(stack_->currentPage(), "text"));
    ASSERT_EQ(stack_->dialogCount(), 1);
    test::tap(stack_, QPoint(5, 5));
    test::spin(std::chrono::milliseconds(50));
    EXPECT_FALSE(out->done);
    EXPECT_EQ(stack_->dialogCount(), 1);
}

TEST_F(DialogTest, callbacks_take_over_closing) {
    int confirms = 0;
    AlertSpec spec;
    spec.content = "Print again?";
    auto out = watch(showKeloAlert(stack_->currentPage(), spec, {.onConfirm = [&] { ++confirms; }}));
    KeloAlertCustom* alert = topAlert();
    ASSERT_NE(alert, nullptr);
    test::tap(alert->footer()->confirmButton());
    EXPECT_EQ(confirms, 1);
    test::spin(std::chrono::milliseconds(30));
    EXPECT_FALSE(out->done);
    EXPECT_EQ(stack_->dialogCount(), 1);
    // The close icon still closes, without a result.
    test::tap(alert->header()->closeButton());
    ASSERT_TRUE(test::waitFor([&] { return out->done; }));
    EXPECT_EQ(out->result, std::nullopt);
}

TEST_F(DialogTest, without_cancel_the_confirm_button_keeps_its_gap_at_the_right_end) {
    AlertSpec spec;
    spec.hideCancel = true;
    showKeloAlert(stack_->currentPage(), spec);
    KeloAlertCustom* alert = topAlert();
    ASSERT_NE(alert, nullptr);
    KeloDialogFooter* footer = alert->footer();
    EXPECT_EQ(footer->cancelButton(), nullptr);
    KeloButton* confirm = footer->confirmButton();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->size(), QSize(96, 38));
    // Footer spans the frame minus its 20-pixel sides; the button ends there.
    EXPECT_EQ(footer->width(), 412 - 40);
    EXPECT_EQ(confirm->geometry().right() + 1, footer->width());

    // Alone in a footer of its own width, the gap shows on its left.
    KeloDialogFooter alone({.hideCancel = true});
    alone.resize(96 + 12, 58);
    alone.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(alone.confirmButton()->x(), 12);
    EXPECT_EQ(alone.height(), 58);
}

// A footer whose confirm is withdrawn and offered again keeps its buttons:
// Cancel moves to the right end and back, and given texts are set in place.
TEST_F(DialogTest, a_footer_hides_its_confirm_and_sets_its_texts_in_place) {
    KeloDialogFooter footer({.cancelText = QStringLiteral("返回"), .confirmText = QStringLiteral("退款")});
    footer.resize(300, 58);
    footer.show();
    QCoreApplication::processEvents();
    KeloButton* cancel = footer.cancelButton();
    KeloButton* confirm = footer.confirmButton();
    ASSERT_TRUE(cancel && confirm);
    const int withConfirm = cancel->x();
    EXPECT_EQ(confirm->geometry().right() + 1, 300);
    footer.setConfirmHidden(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(confirm->isHidden());
    EXPECT_EQ(cancel->geometry().right() + 1, 300) << "no gap is left where the confirm was";
    footer.setConfirmHidden(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(footer.confirmButton(), confirm);
    EXPECT_FALSE(confirm->isHidden());
    EXPECT_EQ(cancel->x(), withConfirm);
    footer.setTexts(QStringLiteral("Back"), QString());
    EXPECT_EQ(footer.cancelButton(), cancel);
    EXPECT_EQ(cancel->text(), QStringLiteral("Back"));
    EXPECT_EQ(confirm->text(), QStringLiteral("确定")) << "an empty text is the default one";
}

TEST_F(DialogTest, default_texts_follow_the_locale) {
    showKeloAlert(stack_->currentPage(), AlertSpec{});
    KeloAlertCustom* alert = topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->header()->titleLabel()->text(), QStringLiteral("提示"));
    EXPECT_EQ(alert->footer()->cancelButton()->text(), QStringLiteral("取消"));
    EXPECT_EQ(alert->footer()->confirmButton()->text(), QStringLiteral("确定"));

    LocaleSettings::instance().setLocale(AppLocale::en);
    // The open dialog follows the switch, and a new one starts in English.
    EXPECT_EQ(alert->header()->titleLabel()->text(), "Notice");
    EXPECT_EQ(alert->footer()->cancelButton()->text(), "Cancel");
    showKeloAlert(stack_->currentPage(), AlertSpec{});
    EXPECT_EQ(topAlert()->footer()->confirmButton()->text(), "Confirm");

    AlertSpec own;
    own.title = "Print";
    own.confirmText = "Go";
    showKeloAlert(stack_->currentPage(), own);
    EXPECT_EQ(topAlert()->header()->titleLabel()->text(), "Print");
    EXPECT_EQ(topAlert()->footer()->confirmButton()->text(), "Go");
    EXPECT_EQ(topAlert()->footer()->cancelButton()->text(), "Cancel");
}

// An alert opened with keys reads its title, message and buttons in the new
// language when the language switches while it shows; a name from outside
// goes in as it came. The widgets stay: a field the caller put in keeps its
// text and the focus.
TEST_F(DialogTest, an_alert_by_keys_reads_its_texts_again_on_a_language_switch) {
    AlertSpec spec;
    spec.titleKey = {u"goods.storeGoods.ingredient.deleteCategoryConfirm"_s, {{u"name"_s, u"Boba"_s}}};
    spec.contentKey = {u"order.addressEditor.regionConfirm"_s};
    spec.cancelKey = {u"settlement.payDialog.cancelCollectBtn"_s};
    spec.height = 220;
    showKeloAlert(stack_->currentPage(), spec);
    KeloAlertCustom* alert = topAlert();
    ASSERT_NE(alert, nullptr);
    const Translations& zh = AppLocale::zh.translations();
    EXPECT_EQ(alert->header()->titleLabel()->text(), zh.goods.storeGoods.ingredient.deleteCategoryConfirm(u"Boba"_s));
    EXPECT_EQ(alert->contentLabel()->text(), zh.order.addressEditor.regionConfirm);
    EXPECT_EQ(alert->footer()->cancelButton()->text(), zh.settlement.payDialog.cancelCollectBtn);
    EXPECT_FALSE(test::chineseOf(test::paintedTexts(alert)).isEmpty()) << "it reads Chinese first";

    KeloButton* cancel = alert->footer()->cancelButton();
    LocaleSettings::instance().setLocale(AppLocale::en);
    QCoreApplication::processEvents();
    EXPECT_EQ(topAlert(), alert);
    EXPECT_EQ(alert->footer()->cancelButton(), cancel) << "the buttons are kept";
    EXPECT_TRUE(test::showsNoChinese(alert));
    const Translations& en = AppLocale::en.translations();
    EXPECT_EQ(alert->header()->titleLabel()->text(), en.goods.storeGoods.ingredient.deleteCategoryConfirm(u"Boba"_s));
    EXPECT_EQ(alert->footer()->cancelButton()->text(), en.settlement.payDialog.cancelCollectBtn);
    EXPECT_GT(cancel->width(), 96) << "the longer English text widens its button";
    EXPECT_EQ(alert->footer()->confirmButton()->text(), en.common.confirm);
    test::expectLayoutClean(alert, u"alert by keys en"_s);

    // Back to Chinese: the button is as wide as it was made again.
    LocaleSettings::instance().setLocale(AppLocale::zh);
    QCoreApplication::processEvents();
    EXPECT_EQ(cancel->text(), zh.settlement.payDialog.cancelCollectBtn);
    EXPECT_EQ(cancel->width(), 96);

    // With an outside name in Chinese: it stays as it came.
    AlertSpec named;
    named.titleKey = {u"goods.storeGoods.ingredient.deleteCategoryConfirm"_s, {{u"name"_s, u"珍珠"_s}}};
    showKeloAlert(stack_->currentPage(), named);
    KeloAlertCustom* second = topAlert();
    ASSERT_NE(second, nullptr);
    auto* field = new QLineEdit;
    second->setContentWidget(field);
    QCoreApplication::processEvents();
    field->setFocus();
    QTest::keyClicks(field, u"12"_s);
    LocaleSettings::instance().setLocale(AppLocale::en);
    QCoreApplication::processEvents();
    EXPECT_EQ(second->header()->titleLabel()->text(), en.goods.storeGoods.ingredient.deleteCategoryConfirm(u"珍珠"_s));
    EXPECT_EQ(test::chineseOf(test::paintedTexts(second)),
              QStringList{en.goods.storeGoods.ingredient.deleteCategoryConfirm(u"珍珠"_s)});
    EXPECT_EQ(field->text(), u"12"_s);
    EXPECT_TRUE(field->hasFocus());
}

// A key the text tree lacks shows itself, so a slip shows on the picture.
TEST_F(DialogTest, an_unknown_key_shows_itself) {
    AlertSpec spec;
    spec.title = u"given"_s;
    spec.titleKey = {u"common.noSuchText"_s};
    showKeloAlert(stack_->currentPage(), spec);
    ASSERT_NE(topAlert(), nullptr);
    EXPECT_EQ(topAlert()->header()->titleLabel()->text(), u"common.noSuchText"_s);
}

TEST_F(DialogTest, a_long_title_is_cut_and_keeps_the_close_icon) {
    AlertSpec spec;
    spec.title = QString(80, u'长');
    showKeloAlert(stack_->currentPage(), spec);
    KeloDialogHeader* header = topAlert()->header();
    const QString shown = header->titleLabel()->shownText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    KeloGlyphButton* close = header->closeButton();
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible());
    EXPECT_LE(header->titleLabel()->geometry().right(), close->geometry().left() + 10);
    // The icon itself stays inside the header.
    EXPECT_LE(close->geometry().center().x() + 12, header->width());
}

// A given content widget gets the body's height it needs from the top: a
// column its size hint's height, a scroll area the whole body, so a row it
// shows once open (Custom's number row) is not cut off halfway down.
TEST_F(DialogTest, a_content_widget_takes_the_height_it_needs_from_the_top) {
    struct Case {
        const char* name;
        bool scrolls;
    };
    for (const Case& c : {Case{"column", false}, Case{"scroll area", true}}) {
        SCOPED_TRACE(c.name);
        auto* column = new QWidget;
        auto* rows = new QVBoxLayout(column);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        QList<QWidget*> lines;
        for (int i = 0; i < 3; ++i) {
            lines.append(new QWidget(column));
            lines.last()->setFixedHeight(50);
            rows->addWidget(lines.last());
        }
        lines.last()->hide();  // shown once the dialog is open
        rows->addStretch(1);
        QWidget* content = column;
        if (c.scrolls) {
            auto* scroll = new QScrollArea;
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidgetResizable(true);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroll->setWidget(column);
            content = scroll;
        }
        auto* alert = new KeloAlertCustom({.title = QStringLiteral("Batch"), .height = 344, .width = 500});
        alert->setContentWidget(content);
        KeloNavigator::showDialog(stack_->currentPage(), alert);
        ASSERT_TRUE(test::waitFor([&] { return alert->isVisible() && content->height() > 0; }));
        lines.last()->show();
        QCoreApplication::processEvents();
        QWidget* body = content->parentWidget();
        EXPECT_EQ(content->y(), 0);
        if (c.scrolls) EXPECT_EQ(content->height(), body->height()) << "the scroll area takes the whole body";
        else EXPECT_EQ(content->height(), content->sizeHint().height()) << "the column sits at the top";
        const QWidget* view = c.scrolls ? static_cast<QScrollArea*>(content)->viewport() : content;
        const int lastBottom = lines.last()->mapTo(view, QPoint(0, lines.last()->height())).y();
        EXPECT_LE(lastBottom, view->height()) << "the row shown last is cut off";
        EXPECT_LT(150, body->height());  // the case is one of a body with room for every row
        KeloNavigator::pop(alert);
        ASSERT_TRUE(test::waitFor([&] { return stack_->dialogCount() == 0; }));
    }
}

TEST_F(DialogTest, hidden_parts_stay_out) {
    AlertSpec spec;
    spec.hideClose = true;
    spec.hideConfirm = true;
    showKeloAlert(stack_->currentPage(), spec);
    EXPECT_EQ(topAlert()->header()->closeButton(), nullptr);
    EXPECT_EQ(topAlert()->footer()->confirmButton(), nullptr);
    EXPECT_NE(topAlert()->footer()->cancelButton(), nullptr);
}

TEST_F(DialogTest, the_ios_alert_closes_first_then_tells_the_caller) {
    int seenWhenCalled = -1;
    auto out = std::make_shared<Outcome>();
    KeloIosAlertSpec spec{.title = "Unbind?", .msg = "The card will be unbound."};
    spec.onConfirm = [&] { seenWhenCalled = stack_->dialogCount(); };
    showKeloIosAlert(stack_->currentPage(), spec).then(stack_, [out](const DialogResult& r) {
        out->done = true;
        out->result = r;
    });
    auto* alert = qobject_cast<KeloAlert*>(stack_->topRoute());
    ASSERT_NE(alert, nullptr);
    test::tap(alert->confirmAction());
    EXPECT_EQ(seenWhenCalled, 0);  // the alert was already gone
    ASSERT_TRUE(test::waitFor([&] { return out->done; }));
    EXPECT_EQ(out->result, 1);

    out = watch(showKeloIosAlert(stack_->currentPage(), {.title = "Unbind?"}));
    test::tap(qobject_cast<KeloAlert*>(stack_->topRoute())->cancelAction());
    ASSERT_TRUE(test::waitFor([&] { return out->done; }));
    EXPECT_EQ(out->result, 0);
}

// The frame keeps the height it is given while its message fits, and grows
// to show a longer one whole, also when a language switch lengthens it.
TEST_F(DialogTest, an_alert_grows_to_show_a_message_longer_than_its_height) {
    const QString longText = QString(u"A message of the back-end's that wraps onto many lines of the alert. "_s).repeated(6);
    const struct {
        const char* what;
        QString content;
        int height;
        bool grows;
    } cases[] = {
        {"one line in 152", u"Print again?"_s, 152, false},
        {"two lines in 180", u"Print the ticket again now? The printer is back online and ready."_s, 180, false},
        {"many lines in 180", longText, 180, true},
        {"lines apart in 152", u"one\ntwo\nthree\nfour\nfive"_s, 152, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AlertSpec spec;
        spec.content = c.content;
        spec.height = c.height;
        showKeloAlert(stack_->currentPage(), spec);
        KeloAlertCustom* alert = topAlert();
        ASSERT_NE(alert, nullptr);
        test::spin(std::chrono::milliseconds(30));
        EXPECT_EQ(alert->width(), 412);
        if (c.grows) EXPECT_GT(alert->height(), c.height);
        else EXPECT_EQ(alert->height(), c.height);
        test::expectLayoutClean(stack_, QString::fromLatin1(c.what));
        KeloNavigator::pop(alert);
        test::flushDeletes();
    }
}

// A message taller than the window (a back-end's long text) grows the frame
// only up to the window: the message then scrolls under a finger, in whole
// lines, with no desktop bar, and Confirm stays on screen and answers. A
// taller window lets the frame grow on; a language switch that lengthens the
// message keeps it within the window too.
TEST_F(DialogTest, an_alert_grows_up_to_the_window_then_scrolls_its_message_and_keeps_confirm_on_screen) {
    const struct {
        const char* what;
        AppLocale locale;
        AlertSpec spec;
    } cases[] = {
        {"zh, a text given", AppLocale::zh,
         {.content = u"后台返回的很长的错误说明，会换成很多行显示在提示框里。"_s.repeated(30), .height = 180}},
        {"en, a text given", AppLocale::en,
         {.content = u"A long explanation from the back-end that wraps onto many lines of the alert. "_s.repeated(24),
          .height = 180}},
        {"en, lines apart", AppLocale::en, {.content = u"line\n"_s.repeated(40) + u"last"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LocaleSettings::instance().setLocale(c.locale);
        stack_->resize(1024, 700);
        auto out = watch(showKeloAlert(stack_->currentPage(), c.spec));
        KeloAlertCustom* alert = topAlert();
        ASSERT_NE(alert, nullptr);
        test::spin(std::chrono::milliseconds(30));

        const QRect frame(alert->mapTo(stack_, QPoint(0, 0)), alert->size());
        EXPECT_TRUE(stack_->rect().contains(frame)) << "the frame lies in the window";
        EXPECT_LE(alert->height(), 700 - 40);
        EXPECT_GE(alert->height(), 700 - 40 - 20) << "it grew as far as the window lets it";
        KeloButton* confirm = alert->footer()->confirmButton();
        EXPECT_TRUE(stack_->rect().contains(QRect(confirm->mapTo(stack_, QPoint(0, 0)), confirm->size())))
            << "Confirm is on screen";
        QScrollArea* scroll = alert->messageScroll();
        ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the message scrolls";
        EXPECT_EQ(scroll->viewport()->height() % 20, 0) << "its view shows whole lines";
        test::expectLayoutClean(stack_, QString::fromLatin1(c.what));

        test::drag(scroll->viewport(), {150, scroll->viewport()->height() - 10}, {150, 10});
        ASSERT_TRUE(test::waitFor([&] { return QScroller::scroller(scroll->viewport())->state() == QScroller::Inactive; }));
        EXPECT_GT(scroll->verticalScrollBar()->value(), 0) << "a finger scrolls it";
        EXPECT_FALSE(out->done) << "the drag answers nothing";
        test::expectLayoutClean(stack_, QString::fromLatin1(c.what) + u" scrolled"_s);

        stack_->resize(1024, 768);
        test::spin(std::chrono::milliseconds(30));
        EXPECT_GT(alert->height(), 700 - 40) << "a taller window lets it grow on";
        EXPECT_LE(alert->height(), 768 - 40);
        EXPECT_TRUE(stack_->rect().contains(QRect(confirm->mapTo(stack_, QPoint(0, 0)), confirm->size())));

        test::tap(confirm);
        ASSERT_TRUE(test::waitFor([&] { return out->done; }));
        EXPECT_EQ(out->result, 1);
        test::flushDeletes();
    }

}
