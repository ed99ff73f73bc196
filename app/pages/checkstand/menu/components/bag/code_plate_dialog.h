#pragma once
// The keypad dialog in which the cashier types a tag number: one field of
// at most four digits over a keypad of "1"–"9", "0" and delete. Confirm with
// an empty field is refused with a toast; the dialog returns the typed text,
// or nothing when cancelled.
//
//   showCodePlateDialog(this, current).then(this, [](const std::optional<QString>& tag) { ... });
#include "utils/future.h"
#include "widgets/common/kelo_dialog.h"

#include <QString>

#include <optional>

namespace kelo {

class KeloTextController;
class KeloTextField;

class CodePlateDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 368;
    static constexpr int dialogHeight = 520;

    // `cancelText` empty: the common "Cancel".
    explicit CodePlateDialog(const QString& initial, const QString& cancelText = {}, QWidget* parent = nullptr);

    KeloTextController* controller() const { return controller_; }
    // Applies one keypad key ("0"–"9", "del").
    void pressKey(const QString& key);
    void confirm();

private:
    KeloTextController* controller_;
    KeloTextField* field_;
};

Future<std::optional<QString>> showCodePlateDialog(const QWidget* context, const QString& initial,
                                                   const QString& cancelText = {});

}  // namespace kelo
