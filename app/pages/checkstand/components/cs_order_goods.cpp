#include "pages/checkstand/components/cs_order_goods.h"
#include "pages/goods/remark/goods_remark.h"

#include "pages/checkstand/third_party_coupon/third_party_coupon_tag.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/json/model.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

const QColor kLineOrange{0xED, 0x7B, 0x2F};
const QColor kLineBlue{0x47, 0x87, 0xF0};
const QColor kLineLightBlue{0xE8, 0xF7, 0xFF};
const QColor kLineLightRed{0xFD, 0xEC, 0xEE};
const QColor kLineLightOrange{0xFE, 0xF3, 0xE6};
const QColor kLineGreen{0x00, 0xA8, 0x70};
const QColor kRemarkText{0x4E, 0x59, 0x69};

// A small filled label: the badges on the thumbnail and the name tags.
QLabel* lineTag(const QString& text, qreal px, const QColor& fill, const QColor& color, QWidget* parent,
                int height = 18, int fixedWidth = 0, const QColor& border = {}) {
    auto* l = keloLabel(text, px, 400, color, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedHeight(height);
    if (fixedWidth > 0) l->setFixedWidth(fixedWidth);
    else l->setContentsMargins(4, 0, 4, 0);
    l->setAutoFillBackground(false);
    l->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 2px; %2 }")
                         .arg(fill.isValid() ? fill.name() : QStringLiteral("transparent"),
                              border.isValid() ? QStringLiteral("border: 1px solid %1;").arg(border.name()) : QString()));
    return l;
}

QString lineSymbol(const CsOrderGoodsArgs& args, const QWidget* w) {
    return args.currencySymbol.isEmpty() ? CurrencyFormat::symbolByRef(ProviderScope::of(w)) : args.currencySymbol;
}

QString lineMoney(const CsOrderGoodsArgs& args, const QWidget* w, double amount) {
    return CurrencyFormat::format(amount, {.dropZero = true, .symbol = lineSymbol(args, w)});
}

// The thumbnail's orange corner badge: top-left and bottom-right corners rounded.
class LineThumbBadge : public QWidget {
public:
    LineThumbBadge(const QString& text, int width, QWidget* parent) : QWidget(parent), text_(text) { setFixedSize(width, 15); }
    QString text_;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF r = rect();
        const qreal k = 4;
        path.moveTo(r.left() + k, r.top());
        path.lineTo(r.right(), r.top());
        path.lineTo(r.right(), r.bottom() - k);
        path.quadTo(r.right(), r.bottom(), r.right() - k, r.bottom());
        path.lineTo(r.left(), r.bottom());
        path.lineTo(r.left(), r.top() + k);
        path.quadTo(r.left(), r.top(), r.left() + k, r.top());
        p.fillPath(path, kLineOrange);
        p.setPen(Qt::white);
        QFont f = KeloTheme::font(9);
        // "Combo" and "Add-on Deal" must fit their 27 and 47 points.
        while (QFontMetrics(f).horizontalAdvance(text_) > width() - 2 && f.pixelSize() > 6) f.setPixelSize(f.pixelSize() - 1);
        p.setFont(f);
        p.drawText(rect(), Qt::AlignCenter, text_);
    }
};

// The vertical strip of the reverse settlement page.
class LineReverseStrip : public QWidget {
public:
    LineReverseStrip(const QString& text, const QColor& fill, QWidget* parent) : QWidget(parent), text_(text), fill_(fill) {
        setFixedSize(16, 60);
    }
    void setText(const QString& text) {
        text_ = text;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), fill_);
        if (text_.isEmpty()) return;
        p.setPen(Qt::white);
        p.setFont(KeloTheme::font(9));
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(90);
        p.drawText(QRectF(-height() / 2.0, -width() / 2.0, height(), width()), Qt::AlignCenter, text_);
    }

private:
    QString text_;
    QColor fill_;
};

// The notched item-discount tag, with the close icon in the bag.
class LineCashDiscountTag : public KeloTapArea {
public:
    LineCashDiscountTag(const QString& label, int width, const QColor& fill, const QColor& notch, bool closable,
                    QWidget* parent)
        : KeloTapArea(parent), label_(label), fill_(fill), notch_(notch), closable_(closable) {
        setObjectName(QStringLiteral("cashDiscountTag"));
        setFixedSize(width, 22);
    }

