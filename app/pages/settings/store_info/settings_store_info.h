#pragma once
// The store information page: the brand's and the store's master data as the
// back-end holds them. The store name and phone can be edited, and for a
// brand of version 1 the brand name and logo too; each save goes to the
// back-end at once and fetches the store again.
#include "request/models/store_models.h"

#include "pages/settings/widgets/settings_cards.h"

#include <QString>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace kelo {

class ImageUploader;
class SettingsScrollColumn;

// The opening-hours text of a store, in the active language.
QString businessTimeGet(const Store& store);
QString formatTimeRange(const TimeSlotNew& slot);
QString weekdayLabel(qint64 day);

class SettingsStoreInfo : public SettingsScrollPage {
    Q_OBJECT
public:
    // `picker` chooses the logo file (the platform's image dialog when empty).
    explicit SettingsStoreInfo(QWidget* parent = nullptr, std::function<QString()> picker = {});
    ~SettingsStoreInfo() override;
    void rebuild();

    void editBrandName();
    void editStoreName();
    void editStorePhone();
    void replaceLogo();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void editStoreValue(const QString& title, const QString& value, bool phone, const QString& identify);

    std::function<QString()> picker_;
    bool bound_ = false;
};

}  // namespace kelo
