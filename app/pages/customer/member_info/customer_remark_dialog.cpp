/*
 * Shows a member's remarks a page at a time and lets staff add or delete one. Every list request
 * goes through readPage, which stores the answer, redraws and, for page 1, reports the first
 * listed remark to onChanged_. The delicate path is a save whose outcome is unknown: send keeps
 * its words and the ids listed before it in lost_, and save then reads page 1 again before it
 * sends anything. The flags saving_, loading_ and closed_ guard against a second save, drive what
 * the list shows and let the dialog be popped once. Answers arrive later, so callbacks check that
 * the dialog still exists, and those of requests also that it is open, before they touch it.
 */
#include "pages/customer/member_info/customer_remark_dialog.h"

#include "pages/customer/customer_360/state/customer_analysis_store.h"
#include "provider/provider_scope.h"

#include <QPointer>

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/apis/customer_api.h"
#include "utils/json/model.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

constexpr int kRemarkInputHeight = 92;

// Keeps the meta line readable when a remark comes without an operator or a time: an empty text
// becomes "-".
QString remarkOrDash(const QString& text) { return text.isEmpty() ? u"-"_s : text; }

}  // namespace

// Builds the widgets once and leaves their texts empty; redraw fills them from the current state
// and language, so a language change needs no rebuild.
CustomerRemarkDialog::CustomerRemarkDialog(qint64 memberId, RemarkChanged onChanged, QWidget* parent)
    : KeloDialogLayout(kWidth, kHeight, nullptr, parent), memberId_(memberId), onChanged_(std::move(onChanged)) {
    setObjectName(u"customerRemarkDialog"_s);
    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    header_ = new KeloDialogHeader({.padding = QMargins(), .onClose = [this] { close(); }}, column);
    v->addWidget(header_);

    // The remark being typed.
    auto* inputRow = new QHBoxLayout;
    inputRow->setSpacing(8);
    contentLabel_ = keloLabel(QString(), 14, 400, KeloColor::text, column);
    inputRow->addWidget(contentLabel_, 0, Qt::AlignTop);
    // The bordered box around the field; the rule names it so its children keep no border.
    auto* box = new QFrame(column);
    box->setObjectName(u"customerRemarkBox"_s);
    box->setStyleSheet(u"#customerRemarkBox { background: white; border: 1px solid #E5E6EB; border-radius: 4px; }"_s);
    box->setFixedHeight(kRemarkInputHeight);
    auto* b = new QVBoxLayout(box);
    b->setContentsMargins(10, 6, 10, 6);
    field_ = new KeloTextField({.keyboardType = KeloInputType::multiline, .maxLines = 3, .maxLength = kMaxLength}, box);
    field_->setObjectName(u"customerRemarkInput"_s);
    b->addWidget(field_, 1);
    inputRow->addWidget(box, 1);
    v->addLayout(inputRow);
    v->addSpacing(12);

    // The earlier remarks take the rest.
    auto* list = new QWidget(column);
    listBox_ = new QVBoxLayout(list);
    listBox_->setContentsMargins(0, 0, 0, 0);
    v->addWidget(list, 1);

    // A row of its own below the list, so that redraw can hide the page label and both buttons
    // together.
    pager_ = new QWidget(column);
    pager_->setObjectName(u"customerRemarkPager"_s);
    pager_->setFixedHeight(36);
    auto* ph = new QHBoxLayout(pager_);
    ph->setContentsMargins(0, 0, 0, 0);
    ph->setSpacing(8);
    ph->addStretch(1);
    pageLabel_ = keloLabel(QString(), 13, 400, KeloColor::secondaryText, pager_);
    ph->addWidget(pageLabel_);
    previous_ = new KeloGlyphButton(KeloIcon::chevronLeft, 16, KeloColor::text, pager_);
    previous_->setFixedSize(32, 32);
    next_ = new KeloGlyphButton(KeloIcon::chevronRight, 16, KeloColor::text, pager_);
    next_->setFixedSize(32, 32);
    ph->addWidget(previous_);
    ph->addWidget(next_);
    connect(previous_, &KeloTapArea::tapped, this, &CustomerRemarkDialog::previousPage);
    connect(next_, &KeloTapArea::tapped, this, &CustomerRemarkDialog::nextPage);
    v->addWidget(pager_);

    footer_ = new KeloDialogFooter({.onConfirm = [this] { save(); }, .onCancel = [this] { close(); }}, column);
    v->addWidget(footer_);
    setChild(column);
    bindTexts(this, [this](const Translations&) { redraw(); });
}

