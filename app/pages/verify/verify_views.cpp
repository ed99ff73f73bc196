/*
 * Builds the records column and the three work-area views: entering or scanning a ticket number,
 * redeeming a ticket, and showing or cancelling a record. Lookups go through the shared
 * TicketHolders, whose change signals rebuild the list here and make the page call refresh() on
 * the ticket and record views. Redemptions and cancellations go to VerifyApi one at a time per
 * view; an unknown answer marks the view unsettled, and the ticket or record is then read back
 * before anything is sent again. Most texts are set in place on widgets made once.
 */
#include "pages/verify/verify_views.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order/refund/refund_add_minus.h"
#include "pages/settlement/flow/settlement_types.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_code_scanner.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_pull_refresh.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// Shared out as 1 for the border, 11 left, 280 for the content and 12 right. The cut line and the
// Confirm button of VerifyDetail are 280 wide to match, so a change here needs those changed too.
constexpr int kPanelWidth = 304;

// Many of these texts come from ticket data, so plain text keeps Qt from reading markup in a title
// or a name, and word wrap lets a long one grow downwards in a narrow column.
QLabel* plainLabel(const QString& text, qreal size, int weight, const QColor& color, QWidget* parent) {
    QLabel* l = keloLabel(text, size, weight, color, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

// The scroll bars are off, so moving the content is left to keloTouchScroll(). The scroll area
// takes ownership of content and, being resizable, keeps it at the viewport's width, which the
// wrapping labels need to break their lines.
QScrollArea* touchScroll(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    keloTouchScroll(scroll);
    return scroll;
}

// A white box with a border on one side.
class SideBorderBox : public QWidget {
public:
    SideBorderBox(bool left, bool top, QWidget* parent) : QWidget(parent), left_(left), top_(top) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), KeloColor::white);
        // The borders are painted inside the box, on its first pixel column or row, so a layout on
        // it has to leave that pixel free; rightPanel() does so with its left margin of 1.
        if (left_) p.fillRect(QRect(0, 0, 1, height()), KeloColor::fieldBorder);
        if (top_) p.fillRect(QRect(0, 0, width(), 1), KeloColor::fieldBorder);
    }

private:
    bool left_, top_;
};

// A white card with a thin border and rounded corners; a tap opens its record.
class RecordCard : public KeloTapArea {
public:
    using KeloTapArea::KeloTapArea;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(KeloColor::fieldBorder, 1));
        p.setBrush(KeloColor::white);
        // Half a pixel in on each side centres the 1-wide pen on whole pixels; on the bare rect
        // the line would blur over two and lose its outer half.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
};

class GreyBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        KeloTheme::fillRounded(p, QRectF(rect()), 4, KeloColor::pageGrey);
    }
};

// A record's card in the records column, made once for its record: a
// record read again and a language switch set its texts in place (a press on
// it lands). A tap opens the record it shows.
class VerifyRecordItem : public QWidget {
public:
    explicit VerifyRecordItem(std::function<void(qint64 id)> onTap) {
        column_ = new QVBoxLayout(this);
        card_ = new RecordCard(this);
        card_->setObjectName(u"verifyRecordCard"_s);
        auto* c = new QVBoxLayout(card_);
        c->setContentsMargins(12, 12, 12, 12);
        c->setSpacing(8);
        auto* head = new QHBoxLayout;
        title_ = plainLabel(QString(), 15, 600, KeloColor::text, card_);
        head->addWidget(title_, 1);
        cancelled_ = keloLabel(QString(), 13, 400, KeloColor::secondaryText, card_);
        head->addWidget(cancelled_);
        c->addLayout(head);
        auto* box = new GreyBox(card_);
        auto* b = new QVBoxLayout(box);
        b->setContentsMargins(10, 8, 10, 8);
        b->setSpacing(4);
        // showRecord() fills lines_ by the index of its own six rows, so both lists must stay the
        // same length and in the same order.
        for (int i = 0; i < 6; ++i) {
            auto* r = new QHBoxLayout;
            r->setSpacing(8);
            QLabel* l = keloLabel(QString(), 13, 400, KeloColor::secondaryText, box);
            l->setFixedWidth(84);
            r->addWidget(l, 0, Qt::AlignTop);
            QLabel* v = plainLabel(QString(), 13, 400, KeloColor::text, box);
            r->addWidget(v, 1);
            b->addLayout(r);
            lines_ << std::pair{l, v};
        }
        c->addWidget(box);
        column_->addWidget(card_);
        // id_ is read when the tap comes, not when the card is made, so the tap opens the record
        // that showRecord() set last.
        connect(card_, &KeloTapArea::tapped, this, [this, onTap = std::move(onTap)] { onTap(id_); });
    }
    void showRecord(const ActivityReservationTicketVerifyRecordItem& item, bool last) {
        const auto& tr = t().verify;
        const auto set = [](QLabel* l, const QString& text) {
            if (l->text() != text) l->setText(text);
        };
        id_ = item.id;
        // The gap of 8 between cards belongs to the upper card, so the last has none: of 3 cards,
        // the first two get 8 and the third 0.
        column_->setContentsMargins(0, 0, 0, last ? 0 : 8);
        set(title_, item.activityTitle);
        set(cancelled_, tr.recordList.cancelled);
        cancelled_->setVisible(item.state == -1);
        const QList<QPair<QString, QString>> lines{
            {tr.recordList.verifyTime, item.verifyTime},
            {tr.recordList.ticketStall, item.ticketStallTitle},
            {tr.recordList.ticketNumber, item.ticketNumber},
            {tr.recordList.verifyCount, QString::number(item.verifyNum)},
            {tr.recordList.verifyUser, tr.shared.nameWithMobile(item.userName, item.userMobile)},
            {tr.recordList.member, tr.shared.nameWithMobile(item.memberNickname, item.memberMobile)}};
        for (qsizetype i = 0; i < lines.size(); ++i) {
            set(lines_[i].first, lines[i].first);
            set(lines_[i].second, lines[i].second);
        }
    }

private:
    qint64 id_ = 0;
    QVBoxLayout* column_;
    RecordCard* card_;
    QLabel* title_;
    QLabel* cancelled_;
    QList<std::pair<QLabel*, QLabel*>> lines_;
};

