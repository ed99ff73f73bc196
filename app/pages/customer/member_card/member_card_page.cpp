/*
 * Builds the screen where a card is chosen for a member, its bill is shown and its payment is
 * started. On the first show the page makes the sale's state objects, puts them into a nested
 * provider scope and lays out the cards, the bill and the payment column around them. A press on a
 * card makes the detail object fetch, and its change signal redraws list and bill; a press on a
 * payment tile submits directly or opens an amount dialog that submits. Redraws read the shared
 * state again and replace keyed widgets whose shown content changed, so scroll places and presses
 * survive an unchanged answer.
 */
#include "pages/customer/member_card/member_card_page.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/member_deposit/member_deposit_page.h"
#include "pages/customer/member_info/member_info_card.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "pages/settlement/flow/checkout_services.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "pages/settlement/widgets/navigator_pay_dialogs.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "utils/json/model.h"
#include "widgets/business/state/kelo_window_service.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// fromRgba reads the value as alpha, red, green, blue; the leading FF makes the colour opaque.
const QColor kCardAccent = QColor::fromRgba(0xFF5369F8);
const QColor kCardBorder = QColor::fromRgba(0xFFE5E6EB);
const QColor kCardActiveFill = QColor::fromRgba(0xFFF6F7FF);
const QColor kCardIdleFill = QColor::fromRgba(0xFFF7F8FA);
const QColor kCardRed = QColor::fromRgba(0xFFE34D59);
const QColor kCardGrey = QColor::fromRgba(0xFF86909C);
const QColor kCardRuleFill = QColor::fromRgba(0xFFF7F8FA);

// The frame of one card on sale. Being chosen changes nothing but the frame's colours, so a card
// can be marked without rebuilding its labels.
class CardBox : public KeloTapArea {
public:
    CardBox(bool active, QWidget* parent) : KeloTapArea(parent), active_(active) { setFixedSize(MemberCardPage::cardSize); }
    void setActive(bool active) {
        // The mark is set again on list redraws; leaving early spares a repaint for cards that
        // keep theirs.
        if (active_ == active) return;
        active_ = active;
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(active_ ? kCardAccent : kCardBorder, 1));
        p.setBrush(active_ ? kCardActiveFill : kCardIdleFill);
        // A pen one pixel wide is centred on its outline. Moving the outline in by half a pixel
        // puts the stroke on whole pixels: for a box 100 wide it runs from 0.5 to 99.5 and covers
        // 0 to 100.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        KeloTapArea::paintEvent(e);
    }

private:
    bool active_;
};

QString moneyOf(ProviderScope* ref, double v) { return CurrencyFormat::formatByRef(ref, Number(v)); }

// A perk's round picture.
QWidget* perkPicture(MemberCardPerk perk, QWidget* parent) {
    auto* picture = new KeloImage({.thumb = memberCardPerkPicture(perk), .width = 36, .height = 36, .fit = KeloBoxFit::contain},
                                  parent);
    picture->setObjectName(u"perkPicture"_s);
    return picture;
}

// `unit` follows the value after a space as a smaller text of its own, so
// that a unit such as "/10 Pri" reads as the value's unit, not as a cut word.
QWidget* perkRow(MemberCardPerk perk, const QString& name, const QString& desc, const QString& value, const QString& unit,
                 QWidget* parent) {
    // An empty desc or value leaves its label out. The unit is looked at only within the value's
    // branch, so a unit without a value is not shown.
    auto* row = new QWidget(parent);
    row->setObjectName(u"perkRow"_s);
    auto* lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 6, 0, 6);
    lay->setSpacing(10);
    lay->addWidget(perkPicture(perk, row), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new KeloElidedLabel(name, KeloTheme::font(14, 600), KeloColor::text, row));
    if (!desc.isEmpty()) {
        QLabel* d = keloLabel(desc, 12, 400, kCardGrey, row);
        // The description wraps and may make the row taller, while the name above it stays on one
        // line and is elided.
        d->setWordWrap(true);
        texts->addWidget(d);
    }
    // The stretch gives the spare width to the texts, so the value keeps its natural width at the
    // right.
    lay->addLayout(texts, 1);
    if (!value.isEmpty()) {
        auto* values = new QHBoxLayout;
        values->setSpacing(0);
        QLabel* v = keloLabel(value, 14, 600, KeloColor::text, row);
        v->setObjectName(u"perkValue"_s);
        // Value and unit differ in font size; aligning both at the bottom keeps the smaller unit
        // low beside the value.
        values->addWidget(v, 0, Qt::AlignBottom);
        if (!unit.isEmpty()) {
            QLabel* unitLabel = keloLabel(u' ' + unit, 12, 400, KeloColor::text, row);
            unitLabel->setObjectName(u"perkUnit"_s);
            values->addWidget(unitLabel, 0, Qt::AlignBottom);
        }
        lay->addLayout(values);
        // addLayout takes no alignment, so it is set afterwards. Without it the values would share
        // the row's full height and sink below the name when the description wraps.
        lay->setAlignment(values, Qt::AlignTop);
    }
    return row;
}

