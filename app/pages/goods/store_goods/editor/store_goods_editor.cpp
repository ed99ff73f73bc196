/*
 * Runs the page on which a goods item is created or edited, with one shared notifier holding the
 * record. At its first show the page resets that notifier, writes the chosen kind into it for a
 * new item, and only then makes the form, because the form reads the record while it is being
 * constructed. The form loads the item or its category, then shows one section for each part the
 * kind has, and shows them the record again whenever the notifier reports a change. Saving passes
 * the checks, then a confirmation that depends on scope and mode, and ends in the notifier's
 * submit. The form's destructor resets the record, so a page has to be deleted before the next one
 * is filled.
 */
#include "pages/goods/store_goods/editor/store_goods_editor.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/goods/store_goods/editor/kit/goods_editor_kit.h"
#include "pages/goods/store_goods/editor/state/store_goods_editor_notifier.h"
#include "pages/goods/store_goods/editor/widgets/goods_ingredient_creator.h"
#include "pages/goods/store_goods/editor/widgets/store_goods_basic_editor.h"
#include "pages/goods/store_goods/editor/widgets/store_goods_combo_editors.h"
#include "pages/goods/store_goods/editor/widgets/store_goods_option_editors.h"
#include "pages/goods/store_goods/editor/widgets/store_goods_spec_editor.h"
#include "pages/goods/store_goods/widgets/dialog_goods_combination_selector.h"
#include "pages/goods/store_goods/widgets/store_goods_editor_route.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelo {

using namespace store_goods;

namespace {

// Used both when the footer is built and when the on-screen keyboard goes away, so the footer
// comes back at the height it started with.
constexpr int kEditorFooterHeight = 64;

// The banner of the brand's catalogue: which sync mode is on and what a save does.
class EditorSyncBanner : public QWidget {
public:
    // Both labels are made without text. The banner says nothing until showMode() is called, which
    // makeSection() does right after construction.
    explicit EditorSyncBanner(QWidget* parent) : QWidget(parent) {
        setObjectName(u"goodsEditorSyncBanner"_s);
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(0xFE, 0xF3, 0xE6));
        setPalette(pal);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 10, 16, 10);
        column->setSpacing(4);
        notice_ = keloLabel(QString(), 14, 500, KeloColor::danger, this);
        notice_->setWordWrap(true);
        column->addWidget(notice_);
        desc_ = keloLabel(QString(), 13, 400, KeloColor::secondaryText, this);
        desc_->setWordWrap(true);
        column->addWidget(desc_);
    }
    // Picks one of four descriptions from the two flags, and the mode's name and colour from
    // autoSync alone. The form calls it again at each refresh, so a changed sync setting or
    // language shows on the same banner.
    void showMode(bool autoSync, bool adding) {
        const auto& tr = t().goods.storeGoods.editor;
        notice_->setText(tr.syncModeNotice(autoSync ? tr.syncModes.auto_ : tr.syncModes.manual));
        QPalette pal = notice_->palette();
        pal.setColor(QPalette::WindowText, autoSync ? QColor(0x00, 0xA8, 0x70) : KeloColor::danger);
        notice_->setPalette(pal);
        desc_->setText(autoSync ? (adding ? tr.descriptions.brandAutoCreate : tr.descriptions.brandAutoEdit)
                                : (adding ? tr.descriptions.brandManualCreate : tr.descriptions.brandManualEdit));
    }

private:
    QLabel* notice_;
    QLabel* desc_;
};

// Only a stored value of 1 means automatic sync. A missing scope, a setting that is not there and
// every other value count as manual, so the page promises no automatic sync it has not been told
// of.
bool editorAutoSync(ProviderScope* scope) {
    return scope && scope->read(globalNotifierRiver)->goodsSetting.brandSync.value_or(0) == 1;
}

