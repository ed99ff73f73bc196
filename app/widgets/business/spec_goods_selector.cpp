#include "widgets/business/spec_goods_selector.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "pages/goods/store_goods/editor/kit/goods_cate_selector.h"
#include "widgets/business/selector_parts.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_pagination.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelo {

namespace {

constexpr int kSpecRowHeight = 70;
constexpr int kSpecHeaderHeight = 50;
constexpr int kSpecNameWidth = 200;
constexpr int kSpecColumnWidths[] = {100, 110, 180, 130};

}  // namespace

SpecGoodsSelector::SpecGoodsSelector(SpecGoodsSelectorSpec spec, QWidget* parent)
    : SelectorFrame(QStringLiteral("SpecGoodsSelector"), t().widgets.selector.specGoods.title, parent), spec_(std::move(spec)),
      selected_(spec_.selectedKeys) {
    for (store_goods::GoodsSpecMapList& record : spec_.selectedGoods) {
        if (!record.id) record.id = rowKey(record.goodsId, record.optionId);
        storeRecord(*record.id, record);
    }
    const auto& tr = t().widgets.selector;
    QVBoxLayout* layout = body();

    QHBoxLayout* bar = selectorToolbar();
    search_ = new SelectorSearchField(220, tr.specGoods.enterGoodsName);
    connect(search_, &SelectorSearchField::changed, this, [this](const QString& text) { keyword_ = text; });
    connect(search_, &SelectorSearchField::submitted, this, [this](const QString& text) {
        keyword_ = text;
        goodsListGet(1);
    });
    connect(search_, &SelectorSearchField::cleared, this, [this] {
        keyword_.clear();
        goodsListGet(1);
    });
    bar->addWidget(search_);
    category_ = new KeloFormSelectLayout({.size = {180, 38}, .placeholder = tr.specGoods.selectGoodsCategory});
    category_->setProperty("keloElides", true);
    connect(category_, &KeloTapArea::tapped, this, &SpecGoodsSelector::openCategoryPicker);
    bar->addWidget(category_);
    statusButton_ = new KeloFormSelectLayout({.size = {110, 38}, .text = statusText()});
    connect(statusButton_, &KeloTapArea::tapped, this, &SpecGoodsSelector::openStatusMenu);
    bar->addWidget(statusButton_);
    auto* resetButton = new KeloButton(
        {.type = KeloButtonType::primary, .text = tr.common.reset, .size = {80, 38}, .fontSize = 14});
    connect(resetButton, &KeloButton::tapped, this, &SpecGoodsSelector::reset);
    resetButton_ = resetButton;
    bar->addWidget(resetButton);
    bar->addStretch(1);
    layout->addLayout(bar);

    headerRow_ = new QWidget;
    headerRow_->setFixedHeight(kSpecHeaderHeight);
    layout->addWidget(headerRow_);

    rows_ = new KeloTableModel(this);
    table_ = new KeloTable(
        {.columns = {{.key = QStringLiteral("name"), .width = kSpecNameWidth,
                      .cellBuilder = [this](const KeloTableRow&, int i) { return nameCell(i); }},
                     {.key = QStringLiteral("spec"), .width = qreal(kSpecColumnWidths[0])},
                     {.key = QStringLiteral("minPrice"), .width = qreal(kSpecColumnWidths[1])},
                     {.key = QStringLiteral("categoryName"), .width = qreal(kSpecColumnWidths[2])},
                     {.key = QStringLiteral("status"), .width = qreal(kSpecColumnWidths[3]),
                      .cellBuilder = [this](const KeloTableRow&, int i) { return statusCell(i); }}},
         .data = rows_,
         .rowKey = QStringLiteral("id"),
         .headerHeight = 0,
         .rowHeight = kSpecRowHeight,
         .width = qreal(dialogWidth)});
    layout->addWidget(table_, 1);

    bindTexts(this, [this](const Translations&) { retranslate(); });
}

QString SpecGoodsSelector::rowKey(qint64 goodsId, qint64 specId) {
    return QString::number(goodsId) + u'_' + QString::number(specId);
}

