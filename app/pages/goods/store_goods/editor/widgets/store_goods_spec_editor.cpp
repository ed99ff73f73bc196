#include "pages/goods/store_goods/editor/widgets/store_goods_spec_editor.h"

#include "i18n/translations.h"
#include "pages/goods/store_goods/editor/kit/goods_editor_kit.h"
#include "pages/goods/store_goods/editor/state/store_goods_editor_notifier.h"
#include "pages/goods/store_goods/editor/widgets/goods_spec_selector.h"
#include "pages/goods/store_goods/editor/widgets/store_goods_basic_editor.h"
#include "utils/format/currency_format.h"
#include "utils/decimal.h"
#include "utils/number_text.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

using namespace store_goods;

namespace {

constexpr int kSpecRowHeight = 60;
constexpr int kSpecInputHeight = 38;

// A price or fee as the field shows it: no trailing zeros.
QString specNumberText(double v) { return Decimal::dropZero(Number(v)); }

std::optional<double> specParse(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? std::optional(v) : std::nullopt;
}

// An input whose text may hold digits only (barcodes and PLU codes keep
// their leading zeros, so they are not read as numbers).
KeloFormInput* specDigitsInput(const QString& value, int width, int maxLength, std::function<void(const QString&)> store) {
    auto* input = new KeloFormInput({.value = value, .size = {width, kSpecInputHeight},
                                     .keyboardType = KeloInputType::number, .maxLength = maxLength});
    QObject::connect(input, &KeloFormInput::changed, input, [input, store](const QString& v) {
        QString digits = v;
        digits.removeIf([](QChar c) { return !c.isDigit(); });
        if (digits != v) input->controller()->setText(digits);
        store(digits);
    });
    return input;
}

// The picture cell's upload box.
class SpecUploadBox : public KeloTapArea {
public:
    explicit SpecUploadBox(QWidget* parent) : KeloTapArea(parent) {
        setObjectName(u"specUploadImage"_s);
        setFixedSize(68, 68);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(KeloColor::controlBorder, 1, Qt::DashLine);
        p.setPen(pen);
        p.setBrush(KeloColor::softFill);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        paintKeloGlyph(p, QRectF(26, 14, 16, 16), KeloIcon::add, KeloColor::secondaryText);
        p.setPen(KeloColor::secondaryText);
        p.setFont(KeloTheme::font(11));
        p.drawText(QRect(0, 36, width(), 20), Qt::AlignCenter, t().goods.storeGoods.specEditor.actions.uploadImage);
    }
};

class SpecReplaceStrip : public KeloTapArea {
public:
    explicit SpecReplaceStrip(QWidget* parent) : KeloTapArea(parent) {
        setObjectName(u"specReplaceImage"_s);
        setFixedSize(68, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(0x99000000));
        p.setPen(Qt::white);
        p.setFont(KeloTheme::font(11));
        p.drawText(rect(), Qt::AlignCenter, t().goods.storeGoods.specEditor.actions.replaceImage);
    }
};

}  // namespace

QStringList StoreGoodsSpecEditor::columnsOf(qint64 type) {
    if (type == 1) return {u"thumb"_s, u"price"_s, u"underlinedPrice"_s, u"stock"_s, u"packPrice"_s, u"goodsCode"_s, u"productSn"_s};
    if (type == 2) return {u"thumb"_s, u"price"_s, u"stock"_s, u"weight"_s, u"goodsCode"_s, u"productSn"_s, u"pluCode"_s};
    return {u"thumb"_s, u"price"_s, u"stock"_s, u"recommend"_s, u"packPrice"_s, u"weight"_s, u"goodsCode"_s, u"productSn"_s};
}

bool StoreGoodsSpecEditor::columnShown(const QString& key, qint64 type, bool hasSpec) {
    if ((key == u"thumb" || key == u"recommend") && !hasSpec) return false;
    if ((key == u"packPrice" || key == u"weight") && type == 2) return false;
    return true;
}

int StoreGoodsSpecEditor::columnWidth(const QString& key) {
    if (key == u"thumb") return 100;
    if (key == u"stock") return 330;
    if (key == u"recommend") return 100;
    if (key == u"underlinedPrice") return 170;
    if (key == u"productSn") return 150;
    if (key == u"pluCode") return 110;
    if (key == u"weight") return 130;
    return 140;
}

StoreGoodsSpecEditor::StoreGoodsSpecEditor(StoreGoodsEditorNotifier* editor, QWidget* parent)
    : QWidget(parent), editor_(editor) {
    setObjectName(u"StoreGoodsSpecEditor"_s);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    rebuild();
}

