#pragma once
// Screens that come and go during a test: a platform screen of our own,
// announced to Qt through the window-system interface as a real monitor
// being plugged in or out would be.
#include <QGuiApplication>
#include <QScreen>
#include <qpa/qplatformscreen.h>
#include <qpa/qwindowsysteminterface.h>

namespace dualview::test {

class TestScreen : public QPlatformScreen {
public:
    TestScreen(QString name, QRect geometry) : name_(std::move(name)), geometry_(geometry) {}
    QRect geometry() const override { return geometry_; }
    int depth() const override { return 32; }
    QImage::Format format() const override { return QImage::Format_RGB32; }
    QString name() const override { return name_; }

    void setGeometry(QRect geometry) {
        geometry_ = geometry;
        QWindowSystemInterface::handleScreenGeometryChange(screen(), geometry, geometry);
        QWindowSystemInterface::flushWindowSystemEvents();
    }

private:
    QString name_;
    QRect geometry_;
};

// Plugs in a screen; Qt owns it until unplug().
inline TestScreen* plugScreen(const QString& name, QRect geometry) {
    auto* s = new TestScreen(name, geometry);
    QWindowSystemInterface::handleScreenAdded(s);
    return s;
}

inline void unplugScreen(TestScreen* s) { QWindowSystemInterface::handleScreenRemoved(s); }

inline QScreen* screenNamed(const QString& name) {
    for (QScreen* s : QGuiApplication::screens()) {
        if (s->name() == name) return s;
    }
    return nullptr;
}

}  // namespace dualview::test