QString SpecGoodsSelector::priceText(double price) { return selectorValueText(Json(price)); }

void SpecGoodsSelector::showEvent(QShowEvent* event) {
    KeloDialogLayout::showEvent(event);
    if (started_) return;
    started_ = true;
    goodsListGet(1);
}

void SpecGoodsSelector::storeRecord(const QString& key, const store_goods::GoodsSpecMapList& record) {
    for (auto& [k, r] : selectedMap_)
        if (k == key) {
            r = record;
            return;
        }
    selectedMap_.append({key, record});
}

void SpecGoodsSelector::dropRecord(const QString& key) {
    selectedMap_.removeIf([&](const auto& entry) { return entry.first == key; });
}

QList<store_goods::GoodsSpecMapList> SpecGoodsSelector::selectedRecords() const {
    QList<store_goods::GoodsSpecMapList> out;
    for (const QString& key : selected_)
        for (const auto& [k, r] : selectedMap_)
            if (k == key) {
                out << r;
                break;
            }
    return out;
}

bool SpecGoodsSelector::pageAllChosen() const {
    if (goodsLs_.isEmpty()) return false;
    for (const store_goods::GoodsSpecMapList& row : goodsLs_)
        if (!isChosen(row.id.value_or(QString()))) return false;
    return true;
}

void SpecGoodsSelector::goodsListGet(int page) {
    if (loading_) return;
    loading_ = true;
    store_goods::GetSpecListReq query;
    query.categoryIds = categoryIds_;
    query.containStoreGoods = 1;
    query.name = keyword_;
    query.page = page;
    query.pageSize = kSelectorPageSize;
    query.status = status_;
    query.type = 0;
    query.isSaveLiquor = spec_.isSaveLiquor.value_or(0);
    selectorLoad(this, store_goods::StoreGoodsApi().specListGet(query),
                 [this, page](const ApiOutcome<BaseApiModelEx<store_goods::GoodsSpecMapListResp>>& outcome) {
                     // The envelope as read, taken or refused; none when the answer was lost.
                     const BaseApiModelEx<store_goods::GoodsSpecMapListResp>* answer = outcome.answer();
                     page_ = page;
                     if (page == 1) ++pageKey_;
                     if (answer && answer->code != 0) {
                         KeloNavigator::showToast(this, answer->msg);
                     } else if (answer) {
                         QList<store_goods::GoodsSpecMapList> rows =
                             answer->data ? answer->data->list : QList<store_goods::GoodsSpecMapList>{};
                         for (store_goods::GoodsSpecMapList& row : rows) {
                             row.id = rowKey(row.goodsId, row.optionId);
                             if (isChosen(*row.id)) storeRecord(*row.id, row);
                         }
                         goodsLs_ = std::move(rows);
                         total_ = std::max<qint64>(0, answer->data ? answer->data->count : 0);
                         pageCount_ = selectorPageCount(total_);
                         allSelected_ = pageAllChosen();
                         selectorScrollToTop(table_);
                     }
                     loading_ = false;
                     rebuild();
                 });
}

bool SpecGoodsSelector::canSelectMore() {
    if (!spec_.maxCount || selected_.size() + 1 <= *spec_.maxCount) return true;
    KeloNavigator::showToast(this, t().widgets.selector.specGoods.maxSelectCount(limitNamed));
    return false;
}

void SpecGoodsSelector::toggleRow(int index) {
    if (index < 0 || index >= goodsLs_.size()) return;
    const store_goods::GoodsSpecMapList& row = goodsLs_[index];
    const QString key = row.id.value_or(rowKey(row.goodsId, row.optionId));
    if (isChosen(key)) {
        selected_.removeAll(key);
        dropRecord(key);
        allSelected_ = false;
    } else {
        if (!canSelectMore()) return;
        selected_ << key;
        storeRecord(key, row);
        allSelected_ = pageAllChosen();
    }
    rebuild();
}

