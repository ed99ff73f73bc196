/*
 * Builds the stock and price dialogs for goods and add-ons, two booking stock batch dialogs and
 * the table of linked goods. Each editor class edits its own copy of a record: fields and switches
 * write into the copy, showState() brings the widgets already made into line with it, and
 * confirm() hands it on. The stock editors close at once and leave the answer to others; the price
 * editors send the save themselves and stay open until one is taken. The batch functions keep
 * their state in shared pointers held by their handlers. Answers come later, so handlers look at a
 * QPointer before using a dialog or notifier.
 */
#include "pages/goods/manage/widgets/goods_dialogs.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/goods/manage/widgets/goods_booking_stock_dialog.h"
#include "pages/goods/manage/widgets/goods_kit.h"
#include "pages/goods/state/goods_status_texts.h"
#include "pages/goods/store_goods/apis/store_goods_api.h"
#include "pages/goods/store_goods/notifier/notifier_store_goods.h"
#include "provider/global/global_notifier.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "utils/number_text.h"
#include "pages/goods/store_goods/editor/kit/goods_editor_kit.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace kelo {

using namespace Qt::StringLiterals;
using namespace goods;

namespace {

// May give null, so its users here test the pointer first. It serves loading marks and toasts that
// must not depend on a dialog still being open.
Navigator* nav() { return Global::navigator(); }

void toastFrom(const QWidget* from, const QString& text) { KeloNavigator::showToast(from, text); }

// Takes the currency from the scope found through `from`. The dialog constructors call it with
// `this` before showDialog() runs, so the lookup has to work for a widget that is not on screen
// yet.
QString amountText(const QWidget* from, double amount) {
    return CurrencyFormat::formatByRef(ProviderScope::of(from), Number(amount));
}

QString numberShown(const Number& n) { return numberText(n); }

// The dialog frame: a column of the title row, a scrolling body and the footer.
struct DialogFrame {
    // `column` is the dialog's whole content and `body` the layout inside the scrolling part.
    // body->parentWidget() is the widget that layout sits on, and the dialogs use it as parent for
    // their fields.
    QWidget* column;
    QVBoxLayout* body;
};

// The title row and the footer stay outside the scroll area, which takes the spare height by its
// stretch of 1; a long list of specs therefore scrolls between them and Confirm stays in reach.
// `footerOut` is for a caller that needs a widget from the footer, as the goods price dialog does
// for its Confirm button; the others leave it null.
DialogFrame dialogFrame(KeloDialogLayout* dialog, const QString& title, const QString& amount,
                        std::function<void()> onConfirm, QWidget** footerOut = nullptr) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(getHeader(title, amount, column));
    auto* scroll = new QScrollArea(column);
    scroll->setFrameShape(QFrame::NoFrame);
    // The inner widget follows the width and height of the area. Without this it would keep its
    // own size, and the stretch the dialogs add at the end of the body would have no spare height
    // to fill.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A tap on a switch or a label inside would give the area the focus and
    // take it from the field the cashier is typing in.
    scroll->setFocusPolicy(Qt::NoFocus);
    keloTouchScroll(scroll);
    auto* inner = new QWidget;
    auto* body = new QVBoxLayout(inner);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    // The layout is already on `inner` here. The dialogs add their fields only after this function
    // has returned, and the resizable area grows with them.
    scroll->setWidget(inner);
    layout->addWidget(scroll, 1);
    QWidget* footer = getFooter(std::move(onConfirm), column);
    layout->addWidget(footer);
    if (footerOut) *footerOut = footer;
    dialog->setChild(column);
    return {column, body};
}

// A width of 0 leaves the label at its natural size. The stock lines pass 76 and 90, so the fields
// and switches of lines placed under each other start at the same x whatever the length of the
// translated words.
QLabel* label(const QString& text, QWidget* parent, int width = 0) {
    auto* l = keloLabel(text, 14, 400, KeloColor::text, parent);
    if (width) l->setFixedWidth(width);
    return l;
}

// A dialog's content that scrolls when it is taller than the dialog.
QWidget* scrolling(QWidget* content) {
    // The area takes ownership of `content` through setWidget(), so the caller hands over the
    // widget and keeps no duty to delete it. Its layout must be set before the call, as both batch
    // dialogs do.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);  // as the dialog frame's
    keloTouchScroll(scroll);
    scroll->setWidget(content);
    return scroll;
}

KeloSwitch* switchOf(bool on, QWidget* parent, qreal scale = 0.9) {
    return new KeloSwitch({.value = on, .alignment = Qt::AlignVCenter | Qt::AlignLeft, .scale = scale}, parent);
}

// One line of a stock block: its label, its field, and a labelled switch
// whose tap runs `toggle`; the owner sets the switch and shows or hides the line.
struct StockLine {
    QWidget* line;
    KeloSwitch* sw;
};
StockLine stockSettingLine(QWidget* parent, const QString& text, QWidget* field, const QString& switchText, bool on,
                           std::function<void()> toggle) {
    // The line is made a child of `parent` but put in no layout here. The caller adds it where it
    // belongs: the remaining stock straight into the body, the initial stock into a block of its
    // own that can be hidden.
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(label(text, line, 76));
    row->addWidget(field);
    row->addSpacing(12);
    row->addWidget(label(switchText, line, 90));
    auto* sw = switchOf(on, line);
    // The new state the signal carries is dropped: `toggle` flips the value in the owner's record,
    // and the owner's showState() then sets the switch from that record. The record thus stays the
    // one source of what is shown. The line is the connection's context, so the handler ends with
    // it.
    QObject::connect(sw, &KeloSwitch::changed, line, [toggle] { toggle(); });
    row->addWidget(sw);
    row->addStretch(1);
    return {line, sw};
}

// The price dialogs' "Store-specific Price" line: its switch, 8 from the label, turns
// the store price on or off and runs `changed` with the new state.
KeloSwitch* storePriceLine(QVBoxLayout* body, QWidget* parent, bool on, std::function<void(bool)> changed) {
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(label(t().goods.priceDialog.storeIndependentPrice, parent));
    KeloSwitch* sw = switchOf(on, parent, 0.7);
    // Unlike the stock lines, this one passes the switch's new state on, so the owner assigns it
    // instead of flipping a value. `parent` is the connection's context and must live as long as
    // the switch is in use.
    QObject::connect(sw, &KeloSwitch::changed, parent, std::move(changed));
    line->addWidget(sw);
    line->addStretch(1);
    body->addLayout(line);
    return sw;
}

}  // namespace

// ---- goods stock

