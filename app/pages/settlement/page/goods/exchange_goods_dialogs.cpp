/*
 * Lets a cashier pick add-on offers in a grid of tiles, and edit one offer's values and count in a
 * second dialog. Each widget holds its own copy of an offer and passes edits upwards through a
 * callback. A tile's step or the add dialog's done_ reaches changed_, which writes the offer into
 * working_ and queues rebuild(); that pushes the list back into the tiles through show(). In the
 * add dialog, stepper, keypad and chips all end in refresh(), which redraws the figures from
 * count_ and offer_. Nothing reaches side_->exchangeOffers before ExchangeGoodsDialog::confirm().
 */
#include "pages/settlement/page/goods/exchange_goods_dialogs.h"

#include "i18n/translations.h"
#include "pages/checkstand/menu/components/goods_add/goods_keypad_input.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/business/keypad_dialog_layout.h"
#include "widgets/common/kelo_add_minus.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

namespace {

// Also part of the tile width worked out in rebuild(), so the grid's gap and that sum have to use
// the same number.
constexpr int kExchangeGap = 12;
constexpr int kPriceBoxWidth = 284;
const QColor kPriceBox{0xF7, 0xF8, 0xFA};

QWidget* priceBox(int height, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setFixedSize(kPriceBoxWidth, height);
    // A plain child QWidget does not paint its palette's Window colour by itself; without this the
    // box would show no background.
    box->setAutoFillBackground(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, kPriceBox);
    box->setPalette(pal);
    return box;
}

QLabel* plain(const QString& text, int size, int weight, const QColor& color, QWidget* parent) {
    QLabel* l = keloLabel(text, size, weight, color, parent);
    // QLabel detects rich text by default. Names come from goods data, so a "<b>" in one is shown
    // as typed and not taken as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

}  // namespace

// With a stock of 10, a limitNum of 3 gives 3, while 0 or 12 gives 10. With a stock of 0 no
// limitNum can pass both tests, so the result is 0: a tile then refuses to add, and the add dialog
// raises its own bound to 1.
qint64 exchangeLimit(const SaleExchangeGoodsListItem& o) {
    return o.limitNum >= 1 && o.limitNum <= o.stock ? o.limitNum : o.stock;
}

// An absent selectedAttrs counts as an empty list. With no spec name the text keeps its leading
// slash, as in "/Hot"; exchangeTileSpecText() is the one that strips it.
QString exchangeSelectedText(const SaleExchangeGoodsListItem& o) {
    QString out = o.specName;
    for (const GoodsExtraStruct& v : o.selectedAttrs.value_or(QList<GoodsExtraStruct>{})) out += u'/' + v.name;
    return out;
}

QString exchangeTileSpecText(const SaleExchangeGoodsListItem& o) {
    QString out = o.specName;
    // The values stay in the offer when its count falls to 0, so the count decides whether they
    // show: "Large/Hot" at 1 becomes "Large" at 0.
    if (o.num.value_or(0) > 0)
        for (const GoodsExtraStruct& v : o.selectedAttrs.value_or(QList<GoodsExtraStruct>{})) out += u'/' + v.name;
    if (out.startsWith(u'/')) out.remove(0, 1);
    return out;
}

// Updates two records of the same choice: the selected flags inside the group, and the flat
// selectedAttrs list. The flat list is addressed by the group's index, so with [Small, Hot]
// chosen, picking Large in group 0 gives [Large, Hot]. An unknown groupId leaves the choices as
// they were, though an absent selectedAttrs becomes an empty list.
void exchangeAttrSelect(SaleExchangeGoodsListItem& offer, const GoodsExtraStruct& value, qint64 groupId) {
    QList<GoodsExtraStruct> chosen = offer.selectedAttrs.value_or(QList<GoodsExtraStruct>{});
    for (int g = 0; g < offer.attributeList.size(); ++g) {
        GoodsExtraList& group = offer.attributeList[g];
        if (group.id != groupId) continue;
        // Sets the flag on the picked value and clears it on its siblings in one pass, which is
        // what keeps a group to a single choice.
        for (GoodsExtraStruct& v : group.values) v.selected = v.id == value.id;
        // The caller's value may carry an old selected flag, as the chips hand over copies made
        // when they were built, so the flag is set on a fresh copy.
        GoodsExtraStruct picked = value;
        picked.selected = true;
        if (g < chosen.size()) chosen[g] = picked;
        else chosen << picked;
    }
    offer.selectedAttrs = chosen;
}

// ---- The offer tile ----

ExchangeGoodsItem::ExchangeGoodsItem(SaleExchangeGoodsListItem offer, int width,
                                     std::function<void(const SaleExchangeGoodsListItem&)> changed, QWidget* parent)
    : QWidget(parent), offer_(std::move(offer)), changed_(std::move(changed)) {
    // The offer dialog passes a width of 404, and 404 / 5 is 80 in whole numbers, exactly the
    // height of the picture.
    setFixedSize(width, width / 5);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new KeloImage({.thumb = offer_.goodsThumb, .width = pictureSize, .height = pictureSize, .radius = 4,
                                  .exactSize = true},
                                 this),
                   0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    const QString spec = exchangeTileSpecText(offer_);
    auto* name = new KeloElidedLabel(offer_.goodsName, KeloTheme::font(14, 600), KeloColor::text, this);
    name->setProperty("keloElides", true);
    column->addWidget(name);
    // Always there, hidden while empty: a chosen value shows in the same tile.
    spec_ = new KeloElidedLabel(spec, KeloTheme::font(12, 400), KeloColor::secondaryText, this);
    spec_->setProperty("keloElides", true);
    spec_->setVisible(!spec.isEmpty());
    column->addWidget(spec_);
    column->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    const QString symbol = CurrencyFormat::symbolByRef(ProviderScope::of(parent));
    bottom->addWidget(plain(symbol + Decimal::dropZero(Number(offer_.exchangePrice)), 16, 600, KeloColor::danger, this));
    // The usual price is struck through beside the deal price, and left out when the deal is not
    // cheaper.
    if (offer_.exchangePrice < offer_.price) {
        QLabel* usual = plain(symbol + u' ' + Decimal::dropZero(Number(offer_.price)), 12, 400, KeloColor::secondaryText, this);
        QFont f = usual->font();
        f.setStrikeOut(true);
        usual->setFont(f);
        bottom->addWidget(usual);
    }
    bottom->addStretch(1);
    // The stepper's upper bound is fixed here. show() renews the text and the count but not this
    // bound, which holds because edits in these dialogs change num and the attribute values, not
    // limitNum or stock.
    const int limit = int(exchangeLimit(offer_));
    stepper_ = new KeloAddAndMinus({.value = int(offer_.num.value_or(0)), .max = limit, .min = 0, .showValue = true}, this);
    bottom->addWidget(stepper_);
    column->addLayout(bottom);
    row->addLayout(column, 1);
    // The number sent with the signal is ignored: plus() and minus() work from offer_.num, because
    // an "add" on an offer with attributes opens a dialog and does not count up.
    connect(stepper_, &KeloAddAndMinus::changed, this, [this](const QString& kind, int) {
        if (kind == u"add") plus();
        else minus();
    });
}

// Replaces the tile's copy and redraws it without calling changed_ itself, so rebuild() can push
// the list down without a report coming back from here. This overload hides QWidget::show(), so a
// call without arguments has to go through a QWidget pointer or setVisible(true).
void ExchangeGoodsItem::show(const SaleExchangeGoodsListItem& offer) {
    offer_ = offer;
    const QString spec = exchangeTileSpecText(offer_);
    if (spec_->text() != spec) spec_->setText(spec);
    spec_->setVisible(!spec.isEmpty());
    stepper_->setValue(int(offer_.num.value_or(0)));
}

// An offer with attributes is not counted here: the add dialog gets a copy, and offer_ stays as it
// is until the list is pushed back through show(). Other offers go up by one and report at once;
// at a limit of 3 and a count of 3 nothing happens.
void ExchangeGoodsItem::plus() {
    if (!offer_.attributeList.isEmpty()) {
        // The dialog may report after this tile has been deleted. changed_ is looked up at that
        // moment, so a callback replaced meanwhile by setChanged() is the one that runs.
        QPointer<ExchangeGoodsItem> self(this);
        showExchangeGoodsAddDialog(this, offer_, [self](const SaleExchangeGoodsListItem& chosen) {
            if (self && self->changed_) self->changed_(chosen);
        });
        return;
    }
    if (offer_.num.value_or(0) >= exchangeLimit(offer_)) return;
    offer_.num = offer_.num.value_or(0) + 1;
    if (changed_) changed_(offer_);
}

// Takes one off directly, also for an offer with attributes, whose chosen values stay as they are.
// At 0, or with no count, it returns without reporting.
void ExchangeGoodsItem::minus() {
    if (offer_.num.value_or(0) <= 0) return;
    offer_.num = offer_.num.value_or(0) - 1;
    if (changed_) changed_(offer_);
}

// ---- The offer dialog ----

ExchangeGoodsDialog::ExchangeGoodsDialog(CheckoutSideState* side, QWidget* parent) : QWidget(parent), side_(side) {
    // Without a side state the list stays empty and the dialog opens with no tiles.
    if (side_) working_ = side_->exchangeOffers;  // a value copy: the held offers stay as they are
    setFixedSize(dialogSize);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = t().settlement.exchangeGoods.title}, body));
    auto* scroll = new QScrollArea(body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    // Made without a parent; the scroll area takes ownership in setWidget() below.
    grid_ = new QWidget;
    auto* grid = new QGridLayout(grid_);
    grid->setContentsMargins(20, 4, 20, 12);
    grid->setHorizontalSpacing(kExchangeGap);
    grid->setVerticalSpacing(kExchangeGap);
    tiles_ = new KeloKeyedChildren(grid, this);
    // Two tiles a row; a tile is moved only when its cell changed.
    tiles_->setPlacer(KeloKeyedChildren::gridPlacer(2, Qt::AlignTop));
    scroll->setWidget(grid_);
    column->addWidget(scroll, 1);
    footer_ = new KeloDialogFooter({.onConfirm = [this] { confirm(); }}, body);
    footer_->setContentsMargins(0, 0, 20, 0);
    column->addWidget(footer_);
    auto* frame = new KeloDialogLayout(dialogSize.width(), dialogSize.height(), body, this);
    frame->setPadding(QMargins(0, 0, 0, 0));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    // Comes last because it needs tiles_ and grid_, and reads the layout back from grid_.
    rebuild();
}

