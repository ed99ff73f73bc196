/*
 * Builds the order-calling board: a header with the queue numbers, a column of status tiles, take
 * type tabs, the source and keyword filters, and the grid of orders. Controls do not redraw
 * themselves; they change the shared query or ask the repository to load, and the changed signals
 * of those two lead back to showQuery and showValue, which write the state into the widgets. The
 * page around it resets the query before the container is built, loads the list on its first show,
 * and swaps the side drawer by the name held in the drawer key provider.
 */
#include "pages/order_calling/order_calling.h"

#include "i18n/label_text.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order_calling/order_calling_detail_drawer.h"
#include "pages/order_calling/order_calling_list.h"
#include "pages/order_calling/state/order_calling_state.h"
#include "provider/provider_scope.h"
#include "widgets/business/global_menu.h"
#include "widgets/business/small_business_widgets.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyboard.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_tabs.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kelo {

namespace {

const QString kCallingRoute = QStringLiteral("/order/order-calling");
const QColor kRule{0xE9, 0xEC, 0xF0};
const QColor kMainGrey{0xF2, 0xF5, 0xF8};

// A line under or beside a block.
QWidget* callingRule(Qt::Orientation o, QWidget* parent) {
    auto* rule = new QWidget(parent);
    // A plain child widget lets its parent show through. Only with this flag is the palette's
    // Window colour painted.
    rule->setAutoFillBackground(true);
    QPalette pal = rule->palette();
    pal.setColor(QPalette::Window, kRule);
    rule->setPalette(pal);
    if (o == Qt::Horizontal) rule->setFixedHeight(1);
    else rule->setFixedWidth(1);
    return rule;
}

// The palette is inherited by child widgets too, but they paint the colour only if they fill their
// own background.
void callingFill(QWidget* w, const QColor& color) {
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
}

// The name is a function, not a string, so it is looked up at the moment of use. The list below is
// built once and would otherwise keep the language of its first use.
struct CallingSource {
    qint64 code;
    QString (*text)();
};

// The order sources of the filter, in menu order.
const QList<CallingSource>& callingSources() {
    // Menu order is not code order: 13 stands between 5 and 8. Code 0 is the entry for all sources
    // and is also what an unset channel is read as. A code absent here, such as 6, would leave the
    // source field on its placeholder.
    static const QList<CallingSource> sources = {
        {0, [] { return t().orderCalling.filter.sources.all; }},
        {1, [] { return t().orderCalling.filter.sources.wechatMiniProgram; }},
        {2, [] { return t().orderCalling.filter.sources.assistant; }},
        {3, [] { return t().orderCalling.filter.sources.cashierPos; }},
        {4, [] { return t().orderCalling.filter.sources.pospal; }},
        {5, [] { return t().orderCalling.filter.sources.alipayMiniProgram; }},
        {13, [] { return t().order.filter.channels.douyinMiniApp; }},
        {8, [] { return t().order.filter.channels.wxH5; }},
        {9, [] { return t().order.filter.channels.aliH5; }},
        {10, [] { return t().orderCalling.filter.sources.meituan; }},
        {11, [] { return t().orderCalling.filter.sources.eleme; }},
        {12, [] { return t().orderCalling.filter.sources.jd; }},
    };
    return sources;
}

}  // namespace

// --- status tile ----------------------------------------------------------------

OrderCallingMenuItem::OrderCallingMenuItem(qint64 value, QWidget* parent) : QWidget(parent), value_(value) {
    setObjectName(QStringLiteral("OrderCallingMenuItem"));
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
}

// Stores the three values and asks for a repaint, without comparing them with the old ones;
// update() merges several requests into one paint, so calling this for the five tiles on each
// change is cheap.
void OrderCallingMenuItem::setContent(const QString& label, qint64 count, bool selected) {
    label_ = label;
    count_ = count;
    selected_ = selected;
    update();
}

void OrderCallingMenuItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // Half a pixel in from each edge: a pen of width 1 is centred on its path, so the border then
    // covers whole pixels and is not cut off at the widget's edge.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    QColor fill = selected_ ? KeloColor::accentLight : KeloColor::white;
    // Divides the brightness by 1.04, so a white tile goes from 255 to about 245 while it is held
    // down.
    if (pressed_) fill = fill.darker(104);
    p.fillPath(box, fill);
    // The selected tile is marked by its tinted fill and has no border.
    if (!selected_) {
        p.setPen(QPen(KeloColor::fieldBorder, 1));
        p.drawPath(box);
    }
    const QColor ink = selected_ ? KeloColor::accent : KeloColor::text;
    p.setPen(ink);
    p.setFont(KeloTheme::font(14, selected_ ? 600 : 400));
    // Two lines for a long English label, the count under it.
    p.drawText(QRect(6, 14, side - 12, 40), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, label_);
    p.setFont(KeloTheme::font(24, 700));
    // The label's box ends at y 54 and is aligned to its bottom, so a label of one line still sits
    // right above the count, which starts at 56.
    p.drawText(QRect(6, 56, side - 12, 32), Qt::AlignCenter, QString::number(count_));
}

void OrderCallingMenuItem::mousePressEvent(QMouseEvent* event) {
    pressed_ = true;
    update();
    // Accepting the press keeps it from the parent; the release then comes to this tile even when
    // the pointer has left it.
    event->accept();
}

void OrderCallingMenuItem::mouseReleaseEvent(QMouseEvent* event) {
    // The flag is cleared before the signal goes out, so the tile is already back to rest when a
    // slot changes its content. A release outside the tile cancels the tap.
    const bool was = pressed_;
    pressed_ = false;
    update();
    if (was && rect().contains(event->position().toPoint())) emit tapped(value_);
}

// --- container ------------------------------------------------------------------

OrderCallingContainer::OrderCallingContainer(ProviderScope& scope, QWidget* parent) : QWidget(parent), scope_(scope) {
    setObjectName(QStringLiteral("OrderCallingContainer"));
    repo_ = scope_.read(orderCallingLsRepositoryProvider);
    req_ = scope_.read(orderCallingReqProvider);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The scanned text is not used: a scan just loads the list again.
    column->addWidget(new TicketQrCodeScanner([this](const QString&) { refreshData(); }, this));
    column->addWidget(buildHeader());
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(buildMenu());
    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(buildSubMenu());
    right->addWidget(buildMain(), 1);
    row->addLayout(right, 1);
    column->addLayout(row, 1);

    // Connected only after the four build methods have run. The drawing methods use the labels,
    // tabs, tiles and selects without null checks, so a signal that arrived earlier would hit
    // widgets not yet made.
    if (repo_) connect(repo_, &Notifier::changed, this, &OrderCallingContainer::showValue);
    if (req_) connect(req_, &Notifier::changed, this, &OrderCallingContainer::showQuery);
    // The texts are written by the two drawing methods, not by the widgets themselves, so a new
    // language has to run both again.
    bindTexts(this, [this](const Translations&) {
        showValue();
        showQuery();
    });
}

QWidget* OrderCallingContainer::buildHeader() {
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("OrderCallingHeader"));
    header->setFixedHeight(64);
    callingFill(header, KeloColor::white);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(16);
    auto* title = keloLabel({}, 18, 600, KeloColor::text, header);
    title->setObjectName(QStringLiteral("OrderCallingTitle"));
    // showValue casts this member to QLabel without a check, so what is stored here has to be a
    // label; the same holds for the queue text below.
    title_ = title;
    row->addWidget(title);
    row->addStretch(1);
    auto* queue = keloLabel({}, 14, 400, KeloColor::text, header);
    queue->setObjectName(QStringLiteral("OrderCallingQueue"));
    // Two numbers in the accent colour among the words: rich text made only
    // of our own texts and digits.
    queue->setTextFormat(Qt::RichText);
    queue_ = queue;
    row->addWidget(queue);
    finishAll_ = new KeloButton({.type = KeloButtonType::primary, .size = {96, 38}, .fontSize = 14}, header);
    finishAll_->setObjectName(QStringLiteral("OrderCallingFinishAll"));
    connect(finishAll_, &KeloButton::tapped, this, &OrderCallingContainer::finishAll);
    row->addWidget(finishAll_);
    column->addLayout(row, 1);
    column->addWidget(callingRule(Qt::Horizontal, header));
    return header;
}

