#pragma once
// Chooses a province, city and district for a delivery address. Opened with
// the current district code, it loads the provinces and, for a code above 0,
// preselects the province (AA0000), city (AABB00) and district of the code
// padded to six digits and loads their lists. Confirm closes with the chosen
// district's code and "province city district"; cancel and the close icon
// close without a result.
//
// Each list loads by its own request; an answer for a province or city that
// is no longer chosen is dropped.
#include "pages/order/api/order_api.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>

class QLabel;

#include <optional>

namespace kelo {

class KeloFormSelect;

struct AddressRegionResult {
    qint64 code = 0;
    QString text;  // province, city and district names joined by single blanks
};

// The preselection of a district code: {province, city, district}; none for a code of 0 or less.
struct AddressRegionCodes {
    qint64 province = 0;
    qint64 city = 0;
    qint64 district = 0;
};
std::optional<AddressRegionCodes> addressRegionCodesOf(qint64 districtCode);

class AddressRegionDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int kWidth = 660;
    static constexpr int kHeight = 260;

    explicit AddressRegionDialog(qint64 districtCode, QWidget* parent = nullptr);
    // With the lists given, nothing is loaded (the benchmark measures the screen alone).
    AddressRegionDialog(QList<AddressRegionItem> provinces, QList<AddressRegionItem> cities,
                        QList<AddressRegionItem> districts, AddressRegionCodes chosen, QWidget* parent = nullptr);

    bool loading() const { return loading_; }
    const QList<AddressRegionItem>& provinces() const { return provinces_; }
    const QList<AddressRegionItem>& cities() const { return cities_; }
    const QList<AddressRegionItem>& districts() const { return districts_; }
    std::optional<qint64> chosenProvince() const { return province_; }
    std::optional<qint64> chosenCity() const { return city_; }
    std::optional<qint64> chosenDistrict() const { return district_; }
    KeloFormSelect* provinceSelect() const { return selects_[0]; }
    KeloFormSelect* citySelect() const { return selects_[1]; }
    KeloFormSelect* districtSelect() const { return selects_[2]; }
    KeloDialogFooter* footer() const { return footer_; }

    void selectProvince(qint64 code);
    void selectCity(qint64 code);
    void selectDistrict(qint64 code);
    void confirm();

private:
    void build();
    void loadInitialData(qint64 districtCode);
    void rebuildSelects();

    OrderApi api_;
    bool loading_ = true;
    QList<AddressRegionItem> provinces_;
    QList<AddressRegionItem> cities_;
    QList<AddressRegionItem> districts_;
    std::optional<qint64> province_;
    std::optional<qint64> city_;
    std::optional<qint64> district_;
    KeloDialogHeader* header_;
    QWidget* body_;
    QLabel* spinner_;
    KeloFormSelect* selects_[3] = {nullptr, nullptr, nullptr};
    KeloDialogFooter* footer_;
};

// Opens the dialog (not closed by a tap outside); the result, or none when cancelled.
Future<std::optional<AddressRegionResult>> showAddressRegionDialog(const QWidget* context, qint64 districtCode);

}  // namespace kelo