// A filled box with one line per pair. The left text takes the spare width and is elided; the
// right text is shown whole and may be empty.
QWidget* ruleBox(const QList<std::pair<QString, QString>>& lines, QWidget* parent) {
    auto* box = new QWidget(parent);
    // A plain child widget does not paint its palette's window colour unless this is set.
    box->setAutoFillBackground(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, kCardRuleFill);
    box->setPalette(pal);
    auto* lay = new QVBoxLayout(box);
    lay->setContentsMargins(12, 8, 12, 8);
    lay->setSpacing(6);
    for (const auto& [left, right] : lines) {
        auto* row = new QHBoxLayout;
        row->addWidget(new KeloElidedLabel(left, KeloTheme::font(12, 400), KeloColor::text, box), 1);
        row->addWidget(keloLabel(right, 12, 400, kCardGrey, box));
        lay->addLayout(row);
    }
    return box;
}

}  // namespace

// Also serves as the perk's mark in the keys of the bill's rows, so two perks should not share a
// picture path.
QString memberCardPerkPicture(MemberCardPerk perk) {
    // There is no default case, so a compiler that checks enum switches can point out a new perk
    // without a picture. The return after the switch covers a value outside the enum.
    switch (perk) {
    case MemberCardPerk::discount: return u"assets/images/member_card/discount.png"_s;
    case MemberCardPerk::special: return u"assets/images/member_card/special.png"_s;
    case MemberCardPerk::exclusive: return u"assets/images/member_card/exclusive.png"_s;
    case MemberCardPerk::balance: return u"assets/images/member_card/balance.png"_s;
    case MemberCardPerk::integral: return u"assets/images/member_card/integral.png"_s;
    case MemberCardPerk::package: return u"assets/images/member_card/package.png"_s;
    case MemberCardPerk::coupon: return u"assets/images/member_card/coupon.png"_s;
    case MemberCardPerk::cycleCoupon: return u"assets/images/member_card/cycle_coupon.png"_s;
    case MemberCardPerk::monthCoupon: return u"assets/images/member_card/verify_coupon.png"_s;
    }
    return {};
}

// The base class needs its spec before this constructor's body runs, so a lambda called on the
// spot puts it together in the initialiser list.
CardCashPayDialog::CardCashPayDialog(MemberCard* cards, MemberCardDetailRp* detail, QWidget* parent)
    : MemberSaleAmountDialog(
          [cards, detail] {
              const auto& tr = t().customer.memberCardPage;
              // The confirm callback holds the card state weakly: if the page's state is gone by
              // the time of the press, nothing is submitted.
              QPointer<MemberCard> c(cards);
              // The price is read once, while the dialog is being made, and is 0 without a detail
              // object. A detail that arrives later does not change an open dialog.
              return memberSaleCashSpec(detail ? detail->detail().price : 0, tr.cashDialog.title, tr.cashDialog.cash,
                                        tr.settle, tr.cashDialog.insufficientAmount, [c](MemberSaleAmountDialog* dialog) {
                                            // The dialog passes itself on, so the submit runs on
                                            // behalf of the dialog and not of the page below it.
                                            if (c) c->handleCardSubmit(dialog, memberPayWay::cash);
                                        });
          }(),
          parent) {
    setObjectName(u"CardCashPayDialog"_s);
}

// Works as the cash dialog does, with the payment's name as title. The submit carries only the way
// "custom"; which custom payment it is must already stand in the card state's
// selectedCustomPayType, set by the tile before this dialog opens.
CardCustomPayDialog::CardCustomPayDialog(MemberCard* cards, MemberCardDetailRp* detail, const CustomPayment& payment,
                                         QWidget* parent)
    : MemberSaleAmountDialog(
          [cards, detail, payment] {
              const auto& tr = t().customer.memberCardPage;
              QPointer<MemberCard> c(cards);
              return memberSaleCustomSpec(detail ? detail->detail().price : 0, payment.name, tr.customDialog.amount,
                                          tr.settle, tr.customDialog.insufficientAmount, [c](MemberSaleAmountDialog* dialog) {
                                              if (c) c->handleCardSubmit(dialog, memberPayWay::custom);
                                          });
          }(),
          parent) {
    setObjectName(u"CardCustomPayDialog"_s);
}

