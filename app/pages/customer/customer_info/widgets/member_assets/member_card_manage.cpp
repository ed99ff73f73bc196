/*
 * Runs two dialogs: one lists the cards a member holds and renews or deletes them, the other picks
 * one of the brand's cards to bind. In the first, lists_.req holds the chosen tab and lists_.list
 * the cards and counts; a change in either runs rebuild, which feeds the frame. A change is
 * confirmed, sent under a busy handle, and followed by a fresh read before the result is told. A
 * renewal or binding whose answer was lost is remembered, and the next attempt reads the cards
 * first. The selector reports through its pop value: true, or kBindUnknown.
 */
#include "pages/customer/customer_info/widgets/member_assets/member_card_manage.h"

#include "pages/customer/customer_info/widgets/member_asset_dialogs.h"
#include "pages/customer/customer_info/widgets/member_dialog_frame.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/apis/member_search_model.h"
#include "pages/customer/member_info/member_sale_pages.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_pagination.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

// --- The member's cards --------------------------------------------------------

DialogCardManage::DialogCardManage(qint64 memberId, std::function<Future<bool>()> refresh, QString fromPath,
                                   QWidget* parent)
    : MemberAssetListDialog(t().customer.cardManage.title, parent),
      memberId_(memberId),
      refresh_(std::move(refresh)),
      fromPath_(std::move(fromPath)),
      lists_(memberAssetOwner(memberId), this) {
    setObjectName(u"DialogCardManage"_s);
    // The list brings the cards and the tab counts, the request the chosen tab; rebuild reads
    // both, so either change has to run it.
    connect(lists_.list, &Notifier::changed, this, &DialogCardManage::rebuild);
    connect(lists_.req, &Notifier::changed, this, &DialogCardManage::rebuild);
    bindTexts(this, [this](const Translations&) { rebuild(); });
    QPointer<DialogCardManage> self(this);
    // Waits for the next turn of the event loop: the permissions are read through the scope around
    // the dialog, which isn't there yet while the constructor runs.
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        // The buttons by the account's permissions, once the dialog is on its stack.
        const auto& tr = t().customer.cardManage;
        if (memberAssetPermitted(self, u"CheckstandCustomer.memberCard"_s)) {
            self->openCard_ = new KeloButton(
                {.type = KeloButtonType::primary, .text = tr.openCard, .size = {88, 38}, .fontSize = 14});
            self->openCard_->setObjectName(u"cardManageOpenCard"_s);
            connect(self->openCard_, &KeloTapArea::tapped, self, &DialogCardManage::openNewCard);
            self->addAction(self->openCard_);
        }
        // This permission also decides over the Renew and Delete links, so an account without it
        // sees the cards but can't change them.
        if (memberAssetPermitted(self, u"CheckstandCustomer.addMemberCard"_s)) {
            self->addCard_ =
                new KeloButton({.type = KeloButtonType::primary, .text = tr.addCard, .size = {88, 38}, .fontSize = 14});
            self->addCard_->setObjectName(u"cardManageAddCard"_s);
            connect(self->addCard_, &KeloTapArea::tapped, self, &DialogCardManage::showMemberCardSelector);
            self->addAction(self->addCard_);
        }
        // The constructor's rebuild may have read the permission as false for want of a scope.
        // Read again here, the shape can turn from "1|0" to "1|1", and the grid is then made anew
        // with its links.
        self->rebuild();
        // The member has to be in the request before the fetch that uses it.
        self->lists_.req->setMemberId(self->memberId_);
        (void)self->lists_.list->fetch();
    });
    // Shows the tabs and the empty list at once, before an answer is in.
    rebuild();
}

// The choice is stored in the request alone. Its change signal runs rebuild, which marks the tab
// from there, so there is no second copy to keep in step.
void DialogCardManage::tabChosen(qint64 value) { lists_.req->set(value); }

