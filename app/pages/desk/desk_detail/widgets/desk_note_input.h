#pragma once
// The note box of the desk dialogs: a bordered field of a few lines, with or
// without a typed-length limit and its counter, and under it the store's
// preset notes as one sideways-scrolling row of outline chips. A chip appends
// its text to the note without a separator, cut to `presetCut` when given,
// and puts the caret at the end.
//
//   auto* note = new DeskNoteInput({.hint = tr.placeholder, .lines = 3, .maxLength = 200}, this);
//   loadDeskRemarkPresets(note, [note](const DeskRemarkConfig& c) { note->setPresets(c.deskClearRemark); });
#include "pages/desk/api/desk_requests.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QScrollArea;

namespace kelo {

class KeloButton;
class KeloKeyedChildren;
class KeloTextController;
class KeloTextField;

// How wide a preset chip is for its text.
enum class DeskChipRule {
    desk,       // 24, plus 8 per ASCII A–z sign or digit, 14 per other character
    orderNote,  // 24, plus 14 per common Chinese ideograph, 7 per other character
};

int deskPresetChipWidth(const QString& text, DeskChipRule rule = DeskChipRule::desk);

// The note after a preset tap: the note and the preset, cut to `cut` characters when given.
QString deskNoteWithPreset(const QString& note, const QString& preset, std::optional<int> cut);

struct DeskNoteInputSpec {
    QString hint;
    int width = 320;
    int lines = 3;
    std::optional<int> maxLength;  // typed input only; shows the counter
    std::optional<int> presetCut;  // none: presets are appended whole
    DeskChipRule chipRule = DeskChipRule::desk;
    std::optional<int> boxHeight;  // the bordered box's whole height; none: from the lines
    int radius = 8;
};

class DeskNoteInput : public QWidget {
    Q_OBJECT
public:
    explicit DeskNoteInput(const DeskNoteInputSpec& spec, QWidget* parent = nullptr);

    KeloTextController* controller() const { return controller_; }
    KeloTextField* field() const { return field_; }
    QString text() const;
    // The caret goes to the end.
    void setText(const QString& text);
    void setHint(const QString& hint);
    // The chips, keyed by their text (a chip that stays is kept); an empty
    // list shows no chip row.
    void setPresets(const QStringList& presets);
    QList<KeloButton*> chips() const { return chips_; }
    void appendPreset(const QString& preset);
    // "12/200", or empty without a limit.
    QString counterText() const;
    void clearFocus();

signals:
    // The whole text after every change, typed or from a preset.
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DeskNoteInputSpec spec_;
    KeloTextController* controller_;
    KeloTextField* field_;
    QWidget* box_;
    QLabel* counter_ = nullptr;
    QWidget* chipGap_;
    QScrollArea* chipScroll_;
    QHBoxLayout* chipRow_;
    KeloKeyedChildren* chipKeyed_;
    QList<KeloButton*> chips_;
};

// Asks the back-end for the store's preset notes; `done` runs on code 0 only
// (the HTTP client shows its own toast otherwise), while `receiver` lives.
void loadDeskRemarkPresets(QObject* receiver, std::function<void(const DeskRemarkConfig&)> done);

}  // namespace kelo
