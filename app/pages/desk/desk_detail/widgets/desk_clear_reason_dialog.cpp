/*
 * Collects a reason, a stock decision and a print flag before a table is cleared, and hands the
 * three back as one value. The opening function looks up the refund rule, the dialog builds its
 * rows from it, and confirm() packs the answers into a map that the opening function unpacks by
 * the same keys. The refund row, the labelled row and the ticket footer do not depend on this
 * dialog. In the refund row refundType_ is the value that counts; buttons and hint are redrawn
 * from it.
 */
#include "pages/desk/desk_detail/widgets/desk_clear_reason_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/widgets/desk_note_input.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

constexpr int kClearWidth = 640;
constexpr int kClearHeight = 460;
constexpr int kClearLabelWidth = 110;
// 640 less two side margins of 20, the label's 110 and a spacing of 12 leaves 478. The 12 has to
// match the spacing set in deskAddLabelledRow.
constexpr int kClearContentWidth = kClearWidth - 40 - kClearLabelWidth - 12;
constexpr int kClearReasonMax = 200;
const QColor kNoticeFill{0xFE, 0xF3, 0xE6};
const QColor kNoticeText{0xED, 0x7B, 0x2F};

}  // namespace

// Every rule but 1 gives 0. That includes rule 3, where the cashier chooses, so the choice starts
// at damaged.
qint64 deskRefundTypeOfRule(qint64 rule) { return rule == 1 ? 1 : 0; }

// Rule 3 gets two buttons and a plain hint, any other rule just the hint on a filled ground.
// refresh() runs last because it writes to hint_, which must exist by then.
DeskRefundTypeRow::DeskRefundTypeRow(qint64 rule, int contentWidth, QWidget* parent)
    : QWidget(parent), rule_(rule), refundType_(deskRefundTypeOfRule(rule)) {
    setObjectName(u"deskRefundType"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const bool en = LocaleSettings::instance().currentLocale() == AppLocale::en;
    if (rule_ == 3) {
        const QSize size{en ? 188 : 166, 38};
        choices_ = new KeloButtonGroup({.value = {int(refundType_)},
                                        .options = {{t().desk.refund.damageOption, 0}, {t().desk.refund.restockOption, 1}},
                                        .activeType = KeloButtonType::primary,
                                        .size = size,
                                        .fontSize = 14},
                                       this);
        connect(choices_, &KeloButtonGroup::changed, this, [this](const QList<int>& v) {
            if (!v.isEmpty()) setRefundType(v.first());
        });
        column->addWidget(choices_);
    }
    hint_ = keloLabel(QString(), 13, 400, rule_ == 3 ? KeloColor::secondaryText : kNoticeText, this);
    hint_->setObjectName(u"deskRefundHint"_s);
    hint_->setWordWrap(true);
    hint_->setFixedWidth(contentWidth);
    if (rule_ != 3) {
        // The fixed type reads as a notice, not as a choice.
        hint_->setAutoFillBackground(true);
        QPalette pal = hint_->palette();
        pal.setColor(QPalette::Window, kNoticeFill);
        hint_->setPalette(pal);
        hint_->setContentsMargins(12, 8, 12, 8);
    }
    column->addWidget(hint_);
    refresh();
}

// Under a fixed rule the call is ignored and no signal goes out. Otherwise any value but 1 becomes
// 0, and changed is emitted even when the type was already set.
void DeskRefundTypeRow::setRefundType(qint64 type) {
    if (rule_ != 3) return;
    refundType_ = type == 1 ? 1 : 0;
    refresh();
    emit changed(refundType_);
}

QString DeskRefundTypeRow::hintText() const { return hint_->text(); }

void DeskRefundTypeRow::refresh() {
    // There are no buttons under a fixed rule. Under rule 3 this brings them in line after
    // setRefundType is called from code rather than by a tap.
    if (choices_) choices_->setValue({int(refundType_)});
    hint_->setText(refundType_ == 1 ? t().desk.refund.restockHint : t().desk.refund.damageHint);
}

// The label is created under the value's parent, so the value needs its parent before this call.
void deskAddLabelledRow(QVBoxLayout* into, const QString& label, QWidget* value, int labelWidth) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    QLabel* l = keloLabel(label, 14, 400, KeloColor::text, value->parentWidget());
    l->setFixedWidth(labelWidth);
    l->setWordWrap(true);
    row->addWidget(l, 0, Qt::AlignTop);
    row->addWidget(value, 1);
    into->addLayout(row);
}

