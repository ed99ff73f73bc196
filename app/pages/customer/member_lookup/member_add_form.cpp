/*
 * Shows the form that registers a new member and makes sure one mobile is not registered twice.
 * Edits go straight into the form's fields, and refreshRows() paints the rows that are not text
 * inputs. add() checks the fields and sends them through the member holder; when the answer is
 * lost, settleLost() looks the mobile up to learn whether the registration was made. Asking for a
 * verification code starts with the same lookup, and a member found that way is offered for
 * selection. Work that can outlast the form runs on copies of the holder and the callbacks.
 */
#include "pages/customer/member_lookup/member_add_form.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/account/graphical_code_dialog.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/customer/apis/customer_api.h"
#include "pages/customer/member_lookup/member_drawer_bar.h"
#include "pages/desk/widgets/wheel_date_time_picker.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/providers.h"
#include "pages/customer/state/customer_info_rp.h"
#include "request/api/sms_code_send.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "utils/clock.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

constexpr int kFormWidth = 336;
constexpr int kFormRowHeight = 60;
// Also the width of the level and gender menus, so a menu is as wide as the value it is opened
// from.
constexpr int kValueWidth = 174;
constexpr int kMenuEntry = 48;
const QColor kFormDivider{0xE5, 0xE6, 0xEB};

// A one-line input of the form: no border, grey hint, text at the right end.
KeloTextField* formInput(const QString& value, KeloInputType type, int maxLength, QWidget* parent) {
    auto* field = new KeloTextField({.keyboardType = type, .textInputAction = KeloInputAction::done, .fontSize = 14,
                                     .textAlign = Qt::AlignRight, .maxLength = maxLength},
                                    parent);
    // Set before the caller connects to changed, so the preset text is not reported back as if it
    // had been typed.
    field->controller()->setText(value);
    return field;
}

// The value of a tappable row and its arrow.
QWidget* formValue(QLabel*& label, QWidget* parent) {
    auto* box = new QWidget(parent);
    // The box lies on top of a tappable row. Without this it would take the mouse events itself,
    // and a tap on the value or the arrow would not open anything.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    label = keloLabel(QString(), 14, 400, KeloColor::text, box);
    label->setObjectName(u"memberAddValue"_s);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(label, 1);
    h->addWidget(new KeloIconView(KeloIcon::chevronRight, 14, KeloColor::secondaryText, box));
    return box;
}

// The date of a "yyyy-MM-dd" birthday, invalid when its parts are not numbers.
QDate memberBirthdayDate(const QString& text) {
    // "1990-5-7" gives 7 May 1990, while "1990/05/07" is a single part and gives an invalid date.
    // "1990-02-30" passes the number checks, but QDate itself is invalid for it, so callers must
    // still test isValid().
    const QStringList parts = text.split(u'-');
    if (parts.size() != 3) return {};
    bool y = false, m = false, d = false;
    const QDate date(parts[0].toInt(&y), parts[1].toInt(&m), parts[2].toInt(&d));
    return y && m && d ? date : QDate();
}

// The member the registration `sent` made: its mobile, name, sex, birthday
// and the level chosen.
bool memberRegisteredAs(const MemberSearchModel& member, const AssistantMemberAddReq& sent) {
    // The sent mobile is trimmed as it was for the lookup. A level of 0 or less means none was
    // chosen and matches whatever level the member has: sent with level 0, a member found at level
    // 5 still counts.
    return member.mobile == sent.mobile.trimmed() && member.name == sent.name && member.sex == sent.sex &&
           member.birthday == sent.birthday && (sent.levelId <= 0 || member.levelId == sent.levelId);
}

}  // namespace

// Any value other than 0 and 1 reads as secret, so an unexpected number from the back-end still
// gets a label.
QString memberGenderLabel(qint64 gender) {
    const auto& g = t().customer.memberDrawer.gender;
    if (gender == 0) return g.male;
    if (gender == 1) return g.female;
    return g.secret;
}

