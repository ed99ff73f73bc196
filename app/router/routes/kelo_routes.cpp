/*
 * Maps route names to page constructors in one table and implements the not-found page.
 * KeloRoutes::build() looks a name up and calls its entry, which turns the untyped route arguments
 * into what the page's constructor takes. The not-found page offers one action at a time: back
 * while another page lies below it, otherwise sign-out. It chooses again when the route stack
 * reports a change, and sets its texts again on a language switch.
 */
#include "router/routes/kelo_routes.h"

#include "pages/account/account_login.h"
#include "pages/account/shift/handover_detail.h"
#include "pages/account/shift/handover_manage.h"
#include "pages/account/shift/record_detail.h"
#include "pages/checkstand/menu/check_stand_menu.h"
#include "pages/customer/manage/customer_manage_page.h"
#include "pages/customer/member_card/member_card_page.h"
#include "pages/customer/member_deposit/member_deposit_page.h"
#include "pages/customer/send_coupon/send_coupon_page.h"
#include "pages/deposit/deposit_page.h"
#include "pages/finance/finance.h"
#include "pages/goods/manage/goods_manage_page.h"
#include "pages/goods/store_goods/editor/store_goods_editor.h"
#include "pages/goods/store_goods/widgets/store_goods_editor_route.h"
#include "pages/on_account/on_account.h"
#include "pages/on_account/person/details.h"
#include "pages/on_account/repayment/repayment.h"
#include "pages/vazovev_psi/daily_settlement/daily_settlement.h"
#include "pages/desk/desk_console/desk_panel.h"
#include "pages/desk/desk_detail/page/desk_detail_page.h"
#include "pages/desk/deskno/deskno_page.h"
#include "pages/order/list/order_batch_print.h"
#include "pages/order/list/order_ls.h"
#include "pages/order_booking/order_booking_ls.h"
#include "pages/order_calling/order_calling.h"
#include "pages/reserve/desk_ls/reserve_desk_ls.h"
#include "pages/expiry_label/expiry_label_page.h"
#include "pages/save_liquor/save_liquor_order_ls.h"
#include "pages/settings/hardware/barcode_scale/barcode_scale_manage.h"
#include "pages/settings/layout/settings_layout.h"
#include "pages/settings/printer/print_tasks.h"
#include "pages/settings/printer/printer_manage.h"
#include "pages/settlement/page/order_settlement.h"
#include "pages/settlement/page/reserve/reserve_order_settlement.h"
#include "pages/verify/verify_ls.h"
#include "pages/webview/out_page.h"
#include "pages/webview/out_page_route.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "router/navigator.h"
#include "router/routes/kelo_page_navigator.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelo {

const QString KeloRoutes::initialRoute = QStringLiteral("/checkstand/menu");
// Also the name of a table entry below, so the not-found page can be pushed like any other route.
const QString KeloRoutes::notFoundRoute = QStringLiteral("/not-found");