void SpecGoodsSelector::goodsSelectedAll() {
    allSelected_ = !allSelected_;
    QStringList pageKeys;
    for (const store_goods::GoodsSpecMapList& row : std::as_const(goodsLs_)) pageKeys << row.id.value_or(QString());
    selected_.removeIf([&](const QString& k) { return pageKeys.contains(k); });
    for (const QString& k : std::as_const(pageKeys)) dropRecord(k);
    if (allSelected_) {
        qsizetype take = goodsLs_.size();
        if (spec_.maxCount) take = std::clamp<qsizetype>(*spec_.maxCount - selected_.size(), 0, goodsLs_.size());
        if (take < goodsLs_.size())
            KeloNavigator::showToast(this, t().widgets.selector.specGoods.maxSelectCount(limitNamed));
        for (qsizetype i = 0; i < take; ++i) {
            selected_ << pageKeys[i];
            storeRecord(pageKeys[i], goodsLs_[i]);
        }
    }
    allSelected_ = pageAllChosen();
    rebuild();
}

void SpecGoodsSelector::setKeyword(const QString& keyword) {
    keyword_ = keyword;
    search_->setText(keyword);
}

void SpecGoodsSelector::setStatus(qint64 status) {
    status_ = status;
    statusButton_->setText(statusText());
    goodsListGet(1);
}

void SpecGoodsSelector::setCategories(const QList<qint64>& ids, const QString& text) {
    categoryIds_ = ids;
    categoryText_ = text;
    category_->setText(text);
    goodsListGet(1);
}

void SpecGoodsSelector::openCategoryPicker() {
    QPointer<SpecGoodsSelector> self(this);
    KeloNavigator::showDialog(this, new store_goods::GoodsCateSelector(
                                        {.selectedIds = categoryIds_,
                                         .showBrand = true,
                                         .createRow = false,
                                         .onConfirm = [self](const QList<qint64>& ids, const QString& names) {
                                             if (self) self->setCategories(ids, names);
                                         }}));
}

void SpecGoodsSelector::openStatusMenu() {
    const auto& tr = t();
    const QList<store_goods::GoodsStateItem> options{{tr.common.all, -1},
                                                 {tr.widgets.selector.common.onShelf, 1},
                                                 {tr.widgets.selector.common.offShelf, 0}};
    QList<KeloMenuEntry> entries;
    for (const store_goods::GoodsStateItem& option : options) {
        const qint64 value = option.value;
        entries.append({.text = option.label, .marked = value == status_, .onChoose = [this, value] { setStatus(value); }});
    }
    statusMenu_ = showKeloMenu(statusButton_, entries, statusButton_->width());
}

void SpecGoodsSelector::reset() {
    status_ = -1;
    categoryIds_.clear();
    categoryText_.clear();
    keyword_.clear();
    search_->setText(QString());
    category_->setText(QString());
    statusButton_->setText(statusText());
    goodsListGet(1);
}

void SpecGoodsSelector::confirm() {
    const auto keysDone = spec_.onConfirm;
    const auto goodsDone = spec_.onGoodsConfirm;
    const QStringList keys = selected_;
    const QList<store_goods::GoodsSpecMapList> records = selectedRecords();
    KeloNavigator::pop(this);
    if (keysDone) keysDone(keys);
    if (goodsDone) goodsDone(records);
}

QString SpecGoodsSelector::statusText() const {
    const auto& tr = t().widgets.selector;
    if (status_ == 1) return tr.common.onShelf;
    if (status_ == 0) return tr.common.offShelf;
    return tr.specGoods.goodsStatus;
}

QWidget* SpecGoodsSelector::nameCell(int index) {
    if (index < 0 || index >= goodsLs_.size()) return nullptr;
    const store_goods::GoodsSpecMapList& row = goodsLs_[index];
    auto* cell = new QWidget;
    auto* line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* box = new KeloCheckbox({.checked = isChosen(row.id.value_or(QString()))}, cell);
    box->setObjectName(QStringLiteral("SpecGoodsRowBox"));
    connect(box, &KeloCheckbox::changed, this, [this, index](bool) { toggleRow(index); });
    line->addWidget(box);
    line->addWidget(new KeloImage({.thumb = row.thumb, .width = 50, .height = 50, .fit = KeloBoxFit::cover,
                                   .exactSize = true},
                                  cell));
    const int textWidth = kSpecNameWidth - 24 - KeloCheckbox::boxSize - 50 - 16;
    line->addWidget(selectorTwoLines(row.goodsName, textWidth, cell));
    return cell;
}

