// The four desk-number dialogs against the demo store, driven by taps and
// typing: the floor manager's new rows, checks and refused delete, the area
// manager's floors (in the language switched to) and pending rows, the
// current-area editor, the batch add's form and preview; with pictures of
// each in both languages.
#include "api_test_support.h"
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "demo_store/demo_store.h"
#include "pages/desk/deskno/state/deskno_area_manage.h"
#include "pages/desk/deskno/state/deskno_batch_add.h"
#include "pages/desk/deskno/state/deskno_floor_ls.h"
#include "pages/desk/deskno/state/deskno_page_state.h"
#include "pages/desk/deskno/widgets/area_manager_dialog.h"
#include "pages/desk/deskno/widgets/batch_add_dialog.h"
#include "pages/desk/deskno/widgets/current_area_dialog.h"
#include "pages/desk/deskno/widgets/floor_manager_dialog.h"
#include "pages/desk/texts/desk_i18n.h"
#include "i18n/locale_settings.h"
#include "provider/providers.h"
#include "support/cashier.h"
#include "support/layout_check.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

const QString kDesk = u"api/store/v1/desk/"_s;

class DeskNoDialogsTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        KeloScale::setScreenSize({1024, 768});
        auto opened = PreferenceStore::open(dir.filePath(u"prefs.json"_s));
        ASSERT_TRUE(opened.ok());
        prefs = std::shared_ptr<PreferenceStore>(std::move(opened.value()));
        (void)prefs->setInt(u"KELO_STORE_ID"_s, 2001);
        scope.overrideWith(sharedPreferencesProvider, prefs);
        store = std::make_unique<demo::DemoStore>(backend, demo::DemoStoreOptions{.seedFolder = kelo::demo::seedDir()});
        ASSERT_TRUE(store->install().ok());
        navigator = std::make_unique<bag_test::BagTestNavigator>();
        scope.attachTo(navigator.get());
        Global::setNavigator(navigator.get());
        host = new QWidget;
        host->setObjectName(u"host"_s);
        navigator->pushPage(host, u"/desk/desk-number"_s);
        test::showWindow(navigator.get(), {1024, 768});
        navigator->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(navigator.get()));
        ASSERT_TRUE(await(scope.read(deskNoFloorLsProvider)->fetch()));
        ASSERT_TRUE(await(scope.read(storeDeskAreaLsProvider)->fetch()));
    }
    void TearDown() override {
        while (navigator->topRoute() != host) {
            navigator->pop();
            test::spin(std::chrono::milliseconds(50));
        }
        Global::setNavigator(nullptr);
        navigator.reset();
        LocaleSettings::instance().setLocale(AppLocale::zh);
        ApiTest::TearDown();
    }
    template <typename T>
    T* top() {
        T* found = nullptr;
        test::waitFor([&] {
            test::flushDeletes();
            return (found = qobject_cast<T*>(navigator->topRoute())) != nullptr;
        });
        return found;
    }
    // The store's area of that name as the list holds it now (id 0: none).
    AreaDeskListItem areaNamed(const QString& name) {
        for (const AreaDeskListItem& a : scope.read(storeDeskAreaLsProvider)->state().areaDeskList)
            if (a.name == name) return a;
        return AreaDeskListItem{};
    }
    // An area added on the first floor, the list read again (id 0: refused).
    AreaDeskListItem addArea(const QString& name) {
        if (!await(DeskNoManageApi().deskAreaAdd({.floorId = 1, .name = name, .storeId = 2001})).taken()) return {};
        if (!await(scope.read(storeDeskAreaLsProvider)->fetch())) return {};
        return areaNamed(name);
    }
    // An area the batch add runs in removed at another terminal: the area
    // the page shows, or one chosen in the select, or another area; and what
    // the rows then carry.
    struct BatchAreaCase {
        const char* name;
        QString prefix;  // each run its own desks' names
        AreaDeskListItem pageArea;
        qint64 chosen;     // 0: none chosen
        qint64 removed;    // the area removed
        qint64 sentId;     // what the rows carry
        QString sentName;  // empty: the label chosen
    };
    // The cases over two areas added for them (none when they could not be added).
    QList<BatchAreaCase> batchAreaCases() {
        const AreaDeskListItem hall = areaNamed(u"大厅"_s), terrace = addArea(u"阳台角"_s), bar = addArea(u"吧台"_s);
        if (hall.id <= 0 || terrace.id <= 0 || bar.id <= 0) return {};
        return {{"another area removed", u"R"_s, hall, hall.id, areaNamed(u"花园"_s).id, hall.id, {}},
                {"the chosen area removed", u"S"_s, hall, terrace.id, terrace.id, 0, u"-"_s},
                {"the page's area removed", u"T"_s, bar, 0, bar.id, 0, u"-"_s}};
    }
    static int optionOf(KeloFormSelect* select, qint64 value) {
        for (int i = 0; i < select->options().size(); ++i)
            if (select->options()[i].value.toLongLong() == value) return i;
        return -1;
    }
    // The batch add opened over the page showing the case's area, its area chosen.
    DeskNoBatchAddDialog* openBatch(const BatchAreaCase& c) {
        scope.read(currentDeskNoAreaProvider)->replace(c.pageArea);
        DeskNoBatchAddDialog::show(host);
        auto* dialog = top<DeskNoBatchAddDialog>();
        if (dialog && c.chosen > 0) {
            dialog->areaSelect()->openMenu();
            dialog->areaSelect()->choose(optionOf(dialog->areaSelect(), c.chosen));
        }
        return dialog;
    }
    QString toast() const { return navigator->overlay()->isToastVisible() ? navigator->overlay()->toastText() : QString(); }
    bool toastShows(const QString& text) {
        return test::waitFor([&] { return toast() == text; });
    }
    // The field takes the focus as a tap gives it (the one it leaves loses it).
    static void focus(KeloFormInput* input) {
        QWidget* window = input->window();
        if (QApplication::activeWindow() != window) {
            window->activateWindow();
            (void)QTest::qWaitForWindowActive(window);
        }
        input->field()->editor()->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    static void type(KeloFormInput* input, const QString& text) {
        QLineEdit* edit = qobject_cast<QLineEdit*>(input->field()->editor());
        ASSERT_NE(edit, nullptr);
        focus(input);
        edit->selectAll();
        if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Backspace);
        else
            for (QChar c : text) {
                // Typed as a keyboard (or an input method) types it, also beyond ASCII.
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(edit, &press);
            }
        QCoreApplication::processEvents();
    }
    // The batch form filled as typed and generated: true once the preview shows.
    static bool generate(DeskNoBatchAddDialog* dialog, const QString& prefix, const QString& start, const QString& end,
                         const QString& capacity = {}) {
        type(dialog->prefixInput(), prefix);
        type(dialog->startInput(), start);
        type(dialog->endInput(), end);
        if (!capacity.isEmpty()) type(dialog->capacityInput(), capacity);
        test::tap(dialog->footer()->confirmButton());
        return test::waitFor([&] { return dialog->page() == u"table"; });
    }
    template <typename T>
    static T* cell(KeloTable* table, int row, const QString& name = {}) {
        QWidget* w = nullptr;
        test::waitFor([&] { return (w = table->rowWidget(row)) != nullptr; });
        return w ? w->findChild<T*>(name) : nullptr;
    }
    static KeloButton* link(KeloTable* table, int row, const QString& text) {
        QWidget* w = table->rowWidget(row);
        if (!w) return nullptr;
        for (KeloButton* b : w->findChildren<KeloButton*>(u"deskNoLink"_s))
            if (b->text() == text.trimmed()) return b;
        return nullptr;
    }
    void confirmAlert() {
        auto* alert = top<KeloAlertCustom>();
        ASSERT_NE(alert, nullptr);
        test::tap(alert->footer()->confirmButton());
    }
    QStringList bodies(const QString& call) const {
        QStringList out;
        for (const auto& r : backend.requestsTo(QString(kDesk + call))) out << QString::fromUtf8(r.body);
        return out;
    }
    void shot(const QString& name) {
        test::spin(std::chrono::milliseconds(350));
        test::waitForAnimationsAtRest(navigator.get());
        const QString file = test::screenshotDir(QStringLiteral(KELO_DESKNO_SCREENSHOTS)) + u'/' + name + u".png";
        ASSERT_TRUE(navigator->grab().save(file));
        test::expectLayoutClean(navigator.get(), name);
    }
    // The dialog opened afresh in each language, made ready by `prepare`, then its picture.
    template <typename D, typename F>
    void inBothLanguages(const QString& name, F&& prepare) {
        for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
            LocaleSettings::instance().setLocale(locale);
            navigator->overlay()->hideToast();  // the last picture's message
            D::show(host);
            D* dialog = top<D>();
            ASSERT_NE(dialog, nullptr);
            prepare(dialog);
            shot(name + u'_' + QLatin1StringView(suffix));
            navigator->pop();
            test::waitFor([&] { return navigator->topRoute() == host; });
        }
    }

    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> prefs;
    ProviderScope scope;
    std::unique_ptr<demo::DemoStore> store;
    std::unique_ptr<bag_test::BagTestNavigator> navigator;
    QWidget* host = nullptr;
};

}  // namespace

