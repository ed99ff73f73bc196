// Renders each component of the common kit to a PNG (1024 × 700, offscreen).
#include "i18n/translations.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_lines.h"
#include "widgets/common/kelo_popup.h"
#include "widgets/common/kelo_remark_input.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_shake.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/gallery/gallery.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

using namespace kelo;
using namespace kelo::gallery;

namespace {

// Runs the whole gallery: main prepares the application, then for each of two languages sets the
// locale and output folder, renders the pages defined here and runs the registered ones. The page
// functions share a pattern: build a window or route stack, bring it to the wanted state, save it
// under a fixed name and delete it. They return nothing; main asks failures() at the end and turns
// the answer into the exit code. Locale and folder are shared state, so both must be set before a
// page is built.
void buttons() {
    QWidget* w = window();
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(30, 30, 30, 30);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(18);
    // Pairs each type with its caption, so a further button type needs one entry here and gets its
    // row of samples from the loop.
    const QList<std::pair<QString, KeloButtonType>> types = {{"outline", KeloButtonType::outline},
                                                             {"primary", KeloButtonType::primary},
                                                             {"dotted", KeloButtonType::dotted},
                                                             {"text", KeloButtonType::text}};
    int row = 0;
    for (const auto& [name, type] : types) {
        grid->addWidget(caption(name, w), row, 0);
        grid->addWidget(new KeloButton({.type = type, .text = QStringLiteral("确定")}, w), row, 1);
        grid->addWidget(new KeloButton({.type = type, .text = QStringLiteral("禁用"), .disabled = true}, w), row, 2);
        grid->addWidget(new KeloButton({.type = type, .text = QStringLiteral("Light"), .isOutlineLight = true}, w), row,
                        3);
        grid->addWidget(new KeloButton({.type = type, .text = QStringLiteral("96 × 38"), .size = {96, 38}, .fontSize = 14},
                                       w),
                        row, 4);
        auto* icon = new KeloButton({.type = type, .text = QStringLiteral("关闭"), .size = {140, 54}}, w);
        // The icon is given its colour by hand and not by the button: onPrimary on the primary
        // type, the normal text colour on the other three.
        icon->setPrefix(new KeloIconView(KeloGlyphs::close, 18,
                                         type == KeloButtonType::primary ? KeloColor::onPrimary : KeloColor::text));
        grid->addWidget(icon, row, 5);
        ++row;
    }
    grid->addWidget(caption(QStringLiteral("badges / overrides"), w), row, 0);
    grid->addWidget(new KeloButton({.text = QStringLiteral("订单"), .badgeCount = 5}, w), row, 1);
    // 128 has three digits where the sample before has one, which shows how the badge deals with a
    // wide count.
    grid->addWidget(new KeloButton({.type = KeloButtonType::primary, .text = QStringLiteral("新订单"), .badgeCount = 128},
                                   w),
                    row, 2);
    grid->addWidget(new KeloButton({.type = KeloButtonType::outline,
                                    .text = QStringLiteral("很长很长的按钮文字会被截断"),
                                    .isOutlineLight = true,
                                    .borderColor = KeloColor::danger},
                                   w),
                    row, 3);
    grid->addWidget(new KeloButton({.type = KeloButtonType::primary,
                                    .text = QStringLiteral("Danger"),
                                    .fillColor = KeloColor::danger,
                                    .radius = 19},
                                   w),
                    row, 4);
    auto* back = new KeloButton({.type = KeloButtonType::text, .text = QStringLiteral("返回"), .textColor = KeloColor::accent},
                                w);
    back->setSuffix(new KeloIconView(KeloGlyphs::chevronLeft, 16, KeloColor::accent));
    grid->addWidget(back, row, 5);
    ++row;
    grid->addWidget(caption(QStringLiteral("group (outline, multi)"), w), row, 0);
    // Values 1 and 3 are both on, which goes with selectType multi; the group below has a single
    // value and leaves the type at its default. Spanning columns 1 to 5 keeps the wide group from
    // stretching column 1.
    grid->addWidget(new KeloButtonGroup({.value = {1, 3},
                                         .options = {{"堂食", 1, {}}, {"外带", 2, {}}, {"外卖", 3, {}}, {"自提", 4, {}}},
                                         .activeType = KeloButtonType::outline,
                                         .size = {96, 38},
                                         .fontSize = 14,
                                         .selectType = KeloButtonGroupSelectType::multi},
                                        w),
                    row, 1, 1, 5);
    ++row;
    grid->addWidget(caption(QStringLiteral("group (primary)"), w), row, 0);
    grid->addWidget(new KeloButtonGroup({.value = {2},
                                         .options = {{"全部", 1, {}}, {"今日", 2, {}}, {"昨日", 3, {}}},
                                         .size = {96, 38},
                                         .fontSize = 14},
                                        w),
                    row, 1, 1, 5);
    ++row;
    auto* iconLabel = new QLabel(QStringLiteral("会员价"));
    iconLabel->setFont(KeloTheme::font(10, 600));
    grid->addWidget(caption(QStringLiteral("icon tile"), w), row, 0);
    grid->addWidget(new KeloIconButton(64, 64, KeloColor::accentLight,
                                       new KeloIconView(KeloGlyphs::close, 34, KeloColor::accent), iconLabel, w),
                    row, 1);
    // By now row is 7, so the stretch goes to the empty row 8. That row takes up the spare height;
    // without it the grid would spread the height over the rows in use.
    grid->setRowStretch(row + 1, 1);
    w->show();
    save(w, QStringLiteral("buttons"));
    delete w;
}

void dialogs() {
    {
        // The message follows the locale main has set, so it has to be read on every call and not
        // kept from the first pass. The block also limits the scope of this stack's name, which is
        // declared again after it.
        const AppLocale locale = LocaleSettings::instance().currentLocale();
        KeloRouteStack* stack = stackWithPage();
        showKeloDialog(stack->currentPage(),
                       locale == AppLocale::zh ? QStringLiteral("确定删除该订单吗？删除后无法恢复。")
                                               : QStringLiteral("Delete this order? This cannot be undone."));
        save(stack, QStringLiteral("alert"));
        delete stack;
    }

    KeloRouteStack* stack = stackWithPage();
    AlertSpec spec;
    spec.title = QStringLiteral("一个很长很长很长很长很长很长很长很长很长很长很长很长的标题");
    spec.content = QStringLiteral("只有确定按钮，没有取消按钮；标题过长时以省略号结尾。");
    spec.hideCancel = true;
    spec.height = 180;
    showKeloAlert(stack->currentPage(), spec);
    save(stack, QStringLiteral("alert_hide_cancel"));
    delete stack;

    // A back-end's text longer than the window: the frame stops at the
    // window, the message scrolls, Confirm stays in view.
    stack = stackWithPage();
    AlertSpec longText;
    // The sentence is repeated 24 times as one string without line breaks, so the many lines in
    // the picture come from wrapping alone.
    longText.content = LocaleSettings::instance().currentLocale() == AppLocale::zh
                           ? QStringLiteral("[500100] 订单同步失败：后台返回的错误说明很长，会换成很多行显示在提示框里。").repeated(24)
                           : QStringLiteral("[500100] Order sync failed: the back-end's explanation is long and wraps onto many lines. ")
                                 .repeated(24);
    // The same 180 as the short alert above, so the difference in size between the two pictures
    // comes from the text and not from the spec.
    longText.height = 180;
    showKeloAlert(stack->currentPage(), longText);
    save(stack, QStringLiteral("alert_long_message"));
    delete stack;

    stack = stackWithPage();
    AlertSpec custom;
    custom.title = QStringLiteral("打印小票");
    custom.width = 480;
    custom.height = 240;
    // Built directly, not through showKeloAlert, so that the content and footer widgets are in
    // place before the alert is pushed.
    auto* alert = new KeloAlertCustom(custom);
    auto* body = new QLabel(QStringLiteral("自定义内容区域 (contentWidget)"));
    body->setAlignment(Qt::AlignCenter);
    body->setStyleSheet(QStringLiteral("background: #F6F8FC; border-radius: 4px;"));
    alert->setContentWidget(body);
    alert->setFooterLeading(caption(QStringLiteral("footer leading"), nullptr));
    stack->pushDialog(alert);
    // Raised after the dialog is pushed, so the picture shows how a toast and an open alert lie
    // over each other.
    stack->showToast(QStringLiteral("[110137] 网络异常，请稍后重试"), 10000);
    save(stack, QStringLiteral("alert_custom_with_toast"));
    delete stack;

    stack = stackWithPage();
    showKeloIosAlert(stack->currentPage(), {.title = QStringLiteral("解绑会员卡"), .msg = QStringLiteral("解绑后该卡将无法继续使用，是否继续？")});
    save(stack, QStringLiteral("alert_ios"));
    delete stack;

    stack = stackWithPage();
    stack->showLoading(QStringLiteral("支付中..."));
    save(stack, QStringLiteral("loading"));
    // One stack serves two pictures here, so the loading layer must go before the toast is shown
    // or it would be in both.
    stack->hideLoading();
    stack->showToast(QStringLiteral("没有可返回的上级页面了..."), 10000, KeloToastPosition::bottom);
    save(stack, QStringLiteral("toast_bottom"));
    delete stack;
}

void parts() {
    QWidget* w = window();
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(30, 80, 30, 30);
    col->setSpacing(16);

    auto* row = new QHBoxLayout;
    auto* helpIcon = new QLabel(QStringLiteral("ⓘ 提示"));
    auto* popup = new KeloPopup(helpIcon, QStringLiteral("开启后，结账完成时将自动完成订单，无需再次确认。"), 220, false, false);
    row->addWidget(popup);
    row->addSpacing(200);
    // Differs from the first popup in both flags and in width, 160 against 220, so one picture
    // covers both settings.
    auto* popup2 = new KeloPopup(new QLabel(QStringLiteral("ⓘ below (top layer)")), QStringLiteral("显示在下方的提示气泡"), 160,
                                 true, true);
    row->addWidget(popup2);
    row->addSpacing(120);
    // A new order-calling notice wobbles (caught near its widest swing).
    auto* notice = new QLabel(QStringLiteral("  新订单提醒 (shake)  "));
    notice->setStyleSheet(QStringLiteral("background: #EEF0FE; color: #5369F8; border-radius: 4px; padding: 6px;"));
    // A local object whose address is given to the shaking widget. It has to outlive that widget,
    // which holds because w is deleted further down, before this function ends; an early return in
    // between would leave the widget with a dangling pointer.
    ShakeAnimationController shakeControl;
    auto* shaking = new ShakeAnimationWidget(notice, 0.1, ShakeAnimationType::rotateShake, 3, &shakeControl);
    row->addWidget(shaking);
    row->addStretch();
    col->addLayout(row);
    col->addSpacing(40);

    col->addWidget(new KeloDrawerHeader({.title = QStringLiteral("会员详情（居中，关闭）"), .centerTitle = true, .showClose = true,
                                         .showBorder = true, .width = 480}));
    col->addWidget(new KeloDrawerHeader({.title = QStringLiteral("返回 + 标题"), .showBack = true, .showClose = true,
                                         .showBorder = true, .width = 480}));
    col->addWidget(new KeloDialogRemarkInput(QStringLiteral("默认备注：少冰少糖")));
    col->addWidget(new KeloDottedLine(480));
    col->addWidget(new KeloCutLine({.width = 336, .margin = QMargins(0, 20, 0, 20), .text = QStringLiteral("退款信息")}));
    auto* hex = new QLabel(QStringLiteral("KeloHexColor(\"#E34D59\")"));
    // The colour goes through KeloHexColor and back to a name, so the label is drawn in what came
    // out of the conversion; a wrong result shows as a wrong colour.
    hex->setStyleSheet(QStringLiteral("color: %1;").arg(KeloHexColor(QStringLiteral("#E34D59")).name()));
    col->addWidget(hex);
    col->addStretch();
    w->show();
    settle();
    // Tapping needs widgets that are laid out, hence the show and settle before it. Both bubbles
    // are opened ahead of the shake, since time spent on them after the start would let the wobble
    // run on.
    tap(popup);
    tap(popup2);
    shakeControl.start();
    // A short settle, to stop partway through the swing; a longer one could find the label at rest
    // again.
    settle(20);
    save(w, QStringLiteral("parts"));
    delete w;

    auto* body = new QLabel(QStringLiteral("page body"));
    body->setAlignment(Qt::AlignCenter);
    auto* scaffold = new KeloScaffold(body);
    auto* bar = new QLabel(QStringLiteral("  app bar"));
    bar->setFixedHeight(56);
    bar->setStyleSheet(QStringLiteral("background: #F6F8FC;"));
    scaffold->setAppBar(bar);
    auto* drawer = new QWidget;
    drawer->setFixedWidth(480);
    // A plain child QWidget paints no background by default, so without this the page body would
    // show through the drawer.
    drawer->setAutoFillBackground(true);
    auto* dl = new QVBoxLayout(drawer);
    // Default margins would take space from the 480 wide drawer, and the header of the same width
    // would no longer fit.
    dl->setContentsMargins(0, 0, 0, 0);
    dl->addWidget(new KeloDrawerHeader({.title = QStringLiteral("右侧抽屉"), .centerTitle = true, .showClose = true,
                                        .showBorder = true, .width = 480}));
    dl->addStretch();
    scaffold->setEndDrawer(drawer);
    // The scaffold is a top-level widget of its own and not placed in window(), so it needs its
    // picture size set by hand.
    scaffold->resize(1024, 700);
    scaffold->show();
    settle();
    // Opened after show and settle, when the scaffold has its final size and the drawer can be
    // placed against the end edge.
    scaffold->openEndDrawer();
    save(scaffold, QStringLiteral("scaffold_end_drawer"));
    delete scaffold;
}

}  // namespace

int main(int argc, char** argv) {
    // The platform plugin is chosen while QApplication is constructed, so the variable must be set
    // before that. A value already in the environment wins, which lets a run use a real display; a
    // variable set to an empty string counts as not set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Needs the application object, and comes before the first widget so that pages are built with
    // the theme in place.
    KeloTheme::install(app);
    // The first argument is the output folder. Without one the path comes from KELO_GALLERY_OUT,
    // which has to expand to a string literal for QStringLiteral to accept it.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(KELO_GALLERY_OUT);
    // Every page in both languages: English texts run longer.
    for (const auto& [locale, folder] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        LocaleSettings::instance().setLocale(locale);
        // Both passes save under the same names, so the folder keeps them apart: with shots as the
        // argument, output goes to shots/zh and then to shots/en. A single folder would let the
        // second language overwrite the first.
        setOutputFolder(out + u'/' + QLatin1StringView(folder));
        buttons();
        dialogs();
        parts();
        runRegisteredPages();
    }
    // Asked once both passes are through, so trouble on one page does not keep the later ones from
    // being rendered. The answer is reduced to 0 or 1 because an exit status keeps just eight bits
    // on Unix, where a count of 256 would read as success.
    return failures() ? 1 : 0;
}