    // Only the close icon's end reacts.
    bool acceptsTap() const override { return closable_; }
    void setLabel(const QString& label, int width) {
        label_ = label;
        setFixedWidth(width);
        update();
    }
    void setNotch(const QColor& notch) {
        notch_ = notch;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        KeloTheme::fillRounded(p, rect(), 2, fill_);
        p.setBrush(notch_);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(-3, height() / 2.0 - 3, 6, 6));
        p.drawEllipse(QRectF(width() - 3, height() / 2.0 - 3, 6, 6));
        p.setPen(Qt::white);
        p.setFont(KeloTheme::font(12));
        const QRect text = rect().adjusted(5, 0, closable_ ? -22 : -5, 0);
        p.drawText(text, Qt::AlignCenter, label_);
        if (closable_) {
            p.setFont(keloIconFont(16));
            p.drawText(QRect(width() - 21, 0, 16, height()), Qt::AlignCenter, KeloIcon::close.text());
        }
    }

private:
    QString label_;
    QColor fill_;
    QColor notch_;
    bool closable_;
};

QLabel* lineReduction(const QString& text, QWidget* parent) {
    return keloLabel(QStringLiteral("-") + text, 12, 400, KeloColor::danger, parent);
}

// One part of a set meal.
QWidget* lineSetMealPart(const GoodsCartStruct& part, bool showRemark, const CsOrderGoodsArgs& args, bool last,
                     QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("setMealPart"));
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, last ? 0 : 6);
    v->setSpacing(2);
    auto* head = new QHBoxLayout;
    head->setSpacing(4);
    auto* name = new KeloElidedLabel(part.goodsName, KeloTheme::font(12, 600), KeloColor::text, w);
    name->setFixedWidth(161);
    head->addWidget(name);
    head->addStretch(1);
    head->addWidget(keloLabel(QStringLiteral("x ") + QString::number(part.number), 12, 400, KeloColor::secondaryText, w));
    v->addLayout(head);
    const QString options = CsOrderGoodsItem::optionText(part);
    if (!options.isEmpty()) {
        const QFont f = KeloTheme::font(12);
        auto* o = keloLabel(keloWrapLines(f, options, 200, 2).join(u'\n'), 12, 400, KeloColor::secondaryText, w);
        o->setProperty("keloElides", true);
        v->addWidget(o);
    }
    if (showRemark) {
        // The map's text for the line; absent without a map or an entry, so the
        // remark line shows the sale's stored remark.
        std::optional<QString> remark;
        if (args.remarkMap && args.remarkMap->contains(part.uuid)) remark = args.remarkMap->value(part.uuid);
        const bool editable = args.remarkEditable.value_or(true) && args.reverseStatus != -1;
        if (editable || !remark.value_or(QString()).trimmed().isEmpty()) {
            auto* r = new GoodsRemark({.maxWidth = 156, .marginTop = 4, .editable = editable, .uuid = part.uuid,
                                       .remark = remark, .textColor = kRemarkText},
                                      w);
            r->setObjectName(QStringLiteral("partRemark"));
            v->addWidget(r);
        }
    }
    return w;
}

}  // namespace

QString CsOrderGoodsItem::optionText(const GoodsCartStruct& goods) { return goodsCartOptionText(goods); }

double CsOrderGoodsItem::lineAmount(const GoodsCartStruct& g, const QString& from) {
    double amount = g.realPrice.value_or(g.totalPrice);
    if (g.goodsCashDiscountInfo) return amount;
    if (g.memberLevelDiscount.open) amount = g.memberLevelDiscount.discountPrice;
    if (g.memberPrice.memberPriceUsable) amount = g.memberPrice.memberPrice;
    if (g.memberDayPrice.memberDayPriceUsable) amount = g.memberDayPrice.memberDayPrice;
    if (g.memberBirthdayPrice.memberBirthdayPriceUsable) amount = g.memberBirthdayPrice.memberBirthdayPrice;
    if (g.friendsPrice.friendsPriceUsable) amount = g.friendsPrice.friendsPrice;
    if (g.newcomerActivity.newcomerUsable) amount = g.newcomerActivity.newcomerPrice;
    if (g.limitedTimeDiscount && g.limitedTimeDiscount->join) amount = g.limitedTimeDiscount->discountPrice;
    if (g.balanceEquity.balanceEquityUsable) amount = g.balanceEquity.balanceEquityPrice;
    if (g.memberCardPrice.memberCardPriceUsable) amount = g.memberCardPrice.memberCardPrice;
    if (from == u"settlement" || from == u"settlementReverse") {
        const double quantity = g.goodsType == 2 ? g.weightValue : double(g.number);
        amount = Decimal::multi(g.selfUnitPrice.value_or(g.unitPrice), quantity, 2);
    }
    return amount;
}

