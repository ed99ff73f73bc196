#include "pages/checkstand/menu/components/bag/bag_goods_list.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/components/cs_order_goods.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "provider/app_wide/settle_cart_type.h"
#include "pages/checkstand/local/must_plan.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/local/order_remark_config.h"
#include "pages/checkstand/menu/components/bag/bag_actions.h"
#include "pages/checkstand/menu/components/bag/bag_desk_slots.h"
#include "pages/checkstand/menu/components/goods_add/goods_add_dialog.h"
#include "pages/checkstand/menu/components/bag/bag_swipe.h"
#include "pages/checkstand/menu/components/bag/order_cash_discount_name.h"
#include "pages/checkstand/menu/components/bag/order_stash_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_dish_hold_on_dialog.h"
#include "pages/desk/service_fee/selected_desk_service_fee_rp.h"
#include "pages/desk/widgets/desk_service_fee_in_shopping_bag.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "router/navigator.h"
#include "utils/json/model.h"
#include "utils/seam.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPainter>
#include <QScrollArea>
#include <QSet>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(lcBagLines, "kelo.checkstand.bag.lines")

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

using BagEditLineHook =
    Seam<void(QWidget* from, qint64 position, const GoodsCartStruct& line), "BagGoodsList.editLine", "pages/checkstand">;

BagEditLineHook& editLineHook() {
    static BagEditLineHook hook;
    return hook;
}
// Made as the program starts, so the seam is listed before anybody fills or calls it.
[[maybe_unused]] const bool editLineHookInstanceMade = (editLineHook(), true);

// The blue minus (or remove) button in the line's top-right corner, with a
// touch area larger than the icon.
class LineMinusButton : public KeloTapArea {
public:
    LineMinusButton(bool removes, QWidget* parent) : KeloTapArea(parent) {
        setProperty("keloOverhangs", true);
        setRemoves(removes);
    }
    // The last one of a line (or a weighed line) is removed, not lowered.
    void setRemoves(bool removes) {
        setObjectName(removes ? u"lineRemove"_s : u"lineMinus"_s);
        if (removes == removes_) return;
        removes_ = removes;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(KeloColor::accent);
        const int size = removes_ ? 18 : 16;
        p.setFont(keloIconFont(size));
        // The icon sits at the area's top right, 30 in from its left edge.
        p.drawText(QRect(30, 1, size, size), Qt::AlignCenter,
                   (removes_ ? KeloIcon::closeCircle : KeloIcon::removeCircleOutline).text());
    }

private:
    bool removes_ = false;
};

// A line's content in its swipe row: the line view and its minus button.
// It keeps the line as last drawn and where it stood; the row's actions act
// on the line the bag holds now (BagGoodsList::currentLine).
class BagLine : public QWidget {
public:
    explicit BagLine(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(u"bagLine"_s);
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(0, 0, 0, 0);
    }

    qint64 position = 0;
    GoodsCartStruct line;
    QByteArray text;  // the line's JSON text as drawn
    bool showRemark = false;
    CsOrderGoods* view = nullptr;
    LineMinusButton* minus = nullptr;
};

KeloButton* bagFooterButton(const QString& label, std::optional<KeloIconData> icon, QWidget* parent) {
    auto* b = new KeloButton({.text = label, .size = {74, 38}, .fontSize = 14}, parent);
    if (icon) b->setPrefix(new KeloIconView(*icon, 16, KeloColor::secondaryText));
    return b;
}

}  // namespace

void BagGoodsList::setEditLine(EditLine edit) { editLineHook() = std::move(edit); }

