/*
 * Builds the shift page's frame and its first tab and keeps both in step with shared notifiers. A
 * tap on a tab, or on the overview's record button, only sets the page key; the change notice then
 * recolours the tabs and swaps the component below them. The overview makes its cards and bottom
 * buttons once and later changes their contents on a preview answer, a session change or a
 * language switch. Frame and overview read the same preview, for the third tab's count and for the
 * cards. Because widgets outlive answers, tap handlers look up changing values at the time of the
 * tap.
 */
#include "pages/account/shift/handover_manage.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/account/api/handover_session.h"
#include "pages/account/api/handover_state.h"
#include "pages/account/shift/handover_amount_sections.h"
#include "pages/account/shift/handover_record.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "widgets/business/global_menu.h"
#include "widgets/business/start_work_dialog.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace kelo {

namespace {

// The width of the cards' column. The time line and the cut reminder text derive their widths from
// it.
constexpr int kManageColumnWidth = 640;
constexpr QSize kManageTabSize{158, 40};
// Two buttons of 314 and the bar's spacing of 12 make 640, so the centred pair lines up with the
// cards' column.
constexpr QSize kManageBarButton{314, 44};
const QColor kManageReminderDot{0xFF, 0x8A, 0x00};
// Shared by all overviews in the process and read when the open-shift dialog has closed, so a
// changed delay applies from the next dialog result on and not to a timer that already runs.
std::chrono::milliseconds g_manageStartWorkDelay = AccountHandover::kStartWorkRefetchDelay;

// Pushes a route only when a navigator exists and has its state; otherwise the tap has no effect.
// The optional argument carries the record id to the detail page.
void manageGo(const QString& route, const QVariant& args = {}) {
    if (Navigator* nav = Global::navigator(); nav && nav->hasState()) nav->pushNamed(route, args);
}

QLabel* manageText(const QString& text, qreal size, int weight, const QColor& color, QWidget* parent) {
    return keloLabel(text, size, weight, color, parent);
}

// The dots at the two ends of the shift's time line.
class ManageTimeDot : public QWidget {
public:
    // Fixed at 10 by 10: the time line's width in buildColumn() counts on two dots of this size.
    ManageTimeDot(bool filled, QWidget* parent) : QWidget(parent), filled_(filled) { setFixedSize(10, 10); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (filled_) {
            p.setPen(Qt::NoPen);
            p.setBrush(KeloColor::accent);
        } else {
            // The pen is centred on the outline, so half of its 2 pixels lies outside: the 8-wide
            // circle below grows to the widget's full 10 and is not clipped. The filled dot has no
            // pen and stays 8 wide.
            p.setPen(QPen(KeloColor::accent, 2));
            p.setBrush(Qt::NoBrush);
        }
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

private:
    bool filled_;
};

}  // namespace

void AccountHandover::setStartWorkRefetchDelay(std::chrono::milliseconds delay) { g_manageStartWorkDelay = delay; }

// Reads the notifiers through the parent's scope, lays out the empty scroll column and the bar,
// and connects before it fetches. The first rebuild() shows the preview state held so far, so the
// page is filled while the answer is on its way.
AccountHandover::AccountHandover(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AccountHandover"));
    ProviderScope* scope = ProviderScope::of(parent);
    preview_ = scope->read(handoverPreviewProvider);
    session_ = scope->read(handoverSessionProvider);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    auto* holder = new QWidget;
    column_ = new QVBoxLayout(holder);
    column_->setContentsMargins(0, 16, 0, 16);
    scroll->setWidget(holder);
    // setWidget() turns the widget's background fill on, so the fill can only be turned off after
    // that call.
    holder->setAutoFillBackground(false);  // the page's grey shows between the cards
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll, 1);
    auto* bar = new QWidget(this);
    bar->setFixedHeight(64);
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    bar->setPalette(pal);
    // Stays empty here; the first rebuildBar() adds the two buttons.
    bar_ = new QHBoxLayout(bar);
    bar_->setSpacing(12);
    outer->addWidget(bar);