DialogGoodsStockEditor::DialogGoodsStockEditor(GoodsNotifier* goods, const GoodsStockEditArgs& args,
                                               QList<GoodsStoreGoodsStockData> storeSpec, qint64 channel,
                                               GoodsStockSave onConfirm,
                                               const QList<qint64>& channelGoodsData, QWidget* parent)
    : KeloDialogLayout(500, 300, nullptr, parent),
      goods_(goods),
      args_(args),
      records_(std::move(storeSpec)),
      channel_(channel),
      onConfirm_(std::move(onConfirm)),
      chooser_(goodsChannelChooserShown(GoodsSyncDialog::goodsStock, channelGoodsData, channel)) {
    setObjectName(u"DialogGoodsStockEditor"_s);
    // Replaces the 500 by 300 given to the base class. A goods with specs gets 420 for its several
    // blocks; one without gets 260 when the channel list contains 2 and 300 otherwise. With no
    // spec and channels 1 and 2, for example, the dialog is 260 high.
    setFrameSize(500, args.hasSpec ? 420 : (channelGoodsData.contains(2) ? 260 : 300));
    // Both text lists run parallel to records_, index for index, and get an entry even for records
    // that no block is made for. They hold the text as typed, while the records hold the figure
    // read from it; confirm() needs the text to judge a number the record could not hold.
    for (const GoodsStoreGoodsStockData& r : records_) {
        stockTexts_ << numberShown(r.stock);
        baseTexts_ << numberShown(r.defaultStock);
    }
    // The title shows a price only for a goods without specs. With specs each block writes its own
    // price beside the spec's name, and a record without a price leaves the place empty.
    const QString amount =
        !args.hasSpec && !records_.isEmpty() && records_.first().price ? amountText(this, *records_.first().price) : QString();
    DialogFrame frame = dialogFrame(this, args.name, amount, [this] { confirm(); });
    blocks_ = frame.body->parentWidget();
    // The blocks are made once: a switch shows or hides the initial stock, so a
    // field keeps its focus and the digits typed.
    QVBoxLayout* body = frame.body;
    body->addSpacing(10);
    const auto& s = t().goods.stockDialog;
    QPointer<DialogGoodsStockEditor> self(this);
    for (int i = 0; i < records_.size(); ++i) {
        GoodsStoreGoodsStockData& r = records_[i];
        // With a spec chosen only that spec gets a block; the other records stay in records_
        // untouched and are handed over with it. Blocks and records therefore differ in index:
        // with three records and the second one chosen, blockList_ has one entry whose `record` is
        // 1. Use `record`, not the block's position, to reach the data.
        if (args_.hasSpec && args_.specId && r.specId != *args_.specId) continue;
        if (!r.name.isEmpty()) {
            auto* line = new QHBoxLayout;
            line->addWidget(keloLabel(r.name, 14, 600, KeloColor::text, blocks_));
            line->addStretch(1);
            if (r.price) line->addWidget(label(amountText(this, *r.price), blocks_));
            body->addLayout(line);
            body->addSpacing(10);
        }
        StockBlock block{.record = i};
        block.stock = getInput(stockTexts_[i], [this, i](const QString& text) { handleInputValueDeal(i, u"stock"_s, text); },
                               true, blocks_);
        block.stock->setObjectName(u"goodsStockInput"_s);
        stockInputs_ << block.stock;
        // Stock type 0 is unlimited and 1 limited, so a tap flips between the two. The handler
        // looks the record up by index on every tap instead of keeping `r`, because a reference
        // into the list would dangle once the list is detached or reallocated.
        const StockLine stockLine = stockSettingLine(blocks_, s.remainingStock, block.stock, s.unlimited, r.stockType == 0, [self, i] {
            if (!self) return;
            self->records_[i].stockType = self->records_[i].stockType == 0 ? 1 : 0;
            self->showState();
        });
        body->addWidget(stockLine.line);
        block.limit = stockLine.sw;
        limitSwitches_ << block.limit;
        const bool weighed = args_.type == 2;
        // Whole numbers only, unless the goods is weighed (three decimals).
        auto* base = new KeloFormInput({.value = baseTexts_[i],
                                        .size = {180, 44},
                                        .keyboardType = weighed ? KeloInputType::numberDecimal : KeloInputType::number,
                                        .integerMode = !weighed,
                                        .decimalMode = weighed,
                                        .decimalDigits = weighed ? 3 : 2},
                                       blocks_);
        base->setObjectName(u"goodsBaseStockInput"_s);
        connect(base, &KeloFormInput::changed, this,
                [this, i](const QString& text) { handleInputValueDeal(i, u"defaultStock"_s, text); });
        baseInputs_ << base;
        // The same pattern for the next-day reset: 1 is on, and a tap on any other value turns it
        // on. The figure in the field is not touched by the switch.
        const StockLine baseLine = stockSettingLine(blocks_, s.initialStock, base, s.resetNextDay, r.isFullOfNextDay == 1, [self, i] {
            if (!self) return;
            self->records_[i].isFullOfNextDay = self->records_[i].isFullOfNextDay == 1 ? 0 : 1;
            self->showState();
        });
        // The gap above the initial stock goes with it.
        block.baseBlock = new QWidget(blocks_);
        auto* baseColumn = new QVBoxLayout(block.baseBlock);
        baseColumn->setContentsMargins(0, 20, 0, 0);
        baseColumn->addWidget(baseLine.line);
        block.reset = baseLine.sw;
        body->addWidget(block.baseBlock);
        body->addSpacing(20);
        blockList_ << block;
    }
    // The channel chooser works on the notifier itself, so it is left out when there is none, even
    // if the channel rules would show it.
    if (chooser_ && goods_) body->addWidget(new ChannelChoose(goods_, blocks_));
    body->addStretch(1);
    // Needed once at the end of construction: until it runs, the initial stock block of an
    // unlimited record would be visible.
    showState();
}

// The only place that brings switches and blocks in line with the records; handlers change a
// record and then call it. Hiding the initial stock clears nothing: a record with a default stock
// of 20 that is switched to unlimited and back shows 20 again, and 20 is also what is handed over
// in between.
void DialogGoodsStockEditor::showState() {
    for (const StockBlock& b : std::as_const(blockList_)) {
        const GoodsStoreGoodsStockData& r = records_[b.record];
        if (b.limit->value() != (r.stockType == 0)) b.limit->setValue(r.stockType == 0);
        if (b.reset->value() != (r.isFullOfNextDay == 1)) b.reset->setValue(r.isFullOfNextDay == 1);
        b.baseBlock->setVisible(r.stockType == 1);
    }
}

namespace {
// A typed number: whole or decimal, a sign allowed; nothing for any other text.
std::optional<Number> typedNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    static const QRegularExpression whole(u"^[+-]?[0-9]+$"_s);
    // Digits are needed on at least one side of the point, so "1." reads as 1 and ".5" as 0.5,
    // while "." alone, "-" and "1e5" give nothing. This lets a number be read while it is still
    // being typed.
    static const QRegularExpression decimal(u"^[+-]?([0-9]+\\.[0-9]*|\\.[0-9]+)$"_s);
    if (whole.match(trimmed).hasMatch()) {
        bool ok = false;
        const qint64 v = trimmed.toLongLong(&ok);
        // A whole number beyond 64 bits, such as 9223372036854775808, fails toLongLong() and is
        // kept as a double. It must not become nothing here: stockTooLarge() needs its size to
        // refuse it.
        return ok ? Number(v) : Number(trimmed.toDouble());
    }
    if (decimal.match(trimmed).hasMatch()) return Number(trimmed.toDouble());
    return std::nullopt;
}

// A goods stock figure: an empty or unreadable text counts as 0.
Number goodsStockFigure(const QString& text) { return typedNumber(text).value_or(Number(qint64(0))); }

// An add-on stock figure: a whole number, an empty text counting as 0;
// nothing for any other text.
std::optional<qint64> ingredientStockFigure(const QString& text) {
    // A field with nothing but spaces counts as empty too. The two outcomes differ for the caller:
    // a cleared field sets the stock to 0, while a lone "-" gives nothing, so the figure entered
    // before it stays.
    if (text.trimmed().isEmpty()) return 0;
    const auto n = typedNumber(text);
    if (!n || !n->isInt()) return std::nullopt;
    return n->toInt();
}

// A typed stock beyond what a stock figure holds (kGoodsStockMax either
// way): sent, it would be read as another number than the one shown.
bool stockTooLarge(const QString& text) {
    // The limit itself is still allowed and the sign does not matter. Text that is no number is
    // not too large; what it stands for is left to the functions that read the figure.
    const auto n = typedNumber(text);
    return n && std::abs(n->toReal()) > double(kGoodsStockMax);
}

// A typed store price: a text that does not parse keeps the last one.
void takeTypedPrice(const QString& text, double& price) {
    // Differs from the stock figure, where an empty text means 0. With a price of 12.5, clearing
    // the field leaves 12.5 in the record, and typing "9" then makes it 9, so a price never drops
    // to 0 merely because the cashier is retyping it.
    if (const auto n = typedNumber(text)) price = n->toReal();
}
}  // namespace

void DialogGoodsStockEditor::handleInputValueDeal(int index, const QString& key, const QString& text) {
    // The index is one into records_, not into the blocks. The two text lists have the same length
    // as records_, so this one check covers them as well.
    if (index < 0 || index >= records_.size()) return;
    if (key == u"stock"_s) {
        stockTexts_[index] = text;
        // Text and figure are stored together at every change, so confirm() can run at any moment
        // without reading the fields. Any key other than "stock" means the initial stock.
        records_[index].stock = goodsStockFigure(text);
    } else {
        baseTexts_[index] = text;
        records_[index].defaultStock = goodsStockFigure(text);
    }
}

