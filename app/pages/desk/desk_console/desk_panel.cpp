#include "pages/desk/desk_console/desk_panel.h"

#include "pages/desk/desk_detail/page/desk_detail_parts.h"

#include "i18n/label_text.h"
#include "i18n/translations.h"
#include "pages/account/api/handover_open.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/desk/desk_console/desk_item.h"
#include "pages/desk/desk_console/desk_open_flow.h"
#include "pages/desk/desk_console/desk_status_bar.h"
#include "pages/desk/desk_console/state/desk_panel_state.h"
#include "pages/reserve/state/reserve_desk_state.h"
#include "pages/desk/desk_console/state/desk_status_updater.h"
#include "pages/desk/texts/desk_i18n.h"
#include "pages/order_calling/notice/order_calling_notice.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/global/global_notifier.h"
#include "router/navigator.h"
#include "utils/format/currency_format.h"
#include "utils/format/date_format.h"
#include "widgets/business/account_info.h"
#include "widgets/business/cs_inlet_button.h"
#include "widgets/business/global_menu.h"
#include "widgets/business/inlet_entries.h"
#include "widgets/business/kelo_version_and_update.h"
#include "widgets/business/network_checker.h"
#include "widgets/business/new_order_notice.h"
#include "widgets/business/start_work_dialog.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QHash>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

const QColor kPanelGrey(0xF2, 0xF5, 0xF8);
const QColor kPanelNoData(0x86, 0x90, 0x9C);
constexpr int kHeaderHeight = 60;
constexpr int kSearchCollapsed = 40;
constexpr int kSearchExpanded = 166;
constexpr int kTileGap = 12;


// A plain tap target drawn by its owner.
class PanelTap : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> onTap;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (rect().contains(e->position().toPoint()) && onTap) onTap();
    }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
};

}  // namespace

// ---------------------------------------------------------------- search

DeskSearch::DeskSearch(ProviderScope& scope, QWidget* page, QWidget* parent)
    : QWidget(parent), scope_(scope), page_(page) {
    setObjectName(u"deskSearch"_s);
    setFixedSize(kSearchCollapsed, kSearchCollapsed);
    watchDeskPanel(scope_, this);

    // The transparent layer over the whole page, and the expanded box on it.
    auto* layer = new PanelTap(page);
    layer->setObjectName(u"deskSearchLayer"_s);
    layer->onTap = [this] { collapse(); };
    layer_ = layer;
    layer_->hide();
    box_ = new QWidget(layer_);
    box_->setObjectName(u"deskSearchBox"_s);
    box_->setAttribute(Qt::WA_StyledBackground, true);
    box_->setStyleSheet(u"#deskSearchBox { background: #F7F8FA; border: 1px solid #E5E6EB; border-radius: 20px; }"_s);
    auto* row = new QHBoxLayout(box_);
    row->setContentsMargins(12, 0, 10, 0);
    row->setSpacing(6);
    auto* icon = new PanelTap(box_);
    icon->setFixedSize(18, 18);
    icon->onTap = [this] { collapse(); };
    auto* iconLabel = new QLabel(KeloIcon::search.text(), icon);
    iconLabel->setFont(keloIconFont(16));
    iconLabel->setStyleSheet(u"color: #86909C; background: transparent;"_s);
    iconLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    iconLabel->setFixedSize(18, 18);
    row->addWidget(icon);
    field_ = new QLineEdit(box_);
    field_->setObjectName(u"deskSearchField"_s);
    field_->setFrame(false);
    field_->setFont(KeloTheme::font(14));
    field_->setStyleSheet(u"background: transparent; color: #272E3B;"_s);
    row->addWidget(field_, 1);
    auto* clear = new PanelTap(box_);
    clear->setObjectName(u"deskSearchClear"_s);
    clear->setFixedSize(18, 18);
    auto* clearLabel = new QLabel(KeloIcon::closeCircle.text(), clear);
    clearLabel->setFont(keloIconFont(16));
    clearLabel->setStyleSheet(u"color: #C9CDD4; background: transparent;"_s);
    clearLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    clearLabel->setFixedSize(18, 18);
    clear->onTap = [this] {
        field_->clear();
        scope_.read(deskPanelDeskLsReqProvider)->set(u"name"_s, QString());
        collapse();
    };
    clear_ = clear;
    clear_->hide();
    row->addWidget(clear_);
    connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) { clear_->setVisible(!text.isEmpty()); });
    // Typing does not search; the keyboard's search (Enter) does.
    connect(field_, &QLineEdit::returnPressed, this,
            [this] { scope_.read(deskPanelDeskLsReqProvider)->set(u"name"_s, field_->text()); });
    grow_ = new QVariantAnimation(this);
    grow_->setDuration(200);
    connect(grow_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        box_->resize(v.toInt(), kSearchCollapsed);
    });
    connect(scope_.read(deskPanelDeskLsReqProvider), &Notifier::changed, this, [this] { followKeyword(); });
    bindTexts(this, [this](const Translations& tr) { field_->setPlaceholderText(tr.desk.panel.searchPlaceholder); });
    followKeyword();
}