// "4821" passes. "0482" fails because it would arrive as 482, and a lone "0" fits the pattern but
// not the length. add() relies on this check when it turns the code into a number.
bool isMemberVerifyCode(const QString& code) {
    // Four digits without a leading zero: the code travels as a number.
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(u"0|[1-9][0-9]*"_s));
    return code.size() == MemberAddForm::kCodeLength && digits.match(code).hasMatch();
}

// The order of the steps matters: the preset values and mobileVerify_ are read before build(),
// which uses them to lay out the rows, and texts and levels come after it because both write into
// widgets that build() creates.
MemberAddForm::MemberAddForm(const QString& fromPath, Completion onSelected, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), fromPath_(fromPath), onSelected_(std::move(onSelected)), onClose_(std::move(onClose)) {
    setObjectName(u"memberAddForm"_s);
    ProviderScope* scope = ProviderScope::of(parent);
    holder_ = MemberHolder::of(scope, fromPath_);
    // The number typed in the search (kept only with eleven digits), and the holder's member.
    mobile_ = holder_.memberAddMobile();
    // The customer page's member is not used as a preset. Elsewhere a number typed in the search
    // wins over the holder's own, while name, birthday and sex come from the holder's member.
    if (holder_.valid() && holder_.kind() != MemberHolderKind::customerPage) {
        const MemberSearchModel m = holder_.member();
        if (mobile_.isEmpty()) mobile_ = m.mobile;
        birthday_ = m.birthday;
        name_ = m.name;
        gender_ = m.sex;
    }
    if (scope) {
        const GeneralSettingInterfaceModel& general = scope->read(generalSettingRpProvider)->state();
        // No register setting counts as verification off. The value is read once here, so a later
        // change of the setting does not alter a form that is already open.
        mobileVerify_ = general.registerSetting && general.registerSetting->mobileVerify;
    }
    QPointer<MemberAddForm> self(this);
    timer_ = new VerificationCodeTimer(
        [self](const QString& label, bool enabled) {
            // The timer reports through this callback, and the guarded pointer covers a report
            // that comes when the form is gone.
            if (!self) return;
            self->sendLabel_ = label;
            self->sendEnabled_ = enabled;
            self->refreshRows();
        },
        [](const QString& mobile, const QString& captchaId, const QString& captchaCode) {
            // The timer words a refusal by its envelope. A lost answer may
            // have sent the code: it is told so, and a new code takes a new
            // picture code, never this send again.
            return CustomerApi().memberRegisterVerifyCodeSend(mobile, captchaId, captchaCode)
                .map([](const ApiOutcome<BaseApiModel>& r) -> Result<BaseApiModel> {
                    // The three outcomes are folded into the one envelope the timer understands:
                    // the answer itself, the refusal's code and message, or a local code of -1
                    // with a text saying that the sending is uncertain.
                    if (const BaseApiModel* a = r.answer()) return *a;
                    if (const Refusal* no = r.refusal()) return BaseApiModel{no->code, no->message};
                    return BaseApiModel{-1, t().customer.memberDrawer.add.codeUnknown};
                });
        },
        {}, this);
    build();
    bindTexts(this, [this](const Translations&) { retranslate(); });
    loadLevels();
}

MemberAddForm::~MemberAddForm() = default;  // the timer, a child, stops its countdown

QWidget* MemberAddForm::formRow(const QString& key, QWidget* control, bool last, KeloTapArea* tapRow) {
    // A tappable row is its own container, so the whole row reacts to a tap and not just the value
    // in it.
    QWidget* row = tapRow ? static_cast<QWidget*>(tapRow) : new QWidget(this);
    row->setObjectName(u"memberAddRow_"_s + key);
    row->setFixedSize(kFormWidth, kFormRowHeight);
    auto* v = new QVBoxLayout(row);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* h = new QHBoxLayout;
    h->setContentsMargins(12, 0, 12, 0);
    h->setSpacing(8);
    QLabel* label = keloLabel(QString(), 14, 600, KeloColor::text, row);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The key is looked up again in retranslate(). A new row needs an entry in the table there
    // too, or its label is set to an empty text.
    labels_.append({key, label});
    h->addWidget(label);
    h->addStretch(1);
    control->setParent(row);
    // One fixed width for inputs and values keeps their right edges in line from row to row.
    control->setFixedWidth(kValueWidth);
    h->addWidget(control);
    v->addLayout(h, 1);
    if (!last) {
        auto* line = new QFrame(row);
        line->setFixedHeight(1);
        line->setStyleSheet(u"background: #E5E6EB;"_s);
        v->addWidget(line);
    }
    return row;
}

