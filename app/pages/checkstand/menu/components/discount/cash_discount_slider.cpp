/*
 * Makes tappable discount buttons and arranges them in a horizontal strip with the custom
 * discount, quick payment, paging arrows and an "all" button. Changes in the global state, the
 * cart type or the sale lead to rebuild, which compares a key of its inputs and updates the
 * existing widgets in place. It then queues checkOverflow, which measures the row and stores the
 * outcome in the sale state; a changed outcome runs rebuild once more to show or hide the arrows.
 * Taps go through a goods check and on to the order discount functions.
 */
#include "pages/checkstand/menu/components/discount/cash_discount_slider.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/goods_options.h"
#include "pages/checkstand/menu/components/discount/cash_discount_rules.h"
#include "pages/checkstand/menu/components/quick_pay/quick_pay_bar.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace kelo {

namespace {

const QColor kStripBorder = QColor::fromRgba(0xFFF2F3F5);
const QColor kStripBlue = QColor::fromRgba(0xFF5369F8);
const QColor kStripLightBlue = QColor::fromRgba(0xFFDADEFF);

// Falls back to the root scope when the widget is null or stands under no scope. The result can
// still be null, which the strip's constructor and rebuild test for.
ProviderScope* stripScope(const QWidget* w) {
    ProviderScope* s = w ? ProviderScope::of(w) : nullptr;
    return s ? s : ProviderScope::root();
}

// The discount is stored on the button as well as drawn, because the tap handlers read it back
// from there.
CashDiscountItem* discountButton(QWidget* parent, const StoreCashierDiscountItem& d, const QString& optionText,
                                 int width, int height) {
    auto* b = new CashDiscountItem(
        {.width = width, .height = height, .color = cashDiscountColor(d.color), .optionText = optionText, .name = d.name},
        parent);
    b->setDiscount(d);
    return b;
}

}  // namespace

// A tap runs in up to three steps: the check if there is one, then options.apply or the standard
// order discount, then afterAdd with the result. A refused check ends the tap without calling
// afterAdd; an apply that answers false does call it.
OrderDiscountButtons orderCashDiscountBtnGet(QWidget* parent, const QList<StoreCashierDiscountItem>& discounts,
                                            std::function<Future<bool>(const StoreCashierDiscountItem&)> check,
                                            const OrderDiscountButtonOptions& options) {
    OrderDiscountButtons out;
    const QString symbol = CurrencyFormat::symbolByRef(stripScope(parent));
    for (const StoreCashierDiscountItem& d : discounts) {
        // Discounts outside their time get no button, so the result can be shorter than the list
        // and positions in the two need not match.
        if (!checkDiscountTimeValid(d)) continue;
        const QString text = getCashDiscountOptionName(d, symbol);
        const int estimate = orderCashDiscountButtonWidth(text);
        CashDiscountItem* b = discountButton(parent, d, text, options.btnWidth.value_or(estimate), options.btnHeight);
        b->setObjectName(QStringLiteral("orderDiscount_") + QString::number(d.id));
        QPointer<CashDiscountItem> guard(b);
        // Check and apply may answer after the button is gone, so the handler holds a guarded
        // pointer and tests it again before applying.
        QObject::connect(b, &KeloTapArea::tapped, b, [guard, check, options] {
            if (!guard) return;
            // The discount as the button shows it now, also after an update in place.
            const StoreCashierDiscountItem d = guard->discount();
            auto apply = [guard, d, options] {
                if (!guard) return;
                // An apply function in the options replaces the standard path completely,
                // including its test of the time and its reason dialog.
                Future<bool> applied = options.apply ? options.apply(guard, d)
                                                     : orderCashDiscountConfig(guard, d, options.isFromDeskOrderDiscount);
                applied.then(guard, [after = options.afterAdd](bool ok) {
                    if (after) after(ok);
                });
            };
            if (!check) return apply();
            check(d).then(guard, [apply](bool ok) {
                if (ok) apply();
            });
        });
        out.buttons << b;
        // The total adds the estimated width plus an 8 point gap even when options.btnWidth sets
        // another one. Two discounts estimated at 80 give 176.
        out.totalWidth += estimate + 8;
    }
    return out;
}