DeskSearch::~DeskSearch() {
    if (layer_) delete layer_;
}

void DeskSearch::followKeyword() {
    const QString& keyword = scope_.read(deskPanelDeskLsReqProvider)->state().name;
    if (field_->text() != keyword) field_->setText(keyword);
}

void DeskSearch::placeBox() {
    if (!page_) return;
    layer_->setGeometry(page_->rect());
    box_->move(mapTo(page_, QPoint(0, 0)));
}

void DeskSearch::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (expanded_) placeBox();
}

void DeskSearch::toggle() {
    if (expanded_) return collapse();
    expanded_ = true;
    placeBox();
    layer_->show();
    layer_->raise();
    box_->resize(kSearchCollapsed, kSearchCollapsed);
    grow_->stop();
    grow_->setStartValue(kSearchCollapsed);
    grow_->setEndValue(kSearchExpanded);
    grow_->start();
    update();
    QPointer<DeskSearch> self(this);
    QTimer::singleShot(500, this, [self] {
        if (self && self->expanded_ && self->isVisible()) self->field_->setFocus();
    });
}

void DeskSearch::collapse() {
    field_->clearFocus();
    expanded_ = false;
    layer_->hide();
    update();
}

void DeskSearch::paintEvent(QPaintEvent*) {
    if (expanded_) return;  // the slot stays empty while the box is drawn over the page
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(KeloColor::softFill);
    p.setPen(QPen(KeloColor::fieldBorder, 1));
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    p.setFont(keloIconFont(18));
    p.setPen(KeloColor::text);
    p.drawText(rect(), Qt::AlignCenter, KeloIcon::search.text());
}

void DeskSearch::mouseReleaseEvent(QMouseEvent* e) {
    if (rect().contains(e->position().toPoint())) toggle();
}

// ---------------------------------------------------------------- areas

DeskAreaItem::DeskAreaItem(qint64 id, const QString& label, bool selected, QWidget* parent)
    : QWidget(parent), id_(id), label_(label), selected_(selected) {
    setObjectName(u"deskArea%1"_s.arg(id));
    const int width = id == -1 ? 92 : int(std::ceil(stringWidth(label, 14) + 40));
    setFixedSize(width, 38);
}

void DeskAreaItem::setLabel(const QString& label, bool selected) {
    if (label == label_ && selected == selected_) return;
    label_ = label;
    selected_ = selected;
    setFixedSize(id_ == -1 ? 92 : int(std::ceil(stringWidth(label, 14) + 40)), 38);
    update();
}

void DeskAreaItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = selected_ ? KeloColor::accent : KeloColor::white;
    if (pressed_) fill = fill.darker(106);
    KeloTheme::fillRounded(p, QRectF(rect()), 4, fill);
    p.setPen(selected_ ? KeloColor::white : KeloColor::text);
    p.setFont(KeloTheme::font(14));
    p.drawText(rect(), Qt::AlignCenter, label_);
}

void DeskAreaItem::mousePressEvent(QMouseEvent* e) {
    pressed_ = true;
    update();
    e->accept();
}

void DeskAreaItem::mouseReleaseEvent(QMouseEvent* e) {
    const bool inside = pressed_ && rect().contains(e->position().toPoint());
    pressed_ = false;
    update();
    if (inside) emit tapped();
}

