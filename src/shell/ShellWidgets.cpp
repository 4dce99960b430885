/*
 * Provides the shared building blocks of the shell's dialogs: picture paths under the program's
 * Daten/Bilder folder, header and footer strips, flat and image buttons, and line-edit styling and
 * upper-casing. The strips, fields and lists use kBarRed, kBarGreen and kBarBlue, the colour the
 * navigation bar paints, so they match it. Each helper creates its widget under the given parent,
 * which then owns it.
 */
#include "ShellWidgets.h"

#include "Paths.h"

#include <QHBoxLayout>
#include <QValidator>

namespace shell {

namespace {

// Turns the text into upper case while it is typed, so that the cursor stays where it was.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Never refuses input; only the case changes. The cursor position argument is left as it is.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

QString picture(const QString& name) {
    // A bare file name such as "forward.png" is joined to Daten/Bilder/ and resolved by
    // store::programPath.
    return store::programPath(QStringLiteral("Daten/Bilder/") + name);
}

QFrame* headerStrip(const QString& title, QWidget* parent, QLabel** titleLabel) {
    auto* strip = new QFrame(parent);
    strip->setObjectName(QStringLiteral("HeaderStrip"));
    strip->setFixedHeight(40);
    // The image is stretched over the whole strip. The object-name selector keeps the border image
    // off the title label inside it.
    strip->setStyleSheet(QStringLiteral("#HeaderStrip { border-image: url(%1) 0 0 0 0 stretch stretch; }")
                             .arg(picture("header.png")));
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(12, 0, 12, 2);
    auto* label = new QLabel(title, strip);
    label->setObjectName(QStringLiteral("HeaderTitle"));
    label->setStyleSheet(
        QStringLiteral("color: navy; font-size: 17px; font-weight: bold; font-style: italic;"));
    layout->addWidget(label);
    layout->addStretch(1);
    // Optional. When given, the caller receives the label so it can change the title later, as
    // OpenAntrag's Label1 does.
    if (titleLabel) *titleLabel = label;
    return strip;
}

QFrame* footerStrip(const QString& text, QWidget* parent) {
    auto* strip = new QFrame(parent);
    strip->setObjectName(QStringLiteral("FooterStrip"));
    strip->setFixedHeight(22);
    strip->setStyleSheet(
        QStringLiteral("#FooterStrip { background: rgb(%1,%2,%3); border-top: 1px solid navy; }"
                       "#FooterStrip QLabel { color: #2A2A6A; font-size: 11px; }")
            .arg(kBarRed)
            .arg(kBarGreen)
            .arg(kBarBlue));
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->addWidget(new QLabel(text, strip));
    layout->addStretch(1);
    return strip;
}

QString footerText() {
    return QStringLiteral("Velmora · Antragserstellung leicht gemacht");
}

QPushButton* flatButton(const QString& text, const QString& objectName, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    // Flat buttons rely entirely on the style sheet below for their frame and colours.
    b->setFlat(true);
    // Enter means what each dialog says it means, never "the button that happens to be the default".
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(30);
    b->setStyleSheet(QStringLiteral(
        "QPushButton { color: navy; font-weight: bold; padding: 4px 14px; border: 1px solid #8C8CD8;"
        " border-radius: 4px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 "
        "#DCDCFF); }"
        "QPushButton:hover { background: #C6C6FF; }"
        "QPushButton:pressed { background: #A8A8F0; }"
        "QPushButton:focus { border: 1px solid navy; }"));
    return b;
}

QToolButton* imageButton(const QString& pictureName, const QString& hint, const QString& objectName,
                         QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setIcon(QIcon(picture(pictureName)));
    b->setIconSize(QSize(28, 28));
    b->setToolTip(hint);
    // The picture says nothing to a screen reader.
    b->setAccessibleName(hint);
    // Auto-raise shows the button's frame only while the mouse is over it.
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

void styleField(QLineEdit* edit) {
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(%1,%2,%3); border: 1px solid #7070B0;"
                                       " padding: 2px; lineedit-password-character: 42; }")
                            .arg(kBarRed)
                            .arg(kBarGreen)
                            .arg(kBarBlue));
}

void upperCase(QLineEdit* edit) {
    // The validator is a child of the edit, so it is deleted with it; setValidator replaces any
    // validator set before.
    edit->setValidator(new UpperCaseValidator(edit));
}

} // namespace shell