// The columns of one tab: canUse is 1 for valid, 0 for expired and 2 for deleted cards. The
// builders capture canUse and mayEdit by value, which is why rebuild puts both into the grid's
// shape.
QList<KeloTableColumn> DialogCardManage::columns(qint64 canUse, bool mayEdit) {
    const auto& tr = t().customer.cardManage;
    const auto& c = tr.columns;
    QPointer<DialogCardManage> self(this);
    // Looks the card up by row index each time a cell is made, so a kept grid reads the current
    // list. This needs the rows in the list's own order, as rebuild makes them. An index past a
    // list that has since shrunk gives nullopt, and the cells then show empty texts.
    auto cardAt = [self](int index) -> std::optional<MemberCardManageListItem> {
        if (!self || index < 0 || index >= self->lists_.list->state().size()) return std::nullopt;
        return self->lists_.list->state()[index];
    };
    QList<KeloTableColumn> out{
        {.key = u"title"_s,
         .width = 180,
         .title = c.cardNameOrNo,
         .cellBuilder = [cardAt](const KeloTableRow& row, int) -> QWidget* {
             const auto card = cardAt(row.index());
             return memberAssetTwoLineCell(card ? card->title : QString(), card ? card->cardNo : QString(), 180);
         }},
        {.key = u"openTime"_s, .width = 190, .title = c.latestOpenOrRenewTime},
        {.key = u"expireTime"_s, .width = 180, .title = c.expireTime},
        {.key = u"orderCount"_s, .width = 130, .title = c.applicableOrderCount},
        {.key = u"goodsCount"_s, .width = 130, .title = c.applicableGoodsCount},
    };
    // Two more keys than on the other tabs, so moving to or from the deleted cards gives a new
    // grid.
    if (canUse == 2) {
        out << KeloTableColumn{.key = u"deleteTime"_s, .width = 200, .title = c.deleteTime};
        out << KeloTableColumn{.key = u"deleteUserName"_s,
                               .width = 130,
                               .title = c.operatorName,
                               .cellBuilder = [cardAt](const KeloTableRow& row, int) -> QWidget* {
                                   const auto card = cardAt(row.index());
                                   return memberAssetTwoLineCell(card ? card->deleteUserName : QString(),
                                                                 card ? card->deleteUserMobile : QString(), 130);
                               }};
    }
    // Deleted cards offer no links and show a dash, so 80 is enough; the other tabs may need room
    // for Renew and Delete side by side.
    const int actionWidth = canUse == 2 ? 80 : 120;
    out << KeloTableColumn{
        .key = u"operation"_s,
        .width = qreal(actionWidth),
        .title = c.operation,
        .cellBuilder = [self, cardAt, canUse, mayEdit, actionWidth](const KeloTableRow& row, int) -> QWidget* {
            const auto card = cardAt(row.index());
            QList<QWidget*> links;
            if (card && canUse != 2 && mayEdit) {
                const auto& tx = t().customer.cardManage;
                // A copy for the links: the list may be replaced before one of them is tapped.
                const MemberCardManageListItem item = *card;
                if (item.canRenew)
                    links << memberAssetLink(tx.renew, KeloColor::accent, [self, item] {
                        if (self) self->showRenewConfirm(item);
                    });
                // Delete is offered for valid cards, Renew for whichever card says it can be
                // renewed. An expired card with canRenew thus gets Renew alone, and one without it
                // gets the dash.
                if (canUse == 1)
                    links << memberAssetLink(tx.delete_, KeloColor::danger, [self, item] {
                        if (self) self->showDeleteConfirm(item);
                    });
                // A valid card the account may not change shows an empty cell.
            }
            QWidget* cell = links.isEmpty() && canUse == 1 && !mayEdit ? new QWidget : memberAssetLinks(links, actionWidth);
            // Remembers what this cell was made for; the updater compares it with the card later.
            cell->setProperty("canRenew", card && card->canRenew);
            return cell;
        },
        // The links stay while the card offers the same (a press on one goes
        // on); they act on the card of their row's id, which stays.
        .cellUpdater = [cardAt](QWidget* cell, const KeloTableRow& row, int) {
            // A cell made with Renew for a card that can no longer be renewed answers false and is
            // not kept, as is one whose card is not found.
            const auto card = cardAt(row.index());
            return card && cell->property("canRenew").toBool() == card->canRenew;
        }};
    return out;
}

namespace {
// A count against its limit ("3/10"); a card without a limit (the empty
// text) shows the count alone, never "0/".
QString usedAgainstLimit(qint64 used, const QString& limit) {
    // A limit of nothing but spaces counts as none: 3 used gives "3", while a limit of "10" gives
    // "3/10".
    return limit.trimmed().isEmpty() ? QString::number(used) : u"%1/%2"_s.arg(used).arg(limit);
}
}  // namespace