void toast(const QWidget* context, const QString& text) { KeloNavigator::showToast(context, text); }

// The 304-wide panel right of a ticket, bordered on its left: its column,
// and the scrolling content's widget and column.
struct RightPanel {
    QWidget* panel;
    QVBoxLayout* column;
    QWidget* content;
    QVBoxLayout* contentColumn;
};
// content comes back without a parent: the caller fills it and passes it to touchScroll(), which
// gives it an owner, then adds that scroll area to column above the bottom bar.
RightPanel rightPanel(QWidget* parent) {
    auto* panel = new SideBorderBox(true, false, parent);
    panel->setFixedWidth(kPanelWidth);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(1, 0, 0, 0);
    column->setSpacing(0);
    auto* content = new QWidget;
    auto* c = new QVBoxLayout(content);
    c->setContentsMargins(11, 20, 12, 20);
    c->setSpacing(16);
    return {panel, column, content, c};
}

}  // namespace

// ---- the ticket information

TicketInfo ticketInfoOf(const TicketVerifyDetailModel& t) {
    // The values go in by position, so both overloads must keep the same order; two texts swapped
    // here would still compile and show in each other's place.
    return {t.activityThumb, t.activityTitle, t.activitySubtitle, t.salesMethod, t.sessionDate, t.sessionWeek,
            t.sessionTimeInterval, t.ticketTitle, t.unitPrice, t.ticketDesc, t.storeName, t.storeAddress,
            t.buyerName, t.buyerMobile};
}

TicketInfo ticketInfoOf(const TicketRecordDetailModel& r) {
    return {r.activityThumb, r.activityTitle, r.activitySubtitle, r.salesMethod, r.sessionDate, r.sessionWeek,
            r.sessionTimeInterval, r.ticketTitle, r.unitPrice, r.ticketDesc, r.storeName, r.storeAddress,
            r.buyerName, r.buyerMobile};
}

TicketInfoPanel::TicketInfoPanel(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    auto* content = new QWidget;
    content->setObjectName(u"ticketInfoPanel"_s);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    auto separator = [&] {
        // As wide as the panel, whatever the width it was made with.
        auto* line = new KeloDottedLine(1, content);
        line->setMinimumWidth(0);
        line->setMaximumWidth(QWIDGETSIZE_MAX);
        line->setFixedHeight(1);
        line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(line);
        return line;
    };
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    thumb_ = new KeloImage({.width = 60, .height = 80, .radius = 5, .exactSize = true}, content);
    head->addWidget(thumb_, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(6);
    title_ = plainLabel(QString(), 16, 600, KeloColor::text, content);
    titles->addWidget(title_);
    subtitle_ = plainLabel(QString(), 14, 400, KeloColor::secondaryText, content);
    titles->addWidget(subtitle_);
    titles->addStretch(1);
    head->addLayout(titles, 1);
    column->addLayout(head);
    separator();
    // Two texts at the row's two ends; the left one `leftWidth` wide, or sharing the row.
    auto twoEnds = [&](QLabel*& left, QLabel*& right, int leftWidth) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        left = plainLabel(QString(), 14, 400, KeloColor::text, content);
        if (leftWidth > 0) left->setFixedWidth(leftWidth);
        row->addWidget(left, leftWidth > 0 ? 0 : 1);
        right = plainLabel(QString(), 14, 400, KeloColor::text, content);
        right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(right, 1);
        column->addLayout(row);
    };
    twoEnds(sessionLabel_, session_, 0);
    sessionLine_ = separator();
    twoEnds(ticketTitle_, price_, 200);
    desc_ = plainLabel(QString(), 14, 400, KeloColor::secondaryText, content);
    column->addWidget(desc_);
    separator();
    storeName_ = plainLabel(QString(), 16, 600, KeloColor::text, content);
    column->addWidget(storeName_);
    storeAddress_ = plainLabel(QString(), 14, 400, KeloColor::secondaryText, content);
    column->addWidget(storeAddress_);
    buyerLine_ = separator();
    contact_ = plainLabel(QString(), 14, 400, KeloColor::text, content);
    column->addWidget(contact_);
    mobile_ = plainLabel(QString(), 14, 400, KeloColor::text, content);
    column->addWidget(mobile_);
    column->addStretch(1);
    setWidget(content);
    keloTouchScroll(this);
}

