#pragma once
// The two note editors of table service. The table note editor changes the
// note given when the table was opened: no length limit, the store's opening
// presets appended whole; Confirm closes with the note (also empty), Cancel,
// the close icon and a tap outside with nothing. The order note editor writes
// the note that the next dishes sent to the table carry: 200 characters
// typed, the brand's eat-in presets appended whole, an empty note refused;
// Confirm keeps it in the desk detail state.
#include "widgets/common/kelo_dialog.h"

#include <QPointer>
#include <QString>

#include <optional>

namespace kelo {

class DeskDetailRepository;
class DeskNoteInput;
struct OrderSettingModel;

class OpenDeskRemarkDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit OpenDeskRemarkDialog(const QString& note, QWidget* parent = nullptr);
    DeskNoteInput* noteInput() const { return note_; }
    KeloDialogFooter* footer() const { return footer_; }

private:
    DeskNoteInput* note_;
    KeloDialogFooter* footer_;
};

class DeskOrderRemarkDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    // The presets show when the settings switch them on and hold some.
    DeskOrderRemarkDialog(DeskDetailRepository* repo, const OrderSettingModel& settings, QWidget* parent = nullptr);
    DeskNoteInput* noteInput() const { return note_; }
    KeloDialogFooter* footer() const { return footer_; }
    void confirm();

private:
    QPointer<DeskDetailRepository> repo_;
    DeskNoteInput* note_;
    KeloDialogFooter* footer_;
};

// The table note editor over `context`: the edited note, or nothing.
Future<std::optional<QString>> showOpenDeskRemarkDialog(const QWidget* context, const QString& note);

// The order note editor over `context`, on the desk detail state and the
// brand's order settings of its scope.
Future<QVariant> showDeskOrderRemarkDialog(const QWidget* context);

}  // namespace kelo
