/*
 * Lays out the repayment page in three columns, for the holder, the bill and the ways to pay, and
 * builds the dialogs that change the bill. Page and dialogs work on one OnAccountRepaymentState:
 * the dialogs write amounts, orders and the remark into it, and its change signals make the page
 * show them. A payment starts at a tile and has to pass canPay; cash and custom payments then go
 * through an amount dialog, while an online payment is submitted directly. The state belongs to
 * the page and the dialogs hold references or pointers to it, so it has to outlive them.
 */
#include "pages/on_account/repayment/repayment.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/member_card/state/member_card_payments.h"
#include "pages/customer/member_deposit/member_deposit_page.h"
#include "pages/customer/member_deposit/member_sale_widgets.h"
#include "pages/on_account/on_account.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "pages/settlement/widgets/navigator_pay_dialogs.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/business/state/kelo_window_service.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

constexpr int kPersonWidth = 360;
constexpr int kOperatorWidth = 361;
const QColor kRepayRed{0xF5, 0x3F, 0x3F};
const QColor kRepayBlue{0x53, 0x69, 0xF8};

// Plain text is set because names, remarks and payment wording are shown through it. The order
// dialog's summary is the exception: it switches its label to rich text and escapes its parts
// itself.
QLabel* repayLabel(const QString& text, int size, const QColor& color, int weight = 400) {
    auto* l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setFont(KeloTheme::font(size, weight));
    l->setStyleSheet(u"color: %1;"_s.arg(color.name()));
    return l;
}

// The currency comes from the scope found from the widget, so the widget passed should be the one
// the amount is shown in.
QString repayMoney(const QWidget* w, double value) { return CurrencyFormat::formatByRef(ProviderScope::of(w), value); }

// A bar along the bottom of a column.
QWidget* bottomBar(QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(u"onAccountRepayBar"_s);
    // The selector is the bar's own name, so the line is drawn above the bar and not above the
    // buttons in it.
    bar->setStyleSheet(u"#onAccountRepayBar{border-top:1px solid #E5E6EB;}"_s);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(76);
    return bar;
}

}  // namespace

OnAccountRepayment::OnAccountRepayment(const QVariant& personId, QWidget* parent) : QWidget(parent) {
    setObjectName(u"OnAccountRepayment"_s);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    ProviderScope* scope = ProviderScope::of(parent);
    // The state is made before the widgets, because building the columns below already reads it to
    // show the holder and the bill.
    state_ = std::make_unique<OnAccountRepaymentState>(memberSaleAppServices(scope), QtTimerSource::shared());

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* left = new MemberSaleSection(Qt::RightEdge, this);
    left->setFixedWidth(kPersonWidth);
    person_ = new QVBoxLayout(left);
    person_->setContentsMargins(0, 0, 0, 0);
    person_->setSpacing(0);
    row->addWidget(left);
    auto* middle = new QWidget(this);
    // The bill takes what the two side panels leave, whatever its rows would like.
    middle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bill_ = new QVBoxLayout(middle);
    bill_->setContentsMargins(0, 0, 0, 0);
    bill_->setSpacing(0);
    row->addWidget(middle, 1);
    auto* right = new MemberSaleSection(Qt::LeftEdge, this);
    right->setFixedWidth(kOperatorWidth);
    auto* op = new QVBoxLayout(right);
    op->setContentsMargins(0, 0, 0, 0);
    op->setSpacing(0);
    const auto& tr = t().onAccount.repayment;
    op->addWidget(new SettlementHeader({.title = tr.operatorTitle, .noBorder = true}));
    auto* payCut = new QHBoxLayout;
    payCut->setContentsMargins(12, 0, 12, 0);
    payCut->addWidget(new KeloCutLine({.width = MemberSalePayTiles::width, .margin = {0, 20, 0, 16}, .text = tr.choosePayMethod,
                                       .textFont = KeloTheme::font(14, 600)}));
    op->addLayout(payCut);
    // The tiles are made before it is known which ways to pay are on offer; refreshTiles passes
    // that on when the preview or the custom list changes. Each kind of tile has its own way into
    // the payment.
    tiles_ = new MemberSalePayTiles({.cashText = tr.cashPay,
                                     .scanText = tr.scanPay,
                                     .qrText = tr.presentPaymentCode,
                                     .onCash = [this] { payCash(); },
                                     .onOnline = [this](const QString& way) { payOnline(way); },
                                     .onCustom = [this](const CustomPayment& p) { payCustom(p); }},
                                    right);
    auto* tilesRow = new QHBoxLayout;
    tilesRow->setContentsMargins(12, 0, 12, 0);
    tilesRow->addWidget(tiles_);
    op->addLayout(tilesRow);
    op->addStretch(1);
    auto* bar = bottomBar(right);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 0, 12, 0);
    barRow->setSpacing(12);
    barRow->addStretch(1);
    auto* note = new KeloButton({.type = KeloButtonType::primary, .text = tr.remarkButton, .size = {100, 48},
                                 .fontSize = 16, .fillColor = QColor(0xFF, 0x8D, 0x1A)},
                                bar);
    note->setObjectName(u"onAccountRepayNote"_s);
    connect(note, &KeloTapArea::tapped, this, &OnAccountRepayment::openRemark);
    barRow->addWidget(note);
    auto* confirm = new KeloButton({.type = KeloButtonType::primary, .text = tr.confirmRepayment, .size = {140, 48},
                                    .fontSize = 16, .fillColor = QColor(0xC9, 0xCD, 0xD4)},
                                   bar);
    confirm->setObjectName(u"onAccountRepayConfirm"_s);  // a repayment starts only from a tile
    barRow->addWidget(confirm);
    op->addWidget(bar);
    row->addWidget(right);

    // The three parts of the state report separately, so a change redraws only what depends on it.
    connect(&state_->person, &Notifier::changed, this, &OnAccountRepayment::showPerson);
    // The preview brings the ways to pay along with the amounts, so its change concerns the tiles
    // as well as the bill.
    connect(&state_->preview, &Notifier::changed, this, [this] {
        showBill();
        refreshTiles();
    });
    connect(&state_->params, &Notifier::changed, this, &OnAccountRepayment::showBill);
    // Both columns are complete before bindTexts, whose callback writes into their headers and
    // labels.
    buildPerson();
    buildBill();
    bindTexts(this, [this](const Translations&) {
        showPerson();
        showBill();
    });

    bool isInt = false;
    // An integer given as text is accepted too. With anything else the page stands with its empty
    // columns, and none of the loads below begins.
    const qint64 id = personId.toLongLong(&isInt);
    if (!personId.isValid() || !isInt) return;  // no holder, no fetch
    // Runs once the constructor has returned, and not at all if the page is gone by then.
    QTimer::singleShot(0, this, [this, id] {
        // The holder's id has to be in the request before the preview is fetched below, as the
        // request is all the preview has to go by.
        state_->preview.req.personId = id;
        ProviderScope* s = ProviderScope::of(this);
        // Without a scope the pointer stays null, and the tiles are offered no custom payments.
        customPayments_ = s ? s->read(customPaymentListRpProvider) : nullptr;
        if (customPayments_) {
            // Connected before the fetch, so that an answer cannot arrive unnoticed.
            connect(customPayments_.data(), &Notifier::changed, this, &OnAccountRepayment::refreshTiles);
            customPayments_->fetch();
        }
        services_ = std::make_unique<CheckoutServices>();
        // The pay dialogs are built on services_, so the services are made first and kept as long
        // as the page.
        dialogs_ = memberSalePayDialogs(this, *services_);
        // The flow receives a plain pointer while the page keeps the ownership; the destructor
        // takes the pointer back before the dialogs go.
        state_->submit.flow().setPayDialogs(dialogs_.get());
        state_->preview.fetch();
        state_->person.fetch(id);
    });
}