void ExchangeGoodsDialog::rebuild() {
    // A count tap changes its tile in place: the tiles, the scroll and a press on another stepper stay.
    QStringList keys;
    for (const SaleExchangeGoodsListItem& o : std::as_const(working_))
        keys << QString::number(o.goodsId) + u':' + QString::number(o.specId);
    // (860 - 40 - 12) / 2 = 404: the 40 is the grid's left and right margin of 20 each, the 12 the
    // gap between the two columns.
    const int tileWidth = (dialogSize.width() - 40 - kExchangeGap) / 2;
    QPointer<ExchangeGoodsDialog> self(this);
    tiles_->update(
        keys,
        [&, this](int i) -> QWidget* {
            // The callback is left empty here, since the loop below gives one to new and kept
            // tiles alike.
            auto* tile = new ExchangeGoodsItem(working_[i], tileWidth, {}, grid_);
            return tile;
        },
        [this](QWidget* w, int i) { static_cast<ExchangeGoodsItem*>(w)->show(working_[i]); });
    // Rebuilt from tiles_ each time, so that items_ follows the tiles now in the grid and their
    // order.
    items_.clear();
    for (int i = 0; i < tiles_->count(); ++i) {
        auto* tile = static_cast<ExchangeGoodsItem*>(tiles_->at(i));
        // The tile reports into the offer at its place now.
        tile->setChanged([self, i](const SaleExchangeGoodsListItem& changed) {
            // The index is fixed in the callback, so it is checked against the list as it stands
            // when the report arrives.
            if (!self || i >= self->working_.size()) return;
            self->working_[i] = changed;
            // The rebuild has to wait for the event loop. This code runs inside the tile's
            // changed_, and rebuild() replaces that very function through setChanged(); done at
            // once, it would destroy the callback while it is still running.
            QMetaObject::invokeMethod(self.data(), [self] { if (self) self->rebuild(); }, Qt::QueuedConnection);
        });
        items_ << tile;
    }
    auto* grid = static_cast<QGridLayout*>(grid_->layout());
    // Gives the spare height to the first row below the tiles, so the rows do not spread apart.
    // Five offers fill rows 0 to 2, and (5 + 1) / 2 = 3 is the row that stretches.
    grid->setRowStretch(int((working_.size() + 1) / 2), 1);
}