BagGoodsList::BagGoodsList(QWidget* parent) : QWidget(parent) {
    setObjectName(u"bagGoodsList"_s);
    stack_ = new QStackedLayout(this);

    empty_ = new QWidget(this);
    empty_->setObjectName(u"bagEmpty"_s);
    auto* ev = new QVBoxLayout(empty_);
    ev->addStretch(2);
    auto* picture = new KeloImage({.thumb = u"assets/images/order/empty.order.png"_s, .width = 90, .height = 100,
                                   .fit = KeloBoxFit::contain, .exactSize = true},
                                  empty_);
    ev->addWidget(picture, 0, Qt::AlignHCenter);
    ev->addSpacing(15);
    auto* emptyText = keloLabel(QString(), 16, 400, KeloColor::secondaryText, empty_);
    emptyText->setAlignment(Qt::AlignCenter);
    ev->addWidget(emptyText);
    ev->addStretch(4);
    ev->addWidget(new BagDeskFeeSlot(false, empty_));
    stack_->addWidget(empty_);

    filled_ = new QWidget(this);
    auto* fv = new QVBoxLayout(filled_);
    fv->setContentsMargins(0, 0, 0, 0);
    fv->setSpacing(0);
    scroll_ = new QScrollArea(filled_);
    scroll_->setObjectName(u"bagLines"_s);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    column_ = new QWidget;
    column_->setObjectName(u"bagLinesColumn"_s);
    rowsLayout_ = new QVBoxLayout(column_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    // The line rows go in before the fee rows, which keep the place after them.
    feeBox_ = new QWidget(column_);
    feeBox_->setObjectName(u"bagFees"_s);
    auto* feeColumn = new QVBoxLayout(feeBox_);
    feeColumn->setContentsMargins(0, 0, 0, 0);
    feeColumn->setSpacing(0);
    rowsLayout_->addWidget(feeBox_);
    feeBox_->hide();
    rowsLayout_->addStretch(1);
    scroll_->setWidget(column_);
    group_ = new BagSwipeGroup(scroll_);
    fv->addWidget(scroll_, 1);
    chip_ = new OrderCashDiscountName(std::nullopt, {}, filled_);
    fv->addWidget(chip_);

    footer_ = new QWidget(filled_);
    footer_->setObjectName(u"bagFooter"_s);
    footer_->setFixedHeight(58);
    auto* fh = new QHBoxLayout(footer_);
    fh->setContentsMargins(12, 0, 12, 0);
    fh->setSpacing(12);
    auto* clear = bagFooterButton(QString(), KeloIcon::delete_, footer_);
    clear->setObjectName(u"bagClear"_s);
    connect(clear, &KeloTapArea::tapped, this, &BagGoodsList::clearCart);
    fh->addWidget(clear);
    auto* hold = bagFooterButton(QString(), std::nullopt, footer_);
    hold->setObjectName(u"bagHold"_s);
    connect(hold, &KeloTapArea::tapped, this, &BagGoodsList::holdDishes);
    fh->addWidget(hold);
    fh->addStretch(1);
    auto* stash = bagFooterButton(QString(), KeloIcon::filePaste, footer_);
    stash->setObjectName(u"bagPark"_s);
    connect(stash, &KeloTapArea::tapped, this, &BagGoodsList::park);
    fh->addWidget(stash);
    fh->addWidget(new BagDeskFeeSlot(true, footer_));
    fv->addWidget(footer_);
    stack_->addWidget(filled_);

    bindTexts(this, [emptyText, clear, hold, stash](const Translations& tr) {
        emptyText->setText(tr.checkstand.shoppingBag.empty);
        clear->setText(tr.checkstand.shoppingBag.clear);
        hold->setText(tr.checkstand.shoppingBag.waitCall);
        stash->setText(tr.checkstand.shoppingBag.stash);
    });

    if (ProviderScope* scope = ProviderScope::of(parent)) {
        sale_ = scope->read(checkStandNotifierRiver);
        // A desk's order is not parked: Park is for counter sales only, Hold for desks.
        SettleCartType* cartType = scope->read(settleCartTypeProvider);
        auto parkShown = [stash, hold, cartType] {
            stash->setVisible(cartType->state() != SettleCartType::kDesk);
            hold->setVisible(cartType->state() == SettleCartType::kDesk);
        };
        parkShown();
        connect(cartType, &Notifier::changed, stash, parkShown);
        connect(cartType, &Notifier::changed, this, [this] { rebuild(); });
        connect(scope->read(selectedDeskServiceFeeRpProvider), &Notifier::changed, this, [this] { rebuild(); });
        // The required marks follow the plan.
        connect(scope->read(mustPlanRpProvider), &Notifier::changed, this, [this] { rebuild(); });
    }
    if (sale_) connect(sale_, &Notifier::changed, this, [this] { rebuild(); });
    // The rows sit before the fee rows and the stretch. A language switch
    // reaches the rows there are: every line view sets its own texts.
    rowKeys_ = new KeloKeyedChildren(rowsLayout_, this);
    rebuild(true);
}

QList<QWidget*> BagGoodsList::minusButtons() const {
    QList<QWidget*> out;
    for (BagSwipeRow* row : rows_)
        for (auto* w : row->content()->findChildren<QWidget*>())
            if (w->objectName() == u"lineMinus" || w->objectName() == u"lineRemove") out << w;
    return out;
}

BagGoodsList::RemarkRule BagGoodsList::remarkRule() const {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope || (sale_ && sale_->deskInService.isPreOrder.value_or(false))) return {};
    return {.every = scope->read(generalSettingRpProvider)->state().orderSetting.orderGoodsRemarkOpen.value_or(false),
            .customItems = scope->read(temporaryGoodsSettingRpProvider)->state().remarkOpen};
}

