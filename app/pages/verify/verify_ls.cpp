/*
 * Lays out the records column beside a work area and keeps that area showing the view the shared
 * state asks for. The constructor hands the same holders_ to the list and to each view, so a tap
 * in the list or a scanned code reaches the page through the holders' changed signals. Those lead
 * to refresh(), which picks code entry, ticket or record from the two ids and either updates the
 * view in place or replaces it.
 */
#include "pages/verify/verify_ls.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/verify/verify_views.h"
#include "widgets/business/global_menu.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

class WorkHeader : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), KeloColor::white);
        p.fillRect(QRect(0, height() - 1, width(), 1), KeloColor::separator);
    }
};

}  // namespace

VerifyLs::VerifyLs(QWidget* parent) : QWidget(parent) {
    setObjectName(u"VerifyLs"_s);
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    list_ = new VerifyList(&holders_, body);
    row->addWidget(list_);
    auto* right = new QWidget(body);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new WorkHeader(right);
    header->setFixedHeight(60);
    // The arrow is placed by hand outside headerRow: it ends at 8 + 44 = 52, inside the 60 left
    // free on either side, so the title stays clear of it and centred whether the arrow shows or
    // not.
    back_ = new KeloGlyphButton(KeloIcon::chevronLeft, 22, KeloColor::text, header);
    back_->setObjectName(u"verifyBack"_s);
    back_->setGeometry(8, 8, 44, 44);
    connect(back_, &KeloTapArea::tapped, this, &VerifyLs::tapBack);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(60, 0, 60, 0);
    title_ = keloLabel(QString(), 16, 600, KeloColor::text, header);
    title_->setAlignment(Qt::AlignCenter);
    headerRow->addWidget(title_, 1);
    column->addWidget(header);
    area_ = new QWidget(right);
    auto* areaLayout = new QVBoxLayout(area_);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(area_, 1);
    row->addWidget(right, 1);

    scaffold_ = new KeloScaffold(body, this);
    scaffold_->setBackgroundColor(KeloColor::white);
    scaffold_->setAppBar(new WindowsTitleBarContainer(u"/verify-list"_s));
    scaffold_->setDrawer(new GlobalMenu);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold_);

    connect(&holders_.ticket, &Notifier::changed, this, &VerifyLs::refresh);
    connect(&holders_.record, &Notifier::changed, this, &VerifyLs::refresh);
    // A language switch sets the texts of the view there is.
    bindTexts(this, [this](const Translations&) {
        // refresh() returns early for a code entry that stays, so its texts need this call of
        // their own; the other views take theirs in refresh().
        if (VerifyScan* s = scan()) s->retext();
        refresh();
    });
}

VerifyScan* VerifyLs::scan() const { return qobject_cast<VerifyScan*>(work_.data()); }
VerifyDetail* VerifyLs::ticket() const { return qobject_cast<VerifyDetail*>(work_.data()); }
VerifyRecordDetail* VerifyLs::record() const { return qobject_cast<VerifyRecordDetail*>(work_.data()); }
QString VerifyLs::title() const { return title_->text(); }

void VerifyLs::tapBack() {
    // With both ids set the ticket is the one shown, so the record goes first; clearing the ticket
    // first could make refresh() build a record view only to drop it.
    holders_.record.clear();
    holders_.ticket.clear();
}

void VerifyLs::refresh() {
    const auto& tr = t().verify.shell;
    // An id of 0 means none, and a ticket wins over a record: ticket 12 with record 7 gives kind
    // 1, id 12.
    const int kind = holders_.ticket.id() != 0 ? 1 : holders_.record.id() != 0 ? 2 : 0;
    const qint64 id = kind == 1 ? holders_.ticket.id() : kind == 2 ? holders_.record.id() : 0;
    title_->setText(kind == 1 ? tr.ticketDetail : kind == 2 ? tr.verifyDetail : QString());
    back_->setVisible(kind != 0);
    // The view stays while it shows the same: the code entry (a refused code
    // leaves what was typed), a ticket while it is the same ticket and a
    // record while it is the same record (a new answer of either, one
    // reloaded after its cancellation too, is set in place).
    if (work_ && kind == shownKind_ && id == shownId_) {
        if (kind == 1) ticket()->refresh();
        if (kind == 2 && !holders_.record.loading()) record()->refresh();
        return;
    }
    shownKind_ = kind;
    shownId_ = id;
    if (work_) {
        // The change may come from the old view's own callback, as when VerifyDetail clears the
        // ticket after a redemption, so the view is hidden now and deleted once control is back in
        // the event loop.
        work_->hide();
        work_->deleteLater();
    }
    QWidget* next = kind == 1   ? static_cast<QWidget*>(new VerifyDetail(&holders_, area_))
                    : kind == 2 ? static_cast<QWidget*>(new VerifyRecordDetail(&holders_, area_))
                                : static_cast<QWidget*>(new VerifyScan(&holders_, area_));
    // The code entry, a ticket and a record are steps of their own: the view
    // before leaves whole.
    next->setProperty(kKeloStepProperty, true);
    work_ = next;
    area_->layout()->addWidget(next);
    next->show();
}

}  // namespace kelo

#include "moc_verify_ls.cpp"
