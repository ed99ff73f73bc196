/*
 * Draws the service fees as rows and runs the dialog around them. DeskServiceFeeSelector::build()
 * lays out header, scrolled list and footer once, and rebuild() then fills the list from the fee
 * holder's state, matching rows by fee id. A tap on a row goes to the holder, whose changed signal
 * brings rebuild() back, and showFee() writes the new figures into the row already there. The
 * footer closes the dialog with 1 after a save and with 0 on cancel, while the timer and details
 * links open further dialogs on top.
 */
#include "pages/desk/widgets/desk_service_fee_selector.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/desk/service_fee/desk_service_fee_env.h"
#include "pages/desk/service_fee/desk_service_fee_info_rp.h"
#include "pages/desk/service_fee/selected_desk_service_fee_rp.h"
#include "pages/desk/widgets/desk_dialog_scroll.h"
#include "pages/desk/widgets/desk_service_fee_suitable_goods_dialog.h"
#include "pages/desk/widgets/desk_service_fee_timer_info_dialog.h"
#include "pages/desk/widgets/svc_fee_timer_time_editor.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

namespace {

using namespace Qt::StringLiterals;
namespace selector_sit = service_fee_situation;

constexpr int kSelectorWidth = 480;
constexpr int kSelectorHeight = 600;
constexpr int kRowPadding = 12;
constexpr int kListMargin = 20;
const QColor kEditLink{0xBA, 0xC3, 0xFC};

// A tap area that greys its background while pressed.
class FeePressArea : public KeloTapArea {
public:
    using KeloTapArea::KeloTapArea;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!isPressed()) return;
        QPainter p(this);
        p.fillRect(rect(), KeloColor::disabledFill);
    }
};

// The label is a child of the area because showFee() finds it there again to set its text; links
// are made with an empty one.
FeePressArea* feeLink(const QString& name, const QString& text, const QColor& colour, QWidget* parent) {
    auto* area = new FeePressArea(parent);
    area->setObjectName(u"feeAction_"_s + name);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 4, 0, 4);
    row->addWidget(keloLabel(text, 14, 400, colour, area));
    return area;
}

QWidget* feeLinkSeparator(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedSize(1, 12);
    line->setAttribute(Qt::WA_StyledBackground, true);
    line->setStyleSheet(u"background: #E5E6EB;"_s);
    return line;
}

}  // namespace

QColor deskServiceFeeChargingColor(std::optional<qint64> chargingState) {
    switch (chargingState.value_or(0)) {
    case 1: return QColor(0x00, 0xA8, 0x70);
    case 2: return QColor(0xED, 0x7B, 0x2F);
    case 3: return QColor(0xE3, 0x4D, 0x59);
    default: return QColor(0x86, 0x90, 0x9C);
    }
}

