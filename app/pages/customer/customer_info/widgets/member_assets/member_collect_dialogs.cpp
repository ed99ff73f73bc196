/*
 * Shows a member's collect activity with its paged records, and lets the cashier add or deduct
 * points. DialogCollectManage holds the summary and the table; its Adjust area opens
 * DialogCollectEdit on a copy of the summary and reads both again when that dialog reports a
 * change or an unknown result. In DialogCollectEdit a Confirm runs through confirm, ask and send.
 * When the answer to an adjustment is lost, the standing it was sent on is kept, and the next
 * Confirm reads the store's standing and compares the two before anything more is sent.
 */
#include "pages/customer/customer_info/widgets/member_assets/member_collect_dialogs.h"

#include "pages/customer/customer_info/widgets/member_asset_dialogs.h"
#include "pages/customer/customer_info/widgets/member_dialog_frame.h"

#include "i18n/translations.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// Behind the summary of both dialogs; name() turns it into the #rrggbb text that the style sheets
// need.
const QColor kCollectCard{0xF6, 0xF7, 0xFF};

// A grey caption above its bold value.
QLabel* collectStat(QHBoxLayout* row, const QString& caption, QWidget* parent) {
    // Returns the value label still empty: the caller keeps the pointer, and showSummary writes
    // the number once there is a standing to show.
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(keloLabel(caption, 12, 400, KeloColor::secondaryText, parent));
    QLabel* value = keloLabel(QString(), 16, 600, KeloColor::text, parent);
    column->addWidget(value);
    row->addLayout(column);
    return value;
}

// Points over the target, so 3 of 10 reads "3/10". The summary, the table and the messages share
// it, so a standing looks the same in each.
QString collectProgress(qint64 current, qint64 target) { return u"%1/%2"_s.arg(current).arg(target); }

// The standing of the activity as the store counts it.
bool sameCollectStanding(const MemberCollectInfoResp& a, const MemberCollectInfoResp& b) {
    // One differing field makes it a change. The activity's name is not compared, so a renamed
    // activity with equal numbers still counts as the same standing.
    return a.activityId == b.activityId && a.currentPointNum == b.currentPointNum &&
           a.totalPointNum == b.totalPointNum && a.successTimes == b.successTimes &&
           a.targetPointNum == b.targetPointNum;
}

}  // namespace

// The lines of the notes cell: first the operator, then the remark. A mobile without a name is
// left out, and a record with neither name nor remark gives a single "-", so the list is never
// empty.
QStringList memberCollectRecordNotes(const MemberCollectRecordItem& record) {
    const auto& tr = t().customer.collectManage;
    QStringList lines;
    if (!record.operatorName.isEmpty())
        lines << (record.operatorMobile.isEmpty() ? tr.operatorOnly(record.operatorName)
                                                  : tr.operatorFull(record.operatorName, record.operatorMobile));
    if (!record.remark.isEmpty()) lines << tr.remarkMeta(record.remark);
    if (lines.isEmpty()) lines << u"-"_s;
    return lines;
}

// --- The record ----------------------------------------------------------------------