// Runs from the constructor, its timer, both notifiers and a change of language, so it must stay
// repeatable. It just shows what lists_ holds; a request sent from here would come back through
// the notifiers and run it again.
void DialogCardManage::rebuild() {
    const auto& tabs = t().customer.cardManage.tabs;
    const MemberCardManageListRp* list = lists_.list;
    const qint64 canUse = lists_.req->state().canUse;
    showTabs({{tabs.valid(QString::number(list->canUseCount)), 1},
              {tabs.expired(QString::number(list->expireCount)), 0},
              {tabs.deleted(QString::number(list->deleteCount)), 2}},
             canUse);
    // The rows keep the list's order, because the cell builders find their card by row index.
    QList<QVariantMap> rows;
    for (const MemberCardManageListItem& card : list->state())
        rows << QVariantMap{{u"id"_s, card.id},
                            {u"title"_s, card.title},
                            {u"cardNo"_s, card.cardNo},
                            {u"openTime"_s, card.openTime},
                            {u"expireTime"_s, card.expireTime},
                            {u"orderCount"_s, usedAgainstLimit(card.orderCount, card.limitOrder)},
                            {u"goodsCount"_s, usedAgainstLimit(card.goodsCount, card.limitGoods)},
                            {u"deleteTime"_s, card.deleteTime},
                            {u"deleteUserName"_s, card.deleteUserName},
                            {u"canRenew"_s, card.canRenew}};
    // The same permission gates Renew and Delete.
    const bool mayEdit = memberAssetPermitted(this, u"CheckstandCustomer.addMemberCard"_s);
    // The cells follow the tab and the permission: a grid of the same stays.
    showRows(columns(canUse, mayEdit), std::move(rows), {}, u"%1|%2"_s.arg(canUse).arg(mayEdit));
}

// Reads the cards, then the member through refresh_, one after the other. The result is that of
// refresh_ alone; true doesn't prove that the cards were read. Without a refresh_ it resolves
// true, so callers waiting to clear a flag still go on.
Future<bool> DialogCardManage::refreshMemberData() {
    Promise<bool> done;
    QPointer<DialogCardManage> self(this);
    lists_.list->reFetch().then(this, [self, done](bool) {
        if (!self || !self->refresh_) return done.resolve(true);
        self->refresh_().then(self, [done](bool ok) { done.resolve(ok); });
    });
    return done.future();
}

// An alert with one button, not a toast: the words stay until they are acknowledged.
void DialogCardManage::tellUnknown(const QString& content) {
    showKeloAlert(this, {.title = t().customer.cardManage.lostTitle, .content = content, .height = 200, .hideCancel = true});
}

// Works in two rounds. A card whose last renewal was lost is read first, and this method calls
// itself once the read shows that nothing changed; otherwise it asks for the confirmation and
// sends.
void DialogCardManage::showRenewConfirm(const MemberCardManageListItem& tapped) {
    // Set during the read after a lost answer as well as during the request, so a tap in either
    // does nothing.
    if (renewing_) return;
    // The binding as the list last read it (a row kept across reads holds the one it was made with).
    MemberCardManageListItem card = tapped;
    // If the card is no longer listed, the tapped copy is used as it is.
    for (const MemberCardManageListItem& c : lists_.list->state())
        if (c.id == tapped.id) card = c;
    // Compared by id: a lost renewal of another card doesn't hold this one up.
    if (lostRenew_ && lostRenew_->id == card.id) {
        // The last renewal of this card may have been made: its binding is
        // read before anything is sent again.
        const MemberCardManageListItem sentOn = *lostRenew_;
        renewing_ = true;
        QPointer<DialogCardManage> self(this);
        lists_.list->reFetch().then(this, [self, sentOn](bool read) {
            if (!self) return;
            // Has to be cleared before showRenewConfirm is called again below, which would
            // otherwise return at its first line.
            self->renewing_ = false;
            const auto& tr = t().customer.cardManage;
            // lostRenew_ stays set after a failed read, so the next tap reads again and sends
            // nothing.
            if (!read) return self->tellUnknown(tr.renewLost);
            // Dropped once the read succeeded and before the call below, which would otherwise
            // find it and read again without end.
            self->lostRenew_.reset();
            for (const MemberCardManageListItem& now : self->lists_.list->state()) {
                if (now.id != sentOn.id) continue;
                // The expiry tells whether the lost renewal was made. The same text as when it was
                // sent means it has not shown up, so the user may confirm anew; a different one is
                // told with the old and new values, and nothing is sent.
                if (now.expireTime == sentOn.expireTime) return self->showRenewConfirm(now);
                return self->tellUnknown(tr.renewChanged(sentOn.expireTime, now.expireTime));
            }
            // The card is not in the list just read, so there is no expiry to compare.
            self->tellUnknown(tr.renewGone);
        });
        return;
    }
    const auto& tr = t().customer.cardManage;
    QPointer<DialogCardManage> self(this);
    showMemberAssetConfirm(
        this,
        {.title = tr.renewConfirm.title,
         .lines = {{tr.renewConfirm.content, true}},
         .confirmText = tr.renewConfirm.confirm},
        [self, card](KeloAlertCustom* alert) {
            // Checked again here: the alert stays open during the request, and a second tap on
            // Confirm would send a second renewal.
            if (!self || self->renewing_) return;
            self->renewing_ = true;
            // Captured by the answer's callback and by the reads after it, so the loading layer
            // stays until the last of them is done or dropped.
            auto busy = memberAssetBusy();
            QPointer<KeloAlertCustom> shown(alert);
            // The binding record's id, not the card template's.
            CustomerApi()
                .memberCardManualBind({.memberCardId = card.id, .memberId = card.memberId, .isRenew = 1})
                .then(self, [self, shown, busy, card](const ApiOutcome<BaseApiModel>& r) {
                    if (r.refusal()) {
                        // Without this the Confirm of the alert still open would do nothing.
                        self->renewing_ = false;  // the client has shown the refusal; the confirmation stays
                        return;
                    }
                    if (shown) KeloNavigator::pop(shown);
                    // What is remembered is the card as it was sent, with its old expiry. Taken
                    // after the reads below, it would already hold the new one, and the next tap
                    // would see no change and ask to renew again.
                    if (r.unknown()) {
                        // Another terminal could renew it the same way: told
                        // unknown with the cards as the store lists them,
                        // and this card read again before it is renewed again.
                        self->lostRenew_ = card;
                        self->refreshMemberData().then(self, [self, busy](bool) {
                            self->renewing_ = false;
                            self->tellUnknown(t().customer.cardManage.renewLost);
                        });
                        return;
                    }
                    // renewing_ stays set until the reads are over, so a tap meanwhile can't start
                    // from the old expiry, and the toast comes when the list has been asked for
                    // again.
                    self->refreshMemberData().then(self, [self, busy](bool) {
                        self->renewing_ = false;
                        KeloNavigator::showToast(self, t().customer.cardManage.renewSuccess);
                    });
                });
        });
}