void MemberAddForm::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(12, 0, 12, 0);
    column->setSpacing(0);
    outer->addLayout(column, 1);

    mobileInput_ = formInput(mobile_, KeloInputType::phone, kMobileLength, this);
    mobileInput_->setObjectName(u"memberAddMobile"_s);
    connect(mobileInput_, &KeloTextField::changed, this, [this](const QString& text) { mobile_ = text; });
    column->addWidget(formRow(u"mobile"_s, mobileInput_, false));

    // Without verification the code input and the send button are not created. That is why
    // retranslate() and refreshRows() test their pointers before using them.
    if (mobileVerify_) {
        auto* codeBox = new QWidget(this);
        auto* h = new QHBoxLayout(codeBox);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        codeInput_ = formInput(QString(), KeloInputType::number, kCodeLength, codeBox);
        codeInput_->setObjectName(u"memberAddCode"_s);
        connect(codeInput_, &KeloTextField::changed, this, [this](const QString& text) { code_ = text; });
        h->addWidget(codeInput_, 1);
        auto* divider = new QFrame(codeBox);
        divider->setFixedSize(1, 16);
        divider->setStyleSheet(u"background: #E5E6EB;"_s);
        h->addWidget(divider);
        sendCode_ = new KeloTapArea(codeBox);
        sendCode_->setObjectName(u"memberAddSendCode"_s);
        auto* sh = new QHBoxLayout(sendCode_);
        sh->setContentsMargins(0, 0, 0, 0);
        sendCodeText_ = keloLabel(QString(), 14, 400, KeloColor::accent, sendCode_);
        sendCodeText_->setAttribute(Qt::WA_TransparentForMouseEvents);
        sh->addWidget(sendCodeText_);
        connect(sendCode_, &KeloTapArea::tapped, this, &MemberAddForm::sendVerificationCode);
        h->addWidget(sendCode_);
        column->addWidget(formRow(u"verificationCode"_s, codeBox, false));
    }

    levelRow_ = new KeloTapArea(this);
    // formValue() fills levelValue_ through its reference parameter while building the box, so the
    // label is ready for refreshRows() later on.
    column->addWidget(formRow(u"memberLevel"_s, formValue(levelValue_, this), false, levelRow_));
    connect(levelRow_, &KeloTapArea::tapped, this, [this] { openLevelMenu(); });

    nameInput_ = formInput(name_, KeloInputType::text, kNameLength, this);
    nameInput_->setObjectName(u"memberAddName"_s);
    connect(nameInput_, &KeloTextField::changed, this, [this](const QString& text) { name_ = text; });
    column->addWidget(formRow(u"name"_s, nameInput_, false));

    genderRow_ = new KeloTapArea(this);
    column->addWidget(formRow(u"sex"_s, formValue(genderValue_, this), false, genderRow_));
    connect(genderRow_, &KeloTapArea::tapped, this, [this] { openGenderMenu(); });

    birthdayRow_ = new KeloTapArea(this);
    column->addWidget(formRow(u"birthday"_s, formValue(birthdayValue_, this), true, birthdayRow_));
    connect(birthdayRow_, &KeloTapArea::tapped, this, &MemberAddForm::openBirthdayPicker);
    column->addStretch(1);

    // The bottom bar: Cancel and Add spread across, a divider above.
    cancel_ = new KeloButton({.size = {166, 44}}, this);
    cancel_->setObjectName(u"memberAddCancel"_s);
    add_ = new KeloButton({.type = KeloButtonType::primary, .size = {166, 44}}, this);
    add_->setObjectName(u"memberAddCreate"_s);
    QWidget* bar = memberDrawerButtonBar({cancel_, add_}, this);
    bar->setObjectName(u"memberAddBar"_s);
    connect(cancel_, &KeloTapArea::tapped, this, &MemberAddForm::cancel);
    // The future is dropped here, as add() reports problems to the cashier itself. Callers that
    // need the result can call add() directly.
    connect(add_, &KeloTapArea::tapped, this, [this] { add(); });
    outer->addWidget(bar);
}

