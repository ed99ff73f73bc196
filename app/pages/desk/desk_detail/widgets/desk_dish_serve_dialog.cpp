/*
 * Loads the held dishes of one table order, lets the cashier tick them and sends the ticked ones
 * to be served. A fetch fills dishes_ and selected_, rebuildRows makes the row widgets, and
 * refresh shows the state; the toggles change only selected_ and then refresh. After a load the
 * rows must be rebuilt before the refresh, because refresh pairs rows_ with dishes_ by position.
 * When the outcome of a serve is unknown, the same fetch runs again and its listed signal decides
 * whether the dialog closes.
 */
#include "pages/desk/desk_detail/widgets/desk_dish_serve_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/desk/api/desk_console_api.h"
#include "pages/desk/desk_detail/widgets/desk_dish_rows.h"
#include "pages/desk/widgets/desk_dialog_scroll.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

constexpr int kServeDialogWidth = 600;
constexpr int kServeDialogHeight = 560;

QString serveOptions(const AssistantDeskOrderWaitCallGoods& d) {
    return deskDishOptionText(d.specName, d.attrStruct, d.ingredientStruct);
}

}  // namespace

DeskDishServeDialog::DeskDishServeDialog(qint64 deskOrderId, QWidget* parent)
    : KeloDialogLayout(kServeDialogWidth, kServeDialogHeight, nullptr, parent), deskOrderId_(deskOrderId) {
    setObjectName(u"deskDishServeDialog"_s);
    setPadding({});
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new KeloDialogHeader({}, body);
    column->addWidget(header);

    // The order of the three addWidget calls on this stack fixes the page numbers: 0 spinner, 1
    // empty text, 2 list. refresh and bodyState use these numbers directly.
    body_ = new QStackedWidget(body);
    QLabel* spinner = keloLabel(u"…"_s, 24, 400, KeloColor::secondaryText, body_);
    spinner->setAlignment(Qt::AlignCenter);
    body_->addWidget(spinner);
    empty_ = keloLabel(QString(), 14, 400, KeloColor::secondaryText, body_);
    empty_->setObjectName(u"serveEmpty"_s);
    empty_->setAlignment(Qt::AlignCenter);
    body_->addWidget(empty_);
    list_ = new QWidget;
    list_->setObjectName(u"serveList"_s);
    listColumn_ = new QVBoxLayout(list_);
    listColumn_->setContentsMargins(20, 0, 20, 0);
    listColumn_->setSpacing(0);
    listColumn_->addStretch(1);
    rowKeyed_ = new KeloKeyedChildren(listColumn_, this);
    body_->addWidget(deskDialogScroll(list_, body_));
    column->addWidget(body_, 1);

    auto* footWrap = new QWidget(body);
    auto* footRow = new QHBoxLayout(footWrap);
    footRow->setContentsMargins(20, 0, 20, 0);
    footer_ = new KeloDialogFooter({.onConfirm = [this] { handleConfirm(); }}, footWrap);
    selectAll_ = new DeskDishSelectAll(footer_);
    selectAll_->setObjectName(u"serveSelectAll"_s);
    connect(selectAll_, &KeloTapArea::tapped, this, &DeskDishServeDialog::toggleSelectAll);
    footer_->setLeading(selectAll_);
    footRow->addWidget(footer_);
    column->addWidget(footWrap);
    setChild(body);

    // The callback touches the header, empty_, footer_ and, through refresh, body_ and selectAll_,
    // so the binding comes after all of them are built.
    bindTexts(this, [this, header](const Translations& tr) {
        header->setTitle(tr.desk.holdOn.serveTitle);
        empty_->setText(tr.desk.holdOn.empty);
        footer_->confirmButton()->setText(tr.desk.holdOn.confirmServe);
        refresh();
    });
    fetchHoldOnGoods();
}