// Sets up no more than the background. The contents wait for the first show, because building
// needs a provider scope found from the widget's place in the tree.
MemberCardPage::MemberCardPage(qint64 memberId, QString fromPath, QWidget* parent)
    : QWidget(parent), memberId_(memberId), fromPath_(std::move(fromPath)) {
    setObjectName(u"MemberCardPage"_s);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

// Undoes what the page holds outside itself: the running poll, the fixed window size and the
// loading notice.
MemberCardPage::~MemberCardPage() {
    if (cards_) cards_->cancelPoll();
    // The window remembered at the first show is released, not window(), which may give another
    // answer by now. A page that was never shown held no window.
    if (heldWindow_) KeloWindowService::setResizable(heldWindow_, true);
    // dialogs_ exists only after a successful build, so a page that never got that far leaves a
    // loading notice of somebody else alone.
    if (Navigator* nav = Global::navigator(); nav && dialogs_) nav->hideLoading();
}

void MemberCardPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A page can be shown many times, for example after being covered; the window is remembered
    // and fixed on the first of them.
    if (!heldWindow_) {
        heldWindow_ = window();
        KeloWindowService::setResizable(this, false);
    }
    // scope_ is the mark of a finished build. If no outer scope was found it stays null, and the
    // next show tries again.
    if (!scope_) build();
}

// A page without a parent does not stop its poll here; the destructor does.
void MemberCardPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Covered by its dialogs the page stays; taken off the screen it stops its poll.
    if (parentWidget() && !parentWidget()->isVisible() && cards_) cards_->cancelPoll();
}

// The fold state is not part of the sale's state, so no change signal follows and the bill has to
// be redrawn by hand.
void MemberCardPage::changeExpandStatus(bool value) {
    isExpand_ = value;
    rebuildInfo();
}

// The order matters: first the state and its scope, then the widgets that read it, then the
// signals, and last a first drawing.
void MemberCardPage::build() {
    ProviderScope* outer = ProviderScope::of(this);
    if (!outer) return;
    // The sale's state is the page's own: leaving the page drops it.
    scope_ = ProviderScope::nested(outer, this);
    scope_->attachTo(this);
    auto detail = std::make_shared<MemberCardDetailRp>();
    auto support = makeSupportPaymentRp();
    auto custom = makeCustomPaymentListRp();
    auto print = std::make_shared<IsPrintCardTicketRp>();
    // The card state gets bare pointers to its parts. The shared pointers handed to the scope
    // below keep them alive, so a part must not leave the scope before the card state does.
    auto card = std::make_shared<MemberCard>(MemberCard::Parts{detail.get(), support.get(), print.get()},
                                             memberSaleAppServices(outer), QtTimerSource::shared());
    // Detail and card state need each other. The callback goes through a weak pointer, so no
    // ownership ring arises, and it reads memberId at the time of the call, giving 0 once the card
    // state is gone.
    QPointer<MemberCard> weak = card.get();
    detail->memberId = [weak] { return weak ? weak->memberId : 0; };
    // Both hooks depend on where the page was opened from and are in place before the first fetch.
    card->memberMobile = memberSaleMobile(outer, fromPath_, memberId_);
    card->memberReread = memberSaleReread(outer, fromPath_, memberId_);
    // Widgets that read these providers within the scope share the very objects the page works
    // with.
    scope_->overrideWith(memberCardDetailRpProvider, detail);
    scope_->overrideWith(supportPaymentRpProvider, support);
    scope_->overrideWith(customPaymentListRpProvider, custom);
    scope_->overrideWith(isPrintCardTicketRpProvider, print);
    scope_->overrideWith(memberCardProvider, card);
    // The local shared pointers end with this function; from then on the scope owns the objects,
    // and the page just refers to them.
    cards_ = card.get();
    detail_ = detail.get();
    support_ = support.get();
    custom_ = custom.get();
    print_ = print.get();
    services_ = std::make_unique<CheckoutServices>();
    // The dialogs are built on the services by reference, so the services are made first and must
    // stay for as long as the dialogs do.
    dialogs_ = memberSalePayDialogs(this, *services_);
    cards_->payFlow().setPayDialogs(dialogs_.get());
    // Old state is cleared before the member's cards are asked for. Changes signalled from here
    // until the connections below are not lost, because the two rebuilds at the end read the state
    // as it then stands.
    cards_->reset();
    cards_->fetch(memberId_);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Left column: header, the cards, the Back bar.
    auto* left = new MemberSaleSection(Qt::RightEdge, this);
    left->setFixedWidth(listWidth);
    auto* leftColumn = new QVBoxLayout(left);
    // The one pixel at the right keeps the contents off the section's edge; the payment column
    // does the same on its left.
    leftColumn->setContentsMargins(0, 0, 1, 0);
    leftColumn->setSpacing(0);
    const auto& tr = t().customer.memberCardPage;
    // Shared by the header's arrow and the Back button, so both leave in the same way. The second
    // screen is told to restore its goods before the pop, while the page and its scope are still
    // there.
    auto back = [this] {
        if (ProviderScope* s = ProviderScope::of(this))
            if (SecondScreenUtils* display = s->read(secondScreenUtils)) display->sendDataToSecondScreen(u"restoreGoodsData"_s);
        KeloNavigator::pop(this);
    };
    header_ = new SettlementHeader({.title = tr.title, .showBack = true, .onBack = back}, left);
    leftColumn->addWidget(header_);
    auto* listContent = new QWidget;
    listColumn_ = new QVBoxLayout(listContent);
    listColumn_->setContentsMargins(12, 12, 11, 12);
    listColumn_->setSpacing(12);
    leftColumn->addWidget(memberSaleScroll(listContent, left), 1);
    auto* backBar = new MemberSaleSection(Qt::TopEdge, left);
    backBar->setFixedHeight(64);
    auto* backRow = new QHBoxLayout(backBar);
    backRow->setContentsMargins(12, 10, 12, 10);
    backButton_ = new KeloButton({.type = KeloButtonType::outline, .text = t().common.back, .size = {120, 44}}, backBar);
    backButton_->setObjectName(u"memberCardBack"_s);
    connect(backButton_, &KeloButton::tapped, this, back);
    backRow->addWidget(backButton_);
    backRow->addStretch(1);
    leftColumn->addWidget(backBar);
    row->addWidget(left);

    // Holds bill and payment side by side: the bill takes the spare width, the payment column has
    // a fixed one.
    rest_ = new QWidget(this);
    auto* restRow = new QHBoxLayout(rest_);
    restRow->setContentsMargins(0, 0, 0, 0);
    restRow->setSpacing(0);
    infoHolder_ = new QWidget(rest_);
    infoColumn_ = new QVBoxLayout(infoHolder_);
    infoColumn_->setContentsMargins(0, 0, 0, 0);
    restRow->addWidget(infoHolder_, 1);
    // Must follow the assignments above: the column reads cards_, detail_ and print_ and takes
    // rest_ as its parent.
    restRow->addWidget(buildOperator());
    row->addWidget(rest_, 1);

    // A changed card list needs no second connection for the bill, because rebuildList ends by
    // redrawing it.
    connect(cards_, &Notifier::changed, this, &MemberCardPage::rebuildList);
    // A language switch sets the texts of the widgets there are: the
    // headers, Back, the payment column and the bill's rows.
    onLocaleChanged(this, [this](const Translations&) {
        // Fixed widgets are given new texts; cards and bill rows contain translated texts in their
        // keys and so are made anew by the rebuild.
        retranslate();
        rebuildList();
    });
    // The list is redrawn too, because the chosen card's frame follows the detail's state.
    connect(detail_, &Notifier::changed, this, [this] {
        rebuildList();
        rebuildInfo();
    });
    // Keeps the box in step when the print choice changes elsewhere than by a press on it.
    connect(print_, &Notifier::changed, this, [this] {
        if (printBox_ && print_) printBox_->setChecked(print_->state());
    });
    // The tiles depend on the supported payments and on the custom ones, which may arrive in
    // either order.
    connect(support_, &Notifier::changed, this, &MemberCardPage::refreshTiles);
    connect(custom_, &Notifier::changed, this, &MemberCardPage::refreshTiles);
    rebuildList();
    rebuildInfo();
}