OnAccountRepayment::~OnAccountRepayment() {
    // The poll ends first and the flow lets go of the dialogs next, while the members are still
    // whole. In another order a late poll could reach a dialog that is already destroyed.
    state_->submit.cancelPoll();
    state_->submit.flow().setPayDialogs(nullptr);
    // Undoes what showEvent did, on the same window. A page that was never shown holds no window
    // and has nothing to undo.
    if (heldWindow_) KeloWindowService::setResizable(heldWindow_, true);
    // A payment cut off by leaving may have its loading sign still up, so it is taken down here.
    if (Navigator* nav = Global::navigator()) nav->hideLoading();
}

void OnAccountRepayment::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Done on the first showing only. The window is remembered so that the destructor can release
    // that very one, whatever has become of the page's place in it.
    if (!heldWindow_) {
        heldWindow_ = window();
        KeloWindowService::setResizable(this, false);
    }
}

// The poll is cancelled only when the page and its parent are both hidden. A minimised window also
// sends a hide event, but its widgets still count as visible to Qt, so a payment under way goes
// on.
void OnAccountRepayment::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Covered by a pay dialog it stays; taken off the screen its poll ends.
    if (isVisible() || !parentWidget() || parentWidget()->isVisible()) return;
    state_->submit.cancelPoll();
}

// The two columns are made once; the holder's and the preview's answers,
// the amounts and a language switch show in them. Their rows are keyed by
// what they show, so a row that reads the same stays (a press on a type
// button, an amount or Back goes on) and only a changed one is made anew.
void OnAccountRepayment::buildPerson() {
    // The header's arrow and the button at the bottom do the same: both pop the page.
    personHeader_ = new SettlementHeader({.showBack = true, .onBack = [this] { KeloNavigator::pop(this); }});
    person_->addWidget(personHeader_);
    personCard_ = new KeloKeyedChildren(person_, this, 1);
    person_->addStretch(1);
    auto* bar = bottomBar(person_->parentWidget());
    auto* br = new QHBoxLayout(bar);
    br->setContentsMargins(12, 0, 12, 0);
    back_ = new KeloButton({.type = KeloButtonType::outline, .size = {150, 48}, .fontSize = 16}, bar);
    back_->setObjectName(u"onAccountRepayBack"_s);
    connect(back_, &KeloTapArea::tapped, this, [this] { KeloNavigator::pop(this); });
    br->addWidget(back_);
    br->addStretch(1);
    person_->addWidget(bar);
    // Called last, because it writes to the header, the keyed card and the Back button made above.
    showPerson();
}

