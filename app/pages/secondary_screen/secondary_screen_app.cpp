/*
 * Turns messages from the cashier's side into what the customer sees. handleCall() applies a
 * message to state_, and rebuild() then discards the widget tree and builds a new one from state_.
 * The carousel alone is carried over, while its pictures, size and mode stay the same, so that a
 * cart update does not restart it. A resize and a change of language go through the same
 * rebuild(). After the first paint the client is told that the display is ready.
 */
#include "pages/secondary_screen/secondary_screen_app.h"

#include "i18n/app_locale_service.h"
#include "i18n/label_text.h"
#include "i18n/translations.h"
#include "pages/secondary_screen/api/dualview_client.h"
#include "pages/secondary_screen/display_cart_row.h"
#include "pages/secondary_screen/display_carousel.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_qr_code_view.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QScrollArea>
#include <QScroller>
#include <QTimer>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcDisplayScreen, "kelo.secondary_screen.display")

namespace kelo {

namespace {

// Sizes are given for a window this wide and multiplied by k = width / 1024. A window of 1280 px
// gives k = 1.25, so the cart column of 360 becomes 450 px.
constexpr qreal kDesignWidth = 1024;
const QColor kTint{0xF7, 0xF8, 0xFA};
const QColor kWechatGreen{0x00, 0xA8, 0x70};
const QColor kPayBlue{0x0B, 0x7B, 0xFF};

QLabel* displayLabel(const QString& text, qreal px, int weight, const QColor& color, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    // A QLabel otherwise guesses the format, and a text that looks like markup would be rendered
    // instead of shown as written.
    l->setTextFormat(Qt::PlainText);
    l->setFont(KeloTheme::font(px, weight));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

QWidget* band(qreal height, const QColor& fill, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setFixedHeight(int(height));
    // Without this a child widget leaves its background unpainted and the fill colour in the
    // palette has no effect.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, fill);
    w->setPalette(pal);
    return w;
}

}  // namespace

SecondaryScreenApp::SecondaryScreenApp(const SecondaryScreenEnv& env, QWidget* parent) : QWidget(parent), env_(env) {
    setObjectName(QStringLiteral("SecondaryScreenApp"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Without a client the display still draws, but no message reaches it through this connection
    // and readiness is not reported.
    if (env_.client) {
        env_.client->ensureViceChannel();
        connect(env_.client, &DualviewClient::viceCall, this,
                [this](const QString&, const QVariant& arguments) { handleCall(arguments); });
    }
    if (env_.texts) {
        // Labels copy their text when they are built, so a new language shows only after a
        // rebuild.
        connect(env_.texts, &LocaleSettings::localeChanged, this, [this] { rebuild(); });
    }
    // The widget still has its initial size here; resizeEvent() builds again once the real one is
    // set.
    rebuild();
}

SecondaryScreenApp::~SecondaryScreenApp() = default;

DisplayCarousel* SecondaryScreenApp::carousel() const { return carousel_.data(); }

const Translations& SecondaryScreenApp::tr() const {
    return env_.texts ? env_.texts->currentTranslations() : t();
}

// A message that applyDisplayMessage() does not take leaves the screen as it is: no rebuild and no
// messageHandled, just a debug line. The key is read here for that line and the signal; arguments
// that are not a map give an empty key.
void SecondaryScreenApp::handleCall(const QVariant& arguments) {
    const DisplayMessageResult r = applyDisplayMessage(state_, arguments);
    const QString key = arguments.toMap().value(QStringLiteral("key")).toString();
    if (!r.applied) {
        qCDebug(lcDisplayScreen).noquote() << "message not taken:" << key;
        return;
    }
    if (r.locale && env_.locale) {
        env_.locale->applyViceScreenLocale(r.locale->locale, r.locale->mode);  // redraws through localeChanged
    }
    // Runs for each message taken, also after a locale change, so the new widgets exist before
    // messageHandled tells listeners about it.
    rebuild();
    emit messageHandled(key);
}

void SecondaryScreenApp::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!firstFrame_) return;
    // Cleared before the timer is set, because paintEvent() comes again with each repaint and
    // readiness is to be reported once per widget.
    firstFrame_ = false;
    // After the first frame: the cashier's side may send from now on.
    QTimer::singleShot(0, this, [this] {
        if (!env_.client) return;
        env_.client->notifyReady().then(this, [this](const Result<void>& r) {
            if (!r) qCDebug(lcDisplayScreen).noquote() << "Secondary screen readiness failed: " + r.error().code;
            // Emitted after a failed report too: it says that the attempt has ended, not that the
            // other side accepted it.
            emit readyReported();
        });
    });
}

void SecondaryScreenApp::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Fonts, bands and fixed sizes are worked out from the width and height at build time, so
    // nothing adapts by itself.
    rebuild();
}

// A list that was not set counts as empty, for which the carousel shows the default picture.
// rebuild() uses this both to make a carousel and to compare the current one with the settings.
QList<QString> SecondaryScreenApp::picturesFor(bool busy) const {
    return (busy ? state_.settings.buysImages : state_.settings.idleImages).value_or(QList<QString>());
}

// At 1280 px a busy display leaves 1280 - 450 = 830 px beside the cart and an idle one the full
// 1280. With no width yet, k is 1 and the busy result is negative, so the carousel's size is
// clamped to at least 1.
int SecondaryScreenApp::mainWidthFor(bool busy) const {
    const qreal k = width() > 0 ? width() / kDesignWidth : 1;
    return width() - (busy ? int(360 * k) : 0);
}

// The order matters: the decision on the carousel reads the old one, which must be detached before
// its parent is deleted, and the new tree is built last. Pointers to widgets inside the old
// content_ are invalid afterwards.
void SecondaryScreenApp::rebuild() {
    const qreal k = width() > 0 ? width() / kDesignWidth : 1;
    const SecondaryScreenState::View view = state_.view();
    const bool busy = state_.isBusy;
    // The carousel keeps its place while it stays on screen with the same
    // pictures; after a payment or authorisation view it starts again.
    const bool keepCarousel = carousel_ && view != SecondaryScreenState::View::payment &&
                              view != SecondaryScreenState::View::authorization && carouselBusy_ == busy &&
                              carousel_->size() == QSize(std::max(1, mainWidthFor(busy)), std::max(1, height())) &&
                              carousel_->pictures() == picturesFor(busy);
    // Deleting content_ deletes its children, so a carousel that is to live on is taken out first.
    // The new row layout gives it a parent again.
    if (keepCarousel) carousel_->setParent(nullptr);
    delete content_;
    if (!keepCarousel) {
        // carousel_ is a guarded pointer: if the carousel went down with content_ it is already
        // null here, and the delete does nothing.
        delete carousel_.data();
        carousel_.clear();
    }
    content_ = new QWidget(this);
    content_->setGeometry(rect());
    auto* row = new QHBoxLayout(content_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QWidget* cart = busy ? buildCartColumn(k) : nullptr;
    const int mainWidth = mainWidthFor(busy);
    QWidget* main = nullptr;
    if (view == SecondaryScreenState::View::authorization) {
        main = buildAuthorization(k, mainWidth);
    } else if (view == SecondaryScreenState::View::payment) {
        main = buildPayment(k, mainWidth);
    } else {
        // A carousel still present was kept above and goes into the new tree with its index and
        // timer untouched.
        if (!carousel_) {
            const auto& s = state_.settings;
            carousel_ = new DisplayCarousel(picturesFor(busy),
                                            QString::fromLatin1(busy ? busyPicture : idlePicture),
                                            int(busy ? s.buysImagesSwitchTime : s.idleImagesSwitchTime),
                                            QSize(std::max(1, mainWidth), std::max(1, height())));
            // Stored because each mode has its own default picture: two empty lists compare equal,
            // yet the carousel must be made anew when the mode changes.
            carouselBusy_ = busy;
        }
        main = carousel_;
    }
    // Style 2 puts the cart on the right; other values leave it on the left.
    const bool cartRight = state_.settings.busyStyle == 2;
    if (cart && !cartRight) row->addWidget(cart);
    row->addWidget(main, 1, Qt::AlignTop);
    if (cart && cartRight) row->addWidget(cart);
    // A child created after its parent became visible stays hidden until it is shown.
    content_->show();
}

// Stacks the title, the lines and the price block. The three bands have fixed heights of 62, 50
// and 64 times k, and the lines take what is left. The column has no parent until rebuild() adds
// it to the row layout.
QWidget* SecondaryScreenApp::buildCartColumn(qreal k) {
    const Translations& texts = tr();
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("cartColumn"));
    column->setFixedSize(int(360 * k), height());
    column->setAutoFillBackground(true);
    QPalette pal = column->palette();
    pal.setColor(QPalette::Window, Qt::white);
    column->setPalette(pal);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 1, 0);  // the thin border on the right side
    v->setSpacing(0);