// Follows the path of a renewal with its own flag, but a lost answer is not remembered: the cards
// are read at once, and a card still listed can be deleted by a new confirmation.
void DialogCardManage::showDeleteConfirm(const MemberCardManageListItem& card) {
    const auto& tr = t().customer.cardManage.deleteConfirm;
    QPointer<DialogCardManage> self(this);
    showMemberAssetConfirm(this,
                           {.title = tr.title,
                            .lines = {{tr.content, false}, {tr.refundTip, false}, {tr.irreversibleTip, true}},
                            .confirmText = tr.confirm,
                            .height = 190},
                           [self, card](KeloAlertCustom* alert) {
                               if (!self || self->deleting_) return;
                               // Stays set through the request and the reads after it; a refusal
                               // clears it at once, so the open confirmation can be used again.
                               self->deleting_ = true;
                               auto busy = memberAssetBusy();
                               QPointer<KeloAlertCustom> shown(alert);
                               CustomerApi()
                                   .memberCardDeleteMember(card.id, card.memberId)
                                   .then(self, [self, shown, busy](const ApiOutcome<BaseApiModel>& r) {
                                       if (r.refusal()) {
                                           self->deleting_ = false;
                                           return;
                                       }
                                       // The alert may have been closed while the request was out;
                                       // the pointer is then null and there is nothing to pop.
                                       if (shown) KeloNavigator::pop(shown);
                                       if (r.unknown()) {
                                           // It may be gone: the cards as the store holds them.
                                           self->refreshMemberData().then(self, [self, busy](bool) {
                                               // Cleared after the reads, when the list has had its
                                               // chance to drop the card.
                                               self->deleting_ = false;
                                               KeloNavigator::showToast(self, t().customer.cardManage.deleteLost);
                                           });
                                           return;
                                       }
                                       self->refreshMemberData().then(self, [self, busy](bool) {
                                           self->deleting_ = false;
                                           KeloNavigator::showToast(self, t().customer.cardManage.deleteSuccess);
                                       });
                                   });
                           });
}

