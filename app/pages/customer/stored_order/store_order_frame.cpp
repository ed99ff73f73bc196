/*
 * Shows orders as a column of cards beside a detail pane with a footer, under a filter bar, and
 * keeps them in step with the notifiers given to bind(). The page built on it supplies the rows,
 * the chosen id and the panels through virtual calls, so bind() has to run once those can answer.
 * A list change goes to syncCards(), which keeps one slot per row; a slot stays null until its
 * card comes near the visible part. Scrolling close to the end sets nextPageAsked_ and fetches,
 * and that flag lets the next syncCards() add slots instead of comparing rows. A detail change
 * marks the chosen card and updates the panels in place where it can.
 */
#include "pages/customer/stored_order/store_order_frame.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/stored_order/store_order_filter.h"
#include "pages/customer/stored_order/store_order_parts.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

// --- Card ------------------------------------------------------------------

StoreOrderCard::StoreOrderCard(const StoreOrderCardSpec& spec, QWidget* parent)
    : KeloTapArea(parent), spec_(spec), id_(spec.id) {
    setObjectName(u"storeOrderCard"_s);
    setFixedSize(StoreOrderFrame::kCardWidth, StoreOrderFrame::kCardHeight);
    // A QWidget subclass needs this attribute to paint the background and border from its style
    // sheet.
    setAttribute(Qt::WA_StyledBackground);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(12, 8, 12, 8);
    v->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    // An unset colour is an invalid QColor, which stands for the normal text colour.
    const QColor titleColor = spec.titleColor.isValid() ? spec.titleColor : KeloColor::text;
    auto* title = new KeloElidedLabel(spec.title, storeOrderFont(spec.titlePx, spec.titleWeight), titleColor, this);
    title->setObjectName(u"storeOrderTitle"_s);
    // The title takes the spare width and is elided, so the time and the state keep their full
    // text.
    top->addWidget(title, 1);
    top->addWidget(keloLabel(storeOrderCompactTime(spec.payTime) + u"  "_s, 12, 400, KeloColor::secondaryText, this));
    QLabel* state = keloLabel(spec.stateText, 12, 700, storeOrderStateColor(spec.done), this);
    state->setObjectName(u"storeOrderState"_s);
    top->addWidget(state);
    v->addLayout(top);
    // The card's width less the side margins: 12 + 12 = 24.
    v->addWidget(new KeloDottedLine(StoreOrderFrame::kCardWidth - 24, this));
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    bottom->addWidget(new KeloImage({.thumb = spec.avatar, .defaultImg = u"assets/images/common/default.usr.png"_s,
                                     .width = 20, .height = 20, .radius = 10},
                                    this));
    auto* who = new KeloElidedLabel(spec.who, storeOrderFont(12, 400), KeloColor::text, this);
    who->setObjectName(u"storeOrderMember"_s);
    bottom->addWidget(who, 1);
    if (spec.channel) {
        bottom->addWidget(storeOrderChannelTagView(*spec.channel, this, spec.posPalChannel));
    } else {
        auto* room = new QWidget(this);  // no channel: the tag's place stays
        room->setFixedSize(24, 24);
        bottom->addWidget(room);
    }
    auto* no = keloLabel(t().customer.storedOrder.singleNo(storeOrderShortNo(spec.orderNo)), 12, 400,
                         KeloColor::secondaryText, this);
    no->setObjectName(u"storeOrderShortNo"_s);
    bottom->addWidget(no);
    v->addLayout(bottom);
    // Gives the card its first style sheet; until then it has no border or background.
    setSelected(false);
}

void StoreOrderCard::retext(const StoreOrderCardSpec& spec) {
    // Only the texts a language gives change here; any other change waits
    // for the next reload, which compares the whole spec.
    StoreOrderCardSpec same = spec;
    // Taking over the old state text leaves it out of the comparison. If anything else differs,
    // the row is no longer what this card shows and nothing is touched.
    same.stateText = spec_.stateText;
    if (!(same == spec_)) return;
    // The new spec has to be stored: syncCards() compares whole specs, and a card still holding
    // the old language's state text would be thrown away at the next first page.
    spec_ = spec;
    // The labels are found by the object names given in the constructor, so the names must match
    // in both places.
    if (auto* state = findChild<QLabel*>(u"storeOrderState"_s)) state->setText(spec.stateText);
    if (auto* no = findChild<QLabel*>(u"storeOrderShortNo"_s))
        no->setText(t().customer.storedOrder.singleNo(storeOrderShortNo(spec.orderNo)));
}

