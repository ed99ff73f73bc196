/*
 * Works out from the user's permissions which record tabs and top-row buttons are offered, and
 * what is shown when the wanted tab or body is not allowed. One table ties tabs to permission keys
 * and serves both the tab list and the fallback between tabs; the body is checked against the
 * button list in the same way. The rules keep no state, so a caller must run them again when the
 * permissions or the store mode change.
 */
#include "pages/customer/state/customer_page_keys.h"

namespace kelo {

using namespace Qt::StringLiterals;

const Provider<CustomerOrderTypeKey> customerOrderTypeKeyProvider{
    "customerOrderTypeKeyProvider", [](ProviderScope&) { return std::make_shared<CustomerOrderTypeKey>(); }};

namespace {

// The order tabs that need a permission, with it.
struct RecordTabPermission {
    CustomerOrderType type;
    const char* key;
};
// The row order matters: customerRecordTabShown pairs row i with its own next[i], so a change to
// the rows here needs the matching change there.
constexpr RecordTabPermission kRecordTabPermissions[] = {
    {CustomerOrderType::goods, "CheckstandCustomer.viewGoodsOrder"},
    {CustomerOrderType::stored, "CheckstandCustomer.storedOrder"},
    {CustomerOrderType::memberCard, "CheckstandCustomer.memberCardOrder"},
    {CustomerOrderType::giftCard, "CheckstandCustomer.giftCardOrder"},
};

bool recordTabAllowed(CustomerOrderType type, const CustomerPermissions& has) {
    for (const RecordTabPermission& p : kRecordTabPermissions)
        if (p.type == type) return has(QString::fromLatin1(p.key));
    // A type without a row needs no permission: with everything refused, customer360, payCode,
    // couponRecord, balance and credits remain.
    return true;
}

}  // namespace

QList<CustomerOrderType> customerRecordTabs(const CustomerPermissions& has) {
    QList<CustomerOrderType> out;
    for (CustomerOrderType t : {CustomerOrderType::customer360, CustomerOrderType::goods, CustomerOrderType::stored,
                                CustomerOrderType::memberCard, CustomerOrderType::giftCard, CustomerOrderType::payCode,
                                CustomerOrderType::couponRecord, CustomerOrderType::balance, CustomerOrderType::credits})
        if (recordTabAllowed(t, has)) out << t;
    return out;
}

CustomerOrderType customerRecordTabShown(CustomerOrderType wanted, const CustomerPermissions& has) {
    // Each step takes the result of the one before: goods → top-up → card →
    // gift card → pay code.
    CustomerOrderType r = wanted;
    constexpr CustomerOrderType next[] = {CustomerOrderType::stored, CustomerOrderType::memberCard,
                                          CustomerOrderType::giftCard, CustomerOrderType::payCode};
    // One forward pass is enough, because each replacement is the type of the following row. With
    // goods and stored refused, goods turns to stored at i = 0 and to memberCard at i = 1; with
    // all four refused it ends at payCode.
    for (int i = 0; i < 4; ++i)
        if (r == kRecordTabPermissions[i].type && !has(QString::fromLatin1(kRecordTabPermissions[i].key))) r = next[i];
    return r;
}

QList<CustomerManagerPage> customerPageButtons(const CustomerPermissions& has, bool singleStore) {
    QList<CustomerManagerPage> out{CustomerManagerPage::select};
    if (has(u"CheckstandCustomerBalance.view"_s)) out << CustomerManagerPage::storedOrder;
    if (has(u"CheckstandCustomerPayCode.view"_s)) out << CustomerManagerPage::payCodeOrder;
    if (singleStore && has(u"CheckstandOrderMemberCard.view"_s)) out << CustomerManagerPage::memberCardOrder;
    if (singleStore && has(u"CheckstandOrderGiftCard.view"_s)) out << CustomerManagerPage::giftCardOrder;
    return out;
}

CustomerManagerPage customerPageShown(CustomerManagerPage page, const CustomerPermissions& has, bool singleStore) {
    const QList<CustomerManagerPage> buttons = customerPageButtons(has, singleStore);
    // The button list already combines permission and store mode. Other pages pass unchanged;
    // detail, for one, never has a button.
    if ((page == CustomerManagerPage::memberCardOrder || page == CustomerManagerPage::giftCardOrder) &&
        !buttons.contains(page))
        return CustomerManagerPage::detail;
    return page;
}

QString customerRecordTabName(CustomerOrderType type) {
    // Indexed by the enum value, so the names must follow the enumerators' order, with one for
    // each.
    static const char* const names[] = {"customer360", "goods",        "stored",  "memberCard", "giftCard",
                                        "payCode",     "couponRecord", "balance", "credits"};
    return u"customerRecordTab-"_s + QString::fromLatin1(names[int(type)]);
}

QString customerPageButtonName(CustomerManagerPage page) {
    static const char* const names[] = {"customer", "detail", "storedOrder", "memberCardOrder", "giftCardOrder",
                                        "payCodeOrder"};
    return u"customerPageButton-"_s + QString::fromLatin1(names[int(page)]);
}

}  // namespace kelo
