/*
 * Reads loosely typed filter values and wires a filter bar to the holder of a request. Two readers
 * take an integer or a pair of dates out of a QVariant and report a wrong type instead of
 * converting it. The builder fills the bar's inputs with the current values and with callbacks
 * that pass each change on under its key.
 */
#include "pages/finance/widgets/finance_report_request.h"

#include <QMetaType>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace kelo {

bool financeIntValue(const QVariant& value, qint64& out) {
    // The stored type is tested, not whether it converts: QVariant would turn the text "12" into a
    // number, but here it returns false and leaves out untouched.
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        out = value.toLongLong();
        return true;
    default:
        return false;
    }
}

std::optional<QList<QDateTime>> financeDateRange(const QVariant& value) {
    if (value.metaType().id() != QMetaType::QVariantList) return std::nullopt;
    const QVariantList list = value.toList();
    if (list.size() != 2) return std::nullopt;
    QList<QDateTime> dates;
    for (const QVariant& d : list) {
        if (d.metaType().id() != QMetaType::QDateTime) return std::nullopt;
        dates << d.toDateTime();
    }
    return dates;
}

FinanceFilterInputs financeReportFilterInputs(const QList<QDateTime>& dates, std::optional<qint64> channel,
                                              std::optional<qint64> type, QObject* guard,
                                              std::function<bool(const QString&, const QVariant&)> set,
                                              std::function<void()> reset) {
    // Turns null once the guard is destroyed, so callbacks the bar still holds then do nothing; a
    // null guard silences them from the start.
    QPointer<QObject> alive(guard);
    FinanceFilterInputs in;
    in.dateRange = dates;
    in.onDateRangeChange = [alive, set](const QList<QDateTime>& d) {
        // value() gives an invalid QDateTime past the end, so even an empty list is sent as two
        // dates, the shape financeDateRange accepts.
        if (alive) set(u"date"_s, QVariantList{d.value(0), d.value(1)});
    };
    if (channel) {
        in.orderChannel = int(*channel);
        in.onOrderChannelChange = [alive, set](int v) {
            if (alive) set(u"orderChannel"_s, v);
        };
    }
    if (type) {
        in.orderType = int(*type);
        in.onOrderTypeChange = [alive, set](int v) {
            if (alive) set(u"orderType"_s, v);
        };
    }
    in.onReset = [alive, reset] {
        if (alive) reset();
    };
    // Said outright, as every page of a range says it.
    in.calendarType = u"range"_s;
    return in;
}

}  // namespace kelo
