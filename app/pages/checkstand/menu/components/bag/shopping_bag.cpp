#include "pages/checkstand/menu/components/bag/shopping_bag.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/menu/components/bag/bag_goods_list.h"
#include "pages/checkstand/menu/components/bag/bag_goods_price.h"
#include "pages/checkstand/menu/components/bag/desk_headers.h"
#include "pages/checkstand/menu/components/bag/order_type_and_code.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/global/global_notifier.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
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

    ProviderScope* scope = ProviderScope::of(parent);
    if (scope) sale_ = scope->read(checkStandNotifierRiver);
    buildHeader();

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
    weighing_->setVisible(scope && scope->read(globalNotifierRiver)->cashSettings.continuousWeighing);

    list_ = new BagGoodsList(this);
    v->addWidget(list_, 1);
    price_ = new BagGoodsPrice(this);
    v->addWidget(price_);

    if (scope) {
        connect(scope->read(settleCartTypeProvider), &Notifier::changed, this, &ShoppingBag::buildHeader);
        if (sale_) connect(sale_, &Notifier::changed, this, &ShoppingBag::buildHeader);
    }
}

ShoppingBag::~ShoppingBag() = default;

void ShoppingBag::buildHeader() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) scope = ProviderScope::of(parentWidget());
    const bool reverse = sale_ && sale_->isSettlementReverse;
    const bool desk = scope && scope->read(settleCartTypeProvider)->state() == 2;
    const qint64 kind = reverse ? 2 : (desk ? 1 : 0);
    if (kind == headerKind_ && header_) return;
    headerKind_ = kind;
    delete header_;
    if (kind == 2) header_ = new ReverseAddGoods(this);
    else if (kind == 1) header_ = new DeskNoInfo(false, this);
    else header_ = new OrderTypeAndCode(QString(), this);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, header_);
}

}  // namespace kelo