// Setting loading_ before the first refresh puts the spinner page up while the request runs. It
// serves both the first load and the second read after a serve whose outcome was lost.
void DeskDishServeDialog::fetchHoldOnGoods() {
    loading_ = true;
    refresh();
    QPointer<DeskDishServeDialog> self(this);
    DeskConsoleApi().deskOrderHoldOnDishes(deskOrderId_).then(this, [this](const auto& r) {
        // A failed load lists nothing.
        const auto* a = r.taken();
        dishes_ = a && a->data ? a->data->waitCallGoods : QList<AssistantDeskOrderWaitCallGoods>{};
        // An answer without data also gives an empty list, so listed_ is what tells "nothing is
        // held" from "the read failed"; both show the empty page.
        listed_ = a != nullptr;
        // Keys from an earlier read must go first: isAllSelected compares sizes, and a key whose
        // dish is no longer listed would upset that comparison.
        selected_.clear();
        // Every held dish starts ticked.
        for (const AssistantDeskOrderWaitCallGoods& d : std::as_const(dishes_)) selected_.insert(d.goodsMd5);
        loading_ = false;
        rebuildRows();
        refresh();
        // Comes last, so that a listener finds dishes_, listed_ and the rows already renewed and
        // may close the dialog.
        emit listed();
    });
}

// Builds one key per widget in the column. Two dishes A and B give the keys dish:A, rule:B,
// dish:B, with dishAt holding 0, -1, 1.
void DeskDishServeDialog::rebuildRows() {
    // A row only shows its dish (the dialog owns the ticks), so it is keyed by
    // what it shows: a dish listed as it was keeps its row, a rule goes with
    // the row after it.
    QStringList keys;
    QList<int> dishAt;  // the dish of each key; -1 for a rule
    for (qsizetype i = 0; i < dishes_.size(); ++i) {
        // The key is the dish's whole JSON text, so a change in any field written there, not just
        // another dish, yields a new key and a freshly built row.
        const QString shown = QString::fromUtf8(json::toText(dishes_[i]));
        if (i) {
            keys << u"rule:"_s + shown;
            dishAt << -1;
        }
        keys << u"dish:"_s + shown;
        dishAt << int(i);
    }
    ProviderScope* scope = ProviderScope::of(this);
    rowKeyed_->update(keys, [&](int k) -> QWidget* {
        if (dishAt[k] < 0) return deskDishRule(list_);
        const AssistantDeskOrderWaitCallGoods& d = dishes_[dishAt[k]];
        DeskDishRowView view{.name = d.goodsName,
                             .setMeal = d.goodsType == 1,
                             .options = serveOptions(d),
                             .count = d.goodsNum,
                             .price = CurrencyFormat::formatByRef(scope, d.totalPrice),
                             .namePrefix = u"serve"_s};
        for (const AssistantDeskOrderWaitCallGoods& part : d.subCartItem)
            view.parts << DeskDishRowPart{part.goodsName, part.goodsNum, serveOptions(part)};
        auto* row = new DeskDishRow(view, list_);
        // The tap carries goodsMd5 and not the index, since a kept row may stand at another
        // position after the next load.
        connect(row, &KeloTapArea::tapped, this, [this, key = d.goodsMd5] { toggleSelectItem(key); });
        return row;
    });
    // Rules are skipped here, so rows_[i] again belongs to dishes_[i]. The cast holds because the
    // builder returns a DeskDishRow for each key whose dishAt is not negative.
    rows_.clear();
    for (int k = 0; k < keys.size(); ++k)
        if (dishAt[k] >= 0) rows_ << static_cast<DeskDishRow*>(rowKeyed_->at(k));
}

// Counts units, not dishes: two ticked dishes with goodsNum 2 and 3 give 5.
qint64 DeskDishServeDialog::selectedCount() const {
    qint64 count = 0;
    for (const AssistantDeskOrderWaitCallGoods& d : dishes_)
        if (selected_.contains(d.goodsMd5)) count += d.goodsNum;
    return count;
}

// Comparing the size of a set with that of a list relies on each dish having its own goodsMd5. An
// empty list is not "all", so the box stays unticked then.
bool DeskDishServeDialog::isAllSelected() const { return !dishes_.isEmpty() && selected_.size() == dishes_.size(); }

