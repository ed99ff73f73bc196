// The goods editor page, its sections, pickers and dialogs against the demo
// store's goods library: the opening of each kind and scope, the channel
// chips, the save checks and confirmations with the bodies sent, the
// pickers' copies (Cancel leaves the record), the category tree, and the
// screenshots of every screen in Chinese and English with the layout check.
#include "demo_store/demo_store.h"
#include "pages/goods/store_goods/editor/kit/goods_cate_selector.h"
#include "pages/goods/store_goods/editor/kit/goods_editor_kit.h"
#include "pages/goods/store_goods/editor/state/store_goods_editor_notifier.h"
#include "pages/goods/store_goods/editor/store_goods_editor.h"
#include "pages/goods/store_goods/editor/widgets/goods_ingredient_creator.h"
#include "pages/goods/store_goods/editor/widgets/goods_option_selectors.h"
#include "pages/goods/store_goods/editor/widgets/goods_spec_selector.h"
#include "pages/goods/store_goods/editor/widgets/store_goods_basic_editor.h"
#include "pages/goods/store_goods/editor/widgets/store_goods_combo_editors.h"
#include "pages/goods/store_goods/editor/widgets/store_goods_option_editors.h"
#include "pages/goods/store_goods/editor/widgets/store_goods_spec_editor.h"
#include "pages/goods/store_goods/widgets/dialog_goods_combination_selector.h"
#include "request/api/image_uploader.h"
#include "support/cashier.h"
#include "support/layout_check.h"
#include "support/picture_bytes.h"
#include "widgets/business/tests/business_test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_drag_reorder.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_text_controller.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace kelo::test {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using business_test::BusinessTest;
using store_goods::GoodsCateSelector;
using store_goods::GoodsCombinationGoodsInfo;
using store_goods::GoodsCombinationListItem;
using store_goods::GoodsDetailSpecData;
using store_goods::GoodsExtraList;
using store_goods::GoodsExtraStruct;
using store_goods::GoodsStruct;
using store_goods::StoreGoodsMoveTag;
using store_goods::StoreGoodsSyncReq;

// Builds the ten rights from two scopes and five areas, from CheckstandGoodsBrand.add to
// CheckstandGoodsStore.optional, so one signed-in cashier can run the tests of both scopes.
QStringList editorRights() {
    QStringList out;
    for (const char* scope : {"Brand", "Store"})
        for (const char* area : {"add", "edit", "category", "attribute", "optional"})
            out << u"CheckstandGoods%1.%2"_s.arg(QLatin1String(scope), QLatin1String(area));
    return out;
}

// The texts a section shows that hold Chinese: its labels, buttons, chips,
// selects and placeholders, visible ones only.
QStringList chineseShownIn(QWidget* root) {
    // Covers the code points 4E00 to 9FFF. It is static, so the pattern is compiled once and not
    // for each section looked at.
    static const QRegularExpression chinese(u"[\\x{4e00}-\\x{9fff}]"_s);
    QStringList texts;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // Visibility is asked relative to root, so a section scrolled out of view or lying under a
        // dialog still counts, while a field hidden inside the section is left out.
        if (!w->isVisibleTo(root)) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
        else if (auto* e = qobject_cast<KeloElidedLabel*>(w)) texts << e->text();
        else if (auto* b = qobject_cast<KeloButton*>(w)) texts << b->text();
        else if (auto* tag = qobject_cast<store_goods::GoodsTag*>(w)) texts << tag->text();
        else if (auto* add = qobject_cast<store_goods::StoreGoodsEditorButton*>(w)) texts << add->label();
        else if (auto* select = qobject_cast<KeloFormSelect*>(w)) texts << select->layoutField()->shownText();
        else if (auto* input = qobject_cast<KeloFormInput*>(w)) texts << input->field()->lineEdit()->placeholderText();
    }
    QStringList out;
    // The offending texts themselves are returned, not a yes or no, so a failed comparison with an
    // empty list prints the words that were left untranslated.
    for (const QString& text : texts)
        if (text.contains(chinese)) out << text;
    return out;
}

// Runs the real page in a navigator against the demo store's backend. `editor` is the notifier the
// page itself uses, so a test can change the record directly and read what a tap did to it. The
// usual path is setBrand(), open(), work on a section, then a wait for `result`, which fills when
// the page is popped.
class GoodsEditorPageTest : public BusinessTest {
protected:
    void SetUp() override {
        BusinessTest::SetUp();
        navigator->resize(1024, 768);
        store = std::make_unique<demo::DemoStore>(backend, demo::DemoStoreOptions{.seedFolder = kelo::demo::seedDir()});
        demo::installGoodsLibraryRules(*store);
        // Added after the demo's library rules. The answer is a success without data, so the
        // settings request the page sends while building brings no sync mode with it.
        backend.addRule({.path = u"api/brand/v1/setting/getGoodsSetting"_s,
                         .body = Json::parse(R"({"code":0,"msg":"ok","data":null})").value()});
        signIn(editorRights());
        // The store id goes into both the notifier and the stored preferences. The form copies the
        // notifier's value into the record's notifier, and the tests look for 2001 in the bodies
        // sent.
        scope.read(globalNotifierRiver)->storeId = 2001;
        ASSERT_TRUE(prefs->setInt(u"KELO_STORE_ID"_s, 2001).ok());
        editor = scope.read(storeGoodsEditorNotifierProvider);
        // A page lies under the editor, so popping the editor has somewhere to return to.
        navigator->pushPage(business_test::routePage(u"/goods/manage"_s), u"/goods/manage"_s);
    }
    // The navigator goes first because deleting a page runs the form's destructor, which still
    // resets the shared notifier. The demo store and the base fixture have to be there until that
    // is done.
    void TearDown() override {
        navigator.reset();
        store.reset();
        BusinessTest::TearDown();
    }
    // Call it before open(): the page reads the scope while it is built and keeps it for its
    // title, and the form chooses the banner by it.
    void setBrand(bool brand) { scope.read(globalNotifierRiver)->modifyBrandStatus(brand); }
    // Clears the result of the page before, so a later value can only come from this one. form()
    // is null until the page's first show has built it, so the wait asks for the form before it
    // asks whether the loading is over. The short spin lets work queued by the last refresh run.
    StoreGoodsEditor* open(const StoreGoodsEditorParams& params) {
        auto* page = new StoreGoodsEditor(params);
        result.reset();
        navigator->pushPage(page, u"/goods/store-goods-editor"_s).then(&receiver, [this](const QVariant& r) { result = r; });
        EXPECT_TRUE(waitFor([&] { return page->form() && !page->form()->isLoading(); }));
        test::spin(30ms);
        return page;
    }
    // Finds the section by its type. It gives null when the item's kind has no such section, and
    // some tests check for exactly that.
    template <typename T>
    T* section(StoreGoodsEditor* page) {
        return page->form()->findChild<T*>();
    }
    // Deletions still pending are carried out first, so a dialog just closed is not taken for an
    // open one. Of several visible dialogs of the type, the last in child order wins. `found` is
    // cleared at each try, so a dialog that vanished during the wait is not returned, and a
    // timeout gives null.
    template <typename T>
    T* topDialog() {
        test::flushDeletes();
        T* found = nullptr;
        waitFor([&] {
            found = nullptr;
            for (T* d : navigator->findChildren<T*>())
                if (d->isVisible()) found = d;
            return found != nullptr;
        });
        return found;
    }
    // Waits for the page to come to rest, checks the layout, then saves the picture under the
    // given name. The ASSERT ends only this helper; the test calling it goes on.
    void shot(const QString& name) {
        QDir().mkpath(QStringLiteral(KELO_GOODS_EDITOR_SCREENSHOTS));
        test::flushDeletes();
        test::spin(300ms);
        expectLayoutClean(navigator.get(), name);
        ASSERT_TRUE(navigator->grab().save(QStringLiteral(KELO_GOODS_EDITOR_SCREENSHOTS "/") + name + u".png"));
    }
    // Gives an empty Json when nothing was sent or the body cannot be parsed, so a comparison
    // fails with a readable message and nothing is dereferenced.
    Json lastBody(const QString& path) {
        const auto requests = backend.requestsTo(path);
        if (requests.isEmpty()) return {};
        auto body = requests.last().bodyJson();
        return body ? *body : Json();
    }
    QString toastText() { return navigator->overlay()->toastText(); }

    // A section rebuilt: the old rows gone, the new ones shown and laid out.
    static void settle() {
        test::flushDeletes();
        // One pass is not enough: laying out a child can post a new layout request for its parent.
        // Four rounds let such requests travel up before positions are read.
        for (int round = 0; round < 4; ++round) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
    }
    // The picture a long press lifted, while it shows.
    QWidget* lifted() const {
        for (QWidget* w : navigator->findChildren<QWidget*>(u"keloDragReorderProxy"_s))
            if (w->isVisible()) return w;
        return nullptr;
    }
    // Where a finger lifts a row or a chip: its move handle (the first move icon in it).
    static QPoint handleOf(QWidget* item) {
        if (auto* tag = qobject_cast<StoreGoodsMoveTag*>(item)) return tag->handle()->mapTo(item, tag->handle()->rect().center());
        for (KeloIconView* icon : item->findChildren<KeloIconView*>())
            if (icon->glyph() == KeloIcon::move) return icon->mapTo(item, icon->rect().center());
        return item->rect().center();
    }
    // The cashier's long press on `item`'s handle, then a drag to `at` in
    // `onto`; the finger stays down when `lift` is false (for a picture).
    // Both are brought clear of the page's edges first: a finger held by an
    // edge scrolls the page while it rests there, the longer the slower the
    // machine, and the list would move under the spot aimed at.
    void touchDrag(StoreGoodsEditor* page, QWidget* item, QWidget* onto, QPoint at, bool lift = true) {
        settle();
        // Keeps both widgets 32 beyond the band in which a resting finger scrolls the page.
        constexpr int clear = KeloDragReorder::scrollEdge + 32;
        // The target is brought into view first and the dragged item last, so if the two cannot
        // both fit, the item to be pressed is the one sure to have been moved into view.
        page->scrollArea()->ensureWidgetVisible(onto, 0, clear);
        page->scrollArea()->ensureWidgetVisible(item, 0, clear);
        settle();
        QWidget* top = item->window();
        QWindow* win = top->windowHandle();
        const QPoint a = item->mapTo(top, handleOf(item));
        // The events go to the window and not to the widget, so the widget that gets the press is
        // found by position, as with a real finger. That makes the settled layout above a
        // precondition for the point.
        QTest::mousePress(win, Qt::LeftButton, {}, a);
        ASSERT_TRUE(waitFor([&] { return lifted() != nullptr; })) << "a long press lifts " << item->objectName().toStdString();
        // The target's position is read after the lift, so a layout change caused by lifting the
        // item is already counted in.
        const QPoint b = onto->mapTo(top, at);
        // Ten even steps take the pointer from a to b: with b 200 below a, it moves 20 at a time.
        // The list thus sees a movement and not a single jump.
        for (int i = 1; i <= 10; ++i) QTest::mouseMove(win, a + (b - a) * i / 10);
        if (lift) QTest::mouseRelease(win, Qt::LeftButton, {}, b);
    }
    // Two attribute groups (141: 142, 143; 151: 152, 153) and two add-on
    // groups (161: 162, 163; 171: 172) on a normal item.
    StoreGoodsEditor* openWithOptions() {
        auto* page = open({.editType = u"add"_s});
        auto values = [](std::initializer_list<std::pair<qint64, const char16_t*>> list) {
            QList<GoodsExtraStruct> out;
            for (const auto& [id, name] : list) out << GoodsExtraStruct{.id = id, .name = QString::fromUtf16(name), .price = 1.0};
            return out;
        };
        // The groups are put in through the sections directly, without opening the pickers, so the
        // tests that use this item depend on neither the pickers nor the demo's catalogue.
        section<StoreGoodsAttrEditor>(page)->applySelected(
            {GoodsExtraList{.defaultId = 142, .id = 141, .name = u"温度"_s, .values = values({{142, u"常温"}, {143, u"去冰"}})},
             GoodsExtraList{.defaultId = 152, .id = 151, .name = u"甜度"_s, .values = values({{152, u"全糖"}, {153, u"半糖"}})}});
        section<StoreGoodsIngredientEditor>(page)->applySelected(
            {GoodsExtraList{.id = 161, .name = u"小料"_s, .required = 0, .values = values({{162, u"珍珠"}, {163, u"椰果"}})},
             GoodsExtraList{.id = 171, .name = u"奶盖"_s, .required = 0, .values = values({{172, u"芝士"}})}});
        settle();
        return page;
    }

    std::unique_ptr<demo::DemoStore> store;
    StoreGoodsEditorNotifier* editor = nullptr;
    // Empty while the page is open and filled when it is popped. A pop without a result leaves an
    // invalid QVariant, which has_value() counts as an answer and toBool() reads as false; a save
    // gives true.
    std::optional<QVariant> result;
};

// Opens one new item for each kind, compares the record and the sections shown with the table, and
// leaves without saving. The loop also proves the reset, as each round would otherwise start from
// the record of the one before.
TEST_F(GoodsEditorPageTest, a_new_item_starts_from_its_kind_and_scope) {
    setBrand(false);
    // `rows` is the number of spec rows at the start. Several specs begin with none, since build()
    // puts in an empty list, and the other kinds keep the template's single row. The weighed kind
    // (type 2) is the only one with just channel 2, and it shows neither option nor set meal
    // sections.
    const struct {
        qint64 type, hasSpec;
        QString title;
        QList<qint64> channels;
        qsizetype rows;
        bool attrSection, comboSection;
    } kinds[] = {{0, 0, u"新建门店商品"_s, {1, 2}, 1, true, false},
                 {0, 1, u"新建门店商品"_s, {1, 2}, 0, true, false},
                 {2, 0, u"新建门店商品"_s, {2}, 1, false, false},
                 {1, 0, u"新建门店商品"_s, {1, 2}, 1, false, true}};
    for (const auto& k : kinds) {
        auto* page = open({.editType = u"add"_s, .kindType = k.type, .kindHasSpec = k.hasSpec});
        EXPECT_EQ(page->title(), k.title);
        EXPECT_EQ(editor->goodsInfo.saleChannel, k.channels);
        EXPECT_EQ(editor->goodsInfo.spec->size(), k.rows);
        EXPECT_EQ(section<StoreGoodsAttrEditor>(page) != nullptr, k.attrSection);
        EXPECT_EQ(section<StoreGoodsFixedGoodsEditor>(page) != nullptr, k.comboSection);
        EXPECT_EQ(section<StoreGoodsSpecEditor>(page)->addButton() != nullptr, k.hasSpec == 1);
        KeloNavigator::pop(page);
        ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
        EXPECT_FALSE(result->toBool()) << "left without a save";
        // The reset happens in the form's destructor, not at the pop, so the page has to be really
        // deleted before the record is looked at.
        test::flushDeletes();
        EXPECT_TRUE(editor->goodsInfo.name.isEmpty());
        EXPECT_EQ(editor->goodsInfo.specStruct.first().id, -1) << "reset as the page went";
    }
}

