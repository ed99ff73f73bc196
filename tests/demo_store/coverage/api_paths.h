#pragma once
// The back-end paths that the application's API classes use, read from
// their sources as they are written:
//
// - a whole path in a string literal, in any of the source's spellings
//   ("api/x", u"api/x"_s, QStringLiteral("api/x"), with or without leading
//   slashes, either side of a ?: choice);
// - a path made of a prefix literal that ends with "/" and an endpoint name:
//   a function whose body appends one of its parameters to the prefix (or a
//   constant holding it) is a path helper, and so is a function that hands
//   one of its parameters on to a helper's endpoint parameter; each call of
//   a helper with a literal endpoint gives prefix + endpoint. Helpers are
//   called in their own file, member functions (defined as Class::name) from
//   any file.
//
// Comments are not read. A path whose endpoint is chosen at run time from a
// variable that no literal call names cannot be found this way; none is
// written so today.
#include <QList>
#include <QString>
#include <QStringList>

namespace kelo::test {

struct SourceFile {
    QString name;  // for messages: the path under the source folder
    QString text;
};

// The paths (without leading slashes), sorted, each once.
QStringList apiPathsIn(const QList<SourceFile>& files);

// The C++ sources (.cpp, .h) under `folder`, without the tests' and
// benchmarks' folders.
QList<SourceFile> appSources(const QString& folder);

// The text without its comments (each replaced by a space); string and
// character literals are kept as they are.
QString withoutComments(const QString& text);

}  // namespace kelo::test
