/*
 * Shows one member's coupons in three tabs, and deletes a coupon or opens the sending page. The
 * screen is drawn by rebuild from two notifiers, the request (member and chosen tab) and the list
 * (rows and counts), so the actions change those and leave the drawing to their signals. The
 * member has to be on the request before the first fetch. A deletion that was not refused and a
 * successful sending both end in refreshAfterChange, which reads the list and the member again.
 */
#include "pages/customer/customer_info/widgets/member_assets/member_coupon_manage.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/apis/customer_api.h"
#include "pages/customer/apis/member_search_model.h"
#include "pages/customer/send_coupon/send_coupon_page.h"
#include "pages/customer/state/customer_info_rp.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QTimer>

namespace kelo {

using namespace Qt::StringLiterals;

QString memberCouponStoreText(qint64 storeType) {
    const auto& s = t().customer.couponManage.storeType;
    switch (storeType) {
        case 1:
            return s.all;
        case 2:
            return s.includeStores;
        case 3:
            return s.excludeStores;
        default:
            return u"-"_s;
    }
}

// Construction draws an empty grid at once; the permission for the button, the member and the
// first fetch wait for the event loop.
DialogCouponManage::DialogCouponManage(qint64 memberId, std::function<Future<bool>()> refresh, QWidget* parent)
    : MemberAssetListDialog(t().customer.couponManage.title, parent),
      memberId_(memberId),
      refresh_(std::move(refresh)),
      lists_(memberAssetOwner(memberId), this) {
    setObjectName(u"DialogCouponManage"_s);
    connect(lists_.list, &Notifier::changed, this, &DialogCouponManage::rebuild);
    connect(lists_.req, &Notifier::changed, this, &DialogCouponManage::rebuild);
    bindTexts(this, [this](const Translations&) { rebuild(); });
    QPointer<DialogCouponManage> self(this);
    // A zero timer fires after the constructor has returned, when the opener has had its chance to
    // show the dialog. With this as its context it does not fire once the dialog is destroyed.
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        // The add button by the account's permission, once the dialog is on its stack.
        if (memberAssetPermitted(self, u"CheckstandCustomer.addCoupon"_s)) {
            self->add_ = new KeloButton({.type = KeloButtonType::primary,
                                         .text = t().customer.couponManage.addCoupon,
                                         .size = {120, 38},
                                         .fontSize = 14});
            self->add_->setObjectName(u"couponManageAdd"_s);
            connect(self->add_, &KeloTapArea::tapped, self, &DialogCouponManage::openSendCoupon);
            self->addAction(self->add_);
        }
        // Drawn again because the delete permission was first asked during construction, before
        // the dialog was on its stack.
        self->rebuild();
        // Set ahead of the fetch, so that the list is asked for this member.
        self->lists_.req->setMemberId(self->memberId_);
        (void)self->lists_.list->fetch();
    });
    // Gives the dialog its tabs and headings before any coupon has arrived.
    rebuild();
}

// Only the request is written; the redraw follows from its changed signal.
void DialogCouponManage::tabChosen(qint64 value) { lists_.req->set(value); }

// The future is dropped because the new rows arrive through the list's changed signal.
void DialogCouponManage::nextPage() { (void)lists_.list->fetch(); }

