#include "pages/goods/store_goods/widgets/dialog_goods_combination_editor.h"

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
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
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
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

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
    body_->addWidget(new KeloDialogHeader({.title = spec_.id ? e.editTitle : e.createTitle, .padding = QMargins(0, 0, 0, 0)}));
    // The form goes between the two and takes all the height (no stretch to share it with).
    body_->addWidget(new KeloDialogFooter({.onConfirm = [this] { submit(); }}));
    setChild(body);
    if (spec_.id) load();
    refresh();
}

Future<QVariant> DialogGoodsCombinationEditor::show(const QWidget* from, DialogGoodsCombinationEditorSpec spec) {
    return KeloNavigator::showDialog(from, new DialogGoodsCombinationEditor(storeGoodsOf(from), std::move(spec)));
}

void DialogGoodsCombinationEditor::load() {
    loading_ = true;
    QPointer<DialogGoodsCombinationEditor> self(this);
    goods_->combinationDetailGet(*spec_.id).then(this, [self](const auto& r) {
        if (!self) return;
        if (r && r->code == 0 && r->data) {
            const GoodsCombinationStruct& g = r->data->data;
            self->name = g.name;
            self->remark = g.remark.value_or(QString());
            self->status_ = g.status.value_or(1);
            self->rule = g.rule;
            self->version_ = g.version;
            self->rule0Num = QString::number(g.rule0Num.value_or(1));
            self->rule1MinNum = QString::number(g.rule1MinNum.value_or(1));
            self->rule1MaxNum = QString::number(g.rule1MaxNum.value_or(2));
            self->goodsInfo = g.goodsInfo;
        }
        self->loading_ = false;
        self->refresh();
    });
}