QWidget* StoreGoodsSpecEditor::cell(qint64 optionId, const QString& key) const {
    QWidget* r = rows_.value(optionId);
    return r ? r->findChild<QWidget*>(u"specCell_"_s + key) : nullptr;
}

void StoreGoodsSpecEditor::rebuild() {
    if (!editor_) return;
    if (content_) content_->deleteLater();
    rows_.clear();
    const auto& tr = t().goods.storeGoods.specEditor;
    GoodsStruct& g = editor_->goodsInfo;
    const qint64 type = g.type.value_or(0);
    const bool hasSpec = g.hasSpec == 1;
    const QString symbol = CurrencyFormat::symbolByRef(nullptr);

    auto* content = new QWidget(this);
    content_ = content;
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* table = new QWidget;
    auto* tableColumn = new QVBoxLayout(table);
    tableColumn->setContentsMargins(16, 0, 16, 0);
    tableColumn->setSpacing(0);
    // The header row.
    auto* header = new QWidget(table);
    header->setFixedHeight(48);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(0);
    for (const QString& key : columnsOf(type)) {
        if (!columnShown(key, type, hasSpec)) continue;
        QString text;
        if (key == u"thumb") text = tr.headers.thumb;
        else if (key == u"price") text = tr.headers.price;
        else if (key == u"underlinedPrice") text = tr.headers.underlinedPrice;
        else if (key == u"stock") text = tr.headers.stock;
        else if (key == u"recommend") text = tr.headers.recommend;
        else if (key == u"packPrice") text = tr.headers.packPrice;
        else if (key == u"weight") text = tr.headers.weight;
        else if (key == u"goodsCode") text = tr.headers.goodsCode;
        else if (key == u"productSn") text = tr.headers.productSn;
        else if (key == u"pluCode") text = tr.headers.pluCode;
        text = CurrencyFormat::runtimeCurrencyText(text, symbol);
        auto* label = new QLabel(header);
        label->setObjectName(u"specHeader_"_s + key);
        label->setTextFormat(Qt::RichText);
        const bool required = key == u"price" || key == u"stock";
        label->setText((required ? u"<span style='color:#E34D59'>* </span>"_s : QString()) + text.toHtmlEscaped());
        label->setFont(KeloTheme::font(14, 500));
        label->setFixedWidth(columnWidth(key));
        headerRow->addWidget(label);
    }
    headerRow->addStretch(1);
    tableColumn->addWidget(header);
    if (!g.spec) g.spec = QList<GoodsDetailSpecData>{};
    QList<GoodsDetailSpecData>& specs = *g.spec;
    for (int i = 0; i < specs.size(); ++i) tableColumn->addWidget(buildRow(specs[i], i));

    scroll_ = new QScrollArea(content);
    scroll_->setObjectName(u"specEditorScroll"_s);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keloTouchScroll(scroll_);
    scroll_->setWidget(table);
    table->adjustSize();
    scroll_->setFixedHeight(table->sizeHint().height());
    outer->addWidget(new StoreGoodsEditorLayout(scroll_));
    add_ = nullptr;
    if (hasSpec) {
        outer->addSpacing(specs.isEmpty() ? 10 : 20);
        auto* add = new StoreGoodsEditorButton(tr.actions.addSpec, content);
        add->setObjectName(u"specAddButton"_s);
        connect(add, &KeloTapArea::tapped, this, &StoreGoodsSpecEditor::openSelector);
        outer->addWidget(add);
        add_ = add;
    }
    column_->addWidget(content);
}