QString CsOrderGoodsItem::countText(const GoodsCartStruct& g, bool interactive, bool orderUnit) {
    if (g.goodsType == 2) {
        QString weight = Decimal::dropZero(g.weightValue);
        if (!weight.contains(u'.')) weight += QStringLiteral(".0");
        const auto& units = t().checkstand.goodsItem.weightUnits;
        QString unit;
        switch (g.weightUnit) {
        case 0: unit = units.gram; break;
        case 1: unit = units.kilogram; break;
        case 2: unit = units.jin; break;
        case 3: unit = units.gongjin; break;
        default: break;  // an unknown unit shows the bare weight
        }
        return QStringLiteral("x ") + weight + unit;
    }
    QString unit;
    if (interactive && g.goodsType == 0 && orderUnit)
        unit = g.unit.isEmpty() ? QString(t().checkstand.goodsItem.defaultUnit) : g.unit;
    return QStringLiteral("x ") + QString::number(g.number) + u' ' + unit;
}

QString CsOrderGoodsItem::cashDiscountLabel(const AssistantCashierDiscountJoinGoods& info) {
    switch (info.discountType) {
    case 0: return t().checkstand.cashDiscount.option.discount(Decimal::dropZero(info.discountValue));
    case 2: return t().checkstand.cashDiscount.option.gift;
    default: return CurrencyFormat::formatByRef(nullptr, info.discountValue);
    }
}

int CsOrderGoodsItem::cashDiscountTagWidth(const QString& label, const QString& from) {
    static const QRegularExpression narrow(QStringLiteral("[A-z]|\\d"));
    int width = from == u"menu" ? 36 : 10;
    for (const QChar c : label) width += narrow.match(QString(c)).hasMatch() ? 8 : 12;
    return width;
}

QColor CsOrderGoodsItem::discountColor(const QString& color) {
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    if (!hex.match(color).hasMatch()) return KeloColor::accent;
    return QColor::fromRgba(0xFF000000u | color.toUInt(nullptr, 16));
}

