/*
 * Draws the page of barcode scales and the three dialogs opened from it: the device editor, a
 * scale's goods and a scale's hotkeys. The page shares one device notifier taken from the provider
 * scope, while the goods and hotkeys dialogs each own a notifier that lives as long as they do. A
 * tap calls a handler or a fetch on the notifier, and its changed signal leads back to a rebuild,
 * which turns the state into cards or rows. Widgets are made once and then updated in place, so
 * constructors build and rebuild only sets values.
 */
#include "pages/settings/hardware/barcode_scale/barcode_scale_manage.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/settings/hardware/barcode_scale/state/barcode_scale_notifiers.h"
#include "pages/settings/widgets/settings_cards.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/format/currency_format.h"
#include "utils/json/model.h"
#include "utils/number_text.h"
#include "utils/validators.h"
#include "widgets/business/goods_selector.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_pagination.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// The upload time that counts as no upload at all; showLastUpload treats it like an empty string
// and hides the label.
const QString kNeverUploaded = u"0000-00-00 00:00:00"_s;

// Gives a table cell a visible mark for a missing text: an empty string becomes "-", and anything
// else passes through unchanged.
QString orDash(const QString& s) { return s.isEmpty() ? u"-"_s : s; }

void toastTop(const QWidget* context, const QString& text) { KeloNavigator::showToast(context, text); }

// Empties a layout from index keep onwards. The index stays the same because the layout shrinks
// with every take: with 4 items and keep 1, index 1 is taken three times and the first item stays.
void clearLayout(QVBoxLayout* layout, int keep = 0) {
    while (layout->count() > keep) {
        QLayoutItem* item = layout->takeAt(keep);
        if (QWidget* w = item->widget()) {
            // deleteLater leaves the widget alive until the event loop runs, which matters when
            // the call comes from one of its own signals. Hiding it first takes it off the screen
            // at once and lets cards() skip it.
            w->hide();
            w->deleteLater();
        }
        // Deleting the item frees only the layout's wrapper; the widget it held is not deleted by
        // this and needs the deleteLater above.
        delete item;
    }
}

// The delete question of the goods and hotkey rows.
Future<QVariant> askDeleteGoods(const QWidget* context) {
    // The dialog gets translation keys rather than finished texts. The future carries the answer
    // as a QVariant, which both callers pass through toDialogResult and compare with 1 before they
    // delete.
    return KeloNavigator::showDialog(
        context,
        new KeloAlertCustom({.height = 152,
                             .titleKey = {QStringLiteral("settings.hardware.barcodeScale.noticeTitle")},
                             .contentKey = {QStringLiteral("settings.hardware.barcodeScale.confirmDeleteGoods")}}));
}

// The footer of the two dialogs, made once: the last upload time (set by
// `showLastUpload` from each answer) and the upload button, which it
// answers; it goes at the end of `column`.
KeloButton* uploadFooter(const QString& text, int width, const QString& name, QLabel** lastUpload, QVBoxLayout* column,
                         QWidget* parent) {
    // The footer is a child of parent, and so are the label and button through it; the pointers
    // handed back are not owned by the caller. The label and the gap start hidden, so nothing
    // shows before showLastUpload has a real time.
    auto* footer = new QWidget(parent);
    footer->setObjectName(u"BarcodeScaleUploadFooter"_s);
    footer->setFixedHeight(58);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(0);
    row->addStretch(1);
    auto* time = keloLabel(QString(), 14, 400, KeloColor::secondaryText, footer);
    time->setObjectName(u"BarcodeScaleLastUpload"_s);
    time->hide();
    row->addWidget(time);
    // The space between time and button is a widget of its own because it has to vanish together
    // with the label. Its object name is how showLastUpload finds it, so the two names must stay
    // the same.
    auto* gap = new QWidget(footer);
    gap->setObjectName(u"BarcodeScaleLastUploadGap"_s);
    gap->setFixedWidth(32);
    gap->hide();
    row->addWidget(gap);
    auto* button = new KeloButton({.type = KeloButtonType::primary, .text = text, .size = {width, 38}, .fontSize = 14}, footer);
    button->setObjectName(name);
    row->addWidget(button);
    column->addWidget(footer);
    *lastUpload = time;
    return button;
}

// Works on a label made by uploadFooter, since the gap is looked up among the children of the
// label's parent. For an empty or never-uploaded time the old text stays in the label, but both
// label and gap are hidden.
void showLastUpload(QLabel* label, const QString& lastUpload) {
    const bool shown = lastUpload != kNeverUploaded && !lastUpload.isEmpty();
    if (shown) label->setText(t().settings.hardware.barcodeScale.lastUploadTime(lastUpload));
    label->setVisible(shown);
    if (QWidget* gap = label->parentWidget()->findChild<QWidget*>(u"BarcodeScaleLastUploadGap"_s)) gap->setVisible(shown);
}

