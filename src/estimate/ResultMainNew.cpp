/*
 * Builds and fills the dialog page that shows an estimate for the open application. The
 * constructor creates every grid, total label and choice once. ComputeEstimate reads and computes
 * through RunEstimate, keeps the run in m_run, creates the variable rows and diet choices in
 * buildRows, and then writes the figures in showFigures. A new rent level or diet only changes
 * m_run's input and recomputes without reading; a new day or law starts ComputeEstimate again.
 * showLaw switches captions, columns and the supplement grid between the 2007 rules and the rules
 * since 2023. A ColumnSharer attached to each grid spreads the width the page gives it.
 */
#include "ResultMainNew.h"

#include "EstimateCaptions.h"
#include "EstimateReport.h"
#include "Messages.h"
#include "ServerObjects.h"
#include "Sql.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace estimate;

namespace {

// Row colours: the four need rows of the summary grid are green, income and assets red; light
// yellow marks the result row of the housing and supplement grids.
const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kLightYellow(251, 255, 204);

// Bands above groups of columns ("Mehrbedarf durch" over three columns), following the columns'
// positions as they are resized or scrolled.
class BandHeader : public QWidget {
public:
    // `first` and `last` are logical column indices, and both belong to the band; their positions
    // are looked up afresh at each paint.
    struct Band {
        int first;
        int last;
        QString text;
    };
    // One text line plus 8 pixels high. It repaints whenever a column is resized or the grid
    // scrolls sideways, so the bands keep to their columns.
    BandHeader(QTableWidget* table, QVector<Band> bands, QWidget* parent)
        : QWidget(parent)
        , m_table(table)
        , m_bands(std::move(bands)) {
        setFixedHeight(fontMetrics().height() + 8);
        connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { update(); });
        connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
    }

protected:
    // Each band runs from the left edge of its first column to the right edge of its last, shifted
    // by the grid's frame because the header starts inside it. The box is one pixel smaller so its
    // outline stays inside. Example: with the first column at 260, the last at 480 and 110 wide,
    // and a frame of 1, x is 261, right is 591 and the box is 329 wide.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QHeaderView* h = m_table->horizontalHeader();
        const int offset = m_table->frameWidth();
        for (const Band& b : m_bands) {
            const int x = offset + h->sectionViewportPosition(b.first);
            const int right = offset + h->sectionViewportPosition(b.last) + h->sectionSize(b.last);
            const QRect r(x, 0, right - x - 1, height() - 1);
            p.fillRect(r, palette().color(QPalette::Button));
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(r);
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(r, Qt::AlignCenter, b.text);
        }
    }

private:
    QTableWidget* m_table;
    QVector<Band> m_bands;
};

