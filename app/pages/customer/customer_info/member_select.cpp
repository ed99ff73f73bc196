/*
 * Finds a member from a mobile number or a scanned code and opens the member's detail. Pad keys
 * edit the field's controller, and Confirm or Enter starts the search. A typed number goes to
 * keywordSearch(), which branches on how many members match; a scanned code skips that list and
 * goes straight to the customer info provider. Both ways end by switching the customer tab to the
 * detail page once the member has been read. The search and register permissions gate the actions
 * as well as the colours, and replies guard against the widget having gone meanwhile.
 */
#include "pages/customer/customer_info/member_select.h"

#include "pages/customer/customer_info/member_scan_layer.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/apis/customer_api.h"
#include "pages/customer/state/customer_info_rp.h"
#include "pages/customer/state/member_holder.h"
#include "pages/order/detail/order_child_page_drawer.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_keypad.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_scaffold.h"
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

constexpr int kBarHeight = 70;
constexpr int kScanWidth = 166;
// Three columns of 105 and two 1-wide borders take 317 pixels; one more border stands between them
// and the function keys, which get the rest of the width.
constexpr int kDigitWidth = 105;
constexpr int kDigitHeight = 69;
// What the three digit columns and the 1-wide borders between them leave of the pad.
constexpr int kRightWidth = MemberSelect::kWidth - (3 * kDigitWidth + 2) - 1;
// resultDialogHeight() counts 78 for each row, which is this height plus the list's spacing of 10.
// Change them together.
constexpr int kResultRowHeight = 68;
const QColor kGreyKey{0xC9, 0xCD, 0xD4};

// One match of the result dialog: avatar (with the blacklist tag), mobile and level.
KeloTapArea* selectResultRow(const AssistantMemberList& m, QWidget* parent) {
    auto* row = new KeloTapArea(parent);
    row->setObjectName(u"customerSearchResultRow"_s);
    row->setFixedSize(320, kResultRowHeight);
    row->setAttribute(Qt::WA_StyledBackground, true);
    row->setStyleSheet(u"QWidget#customerSearchResultRow { border: 1px solid #E5E6EB; border-radius: 4px; }"_s);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(12, 0, 12, 0);
    h->setSpacing(10);
    // The avatar, with the blacklist tag over its top-left corner: the tag
    // may reach past the picture's right edge (English runs longer).
    auto* avatarBox = new QWidget(row);
    // Sixteen pixels wider than the 40-wide picture, which is the room the tag has to run over.
    avatarBox->setFixedSize(56, 40);
    auto* avatar = new KeloImage({.thumb = m.avatar, .defaultImg = u"assets/images/common/default.usr.png"_s,
                                  .width = 40, .height = 40, .radius = 20},
                                 avatarBox);
    avatar->move(0, 0);
    if (m.joinBlacklist == 1) {
        QLabel* tag = keloLabel(t().customer.memberInfoCard.blacklistTag, 10, 400, KeloColor::white, avatarBox);
        tag->setObjectName(u"customerSearchBlacklistTag"_s);
        tag->setStyleSheet(u"background: #000000; border-radius: 2px; padding: 0 2px;"_s);
        tag->setFixedHeight(14);
        // The tag is in no layout, so it must size itself to its text before it is placed.
        tag->adjustSize();
        tag->move(0, 0);
        tag->raise();
    }
    h->addWidget(avatarBox);
    h->addWidget(keloLabel(m.mobile, 14, 600, KeloColor::text, row));
    // A member without a level gets no tag, rather than an empty dark box.
    if (!m.levelName.isEmpty()) {
        QLabel* level = keloLabel(m.levelName, 10, 400, KeloColor::white, row);
        level->setStyleSheet(u"background: #1D2129; border-radius: 2px; padding: 0 4px;"_s);
        // A tag beside the mobile, not a block as tall as the row.
        level->setFixedHeight(16);
        h->addWidget(level, 0, Qt::AlignVCenter);
    }
    h->addStretch(1);
    // The labels and the picture would otherwise take the press themselves. This has to come after
    // the last child is added, since it covers the children that exist at this moment.
    for (QWidget* w : row->findChildren<QWidget*>()) w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

}  // namespace

// Two rows give 78 * 2 + 76 = 232 and five give 466. Six would need 544, so the height stops at
// 500 and the list scrolls.
int MemberSelect::resultDialogHeight(int rows) { return std::min(78 * rows + 76, 500); }