// The single place where working_ is written back; closing the dialog in another way drops the
// edits. The result 1 is what the caller tests for.
void ExchangeGoodsDialog::confirm() {
    if (side_) side_->exchangeOffers = working_;
    KeloNavigator::pop(this, 1);
}

// ---- The add dialog's options ----

ExchangeGoodsOptionsWrapper::ExchangeGoodsOptionsWrapper(const SaleExchangeGoodsListItem& offer,
                                                         const QList<GoodsExtraList>& groups,
                                                         const QList<GoodsExtraStruct>& chosen, Changed changed,
                                                         QWidget* parent)
    : QWidget(parent), offer_(offer), changed_(std::move(changed)) {
    // The groups and choices passed in take the place of those in the offer copy, so from here on
    // offer_ holds the state being edited.
    offer_.attributeList = groups;
    offer_.selectedAttrs = chosen;
    // Made once: a pick marks the chips there are.
    auto* opt = new QVBoxLayout(this);
    opt->setContentsMargins(0, 0, 0, 0);
    opt->setSpacing(8);
    // Adds a title and a wrapping row of chips. An empty tap leaves the chips unconnected, which
    // is how the spec's chip is shown but does nothing.
    auto chipRow = [&](const QString& title, const QStringList& names, std::function<void(int)> tap) {
        opt->addWidget(plain(title, 14, 600, KeloColor::text, this));
        auto* host = new QWidget(this);
        auto* flow = new KeloFlowLayout(host, 12, 12);
        flow->setContentsMargins(0, 0, 0, 8);
        for (int i = 0; i < names.size(); ++i) {
            auto* chip = new KeloButton({.type = KeloButtonType::outline, .text = names[i], .size = QSize(-1, 36),
                                         .fontSize = 14},
                                        host);
            // A chip is as wide as its text plus 32, but at least 72: a text of 30 gives 72, one
            // of 60 gives 92.
            chip->setFixedWidth(std::max(72, keloTextWidth(KeloTheme::font(14, 400), names[i]) + 32));
            if (tap) connect(chip, &KeloButton::tapped, this, [tap, i] { tap(i); });
            flow->addWidget(chip);
            chips_ << chip;
        }
        opt->addWidget(host);
    };
    if (offer_.specId >= 1) {
        chipRow(t().settlement.exchangeGoods.spec, {offer_.specName}, {});
        // chipValueIds_ runs parallel to chips_, so each chip needs one entry in the same order.
        // The empty entry stands for the spec's chip, which mark() treats as always on.
        chipValueIds_ << std::nullopt;
    }
    for (const GoodsExtraList& group : offer_.attributeList) {
        QStringList names;
        for (const GoodsExtraStruct& v : group.values) {
            names << v.name;
            chipValueIds_ << v.id;
        }
        // The group id and values are copied because the tap handlers outlive this loop and its
        // reference into the list.
        const qint64 groupId = group.id;
        const QList<GoodsExtraStruct> values = group.values;
        // Sold-out values may be chosen too.
        chipRow(group.name, names, [this, values, groupId](int i) { handleAttrSelect(values[i], groupId); });
    }
    opt->addStretch(1);
    mark();
}