// 180 for the two-line texts, 152 for the others; a longer text (the
// English ones wrap) gets 20 for each line more, so nothing is cut.
int editorAlertHeight(const QString& content, bool twoLines) {
    const int expected = twoLines ? 2 : 1;
    // Measured with the font the alert draws its content in. For a two-line text with paragraphs
    // 400 and 100 wide, 400 / 372 rounds up to 2 and the other counts 1: three lines, one more
    // than expected, so 180 + 20 = 200. An empty paragraph still counts as one line.
    const QFontMetrics fm(KeloAlertCustom::contentFont());
    int lines = 0;
    for (const QString& paragraph : content.split(u'\n'))
        lines += std::max(1, int(std::ceil(fm.horizontalAdvance(paragraph) / 372.0)));
    return (twoLines ? 180 : 152) + 20 * std::max(0, lines - expected);
}

// The word put into the page title and the create alert's title. It is read from the current texts
// at each call, so a title built after a language switch comes out in the new language.
QString editorStoreType(bool brand) {
    const auto& tr = t().goods.storeGoods.editor.storeTypes;
    return brand ? tr.brand : tr.store;
}

}  // namespace

// Any mode but "edit" becomes "add", and an id that comes with "add" is dropped, so goodsId is set
// only for an edit. A missing preset reads as an empty map and gives type 0 and hasSpec 0. {mode:
// "add", categoryId: 12, preset: {type: 0}} gives cateId 12, no goodsId and both kind values 0.
StoreGoodsEditorParams StoreGoodsEditorParams::fromRoute(const QVariant& arguments) {
    const QVariantMap map = arguments.toMap();
    StoreGoodsEditorParams p;
    p.editType = map.value(u"mode"_s).toString() == u"edit" ? u"edit"_s : u"add"_s;
    if (p.editType == u"edit" && map.contains(u"id"_s)) p.goodsId = map.value(u"id"_s).toLongLong();
    if (map.contains(u"categoryId"_s)) p.cateId = map.value(u"categoryId"_s).toLongLong();
    const QVariantMap kind = map.value(u"preset"_s).toMap();
    p.kindType = kind.value(u"type"_s).toLongLong();
    p.kindHasSpec = kind.value(u"hasSpec"_s).toLongLong();
    return p;
}

// ---- GoodsSyncDialog

GoodsSyncDialog::GoodsSyncDialog(std::function<void(const StoreGoodsSyncReq&)> onConfirm, QWidget* parent)
    : KeloDialogLayout(412, 236, nullptr, parent), onConfirm_(std::move(onConfirm)) {
    setObjectName(u"GoodsSyncDialog"_s);
    // req_ already has its in-class defaults here, isRetainStock true among them, so the box
    // starts unticked and confirming at once keeps the store's stock.
    const auto& tr = t().goods.storeGoods.syncDialogs.goods;
    // Ticked overwrites the store's stock: the box shows the opposite of isRetainStock.
    box_ = goodsSyncDialogBody(this, tr.title, tr.desc, tr.syncStock, !req_.isRetainStock,
                               [this](bool on) { req_.isRetainStock = !on; }, [this] { confirm(); });
}

// The callback gets the request before the dialog is popped, and works on local copies of both. An
// empty callback is skipped and the dialog still closes.
void GoodsSyncDialog::confirm() {
    const auto done = onConfirm_;
    const StoreGoodsSyncReq req = req_;
    if (done) done(req);
    KeloNavigator::pop(this);
}

// ---- StoreGoodsEditorForm

StoreGoodsEditorForm::StoreGoodsEditorForm(const StoreGoodsEditorParams& params, StoreGoodsEditorNotifier* editor,
                                           QWidget* parent)
    : QWidget(parent), params_(params), editor_(editor) {
    setObjectName(u"StoreGoodsEditorForm"_s);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(20, 16, 20, 20);
    column_->setSpacing(20);
    // Made once: the loading while the record comes, then the sections, each
    // kept and shown the record again at every change.
    loadingView_ = new QWidget(this);
    loadingView_->setMinimumHeight(520);
    auto* loadingColumn = new QVBoxLayout(loadingView_);
    loadingColumn->setContentsMargins(0, 0, 0, 0);
    loadingColumn->addWidget(new KeloPageLoading({.text = t().common.pleaseWait, .size = QSize(300, 300)}, loadingView_), 1,
                             Qt::AlignCenter);
    column_->addWidget(loadingView_);
    content_ = new QWidget(this);
    auto* sections = new QVBoxLayout(content_);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(20);
    sections->addStretch(1);
    sections_ = new KeloKeyedChildren(sections, this);
    column_->addWidget(content_);
    // Must stay after the loading view, the content and the keyed sections are made: start() calls
    // refresh() at once, and that uses all three.
    start();
    onLocaleChanged(this, [this](const Translations&) { refresh(); });
}