// The plain variant: one size for all buttons and no check or apply of its own. What a tap means
// is left to onTap, and an empty onTap makes the buttons do nothing.
QList<CashDiscountItem*> singleCashDiscountBtnGet(QWidget* parent, const QList<StoreCashierDiscountItem>& discounts,
                                                  std::function<void(const StoreCashierDiscountItem&)> onTap, int height,
                                                  int width) {
    QList<CashDiscountItem*> out;
    const QString symbol = CurrencyFormat::symbolByRef(stripScope(parent));
    for (const StoreCashierDiscountItem& d : discounts) {
        if (!checkDiscountTimeValid(d)) continue;
        CashDiscountItem* b = discountButton(parent, d, getCashDiscountOptionName(d, symbol), width, height);
        b->setObjectName(QStringLiteral("itemDiscount_") + QString::number(d.id));
        QObject::connect(b, &KeloTapArea::tapped, b, [b, onTap] {
            // A copy rather than a reference, since the reference would point into the button that
            // onTap may delete.
            const StoreCashierDiscountItem d = b->discount();  // the tap may drop the button
            if (onTap) onTap(d);
        });
        out << b;
    }
    return out;
}

// Changes what is drawn and what a tap acts on together, so they cannot drift apart. The size
// stays as it was; a caller whose widths follow the text has to set the new width itself, as
// rebuild does.
void cashDiscountBtnUpdate(CashDiscountItem* button, const StoreCashierDiscountItem& discount) {
    if (!button) return;
    CashDiscountItemSpec spec = button->spec();
    spec.color = cashDiscountColor(discount.color);
    spec.optionText = getCashDiscountOptionName(discount, CurrencyFormat::symbolByRef(stripScope(button)));
    spec.name = discount.name;
    button->setSpec(spec);
    button->setDiscount(discount);
}