DialogCollectManage::DialogCollectManage(qint64 memberId, MemberCollectInfoResp info, QWidget* parent)
    : KeloDialogLayout(750, 460, nullptr, parent), memberId_(memberId), info_(std::move(info)) {
    setObjectName(u"DialogCollectManage"_s);
    const auto& tr = t().customer.collectManage;
    QVBoxLayout* column = memberDialogColumn(this, tr.title, [this] { close(); });

    auto* card = new QWidget(this);
    card->setObjectName(u"collectSummary"_s);
    // Has the plain widget draw the style sheet's background and rounded corners. The rule selects
    // by object name, which keeps it off the labels inside.
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(u"#collectSummary{background:%1;border-radius:6px;}"_s.arg(kCollectCard.name()));
    auto* cv = new QVBoxLayout(card);
    cv->setContentsMargins(16, 12, 16, 12);
    cv->setSpacing(8);
    name_ = keloLabel(QString(), 14, 600, KeloColor::text, card);
    name_->setObjectName(u"collectActivity"_s);
    cv->addWidget(name_);
    auto* stats = new QHBoxLayout;
    stats->setSpacing(48);
    successTimes_ = collectStat(stats, tr.successTimes, card);
    successTimes_->setObjectName(u"collectSuccessTimes"_s);
    totalPoints_ = collectStat(stats, tr.totalPoint, card);
    totalPoints_->setObjectName(u"collectTotalPoints"_s);
    stats->addStretch(1);
    auto* adjust = new KeloTapArea(card);
    adjust->setObjectName(u"collectAdjust"_s);
    adjust->setMinimumSize(44, 44);
    auto* ah = new QHBoxLayout(adjust);
    ah->setContentsMargins(0, 0, 0, 0);
    QLabel* word = keloLabel(tr.adjust, 14, 600, KeloColor::accent, adjust);
    word->setAlignment(Qt::AlignCenter);
    // The word lies over the tap area; mouse events pass through it to the area that emits tapped.
    word->setAttribute(Qt::WA_TransparentForMouseEvents);
    ah->addWidget(word);
    connect(adjust, &KeloTapArea::tapped, this, &DialogCollectManage::openAdjustDialog);
    adjust_ = adjust;
    stats->addWidget(adjust, 0, Qt::AlignBottom);
    cv->addLayout(stats);
    auto* cardRow = new QHBoxLayout;
    cardRow->setContentsMargins(20, 0, 20, 12);
    cardRow->addWidget(card);
    column->addLayout(cardRow);

    auto* bodyRow = new QHBoxLayout;
    bodyRow->setContentsMargins(20, 0, 20, 16);
    stack_ = new QStackedWidget(this);
    bodyRow->addWidget(stack_);
    column->addLayout(bodyRow, 1);
    spinner_ = new KeloPageLoading({}, stack_);
    stack_->addWidget(spinner_);
    noData_ = new KeloNoData({.text = tr.empty}, stack_);
    stack_->addWidget(noData_);
    model_ = new KeloTableModel(this);
    const auto& c = tr.columns;
    // Makes a text column whose cell shows the row's value under the same key. Key and width are
    // captured by value because the cells are built after this constructor has returned. The label
    // is 8 narrower than the column, 4 of padding on either side: a 114 column wraps its text at
    // 106.
    auto small = [](const QString& key, const QString& title, qreal width) {
        return KeloTableColumn{.key = key,
                               .width = width,
                               .title = title,
                               .cellBuilder = [k = key, width](const KeloTableRow& row, int) -> QWidget* {
                                   // A time breaks between its day and its hour.
                                   QLabel* label =
                                       keloLabel(row.value(k).toString(), 12, 400, KeloColor::text, nullptr);
                                   label->setWordWrap(true);
                                   label->setFixedWidth(int(width) - 8);
                                   return label;
                               }};
    };
    KeloTableColumn notes{.key = u"notes"_s,
                          .title = c.remark,
                          .flex = true,
                          .cellBuilder = [](const KeloTableRow& row, int) -> QWidget* {
                              auto* cell = new QWidget;
                              cell->setProperty("keloElides", true);
                              auto* v = new QVBoxLayout(cell);
                              v->setContentsMargins(0, 0, 0, 0);
                              v->setSpacing(2);
                              // One label for each note, elided and not wrapped, so that a long
                              // remark cannot push the row past its fixed height of 52.
                              for (const QString& line : row.value(u"notes"_s).toStringList())
                                  v->addWidget(new KeloElidedLabel(line, KeloTheme::font(12), KeloColor::text, cell));
                              return cell;
                          }};
    // The six widths fill the table: 114 + 50 + 66 + 70 + 150 + 260 = 710, which is also the
    // dialog's 750 less the 20 margins of the body row. A change to one width has to be made up in
    // another.
    notes.width = 260;
    table_ = new KeloTable(
        {.columns = {small(u"sendTime"_s, c.time, 114), small(u"pointNum"_s, c.point, 50),
                     small(u"refundPointNum"_s, c.refundPoint, 66), small(u"progress"_s, c.currentPoint, 70),
                     small(u"orderNo"_s, c.orderNo, 150), notes},
         .data = model_,
         .rowKey = u"key"_s,
         .headerHeight = 36,
         .headerColor = KeloColor::gridHeader,
         .headerFontSize = 12,
         .headerTextColor = KeloColor::secondaryText,
         .rowHeight = 52,
         .cellPadding = 4,
         .showFooter = true,
         .width = 710,
         .loadMoreThreshold = 60},
        stack_);
    table_->setObjectName(u"collectRecords"_s);
    connect(table_, &KeloTable::loadMore, this, &DialogCollectManage::loadMore);
    stack_->addWidget(table_);
    stack_->setCurrentWidget(spinner_);
    // The summary is known from the opener and shows at once; the records follow under the
    // spinner.
    showSummary();
    loadRecordList();
}

