/*
 * Runs the dialogs that change one member: name, gender, birthday, level, mobile number and
 * blacklist mark. An opener builds the dialog from a MemberSearchModel and shows it through
 * showEditDialog, which pins the opener's CustomerInfoRp on it. Confirm sends the edit through
 * CustomerApi; a refused or lost answer leaves the dialog open, an accepted one runs the
 * MemberEditSuccess callback and then closes it. For name, gender, birthday and level,
 * finishProfileEdit patches the page's member when there is no callback. Answers come later, so
 * the handlers hold the dialog in a QPointer and test it first.
 */
#include "pages/customer/customer_info/widgets/member_edit_dialogs.h"

#include "pages/customer/customer_info/widgets/member_dialog_frame.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/apis/customer_api.h"
#include "pages/customer/state/customer_info_rp.h"
#include "pages/desk/widgets/wheel_date_time_picker.h"
#include "provider/provider_scope.h"
#include "request/api/sms_code_send.h"
#include "utils/clock.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// A labelled form row, 20 from the sides.
QHBoxLayout* editRow(QVBoxLayout* column, const QString& label, int labelWidth = 56) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(12);
    auto* name = keloLabel(label, 14, 400, KeloColor::text, nullptr);
    // The measured text wins over the wanted width, so a long translation is not cut: with
    // labelWidth 56, a label measuring 70 gets 72, and one measuring 40 stays at 56.
    name->setMinimumWidth(std::max(labelWidth, keloTextWidth(name->font(), label) + 2));
    row->addWidget(name);
    // The label has no parent until here: adding the row to a column that already sits on a widget
    // gives the label that widget as its parent.
    column->addLayout(row);
    return row;
}

// The page member a dialog patches: the one of the scope that opened it
// (a page opened for one member holds its own), kept on the dialog.
constexpr const char* kMemberHolder = "memberEditHolder";

// Walks from `context` up through its parents to a widget that carries the holder, and asks the
// ProviderScope when none does. The walk starts at `context` itself, so a dialog finds what
// showEditDialog put on it. The result can be null, and callers test it.
CustomerInfoRp* pageMember(const QWidget* context) {
    for (const QWidget* w = context; w; w = w->parentWidget())
        if (auto* held = qobject_cast<CustomerInfoRp*>(w->property(kMemberHolder).value<QObject*>())) return held;
    ProviderScope* scope = ProviderScope::of(context);
    return scope ? scope->read(customerInfoRpProvider) : nullptr;
}

// The holder is looked up from the opener and stored before the dialog is shown, so a later
// Confirm reaches the opener's member wherever the navigator places the dialog in the widget tree.
Future<DialogResult> showEditDialog(const QWidget* context, QWidget* dialog) {
    if (CustomerInfoRp* info = pageMember(context)) dialog->setProperty(kMemberHolder, QVariant::fromValue<QObject*>(info));
    return toDialogResult(KeloNavigator::showDialog(context, dialog));
}

// The end of a name, gender, birthday or level change that the back-end
// took: the opener's callback, or the page's member patched in order; then
// the dialog closes with `result`.
void finishProfileEdit(QPointer<QWidget> dialog, const MemberEditSuccess& onSuccess,
                       const QList<std::pair<QString, QVariant>>& patch, const QVariant& result) {
    if (!dialog) return;
    if (onSuccess) {
        // The callback answers later, so the dialog is tested once more before the pop. Its bool
        // is not looked at: the edit is already saved, and the dialog closes with `result` either
        // way.
        onSuccess().then(dialog, [dialog, result](bool) {
            if (dialog) KeloNavigator::pop(dialog, result);
        });
        return;
    }
    // Reached without a callback only; with one, bringing the page up to date is left to the
    // callback. A level change, for example, patches levelName first and levelId second.
    if (CustomerInfoRp* info = pageMember(dialog))
        for (const auto& [key, value] : patch) info->handleSelectedMemberInfoUpdate(key, value);
    KeloNavigator::pop(dialog, result);
}

// An edit not taken: the back-end's refusal in its own words (unless the
// client has shown them), or, lost, that it is not known whether it was
// saved. An edit sets a value: a second Confirm does no harm.
void showEditNotTaken(const QWidget* dialog, const ApiOutcome<BaseApiModel>& r, bool clientShowsRefusal = false) {
    // Callers come here after taken() gave null, so an outcome that is no refusal is a lost one
    // and falls through to the "unknown" toast.
    if (const Refusal* no = r.refusal()) {
        if (!clientShowsRefusal) KeloNavigator::showToast(dialog, no->message);
        return;
    }
    KeloNavigator::showToast(dialog, t().customer.editUnknown);
}

}  // namespace

// An id given to the dialog wins over the page's member; with neither, the result is 0. It is
// asked for at Confirm and not at construction, so a dialog without an id aims at the member the
// page holds at that moment.
qint64 memberEditTargetId(const QWidget* context, std::optional<qint64> memberId) {
    if (memberId) return *memberId;
    CustomerInfoRp* info = pageMember(context);
    return info ? info->member().id : 0;
}

