/*
 * Turns one kind of member record into a scrolling, paged list. makeMemberRecordPanel() makes the
 * holder for the tab's type and wraps it in a Source of closures, so MemberRecordList knows
 * nothing of the record types. Data flows one way: the holder announces a change, sync() maps its
 * rows to lines and rebuilds the widgets by key, then scrolling or a short page leads
 * loadMoreIfNear() to ask the holder for more. The first page is loaded by a separate opening
 * step, because loadMoreIfNear() does nothing while the list is empty.
 */
#include "pages/customer/customer_info/member_record_panels.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/lists/member_record_lists.h"
#include "utils/clock.h"
#include "utils/decimal.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// How close to the end (in pixels) the next page is asked for.
constexpr int kLoadAhead = 2 * MemberRecordList::kRowHeight;

QString recordAmount(double value) { return Decimal::dropZero(value); }
// A plus is put before values above zero alone; zero and negative values pass through as
// Decimal::dropZero() writes them.
QString recordSigned(double value) { return (value > 0 ? u"+"_s : QString()) + Decimal::dropZero(value); }

// The rows of a list holder as record lines.
template <typename List, typename Map>
MemberRecordList::Source recordSource(List* list, Map map, std::function<Future<bool>()> next) {
    // The closures keep the raw `list` pointer, so the holder has to live as long as the
    // MemberRecordList that calls them. The panel passes its host to each holder factory for this
    // reason.
    return {.list = list,
            .lines =
                [list, map] {
                    // The whole loaded list is mapped again on each call, so a replaced first page
                    // and an appended later page need no separate handling.
                    QList<MemberRecordLine> out;
                    out.reserve(list->state().size());
                    for (const auto& row : list->state()) out << map(row);
                    return out;
                },
            .fetchNext = std::move(next),
            .hasMore = [list] { return list->hasMore(); },
            .loading = [list] { return list->loading(); }};
}

// Used for both goods and pay-code orders, which differ in the filter they open with and not in
// the row they show.
MemberRecordLine goodsOrderLine(const OrderListItem& o) {
    return {o.orderNo, recordAmount(o.payPrice), o.payTypeText, o.createTime};
}

}  // namespace

// Builds the scroll area first and connects last: sync() writes to rows_ and footer_, so both must
// exist before the holder's signal or a language change can reach it.
MemberRecordList::MemberRecordList(Source source, QWidget* parent) : QWidget(parent), source_(std::move(source)) {
    setObjectName(u"memberRecordList"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll_);
    auto* content = new QWidget(scroll_);
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(12, 0, 12, 0);
    column_->setSpacing(0);
    footer_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, content);
    footer_->setObjectName(u"memberRecordFooter"_s);
    footer_->setAlignment(Qt::AlignCenter);
    footer_->setFixedHeight(44);
    column_->addWidget(footer_);
    // Takes the spare height, so a list shorter than the viewport stays at the top.
    column_->addStretch(1);
    rows_ = new KeloKeyedChildren(column_, this);
    scroll_->setWidget(content);
    outer->addWidget(scroll_);
    connect(source_.list, &Notifier::changed, this, &MemberRecordList::sync);
    // Each scroll step checks the distance to the end, which is how later pages come in without a
    // button.
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, &MemberRecordList::loadMoreIfNear);
    bindTexts(this, [this](const Translations&) { sync(); });
}

// An index out of range gives a default line rather than a crash, so the text is then just the
// three joining spaces.
QString MemberRecordList::rowText(int row) const {
    const MemberRecordLine& l = shown_.value(row);
    return QStringList{l.title, l.value, l.detail, l.time}.join(u' ');
}

int MemberRecordList::rowCount() const { return rows_->count(); }
QWidget* MemberRecordList::row(int index) const { return rows_->at(index); }

QString MemberRecordList::footerText() const { return footer_->text(); }