void DialogCollectManage::showSummary() {
    name_->setText(info_.activityName);
    successTimes_->setText(QString::number(info_.successTimes));
    totalPoints_->setText(QString::number(info_.totalPointNum));
}

// The text of one cell as the model holds it, with the notes joined by line breaks. A row outside
// the table or a key it does not have gives an empty string.
QString DialogCollectManage::cellText(int row, const QString& key) const {
    if (row < 0 || row >= model_->rowCount()) return {};
    const QVariant v = model_->row(row).value(key);
    return v.typeId() == QMetaType::QStringList ? v.toStringList().join(u'\n') : v.toString();
}

// Reads the page in page_, which the caller sets beforehand: with more the records are added to
// those held, without it they replace them. A failed first page leaves an empty list and the
// no-data view; a failed further page leaves the records as they were.
void DialogCollectManage::loadRecordList(bool more) {
    if (!more) {
        // A first page outdates a further one under way.
        loading_ = true;
        loadingMore_ = false;
        stack_->setCurrentWidget(spinner_);
    }
    // Each request takes a new number, and an answer whose number is no longer the latest is
    // dropped. So when a reload starts while page 3 is under way, the late page 3 is not added to
    // the new first page.
    const int serial = ++serial_;
    QPointer<DialogCollectManage> self(this);
    api_.memberCollectRecordGet(memberId_, page_).then(this, [self, more, serial](const auto& r) {
        if (!self || serial != self->serial_) return;
        self->loading_ = false;
        self->loadingMore_ = false;
        const auto* a = r.taken();
        const bool good = a != nullptr;
        if (good) {
            // An answer taken without data counts as an empty list with a total of 0.
            const MemberCollectRecordListModel data = a->data.value_or(MemberCollectRecordListModel{});
            self->total_ = data.count;
            if (more)
                self->records_.append(data.list);
            else
                self->records_ = data.list;
        } else if (!more) {
            self->records_.clear();
            self->total_ = 0;
        }
        // Only a further page that arrived is appended; in the other cases the rows are built anew
        // from records_.
        self->showRecords(more && good);
    });
}

void DialogCollectManage::showRecords(bool appended) {
    auto rowOf = [](const MemberCollectRecordItem& r, int index) {
        // The key is the record's place in the whole list, not in its page, so it stays unique as
        // pages are added.
        return QVariantMap{{u"key"_s, index},
                           {u"sendTime"_s, r.sendTime},
                           {u"pointNum"_s, QString::number(r.pointNum)},
                           {u"refundPointNum"_s, QString::number(r.refundPointNum)},
                           {u"progress"_s, collectProgress(r.currentPointNum, r.targetPointNum)},
                           {u"orderNo"_s, r.orderNo.isEmpty() ? u"-"_s : r.orderNo},
                           {u"notes"_s, memberCollectRecordNotes(r)}};
    };
    // The model still holds the rows from before this page, so its count tells where the new ones
    // begin: with 20 rows shown and 35 records held, rows 20 to 34 are added and the first 20 are
    // left alone.
    const int shown = model_->rowCount();
    if (appended && shown <= records_.size()) {
        QList<QVariantMap> added;
        for (int i = shown; i < records_.size(); ++i) added << rowOf(records_[i], i);
        model_->appendRows(added);
    } else {
        QList<QVariantMap> rows;
        for (int i = 0; i < records_.size(); ++i) rows << rowOf(records_[i], i);
        model_->setRows(std::move(rows));
    }
    // The end row spins while more records are to come.
    table_->setLoading(records_.size() < total_);
    table_->body()->setShowFooter(records_.size() < total_);
    stack_->setCurrentWidget(records_.isEmpty() ? static_cast<QWidget*>(noData_) : table_);
}

void DialogCollectManage::loadMore() {
    // The table may ask again while scrolling near its end. Nothing is read while a page is under
    // way, before there are records, or once all are held, as with 45 of a total of 45.
    if (loading_ || loadingMore_ || records_.isEmpty() || records_.size() >= total_) return;
    loadingMore_ = true;
    // A failed page is not asked again: the next attempt asks for the one after it.
    ++page_;
    loadRecordList(true);
}

