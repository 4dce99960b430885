/*
 * Turns templates into laid-out sheets. A template is read only from an ordinary file within a
 * size limit, checked for size, forbidden tag forms, section and HTML nesting and a clean parse by
 * the mustache library, then filled with every value passed through escapeHtml. The filled HTML is
 * checked for nesting again, because sections repeat. It is then laid out in a SheetDocument
 * measured on a fixed-resolution image, so that page breaks do not depend on the screen.
 * PageGeometry converts the A4 millimetres into the layout units that the painting code shares.
 * SheetDocument loads only regular image files lying under a Daten/Bilder folder of the program
 * folders, and saveUserTemplate writes edits whole into the user's folder.
 */
#include "Render.h"

#include "Paths.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>

#include <sys/stat.h>

namespace printing {

namespace {

// Apostrophes as a numeric reference: the rich-text parser knows it in every Qt version.
std::string escapeHtml(const std::string& s) {
    // One eighth extra is room for a few replacements; a longer result simply grows.
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    // The five replaced characters are ASCII bytes, which never occur inside a multi-byte UTF-8
    // sequence, so for UTF-8 input every other character passes through unchanged.
    for (char ch : s) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += ch;
        }
    }
    return out;
}

// The device the documents are measured on, so that a sheet takes the same pages on every screen.
QPaintDevice* layoutDevice() {
    // The local static is built once, on first use. Only its resolution matters, so a single pixel
    // is enough.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // With kDpi 96 this is 96 / 0.0254 = 3779.5, rounded to 3780 dots per metre on both axes.
        const int dotsPerMeter = qRound(PageGeometry::kDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

// There are 25.4 mm to the inch: 180 mm gives 180 / 25.4 × 96 ≈ 680.3 units.
double mmToLayout(double mm) { return mm / 25.4 * PageGeometry::kDpi; }

// A picture larger than this is no picture of a sheet.
constexpr qint64 kMaxPictureBytes = 10 * 1024 * 1024;

// Where the HTML elements of `html` first nest deeper than kMaxNesting, or -1. Elements whose end tag
// may be left out (a paragraph, a cell, a row, an item) end where the next of their kind begins.
qsizetype tooDeepHtml(const QString& html) {
    // Void elements have no end tag, so they are never pushed onto the stack of open elements.
    static const QSet<QString> empty{"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta",
                                     "param", "source", "track", "wbr"};
    // What a start tag ends when it is open, looked for down to the element that bounds it.
    static const QHash<QString, QStringList> endsOpen{
        {"p", {"p"}},        {"li", {"li"}},       {"option", {"option"}}, {"dt", {"dt", "dd"}},
        {"dd", {"dt", "dd"}}, {"td", {"td", "th"}}, {"th", {"td", "th"}},   {"tr", {"tr"}}};
    // The search for an element to close stops at the first of these. For example, a <p> opened
    // inside a <td> that sits inside an outer <p> does not close the outer one.
    static const QHash<QString, QStringList> boundedBy{
        {"p", {"div", "td", "th", "li", "table", "body", "blockquote"}},
        {"li", {"ul", "ol"}},
        {"option", {"select"}},
        {"dt", {"dl"}},
        {"dd", {"dl"}},
        {"td", {"table", "tr"}},
        {"th", {"table", "tr"}},
        {"tr", {"table"}}};
    // The open elements, innermost last, in lower case.
    QStringList open;
    for (qsizetype i = 0; (i = html.indexOf(QLatin1Char('<'), i)) >= 0;) {
        // A comment is skipped whole; an unterminated one ends the scan, so the rest of the text
        // counts as comment.
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            if (end < 0)
                break;
            i = end + 3;
            continue;
        }
        const bool closing = html.mid(i + 1, 1) == QLatin1String("/");
        qsizetype k = i + (closing ? 2 : 1);
        const qsizetype nameStart = k;
        while (k < html.size() && html.at(k).isLetterOrNumber())
            ++k;
        const qsizetype end = html.indexOf(QLatin1Char('>'), k);
        // A '<' with no letter or digit after it (as in "a < b" or "<!DOCTYPE"), or with no '>'
        // anywhere after it, is passed over one character at a time.
        if (k == nameStart || end < 0) {
            ++i;
            continue;
        }
        const QString name = html.mid(nameStart, k - nameStart).toLower();
        if (closing) {
            // A closing tag pops the innermost open element of its name and everything inside it,
            // and an unmatched one is ignored. For example, [div, p, b] followed by </p> leaves
            // [div].
            const qsizetype at = open.lastIndexOf(name);
            if (at >= 0)
                open.resize(at);
        } else if (!empty.contains(name) && html.at(end - 1) != QLatin1Char('/')) {
            // Only elements with an optional end tag search, walking outward from the innermost
            // element. For example, with [table, tr, td] open, a new <td> finds td at index 2 and
            // cuts the stack to [table, tr] before it is pushed itself. A tag ending in "/>" is
            // not pushed.
            for (qsizetype at = endsOpen.contains(name) ? open.size() - 1 : -1;
                 at >= 0 && !boundedBy.value(name).contains(open.at(at)); --at) {
                if (endsOpen.value(name).contains(open.at(at))) {
                    open.resize(at);
                    break;
                }
            }
            open << name;
            // The position returned is that of the '<' of the 65th nested element.
            if (open.size() > kMaxNesting)
                return i;
        }
        i = end + 1;
    }
    return -1;
}

QString nestingMessage(const QString& fileName, qsizetype line) {
    return QStringLiteral("Die Vorlage %1 verschachtelt in Zeile %2 mehr als %3 HTML-Elemente ineinander")
        .arg(fileName)
        .arg(line)
        .arg(kMaxNesting);
}

// The library's English message in German, its own text as the detail.
QString mustacheError(const QString& fileName, const QString& text, const std::string& message) {
    const QString engine = QString::fromStdString(message);
    static const QRegularExpression at(QStringLiteral(" at (\\d+)$"));
    const QRegularExpressionMatch m = at.match(engine);
    const qsizetype offset = m.hasMatch() ? m.captured(1).toLongLong() : 0;
    // The number after " at " at the end of the library's message is taken as a position in the
    // UTF-8 text, and the newlines before it give the line. Without such a number the line is 1.
    const qsizetype line = text.toUtf8().left(offset).count('\n') + 1;
    QString what = QStringLiteral("sie kann nicht gelesen werden");
    // Three messages are recognised by their beginning; any other keeps the generic phrase. The
    // engine's own text is always added as the detail.
    if (engine.startsWith(QLatin1String("Unclosed tag")))
        what = QStringLiteral("ein Platzhalter wird nicht mit }} geschlossen");
    else if (engine.startsWith(QLatin1String("Unclosed section")))
        what = QStringLiteral("ein Abschnitt wird nicht geschlossen");
    else if (engine.startsWith(QLatin1String("Unopened section")))
        what = QStringLiteral("ein Abschnitt wird geschlossen, der nicht geöffnet wurde");
    return QStringLiteral("Die Vorlage %1 ist fehlerhaft: %2 (Zeile %3; %4).").arg(fileName, what).arg(line).arg(engine);
}

} // namespace