void MemberAddForm::retranslate() {
    const auto& tx = t().customer.memberDrawer;
    const QHash<QString, QString> labels{{u"mobile"_s, tx.form.mobile},       {u"verificationCode"_s, tx.form.verificationCode},
                                         {u"memberLevel"_s, tx.form.memberLevel}, {u"name"_s, tx.form.name},
                                         {u"sex"_s, tx.form.sex},             {u"birthday"_s, tx.form.birthday}};
    // Row labels are created empty and get their text here, by key, so a language change needs no
    // rebuilding and leaves what was typed alone.
    for (const auto& [key, label] : labels_) label->setText(labels.value(key));
    mobileInput_->setHintText(tx.form.enterMobile);
    nameInput_->setHintText(tx.form.enterName);
    if (codeInput_) codeInput_->setHintText(tx.form.inputPlaceholder);
    cancel_->setText(tx.add.cancel);
    add_->setText(tx.add.create);
    // The countdown's "60s" stays; the idle label follows the language.
    if (sendEnabled_) sendLabel_ = tx.add.sendCode;
    refreshRows();
}

// Repaints the level, gender, birthday and send-code texts from the fields. The text inputs are
// left out on purpose of their own state: they keep their text and cursor while the countdown
// refreshes the rows.
void MemberAddForm::refreshRows() {
    levelValue_->setText(levelName_);
    genderValue_->setText(memberGenderLabel(gender_));
    // The prompt is display only. birthday_ stays empty, and add() sends it empty when no date was
    // picked.
    const bool noBirthday = birthday_.isEmpty();
    birthdayValue_->setText(noBirthday ? t().customer.memberDrawer.form.pleaseSelect : birthday_);
    QPalette pal = birthdayValue_->palette();
    pal.setColor(QPalette::WindowText, noBirthday ? KeloColor::placeholder : KeloColor::text);
    birthdayValue_->setPalette(pal);
    if (sendCodeText_) {
        sendCodeText_->setText(sendLabel_);
        QPalette sp = sendCodeText_->palette();
        sp.setColor(QPalette::WindowText, sendEnabled_ ? KeloColor::accent : KeloColor::placeholder);
        sendCodeText_->setPalette(sp);
    }
}

void MemberAddForm::loadLevels() {
    QPointer<MemberAddForm> self(this);
    CustomerApi().memberLevelListGet().then(this, [self](const ApiOutcome<BaseApiModelEx<MemberLevelListModel>>& r) {
        // A refusal leaves the row empty (the client showed it); level 0 is sent.
        const auto* a = r.taken();
        if (!a) return;
        // Only levels with state 1 are kept, and the first of them becomes the choice. From levels
        // 7 (state 0), 9 and 12 (state 1), the menu offers 9 and 12 and level 9 is preselected.
        self->levels_.clear();
        for (const MemberLevelListItem& level : a->data ? a->data->list : QList<MemberLevelListItem>{})
            if (level.state == 1) self->levels_ << level;
        self->levelId_ = self->levels_.isEmpty() ? 0 : self->levels_.first().id;
        self->levelName_ = self->levels_.isEmpty() ? QString() : self->levels_.first().name;
        self->refreshRows();
    });
}

// Returns null and opens nothing as long as there are no levels, which is the case before the list
// arrives and after a refusal.
QWidget* MemberAddForm::openLevelMenu() {
    QList<KeloMenuEntry> entries;
    QPointer<MemberAddForm> self(this);
    for (const MemberLevelListItem& level : levels_) {
        const qint64 id = level.id;
        // The id is captured by value because the loop's reference is gone by the time an entry is
        // tapped.
        entries.append({level.name, id == levelId_, [self, id] {
                            if (self) self->chooseLevel(id);
                        }});
    }
    return entries.isEmpty() ? nullptr : showKeloMenu(levelRow_, entries, kValueWidth);
}