// Runs again for a new answer or a language switch. Visibility is worked out afresh along with the
// texts, so a section hidden by one call can come back with the next. The currency format is
// looked up through the panel's own place in the widget tree.
void TicketInfoPanel::setInfo(const TicketInfo& info) {
    const auto& tr = t().verify.shared;
    const auto set = [](QLabel* l, const QString& text) {
        if (l->text() != text) l->setText(text);
    };
    thumb_->setThumb(info.activityThumb);
    set(title_, info.activityTitle);
    set(subtitle_, info.activitySubtitle);
    // The session shows for tickets sold by session.
    const bool session = info.salesMethod == 1;
    set(sessionLabel_, tr.sessionTime);
    set(session_, info.sessionDate + u' ' + info.sessionWeek + u' ' + info.sessionTimeInterval);
    // The dotted line goes with its row; left visible it would follow the separator above
    // directly, two lines with nothing between.
    for (QWidget* w : {static_cast<QWidget*>(sessionLabel_), static_cast<QWidget*>(session_), sessionLine_})
        w->setVisible(session);
    set(ticketTitle_, info.ticketTitle);
    set(price_, tr.pricePerTicket(CurrencyFormat::formatByRef(ProviderScope::of(this), info.unitPrice)));
    set(desc_, info.ticketDesc);
    desc_->setVisible(!info.ticketDesc.isEmpty());
    set(storeName_, info.storeName);
    set(storeAddress_, info.storeAddress);
    // The mobile alone decides: with a name but no mobile, neither line shows.
    const bool buyer = !info.buyerMobile.isEmpty();
    set(contact_, tr.contact(info.buyerName));
    set(mobile_, tr.mobile(info.buyerMobile));
    for (QWidget* w : {buyerLine_, static_cast<QWidget*>(contact_), static_cast<QWidget*>(mobile_)}) w->setVisible(buyer);
}

// ---- VerifyAddMinus