// Opens the selector and handles how it closed. After a lost binding it first compares the number
// of valid cards with the one from before, and opens when they are equal.
void DialogCardManage::showMemberCardSelector() {
    QPointer<DialogCardManage> self(this);
    if (lostBind_) {
        // The last binding may have been made: the member's cards are read
        // before another one can be chosen.
        const qint64 before = *lostBind_;
        // Taken out before the read, so the call to this method below goes on to the selector; a
        // failed read puts it back.
        lostBind_.reset();
        lists_.list->reFetch().then(this, [self, before](bool read) {
            if (!self) return;
            const auto& tr = t().customer.cardManage;
            if (!read) {
                self->lostBind_ = before;
                return self->tellUnknown(tr.addLost(QString::number(before)));
            }
            const qint64 now = self->lists_.list->canUseCount;
            // With 3 valid cards before and 4 now, the binding may have been made: both counts are
            // told and the selector stays closed. Still 3 means no change has shown up, and a card
            // can be chosen.
            if (now != before) return self->tellUnknown(tr.addChanged(QString::number(before), QString::number(now)));
            self->showMemberCardSelector();
        });
        return;
    }
    // Counted before the selector opens, since a binding sent from it may already be in a later
    // count.
    const qint64 validBefore = lists_.list->canUseCount;
    KeloNavigator::showDialog(this, new DialogMemberCardSelector(memberId_)).then(this, [self, validBefore](const QVariant& r) {
        if (!self) return;
        // The type is checked too, because a non-zero int also converts to true and kBindUnknown
        // could pass for a success. A selector closed in some other way gives neither value, and
        // nothing is read.
        if (r.typeId() == QMetaType::Bool && r.toBool()) {
            (void)self->refreshMemberData();
            return;
        }
        if (r.typeId() != QMetaType::Int || r.toInt() != DialogMemberCardSelector::kBindUnknown) return;
        // Another terminal could bind the same card the same way: told
        // unknown with the member's valid cards as the store counts them.
        self->lostBind_ = validBefore;
        // The alert tells the count after this read, while lostBind_ keeps the one from before.
        // With 3 before and 4 read here, it says 4, and the next tap on the button still finds 4
        // against 3 and tells the change.
        self->refreshMemberData().then(self, [self](bool) {
            if (self) self->tellUnknown(t().customer.cardManage.addLost(QString::number(self->lists_.list->canUseCount)));
        });
    });
}

void DialogCardManage::openNewCard() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    const MemberSalePages pages = scope->read(memberSalePagesProvider)->state();
    const MemberSalePages::Open open = pages.memberCard.function();
    // Without a page to open it leaves before the message to the customer display, so that screen
    // isn't changed for nothing.
    if (!open) return;
    // The customer display leaves its busy screen for the sale page.
    scope->read(secondScreenUtils)->sendDataToSecondScreen(u"closeBusy"_s);
    QPointer<DialogCardManage> self(this);
    open(this, memberId_, fromPath_).then(this, [self](const QVariant& result) {
        // The sale page answers with a text; a result of another type or another word leaves the
        // list as it is.
        if (self && result.typeId() == QMetaType::QString && result.toString() == u"success")
            (void)self->refreshMemberData();
    });
}

// --- The brand's cards -----------------------------------------------------------

DialogMemberCardSelector::DialogMemberCardSelector(qint64 memberId, QWidget* parent)
    : KeloDialogLayout(MemberAssetListDialog::kWidth, MemberAssetListDialog::kHeight, nullptr, parent),
      memberId_(memberId) {
    setObjectName(u"DialogMemberCardSelector"_s);
    QVBoxLayout* column = memberDialogColumn(this, t().customer.cardManage.selector.title);
    filters_ = new QWidget(this);
    filters_->setObjectName(u"cardSelectorFilters"_s);
    filters_->setAttribute(Qt::WA_StyledBackground);
    filters_->setStyleSheet(u"#cardSelectorFilters{background:#F7F8FA;border-radius:4px;}"_s);
    // The controls' 38 plus the 12 above and below that buildFilters sets: 12 + 38 + 12 = 62.
    filters_->setFixedHeight(62);
    // Installed empty for buildFilters, which casts the widget's layout to this type and would
    // otherwise work on a null pointer.
    new QHBoxLayout(filters_);
    auto* filterBox = new QHBoxLayout;
    filterBox->setContentsMargins(20, 0, 20, 12);
    filterBox->addWidget(filters_);
    column->addLayout(filterBox);
    // The body and the pager are made once: a load, an answer, a page or a
    // choice changes what they show, so a press on a page button or a cell,
    // and the grid's sideways place, outlive them.
    auto* bodyBox = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(bodyBox);
    bodyLayout->setContentsMargins(20, 0, 20, 0);
    body_ = new QStackedWidget(bodyBox);
    bodyLayout->addWidget(body_);
    column->addWidget(bodyBox, 1);
    loadingView_ = new KeloPageLoading({}, body_);
    body_->addWidget(loadingView_);
    noData_ = new KeloNoData({.text = t().customer.cardManage.selector.noData}, body_);
    body_->addWidget(noData_);
    // Made before makeTable, which hands it to the grid.
    model_ = new KeloTableModel(this);
    table_ = makeTable();
    body_->addWidget(table_);
    pagerRow_ = new QWidget(this);
    // The height stays when the pager is hidden, so the grid above doesn't change size as pages
    // come and go.
    pagerRow_->setFixedHeight(48);
    auto* pagerLayout = new QHBoxLayout(pagerRow_);
    pagerLayout->setContentsMargins(20, 0, 20, 0);
    pagerLayout->addStretch(1);
    pager_ = new KeloPagination({.pageTotal = 1, .currentPage = page_, .pageButtonCount = 10}, pagerRow_);
    pager_->setObjectName(u"cardSelectorPager"_s);
    pager_->hide();
    connect(pager_, &KeloPagination::pageChanged, this, [this](int page) { loadList(page); });
    pagerLayout->addWidget(pager_);
    column->addWidget(pagerRow_);
    footer_ = memberDialogFooter(column, new KeloDialogFooter({.onConfirm = [this] { showAddConfirm(); }}));
    buildFilters();
    showBody();
    // Comes last, as it shows the loading page and so needs the body, the model and the pager in
    // place.
    loadList();
}