// Safe to call before the holder is known: the header and Back get their texts, and the card is
// left out.
void OnAccountRepayment::showPerson() {
    const auto& tr = t().onAccount.repayment;
    personHeader_->setTitle(tr.personInfoTitle);
    back_->setText(u"\u2190 "_s + tr.backToOnAccount);
    const auto& p = state_->person.person;
    // The list has one key or none. Without a holder it is empty, so no card is made.
    QStringList keys;
    if (p)
        keys << QStringList{LocaleSettings::instance().currentLocale().toString(), p->name, p->mobile, p->remark,
                            repayMoney(this, p->surplusAmount), repayMoney(this, p->usedAmount)}
                    .join(u'|');
    // The builder reads p without a check, which holds because it is asked for a card only when
    // there is a key, and there is a key only when p is set. A value newly shown on the card has
    // to go into the key too, or its change would not be seen.
    personCard_->update(keys, [this, &tr, &p](int) -> QWidget* {
        auto* wrap = new QWidget;
        auto* w = new QVBoxLayout(wrap);
        w->setContentsMargins(12, 12, 12, 0);
        auto* card = new QWidget(wrap);
        card->setObjectName(u"onAccountRepayPerson"_s);
        card->setStyleSheet(u"#onAccountRepayPerson{background:#F7F8FA;border-radius:8px;}"_s);
        card->setAttribute(Qt::WA_StyledBackground);
        auto* c = new QVBoxLayout(card);
        c->setContentsMargins(16, 16, 16, 16);
        c->setSpacing(8);
        c->addWidget(repayLabel(p->name, 16, KeloColor::text, 600));
        c->addWidget(repayLabel(tr.mobileLine(p->mobile), 14, KeloColor::text));
        auto* remark = repayLabel(tr.remarkLine(p->remark), 14, KeloColor::secondaryText);
        // A remark is free text and may be longer than the column is wide.
        remark->setWordWrap(true);
        c->addWidget(remark);
        // 56 is what the margins take from the column: 12 and 12 around the card, 16 and 16 inside
        // it. That leaves 360 - 56 = 304 for the line.
        c->addWidget(new KeloDottedLine(kPersonWidth - 56));
        auto* amounts = new QHBoxLayout;
        // Surplus on the left, used amount on the right, side by side with equal shares.
        for (const auto& [caption, value] : {std::pair{tr.surplusAmount, p->surplusAmount}, std::pair{tr.storeAmount, p->usedAmount}}) {
            auto* a = new QVBoxLayout;
            a->setSpacing(4);
            a->addWidget(repayLabel(caption, 12, KeloColor::secondaryText));
            a->addWidget(repayLabel(repayMoney(this, value), 16, KeloColor::text, 600));
            amounts->addLayout(a, 1);
        }
        c->addLayout(amounts);
        w->addWidget(card);
        return wrap;
    });
}

void OnAccountRepayment::buildBill() {
    billHeader_ = new SettlementHeader({});
    bill_->addWidget(billHeader_);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 12, 20, 12);
    body->setSizeConstraint(QLayout::SetNoConstraint);
    body->setSpacing(12);
    billRows_ = new KeloKeyedChildren(body, this);
    body->addStretch(1);
    // The remark stands below the stretch and outside the keyed rows, so it is never made anew;
    // showBill only changes its text.
    remark_ = repayLabel(QString(), 14, KeloColor::secondaryText);
    remark_->setObjectName(u"onAccountRepayRemark"_s);
    remark_->setWordWrap(true);
    body->addWidget(remark_);
    bill_->addLayout(body, 1);
    auto* bar = bottomBar(bill_->parentWidget());
    auto* br = new QHBoxLayout(bar);
    br->setContentsMargins(20, 0, 20, 0);
    billBarTitle_ = repayLabel(QString(), 16, KeloColor::text, 600);
    br->addWidget(billBarTitle_);
    br->addStretch(1);
    due_ = repayLabel(QString(), 26, kRepayRed, 600);
    due_->setObjectName(u"onAccountRepayPrice"_s);
    br->addWidget(due_);
    bill_->addWidget(bar);
    // The labels it writes to have to exist by now, so this stays at the end.
    showBill();
}