TEST_F(GoodsEditorPageTest, channel_chips_by_scope_and_kind) {
    // A store item offers channels 1 and 2 whatever its kind. The brand adds 3 for a set meal and
    // 3 and 4 for a normal item, while its weighed items stay at 1 and 2.
    const struct {
        bool brand;
        qint64 type;
        QList<int> chips;
    } cases[] = {{false, 0, {1, 2}}, {false, 2, {1, 2}}, {false, 1, {1, 2}},
                 {true, 0, {1, 2, 3, 4}}, {true, 2, {1, 2}}, {true, 1, {1, 2, 3}}};
    for (const auto& c : cases) {
        setBrand(c.brand);
        auto* page = open({.editType = u"add"_s, .kindType = c.type});
        auto* basic = section<StoreGoodsBasicEditor>(page);
        EXPECT_EQ(basic->channelValues(), c.chips) << c.brand << " " << c.type;
        // The on-sale row belongs to the brand's items only, so its presence has to match the
        // scope for every kind.
        EXPECT_EQ(page->form()->findChild<QWidget*>(u"goodsEditorOnSale"_s) != nullptr, c.brand);
        KeloNavigator::pop(page);
        ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    }
}

// The checkstand channel reads 收银 in Chinese and Pay in English, on the same chip.
TEST_F(GoodsEditorPageTest, the_channel_chips_read_in_the_terminals_language) {
    auto* page = open({.editType = u"add"_s, .kindType = 0});
    // A guarded pointer, because the switch must change the text of this very chip. Had the form
    // been rebuilt, the pointer would be null and the wait below would fail.
    QPointer<KeloButton> chip = page->form()->findChild<KeloButton*>(u"goodsEditorChannel2"_s);
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->spec().text, u"收银"_s);
    LocaleSettings::instance().setLocale(AppLocale::en);
    ASSERT_TRUE(waitFor([&] { return chip && chip->spec().text == u"Pay"_s; })) << (chip ? chip->spec().text.toStdString() : "gone");
    EXPECT_EQ(page->form()->findChild<KeloButton*>(u"goodsEditorChannel2"_s), chip.data());
    // The language is held by one instance for the whole program, so it has to be set back or the
    // following tests would read English texts.
    LocaleSettings::instance().setLocale(AppLocale::zh);
    KeloNavigator::pop(page);
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
}

TEST_F(GoodsEditorPageTest, chips_toggle_in_order_and_booking_shows_its_row) {
    setBrand(true);
    auto* page = open({.editType = u"add"_s});
    auto* basic = section<StoreGoodsBasicEditor>(page);
    // The new item starts with {1, 2}. Tapping 2 gives {1}, again {1, 2}; tapping 1 gives {2},
    // again {2, 1}: a channel switched back on goes to the end and does not return to its old
    // place.
    const QList<QList<qint64>> after{{1}, {1, 2}, {2}, {2, 1}};
    const int taps[] = {2, 2, 1, 1};
    for (int i = 0; i < 4; ++i) {
        basic->toggleChannel(taps[i]);
        EXPECT_EQ(editor->goodsInfo.saleChannel, after[i]);
    }
    // Channel 4 is there because this is a brand's normal item. Choosing it brings up the booking
    // row at once, and the second tap removes the row after the pending deletions have run.
    basic->toggleChannel(4);
    EXPECT_NE(basic->findChild<QWidget*>(u"goodsEditorBookingType"_s), nullptr);
    basic->toggleChannel(4);
    test::flushDeletes();
    EXPECT_EQ(basic->findChild<QWidget*>(u"goodsEditorBookingType"_s), nullptr);
}

TEST_F(GoodsEditorPageTest, spec_type_switch_and_locked_when_editing) {
    setBrand(false);
    auto* page = open({.editType = u"add"_s});
    // Going to several specs drops the single row, because rows then come from the picker. Going
    // back makes one fresh row and does not restore the old one.
    section<StoreGoodsBasicEditor>(page)->switchSpecType(1);
    test::spin(20ms);
    EXPECT_TRUE(editor->goodsInfo.spec->isEmpty());
    section<StoreGoodsBasicEditor>(page)->switchSpecType(0);
    test::spin(20ms);
    ASSERT_EQ(editor->goodsInfo.spec->size(), 1);
    // The fresh row's price is the number 0, unlike the rows made from a spec group, which start
    // with an empty text.
    EXPECT_EQ(editor->goodsInfo.spec->first().price, Json(qint64(0)));
}

TEST_F(GoodsEditorPageTest, the_save_checks_show_one_toast_and_send_nothing) {
    setBrand(false);
    auto* page = open({.editType = u"add"_s, .kindHasSpec = 1});
    // Name and category are filled so that those checks pass and the missing spec rows are what is
    // reported. The item was opened with hasSpec 1 and therefore has no row.
    editor->goodsInfo.name = u"奶茶"_s;
    editor->goodsInfo.categoryList = {101};
    page->save();
    EXPECT_TRUE(waitFor([&] { return toastText() == u"请添加商品规格"_s; }));
    // The check stops the save before any confirmation is asked for, so the create request must
    // not have been sent.
    EXPECT_TRUE(backend.requestsTo(u"api/goods/v1/goods/create"_s).isEmpty());
}

// A weighed item's barcode and PLU code, typed as the cashier types them:
// the number filter (digits, one point, two decimals), 7 and 4 characters,
// the text kept as typed; letters go nowhere. Save refuses a barcode of six.
TEST_F(GoodsEditorPageTest, a_weighed_items_barcode_and_plu_take_the_number_filter_and_their_lengths) {
    setBrand(false);
    auto* page = open({.editType = u"add"_s, .kindType = 2});
    auto* specs = section<StoreGoodsSpecEditor>(page);
    ASSERT_NE(specs, nullptr);
    ASSERT_FALSE(editor->goodsInfo.spec.value_or(QList<GoodsDetailSpecData>{}).isEmpty());
    // Spec rows are found by their option id. The single row of a new item has one as well, and
    // cell() takes it together with the field's name.
    const qint64 option = editor->goodsInfo.spec->first().optionId;
    // "12a34" loses its letter, "123.456" its third decimal, "123456789" all after seven
    // characters, and "1.2.3" its second point, which leaves "1.23". For the PLU code the point
    // counts as one of the four characters, so "1.234" ends as "1.23". Leading zeros stay, since
    // both codes are kept as text and not as numbers.
    const struct {
        const char* key;
        QString typed, shown;
    } cases[] = {
        {"productSn", u"12a34"_s, u"1234"_s},      {"productSn", u"123.456"_s, u"123.45"_s},
        {"productSn", u"123456789"_s, u"1234567"_s}, {"productSn", u"0012345"_s, u"0012345"_s},
        {"productSn", u"1.2.3"_s, u"1.23"_s},      {"pluCode", u"1.234"_s, u"1.23"_s},
        {"pluCode", u"12345"_s, u"1234"_s},        {"pluCode", u"ab"_s, QString()},
        {"pluCode", u"0042"_s, u"0042"_s},
    };
    for (const auto& c : cases) {
        QWidget* cell = specs->cell(option, QString::fromLatin1(c.key));
        ASSERT_NE(cell, nullptr) << c.key;
        auto* input = cell->findChild<KeloFormInput*>();
        ASSERT_NE(input, nullptr) << c.key;
        QWidget* field = input->field()->editor();
        field->setFocus();
        test::settleInput();
        // Select all and Backspace empty the field through key events, so the clearing takes the
        // same path through the filter as the typing after it.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, c.typed);
        EXPECT_EQ(input->text(), c.shown) << c.key << " " << c.typed.toStdString();
        const GoodsDetailSpecData& row = editor->goodsInfo.spec->first();
        // An unset code reads as "-" here. The case that types only letters expects an empty text,
        // and a value that was not stored at all could otherwise pass for it.
        EXPECT_EQ((QLatin1StringView(c.key) == u"productSn"_s ? row.productSn : row.pluCode).value_or(u"-"_s), c.shown)
            << c.key << " " << c.typed.toStdString();
    }
    // Name, category and price are made valid, and the PLU code is "0042" from the last case, so
    // the barcode of six characters is the one thing left to refuse.
    editor->goodsInfo.name = u"散装红茶"_s;
    editor->goodsInfo.categoryList = {101};
    (*editor->goodsInfo.spec)[0].price = Json(12.0);
    (*editor->goodsInfo.spec)[0].productSn = u"123456"_s;
    page->save();
    EXPECT_TRUE(waitFor([&] { return toastText() == u"商品条码必须为7位"_s; })) << toastText().toStdString();
    EXPECT_TRUE(backend.requestsTo(u"api/goods/v1/goods/create"_s).isEmpty());
}

// The price and stock fields of a spec row and of the add-on creator, typed
// key by key: letters go nowhere, a field emptied is what its rule says,
// and a stock too long to be held stays at the largest stock, shown as it
// is stored (it was read as 0, a goods sold out, or kept the stock before).
TEST_F(GoodsEditorPageTest, the_price_and_stock_fields_store_what_they_show_and_hold_a_stock_too_long) {
    setBrand(false);
    auto* page = open({.editType = u"add"_s});
    auto* specs = section<StoreGoodsSpecEditor>(page);
    ASSERT_NE(specs, nullptr);
    ASSERT_FALSE(editor->goodsInfo.spec.value_or(QList<GoodsDetailSpecData>{}).isEmpty());
    (*editor->goodsInfo.spec)[0].stockType = 1;
    // The stock type was changed in the record without a signal from the notifier, so the section
    // has to be told. With type 1 the stock cell shows a number field to type into.
    specs->refresh();
    test::settleInput();
    const qint64 option = editor->goodsInfo.spec->first().optionId;
    // Replaces a field's content the way a cashier would: focus, select all, Backspace, then key
    // by key. With an empty string it only clears the field.
    const auto typeOver = [](KeloFormInput* input, const QString& keys) {
        QWidget* field = input->field()->editor();
        field->setFocus();
        test::settleInput();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, keys);
    };
    const auto row = [&]() -> const GoodsDetailSpecData& { return editor->goodsInfo.spec->first(); };
    // The two fields treat emptiness differently: an emptied price is stored as an empty text, an
    // emptied stock as 0. The stock takes digits only, so "2.5" becomes 25, and twenty digits are
    // held at 999999999 in both the field and the record. The ordinary 40 afterwards shows that
    // the field still works after the limit.
    const struct {
        const char* key;
        QString typed, shown;
        Json stored;  // the row's price, or its stock as a number
    } cases[] = {
        {"price", u"12a.5"_s, u"12.5"_s, Json(12.5)},
        {"price", u"9.999"_s, u"9.99"_s, Json(9.99)},
        {"price", u"abc"_s, QString(), Json(QString())},
        {"price", QString(), QString(), Json(QString())},
        {"stock", u"abc"_s, QString(), Json(0)},
        {"stock", u"2.5"_s, u"25"_s, Json(25)},
        {"stock", u"12345678901234567890"_s, u"999999999"_s, Json(999999999)},
        {"stock", u"40"_s, u"40"_s, Json(40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.typed.toStdString());
        QWidget* cell = specs->cell(option, QString::fromLatin1(c.key));
        ASSERT_NE(cell, nullptr);
        KeloFormInput* input = nullptr;
        // A cell can hold more than one input with only one of them showing, so the visible one is
        // taken.
        for (KeloFormInput* i : cell->findChildren<KeloFormInput*>())
            if (i->isVisible()) input = i;
        ASSERT_NE(input, nullptr);
        typeOver(input, c.typed);
        EXPECT_EQ(input->text(), c.shown);
        // The price is compared as Json, because the empty text and the number 0 must not be mixed
        // up. The stock is compared as a number, with -1 standing in for a missing one so that it
        // cannot pass for 0.
        if (QLatin1StringView(c.key) == u"price"_s) EXPECT_EQ(row().price, c.stored);
        else EXPECT_EQ(row().stock.value_or(Number(qint64(-1))).toReal(), c.stored.toReal());
    }

    // The add-on creator: the price in two decimals, the stock in digits.
    KeloNavigator::showDialog(page, new GoodsIngredientCreator({.categoryName = u"门店小料"_s, .categoryId = 8}));
    GoodsIngredientCreator* creator = nullptr;
    // The creator is on screen before its data has come, so the wait covers both the dialog and
    // the end of its loading.
    ASSERT_TRUE(waitFor([&] { creator = topDialog<GoodsIngredientCreator>(); return creator && !creator->isLoading(); }));
    test::settleInput();
    auto* price = creator->findChild<KeloFormInput*>(u"ingredientCreatorPrice"_s);
    ASSERT_NE(price, nullptr);
    // The letter is dropped and the third decimal cut off: "3x.456" becomes 3.45 in the field and
    // in the record.
    typeOver(price, u"3x.456"_s);
    EXPECT_EQ(price->text(), u"3.45"_s);
    EXPECT_DOUBLE_EQ(creator->record().price, 3.45);
    // The stock field shows only for this stock type, so the type has to be chosen before the
    // field can be typed into.
    creator->findChild<KeloFormSelect*>(u"ingredientCreatorStockType"_s)->choose(1);
    test::settleInput();
    auto* stock = creator->findChild<KeloFormInput*>(u"ingredientCreatorStock"_s);
    ASSERT_TRUE(stock && stock->isVisible());
    // The order of the rows matters: the emptied field is expected to leave the 25 stored by the
    // row before it. This differs from a spec row, where emptying the stock stores 0.
    const struct {
        QString typed, shown;
        qint64 stored;
    } stocks[] = {
        {u"15"_s, u"15"_s, 15},
        {u"2.5"_s, u"25"_s, 25},
        {QString(), QString(), 25},  // emptied: the stock stays
        {u"12345678901234567890"_s, u"999999999"_s, 999999999},
    };
    for (const auto& c : stocks) {
        SCOPED_TRACE(c.typed.toStdString());
        typeOver(stock, c.typed);
        EXPECT_EQ(stock->text(), c.shown);
        EXPECT_EQ(creator->record().stock.value_or(-1), c.stored);
    }
    KeloNavigator::pop(creator);
}

// Follows a new store item from the route's category to the request: the form names the category,
// the picker adds two more, the alert is confirmed, and the page closes by itself with true.
TEST_F(GoodsEditorPageTest, a_store_item_is_created_through_the_category_picker_and_closes_with_true) {
    setBrand(false);
    auto* page = open({.editType = u"add"_s, .cateId = 102});
    EXPECT_EQ(editor->cateNames, u"门店小食"_s);
    EXPECT_EQ(editor->goodsInfo.categoryList, QList<qint64>{102});
    auto* basic = section<StoreGoodsBasicEditor>(page);
    // The text is set through the controller, and the signal that typing would cause is then
    // emitted by hand, so that the section writes the name into the record.
    basic->nameInput()->controller()->setText(u"薯条"_s);
    emit basic->nameInput()->changed(u"薯条"_s);
    basic->openCategories();
    auto* picker = topDialog<GoodsCateSelector>();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(waitFor([&] { return picker->isLoaded() && !picker->categories().isEmpty(); }));
    EXPECT_EQ(picker->selectedNames(), QStringList{u"门店小食"_s});
    picker->toggle(101, true);  // a parent ticks its children and opens
    EXPECT_TRUE(picker->isExpanded(101));
    // The picker lists the two children and not the parent 101 itself. Category 102, which came
    // with the route, keeps its place at the front.
    EXPECT_EQ(picker->selectedIds(), (QList<qint64>{102, 111, 112}));
    picker->confirm();
    EXPECT_EQ(editor->goodsInfo.categoryList, (QList<qint64>{102, 111, 112}));
    EXPECT_EQ(editor->cateNames, u"门店小食，门店热饮，门店冷饮"_s);
    (*editor->goodsInfo.spec)[0].price = Json(9.5);
    page->save();
    auto* alert = topDialog<KeloAlertCustom>();
    ASSERT_NE(alert, nullptr);
    // The tap is emitted on the alert's own confirm button, so the answer passes through the
    // dialog's result, and save() submits only when that result is 1.
    emit alert->footer()->confirmButton()->tapped();
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_TRUE(result->toBool());
    // The picker's choice, the typed name and the store id set by the form all have to arrive in
    // the same request.
    const Json body = lastBody(u"api/goods/v1/goods/create"_s);
    EXPECT_EQ(body[u"data"][u"name"], Json(u"薯条"_s));
    EXPECT_EQ(body[u"data"][u"categoryList"], Json::array({102, 111, 112}));
    EXPECT_EQ(body[u"data"][u"storeId"].toInt(), 2001);
    EXPECT_EQ(body[u"isSync"].toInt(), 1);
}

