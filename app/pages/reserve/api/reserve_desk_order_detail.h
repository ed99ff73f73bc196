#pragma once
// One table booking as its detail answer gives it. Every field has a
// default: a booking saved without a contact, remark or preset remarks still
// reads.
#include "utils/json/model.h"

#include <QList>
#include <QString>

namespace kelo {

struct ReserveDeskOrderDetailRp {
    qint64 id = 0;
    QString deskName;
    double deposit = 0;
    qint64 seats = 0;
    QString reserveTime;  // "2024-05-01 18:30": the day, a blank, the time
    QString contact;
    QString mobile;
    QString remark;
    QList<QString> defaultRemark;  // the preset remarks chosen
    KELO_JSON_MODEL(ReserveDeskOrderDetailRp)
};

}  // namespace kelo