TEST_F(DeskNoDialogsTest, the_floor_manager_adds_a_floor_and_closes_with_1) {
    DialogResult result;
    bool closed = false;
    DeskFloorManagerDialog::show(host).then(&receiver, [&](DialogResult r) {
        result = r;
        closed = true;
    });
    auto* dialog = top<DeskFloorManagerDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->table()->rowCount(), 3);  // the demo's three floors
    test::tap(dialog->addButton());
    ASSERT_EQ(dialog->table()->rowCount(), 4);
    auto* input = cell<KeloFormInput>(dialog->table(), 3, u"floorNumberInput"_s);
    ASSERT_NE(input, nullptr);
    type(input, u"4"_s);
    EXPECT_EQ(scope.read(deskNoFloorLsProvider)->state().last().name, 4);
    EXPECT_TRUE(input->hasInputFocus());  // typing keeps the row and its field
    test::tap(dialog->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return closed; }));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(bodies(u"floor-add"_s), QStringList{uR"({"storeId":2001,"name":4})"_s});
    EXPECT_TRUE(toastShows(t().desk.deskno.feedback.success));
    // The list is fetched again and shows the saved floor with its id.
    ASSERT_TRUE(test::waitFor([&] {
        const auto& rows = scope.read(deskNoFloorLsProvider)->state();
        return rows.size() == 4 && rows.last().id > 0 && rows.last().name == 4;
    }));
}

TEST_F(DeskNoDialogsTest, the_floor_manager_reports_a_duplicate_and_keeps_a_floor_in_use) {
    auto* dialog = (DeskFloorManagerDialog::show(host), top<DeskFloorManagerDialog>());
    ASSERT_NE(dialog, nullptr);
    // Floor 2 again, in the new row: reported, nothing sent.
    test::tap(dialog->addButton());
    type(cell<KeloFormInput>(dialog->table(), 3, u"floorNumberInput"_s), u"2"_s);
    test::tap(dialog->footer()->confirmButton());
    EXPECT_TRUE(toastShows(t().desk.deskno.feedback.floorRepeated(u"2"_s)));
    EXPECT_TRUE(bodies(u"floor-add"_s).isEmpty());
    EXPECT_EQ(top<DeskFloorManagerDialog>(), dialog);
    // The new row goes without a question.
    test::tap(link(dialog->table(), 3, t().desk.deskno.floorManager.delete_));
    ASSERT_TRUE(test::waitFor([&] { return dialog->table()->rowCount() == 3; }));
    EXPECT_EQ(top<DeskFloorManagerDialog>(), dialog);
    // The first floor's tables are in use: asked, refused, kept.
    test::tap(link(dialog->table(), 0, t().desk.deskno.floorManager.delete_));
    confirmAlert();
    ASSERT_TRUE(test::waitFor([&] { return bodies(u"floor-delete"_s).size() == 1; }));
    EXPECT_TRUE(toastShows(u"[400] 楼层 1 有使用中的桌台，无法删除"_s));
    EXPECT_EQ(dialog->table()->rowCount(), 3);
}

TEST_F(DeskNoDialogsTest, the_area_manager_keeps_pending_rows_across_floors_and_saves_them_together) {
    auto* dialog = (DeskAreaManagerDialog::show(host), top<DeskAreaManagerDialog>());
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->floorCells().size(), 3);
    ASSERT_EQ(dialog->table()->rowCount(), 1);  // 大厅 on the first floor
    EXPECT_EQ(link(dialog->table(), 0, t().desk.deskno.areaManager.top), nullptr);  // no Pin on the first row
    test::tap(dialog->addButton());
    auto* name = cell<KeloFormInput>(dialog->table(), 1, u"areaNameInput"_s);
    ASSERT_NE(name, nullptr);
    type(name, u"散座"_s);
    EXPECT_NE(link(dialog->table(), 1, t().desk.deskno.areaManager.top), nullptr);
    test::tap(dialog->floorCells()[1]);
    ASSERT_TRUE(test::waitFor([&] { return dialog->table()->rowCount() == 1 && dialog->table()->value(0, u"id"_s) == 12; }));
    test::tap(dialog->floorCells()[0]);
    ASSERT_TRUE(test::waitFor([&] { return dialog->table()->rowCount() == 2; }));
    EXPECT_EQ(cell<KeloFormInput>(dialog->table(), 1, u"areaNameInput"_s)->text(), u"散座"_s);
    bool closed = false;
    DialogResult result = 7;
    // Opened again from the top: Confirm closes the second one without a result.
    navigator->pop();
    ASSERT_TRUE(test::waitFor([&] { return navigator->topRoute() == host; }));
    DeskAreaManagerDialog::show(host).then(&receiver, [&](DialogResult r) {
        result = r;
        closed = true;
    });
    dialog = top<DeskAreaManagerDialog>();
    ASSERT_EQ(dialog->table()->rowCount(), 1);  // a new opening starts from the saved areas
    test::tap(dialog->addButton());
    type(cell<KeloFormInput>(dialog->table(), 1, u"areaNameInput"_s), u"散座"_s);
    test::tap(dialog->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return closed; }));
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(bodies(u"area-add"_s), QStringList{uR"({"floorId":1,"id":-1,"name":"散座","storeId":2001,"top":false})"_s});
}

