/*
 * Finds a member by a typed number, a scanned code or the customer's authorisation, and attaches
 * it through the route's holder. Typed and authorised numbers go to keywordSearch, which fills the
 * result rows and goes straight on to chooseMember when there is exactly one match. A scanned code
 * arrives as the field's submit and goes to chooseMember first, then to the keyword search if the
 * panel is still there. chooseMember, which the rows' Choose buttons also call, asks the holder
 * for the member and then runs the onSelected step. searchSerial_ drops overtaken answers, and
 * loading_ keeps a second choice out while one is running.
 */
#include "pages/customer/member_lookup/member_select_panel.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/customer/customer_info/member_scan_layer.h"
#include "pages/customer/apis/customer_api.h"
#include "pages/customer/member_lookup/customer_auth_qrcode_rp.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/providers.h"
#include "router/navigator.h"
#include "utils/json/model.h"
#include "utils/validators.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_keypad.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

constexpr int kSearchWidth = 320;
constexpr int kSearchHeight = 44;
constexpr int kRowHeight = 68;
constexpr int kPadHeight = 304;
constexpr int kPadMargin = 20;
constexpr int kKeyGap = 8;
constexpr int kDigitKey = 60;
constexpr int kFunctionWidth = 112;
// The height left inside the pad's margins: 304 - 2 * 20 = 264. Four 60 px keys with three 8 px
// gaps fill it exactly (240 + 24), so a change to the key size, gap, margin or pad height has to
// be carried through to the others.
constexpr int kPadInner = 264;
const QColor kPadFill{0xF2, 0xF3, 0xF5};
const QColor kConfirmFill{0xE5, 0xE6, 0xEB};
const QColor kRowBorder{0xE5, 0xE6, 0xEB};
const QString kAuthorizeFrom = u"1.61.0"_s;

// A name made of spaces counts as blank, so "  " with the nickname "Ann" gives "Ann". The result
// is empty when both are blank, and makeResultRow then leaves the name line out.
QString memberRowName(const AssistantMemberList& m) {
    const QString name = m.name.trimmed();
    return name.isEmpty() ? m.nickname.trimmed() : name;
}

// The small black tag on a blacklisted member's avatar.
QLabel* blacklistTag(QWidget* parent) {
    // The tag is placed by hand, not by a layout, so whoever creates it or changes its text must
    // call adjustSize. The 56 px limit equals the width of the avatar box it lies in, which bounds
    // a long translation.
    QLabel* tag = keloLabel(t().customer.memberInfoCard.blacklistTag, 10, 400, KeloColor::white, parent);
    tag->setObjectName(u"memberBlacklistTag"_s);
    tag->setStyleSheet(u"background: #000000; border-top-left-radius: 4px; border-bottom-right-radius: 4px; padding: 0 3px;"_s);
    tag->setFixedHeight(14);
    tag->setMaximumWidth(56);
    return tag;
}

}  // namespace

// The key needs both a mini program and a version no lower than kAuthorizeFrom; that version
// itself counts. A version that cannot be compared gives an error result and is treated as not
// offered.
bool memberAuthorizeOffered(bool hasMiniProgram, const QString& version) {
    if (!hasMiniProgram) return false;
    const Result<int> c = compareVersions(version, kAuthorizeFrom);
    return c && *c >= 0;
}

