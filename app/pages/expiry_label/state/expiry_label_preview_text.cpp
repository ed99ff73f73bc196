// The texts the label preview shows for a template element: its own content
// or, where the template gives none, a fixed sample of its key.
#include "i18n/translations.h"
#include "pages/expiry_label/state/expiry_label_api.h"

namespace kelo {

using namespace Qt::StringLiterals;

QString expiryLabelDefaultPreviewText(const QString& key) {
    const auto& p = t().goods.expiryLabel.preview;
    // The shelf life's element is keyed "shelfLift" in the brand's templates.
    if (key == u"labelName"_s) return p.labelName;
    if (key == u"operator"_s) return p.operator_;
    if (key == u"storeName"_s) return p.storeName;
    if (key == u"storeAddr"_s) return p.storeAddr;
    if (key == u"goodsName"_s) return p.goodsName;
    if (key == u"shelfLift"_s) return p.shelfLife;
    if (key == u"barCode"_s) return u"6901234567890"_s;
    if (key == u"expiryReminder"_s) return p.expiryReminder;
    if (key == u"saveType"_s) return p.saveType;
    if (key == u"customText"_s) return p.customText;
    if (key == u"customImg"_s) return p.customImg;
    return {};
}

QString expiryLabelTimeFormatText(qint64 format) {
    switch (format) {
    case 0: return u"2025-08-05 10:28"_s;
    case 2: return u"2025-08-05"_s;
    case 3: return u"08-05"_s;
    default: return u"08-05 10:28"_s;
    }
}

QString ExpiryLabelTemplateStyle::contentText() const {
    QString text = value.isEmpty() ? (fallbackValue.isEmpty() ? expiryLabelDefaultPreviewText(key) : fallbackValue) : value;
    if (const qsizetype colon = text.indexOf(u':'); colon >= 0) return text.mid(colon + 1);
    return text.isEmpty() ? name : text;
}

QString ExpiryLabelTemplateStyle::displayText() const {
    if (key == u"printTime"_s || key == u"expireDate"_s) {
        const QString sample = expiryLabelTimeFormatText(timeFormat);
        return hideLabel != 1 && !label.isEmpty() ? label + sample : sample;
    }
    const QString content = contentText();
    if (hideLabel == 1 || key == u"labelName"_s || key == u"customText"_s) return content;
    return (label.isEmpty() ? name : label) + content;
}

}  // namespace kelo