void StoreOrderCard::setSelected(bool on) {
    // styled_ lets the first call through even if the value does not change. After that a repeated
    // value returns early, so marking a long column restyles only the cards whose state changes.
    if (on == selected_ && styled_) return;
    selected_ = on;
    styled_ = true;
    setProperty("selected", on);
    setStyleSheet(on ? u"#storeOrderCard{border:1px solid #5369F8;background:#F6F7FF;border-radius:4px;}"_s
                     : u"#storeOrderCard{border:1px solid #E5E6EB;background:#FFFFFF;border-radius:4px;}"_s);
}

// --- Frame -----------------------------------------------------------------

StoreOrderFrame::StoreOrderFrame(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->setSpacing(0);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    listStack_ = new QStackedWidget(this);
    listStack_->setFixedWidth(kListWidth);
    auto* empty = new QWidget(listStack_);
    auto* ev = new QVBoxLayout(empty);
    ev->addStretch(1);
    emptyList_ = new KeloNoData({.text = t().order.list.empty, .image = u"assets/images/order/empty.order.png"_s,
                                 .imageSize = {90, 100}},
                                empty);
    ev->addWidget(emptyList_);
    ev->addSpacing(40);  // raised 20 px above the middle
    ev->addStretch(1);
    // The empty view is index 0 of the stack and the scroll area index 1; syncCards() switches
    // between them by these numbers.
    listStack_->addWidget(empty);
    // The cards are placed by hand, one under the other: a layout would
    // move every card of a long list again for each page appended.
    cards_ = new QWidget;
    cards_->setObjectName(u"storeOrderCards"_s);
    endLine_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, cards_);
    endLine_->setAlignment(Qt::AlignCenter);
    // Sets the height of a column without cards. The scroll area does not exist yet, which is why
    // buildShownCards() checks for it.
    placeCards();
    scroll_ = storeOrderScroll(cards_, listStack_);
    scroll_->setObjectName(u"storeOrderList"_s);
    listStack_->addWidget(scroll_);
    row->addWidget(listStack_);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, &StoreOrderFrame::buildShownCards);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, &StoreOrderFrame::maybeLoadMore);
    // The range can change while the position stays, as when the column grows or the window is
    // resized. Without this, slots that came into view would stay blank until the next scroll.
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, &StoreOrderFrame::buildShownCards);
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, &StoreOrderFrame::maybeLoadMore);

    auto* right = new QWidget(this);
    right->setObjectName(u"storeOrderRight"_s);
    right->setAttribute(Qt::WA_StyledBackground);
    right->setStyleSheet(u"#storeOrderRight{border-left:1px solid #E9ECF0;}"_s);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    rv->setSpacing(0);
    detailHost_ = new QWidget(right);
    auto* dh = new QVBoxLayout(detailHost_);
    dh->setContentsMargins(0, 0, 0, 0);
    rv->addWidget(detailHost_, 1);
    footer_ = new QWidget(right);
    footer_->setObjectName(u"storeOrderFooter"_s);
    footer_->setFixedHeight(kFooterHeight);
    footer_->setAttribute(Qt::WA_StyledBackground);
    footer_->setStyleSheet(u"#storeOrderFooter{background:#FFFFFF;border-top:1px solid #E9ECF0;}"_s);
    auto* fh = new QHBoxLayout(footer_);
    fh->setContentsMargins(16, 0, 16, 0);
    // The stretch comes first, so the action button added after it sits at the right edge.
    fh->addStretch(1);
    rv->addWidget(footer_);
    row->addWidget(right, 1);
    outer_->addLayout(row, 1);
}

