#pragma once
// The category tab: every category in one table (each first-level category
// followed by its sub-categories), searched by name, with linked goods,
// deletion and the category editor; a sort mode orders the first-level
// categories or the sub-categories of one, moves disabled ones down, finds
// one by name and saves. The editor (StoreGoodsCategoryEditor) opens in four
// ways: a new first-level category, a new sub-category from the footer or
// of a row, and an edit of a row; once its checks pass, the save starts and
// the editor closes at once (the library tells how the store answered).
#include "pages/goods/store_goods/apis/store_goods_catalogue_models.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace kelo {

class ImageUploader;
class KeloFormSelect;
class KeloButton;
class KeloFormInput;
class KeloKeyedChildren;
class KeloTable;
class KeloTableModel;
class StoreGoodsFooter;
class StoreGoodsNotifier;
class StoreGoodsSearchBox;
class SubMenuItem;

class StoreGoodsCategory : public QWidget {
    Q_OBJECT
public:
    explicit StoreGoodsCategory(QWidget* parent = nullptr);
    KeloTable* table() const { return table_; }
    StoreGoodsSearchBox* searchBox() const { return search_; }
    QList<SubMenuItem*> sideEntries() const { return side_; }
    StoreGoodsFooter* footer() const { return footer_; }
    // The bar's "Move Disabled Down" (shown in sort mode).
    KeloButton* bottomButton() const { return bottom_; }

    void newCategory();
    void newSubCategory(qint64 parentId);
    void editCategory(qint64 id, qint64 parentId, qint64 level);
    void deleteCategory(qint64 id, const QString& name);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void open();
    void rebuild();
    void buildTable(bool sort, bool topScope, bool canEdit);

    QPointer<StoreGoodsNotifier> goods_;
    bool opened_ = false;
    QWidget* sideColumn_;
    QVBoxLayout* sideList_;
    KeloKeyedChildren* sideKeyed_;
    QList<SubMenuItem*> side_;
    QWidget* right_;
    QVBoxLayout* rightLayout_;
    QWidget* bar_;
    StoreGoodsSearchBox* search_ = nullptr;
    KeloButton* bottom_;
    QPointer<QWidget> tableArea_;
    KeloTable* table_ = nullptr;
    KeloTableModel* rows_;
    QList<store_goods::GoodsCategoryListStruct> shownRows_;  // the rows the table shows
    QPointer<QWidget> noData_;
    QString tableShape_;  // sort mode, scope, rights and language the table's columns were made for
    StoreGoodsFooter* footer_;
};

struct StoreGoodsCategoryEditorSpec {
    QString title;
    int height = 266;
    qint64 parentId = 0;
    qint64 level = 1;
    bool edit = false;
};

class StoreGoodsCategoryEditor : public KeloAlertCustom {
    Q_OBJECT
public:
    StoreGoodsCategoryEditor(StoreGoodsNotifier* goods, const StoreGoodsCategoryEditorSpec& spec, QWidget* parent = nullptr);
    // The picture chooser and uploader (tests give one of their own).
    void setUploader(ImageUploader* uploader);
    KeloFormSelect* parentSelect() const { return parentSelect_; }
    KeloFormInput* nameInput() const { return name_; }
    QList<QWidget*> choices() const { return choices_; }
    QWidget* imageBand() const { return imageBand_; }
    QString imagePath() const { return imagePath_; }
    // Confirm: the checks, then the save is started and the dialog closes.
    void submit();
    void pickImage();

private:
    void refreshChoices();

    QPointer<StoreGoodsNotifier> goods_;
    StoreGoodsCategoryEditorSpec spec_;
    KeloFormSelect* parentSelect_ = nullptr;
    KeloFormInput* name_ = nullptr;
    QList<QWidget*> choices_;
    QWidget* imageBand_ = nullptr;
    class KeloImage* image_ = nullptr;
    QString imagePath_;
    ImageUploader* uploader_ = nullptr;
    bool closing_ = false;
};

}  // namespace kelo