// The holder is looked up from the parent's scope and may turn out not to be valid, which is why
// the search and choose steps test holder_.valid() before they use it.
MemberSelectPanel::MemberSelectPanel(const QString& fromPath, Completion onSelected, QWidget* parent)
    : QWidget(parent), fromPath_(fromPath), onSelected_(std::move(onSelected)) {
    setObjectName(u"memberSelectPanel"_s);
    setFixedWidth(kWidth);
    auth_ = new CustomerAuthQrcodeRp(this);
    ProviderScope* scope = ProviderScope::of(parent);
    holder_ = MemberHolder::of(scope, fromPath_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The search field: icon, text, and a clear icon while there is text.
    auto* box = new QFrame(this);
    box->setObjectName(u"memberSearchBox"_s);
    box->setStyleSheet(u"QFrame#memberSearchBox { background: white; border: 1px solid #E5E6EB; border-radius: 22px; }"_s);
    box->setFixedSize(kSearchWidth, kSearchHeight);
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(16, 0, 12, 0);
    boxRow->setSpacing(8);
    boxRow->addWidget(new KeloIconView(KeloIcon::search, 16, KeloColor::secondaryText, box));
    controller_ = new KeloTextController(QString(), this);
    field_ = new KeloTextField({.controller = controller_, .keypadField = true, .fontSize = 16, .autofocus = true}, box);
    field_->setObjectName(u"memberSearchField"_s);
    boxRow->addWidget(field_, 1);
    clearIcon_ = new KeloTapArea(box);
    clearIcon_->setObjectName(u"memberSearchClear"_s);
    clearIcon_->setFixedSize(20, 20);
    auto* clearRow = new QHBoxLayout(clearIcon_);
    clearRow->setContentsMargins(0, 0, 0, 0);
    clearRow->addWidget(new KeloIconView(KeloIcon::closeCircle, 16, KeloColor::placeholder, clearIcon_));
    boxRow->addWidget(clearIcon_);
    clearIcon_->hide();
    // keyword_ has to be emptied along with the field: it is kept separately and would otherwise
    // still be handed to the registration view by "addMember".
    connect(clearIcon_, &KeloTapArea::tapped, this, [this] {
        controller_->clear();
        keyword_.clear();
    });
    connect(controller_, &KeloTextController::changed, this, [this] { clearIcon_->setVisible(!controller_->text().isEmpty()); });
    // Both a typed Enter and the text of a scan come in through this signal; submit tells them
    // apart by scanning_.
    connect(field_, &KeloTextField::submitted, this, [this](const QString& text) { submit(text); });
    column->addSpacing(8);
    column->addWidget(box, 0, Qt::AlignHCenter);

    // The matches, or the no-match line.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    resultBox_ = new QWidget(scroll);
    resultColumn_ = new QVBoxLayout(resultBox_);
    resultColumn_->setContentsMargins(20, 10, 20, 10);  // 10 above every row, the first too
    resultColumn_->setSpacing(10);
    // The trailing stretch takes the spare height, so a few rows stay at the top instead of
    // spreading over the scroll area.
    resultColumn_->addStretch(1);
    rows_ = new KeloKeyedChildren(resultColumn_, this);
    scroll->setWidget(resultBox_);
    scroll_ = scroll;
    column->addWidget(scroll, 1);
    noResult_ = keloLabel(QString(), 14, 400, KeloColor::secondaryText, this);
    noResult_->setObjectName(u"memberNoResult"_s);
    noResult_->setAlignment(Qt::AlignCenter);
    noResult_->setWordWrap(true);
    noResult_->hide();
    // Has the same stretch as the scroll area. rebuildResults shows one of the two at a time, so
    // whichever is visible fills the space between the search field and the pad, and the pad stays
    // at the bottom.
    column->addWidget(noResult_, 1);

    column->addWidget(buildPad());

    // Stays last in the constructor: retranslate uses the field, the no-match line, the scroll
    // area, the keyed rows and the function keys, so all of them must exist before its first run.
    bindTexts(this, [this](const Translations&) { retranslate(); });
}

MemberSelectPanel::~MemberSelectPanel() { scanning_ = false; }

// The layer is kept after its first use and shown again by later scans, so its existence says
// nothing; a hidden layer is reported as null.
QWidget* MemberSelectPanel::scanWaiting() const {
    return waiting_ && waiting_->isVisible() ? waiting_.data() : nullptr;
}

// Builds two columns of equal height, digits on the left and function keys on the right. Across,
// 196 for the digits, a 12 gap and 112 for the functions make 320, with a 20 margin on either
// side.
QWidget* MemberSelectPanel::buildPad() {
    auto* pad = new QWidget(this);
    pad->setObjectName(u"memberPad"_s);
    pad->setFixedSize(kWidth, kPadHeight);
    pad->setAutoFillBackground(true);
    QPalette pal = pad->palette();
    pal.setColor(QPalette::Window, kPadFill);
    pad->setPalette(pal);
    auto* row = new QHBoxLayout(pad);
    row->setContentsMargins(kPadMargin, kPadMargin, kPadMargin, kPadMargin);
    row->setSpacing(12);

    auto* digits = new QGridLayout;
    digits->setSpacing(kKeyGap);
    digits->setContentsMargins(0, 0, 0, 0);
    const QStringList order{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s};
    // The code serves twice: it ends the key's object name and is what pressKey receives on a tap.
    // A new key therefore needs a code that pressKey handles itself or that the keypad insert
    // understands.
    auto addKey = [this, pad](const QString& code, KeloKeyboardKeySpec spec) {
        auto* key = new KeloKeyboardKey(spec, pad);
        key->setObjectName(u"memberKey_"_s + code);
        connect(key, &KeloTapArea::tapped, this, [this, code] { pressKey(code); });
        return key;
    };
    for (int i = 0; i < order.size(); ++i)
        digits->addWidget(addKey(order[i], {.label = order[i], .size = {kDigitKey, kDigitKey}, .fontSize = 20}), i / 3, i % 3);
    // Spans two columns, which are 60 + 8 + 60 = 128 wide, while the key is 120; the left
    // alignment keeps its edge in line with the keys above.
    digits->addWidget(addKey(u"0"_s, {.label = u"0"_s, .size = {2 * kDigitKey, kDigitKey}, .fontSize = 20}), 3, 0, 1, 2,
                      Qt::AlignLeft);
    digits->addWidget(addKey(KeloKeyText::del, {.icon = KeloIcon::delete_, .iconSize = 20, .size = {kDigitKey, kDigitKey}}),
                      3, 2);
    auto* left = new QWidget(pad);
    left->setFixedSize(3 * kDigitKey + 2 * kKeyGap, kPadInner);
    left->setLayout(digits);
    row->addWidget(left, 0, Qt::AlignTop);

    // The function keys; without "Member Auth" Confirm takes its place too.
    bool authorize = false;
    // The store is read once, while the pad is built: a later change of its mini program does not
    // add or remove the key on this panel. Without a scope the key is left out.
    if (ProviderScope* scope = ProviderScope::of(parentWidget())) {
        const Store& store = scope->read(storeInfoRpProvider)->state();
        authorize = memberAuthorizeOffered(store.memberMiniProgram, store.memberMiniProgramVersion);
    }
    auto* right = new QVBoxLayout;
    right->setSpacing(kKeyGap);
    right->setContentsMargins(0, 0, 0, 0);
    QStringList codes{u"addMember"_s, u"scan"_s};
    if (authorize) codes << u"authorize"_s;
    codes << u"confirm"_s;
    for (const QString& code : codes) {
        const bool confirm = code == u"confirm";
        // Keeps the column at 264 in both cases: with "authorize" there are four keys of 60 and
        // three gaps of 8; without it, 60 + 60 + 128 and two gaps.
        const int height = confirm && !authorize ? 2 * kDigitKey + kKeyGap : kDigitKey;
        KeloKeyboardKey* key =
            addKey(code, {.size = {kFunctionWidth, height}, .fontSize = 16, .background = confirm ? kConfirmFill : KeloColor::white});
        // The keys are created without labels; retranslate finds them through this list and sets
        // their text, at the start and on a language change.
        functionKeys_.append({code, key});
        right->addWidget(key);
    }
    auto* rightBox = new QWidget(pad);
    rightBox->setFixedSize(kFunctionWidth, kPadInner);
    rightBox->setLayout(right);
    row->addWidget(rightBox, 0, Qt::AlignTop);
    return pad;
}

QList<QWidget*> MemberSelectPanel::resultRows() const { return rows_->children(); }

// Gives null for a code that has no key, such as "authorize" when buildPad left it out.
KeloKeyboardKey* MemberSelectPanel::functionKey(const QString& code) const {
    for (const auto& [c, key] : functionKeys_)
        if (c == code) return key;
    return nullptr;
}

void MemberSelectPanel::retranslate() {
    const auto& tx = t().customer.memberDrawer;
    field_->setHintText(tx.select.mobilePlaceholder);
    noResult_->setText(tx.select.noResult);
    const QHash<QString, QString> labels{{u"addMember"_s, tx.keyboard.addMember},
                                         {u"scan"_s, tx.keyboard.scanQrCode},
                                         {u"authorize"_s, tx.keyboard.authorize},
                                         {u"confirm"_s, tx.keyboard.confirm}};
    for (const auto& [code, key] : functionKeys_) key->setLabel(labels.value(code));
    rebuildResults();
}

// Asks for the focus once in the panel's life, on its first show. If the panel is hidden again
// when the delay ends, or the editor already has the focus, nothing happens, and a later show does
// not try again.
void MemberSelectPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (focusAsked_) return;
    focusAsked_ = true;
    QPointer<MemberSelectPanel> self(this);
    QTimer::singleShot(kFocusDelayMs, this, [self] {
        if (self && self->isVisible() && !self->field_->editorHasFocus()) self->field_->editor()->setFocus();
    });
}