// Call it once, when the page's holders exist. The frame's own constructor could not do this work,
// because virtual calls made there do not reach the derived page.
void StoreOrderFrame::bind(Notifier* request, Notifier* list, Notifier* detail) {
    connect(list, &Notifier::changed, this, &StoreOrderFrame::syncCards);
    connect(detail, &Notifier::changed, this, [this] {
        markSelected();
        rebuildDetail();
    });
    // The footer's action follows the account's rights.
    if (ProviderScope* scope = ProviderScope::of(this))
        connect(scope->read(accountPermRpProvider), &Notifier::changed, this, &StoreOrderFrame::rebuildDetail);
    // A language switch sets the texts of the cards and the detail there
    // are (the bar's its own).
    onLocaleChanged(this, [this](const Translations&) {
        // Slots without a card are skipped; they take the new language from cardSpec() when their
        // card is made.
        for (int i = 0; i < cardCount(); ++i)
            if (QWidget* c = cardList_[i]) static_cast<StoreOrderCard*>(c)->retext(cardSpec(i));
        emptyList_->setText(t().order.list.empty);
        endLine_->setText(hasMore() ? t().order.list.loadingMore : endText());
        rebuildDetail();
    });
    // The notifiers only tell of later changes, so the first fill is done by hand.
    buildFilter(request);
    syncCards();
    rebuildDetail();
}

namespace {
// The top of card i is 12 + i * (kCardHeight + 8); buildCard(), syncCards(), placeCards() and
// buildShownCards() all have to use the same sum.
constexpr int kCardEdge = 12, kCardGap = 8, kCardEndHeight = 30;
}  // namespace

// Counts rows, not widgets: slots whose card has not been made are included.
int StoreOrderFrame::cardCount() const { return int(cardList_.size()); }

QWidget* StoreOrderFrame::card(int index) const {
    if (index < 0 || index >= cardCount()) return nullptr;
    // A card not yet in sight is made when asked for.
    return const_cast<StoreOrderFrame*>(this)->buildCard(index);
}

// The index must lie within cardList_; card() and buildShownCards() see to that. A slot already
// filled returns its card, so repeated calls cost little.
QWidget* StoreOrderFrame::buildCard(int index) {
    if (QWidget* built = cardList_[index]) return built;
    auto* c = new StoreOrderCard(cardSpec(index), cards_);
    // The tap carries the order's id and not its index, because syncCards() may move a kept card
    // to another row.
    const qint64 id = c->id();
    connect(c, &KeloTapArea::tapped, this, [this, id] { cardTapped(id); });
    // An id of 0 means that no order is chosen. The mark is set here because markSelected() could
    // not reach the card before it was made.
    const qint64 selected = selectedId();
    c->setSelected(selected != 0 && id == selected);
    c->move(kCardEdge, kCardEdge + index * (kCardHeight + kCardGap));
    // A child added to a parent that is already visible stays hidden until it is shown.
    c->show();
    cardList_[index] = c;
    return c;
}

// With three cards the end line starts at 12 + 3 * (kCardHeight + 8), and the column is 30 + 12
// taller than that. No layout measures the cards, so this minimum height is what tells the scroll
// area how far it can go.
void StoreOrderFrame::placeCards() {
    const int endTop = kCardEdge + cardCount() * (kCardHeight + kCardGap);
    endLine_->setGeometry(kCardEdge, endTop, kCardWidth, kCardEndHeight);
    cards_->setMinimumHeight(endTop + kCardEndHeight + kCardEdge);
    buildShownCards();
}

void StoreOrderFrame::buildShownCards() {
    // The cards in sight and one more above and below; the others wait, so
    // a page appended to a long list costs only its place.
    if (!scroll_ || cardList_.isEmpty()) return;
    const int top = scroll_->verticalScrollBar()->value();
    // Before the first layout the viewport may have next to no height; counting at least one
    // card's height still fills the top of the column.
    const int view = std::max(scroll_->viewport()->height(), kCardHeight);
    const int pitch = kCardHeight + kCardGap;
    // At the top, (0 - 12) / pitch is cut to 0, less 1 is -1, and max() makes it 0. Scrolled to 12
    // + 5 * pitch, card 5 is at the upper edge and building starts with card 4.
    const int first = std::max(0, (top - kCardEdge) / pitch - 1);
    const int last = std::min(cardCount() - 1, (top + view - kCardEdge) / pitch + 1);
    // Cards that leave the view are kept, so scrolling back makes nothing anew.
    for (int i = first; i <= last; ++i) buildCard(i);
}

