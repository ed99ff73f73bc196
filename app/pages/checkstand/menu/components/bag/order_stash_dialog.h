#pragma once
// The park dialog of the bag's Park button: an optional park number (when
// the terminal does not number parked orders itself) and a note of at most
// 200 characters; Add parks the sale through the park store and closes with
// true. Closing any other way parks nothing.
#include "utils/future.h"
#include "widgets/common/kelo_dialog.h"

#include <QString>

#include <functional>
#include <optional>

namespace kelo {

class CheckStandNotifier;
class KeloTextController;
class ProviderScope;

class OrderStashDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 592;
    static constexpr int maxRemark = 200;

    OrderStashDialog(const QString& plateNumber, bool autoNumber, QWidget* parent = nullptr);

    KeloTextController* numberController() const { return number_; }
    KeloTextController* remarkController() const { return remark_; }
    void add();

private:
    QString plateNumber_;
    bool autoNumber_;
    bool adding_ = false;
    KeloTextController* number_ = nullptr;
    KeloTextController* remark_ = nullptr;
};

// Opens the dialog with the cash setting of park numbering; true once parked.
Future<bool> showOrderStashDialog(const QWidget* context, const QString& plateNumber);

// The tag after parking: the set-aside tag comes back, else a sale that had a
// tag draws the next automatic one (not advancing right after a recall).
void afterParkTagUpdate(CheckStandNotifier* sale, ProviderScope* scope, const QString& parkedTag);

}  // namespace kelo