// Describes the middle column afresh from the state on every call. Each row is given as a key and
// a maker, and a row is built only where its key is not there yet, so calling this often costs
// little.
void OnAccountRepayment::showBill() {
    const auto& tr = t().onAccount.repayment;
    const auto& preview = state_->preview;
    const auto& params = state_->params.state();
    const QString lang = LocaleSettings::instance().currentLocale().toString();
    // 1 is repayment by account, 2 repayment by order, the same numbers the type buttons pass to
    // chooseType.
    const qint64 type = preview.req.repaymentType;
    const int lineWidth = 260;
    const QString symbol = CurrencyFormat::symbolByRef(ProviderScope::of(this));
    billHeader_->setTitle(tr.billInfoTitle);

    QStringList keys;
    QList<std::function<QWidget*()>> makers;
    // Key and maker are added together, which keeps the two lists in step: the maker at index i
    // builds the row of key i. A key starts with the row's name, to tell it from the others, and
    // then holds whatever the row shows that can change.
    auto add = [&](QStringList key, std::function<QWidget*()> make) {
        keys << key.join(u'|');
        makers << std::move(make);
    };
    // The box has no parent yet; the column takes it over when the row is placed.
    auto column = [](int spacing) {
        auto* box = new QWidget;
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(spacing);
        return std::pair{box, v};
    };
    // The type is part of the key, so a change of type makes the row anew with the filled button
    // on the other side.
    add({u"types"_s, lang, QString::number(type)}, [this, &tr, type, column] {
        auto [box, v] = column(12);
        v->addWidget(repayLabel(tr.chooseRepaymentType, 14, KeloColor::text, 600));
        auto* types = new QHBoxLayout;
        types->setSpacing(12);
        for (const auto& [id, text, name] : {std::tuple{1, tr.repaymentByAccount, u"onAccountRepayByAccount"_s},
                                             std::tuple{2, tr.repaymentByOrder, u"onAccountRepayByOrder"_s}}) {
            auto* b = new KeloButton({.type = type == id ? KeloButtonType::primary : KeloButtonType::outline,
                                      .text = text, .size = {120, 44}, .fontSize = 14},
                                     box);
            b->setObjectName(name);
            // The id is copied into the handler, because the press comes long after the loop's own
            // variables are gone.
            connect(b, &KeloTapArea::tapped, this, [this, id = id] { chooseType(id); });
            types->addWidget(b);
        }
        types->addStretch(1);
        v->addLayout(types);
        return box;
    });
    // By account there are no orders to choose, so the row is left out and its key disappears from
    // the list.
    if (type == 2) {
        // No orders chosen gives an empty text, not "0"; the row uses that to tell the invitation
        // to choose from the summary.
        const QString chosen = params.orderIds.isEmpty() ? QString() : QString::number(params.orderIds.size());
        const QString due = repayMoney(this, preview.dueAmount);
        // The amount enters the key only when orders are chosen. Otherwise the row does not show
        // it, and a changed amount due would rebuild the row for nothing.
        add({u"orders"_s, lang, chosen, chosen.isEmpty() ? QString() : due}, [this, &tr, chosen, due, column, lineWidth] {
            auto [box, v] = column(12);
            v->addWidget(new KeloCutLine({.width = lineWidth, .margin = {0, 20, 0, 16}, .text = tr.chooseOrder}));
            auto* pick = new KeloTapArea(box);
            pick->setObjectName(u"onAccountRepayOrders"_s);
            pick->setMinimumHeight(44);
            auto* pr = new QHBoxLayout(pick);
            pr->setContentsMargins(0, 0, 0, 0);
            pr->addWidget(repayLabel(tr.repaymentOrder, 14, KeloColor::text));
            pr->addStretch(1);
            if (chosen.isEmpty()) {
                pr->addWidget(repayLabel(tr.chooseRepaymentOrder, 14, kRepayBlue));
            } else {
                pr->addWidget(repayLabel(tr.selectedOrdersSummaryPrefix(chosen), 14, KeloColor::text));
                pr->addWidget(repayLabel(due, 14, kRepayBlue));
            }
            pr->addWidget(new KeloIconView(KeloIcon::arrowRight, 14, KeloColor::secondaryText, pick));
            connect(pick, &KeloTapArea::tapped, this, &OnAccountRepayment::openOrders);
            v->addWidget(pick);
            return box;
        });
    }
    // Apart from its language this row never changes, so the key needs nothing more.
    add({u"amountCut"_s, lang}, [&tr, lineWidth] {
        return new KeloCutLine({.width = lineWidth, .margin = {0, 20, 0, 16}, .text = tr.setupRepaymentAmount});
    });
    // Makes a row with a title and an amount. With an empty tap the amount is plain text; with one
    // it gets a box around it and the whole row can be pressed.
    auto amountRow = [&](const QString& title, double value, const QString& name, std::function<void()> tap) {
        const QString shown = repayMoney(this, value);
        // The tap is not part of the key. That is fine as long as a given name always comes with
        // the same action, as in the three calls below.
        add({name, lang, title, shown}, [title, shown, name, tap] {
            auto* area = new KeloTapArea;
            area->setObjectName(name);
            area->setMinimumHeight(44);
            auto* r = new QHBoxLayout(area);
            r->setContentsMargins(0, 0, 0, 0);
            r->addWidget(repayLabel(title, 14, KeloColor::text));
            r->addStretch(1);
            auto* v = repayLabel(shown, 16, KeloColor::text, 600);
            if (tap) {
                v->setObjectName(name + u"Box"_s);
                // This replaces the style repayLabel has set, so the colour has to be named again
                // along with the border.
                v->setStyleSheet(u"#%1{color:%2;border:1px solid #E5E6EB;border-radius:4px;padding:6px 12px;}"_s.arg(
                    name + u"Box"_s, KeloColor::text.name()));
                // The row itself is the context, so the connection ends when the row is removed.
                QObject::connect(area, &KeloTapArea::tapped, area, tap);
            }
            r->addWidget(v);
            return area;
        });
    };
    // The amount due comes from the preview and cannot be edited here; only its title depends on
    // the type.
    amountRow(type == 2 ? tr.amountDue : tr.storeAmountDue, preview.dueAmount, u"onAccountRepayDue"_s, {});
    // The text handed to openPrice is also the name of the field that the dialog will write.
    amountRow(tr.repaymentAmount, params.repaymentPrice, u"onAccountRepayAmount"_s,
              [this] { openPrice(u"repaymentPrice"_s); });
    amountRow(tr.discountAmount, params.discountPrice, u"onAccountRepayDiscount"_s, [this] { openPrice(u"discountPrice"_s); });
    add({u"line"_s}, [lineWidth] { return new KeloDottedLine(lineWidth); });
    // The total is what the holder's debt goes down by: a repayment of 80 with a discount of 20
    // gives 100. It is added as decimals to 2 places, so that binary fractions do not show.
    const double total = Decimal::add(Number(params.discountPrice), Number(params.repaymentPrice), 2);
    const QString totalText = symbol + Decimal::dropZero(Number(total));
    add({u"total"_s, lang, totalText}, [this, &tr, totalText] {
        auto* box = new QWidget;
        auto* totalRow = new QHBoxLayout(box);
        totalRow->setContentsMargins(0, 0, 0, 0);
        totalRow->addWidget(repayLabel(tr.totalRepaymentAmount, 14, KeloColor::text, 600));
        totalRow->addStretch(1);
        // The member is set again whenever the row is rebuilt, since the former label goes away
        // with its row.
        total_ = repayLabel(totalText, 16, kRepayRed, 600);
        total_->setObjectName(u"onAccountRepayTotal"_s);
        totalRow->addWidget(total_);
        return box;
    });
    // makers is a local held by reference, so the rows must be built during this call and not
    // later.
    billRows_->update(keys, [&makers](int i) { return makers[i](); });

    // From here on the labels are permanent ones and are simply written each time. An empty remark
    // shows the wording for an empty value.
    remark_->setText(tr.remarkPrefix + (params.remark.isEmpty() ? tr.emptyValue : params.remark));
    billBarTitle_->setText(tr.repayment);
    // The bar shows what is to be paid now, without the discount: with 80 and 20 it reads 80 while
    // the total above reads 100.
    due_->setText(symbol + Decimal::dropZero(Number(params.repaymentPrice)));
}

