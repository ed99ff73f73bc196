/*
 * Builds the kitchen ticket dialog, where two rows, both ticked at first, choose which tickets to
 * print, and sends the choice to the desk detail repository. The rows hand their checkboxes back
 * to the dialog, which flips them on taps and reads them only on confirm. A successful print
 * closes the dialog, while a refused one leaves it open with the ticks as they were.
 */
#include "pages/desk/desk_detail/page/desk_order_print_dialog.h"

#include "i18n/translations.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

// One choice: the box with its title, then what the ticket is for.
class PrintChoiceRow : public QWidget {
public:
    // `box` is an out parameter: the row creates and parents the checkbox, and the caller's
    // pointer is set to it. With the box at its 44 minimum, the description starts at 20 + 44 + 8
    // + 130 + 8 = 210.
    PrintChoiceRow(const QString& name, const QString& title, const QString& description, KeloCheckbox*& box) {
        setObjectName(name);
        setFixedSize(DeskOrderPrintDialog::kWidth, 60);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(20, 0, 20, 0);
        row->setSpacing(8);
        box = new KeloCheckbox({.checked = true, .minWidth = 44}, this);
        box->setObjectName(name + u"Box"_s);
        box->setFixedHeight(44);
        row->addWidget(box);
        auto* t = keloLabel(title, 14, 600, KeloColor::text, this);
        t->setFixedWidth(130);
        row->addWidget(t);
        auto* d = keloLabel(description, 14, 400, KeloColor::secondaryText, this);
        d->setFixedWidth(350);
        d->setWordWrap(true);
        row->addWidget(d);
        row->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(KeloColor::separator);
        // The last pixel row is height() - 1, so 59 in a 60-high row; a line at 60 would be
        // clipped.
        p.drawLine(0, height() - 1, width(), height() - 1);
    }
};

}  // namespace

DeskOrderPrintDialog::DeskOrderPrintDialog(QWidget* parent) : KeloDialogLayout(kWidth, kHeight, nullptr, parent) {
    setObjectName(u"deskOrderPrintDialog"_s);
    setPadding(QMargins());
    const auto& tx = t().desk.orderPrint;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = tx.title}, body));
    column->addSpacing(20);
    auto* band = new QWidget(body);
    band->setObjectName(u"deskOrderPrintBand"_s);
    band->setAttribute(Qt::WA_StyledBackground, true);
    // The id selector keeps the fill on the band itself, so the label inside doesn't take it.
    band->setStyleSheet(u"#deskOrderPrintBand { background: #F2F5F8; }"_s);
    band->setFixedSize(kWidth, 50);
    auto* bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(20, 0, 20, 0);
    bandRow->addWidget(keloLabel(tx.kitchenTicket, 14, 600, KeloColor::text, band));
    column->addWidget(band);
    // This call also fills `summary_`, so both rows must be built before the loop below connects
    // the boxes.
    column->addWidget(new PrintChoiceRow(u"deskPrintSummary"_s, tx.kitchenTotal, tx.kitchenTotalDesc, summary_));
    column->addWidget(new PrintChoiceRow(u"deskPrintSplit"_s, tx.kitchenSplit, tx.kitchenSplitDesc, split_));
    column->addStretch(1);
    auto* footer = new KeloDialogFooter({.onConfirm = [this] { confirm(); }}, body);
    footer->setContentsMargins(20, 0, 20, 20);
    column->addWidget(footer);
    setChild(body);
    for (KeloCheckbox* box : {summary_, split_})
        connect(box, &KeloTapArea::tapped, box, [box] { box->setChecked(!box->isChecked()); });
}

void DeskOrderPrintDialog::confirm() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) scope = ProviderScope::root();
    // `busy_` drops a second confirm while a print request is still running, so one choice isn't
    // sent twice.
    if (!scope || busy_) return;
    busy_ = true;
    QPointer<DeskOrderPrintDialog> self(this);
    // Split goes first and summary second, the reverse of the rows on screen: with only the
    // summary ticked this sends (0, 1).
    scope->read(deskDetailRepositoryProvider)
        ->deskOrderPrint(split_->isChecked() ? 1 : 0, summary_->isChecked() ? 1 : 0)
        .then(this, [self](bool ok) {
            // The dialog may be destroyed before the answer arrives, which turns `self` null.
            if (!self) return;
            self->busy_ = false;
            if (ok) KeloNavigator::pop(self);
        });
}

Future<QVariant> showDeskOrderPrintDialog(const QWidget* context) {
    return KeloNavigator::showDialog(context, new DeskOrderPrintDialog);
}

}  // namespace kelo

#include "moc_desk_order_print_dialog.cpp"
