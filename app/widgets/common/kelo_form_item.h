#pragma once
// KeloFormItem: one labelled form row (right-aligned label, red required
// mark, field). KeloFormValueEditor: the small dialog that edits one text
// value and refuses an empty one.
//
//   form->addWidget(new KeloFormItem({.label = tr.goods.name, .required = true}, nameInput));
//   KeloFormValueEditor::show(this, {.title = tr.goods.newSpec, .maxLength = 10,
//                                    .onConfirm = [this](const QString& v) { addSpec(v); }});
#include "router/navigator.h"
#include "utils/future.h"
#include "widgets/common/kelo_text_field.h"

#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace kelo {

class KeloFormInput;
class KeloDialogFooter;
class KeloDialogHeader;

struct KeloFormItemSpec {
    QString label;
    bool required = false;
    int width = 404;
    int height = 50;
    int labelWidth = 100;
    std::optional<QMargins> margin;  // none: 20 below
    bool alignTop = false;           // for fields of several lines
};

class KeloFormItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int labelGap = 24;

    // The item owns `child`.
    KeloFormItem(const KeloFormItemSpec& spec, QWidget* child, QWidget* parent = nullptr);
    void setLabel(const QString& label);
    // A label column of another width (a longer label in another language):
    // the item grows or shrinks by the difference, so the field keeps its room.
    void setLabelWidth(int labelWidth);
    QLabel* labelWidget() const { return label_; }
    QWidget* child() const { return child_; }

private:
    void applyLabel();

    KeloFormItemSpec spec_;
    QLabel* label_;
    QPointer<QWidget> child_;
};

struct KeloFormValueEditorSpec {
    QString title;
    QString value;
    int maxLength = 9999;
    KeloInputType keyboardType = KeloInputType::text;
    std::function<void(const QString&)> onConfirm;
};

class KeloFormValueEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize dialogSize{368, 200};

    explicit KeloFormValueEditor(const KeloFormValueEditorSpec& spec, QWidget* parent = nullptr);

    // Opens the editor as a modal dialog; it closes with 1 after a confirm.
    static Future<DialogResult> show(const QWidget* context, const KeloFormValueEditorSpec& spec);

    KeloFormInput* input() const { return input_; }
    KeloDialogFooter* footer() const { return footer_; }
    // The confirm step: an empty text is refused with a toast.
    void confirm();

signals:
    void confirmed(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KeloFormValueEditorSpec spec_;
    KeloDialogHeader* header_;
    KeloFormInput* input_;
    KeloDialogFooter* footer_;
};

}  // namespace kelo