// The edit dialog gives 1 for an adjustment made and kOutcomeUnknown for one that may have been
// made. A plain cancel gives no value, read here as 0, and nothing is loaded again. The edit
// dialog works on its own copy of info_, so the new standing has to come from the store.
void DialogCollectManage::openAdjustDialog() {
    QPointer<DialogCollectManage> self(this);
    KeloNavigator::showDialog(this, new DialogCollectEdit(memberId_, info_)).then(this, [self](const QVariant& r) {
        // An adjustment left unknown may have moved the points too: they are read again.
        const int result = toDialogResult(r).value_or(0);
        if (!self || (result != 1 && result != DialogCollectEdit::kOutcomeUnknown)) return;
        self->api_.memberCollectInfoGet(self->memberId_).then(self, [self](const auto& answer) {
            if (const auto* a = answer.taken(); a && a->data) {
                self->info_ = *a->data;
                self->adjusted_ = true;
                self->showSummary();
            }
            // The records again from the first page, whatever the summary gave.
            self->page_ = 1;
            self->loadRecordList();
        });
    });
}

// The opener gets 1 once a new standing has been read after an adjustment, and otherwise an empty
// value.
void DialogCollectManage::close() { KeloNavigator::pop(this, adjusted_ ? QVariant(1) : QVariant()); }

// --- The adjustment ------------------------------------------------------------------

DialogCollectEdit::DialogCollectEdit(qint64 memberId, MemberCollectInfoResp info, QWidget* parent)
    : KeloDialogLayout(360, 460, nullptr, parent), memberId_(memberId), info_(std::move(info)) {
    setObjectName(u"DialogCollectEdit"_s);
    const auto& tr = t().customer.collectEdit;
    QVBoxLayout* column = memberDialogColumn(this, tr.title, [this] { closeEdit(); });
    auto* box = new QWidget(this);
    box->setObjectName(u"collectEditSummary"_s);
    box->setFixedSize(320, 130);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(
        u"#collectEditSummary{background:%1;border:1px solid #E5E6EB;border-radius:6px;}"_s.arg(kCollectCard.name()));
    auto* bv = new QVBoxLayout(box);
    bv->setContentsMargins(0, 0, 0, 0);
    bv->setSpacing(0);
    auto* top = new QVBoxLayout;
    top->setContentsMargins(16, 14, 16, 0);
    top->setSpacing(6);
    top->addWidget(keloLabel(tr.currentPoint, 16, 600, KeloColor::text, box));
    current_ = keloLabel(collectProgress(info_.currentPointNum, info_.targetPointNum), 20, 600, KeloColor::accent, box);
    current_->setObjectName(u"collectEditCurrent"_s);
    top->addWidget(current_);
    bv->addLayout(top);
    bv->addStretch(1);
    direction_ = new MemberAdjustDirection(false, box, tr.add, tr.deduct);
    bv->addWidget(direction_);
    // Type 1 adds and type 2 deducts; the request carries the same numbers.
    connect(direction_, &MemberAdjustDirection::chosen, this, [this](bool deduct) { setAdjustType(deduct ? 2 : 1); });
    auto* boxRow = new QHBoxLayout;
    boxRow->setContentsMargins(20, 0, 20, 10);
    boxRow->addWidget(box);
    column->addLayout(boxRow);

    auto* panel = new QWidget(this);
    panel->setObjectName(u"collectEditPanel"_s);
    panel->setFixedWidth(320);
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(u"#collectEditPanel{background:#F7F8FA;border-radius:6px;}"_s);
    auto* pv = new QVBoxLayout(panel);
    pv->setContentsMargins(0, 8, 0, 8);
    pv->setSpacing(6);
    auto* inputHost = new QWidget(panel);
    auto* inputBox = new QVBoxLayout(inputHost);
    inputBox->setContentsMargins(4, 0, 4, 0);
    inputRow_ = new MemberAdjustAmount(MemberAdjustAmount::points(), inputHost);
    input_ = inputRow_->input();
    input_->setObjectName(u"collectEditPoints"_s);
    // Text that is empty or no number becomes 0, which confirm turns away.
    connect(input_, &KeloFormInput::changed, this, [this](const QString& v) { points_ = v.toLongLong(); });
    inputBox->addWidget(inputRow_);
    pv->addWidget(inputHost);
    hint_ = keloLabel(QString(), 12, 400, KeloColor::secondaryText, panel);
    hint_->setObjectName(u"collectEditHint"_s);
    hint_->setTextFormat(Qt::RichText);
    hint_->setWordWrap(true);
    hint_->setContentsMargins(4, 0, 4, 0);
    pv->addWidget(hint_);
    remarkField_ = memberAssetRemarkField(pv, tr.enterRemark, &remark_, panel);
    // Lines the remark up with the input and the hint, both inset by 4. This counts on
    // memberAssetRemarkField adding a layout as its last item: for a widget, layout() of the item
    // would be null.
    pv->itemAt(pv->count() - 1)->layout()->setContentsMargins(4, 0, 4, 0);
    auto* panelRow = new QHBoxLayout;
    panelRow->setContentsMargins(20, 0, 20, 0);
    panelRow->addWidget(panel);
    column->addLayout(panelRow);
    column->addStretch(1);
    memberDialogFooter(column, new KeloDialogFooter({.onConfirm = [this] { confirm(); }, .onCancel = [this] { closeEdit(); }}));
    showInput();
}