// The checks go from empty to malformed to unchanged, and the first that fails gives the text, so
// an empty field asks for a number instead of calling it invalid. An empty result means the number
// may be sent; DialogMobileEdit::confirm() relies on that.
QString memberMobileChangeError(const QString& newMobile, const QString& currentMobile) {
    const auto& tr = t().customer.mobileEdit;
    if (newMobile.isEmpty()) return tr.fillMobile;
    if (!isSmsMobile(newMobile)) return tr.invalidMobile;
    if (newMobile == currentMobile) return tr.sameAsCurrentMobile;
    return {};
}

// Gives three numbers or an empty list, nothing in between. "1990-05-12" gives {1990, 5, 12};
// "1990-05" has two parts and "1990-05-xx" a part that is no number, so both give {}. Whether the
// numbers form a real date is not checked: "0000-00-00" gives {0, 0, 0}, which pickerStart() has
// to deal with.
QList<int> memberBirthdayParts(const QString& birthday) {
    if (birthday.isEmpty()) return {};
    QList<int> parts;
    for (const QString& p : birthday.split(u'-')) {
        bool ok = false;
        const int v = p.toInt(&ok, 10);
        if (!ok) return {};
        parts << v;
    }
    return parts.size() == 3 ? parts : QList<int>();
}

// --- Name -----------------------------------------------------------------------

DialogNameEdit::DialogNameEdit(const QString& name, std::optional<qint64> memberId, MemberEditSuccess onSuccess,
                               QWidget* parent)
    : KeloDialogLayout(566, 192, nullptr, parent), memberId_(memberId), onSuccess_(std::move(onSuccess)), nameValue_(name) {
    setObjectName(u"DialogNameEdit"_s);
    const auto& tr = t().customer.nameEdit;
    QVBoxLayout* column = memberDialogColumn(this, tr.title);
    QHBoxLayout* row = editRow(column, tr.name);
    input_ = new KeloFormInput({.value = name,
                                .size = {454, 50},
                                .placeholder = tr.enterName,
                                .maxLength = 20,
                                .showCounter = true},
                               this);
    input_->setObjectName(u"nameEditInput"_s);
    row->addWidget(input_);
    row->addStretch(1);
    // Keeps nameValue_ in step while the user types; confirm() reads the input once more before it
    // sends.
    connect(input_, &KeloFormInput::changed, this, [this](const QString& text) { nameValue_ = text; });
    column->addStretch(1);
    memberDialogFooter(column, new KeloDialogFooter({.onConfirm = [this] { confirm(); }}, this));
}

// submitting_ drops further Confirms until the answer is in. It is cleared for a refused or lost
// answer too, so the user can try again from the same dialog.
void DialogNameEdit::confirm() {
    if (submitting_) return;
    submitting_ = true;
    nameValue_ = input_->text();
    const qint64 id = memberEditTargetId(this, memberId_);
    // This copy travels with the request, so the page is patched with the text that was sent even
    // if the field is edited before the answer comes.
    const QString value = nameValue_;
    QPointer<DialogNameEdit> self(this);
    CustomerApi().editMemberName({.id = id, .name = value}).then(this, [self, value](const auto& r) {
        if (!self) return;
        self->submitting_ = false;
        if (!r.taken()) return showEditNotTaken(self, r);
        finishProfileEdit(self.data(), self->onSuccess_, {{u"name"_s, value}}, QVariant(1));
    });
}

// --- Gender ---------------------------------------------------------------------

DialogSexEdit::DialogSexEdit(qint64 sex, std::optional<qint64> memberId, MemberEditSuccess onSuccess, QWidget* parent)
    : KeloDialogLayout(376, 180, nullptr, parent), memberId_(memberId), onSuccess_(std::move(onSuccess)), sexValue_(sex) {
    setObjectName(u"DialogSexEdit"_s);
    const auto& tr = t().customer.sexEdit;
    QVBoxLayout* column = memberDialogColumn(this, tr.title);
    QHBoxLayout* row = editRow(column, tr.label, 40);
    // The second value of an option is the number that is stored and sent: 0 for male, 1 for
    // female, 2 for secret. Their order on screen is independent of it.
    group_ = new KeloButtonGroup({.value = {int(sex)},
                                  .options = {{tr.secret, 2}, {tr.male, 0}, {tr.female, 1}},
                                  .size = {80, 38},
                                  .fontSize = 14},
                                 this);
    group_->setObjectName(u"sexEditGroup"_s);
    row->addWidget(group_);
    row->addStretch(1);
    // The group reports a list. An empty one is ignored, so sexValue_ keeps the last choice and
    // Confirm still has a value to send.
    connect(group_, &KeloButtonGroup::changed, this, [this](const QList<int>& v) {
        if (!v.isEmpty()) choose(v.first());
    });
    column->addStretch(1);
    memberDialogFooter(column, new KeloDialogFooter({.onConfirm = [this] { confirm(); }}, this));
}

