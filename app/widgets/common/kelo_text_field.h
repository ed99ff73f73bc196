#pragma once
// KeloTextField: the one text field of the application, a thin wrapper over
// Qt's line edit (one line) or plain text edit (several lines) bound to a
// KeloTextController. It adds what the toolkit field lacks: input formatters
// applied to every edit of the user, autofocus only for fields that the
// application's keypads serve, and a tap signal delivered after the event.
//
//   auto* amount = new KeloTextController({}, this);
//   auto* field = new KeloTextField({.controller = amount, .keypadField = true,
//                                    .readOnly = true, .autofocus = true}, this);
//
// A keypad field is marked with KeloTextInputFocusNode: the system keyboard
// stays closed for it. The controller passed in belongs to the caller; without
// one the field makes its own.
#include "widgets/common/kelo_input_rules.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_theme.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;

namespace kelo {

// Which system keyboard a field asks for.
enum class KeloInputType {
    text,
    multiline,
    number,         // unsigned whole numbers
    numberDecimal,  // unsigned numbers with decimals
    phone,
    none,           // no system keyboard: the application's keypad types
    password,       // a keyboard that neither predicts, learns nor shows what is typed
};

// The action of the keyboard's return key.
enum class KeloInputAction { unspecified, done, search, next };

struct KeloInputDecoration {
    QString hintText;
    QColor hintColor = KeloColor::placeholder;
    QWidget* prefix = nullptr;  // the field owns them
    QWidget* suffix = nullptr;
    QMargins contentPadding;
};

struct KeloTextFieldSpec {
    KeloTextController* controller = nullptr;  // the caller's; none: the field's own
    bool keypadField = false;                  // fed by an application keypad (KeloTextInputFocusNode)
    KeloInputDecoration decoration;
    std::optional<KeloInputType> keyboardType;  // none: text for one line, multiline otherwise
    KeloInputAction textInputAction = KeloInputAction::unspecified;
    qreal fontSize = 14;
    int fontWeight = 400;
    QColor textColor = KeloColor::text;
    Qt::Alignment textAlign = Qt::AlignLeft;
    Qt::Alignment textAlignVertical = Qt::AlignVCenter;
    bool autofocus = false;  // taken only by keypad fields
    bool obscureText = false;  // masks with "•"
    int maxLines = 1;
    std::optional<int> maxLength;
    bool readOnly = false;
    bool enabled = true;
    bool showCursor = true;
    QList<KeloInputFormatter> formatters;
};

class KeloTextField : public QWidget {
    Q_OBJECT
public:
    static constexpr int cursorWidth = 2;

    explicit KeloTextField(const KeloTextFieldSpec& spec = {}, QWidget* parent = nullptr);
    ~KeloTextField() override;

    KeloTextController* controller() const { return controller_; }
    QString text() const;
    bool isKeypadField() const { return keypadField_; }
    bool autofocusInEffect() const { return autofocus_; }
    KeloInputType keyboardType() const { return keyboardType_; }
    // The toolkit editor: a QLineEdit, or a QPlainTextEdit when maxLines > 1.
    QWidget* editor() const;
    QLineEdit* lineEdit() const { return line_; }
    QPlainTextEdit* plainTextEdit() const { return plain_; }
    bool editorHasFocus() const;
    // Why the editor last took the focus: Qt::PopupFocusReason when it is
    // given back after something over it (a loading layer, a dialog) went.
    Qt::FocusReason lastFocusReason() const { return lastFocusReason_; }

    void setReadOnly(bool readOnly);
    void setHintText(const QString& hint);
    void setTextColor(const QColor& color);

signals:
    // Every edit by the user, after the formatters.
    void changed(const QString& text);
    // The keyboard's return key (one-line fields).
    void submitted(const QString& text);
    // A tap on the field, delivered after the tap's event.
    void tapped();
    // A press outside the field while it has the focus.
    void tappedOutside(QPointF globalPosition);
    void focusChanged(bool hasFocus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    KeloTextEditingValue editorValue() const;
    void pushToEditor();
    void onUserEdit();
    void watchOutside(bool on);
    void fitHint();

    KeloTextFieldSpec spec_;
    KeloTextController* controller_;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* plain_ = nullptr;
    QHBoxLayout* row_;
    // Copied once at creation; later changes of the description do not apply.
    bool keypadField_ = false;
    bool autofocus_ = false;
    KeloInputType keyboardType_ = KeloInputType::text;
    QList<KeloInputFormatter> formatters_;
    bool syncing_ = false;
    bool fittingHint_ = false;
    bool autofocusDone_ = false;
    QPointer<QObject> outside_;  // watches presses while the field has the focus
    Qt::FocusReason lastFocusReason_ = Qt::OtherFocusReason;
};

}  // namespace kelo
