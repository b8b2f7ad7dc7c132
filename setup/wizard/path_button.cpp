#include "path_button.h"

#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolTip>

namespace {

// A "&" in a path is text, not a shortcut mark.
QString asCaption(const QString &text)
{
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// A tooltip that looks like markup is shown as markup: a folder named
// "<b>x</b>" would show in bold, without its tags. The path goes in escaped.
// Markup is wrapped to a box where a plain tooltip keeps to one line while
// it fits the screen, so a path that fits is kept on one line.
QString asToolTip(const QString &path, const QWidget *button)
{
    const bool fits = QFontMetrics(QToolTip::font()).horizontalAdvance(path) < button->screen()->geometry().width();
    return (fits ? QStringLiteral("<p style='white-space:pre'>") : QStringLiteral("<p>")) + path.toHtmlEscaped() +
           QStringLiteral("</p>");
}

}  // namespace

PathButton::PathButton(QWidget *parent)
    : QPushButton(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setAutoDefault(false);
}

void PathButton::setPath(const QString &path)
{
    m_path = path;
    setText(asCaption(path));
    setToolTip(asToolTip(path, this));
    update();
}

QString PathButton::shownPath(const QStyleOptionButton &option) const
{
    // What the style puts around a caption: the button's width less that is
    // the room for the text.
    QStyleOptionButton bare = option;
    bare.text.clear();
    bare.icon = QIcon();
    const int around = style()->sizeFromContents(QStyle::CT_PushButton, &bare, QSize(0, 0), this).width();
    return fontMetrics().elidedText(m_path, Qt::ElideMiddle, width() - around);
}

void PathButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = asCaption(shownPath(option));
    painter.drawControl(QStyle::CE_PushButton, option);
}