// Picking a chosen value again keeps it chosen; there is no way back to none. The marks are set
// before the dialog is told.
void ExchangeGoodsOptionsWrapper::handleAttrSelect(const GoodsExtraStruct& value, qint64 groupId) {
    exchangeAttrSelect(offer_, value, groupId);
    mark();
    handleChange();
}

void ExchangeGoodsOptionsWrapper::handleChange() {
    if (changed_) changed_(offer_.attributeList, offer_.selectedAttrs.value_or(QList<GoodsExtraStruct>{}));
}

void ExchangeGoodsOptionsWrapper::mark() {
    // The spec's chip is always marked; a value's while it is chosen.
    const QList<GoodsExtraStruct> chosen = offer_.selectedAttrs.value_or(QList<GoodsExtraStruct>{});
    for (int i = 0; i < chips_.size() && i < chipValueIds_.size(); ++i) {
        const std::optional<qint64>& id = chipValueIds_[i];
        const bool on = !id || std::any_of(chosen.begin(), chosen.end(), [&](const auto& c) { return c.id == *id; });
        KeloButtonSpec spec = chips_[i]->spec();
        // A chip already in the right state is left alone, so a pick touches just the chips whose
        // mark changes.
        if (spec.isOutlineLight == on) continue;
        spec.isOutlineLight = on;
        spec.backgroundColor = on ? KeloColor::accentLight : QColor();
        chips_[i]->setSpec(spec);
    }
}

