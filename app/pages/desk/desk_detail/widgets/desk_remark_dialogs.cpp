/*
 * Builds two dialogs of the same shape, header over note box over footer, and sends what was
 * written back through the navigator. The table note dialog pops the text itself, which
 * showOpenDeskRemarkDialog turns into an optional; the order note dialog writes the text into the
 * repository and pops a bare 1. Titles and hints are set through bindTexts. The table presets come
 * from a request answered later, the order presets from the settings passed in.
 */
#include "pages/desk/desk_detail/widgets/desk_remark_dialogs.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/widgets/desk_note_input.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "request/models/settings_models.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_navigator.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelo {

namespace {

constexpr int kTableNoteWidth = 400;
constexpr int kTableNoteHeight = 300;
constexpr int kTableNoteFieldWidth = 360;
constexpr int kOrderNoteWidth = 550;
constexpr int kOrderNoteHeight = 300;
constexpr int kOrderNoteMax = 200;

// The columns have no margins, so the 20 pixels on each side of the footer come from this wrapper,
// which also becomes the footer's parent.
QWidget* remarkFooterRow(KeloDialogFooter* footer, QWidget* parent) {
    auto* wrap = new QWidget(parent);
    auto* row = new QHBoxLayout(wrap);
    row->setContentsMargins(20, 0, 20, 0);
    footer->setParent(wrap);
    row->addWidget(footer);
    return wrap;
}

}  // namespace

OpenDeskRemarkDialog::OpenDeskRemarkDialog(const QString& note, QWidget* parent)
    : KeloDialogLayout(kTableNoteWidth, kTableNoteHeight, nullptr, parent) {
    setObjectName(QStringLiteral("openDeskRemarkDialog"));
    setPadding({});
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new KeloDialogHeader({}, body);
    column->addWidget(header);
    // The table note has no limit of its own: a preset may take it past any length.
    note_ = new DeskNoteInput({.width = kTableNoteFieldWidth, .lines = 5}, body);
    note_->setText(note);
    column->addWidget(note_, 1, Qt::AlignHCenter);
    // The text is read when Confirm is pressed, and it is popped as a string even when empty.
    footer_ = new KeloDialogFooter({.onConfirm = [this] { KeloNavigator::pop(this, note_->text()); }}, body);
    column->addWidget(remarkFooterRow(footer_, body));
    setChild(body);
    bindTexts(this, [this, header](const Translations& tr) {
        header->setTitle(tr.desk.openDeskRemark.title);
        note_->setHint(tr.desk.openDeskRemark.placeholder);
    });
    // The presets may arrive after the dialog has closed, so the callback goes through a guarded
    // pointer. Until they arrive the note can already be edited.
    QPointer<DeskNoteInput> input(note_);
    loadDeskRemarkPresets(note_, [input](const DeskRemarkConfig& c) {
        if (input) input->setPresets(c.openDeskRemark);
    });
}

DeskOrderRemarkDialog::DeskOrderRemarkDialog(DeskDetailRepository* repo, const OrderSettingModel& settings,
                                             QWidget* parent)
    : KeloDialogLayout(kOrderNoteWidth, kOrderNoteHeight, nullptr, parent), repo_(repo) {
    setObjectName(QStringLiteral("deskOrderRemarkDialog"));
    setPadding({});
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new KeloDialogHeader({}, body);
    column->addWidget(header);
    // 550 - 40 gives a box of 510, centred with 20 free on each side. The limit of 200 holds for
    // typing: 195 typed characters plus a preset of 10 give a note of 205.
    note_ = new DeskNoteInput(
        {.width = kOrderNoteWidth - 40, .lines = 3, .maxLength = kOrderNoteMax, .chipRule = DeskChipRule::orderNote},
        body);
    note_->setObjectName(QStringLiteral("deskOrderRemarkInput"));
    // Starts from the note kept by an earlier Confirm, so opening the dialog again continues it.
    if (repo_) note_->setText(repo_->orderRemark);
    if (settings.eatInRemarkOpen && !settings.eatInRemark.isEmpty()) note_->setPresets(settings.eatInRemark);
    column->addWidget(note_, 1, Qt::AlignHCenter);
    footer_ = new KeloDialogFooter({.onConfirm = [this] { confirm(); }}, body);
    column->addWidget(remarkFooterRow(footer_, body));
    setChild(body);
    bindTexts(this, [this, header](const Translations& tr) {
        header->setTitle(tr.desk.detail.orderRemark.title);
        note_->setHint(tr.desk.detail.orderRemark.placeholder);
    });
}

void DeskOrderRemarkDialog::confirm() {
    const QString text = note_->text();
    // Only an empty note is refused; a blank is a note.
    if (text.isEmpty()) {
        KeloNavigator::showToast(this, t().desk.detail.orderRemark.required);
        return;
    }
    note_->clearFocus();
    // The note is stored before the pop, so whoever waits for the result finds it in the
    // repository; the popped 1 carries no text.
    if (repo_) repo_->orderRemark = text;
    KeloNavigator::pop(this, 1);
}

Future<std::optional<QString>> showOpenDeskRemarkDialog(const QWidget* context, const QString& note) {
    return KeloNavigator::showDialog(context, new OpenDeskRemarkDialog(note), {.barrierDismissible = true})
        .map([](const QVariant& r) -> std::optional<QString> {
            // An empty note and a dismissed dialog would both read as "" through toString(). The
            // type check keeps them apart: a string "" becomes an optional holding "", an invalid
            // result becomes nullopt.
            if (r.typeId() != QMetaType::QString) return std::nullopt;
            return r.toString();
        });
}

Future<QVariant> showDeskOrderRemarkDialog(const QWidget* context) {
    ProviderScope* scope = context ? ProviderScope::of(context) : nullptr;
    if (!scope) return Future<QVariant>::ready(QVariant());
    // A copy taken at opening: a settings change while the dialog is up does not alter its chips.
    const OrderSettingModel settings = scope->read(generalSettingRpProvider)->state().orderSetting;
    auto* dialog = new DeskOrderRemarkDialog(scope->read(deskDetailRepositoryProvider), settings);
    return KeloNavigator::showDialog(context, dialog, {.barrierDismissible = true});
}

}  // namespace kelo

#include "moc_desk_remark_dialogs.cpp"