// Writes the choice back to the group so that the marked button and the value to send agree: a tap
// on female reports {1}, sexValue_ becomes 1 and the group is set to {1}.
void DialogSexEdit::choose(qint64 sex) {
    sexValue_ = sex;
    group_->setValue({int(sex)});
}

void DialogSexEdit::confirm() {
    if (submitting_) return;
    submitting_ = true;
    // Read once, so the request and the later patch carry the same number whatever is tapped in
    // between.
    const qint64 value = sexValue_;
    QPointer<DialogSexEdit> self(this);
    CustomerApi().editMemberSex({.id = memberEditTargetId(this, memberId_), .sex = value}).then(this, [self, value](const auto& r) {
        if (!self) return;
        self->submitting_ = false;
        if (!r.taken()) return showEditNotTaken(self, r);
        finishProfileEdit(self.data(), self->onSuccess_, {{u"sex"_s, value}}, QVariant(1));
    });
}

// --- Birthday -------------------------------------------------------------------

DialogBirthdayEdit::DialogBirthdayEdit(const QString& birthday, std::optional<qint64> memberId,
                                       MemberEditSuccess onSuccess, QWidget* parent)
    : KeloDialogLayout(376, 192, nullptr, parent),
      memberId_(memberId),
      onSuccess_(std::move(onSuccess)),
      birthdayValue_(birthday),
      birthdayParts_(memberBirthdayParts(birthday)) {
    setObjectName(u"DialogBirthdayEdit"_s);
    const auto& tr = t().customer.birthdayEdit;
    QVBoxLayout* column = memberDialogColumn(this, tr.title);
    QHBoxLayout* row = editRow(column, tr.birthday, 40);
    box_ = new KeloTapArea(this);
    box_->setObjectName(u"birthdayEditBox"_s);
    box_->setFixedSize(264, 50);
    // Qt paints a stylesheet border on a plain QWidget subclass only with this attribute. The
    // selector by object name keeps the border off the label and the icon inside.
    box_->setAttribute(Qt::WA_StyledBackground);
    box_->setStyleSheet(u"#birthdayEditBox{border:1px solid #E5E6EB;border-radius:4px;}"_s);
    auto* h = new QHBoxLayout(box_);
    h->setContentsMargins(12, 0, 12, 0);
    // Shows the birthday text as it was given, even one that does not parse; choose() replaces it.
    text_ = keloLabel(birthday, 14, 400, KeloColor::text, box_);
    h->addWidget(text_, 1);
    h->addWidget(new KeloIconView(KeloIcon::arrowDown, 12, KeloColor::secondaryText, box_));
    connect(box_, &KeloTapArea::tapped, this, &DialogBirthdayEdit::openPicker);
    row->addWidget(box_);
    row->addStretch(1);
    column->addStretch(1);
    memberDialogFooter(column, new KeloDialogFooter({.onConfirm = [this] { confirm(); }}, this));
}

// The date the wheel opens on. Parts that are missing or form no date, such as {0, 0, 0}, give
// today; the rest is held between 1900-01-01 and today, so 1890-03-02 opens on 1900-01-01.
QDate DialogBirthdayEdit::pickerStart() const {
    const QDate today = kelo::Clock::today();
    QDate start = birthdayParts_.size() == 3 ? QDate(birthdayParts_[0], birthdayParts_[1], birthdayParts_[2]) : today;
    if (!start.isValid()) start = today;
    // std::clamp returns a reference to one of its arguments, two of which may be short-lived
    // here; returning QDate by value copies it in time.
    return std::clamp(start, QDate(1900, 1, 1), today);
}

void DialogBirthdayEdit::openPicker() {
    QPointer<DialogBirthdayEdit> self(this);
    // The wheel has the limits pickerStart() clamps to, so the opening value always lies in its
    // range: midnight of today is not later than now.
    WheelDateTimePicker::show(this, {.current = QDateTime(pickerStart(), QTime(0, 0)),
                                     .earliest = QDateTime(QDate(1900, 1, 1), QTime(0, 0)),
                                     .latest = kelo::Clock::now(),
                                     .language = LocaleSettings::instance().currentLocale(),
                                     .dateOnly = true,
                                     .onConfirm = [self](const QDateTime& v) {
                                         if (self) self->choose(v.date());
                                     }});
}

// The format pads with zeros, so 5 March 1990 becomes "1990-03-05", the form memberBirthdayParts()
// reads. Nothing is sent before Confirm.
void DialogBirthdayEdit::choose(const QDate& date) {
    birthdayValue_ = date.toString(u"yyyy-MM-dd"_s);
    text_->setText(birthdayValue_);
}