// The row is built without a parent and handed back to rows_. Of the 64 pixels of height, two
// margins of 10 and the spacing of 4 leave 40 for the two text lines.
QWidget* MemberRecordList::makeRow(const MemberRecordLine& line) {
    auto* row = new QWidget;
    row->setObjectName(u"memberRecordRow"_s);
    row->setFixedHeight(kRowHeight);
    // A plain QWidget needs this attribute to draw a style sheet border. The selector by object
    // name keeps that border off the labels inside.
    row->setAttribute(Qt::WA_StyledBackground, true);
    row->setStyleSheet(u"QWidget#memberRecordRow { border-bottom: 1px solid #E9ECF0; }"_s);
    auto* grid = new QVBoxLayout(row);
    grid->setContentsMargins(0, 10, 0, 10);
    grid->setSpacing(4);
    auto* top = new QHBoxLayout;
    // The stretch gives the title the spare width and pushes the amount to the right edge.
    top->addWidget(keloLabel(line.title, 14, 600, KeloColor::text, row), 1);
    top->addWidget(keloLabel(line.value, 14, 600, KeloColor::accent, row));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(keloLabel(line.detail, 12, 400, KeloColor::secondaryText, row), 1);
    bottom->addWidget(keloLabel(line.time, 12, 400, KeloColor::secondaryText, row));
    grid->addLayout(top);
    grid->addLayout(bottom);
    return row;
}

// Runs on each change of the holder and on a language change. shown_ has to be replaced before
// rows_->update(), since the row builder looks its line up there by index.
void MemberRecordList::sync() {
    shown_ = source_.lines();
    // Each row shows its record alone: keyed by what it shows, a first page
    // that lists the same records again keeps their rows and the list its
    // place; a later page only adds rows.
    QStringList keys;
    keys.reserve(shown_.size());
    // The separator is a control character that ordinary text does not hold, so the fields "ab",
    // "c" and "a", "bc" give different keys.
    for (const MemberRecordLine& l : std::as_const(shown_))
        keys << QStringList{l.title, l.value, l.detail, l.time}.join(QChar(0x1f));
    rows_->update(keys, [this](int i) { return makeRow(shown_[i]); });
    const bool more = source_.hasMore();
    // The footer follows hasMore() and not loading(), so it reads as loading between pages too.
    // The check below waits for the event loop, which lets the layout give the scroll bar its new
    // range first.
    footer_->setText(more ? t().common.loading : t().customer.storedOrder.noMore);
    // A short page leaves the end in sight: ask for the next at once.
    if (more) QTimer::singleShot(0, this, &MemberRecordList::loadMoreIfNear);
}

void MemberRecordList::loadMoreIfNear() {
    // A page already under way must not be asked for twice, and an empty list is left to the
    // panel's opening step.
    if (!source_.hasMore() || source_.loading() || shown_.isEmpty()) return;
    const QScrollBar* bar = scroll_->verticalScrollBar();
    // kLoadAhead is two rows, 128 pixels. With a maximum of 1000, a value of 880 leaves 120 and
    // fetches, while 800 leaves 200 and waits. A list that fits the viewport has 0 left and
    // fetches.
    if (bar->maximum() - bar->value() > kLoadAhead) return;
    (void)source_.fetchNext();
}