// The list part of a dialog's body, made once: the placeholder while the
// list is empty, else the area the table, pager and footer go into; an
// answer only shows the one or the other.
QVBoxLayout* makeListArea(QVBoxLayout* body, QWidget* parent, QWidget** noData, QWidget** area) {
    // Placeholder and list area share the body with the same stretch, and just one of them is
    // meant to be visible at a time. The list starts hidden, so a dialog opens on the placeholder
    // until showList decides otherwise. The returned column belongs to the list area.
    auto* empty = new QWidget(parent);
    empty->setObjectName(u"BarcodeScaleNoData"_s);
    auto* ec = new QVBoxLayout(empty);
    // Joins both facts into one comparable string: key F3 gives "bound|F3" with goods and
    // "free|F3" without. The hotkey table stores it on the button and compares it later to see
    // whether the button still fits its row.
    ec->setContentsMargins(0, 0, 0, 0);
    ec->addStretch(1);
    ec->addWidget(new KeloNoData({}, empty), 0, Qt::AlignCenter);
    ec->addStretch(1);
    body->addWidget(empty, 1);
    auto* list = new QWidget(parent);
    list->setObjectName(u"BarcodeScaleListArea"_s);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    body->addWidget(list, 1);
    list->hide();
    *noData = empty;
    *area = list;
    return column;
}

// What a hotkey row's button stands for: Delete of a bound key or Choose
// Items for a free one, and the key it acts on.
QString hotkeyCellShape(bool bound, const QString& hotKey) { return (bound ? u"bound|"_s : u"free|"_s) + hotKey; }

// Flips both parts together so that they can't show at once. The upload footer lies inside the
// area, so an empty list hides the upload button too.
void showList(QWidget* noData, QWidget* area, bool empty) {
    noData->setVisible(empty);
    area->setVisible(!empty);
}

// A list's table or a footer, 20 in from the dialog's sides.
void addInset(QVBoxLayout* column, QWidget* widget) {
    // The margins sit on a row around the widget, which leaves the column itself at full width for
    // parts that bring their own insets, such as the upload footer.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(20, 0, 20, 0);
    row->addWidget(widget);
    column->addLayout(row);
}

// Makes the fixed-size frame with its title header and hands the column back through body. Callers
// append below the header; the column is owned by the box, and the box by owner.
QWidget* dialogBox(int width, int height, QVBoxLayout** body, const QString& title, QWidget* owner) {
    auto* box = new QWidget(owner);
    box->setFixedSize(width, height);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new KeloDialogHeader({.title = title}, box));
    *body = column;
    return box;
}

}  // namespace

// --- editor -----------------------------------------------------------------------------------

BarcodeScaleEditor::BarcodeScaleEditor(BarcodeScaleAddDeviceReq info, Confirm onConfirm, QWidget* parent)
    : KeloDialogLayout(780, 500, nullptr, parent), info_(std::move(info)), onConfirm_(std::move(onConfirm)) {
    // One form serves adding and editing. An empty name picks the add title: openAdd passes no
    // name, openEdit passes the device's. The id and device type in info_ have no field here and
    // go back to the callback as they came.
    setObjectName(u"BarcodeScaleEditor"_s);
    setPadding({});
    const auto& tr = t().settings.hardware.barcodeScale;
    QVBoxLayout* column = nullptr;
    QWidget* box = dialogBox(780, 500, &column, info_.name.isEmpty() ? tr.addTitle : tr.editTitle, this);
    auto* form = new QWidget(box);
    auto* fl = new QVBoxLayout(form);
    fl->setContentsMargins(40, 30, 40, 0);
    fl->setSpacing(0);
    name_ = new KeloFormInput({.value = info_.name, .size = {480, 44}, .placeholder = tr.enterDeviceRemarkName}, form);
    name_->setObjectName(u"BarcodeScaleName"_s);
    connect(name_, &KeloFormInput::changed, this, [this](const QString& v) { info_.name = v; });
    fl->addWidget(new KeloFormItem({.label = tr.deviceRemarkName, .required = true, .width = 700, .height = 50,
                                    .labelWidth = 140},
                                   name_, form));
    // A plain label, not an input: the device type is shown but can't be changed in this dialog.
    auto* type = keloLabel(barcodeScaleDeviceTypeText(info_.deviceType), 14, 400, KeloColor::text, form);
    fl->addWidget(new KeloFormItem({.label = tr.deviceType, .width = 700, .height = 50, .labelWidth = 140}, type, form));
    address_ = new KeloFormInput({.value = info_.ipAddress, .size = {480, 44}, .placeholder = tr.enterIpAddress}, form);
    address_->setObjectName(u"BarcodeScaleAddress"_s);
    connect(address_, &KeloFormInput::changed, this, [this](const QString& v) { info_.ipAddress = v; });
    fl->addWidget(new KeloFormItem({.label = tr.ipAddress, .required = true, .width = 700, .height = 50,
                                    .labelWidth = 140},
                                   address_, form));
    fl->addStretch(1);
    column->addWidget(form, 1);
    addInset(column, new KeloDialogFooter({.onConfirm = [this] { confirm(); }}, box));
    setChild(box);
}

