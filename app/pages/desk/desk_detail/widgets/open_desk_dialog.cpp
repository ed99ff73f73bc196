#include "pages/desk/desk_detail/widgets/open_desk_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/customer/member_lookup/member_drawer.h"
#include "pages/desk/desk_detail/widgets/desk_note_input.h"
#include "pages/desk/texts/desk_i18n.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keypad.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

constexpr int kOpenDeskWidth = 780;
constexpr int kOpenDeskHeight = 438;
constexpr int kOpenDeskColumn = 360;
constexpr int kOpenDeskRowGap = 10;
constexpr int kOpenDeskPanelHeight = 254;
// The rows stand on the grey ground of the column, a gap from its edges.
constexpr int kOpenDeskRowWidth = kOpenDeskColumn - 2 * kOpenDeskRowGap;
constexpr int kOpenDeskRowHeight = (kOpenDeskPanelHeight - 5 * kOpenDeskRowGap) / 4;
constexpr int kOpenDeskButtonWidth = 220;
constexpr int kOpenDeskButtonHeight = 44;
constexpr int kOpenDeskValueWidth = 180;

// A white rounded row of the left column: a label and its value.
class OpenDeskRow : public KeloTapArea {
public:
    explicit OpenDeskRow(QWidget* parent) : KeloTapArea(parent) { setFixedSize(kOpenDeskRowWidth, kOpenDeskRowHeight); }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        KeloTheme::fillRounded(p, QRectF(rect()), 8, KeloColor::white);
        KeloTapArea::paintEvent(event);
    }
};

// The grey ground under the rows and the note panel.
class OpenDeskGround : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        KeloTheme::fillRounded(p, QRectF(rect()), KeloMetric::dialogRadius, KeloColor::pageGrey);
    }
};

QLabel* openDeskLabel(QWidget* row) {
    QLabel* l = keloLabel(QString(), 14, 400, KeloColor::text, row);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

KeloElidedLabel* openDeskValue(QWidget* row) {
    auto* v = new KeloElidedLabel(QString(), KeloTheme::font(14, 600), KeloColor::text, row);
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v->setFixedWidth(kOpenDeskValueWidth);
    v->setAttribute(Qt::WA_TransparentForMouseEvents);
    return v;
}

void openDeskValueShow(KeloElidedLabel* v, const QString& value, const QString& placeholder) {
    const bool empty = value.isEmpty();
    v->setText(empty ? placeholder : value);
    v->setColor(empty ? KeloColor::placeholder : KeloColor::text);
    v->setFont(KeloTheme::font(14, empty ? 400 : 600));
}

}  // namespace

QString OpenDeskDialog::partySizeKey(const QString& text, const QString& key) {
    if (key == KeloKeyText::clear) return {};
    QString next = text;
    if (key == KeloKeyText::del) {
        if (!next.isEmpty()) next.chop(1);
        return next;
    }
    next += key;
    bool ok = false;
    const qint64 typed = next.toLongLong(&ok);
    // A text too long to read as a number is above the largest party as well.
    if ((ok && typed > kMaxPartySize) || (!ok && next.size() > 8)) return QString::number(kMaxPartySize);
    return next;
}

QString OpenDeskDialog::partySizeText(qint64 n) {
    n = std::clamp<qint64>(n, 0, kMaxPartySize);
    return n == 0 ? QString() : QString::number(n);
}