    connect(preview_, &Notifier::changed, this, &AccountHandover::rebuild);
    connect(session_, &Notifier::changed, this, &AccountHandover::rebuild);
    onLocaleChanged(this, [this](const Translations&) { rebuild(); });
    rebuild();
    // Each visit of the tab counts the parked orders again and asks for a fresh preview.
    session_->recountOrderStash();
    preview_->fetch();
}

// Looks through the links of the last update and gives null for a route that has no reminder at
// present. The pointer lasts only as long as its row, so ask for it again after an update.
QWidget* AccountHandover::reminderLink(const QString& route) const {
    for (const auto& [r, w] : links_)
        if (r == route) return w;
    return nullptr;
}

// The one way to bring the overview up to date. The causes need not be told apart, since all parts
// are set from the current state. The end time is the session's clock at this moment, so it moves
// on only with the next rebuild.
void AccountHandover::rebuild() {
    // Both are guarded pointers: once either notifier is gone, the cards keep what they last
    // showed.
    if (!preview_ || !session_) return;
    const PadCashStoreHandoverPreviewResp& p = preview_->state();
    // The cards are made once and take every answer, session change and
    // language in place: the column keeps its scroll position and a press on
    // a reminder link that spans the answer still taps.
    if (!content_) buildColumn();
    updateColumn(p, session_->now());
    rebuildBar(p);
}

// Makes the cards with mostly empty labels; updateColumn() fills them right after, within the same
// rebuild(). The empty card and the shift card both exist from the start and take turns by
// visibility, so opening a shift needs no new widgets. content_ doubles as the mark that this has
// run.
void AccountHandover::buildColumn() {
    content_ = new QWidget;
    content_->setFixedWidth(kManageColumnWidth);
    auto* v = new QVBoxLayout(content_);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);

    // The user card.
    auto* user = new HandoverCard(content_);
    user->setFixedHeight(90);
    auto* uh = new QHBoxLayout(user);
    uh->setContentsMargins(20, 0, 20, 0);
    uh->setSpacing(12);
    avatar_ = new KeloImage({.defaultImg = QStringLiteral("assets/images/common/default.admin.png"),
                             .width = 56,
                             .height = 56,
                             .radius = 28},
                            user);
    uh->addWidget(avatar_);
    auto* names = new QVBoxLayout;
    names->addStretch(1);
    nickname_ = manageText(QString(), 16, 600, KeloColor::text, user);
    mobile_ = manageText(QString(), 14, 400, KeloColor::secondaryText, user);
    names->addWidget(nickname_);
    names->addWidget(mobile_);
    names->addStretch(1);
    uh->addLayout(names, 1);
    auto* right = new QVBoxLayout;
    right->addStretch(1);
    date_ = manageText(QString(), 14, 400, KeloColor::text, user);
    store_ = manageText(QString(), 14, 400, KeloColor::secondaryText, user);
    right->addWidget(date_, 0, Qt::AlignRight);
    right->addWidget(store_, 0, Qt::AlignRight);
    right->addStretch(1);
    uh->addLayout(right);
    v->addWidget(user);

    // No shift: the empty card (its picture and text; a language switch sets the text).
    emptyCard_ = new HandoverCard(content_);
    emptyCard_->setObjectName(QStringLiteral("handoverNoShift"));
    emptyCard_->setFixedHeight(200);
    auto* ev = new QVBoxLayout(emptyCard_);
    ev->addWidget(new KeloNoData({.text = t().account.handover.manage.notStarted}, emptyCard_), 0, Qt::AlignCenter);
    v->addWidget(emptyCard_);

    // The open shift: its type, the time line, start and end, the takings.
    shiftCard_ = new HandoverCard(content_);
    shiftCard_->setObjectName(QStringLiteral("handoverShiftCard"));
    auto* sv = new QVBoxLayout(shiftCard_);
    sv->setContentsMargins(20, 16, 20, 16);
    sv->setSpacing(10);
    type_ = manageText(QString(), 14, 600, KeloColor::text, shiftCard_);
    sv->addWidget(type_);
    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    line->addWidget(new ManageTimeDot(true, shiftCard_));
    // The line gets what the card leaves: 640 less 40 for the two side margins of 20 and 28 for
    // two dots of 10 and two gaps of 4, which is 572.
    line->addWidget(new KeloCutLine({.width = kManageColumnWidth - 40 - 28, .margin = QMargins(0, 5, 0, 5),
                                      .color = KeloColor::accent},
                                     shiftCard_),
                    1);
    line->addWidget(new ManageTimeDot(false, shiftCard_));
    sv->addLayout(line);
    auto* ends = new QHBoxLayout;
    auto* startCol = new QVBoxLayout;
    startCaption_ = manageText(QString(), 12, 400, KeloColor::secondaryText, shiftCard_);
    start_ = manageText(QString(), 14, 400, KeloColor::text, shiftCard_);
    startCol->addWidget(startCaption_);
    startCol->addWidget(start_);
    auto* endCol = new QVBoxLayout;
    endCaption_ = manageText(QString(), 12, 400, KeloColor::secondaryText, shiftCard_);
    endLabel_ = manageText(QString(), 14, 400, KeloColor::text, shiftCard_);
    endCol->addWidget(endCaption_, 0, Qt::AlignRight);
    endCol->addWidget(endLabel_, 0, Qt::AlignRight);
    ends->addLayout(startCol);
    ends->addStretch(1);
    ends->addLayout(endCol);
    sv->addLayout(ends);
    // Starts with zero takings; setData() brings the figures while a shift is open.
    income_ = new HandoverIncomeOverview(0, 0, shiftCard_);
    sv->addWidget(income_);
    v->addWidget(shiftCard_);

    // The reminders inform; they never block the hand-over.
    reminderCard_ = new HandoverCard(content_);
    reminderCard_->setObjectName(QStringLiteral("handoverReminders"));
    auto* cv = new QVBoxLayout(reminderCard_);
    cv->setContentsMargins(20, 16, 20, 16);
    cv->setSpacing(12);
    // Places the reminder rows in the card's layout and tells them apart by key; updateColumn()
    // hands it the wanted keys on each pass.
    reminderRows_ = new KeloKeyedChildren(cv, this);
    v->addWidget(reminderCard_);
    v->addStretch(1);
    // Adding it to the layout also gives content_ its parent, as it was created without one.
    column_->addWidget(content_, 0, Qt::AlignHCenter);
}

