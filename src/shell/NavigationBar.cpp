/*
 * Builds the navigation bar as a scroll area holding one vertical layout of caption buttons and
 * item containers, one pair per panel, followed by a stretch. addPanel creates a panel's caption
 * and item buttons and wires their clicks. A caption click opens its panel through setOpenPanel,
 * which shows only that panel's items. An item click presses that item alone through press, then
 * emits itemClicked. Items never toggle themselves, so the pressed state changes only through
 * press, releaseItems and markItem.
 */
#include "NavigationBar.h"

#include "ShellWidgets.h"

#include <QPainter>
#include <QScrollArea>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// Used for caption text, pressed item text, and the pressed item's frame and marker bar.
const QColor kNavy(0, 0, 128);

// A panel's caption: opens the panel.
class PanelCaption : public QAbstractButton {
public:
    // The 19-pixel font is the largest a caption is drawn with; paintEvent may draw a smaller copy
    // when the text is too wide.
    PanelCaption(const QString& text, QWidget* parent)
        : QAbstractButton(parent) {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(34);
        QFont f = font();
        f.setPixelSize(19);
        f.setBold(true);
        f.setItalic(true);
        setFont(f);
    }
    // Set by NavigationBar::setOpenPanel. It only changes the lower gradient colour, so a change
    // shows only after update(), which setOpenPanel calls.
    bool open = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(2, 1, -2, -1);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        // underMouse is read again on each paint, and enterEvent and leaveEvent trigger those
        // paints, so the lighter top follows the mouse.
        g.setColorAt(0, underMouse() ? QColor(255, 255, 255) : QColor(246, 246, 255));
        g.setColorAt(1, open ? QColor(176, 176, 240) : QColor(214, 214, 255));
        p.setPen(QPen(QColor(120, 120, 200), 1));
        p.setBrush(g);
        p.drawRoundedRect(r, 4, 4);
        p.setPen(kNavy);
        // The caption keeps its size as long as it fits; a longer one is made smaller, never cut off.
        QFont f = font();
        const QRectF textRect = r.adjusted(8, 0, -4, 0);
        // Shrinks one pixel at a time and stops at 13. Example: a caption 150 pixels wide at 19 in
        // a 154-pixel bar loses pixels until it fits the roughly 136-pixel text box. If it is
        // still too wide at 13, it is drawn at 13.
        while (f.pixelSize() > 13 && QFontMetrics(f).horizontalAdvance(text()) > textRect.width())
            f.setPixelSize(f.pixelSize() - 1);
        p.setFont(f);
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text());
    }
    void enterEvent(QEnterEvent* e) override {
        update();
        QAbstractButton::enterEvent(e);
    }
    void leaveEvent(QEvent* e) override {
        update();
        QAbstractButton::leaveEvent(e);
    }
};

// An item of a panel: a flat button whose text may take two lines.
class PanelItem : public QAbstractButton {
public:
    // `height` is a minimum that resizeEvent may raise but never lower.
    PanelItem(const QString& text, int height, QWidget* parent)
        : QAbstractButton(parent) {
        setText(text);
        setToolTip(text);
        // Checkable so that isChecked can carry the pressed state; nextCheckState is empty, so a
        // click alone does not change it.
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(height);
        m_height = height;
        // The low items of the long panels take a smaller font, so that most captions fit one line.
        QFont f = font();
        // Example: an itemHeight of 28 gives an 11-pixel font, and 30 or more gives 12.
        f.setPixelSize(height < 30 ? 11 : 12);
        setFont(f);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = frameRect();
        // Pressed, or held down during a click: a white rounded frame with a 4-pixel navy bar on
        // the left, inset 3 pixels top and bottom.
        if (isChecked() || isDown()) {
            p.setPen(QPen(kNavy, 1));
            p.setBrush(QColor(255, 255, 255));
            p.drawRoundedRect(r, 3, 3);
            p.fillRect(QRectF(r.left(), r.top() + 3, 4, r.height() - 6), kNavy);
        } else if (underMouse()) {
            p.setPen(QPen(QColor(140, 140, 220), 1));
            p.setBrush(QColor(226, 226, 255));
            p.drawRoundedRect(r, 3, 3);
        }
        p.setPen(isChecked() ? kNavy : QColor(20, 20, 90));
        // The text box starts 12 pixels right of the frame, leaving room for the marker bar.
        p.drawText(textRect(), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text());
    }
    void enterEvent(QEnterEvent* e) override {
        update();
        QAbstractButton::enterEvent(e);
    }
    void leaveEvent(QEvent* e) override {
        update();
        QAbstractButton::leaveEvent(e);
    }
    // The bar decides what a click means: it always presses, never releases.
    void nextCheckState() override {}
    // A caption that wraps to more lines than the item's height holds makes the item taller, so that
    // no line is cut off.
    void resizeEvent(QResizeEvent* e) override {
        // Before the first layout the width can be 0 or less, and then no height is worked out.
        const int textWidth = int(textRect().width());
        if (textWidth > 0) {
            // Measures the wrapped caption in a box 1000 pixels tall and adds 6 pixels of padding.
            // Example: a caption measuring 30 gives 36, so an item built with height 28 grows to
            // 36. A one-line caption leaves the item at its requested height.
            const int needed =
                fontMetrics().boundingRect(QRect(0, 0, textWidth, 1000), Qt::TextWordWrap, text()).height() + 6;
            setFixedHeight(std::max(m_height, needed));
        }
        QAbstractButton::resizeEvent(e);
    }

private:
    // The marked item's frame, and the caption's place inside it.
    QRectF frameRect() const { return QRectF(rect()).adjusted(6, 1, -4, -1); }
    QRectF textRect() const { return frameRect().adjusted(12, 0, -4, 0); }