VerifyAddMinus::VerifyAddMinus(int value, int max, QWidget* parent)
    : QWidget(parent), value_(value), max_(max), current_(value) {
    setObjectName(u"VerifyAddMinus"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    minus_ = new RefundStepButton(false, this);
    minus_->setObjectName(u"verifyMinus"_s);
    row->addWidget(minus_);
    controller_ = new KeloTextController({}, this);
    field_ = new KeloTextField({.controller = controller_,
                                .keyboardType = KeloInputType::number,
                                .textInputAction = KeloInputAction::done,
                                .fontSize = 16,
                                .textAlign = Qt::AlignHCenter},
                               this);
    field_->setFixedSize(96, 38);
    row->addWidget(field_);
    plus_ = new RefundStepButton(true, this);
    plus_->setObjectName(u"verifyPlus"_s);
    row->addWidget(plus_);
    // Filled before textChanged is connected, so making the stepper emits no change. With max 0
    // the field stays blank while current_ keeps the value it was given.
    controller_->setText(max_ >= 1 ? QString::number(current_) : QString());
    controller_->selectAll();
    connect(minus_, &KeloTapArea::tapped, this, &VerifyAddMinus::minus);
    connect(plus_, &KeloTapArea::tapped, this, &VerifyAddMinus::add);
    connect(controller_, &KeloTextController::textChanged, this, &VerifyAddMinus::onText);
    refreshButtons();
}

QWidget* VerifyAddMinus::plusButton() const { return plus_; }
QWidget* VerifyAddMinus::minusButton() const { return minus_; }

void VerifyAddMinus::add() {
    if (canAdd()) step(1, u"add"_s);
}

void VerifyAddMinus::minus() {
    if (canMinus()) step(-1, u"minus"_s);
}

// Writing the field fires textChanged, and without rewriting_ onText() would report the same step
// a second time as a change. From 2 with delta 1 the field shows 3, the caret goes to its end and
// changed goes out once with 3. The buttons are left to the owner, which answers changed with
// setValue().
void VerifyAddMinus::step(int delta, const QString& action) {
    current_ += delta;
    rewriting_ = true;
    controller_->setText(QString::number(current_));
    controller_->setSelection(KeloTextSelection::collapsed(int(controller_->text().size())));
    rewriting_ = false;
    emit changed(action, current_);
}

// Stores what the owner has accepted and updates the buttons. It leaves current_ and the field
// alone and emits nothing, so the owner can call it from its changed handler without a loop.
void VerifyAddMinus::setValue(int value) {
    value_ = value;
    refreshButtons();
}

// With 4 chosen, a max going from 5 to 3 gives 3, and from 5 to 0 a blank field and a count of 1;
// going from 0 to 3 shows 1. With 2 chosen, 5 to 4 leaves the count and only updates the buttons.
// An unchanged max returns at once and keeps what was typed. The owner hears of a corrected count
// through changed, so its own copy follows.
void VerifyAddMinus::setMax(int max) {
    if (max == max_) return;
    const bool hadNone = max_ < 1;
    max_ = max;
    // A count above the new bound comes down to it; none left shows no
    // count, and uses back (a redemption cancelled elsewhere) show the
    // smallest one again.
    if (max_ < 1 || hadNone || current_ > max_) {
        current_ = max_ < 1 || hadNone ? 1 : max_;
        rewriting_ = true;
        controller_->setText(max_ >= 1 ? QString::number(current_) : QString());
        controller_->setSelection(KeloTextSelection::collapsed(int(controller_->text().size())));
        rewriting_ = false;
        emit changed(u"change"_s, current_);
    }
    refreshButtons();
}

// With max 5, typing 9 gives 5 and rewrites the field, 0 gives 1 likewise, and 3 is taken as it
// is. A cleared field counts as 1 but stays empty, so a new number can be typed without a 1 coming
// back in the way.
void VerifyAddMinus::onText() {
    if (rewriting_) return;
    bool ok = false;
    const int typed = controller_->text().trimmed().toInt(&ok);
    current_ = ok ? typed : 1;
    // Nothing to choose: no bound to bring the text to.
    if (max_ >= 1) {
        QString bound;
        if (current_ > max_) {
            current_ = max_;
            bound = QString::number(max_);
        } else if (current_ < 1) {
            current_ = 1;
            bound = u"1"_s;
        }
        if (ok && !bound.isEmpty()) {
            rewriting_ = true;
            controller_->setText(bound);
            controller_->setSelection(KeloTextSelection::collapsed(int(bound.size())));
            rewriting_ = false;
        }
    }
    emit changed(u"change"_s, current_);
}

void VerifyAddMinus::refreshButtons() {
    minus_->setEnabledLook(canMinus());
    plus_->setEnabledLook(canAdd());
    // Without uses left there is no count to type either.
    field_->setReadOnly(max_ < 1);
}

// ---- VerifyScan

VerifyScan::VerifyScan(TicketHolders* holders, QWidget* parent) : QWidget(parent), holders_(holders) {
    setObjectName(u"VerifyScan"_s);
    const auto& tr = t();
    // Read once: camera_ decides which widgets exist, and retext() goes by it later. Without a
    // scope it keeps its initial value.
    if (ProviderScope* scope = ProviderScope::of(parent))
        camera_ = scanGunTypeOf(scope->read(globalNotifierRiver)->cashSettings.scanPayCodeType) == ScanGunType::camera;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 40, 0, 40);
    column->setSpacing(16);
    column->setAlignment(Qt::AlignHCenter);
    title_ = keloLabel(tr.verify.scan.title, 20, 600, KeloColor::text, content);
    title_->setAlignment(Qt::AlignHCenter);
    column->addWidget(title_);
    // With the camera chosen no scanner is made, only a notice that it is not supported, so the
    // number has to be typed. scannerFocus_ is not set in this case, which sampleFocus() tests
    // for.
    if (camera_) {
        cameraEmpty_ = new QWidget(content);
        cameraEmpty_->setObjectName(u"_CameraEmpty"_s);
        auto* c = new QVBoxLayout(cameraEmpty_);
        c->setSpacing(8);
        c->addWidget(new KeloImage({.thumb = u"assets/images/order/empty.order.png"_s, .width = 90, .height = 100,
                                    .fit = KeloBoxFit::contain, .exactSize = true},
                                   cameraEmpty_),
                     0, Qt::AlignHCenter);
        hint_ = keloLabel(tr.widgets.scanner.cameraUnsupported, 14, 400, KeloColor::message, cameraEmpty_);
        hint_->setAlignment(Qt::AlignHCenter);
        c->addWidget(hint_);
        column->addWidget(cameraEmpty_, 0, Qt::AlignHCenter);
    } else {
        hint_ = keloLabel(tr.verify.scan.scanGunHint, 14, 400, KeloColor::secondaryText, content);
        hint_->setAlignment(Qt::AlignHCenter);
        column->addWidget(hint_);
        column->addWidget(new KeloImage({.thumb = u"assets/images/verify/scan.png"_s, .width = 240, .height = 180,
                                         .fit = KeloBoxFit::contain, .exactSize = true},
                                        content),
                          0, Qt::AlignHCenter);
        scannerFocus_ = new KeloCodeScannerController(this);
        scanner_ = new KeloCodeScanner({.onScan = [this](const QString& code) { scanned(code); },
                                        .controller = scannerFocus_},
                                       content);
    }
    auto* box = new QWidget(content);
    box->setObjectName(u"verifyTicketBox"_s);
    box->setFixedSize(360, 44);
    box->setStyleSheet(u"#verifyTicketBox { border: 1px solid #E5E6EB; border-radius: 4px; background: white; }"_s);
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(12, 0, 8, 0);
    text_ = new KeloTextController({}, this);
    input_ = new KeloTextField({.controller = text_,
                                .decoration = {.hintText = tr.verify.scan.enterTicketNumber},
                                .textInputAction = KeloInputAction::done,
                                .fontSize = 16},
                               box);
    input_->setObjectName(u"verifyTicketField"_s);
    boxRow->addWidget(input_, 1);
    clear_ = new KeloGlyphButton(KeloIcon::closeCircle, 18, KeloColor::placeholder, box);
    clear_->setFixedSize(32, 32);
    clear_->setVisible(false);
    connect(clear_, &KeloTapArea::tapped, text_, &KeloTextController::clear);
    boxRow->addWidget(clear_);
    connect(text_, &KeloTextController::textChanged, this, [this](const QString& text) { clear_->setVisible(!text.isEmpty()); });
    connect(input_, &KeloTextField::submitted, this, [this](const QString&) { submitField(); });
    column->addWidget(box, 0, Qt::AlignHCenter);
    confirm_ = new KeloButton({.type = KeloButtonType::primary, .text = tr.verify.shared.confirmVerify, .size = {360, 44},
                               .fontSize = 16},
                              content);
    confirm_->setObjectName(u"verifyScanConfirm"_s);
    connect(confirm_, &KeloTapArea::tapped, this, &VerifyScan::tapConfirm);
    column->addWidget(confirm_, 0, Qt::AlignHCenter);
    column->addStretch(1);

    // Each focus change restarts the 500 ms, so only a state that lasts is sampled: focus lost at
    // 0 ms and back at 200 ms is looked at once, at 700 ms, and counts as no change. fieldFocused_
    // therefore trails the real focus by half a second.
    focusSample_ = new QTimer(this);
    focusSample_->setSingleShot(true);
    focusSample_->setInterval(500);
    connect(focusSample_, &QTimer::timeout, this, &VerifyScan::sampleFocus);
    connect(input_, &KeloTextField::focusChanged, focusSample_, qOverload<>(&QTimer::start));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(touchScroll(content, this));
}

