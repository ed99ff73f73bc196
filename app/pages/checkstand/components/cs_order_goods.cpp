/*
 * Draws one goods line of a sale, with its price, tags, set-meal parts, coupons, item discount and
 * remark, and can take the item discount off again. CsOrderGoods is the outer shell: it finds the
 * sale notifier through the widget tree, watches which cart index is being edited and passes the
 * highlight on to a CsOrderGoodsItem. The item builds its frame once; showParts then fills it from
 * goods_ and args_ at construction, on new data and on a language switch. Optional widgets are
 * made when first needed and hidden when not, and rows that vary in number are matched by key.
 */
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
#include "widgets/common/kelo_keyed_children.h"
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

// The light fills go behind text of the matching strong colour in the name tags; light red is
// paired with KeloColor::danger, which has no constant here.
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
    // An invalid fill gives a transparent tag and an invalid border gives none, which is how the
    // outlined tag is made. QColor::name() writes only red, green and blue, so a translucent
    // colour passed here would come out opaque.
    auto* l = keloLabel(text, px, 400, color, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedHeight(height);
    // A fixed width of 0 means the tag takes its width from the text, with 4 pixels of air on each
    // side.
    if (fixedWidth > 0) l->setFixedWidth(fixedWidth);
    else l->setContentsMargins(4, 0, 4, 0);
    l->setAutoFillBackground(false);
    l->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 2px; %2 }")
                         .arg(fill.isValid() ? fill.name() : QStringLiteral("transparent"),
                              border.isValid() ? QStringLiteral("border: 1px solid %1;").arg(border.name()) : QString()));
    return l;
}

QString lineSymbol(const CsOrderGoodsArgs& args, const QWidget* w) {
    // A symbol given in the arguments wins; the one found through the provider scope is only the
    // fallback for an empty string.
    return args.currencySymbol.isEmpty() ? CurrencyFormat::symbolByRef(ProviderScope::of(w)) : args.currencySymbol;
}

QString lineMoney(const CsOrderGoodsArgs& args, const QWidget* w, double amount) {
    return CurrencyFormat::format(amount, {.dropZero = true, .symbol = lineSymbol(args, w)});
}

}  // namespace

// The thumbnail's orange corner badge: top-left and bottom-right corners rounded.
class CsLineThumbBadge : public QWidget {
public:
    // The width is fixed by the caller and the height by the badge; showParts relies on the 15
    // when it stacks badges, so the two must change together.
    CsLineThumbBadge(const QString& text, int width, QWidget* parent) : QWidget(parent), text_(text) { setFixedSize(width, 15); }
    void setText(const QString& text) {
        if (text == text_) return;
        text_ = text;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF r = rect();
        const qreal k = 4;
        // Starts just right of the rounded top-left corner and runs clockwise. The two quadTo
        // calls use the bare corner as control point, which rounds top-left and bottom-right by 4
        // and leaves the other two corners square.
        path.moveTo(r.left() + k, r.top());
        path.lineTo(r.right(), r.top());
        path.lineTo(r.right(), r.bottom() - k);
        path.quadTo(r.right(), r.bottom(), r.right() - k, r.bottom());
        path.lineTo(r.left(), r.bottom());
        path.lineTo(r.left(), r.top() + k);
        path.quadTo(r.left(), r.top(), r.left() + k, r.top());
        p.fillPath(path, kLineOrange);
        p.setPen(Qt::white);
        // Starts at 9 and goes down a pixel at a time until the text leaves 2 pixels free or size
        // 6 is reached. A text still too wide at 6 is drawn at that size, so the loop always ends.
        QFont f = KeloTheme::font(9);
        // "Combo" and "Add-on Deal" must fit their 27 and 47 points.
        while (QFontMetrics(f).horizontalAdvance(text_) > width() - 2 && f.pixelSize() > 6) f.setPixelSize(f.pixelSize() - 1);
        p.setFont(f);
        p.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
};

// The vertical strip of the reverse settlement page.
class CsLineReverseStrip : public QWidget {
public:
    CsLineReverseStrip(const QString& text, const QColor& fill, QWidget* parent) : QWidget(parent), text_(text), fill_(fill) {
        setFixedSize(16, 60);
    }
    // Returns early when nothing differs, so that showParts can call it on each pass without
    // causing a repaint.
    void setLook(const QString& text, const QColor& fill) {
        if (text == text_ && fill == fill_) return;
        text_ = text;
        fill_ = fill;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), fill_);
        // A reverse status without a text of its own still gets the coloured strip, just with
        // nothing written on it.
        if (text_.isEmpty()) return;
        p.setPen(Qt::white);
        p.setFont(KeloTheme::font(9));
        // The origin moves to the centre before the turn, so the text reads from top to bottom
        // around it. After the turn the widget's height is the length of the text: for 16 by 60
        // the rectangle is (-30, -8, 60, 16), hence the swapped width and height.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(90);
        p.drawText(QRectF(-height() / 2.0, -width() / 2.0, height(), width()), Qt::AlignCenter, text_);
    }

private:
    QString text_;
    QColor fill_;
};

// The notched item-discount tag, with the close icon in the bag.
class CsLineCashDiscountTag : public KeloTapArea {
public:
    explicit CsLineCashDiscountTag(QWidget* parent) : KeloTapArea(parent) {
        setObjectName(QStringLiteral("cashDiscountTag"));
        setFixedHeight(22);
    }

