/*
 * Builds the card's widgets once and afterwards changes only texts, colours and rows in place. The
 * analysis in detail_ is filtered into listed_, rows are matched to those actions by key, and then
 * each row rewrites its own texts. Taps end in four handlers of the card; the top-up, coupon and
 * ordering ones look at busy_ first, while the remark dialog opens regardless. Work that outlives
 * a tap holds the card and the scope through QPointer, since either may be gone when a page or
 * dialog closes. After a change the member's cached analysis is invalidated through the scope, so
 * that step does not need the card.
 */
#include "pages/customer/customer_360/customer_strategy_card.h"

#include "utils/json/model.h"

#include "i18n/translations.h"
#include "pages/customer/customer_360/customer_360_cards.h"
#include "pages/customer/customer_360/customer_360_format.h"
#include "pages/customer/customer_360/customer_strategy_actions.h"
#include "pages/customer/customer_360/customer_strategy_texts.h"
#include "pages/customer/customer_360/dialog_smart_coupon.h"
#include "pages/customer/customer_360/state/customer_analysis_store.h"
#include "pages/customer/member_info/customer_remark_dialog.h"
#include "pages/customer/member_info/member_sale_pages.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/providers.h"
#include "utils/format/currency_format.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

namespace {

const auto& txCard() { return t().customer.customerDetail.customer360; }
const QColor kCardBlue(0x5369F8);
const QColor kCardGrey(0x86909C);

// Makes the link without connecting it: the caller attaches tapped and places it in its row.
KeloTapArea* strategyLink(const QString& text, QWidget* parent) {
    auto* link = new KeloTapArea(parent);
    link->setCursor(Qt::PointingHandCursor);
    link->setMinimumHeight(24);
    auto* r = new QHBoxLayout(link);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(0);
    QLabel* l = keloLabel(text, 12, 400, kCardBlue, link);
    l->setObjectName(QStringLiteral("strategyLinkText"));
    r->addWidget(l);
    r->addWidget(new KeloIconView(KeloIcon::chevronRight, 14, kCardBlue, link));
    // The label and the icon let the mouse through, so a press on either reaches the tap area
    // itself; without this the children would be hit instead.
    for (QWidget* w : link->findChildren<QWidget*>()) w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return link;
}

// The small blue dot in front of a row, level with its first line.
class RowDot : public QWidget {
public:
    explicit RowDot(QWidget* parent) : QWidget(parent) { setFixedSize(4, 18); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kCardBlue);
        // The dot spans y 7 to 11 of the 18 px height, so its centre is at 9, the middle of the
        // widget.
        p.drawEllipse(QRectF(0, 7, 4, 4));
    }
};

QWidget* dot(QWidget* parent) { return new RowDot(parent); }

// The store and brand in force at one moment. A snapshot taken before a page opens is compared
// with a new one when it closes; both fields must match, and a missing brand equals only another
// missing brand.
struct Identity {
    qint64 storeId = 0;
    std::optional<qint64> brandId;
    bool operator==(const Identity&) const = default;
};

// The scope must not be null here. Without a preference store the brand is left empty rather than
// set to 0.
Identity identityNow(ProviderScope* scope) {
    PreferenceStore* prefs = scope->read(sharedPreferencesProvider);
    return {scope->read(storeIdProvider)->state(), prefs ? prefs->getInt(QStringLiteral("KELO_BRAND_ID")) : std::nullopt};
}

}  // namespace

CustomerStrategyCard::CustomerStrategyCard(qint64 memberId, const CustomerOperationDetail& detail, qint64 scene,
                                           const QString& source, QWidget* parent)
    : QWidget(parent), memberId_(memberId), detail_(detail), scene_(scene), source_(source) {
    setObjectName(QStringLiteral("customerStrategyCard"));
    // Has to come before build(), whose showRemark() call reads latestRemark_. A remark without
    // the hasRemark flag is ignored.
    if (detail_.hasRemark) latestRemark_ = detail_.latestRemark;
    build();
}