void DialogGoodsStockEditor::confirm() {
    // The dialog may still take a tap while it closes; without this a second tap on Confirm would
    // hand the records over twice.
    if (confirmed_) return;
    // A figure too long to be held is refused here: nothing is handed over.
    for (const StockBlock& b : std::as_const(blockList_))
        if (stockTooLarge(stockTexts_[b.record]) || stockTooLarge(baseTexts_[b.record])) {
            toastFrom(this, t().goods.stockDialog.stockTooLarge);
            return;
        }
    // The records go to be saved and the dialog closes: the caller tells how
    // the store answered.
    confirmed_ = true;
    // The whole list goes out, including records that had no block because one spec was chosen.
    // The flag above is set first, so a tap handled during this call finds the dialog already
    // confirmed.
    if (onConfirm_) onConfirm_(records_);
    KeloNavigator::pop(this);
}

void openGoodsStockEditor(QWidget* from, GoodsNotifier* goods, const GoodsStockEditArgs& args,
                          const QList<GoodsStoreGoodsStockData>& rows, GoodsStockSave save) {
    // Without a notifier the dialog still opens, with channel 0 and no channel chooser. `save` is
    // moved in, so the dialog holds the function that receives the records.
    auto* dialog = new DialogGoodsStockEditor(goods, args, rows, goods ? goods->channel : 0, std::move(save),
                                              storeChannelGoodsData(from));
    KeloNavigator::showDialog(from, dialog);
}

GoodsStockEditors goodsStockEditors(QWidget* from, GoodsNotifier* goods) {
    // The functions handed out can outlive the screen and the notifier, so both are held weakly.
    // Once the screen is gone a call does nothing. A lost notifier reaches the goods stock dialog
    // as null, which that dialog accepts.
    QPointer<QWidget> screen(from);
    QPointer<GoodsNotifier> notifier(goods);
    GoodsStockEditors editors;
    editors.openStock = [screen, notifier](const GoodsStockEditArgs& args, const QList<GoodsStoreGoodsStockData>& rows,
                                           GoodsStockSave save) {
        if (screen) openGoodsStockEditor(screen, notifier, args, rows, std::move(save));
    };
    editors.openBooking = [screen, notifier](const GoodsStockEditArgs& args, const QList<GoodsBookingStockStruct>& groups) {
        if (screen) openGoodsBookingStockEditor(screen, notifier, args, groups);
    };
    return editors;
}

// ---- add-on stock

DialogIngredientStockEditor::DialogIngredientStockEditor(
    GoodsNotifier* goods, const GoodsStoreIngredientListStruct& ingredient,
    std::function<Future<bool>(const GoodsStoreIngredientListStruct&)> onConfirm, const QList<qint64>& channelGoodsData,
    QWidget* parent)
    : KeloDialogLayout(500, 340, nullptr, parent),
      goods_(goods),
      copy_(ingredient),  // a value: edits stay in the dialog until Confirm
      stockText_(QString::number(ingredient.stock)),
      baseText_(QString::number(ingredient.defaultStock)),
      onConfirm_(std::move(onConfirm)),
      chooser_(goodsChannelChooserShown(GoodsSyncDialog::ingredientStock, channelGoodsData, goods ? goods->channel : 0)) {
    setObjectName(u"DialogIngredientStockEditor"_s);
    // priceFrom picks the price in the title: 1 the group's, 2 the store's, 0 the plain price.
    // With price 5, group price 4 and store price 6, a priceFrom of 2 shows 6. Any value outside 0
    // to 2 also lands on the plain price here, and hasAmount below then keeps it from being shown.
    const double amount = copy_.priceFrom == 1 ? copy_.priceGroup : copy_.priceFrom == 2 ? copy_.storePrice : copy_.price;
    const bool hasAmount = copy_.priceFrom >= 0 && copy_.priceFrom <= 2;
    DialogFrame frame = dialogFrame(this, copy_.name, hasAmount ? amountText(this, amount) : QString(), [this] { confirm(); });
    body_ = frame.body->parentWidget();
    // Made once, like the goods dialog's blocks.
    QVBoxLayout* body = frame.body;
    const auto& s = t().goods.stockDialog;
    body->addSpacing(6);
    auto* stock = getInput(stockText_, [this](const QString& text) { handleInputValueDeal(u"stock"_s, text); }, false, body_);
    inputs_ << stock;
    QPointer<DialogIngredientStockEditor> self(this);
    // Works as in the goods stock dialog, but on the single copy_ instead of a list, so no index
    // is needed.
    const StockLine stockLine = stockSettingLine(body_, s.remainingStock, stock, s.unlimited, copy_.stockType == 0, [self] {
        if (!self) return;
        self->copy_.stockType = self->copy_.stockType == 0 ? 1 : 0;
        self->showState();
    });
    limit_ = stockLine.sw;
    body->addWidget(stockLine.line);
    auto* base = getInput(baseText_, [this](const QString& text) { handleInputValueDeal(u"defaultStock"_s, text); }, false,
                          body_);
    inputs_ << base;
    const StockLine baseLine = stockSettingLine(body_, s.initialStock, base, s.resetNextDay, copy_.isFullOfNextDay == 1, [self] {
        if (!self) return;
        self->copy_.isFullOfNextDay = self->copy_.isFullOfNextDay == 1 ? 0 : 1;
        self->showState();
    });
    reset_ = baseLine.sw;
    baseBlock_ = new QWidget(body_);
    auto* baseColumn = new QVBoxLayout(baseBlock_);
    baseColumn->setContentsMargins(0, 20, 0, 0);
    baseColumn->addWidget(baseLine.line);
    body->addWidget(baseBlock_);
    body->addSpacing(20);
    if (chooser_ && goods_) body->addWidget(new ChannelChoose(goods_, body_));
    body->addStretch(1);
    showState();
}

// Same rules as the goods dialog: type 0 marks the stock unlimited, and the initial stock shows
// for type 1 only. The hidden figure and its reset mark stay in copy_ and go along on Confirm.
void DialogIngredientStockEditor::showState() {
    if (limit_->value() != (copy_.stockType == 0)) limit_->setValue(copy_.stockType == 0);
    if (reset_->value() != (copy_.isFullOfNextDay == 1)) reset_->setValue(copy_.isFullOfNextDay == 1);
    baseBlock_->setVisible(copy_.stockType == 1);
}

void DialogIngredientStockEditor::handleInputValueDeal(const QString& key, const QString& text) {
    // The text is stored even when no figure can be read from it, since confirm() measures the
    // text. Typing "7" and then replacing it with "-" leaves the text "-" and the figure 7.
    const bool stock = key == u"stock"_s;
    (stock ? stockText_ : baseText_) = text;
    // A text that is not a whole number keeps the last whole-number entry.
    if (const auto v = ingredientStockFigure(text)) (stock ? copy_.stock : copy_.defaultStock) = *v;
}

void DialogIngredientStockEditor::confirm() {
    if (confirmed_) return;
    // A whole number too long to be held would keep the last figure unsaid.
    if (stockTooLarge(stockText_) || stockTooLarge(baseText_)) {
        toastFrom(this, t().goods.stockDialog.stockTooLarge);
        return;
    }
    // The copy goes to be saved and the dialog closes: the notifier tells how
    // the store answered.
    confirmed_ = true;
    // The future that comes back is not awaited: the dialog closes whatever the store answers.
    if (onConfirm_) onConfirm_(copy_);
    KeloNavigator::pop(this);
}

void openIngredientStockEditor(QWidget* from, GoodsNotifier* goods, const GoodsStoreIngredientListStruct& ingredient) {
    QPointer<GoodsNotifier> notifier(goods);
    auto* dialog = new DialogIngredientStockEditor(
        goods, ingredient,
        [notifier](const GoodsStoreIngredientListStruct& edited) {
            // The dialog can outlive the notifier. The function still has to give a future, so it
            // gives one already answered with false instead of calling a dead object.
            if (!notifier) return Future<bool>::ready(false);
            return notifier->handleIngredientStockSet(edited);
        },
        storeChannelGoodsData(from));
    KeloNavigator::showDialog(from, dialog);
}

// ---- booking batch

