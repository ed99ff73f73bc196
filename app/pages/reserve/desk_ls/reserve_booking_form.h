#pragma once
// The booking form (pushed without a route name): the booking's table or
// area, deposit, party size, day and slot, contact, phone and note on the
// left, and the chooser of tables (or areas) free at that time on the right.
// It closes with 1 once the booking is saved (or its deposit paid).
//
//   openReserveBookingForm(this, u"add"_s, 0).then(this, [](const QVariant& r) { if (r.toInt() == 1) ...; });
#include "pages/reserve/state/reserve_desk_state.h"
#include "utils/future.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class QGridLayout;
class QScrollArea;
class QHBoxLayout;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloKeyedChildren;
class KeloTapArea;
class ProviderScope;
class ReserveDeskConfirmReqRp;
class ReserveDeskSaveReq;

class ReserveDeskAdd : public QWidget {
    Q_OBJECT
public:
    ReserveDeskAdd(const QString& type, qint64 id, QWidget* parent = nullptr);
    ~ReserveDeskAdd() override;
    KeloButton* confirmButton() const { return confirm_; }
    ReserveDeskConfirmReqRp* settings() const { return settings_.get(); }
    ReserveDeskSaveReq* booking() const { return form_; }
    void confirm();
    // The desk tiles of the chooser, by desk id.
    QWidget* deskTile(qint64 deskId) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void rebuildForm();
    void rebuildChooser();
    void buildChooserFrame(bool table);
    void reloadDesks();
    void save(bool withDeposit);
    void send(bool withDeposit);
    // A new booking whose create went unanswered: the day's bookings of its
    // phone number are read. One like it there (any terminal's) is told and
    // nothing is sent; none, `send` runs; unread, told, and the next Confirm
    // reads first.
    void settleLostCreate(std::function<void()> send);
    bool isTableBooking() const;

    QString type_;
    qint64 id_;
    bool built_ = false;
    QPointer<ReserveDeskSaveReq> form_;
    std::shared_ptr<ReserveDeskConfirmReqRp> settings_;
    QWidget* formHost_ = nullptr;
    QWidget* formContent_ = nullptr;
    QWidget* chooserHost_ = nullptr;
    QWidget* chooserContent_ = nullptr;
    QWidget* chipStrip_ = nullptr;
    QScrollArea* chooserScroll_ = nullptr;
    bool chooserTable_ = false;
    QHBoxLayout* chipRow_ = nullptr;
    QGridLayout* grid_ = nullptr;
    // The chooser's chips and tiles by area or desk id, kept across changes.
    std::map<qint64, KeloButton*> chips_;
    std::map<qint64, KeloTapArea*> tiles_;
    KeloButton* confirm_ = nullptr;
    KeloKeyedChildren* rows_ = nullptr;  // the form's rows, kept across changes
    qint64 unpaidBooking_ = 0;  // a booking created here whose deposit is not paid yet
    std::optional<ReserveDeskOrderCreateReq> lostCreate_;  // a new booking sent, its answer lost
    bool saving_ = false;
};

Future<QVariant> openReserveBookingForm(QWidget* context, const QString& type, qint64 id);

// The booking's note and quick remarks; the quick remarks change the booking
// at each tap, the note on Confirm.
class ReserveDeskRemarkDialog : public QWidget {
    Q_OBJECT
public:
    ReserveDeskRemarkDialog(ReserveDeskSaveReq* form, const QList<QString>& quickRemarks, QWidget* parent = nullptr);
};

}  // namespace kelo