// Collects the offer from three sources: the preview's ways to pay, the pay settings as they stand
// at this moment, and the custom payments. A source that is not there leaves its part of the offer
// at the default.
void OnAccountRepayment::refreshTiles() {
    MemberSalePayOffer offer;
    offer.paymentWay = state_->preview.paymentWay;
    if (ProviderScope* scope = ProviderScope::of(this))
        if (auto* settings = scope->read(paySettingsRpProvider)) offer.paySettings = settings->state();
    if (customPayments_) offer.customPayments = customPayments_->state();
    tiles_->setOffer(offer);
}

void OnAccountRepayment::chooseType(qint64 repaymentType) {
    state_->preview.req.repaymentType = repaymentType;
    state_->preview.fetch();
    // Shows the pressed type at once, without waiting for the answer; the preview's change signal
    // brings the new amounts later.
    showBill();
}

// The dialog works on the page's own state, so what it confirms reaches the bill through the
// change signals and no result has to be returned.
void OnAccountRepayment::openOrders() { KeloNavigator::showDialog(this, new OnAccountRepaymentOrderDialog(*state_), {.barrierDismissible = true}); }

// The key is "repaymentPrice" or "discountPrice". The dialog takes anything other than the first
// for the discount.
void OnAccountRepayment::openPrice(const QString& priceKey) {
    KeloNavigator::showDialog(this, repaymentPriceDialog(*state_, priceKey), {.barrierDismissible = true});
}

void OnAccountRepayment::openRemark() {
    // The dialog calls back when it is confirmed, so the page is held by a guarded pointer and
    // looked at first.
    QPointer<OnAccountRepayment> self(this);
    KeloNavigator::showDialog(this,
                              new RepaymentRemarkDialog(state_->params.state().remark,
                                                        [self](const QString& text) {
                                                            if (self) self->state_->params.set(u"remark"_s, text);
                                                        }),
                              {.barrierDismissible = true});
}

// canPay is asked before the dialog opens, so the cashier does not enter an amount for a payment
// that cannot start.
void OnAccountRepayment::payCash() {
    if (!state_->canPay(this)) return;
    KeloNavigator::showDialog(this, repaymentCashPayDialog(*state_), {.barrierDismissible = true});
}

void OnAccountRepayment::payCustom(const CustomPayment& payment) {
    if (!state_->canPay(this)) return;
    KeloNavigator::showDialog(this, repaymentCustomPayDialog(*state_, payment), {.barrierDismissible = true});
}

// There is no amount dialog on this path: the repayment amount in the params stands, and the
// submit begins at the press.
void OnAccountRepayment::payOnline(const QString& method) {
    if (!state_->canPay(this)) return;
    state_->submit.handleRepaymentSubmit(this, method);
}

// ---- The amount dialogs

MemberSaleAmountDialog* repaymentPriceDialog(OnAccountRepaymentState& state, const QString& priceKey) {
    // Serves both amounts of the bill. The limits are worked out once, on opening, from the
    // preview and the params of that moment.
    const auto& tr = t().onAccount.repayment.priceDialog;
    const auto& p = state.params.state();
    const bool repay = priceKey == u"repaymentPrice";
    const double due = state.preview.dueAmount;
    // The repayment may go up to the whole amount due, the discount up to what the repayment
    // leaves. With 100 due and a repayment of 80, the discount can be at most 20.
    const double max = repay ? due : Decimal::subt(Number(due), Number(p.repaymentPrice), 2);
    QLabel* footnote = nullptr;
    KeloTapArea* repayAll = nullptr;
    if (repay) {
        repayAll = new KeloTapArea;
        repayAll->setObjectName(u"onAccountRepayAll"_s);
        auto* l = new QHBoxLayout(repayAll);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(repayLabel(tr.repayAll, 14, kRepayBlue));
        l->addStretch(1);
        repayAll->setMinimumHeight(36);
    } else {
        // The dialog does not exist yet, so there is no widget to find a scope from, and the hint
        // is formatted without one.
        footnote = repayLabel(tr.discountHint(CurrencyFormat::formatByRef(nullptr, max)), 12, KeloColor::secondaryText);
        footnote->setWordWrap(true);
    }
    // The handler keeps this pointer, so the state has to live for as long as the dialog is open.
    OnAccountRepaymentSubmitParamsReq* params = &state.params;
    auto* dialog = new MemberSaleAmountDialog(
        {.title = repay ? tr.repaymentAmountTitle : tr.discountAmountTitle,
         .height = 520,
         .label = tr.amount,
         .initial = repay ? p.repaymentPrice : p.discountPrice,
         .max = max,
         .footnote = repay ? static_cast<QWidget*>(repayAll) : footnote,
         .onConfirm = [params, priceKey, repay, max](MemberSaleAmountDialog* d, double amount) {
             params->set(priceKey, amount);
             if (repay) {
                 // What the repayment leaves for the discount.
                 const double room = Decimal::subt(Number(max), Number(amount), 2);
                 // Keeps repayment and discount together within the amount due. With 100 due and a
                 // discount of 20, raising the repayment to 90 leaves room for 10, so the discount
                 // is cut to 10; lowering it to 70 leaves 30, and the 20 stays.
                 if (params->state().discountPrice > room) params->set(u"discountPrice"_s, room);
             }
             KeloNavigator::pop(d);
         }});
    dialog->setObjectName(repay ? u"RepaymentPriceDialog"_s : u"RepaymentDiscountDialog"_s);
    if (repayAll)
        QObject::connect(repayAll, &KeloTapArea::tapped, dialog, [dialog, max] {
            // Enters the maximum as if it had been keyed in, with two decimals: 100 becomes
            // "100.00". When dropZero leaves nothing of the amount, a plain "0" is entered.
            dialog->priceChangeInsert(Decimal::dropZero(Number(max)).isEmpty() ? u"0"_s : QString::number(max, 'f', 2),
                                      KeloKeyboardKeyType::wholeNum);
        });
    return dialog;
}

