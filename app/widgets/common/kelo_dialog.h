#pragma once
// The frame, header and footer of every dialog, the standard alert built from
// them, and the iOS-style alert.
//
// Results follow one rule across the application: 1 confirmed, 0 cancelled,
// nothing when closed with the close icon or otherwise. Callers act on 1:
//
//   showKeloDialog(this, t().order.deleteConfirm, {}).then(this, [this](DialogResult r) {
//       if (r == 1) deleteOrder();
//   });
//
// Default texts ("取消" / "Cancel", "确定" / "Confirm", "提示" / "Notice") come
// from the current locale and follow a locale switch while the dialog shows.
#include "router/navigator.h"
#include "utils/future.h"

#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QScrollArea;
class QVariantAnimation;
class QSpacerItem;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloElidedLabel;
class KeloGlyphButton;
class KeloParagraph;
class AlertMessageScroll;

// The white frame (corner radius 8) of a dialog, of exactly width × height.
class KeloDialogLayout : public QWidget {
    Q_OBJECT
public:
    static QMargins defaultPadding() { return QMargins(20, 0, 20, 0); }

    KeloDialogLayout(int width, int height, QWidget* child = nullptr, QWidget* parent = nullptr);
    // A frame whose body the caller draws: `container` replaces the white box.
    static KeloDialogLayout* withContainer(QWidget* container, QWidget* parent = nullptr);

    void setChild(QWidget* child);
    QWidget* child() const { return child_; }
    void setPadding(const QMargins& padding);
    QMargins padding() const;
    // With animation a new frame size is reached over 200 ms.
    void setAnimated(bool animated) { animated_ = animated; }
    void setFrameSize(int width, int height);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* layout_;
    QPointer<QWidget> child_;
    QVariantAnimation* animation_ = nullptr;
    bool animated_ = false;
    bool drawsFrame_ = true;
};

struct KeloDialogHeaderSpec {
    QString title;
    std::optional<QMargins> padding;  // absent: 20 left and right
    qreal fontSize = 16;
    bool hideClose = false;
    std::function<void()> onClose;    // absent: close the dialog without a result
    Qt::Alignment textAlign = Qt::AlignLeft;
};

// The 64-pixel title row with the close icon.
class KeloDialogHeader : public QWidget {
    Q_OBJECT
public:
    explicit KeloDialogHeader(const KeloDialogHeaderSpec& spec, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    // Replaces the title text.
    void setTitleWidget(QWidget* widget);
    KeloElidedLabel* titleLabel() const { return title_; }
    KeloGlyphButton* closeButton() const { return close_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    KeloDialogHeaderSpec spec_;
    KeloElidedLabel* title_;
    QPointer<QWidget> titleWidget_;
    KeloGlyphButton* close_ = nullptr;
};

struct KeloDialogFooterSpec {
    std::function<void()> onConfirm;  // absent: close the dialog without a result
    std::function<void()> onCancel;   // absent: close the dialog without a result
    QString cancelText;               // empty: "取消" / "Cancel"
    QString confirmText;              // empty: "确定" / "Confirm"
    bool hideCancel = false;
    bool hideConfirm = false;
    bool confirmDisabled = false;
    bool cancelDisabled = false;
    int cancelWidth = 96;
    int confirmWidth = 96;
};

// The 58-pixel row of the cancel and confirm buttons, at its right end.
class KeloDialogFooter : public QWidget {
    Q_OBJECT
public:
    explicit KeloDialogFooter(const KeloDialogFooterSpec& spec, QWidget* parent = nullptr);
    // Content on the left, over all the room the buttons leave.
    void setLeading(QWidget* leading);
    void setConfirmDisabled(bool disabled);
    void setCancelDisabled(bool disabled);
    // The buttons' own texts (empty: Cancel / Confirm in the current
    // language), set on the buttons there are.
    void setTexts(const QString& cancelText, const QString& confirmText);
    // Hides or shows the confirm button with its gap, for a footer made with
    // one: the buttons stay, so a press on Cancel goes on.
    void setConfirmHidden(bool hidden);
    KeloButton* cancelButton() const { return cancel_; }
    KeloButton* confirmButton() const { return confirm_; }

private:
    void retranslate();

    KeloDialogFooterSpec spec_;
    QHBoxLayout* row_;
    QPointer<QWidget> leading_;
    KeloButton* cancel_ = nullptr;
    KeloButton* confirm_ = nullptr;
    QSpacerItem* confirmGap_ = nullptr;
};

// Given callbacks take over closing: the alert stays open until they close it.
struct KeloAlertActions {
    std::function<void()> onCancel;   // absent: close with 0
    std::function<void()> onConfirm;  // absent: close with 1
};

// The standard question or notice: header, message and footer in a 412-wide
// frame of the height given. A longer message makes it taller, up to the
// window it is shown in; beyond that the message scrolls by touch and the
// footer stays on screen.
class KeloAlertCustom : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit KeloAlertCustom(const AlertSpec& spec, KeloAlertActions actions = {}, QWidget* parent = nullptr);

    // Replaces the message.
    void setContentWidget(QWidget* content);
    void setFooterLeading(QWidget* leading);
    KeloDialogHeader* header() const { return header_; }
    KeloDialogFooter* footer() const { return footer_; }
    KeloParagraph* contentLabel() const { return content_; }
    // The view the message scrolls in once the frame is as high as the window.
    QScrollArea* messageScroll() const;

    // The message style: #4E5969, 14 pixels, lines of 20 pixels.
    static QFont contentFont();
    static QColor contentColor();
    static constexpr qreal contentLineHeight = 20;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    void fitMessage();

    AlertSpec spec_;
    KeloDialogHeader* header_;
    QVBoxLayout* body_;
    AlertMessageScroll* messageScroll_;
    KeloParagraph* content_;
    QPointer<QWidget> contentWidget_;
    KeloDialogFooter* footer_;
};

// Opens the standard alert for `content` (height 180, both buttons and the
// close icon) as a modal dialog; a tap outside does nothing.
Future<DialogResult> showKeloDialog(const QWidget* context, const QString& content, const QString& title = {});
// Opens a KeloAlertCustom of `spec`.
Future<DialogResult> showKeloAlert(const QWidget* context, const AlertSpec& spec, KeloAlertActions actions = {});

struct KeloIosAlertSpec {
    QString title;
    QString msg;
    QString confirmText;  // empty: "确定" / "Confirm"
    QString cancelText;   // empty: "取消" / "Cancel"
    std::function<void()> onConfirm;  // after the alert closed with 1
    std::function<void()> onCancel;   // after the alert closed with 0
};

// The smaller iOS-style alert: title, message, Cancel and a red Confirm.
class KeloAlert : public QWidget {
    Q_OBJECT
public:
    explicit KeloAlert(const KeloIosAlertSpec& spec, QWidget* parent = nullptr);
    QWidget* cancelAction() const { return cancel_; }
    QWidget* confirmAction() const { return confirm_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();

    KeloIosAlertSpec spec_;
    QWidget* cancel_;
    QWidget* confirm_;
};

Future<DialogResult> showKeloIosAlert(const QWidget* context, const KeloIosAlertSpec& spec);

}  // namespace kelo