namespace {

QWidget* notFound(const QVariant&) { return new NotFoundPage; }

// An outside web page: its address and title come with the route.
QWidget* outPage(const QVariant& arguments) {
    // Arguments that are not a map convert to an empty one, and a missing key gives an empty
    // string, so the page is built even without an address or title.
    const QVariantMap map = arguments.toMap();
    return new OutPage(map.value(QStringLiteral("url")).toString(), map.value(QStringLiteral("title")).toString());
}

// Each entry pairs a name with a function that creates a new page without a parent; the navigator
// that pushes the page takes it from there. Entries that ignore their argument accept whatever the
// caller passes. Names are compared as written, so the few without a leading slash, such as
// "reserve/desk-list", must be pushed without it too.
std::vector<KeloRoute> makeRoutes() {
    // Pages that this build does not have yet open the not-found page.
    return {
        {QStringLiteral("/desk/panel"), [](const QVariant&) -> QWidget* { return new DeskPanel; }},
        {QStringLiteral("/desk/detail"), [](const QVariant& id) -> QWidget* { return new DeskDetailPage(id.toLongLong()); }},
        {QStringLiteral("/desk/desk-number"), [](const QVariant&) -> QWidget* { return new DeskNoManage; }},
        {QStringLiteral("/checkstand/menu"),
         [](const QVariant& args) -> QWidget* {
             // The desk panel opens it over a new desk with its return route and deposit flag.
             const QVariantMap map = args.toMap();
             // Both keys are optional: opened without arguments, the menu gets an empty origin and
             // openDeposit false.
             return new CheckStandMenu({.origin = map.value(QStringLiteral("origin")).toString(),
                                        .openDeposit = map.value(QStringLiteral("openDeposit")).toBool()});
         }},
        {QStringLiteral("/settlement"), [](const QVariant&) -> QWidget* { return new OrderSettlement; }},
        {QStringLiteral("/settlement-reserve-order"),
         [](const QVariant& args) -> QWidget* { return new ReserveOrderSettlement(args); }},
        {QStringLiteral("/order-list"), [](const QVariant& args) -> QWidget* { return new OrderLs(args); }},
        {QStringLiteral("/order-booking"), [](const QVariant& args) -> QWidget* { return new OrderBookingLs(args); }},
        {QStringLiteral("/order-batch-print"),
         [](const QVariant& args) -> QWidget* { return new OrderBatchPrintLs(args); }},
        {QStringLiteral("/order/order-calling"), [](const QVariant&) -> QWidget* { return new OrderCalling; }},
        {QStringLiteral("/account/login"), [](const QVariant&) -> QWidget* { return new AccountLogin(false); }},
        {QStringLiteral("/account/daily_settlement"), [](const QVariant&) -> QWidget* { return new VazovevDailySettlement; }},
        {QStringLiteral("/expiry-label"), [](const QVariant&) -> QWidget* { return new ExpiryLabelPage; }},
        {QStringLiteral("/goods/manage"), [](const QVariant&) -> QWidget* { return new GoodsManage; }},
        // Pushed by the goods library with {mode, id, categoryId, preset}.
        {kStoreGoodsEditorRoute,
         [](const QVariant& args) -> QWidget* { return new StoreGoodsEditor(StoreGoodsEditorParams::fromRoute(args)); }},
        {QStringLiteral("/customer/manage"),
         [](const QVariant& args) -> QWidget* {
             return new CustomerManageEntry(CustomerManageEntry::navigationOf(args));
         }},
        // The member sales, pushed with {memberId, fromPath} over the member screens.
        {memberDepositRoute(),
         [](const QVariant& args) -> QWidget* {
             return new MemberDeposit(memberSaleRouteMember(args), memberSaleRouteFrom(args));
         }},
        {memberCardRoute(),
         [](const QVariant& args) -> QWidget* {
             return new MemberCardPage(memberSaleRouteMember(args), memberSaleRouteFrom(args));
         }},
        // Brand coupons sent to {memberId}; pushed by the member coupon dialog.
        {sendCouponRoute(), [](const QVariant& args) -> QWidget* { return new SendCoupon(sendCouponRouteMember(args)); }},
        {QStringLiteral("/finance2"), [](const QVariant&) -> QWidget* { return new Finance; }},
        {QStringLiteral("/settings"), [](const QVariant&) -> QWidget* { return new Settings; }},
        {QStringLiteral("/verify-list"), [](const QVariant&) -> QWidget* { return new VerifyLs; }},
        {KeloRoutes::notFoundRoute, notFound},
        {QStringLiteral("reserve/desk-list"), [](const QVariant&) -> QWidget* { return new ReserveDeskLs; }},
        {QStringLiteral("/hardware/barcode-scale"), [](const QVariant&) -> QWidget* { return new BarcodeScaleManage; }},
        {QStringLiteral("save_liquor/order-list"), [](const QVariant&) -> QWidget* { return new SaveLiquorOrderLs; }},
        {QStringLiteral("/on_account"), [](const QVariant&) -> QWidget* { return new OnAccount; }},
        {QStringLiteral("/deposit"), [](const QVariant&) -> QWidget* { return new DepositPage; }},
        {QStringLiteral("/on_account/details"), [](const QVariant& id) -> QWidget* { return new OnAccountDetails(id); }},
        {QStringLiteral("/on_account/repayment"), [](const QVariant& id) -> QWidget* { return new OnAccountRepayment(id); }},
        {QStringLiteral("/handover/manage"), [](const QVariant&) -> QWidget* { return new HandoverManage; }},
        {QStringLiteral("/handover/detail"), [](const QVariant& id) -> QWidget* { return new HandoverDetail(id); }},
        {QStringLiteral("/record/detail"), [](const QVariant& id) -> QWidget* { return new RecordDetail(id); }},
        {QStringLiteral("/printer/manage"), [](const QVariant&) -> QWidget* { return new SettingsPrinterManage; }},
        // The failed-print notice's details.
        {kPrinterFailedLogRoute, [](const QVariant&) -> QWidget* { return new PrinterFailedLogPage; }},
        // Pushed by the sign-in and settings pages (terms of service, privacy statement).
        {outPageRoute(), outPage},
    };
}

}  // namespace

// The table is built on the first call and kept for the life of the process. Building it then, not
// during static initialisation, lets it copy string constants such as notFoundRoute once they are
// set up. The returned reference stays valid.
const std::vector<KeloRoute>& KeloRoutes::routes() {
    static const std::vector<KeloRoute> table = makeRoutes();
    return table;
}

// A linear search by exact, case-sensitive name; were a name listed twice, the first entry would
// win. Each call creates a new page. An unknown name gives null, not the not-found page, and
// KeloPageNavigator then logs it and refuses the push.
QWidget* KeloRoutes::build(const QString& name, const QVariant& arguments) {
    for (const KeloRoute& r : routes()) {
        if (r.name == name) return r.build(arguments);
    }
    return nullptr;
}