void MemberAddForm::chooseLevel(qint64 id) {
    levelId_ = id;
    for (const MemberLevelListItem& level : levels_)
        if (level.id == id) {
            levelName_ = level.name;
            break;
        }
    refreshRows();
}

QWidget* MemberAddForm::openGenderMenu() {
    QList<KeloMenuEntry> entries;
    QPointer<MemberAddForm> self(this);
    // These values must stay in step with memberGenderLabel(), where 2 falls into the secret case.
    for (qint64 g : {0, 1, 2})
        entries.append({memberGenderLabel(g), g == gender_, [self, g] {
                            if (self) self->chooseGender(g);
                        }});
    return showKeloMenu(genderRow_, entries, kValueWidth);
}

void MemberAddForm::chooseGender(qint64 gender) {
    gender_ = gender;
    refreshRows();
}

void MemberAddForm::openBirthdayPicker() {
    // A birthday that is empty or unreadable gives an invalid date, and the picker then gets an
    // empty current value instead of a wrong one.
    const QDate preset = memberBirthdayDate(birthday_);
    QPointer<MemberAddForm> self(this);
    WheelDateTimePicker::show(this, {.current = preset.isValid() ? QDateTime(preset, QTime(0, 0)) : QDateTime(),
                                     .earliest = QDateTime(QDate(1900, 1, 1), QTime(0, 0)),
                                     .latest = kelo::Clock::now(),
                                     .language = LocaleSettings::instance().currentLocale(),
                                     .dateOnly = true,
                                     .onConfirm = [self](const QDateTime& v) {
                                         if (self) self->chooseBirthday(v.date());
                                     }});
}

// Keeps the date between 1 January 1900 and today. If today is 15 March, picking 20 December of
// this year stores 15 March.
void MemberAddForm::chooseBirthday(const QDate& date) {
    // The wheels offer the whole present year: a day still to come is today.
    const QDate day = std::clamp(date, QDate(1900, 1, 1), kelo::Clock::today());
    // The same format that memberBirthdayDate() reads back. memberRegisteredAs() compares
    // birthdays as text, so a different format here would make it miss a match.
    birthday_ = day.toString(u"yyyy-MM-dd"_s);
    refreshRows();
}

void MemberAddForm::sendVerificationCode() {
    // While the countdown runs the button is only greyed, not disabled, so the tap has to be
    // turned away here.
    if (!sendEnabled_) return;
    // A copy, so that the lookup, the picture code and the sending all use one number even if the
    // input is edited in between.
    const QString mobile = mobile_;
    if (!isSmsMobile(mobile)) {
        KeloNavigator::showToast(this, t().customer.memberDrawer.add.invalidMobile);
        return;
    }
    QPointer<MemberAddForm> self(this);
    // A mobile that is a member already is offered for selection, never
    // registered twice.
    lookUp(mobile).then(this, [self, mobile](const MemberHolder::Lookup& r) {
        // Only a member found stops the sending. Any other outcome, a failed lookup included, goes
        // on to the picture code.
        if (r.taken()) return self->offerDuplicate(mobile);
        QPointer<VerificationCodeTimer> timer = self->timer_;
        showGraphicalCodeDialog(self, [timer, mobile](const QString& captchaId, const QString& captchaCode) {
            // The dialog can still be open when the form and its timer are gone. It is then told
            // to close, as nothing is left to send the code.
            if (!timer) return Future<GraphicalCodeVerdict>::ready(GraphicalCodeVerdict::closeWith(1));
            return timer->sendVerificationCode(mobile, captchaId, captchaCode).map([](bool closes) {
                // The timer's answer decides what the dialog does: true closes it, false loads a
                // new picture for another try.
                return closes ? GraphicalCodeVerdict::closeWith(1) : GraphicalCodeVerdict::newPicture();
            });
        });
    });
}

