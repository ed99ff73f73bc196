/*
 * Holds the state behind the sign-in cards and carries it from a sign-in or registration to a
 * chosen brand and store. The field setters recompute whether the form can be sent; loginSubmit
 * saves the token, emits signedIn and goes on to the password card or the brand list, and a single
 * brand leads straight to its stores. cardKeySwitch names the next card and listeners follow
 * through changed. The ids live both in members and in the preference store, and
 * accountNotifierInit copies the stored ones over the members, so a brand is saved before its
 * stores are asked for.
 */
#include "pages/account/account_notifier.h"

#include "i18n/translations.h"
#include "request/api/sms_code_send.h"
#include "router/navigator.h"
#include "utils/preference_store.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAccount, "kelo.account")

namespace kelo {

// Sign-in and registration both go through this one check, so they accept the same numbers.
bool isAccountMobile(const QString& mobile) { return isSmsMobile(mobile); }

namespace {

// Without a navigator there is nowhere to show the text, and it is dropped.
void accountToast(const QString& text) {
    if (Navigator* nav = Global::navigator()) nav->showToast(text, 2000);
}

// Turns the back-end's industry tree into the options of the registration form. An industry
// without a child list is still offered, with no sub-industries.
QList<KeloFormSelectOption> industryOptionsOf(const QList<BrandIndustryStruct>& tree) {
    // Two levels: industries and their sub-industries; deeper levels are not offered.
    QList<KeloFormSelectOption> options;
    options.reserve(tree.size());
    for (const BrandIndustryStruct& industry : tree) {
        KeloFormSelectOption option{industry.label, QVariant(industry.value), {}};
        for (const BrandIndustryStruct& child : industry.children.value_or(QList<BrandIndustryStruct>{}))
            option.children.append(KeloFormSelectOption{child.label, QVariant(child.value), {}});
        options.append(option);
    }
    return options;
}

}  // namespace

AccountNotifier::AccountNotifier(PreferenceStore* prefs, QObject* parent) : Notifier(parent), prefs_(prefs) {}

AccountNotifier::~AccountNotifier() { qCDebug(lcAccount) << "AccountNotifier dispose"; }

// Without a preference store this does nothing. A failed removal is only logged, so the sign-in
// goes on.
void AccountNotifier::removePref(const char* key) {
    if (!prefs_) return;
    if (auto r = prefs_->remove(QString::fromLatin1(key)); !r)
        qCWarning(lcAccount).noquote() << "cannot remove" << key << ':' << r.error().message;
}

void AccountNotifier::setPrefInt(const char* key, qint64 value) {
    if (!prefs_) return;
    if (auto r = prefs_->setInt(QString::fromLatin1(key), value); !r)
        qCWarning(lcAccount).noquote() << "cannot save" << key << ':' << r.error().message;
}

void AccountNotifier::setMobile(const QString& text) {
    mobile_ = text;
    calcIfCanSubmit();
}

void AccountNotifier::setPwd(const QString& text) {
    password_ = text;
    calcIfCanSubmit();
}

void AccountNotifier::setSms(const QString& text) {
    viCode_ = text;
    calcIfCanSubmit();
}

void AccountNotifier::setLoginMethod(LoginMethod method) {
    loginMethod_ = method;
    calcIfCanSubmit();
}

void AccountNotifier::setRegisterAgreed(bool agreed) {
    if (registerAgreed_ == agreed) return;
    registerAgreed_ = agreed;
    emit changed();
}

// Decides whether the sign-in form can be sent, by length alone: 11 characters of mobile plus a
// non-empty password, or a code of exactly 4. With the SMS method "1234" passes and "123" does
// not. Whether the mobile is a valid number is checked later, in loginSubmit, where the cashier
// can be told.
void AccountNotifier::calcIfCanSubmit() {
    const bool secondOk = loginMethod_ == LoginMethod::password ? !password_.isEmpty() : viCode_.size() == 4;
    canSubmit_ = mobile_.size() == 11 && secondOk;
    emit changed();
}

// Writes the four values in turn and stops at the first failure, whose error is the one logged.
void AccountNotifier::saveToken(const QString& token, qint64 expire, qint64 refresh, const QString& mobile) {
    if (!prefs_) return;
    const auto saved = [&] {
        if (auto r = prefs_->setString(QString::fromLatin1(AccountPrefs::usrToken), token); !r) return r;
        if (auto r = prefs_->setInt(QString::fromLatin1(AccountPrefs::usrTokenExpire), expire); !r) return r;
        if (auto r = prefs_->setInt(QString::fromLatin1(AccountPrefs::usrTokenRefresh), refresh); !r) return r;
        return prefs_->setString(QString::fromLatin1(AccountPrefs::loginMobile), mobile);
    }();
    // The message of a failed write names the file, never the value.
    if (!saved) qCWarning(lcAccount).noquote() << "cannot save the sign-in:" << saved.error().message;
}

// An answer of nullopt means that no request was sent: the form is incomplete, the mobile is
// invalid or a sign-in is already running. Otherwise the future carries the back-end's outcome,
// and a refusal gets no toast here, so the caller has to show it.
Future<AccountNotifier::LoginAnswer> AccountNotifier::loginSubmit(const QString& captchaId, const QString& captchaCode) {
    if (!canSubmit_) return Future<LoginAnswer>::ready(std::nullopt);
    if (!isAccountMobile(mobile_)) {
        accountToast(t().feedback.invalidPhone);
        return Future<LoginAnswer>::ready(std::nullopt);
    }
    if (submitting_) return Future<LoginAnswer>::ready(std::nullopt);
    submitting_ = true;
    if (Navigator* nav = Global::navigator()) nav->showLoading(t().common.pleaseWait);

    // The form can be edited while the request runs, so the method and the mobile are copied now;
    // the answer is then handled for what was sent.
    const LoginMethod method = loginMethod_;
    const QString mobile = mobile_;
    Future<ApiOutcome<LoginRespInterface>> call =
        method == LoginMethod::password
            ? api.accountLogin(AccountApi::passwordLoginBody(mobile, password_, captchaId, captchaCode))
            : api.accountLoginBySms(Json::object({{"mobile", mobile}, {"viCode", viCode_}}));
    Promise<LoginAnswer> done;
    call.then(this, [this, done, method, mobile](const ApiOutcome<LoginRespInterface>& r) {
        if (Navigator* nav = Global::navigator()) nav->hideLoading();
        // Cleared before the outcome is handled, so listeners of the signals below no longer see a
        // sign-in running.
        submitting_ = false;
        if (const Unknown* lost = r.unknown()) {
            // No answer, or one the reader refuses: the session it may have
            // opened is never used; the cashier hears why and signs in again.
            accountToast(lost->answerUnread ? t().feedback.unknownError : lost->told);
        } else if (const LoginRespInterface* a = r.taken()) {
            // Granted: what the answer holds is kept, an answer without data
            // as an empty token that expires and refreshes at -1; the
            // back-end's next answers say whether it signs the cashier in.
            LoginInfoModel info;
            if (a->data) {
                info = *a->data;
            } else {
                info.accessExpire = -1;
                info.refreshAfter = -1;
            }
            saveToken(info.accessToken, info.accessExpire, info.refreshAfter, mobile);
            // The sign-in page answers this signal by shutting down the previous session, so it
            // comes before any request of the new one. The token is already saved by then.
            emit signedIn();
            if (method == LoginMethod::sms && info.needPassword) cardKeySwitch(QString::fromLatin1(AccountCard::pwdSet));
            else brandListGet(true);
        }
        emit changed();
        done.resolve(LoginAnswer(r));
    });
    return done.future();
}

// Loads the next page of brands, or the first again with isReset. It gives false when the last
// page is already here, when a load is running or when the request fails.
Future<bool> AccountNotifier::brandListGet(bool isReset) {
    if (isReset) {
        brandPage_ = 1;
        brandHasMore_ = true;
    }
    if (!brandHasMore_ || brandLoading_) return Future<bool>::ready(false);
    brandLoading_ = true;
    Promise<bool> done;
    api.brandListGet({{"page", brandPage_}, {"pageSize", brandPageSize}})
        .then(this, [this, done](const ApiOutcome<BrandListInterface>& outcome) {
            brandLoading_ = false;
            const BrandListInterface* r = outcome.taken();
            if (!r) {
                // The page number and the list stay as they are, so the next call asks for the
                // same page again.
                emit changed();
                done.resolve(false);
                return;
            }
            // The old brands go only once a new first page has arrived; later pages are appended.
            if (brandPage_ == 1) brandList_.clear();
            if (r->data) brandList_.append(r->data->list);
            const qint64 count = r->data ? r->data->count : 0;
            // With 10 brands a page and a count of 25, page 2 gives 20 < 25 and page 3 follows;
            // page 3 gives 30, which is not below 25, and loading ends.
            brandHasMore_ = qint64(brandPage_) * brandPageSize < count;
            if (brandHasMore_) ++brandPage_;
            // A single brand is chosen at once (its store card follows); a
            // count of one with no brand in the list leaves the choice open.
            if (r->data && count == 1 && !brandList_.isEmpty())
                brandOrStoreChoose(QString::fromLatin1(AccountCard::brand), brandList_.first());
            else cardKeySwitch(QString::fromLatin1(AccountCard::brand));
            done.resolve(true);
        });
    return done.future();
}

Future<bool> AccountNotifier::storeListGet(qint64 brandId) {
    storePage_ = 1;
    storeHasMore_ = true;
    return loadStores(brandId, 1);
}

// A brand id of 0 or less means that no brand is chosen, so there is nothing to load more of.
Future<bool> AccountNotifier::storeListMore() {
    if (!storeHasMore_ || brandId_ <= 0) return Future<bool>::ready(false);
    return loadStores(brandId_, storePage_);
}

// Only one store request runs at a time. If brand 9 is chosen while brand 7 is loading, the call
// for 9 returns false at once, but the answer for 7 then finds brandId_ at 9, drops its stores and
// loads those of 9.
Future<bool> AccountNotifier::loadStores(qint64 brandId, int page) {
    if (storeLoading_) return Future<bool>::ready(false);
    storeLoading_ = true;
    Promise<bool> done;
    api.storeListGet({{"page", page}, {"pageSize", storePageSize}, {"brandId", brandId}})
        .then(this, [this, done, brandId, page](const ApiOutcome<StoreListInterface>& outcome) {
            storeLoading_ = false;
            if (brandId != brandId_) {
                // Another brand was chosen meanwhile: its stores, not these.
                if (brandId_ > 0) storeListGet(brandId_).then(this, [done](bool ok) { done.resolve(ok); });
                else done.resolve(false);
                return;
            }
            const StoreListInterface* r = outcome.taken();
            if (!r) {
                emit changed();
                done.resolve(false);
                return;
            }
            if (page == 1) storeList_.clear();
            if (r->data) storeList_.append(r->data->list);
            const qint64 count = r->data ? r->data->count : 0;
            storeHasMore_ = qint64(page) * storePageSize < count;
            // The number moves on only when another page exists, and only after an answer was
            // taken, so a failed page is asked for again.
            storePage_ = storeHasMore_ ? page + 1 : page;
            // Counted before the card switch, because the store card may call claimSingleStore
            // while it is being built.
            if (page == 1) ++storeListLoads_;
            cardKeySwitch(QString::fromLatin1(AccountCard::store));
            done.resolve(true);
        });
    return done.future();
}

// Lets a lone store be chosen automatically once per load of the first page. After load 3 is
// claimed, further calls give false until load 4, so a rebuilt card does not choose the store
// again by itself.
bool AccountNotifier::claimSingleStore() {
    if (storeList_.size() != 1 || storeListLoads_ == singleStoreClaimed_) return false;
    singleStoreClaimed_ = storeListLoads_;
    return true;
}

// The stored store id is removed before changed is emitted: the page answers a new key by calling
// accountNotifierInit, which would otherwise read the old id back.
void AccountNotifier::cardKeySwitch(const QString& key) {
    cardKey_ = key;
    if (key != QLatin1String(AccountCard::store)) removePref(AccountPrefs::storeId);
    emit changed();
}

// A brand is saved at once and its stores are requested; a store is only kept in memory until
// cacheStoreId writes it.
void AccountNotifier::brandOrStoreChoose(const QString& kind, const BrandOrStoreListItem& item) {
    if (kind == QLatin1String(AccountCard::brand)) {
        brandId_ = item.id;
        // A store belongs to its brand, so the earlier choice is dropped with the earlier brand.
        storeId_ = 0;
        brandVersion_ = item.brandVersionOrZero();
        setPrefInt(AccountPrefs::brandId, brandId_);
        setPrefInt(AccountPrefs::brandVersion, brandVersion_);
        // brandId_ must be set before this call, since loadStores compares the answer's brand with
        // it.
        storeListGet(item.id);
    } else {
        storeId_ = item.id;
    }
    emit changed();
}

// Fills the industry options when the answer has data and otherwise leaves the earlier ones. The
// caller gets the outcome in either case.
Future<ApiOutcome<BaseApiModelEx<StoreCreateInfoInitResp>>> AccountNotifier::handleCreateInfoGet() {
    using Answer = ApiOutcome<BaseApiModelEx<StoreCreateInfoInitResp>>;
    Promise<Answer> done;
    api.createInfoInit().then(this, [this, done](const Answer& r) {
        if (const auto* a = r.taken(); a && a->data) industryOptions_ = industryOptionsOf(a->data->industryList);
        done.resolve(r);
    });
    return done.future();
}

// Checks the form from top to bottom and shows the first failure only. A negative industry id
// means none is chosen, while 0 passes; a password of 6 or 20 characters passes, one of 5 or 21
// does not. As in loginSubmit, nullopt means that nothing was sent.
Future<AccountNotifier::RegisterAnswer> AccountNotifier::handleNewUsrRegister() {
    const auto& v = t().account.register_.validation;
    const UsrRegisterReq& req = registerReq_;
    QString failure;
    if (req.storeName.isEmpty()) failure = v.enterStoreName;
    else if (req.industryId < 0) failure = v.chooseIndustry;
    else if (!isAccountMobile(req.mobile)) failure = v.invalidPhone;
    else if (req.viCode.size() < 4) failure = v.invalidSmsCode;
    else if (req.password.size() < 6 || req.password.size() > 20) failure = v.setPasswordWithLength;
    else if (!registerAgreed_) failure = v.agreeProtocol;
    if (!failure.isEmpty()) {
        accountToast(failure);
        return Future<RegisterAnswer>::ready(std::nullopt);
    }
    // A second tap while the first is being answered would create a second store.
    if (registering_) return Future<RegisterAnswer>::ready(std::nullopt);
    registering_ = true;
    emit changed();

    using Answer = ApiOutcome<BaseApiModelEx<UsrRegisterResp>>;
    const QString mobile = req.mobile;
    Promise<RegisterAnswer> done;
    api.newUsrRegister(req).then(this, [this, done, mobile](const Answer& r) {
        registering_ = false;
        const BaseApiModelEx<UsrRegisterResp>* a = r.taken();
        if (r.unknown()) {
            // The account may exist now: a second try is refused as an
            // existing one, and signing in with the mobile tells.
            accountToast(t().account.register_.outcomeUnknown);
        } else if (a && registrationGranted(*a)) {
            // registrationGranted has already checked that the data is there. The store id goes to
            // the member only; cacheStoreId is what stores it.
            const UsrRegisterResp& info = *a->data;
            setPrefInt(AccountPrefs::brandId, info.brandId);
            setPrefInt(AccountPrefs::brandVersion, 1);
            saveToken(info.accessToken, info.accessExpire, info.refreshAfter, mobile);
            brandVersion_ = 1;
            storeId_ = info.storeId;
            brandId_ = info.brandId;
            emit signedIn();
        } else if (a) {
            // Without its record there is no store to enter and no sign-in to save.
            qCWarning(lcAccount) << "registration answer without data";
            // Also reached when a taken answer has a code other than 0.
            accountToast(t().feedback.unknownError);
        } else if (const Refusal* refused = r.refusal(); refused->code != AccountApi::kAccountExistsCode) {
            // An existing account gets no toast here; the caller recognises it by the code in the
            // resolved answer.
            accountToast(refused->message);
        }
        emit changed();
        done.resolve(RegisterAnswer(r));
    });
    return done.future();
}

bool AccountNotifier::registrationGranted(const BaseApiModelEx<UsrRegisterResp>& answer) {
    return answer.code == 0 && answer.data;
}

// Asks about the store in storeId_, so a store has to be chosen first.
Future<ApiOutcome<LoginConflictCheckRes>> AccountNotifier::loginConflictCheck() {
    return api.loginConflictCheck({{"storeId", storeId_}});
}

void AccountNotifier::cacheStoreId() { setPrefInt(AccountPrefs::storeId, storeId_); }

// Shares submitting_ with loginSubmit, so neither can start while the other runs. Success goes on
// to the brand list, as a sign-in with a password does.
Future<bool> AccountNotifier::passwordSet(const QString& password, const QString& confirmPassword) {
    if (submitting_) return Future<bool>::ready(false);
    submitting_ = true;
    Promise<bool> done;
    api.accountPwdSet(Json::object({{"password", password}, {"confirmPassword", confirmPassword}}))
        .then(this, [this, done](const ApiOutcome<BaseApiModel>& r) {
            submitting_ = false;
            const bool ok = r.taken() != nullptr;
            // Setting it again sets the same: the cashier hears that it is not
            // known, and taps again.
            if (r.unknown()) accountToast(t().account.pwdSet.outcomeUnknown);
            if (ok) brandListGet(true);
            emit changed();
            done.resolve(ok);
        });
    return done.future();
}

// Copies the stored ids over the members, a missing one as 0. The page calls this before it builds
// each card, so an id that was not stored is lost here.
void AccountNotifier::accountNotifierInit() {
    if (!prefs_) return;
    const bool hasToken = prefs_->getString(QString::fromLatin1(AccountPrefs::usrToken)).has_value();
    brandId_ = prefs_->getInt(QString::fromLatin1(AccountPrefs::brandId)).value_or(0);
    storeId_ = prefs_->getInt(QString::fromLatin1(AccountPrefs::storeId)).value_or(0);
    brandVersion_ = prefs_->getInt(QString::fromLatin1(AccountPrefs::brandVersion)).value_or(0);
    // A saved token on the sign-in card leads straight on to the brands. The other cards are left
    // alone, or building the store card would send the cashier back to the brand step.
    if (hasToken && cardKey_ == QLatin1String(AccountCard::login)) brandListGet(true);
}

}  // namespace kelo

#include "moc_account_notifier.cpp"