    // Only the close icon's end reacts.
    bool acceptsTap() const override { return closable_; }
    // The width comes from cashDiscountTagWidth, which must leave room for the icon whenever
    // closable is true. The notch colour has to be the background of the line, or the two notches
    // show as dots.
    void setLook(const QString& label, int width, const QColor& fill, const QColor& notch, bool closable) {
        label_ = label;
        fill_ = fill;
        notch_ = notch;
        closable_ = closable;
        setFixedWidth(width);
        update();
    }
    // Used when only the highlight changes, so that the notches follow the new background without
    // the label and width being worked out again.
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
        // Circles of 6 centred on the left and right edges, half of each outside the widget, so
        // half-round bites appear at mid height. They are painted over the fill in the background
        // colour and are not real holes.
        p.drawEllipse(QRectF(-3, height() / 2.0 - 3, 6, 6));
        p.drawEllipse(QRectF(width() - 3, height() / 2.0 - 3, 6, 6));
        p.setPen(Qt::white);
        p.setFont(KeloTheme::font(12));
        // With the close icon the text stops 22 pixels before the right edge, since the icon's box
        // begins 21 pixels from it. Without the icon both sides keep 5.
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
    bool closable_ = false;
};

namespace {

QLabel* lineReduction(const QString& text, QWidget* parent) {
    return keloLabel(QStringLiteral("-") + text, 12, 400, KeloColor::danger, parent);
}

void setLabelText(QLabel* l, const QString& text) {
    if (l->text() != text) l->setText(text);
}

// The remark line in `slot`: made the first time it shows, given its new
// spec after, hidden while it is not shown.
void showLineRemark(GoodsRemark*& remark, bool shown, const GoodsRemarkSpec& spec, const QString& name, QWidget* parent,
                    QBoxLayout* slot) {
    // The pointer is a reference to the caller's member, so the widget made here is kept there for
    // later calls. A hidden remark is not given new specs; it catches up here the next time it is
    // shown.
    if (remark && shown) remark->setSpec(spec);
    else if (shown) {
        remark = new GoodsRemark(spec, parent);
        remark->setObjectName(name);
        slot->addWidget(remark);
    }
    if (remark) remark->setVisible(shown);
}

// One part of a set meal: its name, count, options and remark. Kept while
// the part stays in the line; what it reads (a count, a name, the options,
// the remark) is set on the widgets there are, so a finger on it stays.
class CsLineSetMealPart : public QWidget {
public:
    explicit CsLineSetMealPart(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("setMealPart"));
        // Name and count share the first row with the options under them. The remark is not made
        // here: showLineRemark appends it to this same column, so it comes last.
        column_ = new QVBoxLayout(this);
        column_->setSpacing(2);
        auto* head = new QHBoxLayout;
        head->setSpacing(4);
        name_ = new KeloElidedLabel(QString(), KeloTheme::font(12, 600), KeloColor::text, this);
        name_->setFixedWidth(161);
        head->addWidget(name_);
        head->addStretch(1);
        count_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, this);
        head->addWidget(count_);
        column_->addLayout(head);
        options_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, this);
        options_->setProperty("keloElides", true);
        column_->addWidget(options_);
    }

    // Can be called any number of times on the same row, as each pass sets everything that may
    // have changed. The last part drops the 6 pixel gap below it, so a part must be set again when
    // its place in the list changes.
    void setPart(const GoodsCartStruct& part, bool showRemark, const CsOrderGoodsArgs& args, bool last) {
        column_->setContentsMargins(0, 0, 0, last ? 0 : 6);
        name_->setText(part.goodsName);
        setLabelText(count_, QStringLiteral("x ") + QString::number(part.number));
        const QString options = CsOrderGoodsItem::optionText(part);
        // Empty options leave the old text in place, as the label is hidden just below and gets a
        // new text before it is shown again.
        if (!options.isEmpty())
            setLabelText(options_, keloWrapLines(KeloTheme::font(12), options, 200, 2).join(u'\n'));
        options_->setVisible(!options.isEmpty());
        // The map's text for the part; absent without a map or an entry, so
        // the remark line shows the sale's stored remark.
        std::optional<QString> remark;
        if (args.remarkMap && args.remarkMap->contains(part.uuid)) remark = args.remarkMap->value(part.uuid);
        // A line with reverse status -1 is read-only whatever remarkEditable says; without a
        // setting remarks are editable.
        const bool editable = args.remarkEditable.value_or(true) && args.reverseStatus != -1;
        // An editable remark is shown even when blank, so that there is something to tap. A
        // read-only one needs a text in the map that is more than spaces: with no entry, or with "
        // ", the row stays hidden.
        const bool remarkShown = showRemark && (editable || !remark.value_or(QString()).trimmed().isEmpty());
        const GoodsRemarkSpec spec{.maxWidth = 156, .marginTop = 4, .editable = editable, .uuid = part.uuid,
                                   .remark = remark, .textColor = kRemarkText};
        showLineRemark(remark_, remarkShown, spec, QStringLiteral("partRemark"), this, column_);
    }

private:
    QVBoxLayout* column_;
    KeloElidedLabel* name_;
    QLabel* count_;
    QLabel* options_;
    GoodsRemark* remark_ = nullptr;
};