void openBookingInitialStockBatch(QWidget* from, GoodsNotifier* goods) {
    // The dialog's state, shared by the handlers because this function returns long before the
    // dialog closes. Type 0 is unlimited and 1 custom. `stock` is optional so that a number not
    // yet entered can be told from a 0, which is a valid stock.
    struct Values {
        qint64 type = 0;
        std::optional<qint64> stock;
        qint64 refill = 0;
    };
    auto values = std::make_shared<Values>();
    // Read once at opening. Type 2 changes two things below: the hint of the custom choice, and
    // the next-day box, which is not made at all, so `refill` stays 0 in the request.
    const qint64 bookingType = ProviderScope::of(from)->read(goodsBookingSettingRpProvider)->state().bookingStockType;
    const auto& b = t().goods.bookingStock;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* tip = new KeloParagraph(b.batchAdjustInitialStockTip, KeloTheme::font(12), KeloColor::message, 18, content);
    column->addWidget(tip);
    column->addWidget(keloLabel(b.initialStock, 14, 700, KeloColor::text, content));
    auto* choices = new QWidget(content);
    auto* choiceColumn = new QVBoxLayout(choices);
    choiceColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(choices);
    // Made once: a choice marks its circle and shows or hides the number row,
    // so the number being typed keeps its field, its focus and its digits.
    auto circles = std::make_shared<QList<QPointer<KeloRadioCircle>>>();
    // Made before the two choices because showType has to hold it, but added to the layout after
    // them, which puts the number below the Custom line.
    auto* stockRow = new QWidget(choices);
    // `circles` is still empty when this lambda is made; it shares the list, so it sees the
    // circles the loop adds later. A circle's position in the list is its type, which holds only
    // as long as the loop adds type 0 before type 1. The QPointers let a late call skip widgets
    // that are gone.
    const auto showType = [values, circles, stockRow = QPointer<QWidget>(stockRow)] {
        for (int type = 0; type < circles->size(); ++type)
            if (KeloRadioCircle* circle = circles->at(type)) circle->setSelected(values->type == type);
        if (stockRow) stockRow->setVisible(values->type == 1);
    };
    for (qint64 type : {qint64(0), qint64(1)}) {
        auto* line = new KeloTapArea(choices);
        line->setObjectName(u"bookingInitialStockChoice"_s);
        line->setProperty("choiceValue", type);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* circle = new KeloRadioCircle(values->type == type, std::nullopt, line);
        *circles << circle;
        row->addWidget(circle);
        row->addWidget(label(type == 0 ? b.unlimited : b.custom, line));
        auto* hint = keloLabel(type == 0 ? b.unlimitedTip
                                         : (bookingType == 2 ? b.customInitialStockTipNoNextDay : b.customInitialStockTip),
                               12, 400, KeloColor::secondaryText, line);
        hint->setWordWrap(true);
        row->addWidget(hint, 1);
        // The whole line takes the tap, words and hint included, not just the circle. Choosing
        // Unlimited hides the number but keeps it, so going back to Custom shows what was typed.
        QObject::connect(line, &KeloTapArea::tapped, line, [values, showType, type] {
            values->type = type;
            showType();
        });
        choiceColumn->addWidget(line);
    }
    auto* stockLine = new QHBoxLayout(stockRow);
    stockLine->setContentsMargins(0, 0, 0, 0);
    auto* input = new KeloFormInput({.value = QString(), .size = {160, 38}, .keyboardType = KeloInputType::number}, stockRow);
    input->setObjectName(u"bookingInitialStockInput"_s);
    QObject::connect(input, &KeloFormInput::changed, input,
                     [values](const QString& text) { values->stock = goodsStockInput(text); });
    stockLine->addWidget(input);
    if (bookingType != 2) {
        auto* box = new KeloCheckbox({.checked = values->refill == 1}, stockRow);
        // The handler writes the state down and marks the box itself, so `refill` and the mark are
        // set in the same step.
        QObject::connect(box, &KeloCheckbox::changed, box, [values, box](bool on) {
            values->refill = on ? 1 : 0;
            box->setChecked(on);
        });
        stockLine->addSpacing(12);
        stockLine->addWidget(box);
        stockLine->addWidget(label(t().goods.stockDialog.resetNextDay, stockRow));
    }
    stockLine->addStretch(1);
    choiceColumn->addWidget(stockRow);
    // Runs after both circles are in the list and the number row is in the layout; it hides the
    // row, since the type starts at 0.
    showType();
    column->addStretch(1);
    QPointer<GoodsNotifier> notifier(goods);
    // The alert takes the confirm handler in its constructor, and the handler needs the alert to
    // show a toast over it and to close it. This shared holder breaks the circle: the handler
    // copies it now, and it is filled once the alert exists. It holds a weak pointer, so it does
    // not own the dialog.
    auto alertRef = std::make_shared<QPointer<KeloAlertCustom>>();
    auto confirm = [=] {
        if (!notifier) return;
        // Only a missing number is refused, and only for the custom choice; a 0 passes. The dialog
        // stays open, so the cashier can enter the number and confirm again.
        if (values->type == 1 && !values->stock) {
            toastFrom(*alertRef, b.enterInitialStock);
            return;
        }
        GoodsSetBookingInitialStockReq req;
        // Number and refill count for the custom choice only. If 20 with refill was entered and
        // Unlimited chosen afterwards, the request carries stock 0, refill 0 and type 0, so the
        // hidden entries do not reach the store.
        req.bookingInitialStock = values->type == 1 ? *values->stock : 0;
        req.bookingIsFullOfNextDay = values->type == 1 ? values->refill : 0;
        req.bookingStockType = values->type;
        // The selection is read at Confirm and copied into the request, so the batchReset() after
        // the answer cannot change what was sent. The current stock batch takes its ids when it
        // opens instead.
        for (const QVariant& k : notifier->selectedIds) req.goodsIds << k.toLongLong();
        req.storeId = notifier->storeId;
        // Closes before the request goes out. That is why the answer below is told through the
        // global navigator and not over this dialog.
        if (*alertRef) KeloNavigator::pop(*alertRef, 1);
        notifier->api().goodsBookingInitialStockBatchUpdate(req).then(
            notifier, [notifier](const ApiOutcome<BaseApiModel>& r) {
                // On a refusal nothing more happens here: the selection and the list stay as they
                // are, so the batch can be tried again.
                if (!notifier || r.refusal()) return;
                // A lost answer: the figures set again do no harm; the list shows what the store holds.
                if (auto* n = nav())
                    n->showToast(r.taken() ? t().goods.shared.dialogs.operationSuccess
                                           : t().goods.notifier.toasts.changeUnknown);
                // The selection is dropped only when the store took the change. After a lost
                // answer it stays while the list is read again, so the same goods can be sent once
                // more.
                if (r.taken()) notifier->batchReset();
                notifier->goodsListGet({.isReset = true});
            });
    };
    auto* alert = new KeloAlertCustom(
        {.height = 344, .width = 500, .titleKey = {QStringLiteral("goods.bookingStock.batchEditInitialStock")}},
        {.onConfirm = confirm});
    *alertRef = alert;
    alert->setContentWidget(scrolling(content));
    KeloNavigator::showDialog(from, alert);
}

