/*
 * Shows the dialog that creates a store ingredient or edits an existing one. After the first show,
 * start() finds the brand and store and, for an edit, reads the stored record; build() then makes
 * the form. The fields write into record_, and showRecord() carries it and the current language
 * back to the widgets. Confirming checks record_, then either creates through lostCreates_ or asks
 * IngredientSyncDialog about the stock before updating. loading_ and saving_ hold back a confirm
 * while a read or a save is running.
 */
#include "pages/goods/store_goods/editor/widgets/goods_ingredient_creator.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/goods/store_goods/editor/kit/goods_editor_kit.h"
#include "pages/goods/store_goods/editor/state/store_goods_editor_notifier.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "utils/decimal.h"
#include "utils/number_text.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

using namespace store_goods;

namespace {

// The label is shown as rich text, so the translated words are escaped: a "&" or "<" in them
// appears as typed, while the red star stays markup.
void creatorLabel(QLabel* text, const QString& label, bool required) {
    text->setText((required ? u"<span style='color:#E34D59'>* </span>"_s : QString()) + label.toHtmlEscaped());
}

// Hands the row's label back through text, still empty. showRecord() fills it later through
// creatorLabel(), which lets a language switch rewrite the words without making the row again. The
// control becomes a child of the row and takes the width left beside the label.
QWidget* creatorRow(QLabel*& text, QWidget* control) {
    auto* row = new QWidget;
    row->setFixedHeight(54);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(16);
    text = new QLabel(row);
    text->setTextFormat(Qt::RichText);
    text->setFont(KeloTheme::font(14));
    text->setFixedWidth(110);
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(text);
    control->setParent(row);
    line->addWidget(control, 1);
    return row;
}

}  // namespace

// The record a new ingredient starts from. The category -1 means none chosen, which checked()
// refuses; start() replaces it with the category from the spec. The shelf life and reminder
// defaults match the ones start() puts into a read record that lacks them.
GoodsIngredientStruct GoodsIngredientCreator::emptyRecord() {
    GoodsIngredientStruct r;
    r.categoryId = -1;
    r.code = QString();
    r.productSn = QString();
    r.costPrice = 0;
    r.isFullOfNextDay = 1;
    r.price = 0;
    r.stock = 0;
    r.stockType = 0;
    r.storeId = 0;
    r.shelfLifeValue = 0;
    r.shelfLifeUnit = 2;
    r.expiryReminderValue = 0;
    r.expiryReminderUnit = 1;
    r.saveType = QString();
    return r;
}

// Lays out only the frame: header, stretch, footer. The form is missing until build() puts it
// between header and stretch. The body reads spec_, not spec, because the parameter has already
// been moved from.
GoodsIngredientCreator::GoodsIngredientCreator(GoodsIngredientCreatorSpec spec, QWidget* parent)
    : KeloDialogLayout(452, 380, nullptr, parent), spec_(std::move(spec)), record_(emptyRecord()) {
    setObjectName(u"GoodsIngredientCreator"_s);
    setPadding(QMargins());
    auto* body = new QWidget;
    body_ = new QVBoxLayout(body);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);
    const auto& tr = t().goods.storeGoods.ingredientCreator.titles;
    header_ = new KeloDialogHeader({.title = spec_.ingredientId ? tr.edit : tr.create});
    body_->addWidget(header_);
    auto* footer = getFooter([this] { confirm(); }, body);
    footer->setContentsMargins(20, 0, 20, 0);
    body_->addStretch(1);
    body_->addWidget(footer);
    setChild(body);
}

void GoodsIngredientCreator::showEvent(QShowEvent* event) {
    KeloDialogLayout::showEvent(event);
    // A widget gets a show event each time it is shown again, so the flag keeps the loading to the
    // first one.
    if (started_) return;
    started_ = true;
    // The zero timer lets the show event finish first and runs start() from the event loop. With
    // this as its context, the call is dropped if the dialog is destroyed before then.
    QTimer::singleShot(0, this, [this] { start(); });
}

void GoodsIngredientCreator::start() {
    ProviderScope* scope = ProviderScope::of(this);
    brand_ = goodsEditorBrandScope(scope);
    storeId_ = goodsEditorStoreId(scope);
    record_.storeId = storeId_;
    record_.categoryId = spec_.categoryId;
    // A new ingredient has nothing to read, so its form is built at once from the empty record.
    if (!spec_.ingredientId) {
        loading_ = false;
        build();
        return;
    }
    api_.storeIngredientDetailGet(*spec_.ingredientId)
        .then(this, [this](const ApiOutcome<BaseApiModelEx<GoodsIngredientDetailModel>>& outcome) {
            if (const auto* r = outcome.taken(); r && r->data) {
                record_ = r->data->data;
                // The read record replaces the whole of record_, including the store set above, so
                // the store has to be set again.
                record_.storeId = storeId_;
                // Fields absent from the answer get the same values a new record has, so a later
                // update sends them filled.
                if (!record_.productSn) record_.productSn = QString();
                if (!record_.shelfLifeValue) record_.shelfLifeValue = 0;
                if (!record_.shelfLifeUnit) record_.shelfLifeUnit = 2;
                if (!record_.expiryReminderValue) record_.expiryReminderValue = 0;
                if (!record_.expiryReminderUnit) record_.expiryReminderUnit = 1;
                if (!record_.saveType) record_.saveType = QString();
            }
            // Must come before build(), which returns at once while loading_ is set.
            loading_ = false;
            build();
        });
}

