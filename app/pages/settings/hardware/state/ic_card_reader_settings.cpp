/*
 * Keeps the card-reader settings as one JSON record in the preferences. On the way in,
 * fromPreferences hands the stored text to fromText, and the result becomes the first state of the
 * notifier, which is shared for the life of the process. On the way out, set() changes the state
 * first and then writes the whole record through toJson(), so connType survives a change of the
 * input type.
 */
#include "pages/settings/hardware/state/ic_card_reader_settings.h"

#include "provider/providers.h"
#include "utils/preference_store.h"

namespace kelo {

const Provider<IcCardReaderSettingsRp> icCardReaderSettingsRpProvider{
    "icCardReaderSettingsRp",
    [](ProviderScope& s) { return std::make_shared<IcCardReaderSettingsRp>(s.read(sharedPreferencesProvider)); },
    ProviderLife::process};

IcCardReaderSettings IcCardReaderSettings::fromText(const QString& json) {
    IcCardReaderSettings s;
    const Result<Json> parsed = Json::parse(json.toUtf8());
    // Text that does not parse, or parses to something other than an object, gives the defaults:
    // keyboardInputType 1 and normal.
    if (!parsed || !parsed->isObject()) return s;
    const Json input = (*parsed)[u"keyboardInputType"];
    if (input.isNumber()) s.keyboardInputType = input.toInt();
    const Json conn = (*parsed)[u"connType"];
    if (conn.isString()) s.connType = conn.toString() == u"wifi" ? IccardConnType::wifi : IccardConnType::normal;
    return s;
}

IcCardReaderSettings IcCardReaderSettings::fromPreferences(const PreferenceStore* prefs) {
    if (!prefs) return {};
    return fromText(prefs->getString(QString::fromLatin1(kPreference)).value_or(QString()));
}

Json IcCardReaderSettings::toJson() const {
    return Json::object({{QStringLiteral("keyboardInputType"), keyboardInputType},
                         {QStringLiteral("connType"), connType == IccardConnType::wifi ? QStringLiteral("wifi")
                                                                                      : QStringLiteral("normal")}});
}

IcCardReaderSettingsRp::IcCardReaderSettingsRp(PreferenceStore* prefs)
    : StateNotifier(IcCardReaderSettings::fromPreferences(prefs)), prefs_(prefs) {}

void IcCardReaderSettingsRp::set(qint64 keyboardInputType) {
    IcCardReaderSettings next = state().copy();
    next.keyboardInputType = keyboardInputType;
    setState(next);
    // With a null store the change lives in memory alone.
    if (prefs_)
        (void)prefs_->setString(QString::fromLatin1(IcCardReaderSettings::kPreference),
                                QString::fromUtf8(Json::write(next.toJson())));
}

}  // namespace kelo

#include "moc_ic_card_reader_settings.cpp"