DeskAreaStrip::DeskAreaStrip(ProviderScope& scope, QWidget* parent)
    : QWidget(parent), scope_(scope), fold_(new QVariantAnimation(this)), slide_(new QVariantAnimation(this)) {
    setObjectName(u"deskAreaStrip"_s);
    watchDeskPanel(scope_, this);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(u"deskAreaRow"_s);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(false);
    scroll_->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll_);
    content_ = new QWidget;
    scroll_->setWidget(content_);
    error_ = new QLabel(this);
    error_->setTextFormat(Qt::PlainText);
    error_->setStyleSheet(u"color: #E34D59;"_s);
    error_->hide();
    auto arrow = [this](KeloIconData icon, int dx) {
        auto* a = new PanelTap(this);
        a->setFixedSize(24, 38);
        a->setAttribute(Qt::WA_StyledBackground, true);
        a->setStyleSheet(u"background: #FFFFFF; border: 1px solid #E5E6EB; border-radius: 4px;"_s);
        auto* l = new QLabel(icon.text(), a);
        l->setFont(keloIconFont(14));
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(u"border: none; background: transparent; color: #272E3B;"_s);
        l->setGeometry(0, 0, 24, 38);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        a->onTap = [this, dx] { scrollBy(dx); };
        a->hide();
        return a;
    };
    auto curtain = [this] {
        auto* c = new QWidget(this);
        c->setAttribute(Qt::WA_StyledBackground, true);
        c->setStyleSheet(u"background: #F2F5F8;"_s);
        c->hide();
        return c;
    };
    leftCurtain_ = curtain();
    rightCurtain_ = curtain();
    left_ = arrow(KeloIcon::chevronLeft, -660);
    left_->setObjectName(u"deskAreaLeft"_s);
    right_ = arrow(KeloIcon::chevronRight, 660);
    right_->setObjectName(u"deskAreaRight"_s);
    fold_->setDuration(200);
    connect(fold_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setFixedHeight(v.toInt()); });
    slide_->setDuration(500);
    slide_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(slide_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { scroll_->horizontalScrollBar()->setValue(v.toInt()); });
    setFixedHeight(0);
    DeskPanelAreaLs* areas = scope_.read(deskPanelAreaLsProvider);
    areas->scrollController()->offset = [this] { return double(scroll_->horizontalScrollBar()->value()); };
    areas->scrollController()->jumpTo = [this](double to) { scroll_->horizontalScrollBar()->setValue(int(std::lround(to))); };
    connect(areas, &Notifier::changed, this, [this] { rebuild(); });
    connect(scope_.read(deskPanelDeskLsReqProvider), &Notifier::changed, this, [this] { rebuild(); });
    onLocaleChanged(this, [this](const Translations&) { rebuild(); });
    rebuild();
}

bool DeskAreaStrip::arrowsShown() const { return left_->isVisibleTo(this); }

void DeskAreaStrip::scrollBy(int dx) {
    QScrollBar* bar = scroll_->horizontalScrollBar();
    slide_->stop();
    slide_->setStartValue(bar->value());
    slide_->setEndValue(std::clamp(bar->value() + dx, bar->minimum(), bar->maximum()));
    slide_->start();
}

