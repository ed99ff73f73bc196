#pragma once
// The sign-in state behind every card of the login page: which card shows,
// what the cashier typed, the sign-in and what follows it, the paged brand
// and store lists with the chosen brand and store, the registration form and
// its industry tree, the login-conflict check and the password setting.
//
// The page creates one per visit and hands it to its cards; they read its
// fields, call its operations and rebuild on changed(). It talks to the
// back-end only through its AccountApi and keeps what the global
// initialisation continues from in the preference store. Messages are toasts
// of the global navigator; non-zero answer codes were already shown by the
// HTTP client.
//
//   auto* state = new AccountNotifier(prefs, this);
//   state->setMobile(u"13800000000"_s);
//   state->setPwd(u"secret"_s);
//   state->loginSubmit().then(this, [](const AccountNotifier::LoginAnswer& a) { ... });
//
// The sign-in token is written to the preference store and nowhere else: no
// operation logs it, the password or the SMS code.
#include "pages/account/api/account_api.h"
#include "pages/account/session/account_session.h"
#include "provider/notifier.h"
#include "utils/future.h"
#include "widgets/common/kelo_form_select.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

namespace kelo {

class PreferenceStore;

// The cards of the login page by their key.
namespace AccountCard {
inline constexpr auto login = "login";
inline constexpr auto pwdSet = "pwdSet";
inline constexpr auto brand = "brand";
inline constexpr auto store = "store";
inline constexpr auto registerCard = "register";
}  // namespace AccountCard

enum class LoginMethod { password, sms };

// The mobile numbers of accounts: 11 digits, "1" and then not "0".
bool isAccountMobile(const QString& mobile);

class AccountNotifier : public Notifier {
    Q_OBJECT
public:
    static constexpr int brandPageSize = 40;
    static constexpr int storePageSize = 20;

    // Nothing when no request was made (incomplete or invalid input, or one
    // already in flight); otherwise the answer, or the error of an answer
    // that could not be read.
    using LoginAnswer = std::optional<ApiOutcome<LoginRespInterface>>;
    using RegisterAnswer = std::optional<ApiOutcome<BaseApiModelEx<UsrRegisterResp>>>;

    // `prefs` is not owned and must outlive the notifier.
    explicit AccountNotifier(PreferenceStore* prefs, QObject* parent = nullptr);
    ~AccountNotifier() override;

    AccountApi api;

    const QString& cardKey() const { return cardKey_; }
    qint64 storeId() const { return storeId_; }
    qint64 brandId() const { return brandId_; }
    qint64 brandVersion() const { return brandVersion_; }
    LoginMethod loginMethod() const { return loginMethod_; }
    const QString& mobile() const { return mobile_; }
    const QString& password() const { return password_; }
    const QString& viCode() const { return viCode_; }
    bool canSubmit() const { return canSubmit_; }
    bool submitting() const { return submitting_; }
    const QList<BrandOrStoreListItem>& brandList() const { return brandList_; }
    int brandPage() const { return brandPage_; }
    bool brandHasMore() const { return brandHasMore_; }
    bool brandLoading() const { return brandLoading_; }
    const QList<BrandOrStoreListItem>& storeList() const { return storeList_; }
    bool storeHasMore() const { return storeHasMore_; }
    bool storeLoading() const { return storeLoading_; }
    // Loads of the store list that answered; the store card chooses a single
    // store once per load, not on every rebuild.
    int storeListLoads() const { return storeListLoads_; }
    bool registerAgreed() const { return registerAgreed_; }
    void setRegisterAgreed(bool agreed);
    bool registering() const { return registering_; }
    // The registration form; the registration card edits it in place.
    UsrRegisterReq& registerReq() { return registerReq_; }
    const QList<KeloFormSelectOption>& industryOptions() const { return industryOptions_; }
    PreferenceStore* prefs() const { return prefs_; }