// Writes the preview, the session's user and store and the current language into the cards. It
// keeps the plain strings behind the test accessors in step with the labels. The reminders come
// last: they are collected into a list first and then matched to the rows on screen.
void AccountHandover::updateColumn(const PadCashStoreHandoverPreviewResp& p, const QDateTime& now) {
    const auto& tr = t().account.handover;
    const HandoverSessionUser who = session_->user();
    // The thumb is an optional, so one that is not set differs from any avatar text. An unchanged
    // avatar is left alone.
    if (avatar_->spec().thumb != std::optional<QString>(who.avatar)) avatar_->setThumb(who.avatar);
    nickname_->setText(who.nickname);
    mobile_->setText(who.mobile);
    dateLine_ = tr.manage.currentDateLine(now.date().year(), now.date().month(), now.date().day());
    date_->setText(dateLine_);
    store_->setText(session_->store().name);

    // A record id of 0 or less means that no shift is open. The flag decides which card shows and
    // whether reminders are collected at all.
    noShift_ = p.handoverRecordsId <= 0;
    emptyCard_->setVisible(noShift_);
    shiftCard_->setVisible(!noShift_);
    if (noShift_) {
        // The card was built with the text of the language at that time, so the two differ only
        // after a language switch.
        if (auto* none = emptyCard_->findChild<KeloNoData*>(); none && none->text() != tr.manage.notStarted)
            none->setText(tr.manage.notStarted);
        // The hidden shift card keeps its old labels, but the strings are emptied so that the
        // accessors do not report a shift that is over.
        typeLine_.clear();
        endTime_.clear();
    } else {
        // Type 1 is a hand-over by shift; any other value reads as one by person.
        typeLine_ = tr.common.handoverTypeLine(p.handoverType == 1 ? tr.common.handoverByShift : tr.common.handoverByPerson);
        type_->setText(typeLine_);
        startCaption_->setText(tr.manage.start);
        start_->setText(p.startTime);
        endCaption_->setText(tr.manage.end);
        endTime_ = now.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        endLabel_->setText(endTime_);
        income_->setData(p.cashierIncomePrice, p.nonCashierIncomePrice);
    }

    struct Reminder {
        QString key, title, content, link, route;
    };
    // Collected in display order. Without an open shift the list stays empty, even when orders are
    // parked, and the reminder card hides. A count of 0 gives no entry: 2 unsettled orders, no
    // unaccepted ones and 1 parked order give the keys unsettled and stash.
    QList<Reminder> items;
    if (!noShift_) {
        // The one reminder without a route: it gets no link, and its text is cut to two lines.
        if (p.isCrossDay) items.append({QStringLiteral("crossDay"), tr.manage.crossDayReminderTitle, tr.manage.crossDayReminderContent, {}, {}});
        if (p.unsettledOrderNum > 0)
            items.append({QStringLiteral("unsettled"), tr.manage.unsettledOrderReminderTitle,
                          tr.manage.unsettledOrderReminderContent(p.unsettledOrderNum), tr.manage.viewDesk,
                          QStringLiteral("/desk/panel")});
        if (p.unacceptedOrderNum > 0)
            items.append({QStringLiteral("unaccepted"), tr.manage.unacceptedOrderReminderTitle,
                          tr.manage.unacceptedOrderReminderContent(p.unacceptedOrderNum), tr.manage.goAcceptOrder,
                          QStringLiteral("/order-list")});
        // The parked orders are counted by the session and not by the preview, which is one reason
        // why a session change runs this update too.
        if (const int stash = session_->orderStashCount(); stash > 0)
            items.append({QStringLiteral("stash"), tr.manage.stashReminderTitle, tr.manage.stashReminderContent(stash),
                          tr.manage.goProcess, QStringLiteral("/checkstand/menu")});
    }
    reminders_.clear();
    QStringList keys;
    for (const Reminder& r : items) {
        reminders_ << r.title;
        keys << r.key;
    }
    // A reminder's text, cut to two lines when it has no link.
    const auto content = [](const Reminder& r) {
        if (!r.route.isEmpty()) return r.content;
        // A line has 584 pixels: 640 less the card's margins of 20 on each side and the text's
        // indent of 16. The lines that are kept go back into one string.
        return keloWrapLines(KeloTheme::font(12), r.content, kManageColumnWidth - 56, 2).join(QString());
    };
    // The first callback builds a row for a key, the second changes the texts of a row that stays.
    // Both borrow items and content by reference, which holds only while this function runs, so
    // whatever outlives it must be copied. They share the widgets by object name: a name changed
    // in one has to be changed in the other.
    reminderRows_->update(
        keys,
        [&](int i) -> QWidget* {
            const Reminder& r = items[i];
            auto* row = new QWidget(reminderCard_);
            row->setObjectName(u"handoverReminder:" + r.key);
            auto* rv = new QVBoxLayout(row);
            rv->setContentsMargins(0, 0, 0, 0);
            rv->setSpacing(12);
            auto* head = new QHBoxLayout;
            head->setSpacing(8);
            auto* dot = new QWidget(row);
            dot->setFixedSize(8, 8);
            dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(kManageReminderDot.name()));
            head->addWidget(dot);
            QLabel* title = manageText(r.title, 14, 700, KeloColor::text, row);
            title->setObjectName(QStringLiteral("reminderTitle"));
            head->addWidget(title, 1);
            rv->addLayout(head);
            auto* body = new QHBoxLayout;
            body->setContentsMargins(16, 0, 0, 0);
            auto* text = new KeloParagraph(content(r), KeloTheme::font(12), KeloColor::secondaryText, 18, row);
            text->setObjectName(QStringLiteral("reminderText"));
            body->addWidget(text, 1);
            if (!r.route.isEmpty()) {
                auto* link = new KeloTapArea(row);
                link->setObjectName(QStringLiteral("reminderLink"));
                auto* lh = new QHBoxLayout(link);
                lh->setContentsMargins(0, 0, 0, 0);
                QLabel* linkText = manageText(r.link, 12, 400, KeloColor::accent, link);
                linkText->setObjectName(QStringLiteral("reminderLinkText"));
                lh->addWidget(linkText);
                // The route is copied into the handler because items is gone by the time of a tap.
                // It can stay fixed for the row's life, since each key goes with one route.
                connect(link, &KeloTapArea::tapped, this, [route = r.route] { manageGo(route); });
                body->addWidget(link, 0, Qt::AlignTop);
            }
            rv->addLayout(body);
            return row;
        },
        [&](QWidget* row, int i) {
            const Reminder& r = items[i];
            if (auto* title = row->findChild<QLabel*>(QStringLiteral("reminderTitle")); title && title->text() != r.title)
                title->setText(r.title);
            // The counts are part of this text: going from 2 to 3 unsettled orders changes the
            // paragraph, while the title, the link and the row stay.
            if (auto* text = row->findChild<KeloParagraph*>(QStringLiteral("reminderText")); text && text->text() != content(r))
                text->setText(content(r));
            if (auto* linkText = row->findChild<QLabel*>(QStringLiteral("reminderLinkText")); linkText && linkText->text() != r.link)
                linkText->setText(r.link);
        });
    // links_ holds plain pointers into the rows, so it is filled anew after each update; entries
    // of removed rows would dangle otherwise. Rows without a route are left out.
    links_.clear();
    for (int i = 0; i < items.size(); ++i)
        if (!items[i].route.isEmpty())
            if (QWidget* row = reminderRows_->at(i)) links_.append({items[i].route, row->findChild<QWidget*>(QStringLiteral("reminderLink"))});
    reminderCard_->setVisible(!items.isEmpty());
}