QSizeF PageGeometry::printableSize() {
    // 180 × 267 mm of printable area gives about 680.3 × 1009.1 units.
    return {mmToLayout(kWidthMm - 2 * kMarginMm), mmToLayout(kHeightMm - 2 * kMarginMm)};
}

QSizeF PageGeometry::bodySize() {
    const QSizeF printable = printableSize();
    // 1009.1 − 56 − 22 leaves a body about 931.1 units high.
    return {printable.width(), printable.height() - kHeadingHeight - kFooterHeight};
}

namespace {

QString templateFile(const QString& base) {
    // The path is relative; store::programPath and store::userPath decide where it lies.
    return QStringLiteral("Daten/Templates/") + base + QStringLiteral(".html");
}

} // namespace

QString templatePath(const QString& base) { return store::programPath(templateFile(base)); }

QString userTemplatePath(const QString& base) { return store::userPath(templateFile(base)); }

bool saveUserTemplate(const QString& base, const QString& text, QString* error) {
    const QString target = userTemplatePath(base);
    // Each failure sets the message naming the target and returns false in a single step.
    const auto fail = [&](const QString& reason) {
        *error = QStringLiteral("Die Vorlage %1 kann nicht gespeichert werden: %2")
                     .arg(QDir::toNativeSeparators(target), reason);
        return false;
    };
    const QString folder = QFileInfo(target).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("der Ordner %1 kann nicht angelegt werden.").arg(QDir::toNativeSeparators(folder)));
    // QSaveFile writes to where a link points: a link put here would carry the template onto that file.
    if (QFileInfo(target).isSymLink() && !QFile::remove(target))
        return fail(QStringLiteral("die Verknüpfung an ihrer Stelle kann nicht entfernt werden."));
    QSaveFile file(target);
    const QByteArray bytes = text.toUtf8();
    // If the write falls short or the commit fails, the QSaveFile is destroyed uncommitted, its
    // temporary file is discarded and the previous template stays as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    return fail(file.errorString());
}