TEST_F(DeskNoDialogsTest, the_area_manager_keeps_a_floor_pressed_across_the_floor_list_answer) {
    auto* dialog = (DeskAreaManagerDialog::show(host), top<DeskAreaManagerDialog>());
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->floorCells().size(), 3);
    const QList<KeloTapArea*> before = dialog->floorCells();
    // The floors answer again while the cashier holds the second floor.
    bool answered = false;
    const test::Pressed pressed = test::pressAcross(
        dialog->floorCells()[1],
        [&] { scope.read(deskNoFloorLsProvider)->fetch().then(&receiver, [&](bool) { answered = true; }); },
        [&] { return answered; });
    EXPECT_TRUE(answered);
    EXPECT_TRUE(pressed.kept);
    EXPECT_EQ(pressed.taps, 1);
    ASSERT_TRUE(test::waitFor([&] { return dialog->table()->rowCount() == 1 && dialog->table()->value(0, u"id"_s) == 12; }));
    // Choosing it from inside its own tap keeps every floor where it was.
    EXPECT_EQ(dialog->floorCells(), before);
}

TEST_F(DeskNoDialogsTest, the_area_managers_floors_follow_a_language_switch_in_place) {
    auto* dialog = (DeskAreaManagerDialog::show(host), top<DeskAreaManagerDialog>());
    ASSERT_NE(dialog, nullptr);
    const QList<KeloTapArea*> before = dialog->floorCells();
    const auto labels = [&] {
        QStringList out;
        for (KeloTapArea* cell : dialog->floorCells())
            if (auto* label = cell->findChild<QLabel*>()) out << label->text();
        return out;
    };
    QStringList zh, en;
    for (const AreaFloorListItem& f : scope.read(deskNoFloorLsProvider)->state()) {
        zh << QString::number(f.name.value_or(0)) + u"楼"_s;
        en << u"F"_s + QString::number(f.name.value_or(0));
    }
    ASSERT_EQ(zh.size(), 3);
    EXPECT_EQ(labels(), zh);
    auto* header = dialog->findChild<KeloDialogHeader*>();
    ASSERT_TRUE(header && header->titleLabel());
    KeloButton* add = dialog->findChild<KeloButton*>(u"areaAdd"_s);
    ASSERT_TRUE(add);
    const auto heads = [&] {
        QStringList out{header->titleLabel()->text()};
        for (const KeloTableColumn& c : dialog->table()->spec().columns) out << c.title;
        return out << add->text();
    };
    EXPECT_EQ(heads(), (QStringList{u"区域管理"_s, u"区域名称"_s, u"桌台数量"_s, u"操作"_s, u"添加区域"_s}));
    // The name being typed keeps its focus and text across the switch.
    auto* name = dialog->table()->findChild<KeloFormInput*>(u"areaNameInput"_s);
    ASSERT_TRUE(name);
    const test::Typed typed = test::typeWhileBusy(name, u"xy"_s, [](int key) {
        if (key == 0) LocaleSettings::instance().setLocale(AppLocale::en);
    });
    EXPECT_TRUE(typed.focusKept);
    EXPECT_TRUE(name->text().endsWith(u"xy"_s)) << name->text().toStdString();
    EXPECT_EQ(labels(), en);
    EXPECT_EQ(heads(), (QStringList{u"Area Manager"_s, u"Area Name"_s, u"Tables"_s, u"Actions"_s, u"Add Area"_s}));
    EXPECT_EQ(dialog->floorCells(), before) << "the floors' cells stay";
    EXPECT_EQ(dialog->findChild<KeloButton*>(u"areaAdd"_s), add);
}

// The rows' Pin and Delete follow a language switch on the rows there are:
// a name being typed keeps its field, its text and its focus.
TEST_F(DeskNoDialogsTest, the_area_managers_row_links_follow_a_language_switch_in_place) {
    auto* dialog = (DeskAreaManagerDialog::show(host), top<DeskAreaManagerDialog>());
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->table()->rowCount(), 1);
    test::tap(dialog->addButton());
    const QPointer<KeloFormInput> name = cell<KeloFormInput>(dialog->table(), 1, u"areaNameInput"_s);
    ASSERT_TRUE(name);
    const auto typed = test::typeWhileBusy(name, u"AB"_s, [&](int key) {
        if (key == 0) LocaleSettings::instance().setLocale(AppLocale::en);
    });
    EXPECT_TRUE(typed.focusKept) << "the name lost its focus at key " << typed.lostAt;
    EXPECT_EQ(cell<KeloFormInput>(dialog->table(), 1, u"areaNameInput"_s), name.data()) << "the row was made anew";
    EXPECT_EQ(name->text(), u"AB"_s);
    const auto& a = t().desk.deskno.areaManager;
    const auto texts = [&](int row) {
        QStringList out;
        for (KeloButton* b : dialog->table()->rowWidget(row)->findChildren<KeloButton*>(u"deskNoLink"_s)) out << b->text();
        return out;
    };
    EXPECT_EQ(texts(0), QStringList{u"Delete"_s});
    EXPECT_EQ(texts(1), (QStringList{u"Pin"_s, u"Delete"_s}));
    EXPECT_EQ(dialog->addButton()->text(), a.addArea.trimmed());
    const QRegularExpression han(u"\\p{Han}"_s);
    for (const QString& text : test::paintedTexts(dialog))
        EXPECT_FALSE(text.contains(han) && text != u"大厅"_s) << text.toStdString();
    // A link set in place still does what it says.
    test::tap(link(dialog->table(), 1, a.delete_));
    ASSERT_TRUE(test::waitFor([&] { return dialog->table()->rowCount() == 1; }));
}