// Creates one tile per status and keeps them in menuItems_ in the order made. Their texts and
// counts are filled in later by showQuery.
QWidget* OrderCallingContainer::buildMenu() {
    auto* menu = new QWidget(this);
    menu->setObjectName(QStringLiteral("OrderCallingMenu"));
    menu->setFixedWidth(140);
    callingFill(menu, KeloColor::white);
    auto* outer = new QHBoxLayout(menu);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(20, 12, 20, 12);
    column->setSpacing(8);
    // This order is a contract with showQuery, which pairs tiles with its labels and counts by
    // index: all, pending accept, making, pending pickup, completed. A value added, removed or
    // moved here needs the same change in both arrays there.
    for (qint64 value : {-1, 10, 20, 30, -2}) {
        if (value == -2) {
            column->addSpacing(4);
            column->addWidget(callingRule(Qt::Horizontal, menu));
            column->addSpacing(4);
        }
        auto* tile = new OrderCallingMenuItem(value, menu);
        // The tap only changes the status in the query. The tile is marked as selected when
        // showQuery finds its value equal to that status.
        connect(tile, &OrderCallingMenuItem::tapped, this, [this](qint64 v) {
            if (req_) req_->filterChange(QStringLiteral("status"), Json(v));
        });
        menuItems_ << tile;
        column->addWidget(tile, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    outer->addLayout(column, 1);
    outer->addWidget(callingRule(Qt::Vertical, menu));
    return menu;
}

QWidget* OrderCallingContainer::buildSubMenu() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("OrderCallingSubMenu"));
    // 49 for the tabs and 1 for the rule under them; a change to one number needs the other.
    bar->setFixedHeight(50);
    callingFill(bar, KeloColor::white);
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 20, 0);
    tabs_ = new KeloTabs({.height = 49, .fontSize = 14, .itemGap = 24, .noBorder = true}, bar);
    tabs_->setObjectName(QStringLiteral("OrderCallingTabs"));
    // The value is the one showQuery gave the tab: -1 for all, 0 to 2 for pickup, takeout and
    // dine-in, -2 for third-party takeout.
    connect(tabs_, &KeloTabs::changed, this, [this](const QVariant& v) {
        if (req_) req_->filterChange(QStringLiteral("orderType"), Json(qint64(v.toLongLong())));
    });
    row->addWidget(tabs_);
    row->addStretch(1);
    refresh_ = new KeloButton({.type = KeloButtonType::outline, .size = {96, 38}, .fontSize = 14}, bar);
    refresh_->setObjectName(QStringLiteral("OrderCallingRefresh"));
    refresh_->setPrefix(new KeloIconView(KeloIcon::refresh, 14, KeloColor::text));
    connect(refresh_, &KeloButton::tapped, this, [this] {
        // Asks for a refresh explicitly, while refreshData, used after a scan, calls fetch with
        // its defaults.
        if (repo_) repo_->fetch({.isRefresh = true});
    });
    row->addWidget(refresh_);
    column->addLayout(row, 1);
    column->addWidget(callingRule(Qt::Horizontal, bar));
    return bar;
}

