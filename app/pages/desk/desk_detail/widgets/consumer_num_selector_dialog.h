#pragma once
// The party-size editor of an open desk: the desk's name, the stepper with
// its count field and a digit keypad. Save closes with the party size (at
// least 1; 0 is refused with a toast), Cancel and a tap outside with nothing.
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_text_controller.h"

#include <QHash>
#include <QString>

#include <optional>

namespace kelo {

class KeloAddAndMinus;
class KeloKeyboardKey;

class ConsumerNumSelectorDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int kMaxPartySize = 99999999;

    ConsumerNumSelectorDialog(const QString& title, qint64 initialPartySize, QWidget* parent = nullptr);

    // The count field after one keypad key ("0"–"9", "del"): a digit over a
    // selection replaces the whole text, else goes in at the caret; "del"
    // removes the character before the caret, even while the text is
    // selected; an empty text becomes "1", one above the largest party its
    // largest party.
    static KeloTextEditingValue partySizeKeyApply(const KeloTextEditingValue& value, const QString& key);

    qint64 partySize() const { return partySize_; }
    KeloAddAndMinus* stepper() const { return stepper_; }
    // The keypad key that types `text` ("1"–"9", "0", "del").
    KeloKeyboardKey* key(const QString& text) const { return keys_.value(text); }
    KeloDialogFooter* footer() const { return footer_; }
    void keyboardTextInsert(const QString& key);

private:
    void confirm();

    qint64 partySize_;
    KeloAddAndMinus* stepper_;
    QHash<QString, KeloKeyboardKey*> keys_;
    KeloDialogFooter* footer_;
};

// Opens the editor over `context`; the chosen party size, or nothing.
Future<std::optional<qint64>> showConsumerNumSelectorDialog(const QWidget* context, const QString& title,
                                                            qint64 initialPartySize);

}  // namespace kelo
