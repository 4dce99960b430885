/*
 * Sends laid-out sheet copies to their outputs: RecordingSink only keeps the copies, while PdfSink
 * paints every page of every copy into one PDF. paintPage draws the heading and footer bands in
 * layout units, then the slice of the document that falls on that page, scaled to the device's
 * dots per inch. PdfSink creates its save file, writer and painter on the first add(), opens a new
 * PDF page before every page but the very first, and makes the file appear only when finish()
 * commits it. A sink destroyed before that ends the painter and cancels the write.
 */
#include "PrintSink.h"

#include "OutputTarget.h"
#include "Render.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace printing {

// The document and the error are not used; the copy is stored as given and adding never fails.
bool RecordingSink::add(const SheetCopy& copy, QTextDocument&, QString*) {
    m_copies << copy;
    return true;
}

bool RecordingSink::finish(QString*) { return true; }

namespace {

// A font of `points` as the documents are measured (pixel sizes are in layout units).
QFont frameFont(double points, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // Points become layout pixels at kDpi: with 96, 10 pt gives round(13.33) = 13 px, 8 pt gives
    // 11 px and 7 pt gives 9 px.
    font.setPixelSize(qRound(points * PageGeometry::kDpi / 72.0));
    font.setBold(bold);
    return font;
}

// One line of the bands: `left` and `right` in the two halves (or `left` across when `right` is empty),
// shortened with an ellipsis only where a half would run into the other.
void bandLine(QPainter& painter, double y, double height, const QFont& font, const QString& left, const QString& right) {
    const double width = PageGeometry::printableSize().width();
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    // The right text gets its measured width plus one unit, but never more than half the line.
    const double rightWidth = right.isEmpty() ? 0 : std::min(metrics.horizontalAdvance(right) + 1, width / 2);
    // The left text takes the rest, less an 8-unit gap when there is a right text. For example, on
    // a printable width of about 680.3 with a right text measuring 100, rightWidth is 101 and
    // leftWidth is 571.3.
    const double leftWidth = width - rightWidth - (right.isEmpty() ? 0 : 8);
    painter.drawText(QRectF(0, y, leftWidth, height), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(left, Qt::ElideRight, leftWidth));
    if (!right.isEmpty())
        painter.drawText(QRectF(width - rightWidth, y, rightWidth, height), Qt::AlignRight | Qt::AlignVCenter,
                         metrics.elidedText(right, Qt::ElideRight, rightWidth));
}

// The three heading lines fill y 0 to 45, and the rule at 50 stays inside the 56-unit heading
// band. The footer rule sits at 987.1 + 6 = 993.1, and the footer line runs from 995.1 to 1009.1,
// the foot of the printable area.
void paintBands(const PageFrame& frame, int page, int pages, QPainter& painter) {
    const QSizeF printable = PageGeometry::printableSize();
    const QString pageOf = QStringLiteral("Seite %1 von %2").arg(page + 1).arg(pages);
    painter.setPen(Qt::black);
    bandLine(painter, 0, 17, frameFont(10, true), frame.title, pageOf);
    bandLine(painter, 17, 14, frameFont(8), QStringLiteral("Antragsteller(in): ") + frame.applicant,
             QStringLiteral("Nummer der Bedarfsgemeinschaft: ") + frame.number);
    bandLine(painter, 31, 14, frameFont(8), QStringLiteral("Dienststelle: ") + frame.office,
             frame.person.isEmpty() ? QString() : QStringLiteral("Blatt für: ") + frame.person);
    const double rule = PageGeometry::kHeadingHeight - 6;
    painter.drawLine(QLineF(0, rule, printable.width(), rule));

    const double footer = printable.height() - PageGeometry::kFooterHeight;
    painter.drawLine(QLineF(0, footer + 6, printable.width(), footer + 6));
    bandLine(painter, footer + 8, 14, frameFont(7),
             frame.formPage + QStringLiteral(" – Velmora: Ausdruck Ihrer Angaben, kein amtlicher Vordruck"), pageOf);
}

} // namespace