    void setMobile(const QString& text);
    void setPwd(const QString& text);
    void setSms(const QString& text);
    void setLoginMethod(LoginMethod method);

    // Signs in with the chosen method. On code 0 the token is saved and the
    // password card (SMS sign-in of an account without a password) or the
    // brand list follows. The answer comes back whatever its code; the card
    // looks for the captcha code.
    Future<LoginAnswer> loginSubmit(const QString& captchaId = {}, const QString& captchaCode = {});
    // The next page of brands, or the first again with isReset. The future
    // tells whether a request was answered with code 0.
    Future<bool> brandListGet(bool isReset = false);
    // The first page of the brand's stores. While one is loading the newest
    // brand asked for is loaded after it, so the list always is the chosen
    // brand's.
    Future<bool> storeListGet(qint64 brandId);
    // The next page of the chosen brand's stores (the store list scrolled to
    // its end); nothing when all are loaded or a page is loading.
    Future<bool> storeListMore();
    // True once per loaded store list of exactly one store: the store card
    // then chooses it and signs in by itself, once, not on every rebuild.
    bool claimSingleStore();
    // A store sign-in (conflict check, initialisation, route) is running:
    // further taps wait for it.
    bool enteringStore() const { return enteringStore_; }
    void setEnteringStore(bool entering) { enteringStore_ = entering; }
    void cardKeySwitch(const QString& key);
    // "brand": remembers and saves the brand and loads its stores; any other
    // kind: remembers the store (saved by cacheStoreId()).
    void brandOrStoreChoose(const QString& kind, const BrandOrStoreListItem& item);
    Future<ApiOutcome<BaseApiModelEx<StoreCreateInfoInitResp>>> handleCreateInfoGet();
    // Checks the form (the first failure is a toast and sends nothing), then
    // registers; one registration at a time.
    Future<RegisterAnswer> handleNewUsrRegister();
    // The registration was answered with code 0 and its record (whose sign-in
    // was saved as it came): the new store is entered.
    static bool registrationGranted(const BaseApiModelEx<UsrRegisterResp>& answer);
    Future<ApiOutcome<LoginConflictCheckRes>> loginConflictCheck();
    void cacheStoreId();
    // One at a time, also with a running sign-in. The future tells whether
    // the back-end took the password.
    Future<bool> passwordSet(const QString& password, const QString& confirmPassword);
    // Reloads the ids from the preference store; with a saved token on the
    // sign-in card the brand list is loaded again.
    void accountNotifierInit();

signals:
    // A sign-in or a registration was granted and its token saved.
    void signedIn();

private:
    void calcIfCanSubmit();
    void saveToken(const QString& token, qint64 expire, qint64 refresh, const QString& mobile);
    void removePref(const char* key);
    void setPrefInt(const char* key, qint64 value);
    Future<bool> loadStores(qint64 brandId, int page);

    PreferenceStore* prefs_;
    QString cardKey_ = QString::fromLatin1(AccountCard::login);
    qint64 storeId_ = 0;
    qint64 brandId_ = 0;
    qint64 brandVersion_ = 0;
    LoginMethod loginMethod_ = LoginMethod::password;
    QString mobile_;
    QString password_;
    QString viCode_;
    bool canSubmit_ = false;
    bool submitting_ = false;
    QList<BrandOrStoreListItem> brandList_;
    int brandPage_ = 1;
    bool brandHasMore_ = true;
    bool brandLoading_ = false;
    QList<BrandOrStoreListItem> storeList_;
    int storePage_ = 1;
    bool storeHasMore_ = true;
    bool storeLoading_ = false;
    int storeListLoads_ = 0;
    int singleStoreClaimed_ = 0;  // the load whose single store was chosen
    bool enteringStore_ = false;
    bool registerAgreed_ = false;
    bool registering_ = false;
    UsrRegisterReq registerReq_;
    QList<KeloFormSelectOption> industryOptions_;
};

}  // namespace kelo
