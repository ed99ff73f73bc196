/*
 * Edits a copy of an order's delivery address and sends it back through the order detail. The
 * typed fields live in their inputs, while sex, tag and region live in members that refresh copies
 * to the widgets, so a change to those members needs a refresh after it. Labels and chips are made
 * without text, and showTexts fills them by position, which ties the order of the rows to the
 * order of its text arrays. submit checks the input, sends it and closes the drawer on success.
 * close sets closed_, which makes answers that arrive later do nothing.
 */
#include "pages/order/widgets/address/order_address_editor_drawer.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/order/widgets/address/address_region_dialog.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

namespace {

constexpr int kChipPadding = 10;

// A choice chip: accent fill and white text when chosen, white with a grey border otherwise.
class AddressChoiceChip : public KeloTapArea {
public:
    // The font is set before the first setText, because setText measures the label with it. The
    // empty text gives the chip its base size until showTexts names it.
    explicit AddressChoiceChip(QWidget* parent) : KeloTapArea(parent) {
        QFont f = font();
        f.setPixelSize(14);
        setFont(f);
        setText(QString());
    }
    void setText(const QString& text) {
        text_ = text;
        // Every chip keeps the 14 px text of its row; a longer label (English
        // "Company") widens its chip instead of being drawn smaller.
        const QSize base = OrderAddressEditorDrawer::kChip;
        // The padding counts on both sides: a label 60 px wide needs 60 + 2 * 10 = 80 px, used
        // when that is more than the base width. The height stays the same.
        setFixedSize(std::max(base.width(), keloTextWidth(font(), text) + 2 * kChipPadding), base.height());
        setAccessibleName(text);
        update();
    }
    void setChosen(bool chosen) {
        chosen_ = chosen;
        update();
    }
    bool chosen() const { return chosen_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(chosen_ ? Qt::NoPen : QPen(KeloColor::controlBorder, 1));
        p.setBrush(chosen_ ? KeloColor::accent : KeloColor::white);
        // The half-pixel inset puts the middle of the 1 px border on pixel centres, so it is drawn
        // sharp and stays inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.setFont(font());
        p.setPen(chosen_ ? KeloColor::white : KeloColor::text);
        p.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
    bool chosen_ = false;
};

// One row: the label in its 86-wide column, the control, a thin line below.
// The label goes to `labels`, for its text.
QWidget* addressEditorRow(QList<QLabel*>& labels, QWidget* control, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("addressEditorRow"));
    row->setAttribute(Qt::WA_StyledBackground);
    // A style sheet also applies to child widgets; the id selector keeps the line to the row
    // itself.
    row->setStyleSheet(QStringLiteral("#addressEditorRow { border-bottom: 1px solid #E9ECF0; }"));
    row->setMinimumHeight(OrderAddressEditorDrawer::kRowHeight);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 9, 0, 9);
    h->setSpacing(0);
    auto* l = keloLabel(QString(), 14, 400, KeloColor::text, row);
    l->setFixedWidth(OrderAddressEditorDrawer::kLabelWidth);
    h->addWidget(l);
    // The place in this list decides which text showTexts gives the label, so rows have to be made
    // in the order of its texts.
    labels.append(l);
    control->setParent(row);
    h->addWidget(control, 1);
    return row;
}

}  // namespace