// What a part stands for: its goods and spec in its group (the same goods
// twice is told apart by its place among them).
QString lineSetMealPartKey(const GoodsCartStruct& part) {
    // The colons keep the numbers apart, so 1 and 23 cannot read the same as 12 and 3. Count,
    // name, options and remark are left out on purpose: a key that changed with them would replace
    // the row instead of updating it. A part without a group counts as group 0.
    return QString::number(part.optionalId.value_or(0)) + u':' + QString::number(part.goodsId) + u':' +
           QString::number(part.specId);
}

// A group-buy coupon under the line: its tag, the units it covers and what
// it takes off. Kept while the coupon stays; its texts are set in place.
class CsLineCouponRow : public QWidget {
public:
    // The platform is settled here for good, since colours and object name are set only in the
    // constructor. A row can therefore not be reused for the other platform, and the coupon keys
    // in showParts start with a prefix that keeps the two apart.
    CsLineCouponRow(bool meituan, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("lineCoupon"));
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(0, 8, 0, 0);
        h->setSpacing(0);
        ThirdPartyCouponTagSpec spec{.maxWidth = 180};
        if (meituan) {
            spec.bgColor = ThirdPartyCouponTag::meituanBackground;
            spec.textColor = ThirdPartyCouponTag::meituanText;
        }
        tag_ = new ThirdPartyCouponTag(spec, this);
        tag_->setObjectName(meituan ? QStringLiteral("meituanCouponTag") : QStringLiteral("tiktokCouponTag"));
        h->addWidget(tag_);
        count_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, this);
        h->addWidget(count_);
        h->addStretch(1);
        reduce_ = keloLabel(QString(), 12, 400, KeloColor::danger, this);
        h->addWidget(reduce_);
    }

    // `count` and `reduce` are empty when the row shows none.
    void setCoupon(const QString& title, const QString& count, const QString& reduce, bool selected) {
        // Title and selection are set on each call, so a row also picks up a highlight that
        // changed since it was last filled.
        tag_->setText(title);
        tag_->setSelected(selected);
        setLabelText(count_, count);
        count_->setVisible(!count.isEmpty());
        setLabelText(reduce_, reduce);
        reduce_->setVisible(!reduce.isEmpty());
    }

private:
    ThirdPartyCouponTag* tag_;
    QLabel* count_;
    QLabel* reduce_;
};

}  // namespace

QString CsOrderGoodsItem::optionText(const GoodsCartStruct& goods) { return goodsCartOptionText(goods); }

// Works out the amount at the right of the line. The checks run from weakest to strongest and each
// usable price overwrites the one before: with a realPrice of 20, a member price of 18 and a
// joined limited-time price of 15 the result is 15. Reordering the lines changes which price wins.
double CsOrderGoodsItem::lineAmount(const GoodsCartStruct& g, const QString& from) {
    double amount = g.realPrice.value_or(g.totalPrice);
    // An item discount ends the search, so neither the activity prices nor the settlement
    // calculation below touch such a line.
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
    // On the two settlement pages the line shows unit price times quantity, in place of whatever
    // was chosen above. A unit price of 12.5 and a number of 3 give 37.5; weighed goods multiply
    // by their weight, and selfUnitPrice is preferred when it is set.
    if (from == u"settlement" || from == u"settlementReverse") {
        const double quantity = g.goodsType == 2 ? g.weightValue : double(g.number);
        amount = Decimal::multi(g.selfUnitPrice.value_or(g.unitPrice), quantity, 2);
    }
    return amount;
}

