/*
 * Shows one goods record as a column of form rows beside its picture, with editor_->goodsInfo as
 * the single source of values. Controls write straight into that record, and those whose choice
 * affects other widgets then call refresh(), which reads the record back into the form. refresh()
 * derives the row keys from the goods type, the sale channels and the brand scope, has makeRow()
 * build the rows that are new, and sets labels, options and values on all of them in place. Spec
 * type and channel changes wait for the event loop first, and picture and category results come
 * back through callbacks guarded by a QPointer.
 */
#include "pages/goods/store_goods/editor/widgets/store_goods_basic_editor.h"

#include "i18n/translations.h"
#include "pages/goods/store_goods/editor/kit/goods_cate_selector.h"
#include "pages/goods/store_goods/editor/kit/goods_editor_kit.h"
#include "pages/goods/store_goods/editor/state/store_goods_editor_notifier.h"
#include "provider/provider_scope.h"
#include "request/api/image_uploader.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

using namespace store_goods;

namespace {

// Process-wide and not owned: nothing here deletes it. It is read again at each pick, so whoever
// sets it must keep it alive until another value, or null, replaces it.
ImageUploader* gGoodsEditorUploader = nullptr;

// The dark bar along the picture's bottom edge that picks a new one.
class BasicEditorPictureBar : public KeloTapArea {
public:
    explicit BasicEditorPictureBar(QWidget* parent) : KeloTapArea(parent) {
        setObjectName(u"goodsPictureBar"_s);
        // The size fits the 160 by 160 picture box: placed at y 120, a height of 40 ends exactly
        // at the lower edge.
        setFixedSize(160, 40);
    }
    void setText(const QString& text) {
        // refresh() sets the text on each run, so an unchanged text returns before it causes a
        // repaint.
        if (text == text_) return;
        text_ = text;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 4, 4);
        // The colour is in ARGB order: alpha 0x99 is 153 of 255, so black at 60 percent lets the
        // picture show through under the white text.
        p.fillPath(path, QColor::fromRgba(0x99000000));
        p.setPen(Qt::white);
        p.setFont(KeloTheme::font(14));
        p.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
};

}  // namespace

void goodsEditorSetUploader(ImageUploader* uploader) { gGoodsEditorUploader = uploader; }

void goodsEditorPickImage(QWidget* receiver, std::function<void(const QString&)> onStored) {
    static ImageUploader platform;
    // The chosen uploader is used only until upload() has been called. The callback does not
    // capture it and reads the answer through the static storedOf().
    const ImageUploader& up = gGoodsEditorUploader ? *gGoodsEditorUploader : platform;
    const QString path = up.imagePick();
    // The receiver is both the context of the answer and the widget the toast is shown over, which
    // is why the callback can hold it as a plain pointer.
    up.upload(path).then(receiver, [receiver, onStored](const Result<BaseApiModelEx<FileUploadResp>>& r) {
        const ImageUploader::Stored stored = ImageUploader::storedOf(r);
        if (stored.path) return onStored(*stored.path);
        if (!stored.message.isEmpty()) KeloNavigator::showToast(receiver, stored.message);
    });
}

