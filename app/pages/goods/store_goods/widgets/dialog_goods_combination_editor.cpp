/*
 * Edits one group of goods with its choice rule, either new or loaded by id, and saves it through
 * the goods notifier. The form's state lives in members such as name, goodsInfo and rule: the
 * inputs write into them, and refresh() copies them back into widgets that build() makes once.
 * Code that changes this state from outside an input therefore has to call refresh() afterwards.
 * submit() reads the members, not the widgets, once validate() has passed them. Picked goods come
 * back through takeGoods(), which keeps the settings of goods already in the group.
 */
#include "pages/goods/store_goods/widgets/dialog_goods_combination_editor.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/goods/store_goods/notifier/notifier_store_goods.h"
#include "pages/goods/store_goods/widgets/store_goods_kit.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/business/spec_goods_selector.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

using store_goods::GoodsCombinationGoodsInfo;
using store_goods::GoodsCombinationStruct;
using store_goods::GoodsSpecMapList;

namespace {

// A count typed into the form: an integer, or nothing (2.5, "", "a").
std::optional<qint64> combinationCount(const QString& text) {
    // The ok flag keeps a typed zero apart from text that is no integer: "0" gives 0, " 12 " gives
    // 12 and "2.0" gives nothing, although the inputs accept decimals.
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// Writes two decimals, then drops trailing zeros but keeps one digit after the point: 2.5 goes
// from "2.50" to "2.5", 3 from "3.00" to "3.0", and 1.25 stays whole.
QString combinationDecimal(double v) {
    QString s = QString::number(v, 'f', 2);
    while (s.endsWith(u'0') && !s.endsWith(u".0")) s.chop(1);
    return s;
}

}  // namespace

DialogGoodsCombinationEditor::DialogGoodsCombinationEditor(StoreGoodsNotifier* goods, DialogGoodsCombinationEditorSpec spec,
                                                           QWidget* parent)
    : KeloDialogLayout(900, 620, nullptr, parent), goods_(goods), spec_(std::move(spec)) {
    setObjectName(u"combinationEditor"_s);
    auto* body = new QWidget;
    body_ = new QVBoxLayout(body);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);
    const auto& e = t().goods.storeGoods.combination.editor;
    header_ = new KeloDialogHeader({.title = spec_.id ? e.editTitle : e.createTitle, .padding = QMargins(0, 0, 0, 0)});
    body_->addWidget(header_);
    // The form goes between the two and takes all the height (no stretch to share it with).
    body_->addWidget(new KeloDialogFooter({.onConfirm = [this] { submit(); }}));
    setChild(body);
    // load() comes first so that loading_ is already set when refresh() builds the widgets; an
    // edited group then opens on the waiting line instead of an empty form. A new group skips this
    // and shows the form at once.
    if (spec_.id) load();
    refresh();
}

// The notifier is resolved from the opening widget here, and the editor holds on to it for loading
// and saving.
Future<QVariant> DialogGoodsCombinationEditor::show(const QWidget* from, DialogGoodsCombinationEditorSpec spec) {
    return KeloNavigator::showDialog(from, new DialogGoodsCombinationEditor(storeGoodsOf(from), std::move(spec)));
}

// Expects an id in the spec, as the constructor ensures. The answer is copied into the members and
// refresh() carries it to the widgets.
void DialogGoodsCombinationEditor::load() {
    loading_ = true;
    QPointer<DialogGoodsCombinationEditor> self(this);
    goods_->combinationDetailGet(*spec_.id).then(this, [self](const auto& outcome) {
        if (!self) return;
        if (const auto* r = outcome.taken(); r && r->data) {
            const GoodsCombinationStruct& g = r->data->data;
            self->name = g.name;
            self->remark = g.remark.value_or(QString());
            self->status_ = g.status.value_or(1);
            self->rule = g.rule;
            // Kept for submit(), which sends it back with the change so that an edit of an
            // outdated group can be told apart.
            self->version_ = g.version;
            // Counts missing from the answer get starting values: 1 for the fixed rule, and 1 to 2
            // for the range.
            self->rule0Num = QString::number(g.rule0Num.value_or(1));
            self->rule1MinNum = QString::number(g.rule1MinNum.value_or(1));
            self->rule1MaxNum = QString::number(g.rule1MaxNum.value_or(2));
            self->goodsInfo = g.goodsInfo;
        }
        // Cleared whether or not the read succeeded, so a failed answer ends the waiting line too.
        self->loading_ = false;
        self->refresh();
    });
}

