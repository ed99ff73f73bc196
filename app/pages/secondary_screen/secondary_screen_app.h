#pragma once
#include <QWidget>

namespace kelo {

// The customer display: the screen that faces the customer on the second monitor.
class SecondaryScreenApp : public QWidget {
    Q_OBJECT
public:
    explicit SecondaryScreenApp(QWidget* parent = nullptr);
};

}  // namespace kelo