// Checks run in the order of the form, and the first one that fails shows its toast and ends the
// call, so the dialog stays open with what was typed. The address format is tested after the empty
// check, which gives an empty field its own message.
void BarcodeScaleEditor::confirm() {
    const auto& tr = t().settings.hardware.barcodeScale;
    // Reads the fields once more, so the request holds what they show now whether or not a changed
    // signal came for the last edit.
    info_.name = name_->text();
    info_.ipAddress = address_->text();
    if (info_.name.isEmpty()) return toastTop(this, tr.enterDeviceRemarkName);
    if (info_.ipAddress.isEmpty()) return toastTop(this, tr.enterIpAddress);
    if (!ipValidator(info_.ipAddress)) return toastTop(this, tr.enterValidIpAddress);
    // The dialog does not close itself. It passes itself along so that the callback can close it
    // once the request has succeeded.
    if (onConfirm_) onConfirm_(info_, this);
}

// --- devices page ---------------------------------------------------------------------------

namespace {

// One device as a rounded card with its picture, texts and four buttons. It holds no state to
// update: the page replaces the card when its device reads differently.
class DeviceCard : public QWidget {
public:
    // The page is taken as parent and also as the target of the buttons; rebuild moves the card
    // under the scroll content afterwards, so the page must not be looked up through
    // parentWidget().
    DeviceCard(const BarcodeScaleDeviceListItem& device, BarcodeScaleManage* page) : QWidget(page) {
        setObjectName(u"BarcodeScaleCard"_s);
        setProperty("deviceName", device.name);
        setFixedHeight(180);
        const auto& tr = t().settings.hardware.barcodeScale;
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(20, 15, 20, 15);
        row->setSpacing(20);
        auto* picture = new KeloImage({.thumb = u"assets/images/settings/TM-F.png"_s, .width = 120, .height = 120,
                                       .fit = KeloBoxFit::contain, .exactSize = true},
                                      this);
        row->addWidget(picture);
        auto* info = new QWidget(this);
        auto* ic = new QVBoxLayout(info);
        ic->setContentsMargins(0, 10, 0, 10);
        ic->setSpacing(8);
        // Elided rather than wrapped, because the card has a fixed height of 180 and a long name
        // must not push the lines below it out.
        auto* name = new KeloElidedLabel(device.name, QFont(), KeloColor::text, info);
        QFont bold = name->font();
        bold.setPixelSize(16);
        bold.setWeight(QFont::Bold);
        name->setFont(bold);
        ic->addWidget(name);
        ic->addWidget(keloLabel(barcodeScaleDeviceTypeText(device.deviceType), 14, 400, KeloColor::secondaryText, info));
        ic->addStretch(1);
        ic->addWidget(keloLabel(u"IP: "_s + device.ipAddress, 14, 400, KeloColor::secondaryText, info));
        row->addWidget(info, 1);
        auto* size = new QWidget(this);
        auto* sc = new QVBoxLayout(size);
        sc->setContentsMargins(0, 10, 0, 10);
        sc->addWidget(keloLabel(tr.labelSize, 14, 400, KeloColor::secondaryText, size));
        sc->addWidget(keloLabel(u"40 x 30mm"_s, 14, 400, KeloColor::text, size));
        sc->addStretch(1);
        row->addWidget(size);
        auto* buttons = new QWidget(this);
        auto* bc = new QVBoxLayout(buttons);
        bc->setContentsMargins(0, 0, 0, 0);
        bc->setSpacing(2);
        // Builds one button of the right-hand column and returns it so that the caller can name
        // it. The button is also the context of its connection, so the tap handler goes away with
        // it.
        const auto button = [&](KeloButtonType type, const QString& text, bool light, std::function<void()> tap) {
            auto* b = new KeloButton({.type = type, .text = text, .size = {110, 34}, .fontSize = 14,
                                      .isOutlineLight = light},
                                     buttons);
            QObject::connect(b, &KeloButton::tapped, b, std::move(tap));
            bc->addWidget(b);
            return b;
        };
        // The handlers reach the page through a guarded pointer and do nothing once it is gone.
        // They hold their own copy of the device, or just its id, because the list that device
        // refers to doesn't outlive the rebuild.
        QPointer<BarcodeScaleManage> owner(page);
        button(KeloButtonType::outline, tr.edit, false, [owner, device] {
            if (owner) owner->openEdit(device);
        })->setObjectName(u"BarcodeScaleEdit"_s);
        button(KeloButtonType::primary, tr.goodsManage, false, [owner, device] {
            if (owner)
                KeloNavigator::showDialog(owner, new BarcodeScaleGoodsDialog(device.id, device.ipAddress));
        })->setObjectName(u"BarcodeScaleGoods"_s);
        button(KeloButtonType::primary, tr.hotkeySettings, false, [owner, device] {
            if (owner)
                KeloNavigator::showDialog(owner, new BarcodeScaleHotkeysDialog(device.id, device.ipAddress));
        })->setObjectName(u"BarcodeScaleHotkeys"_s);
        button(KeloButtonType::outline, tr.delete_, true, [owner, id = device.id] {
            if (owner) owner->askDelete(id);
        })->setObjectName(u"BarcodeScaleDelete"_s);
        row->addWidget(buttons);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(KeloColor::fieldBorder, 1));
        p.setBrush(KeloColor::white);
        // The outline is 1 wide and centred on its path, so the path is moved in by half a pixel:
        // on a card 300 wide it runs from 0.5 to 299.5, and the stroke fills 0 to 300 without
        // being cut at the edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

}  // namespace

// Builds only the frame: header, add button and an empty scroll column. The cards need the device
// notifier, which showEvent fetches, because the provider scope is found from the page's place in
// the widget tree.
BarcodeScaleManage::BarcodeScaleManage(QWidget* parent) : QWidget(parent) {
    setObjectName(u"BarcodeScaleManage"_s);
    // A plain QWidget doesn't fill its background by itself; this makes it paint the palette's
    // Window colour, set to white below, so that what lies under the page doesn't show through.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    setPalette(pal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new KeloDrawerHeader({.title = t().settings.hardware.barcodeScale.manageTitle, .centerTitle = true,
                                         .showBack = true, .showBorder = true},
                                        this);
    header->setObjectName(u"BarcodeScaleHeader"_s);
    connect(header, &KeloDrawerHeader::backTapped, this, [this] { KeloNavigator::pop(this); });
    column->addWidget(header);
    auto* bar = new QWidget(this);
    auto* br = new QHBoxLayout(bar);
    br->setContentsMargins(20, 16, 20, 16);
    add_ = new KeloButton({.type = KeloButtonType::primary, .text = t().settings.hardware.barcodeScale.addDevice,
                           .size = {140, 44}, .fontSize = 16},
                          bar);
    add_->setObjectName(u"BarcodeScaleAdd"_s);
    connect(add_, &KeloButton::tapped, this, &BarcodeScaleManage::openAdd);
    br->addWidget(add_);
    br->addStretch(1);
    column->addWidget(bar);
    list_ = new SettingsScrollColumn(this);
    column_ = list_->column();
    column_->setContentsMargins(20, 0, 20, 20);
    column_->setSpacing(16);
    column->addWidget(list_, 1);
}