TEST_F(DeskNoDialogsTest, the_current_area_editor_moves_and_renames_the_area_shown) {
    for (const AreaDeskListItem& a : scope.read(storeDeskAreaLsProvider)->state().areaDeskList)
        if (a.name == u"包间") scope.read(currentDeskNoAreaProvider)->replace(a);
    bool closed = false;
    CurrentAreaEditorDialog::show(host).then(&receiver, [&](DialogResult) { closed = true; });
    auto* dialog = top<CurrentAreaEditorDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->floorSelect()->selected().value.toLongLong(), 2);
    EXPECT_EQ(dialog->nameInput()->text(), u"包间"_s);
    dialog->floorSelect()->openMenu();
    dialog->floorSelect()->choose(2);
    type(dialog->nameInput(), u"雅间"_s);
    test::tap(dialog->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return closed; }));
    EXPECT_EQ(bodies(u"area-edit"_s).last(), uR"({"floorId":3,"id":12,"name":"雅间","storeId":2001,"top":null})"_s);
    const AreaDeskListItem shown = scope.read(currentDeskNoAreaProvider)->state();
    EXPECT_EQ(shown.name, u"雅间"_s);
    EXPECT_EQ(shown.floorName, 3);
    // Nothing typed or chosen: closed without a call.
    const int edits = int(bodies(u"area-edit"_s).size());
    closed = false;
    CurrentAreaEditorDialog::show(host).then(&receiver, [&](DialogResult) { closed = true; });
    test::tap(top<CurrentAreaEditorDialog>()->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return closed; }));
    EXPECT_EQ(bodies(u"area-edit"_s).size(), edits);
}

TEST_F(DeskNoDialogsTest, the_batch_add_generates_a_run_skipping_digits_and_sends_it_in_one_request) {
    bool closed = false;
    DeskNoBatchAddDialog::show(host).then(&receiver, [&](DialogResult) { closed = true; });
    auto* dialog = top<DeskNoBatchAddDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->page(), u"info"_s);
    EXPECT_FALSE(dialog->backButton()->isVisible());
    test::tap(dialog->footer()->confirmButton());
    EXPECT_TRUE(toastShows(t().desk.deskno.feedback.deskPrefixRequired));
    dialog->areaSelect()->openMenu();
    dialog->areaSelect()->choose(0);  // 1楼｜大厅
    type(dialog->prefixInput(), u"B"_s);
    // The end below the start: leaving the end raises it.
    type(dialog->startInput(), u"20"_s);
    type(dialog->endInput(), u"1"_s);
    focus(dialog->prefixInput());
    ASSERT_TRUE(test::waitFor([&] { return dialog->endInput()->text() == u"20"_s; }));
    EXPECT_EQ(dialog->batch()->form().endNum, 20);
    type(dialog->endInput(), u"20"_s);
    type(dialog->startInput(), u"1"_s);
    test::tap(dialog->skipBoxes()[0]);
    test::tap(dialog->skipBoxes()[2]);
    EXPECT_EQ(dialog->batch()->form().excludeDigits, (QList<qint64>{4, 13}));
    type(dialog->capacityInput(), u"4"_s);
    test::tap(dialog->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return dialog->page() == u"table"; }));
    EXPECT_TRUE(dialog->backButton()->isVisible());
    EXPECT_EQ(dialog->table()->rowCount(), 17);
    EXPECT_EQ(dialog->footer()->confirmButton()->text(), t().desk.deskno.batchAdd.confirm);
    // A name edited in place; the preview is sent whole.
    type(cell<KeloFormInput>(dialog->table(), 0, u"batchTitleInput"_s), u"B1VIP"_s);
    test::tap(dialog->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return closed; }));
    const QStringList sent = bodies(u"store-Batch-Save"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].startsWith(uR"({"list":[{"areaId":11,"areaName":"1楼｜大厅","holdNum":4,"id":0,"remark":"","status":1,"storeId":null,"title":"B1VIP"},)"_s))
        << sent[0].toStdString();
    EXPECT_FALSE(sent[0].contains(u"\"B4\""_s));
    EXPECT_FALSE(sent[0].contains(u"\"B13\""_s));
    EXPECT_FALSE(sent[0].contains(u"\"B14\""_s));
    EXPECT_EQ(sent[0].count(u"\"id\":0"_s), 17);
}

TEST_F(DeskNoDialogsTest, the_batch_preview_goes_back_to_the_form_unchanged_and_a_bad_capacity_stops_confirm) {
    auto* dialog = (DeskNoBatchAddDialog::show(host), top<DeskNoBatchAddDialog>());
    type(dialog->prefixInput(), u"C"_s);
    type(dialog->startInput(), u"1"_s);
    type(dialog->endInput(), u"3"_s);
    // A 20-digit end is no number the run can take.
    type(dialog->endInput(), u"12345678901234567890"_s);
    test::tap(dialog->footer()->confirmButton());
    EXPECT_TRUE(toastShows(t().desk.deskno.feedback.endNoRequired));
    EXPECT_EQ(dialog->page(), u"info"_s);
    type(dialog->endInput(), u"3"_s);
    test::tap(dialog->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return dialog->page() == u"table"; }));
    type(cell<KeloFormInput>(dialog->table(), 1, u"batchCapacityInput"_s), u"100"_s);
    test::tap(dialog->footer()->confirmButton());
    EXPECT_TRUE(toastShows(t().desk.deskno.feedback.holdNumCheck));
    EXPECT_TRUE(bodies(u"store-Batch-Save"_s).isEmpty());
    test::tap(link(dialog->table(), 2, t().desk.deskno.batchAdd.delete_));
    ASSERT_TRUE(test::waitFor([&] { return dialog->table()->rowCount() == 2; }));
    test::tap(dialog->backButton());
    ASSERT_TRUE(test::waitFor([&] { return dialog->page() == u"info"; }));
    EXPECT_EQ(dialog->prefixInput()->text(), u"C"_s);
    EXPECT_EQ(dialog->endInput()->text(), u"3"_s);
}

TEST_F(DeskNoDialogsTest, pictures_of_the_floor_manager) {
    inBothLanguages<DeskFloorManagerDialog>(u"floor_manager"_s, [](DeskFloorManagerDialog*) {});
    inBothLanguages<DeskFloorManagerDialog>(u"floor_manager_pending"_s, [&](DeskFloorManagerDialog* d) {
        scope.read(deskNoFloorLsProvider)->invalidDataDrop();
        test::tap(d->addButton());
        type(cell<KeloFormInput>(d->table(), 3, u"floorNumberInput"_s), u"5"_s);
        test::tap(d->addButton());
        test::tap(d->footer()->confirmButton());  // the blank row is reported first
        EXPECT_TRUE(toastShows(t().desk.deskno.feedback.floorRequired));
    });
    scope.read(deskNoFloorLsProvider)->invalidDataDrop();
}

