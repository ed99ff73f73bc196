/*
 * Lists a member's gift cards, unredeemed and redeemed, and redeems one after a ticked
 * confirmation. DialogGiftManage draws from its request and list notifiers, while
 * DialogGiftExchange sends the redemption and reports back through its result: true for done,
 * kOutcomeUnknown when the answer was lost. A lost answer puts the card's id in lostExchange_, and
 * from then on the cards are read before that card's redemption can be opened again. This keeps a
 * card that may already be redeemed from being sent a second time unchecked.
 */
#include "pages/customer/customer_info/widgets/member_assets/member_gift_manage.h"

#include "pages/customer/customer_info/widgets/member_dialog_frame.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/apis/customer_api.h"
#include "pages/customer/apis/member_search_model.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

// The content type picks which field of the card is read: 2 the cash amount as currency, 3 the
// name of the member card, and any other value the number of coupons.
QString memberGiftContentText(const MemberGiftManageListItem& card, ProviderScope* ref) {
    const auto& c = t().customer.giftManage.content;
    switch (card.giftContentType) {
        case 2:
            return CurrencyFormat::formatByRef(ref, Number(card.giftContent.cashAmount));
        case 3:
            return c.memberCard(card.giftContent.memberCardName);
        default:
            return c.couponCount(QString::number(card.giftContent.couponNum));
    }
}

DialogGiftManage::DialogGiftManage(qint64 memberId, QWidget* parent)
    : MemberAssetListDialog(t().customer.giftManage.title, parent),
      memberId_(memberId),
      lists_(memberAssetOwner(memberId), this) {
    setObjectName(u"DialogGiftManage"_s);
    connect(lists_.list, &Notifier::changed, this, &DialogGiftManage::rebuild);
    connect(lists_.req, &Notifier::changed, this, &DialogGiftManage::rebuild);
    bindTexts(this, [this](const Translations&) { rebuild(); });
    QPointer<DialogGiftManage> self(this);
    // The first fetch waits for the event loop, after the constructor has returned; the rebuild at
    // the end of the constructor shows the empty grid until then.
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        // Has to come before the fetch, and handleExchange later takes the member from this same
        // request.
        self->lists_.req->setMemberId(self->memberId_);
        (void)self->lists_.list->fetch();
    });
    rebuild();
}

void DialogGiftManage::tabChosen(qint64 value) { lists_.req->set(value); }

void DialogGiftManage::rebuild() {
    const auto& tr = t().customer.giftManage;
    const MemberGiftManageListRp* list = lists_.list;
    // 0 is the unredeemed tab and 1 the redeemed one; the time shown, the columns and the grid's
    // key all depend on it.
    const qint64 state = lists_.req->state().exchangeState;
    showTabs({{tr.tabs.unused(QString::number(list->canUseCount)), 0},
              {tr.tabs.used(QString::number(list->notUseCount)), 1}},
             state);
    ProviderScope* scope = ProviderScope::of(this);
    QList<QVariantMap> rows;
    for (const MemberGiftManageListItem& g : list->state())
        rows << QVariantMap{{u"id"_s, g.id},
                            {u"giftCardName"_s, g.giftCardName},
                            {u"time"_s, state == 1 ? g.exchangeTime : g.payTime},
                            {u"fromText"_s, g.fromText},
                            {u"orderCount"_s, memberGiftContentText(g, scope)}};
    const auto& col = tr.columns;
    QList<KeloTableColumn> columns{
        {.key = u"giftCardName"_s, .width = 190, .title = col.giftCard},
        {.key = u"time"_s, .width = 176, .title = state == 1 ? col.exchangeTime : col.purchaseTime}};
    // The redeemed tab has the source where the other has the operation, each 176 wide, so both
    // tabs sum to 732.
    if (state == 1) columns << KeloTableColumn{.key = u"fromText"_s, .width = 176, .title = col.source};
    columns << KeloTableColumn{.key = u"orderCount"_s, .width = 190, .title = col.content};
    if (state == 0) {
        QPointer<DialogGiftManage> self(this);
        columns << KeloTableColumn{.key = u"operation"_s,
                                   .width = 176,
                                   .title = col.operation,
                                   .cellBuilder = [self](const KeloTableRow& row, int) -> QWidget* {
                                       // The id is taken from the row's own data and captured by
                                       // value, so the link does not depend on the card's place in
                                       // the list.
                                       const qint64 id = row.value(u"id"_s).toLongLong();
                                       return memberAssetLinks(
                                           {memberAssetLink(t().customer.giftManage.exchange, KeloColor::accent,
                                                            [self, id] {
                                                                if (self) self->handleExchange(id);
                                                            })},
                                           176);
                                   },
                                   // Redeem stays (a press on it goes on): it acts on its row's
                                   // card, kept by id.
                                   .cellUpdater = [](QWidget*, const KeloTableRow&, int) { return true; }};
    }
    // The cells follow the tab: a grid of the same stays.
    showRows(std::move(columns), std::move(rows), {}, QString::number(state));
}

