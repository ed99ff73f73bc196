// Child process of the kill test: parks orders into the database file named
// by its argument, several in flight at once, until it is killed. Each
// committed id is printed as "id <n>"; each row's remark is the MD5 of its body
// so the test can tell a torn row.
#include "services/db/apis/api_order_stash.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QRandomGenerator>

#include <cstdio>

namespace {

kelo::DbOrderStash nextStash(int n) {
    kelo::DbOrderStash s;
    const QString filler(int(QRandomGenerator::global()->bounded(500, 6000)), QLatin1Char('x'));
    s.number = QString::number(n);
    s.channel = n % 3;
    s.totalPrice = n + 0.5;
    s.body = QStringLiteral(R"({"n":%1,"fill":"%2"})").arg(n).arg(filler);
    s.remark = QString::fromLatin1(QCryptographicHash::hash(s.body.toUtf8(), QCryptographicHash::Md5).toHex());
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    kelo::KeloDatabase db(QString::fromLocal8Bit(argv[1]));
    kelo::DbOrderStashApi api(1, 1, &db);
    int n = 0;
    std::function<void()> writeOne = [&] {
        api.add(nextStash(++n)).then(&app, [&](const kelo::Result<qint64>& id) {
            if (!id) {
                std::fprintf(stdout, "error %s\n", qPrintable(id.error().message));
            } else {
                std::fprintf(stdout, "id %lld\n", static_cast<long long>(*id));
            }
            std::fflush(stdout);
            writeOne();
        });
    };
    for (int i = 0; i < 4; ++i) writeOne();
    return app.exec();
}
