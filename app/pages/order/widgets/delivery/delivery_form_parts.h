#pragma once
// Small pieces shared by the dispatch dialogs and drawers: a form row with a
// fixed-width label, a radio choice that reacts to taps on its circle and its
// text, and the bordered multi-line note box with its counter.
#include "widgets/common/kelo_tap_area.h"

#include <QString>

class QLabel;

namespace kelo {

class KeloRadio;
class KeloTextField;

// A row: the label `labelWidth` wide (right-aligned when `alignRight`), 16
// apart from `value`, which takes the rest. The label sits at the top.
QWidget* deliveryFormRow(const QString& label, int labelWidth, QWidget* value, QWidget* parent, bool alignRight = true);

// A radio circle with its text; the whole of it is the tap target.
class DeliveryRadioChoice : public KeloTapArea {
    Q_OBJECT
public:
    DeliveryRadioChoice(const QString& text, bool checked, QWidget* parent = nullptr);
    void setChecked(bool checked);
    bool isChecked() const;
    KeloRadio* radio() const { return radio_; }

private:
    KeloRadio* radio_;
};

// A bordered note box: a text field of `lines` lines, at most `maxLength`
// characters, the "n/max" counter at its lower right.
class DeliveryNoteBox : public QWidget {
    Q_OBJECT
public:
    DeliveryNoteBox(int width, int lines, int maxLength, const QString& hint, QWidget* parent = nullptr);
    KeloTextField* field() const { return field_; }
    QString counterText() const;

private:
    void updateCounter();
    KeloTextField* field_;
    QLabel* counter_;
    int maxLength_;
};

}  // namespace kelo