QList<CustomerRecommendedAction> CustomerStrategyCard::actionsOf(const CustomerOperationDetail& detail) const {
    // The ordered goods are read from the scope at this moment, so a change in the bag alters the
    // list only when showActions() runs again.
    if (scene_ == 1) return customerStrategyActions(detail, std::nullopt, customerOrderingGoodsIds(ProviderScope::of(this)));
    QList<CustomerRecommendedAction> listed;
    // Elsewhere the order of the analysis is kept. Actions whose text is blank are dropped, and so
    // is latest_remark, because the remark has a row of its own.
    for (const CustomerRecommendedAction& a : detail.recommendedActions)
        if (!a.content.trimmed().isEmpty() && a.actionCode != u"latest_remark") listed << a;
    return listed;
}

namespace {

// What an action row offers: its links follow from it, and a row whose
// action offers the same stays with its links when the figures change.
QString actionRowKey(const CustomerRecommendedAction& a) {
    // Text and figures are left out on purpose: a balance going from 100 to 80 keeps the key and
    // so the row, while goods 12 becoming goods 15 changes it. If the choice of links ever depends
    // on another field, that field must join the key, because a kept row does not choose its links
    // again.
    return a.actionType + u'|' + a.actionCode + u'|' + QString::number(a.goodsId);
}

// One recommended action: the dot, its text and the links that carry it
// out. Made once per action; a new reading of the same action sets the text.
class StrategyActionRow : public QWidget {
public:
    // Lays out the row and picks its links for good. Both labels stay empty until showAction()
    // fills them, so every new row needs that call.
    StrategyActionRow(CustomerStrategyCard* card, const CustomerRecommendedAction& a, bool ordering, qint64 scene,
                      const QString& source, QWidget* parent)
        : QWidget(parent), action_(a) {
        auto* r = new QHBoxLayout(this);
        r->setContentsMargins(0, 0, 0, 0);
        r->setSpacing(6);
        r->addWidget(dot(this), 0, Qt::AlignTop | Qt::AlignHCenter);
        r->itemAt(0)->setAlignment(Qt::AlignTop);
        auto* text = new QWidget(this);
        auto* tc = new QVBoxLayout(text);
        tc->setContentsMargins(0, 0, 0, 0);
        tc->setSpacing(2);
        first_ = keloLabel(QString(), 12, 400, KeloColor::text, text);
        first_->setWordWrap(true);
        if (ordering) {
            // Wrapped, the figures in the highlight blue.
            first_->setTextFormat(Qt::RichText);
            first_->setObjectName(QStringLiteral("strategySentence"));
        }
        tc->addWidget(first_);
        second_ = keloLabel(QString(), 12, 400, kCardGrey, text);
        second_->setWordWrap(true);
        tc->addWidget(second_);
        r->addWidget(text, 1);
        if (a.actionType == u"coupon") {
            KeloTapArea* l = strategyLink(txCard().oneClickSend, this);
            QObject::connect(l, &KeloTapArea::tapped, card, &CustomerStrategyCard::openCouponDialog);
            links_ << l;
        }
        const bool favourite = isCustomerFavoriteProductAction(a);
        // While ordering, a top-up gets its link from the action's kind. A favourite goods gets
        // one only if the source is the menu and its goods id is above 0; with id 0 or another
        // source the row is text only.
        if (ordering && (customerStrategyActionKind(a) == CustomerStrategyActionKind::storedValue ||
                         (source == u"/checkstand/menu" && favourite && a.goodsId > 0))) {
            KeloTapArea* l = strategyLink(favourite ? txCard().goAddGoods : txCard().goRecharge, this);
            // Reads action_ at the time of the tap, so a kept row carries out the latest reading
            // and not the one it was made with.
            QObject::connect(l, &KeloTapArea::tapped, card, [card, this] { card->executeOrderingAction(action_); });
            links_ << l;
        }
        // On the customer page the wider stored-value test is used instead of the kind, so a
        // balance reminder gets the top-up link here as well.
        if (!ordering && scene == 0 && isCustomerStoredValueAction(a)) {
            KeloTapArea* l = strategyLink(txCard().goRecharge, this);
            QObject::connect(l, &KeloTapArea::tapped, card, &CustomerStrategyCard::openRecharge);
            links_ << l;
        }
        for (KeloTapArea* l : links_) r->addWidget(l, 0, Qt::AlignTop);
    }
    const QList<KeloTapArea*>& links() const { return links_; }
    // Runs for new and kept rows alike after each reading, so it must set everything that can
    // differ, including hiding a second line that an earlier reading had shown.
    void showAction(const CustomerRecommendedAction& a, bool ordering, const QString& symbol,
                    const CustomerOperationDetail& detail) {
        action_ = a;
        QString second;
        if (ordering) {
            // An empty symbol falls back to the home currency, so amounts are not shown without
            // one.
            first_->setText(customerStrategyRichText(a, symbol.isEmpty() ? CurrencyFormat::kHomeSymbol : symbol, detail));
            // The purpose makes a second line for actions other than favourite goods, and only if
            // it is not blank.
            if (!a.purpose.trimmed().isEmpty() && !isCustomerFavoriteProductAction(a))
                second = QStringLiteral("意图 - ") + a.purpose.trimmed();
        } else {
            // Outside ordering the back-end's own text is shown, split into a headline and a grey
            // second line.
            const RecommendationContent split = splitRecommendationContent(a.content);
            first_->setText(split.headline);
            second = split.detail;
        }
        second_->setText(second);
        // A hidden label takes no room in the layout, so a row without a second line has no gap
        // below its text.
        second_->setVisible(!second.isEmpty());
    }

private:
    CustomerRecommendedAction action_;
    QLabel* first_;
    QLabel* second_;
    QList<KeloTapArea*> links_;
};

}  // namespace

