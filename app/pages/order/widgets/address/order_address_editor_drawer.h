#pragma once
// Corrects the delivery address of the selected order in the order pages'
// end drawer: recipient, gender, mobile, region (through the region dialog,
// after a notice that the delivery fee stays), street address, unit number
// and tag. It copies the held address once, checks the entries in order and
// saves through OrderDetailRp::updateAddress, closing on success.
#include "pages/order/detail/order_detail_rp.h"

#include <QList>
#include <QWidget>

class QLabel;

namespace kelo {

class KeloButton;
class KeloDrawerHeader;
class KeloFormInput;
class Translations;
class KeloTapArea;

class OrderAddressEditorDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static constexpr int kLabelWidth = 86;
    static constexpr int kRowHeight = 56;
    static constexpr QSize kChip{68, 32};
    static constexpr QSize kConfirm{376, 48};

    explicit OrderAddressEditorDrawer(OrderDetailRp* detail, QWidget* parent = nullptr);

    KeloFormInput* nameInput() const { return name_; }
    KeloFormInput* mobileInput() const { return mobile_; }
    KeloFormInput* addressInput() const { return address_; }
    KeloFormInput* addressNumberInput() const { return addressNumber_; }
    QWidget* regionRow() const { return regionRow_; }
    QString regionText() const;
    qint64 addressArea() const { return addressArea_; }
    int sex() const { return sex_; }
    int tag() const { return tag_; }
    KeloTapArea* sexChip(int value) const;  // 1, 2
    KeloTapArea* tagChip(int value) const;  // 1, 2, 3
    KeloButton* confirmButton() const { return confirm_; }
    bool closed() const { return closed_; }

    void submit();
    void changeRegion();

signals:
    void closeRequested();

private:
    void refresh();
    void showTexts(const Translations& tr);
    void close();

    QPointer<OrderDetailRp> detail_;
    int sex_ = 0;
    int tag_ = 0;
    qint64 addressArea_ = 0;
    QString regionText_;
    bool closed_ = false;
    KeloDrawerHeader* header_;
    QList<QLabel*> labels_;  // the rows' labels, top to bottom
    KeloFormInput* name_;
    KeloFormInput* mobile_;
    KeloFormInput* address_;
    KeloFormInput* addressNumber_;
    QWidget* regionRow_;
    QLabel* region_;
    QList<KeloTapArea*> sexChips_;
    QList<KeloTapArea*> tagChips_;
    KeloButton* confirm_;
};

}  // namespace kelo