    // The requested height, kept so a later resize can shrink the item back to it but not below.
    int m_height;
};

} // namespace

// Fixed at 180 pixels wide with horizontal scrolling off. The scroll area resizes its content to
// the viewport width, so long panels scroll vertically only.
NavigationBar::NavigationBar(QWidget* parent)
    : QWidget(parent)
    , m_scroll(new QScrollArea(this)) {
    setObjectName(QStringLiteral("MainBar"));
    setFixedWidth(180);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    m_scroll->setObjectName(QStringLiteral("MainBarScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // Neither the viewport nor the content fills its background, so the colour drawn by
    // NavigationBar::paintEvent shows behind the panels.
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget(m_scroll);
    content->setAutoFillBackground(false);
    m_layout = new QVBoxLayout(content);
    m_layout->setContentsMargins(2, 4, 2, 4);
    m_layout->setSpacing(2);
    m_layout->addStretch(1);
    m_scroll->setWidget(content);
}

int NavigationBar::addPanel(const QString& caption, int itemHeight, const QStringList& items) {
    // The count before appending, so it equals the panel's position in m_panels. The click lambdas
    // capture it and `i` by value.
    const int index = m_panels.size();
    Panel panel;
    QWidget* content = m_scroll->widget();
    panel.caption = new PanelCaption(caption, content);
    panel.caption->setObjectName(QStringLiteral("MainBarPanel%1").arg(index));
    panel.items = new QWidget(content);
    auto* itemLayout = new QVBoxLayout(panel.items);
    itemLayout->setContentsMargins(0, 2, 0, 6);
    itemLayout->setSpacing(1);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new PanelItem(items.at(i), itemHeight, panel.items);
        button->setObjectName(QStringLiteral("MainBarItem%1_%2").arg(index).arg(i));
        itemLayout->addWidget(button);
        // press runs before the signal, so a receiver that calls pressedItem already sees the
        // clicked item.
        connect(button, &QAbstractButton::clicked, this, [this, index, i] {
            press(index, i);
            emit itemClicked(index, i);
        });
        panel.buttons.append(button);
    }
    // Every panel starts hidden; only the first one added is opened, by the check at the end.
    panel.items->setVisible(false);
    connect(panel.caption, &QAbstractButton::clicked, this, [this, index] { setOpenPanel(index); });
    // Before the closing stretch, so that the panels stay together at the top.
    m_layout->insertWidget(m_layout->count() - 1, panel.caption);
    m_layout->insertWidget(m_layout->count() - 1, panel.items);
    m_panels.append(panel);
    // m_open is below zero only until the first panel is added, so later panels stay closed.
    if (m_open < 0) setOpenPanel(index);
    return index;
}

int NavigationBar::itemCount(int panel) const {
    // An out-of-range panel gives 0, which also makes itemButton return null for it.
    return panel >= 0 && panel < m_panels.size() ? m_panels.at(panel).buttons.size() : 0;
}

void NavigationBar::setOpenPanel(int panel) {
    // An out-of-range index is ignored and leaves m_open unchanged.
    if (panel < 0 || panel >= m_panels.size()) return;
    m_open = panel;
    for (int p = 0; p < m_panels.size(); ++p) {
        // The cast holds because addPanel creates every caption as a PanelCaption.
        static_cast<PanelCaption*>(m_panels.at(p).caption)->open = p == panel;
        m_panels.at(p).caption->update();
        m_panels.at(p).items->setVisible(p == panel);
    }
}

int NavigationBar::pressedItem(int panel) const {
    if (panel < 0 || panel >= m_panels.size()) return -1;
    const auto& buttons = m_panels.at(panel).buttons;
    // Returns the first checked button; press leaves at most one checked per panel.
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons.at(i)->isChecked()) return i;
    return -1;
}

void NavigationBar::releaseItems(int panel) {
    if (panel < 0 || panel >= m_panels.size()) return;
    for (QAbstractButton* b : m_panels.at(panel).buttons)
        b->setChecked(false);
}

// Does not check `panel`; its callers are the item lambda, which has a valid index, and markItem
// after its own check. An item index out of range releases every item of the panel.
void NavigationBar::press(int panel, int item) {
    const auto& buttons = m_panels.at(panel).buttons;
    for (int i = 0; i < buttons.size(); ++i)
        buttons.at(i)->setChecked(i == item);
}

void NavigationBar::markItem(int panel, int item) {
    // Releasing all panels first leaves at most one pressed item in the whole bar.
    for (int p = 0; p < m_panels.size(); ++p)
        releaseItems(p);
    // An invalid panel is ignored here, so every item stays released and the open panel does not
    // change.
    setOpenPanel(panel);
    if (panel >= 0 && panel < m_panels.size() && item >= 0 && item < m_panels.at(panel).buttons.size()) {
        press(panel, item);
        // Scrolls the bar so that the item is visible inside a long panel.
        m_scroll->ensureWidgetVisible(m_panels.at(panel).buttons.at(item));
    }
}

QAbstractButton* NavigationBar::panelButton(int panel) const {
    return panel >= 0 && panel < m_panels.size() ? m_panels.at(panel).caption : nullptr;
}

QAbstractButton* NavigationBar::itemButton(int panel, int item) const {
    // itemCount already checks the panel index, so both indices are checked before the lookup.
    return item >= 0 && item < itemCount(panel) ? m_panels.at(panel).buttons.at(item) : nullptr;
}

void NavigationBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The background colour that the scroll area and the styled fields elsewhere show through or
    // copy.
    p.fillRect(rect(), QColor(shell::kBarRed, shell::kBarGreen, shell::kBarBlue));
    p.setPen(QColor(120, 120, 200));
    p.drawLine(rect().topRight(), rect().bottomRight());
}