// The loading line, then the form, each made once; a change (an answer, a
// tap on a rule, goods picked or removed, a language switch) sets what the
// kept widgets show, and keys the goods rows by goods and spec.
void DialogGoodsCombinationEditor::build() {
    // This pointer also tells refresh() that the widgets exist, so build() runs once.
    waiting_ = keloLabel(QString(), 14, 400, KeloColor::secondaryText, nullptr);
    waiting_->setAlignment(Qt::AlignCenter);
    // The header is at index 0 and the footer at 1. Inserting here at 1 and the form at 2 pushes
    // the footer to the end; loading_ decides which of the two is visible.
    body_->insertWidget(1, waiting_, 1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(0);
    nameInput_ = new KeloFormInput({.value = name, .size = {280, 38}, .maxLength = 20, .showCounter = true});
    nameInput_->setObjectName(u"combinationName"_s);
    connect(nameInput_, &KeloFormInput::changed, this, [this](const QString& v) { name = v; });
    nameItem_ = new KeloFormItem({.required = true, .width = 840, .height = 38, .labelWidth = 110}, nameInput_);
    column->addWidget(nameItem_);
    remarkInput_ = new KeloFormInput({.value = remark, .size = {280, 38}, .maxLength = 20, .showCounter = true});
    connect(remarkInput_, &KeloFormInput::changed, this, [this](const QString& v) { remark = v; });
    remarkItem_ = new KeloFormItem({.width = 840, .height = 38, .labelWidth = 110}, remarkInput_);
    column->addWidget(remarkItem_);

    // The goods box and the add link.
    auto* goodsBox = new QWidget;
    auto* gb = new QVBoxLayout(goodsBox);
    gb->setContentsMargins(0, 0, 0, 0);
    gb->setSpacing(12);
    goodsList_ = new QWidget;
    // The selector names this one widget, so the border is not inherited by the labels and rows
    // inside it.
    goodsList_->setStyleSheet(u"QWidget#combinationGoodsBox { border: 1px solid #E5E6EB; }"_s);
    goodsList_->setObjectName(u"combinationGoodsBox"_s);
    goodsList_->setAttribute(Qt::WA_StyledBackground);
    auto* bl = new QVBoxLayout(goodsList_);
    // One pixel on each side leaves the border uncovered by the rows.
    bl->setContentsMargins(1, 1, 1, 1);
    bl->setSpacing(0);
    noGoods_ = keloLabel(QString(), 14, 400, KeloColor::secondaryText, goodsList_);
    noGoods_->setAlignment(Qt::AlignCenter);
    bl->addWidget(noGoods_);
    goodsHeader_ = new QWidget(goodsList_);
    goodsHeader_->setFixedHeight(44);
    goodsHeader_->setStyleSheet(u"background: #F6F8FC;"_s);
    auto* hh = new QHBoxLayout(goodsHeader_);
    hh->setContentsMargins(12, 0, 12, 0);
    // 0 marks the name column, which takes the remaining width. The others have to match the fixed
    // cell widths in goodsRow(), in order: spec 150, price 120, packing 150 and delete 120;
    // otherwise titles and cells no longer line up.
    const int widths[] = {0, 150, 120, 150, 120};
    for (const int width : widths) {
        auto* l = keloLabel(QString(), 14, 700, KeloColor::text, goodsHeader_);
        if (width) l->setFixedWidth(width);
        hh->addWidget(l, width ? 0 : 1);
        headerLabels_ << l;
    }
    bl->addWidget(goodsHeader_);
    goodsRows_ = new KeloKeyedChildren(bl, this, 2);
    gb->addWidget(goodsList_);
    auto* add = new KeloTapArea;
    add->setObjectName(u"combinationAddItems"_s);
    add->setFixedHeight(38);
    auto* al = new QHBoxLayout(add);
    al->setContentsMargins(0, 0, 0, 0);
    addText_ = keloLabel(QString(), 14, 400, KeloColor::accent, add);
    al->addWidget(addText_);
    al->addStretch(1);
    connect(add, &KeloTapArea::tapped, this, &DialogGoodsCombinationEditor::openGoodsPicker);
    gb->addWidget(add);
    goodsItem_ = new KeloFormItem({.required = true, .width = 840, .height = goodsListHeight(0) + 50, .labelWidth = 110,
                                   .alignTop = true},
                                  goodsBox);
    column->addWidget(goodsItem_);

    // The two rule lines.
    auto* rules = new QWidget;
    auto* rl = new QVBoxLayout(rules);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(14);
    // Lays out one rule as alternating texts and inputs, with an input after each text while
    // fields remain: one field and two texts give text, input, text. The texts of both calls are
    // collected in one list, 2 and then 3, and refresh() fills these five by position.
    auto line = [&](qint64 value, const QList<QString*>& fields, int texts) {
        auto* l = new KeloTapArea;
        l->setObjectName(value == 0 ? u"ruleFixed"_s : u"ruleRange"_s);
        l->setFixedHeight(38);
        auto* h = new QHBoxLayout(l);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(5);  // the English range line just fits beside the label column
        auto* radio = new KeloRadioCircle(rule == value, std::nullopt, l);
        h->addWidget(radio);
        ruleRadios_ << radio;
        for (int i = 0; i < texts; ++i) {
            auto* text = keloLabel(QString(), 14, 400, KeloColor::text, l);
            h->addWidget(text);
            ruleTexts_ << text;
            if (i < fields.size()) {
                // The pointer is copied into the handler because the list of fields is gone after
                // this call. It has to point at a member of the dialog, which lives as long as the
                // handler does.
                QString* field = fields[i];
                auto* in = new KeloFormInput({.value = *field, .size = {82, 36}, .decimalMode = true, .decimalDigits = 2});
                connect(in, &KeloFormInput::changed, this, [field](const QString& v) { *field = v; });
                h->addWidget(in);
                ruleInputs_.append({in, field});
            }
        }
        h->addStretch(1);
        // The whole line is the tap target, not just the circle; refresh() then moves the
        // selection mark.
        connect(l, &KeloTapArea::tapped, this, [this, value] {
            rule = value;
            refresh();
        });
        rl->addWidget(l);
    };
    line(0, {&rule0Num}, 2);
    // The first input of the range line edits the maximum and the second the minimum, so the
    // translated texts around them have to read in that order.
    line(1, {&rule1MaxNum, &rule1MinNum}, 3);
    // Two lines of 38 with 14 between them take 90 of these 92.
    ruleItem_ = new KeloFormItem({.width = 840, .height = 92, .labelWidth = 110, .alignTop = true}, rules);
    column->addWidget(ruleItem_);
    column->addStretch(1);
    scroll->setWidget(content);
    form_ = scroll;
    body_->insertWidget(2, scroll, 1);
    // Connected here because build() runs once; a language switch then refreshes the texts in
    // place and keeps what was typed.
    onLocaleChanged(this, [this](const Translations&) { refresh(); });
}

// Makes an empty row, which refresh() fills by looking up the object names set here. The handlers
// capture the key rather than an index or a pointer, since both would go stale when goods are
// removed or the list is replaced.
QWidget* DialogGoodsCombinationEditor::goodsRow(const QString& key) {
    auto* row = new QWidget;
    row->setFixedHeight(58);
    auto* rh = new QHBoxLayout(row);
    rh->setContentsMargins(12, 0, 12, 0);
    auto* nameCell = new QWidget(row);
    auto* nc = new QHBoxLayout(nameCell);
    nc->setContentsMargins(0, 0, 0, 0);
    nc->setSpacing(8);
    auto* image = new KeloImage({.width = 36, .height = 36, .exactSize = true}, nameCell);
    image->setObjectName(u"combinationGoodsImage"_s);
    nc->addWidget(image);
    auto* gn = keloLabel(QString(), 14, 400, KeloColor::text, nameCell);
    gn->setObjectName(u"combinationGoodsName"_s);
    gn->setTextFormat(Qt::PlainText);
    gn->setWordWrap(true);
    nc->addWidget(gn, 1);
    rh->addWidget(nameCell, 1);
    auto* spec = keloLabel(QString(), 14, 400, KeloColor::text, row);
    spec->setObjectName(u"combinationGoodsSpec"_s);
    spec->setFixedWidth(150);
    rh->addWidget(spec);
    auto* price = new KeloFormInput({.size = {80, 36}, .decimalMode = true, .decimalDigits = 2});
    // Unlike the other cells, this name includes the key, and refresh() has to build the same
    // string to find the field.
    price->setObjectName(key + u"_price"_s);
    // Text that is no number, including an emptied field, is stored as 0. No refresh follows, as
    // the field already shows what was typed.
    connect(price, &KeloFormInput::changed, this, [this, key](const QString& v) {
        if (GoodsCombinationGoodsInfo* e = entryOf(key)) e->priceMarkup = v.toDouble();
    });
    auto* priceCell = new QWidget(row);
    priceCell->setFixedWidth(120);
    (new QHBoxLayout(priceCell))->addWidget(price);
    priceCell->layout()->setContentsMargins(0, 0, 0, 0);
    rh->addWidget(priceCell);
    auto* packing = new KeloSwitch(KeloSwitchSpec{});
    packing->setObjectName(u"combinationGoodsPacking"_s);
    connect(packing, &KeloSwitch::changed, this, [this, key](bool on) {
        if (GoodsCombinationGoodsInfo* e = entryOf(key)) e->additionalPackingCharges = on;
        refresh();
    });
    auto* packingCell = new QWidget(row);
    packingCell->setFixedWidth(150);
    (new QHBoxLayout(packingCell))->addWidget(packing);
    packingCell->layout()->setContentsMargins(0, 0, 0, 0);
    rh->addWidget(packingCell);
    auto* del = new KeloTapArea(row);
    del->setObjectName(u"combinationGoodsDelete"_s);
    del->setFixedSize(120, 44);
    auto* dl = new QHBoxLayout(del);
    dl->setContentsMargins(0, 0, 0, 0);
    auto* delText = keloLabel(QString(), 14, 400, KeloColor::accent, del);
    delText->setObjectName(u"combinationGoodsDeleteText"_s);
    dl->addWidget(delText);
    dl->addStretch(1);
    connect(del, &KeloTapArea::tapped, this, [this, key] {
        goodsInfo.removeIf([&key](const GoodsCombinationGoodsInfo& e) { return store_goods::goodsSpecKey(e.goodsId, e.optionId) == key; });
        refresh();
    });
    rh->addWidget(del);
    return row;
}

// The pointer leads into goodsInfo and is good until that list next changes, so use it at once and
// do not store it. Null means the goods are no longer in the group, which the row handlers check
// for.
GoodsCombinationGoodsInfo* DialogGoodsCombinationEditor::entryOf(const QString& key) {
    for (GoodsCombinationGoodsInfo& e : goodsInfo)
        if (store_goods::goodsSpecKey(e.goodsId, e.optionId) == key) return &e;
    return nullptr;
}

void DialogGoodsCombinationEditor::refresh() {
    // The first call builds the widgets; later calls update what they show, so it can be called
    // after any change.
    if (!waiting_) build();
    const auto& e = t().goods.storeGoods.combination.editor;
    header_->setTitle(spec_.id ? e.editTitle : e.createTitle);
    waiting_->setText(t().common.pleaseWait);
    waiting_->setVisible(loading_);
    form_->setVisible(!loading_);
    // A kept field shows the value it stands for unless the cashier is typing in it.
    const auto follow = [](KeloFormInput* input, const QString& value) {
        if (!input->hasInputFocus() && input->text() != value) input->controller()->setText(value);
    };
    const auto& f = t().goods.storeGoods.combination.fields;
    nameItem_->setLabel(f.groupNameWithColon);
    nameInput_->setPlaceholder(f.enterGroupName);
    follow(nameInput_, name);
    remarkItem_->setLabel(f.noteWithColon);
    remarkInput_->setPlaceholder(f.enterNote);
    follow(remarkInput_, remark);

    const auto& tb = t().goods.storeGoods.combination.table;
    const QStringList titles{tb.itemName, tb.variant, CurrencyFormat::runtimeCurrencyTextByRef(ProviderScope::of(this), tb.extraPrice),
                             tb.extraPackagingFee, tb.actions};
    for (int i = 0; i < headerLabels_.size(); ++i) headerLabels_[i]->setText(titles[i]);
    noGoods_->setText(t().goods.storeGoods.combination.empty.noItems);
    noGoods_->setVisible(goodsInfo.isEmpty());
    goodsHeader_->setVisible(!goodsInfo.isEmpty());
    QStringList keys;
    // The keys follow the order of goodsInfo, which lets the loop below treat row i, keys[i] and
    // goodsInfo[i] as the same goods.
    for (const GoodsCombinationGoodsInfo& g : std::as_const(goodsInfo)) keys << store_goods::goodsSpecKey(g.goodsId, g.optionId);
    goodsRows_->update(keys, [this, &keys](int i) { return goodsRow(keys[i]); });
    for (int i = 0; i < goodsRows_->count(); ++i) {
        QWidget* row = goodsRows_->at(i);
        const GoodsCombinationGoodsInfo& g = goodsInfo[i];
        row->findChild<KeloImage*>(u"combinationGoodsImage"_s)->setThumb(g.thumb.value_or(QString()));
        row->findChild<QLabel*>(u"combinationGoodsName"_s)->setText(g.goodsName.value_or(u"-"_s));
        row->findChild<QLabel*>(u"combinationGoodsSpec"_s)->setText(g.optionName && !g.optionName->isEmpty() ? *g.optionName : u"—"_s);
        auto* price = row->findChild<KeloFormInput*>(keys[i] + u"_price"_s);
        const QString markup = combinationDecimal(g.priceMarkup.value_or(0));
        // Compared as numbers, so a typed "3" or "3.00" is not rewritten to "3.0" when the value
        // is the same.
        if (!price->hasInputFocus() && price->text().toDouble() != g.priceMarkup.value_or(0)) price->controller()->setText(markup);
        // Empty text reads as 0, so the test above passes over a new row whose markup is 0. This
        // one catches it and writes "0.0".
        if (price->text().isEmpty() && !price->hasInputFocus()) price->controller()->setText(markup);
        auto* packing = row->findChild<KeloSwitch*>(u"combinationGoodsPacking"_s);
        // Set on a difference alone, so the refresh started by the switch's own tap leaves it
        // untouched.
        if (packing->value() != g.additionalPackingCharges.value_or(false)) packing->setValue(g.additionalPackingCharges.value_or(false));
        row->findChild<QLabel*>(u"combinationGoodsDeleteText"_s)->setText(t().goods.storeGoods.combination.actions.delete_);
        // A widget made after its parent is on screen starts hidden, which is the case for rows
        // added by a later pick.
        if (row->isHidden()) row->show();
    }
    goodsList_->setFixedHeight(goodsListHeight(goodsInfo.size()));
    // The 50 is the add link's height of 38 plus the spacing of 12 above it; the further 20 is
    // extra room. The height is fixed, so it has to be set again whenever the number of goods
    // changes.
    goodsItem_->setFixedHeight(goodsListHeight(goodsInfo.size()) + 50 + 20);
    goodsItem_->setLabel(f.itemInfoWithColon);
    // The 30 shown here is the same limit that openGoodsPicker() passes as maxCount; change both
    // together.
    addText_->setText(t().goods.storeGoods.combination.editor.addItems(QString::number(goodsInfo.size()), u"30"_s));

    const auto& r = t().goods.storeGoods.combination.rules;
    const QStringList ruleTexts{r.requiredInputPrefix, r.requiredInputSuffix, r.optionalInputPrefix, r.optionalInputMiddle,
                                r.optionalInputSuffix};
    // The order has to match the order in which build() made the labels. A translation may leave a
    // piece empty, and hiding its label also removes the layout spacing around it.
    for (int i = 0; i < ruleTexts_.size(); ++i) {
        ruleTexts_[i]->setText(ruleTexts[i]);
        ruleTexts_[i]->setVisible(!ruleTexts[i].isEmpty());
    }
    // The circles were added in the order of their rule values, so the index serves as the value.
    for (int i = 0; i < ruleRadios_.size(); ++i) ruleRadios_[i]->setSelected(rule == i);
    for (const auto& [input, field] : std::as_const(ruleInputs_)) follow(input, *field);
    ruleItem_->setLabel(f.ruleWithColon);
}

// Returns the message to show, or nothing when the group can be saved. It also completes the goods
// entries, so it has to run before submit() copies them.
std::optional<QString> DialogGoodsCombinationEditor::validate() {
    const auto& v = t().goods.storeGoods.combination.validation;
    if (name.trimmed().isEmpty()) return v.enterGroupName;
    if (goodsInfo.isEmpty()) return v.selectItems;
    // Each entry is sent with a count of 1 and a markup, 0 when none was set.
    for (GoodsCombinationGoodsInfo& g : goodsInfo) {
        g.num = 1;
        if (!g.priceMarkup) g.priceMarkup = 0.0;
    }
    if (rule == 0) {
        // Text that is no integer becomes 0 and fails the lower bound. With three goods, 1 to 3
        // pass, while "4" and "2.5" are refused.
        const qint64 n = combinationCount(rule0Num).value_or(0);
        if (n < 1 || n > goodsInfo.size()) return v.requiredCountInvalid;
        return std::nullopt;
    }
    // Unreadable text becomes -1, which fails either bound. A minimum of 0 is allowed, making the
    // choice optional: 0 to 2 passes, 3 to 2 does not.
    const qint64 min = combinationCount(rule1MinNum).value_or(-1);
    const qint64 max = combinationCount(rule1MaxNum).value_or(-1);
    if (min < 0 || max < 1 || min > max) return v.optionalRangeInvalid;
    return std::nullopt;
}

void DialogGoodsCombinationEditor::submit() {
    // saving_ turns away a second tap while a save is under way. It is set after validation, so a
    // refused form can be corrected and sent again.
    if (saving_ || !goods_) return;
    if (const auto failed = validate()) return KeloNavigator::showToast(this, *failed);
    GoodsCombinationStruct group;
    group.goodsInfo = goodsInfo;
    group.id = spec_.id;
    group.name = name.trimmed();
    // A remark of nothing but blanks is left unset rather than sent as empty text.
    if (!remark.trimmed().isEmpty()) group.remark = remark.trimmed();
    group.rule = rule;
    // All three counts go along whichever rule is chosen. Those of the other rule were not
    // validated, so they may be unset when their text is no integer.
    group.rule0Num = combinationCount(rule0Num);
    group.rule1MinNum = combinationCount(rule1MinNum);
    group.rule1MaxNum = combinationCount(rule1MaxNum);
    group.status = status_;
    group.version = version_;
    saving_ = true;
    QPointer<DialogGoodsCombinationEditor> self(this);
    if (spec_.id) {
        // A refusal leaves the editor open with its input, and saving_ is cleared first so that it
        // can be submitted again.
        goods_->combinationUpdate(group).then(this, [self](const ApiOutcome<BaseApiModel>& r) {
            if (!self) return;
            self->saving_ = false;
            // A lost answer: the editor closes on the list the store shows (a
            // second save of a changed group would be refused as stale).
            if (!r.refusal()) KeloNavigator::pop(self);
        });
        return;
    }
    // Copied out of the dialog, because the steps after the create may run when the editor is
    // already gone.
    QPointer<StoreGoodsNotifier> goods = goods_;
    auto onCreated = spec_.onCreated;
    goods_->combinationCreate(group).then(this, [self, goods, group, onCreated](const std::optional<qint64>& created) {
        if (!self) return;
        self->saving_ = false;
        // Not made (refused, or its answer lost): the editor stays on what was typed.
        if (!created) return;
        const qint64 id = *created;
        // Without a usable id or a notifier the new group cannot be read back, so the editor
        // closes without calling onCreated.
        if (id <= 0 || !goods) return KeloNavigator::pop(self);
        // Bound to the notifier and not to the dialog, so onCreated is still called if the editor
        // is closed while the detail is being read.
        goods->combinationDetailGet(id).then(goods, [self, group, id, onCreated](const auto& detail) {
            // Starts from what was typed and is replaced by the stored group if the read succeeds,
            // so the caller gets an item either way.
            store_goods::GoodsCombinationListItem item = store_goods::combinationListItemOf(group, id);
            if (const auto* read = detail.taken(); read && read->data)
                item = store_goods::combinationListItemOf(read->data->data, id);
            if (onCreated) onCreated(item);
            if (self) KeloNavigator::pop(self);
        });
    });
}

// Hands the present goods to the selector as its current selection, with the goods and spec key as
// the record id, so that confirming without a change returns the same goods.
void DialogGoodsCombinationEditor::openGoodsPicker() {
    QStringList keys;
    QList<GoodsSpecMapList> records;
    for (const GoodsCombinationGoodsInfo& g : std::as_const(goodsInfo)) {
        const QString key = store_goods::goodsSpecKey(g.goodsId, g.optionId);
        keys << key;
        GoodsSpecMapList m;
        m.goodsId = g.goodsId;
        m.optionId = g.optionId;
        m.goodsName = g.goodsName.value_or(QString());
        m.name = g.optionName.value_or(QString());
        m.thumb = g.thumb.value_or(QString());
        m.id = key;
        m.status = 1;
        records << m;
    }
    QPointer<DialogGoodsCombinationEditor> self(this);
    // The result is taken from onGoodsConfirm, which delivers full records; onConfirm carries bare
    // keys and is left empty. The guarded pointer covers an editor that is gone by then.
    KeloNavigator::showDialog(this, new SpecGoodsSelector({.selectedKeys = keys, .selectedGoods = records, .maxCount = 30,
                                                           .onConfirm = [](const QStringList&) {},
                                                           .onGoodsConfirm = [self](const QList<GoodsSpecMapList>& picked) {
                                                               if (self) self->takeGoods(picked);
                                                           }}));
}

// Replaces the group by the picked records, in their order. Goods that were already there keep
// their count, markup and packing setting, while names and picture come from the pick: a markup of
// 2.5 survives, and newly added goods start at 0 without packing charges. Goods not in the pick
// drop out with their settings.
void DialogGoodsCombinationEditor::takeGoods(const QList<GoodsSpecMapList>& records) {
    QList<GoodsCombinationGoodsInfo> next;
    for (const GoodsSpecMapList& r : records) {
        GoodsCombinationGoodsInfo found{.goodsId = r.goodsId, .num = 1, .optionId = r.optionId};
        for (const GoodsCombinationGoodsInfo& e : std::as_const(goodsInfo))
            if (e.goodsId == r.goodsId && e.optionId == r.optionId) {
                found = e;
                break;
            }
        GoodsCombinationGoodsInfo entry;
        entry.goodsId = r.goodsId;
        entry.optionId = r.optionId;
        entry.goodsName = r.goodsName;
        entry.optionName = r.name;
        entry.thumb = r.thumb;
        entry.num = found.num;
        entry.priceMarkup = found.priceMarkup.value_or(0.0);
        entry.additionalPackingCharges = found.additionalPackingCharges.value_or(false);
        next.append(entry);
    }
    goodsInfo = std::move(next);
    // Under the range rule the maximum follows the number of goods, so picking four sets it to "4"
    // over whatever was typed. Under the fixed rule the range fields are left alone.
    if (rule == 1) rule1MaxNum = QString::number(goodsInfo.size());
    refresh();
}

}  // namespace kelo

#include "moc_dialog_goods_combination_editor.cpp"