// detail may be null: the fields then start empty and submit sends nothing.
OrderAddressEditorDrawer::OrderAddressEditorDrawer(OrderDetailRp* detail, QWidget* parent) : QWidget(parent), detail_(detail) {
    setObjectName(QStringLiteral("orderAddressEditorDrawer"));
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // Copied once: a reload of the detail while the drawer is open changes nothing here.
    OrderDetailAddressInfo a;
    if (detail_ && detail_->orderDetail()) a = detail_->orderDetail()->addressInfo;
    // A sex other than 1 or 2 leaves both chips unchosen, and submit asks for one. A tag outside 1
    // to 3 leaves the tag chips unchosen but is sent as it is.
    sex_ = int(a.sex);
    tag_ = int(a.tag);
    addressArea_ = a.addressArea;
    regionText_ = a.provinceCityArea;

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 12);
    v->setSpacing(0);
    QFont bold;
    bold.setPixelSize(16);
    bold.setWeight(QFont::Bold);
    header_ = new KeloDrawerHeader({.titleFont = bold, .showBack = true}, this);
    connect(header_, &KeloDrawerHeader::backTapped, this, &OrderAddressEditorDrawer::close);
    v->addWidget(header_);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    auto* body = new QWidget;
    auto* bv = new QVBoxLayout(body);
    bv->setContentsMargins(12, 0, 12, 12);
    bv->setSpacing(0);
    // The width is what the row leaves for the control: the drawer's width less the body's two
    // margins of 12 and the label column.
    auto input = [&](const QString& value, int maxLength, KeloInputType type = KeloInputType::text) {
        return new KeloFormInput({.value = value, .size = {kWidth - 24 - kLabelWidth, 38}, .keyboardType = type,
                                  .maxLength = maxLength, .bordered = false, .padding = QMargins()},
                                 body);
    };
    name_ = input(a.name, 15);
    bv->addWidget(addressEditorRow(labels_, name_, body));

    // Makes one chip for each value and appends it to `out`. The values have to run 1, 2, 3 and so
    // on, since refresh and the chip getters take the chip at index i to stand for i + 1.
    auto chips = [&](const QList<int>& values, QList<KeloTapArea*>& out, bool toggles) {
        auto* host = new QWidget(body);
        auto* flow = new KeloFlowLayout(host, 8, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        for (int value : values) {
            auto* chip = new AddressChoiceChip(host);
            // value and toggles are captured by copy, because the taps come long after this
            // constructor has ended.
            connect(chip, &KeloTapArea::tapped, this, [this, value, toggles] {
                // With tag 2 chosen, a tap on 2 gives 0 and a tap on 3 gives 3. A sex chip tapped
                // again stays chosen.
                if (toggles) tag_ = tag_ == value ? 0 : value;  // the chosen tag tapped again clears it
                else sex_ = value;
                refresh();
            });
            flow->addWidget(chip);
            out.append(chip);
        }
        return host;
    };
    bv->addWidget(addressEditorRow(labels_, chips({1, 2}, sexChips_, false), body));

    mobile_ = input(a.mobile, 11, KeloInputType::phone);
    connect(mobile_, &KeloFormInput::changed, this, [this](const QString& text) {
        QString digits = text;
        digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        // "138-00" becomes "13800". The text is set just when something was removed, so a further
        // change signal caused by this finds digits alone and stops here.
        if (digits != text) mobile_->controller()->setText(digits);
    });
    bv->addWidget(addressEditorRow(labels_, mobile_, body));

    auto* regionTap = new KeloTapArea(body);
    auto* rh = new QHBoxLayout(regionTap);
    rh->setContentsMargins(0, 0, 0, 0);
    region_ = keloLabel(QString(), 14, 400, KeloColor::text, regionTap);
    region_->setWordWrap(true);
    rh->addWidget(region_, 1);
    rh->addWidget(new KeloIconView(KeloIcon::chevronRight, 14, KeloColor::secondaryText, regionTap));
    connect(regionTap, &KeloTapArea::tapped, this, &OrderAddressEditorDrawer::changeRegion);
    // The tap area is the row's control, so a tap on the region text or the arrow opens the
    // change, while the label beside it is outside.
    regionRow_ = regionTap;
    bv->addWidget(addressEditorRow(labels_, regionTap, body));

    address_ = input(a.address, 50);
    bv->addWidget(addressEditorRow(labels_, address_, body));
    addressNumber_ = input(a.addressNumber, 50);
    bv->addWidget(addressEditorRow(labels_, addressNumber_, body));
    bv->addWidget(addressEditorRow(labels_, chips({1, 2, 3}, tagChips_, true), body));
    bv->addStretch(1);
    scroll->setWidget(body);
    v->addWidget(scroll, 1);

    confirm_ = new KeloButton({.type = KeloButtonType::primary, .size = kConfirm}, this);
    connect(confirm_, &KeloTapArea::tapped, this, &OrderAddressEditorDrawer::submit);
    v->addWidget(confirm_, 0, Qt::AlignHCenter);
    // Puts the region and the chosen chips on screen; the labels get their words from showTexts.
    refresh();
    // A new language sets the texts of the widgets there are: what the
    // cashier typed, the caret and the focus stay.
    bindTexts(this, [this](const Translations& tr) { showTexts(tr); });
}