void openBookingCurrentStockBatch(QWidget* from, GoodsNotifier* goods) {
    // The request doubles as the dialog's state: choices and field write straight into it, and it
    // is sent as it stands on Confirm. The goods ids are fixed at opening.
    auto req = std::make_shared<GoodsStoreGoodsBatchSetStockReq>();
    req->storeId = goods->storeId;
    for (const QVariant& k : goods->selectedIds) req->goodsIds << k.toLongLong();
    const qint64 bookingType = ProviderScope::of(from)->read(goodsBookingSettingRpProvider)->state().bookingStockType;
    const auto& b = t().goods.bookingStock;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new KeloParagraph(b.batchAdjustCurrentStockTip, KeloTheme::font(12), KeloColor::message, 18, content));
    auto* rows = new QWidget(content);
    auto* rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    rowsColumn->setSpacing(12);
    column->addWidget(rows);
    column->addStretch(1);
    // The rows are made once: a choice marks itself, shows or hides the mode
    // and the number and names the number's kind, in the widgets there are.
    const auto kindOf = [b](qint64 type) {
        return type == 0 ? b.batchStockIncrease : type == 1 ? b.batchStockDecrease : b.batchStockSetTo;
    };
    // The choices must call this function, yet it needs rows that are made after them. So an empty
    // one is shared first and filled below, before the dialog is shown and a tap can reach it.
    // What is stored in it must not hold `shown` itself, or the two would keep each other alive
    // for good.
    auto shown = std::make_shared<std::function<void()>>();
    QWidget* noLimitChoices = nullptr;
    // For booking type 2 there is no switch to unlimited: the pointer stays null and the request
    // keeps the state it was made with.
    if (bookingType != 2) {
        noLimitChoices = goodsRadioChoices({{b.turnOff, 0}, {b.turnOn, 1}}, req->unlimitedStockState, [req, shown](qint64 v) {
            req->unlimitedStockState = v;
            (*shown)();
        }, rows, 12);
        rowsColumn->addWidget(new KeloFormItem({.label = b.noLimitStock, .required = true, .width = 460, .height = 38, .labelWidth = 110},
                                               noLimitChoices, rows));
    }
    // Whole numbers, held at the largest stock: a longer one was sent as 0.
    auto* input = new KeloFormInput({.value = QString::number(req->updateNum), .size = {200, 38},
                                     .keyboardType = KeloInputType::number, .integerMode = true,
                                     .max = Number(kGoodsStockMax)},
                                    nullptr);
    input->setObjectName(u"bookingCurrentStockInput"_s);
    QObject::connect(input, &KeloFormInput::changed, input, [req](const QString& text) {
        // A text that gives no number counts as 0, so the request has a number at any time and
        // Confirm needs no check for a missing one.
        req->updateNum = goodsStockInput(text).value_or(0);
    });
    QWidget* modeChoices = goodsRadioChoices(
        {{b.increaseStock, 0}, {b.decreaseStock, 1}, {b.setTo, 2}}, req->updateType,
        [req, shown, input = QPointer<KeloFormInput>(input)](qint64 v) {
            // Every choice starts the number afresh.
            req->updateType = v;
            // The number belongs to the mode it was typed for. With 15 entered under increase, a
            // tap on set to puts 0 in both request and field, so the 15 is not taken as the new
            // stock by mistake.
            req->updateNum = 0;
            if (input) input->controller()->setText(QString::number(req->updateNum));
            (*shown)();
        },
        rows, 12);
    auto* modeRow = new KeloFormItem({.label = b.adjustMode, .required = true, .width = 460, .height = 38, .labelWidth = 110},
                                     modeChoices, rows);
    rowsColumn->addWidget(modeRow);
    auto* numberRow = new KeloFormItem({.label = kindOf(req->updateType), .required = true, .width = 460, .height = 38,
                                        .labelWidth = 110},
                                       input, rows);
    rowsColumn->addWidget(numberRow);
    *shown = [req, kindOf, noLimitChoices = QPointer<QWidget>(noLimitChoices), modeChoices = QPointer<QWidget>(modeChoices),
              modeRow = QPointer<KeloFormItem>(modeRow), numberRow = QPointer<KeloFormItem>(numberRow)] {
        // With no limit switched on, mode and number do not matter and their rows are hidden.
        // Their values stay in the request and show again when it is switched off.
        if (!modeRow || !numberRow) return;
        goodsRadioChoose(noLimitChoices, req->unlimitedStockState);
        goodsRadioChoose(modeChoices, req->updateType);
        modeRow->setVisible(req->unlimitedStockState == 0);
        numberRow->setVisible(req->unlimitedStockState == 0);
        numberRow->setLabel(kindOf(req->updateType));
    };
    (*shown)();
    QPointer<GoodsNotifier> notifier(goods);
    auto* alert = new KeloAlertCustom(
        {.height = 344, .width = 500, .titleKey = {QStringLiteral("goods.bookingStock.batchEditCurrentStock")}});
    alert->setContentWidget(scrolling(content));
    // This alert has no confirm handler; its result tells. Only 1 sends the request, so closing
    // the dialog in another way changes nothing. The notifier is checked again because it may be
    // gone by the time the dialog closes.
    toDialogResult(KeloNavigator::showDialog(from, alert)).then(from, [notifier, req](DialogResult r) {
        if (r != 1 || !notifier) return;
        notifier->handleBatchStock(*req);
    });
}

// ---- goods prices

DialogGoodsPriceEditor::DialogGoodsPriceEditor(GoodsNotifier* goods, qint64 goodsId, bool hasSpec, const QString& name,
                                               qint64 channel, const QList<qint64>& channelGoodsData, QWidget* parent)
    : KeloDialogLayout(500, hasSpec ? 428 : (channelGoodsData.contains(1) ? 280 : 320), nullptr, parent),
      goods_(goods),
      goodsId_(goodsId),
      hasSpec_(hasSpec),
      name_(name),
      channel_(channel),
      chooser_(goodsChannelChooserShown(GoodsSyncDialog::goodsPrice, channelGoodsData, channel)) {
    setObjectName(u"DialogGoodsPriceEditor"_s);
    QWidget* footer = nullptr;
    DialogFrame frame = dialogFrame(this, name, {}, [this] { confirm(); }, &footer);
    body_ = frame.body->parentWidget();
    // The button is found by its object name, so renaming it where the footer is made would leave
    // confirm_ null without any compile error.
    confirm_ = footer->findChild<KeloButton*>(u"goodsDialogConfirm"_s);
    // The form is made once: the switch, the spec rows once the record comes, the
    // channels. A toggle or an answer only shows, so a field keeps its focus and digits.
    switch_ = storePriceLine(frame.body, body_, false, [this](bool on) {
        price_.openStorePrice = on ? 1 : 0;
        showState();
    });
    frame.body->addSpacing(20);
    // An empty layout that keeps the place of the spec rows between the switch and the channel
    // chooser. The rows come only with the answer; added to the body directly, they would land
    // below the chooser and the stretch.
    rowsColumn_ = new QVBoxLayout;
    rowsColumn_->setContentsMargins(0, 0, 0, 0);
    rowsColumn_->setSpacing(0);
    frame.body->addLayout(rowsColumn_);
    if (chooser_ && goods_) frame.body->addWidget(new ChannelChoose(goods_, body_));
    frame.body->addStretch(1);
    showState();
    // Asked last, when the layout for the rows and the switch exist, since the answer's handler
    // uses both.
    fetch();
}

void DialogGoodsPriceEditor::fetch() {
    if (!goods_) return;
    if (auto* n = nav()) n->showLoading();
    QPointer<DialogGoodsPriceEditor> self(this);
    goods_->api()
        .goodsPriceInfoGet({goods_->storeId, goodsId_, channel_})
        .then(this, [self](const ApiOutcome<GoodsPriceInfoInterface>& outcome) {
            // Comes before the checks, because each way out below must leave the loading mark
            // taken down. An answer without data leaves the dialog without rows.
            if (auto* n = nav()) n->hideLoading();
            const auto* r = outcome.taken();
            if (!self || !r || !r->data) return;
            self->price_ = r->data->data;
            self->loaded_ = true;
            // The order matters from here: addRows() takes its first texts from texts_ and its
            // specs from price_, and leaves the price labels empty for showState() to fill.
            self->texts_.clear();
            for (const GoodsStoreGoodsPriceData& s : self->price_.storeSpec)
                self->texts_ << Decimal::dropZero(Number(s.storePrice));
            self->addRows();
            self->showState();
        });
}