// ---- The add dialog ----

ExchangeGoodsAddDialog::ExchangeGoodsAddDialog(SaleExchangeGoodsListItem offer,
                                               std::function<void(const SaleExchangeGoodsListItem&)> done, QWidget* parent)
    : QWidget(parent), offer_(std::move(offer)), done_(std::move(done)) {
    // Remembers the count the offer arrived with. It decides whether Delete is offered and does
    // not follow later changes of count_.
    received_ = offer_.num.value_or(0);
    // An offer at 0 opens with 1, ready to confirm; one at 4 opens with 4; one without a count
    // starts at 0.
    count_ = offer_.num ? (received_ == 0 ? 1 : received_) : 0;
    setFixedSize(dialogSize);
    body_ = new QWidget;
    auto* frame = new KeloDialogLayout(dialogSize.width(), dialogSize.height(), body_, this);
    frame->setPadding(QMargins(0, 0, 0, 0));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    build();
}

// Uses the deal price, not the usual one: 9.9 at a count of 3 gives 29.7. If the calculation
// yields no value the total is 0. Subtotal and grand total both show this figure.
double ExchangeGoodsAddDialog::total() const {
    const auto r = Decimal::getNum(DecimalMethod::multi, offer_.exchangePrice, double(count_), 2);
    return r ? *r : 0;
}