StoreGoodsEditorForm::~StoreGoodsEditorForm() {
    // However the page was left, the next use starts from the template.
    if (editor_) editor_->init();
}

// Three ways to begin: an id loads that record, a category of 0 or more loads the category list to
// name it, and anything else is ready at once. A negative category counts as none. loading_ stays
// true until the chosen way has finished, and refresh() shows only the loading view until then.
void StoreGoodsEditorForm::start() {
    refresh();
    if (!editor_) return;
    ProviderScope* scope = ProviderScope::of(this);
    // build() makes the form without a parent and puts it into the scroll area afterwards, so the
    // lookup from the form may find no scope yet. The root scope stands in, and without one the
    // store id is 0.
    if (!scope) scope = ProviderScope::root();
    const qint64 storeId = scope ? scope->read(globalNotifierRiver)->storeId : 0;
    editor_->storeId = storeId;
    editor_->goodsInfo.categoryId = params_.cateId.value_or(-1);
    // The answers can come after the cashier has left the page. The guarded pointer turns null
    // with the form, and done() then does nothing.
    QPointer<StoreGoodsEditorForm> self(this);
    auto done = [self] {
        if (!self) return;
        self->loading_ = false;
        self->refresh();
    };
    // The sync request gets its ids here, before the record is known. The load's result is not
    // looked at: a failed load also ends the loading, which is why save() checks for the record's
    // id later.
    if (params_.goodsId) {
        editor_->goodsSyncReq.goodsId = *params_.goodsId;
        editor_->goodsSyncReq.storeId = storeId;
        editor_->storeGoodsDetailGet(*params_.goodsId).then(this, [done](const auto&) { done(); });
    } else if (params_.cateId && *params_.cateId >= 0) {
        const qint64 cateId = *params_.cateId;
        // Put off to the next turn of the event loop, so the category request starts after the
        // constructor has returned and the page has gone on building.
        QTimer::singleShot(0, this, [self, cateId, done] {
            if (!self || !self->editor_) return;
            self->editor_->handleCateLsGet().then(self, [self, cateId, done](bool) {
                if (!self || !self->editor_) return;
                // The names are looked up in the list that has just been loaded, so this cannot
                // run before the answer. Category 102 gives categoryList {102} and the name of
                // that one category.
                self->editor_->cateNames = storeGoodsCategoryNames(self->editor_->cateLs, {cateId});
                self->editor_->goodsInfo.categoryList = {cateId};
                done();
            });
        });
    } else {
        loading_ = false;
        refresh();
    }
    // Changes that arrive while the record is loading are passed over here, since done() refreshes
    // once at the end. The form is the context object, so the connection ends with it although the
    // notifier lives on.
    connect(editor_, &Notifier::changed, this, [this] {
        if (!loading_) refresh();
    });
}

// Gives null for a section the current kind does not have. The search covers the content and not
// the loading view.
QWidget* StoreGoodsEditorForm::section(const char* objectName) const {
    return content_->findChild<QWidget*>(QString::fromLatin1(objectName));
}

// Turns a key from refresh() into its widget. A key not named here falls through to the add-on
// editor, so a new kind of section needs a branch here, a key in refresh() and a cast in its loop.
QWidget* StoreGoodsEditorForm::makeSection(const QString& key) {
    if (key == u"banner") {
        auto* banner = new EditorSyncBanner(content_);
        banner->showMode(editorAutoSync(ProviderScope::of(this)), !params_.goodsId);
        return banner;
    }
    if (key == u"basic") return new StoreGoodsBasicEditor(params_.goodsId ? u"edit"_s : u"add"_s, editor_, content_);
    if (key == u"spec") return new StoreGoodsSpecEditor(editor_, content_);
    if (key == u"fixed") return new StoreGoodsFixedGoodsEditor(editor_, content_);
    if (key == u"optional") return new StoreGoodsOptionalGoodsEditor(editor_, content_);
    if (key == u"attr") return new StoreGoodsAttrEditor(editor_, content_);
    return new StoreGoodsIngredientEditor(editor_, content_);
}