// Makes a read-only grid without selection, row numbers or scroll bars. Widths go to the columns
// in order; columns beyond the list keep the default width.
QTableWidget* grid(const QString& name, const QStringList& columns, const QList<int>& widths,
                   QWidget* parent) {
    auto* t = new QTableWidget(0, columns.size(), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(columns);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    // The figures are read with the arrow keys; Tab goes on to the next grid.
    t->setFocusPolicy(Qt::StrongFocus);
    t->setTabKeyNavigation(false);
    // Without scroll bars the grid relies on fitHeight and the width sharing to show itself whole.
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    for (int c = 0; c < widths.size(); ++c)
        t->setColumnWidth(c, widths[c]);
    // A stretched last column would override the widths ColumnSharer sets.
    t->horizontalHeader()->setStretchLastSection(false);
    return t;
}

// A column of a grid is never narrower than its caption nor than this share of its designed width.
constexpr double kNarrowest = 0.5;

// A grid's columns share the width the page gives the grid: each keeps its narrowest width, and what is
// left is shared in the proportions of the widths the columns were designed with.
class ColumnSharer : public QObject {
public:
    // Takes the columns' present widths as designed, so it must be created after the grid's widths
    // are set. Columns hidden at this point are left out for good and never share; this keeps
    // PersonTree's ident and type columns out.
    explicit ColumnSharer(QTableWidget* table)
        : QObject(table)
        , m_table(table) {
        const QHeaderView* header = table->horizontalHeader();
        for (int c = 0; c < table->columnCount(); ++c) {
            if (table->isColumnHidden(c)) continue;
            const int designed = table->columnWidth(c);
            const QTableWidgetItem* item = table->horizontalHeaderItem(c);
            // The narrowest width is the caption plus 12 pixels, at least half the designed width
            // and never more than it. Designed 110 with a caption of 70 gives 82; designed 60 with
            // a caption of 90 stays at 60.
            const int caption = header->fontMetrics().horizontalAdvance(item ? item->text() : QString()) + 12;
            const int narrowest = qMin(designed, qMax(caption, int(designed * kNarrowest)));
            m_columns.append({c, designed, narrowest});
        }
        table->installEventFilter(this);
    }
    int designedWidth() const {
        int w = 0;
        for (const Column& column : m_columns)
            if (!m_table->isColumnHidden(column.index)) w += column.designed;
        return w;
    }
    int narrowestWidth() const {
        int w = 0;
        for (const Column& column : m_columns)
            if (!m_table->isColumnHidden(column.index)) w += column.narrowest;
        return w;
    }
    // The grid is at most as wide as its shown columns designed and no narrower than their narrowest.
    void limit() {
        m_table->setMaximumWidth(designedWidth() + 2 * m_table->frameWidth());
        m_table->setMinimumWidth(narrowestWidth() + 2 * m_table->frameWidth());
    }
    // Shows or hides one of the columns the grid was designed with; the shown ones share the room anew.
    void setColumnShown(int column, bool shown) {
        m_table->setColumnHidden(column, !shown);
        limit();
        share();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every resize shares the widths anew; the event itself is passed on unchanged.
        if (watched == m_table && event->type() == QEvent::Resize) share();
        return QObject::eventFilter(watched, event);
    }

private:
    struct Column {
        int index;
        int designed;
        int narrowest;
    };
    // Spreads the width beyond the narrowest widths in proportion to each column's room between
    // narrowest and designed. Nothing changes when no column has room or the grid is narrower than
    // its narrowest. Example: designed 200 and 100, narrowest 100 and 60, so room is 140. An inner
    // width of 240 leaves 80 extra. The first column gets 100*80/140 = 57, width 157; the last
    // takes the remaining 23, width 83, making 240 in all.
    void share() {
        const int room = designedWidth() - narrowestWidth();
        const int extra = m_table->width() - 2 * m_table->frameWidth() - narrowestWidth();
        if (room <= 0 || extra < 0) return;
        QVector<Column> shown;
        for (const Column& c : m_columns)
            if (!m_table->isColumnHidden(c.index)) shown.append(c);
        int left = extra;
        for (int i = 0; i < shown.size(); ++i) {
            const Column& c = shown.at(i);
            // The last column takes what rounding left over, so that the columns end at the grid's edge.
            const int share = i + 1 < shown.size() ? (c.designed - c.narrowest) * extra / room : left;
            m_table->setColumnWidth(c.index, c.narrowest + share);
            left -= share;
        }
    }
    QTableWidget* m_table;
    QVector<Column> m_columns;
};

// A grid is at most as wide as its designed columns and no narrower than their narrowest widths; its box
// (grid and total label) is no wider, so that the total label stands at the grid's right edge.
void shareWidth(QTableWidget* t) {
    // The sharer becomes a child of the grid, where showColumn finds it and which deletes it.
    // Expanding lets the layout widen the grid up to its limit.
    auto* sharer = new ColumnSharer(t);
    sharer->limit();
    t->setSizePolicy(QSizePolicy::Expanding, t->sizePolicy().verticalPolicy());
}

// A grid never passed to shareWidth has no sharer and is left unchanged.
void showColumn(QTableWidget* t, int column, bool shown) {
    for (QObject* child : t->children())
        if (auto* sharer = dynamic_cast<ColumnSharer*>(child)) sharer->setColumnShown(column, shown);
}

// The columns only the rules since 2023 fill.
constexpr int kLevelColumn = 6;          // PersonTree: "Stufe"
// Logical indices, each of its own grid, so this and kHotWaterColumn can both be 7; moveSection
// changes only the order shown.
constexpr int kChildSupplementColumn = 7; // PersonTree: "Sofortzuschlag"
constexpr int kHotWaterColumn = 7;       // MorePowerTree: "Warmwasser"
constexpr int kCoveredColumn = 5;        // EkTree: "Bedarf gedeckt"

// A grid inside the scroll box shows all its rows; the scroll box scrolls, not the grid.
void fitHeight(QTableWidget* t) {
    // Computed from the present rows, so it must be taken again whenever the row count changes, as
    // clearFigures and buildRows do.
    int h = t->horizontalHeader()->height() + 2 * t->frameWidth();
    for (int r = 0; r < t->rowCount(); ++r)
        h += t->rowHeight(r);
    t->setFixedHeight(h);
}

// Creates the item on first use and keeps it afterwards, so a background set by colourRow survives
// later texts; the alignment is always combined with vertical centring.
void setText(QTableWidget* t, int row, int column, const QString& text, Qt::Alignment align = Qt::AlignLeft) {
    QTableWidgetItem* item = t->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        t->setItem(row, column, item);
    }
    item->setText(text);
    item->setTextAlignment(align | Qt::AlignVCenter);
}

void setMoney(QTableWidget* t, int row, int column, double amount) {
    setText(t, row, column, formatMoney(amount, true), Qt::AlignRight);
}

// A grid with fixed rows: captions in column 0, figures in column 1.
QTableWidget* captionGrid(const QString& name, const QString& heading, const QStringList& rows,
                          int captionWidth, QWidget* parent) {
    // The figure column is 110 pixels wide. The rows are fixed here, and only their captions
    // change later through showLaw.
    QTableWidget* t = grid(name, {heading, QStringLiteral("Betrag")}, {captionWidth, 110}, parent);
    t->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r)
        setText(t, r, 0, rows[r]);
    return t;
}