// The most that can be entered: the target when adding, the points collected in total when
// deducting. At 3/10 with a total of 27 that is 10 for adding and 27 for deducting.
qint64 DialogCollectEdit::limit() const { return adjustType_ == 1 ? info_.targetPointNum : info_.totalPointNum; }

QString DialogCollectEdit::hintText() const { return hint_->text(); }

void DialogCollectEdit::showInput() {
    // The direction on the row there is: from 0 again with its limit.
    const auto& tr = t().customer.collectEdit;
    inputRow_->setDirection(tr.pointAction(adjustType_ == 1 ? tr.add : tr.deduct), adjustType_ == 1, Number(limit()));
    // Kept in step with the row, which has just started again from 0.
    points_ = 0;
    showLimit();
}

// Sets the input's maximum and the hint together, so that the number told is the number enforced.
// It leaves the amount alone, which lets showStanding call it while something is typed.
void DialogCollectEdit::showLimit() {
    const auto& tr = t().customer.collectEdit;
    input_->setMax(Number(limit()));
    const QString number = u"<b style=\"color:%1\">%2</b>"_s.arg(KeloColor::accent.name()).arg(limit());
    const QString limitWords = adjustType_ == 1 ? tr.adjustLimitAdd : tr.adjustLimitDeduct;
    const QString effect = adjustType_ == 1 ? tr.adjustEffectAdd : tr.adjustEffectDeduct;
    // The hint is rich text for the bold number, so the translated words are escaped and a "<" in
    // them shows as a character.
    hint_->setText(limitWords.toHtmlEscaped() + u' ' + number + effect.toHtmlEscaped());
}

void DialogCollectEdit::setAdjustType(int type) {
    // Tapping the direction already chosen must not reach showInput, which would clear the amount
    // typed.
    if (type == adjustType_) return;
    adjustType_ = type;
    showInput();
    direction_->setDeduct(adjustType_ == 2);
}

// Checks the amount and the remark, then asks for confirmation. After a lost answer it first reads
// the standing and asks only if nothing has changed.
void DialogCollectEdit::confirm() {
    // A Confirm while the adjustment or a read is out asks nothing.
    if (send_.busy()) return;
    const auto& tr = t().customer.collectEdit;
    points_ = input_->text().toLongLong();
    remark_ = remarkField_->text();
    if (points_ == 0) {
        KeloNavigator::showToast(this, tr.enterPoint);
        return;
    }
    // A note of blanks only is a note.
    if (remark_.isEmpty()) {
        KeloNavigator::showToast(this, tr.enterRemark);
        return;
    }
    if (!lostOn_) {
        ask();
        return;
    }
    // The last adjustment may have been made: nothing goes before the
    // member's collect points are read, and a change found is the cashier's to weigh.
    const MemberCollectInfoResp sentOn = *lostOn_;
    readBack([this, sentOn](std::optional<MemberCollectInfoResp> now) {
        const auto& tx = t().customer.collectEdit;
        if (!now) return tellUnknown(tx.lostUnread);
        // Cleared only after a good read. If the read fails, lostOn_ stays and the next Confirm
        // reads again. If 3/10 has become 5/10, the cashier is told of both, and the Confirm after
        // that goes straight to the question.
        lostOn_.reset();
        if (sameCollectStanding(*now, sentOn)) return ask();  // unchanged: this one is confirmed again
        tellUnknown(tx.changed(collectProgress(sentOn.currentPointNum, sentOn.targetPointNum),
                               collectProgress(now->currentPointNum, now->targetPointNum)));
    });
}