// Rounds up and never goes below 1. Were kPageSize 10, 21 remarks would give (21 + 9) / 10 = 3
// pages, and none would give 0, raised to 1 so that the label and the page limits still hold.
int CustomerRemarkDialog::pageCount() const { return std::max<int>(1, int((total_ + kPageSize - 1) / kPageSize)); }

void CustomerRemarkDialog::showEvent(QShowEvent* event) {
    KeloDialogLayout::showEvent(event);
    // A widget can be shown more than once; only the first show starts the reading, so a later one
    // keeps the page and rows in hand.
    if (started_) return;
    started_ = true;
    // The first page once the dialog is on screen.
    QTimer::singleShot(0, this, &CustomerRemarkDialog::loadPage);
}

void CustomerRemarkDialog::loadPage() { readPage({}); }

// Asks for page_ and runs `then`, if given, after the state is stored and drawn: true for a page
// read, false for a failed one. When the dialog is closed or gone, `then` is not called at all, so
// nothing that must happen in any case may depend on it.
void CustomerRemarkDialog::readPage(std::function<void(bool read)> then) {
    if (!isOpen()) return;
    loading_ = true;
    redraw();
    // page_ can change while the request runs, so the number asked for is kept to tell whether the
    // answer is a first page.
    const int page = page_;
    QPointer<CustomerRemarkDialog> self(this);
    CustomerApi().customerOperationRemarkListGet(memberId_, page).then(
        this, [self, page, then](const ApiOutcome<BaseApiModelEx<CustomerOperationRemarkListData>>& r) {
            if (!self || !self->isOpen()) return;
            self->loading_ = false;
            const auto* a = r.taken();
            // A failed read leaves remarks_ and total_ as the last good read set them, so the
            // earlier rows come back. The toast appears only when the store answered with a
            // message of its own.
            if (!a || !a->data) {
                if (const auto* no = r.answer(); no && !no->msg.isEmpty()) KeloNavigator::showToast(self, no->msg);
                self->redraw();
                if (then) then(false);
                return;
            }
            self->remarks_ = a->data->list;
            self->total_ = a->data->count;
            // These ids are what send later compares against, so they follow page 1 alone; turning
            // to another page leaves them as they are.
            if (page == 1) {
                self->firstPageIds_.clear();
                for (const CustomerOperationRemark& remark : std::as_const(self->remarks_))
                    self->firstPageIds_.insert(remark.id);
            }
            self->redraw();
            // Runs on every first page read, the one at opening included, and after a delete that
            // leads back to page 1. An empty list is reported as nullopt.
            if (page == 1 && self->onChanged_)
                self->onChanged_(self->remarks_.isEmpty() ? std::nullopt
                                                          : std::optional<CustomerOperationRemark>(self->remarks_.first()));
            if (then) then(true);
        });
}

// Tells whether page 1 now lists the words of the lost save under an id that was not there before
// it. With ids 7 and 8 listed before, a remark 9 with the same words counts, while an 8 with the
// same words does not. Other pages give false, because the ids kept are those of page 1.
bool CustomerRemarkDialog::lostRemarkListed() const {
    if (!lost_ || page_ != 1) return false;
    for (const CustomerOperationRemark& remark : remarks_)
        if (remark.remark == lost_->text && !lost_->before.contains(remark.id)) return true;
    return false;
}

void CustomerRemarkDialog::previousPage() {
    if (page_ <= 1) return;
    // Moved before the reading, since readPage asks for whatever page_ holds.
    --page_;
    loadPage();
}

void CustomerRemarkDialog::nextPage() {
    if (page_ >= pageCount()) return;
    ++page_;
    loadPage();
}