// The order of steps matters: remarkText_ must exist before showRemark(), and rows_ and
// actionRows_ before showActions().
void CustomerStrategyCard::build() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* title = new QWidget(content);
    auto* tr = new QHBoxLayout(title);
    tr->setContentsMargins(0, 0, 0, 0);
    tr->setSpacing(4);
    tr->addWidget(new KeloIconView(KeloIcon::recommend1, 14, kCardBlue, title));
    tr->addWidget(keloLabel(txCard().recommendation, 14, 600, KeloColor::text, title));
    tr->addStretch(1);
    column->addWidget(title);
    auto* scroll = new QScrollArea(content);
    scroll->setFrameShape(QFrame::NoFrame);
    // The rows take the viewport's width, which makes the long labels wrap instead of running out
    // to the side, where no scroll bar would reach them.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    keloTouchScroll(scroll);
    rows_ = new QWidget(scroll);
    auto* rv = new QVBoxLayout(rows_);
    rv->setContentsMargins(0, 0, 0, 0);
    rv->setSpacing(6);
    // The remark row.
    auto* remarkRow = new QWidget(rows_);
    auto* rr = new QHBoxLayout(remarkRow);
    rr->setContentsMargins(0, 0, 0, 0);
    rr->setSpacing(6);
    rr->addWidget(dot(remarkRow), 0, Qt::AlignTop | Qt::AlignHCenter);
    rr->itemAt(0)->setAlignment(Qt::AlignTop);
    remarkText_ = keloLabel(QString(), 12, 400, KeloColor::text, remarkRow);
    remarkText_->setWordWrap(true);
    showRemark();
    rr->addWidget(remarkText_, 1);
    remarkLink_ = strategyLink(txCard().manualRemark, remarkRow);
    connect(remarkLink_, &KeloTapArea::tapped, this, &CustomerStrategyCard::openRemarkDialog);
    rr->addWidget(remarkLink_, 0, Qt::AlignTop);
    rv->addWidget(remarkRow);
    rv->addStretch(1);
    // The action rows follow the remark row; the stretch stays last.
    actionRows_ = new KeloKeyedChildren(rv, this, 1);
    showActions();
    scroll->setWidget(rows_);
    // Must follow setWidget(), which turns the automatic background fill of its widget on.
    rows_->setAutoFillBackground(false);  // the card's green shows through
    column->addWidget(scroll, 1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new Customer360Card(content, 12, QColor(0xF0FAF5), Qt::transparent, this));
}