// Builds the search bar and the pad, centred between two stretches. Texts and permission colours
// are left to retranslate(), which needs the finished pad.
MemberSelect::MemberSelect(QWidget* parent) : QWidget(parent) {
    setObjectName(u"customerMemberSelect"_s);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::pageGrey);
    setPalette(pal);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(1);

    // The bar: the field with its clear icon, and Scan Code at its end.
    auto* bar = new QFrame(this);
    bar->setObjectName(u"customerSearchBar"_s);
    bar->setStyleSheet(u"QFrame#customerSearchBar { background: white; border-radius: 8px; }"_s);
    bar->setFixedSize(kWidth, kBarHeight);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(20, 0, 0, 0);
    barRow->setSpacing(8);
    // The controller is shared: the field edits it from the keyboard or scanner, and pressKey()
    // edits it from the pad.
    controller_ = new KeloTextController(QString(), this);
    field_ = new KeloTextField({.controller = controller_, .keypadField = true,
                                .keyboardType = KeloInputType::phone, .fontSize = 20},
                               bar);
    field_->setObjectName(u"customerSearchField"_s);
    barRow->addWidget(field_, 1);
    clearIcon_ = new KeloTapArea(bar);
    clearIcon_->setObjectName(u"customerSearchClear"_s);
    clearIcon_->setFixedSize(44, 44);
    auto* clearRow = new QHBoxLayout(clearIcon_);
    clearRow->addWidget(new KeloIconView(KeloIcon::closeCircle, 18, KeloColor::placeholder, clearIcon_));
    clearIcon_->hide();
    barRow->addWidget(clearIcon_);
    // keyword_ is emptied along with the field because pressKey() measures its limit on it; left
    // full, it would refuse the next digit after a clear.
    connect(clearIcon_, &KeloTapArea::tapped, this, [this] {
        controller_->clear();
        keyword_.clear();
    });
    connect(controller_, &KeloTextController::changed, this,
            [this] { clearIcon_->setVisible(!controller_->text().isEmpty()); });
    // Enter from a keyboard and the Enter a scanner gun sends arrive here alike; submit() tells
    // them apart by scanning_.
    connect(field_, &KeloTextField::submitted, this, [this](const QString& text) { submit(text); });
    scanButton_ = new KeloTapArea(bar);
    scanButton_->setObjectName(u"customerScanMemberCode"_s);
    scanButton_->setFixedSize(kScanWidth, kBarHeight);
    scanButton_->setAttribute(Qt::WA_StyledBackground, true);
    auto* scanRow = new QHBoxLayout(scanButton_);
    scanRow->setContentsMargins(12, 0, 12, 0);
    scanRow->setSpacing(6);
    scanRow->addStretch(1);
    scanRow->addWidget(new KeloIconView(KeloIcon::scanPay, 20, KeloColor::white, scanButton_));
    scanText_ = keloLabel(QString(), 16, 500, KeloColor::white, scanButton_);
    scanRow->addWidget(scanText_);
    scanRow->addStretch(1);
    // Makes a tap on the icon or the text count as a tap on the button around them.
    for (QWidget* w : scanButton_->findChildren<QWidget*>()) w->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(scanButton_, &KeloTapArea::tapped, this, &MemberSelect::startScan);
    barRow->addWidget(scanButton_);
    outer->addWidget(bar, 0, Qt::AlignHCenter);
    outer->addSpacing(20);
    outer->addWidget(buildPad(), 0, Qt::AlignHCenter);
    outer->addStretch(1);

    // A change of the account's permissions repaints the keys and the field's read-only state
    // without the page being opened again.
    if (ProviderScope* scope = ProviderScope::of(parent))
        connect(scope->read(accountPermRpProvider), &Notifier::changed, this, &MemberSelect::retranslate);
    bindTexts(this, [this](const Translations&) { retranslate(); });
}

MemberSelect::~MemberSelect() { scanning_ = false; }

// Without a provider scope the answer is no, so the page falls back to its grey, inactive state.
bool MemberSelect::can(const char* permission) const {
    ProviderScope* scope = ProviderScope::of(this);
    return scope && scope->read(accountPermRpProvider)->has(QString::fromLatin1(permission));
}