BarcodeScaleManage::~BarcodeScaleManage() = default;

// Connects to the shared device notifier on the first show that finds a provider scope. Without a
// scope started_ stays false and the next show tries again; once it is set, later shows change
// nothing, so the signal is connected a single time.
void BarcodeScaleManage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (started_) return;
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    started_ = true;
    rp_ = BarcodeScaleLsRp::acquire(scope);
    connect(rp_.get(), &Notifier::changed, this, &BarcodeScaleManage::rebuild);
    // The signal reports later changes only, so the state already held by the notifier has to be
    // drawn by hand here.
    rebuild();
}

// Looks at direct children of the scroll content and leaves out hidden ones, since a cleared card
// stays a child until its deferred deletion. The result follows the child order, which need not be
// the order on the screen.
QList<QWidget*> BarcodeScaleManage::cards() const {
    QList<QWidget*> out;
    for (QWidget* w : list_->content()->findChildren<QWidget*>(u"BarcodeScaleCard"_s, Qt::FindDirectChildrenOnly))
        if (!w->isHidden()) out.append(w);
    return out;
}

// Switches the column between two layouts, the empty notice and the cards with their end line.
// Each is set up only when it is entered; within the card layout the keyed children take over the
// changes.
void BarcodeScaleManage::rebuild() {
    const auto& tr = t().settings.hardware.barcodeScale;
    QWidget* content = list_->content();
    // A page that has no notifier yet counts as empty as well.
    const bool empty = !rp_ || rp_->state().isEmpty();
    if (empty) {
        // The notice is already up, so another empty answer leaves it untouched.
        if (shownEmpty_) return;
        shownEmpty_ = true;
        clearLayout(column_);
        // The keyed helper works on the cards that have just been cleared from this column, so it
        // can't be used any further and goes with them.
        delete cardKeys_;
        // One part of free space above and two below put the notice a little high: with 300 to
        // spare, 100 lie above it and 200 below.
        column_->addStretch(1);
        auto* notice = new KeloNoData({.text = tr.empty, .image = u"assets/images/order/empty.order.png"_s,
                                       .imageSize = {160, 160}},
                                      content);
        notice->setObjectName(u"BarcodeScaleEmpty"_s);
        column_->addWidget(notice, 0, Qt::AlignCenter);
        column_->addStretch(2);
        return;
    }
    // Reached on the first list with devices and again after the notice was shown. The column is
    // emptied completely, so the notice and its stretches don't remain among the cards.
    if (shownEmpty_ || !cardKeys_) {
        // The cards go before the end line and the stretch, keyed below.
        shownEmpty_ = false;
        clearLayout(column_);
        delete cardKeys_;
        auto* end = keloLabel(tr.noMore, 14, 400, KeloColor::secondaryText, content);
        end->setAlignment(Qt::AlignCenter);
        end->setFixedHeight(40);
        column_->addWidget(end);
        column_->addStretch(1);
        cardKeys_ = new KeloKeyedChildren(column_, this);
    }
    // A card shows its device: a list read again keeps the card of every
    // device that reads the same (a press on it, the scroll go on).
    const QList<BarcodeScaleDeviceListItem> devices = rp_->state();
    QStringList keys;
    // The key is the device's whole JSON text. If a single field changes, such as the name, the
    // key changes too and the device gets a new card, which is why a card needs no update code.
    for (const BarcodeScaleDeviceListItem& device : devices) keys << QString::fromUtf8(json::toText(device));
    // The builder refers to the local devices list, so it may run only during this call and must
    // not be kept for later.
    cardKeys_->update(keys, [this, &devices, content](int i) -> QWidget* {
        auto* card = new DeviceCard(devices[i], this);
        // The constructor needed the page for its buttons; the card itself belongs under the
        // scroll content, where cards() searches for it.
        card->setParent(content);
        return card;
    });
}

