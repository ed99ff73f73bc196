#include "pages/checkstand/menu/components/bag/plate_number.h"

#include "pages/checkstand/local/daily_number.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_keypad.h"
#include "widgets/common/kelo_text_controller.h"

#include <QStringList>

namespace kelo {

QString padPlateNumber(const QString& text) { return text.rightJustified(4, u'0'); }

QString getAutoCode(const QString& prefix, PreferenceStore* preferences, bool update, QDate today) {
    const qint64 brandId = preferences ? preferences->getInt(QStringLiteral("KELO_BRAND_ID")).value_or(0) : 0;
    const qint64 storeId = preferences ? preferences->getInt(QStringLiteral("KELO_STORE_ID")).value_or(0) : 0;
    const QString brandStore = QString::number(brandId) + QString::number(storeId);
    const QString key = prefix + brandStore;
    const QString stored = preferences ? preferences->getString(key).value_or(QString()) : QString();
    const QStringList parts = stored.split(u'&');

    bool numeric = false;
    qint64 number = parts.value(0).toLongLong(&numeric);
    // Today's count goes on, and so does a later day's (the clock set back
    // over midnight: that day's tags may still be waiting to be called).
    const std::optional<QString> goesOnIn = dailyNumberDay(parts.value(1), today);
    // A value of fewer than two parts, or whose number does not read, restarts
    // the counter as a missing one does: a tag must never come from garbage.
    const bool restart = stored.isEmpty() || parts.size() < 2 || !numeric || number < 1 ||
                         (parts.size() == 3 && parts[2] != brandStore) || !goesOnIn;
    if (restart) {
        number = 1;
    } else if (update) {
        ++number;
    }
    const QString day = restart ? today.toString(QStringLiteral("yyyy-MM-dd")) : *goesOnIn;
    // The file is written on the store's writer thread: a tag is handed out
    // on every start-up, park and payment, and the cashier must not wait for
    // the disk. The new value reads back at once.
    if (preferences) preferences->setStringInBackground(key, QString::number(number) + u'&' + day + u'&' + brandStore);
    return padPlateNumber(QString::number(number));
}

KeloTextEditingValue plateKeyInsert(const KeloTextEditingValue& value, const QString& key) {
    const bool del = key == KeloKeyText::del;
    if (!del && value.text.size() >= 4) return value;
    if (!del && (key.size() != 1 || !key[0].isDigit())) return value;
    return keloKeypadApply(value, key, {.keyType = del ? KeloKeyboardKeyType::delete_ : KeloKeyboardKeyType::singleNum});
}

}  // namespace kelo