// Leaves text_ alone, so a half-typed number survives a language switch. hint_ is one of two
// labels, so its text is chosen by camera_ as in the constructor.
void VerifyScan::retext() {
    const auto& tr = t();
    title_->setText(tr.verify.scan.title);
    hint_->setText(camera_ ? tr.widgets.scanner.cameraUnsupported : tr.verify.scan.scanGunHint);
    input_->setHintText(tr.verify.scan.enterTicketNumber);
    confirm_->setText(tr.verify.shared.confirmVerify);
}

// Acts only on a difference from the last sample, so the scanner is given the focus once when the
// field is left.
void VerifyScan::sampleFocus() {
    const bool focused = input_->editorHasFocus();
    if (focused == fieldFocused_) return;
    fieldFocused_ = focused;
    // The scanner listens again once the field lets go.
    if (!focused && scannerFocus_) scannerFocus_->requestFocus();
}

void VerifyScan::scanned(const QString& code) {
    // While the field is in use a scanned code starts no lookup. This goes by the sampled flag, so
    // it still holds for about half a second after the field is left.
    if (fieldFocused_) return;
    holders_->ticket.fetch(code);
}

void VerifyScan::submitField() { holders_->ticket.fetch(text_->text()); }

void VerifyScan::tapConfirm() {
    const QString entered = text_->text();
    if (entered.isEmpty()) {
        toast(this, t().verify.scan.enterTicketNumber);
        return;
    }
    holders_->ticket.fetch(entered);
}

// ---- VerifyDetail

