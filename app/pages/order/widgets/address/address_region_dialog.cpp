/*
 * Keeps three dependent lists (provinces, cities, districts) with a chosen code for each, and
 * shows them in three selects. A choice clears the levels below it, requests the next list and
 * fills it in when the answer comes. The members are the source of truth and rebuildSelects copies
 * them to the widgets, so it has to follow each change to them. build comes first, since
 * rebuildSelects needs the body and the spinner. On confirm the codes are looked up in the lists
 * again, and the result leaves as two strings that showAddressRegionDialog turns back into a
 * struct.
 */
#include "pages/order/widgets/address/address_region_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <array>

namespace kelo {

namespace {

constexpr int kRegionSelectHeight = 38;
constexpr int kRegionGap = 12;

// An outcome without a result or without data becomes an empty list, which rebuildSelects shows as
// a disabled select.
QList<AddressRegionItem> regionListOf(const ApiOutcome<BaseApiModelEx<AddressRegionListResp>>& outcome) {
    const auto* r = outcome.taken();
    if (!r || !r->data) return {};
    return r->data->data;
}

// The pointer points into the list passed in, so it holds only until that list changes. No code,
// or a code not in the list, gives null.
const AddressRegionItem* regionFind(const QList<AddressRegionItem>& list, std::optional<qint64> code) {
    if (!code) return nullptr;
    for (const auto& item : list)
        if (item.code == *code) return &item;
    return nullptr;
}

// The three selects' hints, in the order of the selects.
std::array<QString, 3> regionHints(const Translations& tr) {
    const auto& d = tr.order.addressEditor.regionDialog;
    return {d.province, d.city, d.area};
}

}  // namespace

std::optional<AddressRegionCodes> addressRegionCodesOf(qint64 districtCode) {
    if (districtCode <= 0) return std::nullopt;
    // A five-digit code lost its leading zero on the way: pad it back first.
    const QString padded = QString::number(districtCode).rightJustified(6, u'0');
    // 330106 gives province 330000 and city 330100. 10203 is padded to "010203" and gives 10000
    // and 10200; the district keeps the number as it came in.
    return AddressRegionCodes{.province = QString(padded.left(2) + u"0000").toLongLong(),
                              .city = QString(padded.left(4) + u"00").toLongLong(),
                              .district = districtCode};
}

// loading_ starts out true, so build's spinner stays in view until loadInitialData has its lists.
AddressRegionDialog::AddressRegionDialog(qint64 districtCode, QWidget* parent) : KeloDialogLayout(kWidth, kHeight, nullptr, parent) {
    build();
    loadInitialData(districtCode);
}

// loading_ is false from the start, so rebuildSelects makes the selects at once. A later choice of
// province or city still sends a request.
AddressRegionDialog::AddressRegionDialog(QList<AddressRegionItem> provinces, QList<AddressRegionItem> cities,
                                         QList<AddressRegionItem> districts, AddressRegionCodes chosen, QWidget* parent)
    : KeloDialogLayout(kWidth, kHeight, nullptr, parent),
      loading_(false),
      provinces_(std::move(provinces)),
      cities_(std::move(cities)),
      districts_(std::move(districts)),
      province_(chosen.province),
      city_(chosen.city),
      district_(chosen.district) {
    build();
    rebuildSelects();
}

void AddressRegionDialog::build() {
    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    header_ = new KeloDialogHeader({.padding = QMargins()}, column);
    v->addWidget(header_);
    body_ = new QWidget(column);
    auto* h = new QHBoxLayout(body_);
    h->setContentsMargins(0, 20, 0, 0);
    h->setSpacing(kRegionGap);
    spinner_ = keloLabel({}, 14, 400, KeloColor::secondaryText, body_);
    h->addWidget(spinner_, 1, Qt::AlignTop | Qt::AlignHCenter);
    v->addWidget(body_, 1);
    footer_ = new KeloDialogFooter({.onConfirm = [this] { confirm(); }, .onCancel = [this] { KeloNavigator::pop(this); }},
                                   column);
    v->addWidget(footer_);
    setChild(column);
    // A new language sets the texts of the widgets there are: a choice, an
    // open list and the names from the back-end stay as they are.
    bindTexts(this, [this](const Translations& tr) {
        header_->setTitle(tr.order.addressEditor.regionDialog.title);
        spinner_->setText(tr.common.loading);
        // The selects do not exist until the first load is done, hence the null check;
        // rebuildSelects gives them their hints when it makes them.
        const auto hints = regionHints(tr);
        for (int i = 0; i < 3; ++i)
            if (selects_[i]) selects_[i]->setPlaceholder(hints[i]);
    });
}

// The requests run one after the other, and loading_ stays true until the last answer, so the
// selects appear together with their lists filled.
void AddressRegionDialog::loadInitialData(qint64 districtCode) {
    QPointer<AddressRegionDialog> self(this);
    const auto codes = addressRegionCodesOf(districtCode);
    api_.addressRegions(QStringLiteral("province")).then(this, [self, codes](const auto& provinces) {
        self->provinces_ = regionListOf(provinces);
        // Without a preselection the provinces are enough to start with; the empty city and
        // district lists leave their selects disabled.
        if (!codes) {
            self->loading_ = false;
            self->rebuildSelects();
            return;
        }
        // The codes are set before it is known whether the lists hold them. One that turns out to
        // be missing shows the hint and makes confirm refuse.
        self->province_ = codes->province;
        self->city_ = codes->city;
        self->district_ = codes->district;
        self->api_.addressRegions(QStringLiteral("city"), codes->province).then(self, [self, codes](const auto& cities) {
            self->cities_ = regionListOf(cities);
            self->api_.addressRegions(QStringLiteral("area"), codes->city).then(self, [self](const auto& districts) {
                self->districts_ = regionListOf(districts);
                self->loading_ = false;
                self->rebuildSelects();
            });
        });
    });
}

// Copies the lists and chosen codes to the selects. The first call after loading creates them;
// later calls update the same three.
void AddressRegionDialog::rebuildSelects() {
    auto* h = static_cast<QHBoxLayout*>(body_->layout());
    spinner_->setVisible(loading_);
    if (loading_) return;
    // Two side paddings of 20 and two gaps of 12 come off the width: (660 - 40 - 24) / 3 = 198,
    // rounded down.
    const int width = (kWidth - 2 * 20 - 2 * kRegionGap) / 3;
    const QList<AddressRegionItem>* lists[3] = {&provinces_, &cities_, &districts_};
    const std::optional<qint64> chosen[3] = {province_, city_, district_};
    const auto hints = regionHints(t());
    for (int i = 0; i < 3; ++i) {
        QList<KeloFormSelectOption> options;
        options.reserve(lists[i]->size());
        for (const auto& item : *lists[i]) options.append({item.name, item.code});
        // A code not in its list shows the hint.
        const bool known = regionFind(*lists[i], chosen[i]) != nullptr;
        const QVariant value = known ? QVariant(*chosen[i]) : QVariant();
        // The selects are made once and set in place: one the cashier has
        // open stays open when a list arrives.
        if (KeloFormSelect* kept = selects_[i]) {
            kept->setOptions(options);
            kept->setValue(value);
            // A city or district select is disabled from the moment its list is cleared until a
            // new list with entries arrives.
            kept->setDisabled(lists[i]->isEmpty());
            continue;
        }
        auto* select = new KeloFormSelect({.options = std::move(options),
                                           .value = value,
                                           .size = {width, kRegionSelectHeight},
                                           .placeholder = hints[i],
                                           .disabled = lists[i]->isEmpty(),
                                           .resetOnValueChange = true},
                                          body_);
        connect(select, &KeloFormSelect::changed, this, [this, i](const QVariant& value, const QVariant&) {
            const qint64 code = value.toLongLong();
            if (i == 0) selectProvince(code);
            else if (i == 1) selectCity(code);
            else selectDistrict(code);
        });
        // Inserting at i puts the selects at places 0 to 2, ahead of the spinner already in the
        // layout.
        h->insertWidget(i, select, 0, Qt::AlignTop);
        selects_[i] = select;
    }
}

// The lower levels are cleared before the request goes out, so a city of the former province
// cannot be confirmed with the new one. The first rebuild shows them empty and disabled, the
// second shows the cities that came.
void AddressRegionDialog::selectProvince(qint64 code) {
    province_ = code;
    city_.reset();
    district_.reset();
    cities_.clear();
    districts_.clear();
    rebuildSelects();
    QPointer<AddressRegionDialog> self(this);
    api_.addressRegions(QStringLiteral("city"), code).then(this, [self, code](const auto& r) {
        if (self->province_ != code) return;  // an earlier province's answer
        self->cities_ = regionListOf(r);
        self->rebuildSelects();
    });
}

void AddressRegionDialog::selectCity(qint64 code) {
    city_ = code;
    district_.reset();
    districts_.clear();
    rebuildSelects();
    QPointer<AddressRegionDialog> self(this);
    api_.addressRegions(QStringLiteral("area"), code).then(this, [self, code](const auto& r) {
        // Also drops the answer after a change of province: city_ is then empty, and an empty
        // optional differs from any code.
        if (self->city_ != code) return;
        self->districts_ = regionListOf(r);
        self->rebuildSelects();
    });
}

void AddressRegionDialog::selectDistrict(qint64 code) {
    district_ = code;
    rebuildSelects();
}

// Each code has to be found in its current list, not merely be set. Otherwise a toast asks for the
// region and the dialog stays open.
void AddressRegionDialog::confirm() {
    const AddressRegionItem* p = regionFind(provinces_, province_);
    const AddressRegionItem* c = regionFind(cities_, city_);
    const AddressRegionItem* d = regionFind(districts_, district_);
    if (!p || !c || !d) {
        KeloNavigator::showToast(this, t().order.addressEditor.validation.region);
        return;
    }
    KeloNavigator::pop(this, QVariant::fromValue(QStringList{QString::number(d->code), p->name + u' ' + c->name + u' ' + d->name}));
}

Future<std::optional<AddressRegionResult>> showAddressRegionDialog(const QWidget* context, qint64 districtCode) {
    return KeloNavigator::showDialog(context, new AddressRegionDialog(districtCode)).map([](const QVariant& r) {
        // Closing without a result gives an empty list here, and so none; confirm sends exactly
        // two strings, the code and the joined names.
        const QStringList parts = r.toStringList();
        if (parts.size() != 2) return std::optional<AddressRegionResult>();
        return std::optional<AddressRegionResult>(AddressRegionResult{.code = parts[0].toLongLong(), .text = parts[1]});
    });
}

}  // namespace kelo

#include "moc_address_region_dialog.cpp"
