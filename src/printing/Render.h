#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <kainjow/mustache.hpp>
#include <memory>

namespace printing {

// Daten/Templates/<base>.html as the program reads it: the user's changed copy, else the installation's.
QString templatePath(const QString& base);
// Where design mode saves the template: in the user's folder, so that the change is the user's alone.
QString userTemplatePath(const QString& base);
// Writes `text` there whole or not at all; false with a German message. A symbolic link at that place is
// replaced, never followed, and an existing template keeps its mode. (Daten/ is refused as an output
// target, so the template has this path of its own.)
bool saveUserTemplate(const QString& base, const QString& text, QString* error);

// Templates are data a user can change (design mode), so every one is checked before it is filled:
// at most kMaxTemplateBytes, read only from an ordinary file, sections and HTML elements nested at most
// kMaxNesting deep (deeper ones exhaust the memory or the stack of the layout), valid Mustache as the
// library parses it, and no tag that prints a value unescaped ({{{x}}}, {{&x}}, {{ &x}}) or changes the
// delimiters ({{=<% %>=}}), behind which any unescaped tag could hide.
constexpr qint64 kMaxTemplateBytes = 1024 * 1024;
constexpr int kMaxNesting = 64;

// False with a German message naming `fileName` when `text` breaks one of the rules above.
bool checkTemplate(const QString& text, const QString& fileName, QString* error);
// Reads the template file `path` within the limits above (not yet checked as a template).
bool readTemplate(const QString& path, QString* text, QString* error);
// Reads and checks the templates `bases`, so that a command can refuse before it writes anything.
bool checkTemplateFiles(const QStringList& bases, QString* error);

// Fills the template `base` with `context`; every value HTML-escaped. False with a German message
// naming the file when the template is missing, unreadable or fails checkTemplate.
bool renderSheet(const QString& base, const kainjow::mustache::data& context, QString* html, QString* error);

// The same for a template text that is not (yet) a file, as the template editor holds it.
bool renderText(const QString& text, const QString& fileName, const kainjow::mustache::data& context,
                QString* html, QString* error);

// The geometry every sheet is laid out in: A4 portrait, margins of 15 mm, base font DejaVu Sans 9 pt.
// Within the margins every page has a heading band on top and a footer band at its foot; the sheet
// itself runs in the body between them.
struct PageGeometry {
    static constexpr double kMarginMm = 15.0;
    static constexpr double kWidthMm = 210.0;
    static constexpr double kHeightMm = 297.0;
    // Layout resolution of the documents (dots per inch); painters scale from it to their device.
    static constexpr int kDpi = 96;
    // The bands in layout units.
    static constexpr double kHeadingHeight = 56.0;
    static constexpr double kFooterHeight = 22.0;
    // The printable area in layout units.
    static QSizeF printableSize();
    // The part of it a sheet's document takes on each page.
    static QSizeF bodySize();
};

// The document a filled sheet is laid out in: it loads no resource but the pictures of the program's
// Daten/Bilder/ (no other file, no network), so a template cannot copy a file into what is printed.
class SheetDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

// What every page of a copy carries besides its sheet, so that a loose page can be filed again.
struct PageFrame {
    QString title;     // "Zusatzblatt 3 – Vermögen"
    QString formPage;  // "Zusatzblatt 3, Seite 2": the page as the office knows it
    QString person;    // whose copy it is ("Name, Vorname"); empty for the household's sheets
    QString applicant; // "Name, Vorname" of the applicant
    QString number;    // number of the household (Bedarfsgemeinschaft)
    QString office;
};

// A filled sheet laid out on A4 pages; its pageCount() is the number of pages the sheet takes.
std::unique_ptr<QTextDocument> layoutSheet(const QString& html);

} // namespace printing