// Searches the cards as they were last read, so its answer is current only after a reFetch that
// succeeded; both callers test that first.
bool DialogGiftManage::listed(qint64 giftCardId) const {
    for (const auto& g : lists_.list->state())
        if (g.id == giftCardId) return true;
    return false;
}

// Cancel is hidden because there is nothing to choose: the alert only tells what is known of the
// card.
void DialogGiftManage::tellLost(const QString& content) {
    showKeloAlert(this, {.title = t().customer.giftManage.lostTitle, .content = content, .height = 200, .hideCancel = true});
}

// A card with no lost answer goes straight to the confirmation. One in lostExchange_ is read first
// and gets there only if it is still listed.
void DialogGiftManage::handleExchange(qint64 giftCardId) {
    QPointer<DialogGiftManage> self(this);
    if (lostExchange_.contains(giftCardId)) {
        // The last redemption of it may have been made: the cards are read
        // before it can be redeemed again.
        lists_.list->reFetch().then(this, [self, giftCardId](bool read) {
            if (!self) return;
            const auto& tr = t().customer.giftManage;
            // The id stays in the set when the read fails, so the next press reads again instead
            // of opening the confirmation.
            if (!read) return self->tellLost(tr.lostUnread);
            // Removed before handleExchange calls itself below; left in, the second call would
            // take this branch again and read without end.
            self->lostExchange_.remove(giftCardId);
            if (!self->listed(giftCardId)) return self->tellLost(tr.lostExchanged);
            self->handleExchange(giftCardId);
        });
        return;
    }
    // The member the list is asked for.
    const qint64 memberId = lists_.req->state().memberId;
    KeloNavigator::showDialog(this, new DialogGiftExchange(giftCardId, memberId)).then(this, [self, giftCardId](const QVariant& r) {
        if (!self) return;
        // The type is tested as well as the value, because a nonzero int also converts to true and
        // a lost answer would pass for a success.
        if (r.typeId() == QMetaType::Bool && r.toBool()) {
            (void)self->lists_.list->reFetch();
            return;
        }
        // Closing without redeeming gives neither result, and then nothing is read or told.
        if (r.typeId() != QMetaType::Int || r.toInt() != DialogGiftExchange::kOutcomeUnknown) return;
        // Told unknown with the card as the store lists it: still among the
        // unredeemed, it was not redeemed (a card is redeemed once).
        self->lostExchange_.insert(giftCardId);
        // The id went into the set before this read and is not taken out by its answer. Even a
        // card told as unused is read once more when it is next pressed.
        self->lists_.list->reFetch().then(self, [self, giftCardId](bool read) {
            if (!self) return;
            const auto& tr = t().customer.giftManage;
            // Three endings: the cards could not be read, the card is still listed, or it is gone
            // from the list and counts as redeemed.
            self->tellLost(!read ? tr.lostUnread : self->listed(giftCardId) ? tr.lostUnused : tr.lostExchanged);
        });
    });
}

