#pragma once
// The seller notes of one order: the history (operator, note, time) and a box
// to add a note of up to 200 characters. The dialog is 375 high while the
// order has no notes and grows to 535 (over 200 ms) once it has some.
//
//   showOrderRemarkDialog(this, orderId);
#include "pages/order/api/order_api.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>

class QLabel;
class QPlainTextEdit;

namespace kelo {

class KeloTable;
class KeloTableModel;
class KeloTextController;
class KeloTextField;

// The note box: a bordered 652 × 90 field of three lines with its counter;
// the keyboard's done key submits.
class OrderSellerNoteInput : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kBox{652, 90};
    static constexpr int kMaxLength = 200;

    explicit OrderSellerNoteInput(QWidget* parent = nullptr);
    KeloTextController* controller() const { return controller_; }
    QPlainTextEdit* editor() const;
    QString counterText() const;

signals:
    void submitted();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeloTextController* controller_;
    KeloTextField* field_;
    QLabel* counter_;
};

class OrderRemarkDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int kWidth = 700;
    static constexpr int kHeightWithNotes = 535;
    static constexpr int kHeightEmpty = 375;
    static constexpr int kTableWithNotes = 255;
    static constexpr int kTableEmpty = 100;

    explicit OrderRemarkDialog(qint64 orderId, QWidget* parent = nullptr);

    // The two lines of an operator cell: the text before the first "(", and
    // "(" with what stands between the first and the second "(" (empty
    // without a "(").
    static QPair<QString, QString> operatorLines(const QString& text);

    const QList<OrderRemarkItem>& notes() const { return notes_; }
    OrderSellerNoteInput* input() const { return input_; }
    KeloTable* table() const { return table_; }
    QLabel* summary() const { return summary_; }
    KeloDialogFooter* footer() const { return footer_; }
    bool submitting() const { return submitting_; }
    // The height the frame is heading for.
    int targetHeight() const;

    void getRemarkList();
    void submitRemarkList();

private:
    void rebuild();

    qint64 orderId_;
    OrderApi api_;
    QList<OrderRemarkItem> notes_;
    bool submitting_ = false;
    // A note's outcome is not known and the notes were not read since.
    bool readFirst_ = false;
    OrderSellerNoteInput* input_;
    QLabel* summary_;
    KeloTableModel* rows_;
    KeloTable* table_;
    KeloDialogFooter* footer_;
};

Future<DialogResult> showOrderRemarkDialog(const QWidget* context, qint64 orderId);

}  // namespace kelo