BagSwipeRow* BagGoodsList::buildRow(qint64 position, const GoodsCartStruct& line, const QByteArray& text,
                                     const RemarkRule& remark) {
    auto* content = new BagLine;
    // The row is redrawn a moment after the bag changes: a tap acts on the
    // line as the bag holds it now, not on the copy the row was drawn from.
    auto* minus = new LineMinusButton(false, content);
    // 3 above the line's content and 6 beyond its right edge, the touch area
    // 30 to the left, 1 above, 14 to the right (as far as the row goes) and 60 below.
    minus->setGeometry(360 - 12 + 6 - 18 - 30, 30 - 3 - 18 - 1, 30 + 18 + 12, 1 + 18 + 60);
    content->minus = minus;
    connect(minus, &KeloTapArea::tapped, this, [this, content] {
        if (auto at = currentLine(content->position, content->line)) (void)bagLineMinus(sale_, at->first, at->second);
    });
    auto* row = new BagSwipeRow(
        content,
        [this, content] {
            if (auto at = currentLine(content->position, content->line)) (void)bagLineRemove(sale_, at->first, at->second);
        },
        column_);
    group_->add(row);
    showLine(row, position, line, text, remark);
    return row;
}

void BagGoodsList::showLine(BagSwipeRow* row, qint64 position, const GoodsCartStruct& line, const QByteArray& text,
                            const RemarkRule& remark) {
    auto* content = static_cast<BagLine*>(row->content());
    const bool showRemark = remark.shows(line);
    if (content->view && content->position == position && content->text == text && content->showRemark == showRemark) return;
    content->position = position;
    content->line = line;
    content->text = text;
    content->showRemark = showRemark;
    CsOrderGoodsArgs args{.from = u"menu"_s,
                          .onTap = [this, content] {
                              if (auto at = currentLine(content->position, content->line)) editLine(at->first, at->second);
                          },
                          .showRemark = showRemark,
                          .selectable = false,
                          .index = 0};
    // A new count, price or look goes into the view there is; the row, a
    // finger on it, its swipe and the list's scroll stay.
    if (content->view) {
        content->view->showLine(line, std::move(args));
    } else {
        content->view = new CsOrderGoods(line, std::move(args), content);
        content->layout()->addWidget(content->view);
    }
    content->minus->setRemoves(line.goodsType == 2 || line.number <= 1);
    content->minus->raise();
    row->fitContent();
}

std::optional<std::pair<qint64, GoodsCartStruct>> BagGoodsList::currentLine(qint64 position, const GoodsCartStruct& drawn) const {
    if (!sale_) return std::nullopt;
    const QList<GoodsCartStruct>& lines = sale_->shoppingBagList;
    auto at = [&](qsizetype i) { return std::optional(std::pair{qint64(i), lines[i]}); };
    const bool inRange = position >= 0 && position < lines.size();
    // The cart keys a line by its id; lines sharing one (a server cart's
    // split lines) are told apart by their place, then their merge key.
    if (inRange && lines[position].id == drawn.id) return at(position);
    qsizetype byId = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].id == drawn.id) {
            if (lines[i].md5 == drawn.md5) return at(i);
            if (byId < 0) byId = i;
        }
    if (byId >= 0) return at(byId);
    // A line written again (an edit replaces it) has a new id but the same
    // goods and merge key, at its place or elsewhere in the bag.
    auto same = [&](const GoodsCartStruct& l) { return l.goodsId == drawn.goodsId && l.md5 == drawn.md5; };
    if (inRange && same(lines[position])) return at(position);
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (same(lines[i])) return at(i);
    // The line has left the bag; its row goes with the next redraw.
    return std::nullopt;
}

