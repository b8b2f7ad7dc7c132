#include "message_box.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace {

// Lines longer than this wrap, as QMessageBox's do.
constexpr int widestText = 500;

}  // namespace

MessageBox::MessageBox(QStyle::StandardPixmap icon, const QString &caption, const QString &text,
                       QDialogButtonBox::StandardButtons buttons, QWidget *parent)
    : QDialog(parent), m_text(new QTextEdit(this)), m_buttons(new QDialogButtonBox(buttons, this))
{
    setWindowTitle(caption);

    auto *iconLabel = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    iconLabel->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(iconSize, iconSize));

    // Read-only text on the box's own background, which the mouse can
    // select and copy, as a message box's label.
    m_text->setPlainText(text);
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->viewport()->setAutoFillBackground(false);
    m_text->document()->setDocumentMargin(0);
    m_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    if (QPushButton *ok = m_buttons->button(QDialogButtonBox::Ok)) {
        ok->setDefault(true);
        ok->setFocus();
    }
    connect(m_buttons, &QDialogButtonBox::clicked, this,
            [this](QAbstractButton *clicked) { done(m_buttons->standardButton(clicked)); });

    auto *layout = new QGridLayout(this);
    layout->addWidget(iconLabel, 0, 0, Qt::AlignTop);
    layout->addWidget(m_text, 0, 1);
    layout->addWidget(m_buttons, 1, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    fitText();
}

QString MessageBox::text() const
{
    return m_text->toPlainText();
}

QAbstractButton *MessageBox::button(QDialogButtonBox::StandardButton which) const
{
    return m_buttons->button(which);
}

// As wide as the longest line, up to the widest text; as high as the lines
// are once wrapped at that width.
void MessageBox::fitText()
{
    ensurePolished();
    const QFontMetrics metrics(m_text->font());
    int longest = 0;
    for (const QString &line : m_text->toPlainText().split(QLatin1Char('\n')))
        longest = std::max(longest, metrics.horizontalAdvance(line));
    const int width = std::min(longest + 2, widestText);
    m_text->setLineWrapMode(QTextEdit::FixedPixelWidth);
    m_text->setLineWrapColumnOrWidth(width);
    const qreal height = m_text->document()->size().height();
    m_text->setFixedSize(width, std::max(1, int(std::ceil(height))));
}