void MemberSelectPanel::rebuildResults() {
    scroll_->setVisible(found_);
    noResult_->setVisible(!found_);
    // Rows keyed by the match they show: a member a new answer lists again
    // keeps its row (a press on its Choose lands, the list keeps its place).
    QStringList keys;
    keys.reserve(results_.size());
    // The key is the whole match as JSON text, not its id, so a member whose data changed between
    // two answers gets a new row with the new values.
    for (const AssistantMemberList& m : results_) keys << QString::fromUtf8(json::toText(m));
    rows_->update(keys, [this](int i) { return makeResultRow(results_[i]); },
                  [](QWidget* row, int) {
                      // A row that is kept is not built again, so its translated texts are renewed
                      // here. The two children are found by object name, which must stay the same
                      // as in makeResultRow and blacklistTag. The name and mobile are data and
                      // need no renewal.
                      const auto& tx = t().customer;
                      if (auto* choose = row->findChild<KeloButton*>(u"memberResultChoose"_s)) choose->setText(tx.memberDrawer.select.choose);
                      if (auto* tag = row->findChild<QLabel*>(u"memberBlacklistTag"_s)) {
                          tag->setText(tx.memberInfoCard.blacklistTag);
                          tag->adjustSize();
                      }
                  });
}

QWidget* MemberSelectPanel::makeResultRow(const AssistantMemberList& m) {
    const auto& tx = t().customer.memberDrawer.select;
    auto* row = new QFrame(resultBox_);
    row->setObjectName(u"memberResultRow"_s);
    row->setStyleSheet(u"QFrame#memberResultRow { border: 1px solid #E5E6EB; border-radius: 4px; background: white; }"_s);
    row->setFixedSize(kSearchWidth, kRowHeight);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(12, 0, 12, 0);
    h->setSpacing(10);
    // The avatar, with the blacklist tag over its top-left corner (the
    // tag may reach past the picture's right edge).
    auto* avatarBox = new QWidget(row);
    avatarBox->setFixedSize(56, 40);
    auto* avatar = new KeloImage({.thumb = m.avatar, .defaultImg = u"assets/images/common/default.usr.png"_s,
                                  .width = 40, .height = 40, .exactSize = true},
                                 avatarBox);
    avatar->move(0, 0);
    if (m.joinBlacklist == 1) {
        QLabel* tag = blacklistTag(avatarBox);
        tag->adjustSize();
        tag->move(0, 0);
        tag->raise();
    }
    h->addWidget(avatarBox);
    auto* who = new QVBoxLayout;
    who->setSpacing(2);
    auto* mobile = new KeloElidedLabel(m.mobile, KeloTheme::font(14, 600), KeloColor::text, row);
    mobile->setProperty("keloElides", true);
    mobile->setFixedWidth(160);
    who->addWidget(mobile);
    const QString name = memberRowName(m);
    if (!name.isEmpty()) {
        auto* nameLabel = new KeloElidedLabel(name, KeloTheme::font(12, 400), KeloColor::secondaryText, row);
        nameLabel->setProperty("keloElides", true);
        nameLabel->setFixedWidth(160);
        who->addWidget(nameLabel);
    }
    h->addLayout(who);
    h->addStretch(1);
    auto* choose = new KeloButton({.type = KeloButtonType::primary, .text = tx.choose, .size = {74, 38}, .fontSize = 14}, row);
    choose->setObjectName(u"memberResultChoose"_s);
    // The id is copied for the tap handler because m refers to an entry of results_, and the next
    // answer replaces that list while a kept row lives on.
    const qint64 id = m.id;
    connect(choose, &KeloTapArea::tapped, this, [this, id] { chooseMember(id); });
    h->addWidget(choose);
    return row;
}

