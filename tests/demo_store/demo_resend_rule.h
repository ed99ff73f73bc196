#pragma once
// The rule a terminal keeps after a lost answer, checked as the store sees
// it: once the store took a request whose answer never reached the
// terminal, that terminal may send the identical request again only after
// it read what the request was about (the same order, member, table,
// shift, holder or goods: a read carrying one of its ids, a read its
// endpoint's declaration names as reading it back, or, for a request that
// names no id, a read of the same area). A request whose
// endpoint is safe to send again is exempt; another terminal's identical
// request is its own.
//
//   rule.answerLost(request);   // the store did it, the answer was lost
//   rule.observe(next);         // every later request, as it arrives
//   rule.breaches();            // "POST api/...: sent again by demo-terminal-0001 with no read between"
#include "fixture_backend/fixture_backend.h"
#include "utils/json/json.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kelo::demo {

class ResendRule {
public:
    // The store took `request` and its answer was lost on the way.
    void answerLost(const fixture::RecordedRequest& request);
    // A request as it arrives, before it is answered.
    void observe(const fixture::RecordedRequest& request);

    // The identical requests sent again with no read between, oldest first.
    const QStringList& breaches() const { return breaches_; }
    // Every request whose answer was lost after the store took it ("METHOD path").
    const QStringList& lost() const { return lostNames_; }

    // The values by which a request names what it is about: those of its
    // keys (at any depth) that name a record (ids, numbers, codes, a
    // mobile), as texts; the store's and brand's own ids left out.
    static QStringList idsOf(const fixture::RecordedRequest& request);

private:
    struct Lost {
        QByteArray device;
        QByteArray method;
        QString path;
        QString sent;  // the query, or the body as JSON text
        QStringList ids;
        QStringList reads;  // the declared reads back
    };
    QList<Lost> open_;
    QStringList breaches_;
    QStringList lostNames_;
};

}  // namespace kelo::demo