QWidget* StoreGoodsSpecEditor::buildRow(GoodsDetailSpecData& spec, int index) {
    GoodsStruct& g = editor_->goodsInfo;
    const qint64 type = g.type.value_or(0);
    const bool hasSpec = g.hasSpec == 1;
    auto* row = new QWidget;
    row->setObjectName(u"specRow"_s);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, hasSpec ? 0 : 8, 0, 8);
    column->setSpacing(0);
    const qint64 optionId = spec.optionId;
    if (hasSpec) {
        auto* bar = new QWidget(row);
        bar->setFixedHeight(40);
        auto* barRow = new QHBoxLayout(bar);
        barRow->setContentsMargins(0, 0, 0, 0);
        barRow->setSpacing(12);
        barRow->addWidget(keloLabel(spec.name.value_or(QString()), 14, 600, KeloColor::text, bar));
        if (index > 0) {
            auto* stick = new KeloGlyphButton(KeloIcon::upStick, 16, KeloColor::accent, bar);
            stick->setObjectName(u"specStick"_s);
            stick->setFixedSize(32, 32);
            connect(stick, &KeloTapArea::tapped, this, [this, optionId] {
                QTimer::singleShot(0, this, [this, optionId] { handleStick(optionId); });
            });
            barRow->addWidget(stick);
        }
        auto* del = new KeloGlyphButton(KeloIcon::delete_, 16, KeloColor::accent, bar);
        del->setObjectName(u"specDelete"_s);
        del->setFixedSize(32, 32);
        connect(del, &KeloTapArea::tapped, this, [this, optionId] {
            QTimer::singleShot(0, this, [this, optionId] { handleDelete(optionId); });
        });
        barRow->addWidget(del);
        barRow->addStretch(1);
        column->addWidget(bar);
    }
    auto* cells = new QWidget(row);
    cells->setMinimumHeight(hasSpec ? 76 : kSpecRowHeight);
    auto* cellRow = new QHBoxLayout(cells);
    cellRow->setContentsMargins(0, 0, 0, 0);
    cellRow->setSpacing(0);
    for (const QString& key : columnsOf(type)) {
        if (!columnShown(key, type, hasSpec)) continue;
        QWidget* c = key == u"thumb" ? thumbCell(optionId) : buildCell(spec, key);
        c->setObjectName(u"specCell_"_s + key);
        c->setFixedWidth(columnWidth(key));
        cellRow->addWidget(c);
    }
    cellRow->addStretch(1);
    column->addWidget(cells);
    rows_.insert(optionId, row);
    return row;
}