QWidget* OrderCallingContainer::buildMain() {
    auto* main = new QWidget(this);
    main->setObjectName(QStringLiteral("OrderCallingMain"));
    callingFill(main, kMainGrey);
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(20, 0, 20, 0);
    column->setSpacing(0);
    auto* filter = new QWidget(main);
    filter->setObjectName(QStringLiteral("OrderCallingFilter"));
    filter->setFixedHeight(58);
    auto* row = new QHBoxLayout(filter);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // This field and the keyword field only display the query. A tap opens a menu or a sheet, and
    // the chosen value comes back by way of showQuery.
    source_ = new KeloFormSelectLayout({.size = {220, 38}}, filter);
    source_->setObjectName(QStringLiteral("OrderCallingSource"));
    connect(source_, &KeloTapArea::tapped, this, [this] { openSourceMenu(); });
    keyword_ = new KeloFormSelectLayout(
        {.size = {220, 38}, .fontSize = 13, .padding = {10, 0, 10, 0}, .icon = KeloGlyph(KeloIcon::search), .iconSize = 12}, filter);
    keyword_->setObjectName(QStringLiteral("OrderCallingKeywords"));
    connect(keyword_, &KeloTapArea::tapped, this, [this] { openKeywordSheet(); });
    row->addWidget(source_);
    row->addWidget(keyword_);
    row->addStretch(1);
    column->addWidget(filter);
    grid_ = new OrderCallingLs(scope_, main);
    column->addWidget(grid_, 1);
    return main;
}

void OrderCallingContainer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The columns follow the window: the board fills it less the status menu.
    if (grid_) grid_->setWindowWidth(window() ? window()->width() : width());
}

// The same sentence that showValue draws, as plain text without colours; a change in the wording
// has to be made in both. Without a repository the numbers come from a default response.
QString OrderCallingContainer::queueText() const {
    const auto& h = t().orderCalling.header;
    const OrderCallingLsResp value = repo_ ? repo_->state() : OrderCallingLsResp{};
    return labelled(h.queueProgress, QString::number(value.makingOrderNum)) + h.orderUnit + QString::number(value.makingOrderGoodsNum) +
           h.itemUnit;
}

void OrderCallingContainer::showValue() {
    if (!repo_) return;
    const OrderCallingLsResp& v = repo_->state();
    const auto& tr = t().orderCalling;
    static_cast<QLabel*>(title_)->setText(tr.title);
    const QString accent = KeloColor::accent.name();
    // The colour name has the form #rrggbb and holds no percent sign, so the second arg can only
    // fill the number's place.
    auto num = [&accent](qint64 n) { return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(accent).arg(n); };
    // The label reads its text as HTML, so the translated words are escaped; a < or & in one would
    // otherwise be taken as markup. With 3 orders and 7 items the pieces are the label, 3, the
    // order unit, 7 and the item unit.
    static_cast<QLabel*>(queue_)->setText(tr.header.queueProgress.toHtmlEscaped() + labelGap(tr.header.queueProgress) +
                                          num(v.makingOrderNum) +
                                          tr.header.orderUnit.toHtmlEscaped() + num(v.makingOrderGoodsNum) +
                                          tr.header.itemUnit.toHtmlEscaped());
    finishAll_->setText(tr.actions.finishAll);
    refresh_->setText(tr.actions.refresh);
    // Tiles and tabs carry counts from the loaded value, so a new value has to redraw them as
    // well, even if the query stayed the same.
    showQuery();
}

