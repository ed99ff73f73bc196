/*
 * Builds and runs the dialog that collects a name and a list of value texts. What is typed goes at
 * once into nameText_ and rows_, and confirm reads those two, not the fields. addRow and removeRow
 * change rows_ and then call showRows, which brings the row widgets in line by key. A language
 * switch goes through showRows too, so the texts are renewed without losing input. A successful
 * confirm closes the dialog first and then calls onConfirm_ with the texts.
 */
#include "pages/goods/store_goods/widgets/store_goods_values_creator.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/goods/store_goods/widgets/store_goods_kit.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

StoreGoodsValuesCreator::StoreGoodsValuesCreator(StoreGoodsValueCreatorType type,
                                                 std::function<void(const QList<QString>&)> onConfirm, QWidget* parent)
    : QWidget(parent), type_(type), onConfirm_(std::move(onConfirm)) {
    setObjectName(u"storeGoodsValuesCreator"_s);
    // The 20-pixel sides leave 526 of the 566, which is the fixed width of a value row in
    // showRows; change the two together.
    setFixedSize(566, 434);
    const auto& tr = t().goods.storeGoods.valueCreator.common;
    const QString word = typeWord();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 0);
    column->setSpacing(0);
    auto* header = new KeloDialogHeader({.title = tr.createTitle(word), .padding = QMargins(0, 0, 0, 0)}, this);
    column->addWidget(header);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(16);
    auto* nameLabel = keloLabel(tr.nameLabel(word), 14, 400, KeloColor::text, this);
    // 76 wide, or what the English label needs; the input gives the difference back.
    const int labelWidth = std::max(76, nameLabel->sizeHint().width());
    nameLabel->setFixedWidth(labelWidth);
    nameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    nameRow->addWidget(nameLabel);
    // Label and field share 502: 76 + 426, or with a label that needs 100, 100 + 402. The row
    // keeps its right edge either way.
    name_ = new KeloFormInput({.size = {426 - (labelWidth - 76), 50}, .placeholder = tr.namePlaceholder(word)}, this);
    name_->setObjectName(u"valuesCreatorName"_s);
    connect(name_, &KeloFormInput::changed, this, [this](const QString& text) { nameText_ = text; });
    nameRow->addWidget(name_);
    nameRow->addStretch(1);
    column->addLayout(nameRow);
    column->addSpacing(20);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* rows = new QWidget;
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 10, 0, 0);
    rowsLayout->setSpacing(20);
    rowsLayout->addStretch(1);
    rowWidgets_ = new KeloKeyedChildren(rowsLayout, this);
    scroll->setWidget(rows);
    keloTouchScroll(scroll);
    column->addWidget(scroll, 1);
    auto* footerRow = new QHBoxLayout;
    footerRow->setContentsMargins(0, 10, 0, 10);
    auto* add = storeGoodsButton(tr.addValue(word), false, {96, 38}, [this] { addRow(); }, true, this);
    add->setObjectName(u"valuesCreatorAdd"_s);
    add_ = add;
    footerRow->addWidget(add);
    footerRow->addStretch(1);
    auto* footer = new KeloDialogFooter({.onConfirm = [this] { confirm(); }}, this);
    footerRow->addWidget(footer);
    column->addLayout(footerRow);
    // rows_ starts with one empty row of key 0, so the dialog opens with a value field already
    // there.
    showRows();
    // A language switch sets the texts of the kept widgets, the label and
    // the name field sharing the row as they did when made.
    onLocaleChanged(this, [this, header, nameLabel, add](const Translations&) {
        const auto& texts = t().goods.storeGoods.valueCreator.common;
        header->setTitle(texts.createTitle(typeWord()));
        nameLabel->setText(texts.nameLabel(typeWord()));
        // setFixedWidth has set both limits to the old text's width; they are lifted before the
        // new text is measured and set again below.
        nameLabel->setMinimumWidth(0);
        nameLabel->setMaximumWidth(QWIDGETSIZE_MAX);
        const int width = std::max(76, nameLabel->sizeHint().width());
        nameLabel->setFixedWidth(width);
        name_->setFixedWidth(426 - (width - 76));
        name_->setPlaceholder(texts.namePlaceholder(typeWord()));
        storeGoodsSetButtonText(add, texts.addValue(typeWord()), {96, 38});
        showRows();
    });
}

Future<QVariant> StoreGoodsValuesCreator::show(const QWidget* from, StoreGoodsValueCreatorType type,
                                               std::function<void(const QList<QString>&)> onConfirm) {
    // The texts come through onConfirm, not through the future: confirm pops the dialog without
    // passing a value.
    return KeloNavigator::showDialog(from, new StoreGoodsValuesCreator(type, std::move(onConfirm)),
                                     {.barrierDismissible = true});
}

// Looked up when a text is made, so that after a language switch the next text has the new word.
QString StoreGoodsValuesCreator::typeWord() const {
    return type_ == StoreGoodsValueCreatorType::spec ? t().goods.storeGoods.spec.type
                                                     : t().goods.storeGoods.attribute.type;
}

