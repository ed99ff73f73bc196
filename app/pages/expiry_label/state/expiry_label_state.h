#pragma once
// The expiry-label page's two state holders, owned by the page and dropped
// with it: the list (goods or add-ons, the category trees, keyword, pages of
// 20 and the ticked rows) and the print side (label size, copies, printer,
// template, the print and test print). Late answers of a replaced request
// are dropped by number.
#include "pages/expiry_label/state/expiry_label_api.h"
#include "pages/goods/api/goods_models.h"
#include "provider/notifier.h"
#include "services/printer/model/kelo_printer_api_models.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QImage>
#include <QTimer>

#include <functional>
#include <optional>

namespace kelo {

class KeloPrinterManager;
class PrintTaskProcessor;
class ProviderScope;

enum class ExpiryLabelGoodsType { goods, ingredient };

struct ExpiryLabelGoods {
    qint64 id = 0;
    QString name;
    QString goodsType;  // "setMeal", "weight", "multiSpec", "normal"; "" for an add-on
    QString saveType;
    qint64 shelfLifeValue = 0;
    qint64 shelfLifeUnit = 0;
    qint64 expiryReminderValue = 0;
    qint64 expiryReminderUnit = 0;

    static ExpiryLabelGoods fromGoods(const ExpiryLabelGoodsItem& item);
    static ExpiryLabelGoods fromIngredient(const ExpiryLabelIngredientItem& item);
};

struct ExpiryLabelState {
    ExpiryLabelGoodsType activeType = ExpiryLabelGoodsType::goods;
    qint64 activeCategoryId = -1;
    QString keyword;
    qint64 page = 1;
    qint64 count = 0;
    bool hasMore = true;
    bool isLoading = false;
    bool isLoadingMore = false;
    QString errorMessage;
    QList<goods::FilterSubTabOpt> goodsCategories;
    QList<goods::FilterSubTabOpt> ingredientCategories;
    QList<ExpiryLabelGoods> list;
    QSet<qint64> selectedIds;

    static ExpiryLabelState initial(const goods::FilterSubTabOpt& all);
    QList<ExpiryLabelGoods> selectedGoods() const;
    bool allVisibleSelected() const;
};

// "24小时" / "24hr"; "--" when none is set.
QString expiryLabelShelfLifeText(const ExpiryLabelGoods& row);
QString expiryLabelReminderText(const ExpiryLabelGoods& row);
QString expiryLabelGoodsTypeText(const QString& code);

class ExpiryLabelRp : public StateNotifier<ExpiryLabelState> {
    Q_OBJECT
public:
    static const goods::FilterSubTabOpt& allCategory();
    static constexpr int kDebounceMs = 300;

    // Starts the category requests at once, then the first page.
    explicit ExpiryLabelRp(std::function<qint64()> storeId, QObject* parent = nullptr);

    Future<bool> refresh();
    void loadMore();
    void changeType(ExpiryLabelGoodsType type);
    void changeCategory(qint64 id);
    void keywordChanged(const QString& text);
    void toggleSelect(qint64 id, bool ticked);
    void toggleSelectAll(bool ticked);
    // A keyword's refresh is waiting for the typing to pause.
    bool refreshPending() const { return debounce_.isActive(); }

private:
    void init();
    Future<bool> fetchList(bool refresh);
    void applyListResp(QList<ExpiryLabelGoods> rows, const QString& message, bool success, bool refresh, qint64 total);
    void failList(bool refresh);
    void update(const std::function<void(ExpiryLabelState&)>& change);

    ExpiryLabelApi api_;
    std::function<qint64()> storeId_;
    QTimer debounce_;
    int requestSeq_ = 0;
};

struct ExpiryLabelPrintState {
    qint64 paperType = 10;  // 10 = 40*30 mm, 11 = 40*60 mm
    qint64 printCount = 1;  // 1..999
    std::optional<BrandPrinterList> selectedPrinter;
    std::optional<ExpiryLabelTemplateResp> templ;
    bool isTemplateLoading = false;
    bool isPrinting = false;
    QString templateErrorMessage;

    // The template's open elements without the two settings, by zIndex
    // (equal ones in the template's order): the preview's drawing order.
    QList<ExpiryLabelTemplateStyle> previewItems() const;
    // "1", or the template's print setting; "2" turns the label upside down.
    QString printDirection() const;
};

struct ExpiryLabelQueued {
    int local = 0;  // handed to the print engine
    int cloud = 0;  // printed by the back-end
};

class ExpiryLabelPrintRp : public StateNotifier<ExpiryLabelPrintState> {
    Q_OBJECT
public:
    static constexpr qint64 kMaxCount = 999;

    // The print engine is the scope's; the template of 40*30 is fetched at once.
    ExpiryLabelPrintRp(ExpiryLabelRp* list, ProviderScope* scope, QObject* parent = nullptr);

    // The print engine's list of this terminal's printers (empty without one).
    QList<BrandPrinterList> printers() const;
    // Reloads that list from the back-end; done when it has answered.
    Future<bool> reloadPrinters();
    // A template picture as the label printer prints it: fetched by the print
    // engine (bounded in size and time) and made black and white.
    Future<Result<QImage>> loadPreviewPicture(const QString& address, int maxHeight, int maxWidth) const;

    Future<bool> fetchTemplate();
    void changePaperType(qint64 code);
    void changePrintCount(qint64 n);
    void selectPrinter(const BrandPrinterList& printer);
    void startPrint();
    void testPrint();
    // The jobs of a print answer: all read first (none queued when one cannot
    // be), then those of the terminal's printers queued in order. Nothing
    // when a job cannot be read or local jobs have no engine to go to.
    static std::optional<ExpiryLabelQueued> queueLabelJobs(const QList<Json>& printData, PrintTaskProcessor* tasks);

signals:
    // A toast for the page to show; the loading overlay is closed first.
    void toast(const QString& text);
    void loading(const QString& text);

private:
    void print(const QList<ExpiryLabelGoods>& rows, bool isTest);
    void update(const std::function<void(ExpiryLabelPrintState&)>& change);
    void finishPrint(const QString& text);

    ExpiryLabelApi api_;
    QPointer<ExpiryLabelRp> list_;
    QPointer<KeloPrinterManager> printer_;
    int generation_ = 0;
};

}  // namespace kelo