TEST_F(DeskNoDialogsTest, pictures_of_the_area_manager) {
    inBothLanguages<DeskAreaManagerDialog>(u"area_manager"_s, [](DeskAreaManagerDialog*) {});
    inBothLanguages<DeskAreaManagerDialog>(u"area_manager_pending"_s, [&](DeskAreaManagerDialog* d) {
        test::tap(d->addButton());
        type(cell<KeloFormInput>(d->table(), 1, u"areaNameInput"_s), u"散座区"_s);
        test::tap(d->addButton());
        test::tap(d->footer()->confirmButton());
        EXPECT_TRUE(toastShows(t().desk.deskno.feedback.areaNameRequired));
    });
}

TEST_F(DeskNoDialogsTest, pictures_of_the_current_area_editor) {
    for (const AreaDeskListItem& a : scope.read(storeDeskAreaLsProvider)->state().areaDeskList)
        if (a.name == u"包间") scope.read(currentDeskNoAreaProvider)->replace(a);
    inBothLanguages<CurrentAreaEditorDialog>(u"current_area_editor"_s, [](CurrentAreaEditorDialog*) {});
}

TEST_F(DeskNoDialogsTest, pictures_of_the_batch_add) {
    inBothLanguages<DeskNoBatchAddDialog>(u"batch_add_form"_s, [](DeskNoBatchAddDialog*) {});
    inBothLanguages<DeskNoBatchAddDialog>(u"batch_add_error"_s, [&](DeskNoBatchAddDialog* d) {
        type(d->prefixInput(), u"A"_s);
        type(d->startInput(), u"4"_s);
        type(d->endInput(), u"4"_s);
        test::tap(d->skipBoxes()[2]);
        test::tap(d->skipBoxes()[0]);
        test::tap(d->footer()->confirmButton());
        EXPECT_TRUE(toastShows(t().desk.deskno.feedback.noDeskAfterFilter(u"13,4"_s)));
    });
    inBothLanguages<DeskNoBatchAddDialog>(u"batch_add_preview"_s, [&](DeskNoBatchAddDialog* d) {
        d->areaSelect()->openMenu();
        d->areaSelect()->choose(1);
        type(d->prefixInput(), u"VIP"_s);
        type(d->startInput(), u"1"_s);
        type(d->endInput(), u"12"_s);
        test::tap(d->skipBoxes()[0]);
        type(d->capacityInput(), u"6"_s);
        test::tap(d->footer()->confirmButton());
        EXPECT_TRUE(test::waitFor([&] { return d->page() == u"table"; }));
    });
}

// The batch form's area select open while Refresh's answer of the areas
// arrives: it stays open on the same select and keeps the area chosen.
TEST_F(DeskNoDialogsTest, the_batch_area_select_stays_open_while_the_areas_answer) {
    DeskNoBatchAddDialog::show(host);
    auto* dialog = top<DeskNoBatchAddDialog>();
    ASSERT_NE(dialog, nullptr);
    const QPointer<KeloFormSelect> select = dialog->areaSelect();
    ASSERT_TRUE(select);
    select->openMenu();
    select->choose(0);
    const QVariant chosen = select->selected().value;
    bool answered = false;
    EXPECT_TRUE(test::selectStaysOpen(
        select, [&] { return select && select->isOpen(); },
        [&] { scope.read(storeDeskAreaLsProvider)->fetch().then(&receiver, [&](bool) { answered = true; }); },
        [&] { return answered; }))
        << "the area menu closed";
    ASSERT_TRUE(select) << "the select was made anew";
    EXPECT_EQ(dialog->areaSelect(), select.data());
    EXPECT_EQ(select->selected().value, chosen);
    select->closeMenu();
}

// A row deleted far down the batch preview: the table stays where it was
// scrolled with its other rows, and a name typed into a row below the
// deleted one lands on that row.
TEST_F(DeskNoDialogsTest, deleting_a_batch_row_keeps_the_table_its_place_and_the_rows_below_their_edits) {
    auto* dialog = (DeskNoBatchAddDialog::show(host), top<DeskNoBatchAddDialog>());
    ASSERT_TRUE(generate(dialog, u"D"_s, u"1"_s, u"30"_s, u"4"_s));
    const QPointer<KeloTable> table = dialog->table();
    ASSERT_TRUE(table);
    QScrollBar* bar = table->scrollController();
    ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 300; }));
    const int rows = table->rowCount();
    const qint64 below = dialog->batch()->rows()[10].id;
    const auto scrolled = test::scrollThenReload(
        bar, 300, [&] { test::tap(link(table, 7, t().desk.deskno.batchAdd.delete_)); },
        [&] { return table && table->rowCount() == rows - 1; });
    ASSERT_TRUE(scrolled.arrived);
    ASSERT_TRUE(table) << "the table was made anew";
    EXPECT_EQ(dialog->table(), table.data());
    EXPECT_EQ(scrolled.after, scrolled.before) << "the table jumped";
    type(cell<KeloFormInput>(table, 9, u"batchTitleInput"_s), u"D11VIP"_s);
    const QList<DeskNoSaveReq>& now = dialog->batch()->rows();
    ASSERT_EQ(now[9].id, below);
    EXPECT_EQ(now[9].title, u"D11VIP"_s);
    EXPECT_NE(now[8].title, u"D11VIP"_s);
}

// Generated again with another prefix and the same count: the rows keep
// their ids, and each shows the name that will be sent, not the old one.
TEST_F(DeskNoDialogsTest, generating_again_with_another_prefix_shows_the_new_names) {
    auto* dialog = (DeskNoBatchAddDialog::show(host), top<DeskNoBatchAddDialog>());
    ASSERT_TRUE(generate(dialog, u"A"_s, u"1"_s, u"3"_s, u"4"_s));
    ASSERT_EQ(cell<KeloFormInput>(dialog->table(), 0, u"batchTitleInput"_s)->text(), u"A1"_s);
    test::tap(dialog->backButton());
    ASSERT_TRUE(test::waitFor([&] { return dialog->page() == u"info"; }));
    type(dialog->prefixInput(), u"B"_s);
    type(dialog->capacityInput(), u"6"_s);
    test::tap(dialog->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return dialog->page() == u"table"; }));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dialog->batch()->rows()[i].title, u"B"_s + QString::number(i + 1));
        EXPECT_EQ(cell<KeloFormInput>(dialog->table(), i, u"batchTitleInput"_s)->text(), u"B"_s + QString::number(i + 1)) << i;
        EXPECT_EQ(cell<KeloFormInput>(dialog->table(), i, u"batchCapacityInput"_s)->text(), u"6"_s) << i;
    }
}