VerifyDetail::VerifyDetail(TicketHolders* holders, QWidget* parent) : QWidget(parent), holders_(holders) {
    setObjectName(u"VerifyDetail"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const std::optional<TicketVerifyDetailModel>& detail = holders_->ticket.detail();
    // Without a ticket nothing is built and the view stays blank; refresh() recognises this by
    // number_.
    if (!detail) return;
    info_ = new TicketInfoPanel(this);
    row->addWidget(info_, 1);

    const auto& tr = t().verify;
    auto [panel, column, content, c] = rightPanel(this);
    number_ = plainLabel(QString(), 16, 600, KeloColor::text, content);
    c->addWidget(number_);
    left_ = plainLabel(QString(), 14, 400, KeloColor::text, content);
    c->addWidget(left_);
    cut_ = new KeloCutLine({.width = 280, .margin = {0, 10, 0, 10}, .text = tr.detail.chooseVerifyCount}, content);
    c->addWidget(cut_);
    // The uses left are the upper bound. With none left the stepper shows no count, yet Confirm
    // can still be tapped, for the reason given in confirm().
    stepper_ = new VerifyAddMinus(chosen_, int(detail->surplusVerifyNum), content);
    // chosen_ is what confirm() sends, so each change, typed, stepped or forced by a new max, must
    // land here. setValue() then brings the buttons up to date.
    connect(stepper_, &VerifyAddMinus::changed, this, [this](const QString&, int value) {
        chosen_ = value;
        stepper_->setValue(value);
    });
    c->addWidget(stepper_, 0, Qt::AlignHCenter);
    c->addStretch(1);
    column->addWidget(touchScroll(content, panel), 1);
    auto* bar = new SideBorderBox(false, true, panel);
    bar->setFixedHeight(76);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(11, 16, 12, 16);
    confirm_ = new KeloButton({.type = KeloButtonType::primary, .text = tr.shared.confirmVerify, .size = {280, 44},
                               .fontSize = 16},
                              bar);
    confirm_->setObjectName(u"verifyDetailConfirm"_s);
    connect(confirm_, &KeloTapArea::tapped, this, &VerifyDetail::confirm);
    barRow->addWidget(confirm_);
    column->addWidget(bar);
    row->addWidget(panel);
    refresh();
}

// Runs when the page finds the same ticket changed or the language switched. The chosen count is
// kept unless setMax() has to correct it, in which case chosen_ follows through the changed
// signal.
void VerifyDetail::refresh() {
    const std::optional<TicketVerifyDetailModel>& detail = holders_->ticket.detail();
    if (!detail || !number_) return;
    const auto& tr = t().verify;
    const auto set = [](QLabel* l, const QString& text) {
        if (l->text() != text) l->setText(text);
    };
    set(number_, tr.shared.ticketNumber(detail->ticketNumber));
    set(left_, tr.detail.remainingVerifyCount + QString::number(detail->surplusVerifyNum) + u'/' +
                   tr.shared.verifyCountWithUnit(QString::number(detail->allVerifyNum)));
    stepper_->setMax(int(detail->surplusVerifyNum));
    confirm_->setText(tr.shared.confirmVerify);
    cut_->setText(tr.detail.chooseVerifyCount);
    info_->setInfo(ticketInfoOf(*detail));
}

// Sends one redemption of chosen_ uses. busy_ is set before either path starts and stays up until
// the answer, or the read back after a lost one, is in; a second tap in between does nothing. On
// success the ticket is cleared, which lets the page leave this view.
void VerifyDetail::confirm() {
    const std::optional<TicketVerifyDetailModel>& detail = holders_->ticket.detail();
    // One redemption at a time. A ticket shown without uses left is still
    // asked for: the store judges it as it stands now (a redemption
    // cancelled elsewhere gave uses back) and tells its refusal.
    if (busy_ || !detail) return;
    busy_ = true;
    QPointer<VerifyDetail> self(this);
    // Copied out because clearing the ticket makes the page drop this view, and the records still
    // have to be reloaded after that.
    TicketHolders* holders = holders_;
    // A redemption whose answer was lost: the ticket is read again before anything is sent.
    if (unsettled_) return readBack(detail->ticketNumber);
    // A copy, since the detail may have been replaced or cleared by the time the answer comes, and
    // readBack() needs the number.
    const QString number = detail->ticketNumber;
    VerifyApi().ticketConfirmVerify(detail->id, chosen_).then(this, [self, holders, number](const ApiOutcome<BaseApiModel>& r) {
        self->busy_ = false;
        // Unknown means the uses may or may not be gone. Sending again could redeem twice, so the
        // ticket is read first; busy_ goes back up to keep Confirm shut until readBack() ends.
        if (r.unknown()) {
            self->unsettled_ = true;
            self->busy_ = true;
            self->readBack(number);
            return;
        }
        if (!r.taken()) return;
        toast(self, t().verify.detail.verifySuccess);
        holders->ticket.clear();
        holders->records.reFetch();
    });
}

// Looks the ticket up again by its number after a lost answer and tells the cashier what it holds.
// It sends no redemption itself, and its callback clears busy_ whether the ticket was read or not.
void VerifyDetail::readBack(const QString& ticketNumber) {
    QPointer<VerifyDetail> self(this);
    TicketHolders* holders = holders_;
    // The records too: a redemption made now heads them, this one or another terminal's.
    holders->records.reFetch();
    holders->ticket.fetch(ticketNumber).then(this, [self, holders](bool read) {
        self->busy_ = false;
        const auto& tr = t().verify.detail;
        const std::optional<TicketVerifyDetailModel>& now = holders->ticket.detail();
        Navigator* nav = Global::navigator();
        if (!read || !now) {
            // Not read: still unknown, and the next Confirm reads first.
            if (nav) nav->showAlert({.title = tr.lostUnknownTitle, .content = tr.lostUnknownUnread, .height = 200, .hideCancel = true});
            return;
        }
        // With 5 of 5 uses and 2 asked for, the alert gives 3 of 5 if the redemption went through
        // and 5 of 5 if not, as long as no other terminal used the ticket. Either way the next
        // Confirm sends a new redemption.
        self->unsettled_ = false;
        // What the ticket holds now tells the cashier; a new redemption is the cashier's choice.
        if (nav)
            nav->showAlert({.title = tr.lostUnknownTitle,
                            .content = tr.lostUnknown(QString::number(now->surplusVerifyNum), QString::number(now->allVerifyNum)),
                            .height = 200,
                            .hideCancel = true});
    });
}

// ---- VerifyList

VerifyList::VerifyList(TicketHolders* holders, QWidget* parent) : QWidget(parent), holders_(holders) {
    setObjectName(u"VerifyList"_s);
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::pageGrey);
    setPalette(pal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 1, 0);
    column->setSpacing(0);
    auto* header = new SideBorderBox(false, false, this);
    header->setFixedHeight(60);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 0, 16, 0);
    title_ = keloLabel(QString(), 16, 600, KeloColor::text, header);
    headerRow->addWidget(title_);
    headerRow->addStretch(1);
    column->addWidget(header);
    body_ = new QWidget(this);
    new QVBoxLayout(body_);
    body_->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(body_, 1);
    connect(&holders_->records, &Notifier::changed, this, &VerifyList::rebuild);
    // rebuild() first puts the rows already there into the new language; reFetch() then asks for
    // them again, and a change it brings comes back through the connection above.
    bindTexts(this, [this](const Translations& tr) {
        title_->setText(tr.verify.recordList.title);
        rebuild();
        holders_->records.reFetch();
    });
}

bool VerifyList::refreshing() const { return refresher_ && refresher_->state() != KeloPullRefresh::State::idle; }
QWidget* VerifyList::refreshIndicator() const { return refresher_; }

void VerifyList::tapRecord(int index) {
    const auto& rows = holders_->records.state();
    if (index < 0 || index >= rows.size()) return;
    holders_->record.fetch(rows[index].id);
}