QList<ServiceFeeForRender> BagGoodsList::shownFees() const {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope || !sale_ || sale_->deskInService.state != 1) return {};
    if (scope->read(settleCartTypeProvider)->state() != SettleCartType::kDesk) return {};
    QList<ServiceFeeForRender> out;
    for (const ServiceFeeForRender& fee : scope->read(selectedDeskServiceFeeRpProvider)->state())
        if (fee.join) out << fee;
    return out;
}

void BagGoodsList::rebuildFees(const QList<ServiceFeeForRender>& fees) {
    if (fees == fees_ && feeRows_.size() == fees.size()) return;
    fees_ = fees;
    // Keyed by fee: a fee that stays keeps its row and shows its new figures
    // (a finger on the row, dragging the bag, keeps it).
    if (!feeKeys_) feeKeys_ = new KeloKeyedChildren(feeBox_->layout(), this);
    QStringList keys;
    keys.reserve(fees.size());
    for (const ServiceFeeForRender& fee : fees) keys << QString::number(fee.serviceType) + u':' + QString::number(fee.id);
    feeKeys_->update(
        keys, [this, &fees](int i) -> QWidget* { return new DeskServiceFeeInShoppingBag(fees[i], feeBox_); },
        [&fees](QWidget* row, int i) { static_cast<DeskServiceFeeInShoppingBag*>(row)->showFee(fees[i]); });
    feeRows_.clear();
    for (QWidget* row : feeKeys_->children()) feeRows_ << static_cast<DeskServiceFeeInShoppingBag*>(row);
    feeBox_->setVisible(!fees.isEmpty());
}