MemberSaleAmountDialog* repaymentCashPayDialog(OnAccountRepaymentState& state) {
    const auto& tr = t().onAccount.cashPayDialog;
    // The handler outlives this function, so it captures a pointer to the page's state and not the
    // local reference.
    OnAccountRepaymentState* s = &state;
    auto* dialog = new MemberSaleAmountDialog(memberSaleCashSpec(state.params.state().repaymentPrice, tr.title, tr.cash,
                                                                 tr.confirmSettle, tr.minAmountError,
                                                                 [s](MemberSaleAmountDialog* d) {
                                                                     // The payment type has to be in the params before
                                                                     // the submit starts; 4 is the one for cash.
                                                                     s->params.set(u"payType"_s, 4);
                                                                     s->submit.handleRepaymentSubmit(d, memberPayWay::cash);
                                                                 }));
    dialog->setObjectName(u"RepaymentCashPayDialog"_s);
    return dialog;
}

MemberSaleAmountDialog* repaymentCustomPayDialog(OnAccountRepaymentState& state, const CustomPayment& payment) {
    const auto& tr = t().onAccount.customPayDialog;
    OnAccountRepaymentState* s = &state;
    // Copied out of the payment, because the reference need not be valid any more when the dialog
    // is confirmed.
    const qint64 payType = payment.payType;
    auto* dialog = new MemberSaleAmountDialog(memberSaleCustomSpec(state.params.state().repaymentPrice, payment.name, tr.amount,
                                                                   tr.confirmSettle, tr.minAmountError,
                                                                   [s, payType](MemberSaleAmountDialog* d) {
                                                                       // As with cash, the type is set first, here the
                                                                       // custom payment's own. It is written on confirming,
                                                                       // so a dialog that is closed leaves the params as
                                                                       // they were.
                                                                       s->params.set(u"payType"_s, payType);
                                                                       s->submit.handleRepaymentSubmit(d, memberPayWay::custom);
                                                                   }));
    dialog->setObjectName(u"RepaymentCustomPayDialog"_s);
    return dialog;
}

// ---- The note

RepaymentRemarkDialog::RepaymentRemarkDialog(QString remark, std::function<void(const QString&)> onConfirm, QWidget* parent)
    : KeloDialogLayout(600, 222, nullptr, parent), remark_(std::move(remark)), onConfirm_(std::move(onConfirm)) {
    setObjectName(u"RepaymentRemarkDialog"_s);
    const auto& tr = t().onAccount.repayment.remarkDialog;
    setPadding(QMargins());
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = tr.title}));
    auto* input = new QWidget(box);
    input->setObjectName(u"repaymentRemarkBox"_s);
    // 552 is the dialog's width of 600 less the margin of 24 at each side.
    input->setFixedSize(552, 90);
    input->setStyleSheet(u"#repaymentRemarkBox{border:1px solid #E5E6EB;border-radius:4px;}"_s);
    input->setAttribute(Qt::WA_StyledBackground);
    auto* il = new QVBoxLayout(input);
    il->setContentsMargins(8, 6, 8, 4);
    il->setSpacing(2);
    auto* field = new KeloTextField({.decoration = {.hintText = tr.enterRemark}, .maxLines = 3, .maxLength = maxLength}, input);
    field->setObjectName(u"repaymentRemarkField"_s);
    // The text is set before the changed signal is connected, so the opening text is not reported
    // as an edit; the counter is therefore filled by hand below.
    field->controller()->setText(remark_);
    auto* counter = repayLabel(QString(), 12, KeloColor::placeholder);
    counter->setAlignment(Qt::AlignRight);
    // Counts as QString does, in UTF-16 units, so many emoji count as two.
    auto count = [counter, this] { counter->setText(u"%1/%2"_s.arg(remark_.size()).arg(maxLength)); };
    count();
    connect(field, &KeloTextField::changed, this, [this, count](const QString& text) {
        // The member follows each edit, so confirming can pass it on without asking the field.
        remark_ = text;
        count();
    });
    il->addWidget(field, 1);
    il->addWidget(counter);
    auto* wrap = new QHBoxLayout;
    wrap->setContentsMargins(24, 0, 24, 0);
    wrap->addWidget(input);
    column->addLayout(wrap, 1);
    column->addWidget(new KeloDialogFooter({.onConfirm = [this] {
        // The remark is handed over before the dialog closes. The callback may be empty, and
        // closing by other ways hands over nothing.
        if (onConfirm_) onConfirm_(remark_);
        KeloNavigator::pop(this);
    }}));
    for (auto* footer : box->findChildren<KeloDialogFooter*>()) footer->setContentsMargins(20, 0, 20, 0);
    setChild(box);
}

// ---- The orders