// A name typed in the preview while the form's state is told again between
// the keys (a skip box tapped on the form page, a row deleted) keeps the
// field, its focus and every key.
TEST_F(DeskNoDialogsTest, a_preview_name_typed_while_the_batch_changes_keeps_every_key) {
    auto* dialog = (DeskNoBatchAddDialog::show(host), top<DeskNoBatchAddDialog>());
    ASSERT_TRUE(generate(dialog, u"E"_s, u"1"_s, u"5"_s));
    auto* input = cell<KeloFormInput>(dialog->table(), 1, u"batchTitleInput"_s);
    ASSERT_NE(input, nullptr);
    const QPointer<KeloFormInput> held(input);
    input->controller()->setText({});
    const auto typed = test::typeWhileBusy(input->field()->editor(), u"VIP"_s, [&](int key) {
        if (key == 1) dialog->batch()->deskNoDelete(dialog->batch()->rows().back().id);
        else dialog->batch()->forceUpdate();
    });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    ASSERT_TRUE(held) << "the name field was made anew";
    EXPECT_EQ(held->text(), u"VIP"_s);
    EXPECT_EQ(dialog->batch()->rows()[1].title, u"VIP"_s);
}

// The form's text fields typed while the batch state is told between the keys.
TEST_F(DeskNoDialogsTest, the_batch_forms_fields_keep_every_key_while_the_batch_changes) {
    auto* dialog = (DeskNoBatchAddDialog::show(host), top<DeskNoBatchAddDialog>());
    struct Case {
        KeloFormInput* input;
        QString text;
    };
    for (const Case& c : {Case{dialog->prefixInput(), u"VIP"_s}, Case{dialog->startInput(), u"12"_s},
                          Case{dialog->endInput(), u"24"_s}, Case{dialog->capacityInput(), u"12"_s}}) {
        const auto typed = test::typeWhileBusy(c.input->field()->editor(), c.text, [&](int key) {
            if (key == 0) dialog->batch()->toggleExcludeDigit(4);
            else dialog->batch()->forceUpdate();
        });
        EXPECT_TRUE(typed.focusKept) << c.input->objectName().toStdString() << " lost after key " << typed.lostAt;
        EXPECT_EQ(c.input->text(), c.text) << c.input->objectName().toStdString();
    }
    EXPECT_EQ(dialog->batch()->form().prefix, u"VIP"_s);
    EXPECT_EQ(dialog->batch()->form().endNum, 24);
    EXPECT_EQ(dialog->batch()->form().holdNum, 12);
}

// The desk-number dialogs' text fields typed through the focused field while
// the floors answer between the keys, and the current-area editor's floor
// select opened while they answer: every key lands, the field keeps its
// focus, the menu stays open.
TEST_F(DeskNoDialogsTest, the_dialogs_fields_keep_every_key_while_the_floors_answer) {
    int answers = 0;
    auto floorsAnswer = [&](int) {
        const int before = answers;
        scope.read(deskNoFloorLsProvider)->fetch().then(&receiver, [&](bool) { ++answers; });
        EXPECT_TRUE(test::waitFor([&] { return answers > before; }));
    };
    auto typeInto = [&](KeloFormInput* input, const QString& text, const char* what,
                        const std::function<void(int)>& between) {
        ASSERT_NE(input, nullptr) << what;
        const QPointer<KeloFormInput> held(input);
        input->controller()->setText({});
        const test::Typed typed = test::typeWhileBusy(input->field()->editor(), text, between);
        ASSERT_TRUE(held) << what << ": the field was made anew";
        EXPECT_TRUE(typed.focusKept) << what << ": lost after key " << typed.lostAt;
        EXPECT_EQ(held->text(), text) << what;
    };

    for (const AreaDeskListItem& a : scope.read(storeDeskAreaLsProvider)->state().areaDeskList)
        if (a.name == u"包间") scope.read(currentDeskNoAreaProvider)->replace(a);
    CurrentAreaEditorDialog::show(host);
    auto* current = top<CurrentAreaEditorDialog>();
    ASSERT_NE(current, nullptr);
    typeInto(current->nameInput(), u"VIP"_s, "current area name", floorsAnswer);
    const QPointer<KeloFormSelect> floor = current->floorSelect();
    bool answered = false;
    EXPECT_TRUE(test::selectStaysOpen(
        floor, [&] { return floor && floor->isOpen(); },
        [&] { scope.read(deskNoFloorLsProvider)->fetch().then(&receiver, [&](bool) { answered = true; }); },
        [&] { return answered; }))
        << "the floor menu closed";
    ASSERT_TRUE(floor) << "the floor select was made anew";
    EXPECT_EQ(floor->selected().value.toLongLong(), 2);
    floor->closeMenu();
    navigator->pop();
    ASSERT_TRUE(test::waitFor([&] { return navigator->topRoute() == host; }));

    DeskFloorManagerDialog::show(host);
    auto* floors = top<DeskFloorManagerDialog>();
    ASSERT_NE(floors, nullptr);
    test::tap(floors->addButton());
    // The floor manager's list is its own while it shows: the change between
    // the keys is another row's edit, as its field's typing makes it.
    DeskNoFloorLs* list = scope.read(deskNoFloorLsProvider);
    typeInto(cell<KeloFormInput>(floors->table(), floors->table()->rowCount() - 1, u"floorNumberInput"_s), u"12"_s,
             "new floor number", [&](int) { list->edit(list->state().first().id, list->state().first().name); });
    navigator->pop();
    ASSERT_TRUE(test::waitFor([&] { return navigator->topRoute() == host; }));
    scope.read(deskNoFloorLsProvider)->invalidDataDrop();

    DeskAreaManagerDialog::show(host);
    auto* areas = top<DeskAreaManagerDialog>();
    ASSERT_NE(areas, nullptr);
    test::tap(areas->addButton());
    typeInto(cell<KeloFormInput>(areas->table(), areas->table()->rowCount() - 1, u"areaNameInput"_s), u"Hall"_s,
             "new area name", floorsAnswer);
}