// Made once the record is there; a change of the stock type or the refill,
// and a language switch, only set what the kept fields show.
void GoodsIngredientCreator::build() {
    if (loading_ || form_) return;
    const auto& tr = t().goods.storeGoods.ingredientCreator;
    auto* form = new QWidget;
    form_ = form;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(20, 8, 20, 0);
    column->setSpacing(0);
    // A category name in the spec fixes the category: the row is plain text and record_.categoryId
    // stays as it is. Without one, the select below writes the choice into the record.
    if (spec_.categoryName) {
        column->addWidget(creatorRow(categoryLabel_, keloLabel(*spec_.categoryName, 14, 400, KeloColor::text, nullptr)));
    } else {
        auto* select = new KeloFormSelect({.options = spec_.categoryOptions, .value = record_.categoryId, .size = {260, 40},
                                           .placeholder = t().common.select});
        select->setObjectName(u"ingredientCreatorCategory"_s);
        connect(select, &KeloFormSelect::changed, this, [this](const QVariant& v, const QVariant&) { record_.categoryId = v.toLongLong(); });
        column->addWidget(creatorRow(categoryLabel_, select));
    }
    name_ = new KeloFormInput({.value = record_.name, .size = {260, 40}});
    name_->setObjectName(u"ingredientCreatorName"_s);
    connect(name_, &KeloFormInput::changed, this, [this](const QString& v) { record_.name = v; });
    column->addWidget(creatorRow(nameLabel_, name_));
    auto* priceBox = new QWidget;
    auto* priceRow = new QHBoxLayout(priceBox);
    priceRow->setContentsMargins(0, 0, 0, 0);
    priceRow->setSpacing(8);
    price_ = new KeloFormInput({.value = Decimal::dropZero(Number(record_.price)), .size = {220, 40},
                                .keyboardType = KeloInputType::numberDecimal});
    price_->setObjectName(u"ingredientCreatorPrice"_s);
    connect(price_, &KeloFormInput::changed, this, [this](const QString& v) {
        bool ok = false;
        const double n = v.toDouble(&ok);
        // Text that is not a number counts as zero: "12.5" gives 12.5, an emptied field gives 0.
        record_.price = ok ? n : 0;
    });
    priceRow->addWidget(price_);
    priceRow->addWidget(keloLabel(CurrencyFormat::symbolByRef(ProviderScope::of(this)), 14, 400, KeloColor::text, priceBox));
    priceRow->addStretch(1);
    column->addWidget(creatorRow(priceLabel_, priceBox));
    auto* stockBox = new QWidget;
    auto* stockRow = new QHBoxLayout(stockBox);
    stockRow->setContentsMargins(0, 0, 0, 0);
    stockRow->setSpacing(8);
    stockType_ = new KeloFormSelect({.options = {{tr.stockTypes.unlimited, qint64(0)}, {tr.stockTypes.custom, qint64(1)}},
                                     .value = record_.stockType, .size = {100, 40}});
    stockType_->setObjectName(u"ingredientCreatorStockType"_s);
    connect(stockType_, &KeloFormSelect::changed, this, [this](const QVariant& v, const QVariant&) {
        record_.stockType = v.toLongLong();
        // The choice decides whether the stock and refill are visible, so the widgets are
        // refreshed. Only visibility changes: a stock of 25 stays in record_ after a switch to
        // unlimited and is back on a switch to custom.
        showRecord();
    });
    stockRow->addWidget(stockType_);
    // Digits only, held at the largest stock: a longer number kept the old
    // stock unsaid. An emptied field leaves the stock as it was.
    stock_ = new KeloFormInput({.value = QString::number(record_.stock.value_or(0)), .size = {90, 40},
                                .keyboardType = KeloInputType::number, .integerMode = true,
                                .max = Number(kGoodsStockMax)});
    stock_->setObjectName(u"ingredientCreatorStock"_s);
    connect(stock_, &KeloFormInput::changed, this, [this](const QString& v) {
        if (stock_->text().isEmpty()) return;
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        if (ok) record_.stock = n;
    });
    stockRow->addWidget(stock_);
    auto* refill = new KeloTapArea;
    refill_ = refill;
    auto* refillRow = new QHBoxLayout(refill);
    refillRow->setContentsMargins(0, 0, 0, 0);
    refillRow->setSpacing(6);
    refillBox_ = new KeloCheckbox({.checked = record_.isFullOfNextDay == 1}, refill);
    refillRow->addWidget(refillBox_);
    refillText_ = keloLabel(QString(), 14, 400, KeloColor::text, refill);
    refillRow->addWidget(refillText_);
    // Shared by the checkbox and the area around it. Writing the record first and then calling
    // showRecord() keeps the box in step even when the tap landed on the text.
    auto set = [this](bool on) {
        record_.isFullOfNextDay = on ? 1 : 0;
        showRecord();
    };
    connect(refillBox_, &KeloCheckbox::changed, this, set);
    // A tap on the area brings no new state, so it is worked out from the record: 1 becomes 0, and
    // anything else becomes 1. The lambda holds its own copy of set, which is a local of build().
    connect(refill, &KeloTapArea::tapped, this, [this, set] { set(record_.isFullOfNextDay != 1); });
    stockRow->addWidget(refill);
    stockRow->addStretch(1);
    column->addWidget(creatorRow(stockLabel_, stockBox));
    // Index 1 is right after the header; the stretch and the footer move down.
    body_->insertWidget(1, form);
    // The row labels and the refill text are still empty here, and this call gives them their
    // words.
    showRecord();
    onLocaleChanged(this, [this](const Translations&) { showRecord(); });
}