// Asks first, then deletes and reads the page again; the row stays in the list until the store has
// answered.
void CustomerRemarkDialog::deleteRemark(int index) {
    if (index < 0 || index >= remarks_.size() || !isOpen()) return;
    // The id is taken before the question: the list may be read again while the alert is open, and
    // the index could then mean another remark.
    const qint64 id = remarks_[index].id;
    QPointer<CustomerRemarkDialog> self(this);
    showKeloAlert(this, {.height = 152,
                         .titleKey = {QStringLiteral("customer.customerDetail.customer360.remarkDeleteTitle")},
                         .contentKey = {QStringLiteral("customer.customerDetail.customer360.remarkDeleteConfirm")}})
        .then(this, [self, id](DialogResult result) {
            if (result != 1 || !self || !self->isOpen()) return;
            CustomerApi().customerOperationRemarkDelete(id).then(self, [self](const ApiOutcome<BaseApiModel>& r) {
                if (!self || !self->isOpen()) return;
                if (r.unknown()) {
                    // It may be gone: the page as the store holds it now.
                    KeloNavigator::showToast(self, t().customer.customerDetail.customer360.remarkDeleteUnknown);
                    return self->loadPage();
                }
                // With the unknown outcome handled above, what is left here is a refusal, so its
                // message can be read; the list stays as it was.
                if (!r.taken()) {
                    if (!r.refusal()->message.isEmpty()) KeloNavigator::showToast(self, r.refusal()->message);
                    return;
                }
                // The last remark of a later page gone: that page is gone too.
                if (self->remarks_.size() == 1 && self->page_ > 1) --self->page_;
                self->loadPage();
            });
        });
}

// Trims the text, turns an empty one away with the hint, and sends the rest, at once or after a
// look at page 1 when an earlier save was left unknown.
void CustomerRemarkDialog::save() {
    // saving_ stays true from here until the add, or the reading around it, has ended, so a second
    // tap on confirm does nothing.
    if (saving_ || !isOpen()) return;
    const QString text = field_->controller()->text().trimmed();
    if (text.isEmpty()) {
        KeloNavigator::showToast(this, t().customer.customerDetail.customer360.remarkInputHint);
        return;
    }
    saving_ = true;
    if (!lost_) return send(text);
    // The last save may have added it: the remarks are read before anything goes.
    page_ = 1;
    QPointer<CustomerRemarkDialog> self(this);
    readPage([self, text](bool read) {
        if (!self) return;
        const auto& tr = t().customer.customerDetail.customer360;
        // Without the list nobody can say whether the words were added, so nothing is sent. lost_
        // is kept, and the next save looks again.
        if (!read) {
            self->saving_ = false;
            self->redraw();
            return self->tellLost(tr.remarkLostUnread);
        }
        // The same words already listed are not sent a second time; the user is told instead, and
        // lost_ stays. Changed words are another remark and pass on to send.
        if (self->lost_->text == text && self->lostRemarkListed()) {
            self->saving_ = false;
            self->redraw();
            return self->tellLost(tr.remarkLostListed);
        }
        // Cleared only once the list was read and did not stand in the way; from here the new save
        // has its own outcome.
        self->lost_.reset();
        self->send(text);
    });
}

// Expects saving_ to be set by save already; the redraw puts the saving text on the confirm
// button.
void CustomerRemarkDialog::send(const QString& text) {
    redraw();
    // Copied before the request, because the reading that follows an unknown outcome replaces
    // firstPageIds_ and could already hold the new remark.
    const QSet<qint64> before = firstPageIds_;
    QPointer<CustomerRemarkDialog> self(this);
    CustomerApi().customerOperationRemarkAdd(memberId_, text).then(
        this, [self, text, before](const ApiOutcome<BaseApiModelEx<CustomerOperationRemarkAddData>>& r) {
            if (!self || !self->isOpen()) return;
            // The remark in the answer goes straight to onChanged_, with no further reading of the
            // list, as the dialog closes.
            if (const auto* a = r.taken(); a && a->data) {
                self->saving_ = false;
                if (self->onChanged_) self->onChanged_(a->data->remark);
                self->close();
                return;
            }
            if (r.unknown()) {
                // Another terminal could add the same words: nothing the
                // store lists proves this one. Told so, with the remarks as
                // the store lists them; the next save reads them first.
                self->lost_ = LostRemark{text, before};
                self->page_ = 1;
                // saving_ is cleared only when this reading ends, so no save can start between the
                // lost answer and the look at the list.
                self->readPage([self](bool read) {
                    if (!self) return;
                    self->saving_ = false;
                    self->redraw();
                    const auto& tr = t().customer.customerDetail.customer360;
                    self->tellLost(!read ? tr.remarkLostUnread
                                         : self->lostRemarkListed() ? tr.remarkLostListed : tr.remarkLostNotListed);
                });
                return;
            }
            // After a refusal the dialog stays open with the typed text still in the field, ready
            // for another try.
            self->saving_ = false;
            if (const auto* no = r.answer(); no && !no->msg.isEmpty()) KeloNavigator::showToast(self, no->msg);
            self->redraw();
        });
}

