#pragma once
// The reason box of the refund pages: a bordered three-line box of at most
// 200 characters with its counter, and under it the brand's preset reasons
// as tags in a row that scrolls sideways; a tag's reason is appended to the
// text (no separator, cut at 200). The owner reads the text from
// controller() when it needs it (the refund pages: when Confirm is pressed).
//
//   auto* reason = new OrderRemarkInput({.hintText = info.refundRemarkDefault}, this);
//   reason->setPresetReasons(info.refundRemark);   // within its first second
//   QString text = reason->controller()->text();
//
// The tags are built once, one second after the box is made, from the
// presets passed last by then, and never change afterwards: presets that
// come later are not shown. The placeholder follows every change and is a
// hint only, never the text.
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QPlainTextEdit;
class QLabel;
class QScrollArea;
class QHBoxLayout;

namespace kelo {

class KeloButton;
class KeloTextController;
class KeloTextField;

struct OrderRemarkInputSpec {
    int width = 410;          // of the text box (the reverse checkout gives 296)
    QString hintText;         // empty: "Enter a refund note"
    QStringList presetReasons;
    std::function<void(KeloTextController*)> onControllerCreated;  // once, as the box is made
};

class OrderRemarkInput : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 200;
    static constexpr int kBoxHeight = 96;
    static constexpr int kTagHeight = 30;
    static constexpr int kTagGap = 8;
    static constexpr int kTagRowWidth = 348;

    explicit OrderRemarkInput(const OrderRemarkInputSpec& spec = {}, QWidget* parent = nullptr);

    // 24, plus 14 for every common Chinese character (U+4E00 to U+9FA5) and
    // 8 for every other character.
    static int tagWidth(const QString& reason);

    void setHintText(const QString& hint);
    static constexpr int kTagDelayMs = 1000;
    // The reasons the tags are made of, one second after the box was made;
    // once they are made this changes nothing.
    void setPresetReasons(const QStringList& reasons);
    // The tags are made (of the presets passed by then, maybe none).
    bool tagsMade() const { return tagsMade_; }
    // The text, cut at 200 (an owner's saved note).
    void setText(const QString& text);
    // Appends the reason as a tap on its tag does.
    void appendReason(const QString& reason);

    KeloTextController* controller() const { return controller_; }
    QString text() const;
    QPlainTextEdit* editor() const;
    QString placeholder() const;
    QString counterText() const;
    const QList<KeloButton*>& tags() const { return tags_; }
    QScrollArea* tagRow() const { return tagRow_; }
    int boxWidth() const { return spec_.width; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyHint();
    void makeTags();

    OrderRemarkInputSpec spec_;
    KeloTextController* controller_;
    KeloTextField* field_;
    QLabel* counter_;
    QScrollArea* tagRow_;
    QWidget* tagStrip_;
    QHBoxLayout* tagLayout_;
    QList<KeloButton*> tags_;
    bool tagsMade_ = false;
};

}  // namespace kelo