void ExchangeGoodsAddDialog::build() {
    // Made once: a key, a chip or a step changes the figures and marks in place.
    const auto& tr = t().settlement.exchangeGoodsAdd;
    ProviderScope* scope = ProviderScope::of(this);
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = offer_.goodsName}, body_));
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(20, 0, 20, 0);
    middle->setSpacing(20);
    // The options.
    auto* scroll = new QScrollArea(body_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    // The wrapper edits its own copy, so this callback has to bring each pick back into offer_, or
    // confirm() would return the old values. The wrapper's constructor does not call it, which
    // matters because refresh() uses the stepper and labels made further down.
    options_ = new ExchangeGoodsOptionsWrapper(
        offer_, offer_.attributeList, offer_.selectedAttrs.value_or(QList<GoodsExtraStruct>{}),
        [this](const QList<GoodsExtraList>& groups, const QList<GoodsExtraStruct>& chosen) {
            offer_.attributeList = groups;
            offer_.selectedAttrs = chosen;
            refresh();
        });
    scroll->setWidget(options_);
    middle->addWidget(scroll, 1);
    // Prices, count, subtotal and the count keypad.
    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    auto priceRow = [&](const QString& label, double value) {
        QWidget* box = priceBox(52, body_);
        auto* r = new QHBoxLayout(box);
        r->setContentsMargins(12, 0, 12, 0);
        r->addWidget(plain(label, 14, 400, KeloColor::secondaryText, box));
        r->addStretch(1);
        r->addWidget(plain(CurrencyFormat::formatByRef(scope, Number(value)), 14, 600, KeloColor::text, box));
        right->addWidget(box);
    };
    priceRow(tr.unitPrice, offer_.price);
    priceRow(tr.currentPrice, offer_.exchangePrice);
    QWidget* countBox = priceBox(108, body_);
    auto* cb = new QVBoxLayout(countBox);
    cb->setContentsMargins(12, 8, 12, 8);
    auto* qty = new QHBoxLayout;
    qty->addWidget(plain(tr.quantity, 14, 400, KeloColor::secondaryText, countBox));
    qty->addStretch(1);
    const int limit = int(exchangeLimit(offer_));
    // The range starts at 1, since going to 0 is left to Delete. An offer whose limit is 0 still
    // gets an upper bound of 1.
    stepper_ = new KeloAddAndMinus(
        {.value = int(count_), .max = std::max(1, limit), .min = 1, .editable = true, .showValue = true}, countBox);
    connect(stepper_, &KeloAddAndMinus::changed, this, [this, limit](const QString& kind, int value) {
        // A typed "change" brings its own number, while the buttons step count_ within the bounds:
        // at a limit of 3, "add" on 3 gives min(4, 3) = 3, and a step down from 1 stays at 1.
        if (kind == u"change") count_ = value;
        else if (kind == u"add") count_ = std::min<qint64>(count_ + 1, std::max(1, limit));
        else count_ = std::max<qint64>(1, count_ - 1);
        refresh();
    });
    // The keypad feeds the count while its box has the focus (the box takes
    // it at the opening, its whole text selected), and a moment longer for
    // the key that took it; a key then goes in at the caret.
    keyWindow_ = new QTimer(this);
    keyWindow_->setSingleShot(true);
    keyWindow_->setInterval(kKeyWindow);
    connect(stepper_, &KeloAddAndMinus::focusChanged, this, [this](bool has) {
        // Gaining the focus turns the keypad on. Losing it 100 ms after a key leaves the keypad
        // on, as the 210 ms window is still open; losing it after 300 ms turns it off.
        if (has) countKeypad_ = true;
        else if (!keyWindow_->isActive()) countKeypad_ = false;
        refresh();
    });
    countSelection_ = new KeypadFocusSelection(stepper_->field(), stepper_->controller());
    qty->addWidget(stepper_);
    cb->addLayout(qty);
    auto* sub = new QHBoxLayout;
    sub->addWidget(plain(tr.subtotal, 14, 400, KeloColor::secondaryText, countBox));
    sub->addStretch(1);
    subtotal_ = plain(QString(), 16, 600, KeloColor::danger, countBox);
    sub->addWidget(subtotal_);
    cb->addLayout(sub);
    right->addWidget(countBox);
    // Four rows of 44, three gaps of 6 and margins of 8 come to 176 + 18 + 16 = 210, which fits in
    // 214. Larger keys need a taller box.
    QWidget* keys = priceBox(214, body_);
    // A press on the keypad leaves the focus, and so the caret, in the count.
    keys->setFocusPolicy(Qt::ClickFocus);
    keys->setFocusProxy(stepper_->field()->editor());
    auto* grid = new QGridLayout(keys);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(6);
    const QStringList labels{"1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0", "del"};
    for (int i = 0; i < labels.size(); ++i) {
        const QString k = labels[i];
        // The delete key differs in caption and meaning: the button shows the symbol, but the tap
        // passes k itself to key().
        auto* b = new KeloButton({.type = KeloButtonType::outline, .text = k == keypadDeleteKey ? QStringLiteral("⌫") : k,
                                  .size = QSize(84, 44), .disabled = k == u"."},
                                 keys);
        // The proxy above handles presses between the keys. The keys need this policy too, or a
        // tap would take the focus from the count.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &KeloButton::tapped, this, [this, k] { key(k); });
        grid->addWidget(b, i / 3, i % 3);
    }
    right->addWidget(keys);
    right->addStretch(1);
    middle->addLayout(right);
    column->addLayout(middle, 1);
    // The footer: total, the selected text, Delete and Confirm.
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(20, 10, 20, 16);
    footer->setSpacing(12);
    auto* sum = new QVBoxLayout;
    sum->setSpacing(2);
    total_ = plain(QString(), 24, 600, KeloColor::danger, body_);
    sum->addWidget(total_);
    selected_ = new KeloElidedLabel(exchangeSelectedText(offer_), KeloTheme::font(12, 400), KeloColor::secondaryText, body_);
    selected_->setProperty("keloElides", true);
    sum->addWidget(selected_);
    footer->addLayout(sum, 1);
    delete_ = nullptr;
    // Delete is offered for an offer that already had a count at the opening; otherwise delete_
    // stays null, and deleteButton() returns null.
    if (received_ >= 1) {
        delete_ = new KeloButton({.type = KeloButtonType::outline, .text = tr.delete_, .size = QSize(120, 54)}, body_);
        connect(delete_, &KeloButton::tapped, this, &ExchangeGoodsAddDialog::remove);
        footer->addWidget(delete_);
    }
    confirm_ = new KeloButton({.type = KeloButtonType::primary, .text = t().common.confirm, .size = QSize(160, 54)}, body_);
    connect(confirm_, &KeloButton::tapped, this, &ExchangeGoodsAddDialog::confirm);
    footer->addWidget(confirm_);
    column->addLayout(footer);
    // Fills the labels created empty above. It has to come last, as it uses the stepper and all
    // three texts.
    refresh();
}