// Brings the rows in line with detail_. If A and B were listed and now B and C are, the row of B
// stays, that of A goes and one for C is made.
void CustomerStrategyCard::showActions() {
    const bool ordering = scene_ == 1;
    // Set before update(), because the function that makes a row looks its action up in listed_ by
    // index.
    listed_ = actionsOf(detail_);
    QStringList keys;
    for (const CustomerRecommendedAction& a : listed_) keys << actionRowKey(a);
    const QString symbol = CurrencyFormat::symbolByRef(ProviderScope::of(this));
    // The last callback is empty because the loop below sets the texts of all rows, new and kept.
    actionRows_->update(
        keys,
        [this, ordering](int i) { return new StrategyActionRow(this, listed_[i], ordering, scene_, source_, rows_); },
        [](QWidget*, int) {});
    // Collected afresh each time, since the links of a removed row go with it and an old pointer
    // would dangle.
    links_.clear();
    // Relies on the rows standing in the order of the keys, so that row i shows listed_[i]. The
    // cast holds because the callback above makes no other type of widget.
    for (int i = 0; i < actionRows_->count(); ++i) {
        auto* row = static_cast<StrategyActionRow*>(actionRows_->at(i));
        row->showAction(listed_[i], ordering, symbol, detail_);
        links_ << row->links();
    }
}

// In the ordering scene this also takes in goods ordered since the last reading, as the list is
// filtered anew.
void CustomerStrategyCard::showDetail(const CustomerOperationDetail& detail) {
    showRemarkOf(detail);
    detail_ = detail;
    showActions();
}

void CustomerStrategyCard::showRemarkOf(const CustomerOperationDetail& detail) {
    detail_.hasRemark = detail.hasRemark;
    detail_.latestRemark = detail.latestRemark;
    const std::optional<CustomerOperationRemark> remark = detail.hasRemark ? detail.latestRemark : std::nullopt;
    const auto text = [](const std::optional<CustomerOperationRemark>& r) { return r ? json::toText(*r) : QByteArray(); };
    // Remarks are compared by their JSON text, with a missing one as empty bytes, so a remark that
    // came, went or changed in any serialised field updates the row, and an equal one leaves it
    // untouched.
    if (text(remark) != text(latestRemark_)) setLatestRemark(remark);
}

void CustomerStrategyCard::setLatestRemark(const std::optional<CustomerOperationRemark>& remark) {
    latestRemark_ = remark;
    // Only the remark row's text changes: the links, the action rows and the
    // scroll the cashier may be holding stay as they are.
    showRemark();
}

void CustomerStrategyCard::showRemark() {
    // A remark of spaces only counts as none and shows the grey placeholder.
    const QString remark = latestRemark_ ? latestRemark_->remark.trimmed() : QString();
    remarkText_->setText(remark.isEmpty() ? txCard().remarkPlaceholder : txCard().remarkPrefix(remark));
    QPalette pal = remarkText_->palette();
    pal.setColor(QPalette::WindowText, remark.isEmpty() ? kCardGrey : KeloColor::text);
    remarkText_->setPalette(pal);
}

void CustomerStrategyCard::openRemarkDialog() {
    QPointer<CustomerStrategyCard> self(this);
    QPointer<ProviderScope> scope = ProviderScope::of(this);
    const qint64 memberId = memberId_;
    auto* dialog = new CustomerRemarkDialog(memberId, [self, scope, memberId](const std::optional<CustomerOperationRemark>& r) {
        // Card and scope are checked separately: if the card is gone by now, the analysis is still
        // invalidated. That is done for scene 1 whatever scene this card shows.
        if (self) self->setLatestRemark(r);
        // The drawer's and the member cards' analysis carries the latest remark.
        if (scope) scope->read(customerAnalysisProvider)->invalidateOperationDetail(memberId, 1);
    });
    (void)KeloNavigator::showDialog(this, dialog);
}

void CustomerStrategyCard::executeOrderingAction(const CustomerRecommendedAction& action) {
    if (busy_) return;
    // Set before the call, so that a future which is already complete still clears it last. It
    // stays set through the follow-up look-ups after a top-up, and is cleared whether or not the
    // action succeeded.
    busy_ = true;
    QPointer<CustomerStrategyCard> self(this);
    executeCustomerStrategyAction(this, memberId_, action, source_).then(this, [self](bool) {
        if (self) self->busy_ = false;
    });
}