// --- The redemption -----------------------------------------------------------------

DialogGiftExchange::DialogGiftExchange(qint64 giftCardId, qint64 memberId, QWidget* parent)
    : KeloDialogLayout(412, 168, nullptr, parent), giftCardId_(giftCardId), memberId_(memberId) {
    setObjectName(u"DialogGiftExchange"_s);
    const auto& tr = t().customer.giftManage;
    QVBoxLayout* column = memberDialogColumn(this, tr.exchangeTitle);
    auto* tip = keloLabel(tr.exchangeTip, 14, 400, KeloColor::message, this);
    tip->setContentsMargins(20, 0, 20, 0);
    tip->setWordWrap(true);
    column->addWidget(tip);
    column->addStretch(1);
    // Confirm is enabled from the start; without the tick it answers with a toast instead of
    // sending.
    footer_ = memberDialogFooter(column, new KeloDialogFooter({.onConfirm = [this] { handleConfirm(); }}));
    auto* leading = new QWidget;
    auto* row = new QHBoxLayout(leading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    box_ = new KeloCheckbox({.padding = QMargins(0, 14, 6, 14)}, leading);
    box_->setObjectName(u"giftExchangeTick"_s);
    connect(box_, &KeloCheckbox::changed, this, &DialogGiftExchange::setTicked);
    row->addWidget(box_);
    // The words tick the box too.
    auto* label = new KeloTapArea(leading);
    label->setObjectName(u"giftExchangeTickLabel"_s);
    label->setMinimumHeight(44);
    auto* lh = new QHBoxLayout(label);
    lh->setContentsMargins(0, 0, 0, 0);
    QLabel* words = keloLabel(tr.confirmExchange, 14, 400, KeloColor::text, label);
    // Lets the press through to the tap area under the words, which would otherwise not receive
    // it.
    words->setAttribute(Qt::WA_TransparentForMouseEvents);
    lh->addWidget(words);
    connect(label, &KeloTapArea::tapped, this, [this] { setTicked(!ticked_); });
    label_ = label;
    row->addWidget(label);
    row->addStretch(1);
    footer_->setLeading(leading);
}

// Both the box and its words come through here, so ticked_, which handleConfirm reads, and the box
// on screen stay the same.
void DialogGiftExchange::setTicked(bool ticked) {
    ticked_ = ticked;
    box_->setChecked(ticked);
}

// Sends at most one redemption at a time and closes the dialog unless the store refused.
void DialogGiftExchange::handleConfirm() {
    if (busy_) return;
    if (!ticked_) {
        KeloNavigator::showToast(this, t().customer.giftManage.confirmRequired);
        return;
    }
    // Set before the request goes out; the flag turns away a repeated call even if it does not
    // come from the disabled button.
    busy_ = true;
    footer_->setConfirmDisabled(true);
    QPointer<DialogGiftExchange> self(this);
    // Silent: the dialog shows the refusal's own message.
    CustomerApi().memberGiftCardExchange(giftCardId_, memberId_).then(this, [self](const ApiOutcome<BaseApiModel>& r) {
        if (!self) return;
        // Both locks are lifted before the outcome is looked at, since after a refusal the dialog
        // stays open, still ticked, and Confirm has to work again.
        self->busy_ = false;
        self->footer_->setConfirmDisabled(false);
        // Lost: the gift cards tell what became of it, never a second redemption from here.
        if (r.unknown()) return KeloNavigator::pop(self, QVariant(kOutcomeUnknown));
        if (const Refusal* no = r.refusal()) {
            KeloNavigator::showToast(self, no->message);
            return;
        }
        KeloNavigator::showToast(self, t().customer.operationSuccess);
        // Has to remain a bool, as handleExchange checks the type of the result before it reads
        // the list again.
        KeloNavigator::pop(self, QVariant(true));
    });
}

}  // namespace kelo

#include "moc_member_gift_manage.cpp"