void DeskAreaStrip::rebuild() {
    DeskPanelAreaLs* holder = scope_.read(deskPanelAreaLsProvider);
    const DeskListForConsoleReq& q = scope_.read(deskPanelDeskLsReqProvider)->state();
    const DeskAreaListValue& v = holder->state();
    // An area's tab stays across a change of the query (a press begun on it
    // goes on); only the tabs of areas that went are dropped, hidden at once
    // so they do not show through until they are deleted.
    QHash<qint64, DeskAreaItem*> kept;
    for (DeskAreaItem* i : std::as_const(items_)) kept.insert(i->id(), i);
    items_.clear();
    error_->setVisible(v.phase == DeskAreaListValue::Phase::error);
    error_->setText(v.error);
    const bool visible = q.name.isEmpty() && v.phase == DeskAreaListValue::Phase::data && !v.areas.isEmpty();
    const int target = v.phase == DeskAreaListValue::Phase::error ? kHeight : visible ? kHeight : 0;
    const QList<AssistantAreaItem> areas = v.phase == DeskAreaListValue::Phase::data ? v.areas : QList<AssistantAreaItem>{};
    const bool arrows = visible && double(areas.size()) * 104 > double(KeloScale::screenSize().width());
    int x = arrows ? 50 : 12;
    const int margin = arrows ? 50 : 12;
    for (int i = 0; i < areas.size(); ++i) {
        const AssistantAreaItem& a = areas[i];
        // The "All" entry's label is made now, in the language of the moment.
        const QString label = a.id == -1 ? deskAreaNameValueText(-1, 0, {}) : deskAreaNameValueText(a.id, a.floorName, a.name);
        DeskAreaItem* item = kept.take(a.id);
        if (item) {
            item->setLabel(label, a.id == q.areaId);
            item->disconnect(this);
        } else {
            item = new DeskAreaItem(a.id, label, a.id == q.areaId, content_);
        }
        item->move(x, 10);
        item->show();
        x += item->width() + (i + 1 == areas.size() ? 0 : 8);
        items_ << item;
        if (i < holder->anchors().size()) {
            QPointer<DeskAreaItem> guard(item);
            *holder->anchors()[i].box = [guard]() -> std::optional<QRectF> {
                if (!guard || !guard->isVisible()) return QRectF();
                return QRectF(QPointF(guard->mapToGlobal(QPoint(0, 0)) - guard->window()->mapToGlobal(QPoint(0, 0))),
                              QSizeF(guard->size()));
            };
        }
        connect(item, &DeskAreaItem::tapped, this, [this, i, id = a.id] {
            scope_.read(deskPanelDeskLsReqProvider)->set(u"areaId"_s, id);
            if (DeskPanelAreaLs* h = scope_.peek(deskPanelAreaLsProvider))
                h->scrollItemToCenter(i, KeloScale::screenSize().width(), isVisible());
        });
    }
    for (DeskAreaItem* gone : std::as_const(kept)) {
        gone->hide();
        gone->deleteLater();
    }
    content_->resize(x + margin, kHeight);
    left_->setVisible(arrows);
    right_->setVisible(arrows);
    leftCurtain_->setVisible(arrows);
    rightCurtain_->setVisible(arrows);
    if (target != target_) {
        target_ = target;
        fold_->stop();
        fold_->setStartValue(height());
        fold_->setEndValue(target);
        fold_->start();
    }
    resizeEvent(nullptr);
}

void DeskAreaStrip::resizeEvent(QResizeEvent*) {
    const bool arrows = left_->isVisibleTo(this);
    scroll_->setGeometry(0, 0, width(), kHeight);
    error_->setGeometry(12, 0, width() - 24, kHeight);
    left_->move(14, 10);
    right_->move(width() - 14 - 24, 10);
    // The row's margin beside each arrow: 50 less the 8 between two tabs.
    leftCurtain_->setGeometry(0, 0, 42, kHeight);
    rightCurtain_->setGeometry(width() - 42, 0, 42, kHeight);
    if (arrows) {
        leftCurtain_->raise();
        rightCurtain_->raise();
        left_->raise();
        right_->raise();
    }
}

// ---------------------------------------------------------------- grid

int DeskGrid::columnsFor(double width) { return std::max(1, int(std::lround((width - 24 + 12) / 202.0))); }

double DeskGrid::tileWidthFor(double width) {
    const int n = columnsFor(width);
    return (width - 24 + 12 - 202.0 * n) / n - 0.1 + 190;
}

DeskGrid::DeskGrid(ProviderScope& scope, QWidget* parent) : QWidget(parent), scope_(scope) {
    setObjectName(u"deskGrid"_s);
    watchDeskPanel(scope_, this);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(u"deskGridScroll"_s);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(false);
    scroll_->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll_);
    content_ = new QWidget;
    scroll_->setWidget(content_);

    const QSize screen = KeloScale::screenSize();
    loading_ = new KeloPageLoading({.size = QSize(screen.width(), std::max(0, screen.height() - 369)), .color = kPanelGrey},
                                   this);
    loading_->setObjectName(u"deskGridLoading"_s);
    // The picture with its text; a language switch sets the text.
    auto* noData = new KeloNoData({.text = t().desk.panel.emptyDesk, .textColor = kPanelNoData,
                                   .image = u"assets/images/desk/nodata.png"_s, .imageSize = {120, 120}}, this);
    noData->setObjectName(u"deskGridNoData"_s);
    noData->hide();
    noData_ = noData;
    onLocaleChanged(this, [noData](const Translations& tr) { noData->setText(tr.desk.panel.emptyDesk); });
    auto* config = new KeloButton({.type = KeloButtonType::primary, .size = {300, 90}, .fontSize = 18}, this);
    config->setObjectName(u"deskConfigButton"_s);
    auto* configIcon = new QLabel(KeloIcon::desks.text());
    configIcon->setFont(keloIconFont(22));
    configIcon->setStyleSheet(u"color: #FFFFFF; background: transparent;"_s);
    config->setPrefix(configIcon);
    connect(config, &KeloTapArea::tapped, this, [] {
        if (Navigator* nav = Global::navigator()) nav->pushNamed(u"/desk/desk-number"_s);
    });
    config_ = config;
    bindTexts(this, [config](const Translations& tr) { config->setText(u"  "_s + tr.desk.panel.configDesk); });

    auto queue = [this] {
        if (rebuildQueued_) return;
        rebuildQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            rebuildQueued_ = false;
            rebuild();
        });
    };
    connect(scope_.read(deskPanelDeskLsProvider), &Notifier::changed, this, queue);
    connect(scope_.read(deskPanelDeskStatusCountProvider), &Notifier::changed, this, queue);
    connect(scope_.read(deskPanelDeskLsReqProvider), &Notifier::changed, this, queue);
    connect(scope_.read(reserveDeskListRespProvider), &Notifier::changed, this, queue);
    rebuild();
    // Right after set-up, before any other pending event.
    QTimer::singleShot(0, this, [this] { firstLoad(); });
}

