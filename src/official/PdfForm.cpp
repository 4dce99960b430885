#include "PdfForm.h"

#include <QFile>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFFormFieldObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <map>

namespace official {

namespace {

QString fromUtf8(const std::string& s) { return QString::fromStdString(s); }

// The text as the fields' font can show it: the fonts of these forms are WinAnsi-encoded, so a letter
// outside that code page prints as its base letter ("İ" as "I") rather than as a question mark.
QString printable(const QString& text) {
    static const QString windowsExtras = QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
    QString shown;
    for (QChar c : text) {
        if (c.unicode() < 0x100 || windowsExtras.contains(c)) {
            shown += c;
            continue;
        }
        const QString base = QString(c).normalized(QString::NormalizationForm_D).left(1);
        shown += base.at(0).unicode() < 0x100 ? base.at(0) : QLatin1Char('?');
    }
    return shown;
}

// A PDF text string: ASCII as it is, anything else as UTF-16BE with its byte order mark.
std::string pdfText(const QString& text) {
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return text.toStdString();
    std::string bytes = "\xFE\xFF";
    for (QChar c : text) {
        bytes += static_cast<char>(c.unicode() >> 8);
        bytes += static_cast<char>(c.unicode() & 0xFF);
    }
    return bytes;
}

} // namespace

struct PdfForm::Impl {
    QByteArray bytes; // qpdf reads the memory it was given for as long as the document lives
    std::unique_ptr<QPDF> pdf;
    std::unique_ptr<QPDFAcroFormDocumentHelper> form;
    std::map<QString, QPDFObjectHandle> byName;
    QList<FieldInfo> fields;

    QPDFFormFieldObjectHelper field(const QString& name) const {
        const auto it = byName.find(name);
        return it == byName.end() ? QPDFFormFieldObjectHelper() : QPDFFormFieldObjectHelper(it->second);
    }

    // The on-states of a box: the names of its widgets' appearances other than /Off.
    static QStringList onValues(QPDFObjectHandle field) {
        std::vector<QPDFObjectHandle> widgets{field};
        if (field.getKey("/Kids").isArray())
            widgets = field.getKey("/Kids").getArrayAsVector();
        QStringList values;
        for (QPDFObjectHandle& widget : widgets) {
            QPDFObjectHandle normal = widget.getKey("/AP").getKey("/N");
            if (!normal.isDictionary())
                continue;
            for (const std::string& key : normal.getKeys())
                if (key != "/Off" && !values.contains(fromUtf8(key)))
                    values << fromUtf8(key);
        }
        return values;
    }

    void index() {
        byName.clear();
        fields.clear();
        for (QPDFFormFieldObjectHelper& terminal : form->getFormFields()) {
            // The buttons of a radio group are widgets without a name of their own; the group is the field.
            QPDFObjectHandle object = terminal.getObjectHandle();
            if (!object.hasKey("/T") && object.getKey("/Parent").isDictionary())
                object = object.getKey("/Parent");
            QPDFFormFieldObjectHelper f(object);
            FieldInfo info;
            info.name = fromUtf8(f.getFullyQualifiedName());
            info.description = fromUtf8(f.getAlternativeName());
            if (info.description == info.name)
                info.description.clear();
            if (f.isText())
                info.kind = FieldKind::Text;
            else if (f.isRadioButton())
                info.kind = FieldKind::Radio;
            else if (f.isCheckbox())
                info.kind = FieldKind::CheckBox;
            if (info.kind == FieldKind::Radio || info.kind == FieldKind::CheckBox)
                info.onValues = onValues(object);
            if (byName.count(info.name))
                continue;
            byName[info.name] = f.getObjectHandle();
            fields << info;
        }
    }
};

PdfForm::PdfForm() : d(std::make_unique<Impl>()) {}
PdfForm::~PdfForm() = default;

bool PdfForm::open(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Der Vordruck %1 fehlt oder kann nicht gelesen werden.").arg(path);
        return false;
    }
    if (!load(file.readAll(), error)) {
        *error = QStringLiteral("Der Vordruck %1 ist beschädigt: %2").arg(path, *error);
        return false;
    }
    return true;
}