TEST_F(GoodsEditorPageTest, a_store_edit_asks_the_sync_dialog_and_sends_its_choice) {
    setBrand(false);
    // An item of the store saved once through the editor.
    editor->init();
    // No page is open yet, so nothing has copied the store id into the notifier. It is set by hand
    // here, as the form does in start().
    editor->storeId = 2001;
    editor->goodsInfo.name = u"门店奶茶"_s;
    editor->goodsInfo.categoryList = {101};
    (*editor->goodsInfo.spec)[0].price = Json(8.0);
    // The item is created without a page to get a real id from the demo store; the rest of the
    // test edits that item.
    const qint64 id = await(editor->handleStoreGoodsSubmit(u"add"_s, true));
    ASSERT_GT(id, 0);
    // Empties the record, so the name checked below can only have come from the loading.
    editor->init();
    // The unticked round has to send isRetainStock true, the ticked one false. The round with the
    // tick comes second, so it also shows that each dialog starts unticked again.
    for (const bool tick : {false, true}) {
        auto* page = open({.editType = u"edit"_s, .goodsId = id});
        EXPECT_EQ(page->title(), u"编辑门店商品"_s);
        EXPECT_EQ(editor->goodsInfo.name, u"门店奶茶"_s);
        page->save();
        auto* sync = topDialog<GoodsSyncDialog>();
        ASSERT_NE(sync, nullptr);
        EXPECT_FALSE(sync->syncStockBox()->isChecked());
        if (tick) emit sync->syncStockBox()->changed(true);
        sync->confirm();
        ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
        EXPECT_TRUE(result->toBool());
        // The whole body is compared and not single fields, so a field too many would fail as
        // well. The two ids are those save() filled in, since the dialog's own request has them as
        // 0.
        EXPECT_EQ(lastBody(u"api/goods/v1/store/goods/store-assistant-goods-sync"_s),
                  Json::object({{"goodsId", id}, {"isRetainPrice", false}, {"isRetainStock", !tick}, {"storeId", 2001}}));
        // The closed page must be deleted before the next one opens. Its form resets the shared
        // notifier as it goes, and done late this would wipe the record the second round has just
        // loaded.
        test::flushDeletes();
    }
}

TEST_F(GoodsEditorPageTest, the_spec_picker_keeps_prices_of_the_same_group_and_replaces_for_another) {
    setBrand(false);
    auto* page = open({.editType = u"add"_s, .kindHasSpec = 1});
    auto* specs = section<StoreGoodsSpecEditor>(page);
    specs->openSelector();
    auto* picker = topDialog<GoodsSpecSelector>();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(waitFor([&] { return picker->isLoaded(); }));
    ASSERT_EQ(picker->currentGroup(), 121);
    // Choosing the group takes both of its values, which is why the confirm gives two rows.
    picker->selectSpecGroup(121);
    picker->confirm();
    ASSERT_EQ(editor->goodsInfo.spec->size(), 2);
    (*editor->goodsInfo.spec)[0].price = Json(5.0);
    // Same group: the priced row stays, the other goes.
    specs->applySelected(GoodsExtraList{.id = 121, .name = u"门店分量"_s, .values = {GoodsExtraStruct{.id = 122, .name = u"小份"_s}}});
    // Value 122 was priced at 5 and is in the new choice, so its row is kept with the price. The
    // value no longer chosen loses its row.
    ASSERT_EQ(editor->goodsInfo.spec->size(), 1);
    EXPECT_EQ(editor->goodsInfo.spec->first().price, Json(5.0));
    // Another group: every row anew.
    specs->applySelected(GoodsExtraList{.id = 21, .name = u"杯型"_s, .values = {GoodsExtraStruct{.id = 22, .name = u"中杯"_s}}});
    // Nothing is carried over from another group: the new row's price is the empty text of a row
    // not priced yet.
    EXPECT_EQ(editor->goodsInfo.spec->first().price, Json(QString()));
    // Stick and delete.
    specs->applySelected(GoodsExtraList{.id = 21, .name = u"杯型"_s,
                                        .values = {GoodsExtraStruct{.id = 22}, GoodsExtraStruct{.id = 23}, GoodsExtraStruct{.id = 24}}});
    // Moves the row of option 24 to the front, turning 22, 23, 24 into 24, 22, 23. The spec rows
    // and the values of the spec group are two lists and must stay in the same order, so both are
    // checked.
    specs->handleStick(24);
    QList<qint64> order;
    for (const auto& s : *editor->goodsInfo.spec) order << s.optionId;
    EXPECT_EQ(order, (QList<qint64>{24, 22, 23}));
    EXPECT_EQ(editor->goodsInfo.specStruct.first().values.first().id, 24);
    specs->handleDelete(22);
    EXPECT_EQ(editor->goodsInfo.spec->size(), 2);
}

TEST_F(GoodsEditorPageTest, pickers_change_nothing_on_cancel) {
    setBrand(false);
    auto* page = open({.editType = u"add"_s});
    // The whole record is taken as Json, so a change in any field shows up after the cancel and
    // not only one in the attributes.
    const Json before = editor->goodsInfo.toJson();
    section<StoreGoodsAttrEditor>(page)->openSelector();
    auto* attr = topDialog<GoodsAttrSelector>();
    ASSERT_NE(attr, nullptr);
    ASSERT_TRUE(waitFor([&] { return attr->isLoaded(); }));
    attr->selectAttrGroup(141);
    attr->handleAttrChoose(142, true);
    // The tick is held in the picker alone. Popping the dialog without confirm() must drop it,
    // which the comparison with `before` proves.
    EXPECT_EQ(attr->selected().size(), 1);
    KeloNavigator::pop(attr);
    test::flushDeletes();
    EXPECT_EQ(editor->goodsInfo.toJson(), before);

    section<StoreGoodsIngredientEditor>(page)->openSelector();
    auto* addOns = topDialog<GoodsIngredientSelector>();
    ASSERT_NE(addOns, nullptr);
    ASSERT_TRUE(waitFor([&] { return addOns->isLoaded(); }));
    ASSERT_TRUE(addOns->currentCategory().has_value());
    const qint64 category = *addOns->currentCategory();
    // A reference into the picker's own catalogue, so it is used only while the picker is open and
    // its list stays as it is.
    const auto& cat = addOns->catalogue().first();
    ASSERT_TRUE(cat.goodsIngredientList && !cat.goodsIngredientList->isEmpty());
    addOns->handleIngredientChoose(cat.goodsIngredientList->first().id.value_or(0), true);
    ASSERT_EQ(addOns->selected().size(), 1);
    const GoodsExtraList g = addOns->selected().first();
    // A group made by the first tick takes its id from the category shown. It starts as optional,
    // with the limit on and at most one of each add-on.
    EXPECT_EQ(g.id, category);
    EXPECT_EQ(g.required, 0);
    EXPECT_EQ(g.ingredientLimit, true);
    EXPECT_EQ(g.everyIngredientMax, 1);
    addOns->confirm();
    ASSERT_EQ(editor->goodsInfo.ingredientList->size(), 1);
    // An add-on value is stored without the id of its group, whereas an attribute value carries
    // it, as the attribute test checks with 141.
    EXPECT_FALSE(editor->goodsInfo.ingredientList->first().values.first().parentId.has_value());
}

TEST_F(GoodsEditorPageTest, attribute_confirm_fills_defaults_and_addon_counts_are_bounded) {
    // A count is held between the lowest value allowed and 127: 200 becomes 127, and 5 stays 5.
    // Empty text and letters give the lowest value, so an empty field is 0 in one place and 1
    // where at least one is needed.
    const struct {
        QString typed;
        qint64 lowest, stored;
    } counts[] = {{u"200"_s, 0, 127}, {u""_s, 0, 0}, {u"abc"_s, 0, 0}, {u""_s, 1, 1}, {u"5"_s, 1, 5}};
    for (const auto& c : counts) EXPECT_EQ(StoreGoodsIngredientEditor::boundedCount(c.typed, c.lowest), c.stored) << c.typed.toStdString();

    setBrand(false);
    auto* page = open({.editType = u"add"_s});
    section<StoreGoodsAttrEditor>(page)->openSelector();
    auto* attr = topDialog<GoodsAttrSelector>();
    ASSERT_TRUE(waitFor([&] { return attr->isLoaded(); }));
    attr->selectAttrGroup(141);
    attr->handleAttrChoose(142, true);
    attr->confirm();
    ASSERT_EQ(editor->goodsInfo.attributeList->size(), 1);
    EXPECT_EQ(editor->goodsInfo.attributeList->first().defaultId, 142) << "a new group's default is its first value";
    EXPECT_EQ(editor->goodsInfo.attributeList->first().values.first().parentId, 141);
    auto* attrs = section<StoreGoodsAttrEditor>(page);
    // Value 142 is the only one in group 141. A group without values would have nothing to choose
    // from, so it goes with its last value.
    attrs->removeValue(141, 142);
    EXPECT_TRUE(editor->goodsInfo.attributeList->isEmpty()) << "the last value takes its group";
}

TEST_F(GoodsEditorPageTest, optional_groups_count_ids_without_detail_and_move_by_id) {
    setBrand(true);
    auto* page = open({.editType = u"add"_s, .kindType = 1});
    auto* optional = section<StoreGoodsOptionalGoodsEditor>(page);
    ASSERT_NE(optional, nullptr);
    // 999 is an id for which the demo has no group. The ids are written into the record first, and
    // the section made next reads them and asks for their details.
    editor->goodsInfo.optionalGoods = QList<std::optional<qint64>>{71, 999, 72};
    auto* fresh = new StoreGoodsOptionalGoodsEditor(editor, page->form());
    ASSERT_TRUE(waitFor([&] { return fresh->cache().size() == 2 && !fresh->isLoading(); }));
    EXPECT_EQ(fresh->optionalIds(), (QList<qint64>{71, 999, 72})) << "a failed detail keeps its id";
    // The positions count the cards shown, which are 71 and 72. Moving card 1 to 0 puts 72 before
    // 71, and 999, which has no card, ends up behind both and is not lost.
    fresh->moveShown(1, 0);
    EXPECT_EQ(fresh->optionalIds(), (QList<qint64>{72, 71, 999}));
    // The section opens its dialog through a hook, so the hook has to be installed before
    // openAdd() can bring anything up.
    installStoreGoodsEditorHooks();
    fresh->openAdd();
    EXPECT_NE(topDialog<DialogGoodsCombinationAdd>(), nullptr) << "the library's add-group dialog";
    // With rule 0 exactly one goods item must be chosen and can be bought once. With rule 1 the
    // upper limit is the number of goods in the group, two here, and the lower limit is 0.
    GoodsCombinationListItem rule0{.id = 1, .name = u"组"_s, .rule = 0};
    EXPECT_EQ(StoreGoodsOptionalGoodsEditor::ruleText(rule0), u"组内商品必须选择1件，单个商品只能购买1件"_s);
    GoodsCombinationListItem rule1{.id = 2, .name = u"组"_s, .rule = 1,
                                   .goodsInfo = QList<GoodsCombinationGoodsInfo>{GoodsCombinationGoodsInfo{}, GoodsCombinationGoodsInfo{}}};
    EXPECT_EQ(StoreGoodsOptionalGoodsEditor::ruleText(rule1), u"组内商品最多可选2件，最少可选0件，单个商品可购买多件"_s);
}

// Opening a parent far down the tree, or the tree answering again, keeps
// the list where the cashier scrolled it and the rows' boxes.
TEST_F(GoodsEditorPageTest, the_category_tree_keeps_its_place_and_rows_when_a_parent_opens_or_the_tree_answers) {
    setBrand(true);
    auto* page = open({.editType = u"add"_s});
    section<StoreGoodsBasicEditor>(page)->openCategories();
    auto* picker = topDialog<GoodsCateSelector>();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(waitFor([&] { return picker->isLoaded(); }));
    // A tree made by hand, so that the list is long enough to scroll: twenty parents with ids 101
    // to 120, of which only 115 has a child, 200.
    QList<store_goods::GoodsCategoryListStruct> tree;
    for (qint64 i = 1; i <= 20; ++i) {
        store_goods::GoodsCategoryListStruct c;
        c.id = 100 + i;
        c.name = u"分类"_s + QString::number(i);
        c.status = 1;
        c.level = 1;
        if (i == 15) {
            store_goods::GoodsCategoryListStruct child;
            child.id = 200;
            child.name = u"子类"_s;
            child.status = 1;
            child.level = 2;
            child.parentId = 115;
            c.children = {child};
        }
        tree << c;
    }
    picker->setCategories(tree);
    test::settleInput();
    auto* scroll = picker->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // Row 110 is not touched by what follows. The guarded pointer to its box turns null if the row
    // is made anew, which an equal position alone would not reveal.
    const QPointer<KeloCheckbox> box = picker->boxOf(110);
    ASSERT_TRUE(box);
    // The list is scrolled to 300 before the parent opens. The check that the position was above 0
    // proves that it really scrolled; a list that cannot scroll would pass the comparison without
    // showing anything.
    const test::Scrolled opened = test::scrollThenReload(scroll->verticalScrollBar(), 300, [&] { picker->toggleExpand(115); });
    EXPECT_GT(opened.before, 0);
    EXPECT_EQ(opened.after, opened.before) << "the list went back to its top";
    EXPECT_TRUE(picker->isExpanded(115));
    EXPECT_NE(picker->boxOf(200), nullptr) << "the child shows";
    EXPECT_TRUE(box) << "a row was made anew";
    EXPECT_EQ(picker->boxOf(110), box.data());
    // Sets the same tree a second time, as a repeated answer would, from a different position, so
    // a value left over from the first check cannot satisfy this one.
    const test::Scrolled answered = test::scrollThenReload(scroll->verticalScrollBar(), 250, [&] { picker->setCategories(tree); });
    EXPECT_EQ(answered.after, answered.before);
    EXPECT_EQ(picker->boxOf(110), box.data());
    KeloNavigator::pop(picker);
    test::flushDeletes();
}