// Weighed goods, type 2, show their weight and other goods their number. The number branch leaves
// a trailing space when there is no unit, which showParts trims away.
QString CsOrderGoodsItem::countText(const GoodsCartStruct& g, bool interactive, bool orderUnit) {
    if (g.goodsType == 2) {
        QString weight = Decimal::dropZero(g.weightValue);
        // A whole weight gets one decimal back, so 2 reads as 2.0 and 1.5 stays as it is.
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
    // A unit appears only on an interactive line of type 0 with order units switched on; goods
    // without a unit of their own then take the translated default.
    QString unit;
    if (interactive && g.goodsType == 0 && orderUnit)
        unit = g.unit.isEmpty() ? QString(t().checkstand.goodsItem.defaultUnit) : g.unit;
    return QStringLiteral("x ") + QString::number(g.number) + u' ' + unit;
}

QString CsOrderGoodsItem::cashDiscountLabel(const AssistantCashierDiscountJoinGoods& info) {
    // Type 0 puts the value into the translated discount text and type 2 is a gift, whose value is
    // not shown. Other types show the value as money.
    switch (info.discountType) {
    case 0: return t().checkstand.cashDiscount.option.discount(Decimal::dropZero(info.discountValue));
    case 2: return t().checkstand.cashDiscount.option.gift;
    default: return CurrencyFormat::formatByRef(nullptr, info.discountValue);
    }
}

int CsOrderGoodsItem::cashDiscountTagWidth(const QString& label, const QString& from) {
    // An estimate made character by character, not a measurement. A digit or letter counts 8 and
    // anything else 12, on top of 36 on the menu page, where the close icon needs room, or 10
    // elsewhere. The label 8.5 gives 36 + 8 + 12 + 8 = 64 on the menu and 38 on other pages.
    static const QRegularExpression narrow(QStringLiteral("[A-z]|\\d"));
    int width = from == u"menu" ? 36 : 10;
    for (const QChar c : label) width += narrow.match(QString(c)).hasMatch() ? 8 : 12;
    return width;
}

QColor CsOrderGoodsItem::discountColor(const QString& color) {
    // Expects exactly six hex digits without a leading #, so toUInt below cannot fail and the
    // alpha byte is added as fully opaque. ED7B2F becomes 0xFFED7B2F; an empty or otherwise shaped
    // text falls back to the accent colour.
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    if (!hex.match(color).hasMatch()) return KeloColor::accent;
    return QColor::fromRgba(0xFF000000u | color.toUInt(nullptr, 16));
}

CsOrderGoodsItem::CsOrderGoodsItem(const GoodsCartStruct& goods, const CsOrderGoodsArgs& args, bool interactive,
                                   int editingIndex, QWidget* parent)
    : KeloTapArea(parent), goods_(goods), args_(args), interactive_(interactive) {
    setObjectName(QStringLiteral("csOrderGoodsItem"));
    setFixedWidth(360);
    // Must be known before showParts runs at the end, as the background, the notches and the
    // coupon tags of the first pass are drawn from it.
    highlighted_ = interactive && args.selectable.value_or(false) && args.index == editingIndex;

    // The frame is made once; what a line shows goes into it (showParts), so
    // a line that comes to look otherwise keeps this view, and a finger on it.
    // Each optional part has a slot of its own, empty while it is not shown.
    outer_ = new QVBoxLayout(this);
    outer_->setSpacing(0);
    row_ = new QHBoxLayout;
    row_->setSpacing(10);
    row_->setContentsMargins(0, 0, 0, 0);
    outer_->addLayout(row_);
    couponSlot_ = new QVBoxLayout;
    discountSlot_ = new QVBoxLayout;
    remarkSlot_ = new QVBoxLayout;
    // The order of this list is the order on screen below the main row, whichever of the parts is
    // made first.
    for (QVBoxLayout* slot : {couponSlot_, discountSlot_, remarkSlot_}) {
        slot->setContentsMargins(0, 0, 0, 0);
        slot->setSpacing(0);
        outer_->addLayout(slot);
    }

    thumbBox_ = new QWidget(this);
    thumbBox_->setObjectName(QStringLiteral("lineThumb"));
    thumbBox_->setFixedSize(60, 60);
    thumb_ = new KeloImage({.thumb = goods.goodsThumb, .width = 60, .height = 60, .radius = 4, .exactSize = true}, thumbBox_);
    row_->addWidget(thumbBox_, 0, Qt::AlignTop);

    right_ = new QVBoxLayout;
    right_->setSpacing(4);
    row_->addLayout(right_, 1);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(4);
    name_ = new KeloElidedLabel(goods.goodsName, KeloTheme::font(14, 600), KeloColor::text, this);
    name_->setObjectName(QStringLiteral("lineName"));
    name_->setFixedWidth(160);
    nameRow->addWidget(name_);
    nameRow->addStretch(1);
    amount_ = keloLabel(QString(), 14, 700, KeloColor::text, this);
    amount_->setObjectName(QStringLiteral("lineAmount"));
    nameRow->addWidget(amount_);
    right_->addLayout(nameRow);
    notJoinSlot_ = new QVBoxLayout;
    notJoinSlot_->setContentsMargins(0, 0, 0, 0);
    right_->addLayout(notJoinSlot_);
    auto* tagRow = new QHBoxLayout;
    tagRow->setSpacing(4);
    tagRow->addStretch(1);
    right_->addLayout(tagRow);
    // Constructed while the row holds only its stretch.
    tags_ = new KeloKeyedChildren(tagRow, this);
    optionRow_ = new QHBoxLayout;
    optionRow_->setSpacing(4);
    optionRow_->addStretch(1);
    count_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, this);
    count_->setObjectName(QStringLiteral("lineCount"));
    optionRow_->addWidget(count_, 0, Qt::AlignTop);
    right_->addLayout(optionRow_);
    auto* partColumn = new QVBoxLayout;
    partColumn->setContentsMargins(0, 0, 0, 0);
    partColumn->setSpacing(4);
    right_->addLayout(partColumn);
    parts_ = new KeloKeyedChildren(partColumn, this);
    right_->addStretch(1);
    coupons_ = new KeloKeyedChildren(couponSlot_, this);

    // Lets Qt paint the background from the palette's Window colour; showParts and setHighlighted
    // change the background through that colour alone.
    setAutoFillBackground(true);
    // Comes after all slots and fixed labels exist, since it uses them without checking for null.
    showParts();
    // A language switch sets the texts of the parts there are.
    onLocaleChanged(this, [this](const Translations&) { showParts(); });
}

void CsOrderGoodsItem::showLine(const GoodsCartStruct& goods, const CsOrderGoodsArgs& args) {
    // Both are stored before showParts reads them. The highlight is left as it was, so the caller
    // has to follow with setHighlighted when the selectable flag or the index may have changed.
    goods_ = goods;
    args_ = args;
    showParts();
}

