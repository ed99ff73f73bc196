#include "pages/desk/desk_detail/widgets/open_desk_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "widgets/common/kelo_add_minus.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_remark_input.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <limits>

namespace kelo {

namespace {

constexpr int kOpenDeskWidth = 480;
constexpr int kOpenDeskHeight = 400;
constexpr int kOpenDeskMaxGuests = 999;

}  // namespace

OpenDeskDialog::OpenDeskDialog(const QString& title, int initialGuests, qint64 seats, QWidget* parent)
    : KeloDialogLayout(kOpenDeskWidth, kOpenDeskHeight, nullptr, parent) {
    setObjectName(QStringLiteral("openDeskDialog"));
    setPadding({});
    const auto& tr = t();
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = tr.desk.openDesk.deskInfo + QStringLiteral("  ") + title}, body));

    auto* content = new QVBoxLayout;
    content->setContentsMargins(20, 0, 20, 0);
    content->setSpacing(16);
    auto* guestsRow = new QHBoxLayout;
    QLabel* guestsLabel = keloLabel(tr.desk.openDesk.diningCount, 14, 400, KeloColor::text, body);
    guestsRow->addWidget(guestsLabel);
    if (seats > 0) {
        guestsRow->addSpacing(8);
        guestsRow->addWidget(keloLabel(QStringLiteral("(%1)").arg(seats), 14, 400, KeloColor::secondaryText, body));
    }
    guestsRow->addStretch(1);
    guests_ = new KeloAddAndMinus({.value = std::max(0, initialGuests), .max = kOpenDeskMaxGuests, .min = 0,
                                   .editable = true, .showValue = true},
                                  body);
    connect(guests_, &KeloAddAndMinus::changed, guests_, [this](const QString&, int value) { guests_->setValue(value); });
    guestsRow->addWidget(guests_);
    content->addLayout(guestsRow);

    content->addWidget(keloLabel(tr.desk.openDesk.remark, 14, 400, KeloColor::text, body));
    remark_ = new KeloDialogRemarkInput(tr.desk.openDesk.remarkPlaceholder, body);
    remark_->setFixedWidth(kOpenDeskWidth - 40);
    content->addWidget(remark_);

    auto* depositRow = new KeloTapArea(body);
    depositRow->setObjectName(QStringLiteral("openDeskDepositRow"));
    auto* d = new QHBoxLayout(depositRow);
    d->setContentsMargins(0, 0, 0, 0);
    d->setSpacing(8);
    deposit_ = new KeloCheckbox({}, depositRow);
    // The whole row, box and caption, is the tap target.
    deposit_->setAttribute(Qt::WA_TransparentForMouseEvents);
    d->addWidget(deposit_);
    d->addWidget(keloLabel(tr.deposit.openDesk.collectDeposit, 14, 400, KeloColor::text, depositRow));
    d->addStretch(1);
    connect(depositRow, &KeloTapArea::tapped, deposit_, [this] { deposit_->setChecked(!deposit_->isChecked()); });
    content->addWidget(depositRow);
    content->addStretch(1);
    column->addLayout(content, 1);

    auto* footWrap = new QWidget(body);
    auto* footRow = new QHBoxLayout(footWrap);
    footRow->setContentsMargins(20, 0, 20, 0);
    footer_ = new KeloDialogFooter({.onConfirm = [this] { confirm(); }, .confirmText = tr.desk.openDesk.confirm}, footWrap);
    footRow->addWidget(footer_);
    column->addWidget(footWrap);
    setChild(body);
}

QWidget* OpenDeskDialog::depositRow() const { return deposit_->parentWidget(); }

QVariantMap OpenDeskDialog::answer() const {
    return {{QStringLiteral("num"), guests_->count()},
            {QStringLiteral("remark"), remark_->text()},
            {QStringLiteral("collectDeposit"), deposit_->isChecked()},
            {QStringLiteral("memberId"), qint64(0)},
            {QStringLiteral("memberMobile"), QString()}};
}

void OpenDeskDialog::confirm() {
    if (guests_->count() < 1) {
        KeloNavigator::showToast(this, t().desk.openDesk.validation.diningCountRequired);
        return;
    }
    KeloNavigator::pop(this, answer());
}

}  // namespace kelo
