#pragma once
// The state the ticket verification page shares between its views: the
// ticket looked up by its code, the record opened from the list, and the
// paged list of verification records. The two detail holders exclude each
// other: a successful load of one empties the other. Each counts its changes
// through changed().
//
//   TicketHolders h;                              // the page owns them
//   h.ticket.fetch(u"YY0001?3"_s).then(this, [](bool loaded) { ... });
//   connect(&h.records, &Notifier::changed, this, &List::rebuild);
//
// A ticket code must hold "YY" (case-sensitive); its part before the first
// "?" is the ticket number, and with exactly one "?" the rest must equal the
// uses left. A refused code toasts "Invalid verify code".
#include "pages/verify/api/verify_api.h"
#include "provider/notifier.h"

#include <QList>

#include <optional>

namespace kelo {

class TicketRecordDetailRp;

// What a ticket code asks: the ticket number and, with exactly one "?", the
// uses it claims are left (none when the part is no integer: refused once
// the ticket is answered). Nothing when it has no "YY".
struct TicketCode {
    QString ticketNumber;
    bool countChecked = false;       // exactly two parts
    std::optional<qint64> count;     // the second part as an integer
};
std::optional<TicketCode> readTicketCode(const QString& code);

class TicketDetailRp : public Notifier {
    Q_OBJECT
public:
    explicit TicketDetailRp(QObject* parent = nullptr) : Notifier(parent) {}
    void setOther(TicketRecordDetailRp* records) { other_ = records; }

    // True when the ticket was loaded; false at once while one loads.
    Future<bool> fetch(const QString& code);
    void clear();

    qint64 id() const { return id_; }
    bool loading() const { return loading_; }
    const std::optional<TicketVerifyDetailModel>& detail() const { return detail_; }

private:
    TicketRecordDetailRp* other_ = nullptr;
    qint64 id_ = 0;
    bool loading_ = false;
    std::optional<TicketVerifyDetailModel> detail_;
};

class TicketRecordDetailRp : public Notifier {
    Q_OBJECT
public:
    explicit TicketRecordDetailRp(QObject* parent = nullptr) : Notifier(parent) {}
    void setOther(TicketDetailRp* ticket) { other_ = ticket; }

    Future<bool> fetch(qint64 id);
    void clear();

    qint64 id() const { return id_; }
    bool loading() const { return loading_; }
    const std::optional<TicketRecordDetailModel>& detail() const { return detail_; }

private:
    TicketDetailRp* other_ = nullptr;
    qint64 id_ = 0;
    bool loading_ = false;
    std::optional<TicketRecordDetailModel> detail_;
};

// Pages of 20: page 1 replaces the rows, later pages append; `page` names
// the next page. A reload asked for while a page loads runs once that load
// has ended (its rows, of the older request, are dropped), so the list always
// ends as the newest request gives it.
class TicketVerifyRecordRp : public StateNotifier<QList<ActivityReservationTicketVerifyRecordItem>> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;

    // True when the answer's code was 0; false at once without more pages or
    // while a page loads.
    Future<bool> fetch();
    // From page 1 again.
    Future<bool> reFetch();

    qint64 page() const { return page_; }
    bool hasMore() const { return hasMore_; }
    bool loading() const { return loading_; }

signals:
    // Page 1 replaced a list that was not empty: back to its top.
    void scrollToTop();

private:
    Future<bool> load();

    qint64 page_ = 1;
    bool hasMore_ = true;
    bool loading_ = false;
    std::optional<Promise<bool>> trailing_;  // a reload waiting for the running load
};

// The three holders of one verification page, linked.
struct TicketHolders {
    TicketHolders() {
        ticket.setOther(&record);
        record.setOther(&ticket);
    }
    TicketDetailRp ticket;
    TicketRecordDetailRp record;
    TicketVerifyRecordRp records;
};

}  // namespace kelo