void colourRow(QTableWidget* t, int row, const QColor& colour) {
    for (int c = 0; c < t->columnCount(); ++c) {
        // Missing cells get empty items, so the whole row carries the colour even before any
        // figure is written.
        if (!t->item(row, c)) setText(t, row, c, QString());
        t->item(row, c)->setBackground(colour);
    }
}

// The household's row "Gesamt" stands out from the persons' rows.
void boldRow(QTableWidget* t, int row) {
    // Only existing cells are changed; showFigures calls this on the last row, "Gesamt", after its
    // cells are written.
    for (int c = 0; c < t->columnCount(); ++c) {
        if (QTableWidgetItem* item = t->item(row, c)) {
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
        }
    }
}

QLabel* heading(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold; color: navy; margin-top: 10px;"));
    return l;
}

QLabel* totalLabel(const QString& name, QWidget* parent) {
    // Starts at zero, with the euro sign directly after the amount.
    auto* l = new QLabel(formatMoney(0), parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13px;"));
    return l;
}

// Any type other than applicant or partner reads as a further person.
QString typeText(int type) {
    switch (type) {
    case Applicant:
        return QStringLiteral("Antragsteller(in)");
    case Partner:
        return QStringLiteral("Partner(in)");
    default:
        return QStringLiteral("Weitere Person");
    }
}

} // namespace

