/*
 * A modal dialog for editing one person's list of income entries in a fixed grid, shaped entirely
 * by an IncomeDetailKind: caption, note, columns, table and column prefix. The constructor builds
 * the widgets and gives the grid a GridStorage whose column names come from the prefix and whose
 * application and person are read from members each time they are needed. Show must run first to
 * set those members; it then loads the grid and runs the dialog, and done saves before the dialog
 * may close.
 */
#include "IncomeDetailDialog.h"

#include "PageBuilder.h"
#include "ServerObjects.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

IncomeDetailDialog::IncomeDetailDialog(const IncomeDetailKind& kind, QWidget* parent)
    : QDialog(parent)
    , m_kind(kind) {
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("TitleLabel"));
    m_title->setStyleSheet(
        QStringLiteral("color: navy; font-size: 16px; font-weight: bold; font-style: italic;"));
    layout->addWidget(m_title);

    auto* note = new QLabel(kind.note, this);
    note->setObjectName(QStringLiteral("NoteLabel"));
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* middle = new QHBoxLayout;
    // The grid has a fixed count of kRows rows with the kind's columns; the clear buttons empty
    // rows in place rather than removing them.
    m_grid = new FixedGrid(kRows, kind.columns, this);
    m_grid->setObjectName(QStringLiteral("DetailGrid"));
    m_grid->setAccessibleName(kind.caption);
    // With the grid as buddy, a mnemonic in the note text moves focus into the grid.
    note->setBuddy(m_grid);
    middle->addWidget(m_grid, 1);

    auto* side = new QVBoxLayout;
    auto* clearRow = forms::clearButton(false, QStringLiteral("ClearRowButton"),
                                 QStringLiteral("Inhalt der aktuellen Zeile löschen"), this);
    auto* clearAll = forms::clearButton(true, QStringLiteral("ClearAllButton"),
                                 QStringLiteral("Inhalt der gesamten Tabelle löschen"), this);
    side->addWidget(clearRow);
    side->addWidget(clearAll);
    side->addStretch(1);
    middle->addLayout(side);
    layout->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("&Schließen"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setToolTip(QStringLiteral("Speichern und schließen (Alt+S)"));
    close->setDefault(false);
    close->setAutoDefault(false); // Enter belongs to the grid's cell editors
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(clearRow, &QToolButton::clicked, this, [this] { ClearGridRow(m_grid); });
    connect(clearAll, &QToolButton::clicked, this, [this] { ClearGridAll(m_grid); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    forms::nameInputs(this);

    // All twenty rows in view, without a scroll bar.
    m_grid->setMinimumHeight(m_grid->horizontalHeader()->sizeHint().height() +
                             kRows * m_grid->verticalHeader()->defaultSectionSize() +
                             2 * m_grid->frameWidth());
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Minimum width is the row header, both frame edges and the sum of the declared column widths,
    // so every column opens at full width.
    int width = m_grid->verticalHeader()->sizeHint().width() + 2 * m_grid->frameWidth();
    for (const GridColumn& c : kind.columns)
        width += c.width;
    m_grid->setMinimumWidth(width);
    // Resizing after the minimums are set opens the dialog at the size that fits the whole grid.
    resize(sizeHint());

    const QString p = kind.prefix;
    GridStorage storage;
    storage.table = kind.table;
    // With a prefix "X" the storage uses X_IDENT, X_INDEX_MAINHEADER and X_INDEX_PERSON, and
    // orders rows by X_SIGN.
    storage.identColumn = p + QStringLiteral("_IDENT");
    storage.applicationColumn = p + QStringLiteral("_INDEX_MAINHEADER");
    storage.personColumn = p + QStringLiteral("_INDEX_PERSON");
    // These lambdas read the members when called, so loading and saving follow whatever
    // application and person Show set last.
    storage.application = [this] { return m_application; };
    storage.person = [this] { return m_person; };
    storage.orderBy = p + QStringLiteral("_SIGN");
    const int deciding = kind.decidingColumn;
    // A row counts as filled only when its amount in the kind's deciding column is above zero;
    // text with a zero amount does not make it filled.
    storage.filled = [this, deciding](int row) { return m_grid->amount(row, deciding) > 0; };
    m_grid->setStorage(storage);
}

// The keys are set before load because load reads them through the storage lambdas; exec blocks
// until the dialog closes and returns its result.
int IncomeDetailDialog::Show(const QString& application, const QString& person, const QString& displayName) {
    m_application = application;
    m_person = person;
    m_title->setText(m_kind.titlePrefix + displayName);
    m_grid->load();
    m_grid->setCurrentCell(0, 0);
    m_grid->setFocus();
    return exec();
}

void IncomeDetailDialog::done(int result) {
    // A list that could not be stored keeps the dialog open with the entries as typed: the user has
    // been told and can try again or clear the rows; the stored list is still the one from before.
    if (isVisible() && !m_grid->save(SaveMode::Report)) return;
    QDialog::done(result);
}
