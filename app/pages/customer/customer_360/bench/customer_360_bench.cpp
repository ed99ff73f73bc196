// Speed of the customer 360 panel, offscreen, network excluded:
//  - the panel's content for a member with 50 lifecycle entries and 30 tag
//    groups of 20, built and painted: budget 30 ms;
//  - one paint of the lifecycle diagram at its design size: budget 2 ms;
//  - the analysis read again (marked as loading, then the answer with a new
//    remark shown on the cards there are): budget 2 ms, and no widget made.
// Run with --check-budgets on a quiet machine.
#include "pages/customer/customer_360/customer_360_cards.h"
#include "pages/customer/customer_360/customer_360_panel.h"
#include "pages/customer/customer_360/customer_lifecycle_diagram.h"
#include "support/bench_budgets.h"
#include "widgets/common/kelo_theme.h"

#include <QApplication>
#include <QChildEvent>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace kelo;

namespace {

// The plain call leaves objects given to deleteLater waiting, since no event loop runs here; the
// second call names DeferredDelete to have them deleted now.
void flush() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

CustomerOperationDetail benchDetail() {
    CustomerOperationDetail d;
    d.lifeCycle = 4;
    d.lifeCycleRatio = 12.5;
    d.rfmScore = 82;
    d.rLevel = 1;
    d.fLevel = 4;
    d.mLevel = 5;
    d.totalClv = 5200;
    d.predictedClv = 3100;
    d.historyClv = 2100;
    d.operationReady = true;
    d.firstVisitTime = QStringLiteral("2025-01-01");
    // The entries run from newest to oldest, one day apart: entry 0 is 2026-01-01 and the latest,
    // entry 49 is 2025-11-13. The stages cycle through 0 to 6.
    for (int i = 0; i < 50; ++i) {
        CustomerLifecycleLog l;
        l.toLifeCycle = i % 7;
        l.changeTime = QDate(2026, 1, 1).addDays(-i).toString(Qt::ISODate);
        l.isLatest = i == 0;
        d.lifecycleLogs << l;
    }
    for (int i = 0; i < 3; ++i) {
        CustomerRecommendedAction a;
        a.actionType = QStringLiteral("stored_value");
        a.actionCode = QStringLiteral("loyal_stored_value_high");
        a.content = QStringLiteral("推荐储值高价值档");
        d.recommendedActions << a;
    }
    return d;
}

MemberTagDetail benchTags() {
    MemberTagDetail t;
    for (int g = 0; g < 30; ++g) {
        MemberTagGroup group{.id = g, .name = QStringLiteral("分组%1").arg(g), .label = {}};
        // Ids stay unique because a group has fewer than 100 tags: group 3 holds 300 to 319. In
        // total there are 600 tags.
        for (int i = 0; i < 20; ++i) group.label << MemberTagItem{g * 100 + i, QStringLiteral("标签%1").arg(i)};
        t.behaviorDiyLacels << group;
    }
    return t;
}

void BM_Customer360PanelBuildAndPaint(benchmark::State& state) {
    const CustomerOperationDetail detail = benchDetail();
    CustomerMemberDetailProvider tags([t = benchTags()] { return Future<Result<MemberTagDetail>>::ready(t); });
    // Loaded and delivered before the loop, because CustomerTagsCard reads the provider once, in
    // its constructor, and would build a single waiting text while it is loading.
    tags.load();
    flush();
    MemberSearchModel member = pureMemberInfo();
    member.id = 88;
    member.name = QStringLiteral("王小明");
    // As the panel shows it: the content in a scroll area on a 1024 × 768 screen.
    QScrollArea host;
    host.setWidgetResizable(true);
    host.resize(1024, 768);
    host.show();
    flush();
    QImage frame(1024, 768, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto* content = new QWidget;
        auto* c = new QVBoxLayout(content);
        c->addWidget(new Customer360OperationContent(member, detail, 0, {}, 7, Customer360PanelMode::adaptive, {}, {},
                                                     host.viewport()));
        c->addWidget(new CustomerTagsCard(&tags, false, {}));
        // The scroll area owns the content from here until takeWidget hands it back below.
        host.setWidget(content);
        // Forces the layout now, so that its cost falls inside the timed part.
        content->layout()->activate();
        host.render(&frame);
        // Destroying the old content is not part of the budget. The flush also runs its deferred
        // deletions, so they don't add to the next round.
        state.PauseTiming();
        delete host.takeWidget();
        flush();
        state.ResumeTiming();
    }
    state.SetLabel("budget 30 ms");
}
BENCHMARK(BM_Customer360PanelBuildAndPaint)->Apply(bench::withMin);

// Stage 3 is painted as the current one, with seven labels, onto an image of the design size.
void BM_LifecycleDiagramPaint(benchmark::State& state) {
    const QStringList labels{QStringLiteral("潜客"), QStringLiteral("新增"), QStringLiteral("回流"), QStringLiteral("活跃"),
                             QStringLiteral("忠诚"), QStringLiteral("不活跃"), QStringLiteral("流失")};
    QImage img(312, 234, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&img);
        paintCustomerLifecycleDiagram(p, img.size(), 3, labels, QStringLiteral("当前所属"));
    }
    state.SetLabel("budget 2 ms");
}
BENCHMARK(BM_LifecycleDiagramPaint)->Apply(bench::withMin);