CsOrderGoodsItem::CsOrderGoodsItem(const GoodsCartStruct& goods, const CsOrderGoodsArgs& args, bool interactive,
                                   int editingIndex, QWidget* parent)
    : KeloTapArea(parent), goods_(goods), args_(args), interactive_(interactive) {
    setObjectName(QStringLiteral("csOrderGoodsItem"));
    setFixedWidth(360);
    const QString& from = args.from;
    const bool selectable = args.selectable.value_or(false);
    const bool settlementPage = from == u"settlement" || from == u"settlementReverse";
    highlighted_ = interactive && selectable && args.index == editingIndex;
    const QColor background = highlighted_ ? KeloColor::accentLight : KeloColor::white;
    const auto& tx = t().checkstand.goodsItem;

    int top = 12, bottom = 10;
    if (interactive) {
        top = (settlementPage || selectable) ? 8 : 30;
        bottom = selectable ? 8 : (settlementPage ? 18 : 0);
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, top, 12, bottom);
    outer->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(row);

    // Thumbnail with badges.
    auto* thumbBox = new QWidget(this);
    thumbBox->setObjectName(QStringLiteral("lineThumb"));
    thumbBox->setFixedSize(60, 60);
    new KeloImage({.thumb = goods.goodsThumb, .width = 60, .height = 60, .radius = 4, .exactSize = true}, thumbBox);
    // Texts follow the language in the widgets there are: each text the line
    // shows leaves a setter here, run again on a switch.
    enum Badge { setMeal, weighed, exchange };
    const auto badgeText = [](Badge badge) -> QString {
        const auto& items = t().checkstand.goodsItem;
        return badge == setMeal ? items.setMealTag : badge == weighed ? items.weightTag : items.exchangeTag;
    };
    QList<Badge> badges;
    if (goods.goodsType == 1) badges << setMeal;
    if (goods.goodsType == 2) badges << weighed;
    if (goods.isExchangeGoods.value_or(0) == 1) badges << exchange;
    int badgeTop = 60;
    for (int i = int(badges.size()) - 1; i >= 0; --i) {
        auto* b = new LineThumbBadge(badgeText(badges[i]), badges[i] == exchange ? 47 : 27, thumbBox);
        badgeTop -= 15;
        b->move(60 - b->width(), badgeTop);
        b->setObjectName(QStringLiteral("thumbBadge"));
        retexts_ << [b, badgeText, badge = badges[i]] {
            b->text_ = badgeText(badge);
            b->update();
        };
    }
    if (goods.waitCall.value_or(0) == 1) {
        auto* hold = new GoodsTag(t().checkstand.goodsItem.waitCallShort, KeloColor::accent, 0, thumbBox);
        hold->setObjectName(QStringLiteral("waitCallTag"));
        hold->show();
        retexts_ << [hold] { hold->setText(t().checkstand.goodsItem.waitCallShort); };
    }
    if (args.reverseStatus != 0 && from == u"settlementReverse") {
        const int status = args.reverseStatus;
        const auto statusText = [status]() -> QString {
            const auto& items = t().checkstand.goodsItem;
            if (status == 1) return items.statusAdd;
            if (status == -1) return items.statusReturn;
            if (status == -999) return items.statusInvalid;
            return {};
        };
        auto* strip = new LineReverseStrip(statusText(), status == 1 ? kLineGreen : KeloColor::danger, this);
        strip->setObjectName(QStringLiteral("reverseStrip"));
        row->addWidget(strip, 0, Qt::AlignTop);
        retexts_ << [strip, statusText] { strip->setText(statusText()); };
    }
    row->addWidget(thumbBox, 0, Qt::AlignTop);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    row->addLayout(right, 1);

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(4);
    auto* name = new KeloElidedLabel(goods.goodsName, KeloTheme::font(14, 600), KeloColor::text, this);
    name->setObjectName(QStringLiteral("lineName"));
    name->setFixedWidth(160);
    nameRow->addWidget(name);
    nameRow->addStretch(1);
    auto* amount = keloLabel(lineMoney(args, this, lineAmount(goods, from)), 14, 700, KeloColor::text, this);
    amount->setObjectName(QStringLiteral("lineAmount"));
    nameRow->addWidget(amount);
    right->addLayout(nameRow);

    if (goods.goodsId == -100 && goods.notJoinDiscountPrice > 0) {
        auto* l = keloLabel(QString(), 12, 400, KeloColor::secondaryText, this);
        l->setObjectName(QStringLiteral("notJoinDiscount"));
        right->addWidget(l);
        // Its figure follows the count, its words the language.
        const auto show = [this, l] {
            const double excluded = Decimal::multi(goods_.notJoinDiscountPrice, double(goods_.number), 2);
            l->setText(t().checkstand.unnumberedGoods.notJoinDiscount + u' ' + lineMoney(args_, this, excluded));
        };
        show();
        retexts_ << show;
        figureTexts_ << show;
    }

    // Name tags.
    QList<QLabel*> tags;
    if (goods.ndiscountInfo.isJoin)
        tags << lineTag(goods.ndiscountInfo.label, 12, {}, KeloColor::danger, this, 20, 0, KeloColor::danger);
    const auto textTag = [&](auto text, const QColor& fill, const QColor& color) {
        QLabel* tag = lineTag(text(tx), 12, fill, color, this);
        retexts_ << [tag, text] { tag->setText(text(t().checkstand.goodsItem)); };
        tags << tag;
    };
    if (goods.isRequired.value_or(false) && from == u"menu")
        textTag([](const auto& items) -> QString { return items.requiredTag; }, kLineLightRed, KeloColor::danger);
    const bool tempScreens = from == u"menu" || from == u"settlement" || from == u"deskDiscount" || from == u"settlementReverse";
    if (goods.isTempGoods.value_or(false) && tempScreens && interactive)
        textTag([](const auto& items) -> QString { return items.tempTag; }, kLineLightBlue, kLineBlue);
    if (goods.isTimePriceGoods.value_or(0) == 1)
        textTag([](const auto& items) -> QString { return items.marketPriceTag; }, kLineLightBlue, kLineBlue);
    if (goods.saleMethod == 2)
        textTag([](const auto& items) -> QString { return items.exclusiveTag; }, kLineLightOrange, kLineOrange);
    if (!tags.isEmpty()) {
        auto* tagRow = new QHBoxLayout;
        tagRow->setSpacing(4);
        for (QLabel* tag : tags) {
            tag->setObjectName(QStringLiteral("lineTag"));
            tagRow->addWidget(tag);
        }
        tagRow->addStretch(1);
        right->addLayout(tagRow);
    }

    bool orderUnit = args.orderUnit.value_or(false);
    if (interactive && !args.orderUnit)
        if (ProviderScope* scope = ProviderScope::of(this))
            orderUnit = scope->read(globalNotifierRiver)->unNumberedGoodsConfig.orderUnit;
    auto* optionRow = new QHBoxLayout;
    optionRow->setSpacing(4);
    const QString options = goods.goodsType == 1 ? QString() : optionText(goods);
    if (!options.isEmpty()) {
        const QFont f = KeloTheme::font(12);
        auto* o = keloLabel(keloWrapLines(f, options, 180, tags.isEmpty() ? 2 : 1).join(u'\n'), 12, 400,
                            KeloColor::secondaryText, this);
        o->setObjectName(QStringLiteral("lineOptions"));
        o->setProperty("keloElides", true);
        o->setMaximumWidth(180);
        optionRow->addWidget(o, 0, Qt::AlignTop);
    }
    optionRow->addStretch(1);
    auto* count = keloLabel(countText(goods, interactive, orderUnit).trimmed(), 12, 400, KeloColor::secondaryText, this);
    count->setObjectName(QStringLiteral("lineCount"));
    // A weight's unit and the default unit are words of the language.
    retexts_ << [this, count] { count->setText(countText(goods_, interactive_, shownOrderUnit()).trimmed()); };
    optionRow->addWidget(count, 0, Qt::AlignTop);
    right->addLayout(optionRow);

    if (goods.goodsType == 1) {
        const QList<GoodsCartStruct> parts = goods.subCartItem.value_or(QList<GoodsCartStruct>{});
        const bool partRemarks = args.showRemark.value_or(false);
        for (int i = 0; i < parts.size(); ++i)
            right->addWidget(lineSetMealPart(parts[i], partRemarks, args, i == parts.size() - 1, this));
    }
    right->addStretch(1);

    // Under the whole row: chosen coupons, then the item discount or the line's coupon, then the remark.
    const QList<TiktokVerifySelectedCoupon> tiktok = interactive ? args.chosenTiktok : QList<TiktokVerifySelectedCoupon>{};
    const QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo> meituan =
        interactive ? args.chosenMeituan : QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo>{};
    const auto couponRow = [&](const QString& title, std::optional<qint64> n, std::optional<double> reduce, bool isMeituan) {
        auto* h = new QHBoxLayout;
        h->setContentsMargins(0, 8, 0, 0);
        ThirdPartyCouponTagSpec spec{.text = title, .maxWidth = 180, .selected = highlighted_};
        if (isMeituan) {
            spec.bgColor = ThirdPartyCouponTag::meituanBackground;
            spec.textColor = ThirdPartyCouponTag::meituanText;
        }
        auto* tag = new ThirdPartyCouponTag(spec, this);
        tag->setObjectName(isMeituan ? QStringLiteral("meituanCouponTag") : QStringLiteral("tiktokCouponTag"));
        couponTags_ << tag;
        h->addWidget(tag);
        if (n && *n > 0) h->addWidget(keloLabel(QStringLiteral("  x") + QString::number(*n), 12, 400, KeloColor::secondaryText, this));
        h->addStretch(1);
        if (!title.isEmpty() && reduce) h->addWidget(lineReduction(lineMoney(args, this, *reduce), this));
        outer->addLayout(h);
    };
    for (const auto& c : meituan) couponRow(c.title, c.numForCheckout, c.discountPrice, true);
    for (const auto& c : tiktok) couponRow(c.title, c.numForCheckout, c.discountPrice, false);

    const bool discountShown = goods.goodsCashDiscountInfo && tiktok.isEmpty() && meituan.isEmpty();
    if (discountShown) {
        const AssistantCashierDiscountJoinGoods& info = *goods.goodsCashDiscountInfo;
        const QString label = cashDiscountLabel(info);
        auto* h = new QHBoxLayout;
        h->setContentsMargins(0, 8, 0, from == u"deskDiscount" ? 0 : 12);
        auto* tag = new LineCashDiscountTag(label, cashDiscountTagWidth(label, from), discountColor(info.color.value_or(QString())),
                                        background, from == u"menu", this);
        discountTag_ = tag;
        retexts_ << [this, tag] {
            if (!goods_.goodsCashDiscountInfo) return;
            const QString label = cashDiscountLabel(*goods_.goodsCashDiscountInfo);
            static_cast<LineCashDiscountTag*>(tag)->setLabel(label, cashDiscountTagWidth(label, args_.from));
        };
        connect(tag, &KeloTapArea::tapped, this, [this] {
            emit cashDiscountRemoveRequested();
            if (args_.onCashDiscountRemove) args_.onCashDiscountRemove();
            else removeCashDiscount();
        });
        h->addWidget(tag);
        h->addStretch(1);
        auto* reduce = lineReduction(lineMoney(args, this, goods.cashDiscountPrice.value_or(info.discountValue)), this);
        reduce->setObjectName(QStringLiteral("cashDiscountAmount"));
        h->addWidget(reduce);
        outer->addLayout(h);
    } else if (goods.tiktokCouponInfo && tiktok.isEmpty()) {
        couponRow(goods.tiktokCouponInfo->title, std::nullopt, goods.thirdCouponDiscount, false);
    } else if (goods.meituanCouponInfo && meituan.isEmpty()) {
        couponRow(goods.meituanCouponInfo->title, std::nullopt, goods.thirdCouponDiscount.value_or(0), true);
    }

    const bool remarkOffered = goods.goodsType != 1 && args.showRemark.value_or(false) && interactive && args.reverseStatus != -1;
    if (remarkOffered) {
        // The map's text for the line; absent without a map or an entry, so the
        // remark line shows the sale's stored remark.
        std::optional<QString> remark;
        if (args.remarkMap && args.remarkMap->contains(goods.uuid)) remark = args.remarkMap->value(goods.uuid);
        const bool editable = args.remarkEditable.value_or(true);
        if (editable || !remark.value_or(QString()).trimmed().isEmpty()) {
            const bool tight = goods.goodsCashDiscountInfo || goods.tiktokCouponInfo || goods.meituanCouponInfo;
            auto* r = new GoodsRemark({.maxWidth = 270, .marginTop = qreal(tight ? 0 : 8), .editable = editable,
                                       .isTempGoods = goods.isTempGoods.value_or(false), .uuid = goods.uuid, .remark = remark,
                                       .textColor = kRemarkText},
                                      this);
            r->setObjectName(QStringLiteral("lineRemark"));
            outer->addWidget(r);
        }
    }

    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background);
    setPalette(pal);
    onLocaleChanged(this, [this](const Translations&) {
        for (const auto& retext : std::as_const(retexts_)) retext();
    });
}

