#pragma once
// The bordered remark box of the temporary-goods dialog: up to 50 characters,
// with the store's default remark as its placeholder.
#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace kelo {

class KeloDialogRemarkInput : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxLength = 50;

    // `defaultRemark` is the store's temporary-goods default remark; empty shows
    // "请输入备注" / "Enter note".
    explicit KeloDialogRemarkInput(const QString& defaultRemark = {}, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setDefaultRemark(const QString& defaultRemark);
    QString placeholder() const;
    QPlainTextEdit* editor() const { return editor_; }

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
    void enforceLimit();

    QString defaultRemark_;
    QPlainTextEdit* editor_;
    QLabel* counter_;
    bool enforcing_ = false;
};

}  // namespace kelo