// Opens the editor with nothing but a device type. The callback holds its own share of the
// notifier, so a confirmed request doesn't depend on the page still being there.
void BarcodeScaleManage::openAdd() {
    std::shared_ptr<BarcodeScaleLsRp> rp = rp_;
    auto* editor = new BarcodeScaleEditor({.deviceType = kBarcodeScaleTm30f},
                                          [rp](const BarcodeScaleAddDeviceReq& req, BarcodeScaleEditor* dialog) {
                                              if (!rp) return;
                                              if (Navigator* nav = Global::navigator())
                                                  nav->showLoading(t().common.pleaseWait);
                                              // The answer comes later, when the dialog may have
                                              // been closed already; the guarded pointer is then
                                              // null and nothing is popped.
                                              QPointer<BarcodeScaleEditor> open(dialog);
                                              rp->handleBarcodeScaleAdd(req).then(rp.get(), [open](bool ok) {
                                                  // Only a successful add closes the editor. After a
                                                  // failure it stays open with its entries, ready for
                                                  // another try.
                                                  if (ok && open) KeloNavigator::pop(open, 1);
                                                  // Runs for both results, otherwise the loading cover
                                                  // shown before the request would stay after a
                                                  // failure.
                                                  if (Navigator* nav = Global::navigator()) nav->hideLoading();
                                              });
                                          });
    KeloNavigator::showDialog(this, editor);
}

// Works like openAdd but starts from the device's own values. The id goes through the editor
// unchanged and tells the edit request which record is meant.
void BarcodeScaleManage::openEdit(const BarcodeScaleDeviceListItem& device) {
    std::shared_ptr<BarcodeScaleLsRp> rp = rp_;
    auto* editor = new BarcodeScaleEditor(
        {.deviceType = device.deviceType, .ipAddress = device.ipAddress, .name = device.name, .id = device.id},
        [rp](const BarcodeScaleAddDeviceReq& req, BarcodeScaleEditor* dialog) {
            if (!rp) return;
            if (Navigator* nav = Global::navigator()) nav->showLoading(t().common.pleaseWait);
            QPointer<BarcodeScaleEditor> open(dialog);
            // The continuation is bound to the notifier, not to the page or the dialog, so the
            // loading cover is removed even if either has been closed in the meantime.
            rp->handleBarcodeScaleEdit(req).then(rp.get(), [open](bool ok) {
                if (ok && open) KeloNavigator::pop(open, 1);
                if (Navigator* nav = Global::navigator()) nav->hideLoading();
            });
        });
    KeloNavigator::showDialog(this, editor);
}

// Without a navigator there is no question and therefore no delete. The answer is bound to the
// page: if the page goes before it is given, nothing is deleted. Any result other than 1 leaves
// the device as it is.
void BarcodeScaleManage::askDelete(qint64 id) {
    if (Navigator* nav = Global::navigator()) {
        std::shared_ptr<BarcodeScaleLsRp> rp = rp_;
        nav->showAlert({.title = t().settings.hardware.barcodeScale.confirmDeleteDevice}).then(this, [rp, id](DialogResult r) {
            if (r == 1 && rp) rp->handleBarcodeScaleDelete(id);
        });
    }
}

// --- goods dialog ---------------------------------------------------------------------------