OpenDeskDialog::OpenDeskDialog(const QString& title, qint64 holdNum, QWidget* parent)
    : KeloDialogLayout(kOpenDeskWidth, kOpenDeskHeight, nullptr, parent), title_(title), holdNum_(holdNum) {
    setObjectName(u"openDeskDialog"_s);
    setPadding({});
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 0, 20, 20);
    column->setSpacing(0);
    auto* header = new KeloDialogHeader({.fontSize = 18, .hideClose = true, .textAlign = Qt::AlignHCenter}, body);
    column->addWidget(header);

    auto* panels = new QHBoxLayout;
    panels->setSpacing(20);
    auto* leftGround = new OpenDeskGround(body);
    leftGround->setFixedSize(kOpenDeskColumn, kOpenDeskPanelHeight);
    auto* left = new QVBoxLayout(leftGround);
    left->setContentsMargins(kOpenDeskRowGap, kOpenDeskRowGap, kOpenDeskRowGap, kOpenDeskRowGap);
    left->setSpacing(kOpenDeskRowGap);

    auto* infoRow = new OpenDeskRow(leftGround);
    infoRow->setObjectName(u"openDeskInfoRow"_s);
    auto* infoLayout = new QHBoxLayout(infoRow);
    infoLayout->setContentsMargins(16, 0, 16, 0);
    QLabel* infoLabel = openDeskLabel(infoRow);
    infoLayout->addWidget(infoLabel);
    infoLayout->addStretch(1);
    info_ = openDeskValue(infoRow);
    infoLayout->addWidget(info_);
    left->addWidget(infoRow);

    partyRow_ = new OpenDeskRow(leftGround);
    partyRow_->setObjectName(u"openDeskPartyRow"_s);
    auto* partyLayout = new QHBoxLayout(partyRow_);
    partyLayout->setContentsMargins(16, 0, 16, 0);
    partyLayout->setSpacing(8);
    QLabel* partyLabel = openDeskLabel(partyRow_);
    partyLayout->addWidget(partyLabel);
    partyLayout->addStretch(1);
    const KeloButtonSpec step{.type = KeloButtonType::outline, .size = {36, 36}, .fontSize = 20, .radius = 18};
    minus_ = new KeloButton(step, partyRow_);
    minus_->setText(u"−"_s);
    minus_->setObjectName(u"openDeskMinus"_s);
    partyLayout->addWidget(minus_);
    partyCount_ = keloLabel(QString(), 16, 600, KeloColor::text, partyRow_);
    partyCount_->setObjectName(u"openDeskPartyCount"_s);
    partyCount_->setAlignment(Qt::AlignCenter);
    // Wide enough for the largest party, 99999999.
    partyCount_->setFixedWidth(88);
    partyCount_->setAttribute(Qt::WA_TransparentForMouseEvents);
    partyLayout->addWidget(partyCount_);
    plus_ = new KeloButton(step, partyRow_);
    plus_->setText(u"+"_s);
    plus_->setObjectName(u"openDeskPlus"_s);
    partyLayout->addWidget(plus_);
    connect(minus_, &KeloTapArea::tapped, this, [this] {
        if (!minus_->isButtonDisabled()) setConsumerCount(num() - 1);
    });
    connect(plus_, &KeloTapArea::tapped, this, [this] { setConsumerCount(num() + 1); });
    connect(partyRow_, &KeloTapArea::tapped, this, [this] { setPanelMode(u"num"_s); });
    left->addWidget(partyRow_);

    auto rowWithArrow = [&](KeloTapArea* row, QLabel*& label, KeloElidedLabel*& value) {
        auto* l = new QHBoxLayout(row);
        l->setContentsMargins(16, 0, 12, 0);
        l->setSpacing(4);
        label = openDeskLabel(row);
        l->addWidget(label);
        l->addStretch(1);
        value = openDeskValue(row);
        l->addWidget(value);
        auto* arrow = new KeloIconView(KeloIcon::arrowRight, 16, KeloColor::secondaryText, row);
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(arrow);
    };
    QLabel* memberLabel = nullptr;
    memberRow_ = new OpenDeskRow(leftGround);
    memberRow_->setObjectName(u"openDeskMemberRow"_s);
    rowWithArrow(memberRow_, memberLabel, member_);
    connect(memberRow_, &KeloTapArea::tapped, this, &OpenDeskDialog::openMemberDrawer);
    left->addWidget(memberRow_);
    QLabel* remarkLabel = nullptr;
    remarkRow_ = new OpenDeskRow(leftGround);
    remarkRow_->setObjectName(u"openDeskRemarkRow"_s);
    rowWithArrow(remarkRow_, remarkLabel, remark_);
    connect(remarkRow_, &KeloTapArea::tapped, this, [this] { setPanelMode(u"remark"_s); });
    left->addWidget(remarkRow_);
    panels->addWidget(leftGround, 0, Qt::AlignTop);

    panel_ = new QStackedWidget(body);
    panel_->setFixedSize(kOpenDeskColumn, kOpenDeskPanelHeight);
    keypad_ = new KeloNumericKeypad({.width = kOpenDeskColumn, .height = kOpenDeskPanelHeight, .withClear = true}, panel_);
    connect(keypad_, &KeloNumericKeypad::key, this, [this](const QString& key, KeloKeyboardKeyType) { keyboardTextInsert(key); });
    panel_->addWidget(keypad_);
    auto* notePanel = new OpenDeskGround(panel_);
    notePanel->setObjectName(u"openDeskNotePanel"_s);
    auto* noteColumn = new QVBoxLayout(notePanel);
    noteColumn->setContentsMargins(12, 10, 12, 10);
    noteColumn->setSpacing(8);
    QLabel* noteTitle = keloLabel(QString(), 14, 600, KeloColor::text, notePanel);
    noteColumn->addWidget(noteTitle);
    note_ = new DeskNoteInput({.width = kOpenDeskColumn - 24, .lines = 5, .maxLength = kNoteMax, .presetCut = kNoteMax},
                              notePanel);
    noteColumn->addWidget(note_, 1);
    connect(note_, &DeskNoteInput::textChanged, this, [this](const QString&) { refresh(); });
    panel_->addWidget(notePanel);
    panels->addWidget(panel_, 0, Qt::AlignTop);
    column->addLayout(panels);
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    const QSize buttonSize{kOpenDeskButtonWidth, kOpenDeskButtonHeight};
    cancel_ = new KeloButton({.type = KeloButtonType::outline, .size = buttonSize}, body);
    cancel_->setObjectName(u"openDeskCancel"_s);
    connect(cancel_, &KeloTapArea::tapped, this, [this] { KeloNavigator::pop(this); });
    buttons->addWidget(cancel_);
    // Shown once the dialog knows its store (as it first shows).
    deposit_ = new KeloButton({.type = KeloButtonType::outline, .size = buttonSize, .isOutlineLight = true}, body);
    deposit_->setObjectName(u"openDeskCollectDeposit"_s);
    deposit_->hide();
    connect(deposit_, &KeloTapArea::tapped, this, [this] { submit(true); });
    buttons->addWidget(deposit_);
    confirm_ = new KeloButton({.type = KeloButtonType::primary, .size = buttonSize}, body);
    confirm_->setObjectName(u"openDeskConfirm"_s);
    connect(confirm_, &KeloTapArea::tapped, this, [this] { submit(false); });
    buttons->addWidget(confirm_);
    buttons->addStretch(1);
    column->addLayout(buttons);

    scaffold_ = new KeloScaffold(body, this);
    scaffold_->setBackgroundColor(Qt::transparent);
    connect(scaffold_, &KeloScaffold::endDrawerChanged, this, [this](bool open) {
        // However the drawer closed, the rows show the member the sale holds now.
        if (!open) syncSelectedMember();
    });
    setChild(scaffold_);

    bindTexts(this, [=, this](const Translations& tr) {
        header->setTitle(tr.desk.openDesk.confirm);
        infoLabel->setText(tr.desk.openDesk.deskInfo);
        partyLabel->setText(tr.desk.openDesk.diningCount);
        memberLabel->setText(tr.customer.memberDrawer.titleDefault);
        remarkLabel->setText(tr.desk.openDesk.remark);
        noteTitle->setText(tr.desk.openDesk.remark);
        note_->setHint(tr.desk.openDesk.remarkPlaceholder);
        cancel_->setText(tr.common.cancel);
        confirm_->setText(tr.desk.openDesk.confirm);
        {
            const QString gap = LocaleSettings::instance().currentLocale() == AppLocale::en ? u" "_s : QString();
            deposit_->setText(tr.desk.openDesk.confirm + gap + tr.deposit.openDesk.collectDeposit);
        }
        refresh();
    });
    QPointer<DeskNoteInput> input(note_);
    loadDeskRemarkPresets(note_, [input](const DeskRemarkConfig& c) {
        if (input) input->setPresets(c.openDeskRemark);
    });
    refresh();
}