void DialogGoodsPriceEditor::addRows() {
    const auto& p = t().goods.priceDialog;
    const QString symbol = CurrencyFormat::symbolByRef(ProviderScope::of(this));
    // The record comes once an opening; rows there are stay (a field keeps its text).
    for (int i = int(rows_.size()); i < price_.storeSpec.size(); ++i) {
        const GoodsStoreGoodsPriceData& s = price_.storeSpec[i];
        if (hasSpec_) {
            rowsColumn_->addWidget(keloLabel(s.name, 14, 600, KeloColor::text, body_));
            rowsColumn_->addSpacing(8);
        }
        PriceRow row;
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(label(p.goodsPrice, body_, 110));
        // Holds the field, the currency sign and the original price, so one setVisible() swaps
        // them against row.shown, which has its place in the same line.
        row.storeParts = new QWidget(body_);
        auto* parts = new QHBoxLayout(row.storeParts);
        parts->setContentsMargins(0, 0, 0, 0);
        parts->setSpacing(8);
        // The handler holds an index instead of a reference because fetch() replaces both lists.
        // The bounds are checked for the same reason: the text list is emptied and filled anew
        // there.
        row.input = getInput(texts_.value(i), [this, i](const QString& text) {
            if (i < texts_.size()) texts_[i] = text;
            if (i < price_.storeSpec.size()) takeTypedPrice(text, price_.storeSpec[i].storePrice);
        }, true, row.storeParts);
        row.input->setObjectName(u"goodsPriceInput"_s);
        inputs_ << row.input;
        parts->addWidget(row.input);
        parts->addWidget(label(symbol, row.storeParts));
        parts->addSpacing(12);
        parts->addWidget(keloLabel(p.originalPrice, 14, 400, KeloColor::secondaryText, row.storeParts));
        row.original = keloLabel(QString(), 14, 400, KeloColor::secondaryText, row.storeParts);
        parts->addWidget(row.original);
        line->addWidget(row.storeParts);
        row.shown = label(QString(), body_);
        line->addWidget(row.shown);
        line->addStretch(1);
        rowsColumn_->addLayout(line);
        rowsColumn_->addSpacing(20);
        rows_ << row;
    }
}

void DialogGoodsPriceEditor::showState() {
    const bool on = price_.openStorePrice == 1;
    // Set only if it differs, so a switch that already shows the right state is left alone.
    if (switch_->value() != on) switch_->setValue(on);
    // Before the record comes there are no rows and the loop does nothing. The second bound keeps
    // it inside the record even if that had fewer specs than there are rows.
    for (int i = 0; i < rows_.size() && i < price_.storeSpec.size(); ++i) {
        const GoodsStoreGoodsPriceData& s = price_.storeSpec[i];
        const PriceRow& row = rows_[i];
        // Writes the text as typed, not the price read from it. If a toggle comes while "12." is
        // in the field, it stays "12." and is not turned into "12" under the cashier's hands.
        row.input->setValue(texts_.value(i));
        row.original->setText(amountText(this, s.priceGroup > 1 ? s.priceGroup : s.price));
        row.shown->setText(amountText(this, s.priceGroup > -1 ? s.priceGroup : s.price));
        row.storeParts->setVisible(on);
        row.shown->setVisible(!on);
    }
}

void DialogGoodsPriceEditor::confirm() {
    // Each Confirm sends the record as it stands (a price set again is the
    // same price); the first save taken closes the dialog, once.
    if (!goods_ || closing_) return;
    // A copy of what is sent now. Several saves may be under way and price_ may be edited
    // meanwhile; the list must be changed to the prices this save carried.
    const GoodsStoreGoodsPriceStruct record = price_;
    Json::Object data = record.toJson().toObject();
    Json::Array channels;
    for (qint64 c : goods_->channels) channels.emplace_back(c);
    // The channels go into the data object beside the record's own fields. They are read from the
    // notifier at each Confirm, so a choice made after a first attempt counts for the next.
    data.emplace_back(u"channels"_s, Json(std::move(channels)));
    ++saving_;
    QPointer<DialogGoodsPriceEditor> self(this);
    QPointer<GoodsNotifier> notifier(goods_);
    goods_->api()
        .goodsPriceUpdate({{u"data"_s, Json(std::move(data))}})
        .then(this, [self, notifier, record](const ApiOutcome<BaseApiModel>& r) {
            if (!self) return;
            // A counter and not a flag, since more than one save can be waiting. It goes down for
            // any answer, whatever it says.
            --self->saving_;
            // Only a lost answer is told here. Once another save has been taken the dialog is
            // closing, and a warning about an earlier one would mislead.
            if (r.unknown() && !self->closing_) toastFrom(self, t().goods.notifier.toasts.saveUnknown);
            if (!r.taken() || self->closing_) return;
            self->closing_ = true;
            // Changes the prices in the goods list in place, without reading it again, and only if
            // the save touches the channel on show. The check for specs guards the first() calls
            // below.
            if (notifier && notifier->touchesShownChannel() && !record.storeSpec.isEmpty()) {
                for (Json& row : notifier->goodsList) {
                    if (goods_row::integer(row, u"goodsId") != record.goodsId) continue;
                    auto priceOf = [&](const GoodsStoreGoodsPriceData& s) {
                        return record.openStorePrice == 1 ? s.storePrice : s.price;
                    };
                    if (goods_row::integer(row, u"hasSpec") == 0) {
                        row.set(u"minPrice"_s, Json(priceOf(record.storeSpec.first())));
                        continue;
                    }
                    // The price that applies is the store price with the switch on and the plain
                    // one otherwise. For store prices 12, 9 and 15 with the switch on, the row
                    // gets minPrice 9 and maxPrice 15. A goods without specs was handled above and
                    // gets minPrice only.
                    double low = priceOf(record.storeSpec.first()), high = low;
                    for (const auto& s : record.storeSpec) {
                        low = std::min(low, priceOf(s));
                        high = std::max(high, priceOf(s));
                    }
                    row.set(u"minPrice"_s, Json(low));
                    row.set(u"maxPrice"_s, Json(high));
                }
            }
            // The true is what openGoodsPriceEditor() turns into its own result, so it must stay a
            // bool.
            KeloNavigator::pop(self, true);
        });
}

Future<bool> openGoodsPriceEditor(QWidget* from, GoodsNotifier* goods, qint64 goodsId, bool hasSpec, const QString& name,
                                  qint64 channel) {
    auto* dialog = new DialogGoodsPriceEditor(goods, goodsId, hasSpec, name, channel, storeChannelGoodsData(from));
    // The type is checked before the value: a dialog closed without a result gives false, and so
    // would a number such as 1. Only the true given after a taken save counts.
    return KeloNavigator::showDialog(from, dialog).map([](const QVariant& v) { return v.typeId() == QMetaType::Bool && v.toBool(); });
}

// ---- add-on price

DialogIngredientPriceEditor::DialogIngredientPriceEditor(GoodsNotifier* goods, const GoodsStoreIngredientListStruct& ingredient,
                                                         const QList<qint64>& channelGoodsData, QWidget* parent)
    : KeloDialogLayout(500, channelGoodsData.contains(1) ? 280 : 320, nullptr, parent),
      goods_(goods),
      copy_(ingredient),
      text_(Decimal::dropZero(Number(ingredient.storePrice))),
      chooser_(goodsChannelChooserShown(GoodsSyncDialog::ingredientPrice, channelGoodsData, goods ? goods->channel : 0)) {
    setObjectName(u"DialogIngredientPriceEditor"_s);
    DialogFrame frame = dialogFrame(this, copy_.name, {}, [this] { confirm(); });
    body_ = frame.body->parentWidget();
    // Made once; the switch only shows the field or the price, so the field keeps its digits.
    QVBoxLayout* body = frame.body;
    const auto& p = t().goods.priceDialog;
    // The add-on is complete when the dialog opens, so there is nothing to fetch and the switch
    // starts at its real state.
    switch_ = storePriceLine(body, body_, copy_.openStorePrice == 1, [this](bool on) {
        copy_.openStorePrice = on ? 1 : 0;
        showState();
    });
    body->addSpacing(20);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(label(p.goodsPrice, body_, 110));
    storeParts_ = new QWidget(body_);
    auto* parts = new QHBoxLayout(storeParts_);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(8);
    // Text and price part ways here as well: a text that is no number is kept as text while copy_
    // holds the last price read.
    input_ = getInput(text_, [this](const QString& text) {
        text_ = text;
        takeTypedPrice(text, copy_.storePrice);
    }, true, storeParts_);
    parts->addWidget(input_);
    parts->addWidget(label(CurrencyFormat::symbolByRef(ProviderScope::of(this)), storeParts_));
    parts->addSpacing(12);
    parts->addWidget(keloLabel(p.originalPrice, 14, 400, KeloColor::secondaryText, storeParts_));
    // Written once and not in showState(), because neither the group price nor the plain price can
    // be changed in this dialog.
    parts->addWidget(keloLabel(amountText(this, copy_.priceGroup > 1 ? copy_.priceGroup : copy_.price), 14, 400,
                               KeloColor::secondaryText, storeParts_));
    line->addWidget(storeParts_);
    shown_ = label(amountText(this, copy_.priceGroup > -1 ? copy_.priceGroup : copy_.price), body_);
    line->addWidget(shown_);
    line->addStretch(1);
    body->addLayout(line);
    body->addSpacing(30);
    if (chooser_ && goods_) body->addWidget(new ChannelChoose(goods_, body_));
    body->addStretch(1);
    showState();
}