// Counts the widgets made while it lives (each one is added to its parent).
class C360WidgetsMade : public QObject {
public:
    // A filter on the application sees the events of the objects in its thread, so the widgets
    // need no hook of their own.
    C360WidgetsMade() { qApp->installEventFilter(this); }
    ~C360WidgetsMade() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // The child may still be under construction when this event arrives, so it is asked for no
        // more than whether it is a widget. A widget moved to a new parent counts as well.
        if (e->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(e)->child()->isWidgetType()) ++count;
        // False lets the event go on to its receiver; the counter must not change what it watches.
        return false;
    }
};

void BM_Customer360ReadAgainInPlace(benchmark::State& state) {
    CustomerOperationDetail detail = benchDetail();
    detail.hasRemark = true;
    detail.latestRemark = CustomerOperationRemark{.id = 1, .memberId = 88, .remark = QStringLiteral("喜欢少糖")};
    // The two answers differ in the remark alone.
    CustomerOperationDetail other = detail;
    other.latestRemark->remark = QStringLiteral("不要冰");
    MemberSearchModel member = pureMemberInfo();
    member.id = 88;
    member.name = QStringLiteral("王小明");
    QScrollArea host;
    host.setWidgetResizable(true);
    host.resize(1024, 768);
    auto* content = new Customer360OperationContent(member, detail, 0, {}, 7, Customer360PanelMode::adaptive, {}, {},
                                                    host.viewport());
    host.setWidget(content);
    host.show();
    content->setLoading(true);  // the mark is made on the first read
    content->setLoading(false);
    flush();
    // Made after the first build and flush, so the widgets of the initial content are not counted.
    C360WidgetsMade made;
    int round = 0;
    for (auto _ : state) {
        content->setLoading(true);
        // The answers alternate, round 1 showing `other` and round 2 `detail`, so the remark
        // differs from the shown one each time.
        content->showDetail(member, ++round % 2 ? other : detail, {}, 7, {});
        content->layout()->activate();
        flush();
    }
    state.counters["widgets_made"] = made.count;
    state.SetLabel(made.count == 0 ? "budget 2 ms" : "budget 2 ms; FAULT: widgets were made");
    // Turns a created widget into a benchmark error, whatever the time was.
    if (made.count != 0) state.SkipWithError("the in-place update made widgets");
}
BENCHMARK(BM_Customer360ReadAgainInPlace)->Apply(bench::withMin);

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform when constructed. A platform set by
    // the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    KeloTheme::install(app);
    return bench::runWithBudgets(argc, argv,
                                 {{"BM_Customer360PanelBuildAndPaint", 30.0},
                                  {"BM_LifecycleDiagramPaint", 2.0},
                                  {"BM_Customer360ReadAgainInPlace", 2.0}});
}