bool CsOrderGoodsItem::shownOrderUnit() const {
    if (!interactive_ || args_.orderUnit) return args_.orderUnit.value_or(false);
    ProviderScope* scope = ProviderScope::of(this);
    return scope && scope->read(globalNotifierRiver)->unNumberedGoodsConfig.orderUnit;
}

void CsOrderGoodsItem::setHighlighted(bool on) {
    on = on && interactive_ && args_.selectable.value_or(false);
    if (on == highlighted_) return;
    highlighted_ = on;
    const QColor background = on ? KeloColor::accentLight : KeloColor::white;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background);
    setPalette(pal);
    for (ThirdPartyCouponTag* tag : std::as_const(couponTags_)) tag->setSelected(on);
    if (discountTag_) static_cast<LineCashDiscountTag*>(discountTag_.data())->setNotch(background);
    update();
}

QByteArray CsOrderGoodsItem::lookOf(const GoodsCartStruct& goods, const CsOrderGoodsArgs& args) {
    // What the view draws apart from its figures (the amount, the count, the
    // open item's excluded amount, the item discount's reduction), which
    // change in place: the cart's own bookkeeping of a line (merge keys with
    // their counts, prices per member kind) moves with every count and draws
    // nothing of its own.
    const auto flag = [](bool on) { return on ? '1' : '0'; };
    QByteArray key = goods.goodsName.toUtf8() + '|' + goods.goodsThumb.toUtf8() + '|' + QByteArray::number(goods.goodsType) +
                     '|' + QByteArray::number(goods.isExchangeGoods.value_or(0)) + '|' +
                     QByteArray::number(goods.waitCall.value_or(0)) + '|' + optionText(goods).toUtf8() + '|' +
                     goods.uuid.toUtf8() + '|' + flag(goods.ndiscountInfo.isJoin) + goods.ndiscountInfo.label.toUtf8() + '|' +
                     flag(goods.isRequired.value_or(false)) + flag(goods.isTempGoods.value_or(false)) +
                     QByteArray::number(goods.isTimePriceGoods.value_or(0)) + QByteArray::number(goods.saleMethod) + '|' +
                     flag(goods.goodsId == -100 && goods.notJoinDiscountPrice > 0);
    for (const GoodsCartStruct& part : goods.subCartItem.value_or(QList<GoodsCartStruct>{}))
        key += '|' + part.goodsName.toUtf8() + '*' + QByteArray::number(part.number) + '*' + optionText(part).toUtf8() + '*' +
               part.uuid.toUtf8();
    if (goods.goodsCashDiscountInfo) {
        const AssistantCashierDiscountJoinGoods& d = *goods.goodsCashDiscountInfo;
        key += "|d" + QByteArray::number(d.discountType) + '*' + QByteArray::number(d.discountValue) + '*' +
               d.color.value_or(QString()).toUtf8();
    }
    if (goods.tiktokCouponInfo) key += "|t" + goods.tiktokCouponInfo->title.toUtf8();
    if (goods.meituanCouponInfo) key += "|m" + goods.meituanCouponInfo->title.toUtf8();
    if (goods.tiktokCouponInfo || goods.meituanCouponInfo)
        key += '|' + QByteArray::number(goods.thirdCouponDiscount.value_or(0)) + flag(goods.thirdCouponDiscount.has_value());
    key += '|' + args.from.toUtf8() + '|' + QByteArray::number(args.index) + '|' + QByteArray::number(args.reverseStatus) +
           '|' + char('0' + args.selectable.value_or(false)) + char('0' + args.showRemark.value_or(false)) +
           char('0' + args.remarkEditable.value_or(true)) + char('0' + bool(args.remarkMap)) + char('0' + bool(args.orderUnit)) +
           char('0' + args.orderUnit.value_or(false)) + '|' + args.currencySymbol.toUtf8();
    if (args.remarkMap) {
        // Only the entries of this line and its parts.
        QStringList uuids{goods.uuid};
        for (const GoodsCartStruct& part : goods.subCartItem.value_or(QList<GoodsCartStruct>{})) uuids << part.uuid;
        for (const QString& uuid : std::as_const(uuids))
            key += QByteArray(1, '|') + char('0' + args.remarkMap->contains(uuid)) + args.remarkMap->value(uuid).toUtf8();
    }
    for (const auto& c : args.chosenTiktok) key += '|' + json::toText(c);
    for (const auto& c : args.chosenMeituan) key += '|' + json::toText(c);
    return key;
}