// Brings the whole view in line with goods_ and args_. It may run again at any time, so each
// optional part follows the same pattern: make it if it is needed and not there, fill it if it is
// needed, then set its visibility. A new part that skips the last step would stay on screen after
// its data is gone.
void CsOrderGoodsItem::showParts() {
    const GoodsCartStruct& goods = goods_;
    const CsOrderGoodsArgs& args = args_;
    const QString& from = args.from;
    const bool interactive = interactive_;
    const bool selectable = args.selectable.value_or(false);
    const bool settlementPage = from == u"settlement" || from == u"settlementReverse";
    const QColor background = highlighted_ ? KeloColor::accentLight : KeloColor::white;
    const auto& tx = t().checkstand.goodsItem;
    const auto setText = [](QLabel* l, const QString& text) {
        if (l->text() != text) l->setText(text);
    };

    int top = 12, bottom = 10;
    // Interactive lines have three spacings: selectable ones 8 above and 8 below, settlement ones
    // 8 and 18, the rest 30 and 0. Lines that are not interactive keep 12 and 10.
    if (interactive) {
        top = (settlementPage || selectable) ? 8 : 30;
        bottom = selectable ? 8 : (settlementPage ? 18 : 0);
    }
    outer_->setContentsMargins(12, top, 12, bottom);

    // The thumbnail and its badges, stacked up from its bottom right corner.
    if (thumb_->spec().thumb.value_or(QString()) != goods.goodsThumb) thumb_->setThumb(goods.goodsThumb);
    const bool badgeOn[3] = {goods.goodsType == 1, goods.goodsType == 2, goods.isExchangeGoods.value_or(0) == 1};
    const QString badgeText[3] = {tx.setMealTag, tx.weightTag, tx.exchangeTag};
    int badgeTop = 60;
    // Runs backwards so that the exchange badge gets the lowest place. An exchanged set meal has
    // its exchange badge at y 45 and the set-meal badge at y 30; without the exchange the set-meal
    // badge moves down to 45. Hidden badges take no place, as they skip the subtraction.
    for (int i = 2; i >= 0; --i) {
        CsLineThumbBadge*& b = badges_[i];
        if (!badgeOn[i]) {
            if (b) b->hide();
            continue;
        }
        if (!b) {
            b = new CsLineThumbBadge(badgeText[i], i == 2 ? 47 : 27, thumbBox_);
            b->setObjectName(QStringLiteral("thumbBadge"));
        }
        b->setText(badgeText[i]);
        badgeTop -= 15;
        b->move(60 - b->width(), badgeTop);
        b->show();
    }
    // There is no member for this tag; it is found again by its object name among the direct
    // children of the thumbnail box. Renaming it in one place only would add another tag on each
    // pass.
    auto* hold = thumbBox_->findChild<GoodsTag*>(QStringLiteral("waitCallTag"), Qt::FindDirectChildrenOnly);
    const bool held = goods.waitCall.value_or(0) == 1;
    if (hold) {
        hold->setText(tx.waitCallShort);
        hold->setVisible(held);
    }
    if (held && !hold) {
        hold = new GoodsTag(tx.waitCallShort, KeloColor::accent, 0, thumbBox_);
        hold->setObjectName(QStringLiteral("waitCallTag"));
        hold->show();
    }

    // Needs both a status other than 0 and the reverse settlement page. Statuses 1, -1 and -999
    // have a text, and only 1 is green.
    const bool reverse = args.reverseStatus != 0 && from == u"settlementReverse";
    if (reverse) {
        const int status = args.reverseStatus;
        const QString text = status == 1 ? tx.statusAdd : status == -1 ? tx.statusReturn : status == -999 ? tx.statusInvalid : QString();
        if (!strip_) {
            strip_ = new CsLineReverseStrip(text, KeloColor::danger, this);
            strip_->setObjectName(QStringLiteral("reverseStrip"));
            // Index 0 puts the strip to the left of the thumbnail, which was added when the frame
            // was built.
            row_->insertWidget(0, strip_, 0, Qt::AlignTop);
        }
        strip_->setLook(text, status == 1 ? kLineGreen : KeloColor::danger);
    }
    if (strip_) strip_->setVisible(reverse);

    name_->setText(goods.goodsName);
    setText(amount_, lineMoney(args, this, lineAmount(goods, from)));

    const bool excludes = goods.goodsId == -100 && goods.notJoinDiscountPrice > 0;
    if (excludes && !notJoin_) {
        notJoin_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, this);
        notJoin_->setObjectName(QStringLiteral("notJoinDiscount"));
        notJoinSlot_->addWidget(notJoin_);
    }
    if (notJoin_) {
        if (excludes) {
            // The excluded price is per unit, so 2.5 on a line of 2 shows 5.
            const double excluded = Decimal::multi(goods.notJoinDiscountPrice, double(goods.number), 2);
            setText(notJoin_, t().checkstand.unnumberedGoods.notJoinDiscount + u' ' + lineMoney(args, this, excluded));
        }
        notJoin_->setVisible(excludes);
    }

    // Name tags, keyed by kind.
    struct Tag {
        QString key, text;
        QColor fill, color, border;
        int height = 18;
    };
    // The order in which tags are added here is their order in the row. A kind appears at most
    // once, so its name is enough as key.
    QList<Tag> tags;
    if (goods.ndiscountInfo.isJoin) tags << Tag{u"nth"_s, goods.ndiscountInfo.label, {}, KeloColor::danger, KeloColor::danger, 20};
    if (goods.isRequired.value_or(false) && from == u"menu") tags << Tag{u"required"_s, tx.requiredTag, kLineLightRed, KeloColor::danger};
    const bool tempScreens = from == u"menu" || from == u"settlement" || from == u"deskDiscount" || from == u"settlementReverse";
    if (goods.isTempGoods.value_or(false) && tempScreens && interactive) tags << Tag{u"temp"_s, tx.tempTag, kLineLightBlue, kLineBlue};
    if (goods.isTimePriceGoods.value_or(0) == 1) tags << Tag{u"market"_s, tx.marketPriceTag, kLineLightBlue, kLineBlue};
    if (goods.saleMethod == 2) tags << Tag{u"exclusive"_s, tx.exclusiveTag, kLineLightOrange, kLineOrange};
    QStringList tagKeys;
    for (const Tag& tag : tags) tagKeys << tag.key;
    // A tag's colours, border and height are set only when it is made; later passes change just
    // the text. Two looks of the same kind would therefore need two keys. The callbacks hold
    // references to locals of this method, so they must not outlive the call.
    tags_->update(
        tagKeys,
        [&](int i) -> QWidget* {
            const Tag& tag = tags[i];
            QLabel* l = lineTag(tag.text, 12, tag.fill, tag.color, this, tag.height, 0, tag.border);
            l->setObjectName(QStringLiteral("lineTag"));
            return l;
        },
        [&](QWidget* w, int i) { setText(static_cast<QLabel*>(w), tags[i].text); });

    // A set meal shows no options on the line itself, as each of its parts lists its own.
    const QString options = goods.goodsType == 1 ? QString() : optionText(goods);
    if (!options.isEmpty() && !options_) {
        options_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, this);
        options_->setObjectName(QStringLiteral("lineOptions"));
        options_->setProperty("keloElides", true);
        options_->setMaximumWidth(180);
        optionRow_->insertWidget(0, options_, 0, Qt::AlignTop);
    }
    // Options may take two lines when the line has no name tags, and one when it has.
    if (options_) {
        if (!options.isEmpty())
            setText(options_, keloWrapLines(KeloTheme::font(12), options, 180, tags.isEmpty() ? 2 : 1).join(u'\n'));
        options_->setVisible(!options.isEmpty());
    }
    setText(count_, countText(goods, interactive, shownOrderUnit()).trimmed());

    // Set-meal parts, keyed by what they stand for: a part that reads
    // otherwise (a count, a name, its options) shows it on the row there is.
    const QList<GoodsCartStruct> parts = goods.goodsType == 1 ? goods.subCartItem.value_or(QList<GoodsCartStruct>{})
                                                              : QList<GoodsCartStruct>{};
    const bool partRemarks = args.showRemark.value_or(false);
    QStringList partKeys;
    for (const GoodsCartStruct& part : parts) partKeys << lineSetMealPartKey(part);
    // Used for new and for kept rows alike. A row is built with empty labels, so the creating
    // callback fills it before handing it over.
    const auto showPart = [&](QWidget* w, int i) {
        static_cast<CsLineSetMealPart*>(w)->setPart(parts[i], partRemarks, args, i == parts.size() - 1);
    };
    parts_->update(
        partKeys,
        [&](int i) {
            auto* row = new CsLineSetMealPart(this);
            showPart(row, i);
            return row;
        },
        showPart);

    // Under the whole row: chosen coupons, then the item discount or the line's coupon, then the remark.
    struct Coupon {
        QString key;  // the kind, where it comes from and the coupon it is
        QString title;
        std::optional<qint64> n;
        std::optional<double> reduce;
        bool meituan = false;
    };
    // Uses the certificate number when there is one, then the coupon number, then the encrypted
    // code and at last the sku, so that a coupon lacking the first ids can still be told from
    // another.
    const auto tiktokId = [](const TiktokVerifySelectedCoupon& c) {
        if (c.certificateId) return QString::number(*c.certificateId);
        return c.couponNo.value_or(c.encryptedCode.isEmpty() ? c.skuId : c.encryptedCode);
    };
    const auto meituanId = [](const AssistantSaleMeituanVerifyReqSelectedCouponInfo& c) {
        return c.meituanCouponId != 0 ? QString::number(c.meituanCouponId) : c.code;
    };
    QList<Coupon> coupons;
    const QList<TiktokVerifySelectedCoupon> tiktok = interactive ? args.chosenTiktok : QList<TiktokVerifySelectedCoupon>{};
    const QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo> meituan =
        interactive ? args.chosenMeituan : QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo>{};
    // Coupons chosen at checkout exist only for interactive lines, Meituan before TikTok. Their
    // prefixes cm and ct differ from lt and lm, used for coupons stored on the line, so a coupon
    // that goes from chosen to stored gets a new row.
    for (const auto& c : meituan) coupons << Coupon{u"cm"_s + meituanId(c), c.title, c.numForCheckout, c.discountPrice, true};
    for (const auto& c : tiktok) coupons << Coupon{u"ct"_s + tiktokId(c), c.title, c.numForCheckout, c.discountPrice, false};
    // Chosen coupons push the item discount off the line. When the discount is shown, neither
    // stored coupon is added; otherwise a stored coupon is added only if none of its own platform
    // was chosen, and a stored TikTok coupon goes before a stored Meituan one.
    const bool discountShown = goods.goodsCashDiscountInfo && tiktok.isEmpty() && meituan.isEmpty();
    if (!discountShown && goods.tiktokCouponInfo && tiktok.isEmpty())
        coupons << Coupon{u"lt"_s + tiktokId(*goods.tiktokCouponInfo), goods.tiktokCouponInfo->title, std::nullopt,
                          goods.thirdCouponDiscount, false};
    else if (!discountShown && goods.meituanCouponInfo && meituan.isEmpty())
        coupons << Coupon{u"lm"_s + meituanId(*goods.meituanCouponInfo), goods.meituanCouponInfo->title, std::nullopt,
                          goods.thirdCouponDiscount.value_or(0), true};
    // A coupon row is keyed by the coupon it shows: a new amount, count or
    // title is set on the row there is.
    QStringList couponKeys;
    for (const Coupon& c : coupons) couponKeys << c.key;
    const auto showCoupon = [&](QWidget* w, int i) {
        const Coupon& c = coupons[i];
        // A coupon without a title or without an amount shows no reduction, and an empty string
        // hides the label in setCoupon. The count is treated likewise: it appears only above 0,
        // and stored coupons carry none.
        const QString reduce = c.title.isEmpty() || !c.reduce ? QString() : u'-' + lineMoney(args, this, *c.reduce);
        static_cast<CsLineCouponRow*>(w)->setCoupon(
            c.title, c.n && *c.n > 0 ? QStringLiteral("  x") + QString::number(*c.n) : QString(), reduce, highlighted_);
    };
    coupons_->update(
        couponKeys,
        [&](int i) -> QWidget* {
            auto* row = new CsLineCouponRow(coupons[i].meituan, this);
            showCoupon(row, i);
            return row;
        },
        showCoupon);

    // Built once, so the tap handler is connected once and one tap asks for one removal.
    if (discountShown && !discountRow_) {
        discountRow_ = new QWidget(this);
        discountRow_->setObjectName(QStringLiteral("cashDiscountRow"));
        auto* h = new QHBoxLayout(discountRow_);
        h->setSpacing(0);
        discountTag_ = new CsLineCashDiscountTag(discountRow_);
        // The handler reads args_ and goods_ when the tap comes, not when it is connected, so it
        // works on the line shown last. The signal is sent in either case; a callback in the
        // arguments then replaces the built-in removal.
        connect(discountTag_, &KeloTapArea::tapped, this, [this] {
            emit cashDiscountRemoveRequested();
            if (args_.onCashDiscountRemove) args_.onCashDiscountRemove();
            else removeCashDiscount();
        });
        h->addWidget(discountTag_);
        h->addStretch(1);
        discountAmount_ = lineReduction(QString(), discountRow_);
        discountAmount_->setObjectName(QStringLiteral("cashDiscountAmount"));
        h->addWidget(discountAmount_);
        discountSlot_->addWidget(discountRow_);
    }
    if (discountRow_) {
        if (discountShown) {
            const AssistantCashierDiscountJoinGoods& info = *goods.goodsCashDiscountInfo;
            const QString label = cashDiscountLabel(info);
            discountRow_->layout()->setContentsMargins(0, 8, 0, from == u"deskDiscount" ? 0 : 12);
            // The close icon is offered on the menu page only, in step with the wider tag that
            // cashDiscountTagWidth returns for it.
            discountTag_->setLook(label, cashDiscountTagWidth(label, from), discountColor(info.color.value_or(QString())),
                                  background, from == u"menu");
            setText(discountAmount_, u'-' + lineMoney(args, this, goods.cashDiscountPrice.value_or(info.discountValue)));
        }
        discountRow_->setVisible(discountShown);
    }

    // Set meals are left out because their parts carry the remarks. A line with reverse status -1
    // or one that is not interactive gets none at all.
    const bool remarkOffered = goods.goodsType != 1 && args.showRemark.value_or(false) && interactive && args.reverseStatus != -1;
    // The map's text for the line; absent without a map or an entry, so the
    // remark line shows the sale's stored remark.
    std::optional<QString> remark;
    if (args.remarkMap && args.remarkMap->contains(goods.uuid)) remark = args.remarkMap->value(goods.uuid);
    const bool editable = args.remarkEditable.value_or(true);
    // As with the parts, a blank remark keeps its place only while it can be edited.
    const bool remarkShown = remarkOffered && (editable || !remark.value_or(QString()).trimmed().isEmpty());
    // The discount or coupon row above already brings its own spacing, so the remark adds no
    // margin under it.
    const bool tight = goods.goodsCashDiscountInfo || goods.tiktokCouponInfo || goods.meituanCouponInfo;
    const GoodsRemarkSpec remarkSpec{.maxWidth = 270, .marginTop = qreal(tight ? 0 : 8), .editable = editable,
                                     .isTempGoods = goods.isTempGoods.value_or(false), .uuid = goods.uuid, .remark = remark,
                                     .textColor = kRemarkText};
    showLineRemark(remark_, remarkShown, remarkSpec, QStringLiteral("lineRemark"), this, remarkSlot_);

    QPalette pal = palette();
    // Setting a palette sends change events to the widget and its children, so an unchanged
    // background is left alone.
    if (pal.color(QPalette::Window) != background) {
        pal.setColor(QPalette::Window, background);
        setPalette(pal);
    }
}