// An area or a floor chosen in the batch add or the current-area editor and
// then removed (in the manager opened from the dialog, or at another
// terminal): once the list is refreshed the select shows no choice, as a
// select shows a value it does not offer, and that is what goes out; a
// choice that stays is kept.
TEST_F(DeskNoDialogsTest, a_removed_area_or_floor_is_no_longer_shown_nor_sent) {
    const qint64 storeId = 2001;
    DeskNoManageApi api;
    // The batch add: the area the page shows, or one chosen in the select.
    const QList<BatchAreaCase> cases = batchAreaCases();
    ASSERT_EQ(cases.size(), 3);
    for (const BatchAreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = openBatch(c);
        ASSERT_NE(dialog, nullptr);
        KeloFormSelect* select = dialog->areaSelect();
        const QString was = select->selected().label;
        ASSERT_FALSE(was.isEmpty());
        // Removed elsewhere, then Refresh.
        const qint64 gone = c.removed;
        ASSERT_TRUE(await(api.deskAreaDelete(gone, storeId)).taken());
        test::tap(dialog->refreshButton());
        ASSERT_TRUE(test::waitFor([&] { return optionOf(select, gone) < 0; }));
        test::settleInput();
        EXPECT_EQ(dialog->areaSelect(), select);
        if (c.sentName.isEmpty()) {
            EXPECT_EQ(select->selected().label, was) << "a choice still offered stays";
            EXPECT_FALSE(select->layoutField()->showsPlaceholder());
        } else {
            EXPECT_TRUE(select->layoutField()->showsPlaceholder()) << "still shows " << select->layoutField()->shownText().toStdString();
        }
        backend.clearRequests();
        ASSERT_TRUE(generate(dialog, c.prefix, u"1"_s, u"1"_s));
        test::tap(dialog->footer()->confirmButton());
        ASSERT_TRUE(test::waitFor([&] { return !bodies(u"store-Batch-Save"_s).isEmpty(); }));
        const QString body = bodies(u"store-Batch-Save"_s).first();
        const QString label = c.sentName.isEmpty() ? was : c.sentName;
        EXPECT_TRUE(body.startsWith(u"{\"list\":[{\"areaId\":%1,\"areaName\":\"%2\","_s.arg(c.sentId).arg(label)))
            << body.toStdString();
        ASSERT_TRUE(test::waitFor([&] { return navigator->topRoute() == host; }));
        ASSERT_TRUE(await(scope.read(storeDeskAreaLsProvider)->fetch()));
    }

    // The current-area editor: a floor chosen and then removed leaves the
    // area's own floor shown, and the move is not sent.
    ASSERT_TRUE(await(api.deskFloorAdd(storeId, 9)).taken());
    ASSERT_TRUE(await(scope.read(deskNoFloorLsProvider)->fetch()));
    qint64 ninth = 0;
    for (const AreaFloorListItem& f : scope.read(deskNoFloorLsProvider)->state())
        if (f.name == 9) ninth = f.id;
    ASSERT_GT(ninth, 0);
    const AreaDeskListItem room = areaNamed(u"包间"_s);
    scope.read(currentDeskNoAreaProvider)->replace(room);
    bool closed = false;
    CurrentAreaEditorDialog::show(host).then(&receiver, [&](DialogResult) { closed = true; });
    auto* editor = top<CurrentAreaEditorDialog>();
    ASSERT_NE(editor, nullptr);
    KeloFormSelect* floor = editor->floorSelect();
    const QString own = floor->selected().label;
    floor->openMenu();
    floor->choose(optionOf(floor, ninth));
    ASSERT_NE(floor->selected().label, own);
    ASSERT_TRUE(await(api.deskFloorDelete(storeId, ninth)).taken());
    test::tap(editor->refreshButton());
    ASSERT_TRUE(test::waitFor([&] { return optionOf(floor, ninth) < 0; }));
    test::settleInput();
    EXPECT_EQ(floor->selected().label, own) << "shows " << floor->layoutField()->shownText().toStdString();
    test::tap(editor->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return closed; }));
    EXPECT_TRUE(bodies(u"area-edit"_s).isEmpty()) << bodies(u"area-edit"_s).join(u' ').toStdString();
}

// The batch add switched to English while the cashier types, on the form
// and on the preview: every text there is takes the new language (the
// area's label too, on the form and in the rows), the field typed in keeps
// its widget, its focus and every key, the preview keeps its place, and the
// other page shows the new language when it comes.
TEST_F(DeskNoDialogsTest, the_batch_add_follows_a_language_switch_in_place) {
    const AreaDeskListItem patio = addArea(u"Patio"_s);
    ASSERT_GT(patio.id, 0);
    // The store's own names are Chinese: the area the run goes to has none.
    scope.read(currentDeskNoAreaProvider)->replace(patio);
    for (bool onPreview : {false, true}) {
        SCOPED_TRACE(onPreview ? "switched on the preview" : "switched on the form");
        LocaleSettings::instance().setLocale(AppLocale::zh);
        DeskNoBatchAddDialog::show(host);
        auto* dialog = top<DeskNoBatchAddDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(generate(dialog, u"P"_s, u"1"_s, u"30"_s, u"4"_s));
        const QPointer<KeloTable> table = dialog->table();
        ASSERT_TRUE(table);
        QScrollBar* bar = table->scrollController();
        ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 300; }));
        bar->setValue(300);
        if (!onPreview) {
            test::tap(dialog->backButton());
            ASSERT_TRUE(test::waitFor([&] { return dialog->page() == u"info"; }));
            test::waitForAnimationsAtRest(navigator.get());
        }
        const QPointer<KeloFormInput> input =
            onPreview ? cell<KeloFormInput>(table, 7, u"batchTitleInput"_s) : dialog->prefixInput();
        ASSERT_TRUE(input);
        input->controller()->setText({});
        const test::Typed typed = test::typeWhileBusy(input->field()->editor(), u"VIP"_s, [](int key) {
            if (key == 0) LocaleSettings::instance().setLocale(AppLocale::en);
        });
        ASSERT_TRUE(input) << "the field was made anew";
        EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
        EXPECT_EQ(input->text(), u"VIP"_s);
        EXPECT_TRUE(test::showsNoChinese(dialog));
        // The footer's confirm says what it does on the page shown.
        const auto confirmSays = [&] {
            const auto& b = t().desk.deskno.batchAdd;
            return dialog->footer()->confirmButton()->text() == (dialog->page() == u"table" ? b.confirm : b.generate);
        };
        EXPECT_TRUE(confirmSays()) << dialog->footer()->confirmButton()->text().toStdString();
        EXPECT_EQ(dialog->table(), table.data());
        const QString label = deskAreaNameValueText(patio.id, patio.floorName, patio.name);
        EXPECT_EQ(dialog->areaSelect()->selected().label.toStdString(), label.toStdString());
        if (onPreview) {
            EXPECT_EQ(bar->value(), 300) << "the preview jumped";
            EXPECT_EQ(dialog->batch()->rows()[7].title, u"VIP"_s);
            test::tap(dialog->backButton());
            ASSERT_TRUE(test::waitFor([&] { return dialog->page() == u"info"; }));
            EXPECT_EQ(dialog->prefixInput()->text(), u"P"_s);
        } else {
            EXPECT_EQ(dialog->batch()->form().prefix, u"VIP"_s);
            test::tap(dialog->footer()->confirmButton());
            ASSERT_TRUE(test::waitFor([&] { return dialog->page() == u"table"; }));
        }
        test::waitForAnimationsAtRest(navigator.get());
        EXPECT_TRUE(test::showsNoChinese(dialog)) << "on the other page";
        EXPECT_TRUE(confirmSays()) << dialog->footer()->confirmButton()->text().toStdString();
        QStringList areas;
        for (const DeskNoSaveReq& row : dialog->batch()->rows())
            if (row.areaName != label) areas << row.title + u": "_s + row.areaName.value_or(QString());
        EXPECT_TRUE(areas.isEmpty()) << "rows of another label: " << areas.join(u", ").toStdString();
        // Laid out as afresh in the new language.
        shot(u"batch_add_switched_"_s + dialog->page() + u"_en"_s);
        navigator->pop();
        ASSERT_TRUE(test::waitFor([&] { return navigator->topRoute() == host; }));
    }
}