bool CsOrderGoodsItem::showFigures(const GoodsCartStruct& goods, const CsOrderGoodsArgs& args) {
    if (lookOf(goods, args) != lookOf(goods_, args_)) return false;
    goods_ = goods;
    args_ = args;
    const bool orderUnit = shownOrderUnit();
    if (auto* amount = findChild<QLabel*>(QStringLiteral("lineAmount"), Qt::FindDirectChildrenOnly)) {
        const QString text = lineMoney(args, this, lineAmount(goods, args.from));
        if (amount->text() != text) amount->setText(text);
    }
    if (auto* count = findChild<QLabel*>(QStringLiteral("lineCount"), Qt::FindDirectChildrenOnly)) {
        const QString text = countText(goods, interactive_, orderUnit).trimmed();
        if (count->text() != text) count->setText(text);
    }
    if (goods.goodsCashDiscountInfo)
        if (auto* reduce = findChild<QLabel*>(QStringLiteral("cashDiscountAmount"), Qt::FindDirectChildrenOnly)) {
            const QString text =
                u'-' + lineMoney(args, this, goods.cashDiscountPrice.value_or(goods.goodsCashDiscountInfo->discountValue));
            if (reduce->text() != text) reduce->setText(text);
        }
    for (const auto& retext : std::as_const(figureTexts_)) retext();
    return true;
}