void DeskGrid::firstLoad() {
    QPointer<DeskGrid> self(this);
    scope_.read(deskPanelDeskLsProvider)->fetch(true).then(this, [self](const DeskRecords& list) {
        if (!self || list.isEmpty()) return;
        QList<qint64> ids;
        for (const DeskRecord& d : list) ids << d->id;
        (void)self->scope_.read(reserveDeskListRespProvider)->fetch(ids);
    });
}

void DeskGrid::rebuild() {
    DeskPanelDeskLs* holder = scope_.read(deskPanelDeskLsProvider);
    const DeskRecords& desks = holder->state();
    const bool keyword = !scope_.read(deskPanelDeskLsReqProvider)->state().name.isEmpty();
    const qint64 all = scope_.read(deskPanelDeskStatusCountProvider)->state().all;
    const bool empty = desks.isEmpty();
    loading_->setVisible(empty && holder->loading());
    noData_->setVisible(empty && !holder->loading() && (keyword || all != 0));
    config_->setVisible(empty && !holder->loading() && !keyword && all == 0);
    scroll_->setVisible(!empty);
    // A table's tile is keyed by the table: it stays across a reload however
    // the tables before it changed (a press or an open flow on it goes on,
    // on its table), and only the tiles of tables that went are dropped.
    QHash<qint64, DeskItem*> kept;
    for (DeskItem* tile : std::as_const(tiles_)) kept.insert(tile->desk()->id, tile);
    tiles_.clear();
    const double tileWidth = tileWidthFor(width() > 0 ? width() : KeloScale::screenSize().width());
    ReserveDeskListResp* bookings = scope_.read(reserveDeskListRespProvider);
    for (const DeskRecord& d : desks) {
        DeskItem* tile = kept.take(d->id);
        if (tile) tile->setRecords(d, tileWidth, bookings->bookingOf(d->id));
        else tile = new DeskItem(d, tileWidth, bookings->bookingOf(d->id), content_);
        tile->show();
        tiles_ << tile;
    }
    for (DeskItem* gone : std::as_const(kept)) {
        gone->hide();
        gone->deleteLater();
    }
    relayout();
}

void DeskGrid::relayout() {
    const double w = width() > 0 ? width() : KeloScale::screenSize().width();
    scroll_->setGeometry(rect());
    loading_->setGeometry(0, 0, width(), loading_->height());
    noData_->setGeometry(rect());
    config_->move((width() - config_->width()) / 2, std::max(0, (height() - config_->height()) / 2));
    if (tiles_.isEmpty()) return;
    const int n = columnsFor(w);
    const double tileWidth = tileWidthFor(w);
    const int tileW = int(std::floor(tileWidth));
    int bottom = 0;
    for (int i = 0; i < tiles_.size(); ++i) {
        const int col = i % n, r = i / n;
        const int x = int(std::lround(kTileGap + col * (tileWidth + kTileGap)));
        const int y = kTileGap + r * (DeskItem::kHeight + kTileGap);
        tiles_[i]->setGeometry(x, y, tileW, DeskItem::kHeight);
        tiles_[i]->show();
        bottom = y + DeskItem::kHeight;
    }
    content_->resize(int(w) - 1, bottom + kTileGap);
}

void DeskGrid::resizeEvent(QResizeEvent*) { relayout(); }