void MemberCardPage::rebuildList() {
    // Signals can come in while the state or the column does not exist; there is nothing to draw
    // then.
    if (!cards_ || !listColumn_) return;
    const auto& tr = t().customer.memberCardPage;
    ProviderScope* ref = ProviderScope::of(this);
    if (!cardKeys_) {
        // Made once: the empty notice, the cards (keyed), the stretch.
        noCards_ = new KeloNoData(KeloNoDataSpec{.text = tr.emptyAvailable, .image = u"assets/images/order/empty.order.png"_s});
        listColumn_->addWidget(noCards_, 1, Qt::AlignCenter);
        listColumn_->addStretch(1);
        // The 1 is the place after the notice at index 0, so the cards come between the notice and
        // the stretch.
        cardKeys_ = new KeloKeyedChildren(listColumn_, this, 1);
    }
    const QList<AssistantMemberCardListItem>& list = cards_->state();
    noCards_->setVisible(list.isEmpty());
    // A card only shows its record: an answer that leaves it as it was (a
    // card chosen, the list read again) keeps it, and a press on it goes on.
    QStringList keys;
    // The key is the card's whole record as text plus the translated page title. A changed price
    // therefore makes a new card, and so does a language switch, which changes the validity text.
    // Which card is chosen is left out, so choosing one does not replace it under the finger.
    for (const AssistantMemberCardListItem& info : list) keys << QString::fromUtf8(json::toText(info)) + u'|' + tr.title;
    const auto activeOf = [this](qint64 id) { return detail_ && id == detail_->state(); };
    cardKeys_->update(
        keys,
        [this, &list, &tr, ref, activeOf](int i) -> QWidget* {
            const AssistantMemberCardListItem& info = list[i];
            // A new card takes its mark here; a kept one has it refreshed by the second callback,
            // whose cast relies on this column's keyed children all being CardBox.
            auto* item = new CardBox(activeOf(info.id), this);
            item->setObjectName(u"memberCard:"_s + QString::number(info.id));
            auto* column = new QVBoxLayout(item);
            column->setContentsMargins(16, 12, 16, 12);
            column->setSpacing(6);
            column->addWidget(new KeloElidedLabel(info.title, KeloTheme::font(16, 600), KeloColor::text, item));
            column->addWidget(new KeloElidedLabel(info.desc, KeloTheme::font(12, 400), kCardGrey, item));
            // 32 is twice the side margin of 16 set above, so the cut line fills the card's inner
            // width.
            column->addWidget(new KeloCutLine({.width = cardSize.width() - 32}));
            auto* bottom = new QHBoxLayout;
            // Type 1 is valid until a fixed date; other types count days, so effectiveDays 30 is
            // shown as thirty days.
            const QString validity = info.effectiveType == 1 ? tr.validUntilDate(info.effectiveDate)
                                                             : tr.validDays(QString::number(info.effectiveDays));
            bottom->addWidget(keloLabel(validity, 12, 400, kCardGrey, item));
            bottom->addStretch(1);
            bottom->addWidget(keloLabel(moneyOf(ref, info.price), 16, 600, kCardRed, item));
            column->addLayout(bottom);
            // The id is copied because info points into a list that the next answer may replace,
            // while the card and its press handler live on.
            const qint64 id = info.id;
            connect(item, &KeloTapArea::tapped, this, [this, id] {
                // The detail is asked for first; a moment later the monthly rules are folded, so
                // rules opened for one card do not stay open for the next. The timer is tied to
                // the page and does not fire once the page is gone.
                if (detail_) detail_->fetch(id);
                QTimer::singleShot(100, this, [this] { changeExpandStatus(false); });
            });
            return item;
        },
        [&list, activeOf](QWidget* w, int i) { static_cast<CardBox*>(w)->setActive(activeOf(list[i].id)); });
    items_ = cardKeys_->children();
    // The bill depends on whether there are cards at all, so an emptied list has to hide it.
    rebuildInfo();
}