TResultMainNewDlg::TResultMainNewDlg(QWidget* parent)
    : DataDialog(Panel, QStringLiteral("ResultMainNewDlg"), Frame{false, false}, parent) {
    setWindowTitle(QStringLiteral("Voraussichtliche Leistungen"));
    // The warning joins the header panel only when the panel exists and has a row or column
    // layout; it then takes three parts of the stretch.
    if (auto* header = findChild<QFrame*>(QStringLiteral("HeaderPanel"))) {
        auto* warning = new QLabel(captions::warning(), header);
        warning->setObjectName(QStringLiteral("Label2"));
        warning->setWordWrap(true);
        warning->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0); font-weight: bold;"));
        if (auto* row = qobject_cast<QBoxLayout*>(header->layout())) row->addWidget(warning, 3);
    }

    // Page 0 holds the results; page 1 holds the waiting text shown while a computation runs.
    PageControl1 = new QStackedWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* results = new QWidget(PageControl1);
    results->setObjectName(QStringLiteral("TabSheet1"));
    auto* waiting = new QLabel(captions::waiting(), PageControl1);
    waiting->setObjectName(QStringLiteral("TabSheet2"));
    waiting->setAlignment(Qt::AlignCenter);
    waiting->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: navy;"));
    PageControl1->addWidget(results);
    PageControl1->addWidget(waiting);

    auto* layout = new QVBoxLayout(results);
    layout->setContentsMargins(16, 8, 16, 16);

    // The reference date and the law the figures follow; the set they follow is named below them.
    auto* lawRow = new QHBoxLayout;
    auto* dayPrompt = new QLabel(QStringLiteral("Stichtag:"), results);
    DayEdit = new DateEdit(results);
    DayEdit->setObjectName(QStringLiteral("DayEdit"));
    DayEdit->setDate(QDate::currentDate());
    // Wide enough for a date with a five-digit year, plus 16 pixels.
    DayEdit->setMaximumWidth(DayEdit->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 16);
    DayEdit->setAccessibleName(QStringLiteral("Stichtag"));
    dayPrompt->setBuddy(DayEdit);
    auto* lawPrompt = new QLabel(QStringLiteral("Rechtsstand:"), results);
    LawChoice = new QComboBox(results);
    LawChoice->setObjectName(QStringLiteral("LawChoice"));
    // nameCurrentLaw rewrites the text of the item at LawCurrent, and the text of the item at
    // Law2007 is reused in LawLabel.
    LawChoice->addItems({QStringLiteral("geltendes Recht"),
                         QStringLiteral("Rechtsstand 2007 (wie im Programm beschrieben)")});
    LawChoice->setAccessibleName(QStringLiteral("Rechtsstand"));
    lawPrompt->setBuddy(LawChoice);
    lawRow->addWidget(dayPrompt);
    lawRow->addWidget(DayEdit);
    lawRow->addSpacing(16);
    lawRow->addWidget(lawPrompt);
    lawRow->addWidget(LawChoice);
    lawRow->addStretch(1);
    layout->addLayout(lawRow);
    LawLabel = new QLabel(results);
    LawLabel->setObjectName(QStringLiteral("LawLabel"));
    LawLabel->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold; color: navy; margin-top: 6px;"));
    layout->addWidget(LawLabel);

    // These captions are only the first texts; showLaw replaces them with those of the chosen
    // rules.
    const QStringList sections = captions::sections();
    // Each section: its heading, then its grids with the total label below their right edge.
    const auto addSection = [&](int index, QWidget* body, QLabel* total) {
        m_headings << heading(sections[index], results);
        layout->addWidget(m_headings.last());
        auto* box = new QWidget(results);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->addWidget(body);
        boxLayout->addWidget(total);
        m_boxes.append(qMakePair(box, body));
        layout->addWidget(box);
    };

    // Columns 4 and 5 carry the person's ident and type as data only; columns 6 and 7 are the
    // level and the child supplement.
    PersonTree = grid(QStringLiteral("PersonTree"),
                      captions::personColumns() << QStringLiteral("PRS_IDENT") << QStringLiteral("PRS_TYPE")
                                                << captions::levelColumns(),
                      {260, 100, 60, 110, 0, 0, 70, 110}, results);
    // Hidden before shareWidth, so the sharer never counts them.
    PersonTree->setColumnHidden(4, true);
    PersonTree->setColumnHidden(5, true);
    // The level stands before the amount it gives, the child supplement after it.
    PersonTree->horizontalHeader()->moveSection(kLevelColumn, 3);
    rSatzSumme = totalLabel(QStringLiteral("rSatzSumme"), results);
    addSection(0, PersonTree, rSatzSumme);

    auto* needs = new QWidget(results);
    m_needs = needs;
    auto* needsLayout = new QVBoxLayout(needs);
    needsLayout->setContentsMargins(0, 0, 0, 0);
    needsLayout->setSpacing(0);
    MorePowerTree = grid(QStringLiteral("MorePowerTree"),
                         captions::additionalNeedColumns() << captions::hotWaterColumn(),
                         {260, 110, 110, 110, 320, 90, 100, 100}, needs);
    // The hot-water column, appended as column 7, is shown before the total.
    MorePowerTree->horizontalHeader()->moveSection(kHotWaterColumn, kHotWaterColumn - 1);
    const QStringList bands = captions::additionalNeedBands();
    // One band lies over the three amounts in columns 1 to 3, the other over the diet choice and
    // its amount in columns 4 and 5.
    needsLayout->addWidget(new BandHeader(MorePowerTree, {{1, 3, bands[0]}, {4, 5, bands[1]}}, needs));
    needsLayout->addWidget(MorePowerTree);
    MorePowerSumme = totalLabel(QStringLiteral("MorePowerSumme"), results);
    addSection(1, needs, MorePowerSumme);

    auto* housing = new QWidget(results);
    auto* housingLayout = new QGridLayout(housing);
    housingLayout->setContentsMargins(0, 0, 0, 0);
    auto* levelRow = new QHBoxLayout;
    auto* levelPrompt = new QLabel(captions::rentLevelPrompt(), housing);
    ComboBox1 = new QComboBox(housing);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(captions::rentLevels());
    auto* levelNote = new QLabel(captions::rentLevelNote(), housing);
    levelNote->setStyleSheet(QStringLiteral("font-style: italic;"));
    levelNote->setWordWrap(true);
    levelRow->addWidget(levelPrompt);
    levelRow->addWidget(ComboBox1);
    levelRow->addSpacing(12);
    levelRow->addWidget(levelNote, 1);
    housingLayout->addLayout(levelRow, 0, 0, 1, 2);
    MainLiv = captionGrid(QStringLiteral("MainLiv"), captions::householdHeading(), captions::householdRows(),
                          200, housing);
    // The household figures are counts and areas formatted as numbers, so the "Betrag" heading is
    // dropped.
    MainLiv->setHorizontalHeaderLabels({captions::householdHeading(), QString()});
    ColdLiv =
        captionGrid(QStringLiteral("ColdLiv"), captions::rentHeading(), captions::rentRows(), 470, housing);
    // Row 4 is the housing need, this grid's result.
    colourRow(ColdLiv, 4, kLightYellow);
    HotLiv = captionGrid(QStringLiteral("HotLiv"), captions::heatingHeading(), captions::heatingRows(), 470,
                         housing);
    // Row 6 is heating and hot water together, this grid's result.
    colourRow(HotLiv, 6, kLightYellow);
    housingLayout->addWidget(MainLiv, 1, 0, Qt::AlignTop);
    housingLayout->addWidget(ColdLiv, 1, 1, Qt::AlignTop);
    housingLayout->addWidget(HotLiv, 2, 1, Qt::AlignTop);
    // Never shown and not placed in a layout; buildRows writes the rent ceilings of the chosen set
    // into it.
    LivingLevel = grid(QStringLiteral("LivingLevel"), captions::rentLevels(), {}, housing);
    LivingLevel->hide();
    LivingCost = totalLabel(QStringLiteral("LivingCost"), results);
    addSection(2, housing, LivingCost);

    auto* supplement = new QWidget(results);
    auto* supplementLayout = new QVBoxLayout(supplement);
    supplementLayout->setContentsMargins(0, 0, 0, 0);
    AlgTree = captionGrid(QStringLiteral("AlgTree"), QStringLiteral("Bezeichnung"),
                          captions::supplementRows(), 470, supplement);
    // Row 6 is the figure ALGSumme repeats as the section total.
    colourRow(AlgTree, 6, kLightYellow);
    AlgAbolished = new QLabel(captions::supplementAbolished(), supplement);
    AlgAbolished->setObjectName(QStringLiteral("AlgAbolished"));
    supplementLayout->addWidget(AlgTree);
    supplementLayout->addWidget(AlgAbolished);
    ALGSumme = totalLabel(QStringLiteral("ALGSumme"), results);
    addSection(3, supplement, ALGSumme);

    // The extra "Hinweis" column, index 5, takes the need-covered note and is shown only under the
    // rules since 2023.
    EkTree = grid(QStringLiteral("EkTree"), captions::incomeColumns() << QStringLiteral("Hinweis"),
                  {260, 130, 130, 110, 130, 130}, results);
    EKSumme = totalLabel(QStringLiteral("EKSumme"), results);
    addSection(4, EkTree, EKSumme);

    VermTree = grid(QStringLiteral("VermTree"), captions::assetColumns(), {260, 130, 130, 110, 130}, results);
    VermSumme = totalLabel(QStringLiteral("VermSumme"), results);
    addSection(5, VermTree, VermSumme);

    auto* summary = new QWidget(results);
    auto* summaryLayout = new QHBoxLayout(summary);
    summaryLayout->setContentsMargins(0, 0, 0, 0);
    ResultTree = captionGrid(QStringLiteral("ResultTree"), QStringLiteral("Bezeichnung"),
                             captions::resultRows(), 330, summary);
    // Rows follow ResultRow: the four needs green, income and assets red, and the expected benefit
    // in the button colour.
    for (int r = 0; r < 4; ++r)
        colourRow(ResultTree, r, kGreen);
    colourRow(ResultTree, 4, kRed);
    colourRow(ResultTree, 5, kRed);
    colourRow(ResultTree, 6, palette().color(QPalette::Button));
    auto* note = new QLabel(captions::note(), summary);
    note->setObjectName(QStringLiteral("Label3"));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    note->setStyleSheet(QStringLiteral("font-style: italic;"));
    note->setMinimumWidth(200);
    note->setMaximumWidth(420);
    summaryLayout->addWidget(ResultTree, 0, Qt::AlignTop);
    summaryLayout->addSpacing(12);
    // Without an alignment the note takes the height of the table beside it, so a longer note wraps
    // into that height instead of being cut at the height its label guessed.
    summaryLayout->addWidget(note, 1);
    REsultSumme = totalLabel(QStringLiteral("REsultSumme"), results);
    REsultSumme->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px; color: navy;"));
    addSection(6, summary, REsultSumme);
    layout->addStretch(1);

    // Grids with fixed rows get their height once; the others are fitted again whenever their rows
    // change.
    for (QTableWidget* t : {MainLiv, ColdLiv, HotLiv, AlgTree, ResultTree})
        fitHeight(t);
    // Runs after every grid has its columns, widths and hidden columns, since each sharer takes
    // the widths as they stand now.
    for (QTableWidget* t :
         {PersonTree, MorePowerTree, MainLiv, ColdLiv, HotLiv, AlgTree, EkTree, VermTree, ResultTree})
        shareWidth(t);
    // Sections of several grids are no wider than their grids side by side.
    housing->setMaximumWidth(MainLiv->maximumWidth() + housingLayout->horizontalSpacing() +
                             ColdLiv->maximumWidth());
    // The result grid, the layout spacing on both sides of the 12-pixel gap, the gap itself and
    // the note's widest width.
    summary->setMaximumWidth(ResultTree->maximumWidth() + 2 * summaryLayout->spacing() + 12 +
                             note->maximumWidth());
    supplement->setMaximumWidth(AlgTree->maximumWidth());
    // A screen reader announces each grid by the caption of its section.
    const QString housingPart = sections[2] + QStringLiteral(" – ");
    const QList<QPair<QTableWidget*, QString>> names{
        {PersonTree, sections[0]},
        {MorePowerTree, sections[1]},
        {MainLiv, housingPart + captions::householdHeading()},
        {ColdLiv, housingPart + captions::rentHeading()},
        {HotLiv, housingPart + captions::heatingHeading()},
        {AlgTree, sections[3]},
        {EkTree, sections[4]},
        {VermTree, sections[5]},
        {ResultTree, sections[6] + QStringLiteral(" – ") + captions::resultRows().last()}};
    for (const auto& [table, name] : names)
        table->setAccessibleName(name);

    // The computation runs before control returns to the event loop, so the waiting page is
    // repainted at once or it would never be seen.
    addPage({captions::title(), 0, PageControl1, [this] {
                 PageControl1->setCurrentIndex(1);
                 if (isVisible()) repaint();
                 ComputeEstimate();
                 PageControl1->setCurrentIndex(0);
                 if (isVisible()) repaint();
             }});

    // activated fires only on the user's choice, not when clearFigures or showFigures set the
    // index.
    connect(ComboBox1, qOverload<int>(&QComboBox::activated), this, &TResultMainNewDlg::ComboBox1Click);
    // Another day or law is another estimate: the application is read again. Leaving the date field
    // unchanged (as closing the dialog does) computes nothing.
    connect(LawChoice, qOverload<int>(&QComboBox::activated), this, [this] {
        if (isVisible()) ComputeEstimate();
    });
    connect(DayEdit, &QLineEdit::editingFinished, this, [this] {
        const QDate day = DayEdit->date();
        // An invalid day is skipped too; returnPressed below warns about it.
        if (isVisible() && day.isValid() && day != m_computedDay) ComputeEstimate();
    });
    connect(DayEdit, &QLineEdit::returnPressed, this, [this] {
        // A text that is no date only warns, naming the day whose figures stay shown; nothing is
        // computed.
        if (!DayEdit->date().isValid())
            store::Messages::error(QStringLiteral("Der Stichtag „%1“ ist kein Datum. Geben Sie ihn in der Form "
                                                  "TT.MM.JJJJ ein; berechnet bleibt der %2.")
                                       .arg(DayEdit->text(), formatDate(m_computedDay)));
    });
    // Runs after shareWidth, so the columns it hides can be shown again with their share. The page
    // starts in the layout of the rules since 2023 with all figures at zero.
    showLaw(true);
    clearFigures();
}