// Draws what depends on the query: the selected tile and tab and the two filter fields. The counts
// come from the repository's value, so both holders are needed, and without either one nothing is
// touched.
void OrderCallingContainer::showQuery() {
    if (!repo_ || !req_) return;
    const OrderCallingLsResp& v = repo_->state();
    const OrderCallingLsReq& q = req_->state();
    const auto& tr = t().orderCalling;
    // Five entries in the order of the values in buildMenu. The loop below runs over the tiles, so
    // a sixth tile would read past the end of both arrays.
    const QString labels[] = {tr.menu.all, tr.menu.pendingAccept, tr.menu.making, tr.menu.pendingPickup, tr.menu.completed};
    // The first tile is labelled as all but counts the unfinished orders; completed ones are
    // counted on the last tile alone.
    const qint64 counts[] = {orderCallingUnfinished(v), v.waitOrderCount, v.makingCount, v.waitSendCount, orderCallingCompleted(v)};
    for (int i = 0; i < menuItems_.size(); ++i)
        menuItems_[i]->setContent(labels[i], counts[i], menuItems_[i]->value() == q.status);

    // The first tab's number is the sum of the other four: 4 self-pickup, 3 takeout, 2 dine-in and
    // 1 third-party show 10.
    const qint64 all = v.selffetchCount + v.takeoutCount + v.eatinCount + v.thirdTakeoutCount;
    auto tab = [](const QString& text, qint64 n, qint64 value) {
        return KeloTabsOption{.label = text + u' ' + QString::number(n), .value = QVariant(value)};
    };
    // The options go in before the value, so that the value chosen next refers to tabs that are
    // there.
    tabs_->setOptions({tab(tr.tabs.all, all, -1), tab(tr.tabs.selfPickup, v.selffetchCount, 0),
                       tab(tr.tabs.takeout, v.takeoutCount, 1), tab(tr.tabs.dineIn, v.eatinCount, 2),
                       tab(tr.tabs.thirdPartyTakeout, v.thirdTakeoutCount, -2)});
    // An unset take type is passed on as an invalid QVariant, not turned into the -1 of the first
    // tab.
    tabs_->setValue(q.orderType ? QVariant(*q.orderType) : QVariant());

    QString sourceText;
    // Unset and 0 are treated alike: the text stays empty and the field shows its placeholder, not
    // the name of the entry for all sources.
    const qint64 channel = q.orderChannel.value_or(0);
    if (channel != 0) {
        for (const CallingSource& s : callingSources())
            if (s.code == channel) sourceText = s.text();
    }
    // The spec is copied, given its new texts and set back, so the size, icon and padding from
    // buildMain are kept.
    KeloFormSelectLayoutSpec sourceSpec = source_->spec();
    sourceSpec.text = sourceText;
    sourceSpec.placeholder = tr.filter.orderSource;
    source_->setSpec(sourceSpec);
    KeloFormSelectLayoutSpec keywordSpec = keyword_->spec();
    keywordSpec.text = q.keywords.value_or(QString());
    keywordSpec.placeholder = tr.filter.searchPlaceholder;
    keyword_->setSpec(keywordSpec);
}

void OrderCallingContainer::refreshData() {
    if (repo_) repo_->fetch();
}

void OrderCallingContainer::finishAll() {
    if (!repo_) return;
    // Counted at the moment of the tap, from the value last loaded. It decides whether to ask at
    // all and fills the number in the question, but is not handed to the repository.
    const qint64 n = orderCallingUnfinished(repo_->state());
    if (n == 0) {
        KeloNavigator::showToast(this, t().orderCalling.feedback.noUnfinishedOrders);
        return;
    }
    showKeloAlert(
        this, {.height = 152,
               .titleKey = {QStringLiteral("orderCalling.dialogs.finishAllTitle")},
               .contentKey = {QStringLiteral("orderCalling.dialogs.finishAllContent"), {{QStringLiteral("total"), n}}}})
        .then(this, [this](DialogResult r) {
            // Only the answer 1 finishes the orders; any other result changes nothing. The
            // repository is checked again because the answer comes later than the check at the
            // top.
            if (r == 1 && repo_) repo_->finishAllInOnce();
        });
}

QWidget* OrderCallingContainer::openSourceMenu() {
    if (!req_) return nullptr;
    // With no channel set, the entry for all sources is the one marked as current.
    const qint64 current = req_->state().orderChannel.value_or(0);
    QList<KeloMenuEntry> entries;
    for (const CallingSource& s : callingSources()) {
        // Copied for the lambda, which runs after the loop has ended.
        const qint64 code = s.code;
        entries << KeloMenuEntry{s.text(), code == current, [this, code] {
                                     if (!req_) return;
                                     // The source, keywords and a chosen status stay; the take type goes back to all.
                                     const OrderCallingLsReq before = req_->state();
                                     // The old query was copied by value because reset()
                                     // overwrites it. With keywords "12", status 20 and take type
                                     // 1, choosing source 10 gives source 10, keywords "12" and
                                     // status 20, with the take type at its default.
                                     req_->reset();
                                     req_->filterChange(QStringLiteral("orderChannel"), Json(code), before.keywords, before.status);
                                 }};
    }
    // As wide as the field it belongs to.
    return showKeloMenu(source_, entries, source_->width());
}