void paintPage(QTextDocument& document, int page, const PageFrame& frame, QPainter& painter, double deviceDpi) {
    const QSizeF body = PageGeometry::bodySize();
    // For example, a 1200 dpi writer gives a scale of 12.5. Everything drawn after this is given
    // in layout units.
    const double scale = deviceDpi / PageGeometry::kDpi;
    painter.save();
    painter.scale(scale, scale);
    // An empty document still reads "Seite 1 von 1" rather than "von 0".
    paintBands(frame, page, std::max(1, document.pageCount()), painter);
    // This shifts document y = page × body height to just below the heading band. With a body
    // height of about 931.1, page 1 starts at document y 931.1, which is drawn at y 56.
    painter.translate(0, PageGeometry::kHeadingHeight - page * body.height());
    const QRectF visible(0, page * body.height(), body.width(), body.height());
    QAbstractTextDocumentLayout::PaintContext context;
    // A block that only touches the page's edge (the first block after a page break starts exactly
    // there) belongs to the neighbouring page; drawn here it would be clipped away but still sit in
    // the PDF as invisible text.
    context.clip = visible.adjusted(0, 0.5, 0, -0.5);
    context.palette.setColor(QPalette::Text, Qt::black);
    // context.clip decides which blocks are drawn at all; the painter clip cuts off the parts of
    // drawn blocks that reach past the body.
    painter.setClipRect(visible);
    document.documentLayout()->draw(&painter, context);
    // Restoring undoes the scale, the translation and the clip, so the next page starts from the
    // painter's untouched origin.
    painter.restore();
}

PdfSink::PdfSink(const QString& path) : m_path(path) {}

PdfSink::~PdfSink() {
    // Without finish() the painter is ended and the unfinished file discarded.
    if (m_painter && m_painter->isActive())
        m_painter->end();
    if (m_file)
        m_file->cancelWriting();
}

bool PdfSink::begin(const SheetCopy& first, QString* error) {
    // QSaveFile writes to a temporary file and replaces the target only at commit(), which keeps
    // an existing file intact until then.
    m_file = std::make_unique<QSaveFile>(m_path);
    // On failure the file is dropped and m_painter stays null, so a later add() tries begin()
    // again.
    if (!store::openOutputFile(*m_file, error)) {
        m_file.reset();
        return false;
    }
    m_writer = std::make_unique<QPdfWriter>(m_file.get());
    m_writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                        QMarginsF(PageGeometry::kMarginMm, PageGeometry::kMarginMm,
                                                  PageGeometry::kMarginMm, PageGeometry::kMarginMm),
                                        QPageLayout::Millimeter));
    m_writer->setCreator(QStringLiteral("Velmora"));
    // Only the first copy's applicant names the document.
    m_writer->setTitle(QStringLiteral("Antrag auf Leistungen – ") + first.frame.applicant);
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_writer.get())) {
        *error = QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(m_path);
        return false;
    }
    return true;
}

bool PdfSink::add(const SheetCopy& copy, QTextDocument& document, QString* error) {
    // A non-null m_painter marks that begin() has already run.
    if (!m_painter && !begin(copy, error))
        return false;
    for (int page = 0; page < document.pageCount(); ++page) {
        // m_pageOpen is false only before the very first page, which uses the writer's initial
        // page. Every later page gets newPage(), including the first page of the next copy, so
        // each copy starts on a fresh page.
        if (m_pageOpen && !m_writer->newPage()) {
            *error = QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(m_path);
            return false;
        }
        paintPage(document, page, copy.frame, *m_painter, m_writer->resolution());
        m_pageOpen = true;
    }
    return true;
}

bool PdfSink::finish(QString* error) {
    // Without any add() that reached begin() there is nothing to commit and no file is written.
    if (!m_painter) {
        *error = QStringLiteral("Es wurde kein Blatt erzeugt.");
        return false;
    }
    // The painter is ended first so that the PDF is complete in the temporary file before it
    // replaces the target.
    m_painter->end();
    if (!m_file->commit()) {
        *error = QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(m_path, m_file->errorString());
        m_file.reset();
        return false;
    }
    // Dropping the committed file leaves the destructor nothing to cancel.
    m_file.reset();
    return true;
}

} // namespace printing