QString StoreOrderFrame::endLineText() const { return endLine_->text(); }

void StoreOrderFrame::buildFilter(Notifier* request) {
    auto* bar = new QWidget(this);
    bar->setObjectName(u"storeOrderFilter"_s);
    bar->setFixedHeight(kFilterHeight);
    auto* bh = new QHBoxLayout(bar);
    bh->setContentsMargins(0, 0, 12, 0);
    bh->setSpacing(12);
    // The date and the selects drag sideways where a language's labels make
    // them wider than their room; the search and Reset (the last two) stay
    // in sight at the right.
    auto* row = new QWidget;
    row->setObjectName(u"storeOrderFilterRow"_s);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(12, 7, 0, 7);
    h->setSpacing(12);
    // Each control at its own width, also after a field grew for its text.
    h->setSizeConstraint(QLayout::SetFixedSize);
    auto* scroll = storeOrderScroll(row, bar);
    scroll->setObjectName(u"storeOrderFilterScroll"_s);
    bh->addWidget(scroll, 1);
    auto* trailing = new QHBoxLayout;
    trailing->setSpacing(12);
    bh->addLayout(trailing);
    // The list and detail row was added in the constructor, so index 0 puts the bar above it.
    outer_->insertWidget(0, bar);
    filter_ = bar;
    filterBar_ = new MemberRecordBar([this] { return filterControls(); }, request, h, trailing, kFixedFilterControls, bar);
}

void StoreOrderFrame::showFilter() {
    // May be called before bind() has made the bar, as when the custom pay methods change early;
    // there is nothing to refresh then.
    if (filterBar_) filterBar_->refresh();
}

// Cards are kept by position only if a next page was asked for, the rows did not shrink and the
// first order is the same. With 20 cards and 40 rows, slots 20 to 39 are added empty. Otherwise
// each card is compared with its row.
void StoreOrderFrame::syncCards() {
    const int rows = rowCount();
    const qint64 firstId = rows > 0 ? cardSpec(0).id : 0;
    // A later page only adds cards; a first page (a reload after a refund
    // among them) replaces them, as its rows may have changed.
    const bool append = nextPageAsked_ && rows > 0 && cardCount() > 0 && cardCount() <= rows && firstId == firstCardId_;
    // Cleared before the cards are placed: placing them can change the scroll range and ask for a
    // further page through maybeLoadMore(), and that request's flag must survive.
    nextPageAsked_ = false;
    if (!append) {
        // A first page keeps the card of every order that reads the same
        // (a press on it, the column's scroll go on); a changed or gone
        // order's card goes, and the list makes it again in sight.
        QHash<qint64, QPointer<QWidget>> built;
        // Collects the cards made so far by order id. A second card with the same id is deleted at
        // once, and for an empty slot the delete does nothing.
        for (const QPointer<QWidget>& c : std::as_const(cardList_))
            if (c && !built.contains(static_cast<StoreOrderCard*>(c.data())->id())) built.insert(static_cast<StoreOrderCard*>(c.data())->id(), c);
            else delete c.data();
        cardList_.clear();
        // Cleared first, so that every slot starts null and none still points to a card about to
        // be deleted.
        cardList_.resize(rows);
        for (int i = 0; i < rows && !built.isEmpty(); ++i) {
            const StoreOrderCardSpec spec = cardSpec(i);
            auto* kept = static_cast<StoreOrderCard*>(built.value(spec.id).data());
            if (!kept || !(kept->spec() == spec)) continue;
            // Taken out of the table because whatever remains in it is deleted after the loop.
            built.remove(spec.id);
            // The order may have changed rows: with one new order on top, the card of row 0 moves
            // down to row 1.
            kept->move(kCardEdge, kCardEdge + i * (kCardHeight + kCardGap));
            cardList_[i] = kept;
        }
        for (const QPointer<QWidget>& c : std::as_const(built)) delete c.data();
    }
    // Adds the empty slots of an appended page; after a first page the size is already right.
    cardList_.resize(rows);
    placeCards();
    firstCardId_ = firstId;
    endLine_->setText(hasMore() ? t().order.list.loadingMore : endText());
    listStack_->setCurrentIndex(rows == 0 ? 0 : 1);
    // Kept cards still carry their earlier mark, so they are checked against the present choice.
    markSelected();
    cardsSynced();
}