bool CsOrderGoodsItem::shownOrderUnit() const {
    // A value in the arguments decides. Without one, a line that is not interactive shows no unit,
    // and an interactive one asks the global settings, where a missing scope also means no unit.
    if (!interactive_ || args_.orderUnit) return args_.orderUnit.value_or(false);
    ProviderScope* scope = ProviderScope::of(this);
    return scope && scope->read(globalNotifierRiver)->unNumberedGoodsConfig.orderUnit;
}

void CsOrderGoodsItem::setHighlighted(bool on) {
    // A line that is not interactive or not selectable can be switched off but never on, whatever
    // the caller asks for.
    on = on && interactive_ && args_.selectable.value_or(false);
    if (on == highlighted_) return;
    highlighted_ = on;
    const QColor background = on ? KeloColor::accentLight : KeloColor::white;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background);
    setPalette(pal);
    // Does by hand the parts of showParts that depend on the highlight: background, coupon tags
    // and notches. Anything else drawn from highlighted_ must be updated here too, or it keeps the
    // old look until the next full pass.
    for (ThirdPartyCouponTag* tag : findChildren<ThirdPartyCouponTag*>()) tag->setSelected(on);
    if (discountTag_) discountTag_->setNotch(background);
    update();
}

void CsOrderGoodsItem::onTap() {
    if (args_.onTap) args_.onTap();
}