void TResultMainNewDlg::showLaw(bool current) {
    // Relies on m_headings holding one heading per caption of the list.
    const QStringList sections = captions::sections(current);
    for (int i = 0; i < m_headings.size(); ++i)
        m_headings[i]->setText(sections[i]);
    const auto setCaptions = [](QTableWidget* t, const QStringList& rows) {
        for (int r = 0; r < rows.size(); ++r)
            setText(t, r, 0, rows[r]);
    };
    setCaptions(MainLiv, captions::householdRows(current));
    setCaptions(ColdLiv, captions::rentRows(current));
    setCaptions(HotLiv, captions::heatingRows(current));
    setCaptions(ResultTree, captions::resultRows(current));
    if (auto* note = findChild<QLabel*>(QStringLiteral("Label3"))) note->setText(captions::note(current));
    // The person grid's accessible name follows the caption of the chosen rules; the other grids
    // keep the names given in the constructor.
    PersonTree->setAccessibleName(sections[0]);

    // The rent level and the supplement belong to the rules of 2007 only.
    ComboBox1->setEnabled(!current);
    AlgTree->setVisible(!current);
    ALGSumme->setVisible(!current);
    AlgAbolished->setVisible(current);
    // Each switch shares the grid's width anew and resets its limits, so the boxes below can take
    // the new limits.
    showColumn(PersonTree, kLevelColumn, current);
    showColumn(PersonTree, kChildSupplementColumn, current);
    showColumn(MorePowerTree, kHotWaterColumn, current);
    showColumn(EkTree, kCoveredColumn, current);
    // The needs box is its section's body, so its limit must follow MorePowerTree before the boxes
    // are capped at their bodies.
    m_needs->setMaximumWidth(MorePowerTree->maximumWidth());
    for (const auto& [box, body] : m_boxes)
        box->setMaximumWidth(body->maximumWidth());
}