// The four function codes are handled first and return; whatever is left is taken as keypad input
// for the field.
void MemberSelectPanel::pressKey(const QString& key) {
    if (key == u"confirm") {
        keywordSearch(controller_->text());
        return;
    }
    if (key == u"addMember") {
        // Passes on the last keypad entry rather than the field's text: submit empties the field
        // but leaves keyword_ alone, so a number that found nobody can still prefill the
        // registration.
        holder_.setCardKey(u"add"_s, keyword_);
        return;
    }
    if (key == u"scan") return startScan();
    if (key == u"authorize") return authorize();
    // A digit or "del" at the caret (the start while the field never had one).
    if (!controller_->selection().isValid()) controller_->setSelection(KeloTextSelection::collapsed(0));
    intInsertByKeloKeypad({}, *controller_, key);
    keyword_ = controller_->text();
}

// Prepares for a scan and returns; the code itself comes later through the field's submit. When
// the scan gun is not ready, neither the flag nor the layer changes.
void MemberSelectPanel::startScan() {
    if (!memberScanGunReady(this)) return;
    scanning_ = true;
    // The layer covers the panel only (its pad too) and goes with it.
    if (!waiting_)
        waiting_ = new MemberScanLayer(
            {.objectName = u"memberScanWaiting"_s, .textWidth = 220, .textObjectName = u"memberScanWaitingText"_s}, this);
    waiting_->cover();
    // The focus must be in the editor, under the layer, for the scanned text to land in the field
    // and be submitted.
    field_->editor()->setFocus();
}

