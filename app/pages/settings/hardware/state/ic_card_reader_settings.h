#pragma once
// The IC-card reader of this terminal (the preference
// "KELO_IC_CARD_READER_SETTING", JSON): whether a card number may be typed
// by hand, and how the reader is attached. The hardware settings page sets
// it; the card payment reads it when it opens and the checkout starts the
// Wi-Fi reader's server only for `wifi`.
//
//   const IcCardReaderSettings reader = scope->read(icCardReaderSettingsRpProvider)->state();
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/json/json.h"

#include <QString>

namespace kelo {

class PreferenceStore;

enum class IccardConnType { normal, wifi };

struct IcCardReaderSettings {
    qint64 keyboardInputType = 1;  // 0: only read from the reader; 1: may also be typed
    IccardConnType connType = IccardConnType::normal;

    static constexpr const char* kPreference = "KELO_IC_CARD_READER_SETTING";
    // Each absent or unreadable key keeps its default (a connType other
    // than "normal" and "wifi" reads as normal).
    static IcCardReaderSettings fromText(const QString& json);
    static IcCardReaderSettings fromPreferences(const PreferenceStore* prefs);
    Json toJson() const;
    IcCardReaderSettings copy() const { return *this; }
    bool operator==(const IcCardReaderSettings&) const = default;
};

class IcCardReaderSettingsRp : public StateNotifier<IcCardReaderSettings> {
    Q_OBJECT
public:
    explicit IcCardReaderSettingsRp(PreferenceStore* prefs);
    // Sets keyboardInputType, keeps connType, saves the whole record.
    void set(qint64 keyboardInputType);

private:
    PreferenceStore* prefs_;
};

extern const Provider<IcCardReaderSettingsRp> icCardReaderSettingsRpProvider;

}  // namespace kelo