BarcodeScaleGoodsDialog::BarcodeScaleGoodsDialog(qint64 id, QString ipAddress, QWidget* parent)
    : KeloDialogLayout(780, 580, nullptr, parent), id_(id), ipAddress_(std::move(ipAddress)),
      rp_(std::make_unique<BarcodeScaleGoodsLsRp>()) {
    // The order at the end matters: the widgets exist before rebuild is connected, one direct
    // rebuild sets the starting state, and the first fetch comes last. The notifier is created in
    // the initialiser list, so the handlers set up here can rely on it.
    setObjectName(u"BarcodeScaleGoodsDialog"_s);
    setPadding({});
    const auto& tr = t().settings.hardware.barcodeScale;
    QWidget* box = dialogBox(780, 580, &body_, tr.goodsDialogTitle, this);
    auto* bar = new QWidget(box);
    auto* br = new QHBoxLayout(bar);
    br->setContentsMargins(20, 0, 20, 12);
    br->setSpacing(12);
    add_ = new KeloButton({.type = KeloButtonType::primary, .text = tr.addGoods, .size = {80, 38}, .fontSize = 14}, bar);
    add_->setObjectName(u"BarcodeScaleAddGoods"_s);
    connect(add_, &KeloButton::tapped, this, &BarcodeScaleGoodsDialog::openAdd);
    br->addWidget(add_);
    auto* hint = keloLabel(tr.goodsHint, 12, 400, KeloColor::secondaryText, bar);
    hint->setWordWrap(true);
    br->addWidget(hint, 1);
    body_->addWidget(bar);
    rows_ = new KeloTableModel(this);
    // The list part is made here once: an answer sets its rows, pages and
    // upload time in place, so a scroll, a press on a row's Delete or on a
    // page goes on across it.
    QVBoxLayout* ac = makeListArea(body_, box, &noData_, &area_);
    const QString priceTitle = CurrencyFormat::runtimeCurrencyTextByRef(ProviderScope::of(this), tr.priceYuan);
    // The cell builder lives in the table and its buttons, so it holds the dialog by guarded
    // pointer instead of a bare this.
    QPointer<BarcodeScaleGoodsDialog> self(this);
    table_ = new KeloTable({.columns = {{.key = u"name"_s, .width = 230, .title = tr.goodsName},
                                        {.key = u"price"_s, .width = 165, .title = priceTitle},
                                        {.key = u"productSn"_s, .width = 165, .title = tr.productBarcode},
                                        {.key = u"pluCode"_s, .width = 100, .title = tr.pluCode},
                                        {.key = KeloTableColumn::operateKey, .width = 80, .title = tr.operate,
                                         .cellBuilder = [self](const KeloTableRow& row, int) -> QWidget* {
                                             auto* b = new KeloButton({.type = KeloButtonType::outline,
                                                                       .text = t().settings.hardware.barcodeScale.delete_,
                                                                       .size = {60, 38}, .fontSize = 14});
                                             b->setObjectName(u"BarcodeScaleGoodsDelete"_s);
                                             // The record id is read when the button is built and
                                             // kept in the tap handler. That holds because the
                                             // rows are keyed by the same id, so a kept button
                                             // stays with its record.
                                             const qint64 recordId = row.value(u"id"_s).toLongLong();
                                             QObject::connect(b, &KeloButton::tapped, b, [self, recordId] {
                                                 if (self) self->askDelete(recordId);
                                             });
                                             return b;
                                         },
                                         // Rows are keyed by record: a kept row's button deletes that record.
                                         .cellUpdater = [](QWidget*, const KeloTableRow&, int) { return true; }}},
                            .data = rows_, .rowKey = u"id"_s, .height = 330, .width = 740, .hideRowDivider = true},
                           area_);
    table_->setObjectName(u"BarcodeScaleGoodsTable"_s);
    addInset(ac, table_);
    pager_ = new KeloPagination({.pageTotal = 1, .currentPage = 1, .pageButtonCount = 5}, area_);
    pager_->setObjectName(u"BarcodeScaleGoodsPager"_s);
    // Asks for the page that was chosen; the rows follow when the answer arrives and triggers
    // rebuild.
    connect(pager_, &KeloPagination::pageChanged, this, [this](int page) { rp_->fetch(id_, page); });
    auto* pagerRow = new QHBoxLayout;
    pagerRow->setContentsMargins(20, 6, 20, 0);
    pagerRow->addStretch(1);
    pagerRow->addWidget(pager_);
    ac->addLayout(pagerRow);
    ac->addStretch(1);
    upload_ = uploadFooter(tr.uploadGoods, 150, u"BarcodeScaleUploadGoods"_s, &lastUpload_, ac, area_);
    connect(upload_, &KeloButton::tapped, this, &BarcodeScaleGoodsDialog::upload);
    setChild(box);
    connect(rp_.get(), &Notifier::changed, this, &BarcodeScaleGoodsDialog::rebuild);
    rebuild();
    // Waits for the next turn of the event loop, so the constructor is finished, and the caller's
    // showDialog has been called, before any answer can arrive. The timer is bound to the dialog
    // and is dropped with it.
    QTimer::singleShot(0, this, [this] { rp_->fetch(id_); });
}

BarcodeScaleGoodsDialog::~BarcodeScaleGoodsDialog() = default;