// Sets the id and the texts of the two buttons and makes them on the first call. They are made
// together, so a set recordButton_ means that actionButton_ is set too.
void AccountHandover::rebuildBar(const PadCashStoreHandoverPreviewResp& p) {
    const auto& tr = t().account.handover;

    // The bottom bar, made once: an answer changes its texts, so a press on
    // a button that spans the answer still taps. No button is ever disabled.
    recordsId_ = p.handoverRecordsId;
    // With 3 shifts pending the text carries the 3; with none it is the plain one.
    const QString recordText = p.notHandedNum > 0 ? tr.manage.viewRecordWithPending(p.notHandedNum) : tr.manage.viewRecord;
    const QString actionText = recordsId_ > 0 ? tr.manage.startHandover : tr.manage.startWork;
    if (recordButton_) {
        if (recordButton_->text() != recordText) recordButton_->setText(recordText);
        if (actionButton_->text() != actionText) actionButton_->setText(actionText);
        return;
    }
    recordButton_ = new KeloButton({.type = KeloButtonType::outline, .text = recordText, .size = kManageBarButton, .fontSize = 16});
    // Changes the tab through the shared page key; HandoverManage listens to it and replaces this
    // widget.
    connect(recordButton_, &KeloButton::tapped, this, [this] {
        if (ProviderScope* s = ProviderScope::of(this)) s->read(handoverPageKeyProvider)->setState(QStringLiteral("record"));
    });
    actionButton_ = new KeloButton({.type = KeloButtonType::primary, .text = actionText, .size = kManageBarButton, .fontSize = 16});
    // Reads the member at the time of the tap: the button is made once, so an id captured here
    // would keep its first value. While the id is 0 a tap opens the dialog; after an answer with
    // id 57 the same button goes to the detail page with 57.
    connect(actionButton_, &KeloButton::tapped, this, [this] {
        if (recordsId_ > 0) manageGo(QStringLiteral("/handover/detail"), recordsId_);
        else openShift();
    });
    bar_->addStretch(1);
    bar_->addWidget(recordButton_);
    bar_->addWidget(actionButton_);
    bar_->addStretch(1);
}