QWidget* OrderCallingContainer::openKeywordSheet() {
    if (!req_) return nullptr;
    // Opens with the keywords in force, so they can be edited and need not be typed again.
    auto* sheet = new KeloKeyboard({.keywords = req_->state().keywords.value_or(QString()),
                                    .placeholder = t().orderCalling.filter.searchPlaceholder});
    sheet->setObjectName(QStringLiteral("OrderCallingKeywordSheet"));
    // The sheet is closed from inside its own signal, after a filter change that other widgets
    // react to. The guard turns null if the sheet is gone by then, and the pop is skipped.
    QPointer<KeloKeyboard> guard(sheet);
    connect(sheet, &KeloKeyboard::search, this, [this, guard](const QString& text) {
        // An empty text is passed on as well, which is how a search is cleared. Closing the sheet
        // by a tap beside it sends nothing and leaves the query as it was.
        if (req_) req_->filterChange(QStringLiteral("keywords"), Json(text));
        if (guard) KeloNavigator::pop(guard);
    });
    KeloNavigator::showDialog(this, sheet, {.barrierDismissible = true, .alignment = Qt::AlignBottom});
    return sheet;
}

// --- page -----------------------------------------------------------------------

OrderCalling::OrderCalling(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OrderCalling"));
    // Looked up from the parent, so the page has to be created with one that leads to a scope.
    // Without a scope the page stays empty, and start and showDrawer return early.
    scope_ = ProviderScope::of(parent);
    if (!scope_) return;
    // The query is the page's: every visit starts from the defaults (all
    // statuses, take types and sources, no keywords, today), also while the
    // page of an earlier visit is still sliding out.
    if (auto* req = scope_->read(orderCallingReqProvider)) req->reset();
    // The container keeps a reference to the scope, not a guarded pointer, so the scope has to
    // outlive it.
    container_ = new OrderCallingContainer(*scope_);
    scaffold_ = new KeloScaffold(container_, this);
    scaffold_->setBackgroundColor(KeloColor::white);
    scaffold_->setAppBar(new WindowsTitleBarContainer(kCallingRoute));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold_);
    if (auto* key = scope_->read(orderCallingDrawerKeyProvider)) connect(key, &Notifier::changed, this, &OrderCalling::showDrawer);
    // The signal only reports later changes, so the drawer for the present key is set here once by
    // hand.
    showDrawer();
}

OrderCalling::~OrderCalling() = default;

void OrderCalling::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A page can be shown more than once, for instance after being hidden; the flag keeps the load
    // to the first time.
    if (!started_) start();
}

void OrderCalling::start() {
    started_ = true;
    if (!scope_) return;
    // Entering the board always loads the whole filtered list in one request.
    if (auto* repo = scope_->read(orderCallingLsRepositoryProvider)) {
        // Set before the fetch, so the flag is already in place when the load begins.
        repo->setDrawerFlag();
        repo->fetch();
    }
}

void OrderCalling::showDrawer() {
    if (!scope_ || !scaffold_) return;
    auto* key = scope_->read(orderCallingDrawerKeyProvider);
    // Without the provider the page falls back to the global menu.
    const QString wanted = key ? key->state() : QStringLiteral("global");
    // Setting the same drawer again would replace the one in place with a new one and lose what it
    // shows.
    if (wanted == drawerShown_) return;
    drawerShown_ = wanted;
    // "global" gives the menu; any other name gives the order detail drawer.
    if (wanted == u"global") scaffold_->setDrawer(new GlobalMenu);
    else scaffold_->setDrawer(new OrderCallingDetailDrawer(*scope_));
}

}  // namespace kelo

#include "moc_order_calling.cpp"