// Rebuilds tabs, rows and columns from the current state each time, so it may run at any moment
// and in any order with the signals.
void DialogCouponManage::rebuild() {
    const auto& tr = t().customer.couponManage;
    const MemberCouponListRp* list = lists_.list;
    const qint64 state = lists_.req->state().state;
    showTabs({{tr.tabs.unused(QString::number(list->canUseCount)), 0},
              {tr.tabs.expired(QString::number(list->notUseCount)), 1},
              {tr.tabs.transferred(QString::number(list->transferCount)), 2}},
             state);
    QList<QVariantMap> rows;
    // Rows keep the list's order without skipping any: row 3 of the grid is item 3 of the list,
    // which the delete cell relies on when it looks up its coupon by index.
    for (const MemberCouponListItem& c : list->state())
        rows << QVariantMap{{u"id"_s, c.id},
                            {u"name"_s, c.name},
                            {u"formChannelText"_s, c.formChannelText},
                            {u"remark"_s, c.remark},
                            {u"couponTypeText"_s, c.couponTypeText},
                            {u"content"_s, c.content},
                            {u"storeType"_s, memberCouponStoreText(c.storeType)},
                            {u"createTime"_s, c.createTime},
                            {u"transferTime"_s, c.transferTime},
                            {u"endTime"_s, QString(c.startTime + u" - "_s + c.endTime)}};
    const auto& col = tr.columns;
    QList<KeloTableColumn> columns{{.key = u"name"_s, .width = 164, .title = col.couponName},
                                   {.key = u"formChannelText"_s, .width = 108, .title = col.source},
                                   {.key = u"remark"_s, .width = 108, .title = col.remark},
                                   {.key = u"couponTypeText"_s, .width = 108, .title = col.couponType},
                                   {.key = u"content"_s, .width = 108, .title = col.content},
                                   {.key = u"storeType"_s, .width = 108, .title = col.storeType},
                                   {.key = u"createTime"_s, .width = 176, .title = col.receiveTime}};
    // Only the transferred tab has this column, placed before the validity. The widths then sum to
    // 1396 instead of 1220.
    if (state == 2) columns << KeloTableColumn{.key = u"transferTime"_s, .width = 176, .title = col.transferTime};
    columns << KeloTableColumn{.key = u"endTime"_s, .width = 240, .title = col.validity};
    // Asked on every rebuild and made part of the key given to showRows, so a changed permission
    // does not keep cells built under the old one.
    const bool mayDelete = memberAssetPermitted(this, u"CheckstandCustomer.deleteCoupon"_s);
    QPointer<DialogCouponManage> self(this);
    columns << KeloTableColumn{.key = u"operate"_s,
                               .width = 100,
                               .title = col.operation,
                               .cellBuilder = [self, mayDelete](const KeloTableRow& row, int) -> QWidget* {
                                   QList<QWidget*> links;
                                   // The list may have become shorter than the grid that is
                                   // asking, so the index is checked before it is used. Without
                                   // the permission the cell stays empty but the column remains.
                                   if (self && mayDelete && row.index() < self->lists_.list->state().size()) {
                                       // A copy, since the link can be pressed after the list has
                                       // been replaced.
                                       const MemberCouponListItem coupon = self->lists_.list->state()[row.index()];
                                       links << memberAssetLink(t().customer.couponManage.delete_, KeloColor::accent,
                                                                [self, coupon] {
                                                                    if (self) self->showDeleteConfirm(coupon);
                                                                });
                                   }
                                   return memberAssetLinks(links, 100);
                               },
                               // Delete stays (a press on it goes on): it offers the same under
                               // the grid's permission and acts on its row's coupon, kept by id.
                               .cellUpdater = [](QWidget*, const KeloTableRow&, int) { return true; }};
    // The cells follow the tab and the permission: a grid of the same stays.
    showRows(std::move(columns), std::move(rows),
             {.on = true, .hasMore = list->hasMore(), .endText = [] { return t().customer.couponManage.endReached; }},
             u"%1|%2"_s.arg(state).arg(mayDelete));
}

void DialogCouponManage::refreshAfterChange() {
    (void)lists_.list->reFetch();
    // The opener's own way takes precedence; the customer page's member is read only when none was
    // given.
    if (refresh_) {
        (void)refresh_();
        return;
    }
    // No opener's way: the customer page's member, read again by id.
    if (ProviderScope* scope = ProviderScope::of(this))
        (void)scope->read(customerInfoRpProvider)->memberSearch(std::nullopt, std::nullopt, memberId_);
}

// The confirmation stays open while the delete is sent and closes only when the answer is not a
// refusal. Only the id is captured, so the coupon passed in need not outlive the call.
void DialogCouponManage::showDeleteConfirm(const MemberCouponListItem& coupon) {
    const auto& tr = t().customer.couponManage.deleteDialog;
    QPointer<DialogCouponManage> self(this);
    showMemberAssetConfirm(
        this, {.title = tr.title, .lines = {{tr.content, false}}, .width = 412, .height = 152, .outsideCloses = true},
        [self, id = coupon.id](KeloAlertCustom* alert) {
            // A second tap on Confirm, or a confirmation reopened for the same coupon, stops here
            // while the first delete is unanswered. Other coupons are not held up.
            if (!self || self->deleting_.contains(id)) return;
            self->deleting_.insert(id);
            // The confirmation can be closed by a press outside it before the answer comes, so it
            // is held weakly and tested before the pop.
            QPointer<KeloAlertCustom> shown(alert);
            // Silent: a refusal leaves the confirmation open and the list as it was.
            CustomerApi()
                .memberCouponDelete({.id = id, .memberId = self->memberId_})
                .then(self, [self, shown, id](const ApiOutcome<BaseApiModel>& r) {
                    // Released before the outcome is looked at, so that a refused delete can be
                    // tried again.
                    self->deleting_.remove(id);
                    if (r.refusal()) return;
                    if (shown) KeloNavigator::pop(shown);
                    // Lost, it may be gone: the coupons as the store holds them.
                    if (r.unknown()) KeloNavigator::showToast(self, t().customer.couponManage.deleteLost);
                    // Reached by a success and by a lost answer alike, as both may have changed
                    // the coupons.
                    self->refreshAfterChange();
                });
        });
}

void DialogCouponManage::openSendCoupon() {
    QPointer<DialogCouponManage> self(this);
    // The qualification is needed: inside the class the plain name finds this method, which takes
    // no arguments, and not the free function.
    kelo::openSendCoupon(this, memberId_).then(this, [self](const QVariant& result) {
        // A page closed without a result gives an invalid QVariant, whose toInt is 0, so nothing
        // is read again.
        if (self && result.toInt() == 1) self->refreshAfterChange();
    });
}

}  // namespace kelo

#include "moc_member_coupon_manage.cpp"
