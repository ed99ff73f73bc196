/*
 * Turns typed text and a picked category into the tiles of the grid. A change of the text goes
 * through the debounce to goodsSearch, which fills matched_; goodsSearchByCate narrows that to
 * shown_, and redraw hands the goods at those positions to the grid or shows the empty box. Both
 * vectors hold positions in goods_, so they, goods_ and index_ have to be replaced together. The
 * index is built on the pool, and its result is taken only if no newer build has been started
 * since.
 */
#include "pages/checkstand/menu/components/search/search_goods_list.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/menu/components/goods_list/goods_category_filter.h"
#include "pages/checkstand/menu/components/goods_list/goods_list.h"
#include "pages/checkstand/menu/components/search/goods_search_input.h"
#include "provider/provider_scope.h"
#include "utils/background_work.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <utility>

namespace kelo {

namespace {

constexpr int kSearchHeaderHeight = 64;
constexpr int kSearchBackWidth = 70;
constexpr int kSearchSide = 12;
const QString kGoodsListPanel = QStringLiteral("goodsList");

}  // namespace

SearchGoodsList::SearchGoodsList(QWidget* parent)
    : QWidget(parent),
      controller_(new KeloTextController({}, this)),
      searchDebounce_([this](const QString& text) { goodsSearch(text); }, std::chrono::milliseconds(searchDebounceMs)) {
    setObjectName(QStringLiteral("SearchGoodsList"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::pageGrey);
    setPalette(pal);

    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);

    auto* headerRow = new QWidget(this);
    headerRow->setObjectName(QStringLiteral("SearchHeaderRow"));
    headerRow->setAutoFillBackground(true);
    QPalette white = headerRow->palette();
    white.setColor(QPalette::Window, Qt::white);
    headerRow->setPalette(white);
    headerRow->setFixedHeight(kSearchHeaderHeight);
    auto* row = new QHBoxLayout(headerRow);
    row->setContentsMargins(kSearchSide, 0, 0, 0);
    row->setSpacing(0);
    back_ = new KeloDrawerHeader({.showBack = true, .width = kSearchBackWidth, .height = kSearchHeaderHeight}, headerRow);
    row->addWidget(back_);
    input_ = new GoodsSearchInput(controller_, GoodsSearchInput::defaultWidth, headerRow);
    row->addWidget(input_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    column_->addWidget(headerRow);

    const GoodsGridWithEmpty body = goodsGridWithEmpty(t().checkstand.search.emptyGoods, this);
    body_ = body.body;
    grid_ = body.grid;
    emptyBox_ = body.emptyBox;
    empty_ = body.empty;
    QWidget* bodyHost = body.host;
    column_->addWidget(bodyHost, 1);

    connect(back_, &KeloDrawerHeader::backTapped, this, [this] {
        if (CheckStandNotifier* s = sale()) s->setGoodsPanelKey(kGoodsListPanel);
    });
    connect(controller_, &KeloTextController::textChanged, this, [this](const QString& text) { searchDebounce_(text); });
    connect(input_, &GoodsSearchInput::focusChanged, this, [this](bool focused) {
        if (!focused) return;
        // A new search starts from an empty field (and shows every goods).
        controller_->clear();
        // Asked for directly as well, so the reset does not depend on clear() reporting a change:
        // focusing an already empty field still brings the category back to "All".
        searchDebounce_(QString());
    });
    memberChange_.setSingleShot(true);
    memberChange_.setInterval(memberChangeDelayMs);
    connect(&memberChange_, &QTimer::timeout, this, [this] { goodsInit(true); });
}

SearchGoodsList::~SearchGoodsList() = default;

// The scope around this widget comes first, then the root one. The result is null without a scope,
// so callers check it on every use.
CheckStandNotifier* SearchGoodsList::sale() const {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) scope = ProviderScope::root();
    return scope ? scope->read(checkStandNotifierRiver) : nullptr;
}

void SearchGoodsList::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // started_ is set only once a sale is found, so a show that finds none leaves the start to the
    // next show.
    if (!started_) start();
}