// The list of keys decides which sections exist. A brand's set meal (type 1) gives banner, basic,
// spec, fixed, optional; a store's normal item (type 0) gives basic, spec, attr, ingredient; a
// type that is neither 0 nor 1 has only basic and spec. Kept widgets are refreshed and not
// replaced, so the field being typed in keeps its focus and text.
void StoreGoodsEditorForm::refresh() {
    const bool waiting = loading_ || !editor_;
    loadingView_->setVisible(waiting);
    content_->setVisible(!waiting);
    if (waiting) return;
    ProviderScope* scope = ProviderScope::of(this);
    QStringList keys;
    if (goodsEditorBrandScope(scope)) keys << u"banner"_s;
    keys << u"basic"_s << u"spec"_s;
    const qint64 type = editor_->goodsInfo.type.value_or(0);
    if (type == 1) keys << u"fixed"_s << u"optional"_s;
    else if (type == 0) keys << u"attr"_s << u"ingredient"_s;
    // A new section shows the record as it is made; a kept one is shown it again.
    const QStringList before = sections_->keys();
    // The earlier keys had to be read before this call. Read afterwards, they would include the
    // sections made here, and each new one would be shown the record a second time.
    sections_->update(keys, [this, &keys](int i) { return makeSection(keys[i]); });
    for (int i = 0; i < keys.size(); ++i) {
        if (!before.contains(keys[i])) continue;
        QWidget* w = sections_->at(i);
        // The banner has no Q_OBJECT macro, so qobject_cast cannot be used on it and a
        // dynamic_cast is needed. The sections below go through qobject_cast.
        if (auto* banner = dynamic_cast<EditorSyncBanner*>(w)) banner->showMode(editorAutoSync(scope), !params_.goodsId);
        else if (auto* basic = qobject_cast<StoreGoodsBasicEditor*>(w)) basic->refresh();
        else if (auto* spec = qobject_cast<StoreGoodsSpecEditor*>(w)) spec->refresh();
        else if (auto* fixed = qobject_cast<StoreGoodsFixedGoodsEditor*>(w)) fixed->refresh();
        else if (auto* optional = qobject_cast<StoreGoodsOptionalGoodsEditor*>(w)) optional->refresh();
        else if (auto* attr = qobject_cast<StoreGoodsAttrEditor*>(w)) attr->refresh();
        else if (auto* addOns = qobject_cast<StoreGoodsIngredientEditor*>(w)) addOns->refresh();
    }
}

// ---- StoreGoodsEditor

StoreGoodsEditor::StoreGoodsEditor(const StoreGoodsEditorParams& params, QWidget* parent)
    : QWidget(parent), params_(params) {
    setObjectName(u"StoreGoodsEditor"_s);
    setProperty(kKeloEntryPageProperty, true);  // notices wait until the cashier leaves
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

// The page may be hidden and shown again while other pages or dialogs come and go; only the first
// show builds it. The flag is set before build(), so a show event arriving during the build cannot
// start a second one.
void StoreGoodsEditor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (built_) return;
    built_ = true;
    build();
}