void CsOrderGoodsItem::onTap() {
    if (args_.onTap) args_.onTap();
}

void CsOrderGoodsItem::paintEvent(QPaintEvent* event) { QWidget::paintEvent(event); }

void CsOrderGoodsItem::removeCashDiscount() {
    // The discount leaves the line: its entry goes, a zero count change gives
    // the line its identity back, lines that are now equal merge, and with a
    // member the server cart is rebuilt from the local one.
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope || !goods_.goodsCashDiscountInfo) return;
    KeloMenuDatabase* menu = scope->read(keloMenuDatabaseProvider);
    QPointer<CheckStandNotifier> sale = scope->read(checkStandNotifierRiver);
    const AssistantCashierDiscountJoinGoods info = *goods_.goodsCashDiscountInfo;
    menu->selectedGoodsDiscountRemove(info.cashierDiscountId, info.discountValue, info.md5);
    menu->keloCartGoodsCountChange(info, 0, info.md5, 0);
    menu->cartGoodsMergeByDiscount();
    if (!sale->hasMember()) {
        sale->shoppingBagListGet();
        return;
    }
    sale->cartGoodsEmpty({.notGetShoppingBagLs = true, .notRemoveLocal = true, .removeOnline = true})
        .then(sale, [sale](const Result<BaseApiModel>&) {
            if (!sale) return;
            sale->batchAddToCart().then(sale, [sale](const Result<BaseApiModel>&) {
                if (sale) sale->shoppingBagListGet();
            });
        });
}

