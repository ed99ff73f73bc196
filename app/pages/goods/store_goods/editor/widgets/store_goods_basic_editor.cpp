#include "pages/goods/store_goods/editor/widgets/store_goods_basic_editor.h"

#include "i18n/translations.h"
#include "pages/goods/store_goods/editor/kit/goods_cate_selector.h"
#include "pages/goods/store_goods/editor/state/store_goods_editor_notifier.h"
#include "provider/provider_scope.h"
#include "request/api/image_uploader.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_image.h"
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

ImageUploader* gGoodsEditorUploader = nullptr;

// The dark bar along the picture's bottom edge that picks a new one.
class BasicEditorPictureBar : public KeloTapArea {
public:
    BasicEditorPictureBar(const QString& text, QWidget* parent) : KeloTapArea(parent), text_(text) {
        setObjectName(u"goodsPictureBar"_s);
        setFixedSize(160, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 4, 4);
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
    const ImageUploader& up = gGoodsEditorUploader ? *gGoodsEditorUploader : platform;
    const QString path = up.imagePick();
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
    auto* bar = new BasicEditorPictureBar(t().goods.storeGoods.basicEditor.actions.uploadGoodsImage, pictureBox);
    bar->move(0, 120);
    pictureBar_ = bar;
    connect(bar, &KeloTapArea::tapped, this, &StoreGoodsBasicEditor::pickPicture);
    row->addWidget(pictureBox, 0, Qt::AlignTop);
    auto* fields = new QWidget(this);
    fields_ = new QVBoxLayout(fields);
    fields_->setContentsMargins(0, 0, 0, 0);
    fields_->setSpacing(0);
    row->addWidget(fields, 1);
    rebuild();
}

QWidget* StoreGoodsBasicEditor::formItem(const QString& label, bool required, QWidget* control, int height) {
    auto* item = new QWidget;
    item->setFixedSize(700, height + 16);
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 16);
    row->setSpacing(24);
    auto* text = new QLabel(item);
    text->setTextFormat(Qt::RichText);
    const QString escaped = label.toHtmlEscaped();
    text->setText(required ? u"<span style='color:#E34D59'>* </span>"_s + escaped : escaped);
    text->setFont(KeloTheme::font(14));
    text->setFixedWidth(128);
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(text);
    control->setParent(item);
    row->addWidget(control, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addStretch(1);
    return item;
}

void StoreGoodsBasicEditor::rebuild() {
    if (!editor_) return;
    if (content_) content_->deleteLater();
    chips_.clear();
    auto* content = new QWidget;
    content_ = content;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto& tr = t().goods.storeGoods.basicEditor;
    GoodsStruct& g = editor_->goodsInfo;
    const qint64 type = g.type.value_or(0);
    const bool brand = goodsEditorBrandScope(ProviderScope::of(this));

    // 1. Name: written as typed, no rebuild.
    name_ = new KeloFormInput({.value = g.name, .size = {400, 50}, .placeholder = tr.placeholders.enterGoodsName,
                               .maxLength = 40, .showCounter = true});
    name_->setObjectName(u"goodsEditorName"_s);
    connect(name_, &KeloFormInput::changed, this, [this](const QString& v) {
        if (editor_) editor_->goodsInfo.name = v;
    });
    column->addWidget(formItem(tr.labels.goodsName, true, name_));

    // 2. Categories through the picker.
    auto* category = new KeloFormSelectLayout({.size = {400, 50}, .text = editor_->cateNames});
    category->setObjectName(u"goodsEditorCategory"_s);
    connect(category, &KeloTapArea::tapped, this, &StoreGoodsBasicEditor::openCategories);
    category_ = category;
    column->addWidget(formItem(tr.labels.goodsCategory, true, category));

    // 3. Unit of a weighed item, spec type of a normal one.
    if (type == 2) {
        const auto& u = tr.weightUnits;
        const QList<KeloFormSelectOption> units{{u.jin, 2}, {u.gongjin, 3}, {u.gram, 0}, {u.kilogram, 1}};
        const QVariant current = g.spec && !g.spec->isEmpty() ? QVariant(g.spec->first().weightUnit) : QVariant();
        auto* select = new KeloFormSelect({.options = units, .value = current, .size = {400, 50},
                                           .placeholder = tr.placeholders.selectSpecType});
        select->setObjectName(u"goodsEditorWeightUnit"_s);
        connect(select, &KeloFormSelect::changed, this, [this](const QVariant& v, const QVariant&) {
            if (!editor_ || !editor_->goodsInfo.spec || editor_->goodsInfo.spec->isEmpty()) return;
            editor_->goodsInfo.spec->first().weightUnit = v.toLongLong();
            QTimer::singleShot(0, this, [this] { rebuild(); });
        });
        column->addWidget(formItem(tr.labels.weightUnit, false, select));
    } else if (type == 0) {
        const QList<KeloFormSelectOption> kinds{{tr.specTypes.single, 0}, {tr.specTypes.multi, 1}};
        auto* select = new KeloFormSelect({.options = kinds, .value = g.hasSpec, .size = {400, 50},
                                           .placeholder = tr.placeholders.selectSpecType,
                                           .disabled = editType_ == u"edit"});
        select->setObjectName(u"goodsEditorSpecType"_s);
        connect(select, &KeloFormSelect::changed, this, [this](const QVariant& v, const QVariant&) {
            const qint64 hasSpec = v.toLongLong();
            QTimer::singleShot(0, this, [this, hasSpec] { switchSpecType(hasSpec); });
        });
        column->addWidget(formItem(tr.labels.specType, false, select));
    }

    // 4. Sales channels.
    auto* chips = new QWidget;
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(12);
    QList<std::pair<QString, int>> channels{{tr.saleChannels.order, 1}, {tr.saleChannels.checkstand, 2}};
    if (brand && type != 2) channels.append({tr.saleChannels.onlineMall, 3});
    if (brand && type == 0) channels.append({tr.saleChannels.goodsBooking, 4});
    for (const auto& [label, value] : channels) {
        const bool on = g.saleChannel.contains(value);
        auto* chip = new KeloButton({.type = KeloButtonType::outline, .text = label, .size = {105, 38}, .fontSize = 14,
                                     .isOutlineLight = on, .backgroundColor = on ? KeloColor::accentLight : QColor()},
                                    chips);
        chip->setObjectName(u"goodsEditorChannel%1"_s.arg(value));
        const int v = value;
        connect(chip, &KeloTapArea::tapped, this, [this, v] { QTimer::singleShot(0, this, [this, v] { toggleChannel(v); }); });
        chipRow->addWidget(chip);
        chips_.append({value, chip});
    }
    column->addWidget(formItem(tr.labels.saleChannel, true, chips, 38));

    // 5. Booking base stock while booking is a channel.
    if (g.saleChannel.contains(4)) {
        auto* stock = new QWidget;
        auto* stockRow = new QHBoxLayout(stock);
        stockRow->setContentsMargins(0, 0, 0, 0);
        stockRow->setSpacing(12);
        const QList<KeloFormSelectOption> kinds{{t().goods.bookingStock.noLimitStock, 0},
                                                {t().goods.storeGoods.specEditor.stockTypes.custom, 1}};
        auto* select = new KeloFormSelect({.options = kinds, .value = g.bookingStockType.value_or(0), .size = {120, 38}});
        select->setObjectName(u"goodsEditorBookingType"_s);
        connect(select, &KeloFormSelect::changed, this, [this](const QVariant& v, const QVariant&) {
            if (!editor_) return;
            editor_->goodsInfo.bookingStockType = v.toLongLong();
            QTimer::singleShot(0, this, [this] { rebuild(); });
        });
        stockRow->addWidget(select);
        if (g.bookingStockType.value_or(0) == 1) {
            auto* input = new KeloFormInput({.value = QString::number(g.bookingInitialStock.value_or(0)),
                                             .size = {96, 38}, .keyboardType = KeloInputType::number});
            input->setObjectName(u"goodsEditorBookingStock"_s);
            connect(input, &KeloFormInput::changed, this, [this](const QString& v) {
                bool ok = false;
                const qint64 n = v.toLongLong(&ok);
                if (editor_) editor_->goodsInfo.bookingInitialStock = ok ? n : 0;
            });
            stockRow->addWidget(input);
            auto* refill = new KeloTapArea;
            auto* refillRow = new QHBoxLayout(refill);
            refillRow->setContentsMargins(0, 0, 0, 0);
            refillRow->setSpacing(8);
            auto* box = new KeloCheckbox({.checked = g.bookingIsFullOfNextDay.value_or(0) == 1}, refill);
            box->setObjectName(u"goodsEditorBookingRefill"_s);
            refillRow->addWidget(box);
            refillRow->addWidget(keloLabel(t().goods.stockDialog.resetNextDay, 14, 400, KeloColor::text, refill));
            auto set = [this](bool on) {
                if (!editor_) return;
                editor_->goodsInfo.bookingIsFullOfNextDay = on ? 1 : 0;
                QTimer::singleShot(0, this, [this] { rebuild(); });
            };
            connect(box, &KeloCheckbox::changed, this, set);
            connect(refill, &KeloTapArea::tapped, this, [set, box] { set(!box->isChecked()); });
            stockRow->addWidget(refill);
        }
        stockRow->addStretch(1);
        stock->setFixedWidth(540);
        column->addWidget(formItem(tr.labels.bookingInitialStock, false, stock, 38));
    }

    // 6. Sale status of a brand item.
    if (brand) {
        auto* status = new QWidget;
        auto* statusRow = new QHBoxLayout(status);
        statusRow->setContentsMargins(0, 0, 0, 0);
        statusRow->setSpacing(12);
        for (const auto& [label, value] : {std::pair{t().goods.shared.statuses.onSale, qint64(1)},
                                           std::pair{t().goods.shared.statuses.offSale, qint64(0)}}) {
            const bool on = value == 1 ? g.status == 1 : g.status != 1;
            auto* b = new KeloButton({.type = on ? KeloButtonType::primary : KeloButtonType::outline, .text = label,
                                      .size = {105, 38}, .fontSize = 14},
                                     status);
            b->setObjectName(value == 1 ? u"goodsEditorOnSale"_s : u"goodsEditorOffSale"_s);
            const qint64 v = value;
            connect(b, &KeloTapArea::tapped, this, [this, v] {
                if (!editor_) return;
                editor_->goodsInfo.status = v;
                QTimer::singleShot(0, this, [this] { rebuild(); });
            });
            statusRow->addWidget(b);
        }
        column->addWidget(formItem(tr.labels.saleStatus, true, status, 38));
    }
    fields_->addWidget(content);
}

QList<int> StoreGoodsBasicEditor::channelValues() const {
    QList<int> out;
    for (const auto& [v, w] : chips_) out << v;
    return out;
}

QWidget* StoreGoodsBasicEditor::channelChip(int value) const {
    for (const auto& [v, w] : chips_)
        if (v == value) return w;
    return nullptr;
}

void StoreGoodsBasicEditor::toggleChannel(int value) {
    if (!editor_) return;
    QList<qint64>& channels = editor_->goodsInfo.saleChannel;
    if (channels.contains(value)) channels.removeAll(value);
    else channels.append(value);
    rebuild();
}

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
        row.price = Json(qint64(0));
        g.spec = QList<GoodsDetailSpecData>{row};
        group.values = {GoodsExtraStruct{.id = -1, .name = {}, .recommend = 0}};
    }
    g.specStruct = {group};
    // The form rebuilds every section from the copy.
    editor_->goodsInfoUpdater();
}

void StoreGoodsBasicEditor::openCategories() {
    if (!editor_) return;
    QPointer<StoreGoodsBasicEditor> self(this);
    KeloNavigator::showDialog(this, new GoodsCateSelector({.selectedIds = editor_->goodsInfo.categoryList,
                                                           .onConfirm = [self](const QList<qint64>& ids, const QString& names) {
                                                               if (!self || !self->editor_) return;
                                                               self->editor_->cateNames = names;
                                                               self->editor_->goodsInfo.categoryList = ids;
                                                               self->rebuild();
                                                           }}));
}

void StoreGoodsBasicEditor::pickPicture() {
    QPointer<StoreGoodsBasicEditor> self(this);
    goodsEditorPickImage(this, [self](const QString& stored) {
        if (!self || !self->editor_) return;
        self->picture_ = stored;
        self->editor_->goodsInfo.thumb = stored;
        self->image_->setThumb(stored);
    });
}

}  // namespace kelo

#include "moc_store_goods_basic_editor.cpp"
