#include "pages/order/widgets/reason/order_remark_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelo {

OrderSellerNoteInput::OrderSellerNoteInput(QWidget* parent) : QWidget(parent), controller_(new KeloTextController({}, this)) {
    setFixedSize(kBox);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 6);
    layout->setSpacing(0);
    field_ = new KeloTextField({.controller = controller_,
                                .decoration = {.hintText = t().order.remarkDialog.enterRemark},
                                .textInputAction = KeloInputAction::done,
                                .fontSize = 14,
                                .maxLines = 3,
                                .maxLength = kMaxLength},
                               this);
    editor()->installEventFilter(this);
    layout->addWidget(field_, 1);
    counter_ = keloLabel(counterText(), 12, 400, KeloColor::placeholder, this);
    counter_->setAlignment(Qt::AlignRight);
    layout->addWidget(counter_);
    connect(controller_, &KeloTextController::textChanged, this, [this] { counter_->setText(counterText()); });
    onLocaleChanged(this, [this](const Translations& tr) { field_->setHintText(tr.order.remarkDialog.enterRemark); });
}

QPlainTextEdit* OrderSellerNoteInput::editor() const { return field_->plainTextEdit(); }

QString OrderSellerNoteInput::counterText() const {
    return QStringLiteral("%1/%2").arg(controller_->text().size()).arg(kMaxLength);
}

bool OrderSellerNoteInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The return key is the done action, not a line break.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            emit submitted();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OrderSellerNoteInput::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(KeloColor::fieldBorder, 1));
    p.setBrush(KeloColor::white);
    p.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 8, 8);
}

QPair<QString, QString> OrderRemarkDialog::operatorLines(const QString& text) {
    const qsizetype first = text.indexOf(u'(');
    if (first < 0) return {text, QString()};
    const qsizetype second = text.indexOf(u'(', first + 1);
    const QString inner = text.mid(first + 1, second < 0 ? -1 : second - first - 1);
    return {text.left(first), u'(' + inner};
}

OrderRemarkDialog::OrderRemarkDialog(qint64 orderId, QWidget* parent)
    : KeloDialogLayout(kWidth, kHeightEmpty, nullptr, parent), orderId_(orderId) {
    setObjectName(QStringLiteral("orderRemarkDialog"));
    setAnimated(true);
    const auto& tr = t().order.remarkDialog;
    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(new KeloDialogHeader({.title = tr.title, .padding = QMargins()}, column));

    auto* scroll = new QScrollArea(column);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    auto* body = new QWidget;
    auto* bv = new QVBoxLayout(body);
    bv->setContentsMargins(4, 0, 4, 0);
    bv->setSpacing(12);
    input_ = new OrderSellerNoteInput(body);
    connect(input_, &OrderSellerNoteInput::submitted, this, &OrderRemarkDialog::submitRemarkList);
    bv->addWidget(input_);
    summary_ = keloLabel(QString(), 14, 500, KeloColor::text, body);
    bv->addWidget(summary_);

    rows_ = new KeloTableModel(this);
    KeloTableColumn operatorColumn{.key = QStringLiteral("operator"), .width = 162, .title = tr.operator_};
    operatorColumn.cellBuilder = [](const KeloTableRow& row, int) -> QWidget* {
        const auto [name, phone] = operatorLines(row.value(QStringLiteral("operator")).toString());
        auto* cell = new QWidget;
        auto* cv = new QVBoxLayout(cell);
        cv->setContentsMargins(0, 0, 0, 0);
        cv->setSpacing(0);
        cv->addWidget(new KeloElidedLabel(name, KeloTheme::font(14, 400), KeloColor::text, cell));
        if (!phone.isEmpty())
            cv->addWidget(new KeloElidedLabel(phone, KeloTheme::font(14, 400), KeloColor::text, cell));
        return cell;
    };
    table_ = new KeloTable({.columns = {operatorColumn,
                                        {.key = QStringLiteral("content"), .width = 300, .title = tr.content},
                                        {.key = QStringLiteral("createTime"), .width = 190, .title = tr.createTime,
                                         .align = QStringLiteral("end")}},
                            .data = rows_,
                            .rowKey = QStringLiteral("row"),
                            .height = kTableEmpty},
                           body);
    bv->addWidget(table_);
    bv->addStretch(1);
    scroll->setWidget(body);
    v->addWidget(scroll, 1);

    footer_ = new KeloDialogFooter({.onConfirm = [this] { submitRemarkList(); },
                                    .onCancel = [this] { KeloNavigator::pop(this); },
                                    .confirmText = tr.add},
                                   column);
    v->addWidget(footer_);
    setChild(column);
    rebuild();
    getRemarkList();
}