// Opens the dialog and, once it closes with a result, asks for the preview again after the delay.
// The new record id then reaches the cards and the action button through the preview's notice. The
// page and the preview may both go away in between, so the steps are bound to this widget and the
// preview is held by a guarded pointer.
void AccountHandover::openShift() {
    QPointer<HandoverPreview> preview = preview_;
    showStartWorkDialog(this).then(this, [this, preview](DialogResult r) {
        // Cancelling gives no result and asks nothing.
        if (!r) return;
        // With this widget as its context, Qt drops the call when the widget is destroyed first,
        // as on a change of tab. The next visit fetches by itself in the constructor.
        QTimer::singleShot(g_manageStartWorkDelay, this, [preview] {
            if (preview) preview->fetch();
        });
    });
}

// ---- the page

HandoverManage::HandoverManage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("HandoverManage"));
    ProviderScope* scope = ProviderScope::of(parent);
    // Runs before the reads, so key_, preview_ and the tab component made later in showKey() take
    // the notifiers that stand after it.
    renewHandoverManageState(*scope);
    key_ = scope->read(handoverPageKeyProvider);
    preview_ = scope->read(handoverPreviewProvider);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* tabBar = new QWidget(body);
    tabBar->setFixedHeight(60);
    tabRow_ = new QHBoxLayout(tabBar);
    tabRow_->setContentsMargins(12, 0, 12, 0);
    tabRow_->setSpacing(8);
    for (int i = 0; i < 3; ++i) {
        // The tabs start in the outline style and without text; rebuildTabs() sets both before the
        // constructor ends.
        auto* tab = new KeloButton({.type = KeloButtonType::outline, .size = kManageTabSize, .fontSize = 14, .fontWeight = 600},
                                   tabBar);
        // The position in this list ties a tab to its key. rebuildTabs() has the same list and a
        // list of texts in the same order, so a new tab has to be added to all three, to the
        // loop's count and to showKey().
        static const char* const keys[] = {"handover", "record", "notHandover"};
        // A tap only sets the key, and the connection to key_ below does the rest. A tap on the
        // current tab changes nothing, so its component stays as it is.
        connect(tab, &KeloButton::tapped, this, [this, key = QString::fromLatin1(keys[i])] {
            if (key_ && key_->state() != key) key_->setState(key);
        });
        tabs_ << tab;
        tabRow_->addWidget(tab);
    }
    tabRow_->addStretch(1);
    // The daily close with the outside stock service, for stores that use it.
    auto* daily = new KeloTapArea(tabBar);
    daily->setFixedSize(40, 40);
    auto* dv = new QVBoxLayout(daily);
    dv->setContentsMargins(0, 0, 0, 0);
    dv->setSpacing(0);
    dv->addWidget(new KeloIconView(KeloIcon::vazovevSettlement, 22, KeloColor::text, daily), 0, Qt::AlignHCenter);
    auto* dailyText = manageText(QString(), 10, 400, KeloColor::text, daily);
    dv->addWidget(dailyText, 0, Qt::AlignHCenter);
    connect(daily, &KeloTapArea::tapped, this, [] { manageGo(QStringLiteral("/account/daily_settlement")); });
    daily_ = daily;
    tabRow_->addWidget(daily);
    column->addWidget(tabBar);

    area_ = new QWidget(body);
    areaLayout_ = new QVBoxLayout(area_);
    areaLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(area_, 1);

    scaffold_ = new KeloScaffold(body, this);
    scaffold_->setBackgroundColor(KeloColor::pageGrey);
    scaffold_->setAppBar(new WindowsTitleBarContainer(QStringLiteral("/handover/manage")));
    scaffold_->setDrawer(new GlobalMenu);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold_);

    // A new tab slides in from the right and fades in, whichever tab it is.
    transition_ = new QVariantAnimation(this);
    transition_->setDuration(300);
    transition_->setStartValue(0.0);
    transition_->setEndValue(1.0);
    transition_->setEasingCurve(QEasingCurve::OutCubic);
    // The value runs from 0 to 1 and drives both effects: at 0.5 the left margin is 15 and the
    // opacity one half, at 1 the margin is 0 and the component is opaque. fade_ is null when the
    // component took its effect with it.
    connect(transition_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const qreal t = v.toReal();
        areaLayout_->setContentsMargins(int((1 - t) * 30), 0, 0, 0);
        if (fade_) fade_->setOpacity(t);
    });
    // Setting a null effect deletes the one in place, so the component paints directly again and
    // fade_ turns null.
    connect(transition_, &QVariantAnimation::finished, this, [this] {
        if (current_) current_->setGraphicsEffect(nullptr);
    });

    HandoverSession* session = scope->read(handoverSessionProvider);
    // Shows the button when the store has the service switched on and the user has the permission;
    // one of the two is not enough. The session's notice, the language switch and the constructor
    // all run it.
    auto refreshDaily = [this, session, dailyText] {
        const bool shown = session->store().vazovevPsiOpen &&
                           session->hasPermission(HandoverSession::kDailySettlementPermission);
        daily_->setVisible(shown);
        dailyText->setText(t().account.handover.tabs.dailySettlement);
    };
    connect(session, &Notifier::changed, this, refreshDaily);
    connect(key_, &Notifier::changed, this, [this] {
        rebuildTabs();
        showKey();
    });
    // A new preview changes the pending count in the third tab; the component below is left alone.
    connect(preview_, &Notifier::changed, this, &HandoverManage::rebuildTabs);
    onLocaleChanged(this, [this, refreshDaily](const Translations&) {
        rebuildTabs();
        refreshDaily();
    });
    refreshDaily();
    rebuildTabs();
    // Called directly, since the connection above hears later changes only. This creates the first
    // component.
    showKey();
}