// Sets up the fixed order of the outer row: left arrow, scroll area, right arrow, "all" button and
// a spacer. Inside the scroll area come the custom button, the discount buttons and a stretch that
// keeps them to the left. Optional parts start hidden or with zero width, and rebuild decides on
// them.
CashDiscountSlider::CashDiscountSlider(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CashDiscountSlider"));
    setFixedHeight(stripHeight);
    outer_ = new QHBoxLayout(this);
    // The top point is kept free for the line that paintEvent draws; the arrows and the "all"
    // button are therefore one point lower than the strip.
    outer_->setContentsMargins(0, 1, 0, 0);
    outer_->setSpacing(0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("discountStripScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    keloTouchScroll(scroll_);

    // The strip is made once; what the settings, the desk and the discount
    // list decide is shown, hidden and keyed in it, so a finger on a button
    // and the row's scroll outlive an answer or a push.
    left_ = new CashDiscountRowArrow(true, stripHeight - 1, this);
    left_->setObjectName(QStringLiteral("discountStripLeft"));
    connect(left_, &KeloTapArea::tapped, this, [this] { scrollBy(-pageStep); });
    outer_->addWidget(left_);
    outer_->addWidget(scroll_, 1);
    right_ = new CashDiscountRowArrow(false, stripHeight - 1, this);
    right_->setObjectName(QStringLiteral("discountStripRight"));
    connect(right_, &KeloTapArea::tapped, this, [this] { scrollBy(pageStep); });
    outer_->addWidget(right_);
    auto* all = new KeloTapArea(this);
    all->setObjectName(QStringLiteral("discountStripAll"));
    all->setFixedSize(allWidth, stripHeight - 1);
    auto* allRow = new QHBoxLayout(all);
    allRow->setContentsMargins(0, 0, 0, 0);
    allLabel_ = new QLabel(all);
    allLabel_->setTextFormat(Qt::PlainText);
    allLabel_->setFont(KeloTheme::font(16, 600));
    QPalette pal = allLabel_->palette();
    pal.setColor(QPalette::WindowText, kStripBlue);
    allLabel_->setPalette(pal);
    allLabel_->setAlignment(Qt::AlignCenter);
    // The label covers the whole tap area, so it has to let presses through to it.
    allLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    allRow->addWidget(allLabel_);
    connect(all, &KeloTapArea::tapped, this, [this] {
        if (sale_) sale_->setGoodsPanelKey(QStringLiteral("cashDiscount"));
    });
    outer_->addWidget(all);
    all_ = all;
    // Stands in for the "all" button's width in the one case where rebuild hides the button but
    // keeps its place.
    allRoom_ = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    outer_->addSpacerItem(allRoom_);
    left_->hide();
    right_->hide();
    all_->hide();

    // Made without a parent because setWidget hands it to the scroll area. It gets its layout
    // first, as QScrollArea expects.
    content_ = new QWidget;
    row_ = new QHBoxLayout(content_);
    row_->setSpacing(0);
    scroll_->setWidget(content_);
    tiktokGap_ = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    row_->addSpacerItem(tiktokGap_);
    // The text is empty here and set by rebuild, so a change of language needs no second place.
    custom_ = new KeloButton({.type = KeloButtonType::primary,
                              .text = QString(),
                              .size = {112, 44},
                              .fontWeight = 600,
                              .fillColor = kStripLightBlue,
                              .textColor = kStripBlue},
                             content_);
    custom_->setObjectName(QStringLiteral("customDiscountStripButton"));
    connect(custom_, &KeloTapArea::tapped, this, [this] { customCashDiscountConfig(this); });
    row_->addWidget(custom_);
    customGap_ = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    row_->addSpacerItem(customGap_);
    custom_->hide();
    discountBox_ = new QWidget(content_);
    discountBox_->setObjectName(QStringLiteral("discountStripButtons"));
    auto* buttons = new QHBoxLayout(discountBox_);
    buttons->setContentsMargins(0, 0, 8, 0);
    buttons->setSpacing(8);
    // Keeps the buttons by key, here the discount id, so a discount that remains in the list keeps
    // its widget and a press on it.
    discountKeys_ = new KeloKeyedChildren(buttons, this);
    row_->addWidget(discountBox_);
    row_->addStretch(1);

    if (ProviderScope* scope = stripScope(this)) {
        sale_ = scope->read(checkStandNotifierRiver);
        connect(scope->read(globalNotifierRiver), &Notifier::changed, this, [this] { rebuild(); });
        connect(scope->read(settleCartTypeProvider), &Notifier::changed, this, [this] { rebuild(); });
        if (sale_) connect(sale_, &Notifier::changed, this, [this] { rebuild(); });
    }
    // Forced, because the comparison key holds just the text of the "all" button; the custom
    // button and the discount texts depend on the language as well.
    bindTexts(this, [this](const Translations&) { rebuild(true); });
}

// The getters ask isHidden, not isVisible: they report what rebuild decided even while the strip's
// own window is not on screen.
bool CashDiscountSlider::hasArrows() const { return left_ && !left_->isHidden(); }

KeloButton* CashDiscountSlider::customButton() const { return custom_->isHidden() ? nullptr : custom_; }

QWidget* CashDiscountSlider::allButton() const { return all_->isHidden() ? nullptr : all_; }

QWidget* CashDiscountSlider::leftArrow() const { return left_->isHidden() ? nullptr : left_; }

QWidget* CashDiscountSlider::rightArrow() const { return right_->isHidden() ? nullptr : right_; }

QuickCashWidget* CashDiscountSlider::quickPayBar() const {
    return quickPay_ && !quickPay_->isHidden() ? quickPay_ : nullptr;
}

// Works in a fixed order: read the settings, compare the key, update the buttons and add up
// width_, decide whether the strip shows at all, then set arrows and spacers. Without force, equal
// inputs end it early.
void CashDiscountSlider::rebuild(bool force) {
    ProviderScope* scope = stripScope(this);
    if (!scope) return;
    GlobalNotifier* global = scope->read(globalNotifierRiver);
    const CashSettings& cash = global->cashSettings;
    const QList<qint64>& types = cash.quickBuyTypeList;
    const bool deskMode = scope->read(settleCartTypeProvider)->state() == SettleCartType::kDesk;
    const qint64 deskState = sale_ ? sale_->deskInService.state : 0;
    // Type 4 in the list switches the discounts on. In desk mode the desk's state must also be
    // below 2; without a sale the state counts as 0 and passes.
    const bool discountsOffered = types.contains(4) && (!deskMode || deskState < 2);
    const bool tiktok = !scope->read(storeInfoRpProvider)->state().douyinStoreId.isEmpty() && cash.thirdCouponVerify;

    // The sale notifies often; the strip changes only when its inputs changed.
    QByteArray key = QByteArray::number(deskMode) + '/' + QByteArray::number(deskState) + '/' +
                     QByteArray::number(tiktok) + '/' + QByteArray::number(sale_ && sale_->cashDiscountOverflow) + '/' +
                     json::toText(global->cashDiscountCustom) + '/' + t().checkstand.cashDiscount.all.toUtf8();
    for (qint64 type : types) key += QByteArray::number(type) + ',';
    for (const StoreCashierDiscountItem& d : global->orderDiscountList)
        key += (checkDiscountTimeValid(d) ? '+' : '-') + json::toText(d);
    if (!force && key == shownKey_) return;
    shownKey_ = key;

    // Adds up what the row needs, for checkOverflow to compare with the room. The custom button
    // counts 120, its 112 plus a gap of 8; with two discounts of 80 wide that makes 120 + 88 + 88
    // = 296.
    width_ = 0;
    if (tiktok) width_ += 108;
    const StoreCashierDiscountCustom& customSetting = global->cashDiscountCustom;
    const bool customShown = discountsOffered && (customSetting.reduceOpen || customSetting.discountOpen);
    if (customShown) {
        KeloButtonSpec spec = custom_->spec();
        spec.text = t().checkstand.cashDiscount.customName;
        custom_->setSpec(spec);
        width_ += 120;
    }
    custom_->setVisible(customShown);
    // A spacer cannot be hidden, so it is set to zero width instead.
    customGap_->changeSize(customShown ? 8 : 0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);

    // The order discounts valid now, keyed by discount: a button that stays
    // shows its discount as it is now.
    QList<StoreCashierDiscountItem> valid;
    if (discountsOffered)
        for (const StoreCashierDiscountItem& d : global->orderDiscountList)
            if (checkDiscountTimeValid(d)) valid << d;
    const QString symbol = CurrencyFormat::symbolByRef(scope);
    // keys and valid run in parallel: the index handed to the two functions below picks the
    // discount for the key at the same place.
    QStringList keys;
    keys.reserve(valid.size());
    for (const StoreCashierDiscountItem& d : valid) {
        keys << QString::number(d.id);
        width_ += orderCashDiscountButtonWidth(getCashDiscountOptionName(d, symbol)) + 8;
    }
    // The check inside a button lives on after this call, so it gets a guarded copy of the
    // pointer.
    QPointer<CheckStandNotifier> sale = sale_;
    discountKeys_->update(
        keys,
        [&](int i) -> QWidget* {
            // Reuses the general builder with a list of one, so tapping works the same as
            // elsewhere. That builder tests the time again and may return no button; value(0) then
            // gives null instead of reading past the end.
            const OrderDiscountButtons made =
                orderCashDiscountBtnGet(discountBox_, {valid[i]}, [sale](const StoreCashierDiscountItem& d) {
                    // The bag's goods test: a discount limited to goods none of the bag's lines are.
                    const bool refused =
                        !sale || sale->orderDiscountVerify(d.goodsIds.value_or(QList<qint64>{}), d.goodsType.value_or(1));
                    return Future<bool>::ready(!refused);
                });
            return made.buttons.value(0);
        },
        [&](QWidget* w, int i) {
            auto* b = static_cast<CashDiscountItem*>(w);
            cashDiscountBtnUpdate(b, valid[i]);
            // Another language or figure: the button takes its new width.
            CashDiscountItemSpec spec = b->spec();
            // cashDiscountBtnUpdate keeps the old width, so a text that went from "8折" to a longer
            // one would be squeezed without this step.
            const int width = orderCashDiscountButtonWidth(spec.optionText);
            if (spec.width != width) {
                spec.width = width;
                b->setSpec(spec);
            }
        });
    discounts_.clear();
    for (QWidget* w : discountKeys_->children()) discounts_ << static_cast<CashDiscountItem*>(w);
    discountBox_->setVisible(!discounts_.isEmpty());

    const bool partShown = customShown || !discounts_.isEmpty();
    const bool quickPayShown = !deskMode || types.contains(5);
    // Hides the strip when it has nothing to offer. The key is already stored, so it stays hidden
    // until one of the inputs changes, and no overflow check is queued.
    if (!partShown && !tiktok && deskMode && !types.contains(5)) {
        hide();
        return;
    }
    show();
    // Made the first time it is needed and put in front of everything else in the row. Later calls
    // hide or show that same widget and tell it whether discount buttons stand beside it.
    if (quickPayShown && !quickPay_) {
        quickPay_ = new QuickCashWidget(partShown, content_);
        row_->insertWidget(0, quickPay_);
    } else if (quickPay_) {
        quickPay_->setHasDiscountButtons(partShown);
    }
    if (quickPay_) quickPay_->setVisible(quickPayShown);
    tiktokGap_->changeSize(tiktok ? 8 : 0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);

    const bool haveDiscounts = !global->orderDiscountList.isEmpty();
    showArrowsAllowed_ = types.contains(4);
    // Uses the flag from the last measurement, as the new widths are not laid out yet. If it turns
    // out wrong, checkOverflow corrects it with another rebuild.
    const bool arrows = showArrowsAllowed_ && sale_ && sale_->cashDiscountOverflow;
    // The strip's top line takes one point of the top padding.
    row_->setContentsMargins(arrows ? 0 : 12, 9, 12, 10);
    left_->setVisible(arrows);
    right_->setVisible(arrows);
    allLabel_->setText(t().checkstand.cashDiscount.all);
    all_->setVisible(haveDiscounts && discountsOffered);
    // Discounts that exist but are not offered now leave an empty space as wide as the button, so
    // the scroll area keeps its width when they become available again.
    allRoom_->changeSize(haveDiscounts && !discountsOffered ? allWidth : 0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    // Qt does not notice changeSize on a spacer by itself; both layouts hold changed spacers and
    // must be told to lay out again.
    row_->invalidate();
    outer_->invalidate();
    // Queued so that the layout has settled and the sizes read there are current.
    QTimer::singleShot(0, this, &CashDiscountSlider::checkOverflow);
}

void CashDiscountSlider::checkOverflow() {
    if (!sale_) return;
    // The flag is the sale state's, written without a notification; the
    // arrows follow at once here.
    int room = width() - (allButton() ? allWidth : 0) - 24;
    if (quickPayBar()) room -= quickPay_->sizeHint().width();
    const bool overflow = width_ > room;
    // This ends the cycle: rebuild queues another check, which finds the same answer and stops
    // here.
    if (overflow == sale_->cashDiscountOverflow) return;
    sale_->cashDiscountOverflow = overflow;
    // Without type 4 the arrows are never shown, so the flag is stored but nothing needs
    // redrawing.
    if (showArrowsAllowed_) rebuild();
}

void CashDiscountSlider::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new width changes the room but not the buttons, so measuring again is enough; rebuild
    // follows if the answer differs.
    QTimer::singleShot(0, this, &CashDiscountSlider::checkOverflow);
}

// Moves the scroll position by one page step per arrow tap; the left arrow passes it negative.
void CashDiscountSlider::scrollBy(int dx) { cashDiscountRowScroll(scroll_, dx); }

void CashDiscountSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, 0, width(), 1), kStripBorder);
}

}  // namespace kelo

#include "moc_cash_discount_slider.cpp"