// Field and plain price share one line and exactly one of them shows. The price typed stays in
// copy_ while the switch is off.
void DialogIngredientPriceEditor::showState() {
    const bool on = copy_.openStorePrice == 1;
    if (switch_->value() != on) switch_->setValue(on);
    storeParts_->setVisible(on);
    shown_->setVisible(!on);
}

void DialogIngredientPriceEditor::confirm() {
    // As the goods price dialog: each Confirm sends, the first save taken closes it.
    if (!goods_ || closing_) return;
    // Built anew for each attempt from the notifier's channels, since the array is moved into the
    // request below.
    Json::Array channels;
    for (qint64 c : goods_->channels) channels.emplace_back(c);
    ++saving_;
    QPointer<DialogIngredientPriceEditor> self(this);
    goods_->api()
        .ingredientPriceSet({{u"storeId"_s, Json(goods_->storeId)},
                             {u"ingredientId"_s, Json(copy_.ingredientId)},
                             {u"channels"_s, Json(std::move(channels))},
                             {u"openStorePrice"_s, Json(copy_.openStorePrice)},
                             {u"storePrice"_s, Json(copy_.storePrice)}})
        .then(this, [self](const ApiOutcome<BaseApiModel>& r) {
            if (!self) return;
            --self->saving_;
            if (r.unknown() && !self->closing_) toastFrom(self, t().goods.notifier.toasts.saveUnknown);
            // A refused or lost save leaves the dialog open with its entries. Of several saves
            // under way, the first one taken closes it and later answers stop here, so it is not
            // popped twice.
            if (!r.taken() || self->closing_) return;
            self->closing_ = true;
            KeloNavigator::pop(self, true);
        });
}

Future<bool> openIngredientPriceEditor(QWidget* from, GoodsNotifier* goods, const GoodsStoreIngredientListStruct& ingredient) {
    auto* dialog = new DialogIngredientPriceEditor(goods, ingredient, storeChannelGoodsData(from));
    return KeloNavigator::showDialog(from, dialog).map([](const QVariant& v) { return v.typeId() == QMetaType::Bool && v.toBool(); });
}

// ---- linked goods

namespace {

QString saleChannelText(const Json& row) {
    const auto& c = t().goods.correlationDialog.channels;
    // A row without the list counts as sold on channel 1. A list that is there but empty clears
    // this default and gives an empty text.
    QList<qint64> values{1};
    if (const Json* list = row.find(u"saleChannel"); list && list->isArray()) {
        values.clear();
        for (const Json& v : list->toArray()) values << v.toInt();
    }
    QStringList out;
    // Goes through the known channels and not the row's list, so the order is fixed, a repeated
    // channel shows once and an unknown number is left out. A row with 3, 1, 1 gives the text of
    // channel 1 and then that of channel 3.
    for (qint64 v : {1, 2, 3, 4})
        if (values.contains(v)) out << (v == 1 ? c.order : v == 2 ? c.checkstand : v == 3 ? c.onlineMall : c.goodsBooking);
    return out.join(u' ');
}

QString categoryText(const Json& row) {
    QStringList names;
    if (const Json* list = row.find(u"category"); list && list->isArray())
        for (const Json& v : list->toArray())
            if (v.isString()) names << v.toString();
    // Chinese lists are joined with its own enumeration comma, the others with a comma and a
    // space. Entries that are not strings were passed over above.
    return names.join(LocaleSettings::instance().currentLocale() == AppLocale::zh ? u"、"_s : u", "_s);
}

}  // namespace

DialogGoodsCorrelation::DialogGoodsCorrelation(GoodsNotifier* goods, const Json::Object& query, const QString& type,
                                               const QString& source, QWidget* parent)
    : KeloDialogLayout(780, 510, nullptr, parent), goods_(goods), query_(query), type_(type), source_(source) {
    setObjectName(u"DialogGoodsCorrelation"_s);
    auto* alertBody = new QWidget;
    auto* column = new QVBoxLayout(alertBody);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = t().goods.correlationDialog.title, .padding = QMargins(), .fontSize = 16},
                                           alertBody));
    auto* body = new QWidget(alertBody);
    body->setFixedHeight(400);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(12);
    title_ = keloLabel({}, 14, 400, KeloColor::text, body);
    title_->setObjectName(u"goodsCorrelationCount"_s);
    bodyColumn->addWidget(title_);
    model_ = new KeloTableModel(this);
    const auto& tr = t().goods.correlationDialog.table;
    // The six widths, 246, 99, 125, 84, 102 and 84, add up to the 740 given to the table below.
    // Changing one means changing another or the total.
    QList<KeloTableColumn> columns{
        {.key = u"name"_s, .width = 246, .title = tr.goodsName,
         .cellBuilder = [this](const KeloTableRow& r, int) {
             // The table's rows carry nothing but an index into rows_, and the cells look up the
             // goods when they are built. rows_ must therefore be up to date before refresh()
             // gives the model new rows.
             const Json row = rows_.value(r[u"rowIndex"_s].toInt());
             auto* w = new QWidget;
             auto* line = new QHBoxLayout(w);
             line->setContentsMargins(0, 0, 0, 0);
             line->setSpacing(8);
             line->addWidget(new KeloImage({.thumb = goods_row::text(row, u"thumb"), .width = 50, .height = 50,
                                            .radius = 4, .exactSize = true},
                                           w));
             auto* col = new QVBoxLayout;
             col->setSpacing(2);
             auto* name = new KeloElidedLabel(goods_row::text(row, u"name"), KeloTheme::font(14, 700), KeloColor::text, w);
             name->setFixedWidth(122);
             name->setProperty("keloElides", true);
             col->addWidget(name);
             // Rows come from two lists, and the goods' number may stand under either key. goodsId
             // wins when the row has it; `id` is the fallback.
             const qint64 id = row.find(u"goodsId") ? goods_row::integer(row, u"goodsId") : goods_row::integer(row, u"id");
             col->addWidget(keloLabel(t().goods.correlationDialog.idPrefix + QString::number(id), 12, 400,
                                      KeloColor::secondaryText, w));
             QStringList tags;
             // Weight, spec and set meal exclude each other in this order, so a goods of type 2
             // with specs gets the weight tag only. The two tags that follow are added on top.
             if (goods_row::integer(row, u"type") == 2) tags << u"weight"_s;
             else if (goods_row::integer(row, u"hasSpec") == 1) tags << u"spec"_s;
             else if (goods_row::integer(row, u"type") == 1) tags << u"setMeal"_s;
             if (goods_row::integer(row, u"isTimePriceGoods") == 1) tags << u"timePrice"_s;
             if (goods_row::integer(row, u"saleMethod") == 2) tags << u"exclusive"_s;
             if (!tags.isEmpty()) {
                 auto* tagRow = new QHBoxLayout;
                 tagRow->setSpacing(4);
                 for (const QString& tag : tags) tagRow->addWidget(new store_goods::GoodsTag(goodsTagText(tag), tag, w));
                 tagRow->addStretch(1);
                 col->addLayout(tagRow);
             }
             line->addLayout(col, 1);
             return w;
         }},
        {.key = u"minPrice"_s, .width = 99, .title = tr.price,
         .cellBuilder = [this](const KeloTableRow& r, int) {
             const Json row = rows_.value(r[u"rowIndex"_s].toInt());
             const double low = goods_row::real(row, u"minPrice"), high = goods_row::real(row, u"maxPrice");
             QString text = amountText(this, low);
             // A range shows only for a goods with specs whose highest price is not 0; 9 and 15
             // give both amounts with a tilde between them. Otherwise the lowest price stands
             // alone.
             if (goods_row::integer(row, u"hasSpec") == 1 && high != 0) text += u'~' + amountText(this, high);
             auto* l = keloLabel(text, 14, 400, KeloColor::text, nullptr);
             l->setWordWrap(true);
             return static_cast<QWidget*>(l);
         }},
        {.key = u"category"_s, .width = 125, .title = tr.goodsCategory,
         .cellBuilder = [this](const KeloTableRow& r, int) {
             auto* l = keloLabel(categoryText(rows_.value(r[u"rowIndex"_s].toInt())), 14, 400, KeloColor::text, nullptr);
             l->setWordWrap(true);
             return static_cast<QWidget*>(l);
         }},
        {.key = u"status"_s, .width = 84, .title = tr.status,
         .cellBuilder = [this](const KeloTableRow& r, int) {
             const bool on = goods_row::integer(rows_.value(r[u"rowIndex"_s].toInt()), u"status") == 1;
             const auto& st = t().goods.correlationDialog.statuses;
             // The same status has three wordings: the shelf's for the store's sale goods, and for
             // the catalogue either the brand's or the store's own. The colour depends on the
             // status alone.
             const QString text = source_ != u"store" ? goodsShelfStatusText(on ? 1 : 0)
                                  : brandCatalogue()  ? (on ? st.selling : st.stopped)
                                                      : (on ? st.enabled : st.disabled);
             return static_cast<QWidget*>(keloLabel(u"●"_s + text, 12, 400,
                                                    on ? KeloColor::finished : KeloColor::danger, nullptr));
         }},
        {.key = u"saleChannel"_s, .width = 102, .title = tr.saleChannel,
         .cellBuilder = [this](const KeloTableRow& r, int) {
             auto* l = keloLabel(saleChannelText(rows_.value(r[u"rowIndex"_s].toInt())), 14, 400, KeloColor::text, nullptr);
             l->setWordWrap(true);
             return static_cast<QWidget*>(l);
         }},
        {.key = u"saleMethod"_s, .width = 84, .title = tr.saleMethod, .align = u"end"_s,
         .cellBuilder = [this](const KeloTableRow& r, int) {
             const auto& m = t().goods.correlationDialog.saleMethods;
             const bool normal = goods_row::integer(rows_.value(r[u"rowIndex"_s].toInt()), u"saleMethod") == 0;
             auto* l = keloLabel(normal ? m.normal : m.setMealOnly, 14, 400, KeloColor::text, nullptr);
             l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
             return static_cast<QWidget*>(l);
         }},
    };
    // The rows show nothing to type in or press: a cell stays while its row's
    // goods is the same (a page appended or the same answer again keeps every
    // row under a dragging finger) and is drawn anew for another.
    for (KeloTableColumn& column : columns) {
        // The original builder is copied into the capture before the member is overwritten.
        // Calling column.cellBuilder from inside the new one would call itself without end.
        column.cellBuilder = [this, build = column.cellBuilder](const KeloTableRow& r, int i) {
            QWidget* cell = build(r, i);
            // The whole row is kept as written JSON, not only its id, so a changed price or status
            // also counts as a difference. The updater below compares with the row now at that
            // index; true keeps the cell and false has it built again.
            cell->setProperty("correlationRow", Json::write(rows_.value(r[u"rowIndex"_s].toInt())));
            return cell;
        };
        column.cellUpdater = [this](QWidget* cell, const KeloTableRow& r, int) {
            return cell->property("correlationRow").toByteArray() == Json::write(rows_.value(r[u"rowIndex"_s].toInt()));
        };
    }
    table_ = new KeloTable({.columns = columns, .data = model_, .rowKey = u"rowIndex"_s, .loading = true,
                            .headerHeight = 50, .rowHeight = 70, .showFooter = true, .width = 740},
                           body);
    connect(table_, &KeloTable::loadMore, this, [this] {
        // The table can ask while a page is still on its way. Without the loading check the same
        // page could be asked for twice.
        if (more_ && !loading_) load(false);
    });
    bodyColumn->addWidget(table_, 1);
    noData_ = new KeloNoData({}, body);
    bodyColumn->addWidget(noData_, 1);
    column->addWidget(body);
    column->addStretch(1);
    // There is nothing to save, so the one button just closes the dialog with the result 1.
    auto* footer = new KeloDialogFooter({.onConfirm = [this] { KeloNavigator::pop(this, 1); }, .hideCancel = true}, alertBody);
    column->addWidget(footer);
    setChild(alertBody);
    refresh();
    load(true);
}

