#include "pages/desk/desk_detail/widgets/desk_dish_hold_on_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/api/checkstand_api.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/desk/widgets/desk_dialog_scroll.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "utils/json/json.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

constexpr int kHoldDialogWidth = 600;
constexpr int kHoldDialogHeight = 560;
// The text column between the row's box and its count and price.
constexpr int kHoldNameWidth = 330;
constexpr int kHoldPartWidth = 290;

// Up to `lines` lines of `text` in `width`, the last cut with "…".
QLabel* holdWrapped(const QString& text, qreal size, int weight, const QColor& color, int width, int lines, QWidget* parent) {
    const QFont f = KeloTheme::font(size, weight);
    QLabel* l = keloLabel(keloWrapLines(f, text, width, lines).join(u'\n'), size, weight, color, parent);
    l->setFixedWidth(width);
    l->setProperty("keloElides", true);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

QLabel* holdText(const QString& text, qreal size, int weight, const QColor& color, QWidget* parent) {
    QLabel* l = keloLabel(text, size, weight, color, parent);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

}  // namespace

QString DeskDishHoldOnDialog::goodsAttr(const GoodsCartStruct& line) { return goodsCartOptionText(line); }

double DeskDishHoldOnDialog::goodsTotalPrice(const GoodsCartStruct& line) {
    double price = line.realPrice.value_or(line.totalPrice);
    if (line.goodsCashDiscountInfo) return price;
    // In this order: the last price that applies wins.
    if (line.memberLevelDiscount.open) price = line.memberLevelDiscount.discountPrice;
    if (line.memberPrice.memberPriceUsable) price = line.memberPrice.memberPrice;
    if (line.balanceEquity.balanceEquityUsable) price = line.balanceEquity.balanceEquityPrice;
    if (line.memberDayPrice.memberDayPriceUsable) price = line.memberDayPrice.memberDayPrice;
    if (line.memberBirthdayPrice.memberBirthdayPriceUsable) price = line.memberBirthdayPrice.memberBirthdayPrice;
    if (line.memberCardPrice.memberCardPriceUsable) price = line.memberCardPrice.memberCardPrice;
    if (line.friendsPrice.friendsPriceUsable) price = line.friendsPrice.friendsPrice;
    if (line.newcomerActivity.newcomerUsable) price = line.newcomerActivity.newcomerPrice;
    return price;
}

DeskDishHoldOnDialog::DeskDishHoldOnDialog(const QList<GoodsCartStruct>& lines, QWidget* parent)
    : KeloDialogLayout(kHoldDialogWidth, kHoldDialogHeight, nullptr, parent), lines_(lines) {
    setObjectName(u"deskDishHoldOnDialog"_s);
    setPadding({});
    // The dishes held already start ticked.
    for (const GoodsCartStruct& l : lines_)
        if (l.waitCall.value_or(0) == 1) selected_.insert(l.md5);

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new KeloDialogHeader({}, body);
    column->addWidget(header);

    auto* list = new QWidget;
    list->setObjectName(u"holdOnList"_s);
    auto* rowsColumn = new QVBoxLayout(list);
    rowsColumn->setContentsMargins(20, 0, 20, 0);
    rowsColumn->setSpacing(0);
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (i) {
            auto* rule = new QWidget(list);
            rule->setFixedHeight(1);
            rule->setAutoFillBackground(true);
            QPalette pal = rule->palette();
            pal.setColor(QPalette::Window, KeloColor::separator);
            rule->setPalette(pal);
            rowsColumn->addWidget(rule);
        }
        rowsColumn->addWidget(buildRow(lines_[i], list));
    }
    rowsColumn->addStretch(1);
    column->addWidget(deskDialogScroll(list, body), 1);

    auto* footWrap = new QWidget(body);
    auto* footRow = new QHBoxLayout(footWrap);
    footRow->setContentsMargins(20, 0, 20, 0);
    footer_ = new KeloDialogFooter({.onConfirm = [this] { handleConfirm(); }}, footWrap);
    selectAll_ = new KeloTapArea(footer_);
    selectAll_->setObjectName(u"holdOnSelectAll"_s);
    auto* all = new QHBoxLayout(selectAll_);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(8);
    selectAllBox_ = new KeloCheckBox2({.size = {18, 18}, .radius = 4, .readOnly = true}, selectAll_);
    all->addWidget(selectAllBox_);
    QLabel* allLabel = holdText(QString(), 14, 400, KeloColor::text, selectAll_);
    all->addWidget(allLabel);
    all->addSpacing(8);
    countLabel_ = holdText(QString(), 14, 400, KeloColor::secondaryText, selectAll_);
    all->addWidget(countLabel_);
    all->addStretch(1);
    connect(selectAll_, &KeloTapArea::tapped, this, &DeskDishHoldOnDialog::toggleSelectAll);
    footer_->setLeading(selectAll_);
    footRow->addWidget(footer_);
    column->addWidget(footWrap);
    setChild(body);

    bindTexts(this, [this, header, allLabel](const Translations& tr) {
        header->setTitle(tr.desk.holdOn.dialogTitle);
        allLabel->setText(tr.desk.holdOn.selectAll);
        footer_->confirmButton()->setText(tr.desk.holdOn.confirm);
        refresh();
    });
    refresh();
}