void DialogBirthdayEdit::confirm() {
    // No busy flag: every Confirm that passes the check sends.
    if (birthdayValue_ == u"0000-00-00") {
        // "0000-00-00" counts as no birthday: the user is asked to pick one and no request goes
        // out.
        KeloNavigator::showToast(this, t().customer.birthdayEdit.selectBirthday);
        return;
    }
    // The copy keeps the patch equal to what was sent, even if another date is picked while the
    // request is out.
    const QString value = birthdayValue_;
    QPointer<DialogBirthdayEdit> self(this);
    CustomerApi()
        .editMemberBirthday({.id = memberEditTargetId(this, memberId_), .birthday = value})
        .then(this, [self, value](const auto& r) {
            if (!self) return;
            if (!r.taken()) return showEditNotTaken(self, r);
            finishProfileEdit(self.data(), self->onSuccess_, {{u"birthday"_s, value}}, QVariant(1));
        });
}

// --- Level ----------------------------------------------------------------------

namespace {

// A level card, 320 × 70: the "VIP n" badge, the name and the growth line.
// The chosen card on the light accent ground with the accent border, the others white.
void markLevelCard(QWidget* card, bool selected) {
    const QString look = selected ? u"#levelEditCard{background:#EEF0FE;border:1px solid #5B6CFF;border-radius:6px;}"_s
                                  : u"#levelEditCard{background:#FFFFFF;border:1px solid #E5E6EB;border-radius:6px;}"_s;
    // Setting a stylesheet makes Qt restyle the widget even when the text is the same. Cards whose
    // look stays are skipped, so a tap normally restyles two: the old choice and the new one.
    if (card->styleSheet() != look) card->setStyleSheet(look);
}

KeloTapArea* levelCard(const MemberLevelListItem& level, bool current, bool selected, QWidget* parent) {
    auto* card = new KeloTapArea(parent);
    card->setObjectName(u"levelEditCard"_s);
    card->setFixedSize(320, 70);
    card->setAttribute(Qt::WA_StyledBackground);
    markLevelCard(card, selected);
    auto* h = new QHBoxLayout(card);
    h->setContentsMargins(12, 0, 12, 0);
    h->setSpacing(12);
    auto* badge = keloLabel(u"VIP "_s + QString::number(level.level), 14, 600, KeloColor::white, card);
    badge->setObjectName(u"levelEditBadge"_s);
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(56, 28);
    badge->setStyleSheet(u"#levelEditBadge{background:#2B2F36;border-radius:4px;}"_s);
    h->addWidget(badge);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(keloLabel(level.name, 14, 600, KeloColor::text, card));
    const auto& tr = t().customer.levelEdit;
    // A level on offer with upgradeType 1 shows a dash in place of its growth, while the current
    // level shows its number whatever its type. With growth 500 and upgradeType 1, the list reads
    // "-" and the current card 500.
    const QString growth = !current && level.upgradeType == 1 ? u"-"_s : QString::number(level.growth);
    texts->addWidget(keloLabel(current ? tr.currentGrowth(growth) : tr.growth(growth), 12, 400, KeloColor::secondaryText, card));
    h->addLayout(texts, 1);
    return card;
}

}  // namespace

DialogLevelEdit::DialogLevelEdit(QList<MemberLevelListItem> levelList, std::optional<MemberLevelListItem> currentLevel,
                                 std::optional<qint64> memberId, MemberEditSuccess onSuccess, QWidget* parent)
    : KeloDialogLayout(360, 500, nullptr, parent),
      levels_(std::move(levelList)),
      memberId_(memberId),
      onSuccess_(std::move(onSuccess)) {
    setObjectName(u"DialogLevelEdit"_s);
    const auto& tr = t().customer.levelEdit;
    QVBoxLayout* column = memberDialogColumn(this, tr.title);
    auto* content = new QVBoxLayout;
    content->setContentsMargins(20, 0, 20, 0);
    content->setSpacing(10);
    content->addWidget(keloLabel(tr.currentLevel, 14, 600, KeloColor::text, nullptr));
    if (currentLevel) {
        KeloTapArea* card = levelCard(*currentLevel, true, false, this);
        // Shown for reference: it takes no taps and stays out of cards_, which holds the
        // selectable cards. Without a current level, the heading above stands alone.
        card->setEnabled(false);
        content->addWidget(card);
    }
    content->addWidget(keloLabel(tr.selectLevel, 14, 600, KeloColor::text, nullptr));
    column->addLayout(content);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(u"levelEditList"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll);
    auto* list = new QWidget;
    auto* v = new QVBoxLayout(list);
    v->setContentsMargins(20, 8, 20, 8);
    v->setSpacing(10);
    // Added before the cards on purpose. buildCards() inserts at 0, 1, 2 and so on, which pushes
    // the stretch to the end, where it keeps a short list at the top of the scroll area.
    v->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    memberDialogFooter(column, new KeloDialogFooter({.onConfirm = [this] { confirm(); }}, this));
    // Must come after the scroll area is set up: buildCards() finds it by object name and uses its
    // widget and layout without a test.
    buildCards();
}