// Makes the empty notice and the list on the first call only and later switches between them, so
// the list widget itself outlasts a reload. Both stay in the layout, where a hidden one takes no
// room.
void VerifyList::rebuild() {
    const auto& rows = holders_->records.state();
    if (!empty_) {
        empty_ = new KeloNoData({.text = t().verify.recordList.empty,
                                 .image = u"assets/images/order/empty.order.png"_s,
                                 .imageSize = {90, 100}},
                                body_);
        empty_->setContentsMargins(0, 0, 0, 40);  // a little above the middle
        body_->layout()->addWidget(empty_);
    }
    static_cast<KeloNoData*>(empty_)->setText(t().verify.recordList.empty);
    if (!list_) {
        list_ = new KeloListview({.padding = {12, 12, 12, 12},
                                  .itemCount = 0,
                                  .itemBuilder = [this](int i) -> QWidget* {
                                      auto* item = new VerifyRecordItem([this](qint64 id) { holders_->record.fetch(id); });
                                      showCard(item, i);
                                      return item;
                                  },
                                  .showFooter = true,
                                  .slimFooter = true,
                                  .endText = [] { return t().verify.recordList.noMore; },
                                  // A card stays with its record: the record read again or
                                  // a language switch sets its texts (a press on it lands).
                                  .itemKey = [this](int i) -> QString {
                                      // An index past the rows gets an empty key instead of
                                      // reading out of range, as may come up when the records have
                                      // become fewer than the list's items.
                                      const auto& all = holders_->records.state();
                                      return i < 0 || i >= all.size() ? QString() : QString::number(all[i].id);
                                  },
                                  .itemUpdater = [this](QWidget* item, int i) { showCard(item, i); }},
                                 body_);
        list_->setObjectName(u"verifyRecordList"_s);
        // Pulling the records down reloads them from page 1.
        refresher_ = new KeloPullRefresh(list_, [this] { return holders_->records.reFetch(); }, kPullDistance);
        connect(list_, &KeloListview::loadMore, this, [this] {
            if (holders_->records.hasMore()) holders_->records.fetch();
        });
        connect(&holders_->records, &TicketVerifyRecordRp::scrollToTop, list_,
                [this] { list_->scrollController()->setValue(0); });
        body_->layout()->addWidget(list_);
    }
    list_->setVisible(!rows.isEmpty());
    empty_->setVisible(rows.isEmpty());
    list_->updateItems(int(rows.size()));
    // The loading state follows whether more pages are to come, not whether a request is running.
    list_->setLoading(holders_->records.hasMore());
}

// Used by both the builder and the updater, so new and kept cards are filled the same way. The
// cast relies on itemBuilder making nothing but VerifyRecordItem, and an index outside the records
// leaves the card as it was. Whether a card is the last can change: when 20 rows grow to 40, the
// card at index 19 has to be shown again to get its gap of 8.
void VerifyList::showCard(QWidget* item, int index) {
    const auto& all = holders_->records.state();
    if (index >= 0 && index < all.size())
        static_cast<VerifyRecordItem*>(item)->showRecord(all[index], index + 1 == all.size());
}

// ---- VerifyRecordDetail

