// Every public name the code promises to keep (kept_names.txt) is found in the
// sources under that name, so a reader who looks one up lands on its code.
// Names still waiting for their rename are listed in names_not_yet.txt; a name
// found there is reported too, so that list only shrinks.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {

QStringList readList(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QStringList names;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (!line.isEmpty() && !line.startsWith(u'#')) names << line;
    }
    return names;
}

// A comment names nothing: only what the compiler or a text table sees counts.
QString withoutComments(const QString& text) {
    static const QRegularExpression comments(QStringLiteral(R"(//[^\n]*|/\*.*?\*/)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    QString out = text;
    return out.remove(comments);
}

QSet<QString> identifiersOfTheCode(const QString& root) {
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    QSet<QString> ids;
    for (const char* folder : {"app", "usbpipe", "dualview_plugin"}) {
        QDirIterator it(root + u'/' + QLatin1String(folder), {u"*.h"_qs, u"*.cpp"_qs, u"*.tsv"_qs}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(u"/tests/") || path.contains(u"/bench/")) continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) continue;
            QString text = QString::fromUtf8(file.readAll());
            if (!path.endsWith(u".tsv")) text = withoutComments(text);
            for (auto m = word.globalMatch(text); m.hasNext();) ids.insert(m.next().captured());
        }
    }
    return ids;
}

bool found(const QSet<QString>& ids, const QString& name) {
    return ids.contains(name) || ids.contains(name.left(1).toLower() + name.mid(1));
}

TEST(NamesTest, every_kept_name_is_in_the_code_under_that_name) {
    const QString root = QStringLiteral(KELO_SOURCE_DIR);
    const QStringList kept = readList(QStringLiteral(KELO_NAMES_DIR "/kept_names.txt"));
    const QSet<QString> notYet = [] {
        const QStringList l = readList(QStringLiteral(KELO_NAMES_DIR "/names_not_yet.txt"));
        return QSet<QString>(l.begin(), l.end());
    }();
    ASSERT_GT(kept.size(), 1000) << "the list of kept names did not read";
    const QSet<QString> ids = identifiersOfTheCode(root);
    ASSERT_GT(ids.size(), 1000) << "the sources did not read from " << root.toStdString();

    QStringList missing, nowThere;
    for (const QString& name : kept) {
        const bool there = found(ids, name);
        if (!there && !notYet.contains(name)) missing << name;
        if (there && notYet.contains(name)) nowThere << name;
    }
    EXPECT_TRUE(missing.isEmpty()) << "not in the code: " << missing.join(u' ').toStdString();
    EXPECT_TRUE(nowThere.isEmpty()) << "in the code now, take them off names_not_yet.txt: "
                                    << nowThere.join(u' ').toStdString();
}

}  // namespace