// Runs after every change of the notifier and sets rows, scroll, visible part, pager and upload
// time from its state. It creates no widgets itself and can be called with an empty list, as the
// constructor does.
void BarcodeScaleGoodsDialog::rebuild() {
    const QList<BarcodeScaleGoodsListItem>& list = rp_->state();
    QList<QVariantMap> rows;
    for (const BarcodeScaleGoodsListItem& g : list)
        rows.append({{u"id"_s, g.id}, {u"name"_s, g.name}, {u"price"_s, numberText(g.price)},
                     {u"productSn"_s, orDash(g.productSn)}, {u"pluCode"_s, orDash(g.pluCode)}});
    // The table matches its rows by record: the ones that stay keep their widgets.
    rows_->setRows(rows);
    // Another page starts at its top; the same page read again (after an
    // upload) stays where the cashier scrolled it.
    const qint64 page = rp_->request().page;
    if (page != shownPage_) table_->scrollController()->setValue(0);
    shownPage_ = page;
    showList(noData_, area_, list.isEmpty());
    // After an add or a delete the pager is back at page 1; otherwise it
    // keeps the page chosen, also one whose list is still on its way.
    const int pages = std::max(1, int((rp_->count() + 19) / 20));
    // The counter is compared with the one seen last and then remembered, so a reload resets the
    // pager once. If the next answer is for page 3, the counter is unchanged and page 3 stays
    // selected.
    const bool reloaded = rp_->reloadCounter() != shownReloads_;
    shownReloads_ = rp_->reloadCounter();
    pager_->setPages(pages, reloaded ? 1 : pager_->currentPage());
    showLastUpload(lastUpload_, rp_->deviceInfo().lastUploadGoodsTime);
}

// The goods the notifier already knows for this scale are passed as disabled, so they aren't
// offered for a second add. The selector may report back after the dialog is gone, hence the
// guarded pointer.
void BarcodeScaleGoodsDialog::openAdd() {
    QPointer<BarcodeScaleGoodsDialog> self(this);
    showGoodsSelector(this, {.disabledIds = rp_->goodsIds(), .goodsType = 2, .onConfirm = [self](const QList<qint64>& ids) {
                                 if (self) self->rp_->handleBarcodeScaleAddGoods(self->id_, ids);
                             }});
}

// The delete handler takes the record first and the scale second, while the add handler takes the
// scale first. Both are plain integers, so a swap would compile without a complaint.
void BarcodeScaleGoodsDialog::askDelete(qint64 recordId) {
    askDeleteGoods(this).then(this, [this, recordId](const QVariant& r) {
        if (toDialogResult(r) == 1) rp_->handleBarcodeScaleGoodsDelete(recordId, id_);
    });
}

// Starts the upload and returns at once to the button; a new upload time shows up through rebuild
// when the notifier changes.
void BarcodeScaleGoodsDialog::upload() { rp_->handleBarcodeScaleUploadGoods(id_, ipAddress_); }

// --- hotkeys dialog ---------------------------------------------------------------------------

BarcodeScaleHotkeysDialog::BarcodeScaleHotkeysDialog(qint64 id, QString ipAddress, QWidget* parent)
    : KeloDialogLayout(780, 580, nullptr, parent), id_(id), ipAddress_(std::move(ipAddress)),
      rp_(std::make_unique<BarcodeScaleHotkeysLsRp>()) {
    // Built in the same order as the goods dialog, with the first fetch last. There is no pager:
    // the notifier is asked for the scale alone, and the whole list goes into the table.
    setObjectName(u"BarcodeScaleHotkeysDialog"_s);
    setPadding({});
    const auto& tr = t().settings.hardware.barcodeScale;
    QWidget* box = dialogBox(780, 580, &body_, tr.hotkeysDialogTitle, this);
    auto* hints = new QWidget(box);
    auto* hc = new QVBoxLayout(hints);
    hc->setContentsMargins(20, 0, 20, 12);
    hc->setSpacing(4);
    hc->addWidget(keloLabel(tr.hotkeyHint1, 12, 400, KeloColor::secondaryText, hints));
    hc->addWidget(keloLabel(tr.hotkeyHint2, 12, 400, KeloColor::secondaryText, hints));
    body_->addWidget(hints);
    rows_ = new KeloTableModel(this);
    // Made once, as the goods dialog's list: an answer sets rows and the
    // upload time in place.
    QVBoxLayout* ac = makeListArea(body_, box, &noData_, &area_);
    QPointer<BarcodeScaleHotkeysDialog> self(this);
    table_ = new KeloTable(
        {.columns = {{.key = u"hotKey"_s, .width = 220, .title = tr.hotKey},
                     {.key = u"goodsName"_s, .width = 220, .title = tr.goodsName},
                     {.key = u"pluCode"_s, .width = 180, .title = tr.pluCode},
                     // Wide enough for "Choose Items" beside the cell's padding.
                     {.key = KeloTableColumn::operateKey, .width = 120, .title = tr.operate,
                      .cellBuilder = [self](const KeloTableRow& row, int) -> QWidget* {
                          // Looked up again on every call, because the builder runs after the
                          // constructor and its local tr are done.
                          const auto& tx = t().settings.hardware.barcodeScale;
                          // A goods id of 0 means the hotkey is free. This one flag picks the
                          // button's style, text, width and object name, and what a tap does, so
                          // they can't disagree.
                          const bool bound = row.value(u"goodsId"_s).toLongLong() != 0;
                          auto* b = new KeloButton({.type = bound ? KeloButtonType::outline : KeloButtonType::primary,
                                                    .text = bound ? tx.delete_ : tx.chooseGoods,
                                                    .size = {bound ? 60 : 96, 38}, .fontSize = 14});
                          b->setObjectName(bound ? u"BarcodeScaleHotkeyDelete"_s : u"BarcodeScaleHotkeyChoose"_s);
                          const qint64 recordId = row.value(u"id"_s).toLongLong();
                          const QString hotKey = row.value(u"hotKey"_s).toString();
                          // Leaves a note on the button of what it was built for; the updater
                          // below has only the widget and the new row to judge by.
                          b->setProperty("hotkeyShown", hotkeyCellShape(bound, hotKey));
                          QObject::connect(b, &KeloButton::tapped, b, [self, bound, recordId, hotKey] {
                              if (!self) return;
                              if (bound)
                                  self->askDelete(recordId);
                              else
                                  self->chooseGoods(hotKey);
                          });
                          return b;
                      },
                      // A hotkey that keeps its key and its binding keeps its
                      // button (a press on it lands); one bound or freed gets
                      // the other button.
                      .cellUpdater = [](QWidget* cell, const KeloTableRow& row, int) {
                          // True keeps the button, false has it replaced. A button built as
                          // "free|F3" meets "bound|F3" once goods are bound to that key, and the
                          // texts differ, so it must not stay: its tap would still open the
                          // selector. The record id needs no check, as the row key already fixes
                          // it.
                          return cell->property("hotkeyShown").toString() ==
                                 hotkeyCellShape(row.value(u"goodsId"_s).toLongLong() != 0, row.value(u"hotKey"_s).toString());
                      }}},
         .data = rows_, .rowKey = u"id"_s, .height = 360, .width = 740, .hideRowDivider = true,
         .footerEndText = [] { return t().settings.hardware.barcodeScale.endReached; }},
        area_);
    table_->setObjectName(u"BarcodeScaleHotkeysTable"_s);
    addInset(ac, table_);
    ac->addStretch(1);
    upload_ = uploadFooter(tr.uploadHotkeys, 152, u"BarcodeScaleUploadHotkeys"_s, &lastUpload_, ac, area_);
    connect(upload_, &KeloButton::tapped, this, &BarcodeScaleHotkeysDialog::upload);
    setChild(box);
    connect(rp_.get(), &Notifier::changed, this, &BarcodeScaleHotkeysDialog::rebuild);
    rebuild();
    // Deferred like the goods dialog's first fetch, and bound to the dialog in the same way.
    QTimer::singleShot(0, this, [this] { rp_->fetch(id_); });
}