// Builds the row once with empty labels. showFee() comes last because it reaches into links_ and
// separators_ by index and needs both complete.
DeskServiceFeeItem::DeskServiceFeeItem(const ServiceFeeForRender& fee, std::function<void()> onTap,
                                       const QString& situation, qint64 deskState,
                                       const std::function<QString(double)>& money, QWidget* parent)
    : QWidget(parent), situation_(situation), money_(money) {
    setObjectName(u"deskServiceFeeItem"_s);
    // A QWidget subclass with Q_OBJECT paints no style sheet background or border without this
    // attribute. The rule names the object, so the border does not spread to the child widgets.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(u"#deskServiceFeeItem { background: #FFFFFF; border: 1px solid #E5E6EB; border-radius: 4px; }"_s);

    auto* column = new QVBoxLayout(this);
    // One pixel on each side keeps the pressed area's grey from covering the card's border.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    toggle_ = new FeePressArea(this);
    toggle_->setObjectName(u"feeToggle"_s);
    auto* upper = new QHBoxLayout(toggle_);
    upper->setContentsMargins(kRowPadding, kRowPadding, kRowPadding, 10);
    upper->setSpacing(10);
    radio_ = new KeloRadio(fee.tempJoin, false, toggle_);
    upper->addWidget(radio_, 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(6);
    auto* first = new QHBoxLayout;
    name_ = keloLabel(QString(), 16, 600, KeloColor::text, toggle_);
    name_->setWordWrap(true);
    first->addWidget(name_, 1);
    amount_ = keloLabel(QString(), 16, 600, KeloColor::text, toggle_);
    amount_->setObjectName(u"feePrice"_s);
    first->addWidget(amount_, 0, Qt::AlignRight | Qt::AlignTop);
    lines->addLayout(first);
    auto* second = new QHBoxLayout;
    second->setSpacing(12);
    rule_ = keloLabel(QString(), 13, 400, KeloColor::secondaryText, toggle_);
    rule_->setObjectName(u"feeRule"_s);
    rule_->setWordWrap(true);
    second->addWidget(rule_, 1);
    detail_ = keloLabel(QString(), 13, 400, deskServiceFeeChargingColor(fee.chargingState), toggle_);
    detail_->setObjectName(u"feeDetail"_s);
    detail_->setWordWrap(true);
    detail_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    second->addWidget(detail_, 0, Qt::AlignTop);
    lines->addLayout(second);
    upper->addLayout(lines, 1);
    column->addWidget(toggle_);
    connect(toggle_, &KeloTapArea::tapped, this, [onTap] {
        if (onTap) onTap();
    });

    auto* dotted = new QHBoxLayout;
    dotted->setContentsMargins(kRowPadding, 0, kRowPadding, 0);
    // The width left inside the card: 480 - 2 * 20 list margin - 2 * 12 row padding - 2 for the
    // borders = 414.
    dotted->addWidget(new KeloDottedLine(kSelectorWidth - 2 * kListMargin - 2 * kRowPadding - 2, this));
    column->addLayout(dotted);

    auto* actionRow = new QHBoxLayout;
    actionRow->setContentsMargins(kRowPadding, 6, kRowPadding, 6);
    actionRow->setSpacing(8);
    start_ = keloLabel(QString(), 13, 400, KeloColor::secondaryText, this);
    start_->setObjectName(u"feeStart"_s);
    actionRow->addWidget(start_);
    actionRow->addStretch(1);
    // links_ fills in call order (startTimer, details, edit), and showFee() uses that same index.
    // The first two also add a separator, so separators_[i] belongs to links_[i] for i below 2; a
    // new link has to keep both lists in step.
    auto addLink = [&](const QString& key, const QColor& colour, bool separator) {
        FeePressArea* link = feeLink(key, QString(), colour, this);
        actionRow->addWidget(link);
        if (separator) {
            separators_ << feeLinkSeparator(this);
            actionRow->addWidget(separators_.last());
        }
        links_ << link;
        return link;
    };
    connect(addLink(u"startTimer"_s, KeloColor::accent, true), &KeloTapArea::tapped, this,
            &DeskServiceFeeItem::startTimerTapped);
    connect(addLink(u"details"_s, KeloColor::accent, true), &KeloTapArea::tapped, this, &DeskServiceFeeItem::detailsTapped);
    connect(addLink(u"edit"_s, kEditLink, false), &KeloTapArea::tapped, this, &DeskServiceFeeItem::editTapped);
    column->addLayout(actionRow);
    showFee(fee, deskState);
}

// Runs for a new row and for each later refresh, so whatever depends on the fee, the desk state or
// the language is set here, including hiding what no longer applies.
void DeskServiceFeeItem::showFee(const ServiceFeeForRender& fee, qint64 deskState) {
    const auto& tr = t().desk.serviceFee;
    const qint64 chargingState = fee.chargingState.value_or(0);
    auto set = [](QLabel* l, const QString& text) {
        if (l->text() != text) l->setText(text);
    };
    radio_->setChecked(fee.tempJoin);
    set(name_, fee.name);
    set(amount_, money_ ? money_(fee.price) : QString::number(fee.price, 'f', 2));
    set(rule_, fee.serviceType == 4 ? fee.ruleText : tr.rulePrefix + fee.ruleText);
    set(detail_, fee.detailText);
    // The charging state can change while the row stays, so the colour set at construction is
    // renewed here. Starting from the label's own palette keeps its other colours.
    QPalette pal = detail_->palette();
    pal.setColor(QPalette::WindowText, deskServiceFeeChargingColor(fee.chargingState));
    detail_->setPalette(pal);
    actionLine_.clear();
    if (fee.serviceType == 4)
        actionLine_ = tr.startTimeLabel(chargingState != 0 ? fee.chargingStartTime.value_or(QString()) : tr.pendingStart);
    set(start_, actionLine_);
    start_->setVisible(fee.serviceType == 4);
    // All conditions must hold: service type 4, a charging state of 0 or absent, a desk state from
    // 0 to 2, and no reverse checkout. With desk state 2 the link shows, with 3 it is hidden; a
    // charging state of 1 hides it too.
    const bool canStart = fee.serviceType == 4 && chargingState == 0 && deskState >= 0 && deskState <= 2 &&
                          situation_ != selector_sit::orderReverse;
    const bool details = fee.serviceType >= 2 && fee.serviceType <= 4;
    const QStringList keys{u"startTimer"_s, u"details"_s, u"edit"_s};
    const QList<QString> texts{tr.actions.startTimer, tr.actions.details, tr.actions.edit};
    const bool shown[] = {canStart, details, true};
    actions_.clear();
    actionWidgets_.clear();
    // For a fee of type 2, shown is false, true, true: startTimer and its separator disappear and
    // actions_ becomes details, edit. Hidden links get their text too, so they read right when a
    // later refresh shows them.
    for (int i = 0; i < 3; ++i) {
        if (auto* label = links_[i]->findChild<QLabel*>()) set(label, texts[i]);
        links_[i]->setVisible(shown[i]);
        if (i < 2) separators_[i]->setVisible(shown[i]);
        if (!shown[i]) continue;
        actions_ << keys[i];
        actionWidgets_ << links_[i];
    }
}

// actions_ and actionWidgets_ grow together in showFee(), so an index found in one fits the other.
// A hidden or unknown link gives nullptr.
QWidget* DeskServiceFeeItem::action(const QString& name) const {
    const qsizetype i = actions_.indexOf(name);
    return i < 0 ? nullptr : actionWidgets_[i];
}

DeskServiceFeeSelector::DeskServiceFeeSelector(const QString& situation, ProviderScope* scope, QWidget* parent)
    : KeloDialogLayout(kSelectorWidth, kSelectorHeight, nullptr, parent), situation_(situation), scope_(scope) {
    setObjectName(u"deskServiceFeeSelector"_s);
    setPadding({});
    bindTexts(this, [this](const Translations&) { build(); });
}

void DeskServiceFeeSelector::build() {
    // The connection is made in the same step that finds the holder, so repeated calls do not
    // connect rebuild() twice.
    if (!selected_ && scope_) {
        selected_ = scope_->read(selectedDeskServiceFeeRpProvider);
        if (selected_) connect(selected_, &Notifier::changed, this, &DeskServiceFeeSelector::rebuild);
    }
    if (body_) {
        // A language: the texts change where they are (the footer sets its own).
        header_->setTitle(t().desk.serviceFee.selectorTitle);
        rebuild();
        return;
    }
    const auto& tr = t();
    body_ = new QWidget(this);
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new KeloDialogHeader({.title = tr.desk.serviceFee.selectorTitle}, body_);
    column->addWidget(header_);
    auto* content = new QWidget;
    content->setObjectName(u"feeList"_s);
    list_ = new QVBoxLayout(content);
    list_->setContentsMargins(kListMargin, 0, kListMargin, 12);
    list_->setSpacing(12);
    list_->addStretch(1);
    rows_ = new KeloKeyedChildren(list_, body_);
    column->addWidget(deskDialogScroll(content, body_), 1);
    auto* footWrap = new QWidget(body_);
    auto* footRow = new QHBoxLayout(footWrap);
    footRow->setContentsMargins(kListMargin, 0, kListMargin, 0);
    footer_ = new KeloDialogFooter({.onConfirm = [this] { confirm(); },
                                    .onCancel =
                                        [this] {
                                            // Toggles go to the holder at once, so they have to be
                                            // undone there before closing or they would outlive
                                            // the dialog.
                                            if (selected_) selected_->resetTempJoin();
                                            KeloNavigator::pop(this, 0);
                                        }},
                                   footWrap);
    footRow->addWidget(footer_);
    column->addWidget(footWrap);
    setChild(body_);
    rebuild();
}

void DeskServiceFeeSelector::rebuild() {
    if (!list_ || !rows_) return;
    DeskServiceFeeEnv* env = scope_ ? scope_->read(deskServiceFeeEnvProvider) : nullptr;
    deskState_ = env && env->deskInService ? env->deskInService().state : 0;
    std::function<QString(double)> money;
    if (env) money = env->money;
    QWidget* content = list_->parentWidget();
    // Both callbacks below capture this list by reference, so they are valid only until rebuild()
    // returns and must run within rows_->update().
    const QList<ServiceFeeForRender> fees = selected_ ? selected_->state() : QList<ServiceFeeForRender>();
    // A row per fee: a toggled or changed fee, a language, shows on the row
    // there is (a press on it, the list's scroll go on).
    QStringList keys;
    for (const ServiceFeeForRender& fee : fees) keys << QString::number(fee.id);
    rows_->update(
        keys,
        [this, &fees, money, content](int i) -> QWidget* {
            // The id is captured by value because the row outlives this call and its index may
            // shift when fees come or go. The holder is held weakly since a tap can arrive after
            // it is gone.
            const qint64 id = fees[i].id;
            QPointer<SelectedDeskServiceFeeRp> selected = selected_;
            auto* item = new DeskServiceFeeItem(
                fees[i], [selected, id] { if (selected) selected->selectToggle(id); }, situation_, deskState_, money, content);
            connect(item, &DeskServiceFeeItem::startTimerTapped, this, &DeskServiceFeeSelector::startTimer);
            // Looks the fee up again at the tap, so the details open with its present charging
            // state and not the one the row was made with. A fee no longer listed opens nothing.
            connect(item, &DeskServiceFeeItem::detailsTapped, this, [this, id] {
                if (!selected_) return;
                for (const ServiceFeeForRender& fee : selected_->state())
                    if (fee.id == id) return openDetails(fee);
            });
            connect(item, &DeskServiceFeeItem::editTapped, this,
                    [this] { KeloNavigator::showToast(this, t().desk.serviceFee.feedback.comingSoon); });
            return item;
        },
        [this, &fees](QWidget* w, int i) { static_cast<DeskServiceFeeItem*>(w)->showFee(fees[i], deskState_); });
    // Taken anew after the update, so items() keeps no pointers to rows that were dropped.
    items_.clear();
    for (QWidget* w : rows_->children()) items_ << static_cast<DeskServiceFeeItem*>(w);
}

// Without a holder the press does nothing. A failed save leaves the dialog open, so the user can
// confirm again or cancel.
void DeskServiceFeeSelector::confirm() {
    if (!selected_) return;
    if (situation_ == selector_sit::orderReverse) {
        selected_->saveForOrderReverse();
        KeloNavigator::pop(this, 1);
        return;
    }
    // Every Confirm saves the choice as it stands: a save is the whole
    // choice, so one still out is only overtaken by a later one.
    selected_->saveToDesk().then(this, [this](bool ok) {
        // Closed once, by the first save taken; a later answer finds it closed.
        if (!ok || closed_) return;
        // Set before the pop. With two presses and two successful answers, the first closes the
        // dialog and the second stops at the check above, so nothing else is popped.
        closed_ = true;
        KeloNavigator::pop(this, 1);
    });
}

// Starts on the answer 1 alone, and checks the holder again then because it may go away while the
// alert is open. The start call takes no fee, so it is not tied to the tapped row.
void DeskServiceFeeSelector::startTimer() {
    QPointer<SelectedDeskServiceFeeRp> selected = selected_;
    showKeloAlert(this, {.height = 152,
                         .titleKey = {QStringLiteral("desk.serviceFee.dialog.startTimerTitle")},
                         .contentKey = {QStringLiteral("desk.serviceFee.dialog.startTimerContent")}})
        .then(this, [selected](DialogResult r) {
            if (r == 1 && selected) selected->startServiceFeeTimer();
        });
}

// Types 2 and 3 open the goods list, everything else the timer details. showFee() offers the link
// for types 2 to 4, so from a row that means type 4.
void DeskServiceFeeSelector::openDetails(const ServiceFeeForRender& fee) {
    if (!selected_) return;
    if (fee.serviceType == 2 || fee.serviceType == 3) {
        (void)KeloNavigator::showDialog(this, new DeskServiceFeeSuitableGoodsDialog(fee.serviceType, scope_));
        return;
    }
    // Editing needs a started timer outside a reverse checkout: state 0 or absent gives read-only,
    // state 1 in another situation can be edited.
    const bool readOnly = selected_->situation == selector_sit::orderReverse || fee.chargingState.value_or(0) == 0;
    QPointer<SelectedDeskServiceFeeRp> selected = selected_;
    DeskServiceFeeEnv* env = scope_ ? scope_->read(deskServiceFeeEnvProvider) : nullptr;
    std::function<QString(double)> money;
    if (env) money = env->money;
    auto* details = new DeskServiceFeeTimerInfoDialog(selected_->timerInfo, readOnly, {}, money);
    QPointer<DeskServiceFeeTimerInfoDialog> detailsRef(details);
    // Opens the time editor on top of the details, both held weakly because the callback may run
    // after they are gone. Without a holder the editor gets a ready false, the same answer as a
    // change that failed.
    details->setOnEdit([detailsRef, selected](const QString& start, const QString& open) {
        if (!detailsRef) return;
        auto* editor = new SvcFeeWithTimerTimeEditor(start, open, [selected](const QString& time) {
            return selected ? selected->modifyServiceFeeTimerStartTime(time) : Future<bool>::ready(false);
        });
        (void)KeloNavigator::showDialog(detailsRef, editor);
    });
    // The details follow the holder: a new start shows once the fees were reloaded.
    connect(selected_, &Notifier::changed, details, [detailsRef, selected] {
        if (detailsRef && selected) detailsRef->setInfo(selected->timerInfo);
    });
    (void)KeloNavigator::showDialog(this, details);
}

}  // namespace kelo

#include "moc_desk_service_fee_selector.cpp"