void OpenDeskDialog::showEvent(QShowEvent* event) {
    KeloDialogLayout::showEvent(event);
    if (started_) return;
    started_ = true;
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    // Every table is opened from no member, whatever the sale held before.
    if (CheckStandNotifier* sale = scope->read(checkStandNotifierRiver)) sale->handleSelectedMemberInfoClear(true);
    syncSelectedMember();
    deposit_->setVisible(scope->read(storeInfoRpProvider)->state().depositOpen.value_or(false));
}

OpenDeskDialog::OpenDeskDialog(const QString& title, int initialGuests, qint64 holdNum, QWidget* parent)
    : OpenDeskDialog(title, holdNum, parent) {
    partyText_ = partySizeText(initialGuests);
    refresh();
}

qint64 OpenDeskDialog::num() const {
    bool ok = false;
    const qint64 n = partyText_.toLongLong(&ok);
    return ok ? n : 0;
}

QString OpenDeskDialog::remark() const { return note_->text(); }

void OpenDeskDialog::keyboardTextInsert(const QString& key) {
    partyText_ = partySizeKey(partyText_, key);
    refresh();
}

void OpenDeskDialog::setConsumerCount(qint64 n) {
    partyText_ = partySizeText(n);
    refresh();
}

void OpenDeskDialog::setPanelMode(const QString& mode) {
    mode_ = mode;
    if (mode_ != u"remark") note_->clearFocus();
    panel_->setCurrentIndex(mode_ == u"remark" ? 1 : 0);
}