void BagGoodsList::rebuild(bool force) {
    QList<GoodsCartStruct> lines = sale_ ? sale_->shoppingBagList : QList<GoodsCartStruct>{};
    // The lines of goods (in their spec) the store's required-items plan
    // names carry its tag.
    if (ProviderScope* scope = ProviderScope::of(this)) {
        QSet<QString> named;
        const GetStoreMustPlanResp& plan = scope->read(mustPlanRpProvider)->state();
        for (const GetStoreMustPlanGoodsItem& g : plan.goods.value_or(QList<GetStoreMustPlanGoodsItem>{}))
            named.insert(QString::number(g.goodsId) + u'_' + QString::number(g.specId));
        // Read first, written only where a tag changes: the copy of a long
        // bag shares its lines with the bag until then.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const GoodsCartStruct& l = std::as_const(lines)[i];
            const bool required =
                !named.isEmpty() && named.contains(QString::number(l.goodsId) + u'_' + QString::number(l.specId));
            if (required) {
                if (l.isRequired != true) lines[i].isRequired = true;
            } else if (l.isRequired.value_or(false)) {
                lines[i].isRequired = false;
            }
        }
    }
    const QList<ServiceFeeForRender> fees = shownFees();
    // The lines' JSON texts, written one after the other into one buffer as
    // a JSON list: the comparison key, each row's own key (by where its text
    // ends) and the display's list at once. The buffer of the rebuild before
    // last is written over, so a long bag neither joins its texts again nor
    // takes fresh memory every time.
    QByteArray& all = spareKey_;
    all.resize(0);  // keeps the buffer
    all.reserve(shownKey_.size() + 4096);
    QList<qsizetype>& ends = spareEnds_;
    ends.resize(0);
    ends.reserve(lines.size());
    auto rowKey = [](const QByteArray& list, const QList<qsizetype>& rowEnds, qsizetype i) {
        const qsizetype begin = i == 0 ? 1 : rowEnds[i - 1] + 1;
        return QByteArrayView(list).sliced(begin, rowEnds[i] - begin);
    };
    // A line its row drew at the same place and that has not changed since
    // takes the text the row holds: a count changed in a long bag writes
    // that one line, not all of them.
    const QList<QWidget*> drawn = rowKeys_->children();
    auto drawnLine = [&drawn](qsizetype i) -> const BagLine* {
        if (i >= drawn.size() || !drawn[i]) return nullptr;
        return static_cast<const BagLine*>(static_cast<BagSwipeRow*>(drawn[i])->content());
    };
    std::vector<bool> kept(size_t(lines.size()), false);
    all += '[';
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const GoodsCartStruct& l = std::as_const(lines)[i];
        if (i > 0) all += ',';
        const BagLine* row = drawnLine(i);
        if (row && row->view && row->position == i && json::sameText(row->line, l)) {
            // A row at its place holds the text shown there: read from the
            // shown list, in order, rather than from each row's own copy.
            const QByteArrayView before =
                i < rowEnds_.size() ? rowKey(shownKey_, rowEnds_, i) : QByteArrayView(row->text);
            all.append(before.size() == row->text.size() ? before : QByteArrayView(row->text));
            kept[size_t(i)] = true;
        } else {
            json::writeTextFrom(GoodsCartStruct::jsonModel(), &l, all);
        }
        ends << all.size();
    }
    all += ']';
    // A store discount chosen changes no line: the chip follows it at once.
    const QByteArray discountKey =
        sale_ && sale_->menuDatabase ? json::toText(sale_->menuDatabase->cashierDiscountJoinOrder) : QByteArray();
    const bool discountChanged = discountKey != shownDiscountKey_;
    shownDiscountKey_ = discountKey;
    if (!force && built_ && all == shownKey_ && fees == fees_) {
        if (discountChanged) chip_->refresh();
        return;
    }
    built_ = true;
    // The new texts become the shown ones; the old buffers are written over next time.
    std::swap(shownKey_, spareKey_);
    std::swap(rowEnds_, spareEnds_);

    // Rows are keyed by their line: a line that stays keeps its row and shows
    // what changed in it, a new line gets a row, a line gone takes its row.
    // An open swipe, a press and the scroll survive; so does the language.
    QStringList keys;
    keys.reserve(lines.size());
    for (const auto& l : std::as_const(lines)) keys << QString::number(l.id);
    const auto text = [&](qsizetype i) { return rowKey(shownKey_, rowEnds_, i).toByteArray(); };
    const RemarkRule remark = remarkRule();
    // Read through a const view: a write access would copy the whole bag
    // from the sale state it shares its lines with.
    const QList<GoodsCartStruct>& shown = lines;
    rowKeys_->update(
        keys, [&](int i) -> QWidget* { return buildRow(i, shown[i], text(i), remark); },
        [&](QWidget* row, int i) {
            // An unchanged line at its place is left alone without a copy of its text.
            auto* content = static_cast<BagLine*>(static_cast<BagSwipeRow*>(row)->content());
            const bool same = (i < drawn.size() && drawn[i] == row && kept[size_t(i)]) ||
                              (content->position == i && content->text == rowKey(shownKey_, rowEnds_, i));
            if (same && content->showRemark == remark.shows(shown[i])) return;
            showLine(static_cast<BagSwipeRow*>(row), i, shown[i], text(i), remark);
        });
    rows_.clear();
    for (QWidget* row : rowKeys_->children()) rows_ << static_cast<BagSwipeRow*>(row);
    rebuildFees(fees);
    chip_->refresh();
    // Fees alone fill the list too: the footer stays, the empty picture does not.
    stack_->setCurrentWidget(lines.isEmpty() && fees.isEmpty() ? empty_ : filled_);
    // The store's required-items plan recounts its goods in the new bag and
    // says again whether any are missing.
    if (ProviderScope* scope = ProviderScope::of(this); scope && sale_) {
        MustPlanRp* plan = scope->read(mustPlanRpProvider);
        plan->setSale(sale_);
        plan->handleUpdateMustGoods();
        plan->checkRequired();
    }

    // The display gets the lines' JSON text, made once above for the comparison.
    if (lines.isEmpty()) {
        sendToDisplay(ProviderScope::of(this), u"closeBusy"_s);
    } else {
        sendToDisplay(ProviderScope::of(this), u"cardGoods"_s, {{u"data"_s, QString::fromUtf8(shownKey_)}});
    }
}

void BagGoodsList::clearCart() {
    QPointer<BagGoodsList> self(this);
    const auto& tx = t().checkstand.shoppingBag;
    Navigator* nav = Global::navigator();
    if (!nav) return;
    nav->showAlert({.title = tx.clearCartConfirmTitle, .confirmText = tx.clear}).then(this, [self](DialogResult r) {
        if (!self || r != 1 || !self->sale_) return;
        if (ProviderScope* scope = ProviderScope::of(self)) scope->read(orderRemarkConfigRpProvider)->restore({});
        self->sale_->cartGoodsEmpty();
    });
}