Future<MemberHolder::Lookup> MemberAddForm::lookUp(const QString& mobile) const {
    // On the customer page the lookup is the page's own, so the member found
    // is the one the page then shows.
    AssistantMemberReq req;
    req.mobile = mobile;
    // Null when the holder is not the customer page, and the lookup then goes straight to the
    // back-end without changing what a page shows.
    CustomerInfoRp* page = holder_.customerPage();
    return page ? page->memberSearch(mobile, std::nullopt, std::nullopt, false) : CustomerApi().memberSearch(req, false);
}

Future<bool> MemberAddForm::takeFound(const QString& mobile) {
    // Copied first because onClose_ may destroy the form, and the steps after it must not touch
    // its members.
    Completion complete = onSelected_;
    const MemberHolder holder = holder_;
    // The customer page holds the member already (its own lookup found it): it shows it.
    if (holder.kind() == MemberHolderKind::customerPage) {
        QPointer<CustomerTabKey> tab =
            ProviderScope::of(this) ? ProviderScope::of(this)->read(customerTabKeyProvider) : nullptr;
        // The tab is switched before the form closes, and the callback runs last from its copy.
        // Without a callback the result is simply true.
        if (tab) tab->set(CustomerManagerPage::detail);
        if (onClose_) onClose_();
        return complete ? complete() : Future<bool>::ready(true);
    }
    Promise<bool> done;
    // Bound to the holder's context and not to the form, so selecting the member can finish after
    // the form has closed. Without a callback the result tells whether the member was found.
    holder.memberSearch(mobile).then(holder.context(), [complete, done, context = holder.context()](const auto& r) {
        if (!r.taken() || !complete) return done.resolve(r.taken() != nullptr);
        complete().then(context, [done](bool ok) { done.resolve(ok); });
    });
    return done.future();
}

void MemberAddForm::offerDuplicate(const QString& mobile) {
    const auto& tx = t().customer.memberDrawer.duplicateMemberDialog;
    QPointer<MemberAddForm> self(this);
    const MemberHolder holder = holder_;
    // Read now and captured with the holder, since the Cancel handler must work even when the form
    // no longer exists.
    QPointer<CustomerTabKey> tab = ProviderScope::of(this) ? ProviderScope::of(this)->read(customerTabKeyProvider) : nullptr;
    showKeloIosAlert(this, {.title = tx.title,
                            .msg = tx.content(mobile),
                            .confirmText = tx.confirmText,
                            .onConfirm =
                                [self, mobile] {
                                    if (self) (void)self->takeFound(mobile);
                                },
                            .onCancel =
                                [self, holder, tab] {
                                    // On the customer page the lookup has already made the found
                                    // member the page's own, so declining has to clear it and go
                                    // back to the select view. Elsewhere the holder was not
                                    // touched and closing is enough.
                                    if (holder.kind() == MemberHolderKind::customerPage) {
                                        holder.clear();
                                        if (tab) tab->set(CustomerManagerPage::select);
                                    }
                                    if (self && self->onClose_) self->onClose_();
                                }});
}

// Checks run from the mobile to the code, and the first that fails shows its message and gives a
// ready false, so nothing is sent. The code is checked for being empty before its form, to give
// the more helpful message.
Future<bool> MemberAddForm::add() {
    const auto& tx = t().customer.memberDrawer.add;
    if (!isSmsMobile(mobile_)) {
        KeloNavigator::showToast(this, tx.invalidMobileForCreate);
        return Future<bool>::ready(false);
    }
    if (mobileVerify_ && code_.isEmpty()) {
        KeloNavigator::showToast(this, tx.codeRequired);
        return Future<bool>::ready(false);
    }
    if (mobileVerify_ && !isMemberVerifyCode(code_)) {
        KeloNavigator::showToast(this, tx.invalidCode);
        return Future<bool>::ready(false);
    }
    if (!holder_.valid()) return Future<bool>::ready(false);
    AssistantMemberAddReq req;
    req.birthday = birthday_;
    req.mobile = mobile_;
    req.name = name_;
    // isMemberVerifyCode() has accepted the text by now, so "4821" converts to 4821 without loss.
    // With verification off the code is sent as 0.
    req.code = mobileVerify_ ? code_.toLongLong() : 0;
    req.sex = gender_;
    req.levelId = levelId_;
    Promise<bool> done;
    // The last registration may have been made: the mobile is looked up
    // before anything is sent again.
    if (lost_) {
        // lost_ is set when an earlier registration got no clear answer. Sending again at once
        // could collide with a registration that did go through.
        settleLost(req, done);
        return done.future();
    }
    registerMember(req, done);
    return done.future();
}