void OrderAddressEditorDrawer::showTexts(const Translations& texts) {
    const auto& tr = texts.order.addressEditor;
    header_->setTitle(tr.title);
    // One text for each row, from top to bottom. The loop runs over labels_, so a new row needs
    // its text at the same place here, or the later labels shift and the last one reads past the
    // array.
    const QString labels[] = {tr.recipient, tr.sex, tr.mobile, tr.region, tr.detailAddress, tr.addressNumber, tr.tag};
    for (int i = 0; i < labels_.size(); ++i) labels_[i]->setText(labels[i]);
    const QString sexes[] = {tr.male, tr.female};
    // The cast holds because the constructor puts nothing but AddressChoiceChip objects into the
    // chip lists.
    for (int i = 0; i < sexChips_.size(); ++i) static_cast<AddressChoiceChip*>(sexChips_[i])->setText(sexes[i]);
    const QString tags[] = {tr.home, tr.company, tr.school};
    for (int i = 0; i < tagChips_.size(); ++i) static_cast<AddressChoiceChip*>(tagChips_[i])->setText(tags[i]);
    addressNumber_->setPlaceholder(tr.addressNumberHint);
    confirm_->setText(texts.common.confirm);
}

// Gives the text as shown, which is "-" when there is no region.
QString OrderAddressEditorDrawer::regionText() const { return region_->text(); }

// Values count from 1. One without a chip, such as 0 (index -1), gives null.
KeloTapArea* OrderAddressEditorDrawer::sexChip(int value) const { return sexChips_.value(value - 1); }
KeloTapArea* OrderAddressEditorDrawer::tagChip(int value) const { return tagChips_.value(value - 1); }

void OrderAddressEditorDrawer::refresh() {
    region_->setText(regionText_.isEmpty() ? QStringLiteral("-") : regionText_);
    for (int i = 0; i < sexChips_.size(); ++i) static_cast<AddressChoiceChip*>(sexChips_[i])->setChosen(sex_ == i + 1);
    for (int i = 0; i < tagChips_.size(); ++i) static_cast<AddressChoiceChip*>(tagChips_[i])->setChosen(tag_ == i + 1);
}

// closed_ is set before anyone is told, so whatever the signal sets off already finds the drawer
// closed. Without a scaffold around it, the signal is the sole notice.
void OrderAddressEditorDrawer::close() {
    closed_ = true;
    emit closeRequested();
    if (auto* s = KeloScaffold::of(this)) s->closeEndDrawer();
}

// Asks first, then opens the region dialog with the current district code. closed_ is checked
// after both steps, because the drawer can be closed while either is waiting for its answer.
void OrderAddressEditorDrawer::changeRegion() {
    QPointer<OrderAddressEditorDrawer> self(this);
    // 200 high: the English message takes three lines.
    showKeloAlert(this, {.height = 200, .contentKey = {QStringLiteral("order.addressEditor.regionConfirm")}})
        .then(this, [self](DialogResult r) {
            if (r != 1 || self->closed_) return;
            showAddressRegionDialog(self, self->addressArea_).then(self, [self](const std::optional<AddressRegionResult>& result) {
                if (!result || self->closed_) return;
                // Code and text change together, so the region shown is the one submit sends.
                // Nothing goes to the order before that.
                self->addressArea_ = result->code;
                self->regionText_ = result->text;
                self->refresh();
            });
        });
}

// The checks run from the top of the form down and stop at the first fault, so one toast names one
// field. The texts are trimmed first, so a name of blanks counts as empty.
void OrderAddressEditorDrawer::submit() {
    const auto& v = t().order.addressEditor.validation;
    const QString name = name_->text().trimmed();
    const QString mobile = mobile_->text().trimmed();
    const QString address = address_->text().trimmed();
    // A 1 and ten more digits, 11 in all, which is also the input's maximum length.
    static const QRegularExpression mobileRule(QStringLiteral("^1\\d{10}$"));
    QString fault;
    if (name.isEmpty()) fault = v.name;
    else if (sex_ != 1 && sex_ != 2) fault = v.sex;
    else if (!mobileRule.match(mobile).hasMatch()) fault = v.mobile;
    else if (addressArea_ <= 0) fault = v.region;
    else if (address.isEmpty()) fault = v.address;
    if (!fault.isEmpty()) {
        KeloNavigator::showToast(this, fault);
        return;
    }
    if (!detail_) return;
    OrderUpdateAddressReq req;
    req.address = address;
    req.addressArea = addressArea_;
    // Not checked above: the address number may be sent empty, as the tag may be sent as 0.
    req.addressNumber = addressNumber_->text().trimmed();
    req.mobile = mobile;
    req.name = name;
    req.orderId = detail_->orderId();
    req.sex = sex_;
    req.tag = tag_;
    QPointer<OrderAddressEditorDrawer> self(this);
    detail_->updateAddress(req).then(this, [self](bool ok) {
        // A failed update leaves the drawer open with what was typed. A drawer closed in the
        // meantime is not closed again, which would emit closeRequested twice.
        if (ok && !self->closed_) self->close();
    });
}

}  // namespace kelo

#include "moc_order_address_editor_drawer.cpp"