// Adds the date from which the 2023 set in force on the field's day applies. If the parameter file
// fails or no set applies, the plain label stays and the error is dropped.
void TResultMainNewDlg::nameCurrentLaw() {
    QString text = QStringLiteral("geltendes Recht");
    QString error;
    if (const std::optional<EstimateParameters> parameters = LoadProgramParameters(&error))
        if (const ParameterSet* set = parameters->setFor(DayEdit->date(), RuleKind::Rules2023))
            text += QStringLiteral(" (Stand %1)").arg(formatDate(set->validFrom));
    LawChoice->setItemText(LawCurrent, text);
}

void TResultMainNewDlg::chainInReadingOrder() {
    // The diet choices are created anew by every computation and would come last; they stand in the
    // grid of the additional needs, above the rent level.
    QList<QWidget*> order{DayEdit, LawChoice, PersonTree, MorePowerTree};
    for (int row = 0; row < MorePowerTree->rowCount(); ++row)
        if (QComboBox* choice = dietChoice(row))
            order << choice;
    order << ComboBox1 << MainLiv << ColdLiv << HotLiv << AlgTree << EkTree << VermTree << ResultTree;
    // Chains each widget to the next one in the list.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

void TResultMainNewDlg::setComputationDay(const QDate& day) {
    // Only sets the field; the next computation reads it.
    DayEdit->setDate(day);
}

QComboBox* TResultMainNewDlg::dietChoice(int row) const {
    // Null for a row without a diet choice.
    return qobject_cast<QComboBox*>(MorePowerTree->cellWidget(row, 4));
}

void TResultMainNewDlg::ComputeEstimate() {
    // The previous run and figures are dropped first. After a failure the grids therefore stay
    // empty, and the rent and diet handlers find no run to change.
    m_run.reset();
    clearFigures();
    // Without an open application the ident is empty.
    const QString application = MainObject ? MainObject->AntragIdent : QString();
    // A day that is no date leaves the day last computed (today at first) in the field.
    if (!DayEdit->date().isValid())
        DayEdit->setDate(m_computedDay.isValid() ? m_computedDay : QDate::currentDate());
    // editingFinished compares a new day against this, and the warning for a text that is no date
    // names it.
    m_computedDay = DayEdit->date();
    // Runs after the day is settled, so the named set matches the day computed.
    nameCurrentLaw();
    const bool current = LawChoice->currentIndex() == LawCurrent;
    showLaw(current);
    LawLabel->clear();
    QString error;
    bool databaseFailed = false;
    std::optional<EstimateRun> run =
        RunEstimate(application, DayEdit->date(), current ? RuleKind::Rules2023 : RuleKind::Rules2007, &error,
                    &databaseFailed);
    if (!run) {
        // Database failures are reported through the store's database error path; faults of the
        // parameter file appear as a plain error message.
        if (databaseFailed)
            store::reportDatabaseError(error);
        else
            store::Messages::error(error);
        return;
    }
    // Every computation starts at "Mietstufe 1" and without diets.
    m_run = std::move(run);
    // Under the rules since 2023 the result names its law; under 2007 the label joins the set's
    // benefit name and the text of the 2007 choice.
    LawLabel->setText(current ? m_run->result.law.label
                              : m_run->set.benefitName + QStringLiteral(", ") + LawChoice->itemText(Law2007));
    // buildRows creates the rows and diet choices that showFigures then fills, so this order must
    // stay.
    buildRows();
    showFigures();
    // The figures are shown before the problems are reported.
    if (!m_run->result.complete) store::Messages::information(m_run->result.problems.join(QLatin1Char('\n')));
}

void TResultMainNewDlg::ComboBox1Click(int level) {
    // Without a run, before the first computation or after a failed one, the choice changes
    // nothing; the level is the choice's index, 0 for "Mietstufe 1".
    if (!m_run) return;
    m_run->input.rentLevel = level;
    m_run->recompute();
    showFigures();
}

void TResultMainNewDlg::MopTypeChange(int row, int diet) {
    // A row outside the current needs is ignored. The diet is stored by the person's ident, not by
    // row.
    if (!m_run || row < 0 || row >= int(m_run->result.additionalNeeds.size())) return;
    m_run->input.dietByPerson[m_run->result.additionalNeeds[row].ident] = diet;
    m_run->recompute();
    showFigures();
}

void TResultMainNewDlg::clearFigures() {
    // The grids with person rows lose every row, diet choices included; the fixed grids keep their
    // captions and lose their figures.
    PersonTree->setRowCount(0);
    MorePowerTree->setRowCount(0);
    EkTree->setRowCount(0);
    VermTree->setRowCount(0);
    for (QTableWidget* t : {MainLiv, ColdLiv, HotLiv, AlgTree, ResultTree})
        for (int r = 0; r < t->rowCount(); ++r)
            setText(t, r, 1, QString(), Qt::AlignRight);
    // The supplement's first caption, which each result sets, returns to its default.
    setText(AlgTree, 0, 0, captions::supplementRows().first());
    for (QLabel* l : {rSatzSumme, MorePowerSumme, LivingCost, ALGSumme, EKSumme, VermSumme})
        l->setText(formatMoney(0));
    REsultSumme->setText(formatMoney(0));
    {
        // The rent level returns to the first without calling ComboBox1Click.
        const QSignalBlocker block(ComboBox1);
        ComboBox1->setCurrentIndex(0);
    }
    for (QTableWidget* t : {PersonTree, MorePowerTree, EkTree, VermTree})
        fitHeight(t);
}

// Called once per computation; a new rent level or diet only refills the rows through showFigures.
void TResultMainNewDlg::buildRows() {
    const EstimateResult& r = m_run->result;
    PersonTree->setRowCount(int(r.persons.size()));
    MorePowerTree->setRowCount(int(r.additionalNeeds.size()));
    QStringList diets;
    // The diets keep the set's order, so a choice's index is the diet index the input stores.
    for (const Diet& d : m_run->set.diets)
        diets << d.text;
    const QString dietCaption = captions::additionalNeedBands().at(1);
    for (int row = 0; row < MorePowerTree->rowCount(); ++row) {
        // A new choice per row, bound to its own row for MopTypeChange; setCellWidget deletes any
        // widget it replaces.
        auto* choice = new QComboBox(MorePowerTree);
        choice->setObjectName(QStringLiteral("MopType%1").arg(row));
        choice->addItems(diets);
        choice->setMaxVisibleItems(20);
        choice->view()->setMinimumWidth(300);
        choice->setAccessibleName(dietCaption + QStringLiteral(" – ") + r.additionalNeeds[row].name);
        MorePowerTree->setCellWidget(row, 4, choice);
        connect(choice, qOverload<int>(&QComboBox::activated), this,
                [this, row](int diet) { MopTypeChange(row, diet); });
    }
    EkTree->setRowCount(int(r.income.size()));
    VermTree->setRowCount(int(r.assets.size()));

    // The rent ceilings in force, one row per household size and one for each further person.
    LivingLevel->setRowCount(RentTableSizes + 1);
    for (int size = 0; size <= RentTableSizes; ++size)
        for (int level = 0; level < RentLevelCount; ++level)
            setMoney(LivingLevel, size, level,
                     size < RentTableSizes ? m_run->set.rentCeilings[size][level]
                                           : m_run->set.rentCeilingFurtherPerson[level]);
    for (QTableWidget* t : {PersonTree, MorePowerTree, EkTree, VermTree})
        fitHeight(t);
    // Runs after the diet choices exist, so they take their place in the tab order.
    chainInReadingOrder();
}

void TResultMainNewDlg::showFigures() {
    // Writes into the rows buildRows made; runs after each computation and each recompute.
    const EstimateResult& r = m_run->result;
    for (int row = 0; row < int(r.persons.size()); ++row) {
        const PersonRate& p = r.persons[row];
        setText(PersonTree, row, 0, p.name);
        setText(PersonTree, row, 1, formatDate(p.birthDate), Qt::AlignCenter);
        setText(PersonTree, row, 2, p.age ? QString::number(*p.age) : QString(), Qt::AlignRight);
        setMoney(PersonTree, row, 3, p.rate);
        setText(PersonTree, row, 4, p.ident);
        setText(PersonTree, row, 5, typeText(p.type));
        // A level shows as its number. A person with an age but no level is marked as no member;
        // without an age the cell stays empty.
        setText(PersonTree, row, kLevelColumn,
                p.level ? QString::number(*p.level) : p.age ? captions::notMember() : QString(),
                Qt::AlignCenter);
        setMoney(PersonTree, row, kChildSupplementColumn, p.childSupplement);
        PersonTree->item(row, 0)->setToolTip(typeText(p.type));
    }
    rSatzSumme->setText(formatMoney(r.ratesTotal));

    for (int row = 0; row < int(r.additionalNeeds.size()); ++row) {
        const AdditionalNeed& a = r.additionalNeeds[row];
        setText(MorePowerTree, row, 0, a.name);
        setMoney(MorePowerTree, row, 1, a.pregnancy);
        setMoney(MorePowerTree, row, 2, a.singleParent);
        setMoney(MorePowerTree, row, 3, a.disability);
        if (QComboBox* choice = dietChoice(row)) {
            // Blocked so that showing the diet does not call MopTypeChange and recompute again.
            const QSignalBlocker block(choice);
            choice->setCurrentIndex(a.dietIndex);
        }
        setMoney(MorePowerTree, row, 5, a.diet);
        setMoney(MorePowerTree, row, 6, a.total);
        setMoney(MorePowerTree, row, kHotWaterColumn, a.hotWater);
    }
    MorePowerSumme->setText(formatMoney(r.additionalNeedsTotal));

    // The household figures are counts and areas, not amounts.
    for (int row = 0; row < 5; ++row)
        setText(MainLiv, row, 1, formatNumber(r.housing.household[row]), Qt::AlignRight);
    for (int row = 0; row < 5; ++row)
        setMoney(ColdLiv, row, 1, r.housing.rent[row]);
    for (int row = 0; row < 7; ++row)
        setMoney(HotLiv, row, 1, r.housing.heating[row]);
    {
        // Blocked so that showing the level does not call ComboBox1Click again.
        const QSignalBlocker block(ComboBox1);
        ComboBox1->setCurrentIndex(m_run->input.rentLevel);
    }
    LivingCost->setText(formatMoney(r.housing.total));

    // The first row's caption comes with each result.
    setText(AlgTree, 0, 0, r.supplement.firstCaption);
    for (int row = 0; row < 8; ++row)
        setMoney(AlgTree, row, 1, r.supplement.rows[row]);
    // The total is row 6, the row coloured in the grid.
    ALGSumme->setText(formatMoney(r.supplement.rows[6]));

    for (int row = 0; row < int(r.income.size()); ++row) {
        const IncomeRow& i = r.income[row];
        setText(EkTree, row, 0, i.name);
        setMoney(EkTree, row, 1, i.income);
        setMoney(EkTree, row, 2, i.deductions);
        setMoney(EkTree, row, 3, i.exemption);
        setMoney(EkTree, row, 4, i.counted);
        setText(EkTree, row, kCoveredColumn, i.needCovered ? captions::needCovered() : QString());
    }
    // The last row is the household's "Gesamt", and its counted income is the section total.
    boldRow(EkTree, EkTree->rowCount() - 1);
    EKSumme->setText(formatMoney(r.income.back().counted));

    for (int row = 0; row < int(r.assets.size()); ++row) {
        const AssetRow& a = r.assets[row];
        setText(VermTree, row, 0, a.name);
        setMoney(VermTree, row, 1, a.assets);
        setMoney(VermTree, row, 2, a.deductions);
        setMoney(VermTree, row, 3, a.allowance);
        setMoney(VermTree, row, 4, a.counted);
    }
    boldRow(VermTree, VermTree->rowCount() - 1);
    VermSumme->setText(formatMoney(r.assets.back().counted));

    for (int row = 0; row < 7; ++row)
        setMoney(ResultTree, row, 1, r.result[row]);
    // An incomplete estimate shows no expected benefit, only that it could not be computed.
    if (!r.complete) setText(ResultTree, ResultBenefit, 1, QStringLiteral("–"), Qt::AlignRight);
    REsultSumme->setText(resultLabel(r));
    // The problems appear as a tooltip, which is cleared when the result is complete so no earlier
    // list remains.
    if (!r.complete)
        REsultSumme->setToolTip(r.problems.join(QLatin1Char('\n')));
    else
        REsultSumme->setToolTip(QString());
}