QWidget* DeskDishHoldOnDialog::buildRow(const GoodsCartStruct& line, QWidget* parent) {
    auto* row = new KeloTapArea(parent);
    row->setObjectName(u"holdOnRow"_s);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 12, 0, 12);
    h->setSpacing(12);
    auto* box = new KeloCheckBox2({.size = {18, 18}, .radius = 4, .readOnly = true}, row);
    h->addWidget(box, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel* name = holdWrapped(line.goodsName, 14, 700, KeloColor::text, kHoldNameWidth, 2, row);
    name->setObjectName(u"holdOnName"_s);
    texts->addWidget(name);
    const QList<GoodsCartStruct> parts = line.subCartItem.value_or(QList<GoodsCartStruct>{});
    if (line.goodsType != 1) {
        const QString attr = goodsAttr(line);
        if (!attr.isEmpty()) texts->addWidget(holdWrapped(attr, 12, 400, KeloColor::secondaryText, kHoldNameWidth, 2, row));
    } else {
        for (const GoodsCartStruct& part : parts) {
            // The part's count ends with the name column, well clear of the
            // line's own count and price.
            auto* partBox = new QWidget(row);
            partBox->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto* partRow = new QHBoxLayout(partBox);
            partRow->setContentsMargins(0, 0, 0, 0);
            partRow->setSpacing(8);
            partRow->addWidget(holdWrapped(part.goodsName, 12, 400, KeloColor::text, kHoldPartWidth, 1, partBox));
            partRow->addStretch(1);
            QLabel* partCount = holdText(u"x "_s + QString::number(part.number), 12, 400, KeloColor::secondaryText, partBox);
            partCount->setObjectName(u"holdOnPartCount"_s);
            partRow->addWidget(partCount);
            partBox->setFixedWidth(std::max(kHoldNameWidth, partRow->sizeHint().width()));
            texts->addWidget(partBox);
            const QString attr = goodsAttr(part);
            if (!attr.isEmpty()) texts->addWidget(holdWrapped(attr, 12, 400, KeloColor::secondaryText, kHoldPartWidth, 2, row));
        }
    }
    // The texts stand at the top, level with the box, however tall the
    // count and price column is.
    texts->addStretch(1);
    h->addLayout(texts, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    QLabel* count = holdText(u"x "_s + QString::number(line.number), 14, 400, KeloColor::secondaryText, row);
    count->setAlignment(Qt::AlignRight);
    right->addWidget(count);
    QLabel* price = holdText(CurrencyFormat::formatByRef(ProviderScope::of(parent), goodsTotalPrice(line)), 14, 700,
                             KeloColor::text, row);
    price->setObjectName(u"holdOnPrice"_s);
    price->setAlignment(Qt::AlignRight);
    right->addWidget(price);
    right->addStretch(1);
    h->addLayout(right);

    const QString key = line.md5;
    connect(row, &KeloTapArea::tapped, this, [this, key] { toggleSelectItem(key); });
    rows_ << row;
    rowBoxes_ << box;
    return row;
}

int DeskDishHoldOnDialog::selectedCount() const {
    int count = 0;
    for (const QString& key : selected_) {
        const auto it = std::find_if(lines_.cbegin(), lines_.cend(), [&](const GoodsCartStruct& l) { return l.md5 == key; });
        if (it != lines_.cend()) count += int(it->number);
    }
    return count;
}

bool DeskDishHoldOnDialog::isAllSelected() const { return !lines_.isEmpty() && selected_.size() == lines_.size(); }

void DeskDishHoldOnDialog::toggleSelectAll() {
    if (isAllSelected()) {
        selected_.clear();
    } else {
        for (const GoodsCartStruct& l : lines_) selected_.insert(l.md5);
    }
    refresh();
}

void DeskDishHoldOnDialog::toggleSelectItem(const QString& key) {
    if (!selected_.remove(key)) selected_.insert(key);
    refresh();
}

QString DeskDishHoldOnDialog::selectedCountText() const { return countLabel_->text(); }

void DeskDishHoldOnDialog::refresh() {
    for (qsizetype i = 0; i < rowBoxes_.size(); ++i) rowBoxes_[i]->setChecked(selected_.contains(lines_[i].md5));
    selectAllBox_->setChecked(isAllSelected());
    countLabel_->setText(t().desk.holdOn.selectedCount(QString::number(selectedCount())));
}

void DeskDishHoldOnDialog::handleConfirm() {
    // A second tap while a member's cart is sent sends nothing more.
    if (confirming_) return;
    confirming_ = true;
    ProviderScope* scope = ProviderScope::of(this);
    CheckStandNotifier* sale = scope ? scope->read(checkStandNotifierRiver) : nullptr;
    KeloMenuDatabase* menu = scope ? scope->read(keloMenuDatabaseProvider) : nullptr;
    if (!sale || !menu) return KeloNavigator::pop(this);
    // Every line of the cart takes its mark, also lines the dialog did not list.
    CartListModel cart = menu->cartInfo();
    Json::Array goodsList;
    for (GoodsCartStruct& line : cart.list) {
        const qint64 hold = selected_.contains(line.md5) ? 1 : 0;
        line.waitCall = hold;
        if (!line.reqParams) {
            goodsList.push_back(Json());
            continue;
        }
        Json params(*line.reqParams);
        params.set(u"waitCall"_s, Json(hold));
        line.reqParams = params.toObject();
        // An independent copy of the request map, as the server cart receives it.
        Result<Json> copy = Json::parse(Json::write(params));
        goodsList.push_back(copy ? *copy : Json());
    }
    menu->setCartInfo(std::move(cart));
    // Saved with the cart, so the marks outlive a restart.
    menu->cartPriceInfoUpdate();
    QPointer<DeskDishHoldOnDialog> self(this);
    QPointer<CheckStandNotifier> saleRef(sale);
    auto finish = [self, saleRef] {
        if (saleRef) (void)saleRef->shoppingBagListGet();
        if (self) KeloNavigator::pop(self);
    };
    if (sale->selectedMemberInfo.id > 0) {
        // The server cart of a member takes the lines in the reverse order.
        std::reverse(goodsList.begin(), goodsList.end());
        CheckstandApi().goodsBatchAddToCart(Json::Object{{u"goodsList"_s, Json(std::move(goodsList))}})
            .then(this, [finish](const Result<BaseApiModel>&) { finish(); });
        return;
    }
    finish();
}

Future<QVariant> showDeskDishHoldOnDialog(const QWidget* context, const QList<GoodsCartStruct>& lines) {
    return KeloNavigator::showDialog(context, new DeskDishHoldOnDialog(lines), {.barrierDismissible = true});
}

}  // namespace kelo