void DialogMemberCardSelector::buildFilters() {
    // Made once: a Reset sets the field and the select in place (an open
    // select stays open, the field keeps its focus).
    const auto& tr = t().customer.cardManage.selector;
    auto* row = static_cast<QHBoxLayout*>(filters_->layout());
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    row->addWidget(keloLabel(tr.cardName, 14, 400, KeloColor::text, filters_));
    nameInput_ = new KeloFormInput({.value = name_, .size = {200, 38}, .placeholder = tr.enterCardName}, filters_);
    nameInput_->setObjectName(u"cardSelectorName"_s);
    // Typing just keeps name_ up to date. The list is asked for on submit or Search, so a
    // half-typed name sends no request by itself, though a new status or page does take it along.
    connect(nameInput_, &KeloFormInput::changed, this, [this](const QString& text) { name_ = text; });
    connect(nameInput_, &KeloFormInput::submitted, this, [this](const QString& text) {
        name_ = text;
        loadList();
    });
    row->addWidget(nameInput_);
    row->addSpacing(4);
    row->addWidget(keloLabel(tr.saleStatus, 14, 400, KeloColor::text, filters_));
    // The values are made as qint64 to match what setStateFilter takes; -1 asks for both states.
    auto* state = new KeloFormSelect({.options = {{tr.all, QVariant(qint64(-1))},
                                                  {tr.onShelf, QVariant(qint64(1))},
                                                  {tr.offShelf, QVariant(qint64(0))}},
                                      .value = QVariant(state_),
                                      .size = {200, 38},
                                      .resetOnValueChange = true},
                                     filters_);
    stateSelect_ = state;
    state->setObjectName(u"cardSelectorState"_s);
    connect(state, &KeloFormSelect::changed, this,
            [this](const QVariant& v, const QVariant&) { setStateFilter(v.toLongLong()); });
    row->addWidget(state);
    row->addStretch(1);
    auto* search = new KeloButton(
        {.type = KeloButtonType::primary, .text = tr.search, .size = {60, 38}, .fontSize = 14}, filters_);
    search->setObjectName(u"cardSelectorSearch"_s);
    connect(search, &KeloTapArea::tapped, this, [this] { loadList(); });
    row->addWidget(search);
    auto* reset = new KeloButton({.text = tr.reset, .size = {60, 38}, .fontSize = 14}, filters_);
    reset->setObjectName(u"cardSelectorReset"_s);
    connect(reset, &KeloTapArea::tapped, this, &DialogMemberCardSelector::reset);
    row->addWidget(reset);
}

// Unlike the name, a status loads as soon as it is chosen. The load starts from loadList's default
// page, since the page shown may not exist under the new filter.
void DialogMemberCardSelector::setStateFilter(qint64 state) {
    state_ = state;
    loadList();
}

// Puts back the name and the status and loads; the chosen card is left as it is.
void DialogMemberCardSelector::reset() {
    name_.clear();
    state_ = -1;
    nameInput_->controller()->setText(QString());
    // Re-selects only on a value that differs from the one it was given last.
    stateSelect_->setValue(QVariant());
    // The empty value before it makes this one count. The select was given -1 when it was built; a
    // user's choice of 1 changes state_, but the value given last is still -1, so giving -1 again
    // would change nothing.
    stateSelect_->setValue(QVariant(state_));
    loadList();
}

// Shows the loading page, asks for one page under the current filters and keeps the answer if
// nothing newer was asked for. The search, the reset, the status and the pager come through here.
void DialogMemberCardSelector::loadList(int page) {
    // Stored at once, so the pager marks the page asked for while the answer is still out.
    page_ = page;
    loading_ = true;
    showBody();
    // Answers may arrive out of order. If request 4 is out when request 5 is sent, the answer to 4
    // finds the serial at 5 and is dropped, and the loading page stays until 5 is answered.
    const int serial = ++loadSerial_;
    QPointer<DialogMemberCardSelector> self(this);
    api_.memberCardListGet(
            {.title = name_, .state = state_, .memberId = memberId_, .page = page, .pageSize = kPageSize})
        .then(this, [self, serial](const ApiOutcome<BaseApiModelEx<MemberCardListModel>>& r) {
            const auto* a = r.taken();
            // Only the last filter's answer counts.
            if (!self || serial != self->loadSerial_) return;
            // An answer that wasn't taken leaves the cards and the total of the one before; one
            // taken without data empties both. Loading ends either way.
            if (a) {
                self->cards_ = a->data ? a->data->list : QList<MemberCardListItem>();
                self->total_ = a->data ? a->data->count : 0;
            }
            self->loading_ = false;
            self->showBody();
        });
}

