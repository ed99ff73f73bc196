/*
 * Keeps a list of requests whose answers were lost and checks each later request against it.
 * answerLost files a request with its device, normalized path, sent content, ids and declared
 * reads; observe then either drops entries that a read settles or records a breach when the same
 * device repeats one unchanged. An arriving request has to pass observe before it is given to
 * answerLost, or it would match its own entry.
 */
#include "demo_resend_rule.h"

#include "demo_contract.h"

#include <QUrlQuery>

namespace kelo::demo {

using namespace Qt::StringLiterals;

namespace {

// Requests without the header share the empty device, so they are held against each other.
QByteArray deviceOf(const fixture::RecordedRequest& request) { return request.header("X-Device").value_or(QByteArray()); }

// What the request carries, to tell an identical one: the query of a GET,
// else the body as JSON text written again (so spacing does not count).
QString sentOf(const fixture::RecordedRequest& request) {
    if (request.method == "GET") return request.query;
    auto body = request.bodyJson();
    // A body that does not parse as JSON is compared byte for byte, spacing included.
    return body ? QString::fromUtf8(Json::write(*body)) : QString::fromUtf8(request.body);
}

// The keys whose value names a record.
bool namesRecord(QStringView key) {
    // These would pass the suffix tests below, yet they come with requests about different
    // records, so a read sharing one would settle too much.
    static const QStringList session{u"brandId"_s, u"storeId"_s, u"cashierEquipmentId"_s, u"equipmentId"_s,
                                     u"channel"_s, u"cartType"_s, u"orderType"_s, u"userId"_s};
    if (session.contains(key.toString())) return false;
    return key == u"id" || key == u"ids" || key == u"mobile" || key == u"code" || key == u"verifyCode" ||
           key.endsWith(u"Id") || key.endsWith(u"Ids") || key.endsWith(u"No") || key.endsWith(u"Sn") ||
           key.endsWith(u"Code") || key.endsWith(u"Mobile");
}

// An object's members are judged by their own keys, while array elements inherit the key of their
// array: {"ids":[3,0],"goods":[{"goodsId":16,"num":2}]} gives 3 and 16. Zero, negative and blank
// values name nothing and are skipped.
void collect(const Json& value, bool named, QStringList& out) {
    if (value.isObject()) {
        for (const auto& [key, v] : value.toObject()) collect(v, namesRecord(key), out);
        return;
    }
    if (value.isArray()) {
        for (const Json& v : value.toArray()) collect(v, named, out);
        return;
    }
    if (!named) return;
    if (value.isInt() && value.toInt() > 0) out << QString::number(value.toInt());
    if (value.isString() && !value.toString().trimmed().isEmpty()) out << value.toString().trimmed();
}

// Every value the request carries, as texts: a read names what it reads by
// any of its keys (a holder found by its mobile as "keywords").
QStringList valuesOf(const fixture::RecordedRequest& request) {
    QStringList out;
    for (const auto& [key, value] : QUrlQuery(request.query).queryItems(QUrl::FullyDecoded)) out << value.split(u',');
    if (auto body = request.bodyJson(); body && !body->isNull()) {
        // Keys are ignored here, unlike in collect, and numbers become texts so they compare equal
        // to the ids.
        std::function<void(const Json&)> walk = [&](const Json& v) {
            if (v.isObject())
                for (const auto& [k, x] : v.toObject()) walk(x);
            else if (v.isArray())
                for (const Json& x : v.toArray()) walk(x);
            else if (v.isInt())
                out << QString::number(v.toInt());
            else if (v.isString())
                out << v.toString().trimmed();
        };
        walk(*body);
    }
    return out;
}

// The area of an endpoint: its path without the action.
QString areaOf(const QString& path) { return path.left(path.lastIndexOf(u'/')); }

// A method other than GET counts as a read only when its contract says so; without a contract it
// is treated as a write.
bool isRead(const fixture::RecordedRequest& request) {
    if (request.method == "GET") return true;
    const RequestContract* contract = contractFor(request.method, request.path);
    return contract && contract->settle == "read";
}

}  // namespace

QStringList ResendRule::idsOf(const fixture::RecordedRequest& request) {
    QStringList out;
    for (const auto& [key, value] : QUrlQuery(request.query).queryItems(QUrl::FullyDecoded))
        if (namesRecord(key) && !value.isEmpty() && value != u"0") out << value;
    if (auto body = request.bodyJson(); body && !body->isNull()) collect(*body, false, out);
    // The same id may stand in both query and body, or on several lines.
    out.removeDuplicates();
    return out;
}

void ResendRule::answerLost(const fixture::RecordedRequest& request) {
    const QString path = fixture::normalizedPath(request.path);
    // Noted before the exemption below, so lost() also names requests that are harmless to repeat.
    lostNames_ << QString::fromLatin1(request.method) + u' ' + path;
    const RequestContract* contract = contractFor(request.method, request.path);
    // A second one of these does no harm: nothing to hold against it.
    if (contract && (contract->settle == "resend" || contract->settle == "read")) return;
    // Without a contract there are no declared reads, so only a shared id, or the area when there
    // are no ids, can settle the entry.
    open_.append({deviceOf(request), request.method, path, sentOf(request), idsOf(request),
                  contract ? contract->reads : QStringList()});
}

void ResendRule::observe(const fixture::RecordedRequest& request) {
    if (open_.isEmpty()) return;
    const QByteArray device = deviceOf(request);
    const QString path = fixture::normalizedPath(request.path);
    if (isRead(request)) {
        const QStringList values = valuesOf(request);
        // One read can settle several entries. The area counts only for an entry without ids:
        // after a lost api/a/cart/add naming 16, reading api/a/cart/list without 16 leaves it
        // open.
        open_.removeIf([&](const Lost& lost) {
            if (lost.device != device) return false;
            if (lost.reads.contains(path)) return true;
            if (lost.ids.isEmpty()) return areaOf(lost.path) == areaOf(path);
            for (const QString& id : lost.ids)
                if (values.contains(id)) return true;
            return false;
        });
        return;
    }
    const QString sent = sentOf(request);
    // A repeat must match in device, method, path and content; a changed body is a new request.
    // The matched entry is removed, so a third sending is not reported again unless its answer was
    // lost too.
    open_.removeIf([&](const Lost& lost) {
        if (lost.device != device || lost.method != request.method || lost.path != path || lost.sent != sent) return false;
        breaches_ << QString::fromLatin1(request.method) + u' ' + path + u": sent again by "_s +
                         QString::fromLatin1(device) + u" with no read of what it was about since its answer was lost"_s;
        return true;
    });
}

}  // namespace kelo::demo
