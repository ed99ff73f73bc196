#include "startup.h"

#include <QApplication>

namespace kelo {

int runApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    return 0;
}

}  // namespace kelo