bool checkTemplate(const QString& text, const QString& fileName, QString* error) {
    // Gives the 1-based line of a position in the QString.
    const auto lineOf = [&text](qsizetype position) { return text.left(position).count(QLatin1Char('\n')) + 1; };
    // The limit counts UTF-8 bytes, the same measure as the file size that readTemplate checks.
    if (text.toUtf8().size() > kMaxTemplateBytes) {
        *error = QStringLiteral("Die Vorlage %1 ist größer als %2 KB und wird nicht verwendet.")
                     .arg(fileName)
                     .arg(kMaxTemplateBytes / 1024);
        return false;
    }
    // The tags as the library finds them with its default delimiters (a change of them is refused).
    int depth = 0;
    for (qsizetype pos = 0, start; (start = text.indexOf(QLatin1String("{{"), pos)) >= 0;) {
        const qsizetype contents = start + 2;
        const qsizetype end = text.indexOf(QLatin1String("}}"), contents);
        // The excerpt runs up to the closing braces and is cut to 40 characters; an unclosed tag
        // shows 20 characters.
        const QString shown = text.mid(start, end < 0 ? 20 : end + 2 - start).left(40);
        const QString tag = end < 0 ? QString() : text.mid(contents, end - contents).trimmed();
        // "{{{" is caught by the character right after "{{", before any trimming; "{{&x}}" and "{{
        // &x}}" are caught by the trimmed tag. Both tests come before the check for an unclosed
        // tag, so an unclosed "{{{" is still refused with this message.
        if ((contents < text.size() && text.at(contents) == QLatin1Char('{')) || tag.startsWith(QLatin1Char('&'))) {
            *error = QStringLiteral("Die Vorlage %1 gibt in Zeile %2 einen Wert ungeschützt aus (%3). Werte müssen in "
                                    "doppelten geschweiften Klammern stehen ({{SPALTE}}), nicht in {{{…}}} oder {{&…}}.")
                         .arg(fileName)
                         .arg(lineOf(start))
                         .arg(shown);
            return false;
        }
        // The parse further down reports the unclosed tag with the library's position.
        if (end < 0)
            break; // the library names the unclosed tag
        if (tag.startsWith(QLatin1Char('='))) {
            *error = QStringLiteral("Die Vorlage %1 ändert in Zeile %2 die Klammern der Platzhalter (%3); das ist nicht "
                                    "erlaubt.")
                         .arg(fileName)
                         .arg(lineOf(start))
                         .arg(shown);
            return false;
        }
        // '#' and '^' each open a section and '/' closes one. The depth never drops below zero, so
        // stray closers earn no extra room; the 65th nested opening fails.
        if (tag.startsWith(QLatin1Char('#')) || tag.startsWith(QLatin1Char('^'))) {
            if (++depth > kMaxNesting) {
                *error = QStringLiteral("Die Vorlage %1 verschachtelt in Zeile %2 mehr als %3 Abschnitte ineinander.")
                             .arg(fileName)
                             .arg(lineOf(start))
                             .arg(kMaxNesting);
                return false;
            }
        } else if (tag.startsWith(QLatin1Char('/'))) {
            depth = std::max(0, depth - 1);
        }
        pos = end + 2;
    }
    // This checks the raw template; renderText checks the filled HTML again.
    if (const qsizetype at = tooDeepHtml(text); at >= 0) {
        *error = nestingMessage(fileName, lineOf(at));
        return false;
    }
    // The template is parsed here only for validity, and renderText parses it again to fill it.
    const kainjow::mustache::mustache parsed(text.toStdString());
    if (!parsed.is_valid()) {
        *error = mustacheError(fileName, text, parsed.error_message());
        return false;
    }
    return true;
}