QString OpenDeskDialog::infoText() const { return info_->text(); }
QString OpenDeskDialog::memberText() const { return member_->text(); }
QString OpenDeskDialog::remarkText() const { return remark_->text(); }

void OpenDeskDialog::refresh() {
    const auto& tr = t();
    info_->setText(holdNum_ >= 1 ? title_ + u" | "_s + deskConflictGuestCountText(tr, holdNum_) : title_);
    partyCount_->setText(partyText_);
    minus_->setButtonDisabled(partyText_.isEmpty() || num() < 1);
    openDeskValueShow(member_, memberMobile_, tr.common.select);
    openDeskValueShow(remark_, note_->text(), tr.desk.openDesk.remarkPlaceholder);
}

void OpenDeskDialog::syncSelectedMember() {
    ProviderScope* scope = ProviderScope::of(this);
    CheckStandNotifier* sale = scope ? scope->read(checkStandNotifierRiver) : nullptr;
    memberId_ = sale ? sale->selectedMemberInfo.id : 0;
    memberMobile_ = sale && memberId_ > 0 ? sale->selectedMemberInfo.mobile : QString();
    if (memberId_ < 1) memberId_ = 0;
    refresh();
}

void OpenDeskDialog::openMemberDrawer() {
    note_->clearFocus();
    ProviderScope* scope = ProviderScope::of(this);
    CheckStandNotifier* sale = scope ? scope->read(checkStandNotifierRiver) : nullptr;
    if (!sale) return;
    if (memberId_ < 1) sale->setMemberDrawerCardKey(u"select"_s);
    if (!drawer_) {
        // Choosing here only sets the sale's member: the table is not open yet.
        auto* drawer = new MemberDrawer(MemberDrawerOptions{.title = t().customer.memberDrawer.titleDefault, .selectOnly = true});
        drawer_ = drawer;
        scaffold_->setEndDrawer(drawer);
    }
    scaffold_->openEndDrawer();
}

void OpenDeskDialog::submit(bool collectDeposit) {
    syncSelectedMember();
    if (partyText_.isEmpty()) {
        KeloNavigator::showToast(this, t().reserve.add.inputSeats);
        return;
    }
    if (num() < 1) {
        KeloNavigator::showToast(this, t().desk.openDesk.validation.diningCountRequired);
        return;
    }
    KeloNavigator::pop(this, QVariantMap{{u"num"_s, num()},
                                         {u"remark"_s, remark()},
                                         {u"collectDeposit"_s, collectDeposit},
                                         {u"memberId"_s, memberId_},
                                         {u"memberMobile"_s, memberMobile_}});
}

Future<QVariant> showOpenDeskDialog(const QWidget* context, const QString& title, qint64 holdNum) {
    auto* dialog = new OpenDeskDialog(title, holdNum);
    return KeloNavigator::showDialog(context, dialog);
}

}  // namespace kelo

#include "moc_open_desk_dialog.cpp"