// The order matters: reset the notifier, write the kind into it, then make the form. The form
// picks its sections from goodsInfo.type in its constructor, and a reset after that would wipe
// what it had begun. Without any scope the page stays empty, and save() returns at once because
// editor_ is null.
void StoreGoodsEditor::build() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) scope = ProviderScope::root();
    if (!scope) return;
    editor_ = scope->read(storeGoodsEditorNotifierProvider);
    // Whatever the last use left behind, this one starts from the template.
    editor_->init();
    // The answer is not waited for. save() reads the sync setting again when it is tapped, so an
    // answer that came in the meantime is used.
    scope->read(globalNotifierRiver)->getGoodsSettingFn();
    const bool brand = goodsEditorBrandScope(scope);
    auto titleOf = [this, brand] {
        const auto& titles = t().goods.storeGoods.editor.titles;
        return params_.editType == u"add" ? titles.addGoods(editorStoreType(brand)) : titles.editGoods(editorStoreType(brand));
    };
    auto saveText = [this] {
        return params_.editType == u"add" ? t().goods.storeGoods.editor.actions.create : t().goods.storeGoods.shared.actions.save;
    };
    title_ = titleOf();
    // Only a new item takes its kind from the route; an edited one gets it from the loaded record.
    // With several specs the list starts empty, because rows come from the spec picker. A weighed
    // item (type 2) starts with channel 2 alone.
    if (params_.editType == u"add") {
        editor_->goodsInfo.hasSpec = params_.kindHasSpec;
        editor_->goodsInfo.type = params_.kindType;
        if (params_.kindHasSpec == 1) editor_->goodsInfo.spec = QList<GoodsDetailSpecData>{};
        if (params_.kindType == 2) editor_->goodsInfo.saleChannel = {2};
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new KeloDrawerHeader({.title = title_, .titleFont = KeloTheme::font(16, 600), .showBack = true, .height = 60},
                                   this);
    connect(header_, &KeloDrawerHeader::backTapped, this, [this] { KeloNavigator::pop(this); });
    column->addWidget(header_);
    auto* headerLine = new QWidget(this);
    headerLine->setFixedHeight(1);
    headerLine->setStyleSheet(u"background:#E9ECF0"_s);
    column->addWidget(headerLine);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(u"goodsEditorScroll"_s);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll_);
    form_ = new StoreGoodsEditorForm(params_, editor_);
    scroll_->setWidget(form_);
    column->addWidget(scroll_, 1);

    footer_ = new QWidget(this);
    footer_->setObjectName(u"goodsEditorFooter"_s);
    footer_->setFixedHeight(kEditorFooterHeight);
    auto* row = new QHBoxLayout(footer_);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(12);
    row->addStretch(1);
    cancel_ = new KeloButton({.text = t().common.cancel, .size = {134, 44}}, footer_);
    cancel_->setObjectName(u"goodsEditorCancel"_s);
    connect(cancel_, &KeloTapArea::tapped, this, [this] { KeloNavigator::pop(this); });
    row->addWidget(cancel_);
    save_ = new KeloButton({.type = KeloButtonType::primary, .text = saveText(), .size = {134, 44}}, footer_);
    save_->setObjectName(u"goodsEditorSave"_s);
    connect(save_, &KeloTapArea::tapped, this, &StoreGoodsEditor::save);
    row->addWidget(save_);
    auto* line = new QWidget(this);
    line->setFixedHeight(1);
    line->setStyleSheet(u"background:#E5E6EB"_s);
    column->addWidget(line);
    column->addWidget(footer_);
    // A language switch sets the title and the footer's buttons where they are.
    onLocaleChanged(this, [this, titleOf, saveText](const Translations& texts) {
        title_ = titleOf();
        header_->setTitle(title_);
        cancel_->setText(texts.common.cancel);
        save_->setText(saveText());
    });
    // The footer gives way to the on-screen keyboard.
    KeyboardShow* keyboard = scope->read(keyboardShowProvider);
    // The handler runs on changes of the keyboard's state: shown gives height 0, hidden gives back
    // 64. The page is the context object, so the long-lived notifier does not call into a page
    // that has gone.
    connect(keyboard, &Notifier::changed, this, [this, keyboard] {
        footer_->setFixedHeight(keyboard->state() ? 0 : kEditorFooterHeight);
    });
}