void MemberAddForm::registerMember(const AssistantMemberAddReq& req, Promise<bool> done) {
    // The callback and the holder's context are taken before the request, because the answer may
    // find the form already destroyed.
    QPointer<QObject> holderContext = holder_.context();
    QPointer<MemberAddForm> self(this);
    Completion complete = onSelected_;
    // The holder outlives the form: the drawer shows the member's details as soon as it holds it.
    holder_.memberAdd(req).then(holderContext, [self, holderContext, complete, done, req](const ApiOutcome<BaseApiModel>& r) {
        if (r.taken()) {
            if (!complete) return done.resolve(false);
            complete().then(holderContext, [done](bool ok) { done.resolve(ok); });
            return;
        }
        // A refusal keeps the form as it is; the client showed the message.
        if (r.refusal() || !self) return done.resolve(false);
        // Lost: only the member the mobile finds, with all that was sent, is this registration.
        self->lost_ = req;
        // The caller's promise is handed on, so its future stays open until the lookup has settled
        // what became of the registration.
        self->settleLost(req, done);
    });
}

// Settles a lost registration by looking its mobile up. A member found or a clear "not found"
// clears lost_, so the next Add registers again; any other outcome keeps it, and the next Add
// looks up first.
void MemberAddForm::settleLost(const AssistantMemberAddReq& req, Promise<bool> done) {
    QPointer<MemberAddForm> self(this);
    const QString mobile = req.mobile.trimmed();
    lookUp(mobile).then(this, [self, req, mobile, done](const MemberHolder::Lookup& r) {
        if (!self) return done.resolve(false);
        const auto& tx = t().customer.memberDrawer.add;
        const auto tell = [&self](const QString& content) {
            showKeloAlert(self, {.title = t().customer.memberDrawer.add.lostTitle,
                                 .content = content,
                                 .height = 200,
                                 .hideCancel = true});
        };
        // An answer that was taken but carries no data proves nothing. It is not a refusal either,
        // so it falls through to the unread message at the end.
        if (const auto* a = r.taken(); a && a->data) {
            // The mobile is a member now: this registration when it is
            // everything that was sent (the store registers a mobile once),
            // else another one, offered as any member found is.
            self->lost_.reset();
            // If "Ann" was sent and the mobile now belongs to "Bob", the member is someone else's
            // registration. It is offered as a duplicate, and this attempt counts as failed
            // whatever the cashier then picks.
            if (!memberRegisteredAs(*a->data, req)) {
                self->offerDuplicate(mobile);
                return done.resolve(false);
            }
            self->takeFound(mobile).then(self, [done](bool ok) { done.resolve(ok); });
            return;
        }
        // Only this code says that the mobile has no member. Another refusal leaves the question
        // open and must not be read as proof that nothing was registered.
        if (const Refusal* no = r.refusal(); no && no->code == CustomerApi::kMemberNotFoundCode) {
            // No member with the mobile: the registration was not made.
            self->lost_.reset();
            tell(tx.lostNotTaken);
            return done.resolve(false);
        }
        tell(tx.lostUnread);
        done.resolve(false);
    });
}

void MemberAddForm::cancel() {
    // The customer page's registration lives in its end drawer, which closes.
    if (holder_.kind() == MemberHolderKind::customerPage) {
        if (onClose_) onClose_();
        return;
    }
    // The remembered number is dropped before the card changes, so the next registration does not
    // open with the number that was just given up.
    holder_.forgetMemberAddMobile();
    holder_.setCardKey(u"select"_s);
}

}  // namespace kelo

#include "moc_member_add_form.cpp"