TEST_F(GoodsEditorPageTest, the_category_tree_marks_parents_skips_disabled_and_creates_once) {
    setBrand(true);
    auto* page = open({.editType = u"add"_s});
    // The selected ids are not in the tree's order: 2 comes first here, while its name comes last
    // in the list of names below.
    editor->goodsInfo.categoryList = {2, 11, 12};
    const QList<qint64> before = editor->goodsInfo.categoryList;
    section<StoreGoodsBasicEditor>(page)->openCategories();
    auto* picker = topDialog<GoodsCateSelector>();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(waitFor([&] { return picker->isLoaded() && !picker->categories().isEmpty(); }));
    EXPECT_EQ(picker->selectedNames(), (QStringList{u"经典奶茶"_s, u"鲜果茶"_s, u"咖啡"_s})) << "in tree order";
    const auto& tree = picker->categories();
    const auto parent = std::find_if(tree.begin(), tree.end(), [](const auto& c) { return c.id == 1; });
    ASSERT_NE(parent, tree.end());
    EXPECT_FALSE(picker->isChecked(*parent));
    // Parent 1 is only partly chosen, so its box shows the state in between and counts as neither
    // ticked nor empty.
    EXPECT_TRUE(picker->isIndeterminate(*parent));
    EXPECT_FALSE(picker->isExpanded(1)) << "parents start collapsed";
    ASSERT_NE(picker->boxOf(5), nullptr);
    EXPECT_TRUE(picker->boxOf(5)->spec().disabled) << "a disabled category's box ignores taps";
    // A name of spaces is sent as typed; a second quick tap creates nothing more.
    const qsizetype listed = tree.size();
    picker->nameInput()->controller()->setText(u"  "_s);
    emit picker->nameInput()->changed(u"  "_s);
    // Two calls in a row, the second before the first has been answered. Only one may lead to a
    // request, otherwise a double tap would create the category twice.
    picker->handleCateCreate();
    picker->handleCateCreate();
    // The new category joins the list and is ticked at once, so the three selected ids become
    // four.
    ASSERT_TRUE(waitFor([&] { return picker->categories().size() == listed + 1 && picker->selectedIds().size() == 4; }));
    EXPECT_EQ(backend.requestsTo(u"/api/goods/v1/category/create"_s).size(), 1);
    EXPECT_EQ(lastBody(u"api/goods/v1/category/create"_s)[u"data"][u"name"], Json(u"  "_s));
    EXPECT_TRUE(picker->nameInput()->text().isEmpty());
    KeloNavigator::pop(picker);
    test::flushDeletes();
    // The fourth id was only in the picker's own selection. Leaving without a confirm keeps the
    // record at the three it had.
    EXPECT_EQ(editor->goodsInfo.categoryList, before) << "Cancel leaves the goods' categories";
}

TEST_F(GoodsEditorPageTest, brand_items_of_the_demo_load_with_their_specs_items_and_groups) {
    setBrand(true);
    auto* multi = open({.editType = u"edit"_s, .goodsId = 5001});
    EXPECT_EQ(multi->title(), u"编辑品牌商品"_s);
    ASSERT_EQ(editor->goodsInfo.spec->size(), 2);
    EXPECT_NE(section<StoreGoodsSpecEditor>(multi)->row(23), nullptr);
    EXPECT_EQ(editor->cateNames, u"经典奶茶"_s);
    KeloNavigator::pop(multi);
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    // Deleting the first page resets the shared record, so it has to be done before the set meal
    // is loaded into the same notifier.
    test::flushDeletes();
    auto* meal = open({.editType = u"edit"_s, .goodsId = 5041});
    auto* optional = section<StoreGoodsOptionalGoodsEditor>(meal);
    ASSERT_NE(optional, nullptr);
    // Two details arrive for three ids. Waiting for the cache alone would not be enough, as the
    // third request may still be running, so the end of the loading is awaited too.
    ASSERT_TRUE(waitFor([&] { return optional->cache().size() == 2 && !optional->isLoading(); }));
    EXPECT_EQ(optional->optionalIds(), (QList<qint64>{71, 72, 79})) << "79 has no detail and stays";
    EXPECT_EQ(section<StoreGoodsFixedGoodsEditor>(meal)->fixedGoodsList().size(), 2);
    // Three requests for 71, 72 and 79: the one without a detail is asked for as well, and none is
    // asked for twice.
    EXPECT_EQ(backend.requestsTo(u"/api/goods/v1/combination/get"_s).size(), 3) << "each detail once";
    meal->scrollArea()->verticalScrollBar()->setValue(meal->scrollArea()->verticalScrollBar()->maximum());
    shot(u"goods_editor_set_meal_loaded_zh"_s);
}

TEST_F(GoodsEditorPageTest, demo_goods_of_every_kind_and_scope_open_in_full_and_pass_the_save_checks) {
    // The expected content of each demo item: its kind, the number of spec rows, attribute groups,
    // add-on groups and fixed items, the ids of its optional groups, and whether booking is on.
    // Only brand_multi has booking, and only brand_set_meal has optional groups.
    const struct {
        const char* name;
        bool brand;
        qint64 id, type, hasSpec;
        qsizetype specs, attrGroups, addOnGroups, fixed;
        QList<qint64> optional;
        bool booking;
    } cases[] = {
        {"brand_multi", true, 5001, 0, 1, 2, 2, 1, 0, {}, true},
        {"brand_single", true, 5002, 0, 0, 1, 1, 1, 0, {}, false},
        {"brand_weighed", true, 5043, 2, 0, 1, 0, 0, 0, {}, false},
        {"brand_set_meal", true, 5041, 1, 0, 1, 0, 0, 2, {71, 72, 79}, false},
        {"store_single", false, 5045, 0, 0, 1, 1, 1, 0, {}, false},
        {"store_multi", false, 5047, 0, 1, 2, 0, 0, 0, {}, false},
        {"store_weighed", false, 5050, 2, 0, 1, 0, 0, 0, {}, false},
        {"store_set_meal", false, 5051, 1, 0, 1, 0, 0, 2, {}, false},
    };
    // Eight items in two languages make sixteen pages with two pictures each, one from the top and
    // one from the end of the page.
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        const QString suffix = locale == AppLocale::zh ? u"_zh"_s : u"_en"_s;
        for (const auto& c : cases) {
            setBrand(c.brand);
            auto* page = open({.editType = u"edit"_s, .goodsId = c.id});
            // Refers to the notifier's live record, not to a copy, so it is valid for this page's
            // round and is taken again in the next one.
            const GoodsStruct& g = editor->goodsInfo;
            EXPECT_EQ(g.type, c.type) << c.name;
            EXPECT_EQ(g.hasSpec, c.hasSpec) << c.name;
            EXPECT_FALSE(g.unit.value_or(QString()).isEmpty()) << c.name;
            EXPECT_FALSE(editor->cateNames.isEmpty()) << c.name;
            ASSERT_EQ(g.spec.value_or(QList<GoodsDetailSpecData>{}).size(), c.specs) << c.name;
            for (const GoodsDetailSpecData& row : *g.spec) {
                EXPECT_TRUE(storeGoodsSpecPrice(row.price).has_value()) << c.name;
                // These are the lengths a weighed item needs for its barcode and PLU code; without
                // them the save further down would end in a toast.
                if (c.type == 2) {
                    EXPECT_EQ(row.productSn.value_or(QString()).size(), 7) << c.name;
                    EXPECT_EQ(row.pluCode.value_or(QString()).size(), 4) << c.name;
                }
            }
            if (c.specs > 1) {
                // With several specs the first row must be cheaper than the last. The prices
                // compared are optionals, and the loop above has already made sure that they hold
                // a value.
                EXPECT_LT(storeGoodsSpecPrice(g.spec->first().price), storeGoodsSpecPrice(g.spec->last().price)) << c.name;
            }
            EXPECT_EQ(g.attributeList.value_or(QList<GoodsExtraList>{}).size(), c.attrGroups) << c.name;
            const QList<GoodsExtraList> addOns = g.ingredientList.value_or(QList<GoodsExtraList>{});
            EXPECT_EQ(addOns.size(), c.addOnGroups) << c.name;
            for (const GoodsExtraList& group : addOns) {
                EXPECT_TRUE(group.ingredientLimit.value_or(false)) << c.name << ": no upper limit";
            }
            EXPECT_EQ(g.saleChannel.contains(4), c.booking) << c.name;
            if (c.booking) {
                EXPECT_EQ(g.bookingStockType, 1) << c.name;
                EXPECT_EQ(g.bookingInitialStock, 30) << c.name;
            }
            if (c.type == 1) {
                auto* fixed = section<StoreGoodsFixedGoodsEditor>(page);
                auto* optional = section<StoreGoodsOptionalGoodsEditor>(page);
                ASSERT_TRUE(fixed && optional) << c.name;
                EXPECT_EQ(fixed->fixedGoodsList().size(), c.fixed) << c.name;
                EXPECT_EQ(optional->optionalIds(), c.optional) << c.name;
                // The optional groups fetch their details after the page itself has loaded, so the
                // picture waits for them.
                ASSERT_TRUE(waitFor([&] { return !optional->isLoading(); })) << c.name;
            }
            shot(u"goods_editor_edit_"_s + QString::fromLatin1(c.name) + suffix);
            page->scrollArea()->verticalScrollBar()->setValue(page->scrollArea()->verticalScrollBar()->maximum());
            shot(u"goods_editor_edit_"_s + QString::fromLatin1(c.name) + u"_end"_s + suffix);
            // The demo's record passes every save check: the save asks for its confirmation.
            navigator->overlay()->hideToast();
            page->save();
            // The scope decides which dialog comes: an alert for a brand's item, the sync dialog
            // for a store's. Both are handled through their common base, and if none appears the
            // message carries the toast with the check that refused.
            KeloDialogLayout* asked = c.brand ? static_cast<KeloDialogLayout*>(topDialog<KeloAlertCustom>())
                                              : static_cast<KeloDialogLayout*>(topDialog<GoodsSyncDialog>());
            EXPECT_NE(asked, nullptr) << c.name << ": " << toastText().toStdString();
            if (asked) KeloNavigator::pop(asked);
            test::flushDeletes();
            // The confirmation was closed without an answer, so nothing was saved. The page is
            // left and deleted before the next record is loaded into the same notifier.
            KeloNavigator::pop(page);
            ASSERT_TRUE(waitFor([&] { return result.has_value(); })) << c.name;
            test::flushDeletes();
        }
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(GoodsEditorPageTest, every_list_reorders_by_a_long_press_and_a_drag_into_the_record) {
    setBrand(true);
    // Reads the order of the groups from the record and not from the screen, since the point of
    // each drag is what gets saved. A missing list counts as empty.
    auto ids = [](const std::optional<QList<GoodsExtraList>>& groups) {
        QList<qint64> out;
        for (const GoodsExtraList& g : groups.value_or(QList<GoodsExtraList>{})) out << g.id;
        return out;
    };
    auto valueIds = [](const std::optional<QList<GoodsExtraList>>& groups, qint64 groupId) {
        QList<qint64> out;
        for (const GoodsExtraList& g : groups.value_or(QList<GoodsExtraList>{}))
            if (g.id == groupId)
                for (const GoodsExtraStruct& v : g.values) out << v.id;
        return out;
    };
    // findChildren() does not follow the order on screen, and rows that have been moved keep their
    // place among the children. Hence the sort by their position from top to bottom.
    auto rowsOf = [](QWidget* sectionWidget, const QString& name) {
        settle();
        QList<QWidget*> out;
        for (QWidget* w : sectionWidget->findChildren<QWidget*>(name))
            if (w->isVisible()) out << w;
        std::sort(out.begin(), out.end(), [](QWidget* a, QWidget* b) {
            return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
        });
        return out;
    };
    // The chips of a group are compared from left to right, so the two used here are expected to
    // stand side by side.
    auto chipsOf = [](QWidget* row) {
        settle();
        QList<QWidget*> out;
        for (StoreGoodsMoveTag* tag : row->findChildren<StoreGoodsMoveTag*>()) out << tag;
        std::sort(out.begin(), out.end(), [](QWidget* a, QWidget* b) { return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x(); });
        return out;
    };
    // Above the middle of a row or left of a chip's middle lands before it; below or right, after it.
    auto upper = [](QWidget* w) { return QPoint(w->width() / 2, 4); };
    // The drop points lie 4 inside the edge, well past the middle, so it is clear on which side of
    // the target the item lands.
    auto lower = [](QWidget* w) { return QPoint(w->width() / 2, w->height() - 4); };
    auto right = [](QWidget* w) { return QPoint(w->width() - 4, w->height() / 2); };

    {
        auto* page = openWithOptions();
        auto* attrs = section<StoreGoodsAttrEditor>(page);
        auto* addOns = section<StoreGoodsIngredientEditor>(page);
        // Attribute groups: the second row goes above the first.
        auto rows = rowsOf(attrs, u"attrGroup"_s);
        ASSERT_EQ(rows.size(), 2);
        // Group 151 is dropped on the upper edge of 141, which turns 141, 151 into 151, 141.
        touchDrag(page, rows[1], rows[0], upper(rows[0]));
        ASSERT_TRUE(waitFor([&] { return ids(editor->goodsInfo.attributeList) == QList<qint64>{151, 141}; }))
            << "attribute groups";
        test::flushDeletes();
        // A value chip of the (now second) group 141 goes after its neighbour; the other group keeps its order.
        rows = rowsOf(attrs, u"attrGroup"_s);
        auto chips = chipsOf(rows[1]);
        ASSERT_EQ(chips.size(), 2);
        // Chip 142 is dropped at the right end of 143, so the group's values become 143, 142.
        // Moving a value must touch its own group only, which the check on 151 proves.
        touchDrag(page, chips[0], chips[1], right(chips[1]));
        ASSERT_TRUE(waitFor([&] { return valueIds(editor->goodsInfo.attributeList, 141) == QList<qint64>{143, 142}; }))
            << "attribute values";
        EXPECT_EQ(valueIds(editor->goodsInfo.attributeList, 151), (QList<qint64>{152, 153}));
        // The default is stored as a value's id and not as a position, so it must still be 142
        // although that value now stands second.
        EXPECT_EQ(editor->goodsInfo.attributeList->at(1).defaultId, 142) << "the default stays with its value";
        test::flushDeletes();
        // Add-on groups and chips.
        rows = rowsOf(addOns, u"ingredientGroup"_s);
        ASSERT_EQ(rows.size(), 2);
        // Here the drag goes downwards: 161 is dropped on the lower edge of 171 and comes to stand
        // after it.
        touchDrag(page, rows[0], rows[1], lower(rows[1]));
        ASSERT_TRUE(waitFor([&] { return ids(editor->goodsInfo.ingredientList) == QList<qint64>{171, 161}; })) << "add-on groups";
        test::flushDeletes();
        rows = rowsOf(addOns, u"ingredientGroup"_s);
        chips = chipsOf(rows[1]);
        ASSERT_EQ(chips.size(), 2);
        // The last chip is dropped 4 from the left end of the first, so 162, 163 becomes 163, 162.
        // Together with the attribute chips this covers both directions.
        touchDrag(page, chips[1], chips[0], QPoint(4, chips[0]->height() / 2));
        ASSERT_TRUE(waitFor([&] { return valueIds(editor->goodsInfo.ingredientList, 161) == QList<qint64>{163, 162}; }))
            << "add-on values";
        test::flushDeletes();
        // A drag that ends where it began changes nothing; the page still scrolls by a finger afterwards.
        rows = rowsOf(attrs, u"attrGroup"_s);
        // The finger is lifted where it went down, on the row's own handle. The lifted picture has
        // to disappear and the order has to stay.
        touchDrag(page, rows[0], rows[0], handleOf(rows[0]));
        ASSERT_TRUE(waitFor([&] { return lifted() == nullptr; }));
        EXPECT_EQ(ids(editor->goodsInfo.attributeList), (QList<qint64>{151, 141}));
        QScrollBar* bar = page->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        const int bottom = bar->value();
        // The finger moves down from 200 to 500 on a page scrolled to its end, which must bring
        // the page back up. A drag that kept hold of the pointer would block this.
        test::drag(page->scrollArea()->viewport(), {500, 200}, {500, 500});
        EXPECT_TRUE(waitFor([&] { return bar->value() < bottom; })) << "drag scrolling after a drag";
        KeloNavigator::pop(page);
        ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
        test::flushDeletes();
    }
    {
        // The set meal's two lists are checked on a second page, because a set meal has neither
        // attributes nor add-ons.
        auto* page = open({.editType = u"add"_s, .kindType = 1});
        auto* fixed = section<StoreGoodsFixedGoodsEditor>(page);
        QList<store_goods::GoodsSpecMapList> picked;
        for (qint64 g : {601, 602, 603})
            picked << store_goods::GoodsSpecMapList{.goodsId = g, .goodsName = u"商品%1"_s.arg(g), .price = 5};
        fixed->applyPicked(picked);
        test::flushDeletes();
        auto rows = rowsOf(fixed, u"fixedGoodsRow"_s);
        ASSERT_EQ(rows.size(), 3);
        // The first of three rows is dropped on the lower edge of the last, so 601, 602, 603
        // becomes 602, 603, 601.
        touchDrag(page, rows[0], rows[2], lower(rows[2]));
        auto fixedIds = [&] {
            QList<qint64> out;
            for (const auto& f : fixed->fixedGoodsList()) out << f.goodsId;
            return out;
        };
        ASSERT_TRUE(waitFor([&] { return fixedIds() == QList<qint64>{602, 603, 601}; })) << "fixed items";
        test::flushDeletes();
        // Optional groups: 79 has no detail in the demo and is not shown; the
        // card of 72 dragged above 71 moves by id, 79 keeps its place after them.
        auto* optional = section<StoreGoodsOptionalGoodsEditor>(page);
        editor->goodsInfo.optionalGoods = QList<std::optional<qint64>>{71, 79, 72};
        auto* fresh = new StoreGoodsOptionalGoodsEditor(editor, optional->parentWidget());
        // The new section takes the old one's place in the layout, so it is laid out and scrolled
        // like the real one. The old one is hidden to keep it away from the drag.
        optional->parentWidget()->layout()->replaceWidget(optional, fresh);
        optional->hide();
        ASSERT_TRUE(waitFor([&] { return fresh->cache().size() == 2 && !fresh->isLoading(); }));
        test::flushDeletes();
        rows = rowsOf(fresh, u"optionalGroupCard"_s);
        ASSERT_EQ(rows.size(), 2);
        // Card 72 is dropped above 71. The record held 71, 79, 72, and the result 72, 71, 79 shows
        // that the move goes by id and takes 79, which has no card, along.
        touchDrag(page, rows[1], rows[0], upper(rows[0]));
        ASSERT_TRUE(waitFor([&] { return fresh->optionalIds() == QList<qint64>{72, 71, 79}; })) << "optional groups";
    }
}

TEST_F(GoodsEditorPageTest, a_catalogue_of_thousands_builds_only_the_values_in_view_and_a_tick_keeps_the_place) {
    // One attribute group of 2,000 values.
    store_goods::GoodsAttributeListStruct big{.children = QList<store_goods::GoodsAttributeListStruct>{}, .id = 900, .name = u"口味"_s};
    // The ids run from 10000 to 11999, so the last value, number 1999, has the id 11999.
    for (int i = 0; i < 2000; ++i) big.children->append({.id = 10000 + i, .name = u"口味%1"_s.arg(i), .parentId = 900});
    backend.addRule({.path = u"api/goods/v1/attribute/get-list"_s,
                     .body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"count", 1}, {"list", Json::array({big.toJson()})}})}})});
    setBrand(false);
    auto* page = open({.editType = u"add"_s});
    section<StoreGoodsAttrEditor>(page)->openSelector();
    auto* picker = topDialog<GoodsAttrSelector>();
    ASSERT_TRUE(waitFor([&] { return picker->isLoaded(); }));
    settle();
    // Looked up anew each time, because a tick may rebuild the panel and a pointer kept from
    // before could then refer to a deleted list.
    auto valuesPanel = [&] { return qobject_cast<store_goods::GoodsSelectorLazyList*>(picker->panel(1)->body()); };
    auto* list = valuesPanel();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 2000);
    EXPECT_NE(list->builtRow(0), nullptr);
    // 2,000 values are counted but fewer than 40 rows exist as widgets, which is what keeps a
    // large catalogue quick to open.
    EXPECT_LT(list->builtCount(), 40) << "only the rows in view and a few beyond";
    // A finger drag down the list brings rows in and drops those far behind.
    test::drag(list->viewport(), {100, list->viewport()->height() - 10}, {100, 10});
    ASSERT_TRUE(waitFor([&] { return list->offset() > 44 * 10; }));
    // The list runs on after the finger has left it. Setting the bar while it still moves would be
    // overwritten by the running scroll, so it has to come to rest first.
    ASSERT_TRUE(waitFor([&] { return QScroller::scroller(list->viewport())->state() == QScroller::Inactive; }));
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    settle();
    QWidget* last = list->builtRow(1999);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(list->builtRow(0), nullptr) << "a row far out of view is dropped";
    EXPECT_LT(list->builtCount(), 40);
    EXPECT_EQ(static_cast<store_goods::GoodsSelectorCheckboxItem*>(last)->label(), u"口味1999"_s);
    // A tap on the last value ticks it; the rebuilt panel stays where it was.
    const int bottom = list->offset();
    // Taps the very last row, with the list at its end. This is where a rebuild that lost the
    // position would be most visible.
    test::tap(last);
    ASSERT_TRUE(waitFor([&] { return !picker->selected().isEmpty(); }));
    EXPECT_EQ(picker->selected().first().values.first().id, 11999);
    settle();
    ASSERT_NE(valuesPanel(), nullptr);
    EXPECT_EQ(valuesPanel()->offset(), bottom) << "a tick does not send the list back to its top";
    // The row is fetched again, since the widget tapped may have been replaced by the rebuild.
    // Both its presence and its tick have to survive.
    auto* ticked = static_cast<store_goods::GoodsSelectorCheckboxItem*>(valuesPanel()->builtRow(1999));
    ASSERT_NE(ticked, nullptr);
    EXPECT_TRUE(ticked->isChecked());
    // Another group shown opens its values at the top.
    KeloNavigator::pop(picker);
    settle();
    EXPECT_TRUE(editor->goodsInfo.attributeList.value_or(QList<GoodsExtraList>{}).isEmpty()) << "Cancel leaves the record";
}