void DialogGoodsCombinationEditor::refresh() {
    if (form_) form_->deleteLater();
    QWidget* form = nullptr;
    if (loading_) {
        form = keloLabel(t().common.pleaseWait, 14, 400, KeloColor::secondaryText, nullptr);
        static_cast<QLabel*>(form)->setAlignment(Qt::AlignCenter);
    } else {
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
        const auto& f = t().goods.storeGoods.combination.fields;
        auto* nameInput = new KeloFormInput({.value = name, .size = {280, 38}, .placeholder = f.enterGroupName, .maxLength = 20,
                                             .showCounter = true});
        nameInput->setObjectName(u"combinationName"_s);
        connect(nameInput, &KeloFormInput::changed, this, [this](const QString& v) { name = v; });
        column->addWidget(new KeloFormItem({.label = f.groupNameWithColon, .required = true, .width = 840, .height = 38, .labelWidth = 110}, nameInput));
        auto* remarkInput = new KeloFormInput({.value = remark, .size = {280, 38}, .placeholder = f.enterNote, .maxLength = 20,
                                               .showCounter = true});
        connect(remarkInput, &KeloFormInput::changed, this, [this](const QString& v) { remark = v; });
        column->addWidget(new KeloFormItem({.label = f.noteWithColon, .width = 840, .height = 38, .labelWidth = 110}, remarkInput));

        // The goods box and the add link.
        auto* goodsBox = new QWidget;
        auto* gb = new QVBoxLayout(goodsBox);
        gb->setContentsMargins(0, 0, 0, 0);
        gb->setSpacing(12);
        auto* box = new QWidget;
        box->setFixedHeight(goodsListHeight(goodsInfo.size()));
        box->setStyleSheet(u"QWidget#combinationGoodsBox { border: 1px solid #E5E6EB; }"_s);
        box->setObjectName(u"combinationGoodsBox"_s);
        box->setAttribute(Qt::WA_StyledBackground);
        auto* bl = new QVBoxLayout(box);
        bl->setContentsMargins(1, 1, 1, 1);
        bl->setSpacing(0);
        const auto& tb = t().goods.storeGoods.combination.table;
        if (goodsInfo.isEmpty()) {
            auto* none = keloLabel(t().goods.storeGoods.combination.empty.noItems, 14, 400, KeloColor::secondaryText, box);
            none->setAlignment(Qt::AlignCenter);
            bl->addWidget(none);
        } else {
            auto* header = new QWidget(box);
            header->setFixedHeight(44);
            header->setStyleSheet(u"background: #F6F8FC;"_s);
            auto* hh = new QHBoxLayout(header);
            hh->setContentsMargins(12, 0, 12, 0);
            const QStringList titles{tb.itemName, tb.variant,
                                     CurrencyFormat::runtimeCurrencyTextByRef(ProviderScope::of(this), tb.extraPrice),
                                     tb.extraPackagingFee, tb.actions};
            const int widths[] = {0, 150, 120, 150, 120};
            for (int i = 0; i < titles.size(); ++i) {
                auto* l = keloLabel(titles[i], 14, 700, KeloColor::text, header);
                if (widths[i]) l->setFixedWidth(widths[i]);
                hh->addWidget(l, widths[i] ? 0 : 1);
            }
            bl->addWidget(header);
            for (qsizetype i = 0; i < goodsInfo.size(); ++i) {
                const GoodsCombinationGoodsInfo& g = goodsInfo[i];
                auto* row = new QWidget(box);
                row->setFixedHeight(58);
                auto* rh = new QHBoxLayout(row);
                rh->setContentsMargins(12, 0, 12, 0);
                auto* nameCell = new QWidget(row);
                auto* nc = new QHBoxLayout(nameCell);
                nc->setContentsMargins(0, 0, 0, 0);
                nc->setSpacing(8);
                nc->addWidget(new KeloImage({.thumb = g.thumb.value_or(QString()), .width = 36, .height = 36, .exactSize = true}, nameCell));
                auto* gn = keloLabel(g.goodsName.value_or(u"-"_s), 14, 400, KeloColor::text, nameCell);
                gn->setTextFormat(Qt::PlainText);
                gn->setWordWrap(true);
                nc->addWidget(gn, 1);
                rh->addWidget(nameCell, 1);
                auto* spec = keloLabel(g.optionName && !g.optionName->isEmpty() ? *g.optionName : u"—"_s, 14, 400, KeloColor::text, row);
                spec->setFixedWidth(150);
                rh->addWidget(spec);
                const QString key = store_goods::goodsSpecKey(g.goodsId, g.optionId);
                auto* price = new KeloFormInput({.value = combinationDecimal(g.priceMarkup.value_or(0)), .size = {80, 36},
                                                 .decimalMode = true, .decimalDigits = 2});
                price->setObjectName(key + u"_price"_s);
                connect(price, &KeloFormInput::changed, this, [this, key](const QString& v) {
                    for (GoodsCombinationGoodsInfo& e : goodsInfo)
                        if (store_goods::goodsSpecKey(e.goodsId, e.optionId) == key) e.priceMarkup = v.toDouble();
                });
                auto* priceCell = new QWidget(row);
                priceCell->setFixedWidth(120);
                (new QHBoxLayout(priceCell))->addWidget(price);
                priceCell->layout()->setContentsMargins(0, 0, 0, 0);
                rh->addWidget(priceCell);
                auto* packing = new KeloSwitch({.value = g.additionalPackingCharges.value_or(false)});
                connect(packing, &KeloSwitch::changed, this, [this, i](bool on) {
                    if (i < goodsInfo.size()) goodsInfo[i].additionalPackingCharges = on;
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
                dl->addWidget(keloLabel(t().goods.storeGoods.combination.actions.delete_, 14, 400, KeloColor::accent, del));
                dl->addStretch(1);
                connect(del, &KeloTapArea::tapped, this, [this, i] {
                    if (i < goodsInfo.size()) goodsInfo.removeAt(i);
                    refresh();
                });
                rh->addWidget(del);
                bl->addWidget(row);
            }
        }
        gb->addWidget(box);
        auto* add = new KeloTapArea;
        add->setObjectName(u"combinationAddItems"_s);
        add->setFixedHeight(38);
        auto* al = new QHBoxLayout(add);
        al->setContentsMargins(0, 0, 0, 0);
        al->addWidget(keloLabel(t().goods.storeGoods.combination.editor.addItems(QString::number(goodsInfo.size()), u"30"_s),
                                14, 400, KeloColor::accent, add));
        al->addStretch(1);
        connect(add, &KeloTapArea::tapped, this, &DialogGoodsCombinationEditor::openGoodsPicker);
        gb->addWidget(add);
        column->addWidget(new KeloFormItem({.label = f.itemInfoWithColon, .required = true, .width = 840,
                                            .height = goodsListHeight(goodsInfo.size()) + 50, .labelWidth = 110, .alignTop = true},
                                           goodsBox));

        // The two rule lines.
        const auto& r = t().goods.storeGoods.combination.rules;
        auto* rules = new QWidget;
        auto* rl = new QVBoxLayout(rules);
        rl->setContentsMargins(0, 0, 0, 0);
        rl->setSpacing(14);
        auto line = [&](qint64 value, const QList<std::pair<QString, QString*>>& parts) {
            auto* l = new KeloTapArea;
            l->setObjectName(value == 0 ? u"ruleFixed"_s : u"ruleRange"_s);
            l->setFixedHeight(38);
            auto* h = new QHBoxLayout(l);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(5);  // the English range line just fits beside the label column
            h->addWidget(new KeloRadioCircle(rule == value, std::nullopt, l));
            for (const auto& [text, field] : parts) {
                if (!text.isEmpty()) h->addWidget(keloLabel(text, 14, 400, KeloColor::text, l));
                if (field) {
                    auto* in = new KeloFormInput({.value = *field, .size = {82, 36}, .decimalMode = true, .decimalDigits = 2});
                    connect(in, &KeloFormInput::changed, this, [field](const QString& v) { *field = v; });
                    h->addWidget(in);
                }
            }
            h->addStretch(1);
            connect(l, &KeloTapArea::tapped, this, [this, value] {
                rule = value;
                refresh();
            });
            rl->addWidget(l);
        };
        line(0, {{r.requiredInputPrefix, &rule0Num}, {r.requiredInputSuffix, nullptr}});
        line(1, {{r.optionalInputPrefix, &rule1MaxNum}, {r.optionalInputMiddle, &rule1MinNum}, {r.optionalInputSuffix, nullptr}});
        column->addWidget(new KeloFormItem({.label = f.ruleWithColon, .width = 840, .height = 92, .labelWidth = 110, .alignTop = true}, rules));
        column->addStretch(1);
        scroll->setWidget(content);
        form = scroll;
    }
    form_ = form;
    body_->insertWidget(1, form, 1);
}

std::optional<QString> DialogGoodsCombinationEditor::validate() {
    const auto& v = t().goods.storeGoods.combination.validation;
    if (name.trimmed().isEmpty()) return v.enterGroupName;
    if (goodsInfo.isEmpty()) return v.selectItems;
    for (GoodsCombinationGoodsInfo& g : goodsInfo) {
        g.num = 1;
        if (!g.priceMarkup) g.priceMarkup = 0.0;
    }
    if (rule == 0) {
        const qint64 n = combinationCount(rule0Num).value_or(0);
        if (n < 1 || n > goodsInfo.size()) return v.requiredCountInvalid;
        return std::nullopt;
    }
    const qint64 min = combinationCount(rule1MinNum).value_or(-1);
    const qint64 max = combinationCount(rule1MaxNum).value_or(-1);
    if (min < 0 || max < 1 || min > max) return v.optionalRangeInvalid;
    return std::nullopt;
}

void DialogGoodsCombinationEditor::submit() {
    if (saving_ || !goods_) return;
    if (const auto failed = validate()) return KeloNavigator::showToast(this, *failed);
    GoodsCombinationStruct group;
    group.goodsInfo = goodsInfo;
    group.id = spec_.id;
    group.name = name.trimmed();
    if (!remark.trimmed().isEmpty()) group.remark = remark.trimmed();
    group.rule = rule;
    group.rule0Num = combinationCount(rule0Num);
    group.rule1MinNum = combinationCount(rule1MinNum);
    group.rule1MaxNum = combinationCount(rule1MaxNum);
    group.status = status_;
    group.version = version_;
    saving_ = true;
    QPointer<DialogGoodsCombinationEditor> self(this);
    if (spec_.id) {
        goods_->combinationUpdate(group).then(this, [self](const Result<BaseApiModel>& r) {
            if (!self) return;
            self->saving_ = false;
            if (r && r->code == 0) KeloNavigator::pop(self);
        });
        return;
    }
    QPointer<StoreGoodsNotifier> goods = goods_;
    auto onCreated = spec_.onCreated;
    goods_->combinationCreate(group).then(this, [self, goods, group, onCreated](const Result<BaseApiModelEx<BasePostModel>>& r) {
        if (!self) return;
        self->saving_ = false;
        if (!r || r->code != 0) return;
        const qint64 id = r->data ? r->data->id.value_or(0) : 0;
        if (id <= 0 || !goods) return KeloNavigator::pop(self);
        goods->combinationDetailGet(id).then(goods, [self, group, id, onCreated](const auto& detail) {
            store_goods::GoodsCombinationListItem item = store_goods::combinationListItemOf(group, id);
            if (detail && detail->code == 0 && detail->data) item = store_goods::combinationListItemOf(detail->data->data, id);
            if (onCreated) onCreated(item);
            if (self) KeloNavigator::pop(self);
        });
    });
}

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
    KeloNavigator::showDialog(this, new SpecGoodsSelector({.selectedKeys = keys, .selectedGoods = records, .maxCount = 30,
                                                           .onConfirm = [](const QStringList&) {},
                                                           .onGoodsConfirm = [self](const QList<GoodsSpecMapList>& picked) {
                                                               if (self) self->takeGoods(picked);
                                                           }}));
}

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
    if (rule == 1) rule1MaxNum = QString::number(goodsInfo.size());
    refresh();
}

}  // namespace kelo

#include "moc_dialog_goods_combination_editor.cpp"