void DialogMemberCardSelector::select(int index) {
    if (index < 0 || index >= cards_.size()) return;
    // Kept by id, not by row, so the choice stays with its card when pages or filters change, even
    // while that card is not on the page shown.
    selectedId_ = cards_[index].id;
    showBody();
}

// Builds the grid once; afterwards it changes through the model. Each column pairs a builder with
// an updater that rewrites a kept cell in place, so a choice or an answer needn't replace the
// widgets under a finger.
KeloTable* DialogMemberCardSelector::makeTable() {
    const auto& tr = t().customer.cardManage.selector;
    // Any cell of a row chooses its card: the one of the row's id, so a kept
    // cell chooses right after the rows moved.
    QPointer<DialogMemberCardSelector> self(this);
    auto tappable = [self](QWidget* content, const QVariant& id) -> QWidget* {
        auto* area = new KeloTapArea;
        area->setObjectName(u"cardSelectorCell"_s);
        // Held as a property, not captured by the tap handler, because the updater may have to
        // give a kept cell another id.
        area->setProperty("cardId", id);
        auto* h = new QHBoxLayout(area);
        h->setContentsMargins(0, 0, 0, 0);
        content->setParent(area);
        // The content would otherwise lie between the finger and the tap area; with this a press
        // anywhere in the cell counts for the row.
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        h->addWidget(content);
        QObject::connect(area, &KeloTapArea::tapped, area, [self, area] {
            if (!self) return;
            // Read at the time of the tap and searched for in the current cards; an id that is no
            // longer among them chooses nothing.
            const qint64 id = area->property("cardId").toLongLong();
            for (int i = 0; i < self->cards_.size(); ++i)
                if (self->cards_[i].id == id) return self->select(i);
        });
        return area;
    };
    // A kept cell takes its row's id and value.
    auto keep = [](QWidget* cell, const KeloTableRow& row) {
        cell->setProperty("cardId", row.value(u"id"_s));
        // Lets an updater return keep(...) as its answer that the cell stays.
        return true;
    };
    auto textColumn = [tappable, keep](const QString& key, const QString& title, int width) {
        return KeloTableColumn{.key = key,
                               .width = qreal(width),
                               .title = title,
                               .cellBuilder =
                                   [tappable, key, width](const KeloTableRow& row, int) {
                                       return tappable(memberAssetTextCell(row.value(key).toString(), width),
                                                       row.value(u"id"_s));
                                   },
                               .cellUpdater = [keep, key](QWidget* cell, const KeloTableRow& row, int) {
                                   auto* label = cell->findChild<KeloElidedLabel*>();
                                   // Without its label the cell can't be updated, and false gives
                                   // it up for a new one.
                                   if (!label) return false;
                                   label->setText(row.value(key).toString());
                                   return keep(cell, row);
                               }};
    };
    const auto& c = tr.columns;
    QList<KeloTableColumn> columns{
        {.key = u"selected"_s,
         .width = 50,
         .cellBuilder =
             [tappable](const KeloTableRow& row, int) {
                 return tappable(new KeloRadioCircle(row.value(u"selected"_s).toBool()), row.value(u"id"_s));
             },
         .cellUpdater =
             [keep](QWidget* cell, const KeloTableRow& row, int) {
                 auto* mark = cell->findChild<KeloRadioCircle*>();
                 if (!mark) return false;
                 // A choice changes this value in the old and the new row, and both circles are
                 // redrawn without new cells.
                 mark->setSelected(row.value(u"selected"_s).toBool());
                 return keep(cell, row);
             }},
        textColumn(u"title"_s, c.cardName, 180),
        textColumn(u"price"_s, c.salePrice, 130),
        textColumn(u"effective"_s, c.validity, 180),
        textColumn(u"createTime"_s, c.createTime, 190),
        textColumn(u"state"_s, c.status, 60),
    };
    // The columns add up to 50 + 180 + 130 + 180 + 190 + 60 = 790 in a width of 780 - 40 = 740, so
    // the grid has to scroll sideways. The cell padding of 8 is what memberAssetTextCell takes off
    // on both sides; change them together.
    auto* table = new KeloTable({.columns = columns,
                                 .data = model_,
                                 .rowKey = u"id"_s,
                                 .headerHeight = 42,
                                 .headerColor = KeloColor::gridHeader,
                                 .headerFont = KeloTheme::font(14, 600),
                                 .headerTextColor = KeloColor::text,
                                 .rowHeight = 58,
                                 .cellPadding = 8,
                                 .horizontalScroll = true,
                                 .width = MemberAssetListDialog::kWidth - 40,
                                 .hideRowDivider = true},
                                body_);
    table->setObjectName(u"cardSelectorGrid"_s);
    return table;
}