// A press held on a value's row while an answer shows the group's values in
// another order (a value created goes first; the catalogue read again comes
// reversed) ends on the value pressed, not on the one now in its place: a
// finger on the row's name and one on its square alike.
TEST_F(GoodsEditorPageTest, a_press_held_on_a_value_across_an_answer_that_moves_it_ticks_that_value) {
    // Makes an answer with one group, 900, whose values come in the order given. Adding it again
    // with another order changes what the next request sees.
    const auto catalogue = [](QList<std::pair<qint64, QString>> values) {
        store_goods::GoodsAttributeListStruct taste{.children = QList<store_goods::GoodsAttributeListStruct>{}, .id = 900, .name = u"口味"_s};
        for (const auto& [id, name] : values) taste.children->append({.id = id, .name = name, .parentId = 900});
        return fixture::FixtureRule{.path = u"api/goods/v1/attribute/get-list"_s,
                                    .body = Json::object({{"code", 0}, {"msg", "ok"},
                                                          {"data", Json::object({{"count", 1}, {"list", Json::array({taste.toJson()})}})}})};
    };
    backend.addRule({.path = u"api/goods/v1/attribute/create"_s,
                     .body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"id", 200}})}})});
    setBrand(false);
    auto* page = open({.editType = u"add"_s});
    using Row = store_goods::GoodsSelectorCheckboxItem;
    struct Spot {
        const char* what;
        std::function<QPoint(Row*)> at;  // where the finger goes down, in the row
    };
    const Spot spots[] = {
        {"on the name", [](Row* row) { return row->rect().center(); }},
        {"on the square", [](Row* row) { return row->box()->mapTo(row, row->box()->boxRect().center()); }},
    };
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.what);
        // The second case below leaves the reversed catalogue behind, so each round first sets the
        // starting order again and opens a picker of its own.
        backend.addRule(catalogue({{101, u"甜"_s}, {102, u"咸"_s}, {103, u"辣"_s}}));
        section<StoreGoodsAttrEditor>(page)->openSelector();
        auto* picker = topDialog<GoodsAttrSelector>();
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(waitFor([&] { return picker->isLoaded(); }));
        settle();
        const auto chosen = [&] {
            QStringList names;
            for (const GoodsExtraList& g : picker->selected())
                for (const GoodsExtraStruct& v : g.values) names << v.name;
            return names;
        };
        // Tells which value the catalogue now begins with, or 0 as long as there is none. The
        // reversed answer is recognised by its first id, 103.
        const auto catalogueFirst = [&] {
            const auto& list = picker->catalogue();
            return list.isEmpty() || !list.first().children || list.first().children->isEmpty()
                       ? qint64(0)
                       : list.first().children->first().id;
        };
        // One thing that can happen during the press: which value lies under the finger, what
        // triggers the answer, how to tell that it has come, and which names have to be ticked and
        // not ticked in the end.
        struct Case {
            const char* what;
            QString pressed;  // the value in the second row when the finger goes down
            std::function<void()> answer;
            std::function<bool()> arrived;
            QStringList ticked, unticked;
        };
        // The list starts as 甜, 咸, 辣 with the finger on 咸. The created 麻 goes first, so 甜 is now
        // in the second place and must stay unticked. In the second case the finger is on 甜, and
        // the reversed list has 咸 there. As 咸 is already ticked, a tap that hit it would take it
        // off, which is why it is expected to be still chosen.
        const Case cases[] = {
            {"a value created goes first", u"咸"_s, [&] { picker->createAttrValue(u"麻"_s); },
             [&] { return chosen().contains(u"麻"_s); }, {u"咸"_s, u"麻"_s}, {u"甜"_s}},
            {"the catalogue read again comes reversed", u"甜"_s,
             [&] {
                 backend.addRule(catalogue({{103, u"辣"_s}, {102, u"咸"_s}, {101, u"甜"_s}, {200, u"麻"_s}}));
                 picker->handleAttrListGet();
             },
             [&] { return catalogueFirst() == 103; }, {u"甜"_s, u"咸"_s, u"麻"_s}, {u"辣"_s}},
        };
        for (const Case& c : cases) {
            // The panel is fetched again for each case, as the answer of the case before may have
            // replaced it.
            auto* values = qobject_cast<store_goods::GoodsSelectorLazyList*>(picker->panel(1)->body());
            ASSERT_NE(values, nullptr) << c.what;
            auto* row = static_cast<Row*>(values->builtRow(1));
            ASSERT_NE(row, nullptr) << c.what;
            ASSERT_EQ(row->label(), c.pressed) << c.what;
            // The finger goes down, the answer is brought about and waited for, and only then does
            // the finger go up. The row must still exist at that point and count exactly one tap.
            const Pressed held = pressAcross(static_cast<KeloTapArea*>(row), c.answer, c.arrived, spot.at(row));
            EXPECT_TRUE(held.kept) << c.what;
            EXPECT_EQ(held.taps, 1) << c.what;
            settle();
            const QStringList names = chosen();
            for (const QString& name : c.ticked) EXPECT_TRUE(names.contains(name)) << c.what << ": " << names.join(u',').toStdString();
            for (const QString& name : c.unticked) EXPECT_FALSE(names.contains(name)) << c.what << ": " << names.join(u',').toStdString();
            // The widget pressed still has to belong to the same value. A row reused for its new
            // neighbour would show another label here even if the right value had been ticked.
            EXPECT_EQ(row->label(), c.pressed) << c.what << ": the row pressed still shows its value";
            EXPECT_TRUE(row->isChecked()) << c.what;
            EXPECT_TRUE(row->box()->isChecked()) << c.what << ": the square shows the tick";
        }
        // Leaves the picker without confirming, so the ticks of this round do not reach the record
        // and the next round starts without any.
        KeloNavigator::pop(picker);
        settle();
    }
}

TEST_F(GoodsEditorPageTest, the_spec_picker_keeps_its_rows_under_a_finger_and_its_values_scrolled_while_answers_arrive) {
    // Two spec groups, the first of 60 values, so the values' panel scrolls.
    store_goods::GoodsSpecListStruct big{.children = QList<store_goods::GoodsSpecListStruct>{}, .id = 900, .name = u"口味"_s};
    for (int i = 0; i < 60; ++i) big.children->append({.id = 10000 + i, .name = u"口味%1"_s.arg(i), .parentId = 900});
    const store_goods::GoodsSpecListStruct other{.children = QList<store_goods::GoodsSpecListStruct>{}, .id = 950, .name = u"杯型"_s};
    backend.addRule({.path = u"api/goods/v1/spec/get-list"_s,
                     .body = Json::object({{"code", 0}, {"msg", "ok"},
                                           {"data", Json::object({{"count", 2}, {"list", Json::array({big.toJson(), other.toJson()})}})}})});
    // Each value created gets the next id.
    auto nextId = std::make_shared<qint64>(20000);
    fixture::FixtureRule create;
    create.path = u"api/goods/v1/spec/create"_s;
    create.respond = [nextId](const fixture::RecordedRequest&) {
        return fixture::FixtureReply{.body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"id", ++*nextId}})}})};
    };
    backend.addRule(create);
    setBrand(false);
    auto* page = open({.editType = u"add"_s, .kindHasSpec = 1});
    section<StoreGoodsSpecEditor>(page)->openSelector();
    auto* picker = topDialog<GoodsSpecSelector>();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(waitFor([&] { return picker->isLoaded(); }));
    settle();
    ASSERT_EQ(picker->currentGroup(), 900);
    // A value created while the cashier waits: its answer comes with the list scrolled.
    int created = 0;
    // An answer has arrived when as many chosen values begin with 特 as have been created so far.
    // Counting them all also notices if an earlier one got lost on the way.
    auto createdArrived = [&] {
        int n = 0;
        for (const GoodsExtraStruct& v : picker->selected().values) n += v.name.startsWith(u"特"_s) ? 1 : 0;
        return n == created;
    };
    auto* values = qobject_cast<store_goods::GoodsSelectorLazyList*>(picker->panel(1)->body());
    ASSERT_NE(values, nullptr);
    // The list is scrolled to 44 * 30 = 1320 before the value is created, and it must be the same
    // scroll bar at the same position once the answer has come.
    const Scrolled scrolled = scrollThenReload(
        values->verticalScrollBar(), 44 * 30, [&] { picker->createSpecValue(u"特%1"_s.arg(++created)); }, createdArrived);
    EXPECT_TRUE(scrolled.arrived);
    EXPECT_TRUE(scrolled.barKept) << "the values' list outlives the answer";
    EXPECT_EQ(scrolled.after, scrolled.before);
    EXPECT_EQ(scrolled.before, 44 * 30);
    // A press on another group held while the next answer arrives lands as one tap.
    store_goods::GoodsSelectorListItem* cups = nullptr;
    for (auto* row : picker->panel(0)->findChildren<store_goods::GoodsSelectorListItem*>())
        if (row->isVisibleTo(picker) && row->title() == u"杯型"_s) cups = row;
    ASSERT_NE(cups, nullptr);
    // The answer belongs to group 900 while the finger rests on 950. The tap that follows must
    // still switch to 950 and must not be swallowed by the refresh.
    const Pressed onGroup = pressAcross(cups, [&] { picker->createSpecValue(u"特%1"_s.arg(++created)); }, createdArrived);
    EXPECT_TRUE(onGroup.kept) << "the group's row outlives the answer under the finger";
    EXPECT_EQ(onGroup.taps, 1);
    EXPECT_EQ(picker->currentGroup(), 950) << "the tap showed the group pressed";
    // The close of a chosen value, held across an answer, removes that value.
    picker->selectSpecGroup(900);
    settle();
    KeloTapArea* close = nullptr;
    for (auto* row : picker->panel(2)->findChildren<store_goods::GoodsSelectorListItem*>())
        if (row->isVisibleTo(picker) && row->title() == u"口味3"_s) close = row->findChild<KeloTapArea*>(u"goodsSelectorClose"_s);
    ASSERT_NE(close, nullptr);
    const Pressed onClose = pressAcross(close, [&] { picker->createSpecValue(u"特%1"_s.arg(++created)); }, createdArrived);
    EXPECT_TRUE(onClose.kept);
    EXPECT_EQ(onClose.taps, 1);
    QStringList names;
    for (const GoodsExtraStruct& v : picker->selected().values) names << v.name;
    // Both effects must last: the value whose close was pressed is gone, and the one that came
    // during the press is there. If one overwrote the other's list, one of these checks would
    // fail.
    EXPECT_FALSE(names.contains(u"口味3"_s)) << names.join(u',').toStdString();
    EXPECT_TRUE(names.contains(u"特%1"_s.arg(created))) << names.join(u',').toStdString();
    KeloNavigator::pop(picker);
    settle();
}

