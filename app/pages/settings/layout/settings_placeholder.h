#pragma once
// The about page and the developer logs are the printer settings' widgets;
// until they are built, their menu entries show this notice instead.
#include <QWidget>

namespace kelo {

QWidget* settingsAboutUsPage();
QWidget* settingsDevLogsPage();

}  // namespace kelo