// Builds a 56 px bar holding both actions, with the 404 text filling the rest. The labels start
// empty and both actions exist from the start; retranslate() and updateActions(), called last,
// fill in the texts and hide one action, so they need every widget made before them.
NotFoundPage::NotFoundPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("NotFoundPage"));
    // Read by KeloPageNavigator when it would replace or remove pages: with this set, the page
    // already open stays below and Back has somewhere to go.
    setProperty(KeloPageNavigator::kOpensOverProperty, true);
    // A plain child widget paints no background of its own; with this flag Qt fills it with the
    // palette's Window colour set below.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF2, 0xF5, 0xF8));
    setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("NotFoundBar"));
    bar->setFixedHeight(56);
    bar->setAutoFillBackground(true);
    QPalette barPal = bar->palette();
    barPal.setColor(QPalette::Window, KeloColor::white);
    bar->setPalette(barPal);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 16, 0);
    auto* back = new KeloTapArea(bar);
    back->setObjectName(QStringLiteral("NotFoundBack"));
    back->setCursor(Qt::PointingHandCursor);
    auto* backRow = new QHBoxLayout(back);
    backRow->setContentsMargins(8, 0, 8, 0);
    backRow->setSpacing(4);
    auto* arrow = new KeloGlyphButton(KeloIcon::navBack, 24, KeloColor::text, back);
    arrow->setObjectName(QStringLiteral("NotFoundBackArrow"));
    // The glyph has no size of its own to give the row: without a fixed one it got none.
    arrow->setFixedSize(24, 24);
    // The arrow is a button of its own and would take the press. Letting the mouse through makes a
    // tap on it count as a tap on the whole back area.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    backText_ = keloLabel({}, 16, 500, KeloColor::text, back);
    backRow->addWidget(arrow);
    backRow->addWidget(backText_);
    back->setFixedHeight(48);
    // Pops through the navigator that holds this page, found from the widget itself, not through
    // Global::navigator().
    connect(back, &KeloTapArea::tapped, this, [this] { KeloNavigator::pop(this); });
    back_ = back;
    auto* signOut = new KeloTapArea(bar);
    signOut->setObjectName(QStringLiteral("NotFoundSignOut"));
    signOut->setCursor(Qt::PointingHandCursor);
    auto* signOutRow = new QHBoxLayout(signOut);
    signOutRow->setContentsMargins(8, 0, 8, 0);
    signOutText_ = keloLabel({}, 16, 500, KeloColor::accent, signOut);
    signOutRow->addWidget(signOutText_);
    signOut->setFixedHeight(48);
    // The sign-in page ends the sign-in when it opens.
    connect(signOut, &KeloTapArea::tapped, this, [] {
        // The global navigator can be null, for instance after its owner is destroyed; the tap
        // then does nothing. On success the login route replaces the whole stack, this page
        // included.
        if (auto* nav = Global::navigator(); nav && nav->hasState())
            nav->pushNamedAndRemoveUntil(QStringLiteral("/account/login"));
    });
    signOut_ = signOut;
    row->addWidget(back);
    // The stretch keeps back at the left edge and sign-out at the right, also while the other one
    // is hidden.
    row->addStretch(1);
    row->addWidget(signOut);
    layout->addWidget(bar);

    auto* label = new QLabel(QStringLiteral("404"), this);
    QFont f = label->font();
    f.setPixelSize(40);
    f.setWeight(QFont::DemiBold);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    // Stretch factor 1 gives the label all the height below the fixed bar, so the text is centred
    // in that area and not in the whole page.
    layout->addWidget(label, 1);

    retranslate();
    // The handler ignores the translations it is given, because retranslate() reads the current
    // ones through t().
    onLocaleChanged(this, [this](const Translations&) { retranslate(); });
    // Sets a first state before the page is shown. If no stack is found yet, that state is
    // sign-out; showEvent() corrects it.
    updateActions();
}

// Covers only the two action labels; the 404 text is the same in every language.
void NotFoundPage::retranslate() {
    backText_->setText(t().common.back);
    signOutText_->setText(t().account.login.logout);
}

// The routes table creates this page without a parent, so the constructor cannot count on finding
// a route stack. By the time the page is shown it sits in one, and the subscription is made here.
void NotFoundPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A page can be shown many times, for example when a page above it closes. The flag keeps the
    // connection single; without it each show would add another call of updateActions() per route
    // change.
    if (KeloRouteStack* stack = KeloRouteStack::of(this); stack && !watching_) {
        watching_ = true;
        connect(stack, &KeloRouteStack::routesChanged, this, &NotFoundPage::updateActions);
    }
    // Runs on every show, also when already subscribed, so the choice is right even if no change
    // signal follows.
    updateActions();
}

// Makes exactly one of the two actions visible, so the user always has a way off this page.
void NotFoundPage::updateActions() {
    KeloRouteStack* stack = KeloRouteStack::of(this);
    // Dialogs count as routes but are no page to go back to, so they are subtracted. With 3 routes
    // of which 1 is a dialog, 2 pages remain and back shows; with 2 routes of which 1 is a dialog,
    // only this page remains and sign-out shows. Without a stack the result is false.
    const bool below = stack && stack->routeCount() - stack->dialogCount() > 1;
    back_->setVisible(below);
    signOut_->setVisible(!below);
}

}  // namespace kelo

#include "moc_kelo_routes.cpp"