TEST_F(GoodsEditorPageTest, a_failed_picture_upload_keeps_the_picture_before_says_why_and_no_local_path_is_saved) {
    QTemporaryDir dir;
    // Writes a file into the temporary folder and gives back its path. The file is closed when the
    // function returns, so its content is complete before the uploader reads it.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString picture = write(u"fries.png"_s, test::pngBytes(Qt::red));
    // Named like a picture but filled with text, so the terminal sends it and the refusal has to
    // come from the store.
    const QString notPicture = write(u"notes.png"_s, "a shopping list, not a picture");
    QString picked;
    // The uploader asks this function for a file in place of opening a chooser. It reads `picked`
    // at each call, so a case only has to set the variable.
    ImageUploader uploader([&] { return picked; });
    goodsEditorSetUploader(&uploader);
    // Takes the uploader back in a destructor, because a failed ASSERT leaves the test early and
    // the uploader is a local object that must not remain registered.
    struct Restore {
        ~Restore() { goodsEditorSetUploader(nullptr); }
    } restore;
    const QString uploadPath = u"api/common/v1/attach/global-upload"_s;
    const QString uploadAt = u"/"_s + uploadPath;
    auto uploads = [&] { return backend.requestsTo(uploadAt).size(); };

    setBrand(false);
    auto* page = open({.editType = u"add"_s});
    auto* basic = section<StoreGoodsBasicEditor>(page);
    // A picture that uploads: the goods shows the address the store keeps it at.
    picked = picture;
    basic->pickPicture();
    ASSERT_TRUE(waitFor([&] { return editor->goodsInfo.thumb.contains(u"upload-"); }));
    // Kept as the state every failing case must leave behind. It is the store's address for the
    // picture and contains nothing of the local folder.
    const QString stored = editor->goodsInfo.thumb;
    EXPECT_EQ(basic->shownPicture(), stored);
    EXPECT_FALSE(stored.contains(dir.path()));

    // `sent` tells whether a request leaves the terminal at all: a cancelled pick and an
    // unreadable file stop before that. The special answers are good for one request, after which
    // the demo store answers again.
    const struct {
        const char* name;
        QString pick;
        std::optional<fixture::FixtureRule> answer;  // in place of the demo store's, once
        QString toast;                               // a part of the toast shown ("" none)
        bool sent;
    } cases[] = {
        {"a cancelled pick", QString(), std::nullopt, QString(), false},
        {"a file that is no picture, refused by the store", notPicture, std::nullopt, u"仅支持上传图片"_s, true},
        {"the store failing", picture, fixture::FixtureRule{.method = "POST", .path = uploadPath, .status = 500, .times = 1}, u"500"_s, true},
        {"the connection dropped", picture,
         fixture::FixtureRule{.method = "POST", .path = uploadPath, .action = fixture::FixtureAction::Drop, .times = 1}, u"[411]"_s, true},
        {"an answer without the stored address", picture,
         fixture::FixtureRule{.method = "POST", .path = uploadPath,
                              .body = Json::object({{"code", 0}, {"msg", "ok"},
                                                    {"data", Json::object({{"ext", "png"}, {"height", 8}, {"md5", ""}, {"name", "fries.png"},
                                                                           {"path", ""}, {"size", 70}, {"url", ""}, {"width", 8}})}}),
                              .times = 1},
         u"未知错误"_s, true},
        {"an answer the terminal cannot read", picture,
         fixture::FixtureRule{.method = "POST", .path = uploadPath,
                              .body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"url", "/x.png"}})}}), .times = 1},
         u"数据解析失败"_s, true},
        {"a file that cannot be read", dir.filePath(u"gone.png"_s), std::nullopt, u"无效的文件地址"_s, false},
    };
    for (const auto& c : cases) {
        // Toasts stay for a while, so the one of the case before is taken away first; otherwise it
        // could be mistaken for this one.
        navigator->overlay()->hideToast();
        const qsizetype before = uploads();
        if (c.answer) backend.addRule(*c.answer);
        picked = c.pick;
        basic->pickPicture();
        // The request is waited for before the message, so the toast looked at belongs to the
        // answer and not to something shown earlier.
        if (c.sent) {
            ASSERT_TRUE(waitFor([&] { return uploads() == before + 1; })) << c.name;
        }
        if (!c.toast.isEmpty()) {
            EXPECT_TRUE(waitFor([&] { return toastText().contains(c.toast); })) << c.name << ": " << toastText().toStdString();
        }
        // Gives late events a chance to do harm before the checks that nothing has happened, which
        // would otherwise pass simply by being early.
        for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
        if (c.toast.isEmpty()) {
            EXPECT_TRUE(toastText().isEmpty()) << c.name << ": " << toastText().toStdString();
        }
        EXPECT_EQ(uploads(), before + (c.sent ? 1 : 0)) << c.name;
        // Both are compared: the address in the record, which would be saved, and the picture on
        // the form, which the cashier sees.
        EXPECT_EQ(editor->goodsInfo.thumb, stored) << c.name;
        EXPECT_EQ(basic->shownPicture(), stored) << c.name;
    }

    // The save carries the address kept, never a path of this terminal.
    editor->goodsInfo.name = u"薯条"_s;
    editor->goodsInfo.categoryList = {101};
    (*editor->goodsInfo.spec)[0].price = Json(3.0);
    page->save();
    auto* alert = topDialog<KeloAlertCustom>();
    ASSERT_NE(alert, nullptr);
    test::tap(alert->footer()->confirmButton());
    ASSERT_TRUE(waitFor([&] { return !backend.requestsTo(u"/api/goods/v1/goods/create"_s).isEmpty(); }));
    // After six attempts that failed or were cancelled, the item still carries the address of the
    // one upload that worked.
    EXPECT_EQ(lastBody(u"api/goods/v1/goods/create"_s)[u"data"][u"thumb"], Json(stored));
}