// Card i shows levels_[i], and choose() depends on these shared indexes. Meant to run once, as it
// does not clear cards_ or the layout: a second call would put a second set of cards in the list.
void DialogLevelEdit::buildCards() {
    auto* list = findChild<QScrollArea*>(u"levelEditList"_s)->widget();
    auto* v = static_cast<QVBoxLayout*>(list->layout());
    for (int i = 0; i < levels_.size(); ++i) {
        // A copy, because the tap handler below captures the level and runs long after the loop
        // has ended.
        const MemberLevelListItem level = levels_[i];
        KeloTapArea* card = levelCard(level, false, level.id == selectedLevelId_, list);
        connect(card, &KeloTapArea::tapped, this, [this, level] { choose(level); });
        v->insertWidget(i, card);
        cards_ << card;
    }
}

// The id and the name are kept together: the id goes to the back-end, and both are needed to patch
// the page's member afterwards.
void DialogLevelEdit::choose(const MemberLevelListItem& level) {
    selectedLevelId_ = level.id;
    selectedLevelName_ = level.name;
    // Marked on the cards there are: the list keeps its place and the tapped card.
    for (int i = 0; i < cards_.size() && i < levels_.size(); ++i) markLevelCard(cards_[i], levels_[i].id == selectedLevelId_);
}

void DialogLevelEdit::confirm() {
    const auto& tr = t().customer.levelEdit;
    // -1 stands for nothing chosen yet; the toast asks for a choice and the alert is not opened.
    if (selectedLevelId_ == -1) {
        KeloNavigator::showToast(this, tr.selectLevelRequired);
        return;
    }
    QPointer<DialogLevelEdit> self(this);
    // Both values are shared because the alert's handler and the answer to its request outlive
    // this function. `running` drops further taps on the alert while a request is out. `alertRef`
    // leads to the alert, which does not exist yet when its handler is made, so it is filled
    // before the alert is shown. It holds a QPointer, which owns nothing, so the alert and its
    // handler do not keep each other alive.
    auto running = std::make_shared<bool>(false);
    auto alertRef = std::make_shared<QPointer<QWidget>>();
    auto* alert = new KeloAlertCustom({.height = 152,
                                       .titleKey = {QStringLiteral("customer.levelEdit.confirmTitle")},
                                       .contentKey = {QStringLiteral("customer.levelEdit.confirmContent")}},
                                      {.onConfirm = [self, running, alertRef] {
                                          if (!self || *running) return;
                                          *running = true;
                                          // Member, level and name are read when the alert is
                                          // confirmed, and the level's id and name are copied into
                                          // the answer's handler, so the patch names the level
                                          // that was sent.
                                          const qint64 id = memberEditTargetId(self, self->memberId_);
                                          const qint64 levelId = self->selectedLevelId_;
                                          const QString name = self->selectedLevelName_;
                                          // The alert stays while the change is sent.
                                          CustomerApi().setMemberLevel({.id = id, .levelId = levelId})
                                              .then(self, [self, running, alertRef, levelId, name](const auto& r) {
                                                  *running = false;
                                                  // The alert goes first, since it lies over the
                                                  // dialog. After that a refused or lost answer leaves
                                                  // the dialog open with its choice still marked, and
                                                  // a taken one lets finishProfileEdit() close it.
                                                  if (*alertRef) KeloNavigator::pop(*alertRef);
                                                  if (!self) return;
                                                  if (!r.taken()) return showEditNotTaken(self, r);
                                                  // Closes with an empty QVariant, where the other
                                                  // dialogs here close with 1 after a saved change.
                                                  finishProfileEdit(self.data(), self->onSuccess_,
                                                                    {{u"levelName"_s, name}, {u"levelId"_s, levelId}},
                                                                    QVariant());
                                              });
                                      }});
    alert->setObjectName(u"levelEditConfirm"_s);
    *alertRef = alert;
    KeloNavigator::showDialog(this, alert);
}

// --- Mobile ---------------------------------------------------------------------