// ---------------------------------------------------------------- panel

DeskPanel::DeskPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(u"deskPanel"_s);
    scaffold_ = new KeloScaffold(nullptr, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(scaffold_);
}

DeskPanel::~DeskPanel() { leave(); }

void DeskPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!built_) build();
}

void DeskPanel::build() {
    built_ = true;
    scope_ = ProviderScope::of(this);
    if (!scope_) scope_ = ProviderScope::root();
    if (!scope_) return;
    ProviderScope& scope = *scope_;
    watchDeskPanel(scope, this);
    // The cart type first, so the updater knows the mode when it registers the page.
    (void)scope.read(settleCartTypeProvider);
    if (DeskStatusUpdater* updater = scope.read(deskStatusUpdater)) {
        updater->followCartType();
        updater->registerPage(this, u"/desk/panel"_s);
    }

    scaffold_->setAppBar(new WindowsTitleBarContainer(u"/desk/panel"_s));
    auto* body = new QWidget;
    body->setObjectName(u"deskPanelBody"_s);
    body->setAttribute(Qt::WA_StyledBackground, true);
    body->setStyleSheet(u"#deskPanelBody { background: #F2F5F8; }"_s);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* hidden = new QWidget(body);
    hidden->setFixedSize(0, 0);
    new KeloVersionAndUpdate(hidden, true);

    header_ = new QWidget(body);
    header_->setObjectName(u"deskPanelHeader"_s);
    header_->setAttribute(Qt::WA_StyledBackground, true);
    header_->setStyleSheet(u"#deskPanelHeader { background: #FFFFFF; }"_s);
    header_->setFixedHeight(kHeaderHeight);
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(12, 5, 12, 5);
    row->setSpacing(8);
    // The table actions in their panel form: Move and Merge, no table in service.
    KeloButton* actions = deskOperationMenuButton(this, header_, true);
    row->addWidget(actions);
    search_ = new DeskSearch(scope, this, header_);
    row->addWidget(search_);
    unpaid_ = new QLabel(header_);
    unpaid_->setObjectName(u"deskUnpaid"_s);
    unpaid_->setTextFormat(Qt::RichText);
    unpaid_->setFont(KeloTheme::font(14));
    row->addWidget(unpaid_);
    row->addStretch(1);
    row->addWidget(new NewOrderNoticeWidget(true, header_));
    auto* reserve = new CsInletButton(KeloIcon::sofa, u"dark"_s, t().widgets.inletButtons.reserveDesk, header_);
    reserve->setObjectName(u"deskReserveEntry"_s);
    connect(reserve, &KeloTapArea::tapped, this, [] {
        if (Navigator* nav = Global::navigator()) nav->pushNamed(u"reserve/desk-list"_s);
    });
    row->addWidget(reserve);
    auto* tables = new CsInletButton(KeloIcon::table, u"dark"_s, t().widgets.inletButtons.deskManage, header_);
    tables->setObjectName(u"deskManageEntry"_s);
    connect(tables, &KeloTapArea::tapped, this, [] {
        if (Navigator* nav = Global::navigator()) nav->pushNamed(u"/desk/desk-number"_s);
    });
    row->addWidget(tables);
    row->addWidget(new GoodsManageWidget(header_));
    // Shown while the account holds a finance key; the keys can change.
    auto* financeEntry = new FinanceWidget(header_);
    row->addWidget(financeEntry);
    AccountPermRp* perms = scope.read(accountPermRpProvider);
    const auto showFinance = [financeEntry, perms] {
        const QList<QString>& keys = perms->state();
        financeEntry->setVisible(
            std::any_of(keys.begin(), keys.end(), [](const QString& k) { return k.contains(u"CheckstandFinance"); }));
    };
    showFinance();
    connect(perms, &Notifier::changed, financeEntry, showFinance);
    row->addWidget(new OrderCallingNoticeWidget(header_));
    row->addWidget(new NetworkCheckerWidget(header_));
    row->addWidget(new GoodsDataSyncWidget(header_));
    row->addWidget(new AccountInfoWidget(header_));
    // The desk's own entries take their captions when built; a language switch gives them the new
    // ones (the shared entries follow it by themselves).
    bindTexts(this, [actions, reserve, tables](const Translations& tr) {
        actions->setText(tr.desk.detail.header.operationMenu.title);
        // Icon, label and the arrow after it.
        actions->setFixedWidth(QFontMetrics(KeloTheme::font(14)).horizontalAdvance(actions->text()) + 16 + 3 + 28 + 18);
        reserve->setCaption(tr.widgets.inletButtons.reserveDesk);
        tables->setCaption(tr.widgets.inletButtons.deskManage);
    });
    column->addWidget(header_);

    strip_ = new DeskAreaStrip(scope, body);
    column->addWidget(strip_);
    grid_ = new DeskGrid(scope, body);
    column->addWidget(grid_, 1);
    bar_ = new DeskStatusBar(scope, body);
    column->addWidget(bar_);
    scaffold_->setBody(body);
    scaffold_->setBackgroundColor(KeloColor::white);

    connect(scope.read(unSettledDeskInfoProvider), &Notifier::changed, this, [this] { updateUnpaid(); });
    connect(scope.read(deskPanelDeskLsReqProvider), &Notifier::changed, this, [this] { updateUnpaid(); });
    onLocaleChanged(this, [this](const Translations&) { updateUnpaid(); });
    updateUnpaid();
    connect(scope.read(menuDrawerKeyRpProvider), &Notifier::changed, this, [this] { updateDrawer(); });
    updateDrawer();
    QTimer::singleShot(100, this, [this] { remindOpenShift(); });
}