TEST_F(GoodsEditorPageTest, a_spec_picture_finishing_after_its_row_went_changes_no_other_row) {
    QTemporaryDir dir;
    QFile f(dir.filePath(u"cup.png"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(test::pngBytes(Qt::blue));
    f.close();
    ImageUploader uploader([&] { return f.fileName(); });
    goodsEditorSetUploader(&uploader);
    struct Restore {
        ~Restore() { goodsEditorSetUploader(nullptr); }
    } restore;
    setBrand(true);
    auto* page = open({.editType = u"add"_s, .kindHasSpec = 1});
    auto* specs = section<StoreGoodsSpecEditor>(page);
    specs->applySelected(GoodsExtraList{.id = 21, .name = u"杯型"_s, .values = {GoodsExtraStruct{.id = 22, .name = u"中杯"_s},
                                                                               GoodsExtraStruct{.id = 23, .name = u"大杯"_s}}});
    settle();
    // Finds the upload box by the row's option id, so the right one is hit even after another row
    // has been removed.
    auto boxOf = [&](qint64 optionId) { return specs->cell(optionId, u"thumb"_s)->findChild<QWidget*>(u"specUploadImage"_s); };
    ASSERT_TRUE(boxOf(22) && boxOf(23));
    // Row 22's upload is on its way when the row is deleted.
    test::tap(boxOf(22));
    // The row is removed right after its upload was started, so the answer comes back for an
    // option that is no longer there.
    specs->handleDelete(22);
    settle();
    // Row 23's upload answers after it: by then row 22's answer has come and gone.
    test::tap(boxOf(23));
    ASSERT_TRUE(waitFor([&] {
        for (const auto& s : *editor->goodsInfo.spec)
            if (s.optionId == 23 && !s.thumb.value_or(QString()).isEmpty()) return true;
        return false;
    }));
    // Two requests show that the first upload really was sent, so its answer had to be dealt with.
    EXPECT_EQ(backend.requestsTo(u"/api/common/v1/attach/global-upload"_s).size(), 2);
    // The answer for option 22 may neither bring its row back nor land on the row that took its
    // place. One row with id 23 is all that is left.
    ASSERT_EQ(editor->goodsInfo.spec->size(), 1) << "the deleted row does not come back";
    EXPECT_EQ(editor->goodsInfo.spec->first().optionId, 23);
}

// The cashier types, scrolls, picks and presses on the form while the record
// is copied (the notifier changes) and answers arrive: every widget under the
// finger stays, with its focus, text, place and open menu.
TEST_F(GoodsEditorPageTest, the_form_keeps_typing_scroll_an_open_select_and_a_press_across_changes_and_answers) {
    setBrand(true);
    auto* page = open({.editType = u"add"_s});
    // Guarded pointers, here and for the fields below, turn null when the widget is deleted. That
    // is how the test notices a section that was rebuilt instead of refreshed.
    const QPointer<StoreGoodsBasicEditor> basic = section<StoreGoodsBasicEditor>(page);
    const QPointer<StoreGoodsSpecEditor> specs = section<StoreGoodsSpecEditor>(page);
    ASSERT_TRUE(basic && specs);
    // A notifier change and an answer that notifies (the unit names).
    const auto busy = [&] {
        editor->goodsInfoUpdater();
        bool done = false;
        editor->goodsUnitListGet().then(&receiver, [&done](bool) { done = true; });
        EXPECT_TRUE(waitFor([&] { return done; }));
    };

    const QPointer<KeloFormInput> name = basic->nameInput();
    // A burst follows each key. Besides the text, the focus is watched, and the key after which it
    // was lost is reported, since the text may look right although later keys went elsewhere.
    const test::Typed typed = test::typeWhileBusy(name->field(), u"Latte"_s, [&](int) { busy(); });
    ASSERT_TRUE(name) << "the name field was made anew";
    EXPECT_TRUE(typed.focusKept) << "the focus went after key " << typed.lostAt;
    EXPECT_EQ(name->text(), u"Latte"_s);
    EXPECT_EQ(editor->goodsInfo.name, u"Latte"_s);

    const qint64 option = editor->goodsInfo.spec->first().optionId;
    const QPointer<KeloFormInput> price = specs->cell(option, u"price"_s)->findChild<KeloFormInput*>();
    ASSERT_TRUE(price);
    const test::Typed priced = test::typeWhileBusy(price->field(), u"125"_s, [&](int) { busy(); });
    ASSERT_TRUE(price) << "the price field was made anew";
    EXPECT_TRUE(priced.focusKept) << "the focus went after key " << priced.lostAt;
    EXPECT_EQ(price->text(), u"125"_s);
    // The text "125" reaches the record as the number 125, although the section was refreshed from
    // the record after each key.
    EXPECT_EQ(editor->goodsInfo.spec->first().price, Json(125.0));

    // The language switched while the cashier is in the name field: the kept
    // widgets show the new texts.
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    ASSERT_TRUE(name && basic);
    // The focus to be kept is that of the price field, which was typed in last.
    EXPECT_EQ(QApplication::focusWidget(), priced.focused.data());
    EXPECT_EQ(name->text(), u"Latte"_s);
    EXPECT_EQ(name->field()->lineEdit()->placeholderText(), t().goods.storeGoods.basicEditor.placeholders.enterGoodsName);
    QStringList labels;
    for (QLabel* l : page->form()->findChildren<QLabel*>()) labels << l->text();
    EXPECT_TRUE(labels.join(u'|').contains(t().goods.storeGoods.basicEditor.labels.goodsName)) << labels.join(u'|').toStdString();
    LocaleSettings::instance().setLocale(AppLocale::zh);
    test::settleInput();

    QScrollBar* bar = page->scrollArea()->verticalScrollBar();
    // Without this much room to scroll, the comparison of the positions below would prove nothing.
    ASSERT_GT(bar->maximum(), 40);
    const auto scrolled = test::scrollThenReload(bar, bar->maximum() / 2, busy);
    EXPECT_EQ(scrolled.after, scrolled.before);
    EXPECT_GT(scrolled.before, 0);
    bar->setValue(0);

    const QPointer<KeloFormSelect> stockType = specs->cell(option, u"stock"_s)->findChild<KeloFormSelect*>();
    ASSERT_TRUE(stockType);
    // The open menu has to live through a burst. The function asked guards against a deleted
    // select, so a rebuild gives a failed check and not a crash.
    EXPECT_TRUE(test::selectStaysOpen(stockType, [&] { return stockType && stockType->isOpen(); }, busy));
    ASSERT_TRUE(stockType) << "the select was made anew";
    stockType->closeMenu();

    const QPointer<KeloButton> chip = qobject_cast<KeloButton*>(basic->channelChip(3));
    ASSERT_TRUE(chip);
    // The state before the press. Only the change is checked, so it does not matter whether the
    // item starts with channel 3 or without it.
    const bool mall = editor->goodsInfo.saleChannel.contains(3);
    const test::Pressed pressed = test::pressAcross(chip.data(), busy);
    EXPECT_TRUE(pressed.kept);
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_TRUE(waitFor([&] { return editor->goodsInfo.saleChannel.contains(3) != mall; }));
    // The chip and both sections are still the widgets from the beginning, after all the changes,
    // answers and language switches above.
    EXPECT_EQ(basic->channelChip(3), chip.data());
    EXPECT_EQ(section<StoreGoodsBasicEditor>(page), basic.data());
    EXPECT_EQ(section<StoreGoodsSpecEditor>(page), specs.data());
}

// The same in the attribute and add-on sections: an add-on count typed and an
// attribute's default picked while the record changes and answers arrive.
TEST_F(GoodsEditorPageTest, the_option_sections_keep_a_typed_count_and_an_open_default_across_changes_and_answers) {
    setBrand(false);
    auto* page = openWithOptions();
    const auto busy = [&] {
        editor->goodsInfoUpdater();
        bool done = false;
        editor->goodsUnitListGet().then(&receiver, [&done](bool) { done = true; });
        EXPECT_TRUE(waitFor([&] { return done; }));
    };
    auto* addOns = section<StoreGoodsIngredientEditor>(page);
    const QPointer<KeloFormInput> least = addOns->findChild<KeloFormInput*>(u"ingredientMin"_s);
    ASSERT_TRUE(least);
    // The field already holds a count, and "12" would otherwise be added to it. The widget is then
    // scrolled clear of the page's edge so that it can take the input.
    least->controller()->clear();
    page->scrollArea()->ensureWidgetVisible(least, 0, 80);
    const test::Typed typed = test::typeWhileBusy(least->field(), u"12"_s, [&](int) { busy(); });
    ASSERT_TRUE(least) << "the count field was made anew";
    EXPECT_TRUE(typed.focusKept) << "the focus went after key " << typed.lostAt;
    EXPECT_EQ(least->text(), u"12"_s);
    // The first group is 161, and the count typed must have reached its lower limit in the record
    // too.
    EXPECT_EQ(editor->goodsInfo.ingredientList->first().ingredientMin, 12);

    auto* attrs = section<StoreGoodsAttrEditor>(page);
    const QPointer<KeloFormSelect> preset = attrs->findChild<KeloFormSelect*>(u"attrDefault"_s);
    ASSERT_TRUE(preset);
    page->scrollArea()->ensureWidgetVisible(preset, 0, 80);
    EXPECT_TRUE(test::selectStaysOpen(preset, [&] { return preset && preset->isOpen(); }, busy));
    ASSERT_TRUE(preset) << "the select was made anew";
    // Position 2 is value 143, the second of the group, so the values start at position 1 of this
    // select. One more burst afterwards must not set the choice back to 142.
    preset->choose(2);
    test::settleInput();
    EXPECT_EQ(editor->goodsInfo.attributeList->first().defaultId, 143);
    busy();
    EXPECT_EQ(attrs->findChild<KeloFormSelect*>(u"attrDefault"_s), preset.data());
    EXPECT_EQ(preset->selected().value.toLongLong(), 143);
}

// A chip's star or cross, or another mode, changes the group itself: its card
// stays and shows the change, so a count being typed, a held button and the
// mode select the cashier picked in stay.
TEST_F(GoodsEditorPageTest, an_option_card_whose_group_changes_keeps_its_widgets_under_the_cashier) {
    setBrand(false);
    auto* page = openWithOptions();
    auto* addOns = section<StoreGoodsIngredientEditor>(page);
    const QPointer<QWidget> card = addOns->findChild<QWidget*>(u"ingredientGroup"_s);
    ASSERT_TRUE(card);
    const QPointer<KeloFormInput> least = card->findChild<KeloFormInput*>(u"ingredientMin"_s);
    ASSERT_TRUE(least);
    // The two chips stand for values 162 and 163 at the start. They are held by guarded pointers,
    // so later steps can tell whether a chip was moved or made anew.
    QList<QPointer<StoreGoodsMoveTag>> chips;
    for (auto* tag : card->findChildren<StoreGoodsMoveTag*>()) chips << tag;
    ASSERT_EQ(chips.size(), 2);
    least->controller()->clear();
    page->scrollArea()->ensureWidgetVisible(least, 0, 80);
    // Between the keys the group itself changes: a value starred, the values moved.
    const Typed typed = typeWhileBusy(least->field(), u"12"_s, [&](int key) {
        if (key == 0) addOns->setRecommend(161, 162, 1);
        else addOns->moveValue(161, 0, 1);
    });
    EXPECT_TRUE(card) << "the card was made anew";
    ASSERT_TRUE(least) << "the count field was made anew";
    EXPECT_TRUE(typed.focusKept) << "the focus went after key " << typed.lostAt;
    EXPECT_EQ(least->text(), u"12"_s);
    EXPECT_EQ(editor->goodsInfo.ingredientList->first().ingredientMin, 12);
    // A chip's cross held while another chip's star changes the group: one tap, that value gone.
    ASSERT_TRUE(chips[0] && chips[1]) << "a chip that stays was made anew";
    // The chip held is that of 163, while the change in the middle of the press takes the star
    // from 162. After the release only 162 may be left, without its star, which shows that neither
    // action undid the other.
    const Pressed crossed = pressAcross(static_cast<KeloTapArea*>(chips[1]->deleteButton()),
                                        [&] { addOns->setRecommend(161, 162, 0); });
    EXPECT_TRUE(crossed.kept) << "the chip was made anew under the finger";
    EXPECT_EQ(crossed.taps, 1);
    const GoodsExtraList& group = editor->goodsInfo.ingredientList->first();
    ASSERT_EQ(group.values.size(), 1) << "the cross removed its value";
    EXPECT_EQ(group.values.first().id, 162);
    EXPECT_EQ(group.values.first().recommend, 0);
    EXPECT_TRUE(chips[0]) << "the chip that stays is kept";

    // Another mode: the card and its mode select stay, the default shows in place of the counts.
    const QPointer<KeloFormSelect> mode = card->findChild<KeloFormSelect*>(u"ingredientMode"_s);
    ASSERT_TRUE(mode);
    // Switches the group from counts to a choice with a default; the record then says required 1.
    mode->choose(1);
    ASSERT_TRUE(waitFor([&] { return editor->goodsInfo.ingredientList->first().required == 1; }));
    settle();
    EXPECT_TRUE(card);
    EXPECT_TRUE(mode) << "the mode select was made anew";
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->findChild<KeloFormSelect*>(u"ingredientDefault"_s)->isVisibleTo(card));
    // The count field is hidden and not deleted, so it is still there when asked. Visibility is
    // asked relative to the card, as the card itself may be scrolled out of view.
    EXPECT_FALSE(least->isVisibleTo(card));

    // An attribute card's delete held while its group changes (a star) is one tap.
    auto* attrs = section<StoreGoodsAttrEditor>(page);
    const auto attrCards = attrs->findChildren<QWidget*>(u"attrGroup"_s);
    ASSERT_EQ(attrCards.size(), 2);
    auto* del = attrCards.last()->findChild<KeloTapArea*>(u"attrGroupDelete"_s);
    ASSERT_NE(del, nullptr);
    page->scrollArea()->ensureWidgetVisible(del, 0, 80);
    // The press is on the second card, group 151, and the star goes to a value of that same group.
    // The release then removes it and leaves 141 alone.
    const Pressed held = pressAcross(del, [&] { attrs->setRecommend(151, 153, 1); });
    EXPECT_TRUE(held.kept) << "the card was made anew under the finger";
    EXPECT_EQ(held.taps, 1);
    settle();
    ASSERT_EQ(editor->goodsInfo.attributeList->size(), 1);
    EXPECT_EQ(editor->goodsInfo.attributeList->first().id, 141);
}

// A set meal's fixed item quantity typed while the record changes and answers arrive.
TEST_F(GoodsEditorPageTest, a_fixed_item_quantity_typed_across_changes_and_answers_stays) {
    setBrand(false);
    auto* page = open({.editType = u"add"_s, .kindType = 1});
    auto* fixed = section<StoreGoodsFixedGoodsEditor>(page);
    ASSERT_NE(fixed, nullptr);
    // Only the fields the row shows are filled. The quantity is left to the section and is the
    // thing typed below.
    store_goods::GoodsSpecMapList row;
    row.goodsId = 5001;
    row.goodsName = u"薯条"_s;
    row.price = 6;
    fixed->applyPicked({row});
    settle();
    const QPointer<KeloFormInput> qty = fixed->findChild<KeloFormInput*>(u"fixedGoodsQuantity"_s);
    ASSERT_TRUE(qty);
    // Empties the quantity the new row starts with, so that the keys give 24 and are not added to
    // an existing number.
    qty->controller()->clear();
    page->scrollArea()->ensureWidgetVisible(qty, 0, 80);
    // After each key the record is reported as changed and the unit names are fetched. Each of the
    // two refreshes the sections, and the half-typed quantity must not be overwritten by it.
    const test::Typed typed = test::typeWhileBusy(qty->field(), u"24"_s, [&](int) {
        editor->goodsInfoUpdater();
        bool done = false;
        editor->goodsUnitListGet().then(&receiver, [&done](bool) { done = true; });
        EXPECT_TRUE(waitFor([&] { return done; }));
    });
    ASSERT_TRUE(qty) << "the quantity field was made anew";
    EXPECT_TRUE(typed.focusKept) << "the focus went after key " << typed.lostAt;
    EXPECT_EQ(qty->text(), u"24"_s);
    EXPECT_EQ(editor->goodsInfo.fixedGoods->first()->num, 24);
}

// The add-on creator's name typed while the stock type flips between the
// keys and the language switches: the form stays, the stock row follows.
TEST_F(GoodsEditorPageTest, the_addon_creator_keeps_its_fields_across_a_stock_type_change_and_a_language_switch) {
    setBrand(false);
    auto* page = open({.editType = u"add"_s});
    KeloNavigator::showDialog(page, new GoodsIngredientCreator({.categoryName = u"门店小料"_s, .categoryId = 8}));
    GoodsIngredientCreator* creator = nullptr;
    ASSERT_TRUE(waitFor([&] { creator = topDialog<GoodsIngredientCreator>(); return creator && !creator->isLoading(); }));
    test::settleInput();
    const QPointer<KeloFormInput> name = creator->findChild<KeloFormInput*>(u"ingredientCreatorName"_s);
    const QPointer<KeloFormSelect> kind = creator->findChild<KeloFormSelect*>(u"ingredientCreatorStockType"_s);
    ASSERT_TRUE(name && kind);
    // Notes after each key whether the stock field can be seen. The four letters switch the type
    // on, off, on, off, which gives true, false, true, false.
    std::vector<bool> stockShown;
    const test::Typed typed = test::typeWhileBusy(name->field(), u"Boba"_s, [&](int i) {
        // An ASSERT in this callback ends only the callback, so the field is checked once more
        // after the typing.
        ASSERT_TRUE(kind) << "the stock type select was made anew";
        kind->choose(i % 2 == 0 ? 1 : 0);
        test::settleInput();
        auto* stock = creator->findChild<KeloFormInput*>(u"ingredientCreatorStock"_s);
        stockShown.push_back(stock && stock->isVisible());
    });
    ASSERT_TRUE(name) << "the name field was made anew";
    EXPECT_TRUE(typed.focusKept) << "the focus went after key " << typed.lostAt;
    EXPECT_EQ(name->text(), u"Boba"_s);
    EXPECT_EQ(stockShown, (std::vector<bool>{true, false, true, false}));
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    ASSERT_TRUE(name && kind);
    EXPECT_EQ(name->text(), u"Boba"_s);
    EXPECT_EQ(name->field()->lineEdit()->placeholderText(), t().goods.storeGoods.ingredientCreator.placeholders.enterName);
    // The last key set the stock type back to 0, so the select must now show the English word for
    // unlimited stock. A kept select with an old label would fail here.
    EXPECT_EQ(kind->selected().label, t().goods.storeGoods.ingredientCreator.stockTypes.unlimited);
    EXPECT_EQ(creator->findChild<KeloDialogHeader*>()->titleLabel()->text(), t().goods.storeGoods.ingredientCreator.titles.create);
    LocaleSettings::instance().setLocale(AppLocale::zh);
    KeloNavigator::pop(creator);
}

// The set meal's fixed items keep their rows across a pick, a removal and a
// move: a quantity typed in a kept row stays, with its field and focus; a
// press held on a kept row's Delete while another pick arrives is one tap;
// a language switch keeps the rows and leaves no Chinese. The product
// groups' cards do the same.
TEST_F(GoodsEditorPageTest, the_set_meal_sections_keep_their_rows_across_picks_removals_moves_and_a_language_switch) {
    setBrand(false);
    auto* page = open({.editType = u"add"_s, .kindType = 1});
    auto* fixed = section<StoreGoodsFixedGoodsEditor>(page);
    auto* optional = section<StoreGoodsOptionalGoodsEditor>(page);
    ASSERT_TRUE(fixed && optional);
    // The names are in English on purpose: the check for left-over Chinese at the end should find
    // only texts of the program and not those of the goods.
    auto pick = [](const QList<qint64>& ids) {
        QList<store_goods::GoodsSpecMapList> out;
        for (qint64 id : ids) out << store_goods::GoodsSpecMapList{.goodsId = id, .goodsName = u"Fries %1"_s.arg(id), .price = 5};
        return out;
    };
    auto ids = [&] {
        QList<qint64> out;
        for (const auto& f : fixed->fixedGoodsList()) out << f.goodsId;
        return out;
    };
    // Matches the record with the screen: the n-th visible row from the top belongs to the n-th
    // item of the list. Gives null for goods that are not in the list or have no row yet.
    auto rowOf = [&](qint64 goodsId) -> QWidget* {
        settle();
        QList<QWidget*> rows;
        for (QWidget* w : fixed->findChildren<QWidget*>(u"fixedGoodsRow"_s))
            if (w->isVisible()) rows << w;
        std::sort(rows.begin(), rows.end(), [](QWidget* a, QWidget* b) { return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y(); });
        const qsizetype at = ids().indexOf(goodsId);
        return at >= 0 && at < rows.size() ? rows[at] : nullptr;
    };
    fixed->applyPicked(pick({601, 602, 603}));
    settle();
    const QPointer<QWidget> kept = rowOf(602);
    ASSERT_TRUE(kept);
    const QPointer<KeloFormInput> qty = kept->findChild<KeloFormInput*>(u"fixedGoodsQuantity"_s);
    ASSERT_TRUE(qty);
    qty->controller()->clear();
    page->scrollArea()->ensureWidgetVisible(qty, 0, 80);
    // Each of the three keys is followed by another change. The pick gives 601, 602, 603, 604, the
    // removal 602, 603, 604, and the move 603, 602, 604. The field belongs to 602, which survives
    // all three while its position goes from second to first and back to second.
    const test::Typed typed = test::typeWhileBusy(qty->field(), u"245"_s, [&](int i) {
        if (i == 0) fixed->applyPicked(pick({601, 602, 603, 604}));  // a pick
        if (i == 1) fixed->removeAt(0);                              // a removal
        if (i == 2) fixed->move(0, 1);                               // a move
    });
    ASSERT_TRUE(qty) << "the quantity field was made anew";
    EXPECT_TRUE(typed.focusKept) << "the focus went after key " << typed.lostAt;
    EXPECT_EQ(qty->text(), u"245"_s);
    ASSERT_EQ(ids(), (QList<qint64>{603, 602, 604}));
    // Item 602 is now at index 1 and must hold the whole number typed, not the part of it that was
    // there before the last move.
    EXPECT_EQ(fixed->fixedGoodsList()[1].num, 245);
    EXPECT_EQ(rowOf(602), kept.data()) << "the moved row is the same row";

    // A press on 603's Delete held while the picker answers with one more.
    const QPointer<QWidget> other = rowOf(603);
    ASSERT_TRUE(other);
    auto* del = other->findChild<KeloButton*>(u"fixedGoodsDelete"_s);
    ASSERT_NE(del, nullptr);
    // While Delete of 603 is held, the pick adds 605. The release must remove 603 and nothing
    // else, and 605 must stay, which leaves 602, 604, 605.
    const test::Pressed pressed = test::pressAcross(del, [&] { fixed->applyPicked(pick({603, 602, 604, 605})); });
    EXPECT_TRUE(pressed.kept);
    EXPECT_EQ(pressed.taps, 1);
    ASSERT_TRUE(waitFor([&] { return ids() == QList<qint64>{602, 604, 605}; }));
    EXPECT_EQ(rowOf(602), kept.data());

    // Product groups: a press on a card's delete held while another group is added.
    auto group = [](qint64 id) {
        // The group brings its goods along in English, so its card can be drawn without a detail
        // from the store.
        return GoodsCombinationListItem{
            .id = id, .name = u"Sides %1"_s.arg(id), .rule = 0,
            .goodsInfo = QList<GoodsCombinationGoodsInfo>{GoodsCombinationGoodsInfo{.goodsId = id * 10, .goodsName = u"Cola"_s}}};
    };
    optional->addGroups({group(81), group(82)});
    settle();
    auto cards = [&] {
        QList<QWidget*> out;
        for (QWidget* w : optional->findChildren<QWidget*>(u"optionalGroupCard"_s))
            if (w->isVisible()) out << w;
        std::sort(out.begin(), out.end(), [](QWidget* a, QWidget* b) { return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y(); });
        return out;
    };
    ASSERT_EQ(cards().size(), 2);
    const QPointer<QWidget> first = cards()[0];
    auto* drop = cards()[1]->findChild<KeloGlyphButton*>(u"optionalGroupDelete"_s);
    ASSERT_NE(drop, nullptr);
    page->scrollArea()->ensureWidgetVisible(drop, 0, 80);
    // The press is on the card of 82 while 83 is added. Afterwards 81 and 83 are left, and the
    // first card is still the same widget.
    const test::Pressed held = test::pressAcross(drop, [&] { optional->addGroups({group(83)}); });
    EXPECT_TRUE(held.kept);
    EXPECT_EQ(held.taps, 1);
    ASSERT_TRUE(waitFor([&] { return optional->optionalIds() == QList<qint64>{81, 83}; }));
    settle();
    EXPECT_EQ(cards().value(0), first.data());

    // The language switched: the same rows and cards, and no Chinese.
    const QPointer<QWidget> card = cards().value(1);
    LocaleSettings::instance().setLocale(AppLocale::en);
    settle();
    EXPECT_TRUE(kept && qty && first && card);
    EXPECT_EQ(rowOf(602), kept.data());
    // Compares the widgets themselves and their order, so a card made anew with the same content
    // would fail too.
    EXPECT_EQ(cards(), (QList<QWidget*>{first.data(), card.data()}));
    // A kept row has to set its texts itself at a language switch, as it is not built again. Any
    // label it forgets shows up in this list by its wording.
    EXPECT_EQ(chineseShownIn(fixed), QStringList());
    EXPECT_EQ(chineseShownIn(optional), QStringList());
    page->scrollArea()->ensureWidgetVisible(kept, 0, 80);
    shot(u"goods_editor_set_meal_switched_en"_s);
    LocaleSettings::instance().setLocale(AppLocale::zh);
    settle();
}

// A language switch keeps the attribute and add-on cards (their selects and
// count fields), sets their texts, and a press held across it is one tap.
TEST_F(GoodsEditorPageTest, a_language_switch_keeps_the_option_cards_and_sets_their_texts) {
    setBrand(false);
    auto* page = open({.editType = u"add"_s});
    auto values = [](std::initializer_list<std::pair<qint64, const char16_t*>> list) {
        QList<GoodsExtraStruct> out;
        for (const auto& [id, name] : list) out << GoodsExtraStruct{.id = id, .name = QString::fromUtf16(name), .price = 1.0};
        return out;
    };
    auto* attrs = section<StoreGoodsAttrEditor>(page);
    auto* addOns = section<StoreGoodsIngredientEditor>(page);
    // The names are in English so that only texts of the program could be Chinese afterwards. The
    // groups differ on purpose: one attribute group has no default, and one add-on group is
    // required with a default in place of counts.
    attrs->applySelected({GoodsExtraList{.defaultId = 142, .id = 141, .name = u"Ice"_s, .values = values({{142, u"Normal"}, {143, u"None"}})},
                          GoodsExtraList{.id = 151, .name = u"Sugar"_s, .values = values({{152, u"Full"}, {153, u"Half"}})}});
    addOns->applySelected({GoodsExtraList{.id = 161, .name = u"Toppings"_s, .required = 0, .values = values({{162, u"Boba"}})},
                           GoodsExtraList{.defaultId = 172, .id = 171, .name = u"Cream"_s, .required = 1, .values = values({{172, u"Cheese"}})}});
    settle();
    // Collects the cards together with all their selects and inputs, each as a guarded pointer, so
    // the number deleted later can be counted.
    QList<QPointer<QWidget>> kept;
    for (QWidget* w : page->form()->findChildren<QWidget*>())
        if (w->objectName() == u"attrGroup" || w->objectName() == u"ingredientGroup" || qobject_cast<KeloFormSelect*>(w) ||
            qobject_cast<KeloFormInput*>(w))
            if (attrs->isAncestorOf(w) || addOns->isAncestorOf(w)) kept << w;
    ASSERT_GE(kept.size(), 8);
    auto* drop = attrs->findChildren<KeloGlyphButton*>(u"attrGroupDelete"_s).value(1);
    ASSERT_NE(drop, nullptr);
    page->scrollArea()->ensureWidgetVisible(drop, 0, 80);
    // The language changes while the finger is down on the delete of the second attribute card.
    // The button must survive the switch, and the release must remove the group.
    const test::Pressed pressed = test::pressAcross(drop, [&] { LocaleSettings::instance().setLocale(AppLocale::en); });
    settle();
    EXPECT_TRUE(pressed.kept);
    EXPECT_EQ(pressed.taps, 1);
    ASSERT_TRUE(waitFor([&] { return editor->goodsInfo.attributeList->size() == 1; }));
    settle();
    int gone = 0;
    for (const QPointer<QWidget>& w : kept) gone += w ? 0 : 1;
    // The card of the group removed goes (its select with it); the others stay.
    EXPECT_EQ(gone, 2);
    EXPECT_EQ(chineseShownIn(attrs), QStringList());
    EXPECT_EQ(chineseShownIn(addOns), QStringList());
    const auto* none = attrs->findChild<KeloFormSelect*>(u"attrDefault"_s);
    ASSERT_NE(none, nullptr);
    // The card left is that of 141, and its default is still 142 although the texts of the select
    // were set anew.
    EXPECT_EQ(none->selected().value.toLongLong(), 142);
    // The page's title and footer follow too.
    EXPECT_EQ(page->title(), t().goods.storeGoods.editor.titles.addGoods(t().goods.storeGoods.editor.storeTypes.store));
    EXPECT_EQ(page->saveButton()->text(), t().goods.storeGoods.editor.actions.create);
    EXPECT_EQ(page->cancelButton()->text(), t().common.cancel);
    // The attributes and add-ons are at the lower end of the page, so it is scrolled there for the
    // picture.
    page->scrollArea()->verticalScrollBar()->setValue(page->scrollArea()->verticalScrollBar()->maximum());
    shot(u"goods_editor_options_switched_en"_s);
    LocaleSettings::instance().setLocale(AppLocale::zh);
    settle();
}

TEST_F(GoodsEditorPageTest, a_drag_in_progress_screens) {
    setBrand(false);
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        const QString suffix = locale == AppLocale::zh ? u"_zh"_s : u"_en"_s;
        auto* page = openWithOptions();
        auto* attrs = section<StoreGoodsAttrEditor>(page);
        QList<QWidget*> rows = attrs->findChildren<QWidget*>(u"attrGroup"_s);
        ASSERT_EQ(rows.size(), 2);
        // The section high on the screen, so the finger rests away from the edges (which scroll).
        page->scrollArea()->verticalScrollBar()->setValue(attrs->mapTo(page->scrollArea()->widget(), QPoint()).y() - 100);
        settle();
        // A group row lifted and held over the middle of the other one.
        touchDrag(page, rows[0], rows[1], QPoint(rows[1]->width() / 2, rows[1]->height() - 8), false);
        shot(u"goods_editor_dragging_group"_s + suffix);
        QWidget* top = navigator->window();
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, rows[1]->mapTo(top, QPoint(rows[1]->width() / 2, rows[1]->height() - 8)));
        // Group 151 has moved to the top because 141 was dropped on the lower part of its row.
        ASSERT_TRUE(waitFor([&] { return editor->goodsInfo.attributeList->first().id == 151; }));
        test::flushDeletes();
        // A chip of the group now first on screen lifted and held after its neighbour.
        rows = attrs->findChildren<QWidget*>(u"attrGroup"_s);
        // Sorted by the place in the layout, since the order of the children does not change when
        // a row is moved.
        std::sort(rows.begin(), rows.end(), [](QWidget* a, QWidget* b) {
            QLayout* column = a->parentWidget()->layout();
            return column->indexOf(a) < column->indexOf(b);
        });
        settle();
        QList<StoreGoodsMoveTag*> chips = rows.first()->findChildren<StoreGoodsMoveTag*>();
        ASSERT_EQ(chips.size(), 2);
        touchDrag(page, chips[0], chips[1], QPoint(chips[1]->width() - 4, chips[1]->height() / 2), false);
        shot(u"goods_editor_dragging_chip"_s + suffix);
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, chips[1]->mapTo(top, QPoint(chips[1]->width() - 4, 4)));
        // Only the end of the drag is waited for. The order of the chips is not checked here, as
        // this test is about the pictures.
        ASSERT_TRUE(waitFor([&] { return lifted() == nullptr; }));
        KeloNavigator::pop(page);
        ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
        test::flushDeletes();
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(GoodsEditorPageTest, screens) {
    // The four kinds of new page: a store's single item and a brand's item with several specs, by
    // weight and as a set meal. In two languages with two pictures each, that makes sixteen.
    const struct {
        const char* name;
        bool brand;
        StoreGoodsEditorParams params;
    } pages[] = {{"goods_editor_store_single", false, {.editType = u"add"_s}},
                 {"goods_editor_brand_multi", true, {.editType = u"add"_s, .kindHasSpec = 1}},
                 {"goods_editor_brand_weighed", true, {.editType = u"add"_s, .kindType = 2}},
                 {"goods_editor_brand_set_meal", true, {.editType = u"add"_s, .kindType = 1}}};
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        const QString suffix = locale == AppLocale::zh ? u"_zh"_s : u"_en"_s;
        for (const auto& p : pages) {
            setBrand(p.brand);
            auto* page = open(p.params);
            // The item with several specs starts without rows, so two are put in to have something
            // to show in its table.
            if (p.params.kindHasSpec == 1)
                section<StoreGoodsSpecEditor>(page)->applySelected(
                    GoodsExtraList{.id = 21, .name = u"杯型"_s, .values = {GoodsExtraStruct{.id = 22, .name = u"中杯"_s},
                                                                          GoodsExtraStruct{.id = 23, .name = u"大杯"_s}}});
            shot(QString::fromLatin1(p.name) + suffix);
            page->scrollArea()->verticalScrollBar()->setValue(page->scrollArea()->verticalScrollBar()->maximum());
            shot(QString::fromLatin1(p.name) + u"_end"_s + suffix);
            KeloNavigator::pop(page);
            ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
        }
        setBrand(false);
        auto* page = open({.editType = u"add"_s});
        section<StoreGoodsBasicEditor>(page)->openCategories();
        ASSERT_TRUE(waitFor([&] { auto* d = topDialog<GoodsCateSelector>(); return d && d->isLoaded(); }));
        // Opens one parent, so that the picture shows its children as well.
        topDialog<GoodsCateSelector>()->toggleExpand(101);
        shot(u"goods_editor_category_selector"_s + suffix);
        KeloNavigator::pop(topDialog<GoodsCateSelector>());
        // The spec picker belongs to items with several specs, so the item is switched over first.
        // This empties its rows, which matters for the save at the end.
        section<StoreGoodsBasicEditor>(page)->switchSpecType(1);
        test::spin(20ms);
        section<StoreGoodsSpecEditor>(page)->openSelector();
        ASSERT_TRUE(waitFor([&] { auto* d = topDialog<GoodsSpecSelector>(); return d && d->isLoaded(); }));
        topDialog<GoodsSpecSelector>()->selectSpecGroup(121);
        shot(u"goods_editor_spec_selector"_s + suffix);
        KeloNavigator::pop(topDialog<GoodsSpecSelector>());
        section<StoreGoodsAttrEditor>(page)->openSelector();
        ASSERT_TRUE(waitFor([&] { auto* d = topDialog<GoodsAttrSelector>(); return d && d->isLoaded(); }));
        topDialog<GoodsAttrSelector>()->handleAttrChoose(142, true);
        shot(u"goods_editor_attr_selector"_s + suffix);
        // This picker is confirmed and not cancelled like the two before it, and so is the add-on
        // picker. Their choices fill the sections for the picture of the filled options.
        topDialog<GoodsAttrSelector>()->confirm();
        section<StoreGoodsIngredientEditor>(page)->openSelector();
        ASSERT_TRUE(waitFor([&] { auto* d = topDialog<GoodsIngredientSelector>(); return d && d->isLoaded(); }));
        {
            auto* addOns = topDialog<GoodsIngredientSelector>();
            const auto& cat = addOns->catalogue().first();
            if (cat.goodsIngredientList && !cat.goodsIngredientList->isEmpty())
                addOns->handleIngredientChoose(cat.goodsIngredientList->first().id.value_or(0), true);
            shot(u"goods_editor_ingredient_selector"_s + suffix);
            addOns->confirm();
        }
        test::flushDeletes();
        page->scrollArea()->verticalScrollBar()->setValue(page->scrollArea()->verticalScrollBar()->maximum());
        shot(u"goods_editor_options_filled"_s + suffix);
        KeloNavigator::showDialog(page, new GoodsIngredientCreator({.categoryName = u"门店小料"_s, .categoryId = 8}));
        ASSERT_TRUE(waitFor([&] { auto* d = topDialog<GoodsIngredientCreator>(); return d && !d->isLoading(); }));
        shot(u"goods_editor_ingredient_creator"_s + suffix);
        KeloNavigator::pop(topDialog<GoodsIngredientCreator>());
        // The sync dialogs are shown on their own with callbacks that do nothing, since only their
        // look is wanted.
        KeloNavigator::showDialog(page, new IngredientSyncDialog([](bool) {}));
        shot(u"goods_editor_ingredient_sync"_s + suffix);
        KeloNavigator::pop(topDialog<IngredientSyncDialog>());
        KeloNavigator::showDialog(page, new GoodsSyncDialog([](const StoreGoodsSyncReq&) {}));
        shot(u"goods_editor_goods_sync"_s + suffix);
        KeloNavigator::pop(topDialog<GoodsSyncDialog>());
        // Makes the record fit to be saved: the item goes back to a single spec with one fresh,
        // priced row. With the rows emptied above, the save would show a toast and no alert.
        editor->goodsInfo.name = u"薯条"_s;
        editor->goodsInfo.categoryList = {101};
        editor->goodsInfo.hasSpec = 0;
        editor->goodsInfo.spec = QList<GoodsDetailSpecData>{StoreGoodsEditorNotifier::emptySpecRow()};
        (*editor->goodsInfo.spec)[0].price = Json(3.0);
        page->save();
        ASSERT_NE(topDialog<KeloAlertCustom>(), nullptr);
        shot(u"goods_editor_create_alert"_s + suffix);
        // The alert is closed without an answer, so nothing is created, and the page is then left
        // like any other.
        KeloNavigator::pop(topDialog<KeloAlertCustom>());
        KeloNavigator::pop(page);
        ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

}  // namespace
}  // namespace kelo::test