// Calls QWidget directly, passing over whatever KeloTapArea does here; the line's background is
// filled from the palette before this runs.
void CsOrderGoodsItem::paintEvent(QPaintEvent* event) { QWidget::paintEvent(event); }

void CsOrderGoodsItem::removeCashDiscount() {
    // The discount leaves the line: its entry goes, a zero count change gives
    // the line its identity back, lines that are now equal merge, and with a
    // member the server cart is rebuilt from the local one.
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope || !goods_.goodsCashDiscountInfo) return;
    KeloMenuDatabase* menu = scope->read(keloMenuDatabaseProvider);
    QPointer<CheckStandNotifier> sale = scope->read(checkStandNotifierRiver);
    // A copy, since goods_ is overwritten by showLine and the calls below still need the
    // discount's id, value and md5.
    const AssistantCashierDiscountJoinGoods info = *goods_.goodsCashDiscountInfo;
    menu->selectedGoodsDiscountRemove(info.cashierDiscountId, info.discountValue, info.md5);
    menu->keloCartGoodsCountChange(info, 0, info.md5, 0);
    menu->cartGoodsMergeByDiscount();
    // Without a member the local cart is all there is, so reading the bag again finishes the work.
    if (!sale->hasMember()) {
        sale->shoppingBagListGet();
        return;
    }
    // The server cart is emptied with the local one kept, because batchAddToCart then needs the
    // local lines to fill it again. Each step starts from the answer to the one before, and the
    // bag is read last so that it shows the final state.
    sale->cartGoodsEmpty({.notGetShoppingBagLs = true, .notRemoveLocal = true, .removeOnline = true})
        .then(sale, [sale](const Result<BaseApiModel>&) {
            // The sale may be gone by the time an answer arrives; the QPointer is then null and
            // the chain stops.
            if (!sale) return;
            // Whatever the post's outcome, the member's cart read back is what the bag shows.
            sale->batchAddToCart().then(sale, [sale](const ApiOutcome<BaseApiModel>&) {
                if (sale) sale->shoppingBagListGet();
            });
        });
}

