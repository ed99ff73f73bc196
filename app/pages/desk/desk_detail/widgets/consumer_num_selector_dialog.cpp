/*
 * Lets the user set a party size with step buttons, by typing or on a keypad, and closes with the
 * number. Every way of input meets in the stepper: a keypad tap works out a new text and caret and
 * writes them to the stepper's text controller, and the stepper's changed signal then updates
 * partySize_. Confirming reads partySize_, not the text, so it relies on that signal having
 * arrived. A free function opens the dialog and turns its untyped result into an optional number.
 */
#include "pages/desk/desk_detail/widgets/consumer_num_selector_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "widgets/common/kelo_add_minus.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_keypad.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

constexpr int kPartyDialogWidth = 368;
constexpr int kPartyDialogHeight = 504;
constexpr int kPartyRowHeight = 56;
constexpr int kPartyRowGap = 16;  // between the count row and the keypad
constexpr int kPartyPadGap = 14;  // between the keypad and the footer
// Three keys and two gaps make 3 * 104 + 2 * 8 = 328, which is the dialog's 368 less a margin of
// 20 on each side. A change to one of these needs the others to follow.
constexpr int kPartyKeyWidth = 104;
constexpr int kPartyKeyGap = 8;
// The keys take the frame's height that the header, the count row and the
// footer leave, so no empty band stands above the buttons.
constexpr int kPartyKeyHeight = (kPartyDialogHeight - KeloMetric::dialogHeaderHeight - kPartyRowHeight - kPartyRowGap -
                                 kPartyPadGap - KeloMetric::dialogFooterHeight - 3 * kPartyKeyGap) /
                                4;
// Wide enough for the largest party, 99999999, in the count's 14-pixel semibold.
constexpr int kPartyCountWidth = 96;

}  // namespace

// Touches no widget. The edit comes first, then the replacement of an empty text, then the upper
// limit, so the result is never empty. No lower limit is applied: a 0 typed over a selection stays
// 0.
KeloTextEditingValue ConsumerNumSelectorDialog::partySizeKeyApply(const KeloTextEditingValue& value, const QString& key) {
    const QString& text = value.text;
    const int length = int(text.size());
    const KeloTextSelection sel = value.selection;
    // A negative extent means there is no caret, and the key then acts at the end of the text. The
    // clamp keeps a caret beyond the text from cutting it at a wrong place.
    const int caret = sel.extent < 0 ? length : std::clamp(sel.extent, 0, length);
    const bool collapsed = !sel.isValid() || sel.start() == sel.end();
    const QString before = text.left(caret);
    const QString after = text.mid(caret);
    KeloTextEditingValue next = value;
    if (key == KeloKeyText::del) {
        // With the caret after the 1 of 12 this gives 2 and caret 0. With nothing before the
        // caret, text and selection stay as they are.
        if (!before.isEmpty()) next = {before.chopped(1) + after, KeloTextSelection::collapsed(caret - 1)};
    } else if (collapsed) {
        // Key 5 with the caret after the 1 of 12 gives 152 and caret 2.
        next = {before + key + after, KeloTextSelection::collapsed(caret + int(key.size()))};
    } else {
        next = {key, KeloTextSelection::collapsed(int(key.size()))};
    }
    if (next.text.isEmpty()) next = {QStringLiteral("1"), KeloTextSelection::collapsed(1)};
    bool ok = false;
    // A ninth digit typed after 99999999 makes a number above the limit, which falls back to
    // 99999999. If the text overflows qint64, ok is false and the length decides instead; a short
    // text that is no number passes unchanged.
    const qint64 typed = next.text.toLongLong(&ok);
    // A text too long for a number is above the largest party as well.
    if ((ok && typed > kMaxPartySize) || (!ok && next.text.size() > 8)) {
        const QString largest = QString::number(kMaxPartySize);
        next = {largest, KeloTextSelection::collapsed(int(largest.size()))};
    }
    return next;
}