// The returned struct holds plain pointers to widgets that `parent` owns through `wrap`, so they
// hold only as long as those widgets live.
DeskTicketFooter deskTicketFooter(QWidget* parent, std::function<void()> onConfirm, const QString& printLabel) {
    DeskTicketFooter f;
    f.wrap = new QWidget(parent);
    auto* footRow = new QHBoxLayout(f.wrap);
    footRow->setContentsMargins(20, 0, 20, 0);
    f.footer = new KeloDialogFooter({.onConfirm = std::move(onConfirm)}, f.wrap);
    auto* lead = new QWidget(f.footer);
    f.lead = new QHBoxLayout(lead);
    f.lead->setContentsMargins(0, 0, 0, 0);
    f.lead->setSpacing(6);
    f.print = new KeloCheckbox({.checked = true}, lead);
    // The lambda captures this pointer rather than `f`, a local that is gone after the return.
    // With the box as context too, the connection ends together with it.
    KeloCheckbox* box = f.print;
    QObject::connect(box, &KeloTapArea::tapped, box, [box] { box->setChecked(!box->isChecked()); });
    f.lead->addWidget(box);
    f.lead->addWidget(keloLabel(printLabel, 14, 400, KeloColor::text, lead));
    f.footer->setLeading(lead);
    footRow->addWidget(f.footer);
    return f;
}

DeskClearReasonDialog::DeskClearReasonDialog(qint64 refundRule, QWidget* parent)
    : KeloDialogLayout(kClearWidth, kClearHeight, nullptr, parent) {
    setObjectName(u"deskClearReasonDialog"_s);
    setPadding({});
    const auto& tr = t();
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = tr.desk.detail.clearReason.title}, body));

    auto* content = new QVBoxLayout;
    content->setContentsMargins(20, 0, 20, 0);
    content->setSpacing(16);
    auto labelled = [&](const QString& label, QWidget* value) { deskAddLabelledRow(content, label, value, kClearLabelWidth); };
    reason_ = new DeskNoteInput({.hint = tr.desk.detail.clearReason.placeholder,
                                 .width = kClearContentWidth,
                                 .lines = 3,
                                 .maxLength = kClearReasonMax},
                                body);
    labelled(tr.desk.detail.clearReason.reason, reason_);
    type_ = new DeskRefundTypeRow(refundRule, kClearContentWidth, body);
    labelled(tr.desk.refund.refundType, type_);
    content->addStretch(1);
    column->addLayout(content, 1);

    const DeskTicketFooter foot = deskTicketFooter(body, [this] { confirm(); }, tr.desk.refund.printKitchenTicket);
    footer_ = foot.footer;
    print_ = foot.print;
    print_->setObjectName(u"deskClearPrint"_s);
    // The stretch takes the spare width behind the box and its label, which keeps them at the
    // left.
    foot.lead->addStretch(1);
    column->addWidget(foot.wrap);
    setChild(body);

    // If the presets arrive after the input is destroyed, the QPointer reads null and the callback
    // does nothing; a raw pointer would dangle.
    QPointer<DeskNoteInput> input(reason_);
    loadDeskRemarkPresets(reason_, [input](const DeskRemarkConfig& c) {
        if (input) input->setPresets(c.deskClearRemark);
    });
}

void DeskClearReasonDialog::confirm() {
    // A reason of blanks is a reason; only an empty one is refused.
    if (reason_->text().isEmpty()) {
        KeloNavigator::showToast(this, t().desk.detail.clearReason.required);
        return;
    }
    // These keys must match the ones read in showDeskClearDialog. A misspelt key would raise no
    // error there but read back as an empty text, 0 or false.
    KeloNavigator::pop(this, QVariantMap{{u"remark"_s, reason_->text()},
                                         {u"refundType"_s, type_->refundType()},
                                         {u"print"_s, print_->isChecked()}});
}

Future<std::optional<DeskClearReason>> showDeskClearDialog(const QWidget* context) {
    ProviderScope* scope = context ? ProviderScope::of(context) : nullptr;
    // Without a context or a scope the rule falls back to 3, so the cashier is asked instead of
    // being given a fixed type.
    const qint64 rule = scope ? scope->read(deskDetailRepositoryProvider)->state().refundRuleEatinRefundDishes : 3;
    return KeloNavigator::showDialog(context, new DeskClearReasonDialog(rule), {.barrierDismissible = true})
        .map([](const QVariant& r) -> std::optional<DeskClearReason> {
            // confirm() closes with a map, so a result of any other type counts as no answer.
            // Without this check a dismissed dialog would come back as a clear with an empty
            // reason.
            if (r.typeId() != QMetaType::QVariantMap) return std::nullopt;
            const QVariantMap m = r.toMap();
            // The braces fill DeskClearReason by position, so this order has to follow its fields.
            return DeskClearReason{m.value(u"remark"_s).toString(), m.value(u"refundType"_s).toLongLong(),
                                   m.value(u"print"_s).toBool()};
        });
}

}  // namespace kelo

#include "moc_desk_clear_reason_dialog.cpp"
