#pragma once
// The option values creator: the name of a new spec or attribute and its
// first values in one dialog. It sends nothing: Confirm hands over [name,
// value 1, value 2, ...] (at least two texts, none empty; blanks pass) and
// closes; Cancel, the close icon or a tap outside hand over nothing.
#include "pages/goods/store_goods/widgets/store_goods_spec.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>
#include <QString>

#include <functional>

class QVBoxLayout;

namespace kelo {

class KeloFormInput;
class KeloKeyedChildren;

struct StoreGoodsValueChildOpt {
    qint64 key = 0;  // the first row 0, later rows 1, 2, … in the order they were added
    QString text;
};

class StoreGoodsValuesCreator : public QWidget {
    Q_OBJECT
public:
    StoreGoodsValuesCreator(StoreGoodsValueCreatorType type, std::function<void(const QList<QString>&)> onConfirm,
                            QWidget* parent = nullptr);
    static Future<QVariant> show(const QWidget* from, StoreGoodsValueCreatorType type,
                                 std::function<void(const QList<QString>&)> onConfirm);

    KeloFormInput* nameInput() const { return name_; }
    QList<KeloFormInput*> valueInputs() const { return inputs_; }
    QList<QWidget*> deleteButtons() const { return deletes_; }
    QWidget* addButton() const { return add_; }
    const QList<StoreGoodsValueChildOpt>& rows() const { return rows_; }
    void addRow();
    void removeRow(qint64 key);
    void confirm();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showRows();
    QString typeWord() const;

    StoreGoodsValueCreatorType type_;
    std::function<void(const QList<QString>&)> onConfirm_;
    QString nameText_;
    QList<StoreGoodsValueChildOpt> rows_{{0, QString()}};
    qint64 lastKey_ = 0;
    KeloFormInput* name_;
    KeloKeyedChildren* rowWidgets_;
    QList<KeloFormInput*> inputs_;
    QList<QWidget*> deletes_;
    QWidget* add_;
};

}  // namespace kelo