DialogMobileEdit::DialogMobileEdit(qint64 memberId, const QString& mobile, MemberEditSuccess onSuccess, QWidget* parent)
    : KeloDialogLayout(360, 450, nullptr, parent), memberId_(memberId), mobile_(mobile), onSuccess_(std::move(onSuccess)) {
    setObjectName(u"DialogMobileEdit"_s);
    const auto& tr = t().customer.mobileEdit;
    QVBoxLayout* column = memberDialogColumn(this, tr.title);
    auto* box = new QWidget(this);
    box->setObjectName(u"mobileEditBox"_s);
    // The height is two rows of 60 and the line of 1 between them; the width is the dialog's 360
    // less 20 on either side. Changing a row means changing this sum.
    box->setFixedSize(320, 121);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(u"#mobileEditBox{background:#F7F8FA;border-radius:6px;}"_s);
    auto* bv = new QVBoxLayout(box);
    bv->setContentsMargins(12, 0, 12, 0);
    bv->setSpacing(0);
    auto* current = new QHBoxLayout;
    current->addWidget(keloLabel(tr.currentMobile, 14, 400, KeloColor::text, box));
    current->addStretch(1);
    current->addWidget(keloLabel(mobile, 14, 400, KeloColor::text, box));
    auto* currentRow = new QWidget(box);
    currentRow->setFixedHeight(60);
    currentRow->setLayout(current);
    current->setContentsMargins(0, 0, 0, 0);
    bv->addWidget(currentRow);
    auto* line = new QWidget(box);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, KeloColor::separator);
    line->setPalette(pal);
    bv->addWidget(line);
    auto* changeRow = new QWidget(box);
    changeRow->setFixedHeight(60);
    auto* change = new QHBoxLayout(changeRow);
    change->setContentsMargins(0, 0, 0, 0);
    change->addWidget(keloLabel(tr.changeTo, 14, 400, KeloColor::text, changeRow));
    change->addStretch(1);
    input_ = new KeloFormInput({.value = QString(), .size = {120, 38}, .keyboardType = KeloInputType::text}, changeRow);
    input_->setObjectName(u"mobileEditInput"_s);
    change->addWidget(input_);
    bv->addWidget(changeRow);
    // newMobile_ holds the text as typed; confirm() checks it and send() sends it.
    connect(input_, &KeloFormInput::changed, this, [this](const QString& text) { newMobile_ = text; });
    auto* boxRow = new QHBoxLayout;
    boxRow->setContentsMargins(20, 0, 20, 0);
    boxRow->addWidget(box);
    column->addLayout(boxRow);
    auto* tip = keloLabel(tr.tip, 12, 400, KeloColor::secondaryText, this);
    tip->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tip->setContentsMargins(20, 6, 20, 6);
    column->addWidget(tip);
    rows_ = new KeloTableModel(this);
    const auto& cols = tr.columns;
    KeloTableColumn op{.key = u"operator"_s, .width = 120, .title = cols.operator_};
    // Draws two values in one cell, the operator's name over the operator's number. The number has
    // no column of its own and is read from the row by its key.
    op.cellBuilder = [](const KeloTableRow& row, int) -> QWidget* {
        auto* cell = new QWidget;
        auto* v = new QVBoxLayout(cell);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(2);
        v->addWidget(keloLabel(row.value(u"operator"_s).toString(), 14, 400, KeloColor::text, cell));
        v->addWidget(keloLabel(row.value(u"operatorMobile"_s).toString(), 12, 400, KeloColor::secondaryText, cell));
        return cell;
    };
    // The columns add up to 120 + 120 + 114 + 136 + 120 = 610, while the table is 320 wide, hence
    // the sideways scroll.
    table_ = new KeloTable({.columns = {{.key = u"oldValue"_s, .width = 120, .title = cols.oldMobile},
                                        {.key = u"newValue"_s, .width = 120, .title = cols.newMobile},
                                        {.key = u"createTime"_s, .width = 114, .title = cols.changeTime},
                                        {.key = u"fromChannel"_s, .width = 136, .title = cols.changeChannel},
                                        op},
                            .data = rows_,
                            .headerHeight = 38,
                            .headerColor = KeloColor::gridHeader,
                            .headerFont = KeloTheme::font(14, 600),
                            .headerTextColor = KeloColor::text,
                            .rowHeight = 60,
                            .horizontalScroll = true,
                            .width = 320},
                           this);
    table_->setObjectName(u"mobileEditLog"_s);
    auto* tableRow = new QHBoxLayout;
    tableRow->setContentsMargins(20, 0, 20, 0);
    tableRow->addWidget(table_);
    column->addLayout(tableRow, 1);
    memberDialogFooter(column, new KeloDialogFooter({.onConfirm = [this] { confirm(); }}, this));

    // The change log, once per opening; a refused answer leaves it empty.
    QPointer<DialogMobileEdit> self(this);
    // Asked for after the table and its model are built, because the answer goes straight into
    // rows_. An answer without data, or one that comes after the dialog has gone, is dropped.
    CustomerApi().brandMemberChangeMobileLogGet(memberId_).then(this, [self](const auto& r) {
        const auto* a = r.taken();
        if (!self || !a || !a->data) return;
        // The keys must match the column keys above and the two that the operator cell reads.
        QList<QVariantMap> rows;
        for (const BrandMemberChangeMobileLogItem& e : a->data->list)
            rows << QVariantMap{{u"id"_s, e.id},          {u"oldValue"_s, e.oldValue},
                                {u"newValue"_s, e.newValue}, {u"createTime"_s, e.createTime},
                                {u"fromChannel"_s, e.fromChannel}, {u"operator"_s, e.operatorName},
                                {u"operatorMobile"_s, e.operatorMobile}};
        self->rows_->setRows(std::move(rows));
    });
}

// The first of two steps: the number is checked, then an alert asks once more. send() runs when
// the alert answers 1; another result leaves the dialog open with the number still in the field.
void DialogMobileEdit::confirm() {
    const QString error = memberMobileChangeError(newMobile_, mobile_);
    if (!error.isEmpty()) {
        KeloNavigator::showToast(this, error);
        return;
    }
    QPointer<DialogMobileEdit> self(this);
    showKeloAlert(
        this, {.content = QString(), .height = 152, .titleKey = {QStringLiteral("customer.mobileEdit.confirmTitle")}})
        .then(this, [self](DialogResult r) {
            if (self && r == 1) self->send();
        });
}