VerifyRecordDetail::VerifyRecordDetail(TicketHolders* holders, QWidget* parent) : QWidget(parent), holders_(holders) {
    // Unlike VerifyDetail this builds everything even without a detail, since the page makes the
    // view as soon as the record has an id; refresh() keeps both halves hidden until the detail is
    // in.
    setObjectName(u"VerifyRecordDetail"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    info_ = new TicketInfoPanel(this);
    row->addWidget(info_, 1);
    auto [panel, column, content, c] = rightPanel(this);
    side_ = panel;
    // Six labels in the order of the texts in refresh(), which reads that list by the index of
    // each label; a label without a text would read past its end. The first, the ticket number, is
    // the larger and heavier one.
    for (int weight : {600, 400, 400, 400, 400, 400}) {
        QLabel* l = plainLabel(QString(), weight > 400 ? 16 : 14, weight, KeloColor::text, content);
        panel_ << l;
        c->addWidget(l);
    }
    c->addStretch(1);
    column->addWidget(touchScroll(content, panel), 1);
    cancelBar_ = new QWidget(panel);
    cancelBar_->setFixedHeight(76);
    auto* barRow = new QHBoxLayout(cancelBar_);
    barRow->setContentsMargins(12, 16, 12, 16);
    barRow->addStretch(1);
    cancel_ = new KeloButton({.type = KeloButtonType::outline, .text = t().verify.recordDetail.cancelVerify,
                              .size = {134, 44}, .fontSize = 16, .isOutlineLight = true},
                             cancelBar_);
    cancel_->setObjectName(u"verifyCancel"_s);
    connect(cancel_, &KeloTapArea::tapped, this, &VerifyRecordDetail::tapCancel);
    barRow->addWidget(cancel_);
    column->addWidget(cancelBar_);
    row->addWidget(panel);
    refresh();
}

void VerifyRecordDetail::refresh() {
    const std::optional<TicketRecordDetailModel>& detail = holders_->record.detail();
    info_->setVisible(detail.has_value());
    side_->setVisible(detail.has_value());
    if (!detail) return;
    info_->setInfo(ticketInfoOf(*detail));
    const auto& tr = t().verify;
    const bool cancelled = detail->state == -1;
    const QStringList texts{tr.shared.ticketNumber(detail->ticketNumber),
                            tr.recordDetail.verifyTime + detail->verifyTime,
                            tr.recordDetail.verifyCount + QString::number(detail->verifyNum),
                            tr.recordDetail.verifyUser + detail->userName + u' ' + detail->userMobile,
                            tr.recordDetail.cancelTime + detail->refundTime,
                            tr.recordDetail.cancelOperator + detail->refundUserName + u' ' + detail->refundUserMobile};
    for (qsizetype i = 0; i < panel_.size(); ++i) {
        if (panel_[i]->text() != texts[i]) panel_[i]->setText(texts[i]);
        // The first four lines apply to every record; the cancel time and the operator, at 4 and
        // 5, only to a cancelled one.
        panel_[i]->setVisible(i < 4 || cancelled);
    }
    cancel_->setText(tr.recordDetail.cancelVerify);
    // Both must hold: a cancelled record, state -1, offers no second cancel even if canCancel is
    // still set.
    cancelBar_->setVisible(detail->canCancel && detail->state == 1);
}

// Null when the bar is hidden. isHidden() asks about the bar's own flag, so the answer does not
// depend on the page being on screen, as it would with isVisible().
KeloButton* VerifyRecordDetail::cancelButton() const { return cancelBar_->isHidden() ? nullptr : cancel_; }

QStringList VerifyRecordDetail::panelTexts() const {
    QStringList out;
    for (QLabel* l : panel_)
        if (!l->isHidden()) out << l->text();
    return out;
}

// Opens the confirmation dialog; nothing is sent until its Confirm. The callback needs the dialog
// it belongs to, which does not exist yet when the callback is made, so it shares a holder that is
// filled in right after. The QPointers turn null when the view or the dialog goes, and the
// callback then does nothing.
void VerifyRecordDetail::tapCancel() {
    QPointer<VerifyRecordDetail> self(this);
    auto holder = std::make_shared<QPointer<QWidget>>();
    auto* alert = new KeloAlertCustom(
        {.content = QString(), .height = 152, .titleKey = {QStringLiteral("verify.recordDetail.cancelConfirm")}},
        {.onConfirm = [self, holder] {
            if (self && *holder) self->confirmCancel(*holder);
        }});
    *holder = alert;
    alert->setObjectName(u"verifyCancelDialog"_s);
    KeloNavigator::showDialog(this, alert);
}

// Sends the cancel for the record on show, one at a time through busy_ as in
// VerifyDetail::confirm(). The id is copied first, because the holder may have moved to another
// record when the answer comes, and the dialog is held weakly, because it may have been closed by
// then.
void VerifyRecordDetail::confirmCancel(QWidget* dialog) {
    const std::optional<TicketRecordDetailModel>& detail = holders_->record.detail();
    if (busy_ || !detail) return;
    busy_ = true;
    const qint64 id = detail->id;
    QPointer<VerifyRecordDetail> self(this);
    QPointer<QWidget> shown(dialog);
    // A cancel whose answer was lost: the record is read again before anything is sent.
    if (unsettled_) return readBack(id, shown);
    TicketHolders* holders = holders_;
    VerifyApi().ticketCancelVerify(id).then(this, [self, shown, holders, id](const ApiOutcome<BaseApiModel>& r) {
        self->busy_ = false;
        if (r.unknown()) {
            self->unsettled_ = true;
            self->busy_ = true;
            self->readBack(id, shown);
            return;
        }
        if (!r.taken()) return;  // the dialog stays for another try
        self->cancelled(shown, id);
    });
}

// Shared by a plain success and by a read back that finds the record cancelled. The record is
// fetched again under the same id, so the page can keep this view while refresh() adds the cancel
// time and operator; the list reload lets the card show its cancelled label.
void VerifyRecordDetail::cancelled(const QPointer<QWidget>& dialog, qint64 id) {
    toast(this, t().verify.recordDetail.cancelSuccess);
    if (dialog) KeloNavigator::pop(dialog);
    holders_->record.fetch(id);
    holders_->records.reFetch();
}

// Reads the record again after a lost answer and settles what happened by its state. Unlike a
// ticket's count of uses, state -1 answers the question outright, so a successful read ends in
// either the success path or a message that nothing was cancelled.
void VerifyRecordDetail::readBack(qint64 id, const QPointer<QWidget>& dialog) {
    QPointer<VerifyRecordDetail> self(this);
    TicketHolders* holders = holders_;
    holders->record.fetch(id).then(this, [self, holders, id, dialog](bool read) {
        self->busy_ = false;
        const std::optional<TicketRecordDetailModel>& now = holders->record.detail();
        // The id is compared because another record may have been opened meanwhile; its state
        // would say nothing about this cancel.
        if (!read || !now || now->id != id) {
            // Not read: still unknown, and the next Confirm reads first.
            toast(self, t().verify.recordDetail.lostUnknown);
            return;
        }
        // From here the outcome is known, so the next Confirm sends a cancel instead of reading
        // first. If the record was not cancelled, the dialog is left open for that.
        self->unsettled_ = false;
        if (now->state == -1) return self->cancelled(dialog, id);
        toast(self, t().verify.recordDetail.lostNotCancelled);
    });
}

}  // namespace kelo

#include "moc_verify_views.cpp"
