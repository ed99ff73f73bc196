/*
 * Builds the bag column from top to bottom: header, member box, the desk's opening-time slot, the
 * weighing strip, the goods list, which takes the spare height, and the price bar. The constructor
 * finds the sale notifier through the parent's ProviderScope, builds the header and member card
 * once, then connects change signals to the same two builders. A change of cart type runs
 * buildHeader; a change of the sale runs both. Each builder compares the current mode with the one
 * it last built for and returns early on a match, so ordinary sale updates leave the widgets in
 * place.
 */
#include "pages/checkstand/menu/components/bag/shopping_bag.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/menu/components/bag/bag_desk_slots.h"
#include "pages/checkstand/menu/components/bag/bag_goods_list.h"
#include "pages/checkstand/menu/components/bag/bag_goods_price.h"
#include "pages/checkstand/menu/components/bag/desk_headers.h"
#include "pages/checkstand/menu/components/bag/order_type_and_code.h"
#include "pages/customer/member_info/customer_remark_dialog.h"
#include "pages/customer/member_info/member_info_card.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/global/global_notifier.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

class BagWeighingDot : public QWidget {
public:
    explicit BagWeighingDot(QWidget* parent) : QWidget(parent) { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x00, 0xA8, 0x70));
        p.setPen(Qt::NoPen);
        p.drawEllipse(rect());
    }
};

}  // namespace

ShoppingBag::ShoppingBag(QWidget* parent) : QWidget(parent) {
    setObjectName(u"shoppingBag"_s);
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    setPalette(pal);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    // Without a scope sale_ stays null and nothing is connected; both builders then take the plain
    // counter mode.
    ProviderScope* scope = ProviderScope::of(parent);
    if (scope) sale_ = scope->read(checkStandNotifierRiver);
    // Needs the vertical layout installed above, because buildHeader inserts into layout().
    buildHeader();
    memberBox_ = new QWidget(this);
    memberBox_->setObjectName(u"bagMemberBox"_s);
    auto* mb = new QHBoxLayout(memberBox_);
    mb->setContentsMargins(12, 0, 12, 8);
    v->addWidget(memberBox_);
    // The box and its layout must exist by now: the builder sets the box's visibility and adds the
    // card to its layout.
    buildMemberCard();
    v->addWidget(new BagDeskOpenTimeSlot(this));

    weighing_ = new QWidget(this);
    weighing_->setObjectName(u"continuousWeighing"_s);
    weighing_->setAutoFillBackground(true);
    QPalette wp = weighing_->palette();
    wp.setColor(QPalette::Window, KeloColor::softFill);
    weighing_->setPalette(wp);
    auto* wh = new QHBoxLayout(weighing_);
    wh->setContentsMargins(12, 6, 12, 6);
    wh->setSpacing(6);
    wh->addWidget(new BagWeighingDot(weighing_));
    auto* weighingText = keloLabel(QString(), 12, 400, KeloColor::text, weighing_);
    wh->addWidget(weighingText);
    wh->addStretch(1);
    v->addWidget(weighing_);
    bindTexts(this, [weighingText](const Translations& tr) { weighingText->setText(tr.checkstand.continuousWeighing); });
    // Read once, at construction; no signal is connected that would change the strip later.
    weighing_->setVisible(scope && scope->read(globalNotifierRiver)->cashSettings.continuousWeighing);

    list_ = new BagGoodsList(this);
    v->addWidget(list_, 1);
    price_ = new BagGoodsPrice(this);
    v->addWidget(price_);

    if (scope) {
        connect(scope->read(settleCartTypeProvider), &Notifier::changed, this, &ShoppingBag::buildHeader);
        if (sale_) connect(sale_, &Notifier::changed, this, &ShoppingBag::buildHeader);
        if (sale_) connect(sale_, &Notifier::changed, this, &ShoppingBag::buildMemberCard);
    }
}

ShoppingBag::~ShoppingBag() = default;

void ShoppingBag::buildMemberCard() {
    const bool preOrder = sale_ && sale_->deskInService.isPreOrder.value_or(false);
    const bool reverse = sale_ && sale_->isSettlementReverse;
    // The card follows the sale's member itself; only the mode makes it anew.
    const QString key = QString::number(preOrder) + u'|' + QString::number(reverse);
    // A pre-order has no card by design, so there a matching key is enough. The key reads "0|1"
    // for a reverse checkout without pre-order; it starts empty, so the first call builds.
    if (key == memberCardKey_ && (memberCard_ || preOrder)) return;
    memberCardKey_ = key;
    delete memberCard_;
    // Cleared before the pre-order return below, so memberCard() then gives null and not the
    // deleted card.
    memberCard_ = nullptr;
    memberBox_->setVisible(!preOrder);
    if (preOrder) return;
    // The card's callbacks hold guarded pointers and do nothing once the column or the sale is
    // gone.
    QPointer<ShoppingBag> self(this);
    // A reverse checkout keeps the member of the paid order.
    memberCard_ = new MemberInfoCard({.width = kMemberCardWidth,
                                      .canChange = !reverse,
                                      .from = MemberDrawerFrom::left,
                                      .showAssets = false,
                                      .openDrawer = [self](MemberDrawerFrom) {
                                          if (self) self->openMemberDrawer();
                                      },
                                      .fromPath = u"/checkstand/menu"_s,
                                      .onMemberCardBought = [s = sale_] { if (s) s->refreshMemberCart(); },
                                      .onRemark = [self](qint64 id) { if (self) showCustomerOperationRemarkDialog(self, id); },
                                      .followHolder = true,
                                      .showStrategy = true,
                                      .strategyScene = CustomerStrategyScene::shoppingBag},
                                     memberBox_);
    memberBox_->layout()->addWidget(memberCard_);
}

void ShoppingBag::openMemberDrawer() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope || !sale_) return;
    // Both keys are set before the drawer opens, which waits for the next turn of the event loop.
    sale_->setMemberDrawerCardKey(u"select"_s);
    scope->read(menuDrawerKeyRpProvider)->setState(MenuDrawerKeys::member);
    // The page installs the member drawer on the key's change first.
    QPointer<KeloScaffold> page = KeloScaffold::of(this);
    // With the page as context, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, page, [page] {
        if (page) page->openDrawer();
    });
}

void ShoppingBag::buildHeader() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) scope = ProviderScope::of(parentWidget());
    const bool reverse = sale_ && sale_->isSettlementReverse;
    const bool desk = scope && scope->read(settleCartTypeProvider)->state() == 2;
    // Reverse checkout wins over desk mode: cart type 2 with isSettlementReverse gives 2, without
    // it 1, and any other cart type 0. headerKind_ starts at -1, so the first call builds.
    const qint64 kind = reverse ? 2 : (desk ? 1 : 0);
    if (kind == headerKind_ && header_) return;
    headerKind_ = kind;
    // The old header may be the one being tapped (the order-type row's menu
    // button switches the cart type back): it goes once the tap is over.
    if (header_) {
        layout()->removeWidget(header_);
        // Out of the layout and hidden at once, so the old header takes no room beside the new one
        // while it waits for deletion.
        header_->hide();
        header_->deleteLater();
    }
    if (kind == 2) header_ = new ReverseAddGoods(this);
    else if (kind == 1) header_ = new DeskNoInfo(false, this);
    else header_ = new OrderTypeAndCode(QString(), this);
    // Index 0 keeps the header on top even when it is replaced after the other parts were added.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, header_);
}

}  // namespace kelo

#include "moc_shopping_bag.cpp"