void MemberSelectPanel::authorize() {
    QPointer<MemberSelectPanel> self(this);
    // The authorised mobile takes the same path as a typed one, so a single match is attached at
    // once and several are listed. Any status other than succeed leaves the panel as it was.
    auth_->fetch(this).then(this, [self](PayStatus status) {
        if (status == PayStatus::succeed) self->keywordSearch(self->auth_->authorizedMobile());
    });
}

// Once a scan was started, the text is first tried as a member's code and then as a keyword;
// otherwise it is a keyword straight away. The future gives true when either step took a member.
Future<bool> MemberSelectPanel::submit(const QString& text) {
    field_->editor()->clearFocus();
    Promise<bool> done;
    QPointer<MemberSelectPanel> self(this);
    // The text is captured by value, so clearing the field first does not lose the keyword for the
    // search that follows.
    auto search = [self, text, done](bool chosen) {
        // A member taken by its code has replaced the panel: nothing more to search.
        if (!self) return done.resolve(chosen);
        self->controller_->clear();
        self->keywordSearch(text).then(self, [done, chosen](bool ok) { done.resolve(chosen || ok); });
    };
    if (!scanning_ || !holder_.valid()) {
        search(false);
        return done.future();
    }
    // Continues on the holder's context, not the panel's, because taking the member can remove the
    // panel and the future still has to be resolved.
    chooseMember(std::nullopt, text).then(holder_.context(), search);
    return done.future();
}