// Does no check of its own and relies on confirm() having passed the number.
void DialogMobileEdit::send() {
    QPointer<DialogMobileEdit> self(this);
    CustomerApi().brandMemberChangeMobile({.id = memberId_, .mobile = newMobile_}).then(this, [self](const auto& r) {
        if (!self) return;
        // A refusal is not shown a second time, but a lost answer still brings the toast that the
        // outcome is unknown.
        if (!r.taken()) return showEditNotTaken(self, r, true);  // the client has shown a refusal
        // Runs at once or after the callback has answered, when the dialog may have gone, hence
        // its own test. The toast comes before the pop because it takes the dialog as its context.
        auto close = [self] {
            if (!self) return;
            KeloNavigator::showToast(self, t().customer.mobileEdit.success);
            KeloNavigator::pop(self, QVariant(1));
        };
        // The callback's bool is ignored: the number is saved, so success is shown either way. The
        // page's member is not patched here; that is left to the callback.
        if (self->onSuccess_) self->onSuccess_().then(self, [close](bool) { close(); });
        else close();
    });
}

// --- Blacklist ------------------------------------------------------------------

DialogBlacklistEdit::DialogBlacklistEdit(qint64 memberId, const QString& mobile, bool isBlacklisted,
                                         MemberEditSuccess onSuccess, QWidget* parent)
    : KeloDialogLayout(566, isBlacklisted ? 158 : 312, nullptr, parent),
      memberId_(memberId),
      isBlacklisted_(isBlacklisted),
      onSuccess_(std::move(onSuccess)) {
    // One class serves both directions. Taking a member off the list needs a line of text and fits
    // in 158; putting one on adds the mobile number and a tick that must be set before Confirm,
    // which takes 312.
    setObjectName(u"DialogBlacklistEdit"_s);
    const auto& tr = t().customer.blacklist;
    QVBoxLayout* column = memberDialogColumn(this, isBlacklisted ? tr.removeTitle : tr.addTitle);
    auto* content = new QVBoxLayout;
    content->setContentsMargins(20, 0, 20, 0);
    content->setSpacing(12);
    if (isBlacklisted) {
        content->addWidget(keloLabel(tr.removeWarning, 14, 400, KeloColor::text, this));
    } else {
        auto* warning = keloLabel(tr.addWarning, 14, 400, KeloColor::message, this);
        warning->setObjectName(u"blacklistWarning"_s);
        warning->setWordWrap(true);
        warning->setContentsMargins(12, 10, 12, 10);
        warning->setStyleSheet(u"#blacklistWarning{background:#F7F8FA;border-radius:4px;}"_s);
        content->addWidget(warning);
        auto* mobileRow = new QHBoxLayout;
        mobileRow->setSpacing(12);
        mobileRow->addWidget(keloLabel(t().customer.customerDetail.labels.mobile, 14, 400, KeloColor::secondaryText, this));
        mobileRow->addWidget(keloLabel(mobile, 14, 400, KeloColor::text, this));
        mobileRow->addStretch(1);
        content->addLayout(mobileRow);
        auto* tickRow = new KeloTapArea(this);
        tickRow->setObjectName(u"blacklistTickRow"_s);
        auto* th = new QHBoxLayout(tickRow);
        th->setContentsMargins(0, 0, 0, 0);
        th->setSpacing(8);
        // Created in this branch alone, so refresh() tests the pointer before using it.
        tick_ = new KeloCheckbox({}, tickRow);
        tick_->setObjectName(u"blacklistTick"_s);
        th->addWidget(tick_);
        th->addWidget(keloLabel(tr.addConfirm, 14, 400, KeloColor::text, tickRow));
        th->addStretch(1);
        connect(tick_, &KeloCheckbox::changed, this, [this](bool on) { setTicked(on); });
        // A tap beside the checkbox counts too. The checkbox reports its new state, while the row
        // asks for the opposite of confirmTicked_; both end in setTicked(), which keeps one value
        // for the two.
        connect(tickRow, &KeloTapArea::tapped, this, [this] { setTicked(!confirmTicked_); });
        content->addWidget(tickRow);
    }
    column->addLayout(content);
    column->addStretch(1);
    footer_ = memberDialogFooter(column, new KeloDialogFooter({.onConfirm = [this] { submit(); }}, this));
    // Must follow the line that sets footer_, which refresh() uses without a test. This first call
    // leaves Confirm disabled for adding and ready for removing.
    refresh();
}

void DialogBlacklistEdit::setTicked(bool ticked) {
    confirmTicked_ = ticked;
    refresh();
}