BarcodeScaleHotkeysDialog::~BarcodeScaleHotkeysDialog() = default;

// Maps the notifier's hotkeys to table rows. Missing goods names and PLU codes become dashes,
// while goodsId goes along raw: no column shows it, but the operate cell needs it to tell a bound
// key from a free one.
void BarcodeScaleHotkeysDialog::rebuild() {
    const QList<BarcodeScaleHotkeysListItem>& list = rp_->state();
    QList<QVariantMap> rows;
    for (const BarcodeScaleHotkeysListItem& h : list)
        rows.append({{u"id"_s, h.id}, {u"hotKey"_s, h.hotKey}, {u"goodsName"_s, orDash(h.goodsName)},
                     {u"pluCode"_s, orDash(h.pluCode)}, {u"goodsId"_s, h.goodsId}});
    // The list read again after a binding, a delete or an upload keeps the
    // rows of the hotkeys that stay, and the scroll.
    rows_->setRows(rows);
    showList(noData_, area_, list.isEmpty());
    showLastUpload(lastUpload_, rp_->deviceInfo().lastUploadHotkeysTime);
}

// Lets one item be picked and binds it to the key. The key is copied into the callback, because
// the button that supplied it may be replaced while the selector is open. Confirming with nothing
// chosen leaves the key free, and the check also guards first(), which needs a non-empty list.
void BarcodeScaleHotkeysDialog::chooseGoods(const QString& hotKey) {
    QPointer<BarcodeScaleHotkeysDialog> self(this);
    showGoodsSelector(this, {.goodsType = 2, .single = true, .onConfirm = [self, hotKey](const QList<qint64>& ids) {
                                 if (self && !ids.isEmpty())
                                     self->rp_->handleBarcodeScaleAddHotkey(self->id_, hotKey, ids.first());
                             }});
}

// Removes the binding by its record id, after the same question the goods dialog asks. The answer
// is bound to this dialog, so rp_ and id_ are still there when it is handled.
void BarcodeScaleHotkeysDialog::askDelete(qint64 recordId) {
    askDeleteGoods(this).then(this, [this, recordId](const QVariant& r) {
        if (toDialogResult(r) == 1) rp_->handleBarcodeScaleHotkeyDelete(recordId, id_);
    });
}

// Sends the scale's id together with the address given when the dialog was opened; an address
// edited later is used once the dialog is opened anew from the updated card.
void BarcodeScaleHotkeysDialog::upload() { rp_->handleBarcodeScaleUploadHotkeys(id_, ipAddress_); }

}  // namespace kelo

#include "moc_barcode_scale_manage.cpp"