// Brings the rows, the visible page and the pager in line with the fields. It asks for nothing
// itself, so it can run after each change: a load, an answer or a choice.
void DialogMemberCardSelector::showBody() {
    const auto& tr = t().customer.cardManage.selector;
    QList<QVariantMap> rows;
    ProviderScope* scope = ProviderScope::of(this);
    // The validity is the card's date text for effectiveType 1 and a number of days for the
    // others. While the constructor runs there are no cards yet, so no price is formatted before
    // the dialog has its scope.
    for (const MemberCardListItem& c : cards_)
        rows << QVariantMap{
            {u"id"_s, c.id},
            {u"title"_s, c.title},
            {u"price"_s, CurrencyFormat::formatByRef(scope, Number(c.price))},
            {u"effective"_s, c.effectiveType == 1 ? c.effectiveDate : tr.days(QString::number(c.effectiveDays))},
            {u"createTime"_s, c.createTime},
            {u"state"_s, c.state == 1 ? tr.onShelf : tr.offShelf},
            {u"selected"_s, selectedId_ && *selectedId_ == c.id}};
    // The rows are matched by id: a kept row keeps its cells.
    model_->setRows(rows);
    // Loading comes before empty, so the first load doesn't show the no-data picture while its
    // answer is still out.
    body_->setCurrentWidget(loading_ ? static_cast<QWidget*>(loadingView_)
                            : cards_.isEmpty() ? static_cast<QWidget*>(noData_)
                                               : static_cast<QWidget*>(table_));
    // The pager follows the page count of the last answer and the page asked for.
    const int pages = int((total_ + kPageSize - 1) / kPageSize);
    // The page count is rounded up: 21 cards at 10 a page would give (21 + 9) / 10 = 3. With no
    // cards it is 0, which is not passed to the pager; the pager is hidden.
    if (pages >= 1) pager_->setPages(pages, page_);
    pager_->setVisible(pages >= 1);
}

void DialogMemberCardSelector::showAddConfirm() {
    const auto& tr = t().customer.cardManage;
    if (!selectedId_) {
        KeloNavigator::showToast(this, tr.selector.selectCard);
        return;
    }
    QPointer<DialogMemberCardSelector> self(this);
    // Copied when the confirmation opens, so what is bound is the card that was asked about.
    const qint64 cardId = *selectedId_;
    showMemberAssetConfirm(
        this,
        {.title = tr.addConfirm.title, .lines = {{tr.addConfirm.content, true}}, .confirmText = tr.addConfirm.confirm},
        [self, cardId](KeloAlertCustom* alert) {
            // The confirmation stays open while the request is out; this stops a second tap from
            // binding the card twice.
            if (!self || self->submitting_) return;
            self->submitting_ = true;
            auto busy = memberAssetBusy();
            QPointer<KeloAlertCustom> shown(alert);
            // The same call as a renewal, with isRenew 0. Here memberCardId is the id of the
            // brand's card, whereas a renewal sends the id of the member's binding.
            CustomerApi()
                .memberCardManualBind({.memberCardId = cardId, .memberId = self->memberId_, .isRenew = 0})
                .then(self, [self, shown, busy](const ApiOutcome<BaseApiModel>& r) {
                    // Cleared at once, as no reads follow in this dialog. After a refusal the
                    // confirmation and the selector both stay, and the user can confirm again or
                    // choose another card.
                    self->submitting_ = false;
                    if (r.refusal()) return;
                    // The confirmation lies on top of the selector, so it goes first.
                    if (shown) KeloNavigator::pop(shown);
                    // Lost: the card manage tells it and reads the member's cards.
                    if (r.unknown()) return KeloNavigator::pop(self, QVariant(kBindUnknown));
                    // Shown before the pop, while the selector is still there to serve as the
                    // toast's context.
                    KeloNavigator::showToast(self, t().customer.cardManage.addSuccess);
                    // Tells the card list that opened this dialog to read the cards and the member
                    // again.
                    KeloNavigator::pop(self, QVariant(true));
                });
        });
}

}  // namespace kelo

#include "moc_member_card_manage.cpp"