// A partial selection is completed first; only a full one is cleared.
void DeskDishServeDialog::toggleSelectAll() {
    if (isAllSelected()) {
        selected_.clear();
    } else {
        for (const AssistantDeskOrderWaitCallGoods& d : std::as_const(dishes_)) selected_.insert(d.goodsMd5);
    }
    refresh();
}

void DeskDishServeDialog::toggleSelectItem(const QString& key) {
    // remove reports whether the key was there, so one call both tests the tick and takes it away.
    if (!selected_.remove(key)) selected_.insert(key);
    refresh();
}

KeloTapArea* DeskDishServeDialog::selectAllArea() const { return selectAll_; }

QString DeskDishServeDialog::selectedCountText() const { return selectAll_->countText(); }

QString DeskDishServeDialog::bodyState() const {
    switch (body_->currentIndex()) {
    case 0: return u"loading"_s;
    case 1: return u"empty"_s;
    default: return u"list"_s;
    }
}

void DeskDishServeDialog::refresh() {
    // Loading wins over the list: during a second read the old dishes are still held but the
    // spinner covers them.
    body_->setCurrentIndex(loading_ ? 0 : dishes_.isEmpty() ? 1 : 2);
    for (qsizetype i = 0; i < rows_.size() && i < dishes_.size(); ++i)
        rows_[i]->box()->setChecked(selected_.contains(dishes_[i].goodsMd5));
    selectAll_->showState(isAllSelected(), selectedCount());
}

void DeskDishServeDialog::handleConfirm() {
    if (submitting_) return;
    if (selected_.isEmpty()) {
        KeloNavigator::showToast(this, t().desk.holdOn.selectServeGoods);
        return;
    }
    // Stays set through the second read after a lost answer, so another press cannot send the same
    // dishes while their fate is open.
    submitting_ = true;
    DeskOrderDishesServeReq req{.deskOrderId = deskOrderId_};
    for (const AssistantDeskOrderWaitCallGoods& d : std::as_const(dishes_))
        if (selected_.contains(d.goodsMd5)) req.goods << AssistantDeskOrderStartCook::of(d);
    // The sent keys are kept apart from selected_, because the second read clears that set and
    // ticks whatever it finds.
    QSet<QString> sent;
    for (const AssistantDeskOrderStartCook& g : std::as_const(req.goods)) sent.insert(g.goodsMd5);
    DeskConsoleApi().deskOrderDishesServe(req).then(this, [this, sent](const ApiOutcome<BaseApiModel>& r) {
        // With a known outcome the flag is released at once. A serve that was taken closes with 1;
        // a refused one leaves dishes and ticks as they were.
        if (!r.unknown()) {
            submitting_ = false;
            if (r.taken()) KeloNavigator::pop(this, 1);
            return;
        }
        // Lost: serving only marks the dishes served. The held dishes read
        // again say whether they are; any still held stay to be sent again.
        QPointer<DeskDishServeDialog> self(this);
        // Connected before the fetch starts, so its signal cannot be missed, and for a single
        // shot, so that later reads do not run this check again.
        connect(this, &DeskDishServeDialog::listed, this, [self, sent] {
            if (!self) return;
            self->submitting_ = false;
            // A failed read proves nothing, so it counts as still held and the dialog stays. With
            // a and b sent, a new list of b and c also keeps it open, while a list of c alone
            // closes it with 1.
            bool held = !self->listed_;
            for (const AssistantDeskOrderWaitCallGoods& d : std::as_const(self->dishes_)) held = held || sent.contains(d.goodsMd5);
            if (!held) KeloNavigator::pop(self, 1);
        }, Qt::SingleShotConnection);
        fetchHoldOnGoods();
    });
}

Future<QVariant> showDeskDishServeDialog(const QWidget* context, qint64 deskOrderId) {
    return KeloNavigator::showDialog(context, new DeskDishServeDialog(deskOrderId), {.barrierDismissible = true});
}

}  // namespace kelo

#include "moc_desk_dish_serve_dialog.cpp"