QWidget* StoreGoodsSpecEditor::buildCell(GoodsDetailSpecData& spec, const QString& key) {
    GoodsStruct& g = editor_->goodsInfo;
    const qint64 type = g.type.value_or(0);
    const qint64 optionId = spec.optionId;
    auto* cell = new QWidget;
    auto* line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 12, 0);
    line->setSpacing(8);
    // The row of this cell, found again at each edit (rows move and go).
    auto specOf = [this, optionId]() -> GoodsDetailSpecData* {
        if (!editor_ || !editor_->goodsInfo.spec) return nullptr;
        for (GoodsDetailSpecData& s : *editor_->goodsInfo.spec)
            if (s.optionId == optionId) return &s;
        return nullptr;
    };
    const int inputWidth = columnWidth(key) - 12;
    if (key == u"price") {
        const std::optional<double> price = storeGoodsSpecPrice(spec.price);
        auto* input = new KeloFormInput({.value = price ? specNumberText(*price) : QString(), .size = {inputWidth, kSpecInputHeight},
                                         .keyboardType = KeloInputType::numberDecimal, .maxLength = 9999999});
        connect(input, &KeloFormInput::changed, this, [specOf](const QString& v) {
            if (GoodsDetailSpecData* s = specOf()) {
                const auto n = specParse(v);
                s->price = n ? Json(*n) : Json(QString());
            }
        });
        line->addWidget(input);
    } else if (key == u"underlinedPrice") {
        auto* input = new KeloFormInput({.value = specNumberText(g.underlinedPrice.value_or(0)), .size = {inputWidth, kSpecInputHeight},
                                         .keyboardType = KeloInputType::numberDecimal, .maxLength = 9999999});
        connect(input, &KeloFormInput::changed, this, [this](const QString& v) {
            if (!editor_) return;
            if (const auto n = specParse(v)) editor_->goodsInfo.underlinedPrice = *n;
            // Every row shows the one price of the combo.
            for (QWidget* r : rows_)
                if (auto* other = r->findChild<QWidget*>(u"specCell_underlinedPrice"_s))
                    if (auto* field = other->findChild<KeloFormInput*>(); field && !field->hasInputFocus())
                        field->controller()->setText(specNumberText(editor_->goodsInfo.underlinedPrice.value_or(0)));
        });
        line->addWidget(input);
    } else if (key == u"stock") {
        const QList<KeloFormSelectOption> kinds{{t().goods.bookingStock.noLimitStock, 0},
                                                {t().goods.storeGoods.specEditor.stockTypes.custom, 1}};
        auto* select = new KeloFormSelect({.options = kinds, .value = spec.stockType.value_or(0), .size = {110, kSpecInputHeight}});
        select->setObjectName(u"specStockType"_s);
        connect(select, &KeloFormSelect::changed, this, [this, specOf](const QVariant& v, const QVariant&) {
            if (GoodsDetailSpecData* s = specOf()) s->stockType = v.toLongLong();
            QTimer::singleShot(0, this, [this] { rebuild(); });
        });
        line->addWidget(select);
        if (spec.stockType.value_or(0) != 0) {
            const bool weighed = type == 2;
            auto* input = new KeloFormInput({.value = spec.stock ? Decimal::dropZero(*spec.stock) : QString(), .size = {96, kSpecInputHeight},
                                             .keyboardType = weighed ? KeloInputType::numberDecimal : KeloInputType::number,
                                             .integerMode = !weighed, .decimalDigits = weighed ? 3 : 2});
            input->setObjectName(u"specStock"_s);
            connect(input, &KeloFormInput::changed, this, [specOf, weighed](const QString& v) {
                GoodsDetailSpecData* s = specOf();
                if (!s) return;
                if (!weighed) s->stock = Number(v.toLongLong());
                else if (const auto n = specParse(v)) s->stock = Number(*n);
            });
            line->addWidget(input);
            auto* refill = new KeloTapArea;
            auto* refillRow = new QHBoxLayout(refill);
            refillRow->setContentsMargins(0, 0, 0, 0);
            refillRow->setSpacing(6);
            auto* box = new KeloCheckbox({.checked = spec.isFullOfNextDay.value_or(0) == 1}, refill);
            box->setObjectName(u"specRefill"_s);
            refillRow->addWidget(box);
            refillRow->addWidget(keloLabel(t().goods.stockDialog.resetNextDay, 13, 400, KeloColor::text, refill));
            auto set = [specOf, box](bool on) {
                if (GoodsDetailSpecData* s = specOf()) s->isFullOfNextDay = on ? 1 : 0;
                box->setChecked(on);
            };
            connect(box, &KeloCheckbox::changed, this, set);
            connect(refill, &KeloTapArea::tapped, this, [set, box] { set(!box->isChecked()); });
            line->addWidget(refill);
        }
    } else if (key == u"recommend") {
        auto* sw = new KeloSwitch({.value = spec.recommend.value_or(0) == 1}, cell);
        sw->setObjectName(u"specRecommend"_s);
        connect(sw, &KeloSwitch::changed, this, [specOf](bool on) {
            if (GoodsDetailSpecData* s = specOf()) s->recommend = on ? 1 : 0;
        });
        line->addWidget(sw);
    } else if (key == u"packPrice") {
        auto* input = new KeloFormInput({.value = specNumberText(spec.packingFee.value_or(0)), .size = {inputWidth, kSpecInputHeight},
                                         .keyboardType = KeloInputType::numberDecimal, .maxLength = 9999999});
        connect(input, &KeloFormInput::changed, this, [specOf](const QString& v) {
            if (GoodsDetailSpecData* s = specOf())
                if (const auto n = specParse(v)) s->packingFee = *n;
        });
        line->addWidget(input);
    } else if (key == u"weight") {
        auto* input = new KeloFormInput({.value = QString::number(spec.weight.value_or(0)), .size = {inputWidth, kSpecInputHeight},
                                         .keyboardType = KeloInputType::number, .integerMode = true, .maxLength = 9999999});
        connect(input, &KeloFormInput::changed, this, [specOf](const QString& v) {
            if (GoodsDetailSpecData* s = specOf()) s->weight = v.toLongLong();
        });
        line->addWidget(input);
    } else if (key == u"goodsCode") {
        auto* input = new KeloFormInput({.value = spec.goodsCode.value_or(QString()), .size = {inputWidth, kSpecInputHeight},
                                         .maxLength = 9999999});
        connect(input, &KeloFormInput::changed, this, [specOf](const QString& v) {
            if (GoodsDetailSpecData* s = specOf()) s->goodsCode = v;
        });
        line->addWidget(input);
    } else if (key == u"productSn") {
        auto store = [specOf](const QString& v) {
            if (GoodsDetailSpecData* s = specOf()) s->productSn = v;
        };
        if (type == 2) {
            line->addWidget(specDigitsInput(spec.productSn.value_or(QString()), inputWidth, 7, store));
        } else {
            auto* input = new KeloFormInput({.value = spec.productSn.value_or(QString()), .size = {inputWidth, kSpecInputHeight},
                                             .maxLength = 99999999});
            connect(input, &KeloFormInput::changed, this, store);
            line->addWidget(input);
        }
    } else if (key == u"pluCode") {
        line->addWidget(specDigitsInput(spec.pluCode.value_or(QString()), inputWidth, 4, [specOf](const QString& v) {
            if (GoodsDetailSpecData* s = specOf()) s->pluCode = v;
        }));
    }
    line->addStretch(1);
    return cell;
}