// The question has a title and no content. Only the answer 1 sends; cancelling leaves the dialog
// as it was typed.
void DialogCollectEdit::ask() {
    QPointer<DialogCollectEdit> self(this);
    showKeloAlert(this, {.content = QString(),
                         .height = 152,
                         .width = 320,
                         .titleKey = {QStringLiteral("customer.collectEdit.confirmTitle")}})
        .then(this, [self](DialogResult r) {
            if (self && r == 1) self->send();
        });
}

void DialogCollectEdit::send() {
    const MemberCollectAdjustReq req{
        .memberId = memberId_, .adjustType = adjustType_, .pointNum = points_, .remark = remark_};
    // Copied before sending, since a read after a lost answer replaces info_ with the store's
    // present standing. Comparing with that one later would hide a change the lost adjustment had
    // made.
    const MemberCollectInfoResp sentOn = info_;
    QPointer<DialogCollectEdit> self(this);
    // The adjustment and the reads go through the same send_, so busy() in confirm covers both.
    auto sent = send_([&req] { return CustomerApi().memberCollectAdjust(req); });
    if (!sent) return;
    sent->then(this, [self, sentOn](const ApiOutcome<BaseApiModel>& answer) {
        if (!self) return;
        if (answer.taken()) {
            KeloNavigator::showToast(self, t().customer.collectEdit.success);
            KeloNavigator::pop(self, QVariant(1));
            return;
        }
        // A refusal: the client has shown it; the dialog keeps what was typed.
        if (answer.refusal()) return;
        // Lost: the store may have taken it, and another terminal may have
        // adjusted the same. Told unknown with the points the store shows
        // now; the next Confirm reads them again first.
        self->lostOn_ = sentOn;
        self->readBack([self](std::optional<MemberCollectInfoResp> now) {
            if (!self) return;
            const auto& tx = t().customer.collectEdit;
            self->tellUnknown(now ? tx.lost(collectProgress(now->currentPointNum, now->targetPointNum),
                                            QString::number(now->totalPointNum))
                                  : tx.lostUnread);
        });
    });
}

// Reads the member's standing, shows it and hands it on, or hands on nullopt when the read failed
// or brought no data. The callback runs only while the dialog exists, which is why confirm may
// capture this in it. It is not called at all when send_ returns nothing.
void DialogCollectEdit::readBack(std::function<void(std::optional<MemberCollectInfoResp>)> then) {
    QPointer<DialogCollectEdit> self(this);
    auto read = send_([this] { return CustomerApi().memberCollectInfoGet(memberId_); });
    if (!read) return;
    read->then(this, [self, then](const ApiOutcome<BaseApiModelEx<MemberCollectInfoResp>>& r) {
        if (!self) return;
        const auto* a = r.taken();
        if (!a || !a->data) return then(std::nullopt);
        // Outlives lostOn_, which confirm clears after a good read: closing then still reports an
        // unknown outcome, and the manage dialog reads the points again.
        self->reread_ = true;
        self->showStanding(*a->data);
        then(*a->data);
    });
}

void DialogCollectEdit::showStanding(const MemberCollectInfoResp& info) {
    // An unchanged standing leaves the labels and the input's limit untouched.
    if (sameCollectStanding(info, info_)) return;
    info_ = info;
    current_->setText(collectProgress(info_.currentPointNum, info_.targetPointNum));
    // The limit follows the standing shown; what was typed stays.
    showLimit();
}

// Only tells: there is no Cancel and the answer is not used. Whether the next Confirm reads first
// depends on lostOn_, which is not changed here.
void DialogCollectEdit::tellUnknown(const QString& content) {
    showKeloAlert(this, {.title = t().customer.collectEdit.lostTitle, .content = content, .height = 200, .hideCancel = true});
}

void DialogCollectEdit::closeEdit() {
    // Closed after an unknown adjustment: the manage dialog reads the standing again.
    KeloNavigator::pop(this, lostOn_ || reread_ ? QVariant(kOutcomeUnknown) : QVariant());
}

}  // namespace kelo

#include "moc_member_collect_dialogs.cpp"