CsOrderGoods::CsOrderGoods(const GoodsCartStruct& goods, CsOrderGoodsArgs args, QWidget* parent)
    : QWidget(parent), goods_(goods), args_(std::move(args)) {
    setObjectName(QStringLiteral("csOrderGoods"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    attach();
    rebuild();
}

bool CsOrderGoods::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange && !sale_) {
        attach();
        // The view made before the sale was found follows its line being edited.
        if (sale_ && sale_->currentEditingCartIndex != shownIndex_) rebuild();
    }
    return QWidget::event(event);
}

void CsOrderGoods::attach() {
    if (sale_) return;
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    sale_ = scope->read(checkStandNotifierRiver);
    connect(sale_, &Notifier::changed, this, [this] {
        if (sale_ && sale_->currentEditingCartIndex != shownIndex_) rebuild();
    });
}

void CsOrderGoods::showLine(const GoodsCartStruct& goods, CsOrderGoodsArgs args) {
    const qint64 index = sale_ ? sale_->currentEditingCartIndex : -1;
    if (item_ && item_->showFigures(goods, args)) {
        goods_ = goods;
        args_ = std::move(args);
        shownIndex_ = index;
        item_->setHighlighted(litAt(args_, index));
        return;
    }
    goods_ = goods;
    args_ = std::move(args);
    shownIndex_ = -2;  // made again below
    rebuild(true);
}

bool CsOrderGoods::litAt(const CsOrderGoodsArgs& args, qint64 editingIndex) {
    return args.selectable.value_or(false) && args.index == editingIndex;
}

void CsOrderGoods::rebuild(bool always) {
    const qint64 index = sale_ ? sale_->currentEditingCartIndex : -1;
    if (item_ && index == shownIndex_ && !always) return;
    shownIndex_ = index;
    // Another line being edited changes the highlight of the view there is.
    if (item_ && !always) {
        item_->setHighlighted(litAt(args_, index));
        return;
    }
    delete item_;
    item_ = new CsOrderGoodsItem(goods_, args_, true, int(index), this);
    layout()->addWidget(item_);
}

}  // namespace kelo

#include "moc_cs_order_goods.cpp"