QWidget* StoreGoodsSpecEditor::thumbCell(qint64 optionId) {
    auto* cell = new QWidget;
    auto* line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 4, 12, 4);
    QString thumb;
    if (editor_ && editor_->goodsInfo.spec)
        for (const GoodsDetailSpecData& s : *editor_->goodsInfo.spec)
            if (s.optionId == optionId) thumb = s.thumb.value_or(QString());
    QPointer<StoreGoodsSpecEditor> self(this);
    auto pick = [self, optionId] {
        if (!self) return;
        goodsEditorPickImage(self, [self, optionId](const QString& stored) {
            // A row removed meanwhile takes nothing.
            if (!self || !self->editor_ || !self->editor_->goodsInfo.spec) return;
            for (GoodsDetailSpecData& s : *self->editor_->goodsInfo.spec)
                if (s.optionId == optionId) {
                    s.thumb = stored;
                    self->rebuild();
                    return;
                }
        });
    };
    if (thumb.isEmpty()) {
        auto* box = new SpecUploadBox(cell);
        connect(box, &KeloTapArea::tapped, this, pick);
        line->addWidget(box);
    } else {
        auto* frame = new QWidget(cell);
        frame->setFixedSize(68, 68);
        new KeloImage({.thumb = thumb, .width = 68, .height = 68, .radius = 4, .fit = KeloBoxFit::contain, .exactSize = true}, frame);
        auto* strip = new SpecReplaceStrip(frame);
        strip->move(0, 48);
        connect(strip, &KeloTapArea::tapped, this, pick);
        line->addWidget(frame);
    }
    line->addStretch(1);
    return cell;
}

void StoreGoodsSpecEditor::handleStick(qint64 optionId) {
    if (!editor_) return;
    GoodsStruct& g = editor_->goodsInfo;
    if (g.spec) {
        const auto it = std::find_if(g.spec->begin(), g.spec->end(), [&](const auto& s) { return s.optionId == optionId; });
        if (it != g.spec->end()) g.spec->move(it - g.spec->begin(), 0);
    }
    if (!g.specStruct.isEmpty()) {
        QList<GoodsExtraStruct>& values = g.specStruct.first().values;
        const auto it = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.id == optionId; });
        if (it != values.end()) values.move(it - values.begin(), 0);
    }
    rebuild();
}

void StoreGoodsSpecEditor::handleDelete(qint64 optionId) {
    if (!editor_) return;
    GoodsStruct& g = editor_->goodsInfo;
    if (g.spec) g.spec->removeIf([&](const GoodsDetailSpecData& s) { return s.optionId == optionId; });
    if (!g.specStruct.isEmpty())
        g.specStruct.first().values.removeIf([&](const GoodsExtraStruct& v) { return v.id == optionId; });
    rebuild();
}

void StoreGoodsSpecEditor::applySelected(const GoodsExtraList& group) {
    if (!editor_) return;
    GoodsStruct& g = editor_->goodsInfo;
    const qint64 previous = g.specStruct.isEmpty() ? 0 : g.specStruct.first().id;
    if (g.specStruct.isEmpty()) g.specStruct.append(group);
    else g.specStruct.first() = group;
    const QList<GoodsDetailSpecData> old = g.spec.value_or(QList<GoodsDetailSpecData>{});
    QList<GoodsDetailSpecData> rows;
    for (const GoodsExtraStruct& v : group.values) {
        GoodsDetailSpecData row = StoreGoodsEditorNotifier::emptySpecRow();
        row.name = v.name;
        row.optionId = v.id;
        if (group.id == previous)
            for (const GoodsDetailSpecData& s : old)
                if (s.optionId == v.id) {
                    row = s;
                    break;
                }
        rows << row;
    }
    g.spec = rows;
    rebuild();
}

void StoreGoodsSpecEditor::openSelector() {
    if (!editor_) return;
    const GoodsExtraList current = editor_->goodsInfo.specStruct.isEmpty() ? GoodsExtraList{} : editor_->goodsInfo.specStruct.first();
    QPointer<StoreGoodsSpecEditor> self(this);
    KeloNavigator::showDialog(this, new GoodsSpecSelector(current, [self](const GoodsExtraList& group) {
        if (self) self->applySelected(group);
    }));
}

}  // namespace kelo

#include "moc_store_goods_spec_editor.cpp"
