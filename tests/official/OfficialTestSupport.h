#pragma once

// Shared by the tests of the official forms: the fixture applications and reading a filled form back.

#include "PdfForm.h"
#include "Transfer.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QString>

namespace officialtest {

inline QString fixture(const QString& name) { return QStringLiteral(VELMORA_SOURCE_DIR "/tests/fixtures/") + name; }

// Every field with a value, as the engine reads it back from the PDF.
inline QMap<QString, QString> filledValues(const QByteArray& pdf) {
    official::PdfForm form;
    QString error;
    QMap<QString, QString> values;
    if (!form.load(pdf, &error))
        return values;
    for (const official::FieldInfo& f : form.fields())
        if (!form.value(f.name).isEmpty())
            values.insert(f.name, form.value(f.name));
    return values;
}

// A program's standard output, or an empty text when it could not run.
inline QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace officialtest