// The current-area editor switched to English while the cashier types the
// new name: its texts and the floors' labels take the new language, the
// name keeps its field, its focus and every key, the floor select stays.
TEST_F(DeskNoDialogsTest, the_current_area_editor_follows_a_language_switch_in_place) {
    for (const AreaDeskListItem& a : scope.read(storeDeskAreaLsProvider)->state().areaDeskList)
        if (a.name == u"包间") {
            AreaDeskListItem room = a;
            room.name = u"Room"_s;  // the store's own name is Chinese
            scope.read(currentDeskNoAreaProvider)->replace(room);
        }
    CurrentAreaEditorDialog::show(host);
    auto* dialog = top<CurrentAreaEditorDialog>();
    ASSERT_NE(dialog, nullptr);
    const QPointer<KeloFormInput> name = dialog->nameInput();
    const QPointer<KeloFormSelect> floor = dialog->floorSelect();
    ASSERT_EQ(floor->selected().label.toStdString(), "2楼");
    name->controller()->setText({});
    const test::Typed typed = test::typeWhileBusy(name->field()->editor(), u"Hall"_s, [](int key) {
        if (key == 1) LocaleSettings::instance().setLocale(AppLocale::en);
    });
    ASSERT_TRUE(name && floor) << "made anew";
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_EQ(name->text(), u"Hall"_s);
    EXPECT_TRUE(test::showsNoChinese(dialog));
    EXPECT_EQ(floor->selected().label.toStdString(), "F2");
    for (const KeloFormSelectOption& o : floor->options()) EXPECT_TRUE(o.label.startsWith(u'F')) << o.label.toStdString();
    shot(u"current_area_editor_switched_en"_s);
    test::tap(dialog->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return navigator->topRoute() == host; }));
    EXPECT_EQ(bodies(u"area-edit"_s).last(), uR"({"floorId":2,"id":12,"name":"Hall","storeId":2001,"top":null})"_s);
}

// The preview generated, then its area removed (at another terminal, or in
// the area manager opened from the dialog) and the areas answer: the rows
// fall back to no area, as a run made without one (id 0, "-"), and show and
// send that, never the removed id; the names typed in the preview stay. An
// area that stays keeps the rows where they were.
TEST_F(DeskNoDialogsTest, a_preview_whose_area_is_removed_falls_back_to_no_area) {
    const QList<BatchAreaCase> cases = batchAreaCases();
    ASSERT_EQ(cases.size(), 3);
    for (const BatchAreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = openBatch(c);
        ASSERT_NE(dialog, nullptr);
        const QString was = dialog->areaSelect()->selected().label;
        ASSERT_FALSE(was.isEmpty());
        ASSERT_TRUE(generate(dialog, c.prefix, u"1"_s, u"3"_s));
        type(cell<KeloFormInput>(dialog->table(), 1, u"batchTitleInput"_s), c.prefix + u"VIP"_s);
        const QPointer<KeloTable> table = dialog->table();
        ASSERT_GT(c.removed, 0);
        ASSERT_TRUE(await(DeskNoManageApi().deskAreaDelete(c.removed, 2001)).taken());
        ASSERT_TRUE(await(scope.read(storeDeskAreaLsProvider)->fetch()));
        test::settleInput();
        ASSERT_TRUE(table) << "the preview was made anew";
        const QString label = c.sentName.isEmpty() ? was : c.sentName;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(cell<QWidget>(table, i)) << i;
            const QStringList shown = test::paintedTexts(table->rowWidget(i));
            EXPECT_TRUE(shown.contains(label)) << i << ": " << shown.join(u" | ").toStdString();
            if (label != was) {
                EXPECT_FALSE(shown.contains(was)) << i;
            }
            EXPECT_EQ(dialog->batch()->rows()[i].areaId, c.sentId) << i;
        }
        EXPECT_EQ(cell<KeloFormInput>(table, 1, u"batchTitleInput"_s)->text(), c.prefix + u"VIP"_s);
        backend.clearRequests();
        test::tap(dialog->footer()->confirmButton());
        ASSERT_TRUE(test::waitFor([&] { return !bodies(u"store-Batch-Save"_s).isEmpty(); }));
        const QString body = bodies(u"store-Batch-Save"_s).first();
        EXPECT_EQ(body.count(u"\"areaId\":%1,\"areaName\":\"%2\","_s.arg(c.sentId).arg(label)), 3) << body.toStdString();
        EXPECT_TRUE(body.contains(u"\"title\":\"%1VIP\""_s.arg(c.prefix))) << body.toStdString();
        ASSERT_TRUE(test::waitFor([&] { return navigator->topRoute() == host; }));
        ASSERT_TRUE(await(scope.read(storeDeskAreaLsProvider)->fetch()));
    }
}

// The floor manager (opened from the current-area editor) switched to
// English while a new floor's number is typed: its title, headings, rows'
// suffixes and Delete links and Add Floor take the new language on the
// widgets there are; the number keeps its field, its focus and every key.
TEST_F(DeskNoDialogsTest, the_floor_manager_follows_a_language_switch_in_place) {
    auto* dialog = (DeskFloorManagerDialog::show(host), top<DeskFloorManagerDialog>());
    ASSERT_NE(dialog, nullptr);
    test::tap(dialog->addButton());
    const int last = dialog->table()->rowCount() - 1;
    const QPointer<KeloFormInput> number = cell<KeloFormInput>(dialog->table(), last, u"floorNumberInput"_s);
    ASSERT_TRUE(number);
    const test::Typed typed = test::typeWhileBusy(number->field()->editor(), u"12"_s, [](int key) {
        if (key == 0) LocaleSettings::instance().setLocale(AppLocale::en);
    });
    ASSERT_TRUE(number) << "the field was made anew";
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_EQ(number->text(), u"12"_s);
    EXPECT_EQ(cell<KeloFormInput>(dialog->table(), last, u"floorNumberInput"_s), number.data());
    EXPECT_TRUE(test::showsNoChinese(dialog));
    EXPECT_TRUE(link(dialog->table(), last, t().desk.deskno.floorManager.delete_));
    shot(u"floor_manager_switched_en"_s);
    scope.read(deskNoFloorLsProvider)->invalidDataDrop();
}
