/*
 * Builds the two-answer dialog for a desk whose booking is close: a sentence with the desk title
 * and the booking's clock time, then a grid of time, contact and guest count. The constructor does
 * all the work in one pass, formatting through the helpers above it and handing the finished
 * widget to the KeloAlertCustom base. Both buttons close through KeloNavigator::pop with a number,
 * which is how the answer reaches whoever opened the dialog.
 */
#include "pages/desk/desk_detail/widgets/desk_conflict_selector_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelo {

namespace {

constexpr int kConflictWidth = 412;
constexpr int kConflictHeight = 280;

// "09:05" of "2025-03-03 09:05:00"; the text itself when it is shorter.
QString bookingClock(const QString& reserveTime) {
    // The clock starts after the ten characters of the date and one separator, so characters 11 to
    // 15 must exist, hence the minimum of 16.
    return reserveTime.size() >= 16 ? reserveTime.mid(11, 5) : reserveTime;
}

// "王先生 13800138000", "Mr. Wang 13800138000". The back-end keeps the
// salutation in the contact ("王先生"), so it is not added a second time.
QString bookedBy(const ReserveDeskStoreDeskListItem& booking) {
    const auto& tr = t().desk.conflict.customerGender;
    const QString gender = booking.sex == 1 ? tr.male : tr.female;
    QString text;
    if (LocaleSettings::instance().currentLocale() == AppLocale::zh) {
        // Only the zh branch tests for a salutation at the end: "王先生" stays as it is, while "王"
        // gets the gender text appended.
        const bool saluted = booking.contact.endsWith(u"先生") || booking.contact.endsWith(u"女士");
        text = saluted ? booking.contact : booking.contact + gender;
    } else {
        text = gender + u' ' + reserveContactWithoutSalutation(booking.contact);
    }
    // The mobile is optional and may also be present but empty; both cases leave no trailing
    // space.
    if (booking.mobile && !booking.mobile->isEmpty()) text += u' ' + *booking.mobile;
    return text;
}

}  // namespace

// The cancel slot is a real answer here, seating the booking with 2. Callers must tell it apart
// from a dismissal, which carries no number.
DeskConflictSelectorDialog::DeskConflictSelectorDialog(const ReserveDeskStoreDeskListItem& booking,
                                                       const QString& deskTitle, QWidget* parent)
    : KeloAlertCustom(
          {.height = kConflictHeight,
           .width = kConflictWidth,
           .titleKey = {QStringLiteral("desk.conflict.title")},
           .cancelKey = {QStringLiteral("desk.conflict.booking")},
           .confirmKey = {QStringLiteral("desk.conflict.walkIn")}},
          {.onCancel = [this] { KeloNavigator::pop(this, 2); }, .onConfirm = [this] { KeloNavigator::pop(this, 1); }},
          parent) {
    setObjectName(QStringLiteral("deskConflictSelectorDialog"));
    const auto& tr = t().desk.conflict;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QLabel* message = keloLabel(tr.message(deskTitle, bookingClock(booking.reserveTime)), 14, 400, KeloColor::message, content);
    message->setWordWrap(true);
    column->addWidget(message);
    const QList<std::pair<QString, QString>> rows = {
        {tr.timeLabel, booking.reserveTime},
        {tr.contactLabel, bookedBy(booking)},
        {tr.guestLabel, tr.guestCount(booking.seats)},
    };
    // One grid, so that the three values start in one column whatever the labels' widths.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(1, 1);
    int r = 0;
    for (const auto& [label, value] : rows) {
        // Top alignment keeps a label level with the first line of its value when the value wraps.
        grid->addWidget(keloLabel(label, 14, 400, KeloColor::secondaryText, content), r, 0, Qt::AlignLeft | Qt::AlignTop);
        QLabel* v = keloLabel(value, 14, 400, KeloColor::text, content);
        v->setObjectName(QStringLiteral("deskConflictValue"));
        v->setWordWrap(true);
        grid->addWidget(v, r, 1, Qt::AlignTop);
        // Filled in the same loop as the grid, so rowTexts() keeps the order shown on screen.
        rows_ << label + u'|' + value;
        ++r;
    }
    column->addLayout(grid);
    setContentWidget(content);
}

}  // namespace kelo

#include "moc_desk_conflict_selector_dialog.cpp"
