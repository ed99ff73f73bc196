/*
 * Builds the widgets shared by the dish dialogs: the dish row, the select-all area and the rule
 * between rows, plus the text that joins a dish's options. A row is laid out once from its view
 * struct and holds no selection logic; the dialog ticks it through box(). The select-all area
 * likewise shows what showState() is given. Labels let mouse events through, so a press on text
 * counts as a tap on the area around it.
 */
#include "pages/desk/desk_detail/widgets/desk_dish_rows.h"

#include "i18n/translations.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// The text column between the row's box and its count and price.
constexpr int kDishNameWidth = 330;
// Narrower than the name column by 40 pixels, which hold the gap and the part's count.
constexpr int kDishPartWidth = 290;

// Up to `lines` lines of `text` in `width`, the last cut with "…".
QLabel* dishWrapped(const QString& text, qreal size, int weight, const QColor& color, int width, int lines, QWidget* parent) {
    // The same size and weight go to the wrapping and to the label, so the breaks measured here
    // fit the text as drawn.
    const QFont f = KeloTheme::font(size, weight);
    QLabel* l = keloLabel(keloWrapLines(f, text, width, lines).join(u'\n'), size, weight, color, parent);
    l->setFixedWidth(width);
    l->setProperty("keloElides", true);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

QLabel* dishText(const QString& text, qreal size, int weight, const QColor& color, QWidget* parent) {
    QLabel* l = keloLabel(text, size, weight, color, parent);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

}  // namespace

// Each attribute and add-on brings its own slash, so an empty spec leaves one in front: attribute
// "Hot" and two of add-on "Egg" give "/Hot/Egg x2", returned as "Hot/Egg x2". With nothing to join
// the result is empty, and the row then adds no options label.
QString deskDishOptionText(const QString& spec, const QList<GoodsCartExtra>& attrs, const QList<GoodsCartExtra>& addOns) {
    QString text = spec;
    for (const GoodsCartExtra& a : attrs) text += u'/' + a.name;
    for (const GoodsCartExtra& i : addOns) text += u'/' + i.name + u" x"_s + QString::number(i.number);
    if (text.startsWith(u'/')) text.remove(0, 1);
    return text;
}

DeskDishRow::DeskDishRow(const DeskDishRowView& view, QWidget* parent) : KeloTapArea(parent) {
    setObjectName(view.namePrefix + u"Row"_s);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 12, 0, 12);
    h->setSpacing(12);
    // Starts unticked whatever the dish's state; the dialog sets the tick after the row is built.
    box_ = new KeloCheckBox2({.size = {18, 18}, .radius = 4, .readOnly = true}, this);
    h->addWidget(box_, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel* name = dishWrapped(view.name, 14, 700, KeloColor::text, kDishNameWidth, 2, this);
    name->setObjectName(view.namePrefix + u"Name"_s);
    texts->addWidget(name);
    // A set meal ignores view.options and lists its parts instead, each with its own options below
    // it.
    if (!view.setMeal) {
        if (!view.options.isEmpty())
            texts->addWidget(dishWrapped(view.options, 12, 400, KeloColor::secondaryText, kDishNameWidth, 2, this));
    } else {
        for (const DeskDishRowPart& part : view.parts) {
            // The part's count ends with the name column, well clear of the
            // line's own count and price.
            auto* partBox = new QWidget(this);
            // This plain widget lies between the labels and the row, so it must let the press
            // through as well.
            partBox->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto* partRow = new QHBoxLayout(partBox);
            partRow->setContentsMargins(0, 0, 0, 0);
            partRow->setSpacing(8);
            partRow->addWidget(dishWrapped(part.name, 12, 400, KeloColor::text, kDishPartWidth, 1, partBox));
            partRow->addStretch(1);
            QLabel* partCount = dishText(u"x "_s + QString::number(part.count), 12, 400, KeloColor::secondaryText, partBox);
            partCount->setObjectName(view.namePrefix + u"PartCount"_s);
            partRow->addWidget(partCount);
            // Measured after both labels are in. The box is normally 330 wide, so the counts line
            // up; if a long count brings the hint to 345, the box grows to 345 rather than
            // squeezing the text.
            partBox->setFixedWidth(std::max(kDishNameWidth, partRow->sizeHint().width()));
            texts->addWidget(partBox);
            if (!part.options.isEmpty())
                texts->addWidget(dishWrapped(part.options, 12, 400, KeloColor::secondaryText, kDishPartWidth, 2, this));
        }
    }
    // The texts stand at the top, level with the box, however tall the
    // count and price column is.
    texts->addStretch(1);
    h->addLayout(texts, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    QLabel* count = dishText(u"x "_s + QString::number(view.count), 14, 400, KeloColor::secondaryText, this);
    count->setAlignment(Qt::AlignRight);
    right->addWidget(count);
    QLabel* price = dishText(view.price, 14, 700, KeloColor::text, this);
    price->setObjectName(view.namePrefix + u"Price"_s);
    price->setAlignment(Qt::AlignRight);
    right->addWidget(price);
    // Keeps the count and price at the top when the texts make the row taller.
    right->addStretch(1);
    h->addLayout(right);
}

// Both labels stay empty until the first showState().
DeskDishSelectAll::DeskDishSelectAll(QWidget* parent) : KeloTapArea(parent) {
    auto* all = new QHBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(8);
    box_ = new KeloCheckBox2({.size = {18, 18}, .radius = 4, .readOnly = true}, this);
    all->addWidget(box_);
    label_ = dishText(QString(), 14, 400, KeloColor::text, this);
    all->addWidget(label_);
    all->addSpacing(8);
    count_ = dishText(QString(), 14, 400, KeloColor::secondaryText, this);
    all->addWidget(count_);
    all->addStretch(1);
}

// The two values are independent: `all` speaks of lines, `count` of units. The texts are looked up
// on each call, so after a change of language the owner has to call this again.
void DeskDishSelectAll::showState(bool all, qint64 count) {
    box_->setChecked(all);
    label_->setText(t().desk.holdOn.selectAll);
    count_->setText(t().desk.holdOn.selectedCount(QString::number(count)));
}

QString DeskDishSelectAll::countText() const { return count_->text(); }

bool DeskDishSelectAll::isTicked() const { return box_->isChecked(); }

QWidget* deskDishRule(QWidget* parent) {
    auto* rule = new QWidget(parent);
    rule->setFixedHeight(1);
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // rule would not show.
    rule->setAutoFillBackground(true);
    QPalette pal = rule->palette();
    pal.setColor(QPalette::Window, KeloColor::separator);
    rule->setPalette(pal);
    return rule;
}

}  // namespace kelo

#include "moc_desk_dish_rows.cpp"