    QWidget* title = band(62 * k, kTint, column);
    title->setObjectName(QStringLiteral("cartTitle"));
    auto* t = new QHBoxLayout(title);
    t->setContentsMargins(int(16 * k), 0, int(16 * k), 0);
    t->addWidget(displayLabel(texts.secondaryScreen.settlementList, 16 * k, 600, KeloColor::text, title));
    v->addWidget(title);

    auto* scroll = new QScrollArea(column);
    scroll->setObjectName(QStringLiteral("cartLines"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* lines = new QWidget;
    auto* list = new QVBoxLayout(lines);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    // Rows are built as far as the column shows them, like a list that builds
    // its rows on demand: the display takes no input, so nothing below the
    // visible ones is ever scrolled to, and a cart of hundreds of lines
    // redraws in the time of a dozen.
    const int visible = height() - int((62 + 114) * k);
    // At 1024 x 700, k is 1 and 700 - 176 = 524 px are visible. With rows of 50 px the loop stops
    // after 11 of them, at 550, so the last one reaches past the edge and leaves no gap.
    int filled = 0;
    for (int i = 0; i < state_.goodsList.size() && filled <= visible; ++i) {
        auto* item = new DisplayCartRow(
            state_.goodsList[i], {.type = QStringLiteral("settlement"), .index = i, .currencySymbol = state_.currencySymbol, .scale = k},
            lines);
        list->addWidget(item);
        filled += item->sizeHint().height();
    }
    // Takes up the spare height, so that a short cart stays at the top instead of spreading out.
    list->addStretch(1);
    // The scroll area takes ownership of the list; its layout has to be in place before this call
    // for the rows to show.
    scroll->setWidget(lines);
    QScroller::grabGesture(scroll->viewport(), QScroller::LeftMouseButtonGesture);
    v->addWidget(scroll, 1);

    // The price block: totals on a tinted band over the amount due in the accent colour.
    const auto price = [this](const char* key) { return state_.priceInfo.value(QLatin1StringView(key), 0.0); };
    const CurrencyFormat::FormatOptions money{.dropZero = true, .symbol = state_.currencySymbol};
    QWidget* totals = band(50 * k, kTint, column);
    totals->setObjectName(QStringLiteral("cartTotals"));
    auto* th = new QHBoxLayout(totals);
    th->setContentsMargins(int(16 * k), 0, int(16 * k), 0);
    const auto& shown = texts.secondaryScreen;
    // A price missing from priceInfo counts as 0, so the block is complete even before prices have
    // come.
    th->addWidget(displayLabel(labelled(shown.totalAmountLabel, CurrencyFormat::format(price("goodsPrice"), money)),
                               14 * k, 400, KeloColor::text, totals));
    th->addStretch(1);
    th->addWidget(displayLabel(labelled(shown.discountAmountLabel, CurrencyFormat::format(price("discountPrice"), money)),
                               14 * k, 400, KeloColor::text, totals));
    v->addWidget(totals);
    QWidget* due = band(64 * k, KeloColor::accent, column);
    due->setObjectName(QStringLiteral("cartDue"));
    auto* dh = new QHBoxLayout(due);
    dh->setContentsMargins(int(16 * k), 0, int(16 * k), 0);
    dh->addWidget(displayLabel(texts.secondaryScreen.amountDue, 16 * k, 600, Qt::white, due));
    dh->addStretch(1);
    auto* symbol = displayLabel(state_.currencySymbol + QLatin1Char(' '), 16 * k, 600, Qt::white, due);
    // Formatted without the symbol, which has a smaller label of its own; the baseline alignment
    // puts the 16 and 24 px texts on one line.
    auto* amount = displayLabel(Decimal::dropZero(price("needPayPrice")), 24 * k, 600, Qt::white, due);
    amount->setObjectName(QStringLiteral("amountDue"));
    dh->addWidget(symbol, 0, Qt::AlignBaseline);
    dh->addWidget(amount, 0, Qt::AlignBaseline);
    v->addWidget(due);
    // The thin border on its right side, over the margin left for it.
    auto* edge = new QWidget(column);
    // Placed by hand, outside the layout. This works because the column's fixed size was set at
    // the top, and being created last keeps the edge above its siblings.
    edge->setGeometry(column->width() - 1, 0, 1, column->height());
    edge->setAutoFillBackground(true);
    QPalette edgePalette = edge->palette();
    edgePalette.setColor(QPalette::Window, KeloColor::separator);
    edge->setPalette(edgePalette);
    return column;
}

// Vertical gaps are shares of the height, while fonts and the code follow the width through k. At
// a height of 700 the gaps are 109, 54, 36 and 27 px.
QWidget* SecondaryScreenApp::buildPayment(qreal k, int width) {
    const Translations& texts = tr();
    const int h = height();
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("paymentView"));
    view->setFixedSize(width, h);
    auto* v = new QVBoxLayout(view);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addSpacing(int(0.156 * h));
    v->addWidget(displayLabel(texts.secondaryScreen.collectAmount, 20 * k, 600, KeloColor::text, view), 0, Qt::AlignHCenter);
    v->addSpacing(int(0.078 * h));
    auto* amountRow = new QHBoxLayout;
    amountRow->setSpacing(0);
    amountRow->addStretch(1);
    amountRow->addWidget(displayLabel(state_.currencySymbol + QLatin1Char(' '), 20 * k, 600, KeloColor::text, view), 0,
                         Qt::AlignBaseline);
    // Shown exactly as the message gave it, with no number formatting; a missing price gives an
    // empty label.
    auto* amount = displayLabel(state_.payInfo.value(QStringLiteral("payPrice")), 30 * k, 600, KeloColor::text, view);
    amount->setObjectName(QStringLiteral("payPrice"));
    amountRow->addWidget(amount, 0, Qt::AlignBaseline);
    amountRow->addStretch(1);
    v->addLayout(amountRow);
    v->addSpacing(int(0.052 * h));
    auto* qr = new KeloQrCodeView(view);
    qr->setObjectName(QStringLiteral("payQrCode"));
    qr->setFixedSize(int(200 * k), int(200 * k));
    // Without a link the code view gets no data but keeps its fixed size, so the instruction below
    // does not move.
    if (state_.payInfo.contains(QStringLiteral("qrCodeUrl")))
        qr->setData(state_.payInfo.value(QStringLiteral("qrCodeUrl")).toUtf8());
    v->addWidget(qr, 0, Qt::AlignHCenter);
    v->addSpacing(int(0.039 * h));
    const QString type = state_.payInfo.value(QStringLiteral("qrType"));
    const bool wechat = type == QLatin1StringView("wechat");
    // A type other than "wechat" or "unionpay", a missing one included, gets the Alipay text. The
    // colour sets only the first apart.
    const QString& hint = wechat ? texts.secondaryScreen.payByWechat
                          : type == QLatin1StringView("unionpay") ? texts.secondaryScreen.payByUnionpay
                                                                  : texts.secondaryScreen.payByAlipay;
    auto* instruction = displayLabel(hint, 14 * k, 400, wechat ? kWechatGreen : kPayBlue, view);
    instruction->setObjectName(QStringLiteral("payInstruction"));
    instruction->setWordWrap(true);
    instruction->setAlignment(Qt::AlignHCenter);
    v->addWidget(instruction, 0, Qt::AlignHCenter);
    v->addStretch(1);
    return view;
}

// Fills the same area as the payment view and, like it, has no parent until rebuild() adds it to
// the row.
QWidget* SecondaryScreenApp::buildAuthorization(qreal k, int width) {
    const Translations& texts = tr();
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("authorizationView"));
    view->setFixedSize(width, height());
    auto* v = new QVBoxLayout(view);
    v->setContentsMargins(int(20 * k), int(44 * k), int(20 * k), int(44 * k));
    v->setSpacing(0);
    auto* title = displayLabel(texts.secondaryScreen.memberBenefits, 20 * k, 600, KeloColor::text, view);
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignHCenter);
    v->addWidget(title, 0, Qt::AlignHCenter);
    v->addSpacing(int(60 * k));
    // The back-end's picture of the code, as Base64; an undecodable text leaves an empty box.
    auto* picture = new QLabel(view);
    picture->setObjectName(QStringLiteral("authorizationCode"));
    picture->setFixedSize(int(200 * k), int(200 * k));
    QString base64 = state_.authQrCodeUrl;
    // Accepts a data URL as well as bare Base64. In "data:image/png;base64,AAAA" the marker starts
    // at 14 and is 8 long, so mid(22) leaves "AAAA"; a text without the marker passes unchanged.
    if (const int comma = base64.indexOf(QLatin1String(";base64,")); comma >= 0) base64 = base64.mid(comma + 8);
    // With this option an illegal character makes the whole decoding fail; by default it would be
    // skipped and the damaged bytes passed on to the image loader.
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    QImage image;
    if (decoded && image.loadFromData(*decoded)) {
        // The label does not scale its pixmap, so the image is fitted first: 400 x 300 in a box of
        // 200 becomes 200 x 150, centred.
        picture->setPixmap(QPixmap::fromImage(
            image.scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        picture->setAlignment(Qt::AlignCenter);
    }
    v->addWidget(picture, 0, Qt::AlignHCenter);
    v->addSpacing(int(20 * k));
    v->addStretch(1);
    return view;
}

}  // namespace kelo

#include "moc_secondary_screen_app.cpp"