void SearchGoodsList::start() {
    CheckStandNotifier* s = sale();
    if (!s) return;
    started_ = true;
    goodsInit();
    memberId_ = s->selectedMemberInfo.id;
    connect(s, &Notifier::changed, this, &SearchGoodsList::onSaleChanged);
    controller_->setText(searchText_);
}

void SearchGoodsList::onSaleChanged() {
    CheckStandNotifier* s = sale();
    if (!s) return;
    if (s->selectedMemberInfo.id != memberId_) {
        // Remembered at once, so that further changes of the sale with the same member do not push
        // the timer back.
        memberId_ = s->selectedMemberInfo.id;
        // Starting a running timer restarts it: members changed at 0 s and 1.5 s give one rebuild,
        // at 3.5 s.
        memberChange_.start();
    }
    // Bag counts and prices on the tiles follow the sale.
    if (ProviderScope* scope = ProviderScope::of(this)) grid_->setContext(goodsTileContext(scope));
}

void SearchGoodsList::goodsInit(bool reInit) {
    CheckStandNotifier* s = sale();
    if (!s) return;
    // The index of a large menu takes tens of milliseconds to build: it is
    // built on the pool. Until it comes a first opening shows every goods
    // and keeps what is typed for it; a rebuild leaves the last list and its
    // matches on screen and takes the new list with its index.
    const QList<GoodsListStruct> list = s->allGoodsList;
    // Each call takes a new number. If build 2 is started while build 1 still runs, build 1 comes
    // back with 1 against indexBuild_ 2 and is dropped, whichever finishes first.
    const quint64 build = ++indexBuild_;
    // Still true for a second call made before any index has come, so that call also shows its
    // list at once.
    const bool first = !index_;
    if (first) {
        goods_ = list;
        matched_.resize(std::size_t(goods_.size()));
        for (std::size_t i = 0; i < matched_.size(); ++i) matched_[i] = int(i);
        shown_ = matched_;
        redraw();
    }
    // The work captures only the list, by value, and touches no member of the widget; the members
    // change in the continuation below.
    offUiThread<std::shared_ptr<GoodsSearchIndex>>([list]() -> Result<std::shared_ptr<GoodsSearchIndex>> {
        auto index = std::make_shared<GoodsSearchIndex>();
        index->build(list);
        return index;
    }).then(this, [this, build, list, first, reInit](const Result<std::shared_ptr<GoodsSearchIndex>>& built) {
        // A failed build changes nothing: the goods, index and matches already held stay in use.
        if (build != indexBuild_ || !built) return;
        goods_ = list;
        index_ = *built;
        // Copied, since the index reuses its result buffer at the next search.
        matched_ = index_->search(QString());
        shown_ = matched_;
        if (first) {
            // The exchange empties the slot, so the text is searched once. An empty text counts as
            // typed too; only nullopt means that nothing was.
            if (std::optional<QString> typed = std::exchange(typedWhileBuilding_, std::nullopt)) goodsSearch(*typed);
            return;
        }
        if (reInit && (!searchText_.isEmpty() || cateId_ != -1)) {
            // unRender keeps the chosen category, which a plain search would put back to "All",
            // and leaves the one redraw to goodsSearchByCate.
            goodsSearch(searchText_, true);
            goodsSearchByCate();
            return;
        }
        redraw();
    });
}

void SearchGoodsList::goodsSearch(const QString& text, bool unRender) {
    if (!index_) {
        // Only the latest text is kept; an earlier one is overwritten.
        typedWhileBuilding_ = text;
        return;
    }
    // An empty text passes even when repeated, because it also has to reset the category. unRender
    // passes because the same text must be run again on a new index.
    if (text == searchText_ && !text.isEmpty() && !unRender) return;
    searchText_ = text;
    matched_ = index_->search(text);
    shown_ = matched_;
    if (unRender) return;
    cateId_ = -1;
    cateIndex_ = 0;
    redraw();
}