OnAccountRepaymentOrderDialog::OnAccountRepaymentOrderDialog(OnAccountRepaymentState& state, QWidget* parent)
    : KeloDialogLayout(780, 652, nullptr, parent), state_(state), selectedIds_(state.params.state().orderIds) {
    // selectedIds_ is a copy of the orders in the params. Marks can be set and removed freely
    // here, and the bill keeps its orders until confirm writes the copy back.
    setObjectName(u"OnAccountRepaymentOrderDialog"_s);
    const auto& tr = t().onAccount.repayment.orderSelector;
    setPadding(QMargins());
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new KeloDialogHeader({.title = tr.title}));
    auto* filter = new QHBoxLayout;
    filter->setContentsMargins(20, 0, 20, 0);
    filter->setSpacing(12);
    // The filter, unlike the selection, is not a copy: the fields read and write the request in
    // the shared preview. What was typed there is still in place when the dialog is opened again.
    auto& req = state_.preview.req;
    auto* number = new KeloFormInput({.value = req.orderNo, .size = {180, 38}, .placeholder = tr.enterOrderNo, .syncValue = true});
    number->setObjectName(u"repaymentOrderNo"_s);
    // Typing only notes the number; submitting it starts the search.
    connect(number, &KeloFormInput::changed, this, [this](const QString& v) { state_.preview.req.orderNo = v; });
    connect(number, &KeloFormInput::submitted, this, [this](const QString& v) {
        state_.preview.req.orderNo = v;
        refetch();
    });
    filter->addWidget(number);
    auto* calendar = new KeloCalendarFilter({.label = tr.onAccountTime, .dates = req.timeSpan, .width = 340, .dateOnly = true});
    calendar->setObjectName(u"repaymentOrderCalendar"_s);
    connect(calendar, &KeloCalendarFilter::changed, this, [this](const QList<QDateTime>& dates) {
        // Without dates there is no range to ask for, so the former one stays.
        if (dates.isEmpty()) return;
        const OnAccountRange range = onAccountRangeOf(dates);
        state_.preview.req.time = range.time;
        state_.preview.req.timeSpan = range.timeSpan;
        refetch();
    });
    filter->addWidget(calendar);
    auto* reset = new KeloButton({.type = KeloButtonType::outline, .text = tr.reset, .size = {80, 38}, .fontSize = 14});
    reset->setObjectName(u"repaymentOrderReset"_s);
    connect(reset, &KeloTapArea::tapped, this, [this, number, calendar] {
        state_.preview.req.orderNo.clear();
        // The range is reset in the state first, because the calendar takes its dates from there
        // two lines further down.
        state_.preview.resetRange();
        number->setValue(QString());
        calendar->setDates(state_.preview.req.timeSpan);
        refetch();
    });
    filter->addWidget(reset);
    filter->addStretch(1);
    column->addLayout(filter);
    rows_ = new KeloTableModel(this);
    list_ = new QVBoxLayout;
    list_->setContentsMargins(20, 0, 20, 0);
    list_->setSpacing(0);
    column->addLayout(list_, 1);
    // The footer is made before the summary, which is placed in it as its leading part.
    auto* footer = new KeloDialogFooter({.onConfirm = [this] { confirm(); }});
    summary_ = repayLabel(QString(), 14, KeloColor::text);
    summary_->setObjectName(u"repaymentOrderSummary"_s);
    // Overrides the plain text set by repayLabel, as the summary colours its numbers with markup.
    summary_->setTextFormat(Qt::RichText);
    footer->setLeading(summary_);
    column->addWidget(footer);
    for (auto* footer : box->findChildren<KeloDialogFooter*>()) footer->setContentsMargins(20, 0, 20, 0);
    setChild(box);
    // The preview outlives the dialog. With the dialog as receiver, Qt drops the connection when
    // the dialog is destroyed.
    connect(&state_.preview, &Notifier::changed, this, &OnAccountRepaymentOrderDialog::rebuildList);
    // Shows what the preview already holds, so the dialog opens with the list of the last fetch
    // and starts none of its own.
    rebuildList();
}

// The summary and confirm both take their amount from here, so what is shown is what gets written
// into the bill.
double OnAccountRepaymentOrderDialog::selectedTotal() const { return state_.preview.dueOf(selectedIds_); }

// The marks are dropped because the new list need not contain the orders marked so far, and a
// hidden one would still count. Until the answer arrives the old rows stay, without marks.
void OnAccountRepaymentOrderDialog::refetch() {
    selectedIds_.clear();
    rebuildList();
    state_.preview.fetch();
}

void OnAccountRepaymentOrderDialog::toggle(qint64 id) {
    // An id is either taken out or added, so it does not appear twice, and the list keeps the
    // order of choosing.
    if (selectedIds_.contains(id)) selectedIds_.removeAll(id);
    else selectedIds_.append(id);
    refreshMarks();
}

// Takes the complete selection, not a change to it: whatever is not in ids is no longer selected.
void OnAccountRepaymentOrderDialog::setSelected(const QList<qint64>& ids) {
    selectedIds_ = ids;
    refreshMarks();
}

void OnAccountRepaymentOrderDialog::refreshMarks() {
    QVariantList keys;
    // The keys are passed as the same integers the rows carry under "id", so that the table can
    // match them.
    for (qint64 id : selectedIds_) keys << id;
    if (table_) table_->setSelectedKeys(keys);
    const auto& tr = t().onAccount.repayment.orderSelector;
    // The label shows rich text, so the wording and the amount are escaped before they go in. All
    // four are filled in by one arg call, so a percent sign with a digit inside one of them is not
    // taken for a place to fill.
    summary_->setText(u"%1 <span style='color:#5369F8'>%2</span> %3 <span style='color:#F53F3F'>%4</span>"_s.arg(
        tr.selectedPrefix.toHtmlEscaped(), QString::number(selectedIds_.size()), tr.selectedSuffix.toHtmlEscaped(),
        repayMoney(this, selectedTotal()).toHtmlEscaped()));
}

