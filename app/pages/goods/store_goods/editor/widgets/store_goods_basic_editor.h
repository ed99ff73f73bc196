#pragma once
// The goods editor's first section: the goods picture (uploaded as soon as
// it is picked) and the name, categories, unit or spec type, sales channels,
// booking base stock and sale status, each written straight into the record.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace kelo {

class ImageUploader;
class KeloFormInput;
class KeloFormSelect;
class KeloKeyedChildren;
class KeloImage;
class StoreGoodsEditorNotifier;

// The editor's pictures: pick a file, upload it and hand on the address the
// back-end stored it at. A cancelled pick hands on nothing; a refused or
// failed upload hands on nothing and says why (the client shows a refusal;
// an unreadable file or an answer without an address is shown over
// `receiver`), so the picture before stays and a local path never becomes a
// goods picture. An answer after `receiver` went is dropped.
void goodsEditorPickImage(QWidget* receiver, std::function<void(const QString& stored)> onStored);
// Tests stand their own picker and uploader in; nullptr restores the platform's.
void goodsEditorSetUploader(ImageUploader* uploader);

class StoreGoodsBasicEditor : public QWidget {
    Q_OBJECT
public:
    StoreGoodsBasicEditor(const QString& editType, StoreGoodsEditorNotifier* editor, QWidget* parent = nullptr);

    KeloFormInput* nameInput() const { return name_; }
    QWidget* categoryField() const { return category_; }
    // The channel chips shown, by value.
    QList<int> channelValues() const;
    QWidget* channelChip(int value) const;
    QWidget* pictureBar() const { return pictureBar_; }
    QString shownPicture() const { return picture_; }

    // What the rows do, as their controls call them.
    void toggleChannel(int value);
    void switchSpecType(qint64 hasSpec);
    void openCategories();
    void pickPicture();
    // Shows the record: the rows it has (kept widgets, new texts and values).
    void refresh();

private:
    QWidget* makeRow(const QString& key);
    static QWidget* formItem(QWidget* control, int height = 50);
    static void setItemLabel(QWidget* item, const QString& label, bool required);

    QString editType_;
    QPointer<StoreGoodsEditorNotifier> editor_;
    QString picture_;
    KeloKeyedChildren* rows_ = nullptr;
    QPointer<KeloFormInput> name_;
    QPointer<QWidget> category_;
    QPointer<KeloFormSelect> weightUnit_;
    QPointer<KeloFormSelect> specType_;
    QPointer<KeloKeyedChildren> chips_;
    QPointer<KeloFormSelect> bookingType_;
    QPointer<KeloFormInput> bookingStock_;
    QPointer<QWidget> bookingRefill_;
    QPointer<QLabel> bookingRefillText_;
    QWidget* pictureBar_ = nullptr;
    KeloImage* image_ = nullptr;
};

}  // namespace kelo