bool PdfForm::load(const QByteArray& pdf, QString* error) {
    d = std::make_unique<Impl>();
    d->bytes = pdf;
    try {
        d->pdf = std::make_unique<QPDF>();
        d->pdf->setSuppressWarnings(true);
        d->pdf->processMemoryFile("Vordruck", d->bytes.constData(), static_cast<size_t>(d->bytes.size()));
        d->form = std::make_unique<QPDFAcroFormDocumentHelper>(*d->pdf);
        d->index();
    } catch (const std::exception& e) {
        *error = fromUtf8(e.what());
        d = std::make_unique<Impl>();
        return false;
    }
    if (d->fields.isEmpty()) {
        *error = QStringLiteral("keine ausfüllbaren Felder");
        d = std::make_unique<Impl>();
        return false;
    }
    return true;
}

QList<FieldInfo> PdfForm::fields() const { return d->fields; }

bool PdfForm::hasField(const QString& name) const { return d->byName.count(name) > 0; }

bool PdfForm::setText(const QString& name, const QString& value, QString* error) {
    QPDFFormFieldObjectHelper f = d->field(name);
    if (f.isNull() || !f.isText()) {
        *error = QStringLiteral("Der Vordruck hat kein Textfeld „%1“.").arg(name);
        return false;
    }
    try {
        // The appearance is written here, in the field's own font: qpdf encodes the text for that
        // font's encoding (WinAnsi in these forms), so that umlauts and ß print as typed.
        // The appearance takes the value as the field holds it while it is generated; it is made from
        // the printable form of the text, then the field receives the text as typed. Stored as UTF-16
        // whenever it is not plain ASCII: qpdf would otherwise choose PDFDocEncoding, whose umlaut bytes
        // some readers take for another encoding.
        f.setFieldAttribute("/V", QPDFObjectHandle::newString(pdfText(printable(value))));
        for (auto& widget : d->form->getAnnotationsForField(f))
            f.generateAppearance(widget);
        f.setFieldAttribute("/V", QPDFObjectHandle::newString(pdfText(value)));
    } catch (const std::exception& e) {
        *error = QStringLiteral("Das Feld „%1“ kann nicht gefüllt werden: %2").arg(name, fromUtf8(e.what()));
        return false;
    }
    return true;
}

bool PdfForm::setChoice(const QString& name, const QString& onValue, QString* error) {
    QPDFFormFieldObjectHelper f = d->field(name);
    if (f.isNull() || !(f.isCheckbox() || f.isRadioButton())) {
        *error = QStringLiteral("Der Vordruck hat kein Ankreuzfeld „%1“.").arg(name);
        return false;
    }
    if (!onValue.isEmpty() && !Impl::onValues(f.getObjectHandle()).contains(onValue)) {
        *error = QStringLiteral("Das Ankreuzfeld „%1“ kennt den Wert %2 nicht.").arg(name, onValue);
        return false;
    }
    try {
        const QPDFObjectHandle state = QPDFObjectHandle::newName(onValue.isEmpty() ? "/Off" : onValue.toStdString());
        if (f.isRadioButton()) {
            f.setV(state, false);
        } else {
            // qpdf's own setter takes only /Yes for a ticked box; these forms name it /selektiert.
            QPDFObjectHandle box = f.getObjectHandle();
            box.replaceKey("/V", state);
            std::vector<QPDFObjectHandle> widgets{box};
            if (box.getKey("/Kids").isArray())
                widgets = box.getKey("/Kids").getArrayAsVector();
            for (QPDFObjectHandle& widget : widgets)
                widget.replaceKey("/AS", Impl::onValues(widget).contains(onValue) ? state
                                                                                    : QPDFObjectHandle::newName("/Off"));
        }
    } catch (const std::exception& e) {
        *error = QStringLiteral("Das Feld „%1“ kann nicht gesetzt werden: %2").arg(name, fromUtf8(e.what()));
        return false;
    }
    return true;
}

QString PdfForm::value(const QString& name) const {
    QPDFFormFieldObjectHelper f = d->field(name);
    if (f.isNull())
        return {};
    QPDFObjectHandle v = f.getValue();
    if (v.isName())
        return v.getName() == "/Off" ? QString() : fromUtf8(v.getName());
    if (v.isString())
        return fromUtf8(v.getUTF8Value());
    return {};
}

bool PdfForm::save(QByteArray* pdf, QString* error) {
    try {
        QPDFWriter writer(*d->pdf);
        writer.setOutputMemory();
        // The same application gives the same bytes, so that a second run can be compared with the first.
        writer.setDeterministicID(true);
        writer.write();
        std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        *pdf = QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), static_cast<int>(buffer->getSize()));
    } catch (const std::exception& e) {
        *error = QStringLiteral("Der ausgefüllte Vordruck kann nicht erzeugt werden: %1").arg(fromUtf8(e.what()));
        return false;
    }
    return true;
}

} // namespace official