// Tells how the lost save stands, with a single button, since there is nothing to choose. The
// callers clear saving_ first, so the user can save again afterwards.
void CustomerRemarkDialog::tellLost(const QString& content) {
    showKeloAlert(this, {.title = t().customer.customerDetail.customer360.remarkLostTitle,
                         .content = content,
                         .height = 200,
                         .hideCancel = true});
}

void CustomerRemarkDialog::close() {
    // Close, cancel and a finished save all end here; the flag lets only the first of them pop the
    // dialog.
    if (closed_) return;
    closed_ = true;
    field_->clearFocus();
    KeloNavigator::pop(this);
}

// Brings every text and button in line with the state. It can be called at any time and runs after
// each change of loading_, saving_ or the page read, as well as for new texts.
void CustomerRemarkDialog::redraw() {
    const auto& tr = t().customer.customerDetail.customer360;
    header_->setTitle(tr.remarkDialogTitle);
    contentLabel_->setText(tr.remarkContent);
    field_->setHintText(tr.remarkInputHint);
    footer_->confirmButton()->setText(saving_ ? tr.remarkSaving : t().common.confirm);
    // Hidden while all remarks fit on one page: a total equal to kPageSize needs no pager, one
    // more does.
    pager_->setVisible(total_ > kPageSize);
    pageLabel_->setText(tr.remarkPage(page_, pageCount()));
    // A button that cannot turn the page shows faded.
    for (auto [button, on] : {std::pair{previous_, page_ > 1}, std::pair{next_, page_ < pageCount()}}) {
        button->setEnabled(on);
        // The effect is made at the first redraw and then reused; the button owns it, so only the
        // opacity changes later.
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect());
        if (!fade) button->setGraphicsEffect(fade = new QGraphicsOpacityEffect(button));
        fade->setOpacity(on ? 1.0 : 0.3);
    }
    previous_->setToolTip(tr.previousPage);
    next_->setToolTip(tr.nextPage);
    redrawList();
}