// The start value may be 0 although the stepper's minimum is 1; confirm() deals with that case.
// The upper clamp also keeps the cast to int for the stepper lossless.
ConsumerNumSelectorDialog::ConsumerNumSelectorDialog(const QString& title, qint64 initialPartySize, QWidget* parent)
    : KeloDialogLayout(kPartyDialogWidth, kPartyDialogHeight, nullptr, parent),
      partySize_(std::clamp<qint64>(initialPartySize, 0, kMaxPartySize)) {
    setObjectName(QStringLiteral("consumerNumSelectorDialog"));
    setPadding({});
    const auto& tr = t().desk.consumerNum;
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        new KeloDialogHeader({.title = title, .fontSize = 20, .hideClose = true, .textAlign = Qt::AlignHCenter}, body));

    auto* content = new QVBoxLayout;
    content->setContentsMargins(20, 0, 20, 0);
    content->setSpacing(kPartyRowGap);
    auto* row = new QWidget(body);
    row->setObjectName(QStringLiteral("partySizeRow"));
    row->setFixedHeight(kPartyRowHeight);
    row->setAutoFillBackground(true);
    QPalette pal = row->palette();
    pal.setColor(QPalette::Window, KeloColor::softFill);
    row->setPalette(pal);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(16, 0, 16, 0);
    QLabel* label = keloLabel(tr.diningCount, 14, 400, KeloColor::text, row);
    rowLayout->addWidget(label, 1);
    stepper_ = new KeloAddAndMinus(
        {.value = int(partySize_),
         .max = kMaxPartySize,
         .min = 1,
         .editable = true,
         .showValue = true,
         .fieldWidth = kPartyCountWidth},
        row);
    // This is the one place that changes partySize_ after construction. The value goes back to the
    // stepper so that what it shows agrees with what is stored.
    connect(stepper_, &KeloAddAndMinus::changed, this, [this](const QString&, int value) {
        partySize_ = value;
        stepper_->setValue(value);
    });
    rowLayout->addWidget(stepper_);
    content->addWidget(row);

    auto* pad = new QGridLayout;
    pad->setHorizontalSpacing(kPartyKeyGap);
    pad->setVerticalSpacing(kPartyKeyGap);
    const QStringList texts{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s};
    // Builds a key and registers it under its text. A span of 2 includes the gap it bridges, 2 *
    // 104 + 8 = 216, so the 0 lines up with the two keys above it.
    auto addKey = [&](const QString& text, int r, int c, int span) {
        KeloKeyboardKeySpec spec{.label = text,
                                 .size = {kPartyKeyWidth * span + kPartyKeyGap * (span - 1), kPartyKeyHeight},
                                 .fontSize = 22,
                                 .background = KeloColor::disabledFill};
        // Only the face becomes an icon. The text stays "del", as the object name, the tap and the
        // lookup in key() use it.
        if (text == KeloKeyText::del) {
            spec.label.clear();
            spec.icon = KeloIcon::deleteBlack;
            spec.iconSize = 24;
        }
        auto* k = new KeloKeyboardKey(spec, body);
        k->setObjectName(QStringLiteral("partyKey_") + text);
        connect(k, &KeloTapArea::tapped, this, [this, text] { keyboardTextInsert(text); });
        pad->addWidget(k, r, c, 1, span);
        keys_.insert(text, k);
    };
    for (int i = 0; i < texts.size(); ++i) addKey(texts[i], i / 3, i % 3, 1);
    addKey(QStringLiteral("0"), 3, 0, 2);
    addKey(KeloKeyText::del, 3, 2, 1);
    content->addLayout(pad);
    column->addLayout(content);
    column->addSpacing(kPartyPadGap);

    auto* footWrap = new QWidget(body);
    auto* footRow = new QHBoxLayout(footWrap);
    footRow->setContentsMargins(20, 0, 20, 0);
    footer_ = new KeloDialogFooter({.onConfirm = [this] { confirm(); }, .confirmText = tr.confirm}, footWrap);
    footRow->addWidget(footer_);
    column->addWidget(footWrap);
    // A press on a key or a step button leaves the focus, and so the caret
    // and selection, with the count field (the dialog's frame would take it).
    body->setFocusPolicy(Qt::ClickFocus);
    body->setFocusProxy(stepper_->field());
    setChild(body);
}

// Text and caret are set together, so the next key goes in where this one left the caret. Without
// a controller the key is dropped.
void ConsumerNumSelectorDialog::keyboardTextInsert(const QString& key) {
    KeloTextController* field = stepper_->controller();
    if (!field) return;
    // The stepper reads the new text and reports the party size.
    field->setValue(partySizeKeyApply(field->value(), key));
}

void ConsumerNumSelectorDialog::confirm() {
    // The size is still 0 when the dialog was opened with 0 and no change was reported since.
    // Returning here leaves the dialog open.
    if (partySize_ < 1) {
        KeloNavigator::showToast(this, t().desk.consumerNum.validation.diningCountRequired);
        return;
    }
    KeloNavigator::pop(this, partySize_);
}

Future<std::optional<qint64>> showConsumerNumSelectorDialog(const QWidget* context, const QString& title,
                                                            qint64 initialPartySize) {
    auto* dialog = new ConsumerNumSelectorDialog(title, initialPartySize);
    return KeloNavigator::showDialog(context, dialog, {.barrierDismissible = true})
        .map([](const QVariant& result) -> std::optional<qint64> {
            // A dismissal brings no valid number, and like any result that does not convert it
            // becomes nullopt, never a size of 0.
            bool ok = false;
            const qint64 size = result.toLongLong(&ok);
            if (!result.isValid() || !ok) return std::nullopt;
            return size;
        });
}

}  // namespace kelo

#include "moc_consumer_num_selector_dialog.cpp"