// The check comes first and yields one text, empty when the record may be saved; otherwise that
// text is shown and nothing is asked or sent. A new item and a brand's item are confirmed by an
// alert, while an edited store item gets the sync dialog, whose choice travels with the save.
void StoreGoodsEditor::save() {
    if (!editor_) return;
    const QString problem = storeGoodsSaveCheck(editor_->goodsInfo);
    if (!problem.isEmpty()) {
        KeloNavigator::showToast(this, problem);
        return;
    }
    ProviderScope* scope = ProviderScope::of(this);
    const bool brand = goodsEditorBrandScope(scope);
    const bool autoSync = editorAutoSync(scope);
    const auto& tr = t().goods.storeGoods.editor;
    // The alert and the dialog answer later, when the page may already be gone, so their callbacks
    // hold a guarded pointer and check it first.
    QPointer<StoreGoodsEditor> self(this);
    auto confirmed = [self](DialogResult r) {
        if (r == 1 && self) self->submit();
    };
    if (params_.editType == u"add") {
        const QString content = !brand ? tr.descriptions.createStoreGoodsSync
                                       : (autoSync ? tr.descriptions.createBrandAutoSync : tr.descriptions.createBrandManualSync);
        // Only the brand's manual text counts as a two-line one, so that alert starts from 180 and
        // the other two from 152.
        showKeloAlert(this, {.title = tr.confirmDialogs.createGoodsTitle(editorStoreType(brand)), .content = content,
                             .height = editorAlertHeight(content, brand && !autoSync)})
            .then(this, confirmed);
    } else if (brand) {
        const QString content = autoSync ? tr.descriptions.editBrandAutoSync : tr.descriptions.editBrandManualSync;
        showKeloAlert(this,
                      {.content = content,
                       .height = editorAlertHeight(content, !autoSync),
                       .titleKey = {QStringLiteral("goods.storeGoods.editor.confirmDialogs.editBrandGoodsTitle")}})
            .then(this, confirmed);
    } else {
        KeloNavigator::showDialog(this, new GoodsSyncDialog([self](const StoreGoodsSyncReq& req) {
            if (!self || !self->editor_) return;
            // A record whose load failed has no id: there is nothing to update.
            if (!self->editor_->goodsInfo.id) return;
            // The dialog knows only the stock choice; its two ids are still 0. They are filled in
            // here, and the request is stored in the notifier before submit() so that the save
            // finds it there.
            StoreGoodsSyncReq done = req;
            done.storeId = self->editor_->storeId;
            done.goodsId = *self->editor_->goodsInfo.id;
            self->editor_->goodsSyncReq = done;
            self->submit();
        }));
    }
}

void StoreGoodsEditor::submit() {
    if (editor_) editor_->handleStoreGoodsSubmit(params_.editType);
}

// Both hooks are plain functions that hold nothing of a page, so they can stay installed while
// pages come and go. Calling this again just sets the same two functions.
void installStoreGoodsEditorHooks() {
    // The optional groups section adds groups through the library's dialog.
    storeGoodsComboHooks().combinationAdd = [](QWidget* from, const QList<qint64>& attached, bool canCreate,
                                               std::function<void(const QList<GoodsCombinationListItem>&)> onSelected) {
        DialogGoodsCombinationAdd::show(from, {.selectedIds = attached, .canCreate = canCreate, .onSelected = std::move(onSelected)});
    };
    storeGoodsEditorHooks().ingredientCreator = [](QWidget* from, const StoreGoodsIngredientCreatorArgs& args) {
        QList<KeloFormSelectOption> options;
        for (const auto& [label, id] : args.categories) options.append({label, id});
        // Copied because args is only a reference for the length of this call, while the dialog
        // reports back much later. The same callback serves a saved add-on and a lost one, so the
        // opener hears of either.
        auto onSaved = args.onSaved;
        KeloNavigator::showDialog(from, new GoodsIngredientCreator({.categoryId = args.categoryId,
                                                                    .ingredientId = args.id,
                                                                    .categoryOptions = options,
                                                                    .onSaved =
                                                                        [onSaved](const GoodsIngredientStruct&) {
                                                                            if (onSaved) onSaved();
                                                                        },
                                                                    .onLost = onSaved}));
    };
}

}  // namespace kelo

#include "moc_store_goods_editor.cpp"