void OnAccountRepaymentOrderDialog::confirm() {
    state_.params.setOrderIds(selectedIds_);
    // The amount due becomes that of the chosen orders, and the repayment starts out as all of it.
    // A selection worth 80 gives 80 due, a repayment of 80 and no discount.
    state_.preview.dueAmount = selectedTotal();
    state_.params.set(u"repaymentPrice"_s, state_.preview.dueAmount);
    // The former discount was measured against another amount due, so it cannot be kept.
    state_.params.set(u"discountPrice"_s, 0.0);
    // dueAmount is a plain field and tells no one of its change, so the signal is sent by hand. It
    // makes the page redraw the bill and also rebuilds this dialog's list, which is still open at
    // this point.
    emit state_.preview.changed();
    KeloNavigator::pop(this);
}

// The rows are replaced on every call, but the table and its columns are made once, on the first.
// Later answers reach the table through the rows_ model.
void OnAccountRepaymentOrderDialog::rebuildList() {
    QList<QVariantMap> rows;
    rows.reserve(state_.preview.orderList.size());
    for (const auto& o : state_.preview.orderList)
        rows << QVariantMap{{u"id"_s, o.id},          {u"waitPayPrice"_s, o.waitPayPrice}, {u"price"_s, o.price},
                            {u"repaid"_s, o.repaymentPrice}, {u"createTime"_s, o.createTime},  {u"orderNo"_s, o.orderNo}};
    rows_->setRows(rows);
    if (!table_) {
        QPointer<OnAccountRepaymentOrderDialog> self(this);
        // A tap anywhere on the row toggles its order.
        auto cell = [self](std::function<void(QVBoxLayout*, const KeloTableRow&)> fill) {
            return [self, fill](const KeloTableRow& row, int) -> QWidget* {
                auto* area = new KeloTapArea;
                area->setObjectName(u"repaymentOrderItem"_s);
                const qint64 id = row.value(u"id"_s).toLongLong();
                // The order's id is kept on the widget too, so that a cell can be told from the
                // others, which have the same object name.
                area->setProperty("orderId", id);
                auto* column = new QVBoxLayout(area);
                column->setContentsMargins(0, 8, 0, 8);
                column->setSpacing(4);
                fill(column, row);
                // The cell is the context, so the connection goes with it, and the guarded pointer
                // covers the case that the dialog went first.
                QObject::connect(area, &KeloTapArea::tapped, area, [self, id] {
                    if (self) self->toggle(id);
                });
                return area;
            };
        };
        // The cells capture these texts by value, so their wording stays that of the moment the
        // table was made.
        const auto& tr = t().onAccount.repayment.orderSelector;
        // Used by the cells to find the currency. A plain pointer is enough because the table is a
        // child of the dialog.
        const QWidget* ctx = this;
        QList<KeloTableColumn> columns{
            {.key = KeloTableColumn::selectKey, .width = 48},
            {.key = u"waitPayPrice"_s, .width = 150, .cellBuilder = cell([tr, ctx](QVBoxLayout* c, const KeloTableRow& r) {
                 c->addWidget(repayLabel(tr.waitRepaymentAmount, 12, KeloColor::secondaryText));
                 c->addWidget(repayLabel(repayMoney(ctx, r.value(u"waitPayPrice"_s).toDouble()), 16, kRepayRed, 600));
             })},
            {.key = u"price"_s, .width = 200, .cellBuilder = cell([tr, ctx](QVBoxLayout* c, const KeloTableRow& r) {
                 c->addWidget(repayLabel(tr.onAccountAmountLine(repayMoney(ctx, r.value(u"price"_s).toDouble())), 13, KeloColor::text));
                 c->addWidget(repayLabel(tr.repaidAmountLine(repayMoney(ctx, r.value(u"repaid"_s).toDouble())), 13, KeloColor::text));
             })},
            {.key = u"orderNo"_s, .width = 300, .flex = true, .cellBuilder = cell([tr](QVBoxLayout* c, const KeloTableRow& r) {
                 c->addWidget(repayLabel(tr.onAccountTimeLine(r.value(u"createTime"_s).toString()), 13, KeloColor::text));
                 c->addWidget(repayLabel(tr.orderNoLine(r.value(u"orderNo"_s).toString()), 13, KeloColor::text));
             })}};
        // 740 is the dialog's 780 less 20 at each side. The columns' own widths come to 698, and
        // the order number's column is the flexible one. A header height of 0 leaves out the
        // titles, as the cells carry their own captions.
        table_ = new KeloTable({.columns = columns, .data = rows_, .headerHeight = 0, .rowHeight = 76, .width = 740}, this);
        table_->setObjectName(u"repaymentOrderTable"_s);
        // The table's own checkboxes report here, while a press on another cell goes through
        // toggle. Both end in refreshMarks, so the checkboxes and the summary agree.
        connect(table_, &KeloTable::selectChanged, this, [this](const QVariantList& keys) {
            QList<qint64> ids;
            for (const QVariant& k : keys) ids << k.toLongLong();
            setSelected(ids);
        });
        list_->addWidget(table_, 1);
    }
    // Comes after the rows and the table, so that the marks are put on the new rows and the sum is
    // taken from the new list.
    refreshMarks();
}

}  // namespace kelo

#include "moc_repayment.cpp"
