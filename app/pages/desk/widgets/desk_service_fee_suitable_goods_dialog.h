#pragma once
// The goods a rate fee (type 2) or a minimum-charge fee (type 3) of the
// served desk applies to, as the last pricing found them: their count and
// original price, then each line with its options and, for a set meal, its
// parts.
#include "pages/checkstand/models/goods_cart_struct.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>
#include <QStringList>

#include <functional>

class QLabel;
class QVBoxLayout;


namespace kelo {

class KeloDialogHeader;

// The option text of a cart line: spec, attributes and add-ons joined by "/".
QString deskSuitableGoodsOptions(const GoodsCartStruct& line);

class DeskServiceFeeSuitableGoodsDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    // `scope` holds the fee holders (the one of the placing screen).
    DeskServiceFeeSuitableGoodsDialog(qint64 serviceType, ProviderScope* scope, QWidget* parent = nullptr);

    QString countText() const { return countText_; }
    QString totalText() const { return totalText_; }
    // One entry per shown line: "name|quantity|money" (sub-lines without money).
    QStringList lineTexts() const { return lines_; }

private:
    void build();
    void addLine(QVBoxLayout* into, const GoodsCartStruct& line, bool sub);

    qint64 serviceType_;
    QPointer<ProviderScope> scope_;
    QWidget* body_ = nullptr;  // made once; a language sets its texts
    KeloDialogHeader* header_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QLabel* totalLabel_ = nullptr;
    QLabel* headCells_[3] = {};
    qint64 count_ = 0;
    double total_ = 0;
    QString countText_;
    QString totalText_;
    QStringList lines_;
    std::function<QString(double)> money_;
};

}  // namespace kelo