int OrderRemarkDialog::targetHeight() const { return notes_.isEmpty() ? kHeightEmpty : kHeightWithNotes; }

void OrderRemarkDialog::rebuild() {
    summary_->setText(t().order.remarkDialog.summary(QString::number(notes_.size())));
    QList<QVariantMap> rows;
    rows.reserve(notes_.size());
    for (qsizetype i = 0; i < notes_.size(); ++i) {
        const OrderRemarkItem& n = notes_[i];
        rows.append({{QStringLiteral("row"), qint64(i)},
                     {QStringLiteral("operator"), n.operator_},
                     {QStringLiteral("content"), n.content},
                     {QStringLiteral("createTime"), n.createTime}});
    }
    rows_->setRows(std::move(rows));
    table_->setFixedHeight(notes_.isEmpty() ? kTableEmpty : kTableWithNotes);
    setFrameSize(kWidth, targetHeight());
}

void OrderRemarkDialog::getRemarkList() {
    QPointer<OrderRemarkDialog> self(this);
    api_.orderRemarkGet(orderId_).then(this, [self](const ApiOutcome<OrderRemarkInterface>& outcome) {
        const OrderRemarkInterface* r = outcome.taken();
        if (!self || !r) return;
        self->readFirst_ = false;
        self->notes_ = r->data ? r->data->list : QList<OrderRemarkItem>();
        self->rebuild();
    });
}

void OrderRemarkDialog::submitRemarkList() {
    const QString text = input_->controller()->text();
    if (text.isEmpty()) {
        KeloNavigator::showToast(this, t().order.remarkDialog.enterRemark);
        return;
    }
    if (submitting_) return;
    // A note whose outcome is not known and whose notes could not be read
    // since: they are read and shown first, nothing is sent.
    if (readFirst_) {
        getRemarkList();
        KeloNavigator::showToast(this, t().order.remarkDialog.addUnknown);
        return;
    }
    submitting_ = true;
    QPointer<OrderRemarkDialog> self(this);
    // Sent as typed: a note of blanks is the cashier's choice.
    api_.orderRemarkSubmit(Json::object({{"orderId", orderId_}, {"remark", text}}))
        .then(this, [self](const ApiOutcome<BaseApiModel>& r) {
            if (!self) return;
            self->submitting_ = false;
            if (r.unknown()) {
                // It may have been added: the notes are read again and shown,
                // the text kept, and the cashier decides.
                self->readFirst_ = true;
                KeloNavigator::showToast(self, t().order.remarkDialog.addUnknown);
                self->getRemarkList();
                return;
            }
            if (!r.taken()) return;
            KeloNavigator::showToast(self, t().order.remarkDialog.addSuccess);
            self->getRemarkList();
            self->input_->controller()->clear();
            self->input_->editor()->clearFocus();
        });
}

Future<DialogResult> showOrderRemarkDialog(const QWidget* context, qint64 orderId) {
    return toDialogResult(KeloNavigator::showDialog(context, new OrderRemarkDialog(orderId)));
}

}  // namespace kelo

#include "moc_order_remark_dialog.cpp"