void DeskPanel::updateUnpaid() {
    if (!scope_) return;
    const UnSettledDeskInfoStruct& u = scope_->read(unSettledDeskInfoProvider)->state();
    const auto& tr = t().desk.panel;
    auto accent = [](const QString& s) -> QString {
        return u"<span style=\"color:#5369F8\">"_s + s.toHtmlEscaped() + u"</span>"_s;
    };
    auto plain = [](const QString& s) -> QString { return u"<span style=\"color:#272E3B\">"_s + s.toHtmlEscaped().replace(u' ', u"&nbsp;"_s) + u"</span>"_s; };
    const QString money = CurrencyFormat::formatByRef(scope_, u.orderPay);
    unpaid_->setText(plain(tr.unpaidPrefix + labelGap(tr.unpaidPrefix)) + accent(QString::number(u.noPayDeskNum)) +
                     plain(tr.tablesUnit) +
                     accent(QString::number(u.diningNum)) + plain(tr.guestsUnit) + accent(money));
    unpaid_->setVisible(scope_->read(deskPanelDeskLsReqProvider)->state().name.isEmpty());
}

void DeskPanel::updateDrawer() {
    if (!scope_) return;
    const int key = int(scope_->read(menuDrawerKeyRpProvider)->state());
    if (key == drawerKey_) return;
    drawerKey_ = key;
    QWidget* drawer = nullptr;
    if (MenuDrawerKeys(key) == MenuDrawerKeys::global) drawer = new GlobalMenu;
    else if (MenuDrawerKeys(key) == MenuDrawerKeys::orderCallingNotice) drawer = new OrderCallingNoticeDrawer;
    // The side menu and the calling notice slide in from the left edge, as
    // on the menu page; the scaffold deletes the drawer it held.
    const bool open = scaffold_->isDrawerOpen();
    drawer_ = drawer;
    scaffold_->setDrawer(drawer);
    if (open && drawer) scaffold_->openDrawer();
}

void DeskPanel::remindOpenShift() {
    if (!scope_) return;
    GlobalNotifier* global = scope_->read(globalNotifierRiver);
    if (!global || global->handoverRemindShown) return;
    global->handoverRemindShown = true;
    const Store& store = scope_->read(storeInfoRpProvider)->state();
    if (store.handoverState == 1 && store.handoverOpenRemind == 1 && !scope_->read(handoverOpenProvider)->state().isOpen)
        (void)showStartWorkDialog(this);
}

void DeskPanel::leave() {
    if (left_ || !scope_) return;
    left_ = true;
    const DeskOpenFlowHooks* hooks = scope_->read(deskOpenFlowHooksProvider);
    if (hooks && hooks->clearDeskInService) hooks->clearDeskInService();
    GlobalNotifier* global = scope_->read(globalNotifierRiver);
    if (!global || global->storeId == 0) return;
    if (hooks && hooks->emptyCart) hooks->emptyCart();
    if (DeskStatusUpdater* updater = scope_->peek(deskStatusUpdater)) updater->registerPage(nullptr, QString());
}

}  // namespace kelo

#include "moc_desk_panel.cpp"