void CustomerStrategyCard::openCouponDialog() {
    if (busy_) return;
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    // Outside the customer page the coupon page given by the hooks is opened, and busy_ is left
    // alone. If no hook is set, the tap does nothing.
    if (scene_ != 0) {
        const CustomerCouponHooks hooks = scope->read(customerCouponHooksProvider)->state();
        if (hooks.couponManage) (void)hooks.couponManage(this, memberId_, {});
        return;
    }
    busy_ = true;
    QPointer<CustomerStrategyCard> self(this);
    QPointer<ProviderScope> scopeRef(scope);
    const qint64 memberId = memberId_;
    const qint64 scene = scene_;
    // Handed to the dialog to call. It captures ids and a guarded scope but not the card. The
    // member is looked up first, and the analysis is invalidated only if that brought data; a
    // missing holder or a failed look-up gives false.
    auto refresh = [scopeRef, memberId, scene]() -> Future<bool> {
        const CustomerMemberHolder page = customerMemberHolderFor(scopeRef, QStringLiteral("/customer/manage"));
        if (!page) return Future<bool>::ready(false);
        return page.lookup(memberId).map([scopeRef, memberId, scene](const ApiOutcome<BaseApiModelEx<MemberSearchModel>>& r) {
            const auto* a = r.taken();
            const bool ok = a != nullptr;
            if (ok && scopeRef) scopeRef->read(customerAnalysisProvider)->invalidateOperationDetail(memberId, scene);
            return ok;
        });
    };
    // The dialog gets all recommended actions of the analysis, not just those in listed_.
    showCustomerSmartCouponDialog(this, detail_.recommendedActions, memberId_, refresh).then(this, [self](bool) {
        if (self) self->busy_ = false;
    });
}

void CustomerStrategyCard::openRecharge() {
    if (busy_) return;
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    const CustomerMemberHolder page = customerMemberHolderFor(scope, QStringLiteral("/customer/manage"));
    if (!page) return;
    const MemberSearchModel member = page.current();
    // The customer page may show another member by now, so its current one must be this card's.
    // Only a canBalance of true lets the top-up start; an unset value stops it silently.
    if (member.id != memberId_ || member.canBalance != true) return;
    if (!scope->read(accountPermRpProvider)->has(QStringLiteral("CheckstandCustomer.stored"))) {
        KeloNavigator::showToast(this, t().customer.memberInfoCard.noPermission);
        return;
    }
    const MemberSalePages pages = scope->read(memberSalePagesProvider)->state();
    if (!pages.deposit) return;
    // Set only after the last check that can return early; set sooner, such a return would leave
    // the links locked.
    busy_ = true;
    scope->read(secondScreenUtils)->sendDataToSecondScreen(QStringLiteral("closeBusy"));
    QPointer<CustomerStrategyCard> self(this);
    QPointer<ProviderScope> scopeRef(scope);
    // Taken before the page opens, for the comparison when it closes.
    const Identity start = identityNow(scope);
    const qint64 memberId = memberId_;
    const qint64 scene = scene_;
    pages.deposit(this, memberId, QStringLiteral("/customer/manage")).then(this, [self, scopeRef, start, memberId, scene, page](const QVariant& result) {
        if (!self || !scopeRef) return;
        // Released before the checks, so a cancelled top-up or a changed member also unlocks the
        // links. The look-up below therefore runs with the links usable again.
        self->busy_ = false;
        // All must still hold: the card's member, the page's member, the store and the brand. A
        // top-up started in store 5 and finished after a switch to store 6 refreshes nothing and
        // shows no message.
        if (self->memberId_ != memberId || page.current().id != memberId || identityNow(scopeRef) != start ||
            !isMemberDepositSuccess(result))
            return;
        page.lookup(memberId).then(self, [self, scopeRef, memberId, scene](const ApiOutcome<BaseApiModelEx<MemberSearchModel>>& r) {
            const auto* a = r.taken();
            // By now the top-up itself has succeeded, so the message in the other branch is only
            // about the refresh. Invalidating needs the scope alone, the message needs the card.
            if (a) {
                if (scopeRef) scopeRef->read(customerAnalysisProvider)->invalidateOperationDetail(memberId, scene);
            } else if (self) {
                KeloNavigator::showToast(self, txCard().rechargeRefreshFailed);
            }
        });
    });
}

}  // namespace kelo

#include "moc_customer_strategy_card.cpp"