// Brings the widgets in line with record_ and the current language. It can run any number of
// times, but only once the form exists, since the labels and fields are created in build().
void GoodsIngredientCreator::showRecord() {
    if (!form_) return;
    const auto& tr = t().goods.storeGoods.ingredientCreator;
    header_->setTitle(spec_.ingredientId ? tr.titles.edit : tr.titles.create);
    // The star appears only where the category can be chosen, not where the spec fixes it.
    creatorLabel(categoryLabel_, tr.labels.category, !spec_.categoryName);
    creatorLabel(nameLabel_, tr.labels.name, true);
    creatorLabel(priceLabel_, tr.labels.price, true);
    creatorLabel(stockLabel_, tr.labels.initialStock, false);
    name_->setPlaceholder(tr.placeholders.enterName);
    price_->setPlaceholder(tr.placeholders.enterPrice);
    stock_->setPlaceholder(tr.placeholders.enterStock);
    // The options are set again for their translated names. Their values must stay the 0 and 1
    // used in build(), because record_.stockType is compared with them.
    stockType_->setOptions({{tr.stockTypes.unlimited, qint64(0)}, {tr.stockTypes.custom, qint64(1)}});
    // The stock and its refill only for a counted stock.
    stock_->setVisible(record_.stockType == 1);
    refill_->setVisible(record_.stockType == 1);
    refillBox_->setChecked(record_.isFullOfNextDay == 1);
    refillText_->setText(tr.labels.fullNextDay);
}

// Stops at the first problem, so one toast is shown at a time. Both the create and the update call
// it before saving_ is set, which leaves the dialog ready for another confirm.
bool GoodsIngredientCreator::checked() {
    const auto& v = t().goods.storeGoods.ingredientCreator.validations;
    if (record_.categoryId < 0) {
        KeloNavigator::showToast(this, v.selectCategory);
        return false;
    }
    if (record_.name.isEmpty()) {
        KeloNavigator::showToast(this, v.nameEmpty);
        return false;
    }
    return true;
}

void GoodsIngredientCreator::confirm() {
    // A second press during a save is ignored, so it starts no second request.
    if (loading_ || saving_) return;
    if (!spec_.ingredientId) return handleIngredientCreate();
    // The callback is held by the other dialog, so it reaches this one through a guarded pointer
    // that turns null if this dialog is destroyed.
    QPointer<GoodsIngredientCreator> self(this);
    KeloNavigator::showDialog(this, new IngredientSyncDialog([self](bool retain) {
        if (self) self->retainStock_ = retain;
    })).then(this, [this](const QVariant& r) {
        // IngredientSyncDialog calls its callback before it closes with true, so retainStock_
        // already holds the answer here. Closing it with no true result leaves the ingredient
        // unsaved.
        if (r.toBool()) handleIngredientUpdate();
    });
}

