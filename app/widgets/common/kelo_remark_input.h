#pragma once
// The bordered remark box of the temporary-goods dialog: a borderless
// KeloTextField of up to three lines and 50 characters, with the store's
// default remark as its placeholder and the character counter below.
//
//   auto* remark = new KeloDialogRemarkInput(setting.defaultRemark, this);
//   remark->controller()->setText(line.remark);          // what onCreated hands over
//   connect(remark, &KeloDialogRemarkInput::textChanged, this, [this](const QString& t) { remark_ = t; });
#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace kelo {

class KeloTextController;
class KeloTextField;

class KeloDialogRemarkInput : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxLength = 50;

    // `defaultRemark` is the store's temporary-goods default remark; empty shows
    // "请输入备注" / "Enter note".
    explicit KeloDialogRemarkInput(const QString& defaultRemark = {}, QWidget* parent = nullptr);

    // The box's own controller, created with it (empty) and gone with it.
    KeloTextController* controller() const { return controller_; }
    QString text() const;
    void setText(const QString& text);
    void setDefaultRemark(const QString& defaultRemark);
    QString placeholder() const;
    QString counterText() const;
    QPlainTextEdit* editor() const;

signals:
    // The whole text after every change.
    void textChanged(const QString& text);
    // The keyboard's done key.
    void submitted(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();

    QString defaultRemark_;
    KeloTextController* controller_;
    KeloTextField* field_;
    QLabel* counter_;
};

}  // namespace kelo