// The future tells whether a member was attached, not whether any was found: it gives false for no
// match and also for several matches, which then wait in the list for a tap on Choose.
Future<bool> MemberSelectPanel::keywordSearch(const QString& text) {
    // Counted before the empty check, so a search with no text also overtakes one still running.
    // With searches 1 and 2 under way, the answer to 1 finds the serial at 2 and is dropped, even
    // if it arrives last.
    const int serial = ++searchSerial_;
    if (text.isEmpty()) {
        KeloNavigator::showToast(this, t().customer.memberDrawer.select.enterMobile);
        return Future<bool>::ready(false);
    }
    AssistantMemberReq req;
    req.mobile = text;
    Promise<bool> done;
    QPointer<MemberSelectPanel> self(this);
    CustomerApi().memberListSearch(req).then(this, [self, serial, done](const ApiOutcome<BaseApiModelEx<MemberListSearchModel>>& r) {
        const auto* ok = r.taken();
        // A later search supersedes this one; a refusal changes nothing (the client showed it).
        if (serial != self->searchSerial_ || !ok) return done.resolve(false);
        // An answer without data counts as an empty list and brings up the no-match line.
        self->results_ = ok->data ? ok->data->list : QList<AssistantMemberList>{};
        self->found_ = !self->results_.isEmpty();
        self->rebuildResults();
        if (self->results_.size() != 1 || !self->holder_.valid()) return done.resolve(false);
        self->chooseMember(self->results_.first().id).then(self->holder_.context(), [done](bool ok) { done.resolve(ok); });
    });
    return done.future();
}

// Takes either an id or a code; when both are given the code wins and the id is not sent. A call
// while another choice is running, or without a valid holder, gives false at once and starts
// nothing.
Future<bool> MemberSelectPanel::chooseMember(std::optional<qint64> memberId, const std::optional<QString>& qrToken) {
    if (loading_ || !holder_.valid()) return Future<bool>::ready(false);
    loading_ = true;
    Promise<bool> done;
    QPointer<MemberSelectPanel> self(this);
    QPointer<QObject> sale = holder_.context();
    // Copied out of the panel because the step is called after the holder's answer, when the
    // member onSelected_ may already be gone with the panel.
    const Completion complete = onSelected_;
    // The answer and the completion step may outlive the panel (the drawer
    // shows the member's details as soon as the holder has the member): they
    // run on the holder.
    holder_.memberSearch(std::nullopt, qrToken, qrToken ? std::nullopt : memberId)
        .then(sale, [self, sale, complete, done](const ApiOutcome<BaseApiModelEx<MemberSearchModel>>& r) {
            const auto* a = r.taken();
            const bool found = a && a->data;
            // Without a completion step the result is false even if the member was found. Each way
            // out frees loading_ if the panel still exists; otherwise Choose would stay dead after
            // a failed attempt.
            if (!found || !complete) {
                if (self) self->loading_ = false;
                return done.resolve(false);
            }
            // loading_ stays set until the completion step has ended too, so a second member
            // cannot be chosen while the follow-ups of the first are running. The future passes on
            // that step's own result.
            complete().then(sale, [self, done](bool ok) {
                if (self) self->loading_ = false;
                done.resolve(ok);
            });
        });
    return done.future();
}

}  // namespace kelo

#include "moc_member_select_panel.cpp"