// Runs in two steps: update makes widgets for the new keys, then the loop sets what depends on a
// row's place or the language. So the builder leaves label and placeholder empty.
void StoreGoodsValuesCreator::showRows() {
    const auto& tr = t().goods.storeGoods.valueCreator.common;
    const QString word = typeWord();
    // Each row keyed by its own key: a row added or removed leaves the others,
    // with their text and focus, where the cashier is typing.
    QStringList keys;
    for (const StoreGoodsValueChildOpt& r : std::as_const(rows_)) keys << QString::number(r.key);
    rowWidgets_->update(keys, [this](int i) {
        auto* line = new QWidget;
        line->setFixedSize(526, 38);
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(16);
        auto* label = keloLabel(QString(), 14, 400, KeloColor::text, line);
        label->setObjectName(u"valuesCreatorLabel"_s);
        label->setFixedWidth(100);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(label);
        // The handlers hold the key, not i: with rows 0, 1, 2 and row 1 removed, the last row
        // moves from i = 2 to i = 1 but its key stays 2.
        const qint64 key = rows_[i].key;
        auto* input = new KeloFormInput({.value = rows_[i].text, .size = {362, 38}}, line);
        input->setObjectName(u"valuesCreatorValue"_s);
        connect(input, &KeloFormInput::changed, this, [this, key](const QString& text) {
            for (StoreGoodsValueChildOpt& r : rows_)
                if (r.key == key) r.text = text;
        });
        h->addWidget(input);
        auto* del = new KeloGlyphButton(KeloIcon::delete_, 20, QColor::fromRgba(0xFF86909C), line);
        del->setFixedSize(24, 38);
        del->setObjectName(u"valuesCreatorDelete"_s);
        connect(del, &KeloTapArea::tapped, this, [this, key] { removeRow(key); });
        h->addWidget(del);
        h->addStretch(1);
        return line;
    });
    // Collected anew in row order. deletes_ is one shorter than inputs_, so deletes_[0] belongs to
    // the second row.
    inputs_.clear();
    deletes_.clear();
    for (int i = 0; i < rowWidgets_->count(); ++i) {
        QWidget* line = rowWidgets_->at(i);
        line->findChild<QLabel*>(u"valuesCreatorLabel"_s)->setText(tr.valueLabel(word, QString::number(i + 1)));
        auto* input = line->findChild<KeloFormInput*>(u"valuesCreatorValue"_s);
        input->setPlaceholder(tr.valuePlaceholder(word));
        // The first row has no delete; its field takes the room.
        input->setFixedWidth(i == 0 ? 402 : 362);
        inputs_.append(input);
        QWidget* del = line->findChild<QWidget*>(u"valuesCreatorDelete"_s);
        // The hidden button frees its 24 pixels and the 16 of spacing before it: 362 + 40 = 402,
        // so the first row ends where the others do.
        del->setVisible(i > 0);
        if (i > 0) deletes_.append(del);
    }
}

// lastKey_ does not go back on a removal: after keys 1 and 2 and the removal of 2, the next row
// gets 3 and so a fresh widget.
void StoreGoodsValuesCreator::addRow() {
    // A key of its own keeps each input with its text when rows go: the
    // next of a count, so two rows added at once never share one.
    rows_.append({++lastKey_, QString()});
    showRows();
}

void StoreGoodsValuesCreator::removeRow(qint64 key) {
    rows_.removeIf([key](const StoreGoodsValueChildOpt& r) { return r.key == key; });
    // One row is kept whatever is removed, so confirm hands over a name and at least one value.
    if (rows_.isEmpty()) rows_.append({0, QString()});
    showRows();
}

// Checks the name, then the rows from the top, and stops at the first empty text with a toast, the
// dialog left open. A name "Size" with rows "S" and "M" gives [Size, S, M].
void StoreGoodsValuesCreator::confirm() {
    const auto& tr = t().goods.storeGoods.valueCreator.common;
    if (nameText_.isEmpty()) return KeloNavigator::showToast(this, tr.enterType(typeWord()));
    QList<QString> texts{nameText_};
    for (const StoreGoodsValueChildOpt& r : std::as_const(rows_)) {
        if (r.text.isEmpty()) return KeloNavigator::showToast(this, tr.enterValue(typeWord()));
        texts.append(r.text);
    }
    // Copied before the pop, and texts is a local too: what runs after the pop reads no member, so
    // it does not depend on the dialog still being there.
    auto onConfirm = onConfirm_;
    KeloNavigator::pop(this);
    if (onConfirm) onConfirm(texts);
}

void StoreGoodsValuesCreator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(KeloColor::white);
    p.drawRoundedRect(QRectF(rect()), 8, 8);
}

}  // namespace kelo

#include "moc_store_goods_values_creator.cpp"