void GoodsIngredientCreator::handleIngredientCreate() {
    if (!checked()) return;
    saving_ = true;
    // A copy, so the key, the request and the read by name all use the same values even if a field
    // is edited while the create is running.
    const GoodsIngredientStruct record = record_;
    lostCreates_
        .run(
            this,
            LostCreates::key(u"ingredient",
                             Json::object({{u"data"_s, record.toJson()}, {u"isStoreAddBrand"_s, Json(brand_)}})),
            record.name, [this, record] { return ingredientNamedRead(record); }, [this] { return namedShown_; },
            [this, record](const CreateSent& sent) {
                api_.storeIngredientCreate(record, brand_)
                    .then(this, [this, sent](const ApiOutcome<BaseApiModelEx<BasePostModel>>& outcome) {
                        // Passes on two separate facts: whether the create was answered with
                        // success, and whether its outcome is unknown.
                        sent(outcome.taken() != nullptr, outcome.unknown() != nullptr);
                        if (outcome.unknown() && spec_.onLost) spec_.onLost();
                        const auto* r = outcome.taken();
                        if (!r) return;
                        // The new id comes only with the answer; it goes into record_ before
                        // onSaved hands the record to the caller.
                        record_.id = r->data ? r->data->id : std::nullopt;
                        if (spec_.onSaved) spec_.onSaved(record_);
                    });
            })
        .then(this, [this](bool closed) {
            // Cleared on both results: if the dialog stays open, the user can confirm again with
            // the same record.
            saving_ = false;
            // Made, or found made by the read (the dialog closes on what the store holds).
            if (!closed) return;
            // No id means the create was not answered with one, for example when it was found by
            // its name. The caller is then told through onLost.
            if (!record_.id && spec_.onLost) spec_.onLost();
            KeloNavigator::pop(this);
        });
}

// The returned bool says whether the read was answered, not whether the name was found. That
// second result goes into namedShown_, which the create reads through its own lambda.
Future<bool> GoodsIngredientCreator::ingredientNamedRead(const GoodsIngredientStruct& record) {
    StoreIngredientLsReq query;
    query.isStoreAddBrand = brand_;
    query.categoryId = record.categoryId;
    query.name = record.name;
    query.page = 1;
    query.pageSize = 20;
    query.storeId = storeId_;
    query.channel = 0;
    return api_.storeIngredientLsGet(query).map(
        [this, name = record.name](const ApiOutcome<BaseApiModelEx<BaseListModel<GoodsIngredientListStruct>>>& r) {
            const auto* a = r.taken();
            // Reset first, so a match from an earlier read cannot count for this one. A failed
            // read leaves it false.
            namedShown_ = false;
            if (a && a->data)
                for (const GoodsIngredientListStruct& i : a->data->list) namedShown_ = namedShown_ || i.name == name;
            return a != nullptr;
        });
}

// Reached from confirm() only when the spec has an ingredientId, which the sync call below relies
// on when it dereferences it.
void GoodsIngredientCreator::handleIngredientUpdate() {
    if (!checked()) return;
    saving_ = true;
    api_.storeIngredientUpdate(record_).then(this, [this](const ApiOutcome<BaseApiModelEx<BasePostModel>>& r) {
        saving_ = false;
        // A lost answer: the add-on set again does no harm; the dialog keeps it.
        if (r.unknown()) KeloNavigator::showToast(this, t().goods.storeGoods.editor.saveUnknown);
        // Without success the dialog stays open with its record, and saving_ is already cleared
        // for another try.
        if (!r.taken()) return;
        if (spec_.onSaved) spec_.onSaved(record_);
        ProviderScope* scope = ProviderScope::of(this);
        // The store is read again from the global state at this moment; the one found in start()
        // serves only when there is no scope.
        const qint64 storeId = scope ? scope->read(globalNotifierRiver)->storeId : storeId_;
        (void)api_.storeIngredientSync(*spec_.ingredientId, storeId, retainStock_);
        KeloNavigator::pop(this);
    });
}

IngredientSyncDialog::IngredientSyncDialog(std::function<void(bool)> onConfirm, QWidget* parent)
    : KeloDialogLayout(390, 260, nullptr, parent), onConfirm_(std::move(onConfirm)) {
    setObjectName(u"IngredientSyncDialog"_s);
    const auto& tr = t().goods.storeGoods.syncDialogs.ingredient;
    // The checkbox means the opposite of the stored flag: ticking it sets retainStock_ to false,
    // and clearing it sets it to true. The starting tick is inverted in the same way.
    box_ = goodsSyncDialogBody(this, tr.title, tr.desc, tr.syncStock, !retainStock_,
                               [this](bool on) { retainStock_ = !on; }, [this] { confirm(); });
}

// The choice is handed over before the close, because the close with true is what starts the
// update that uses it.
void IngredientSyncDialog::confirm() {
    if (onConfirm_) onConfirm_(retainStock_);
    KeloNavigator::pop(this, true);
}

}  // namespace kelo

#include "moc_goods_ingredient_creator.cpp"