// Lays out the digit grid on the left and the two function keys on the right. Each key, of either
// kind, reports to pressKey() with its code.
QWidget* MemberSelect::buildPad() {
    auto* pad = new QFrame(this);
    pad->setObjectName(u"customerSelectPad"_s);
    pad->setStyleSheet(u"QFrame#customerSelectPad { background: #E5E6EB; border-radius: 8px; }"_s);
    pad->setFixedSize(kWidth, kPadHeight);
    auto* row = new QHBoxLayout(pad);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    // Thin borders are the pad's grey between white keys.
    auto* digits = new QGridLayout;
    digits->setSpacing(1);
    digits->setContentsMargins(0, 0, 0, 0);
    // Keys are made with this widget as parent and move into the pad with the layout. They are
    // kept in keys_ so that padKey() can find them by value.
    auto addKey = [this](const KeloKeyboardKeyV2Spec& spec, QWidget* child = nullptr) {
        auto* key = new KeloKeyboardKeyV2(spec, child, this);
        key->setObjectName(u"customerPadKey-"_s + spec.keyValue);
        key->setFixedSize(spec.width, spec.height);
        connect(key, &KeloKeyboardKeyV2::keyTapped, this, &MemberSelect::pressKey);
        keys_ << key;
        return key;
    };
    // The index gives the cell: "5" has index 4, so it lands in row 4 / 3 = 1 and column 4 % 3 =
    // 1.
    const QStringList order{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s};
    for (int i = 0; i < order.size(); ++i)
        digits->addWidget(addKey({.keyValue = order[i], .width = kDigitWidth, .height = kDigitHeight}), i / 3, i % 3);
    // Spans two columns and the border between them: 2 * 105 + 1 = 211 pixels.
    digits->addWidget(addKey({.keyValue = u"0"_s, .width = 2 * kDigitWidth + 1, .height = kDigitHeight}), 3, 0, 1, 2);
    digits->addWidget(addKey({.keyValue = KeloKeyText::del, .width = kDigitWidth, .height = kDigitHeight},
                             new KeloIconView(KeloIcon::delete_, 24, KeloColor::keyIcon)),
                      3, 2);
    row->addLayout(digits);
    auto* right = new QVBoxLayout;
    right->setSpacing(1);
    right->setContentsMargins(0, 0, 0, 0);
    // The heights and the 1-wide border add up to kPadHeight. The order matters: retranslate()
    // takes index 0 as register and index 1 as confirm.
    for (const auto& [code, height] : {std::pair{u"addMember"_s, kBarHeight}, std::pair{u"confirm"_s, kPadHeight - kBarHeight - 1}}) {
        auto* key = new KeloTapArea(this);
        key->setObjectName(u"customerPadKey-"_s + code);
        key->setFixedSize(kRightWidth, height);
        key->setAttribute(Qt::WA_StyledBackground, true);
        auto* v = new QVBoxLayout(key);
        QLabel* label = keloLabel(QString(), code == u"confirm" ? 20 : 18, 500, KeloColor::accent, key);
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        v->addWidget(label);
        // The code is captured by value because the loop variable is gone by the time of a tap.
        connect(key, &KeloTapArea::tapped, this, [this, code] { pressKey(code); });
        functionKeys_ << std::pair{key, label};
        right->addWidget(key);
    }
    row->addLayout(right);
    return pad;
}

// Digit and delete keys are matched by their value, function keys by the end of their object name.
// An unknown code gives null.
KeloTapArea* MemberSelect::padKey(const QString& code) const {
    for (KeloKeyboardKeyV2* k : keys_)
        if (k->keyValue() == code) return k;
    for (const auto& [key, label] : functionKeys_)
        if (key->objectName().endsWith(code)) return key;
    return nullptr;
}

// Refreshes the texts and the permission state in one pass, since a language change and a
// permission change both lead here.
void MemberSelect::retranslate() {
    const auto& tx = t().customer;
    const bool search = can("CheckstandCustomer.search");
    const bool reg = can("CheckstandCustomer.register");
    field_->setHintText(tx.customerSelect.mobilePlaceholder);
    field_->setReadOnly(!search);
    scanText_->setText(tx.customerSelect.scanMemberCode);
    scanButton_->setStyleSheet(u"background: %1; border-top-right-radius: 8px; border-bottom-right-radius: 8px;"_s.arg(
        (search ? KeloColor::accent : kGreyKey).name()));
    // Register: accent text with its permission; Confirm: an accent key with the search permission; grey without.
    const QStringList texts{tx.customerSelect.registerMember, tx.memberDrawer.keyboard.confirm};
    // `texts` follows the order of functionKeys_. Without its permission, Confirm (index 1) is
    // white on grey, while register (index 0) is grey on white.
    for (int i = 0; i < functionKeys_.size(); ++i) {
        const bool filled = i == 1;
        const bool allowed = filled ? search : reg;
        const QColor ink = filled ? KeloColor::white : (allowed ? KeloColor::accent : kGreyKey);
        const QColor fill = filled ? (allowed ? KeloColor::accent : kGreyKey) : KeloColor::white;
        functionKeys_[i].second->setText(texts[i]);
        functionKeys_[i].second->setStyleSheet(u"color: %1;"_s.arg(ink.name()));
        functionKeys_[i].first->setStyleSheet(u"background: %1;%2"_s.arg(
            fill.name(), filled ? u" border-bottom-right-radius: 8px;"_s : u" border-top-right-radius: 8px;"_s));
    }
}