// Each case fills `source`, which the list reads from, and `open`, which starts the first load. A
// new type needs both.
QWidget* makeMemberRecordPanel(CustomerOrderType type, const MemberSearchModel& member, QWidget* parent) {
    // Taken once and passed to the holder factory as its notion of the present.
    const QDateTime now = kelo::Clock::now();
    auto* host = new QWidget(parent);
    host->setObjectName(u"memberRecordPanel"_s);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    MemberRecordList::Source source;
    std::function<void()> open;
    switch (type) {
    case CustomerOrderType::customer360:
        // The host already sits in `parent`, so it is deleted here rather than left behind as an
        // empty widget. Callers have to expect null for this type.
        delete host;
        return nullptr;
    case CustomerOrderType::goods:
    case CustomerOrderType::payCode: {
        auto lists = GoodsOrderLists(member, now, host);
        // Pay-code orders come from the goods list filtered to order type 3. The filter is passed
        // at the opening reFetch(); later pages call fetch() without it.
        const qint64 orderType = type == CustomerOrderType::payCode ? 3 : kOrderFilterAll;
        source = recordSource(lists.list, goodsOrderLine, [l = lists.list] { return l->fetch(); });
        open = [l = lists.list, orderType] { (void)l->reFetch(orderType); };
        break;
    }
    case CustomerOrderType::stored: {
        // Made before the lists because StoredOrderLists() takes it as an argument.
        auto* detail = new StoredOrderDetailRp(std::make_shared<CustomerApi>(), host);
        auto lists = StoredOrderLists(member, now, detail, host);
        source = recordSource(
            lists.list,
            [](const StoredOrderListItem& o) -> MemberRecordLine {
                // An order without a rule name is titled by its order number, so the row's title
                // is not left blank.
                return {o.ruleName.isEmpty() ? o.orderNo : o.ruleName, recordAmount(o.payPrice), o.stateText, o.payTime};
            },
            [l = lists.list] { return l->fetch(); });
        // The member's mobile is set as keyword before the fetch, so that the first request can
        // already carry it.
        open = [lists, mobile = member.mobile] {
            lists.req->setMemberKeyword(mobile);
            (void)lists.list->fetch();
        };
        break;
    }
    case CustomerOrderType::memberCard: {
        auto lists = MemberCardOrderLists(member, now, host);
        source = recordSource(
            lists.list,
            [](const MemberCardOrderListItem& o) -> MemberRecordLine {
                return {o.memberCardTitle, recordAmount(o.payPrice), o.stateText, o.payTime};
            },
            [l = lists.list] { return l->fetch(); });
        // This case opens through the request holder's reset() and makes no fetch() call of its
        // own, unlike the others.
        open = [r = lists.req] { r->reset(); };
        break;
    }
    case CustomerOrderType::giftCard: {
        auto lists = GiftCardOrderLists(member, now, host);
        source = recordSource(
            lists.list,
            [](const GiftCardOrderListItem& o) -> MemberRecordLine {
                return {o.giftCardName, recordAmount(o.payPrice), o.payTypeText, o.payTime};
            },
            [l = lists.list] { return l->fetch(); });
        open = [l = lists.list] { (void)l->fetch(); };
        break;
    }
    case CustomerOrderType::couponRecord: {
        auto lists = CouponLogLists(member, now, host);
        source = recordSource(
            lists.list,
            [](const CouponLogItem& c) -> MemberRecordLine { return {c.name, c.couponTypeText, c.content, c.createTime}; },
            [l = lists.list] { return l->fetch(); });
        open = [l = lists.list] { (void)l->fetch(); };
        break;
    }
    case CustomerOrderType::balance: {
        auto lists = BalanceLogLists(member, now, host);
        source = recordSource(
            lists.list,
            [](const BalanceLogItem& b) -> MemberRecordLine {
                // The value is the signed change and the detail is the balance after it.
                return {b.consumeText, recordSigned(b.price), recordAmount(b.afterPrice), b.createTime};
            },
            [l = lists.list] { return l->fetch(); });
        open = [lists, mobile = member.mobile] {
            lists.req->setMemberKeyword(mobile);
            (void)lists.list->fetch();
        };
        break;
    }
    case CustomerOrderType::credits: {
        auto lists = CreditLogLists(member, now, host);
        source = recordSource(
            lists.list,
            [](const CreditLogItem& c) -> MemberRecordLine {
                // Points are converted to double just to share recordSigned(): a credit of 20 gets
                // a plus. The standing after the change is written directly as a whole number.
                return {c.consumeText, recordSigned(double(c.credit)), QString::number(c.nowCredit), c.createTime};
            },
            [l = lists.list] { return l->fetch(); });
        open = [l = lists.list] { (void)l->fetch(); };
        break;
    }
    }
    // The list connects to its holder here, before `open` runs, so the first page's change reaches
    // sync(). With the host as the timer's context, a panel deleted before then does not load at
    // all.
    layout->addWidget(new MemberRecordList(std::move(source), host));
    // The tab loads once it is on screen, as it opens.
    QTimer::singleShot(0, host, open);
    return host;
}

}  // namespace kelo

#include "moc_member_record_panels.cpp"