bool readTemplate(const QString& path, QString* text, QString* error) {
    // A FIFO would block the reading, a device never end it: only ordinary files are opened.
    struct stat status {};
    // stat follows symbolic links, so a link to an ordinary file is accepted. Any failure of stat
    // is reported as a missing file.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        *error = QStringLiteral("Die Vorlage %1 kann nicht geöffnet werden: es gibt sie nicht.").arg(path);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        *error = QStringLiteral("Die Vorlage %1 ist keine gewöhnliche Datei und wird nicht gelesen.").arg(path);
        return false;
    }
    // The size is checked before the file is opened; the bounded read below covers a file that
    // grows in between.
    if (status.st_size > kMaxTemplateBytes) {
        *error = QStringLiteral("Die Vorlage %1 ist größer als %2 KB und wird nicht verwendet.")
                     .arg(path)
                     .arg(kMaxTemplateBytes / 1024);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Die Vorlage %1 kann nicht geöffnet werden: sie ist nicht lesbar.").arg(path);
        return false;
    }
    // One byte beyond the limit is enough to know that a file which grew meanwhile is too large.
    *text = QString::fromUtf8(file.read(kMaxTemplateBytes + 1));
    return true;
}

bool checkTemplateFiles(const QStringList& bases, QString* error) {
    for (const QString& base : bases) {
        QString text;
        // The first template that fails stops the loop, and the message names its path.
        if (!readTemplate(templatePath(base), &text, error) || !checkTemplate(text, templatePath(base), error))
            return false;
    }
    return true;
}

bool renderText(const QString& text, const QString& fileName, const kainjow::mustache::data& context,
                QString* html, QString* error) {
    if (!checkTemplate(text, fileName, error))
        return false;
    kainjow::mustache::mustache tmpl(text.toStdString());
    // Every {{x}} value goes through escapeHtml; the unescaped forms were already refused by
    // checkTemplate.
    tmpl.set_custom_escape(escapeHtml);
    const std::string out = tmpl.render(context);
    if (!tmpl.is_valid()) {
        *error = mustacheError(fileName, text, tmpl.error_message());
        return false;
    }
    *html = QString::fromStdString(out);
    // Sections repeat what they hold: an element left open inside one nests deeper with every row.
    if (const qsizetype at = tooDeepHtml(*html); at >= 0) {
        *error = nestingMessage(fileName, int(html->left(at).count(QLatin1Char('\n'))) + 1) +
                 QStringLiteral(" (im ausgefüllten Blatt)");
        return false;
    }
    return true;
}

bool renderSheet(const QString& base, const kainjow::mustache::data& context, QString* html, QString* error) {
    const QString path = templatePath(base);
    QString text;
    return readTemplate(path, &text, error) && renderText(text, path, context, html, error);
}

QVariant SheetDocument::loadResource(int type, const QUrl& name) {
    // Only images are loaded. A URL with a scheme other than file is refused, and one without a
    // scheme is taken as a path.
    if (type != QTextDocument::ImageResource || (!name.isLocalFile() && !name.scheme().isEmpty()))
        return {};
    const QString path = name.isLocalFile() ? name.toLocalFile() : name.path();
    // Relative paths are resolved against the program path. canonicalFilePath resolves links and
    // "..", and is empty for a file that does not exist.
    const QString file = QFileInfo(QDir::isRelativePath(path) ? store::programPath(path) : path).canonicalFilePath();
    const QStringList folders = store::programFolders().lookup();
    const bool inPictures = std::any_of(folders.begin(), folders.end(), [&file](const QString& folder) {
        const QString pictures = QFileInfo(QDir(folder).filePath(QStringLiteral("Daten/Bilder"))).canonicalFilePath();
        // The trailing slash keeps a sibling folder whose name merely begins with "Bilder" from
        // matching. A pictures folder that does not exist matches nothing.
        return !pictures.isEmpty() && file.startsWith(pictures + QLatin1Char('/'));
    });
    if (file.isEmpty() || !inPictures)
        return {};
    struct stat status {};
    // The stat runs on the resolved path: only a regular file of at most 10 MiB is read.
    if (::stat(QFile::encodeName(file).constData(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size > kMaxPictureBytes)
        return {};
    QFile picture(file);
    if (!picture.open(QIODevice::ReadOnly))
        return {};
    return picture.readAll();
}

std::unique_ptr<QTextDocument> layoutSheet(const QString& html) {
    auto doc = std::make_unique<SheetDocument>();
    // Fonts and lengths are measured on the fixed device, so a sheet breaks into the same pages on
    // every machine.
    doc->documentLayout()->setPaintDevice(layoutDevice());
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    doc->setDefaultFont(font);
    // Without a margin, the text starts exactly at the top left of the body that paintPage draws
    // into.
    doc->setDocumentMargin(0);
    // Each document page is one body high, so page n covers document y from n × 931.1 onward, the
    // same slice that paintPage shows for page n.
    doc->setPageSize(PageGeometry::bodySize());
    doc->setHtml(html);
    return doc;
}

} // namespace printing