StoreGoodsBasicEditor::StoreGoodsBasicEditor(const QString& editType, StoreGoodsEditorNotifier* editor, QWidget* parent)
    : QWidget(parent), editType_(editType), editor_(editor) {
    setObjectName(u"StoreGoodsBasicEditor"_s);
    if (editor_) {
        // Copied before the image is made, so the image starts with the record's picture and the
        // first refresh() finds nothing to change there.
        picture_ = editor_->goodsInfo.thumb;
        // The category picker gets a fresh tree.
        editor_->handleCateLsGet();
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto* pictureBox = new QWidget(this);
    pictureBox->setFixedSize(160, 160);
    image_ = new KeloImage({.thumb = picture_, .width = 160, .height = 160, .radius = 4, .fit = KeloBoxFit::cover,
                            .exactSize = true},
                           pictureBox);
    image_->setObjectName(u"goodsPicture"_s);
    auto* bar = new BasicEditorPictureBar(pictureBox);
    bar->move(0, 120);
    pictureBar_ = bar;
    connect(bar, &KeloTapArea::tapped, this, &StoreGoodsBasicEditor::pickPicture);
    row->addWidget(pictureBox, 0, Qt::AlignTop);
    auto* fields = new QWidget(this);
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Must exist before refresh(), which builds the rows through it. With a null editor refresh()
    // returns at once and the column stays empty.
    rows_ = new KeloKeyedChildren(column, this);
    row->addWidget(fields, 1);
    // Kept last because refresh() uses image_, pictureBar_ and rows_ without testing them for
    // null.
    refresh();
}

// Wraps a control into a row with its label on the left. The 16 added to the height is the bottom
// margin that separates the rows, so a control of height 50 gives an item of 66. The widest
// control, the booking row with 540, still fits: 128 for the label, 24 spacing and 540 make 692 of
// 700.
QWidget* StoreGoodsBasicEditor::formItem(QWidget* control, int height) {
    auto* item = new QWidget;
    item->setFixedSize(700, height + 16);
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 16);
    row->setSpacing(24);
    auto* text = new QLabel(item);
    // setItemLabel() finds the label by this name, so the two strings must stay equal. The text is
    // left empty here and set by refresh().
    text->setObjectName(u"goodsEditorFormLabel"_s);
    text->setTextFormat(Qt::RichText);
    text->setFont(KeloTheme::font(14));
    text->setFixedWidth(128);
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(text);
    // Controls are mostly created without a parent; from here on the item owns them, and removing
    // the row deletes them with it.
    control->setParent(item);
    row->addWidget(control, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addStretch(1);
    return item;
}

// Puts the label text on an item made by formItem(), with a red star in front when the field is
// required. It runs for each row on each refresh(), so it compares before it sets.
void StoreGoodsBasicEditor::setItemLabel(QWidget* item, const QString& label, bool required) {
    // Searching direct children only keeps the lookup to the item's own label and out of whatever
    // the control contains.
    auto* text = item->findChild<QLabel*>(u"goodsEditorFormLabel"_s, Qt::FindDirectChildrenOnly);
    // The label is shown as rich text, so the translated text is escaped first: "A & B" becomes "A
    // &amp; B" and no character of it is read as markup.
    const QString escaped = label.toHtmlEscaped();
    const QString shown = required ? u"<span style='color:#E34D59'>* </span>"_s + escaped : escaped;
    if (text && text->text() != shown) text->setText(shown);
}

// Builds the widgets of one row and connects them; refresh() then fills in texts and values. It is
// called only from refresh(), after editor_ was tested, so it reads the record directly, while the
// connected handlers run later and test editor_ again. A key that matches no branch falls through
// to the sale status row, so a new key needs its own branch above that.
QWidget* StoreGoodsBasicEditor::makeRow(const QString& key) {
    if (key == u"name") {
        // Written as typed; the record's name reaches the field only when it differs.
        name_ = new KeloFormInput({.value = editor_->goodsInfo.name, .size = {400, 50}, .maxLength = 40, .showCounter = true});
        name_->setObjectName(u"goodsEditorName"_s);
        // Only stores the text. No other row depends on the name, so there is no refresh() while
        // the user types.
        connect(name_, &KeloFormInput::changed, this, [this](const QString& v) {
            if (editor_) editor_->goodsInfo.name = v;
        });
        return formItem(name_);
    }
    if (key == u"category") {
        auto* category = new KeloFormSelectLayout({.size = {400, 50}, .text = editor_->cateNames});
        category->setObjectName(u"goodsEditorCategory"_s);
        connect(category, &KeloTapArea::tapped, this, &StoreGoodsBasicEditor::openCategories);
        // Held as a plain QWidget, but refresh() casts it back to KeloFormSelectLayout, so no
        // other type may be assigned here.
        category_ = category;
        return formItem(category);
    }
    if (key == u"weightUnit") {
        const auto& u = t().goods.storeGoods.basicEditor.weightUnits;
        // The option values do not follow the display order. refresh() sets the same list again
        // with current texts, so a changed pair must be changed in both places.
        weightUnit_ = new KeloFormSelect({.options = {{u.jin, 2}, {u.gongjin, 3}, {u.gram, 0}, {u.kilogram, 1}},
                                          .size = {400, 50}, .resetOnValueChange = true});
        weightUnit_->setObjectName(u"goodsEditorWeightUnit"_s);
        connect(weightUnit_, &KeloFormSelect::changed, this, [this](const QVariant& v, const QVariant&) {
            // The unit lives in the first spec row of the record. Without such a row there is
            // nowhere to store the choice, and it is dropped.
            if (!editor_ || !editor_->goodsInfo.spec || editor_->goodsInfo.spec->isEmpty()) return;
            editor_->goodsInfo.spec->first().weightUnit = v.toLongLong();
            refresh();
        });
        return formItem(weightUnit_);
    }
    if (key == u"specType") {
        const auto& kinds = t().goods.storeGoods.basicEditor.specTypes;
        // The spec type can be chosen only outside edit mode. This is decided once, when the row
        // is made; refresh() changes the options and the choice but not the disabled state.
        specType_ = new KeloFormSelect({.options = {{kinds.single, 0}, {kinds.multi, 1}}, .size = {400, 50},
                                        .disabled = editType_ == u"edit", .resetOnValueChange = true});
        specType_->setObjectName(u"goodsEditorSpecType"_s);
        connect(specType_, &KeloFormSelect::changed, this, [this](const QVariant& v, const QVariant&) {
            const qint64 hasSpec = v.toLongLong();
            // The zero timer lets the select finish its signal before switchSpecType() replaces
            // the spec data and tells the editor. With this as context the call is dropped if the
            // form is deleted first.
            QTimer::singleShot(0, this, [this, hasSpec] { switchSpecType(hasSpec); });
        });
        return formItem(specType_);
    }
    if (key == u"channels") {
        auto* chips = new QWidget;
        auto* chipRow = new QHBoxLayout(chips);
        chipRow->setContentsMargins(0, 0, 0, 0);
        chipRow->setSpacing(12);
        chipRow->addStretch(1);
        // Starts empty: which chips exist depends on brand scope and goods type, so refresh()
        // fills it. channelValues() and channelChip() test the pointer because the row may not
        // have been built.
        chips_ = new KeloKeyedChildren(chipRow, chips);
        return formItem(chips, 38);
    }
    if (key == u"booking") {
        auto* stock = new QWidget;
        auto* stockRow = new QHBoxLayout(stock);
        stockRow->setContentsMargins(0, 0, 0, 0);
        stockRow->setSpacing(12);
        bookingType_ = new KeloFormSelect({.options = {{t().goods.bookingStock.noLimitStock, 0},
                                                       {t().goods.storeGoods.specEditor.stockTypes.custom, 1}},
                                           .size = {120, 38},
                                           .resetOnValueChange = true},
                                          stock);
        bookingType_->setObjectName(u"goodsEditorBookingType"_s);
        // Needs refresh() because the choice decides whether the amount field and the refill
        // option are visible.
        connect(bookingType_, &KeloFormSelect::changed, this, [this](const QVariant& v, const QVariant&) {
            if (!editor_) return;
            editor_->goodsInfo.bookingStockType = v.toLongLong();
            refresh();
        });
        stockRow->addWidget(bookingType_);
        bookingStock_ = new KeloFormInput({.value = QString::number(editor_->goodsInfo.bookingInitialStock.value_or(0)),
                                           .size = {96, 38}, .keyboardType = KeloInputType::number},
                                          stock);
        bookingStock_->setObjectName(u"goodsEditorBookingStock"_s);
        connect(bookingStock_, &KeloFormInput::changed, this, [this](const QString& v) {
            bool ok = false;
            // Text that is not a whole number is stored as 0: "12" gives 12, while an empty field
            // gives 0. The field itself is left as typed, since there is no refresh() here.
            const qint64 n = v.toLongLong(&ok);
            if (editor_) editor_->goodsInfo.bookingInitialStock = ok ? n : 0;
        });
        stockRow->addWidget(bookingStock_);
        // The tap area encloses both the checkbox and its text, so a tap on the words toggles the
        // option too.
        auto* refill = new KeloTapArea(stock);
        bookingRefill_ = refill;
        auto* refillRow = new QHBoxLayout(refill);
        refillRow->setContentsMargins(0, 0, 0, 0);
        refillRow->setSpacing(8);
        auto* box = new KeloCheckbox({.checked = editor_->goodsInfo.bookingIsFullOfNextDay.value_or(0) == 1}, refill);
        box->setObjectName(u"goodsEditorBookingRefill"_s);
        refillRow->addWidget(box);
        bookingRefillText_ = keloLabel(QString(), 14, 400, KeloColor::text, refill);
        refillRow->addWidget(bookingRefillText_);
        // Shared by two paths: the checkbox reports its new state, while a tap on the surrounding
        // area asks for the opposite of the current one. Both store 1 or 0, and refresh() brings
        // the checkbox into line with the record.
        auto set = [this](bool on) {
            if (!editor_) return;
            editor_->goodsInfo.bookingIsFullOfNextDay = on ? 1 : 0;
            refresh();
        };
        connect(box, &KeloCheckbox::changed, this, set);
        connect(refill, &KeloTapArea::tapped, this, [set, box] { set(!box->isChecked()); });
        stockRow->addWidget(refill);
        stockRow->addStretch(1);
        // A fixed width keeps the row's size the same when refresh() hides the amount field and
        // the refill option.
        stock->setFixedWidth(540);
        return formItem(stock, 38);
    }
    // The sale status of a brand item.
    auto* status = new QWidget;
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->setSpacing(12);
    // The order of the values is the order of the buttons: on sale first, then off sale. They have
    // no text yet; refresh() sets it together with the highlighted look.
    for (const qint64 value : {qint64(1), qint64(0)}) {
        auto* b = new KeloButton({.type = KeloButtonType::outline, .size = {105, 38}, .fontSize = 14}, status);
        // refresh() finds the two buttons by these names, so a renamed one would no longer be
        // found there.
        b->setObjectName(value == 1 ? u"goodsEditorOnSale"_s : u"goodsEditorOffSale"_s);
        connect(b, &KeloTapArea::tapped, this, [this, value] {
            if (!editor_) return;
            editor_->goodsInfo.status = value;
            refresh();
        });
        statusRow->addWidget(b);
    }
    return formItem(status, 38);
}

// Brings the form into line with the record in three steps: choose the row keys, let rows_ add and
// drop rows to match, then set the content of each row. Kept rows keep their widgets, so a field
// being edited is not replaced. It can be called at any time and does nothing once the editor is
// gone.
void StoreGoodsBasicEditor::refresh() {
    if (!editor_) return;
    const auto& tr = t().goods.storeGoods.basicEditor;
    GoodsStruct& g = editor_->goodsInfo;
    // A missing type counts as 0, which gives the form the spec type row.
    const qint64 type = g.type.value_or(0);
    const bool brand = goodsEditorBrandScope(ProviderScope::of(this));
    // Compared with the picture last shown, so the image is set only when the record's picture has
    // really changed.
    if (picture_ != g.thumb) {
        picture_ = g.thumb;
        image_->setThumb(picture_);
    }
    // The cast relies on the constructor, the only place that assigns pictureBar_, storing a
    // BasicEditorPictureBar there.
    static_cast<BasicEditorPictureBar*>(pictureBar_)->setText(tr.actions.uploadGoodsImage);

    // The order of the keys is the order of the rows. Type 2 outside brand scope gives name,
    // category, weightUnit, channels. Type 0 in brand scope with channel 4 gives name, category,
    // specType, channels, booking, status. Any type other than 0 and 2 gets neither a unit nor a
    // spec type row.
    QStringList keys{u"name"_s, u"category"_s};
    if (type == 2) keys << u"weightUnit"_s;
    else if (type == 0) keys << u"specType"_s;
    keys << u"channels"_s;
    if (g.saleChannel.contains(4)) keys << u"booking"_s;
    if (brand) keys << u"status"_s;
    // Must be read before update(), because afterwards rows_ already holds the new keys and the
    // difference is lost.
    const bool rowsChanged = rows_->keys() != keys;
    rows_->update(keys, [this, &keys](int i) { return makeRow(keys[i]); });

    for (int i = 0; i < keys.size(); ++i) {
        QWidget* item = rows_->at(i);
        const QString& key = keys[i];
        if (key == u"name") {
            setItemLabel(item, tr.labels.goodsName, true);
            name_->setPlaceholder(tr.placeholders.enterGoodsName);
            if (name_->text() != g.name) name_->controller()->setText(g.name);
        } else if (key == u"category") {
            setItemLabel(item, tr.labels.goodsCategory, true);
            static_cast<KeloFormSelectLayout*>(category_.data())->setText(editor_->cateNames);
        } else if (key == u"weightUnit") {
            setItemLabel(item, tr.labels.weightUnit, false);
            const auto& u = tr.weightUnits;
            weightUnit_->setOptions({{u.jin, 2}, {u.gongjin, 3}, {u.gram, 0}, {u.kilogram, 1}});
            goodsEditorSelectPlaceholder(weightUnit_, tr.placeholders.selectSpecType);
            // Without a spec row there is no unit to show, so an empty QVariant is passed in place
            // of a value.
            goodsEditorShowChoice(weightUnit_, g.spec && !g.spec->isEmpty() ? QVariant(g.spec->first().weightUnit) : QVariant());
        } else if (key == u"specType") {
            setItemLabel(item, tr.labels.specType, false);
            specType_->setOptions({{tr.specTypes.single, 0}, {tr.specTypes.multi, 1}});
            goodsEditorSelectPlaceholder(specType_, tr.placeholders.selectSpecType);
            goodsEditorShowChoice(specType_, g.hasSpec);
        } else if (key == u"channels") {
            setItemLabel(item, tr.labels.saleChannel, true);
            // The chips offered, by value: 1 and 2 in any case, 3 in brand scope unless the type
            // is 2, and 4 in brand scope for type 0 only. Brand scope with type 1 therefore offers
            // 1, 2 and 3.
            QList<std::pair<QString, int>> channels{{tr.saleChannels.order, 1}, {tr.saleChannels.checkstand, 2}};
            if (brand && type != 2) channels.append({tr.saleChannels.onlineMall, 3});
            if (brand && type == 0) channels.append({tr.saleChannels.goodsBooking, 4});
            QStringList chipKeys;
            for (const auto& channel : channels) chipKeys << QString::number(channel.second);
            // Used for new and kept chips alike, so both get their label and highlight from one
            // place. It refers to locals of this call and must not be stored for later.
            const auto show = [&](QWidget* w, int index) {
                const auto& [label, value] = channels[index];
                const bool on = g.saleChannel.contains(value);
                static_cast<KeloButton*>(w)->setSpec({.type = KeloButtonType::outline, .text = label, .size = {105, 38},
                                                      .fontSize = 14, .isOutlineLight = on,
                                                      .backgroundColor = on ? KeloColor::accentLight : QColor()});
            };
            chips_->update(chipKeys, [&](int index) {
                const int v = channels[index].second;
                auto* chip = new KeloButton({.type = KeloButtonType::outline, .size = {105, 38}, .fontSize = 14});
                chip->setObjectName(u"goodsEditorChannel%1"_s.arg(v));
                // The value is copied because the tap comes long after this loop has ended. The
                // zero timer lets the tap finish before toggleChannel() refreshes the form and
                // restyles this very chip.
                connect(chip, &KeloTapArea::tapped, this, [this, v] { QTimer::singleShot(0, this, [this, v] { toggleChannel(v); }); });
                show(chip, index);
                return chip;
            }, show);
        } else if (key == u"booking") {
            setItemLabel(item, tr.labels.bookingInitialStock, false);
            bookingType_->setOptions({{t().goods.bookingStock.noLimitStock, 0}, {t().goods.storeGoods.specEditor.stockTypes.custom, 1}});
            goodsEditorShowChoice(bookingType_, g.bookingStockType.value_or(0));
            // Only stock type 1 has an amount of its own; for a missing type, which counts as 0,
            // the amount field and the refill option are hidden.
            const bool custom = g.bookingStockType.value_or(0) == 1;
            bookingStock_->setVisible(custom);
            bookingRefill_->setVisible(custom);
            const QString stock = QString::number(g.bookingInitialStock.value_or(0));
            // Numbers are compared, not texts. A field the user has just cleared reads as 0 and
            // matches a stored 0, so no "0" is written back into it while typing.
            if (bookingStock_->text().toLongLong() != g.bookingInitialStock.value_or(0)) bookingStock_->controller()->setText(stock);
            bookingRefill_->findChild<KeloCheckbox*>()->setChecked(g.bookingIsFullOfNextDay.value_or(0) == 1);
            bookingRefillText_->setText(t().goods.stockDialog.resetNextDay);
        } else if (key == u"status") {
            setItemLabel(item, tr.labels.saleStatus, true);
            for (const qint64 value : {qint64(1), qint64(0)}) {
                auto* b = item->findChild<KeloButton*>(value == 1 ? u"goodsEditorOnSale"_s : u"goodsEditorOffSale"_s);
                // Any status other than 1 highlights the off-sale button, so exactly one of the
                // two is drawn as primary.
                const bool on = value == 1 ? g.status == 1 : g.status != 1;
                b->setSpec({.type = on ? KeloButtonType::primary : KeloButtonType::outline,
                            .text = value == 1 ? t().goods.shared.statuses.onSale : t().goods.shared.statuses.offSale,
                            .size = {105, 38}, .fontSize = 14});
            }
        }
    }
    // Skipped when the keys are unchanged, so an ordinary value change does not cause a new layout
    // of the whole form.
    if (rowsChanged) {
        // A row that came shows at once, and the form grows by it now.
        for (QWidget* row : rows_->children())
            if (row->isHidden()) row->show();
        goodsEditorRelayout(this);
    }
}

// The chip keys are the channel numbers written as text, so they convert straight back. The list
// is empty when there is no channel row.
QList<int> StoreGoodsBasicEditor::channelValues() const {
    QList<int> out;
    if (chips_)
        for (const QString& key : chips_->keys()) out << key.toInt();
    return out;
}

QWidget* StoreGoodsBasicEditor::channelChip(int value) const { return chips_ ? chips_->child(QString::number(value)) : nullptr; }

// Turns one sale channel on or off. A channel that comes back goes to the end: from 1, 2,
// switching 1 off and on again gives 2, 1. removeAll() also clears a value stored twice. The
// refresh() is needed beyond the highlight, since channel 4 adds or removes the booking row.
void StoreGoodsBasicEditor::toggleChannel(int value) {
    if (!editor_) return;
    QList<qint64>& channels = editor_->goodsInfo.saleChannel;
    if (channels.contains(value)) channels.removeAll(value);
    else channels.append(value);
    refresh();
}

// Starts the spec data afresh for the chosen kind, and the spec rows held before are discarded.
// Value 1 leaves no spec rows and one group without values; any other value gives one row priced 0
// and one group with a single unnamed entry. Unlike the other handlers it does not call refresh()
// itself but goes through the editor's updater.
void StoreGoodsBasicEditor::switchSpecType(qint64 hasSpec) {
    if (!editor_) return;
    GoodsStruct& g = editor_->goodsInfo;
    g.hasSpec = hasSpec;
    GoodsExtraList group;
    group.id = -1;
    if (hasSpec == 1) {
        g.spec = QList<GoodsDetailSpecData>{};
    } else {
        GoodsDetailSpecData row = StoreGoodsEditorNotifier::emptySpecRow();
        // The price field holds a Json value, so the zero is given explicitly as a 64-bit integer.
        row.price = Json(qint64(0));
        g.spec = QList<GoodsDetailSpecData>{row};
        group.values = {GoodsExtraStruct{.id = -1, .name = {}, .recommend = 0}};
    }
    g.specStruct = {group};
    // The form shows the copy in every section.
    editor_->goodsInfoUpdater();
}

// Opens the category picker with the record's current ids selected. The form may go away while the
// dialog is open, so the callback holds a QPointer and not this.
void StoreGoodsBasicEditor::openCategories() {
    if (!editor_) return;
    QPointer<StoreGoodsBasicEditor> self(this);
    KeloNavigator::showDialog(this, new GoodsCateSelector({.selectedIds = editor_->goodsInfo.categoryList,
                                                           .onConfirm = [self](const QList<qint64>& ids, const QString& names) {
                                                               if (!self || !self->editor_) return;
                                                               // Names and ids are stored together: the field
                                                               // displays cateNames while the record keeps the ids,
                                                               // and updating only one would make them disagree.
                                                               self->editor_->cateNames = names;
                                                               self->editor_->goodsInfo.categoryList = ids;
                                                               self->refresh();
                                                           }}));
}

void StoreGoodsBasicEditor::pickPicture() {
    QPointer<StoreGoodsBasicEditor> self(this);
    goodsEditorPickImage(this, [self](const QString& stored) {
        if (!self || !self->editor_) return;
        // picture_ and the record's thumb are set to the same value, so the next refresh() sees no
        // difference and does not set the image a second time.
        self->picture_ = stored;
        self->editor_->goodsInfo.thumb = stored;
        self->image_->setThumb(stored);
    });
}

}  // namespace kelo

#include "moc_store_goods_basic_editor.cpp"