// Rows whose card is not made yet are passed over; buildCard() marks them later.
void StoreOrderFrame::markSelected() {
    const qint64 selected = selectedId();
    for (QWidget* w : std::as_const(cardList_))
        if (auto* c = static_cast<StoreOrderCard*>(w)) c->setSelected(selected != 0 && c->id() == selected);
}

void StoreOrderFrame::maybeLoadMore() {
    QScrollBar* bar = scroll_->verticalScrollBar();
    const int room = std::max(0, bar->maximum() - bar->value());
    // The scroll bar signals many times on the way down, and loading() keeps that from starting a
    // second fetch. With no rows nothing is asked for here, so the first page has to be started
    // elsewhere.
    if (room < kLoadMoreRoom && hasMore() && !loading() && rowCount() > 0) {
        // Set before the fetch, so that it already stands if the list announces a change from
        // within the call.
        nextPageAsked_ = true;
        fetchNext();
    }
}

void StoreOrderFrame::rebuildDetail() {
    // detailShown_ is false while the placeholder is on view, so updateDetail() is asked only
    // about real panels.
    if (detailBody_ && detailShown_ && updateDetail(detailBody_)) {
        // The panels stay; the footer's action stays while it is offered.
        if (action_ && keepAction(action_)) return;
        // deleteLater() rather than delete, as the change that led here may have started from a
        // click on this very button. The pointer is cleared at once so that nothing uses the old
        // button meanwhile.
        if (action_) action_->deleteLater();
        action_ = nullptr;
        if (KeloButton* b = buildAction(footer_)) {
            action_ = b;
            static_cast<QHBoxLayout*>(footer_->layout())->addWidget(b);
        }
        return;
    }
    if (detailBody_) detailBody_->deleteLater();
    if (action_) action_->deleteLater();
    action_ = nullptr;
    auto* body = new QWidget(detailHost_);
    detailBody_ = body;
    detailHost_->layout()->addWidget(body);
    auto* columns = new QHBoxLayout(body);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    // The page answers false when it has no order to show; the pane then gets the placeholder, and
    // the footer stays without an action.
    detailShown_ = buildDetail(columns, body);
    if (!detailShown_) {
        columns->addWidget(new KeloNoData({.text = emptyDetailText(), .image = u"assets/images/order/empty.order_detail.png"_s,
                                           .imageSize = {130, 130}},
                                          body),
                           1);
        return;
    }
    if (KeloButton* b = buildAction(footer_)) {
        action_ = b;
        static_cast<QHBoxLayout*>(footer_->layout())->addWidget(b);
    }
}

}  // namespace kelo

namespace kelo {

// --- Filter ----------------------------------------------------------------

QList<MemberRecordOption> storeOrderPayOptions(const QString& title, qint64 all, const QList<MemberRecordOption>& custom) {
    const auto& f = t().customer.storedOrder.filter;
    // Each fixed method is a single bit: 2, 4, 8, 2^21 and 2^33. The last does not fit in 32 bits,
    // so the value has to stay 64 bits wide wherever it is passed on.
    QList<MemberRecordOption> out{{title, all},         {f.wechat, 2}, {f.alipay, 8}, {f.douyin, 2097152},
                                  {f.unionpay, 8589934592LL}, {f.cash, 4}};
    // The custom list may still be empty while it loads; the card order page calls showFilter()
    // when it arrives.
    out.append(custom);
    return out;
}

}  // namespace kelo

#include "moc_store_order_frame.cpp"
