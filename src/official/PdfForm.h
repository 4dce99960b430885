#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// One fillable PDF form (AcroForm) in memory: its fields read, set by name and written out again with
// appearance streams, so that every viewer and printer shows the values and the form stays fillable.
namespace official {

enum class FieldKind { Text, CheckBox, Radio, Other };

struct FieldInfo {
    QString name;
    FieldKind kind = FieldKind::Other;
    QString description;  // the form's own description of the field (/TU)
    QStringList onValues; // check box and radio: the values of its ticked states, e.g. "/selektiert", "/0"
};

class PdfForm {
public:
    PdfForm();
    ~PdfForm();
    PdfForm(const PdfForm&) = delete;
    PdfForm& operator=(const PdfForm&) = delete;

    // A German message in `error` when the file cannot be read or is no fillable form.
    bool open(const QString& path, QString* error);
    bool load(const QByteArray& pdf, QString* error);

    // The terminal fields in the form's order.
    QList<FieldInfo> fields() const;
    bool hasField(const QString& name) const;

    // A text field's value (UTF-8 text), written with its appearance in the field's font.
    bool setText(const QString& name, const QString& value, QString* error);
    // A check box or radio button group set to one of its on-values; an empty value unticks it.
    bool setChoice(const QString& name, const QString& onValue, QString* error);

    // The stored value: the text, or the on-value of a ticked box ("/selektiert", "/0"); empty when
    // the field is empty or unticked.
    QString value(const QString& name) const;

    bool save(QByteArray* pdf, QString* error);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace official