// Chooses between spinner, empty line and rows, then matches the rows to remarks_.
void CustomerRemarkDialog::redrawList() {
    const auto& tr = t().customer.customerDetail.customer360;
    if (!listContent_) {
        // Made once: the spinner, the empty line and the scrolling rows,
        // keyed by remark (a remark listed again keeps its row, a press on
        // its Delete and the list's scroll place).
        loadingView_ = new KeloPageLoading({.size = QSize(40, 40), .color = Qt::transparent});
        listBox_->addWidget(loadingView_);
        emptyView_ = keloLabel(QString(), 14, 400, KeloColor::secondaryText, nullptr);
        emptyView_->setAlignment(Qt::AlignCenter);
        listBox_->addWidget(emptyView_);
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        keloTouchScroll(scroll);
        auto* rows = new QWidget;
        auto* rv = new QVBoxLayout(rows);
        rv->setContentsMargins(0, 0, 0, 0);
        rv->setSpacing(0);
        rv->addStretch(1);
        rows_ = new KeloKeyedChildren(rv, this);
        scroll->setWidget(rows);
        listBox_->addWidget(scroll);
        // Set last, and also the mark that the three views exist, so later redraws skip the
        // building.
        listContent_ = scroll;
    }
    emptyView_->setText(tr.remarkEmpty);
    // A page read again shows the rows there are until it answers.
    const bool shown = rows_->count() > 0;
    loadingView_->setVisible(loading_ && !shown);
    emptyView_->setVisible(!loading_ && remarks_.isEmpty());
    // The first reading shows the spinner, as there are no rows yet. Turning from a filled page
    // keeps its rows visible until the answer, and only then can the empty line take their place.
    listContent_->setVisible(loading_ ? shown : !remarks_.isEmpty());
    // While a page is being read the rows and remarks_ still belong together, so a tap on a row
    // finds its own remark.
    if (loading_) return;
    QStringList keys;
    keys.reserve(remarks_.size());
    // The key is the whole remark as JSON, not just its id: a remark whose words changed gets a
    // new key and so a new row. That is why the body text is set only when a row is built.
    for (const CustomerOperationRemark& remark : std::as_const(remarks_)) keys << QString::fromUtf8(json::toText(remark));
    auto* rows = static_cast<QScrollArea*>(listContent_)->widget();
    // Sets what can change on a row that is kept: the line above it, which the first row hides,
    // and the texts that depend on the language.
    const auto show = [this](QWidget* row, int i) {
        const auto& tx = t().customer.customerDetail.customer360;
        const CustomerOperationRemark& remark = remarks_[i];
        row->findChild<QFrame*>(u"remarkLine"_s)->setVisible(i > 0);
        row->findChild<QLabel*>(u"remarkMeta"_s)
            ->setText(tx.remarkMeta(remarkOrDash(remark.operatorName), remarkOrDash(remark.createTime)));
        row->findChild<KeloGlyphButton*>()->setToolTip(tx.remarkDelete);
    };
    // The builder holds `show` by reference, so it is valid only while this call runs and must not
    // be stored for later.
    rows_->update(
        keys,
        [this, rows, &show](int i) -> QWidget* {
            auto* row = new QWidget(rows);
            row->setObjectName(u"remarkRow"_s);
            auto* column = new QVBoxLayout(row);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            auto* line = new QFrame(row);
            line->setObjectName(u"remarkLine"_s);
            line->setFixedHeight(1);
            line->setStyleSheet(u"background: #E5E6EB;"_s);
            column->addWidget(line);
            auto* h = new QHBoxLayout;
            h->setContentsMargins(0, 8, 0, 8);
            h->setSpacing(12);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(4);
            // Remarks are staff text: plain, wrapped.
            QLabel* body = keloLabel(remarks_[i].remark, 14, 400, KeloColor::text, row);
            body->setTextFormat(Qt::PlainText);
            body->setWordWrap(true);
            QLabel* meta = keloLabel(QString(), 12, 400, KeloColor::secondaryText, row);
            meta->setObjectName(u"remarkMeta"_s);
            meta->setTextFormat(Qt::PlainText);
            texts->addWidget(body);
            texts->addWidget(meta);
            h->addLayout(texts, 1);
            auto* remove = new KeloGlyphButton(KeloIcon::delete_, 16, KeloColor::danger, row);
            remove->setFixedSize(32, 32);
            // The row's place at the tap: a kept row may have moved.
            connect(remove, &KeloTapArea::tapped, this, [this, row] {
                // Rows stand in the order of remarks_, so the position is also the index of the
                // remark. A row no longer in the list gives -1 and its tap is ignored.
                const int at = int(rows_->children().indexOf(row));
                if (at >= 0) deleteRemark(at);
            });
            h->addWidget(remove, 0, Qt::AlignVCenter);
            column->addLayout(h);
            show(row, i);
            return row;
        },
        show);
    // Refilled after every update so that both lists follow the present rows in order and keep no
    // pointer to a row that was dropped.
    metaLabels_.clear();
    deletes_.clear();
    for (QWidget* row : rows_->children()) {
        metaLabels_ << row->findChild<QLabel*>(u"remarkMeta"_s);
        deletes_ << row->findChild<KeloGlyphButton*>();
    }
}

Future<DialogResult> showCustomerOperationRemarkDialog(const QWidget* context, qint64 memberId) {
    // The member's latest remark lives in its operation detail: the drawer's
    // and the member cards' analysis (scene 1) is read again after a change.
    QPointer<ProviderScope> scope = ProviderScope::of(context);
    // Ignores the remark handed over and has the detail read anew instead. The scope is held
    // weakly, so a change reported after it is gone does nothing.
    auto changed = [scope, memberId](const std::optional<CustomerOperationRemark>&) {
        if (scope) scope->read(customerAnalysisProvider)->invalidateOperationDetail(memberId, 1);
    };
    return toDialogResult(KeloNavigator::showDialog(context, new CustomerRemarkDialog(memberId, changed)));
}

}  // namespace kelo

#include "moc_customer_remark_dialog.cpp"