// Derives tick and button from the flags, so it has to run after a flag changes. Adding: disabled
// until ticked, enabled once ticked, disabled again while sending. Removing: enabled from the
// start, without a tick.
void DialogBlacklistEdit::refresh() {
    if (tick_) tick_->setChecked(confirmTicked_);
    footer_->setConfirmDisabled(submitting_ || succeeded_ || (!isBlacklisted_ && !confirmTicked_));
}

void DialogBlacklistEdit::submit() {
    // The same condition that disables the button, tested again so that submit() holds to it
    // however it is called.
    if (submitting_ || succeeded_ || (!isBlacklisted_ && !confirmTicked_)) return;
    submitting_ = true;
    refresh();
    QPointer<DialogBlacklistEdit> self(this);
    // The second argument is the state wanted: 0 takes a listed member off, 1 puts an unlisted one
    // on.
    CustomerApi().memberBlacklistChange(memberId_, isBlacklisted_ ? 0 : 1).then(this, [self](const auto& r) {
        if (!self) return;
        // Ends the busy state. After a refused or lost answer Confirm works again; after a taken
        // one succeeded_ keeps it disabled, so the change is not sent twice.
        auto done = [self] {
            if (!self) return;
            self->submitting_ = false;
            self->refresh();
        };
        if (!r.taken()) {
            // The dialog words the refusal as before, over the client's toast.
            showEditNotTaken(self, r);
            done();
            return;
        }
        // Set before the callback starts, because the dialog stays open until the callback has
        // answered.
        self->succeeded_ = true;
        auto close = [self, done] {
            done();
            if (self) KeloNavigator::pop(self, QVariant(1));
        };
        if (!self->onSuccess_) {
            close();
            return;
        }
        // When the callback gives false, a network toast is shown, yet the dialog still closes
        // with 1: the blacklist change was taken, and what failed is the step after it.
        self->onSuccess_().then(self, [self, close](bool ok) {
            if (!ok && self) KeloNavigator::showToast(self, t().feedback.networkError);
            close();
        });
    });
}

// --- Openers --------------------------------------------------------------------

Future<DialogResult> openMemberLevelDialog(const QWidget* context, const MemberSearchModel& member,
                                           MemberEditSuccess onSuccess) {
    // The level list is fetched before there is a dialog, so the caller gets a future now and
    // `done` settles it later. The handler resolves it on each way out: with no result when the
    // opener has gone or no list came, otherwise with the dialog's own result. A new early return
    // must do the same, or the caller keeps waiting.
    Promise<DialogResult> done;
    // The opener can be closed while the list loads, and the QPointer shows that. `member` and
    // `onSuccess` are captured as copies for the same wait.
    QPointer<QWidget> ctx(const_cast<QWidget*>(context));
    CustomerApi().memberLevelListGet().then(ctx.data(), [ctx, member, onSuccess, done](const auto& r) {
        if (!ctx) return done.resolve(std::nullopt);
        const auto* a = r.taken();
        if (!a || !a->data) {
            KeloNavigator::showToast(ctx, r.answer() ? r.answer()->msg : QString());
            return done.resolve(std::nullopt);
        }
        // With ids 1, 2, 3 and levelId 2, the second entry is taken. A levelId that is not in the
        // list leaves this empty, and the dialog then shows no current card.
        std::optional<MemberLevelListItem> current;
        for (const MemberLevelListItem& l : a->data->list)
            if (l.id == member.levelId) current = l;
        auto* dialog = new DialogLevelEdit(a->data->list, current, member.id, onSuccess);
        showEditDialog(ctx, dialog).then(ctx.data(), [done](DialogResult d) { done.resolve(d); });
    });
    return done.future();
}

// The dialogs are given member.id, so the edit goes to this member whatever the page holds. Their
// starting values come from `member` as it is at opening.
Future<DialogResult> openMemberEditDialog(const QWidget* context, MemberEditField field,
                                          const MemberSearchModel& member, MemberEditSuccess onSuccess) {
    QWidget* dialog = nullptr;
    switch (field) {
    case MemberEditField::name: dialog = new DialogNameEdit(member.name, member.id, onSuccess); break;
    case MemberEditField::sex: dialog = new DialogSexEdit(member.sex, member.id, onSuccess); break;
    case MemberEditField::birthday: dialog = new DialogBirthdayEdit(member.birthday, member.id, onSuccess); break;
    case MemberEditField::mobile: dialog = new DialogMobileEdit(member.id, member.mobile, onSuccess); break;
    case MemberEditField::blacklist:
        // joinBlacklist 1 opens the form for removing; another value opens the one for adding,
        // with its tick.
        dialog = new DialogBlacklistEdit(member.id, member.mobile, member.joinBlacklist == 1, onSuccess);
        break;
    // A field without a case opens nothing and is answered at once with no result. The level
    // dialog has its own opener, as its list must be loaded first.
    default: return Future<DialogResult>::ready(std::nullopt);
    }
    return showEditDialog(context, dialog);
}

}  // namespace kelo

#include "moc_member_edit_dialogs.cpp"