CsOrderGoods::CsOrderGoods(const GoodsCartStruct& goods, CsOrderGoodsArgs args, QWidget* parent)
    : QWidget(parent), goods_(goods), args_(std::move(args)) {
    setObjectName(QStringLiteral("csOrderGoods"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    // Tries for the sale first, so that the view made by rebuild can start with the right
    // highlight. Without a provider scope yet, rebuild still makes the view, with -1 as the edited
    // index.
    attach();
    rebuild();
}

bool CsOrderGoods::event(QEvent* event) {
    // A widget made without a parent may find its scope only once it is placed in the tree, so
    // each change of parent tries again until the sale is found.
    if (event->type() == QEvent::ParentChange && !sale_) {
        attach();
        // The view made before the sale was found follows its line being edited.
        if (sale_ && sale_->currentEditingCartIndex != shownIndex_) rebuild();
    }
    return QWidget::event(event);
}

void CsOrderGoods::attach() {
    // Guards against a second connection to the same notifier, which would handle each change
    // twice.
    if (sale_) return;
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    sale_ = scope->read(checkStandNotifierRiver);
    connect(sale_, &Notifier::changed, this, [this] {
        // The notifier reports many kinds of change; only a move of the edited line matters here.
        // New goods data comes in through showLine.
        if (sale_ && sale_->currentEditingCartIndex != shownIndex_) rebuild();
    });
}

void CsOrderGoods::showLine(const GoodsCartStruct& goods, CsOrderGoodsArgs args) {
    goods_ = goods;
    args_ = std::move(args);
    if (!item_) return rebuild();
    // The item must have the new arguments before setHighlighted, which checks their selectable
    // flag. The index is read again in between, so a later notification with the same index has
    // nothing left to do.
    item_->showLine(goods_, args_);
    shownIndex_ = sale_ ? sale_->currentEditingCartIndex : -1;
    item_->setHighlighted(litAt(args_, shownIndex_));
}

bool CsOrderGoods::litAt(const CsOrderGoodsArgs& args, qint64 editingIndex) {
    // An index of -1, used while no sale is known, lights no line whose own index is 0 or more.
    return args.selectable.value_or(false) && args.index == editingIndex;
}

void CsOrderGoods::rebuild() {
    const qint64 index = sale_ ? sale_->currentEditingCartIndex : -1;
    // Nothing to do when the view exists and the edited index is the one it was last drawn for.
    if (item_ && index == shownIndex_) return;
    shownIndex_ = index;
    // Another line being edited changes the highlight of the view there is.
    if (item_) return item_->setHighlighted(litAt(args_, index));
    // Reached only once, for the first view; from then on the same item is kept and updated. This
    // shell always makes interactive items.
    item_ = new CsOrderGoodsItem(goods_, args_, true, int(index), this);
    layout()->addWidget(item_);
}

}  // namespace kelo

#include "moc_cs_order_goods.cpp"