void BagGoodsList::park() {
    if (!sale_ || !sale_->menuDatabase) return;
    const auto& tx = t().checkstand.shoppingBag;
    if (!sale_->menuDatabase->tiktokVerifyGoodsMap.empty()) return KeloNavigator::showToast(this, tx.tiktokStashBlocked);
    if (!sale_->menuDatabase->meituanVerifyGoodsMap.empty()) return KeloNavigator::showToast(this, tx.meituanStashBlocked);
    QString tag = sale_->orderType != 0 ? sale_->eatInPlateNumber : sale_->selfFetchPlateNumber;
    if (tag == u"-1") tag.clear();
    QPointer<BagGoodsList> self(this);
    showOrderStashDialog(this, tag).then(this, [self, tag](bool parked) {
        if (!self || !parked || !self->sale_) return;
        afterParkTagUpdate(self->sale_, ProviderScope::of(self), tag);
    });
}

void BagGoodsList::holdDishes() {
    if (sale_) (void)showDeskDishHoldOnDialog(this, sale_->shoppingBagList);
}

void BagGoodsList::editLine(qint64 position, const GoodsCartStruct& line) {
    if (!sale_) return;
    const auto& fb = t().checkstand.feedback;
    if (line.tiktokCouponInfo) return KeloNavigator::showToast(this, fb.tiktokReadonly);
    if (line.meituanCouponInfo) return KeloNavigator::showToast(this, fb.meituanReadonly);
    if (sale_->goodsPanelKey == u"tiktokVerifyList" || sale_->goodsPanelKey == u"meituanVerifyList")
        return KeloNavigator::showToast(this, fb.verifying);
    // An open item goes to its own dialog, which reads the line itself.
    if (line.goodsId == -100) {
        if (editLineHook()) editLineHook()(this, position, line);
        return;
    }
    Navigator* nav = Global::navigator();
    if (nav) nav->showLoading(fb.pleaseWait);
    QPointer<BagGoodsList> self(this);
    QPointer<CheckStandNotifier> sale(sale_);
    auto done = [nav] {
        if (nav) nav->hideLoading();
    };
    // The goods with its default choices, then the line's own choices put
    // back (spec, options, count, weight, set-meal parts, item discount), so
    // that Edit replaces the line with what the cashier changed and no more.
    auto open = [self, sale, done, position, line] {
        if (!sale) return done();
        GoodsDetailQuery query;
        query.id = line.goodsId;
        sale->handleGoodsDetailGet(line.cateIds.value_or(QList<qint64>{}), sale->selectedMemberInfo.id, query)
            .then(sale, [self, sale, done, position, line](const GoodsDetailGetRes& loaded) {
                if (!sale || loaded.resp.code != 0) return done();
                sale->cartGoodsInfoMixinGoodsDetail(line, position).then(sale, [self, sale, done, line](const Result<void>& mixed) {
                    done();
                    if (!mixed) qCWarning(lcBagLines).noquote() << "the line does not open for editing:" << mixed.error().message;
                    if (!mixed || !self || !sale || !self->isVisible()) return;
                    sale->isTempGoods = line.isTempGoods.value_or(false);
                    sale->printerId = line.printerId.value_or(0);
                    sale->notifyListenersDebounced();
                    openGoodsAddDialog(self, {.mode = GoodsAddDialogMode::edit});
                });
            });
    };
    // A custom item made at another terminal is not in the menu cache yet.
    KeloMenuDatabase* menu = sale_->menuDatabase;
    if (line.isTempGoods.value_or(false) && menu && !menu->goodsDetail(KeloMenuDatabase::kTakeAwayChannel, line.goodsId)) {
        const Json::Object query{{u"channel"_s, Json(u"0"_s)}, {u"id"_s, Json(line.goodsId)}};
        QPointer<KeloMenuDatabase> cache(menu);
        sale_->checkstandApi.goodsDetailGet(query, false).then(sale_, [cache, open](const ApiOutcome<GoodsDetailInterface>& r) {
            if (const GoodsDetailInterface* a = r.taken(); cache && a && a->data)
                cache->setGoodsDetail(KeloMenuDatabase::kTakeAwayChannel, *a->data);
            open();
        });
        return;
    }
    open();
}

}  // namespace kelo

#include "moc_bag_goods_list.cpp"