void MemberSelect::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Focus is requested for the first show alone, so coming back to the page does not move it
    // again.
    if (focusAsked_) return;
    focusAsked_ = true;
    QPointer<MemberSelect> self(this);
    QTimer::singleShot(kFocusDelayMs, this, [self] {
        // By the time the delay ends the page may be gone or hidden, or the field may already have
        // focus; in none of these cases is focus set.
        if (self && self->isVisible() && !self->field_->editorHasFocus()) self->field_->editor()->setFocus();
    });
}

// The layer is kept between scans, so its existence says nothing; a hidden one counts as not
// waiting.
QWidget* MemberSelect::scanWaiting() const { return waiting_ && waiting_->isVisible() ? waiting_.data() : nullptr; }

// Single entry for the pad: the two function codes act and return, and the rest is treated as an
// edit of the field.
void MemberSelect::pressKey(const QString& key) {
    if (key == u"confirm") {
        // Reads the controller and not keyword_, so text typed on a keyboard is searched as well.
        if (can("CheckstandCustomer.search")) (void)keywordSearch(controller_->text());
        return;
    }
    if (key == u"addMember") {
        if (can("CheckstandCustomer.register")) openRegistration(keyword_);
        return;
    }
    // The pad holds at most 11 digits; "del" always works.
    if (key != KeloKeyText::del && keyword_.size() >= kKeywordLimit) return;
    // The insertion needs a place to work at, so a controller without a valid selection gets a
    // cursor at the start.
    if (!controller_->selection().isValid()) controller_->setSelection(KeloTextSelection::collapsed(0));
    intInsertByKeloKeypad({}, *controller_, key);
    // Read back from the controller rather than built up separately, so a delete or a replaced
    // selection shortens keyword_ too.
    keyword_ = controller_->text();
}

// The permission is checked first, so a user who may not search does not get the scanner toast.
void MemberSelect::startScan() {
    if (!can("CheckstandCustomer.search") || !memberScanGunReady(this)) return;
    // From here submit() treats the field's Enter as the end of a scanned code.
    scanning_ = true;
    // The layer is made at the first scan and used again later. Taps pass through it, so the pad
    // stays usable.
    if (!waiting_) waiting_ = new MemberScanLayer({.objectName = u"customerScanWaiting"_s, .passTaps = true}, this);
    waiting_->cover();
    // The gun types like a keyboard, so its keys reach the field only while the editor has focus.
    if (!field_->editorHasFocus()) field_->editor()->setFocus();
}

// Both kinds of input need the search permission, checked again here because Enter does not pass
// through the pad.
void MemberSelect::submit(const QString& text) {
    if (!can("CheckstandCustomer.search")) return;
    if (!scanning_) {
        (void)keywordSearch(text);
        return;
    }
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    // The reply comes later, when the page or the tab holder may be gone, hence the guarded
    // pointers.
    QPointer<MemberSelect> self(this);
    CustomerTabKey* tab = scope->read(customerTabKeyProvider);
    QPointer<CustomerTabKey> tabRef(tab);
    scope->read(customerInfoRpProvider)->memberSearch(std::nullopt, text).then(this, [self, tabRef](const auto& r) {
        const auto* a = r.taken();
        // The tab changes after the member has arrived; without an answer the user stays on the
        // search view.
        if (self && tabRef && a) tabRef->set(CustomerManagerPage::detail);
    });
}