// Redraws the bill from the chosen card's detail. The frame is made on the first call; after that
// the captions are set and the rows are compared by key.
void MemberCardPage::rebuildInfo() {
    // rebuildList calls this as well, so it has to cope with being called before everything
    // exists.
    if (!infoColumn_ || !cards_ || !detail_) return;
    const auto& tr = t().customer.memberCardPage;
    ProviderScope* ref = ProviderScope::of(this);
    const bool has = !cards_->state().isEmpty();
    // Without a card to buy there is neither bill nor payment.
    if (auto* op = rest_ ? rest_->findChild<QWidget*>(u"MemberCardOperator"_s) : nullptr) op->setVisible(has);
    if (!info_) {
        // Made once: the empty notice, and the bill (header, its rows in a
        // scroll, the amount due); an answer sets what they show.
        info_ = new QWidget(infoHolder_);
        auto* column = new QVBoxLayout(info_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        infoColumn_->addWidget(info_);
        infoEmpty_ = new KeloNoData(KeloNoDataSpec{.text = tr.empty, .image = u"assets/images/order/empty.order_detail.png"_s,
                                                   .imageSize = {90, 100}});
        column->addWidget(infoEmpty_, 1, Qt::AlignCenter);
        infoBill_ = new QWidget(info_);
        auto* bill = new QVBoxLayout(infoBill_);
        bill->setContentsMargins(0, 0, 0, 0);
        bill->setSpacing(0);
        column->addWidget(infoBill_, 1);
        infoHeader_ = new SettlementHeader({.title = tr.billInfo}, infoBill_);
        bill->addWidget(infoHeader_);
        auto* content = new QWidget;
        auto* lay = new QVBoxLayout(content);
        lay->setContentsMargins(11, 12, 11, 12);
        lay->setSpacing(8);
        lay->addStretch(1);
        infoRows_ = new KeloKeyedChildren(lay, this);
        bill->addWidget(memberSaleScroll(content, infoBill_), 1);
        auto* due = new MemberSaleSection(Qt::TopEdge, infoBill_);
        due->setFixedHeight(64);
        auto* dueRow = new QHBoxLayout(due);
        dueRow->setContentsMargins(16, 0, 16, 0);
        dueRow->addStretch(1);
        infoDueCaption_ = keloLabel(tr.remaining, 14, 400, KeloColor::text, due);
        dueRow->addWidget(infoDueCaption_);
        infoDue_ = keloLabel(QString(), 22, 600, kCardRed, due);
        infoDue_->setObjectName(u"cardRemaining"_s);
        dueRow->addWidget(infoDue_);
        bill->addWidget(due);
    }
    infoEmpty_->setText(tr.empty);
    infoEmpty_->setVisible(!has);
    infoBill_->setVisible(has);
    if (!has) {
        // The rows are dropped with the last card. The arrow is one of them, so the pointer to it
        // must be cleared too.
        infoRows_->update({}, {});
        arrow_ = nullptr;
        return;
    }
    const AssistantMemberCardDetailResp& d = detail_->detail();
    infoHeader_->setTitle(tr.billInfo);
    infoDueCaption_->setText(tr.remaining);
    infoDue_->setText(moneyOf(ref, d.price));
    // The bill's rows, each keyed by what it shows: an answer that leaves
    // a row as it was keeps it (and the bill its scroll place).
    QStringList keys;
    // makers[i] builds the row with keys[i]. Some makers refer to this function's locals, such as
    // d and tr, so the rows must be built before it returns.
    QList<std::function<QWidget*()>> makers;
    // The one place that adds to both lists, which keeps them at the same length and in the same
    // order.
    const auto add = [&](const QStringList& shows, std::function<QWidget*()> make) {
        // Joined with a control character that is not expected in shown text, so that "ab", "c"
        // and "a", "bc" give different keys.
        keys << shows.join(QChar(0x1f));
        makers << std::move(make);
    };
    // Whatever the row shows goes into its key; a new argument of perkRow belongs there too, or a
    // change of it would not reach the screen.
    const auto perk = [&](MemberCardPerk kind, const QString& name, const QString& desc, const QString& value,
                          const QString& unit = QString()) {
        add({u"perk"_s, memberCardPerkPicture(kind), name, desc, value, unit},
            [kind, name, desc, value, unit] { return perkRow(kind, name, desc, value, unit, nullptr); });
    };
    const auto rules = [&](const QList<std::pair<QString, QString>>& lines) {
        QStringList shows{u"rules"_s};
        // Both texts of each line go into the key, so one changed count replaces the box.
        for (const auto& [a, b] : lines) shows << a << b;
        add(shows, [lines] { return ruleBox(lines, nullptr); });
    };
    const QString price = moneyOf(ref, d.price);
    // The key carries the formatted price and the row the bare number. showWhenZero keeps the line
    // for a card that costs nothing.
    add({u"amount"_s, tr.cardAmount, price}, [&tr, &d] {
        return new SettlementInfoItem({.height = 24, .title = tr.cardAmount, .value = d.price, .highlight = true,
                                       .showWhenZero = true});
    });
    // One active perk is enough for the heading and the closing line; without any, the bill is
    // just its two amounts.
    const bool perks = d.goodsDiscountState == 1 || d.goodsSpecialState == 1 || d.exclusiveGoodsState == 1 ||
                       d.freeShippingState == 1 || d.cycleCouponState == 1 || d.giveCouponState == 1 ||
                       d.giveBalanceState == 1 || d.giveCreditState == 1 || d.giveCouponMonthCoupon == 1;
    int screenW = 1024;
    if (auto size = screenSize(ref)) screenW = size->width();
    // The lines are sized from the screen: 1024 gives 280 and 1920 gives 1176. At a width of 944
    // or less the lower limit of 200 holds. The width is part of the lines' keys, so a different
    // screen size remakes them at the next redraw.
    const int lineWidth = qMax(200, screenW - 744);
    QString arrowKey;
    if (perks) {
        add({u"rightsLine"_s, tr.exclusiveRights, QString::number(lineWidth)}, [&tr, lineWidth] {
            return new KeloCutLine({.width = lineWidth, .margin = QMargins(0, 8, 0, 8), .text = tr.exclusiveRights,
                                    .textFont = KeloTheme::font(14, 600)});
        });
        // A whole discount gets one decimal and others keep theirs: 8 is shown as 8.0, 8.5 as 8.5
        // and 8.55 as 8.55.
        if (d.goodsDiscountState == 1)
            perk(MemberCardPerk::discount, d.discountName, d.discountDesc,
                 QString::number(d.minGoodsDiscount, 'g', 10).contains(u'.') ? QString::number(d.minGoodsDiscount, 'g', 10)
                                                                              : QString::number(d.minGoodsDiscount, 'f', 1),
                 tr.discountUnit);
        if (d.goodsSpecialState == 1)
            perk(MemberCardPerk::special, d.specialName, d.specialDesc, tr.specialPriceFrom(moneyOf(ref, d.minGoodsSpecial)));
        if (d.exclusiveGoodsState == 1) perk(MemberCardPerk::exclusive, d.exclusiveGoodsName, d.exclusiveGoodsDesc, QString());
        if (d.giveBalanceState == 1)
            perk(MemberCardPerk::balance, d.giveBalanceName, d.giveBalanceDesc, moneyOf(ref, d.giveBalanceValue));
        if (d.giveCreditState == 1)
            perk(MemberCardPerk::integral, d.giveCreditName, d.giveCreditDesc, tr.points(QString::number(d.giveCreditValue)));
        if (d.freeShippingState == 1) perk(MemberCardPerk::package, d.freeShippingName, d.freeShippingDesc, QString());
        // One row per coupon, so an active state with an empty list adds nothing.
        if (d.giveCouponState == 1)
            for (const AssistantMemberCardCoupons& c : d.giveCoupons)
                perk(MemberCardPerk::coupon, c.name, c.desc, tr.couponCount(QString::number(c.num)));
        // The heading row is shown even without coupons; the box is left out then, so that no
        // empty frame remains.
        if (d.cycleCouponState == 1) {
            perk(MemberCardPerk::cycleCoupon, d.cycleCouponName, d.cycleCouponDesc, QString());
            if (!d.cycleCoupons.isEmpty()) {
                QList<std::pair<QString, QString>> lines;
                for (const AssistantMemberCardCoupons& c : d.cycleCoupons)
                    lines.push_back({c.couponName, tr.couponCount(QString::number(c.num))});
                rules(lines);
            }
        }
        if (d.giveCouponMonthCoupon == 1) {
            perk(MemberCardPerk::monthCoupon, d.giveCouponMonthCouponName, d.giveCouponMonthCouponDesc,
                 tr.couponCount(QString::number(d.giveCouponMonthCouponTotal.value_or(0))));
            const QList<GiveCouponMonthCouponRules> monthRules =
                d.giveCouponMonthCouponRules.value_or(QList<GiveCouponMonthCouponRules>{});
            if (!monthRules.isEmpty()) {
                QList<std::pair<QString, QString>> lines;
                // Folding starts above foldedRules: a list of exactly that many is shown whole and
                // gets no arrow.
                const int shown = monthRules.size() > foldedRules && !isExpand_ ? foldedRules : int(monthRules.size());
                for (int i = 0; i < shown; ++i) {
                    // Two lines per rule: the coupon's name with its count, then the month with
                    // nothing at the right. A rule without a name gives an empty left text.
                    lines.push_back({monthRules[i].couponName.value_or(QString()), tr.couponCount(QString::number(monthRules[i].num))});
                    lines.push_back({tr.applicableMonth(QString::number(monthRules[i].month)), QString()});
                }
                rules(lines);
                if (monthRules.size() > foldedRules) {
                    // The direction is part of the key, so a press replaces the arrow by one
                    // pointing the other way. The copy fixes the picture; the press itself reads
                    // the fold state anew.
                    const bool expanded = isExpand_;
                    add({u"arrow"_s, expanded ? u"up"_s : u"down"_s}, [this, expanded] {
                        auto* arrow = new KeloTapArea;
                        arrow->setObjectName(u"monthRulesArrow"_s);
                        arrow->setFixedSize(44, 32);
                        auto* al = new QHBoxLayout(arrow);
                        al->setContentsMargins(0, 0, 0, 0);
                        al->addWidget(new KeloIconView(expanded ? KeloIcon::arrowUp : KeloIcon::arrowDown, 16, kCardGrey, arrow),
                                      0, Qt::AlignCenter);
                        connect(arrow, &KeloTapArea::tapped, this, [this] { changeExpandStatus(!isExpand_); });
                        return arrow;
                    });
                    // Kept so that the arrow's widget can be looked up after the update, which may
                    // have made it or kept an earlier one.
                    arrowKey = keys.last();
                }
            }
        }
        add({u"endLine"_s, QString::number(lineWidth)},
            [lineWidth] { return new KeloCutLine({.width = lineWidth, .margin = QMargins(0, 8, 0, 8)}); });
    }
    // Shows the same price as the first row, but under its own caption and key, so the two rows do
    // not collide.
    add({u"receivable"_s, tr.orderReceivable, price}, [&tr, &d] {
        return new SettlementInfoItem({.height = 32, .title = tr.orderReceivable, .value = d.price, .highlight = true,
                                       .valueFontSize = 22, .showWhenZero = true});
    });
    // A maker is needed just for keys that have no widget yet; unchanged rows keep theirs.
    infoRows_->update(keys, [&makers](int i) { return makers[i](); });
    // The fold arrow sits in the middle of its row.
    arrow_ = arrowKey.isEmpty() ? nullptr : infoRows_->child(arrowKey);
    // Alignment belongs to the layout that holds the widget, so it can be set only after the
    // update has placed the arrow there.
    if (arrow_)
        if (auto* box = qobject_cast<QBoxLayout*>(arrow_->parentWidget() ? arrow_->parentWidget()->layout() : nullptr))
            box->setAlignment(arrow_, Qt::AlignHCenter);
}

// Reached through the language callback, which build registers after making the columns; that is
// why most pointers are used unchecked. The empty notice is made by rebuildList instead and so is
// checked.
void MemberCardPage::retranslate() {
    const auto& tr = t().customer.memberCardPage;
    header_->setTitle(tr.title);
    backButton_->setText(t().common.back);
    cashierHeader_->setTitle(tr.cashier);
    payLine_->setText(tr.choosePayment);
    tiles_->setCaptions(tr.cashPay, tr.scanPay, tr.showPayCode);
    printLabel_->setText(tr.printTicket);
    settle_->setText(tr.settle);
    if (noCards_) noCards_->setText(tr.emptyAvailable);
}

// Makes the payment column: the member, the payment tiles and the print choice. The tiles lead to
// the card state in three ways, described by their callbacks.
QWidget* MemberCardPage::buildOperator() {
    auto* box = new MemberSaleSection(Qt::LeftEdge, rest_);
    // rebuildInfo finds the column by this name to hide it when there is no card; renaming it here
    // alone would leave it showing.
    box->setObjectName(u"MemberCardOperator"_s);
    box->setFixedWidth(operatorWidth);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(1, 0, 0, 0);
    column->setSpacing(0);
    const auto& tr = t().customer.memberCardPage;
    cashierHeader_ = new SettlementHeader({.title = tr.cashier, .noBorder = true}, box);
    column->addWidget(cashierHeader_);
    // The member is fixed for this sale: the cards were fetched for the page's memberId, so the
    // card offers no change.
    member_ = new MemberInfoCard({.width = 360, .radius = 0, .canChange = false, .showAssets = true, .fromPath = fromPath_,
                                  .hideSaleButtons = true, .followHolder = true},
                                 box);
    column->addWidget(member_);
    auto* content = new QWidget;
    auto* lay = new QVBoxLayout(content);
    lay->setContentsMargins(12, 12, 12, 12);
    lay->setSpacing(12);
    payLine_ = memberSalePayLine(tr.choosePayment, content);
    lay->addWidget(payLine_);
    // The callbacks hold the state weakly, so a press that comes after the state is gone does
    // nothing.
    QPointer<MemberCard> c = cards_;
    QPointer<MemberCardDetailRp> d = detail_;
    tiles_ = new MemberSalePayTiles(
        {.cashText = tr.cashPay,
         .scanText = tr.scanPay,
         .qrText = tr.showPayCode,
         .onCash = [this, c, d] {
             if (c && d) KeloNavigator::showDialog(this, new CardCashPayDialog(c, d), {.barrierDismissible = true});
         },
         .onOnline = [this, c](const QString& way) {
             // Scan and pay code need no amount dialog and submit at once, with the page as the
             // place to work from.
             if (c) c->handleCardSubmit(this, way);
         },
         .onCustom = [this, c, d](const CustomPayment& payment) {
             if (!c || !d) return;
             // Stored before the dialog opens, because the dialog's submit names just the custom
             // way and the card state looks here for the kind.
             c->selectedCustomPayType = payment.payType;
             KeloNavigator::showDialog(this, new CardCustomPayDialog(c, d, payment), {.barrierDismissible = true});
         }},
        content);
    lay->addWidget(tiles_);
    lay->addStretch(1);
    column->addWidget(memberSaleScroll(content, box), 1);
    auto* footer = new MemberSaleSection(Qt::TopEdge, box);
    footer->setFixedHeight(64);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(6);
    // Starts from the print state, or ticked when there is none.
    printBox_ = new KeloCheckbox({.checked = print_ ? print_->state() : true, .minWidth = 44}, footer);
    printBox_->setObjectName(u"printCardTicket"_s);
    connect(printBox_, &KeloCheckbox::changed, this, [this](bool) {
        // The box's own value is ignored: the state is toggled, and its change signal sets the box
        // to match.
        if (print_) print_->toggle();
    });
    row->addWidget(printBox_);
    printLabel_ = keloLabel(tr.printTicket, 14, 400, KeloColor::text, footer);
    printLabel_->setWordWrap(true);
    row->addWidget(printLabel_, 1);
    // Shown disabled: the payment starts from the tiles only.
    settle_ = new KeloButton({.type = KeloButtonType::primary, .text = tr.settle, .size = {90, 44}, .fontSize = 16,
                              .disabled = true},
                             footer);
    settle_->setObjectName(u"cardSettle"_s);
    row->addWidget(settle_);
    column->addWidget(footer);
    // Gives the tiles their first offer; later ones come through the signals that build connects
    // afterwards.
    refreshTiles();
    return box;
}

void MemberCardPage::refreshTiles() {
    // Signals may arrive before the tiles are made, and the offer cannot be worked out without the
    // supported payments.
    if (!tiles_ || !support_) return;
    // The offer is worked out anew from both sources each time, so neither has to know which of
    // them changed.
    tiles_->setOffer(memberSaleOffer(ProviderScope::of(this), support_->state(), custom_));
}

}  // namespace kelo

#include "moc_member_card_page.cpp"