QWidget* SpecGoodsSelector::statusCell(int index) const {
    if (index < 0 || index >= goodsLs_.size()) return nullptr;
    return selectorStatusLabel(goodsLs_[index].status != 0);
}

void SpecGoodsSelector::retranslate() {
    const auto& tr = t().widgets.selector;
    setTitle(tr.specGoods.title);
    search_->setHint(tr.specGoods.enterGoodsName);
    KeloFormSelectLayoutSpec cat = category_->spec();
    cat.placeholder = tr.specGoods.selectGoodsCategory;
    category_->setSpec(cat);
    statusButton_->setText(statusText());
    static_cast<KeloButton*>(resetButton_)->setText(tr.common.reset);
    setFooterTexts(tr.common.selectedPrefix, tr.common.selectedGoodsSuffix);

    // The grid's header, made once: the select-all box with the name title,
    // then the titled cells; a language switch sets their texts.
    const bool made = allBox_ != nullptr;
    if (!made) {
        auto* first = labelWidgetGet(QString(), kSpecNameWidth, kSpecHeaderHeight, Qt::AlignLeft, headerRow_);
        auto* firstLayout = static_cast<QHBoxLayout*>(first->layout());
        delete firstLayout->takeAt(0)->widget();
        allBox_ = new KeloCheckbox({.checked = allSelected_}, first);
        allBox_->setObjectName(QStringLiteral("SpecGoodsAllBox"));
        connect(allBox_, &KeloCheckbox::changed, this, [this](bool) { goodsSelectedAll(); });
        firstLayout->setSpacing(8);
        firstLayout->addWidget(allBox_);
        nameTitle_ = keloLabel({}, 14, 700, KeloColor::text, first);
        firstLayout->addWidget(nameTitle_, 1);
        selectorHeaderLayout(headerRow_)->addWidget(first);
    }
    nameTitle_->setText(tr.common.goodsName);
    const QString price = CurrencyFormat::runtimeCurrencyTextByRef(ProviderScope::of(this), tr.common.priceYuan);
    const QStringList titles{tr.common.spec, price, tr.common.goodsCategory, tr.common.status};
    QList<int> widths;
    int used = kSpecNameWidth;
    for (int i = 0; i < titles.size(); ++i) {
        widths << (i + 1 == titles.size() ? dialogWidth - used : kSpecColumnWidths[i]);
        used += widths.last();
    }
    selectorHeaderTitles(headerRow_, headerTitles_, titles, widths, kSpecHeaderHeight);
    // The rows there are drawn again in the new language; they stay.
    if (made) rows_->setRows(QList<QVariantMap>(rows_->rows()));
    rebuild();
}

void SpecGoodsSelector::rebuild() {
    QList<QVariantMap> rows;
    rows.reserve(goodsLs_.size());
    for (const store_goods::GoodsSpecMapList& g : std::as_const(goodsLs_)) {
        const QString key = g.id.value_or(QString());
        rows.append({{QStringLiteral("id"), key},
                     {QStringLiteral("chosen"), isChosen(key)},
                     {QStringLiteral("spec"), g.name.isEmpty() ? QStringLiteral("-") : g.name},
                     {QStringLiteral("minPrice"), priceText(g.price)},
                     {QStringLiteral("categoryName"), QStringList(g.categoryName).join(u',')},
                     {QStringLiteral("status"), g.status}});
    }
    selectorApplyRows(rows_, std::move(rows));
    if (allBox_) allBox_->setChecked(allSelected_);
    setCount(selected_.size());
    refreshPager(pageKey_, pageCount_, page_, 10, [this](int p) { goodsListGet(p); });
}

Future<QVariant> showSpecGoodsSelector(const QWidget* context, SpecGoodsSelectorSpec spec) {
    return KeloNavigator::showDialog(context, new SpecGoodsSelector(std::move(spec)));
}

}  // namespace kelo

#include "moc_spec_goods_selector.cpp"