// Writes count_ back into the stepper, then recomputes the sums and the chosen text. The chips are
// marked by the options wrapper before it calls back, so they are not touched here.
void ExchangeGoodsAddDialog::refresh() {
    const QString symbol = CurrencyFormat::symbolByRef(ProviderScope::of(this));
    stepper_->setValue(int(count_));
    subtotal_->setText(symbol + Decimal::dropZero(Number(total())));
    total_->setText(symbol + u' ' + Decimal::dropZero(Number(total())));
    selected_->setText(exchangeSelectedText(offer_));
}

QList<KeloButton*> ExchangeGoodsAddDialog::chips() const { return options_ ? options_->chips() : QList<KeloButton*>{}; }

void ExchangeGoodsAddDialog::key(const QString& k) {
    // "." is no key of a count; without the count's focus no key is.
    if (!countKeypad_ || k == u".") return;
    // Restarts the window before the text is edited, so a focus loss caused by this key already
    // falls inside it. A key that is then refused opens the window as well.
    keyWindow_->start();
    KeloTextController* ctrl = stepper_->controller();
    countSelection_->beforeKey();
    const KeypadEdit edit{ctrl->text(), ctrl->selection().base, ctrl->selection().extent};
    // The same bound as the stepper's, at least 1, so typing and stepping agree on the largest
    // count.
    const std::optional<KeypadResult> next = quantityKeyInsert(edit, k, std::max<qint64>(1, exchangeLimit(offer_)));
    if (!next) return;
    // The stepper reports the new text as a "change" of the count.
    ctrl->setValue({next->text, KeloTextSelection::collapsed(next->caret)});
    countSelection_->afterKey();
}

// Hands over the offer before closing. When a tile opened the dialog, done_ leads through the
// tile's changed_ into the offer dialog's working_, not yet into the held offers.
void ExchangeGoodsAddDialog::confirm() {
    offer_.num = count_;
    if (done_) done_(offer_);
    KeloNavigator::pop(this, 1);
}

// Closes with the same result 1 as confirm(), so the count of 0 is what tells the two apart. The
// chosen values are kept: the tile hides them at 0, and when the dialog is opened again they are
// still marked, with the count starting at 1.
void ExchangeGoodsAddDialog::remove() {
    offer_.num = 0;
    if (done_) done_(offer_);
    KeloNavigator::pop(this, 1);
}

// The dialog keeps side as a bare pointer and writes through it on Confirm, so side has to outlive
// the dialog.
Future<QVariant> showExchangeGoodsDialog(const QWidget* context, CheckoutSideState* side) {
    return KeloNavigator::showDialog(context, new ExchangeGoodsDialog(side));
}

Future<QVariant> showExchangeGoodsAddDialog(const QWidget* context, const SaleExchangeGoodsListItem& offer,
                                            std::function<void(const SaleExchangeGoodsListItem&)> done) {
    return KeloNavigator::showDialog(context, new ExchangeGoodsAddDialog(offer, std::move(done)));
}

}  // namespace kelo

#include "moc_exchange_goods_dialogs.cpp"
