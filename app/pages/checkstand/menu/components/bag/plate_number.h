#pragma once
// Tag numbers: the daily counters of the order types and the text rules.
//
// A counter is one preference per order type, brand and store: the key is
// the prefix followed by the brand id and the store id; the value is the
// number of the tag in use, the local date and brand + store, joined by
// "&" ("12&2026-03-05&37102"). It holds the tag in use, not the next one,
// and restarts at 1 on a new day, for another brand or store, and when the
// stored value does not read; a later day's (the clock set back over
// midnight) goes on in that day (pages/checkstand/local/daily_number.h).
#include "utils/clock.h"

#include <QDate>
#include <QString>

namespace kelo {

class PreferenceStore;
struct KeloTextEditingValue;

inline constexpr auto kSelfFetchAutoCode = "KELO_SELF_FETCH_AUTO_CODE";
inline constexpr auto kEatInAutoCode = "KELO_EAT_IN_AUTO_CODE";

// The tag text of the counter; with `update` the counter advances first.
// `today` is the local date (tests pass their own).
QString getAutoCode(const QString& prefix, PreferenceStore* preferences, bool update = false,
                    QDate today = kelo::Clock::today());

// Left-padded with "0" to four characters; longer texts unchanged.
QString padPlateNumber(const QString& text);

// One key of the tag keypad ("0"–"9" or "del") applied to the text and its
// cursor: at most four characters; "del" removes the character before the
// cursor (or the selection).
KeloTextEditingValue plateKeyInsert(const KeloTextEditingValue& value, const QString& key);

}  // namespace kelo