void DialogGoodsCorrelation::load(bool reset) {
    // Every page asks for the four ids, -1 for each the query lacks (no
    // filter by it); the source's own filters go with them.
    auto idOf = [this](QStringView key) -> qint64 {
        // A value that is not a number counts as missing, so the filter falls back to -1 instead
        // of a wrong id.
        for (const auto& [k, v] : query_)
            if (k == key && v.isNumber()) return v.toInt();
        return -1;
    };
    const qint64 categoryId = idOf(u"categoryId"), specId = idOf(u"specId"), attributeId = idOf(u"attributeId"),
                 ingredientId = idOf(u"ingredientId");
    QPointer<DialogGoodsCorrelation> self(this);
    if (source_ == u"store") {
        // The catalogue's goods, the brand's or the store's own, in the library's list.
        ProviderScope* scope = ProviderScope::of(this);
        QPointer<StoreGoodsNotifier> library(scope ? scope->read(storeGoodsNotifierProvider) : nullptr);
        if (!library) {
            // Without the library there is nothing to load; more_ is cleared so the table neither
            // waits nor asks again, and refresh() shows the state as it is.
            more_ = false;
            return refresh();
        }
        if (reset) library->goodsLs.clear();
        loading_ = true;
        library
            ->goodsListGet({.isReset = reset, .categoryId = categoryId, .specId = specId, .attributeId = attributeId,
                            .ingredientId = ingredientId})
            .then(this, [self, library](const std::optional<BaseApiModel>&) {
                if (!self) return;
                self->loading_ = false;
                if (library) {
                    // The library's list holds the pages loaded so far, so the rows are copied
                    // afresh instead of added to, which would double the earlier pages. This runs
                    // whatever the outcome was, since the list is what counts.
                    self->rows_.clear();
                    for (const Json::Object& row : library->goodsLs) self->rows_.push_back(Json(row));
                    self->count_ = library->goodsTotal;
                    self->more_ = library->goodsHasMore;
                }
                self->refresh();
            });
        return;
    }
    // The store's sale goods, in the goods page's list.
    if (!goods_) return;
    // This is the notifier's own list and not a copy: whoever else reads it sees the linked goods
    // from here on.
    if (reset) goods_->goodsList.clear();
    loading_ = true;
    goods_
        ->goodsListGet({.isReset = reset, .categoryId = categoryId, .specId = specId, .attributeId = attributeId,
                        .ingredientId = ingredientId})
        .then(this, [self](bool) {
            if (!self) return;
            // Cleared before anything else, for a failed load as well; left set, it would block
            // each later page.
            self->loading_ = false;
            if (self->goods_) {
                self->rows_ = self->goods_->goodsList;
                self->count_ = self->goods_->total;
                self->more_ = self->goods_->hasMore;
            }
            self->refresh();
        });
}

bool DialogGoodsCorrelation::brandCatalogue() const {
    ProviderScope* scope = ProviderScope::of(this);
    // Without a scope the answer is false and the status column uses the store's own wording.
    return scope && scope->read(globalNotifierRiver)->isStoreAddBrand;
}

void DialogGoodsCorrelation::refresh() {
    static_cast<QLabel*>(title_)->setText(
        t().goods.correlationDialog.relatedCount(QString::number(count_), goodsCorrelationTypeText(type_)));
    QList<QVariantMap> rows;
    // Only the index goes into the model. The goods stay in rows_, where the cell builders and
    // updaters look them up.
    for (int i = 0; i < rows_.size(); ++i) rows.push_back({{u"rowIndex"_s, i}});
    model_->setRows(std::move(rows));
    table_->setLoading(more_);
    // The no-data picture takes the table's place only if there are no rows and no load is under
    // way.
    const bool empty = rows_.isEmpty() && !loading_;
    table_->setVisible(!empty);
    noData_->setVisible(empty);
}

Future<DialogResult> openGoodsCorrelation(QWidget* from, GoodsNotifier* goods, const Json::Object& query,
                                          const QString& type, const QString& source) {
    return toDialogResult(KeloNavigator::showDialog(from, new DialogGoodsCorrelation(goods, query, type, source)));
}

}  // namespace kelo

#include "moc_goods_dialogs.cpp"