// Searches members by mobile and acts on the number of matches. The future tells whether the
// request was answered.
Future<bool> MemberSelect::keywordSearch(const QString& text) {
    // An empty field is answered with a toast and a ready false, without a request.
    if (text.isEmpty()) {
        KeloNavigator::showToast(this, t().customer.customerSelect.searchMobileRequired);
        return Future<bool>::ready(false);
    }
    AssistantMemberReq req;
    req.mobile = text;
    Promise<bool> done;
    QPointer<MemberSelect> self(this);
    CustomerApi().memberListSearch(req).then(this, [self, text, done](const auto& r) {
        const auto* a = r.taken();
        if (!self) return;
        if (a) self->results_ = a->data ? a->data->list : QList<AssistantMemberList>();
        const auto& tx = t().customer.customerSelect;
        // One match opens at once and several go to the dialog. With none, the length decides: a
        // full number of kKeywordLimit digits may belong to someone not yet registered, while a
        // shorter or longer text just gets the retry toast.
        if (self->results_.size() == 1) {
            self->chooseMember(self->results_.first().id);
        } else if (self->results_.size() > 1) {
            self->openResultDialog();
        } else if (text.size() == kKeywordLimit) {
            // The offer to register is made to users who can act on it; others get a plain toast.
            if (!self->can("CheckstandCustomer.register")) {
                KeloNavigator::showToast(self, tx.searchNoResultToast);
            } else {
                AlertSpec spec;
                spec.titleKey = {QStringLiteral("customer.customerSelect.searchNoResultTitle")};
                spec.contentKey = {QStringLiteral("customer.customerSelect.searchNoResultContent")};
                // The alert may stay open for a while, so the text that was searched is captured
                // and passed on, not whatever the field holds by then.
                showKeloAlert(self, spec).then(self, [self, text](DialogResult result) {
                    if (self && result == 1) self->openRegistration(text);
                });
            }
        } else {
            KeloNavigator::showToast(self, tx.retryToast);
        }
        // True means an answer came, even with no matches, and it does not wait for a dialog
        // opened above.
        done.resolve(a != nullptr);
    });
    return done.future();
}

// Reads the chosen member by id through the provider, with the other two criteria left empty, and
// then shows the detail page. A single match and a tapped dialog row both come here.
void MemberSelect::chooseMember(qint64 memberId) {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    QPointer<MemberSelect> self(this);
    QPointer<CustomerTabKey> tab(scope->read(customerTabKeyProvider));
    scope->read(customerInfoRpProvider)->memberSearch(std::nullopt, std::nullopt, memberId).then(this, [self, tab](const auto& r) {
        const auto* a = r.taken();
        if (self && tab && a) tab->set(CustomerManagerPage::detail);
    });
}

void MemberSelect::openRegistration(const QString& mobile) {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    // The "add" key and the mobile are stored, and the drawer's child page is chosen, before the
    // drawer opens, so it finds both in place.
    MemberHolder::of(scope, QLatin1StringView(kCustomerManageRoute)).setCardKey(u"add"_s, mobile);
    scope->read(orderChildPageDrawerProvider)->open(u"addMember");
    // Without a surrounding scaffold there is no drawer to open, and the call ends with just the
    // state set.
    if (KeloScaffold* page = KeloScaffold::of(this)) page->openEndDrawer();
}

// Shows results_ as a list to pick from; keywordSearch() fills it before calling this.
void MemberSelect::openResultDialog() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = t().customer.customerSelect.searchTitle}, body));
    auto* scroll = new QScrollArea(body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll);
    auto* list = new QWidget(scroll);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(20, 0, 20, 0);
    rows->setSpacing(10);
    // The width of 360 less the list's side margins of 20 each leaves 320, the fixed width of a
    // result row.
    auto* dialog = new KeloDialogLayout(360, resultDialogHeight(int(results_.size())), body);
    dialog->setObjectName(u"customerSearchResultDialog"_s);
    dialog->setPadding({});
    QPointer<MemberSelect> self(this);
    for (const AssistantMemberList& m : std::as_const(results_)) {
        KeloTapArea* row = selectResultRow(m, list);
        // The id is copied because results_ can be replaced by a later search while the row still
        // exists.
        const qint64 id = m.id;
        // Closes the dialog before the member is read, so the detail page does not appear
        // underneath it.
        connect(row, &KeloTapArea::tapped, this, [self, dialog, id] {
            KeloNavigator::pop(dialog, 1);
            if (self) self->chooseMember(id);
        });
        rows->addWidget(row);
    }
    // Keeps a few rows at the top instead of spreading them over the dialog's height.
    rows->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    column->addSpacing(12);
    (void)KeloNavigator::showDialog(this, dialog);
}

}  // namespace kelo

#include "moc_member_select.cpp"
