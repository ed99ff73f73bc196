// The sign-in's hooks as the application wires them to the scope's own
// values: the login page's reset empties the menu cache and the tag numbers,
// the sign-out's shutdown leaves no menu, member or order type behind, and a
// store change builds the cart type anew.
#include "pages/account/session/account_session.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/local/tests/cart_test_support.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/global/global_notifier.h"
#include "provider/providers.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kelo::test {
namespace {

// Each test gets a fresh scope over preferences in a temporary folder. Members are destroyed in
// reverse order, so the scope goes before the folder; `menu` and `sale` are borrowed from the
// scope and must not be deleted.
class AccountSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        auto opened = PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
        ASSERT_TRUE(opened.ok());
        // Overridden before the first read, so that the values read below find this temporary
        // store and not one built by default.
        scope.overrideWith(sharedPreferencesProvider, std::shared_ptr<PreferenceStore>(std::move(opened).value()));
        hooks = accountSessionHooksFor(scope);
        menu = scope.read(keloMenuDatabaseProvider);
        sale = scope.read(checkStandNotifierRiver);
    }

    QTemporaryDir dir;
    ProviderScope scope;
    AccountSessionHooks hooks;
    KeloMenuDatabase* menu = nullptr;
    CheckStandNotifier* sale = nullptr;
};

TEST_F(AccountSessionTest, the_login_page_s_reset_empties_the_menu_cache_and_the_tag_numbers) {
    // Everything checked later is first moved away from its cleared state, and adding to the cart
    // is asserted, so no expectation can pass on a cart that was empty from the start.
    menu->setStoreId(12);
    const GoodsDetailModel tea = cartGoods(1, cartSpec(10, 9.9));
    menu->setGoodsDetail(0, tea);
    menu->setMenuLoaded(true);
    ASSERT_TRUE(addToCart(*menu, tea).ok());
    menu->cashierDiscountJoinOrder.cashierDiscountId = 9;
    sale->eatInPlateNumber = QStringLiteral("0012");
    sale->selfFetchPlateNumberSaved = QStringLiteral("0007");
    ASSERT_TRUE(hooks.clearWorkingState);
    hooks.clearWorkingState();
    EXPECT_FALSE(menu->menuLoaded());
    EXPECT_EQ(menu->detailCount(0), 0);
    EXPECT_TRUE(menu->cartInfo().list.isEmpty());
    EXPECT_EQ(menu->cashierDiscountJoinOrder.cashierDiscountId, AssistantCashierDiscountJoinOrder::none().cashierDiscountId);
    // The two tag numbers are cleared differently: the text -1 for eating in, an empty text for
    // the saved self-fetch number.
    EXPECT_EQ(sale->eatInPlateNumber, QStringLiteral("-1"));
    EXPECT_TRUE(sale->selfFetchPlateNumberSaved.isEmpty());
}

TEST_F(AccountSessionTest, the_shutdown_leaves_no_menu_member_or_order_type_and_a_store_change_rebuilds_the_cart_type) {
    sale->menuInitialized = true;
    sale->orderType = 1;
    sale->selectedMemberInfo.id = 77;
    sale->selectedMemberInfo.mobile = QStringLiteral("13800000000");
    scope.read(globalNotifierRiver)->isLogin = true;
    ASSERT_TRUE(hooks.shutdownSession);
    hooks.shutdownSession();
    EXPECT_FALSE(sale->menuInitialized);
    EXPECT_EQ(sale->orderType, -1);
    // Compared as JSON text with the blank member, so a leftover in any written field fails, not
    // only in the two set above.
    EXPECT_EQ(json::toText(sale->selectedMemberInfo), json::toText(pureMemberInfo()));
    EXPECT_FALSE(scope.read(globalNotifierRiver)->isLogin);

    // Kept for its address only; the object must not be read once cartTypeChanged has invalidated
    // the provider.
    const SettleCartType* before = scope.read(settleCartTypeProvider);
    ASSERT_TRUE(hooks.cartTypeChanged);
    hooks.cartTypeChanged();
    EXPECT_NE(scope.read(settleCartTypeProvider), before) << "the next store's cart type is built anew";
}

}  // namespace
}  // namespace kelo::test
