/*
 * Builds and runs the modal choice shown after the login: a framed start picture beside three flat
 * buttons, of which the third is hidden, each storing a step and accepting the dialog. AskNextStep
 * runs the dialog and returns the stored step only when it was accepted, and NoStep otherwise.
 * showEvent resets the step on every showing, so an earlier answer never carries into a later run.
 * Rejecting asks whether to end the work and, on yes, ends the program after the dialog has
 * closed.
 */
#include "MainChoice.h"

#include "Messages.h"
#include "ProgramEnd.h"
#include "ShellWidgets.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

// Created on first use by the main window's instance helper and cleared again when that window is
// destroyed.
TMainChoiceDlg* MainChoiceDlg = nullptr;

namespace {

// The start picture without its "starting" line at the bottom, in a frame of its own.
QPixmap choicePicture(const QPixmap& start) {
    // Keeps the top seven eighths of the picture: a 400-pixel-high picture gives a 350-pixel part,
    // with integer division rounding down.
    const QRect part(0, 0, start.width(), start.height() * 7 / 8);
    QPixmap framed(part.size());
    framed.fill(Qt::transparent);
    QPainter p(&framed);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // The outline is inset by 2 pixels on each side so the 3-pixel border drawn along it stays
    // inside the pixmap; 22 is the corner radius.
    outline.addRoundedRect(QRectF(part).adjusted(2, 2, -2, -2), 22, 22);
    p.setClipPath(outline);
    p.drawPixmap(0, 0, start, 0, 0, part.width(), part.height());
    // Clipping is switched off before the border is drawn, so the same path does not cut the pen
    // in half.
    p.setClipping(false);
    p.setPen(QPen(QColor(0, 0, 128), 3));
    p.drawPath(outline);
    p.end();
    // Scaled last, so border and corners shrink with the picture; the result is always 200 pixels
    // wide and keeps its aspect ratio.
    return framed.scaledToWidth(200, Qt::SmoothTransformation);
}

} // namespace

TMainChoiceDlg::TMainChoiceDlg(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("MainChoiceDlg"));
    setWindowTitle(QStringLiteral("Nächste Schritte"));
    setFixedSize(506, 294);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(shell::headerStrip(QStringLiteral("Wählen Sie Ihren nächsten Schritt"), this));

    auto* middle = new QWidget(this);
    auto* row = new QHBoxLayout(middle);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(18);
    auto* image = new QLabel(middle);
    image->setObjectName(QStringLiteral("Image1"));
    const QPixmap picture(shell::picture("start.png"));
    // A missing picture leaves the label empty rather than drawing a frame around nothing.
    if (!picture.isNull()) image->setPixmap(choicePicture(picture));
    row->addWidget(image, 0, Qt::AlignVCenter);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    SpeedButton1 =
        shell::flatButton(QStringLiteral("Neuen Antrag erstellen"), QStringLiteral("SpeedButton1"), middle);
    SpeedButton2 = shell::flatButton(QStringLiteral("Bestehenden Antrag bearbeiten"),
                                     QStringLiteral("SpeedButton2"), middle);
    SpeedButton3 = shell::flatButton(QStringLiteral("Änderungsmitteilung erstellen"),
                                     QStringLiteral("SpeedButton3"), middle);
    for (QPushButton* b : {SpeedButton1, SpeedButton2, SpeedButton3}) {
        b->setMinimumHeight(44);
        // Each button is a choice: Enter presses the one the focus is on.
        b->setAutoDefault(true);
        buttons->addWidget(b);
    }
    // SpeedButton2 is the default and also gets the focus in showEvent, so a plain Enter opens an
    // existing application.
    SpeedButton2->setDefault(true);
    // Built and connected but kept hidden; if shown, its click still yields ChangeNotice.
    SpeedButton3->setVisible(false);
    auto* hint = new QLabel(
        QStringLiteral("Legen Sie einen weiteren Antrag an oder öffnen Sie einen gespeicherten, um ihn "
                       "weiter auszufüllen, zu prüfen oder auszudrucken."),
        middle);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #55558A;"));
    buttons->addWidget(hint);
    buttons->addStretch(1);
    row->addLayout(buttons, 1);
    layout->addWidget(middle, 1);
    layout->addWidget(shell::footerStrip(shell::footerText(), this));

    connect(SpeedButton1, &QPushButton::clicked, this, [this] { choose(NewApplication); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { choose(OpenApplication); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { choose(ChangeNotice); });
}

int TMainChoiceDlg::AskNextStep() {
    exec();
    // In this file only choose() accepts, and it sets m_step first; any other way out yields
    // NoStep.
    return result() == Accepted ? m_step : NoStep;
}

void TMainChoiceDlg::showEvent(QShowEvent* event) {
    // Reset on each showing because the dialog object is reused across runs.
    m_step = NoStep;
    QDialog::showEvent(event);
    // Focus is set after the base handler, so it lands on the default choice every time.
    SpeedButton2->setFocus();
}

void TMainChoiceDlg::choose(int step) {
    // The step is stored before accept(), so AskNextStep can read it once exec returns.
    m_step = step;
    accept();
}

void TMainChoiceDlg::reject() {
    // Cancel keeps the dialog open, because returning here skips QDialog::reject.
    if (!store::Messages::confirmYesCancel(QStringLiteral("Wollen Sie Ihre Arbeit beenden?"))) return;
    QDialog::reject();
    // endProgram runs after the dialog has closed, so exec in AskNextStep returns and the caller
    // gets NoStep.
    shell::endProgram();
}