// Gives the tabs their text and style from the key and the preview. The change goes through a copy
// of the button's spec, so size and font stay as they were. With the key at "record" the second
// tab is primary and the other two are outline.
void HandoverManage::rebuildTabs() {
    if (!key_ || !preview_) return;
    const auto& tr = t().account.handover.tabs;
    const QString texts[] = {tr.handover, tr.record, tr.pending(preview_->state().notHandedNum)};
    static const char* const keys[] = {"handover", "record", "notHandover"};
    for (int i = 0; i < tabs_.size(); ++i) {
        KeloButtonSpec spec = tabs_[i]->spec();
        spec.text = texts[i];
        spec.type = key_->state() == QLatin1StringView(keys[i]) ? KeloButtonType::primary : KeloButtonType::outline;
        tabs_[i]->setSpec(spec);
    }
}

// Replaces the component when the key has really changed. One component lives at a time, so each
// visit of a tab starts with a fresh widget, whose constructor fetches its data. A key other than
// "record" and "notHandover" gives the overview.
void HandoverManage::showKey() {
    if (!key_) return;
    const QString key = key_->state();
    // A notice without a new key has to end here, or the visible component would be made anew and
    // lose its scroll position and filter.
    if (key == shownKey_) return;
    const bool first = shownKey_.isEmpty();
    shownKey_ = key;
    // current_ is a guarded pointer and turns null with the delete; on the first call it is null
    // already and the delete does nothing.
    delete current_;
    QWidget* next = nullptr;
    if (key == u"record") next = new HandoverRecord(area_);
    else if (key == u"notHandover") next = new NotHandover(area_);
    else next = new AccountHandover(area_);
    current_ = next;
    areaLayout_->addWidget(next);
    // The first component appears at once; only a change of tab is animated.
    if (first) return;
    // The component owns the effect, so deleting the component in the middle of a transition
    // removes both. It starts at opacity 0, so the full component does not flash up before the
    // first step.
    fade_ = new QGraphicsOpacityEffect(next);
    fade_->setOpacity(0);
    next->setGraphicsEffect(fade_);
    // A quick second change finds the animation still running; it is stopped so that it begins
    // again from 0 for the new component.
    transition_->stop();
    transition_->start();
}

}  // namespace kelo

#include "moc_handover_manage.cpp"