void SearchGoodsList::goodsSearchByCate() {
    if (cateId_ == -1) {
        shown_ = matched_;
    } else {
        // A subcategory wins over its parent: with cateId_ 5 and subCateId_ 12 goods of 12 are
        // wanted, with subCateId_ 0 those of 5. Walking matched_ in order keeps shown_ in menu
        // order.
        const qint64 wanted = subCateId_ >= 1 ? subCateId_ : cateId_;
        shown_.clear();
        for (int at : matched_)
            if (goods_.at(at).cateIds.contains(wanted)) shown_.push_back(at);
    }
    redraw();
}

// A level 1 pick also picks its first child, or 0 when it has none, which means the whole
// category. A pick of another level changes only the subcategory and keeps the parent and its
// index.
void SearchGoodsList::selectCategory(const GoodsCategoryListStruct& category, qint64 index) {
    if (category.level == 1) {
        cateIndex_ = index;
        cateId_ = category.id.value_or(0);
        subCateId_ = category.children.isEmpty() ? 0 : category.children.first().id.value_or(0);
    } else {
        subCateId_ = category.id.value_or(0);
    }
    goodsSearchByCate();
    // Losing the focus does not clear the text, as the focus handler ignores it; the next tap on
    // the field gains the focus again and so starts a new search.
    if (QWidget* editor = input_->field()->editor()) editor->clearFocus();
}

QList<qint64> SearchGoodsList::shownGoodsIds() const {
    QList<qint64> ids;
    ids.reserve(qsizetype(shown_.size()));
    for (int at : shown_) ids << goods_.at(at).id;
    return ids;
}

// Read from the stacked layout itself, so it follows the last redraw and needs no flag.
bool SearchGoodsList::showsEmptyState() const { return body_->currentWidget() == emptyBox_; }

void SearchGoodsList::placeFilter() {
    // The bar is made once; a new pick is marked on it, so a press or a drag
    // begun on it goes on.
    if (filter_) {
        // Compares the ids only, so a change of cateIndex_ alone does not reach the bar.
        if (filter_->highlightedId() != cateId_ || filter_->highlightedSubId() != subCateId_)
            filter_->setSelection(cateId_, subCateId_, cateIndex_);
        return;
    }
    filter_ = new GoodsCategoryFilter(
        {.selectedId = cateId_,
         .selectedSubId = subCateId_,
         .selectedIndex = cateIndex_,
         .inSearch = true,
         .onSelect = [this](const GoodsCategoryListStruct& c, qint64 index) { selectCategory(c, index); }},
        this);
    // Position 1 is right below the header row; the body moves down to 2.
    column_->insertWidget(1, filter_);
}

void SearchGoodsList::redraw() {
    ProviderScope* scope = ProviderScope::of(this);
    // Unlike sale(), this does not fall back to the root scope: nothing is drawn until the widget
    // has a scope around it.
    if (!scope) return;
    placeFilter();
    const GoodsTileContext context = goodsTileContext(scope);
    if (shown_.empty()) {
        body_->setCurrentWidget(emptyBox_);
        // The grid is emptied too, so it keeps no tiles of an earlier search behind the empty box.
        grid_->setGoods({}, false, goodsWidgetDimensCalc(KeloScale::screenSize().width(), context.goodsCardType),
                        context, false);
        return;
    }
    // Every goods (positions are in order, so as many is all of them) is the
    // menu's list itself, shared: a copy of 50,000 goods held the screen.
    QList<GoodsListStruct> shown;
    if (qsizetype(shown_.size()) == goods_.size()) {
        shown = goods_;
    } else {
        shown.reserve(qsizetype(shown_.size()));
        for (int at : shown_) shown << goods_.at(at);
    }
    grid_->setGoods(shown, false, goodsWidgetDimensCalc(KeloScale::screenSize().width(), context.goodsCardType),
                    context, false);
    // Switched to last, when the grid already holds the new goods, so that leaving the empty box
    // does not bring up the old ones.
    body_->setCurrentWidget(grid_);
}

}  // namespace kelo

#include "moc_search_goods_list.cpp"
