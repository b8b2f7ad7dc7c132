/*
 * Sets up a frameless read-only text view that follows its own content. A new width or text makes
 * the document's layout report its size, and that signal calls fitHeight.
 */
#include "path_text.h"

#include <QAbstractTextDocumentLayout>

#include <algorithm>
#include <cmath>

PathText::PathText(QWidget *parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(0);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    // The lines change with the width the page gives and with the text.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &PathText::fitHeight);
    // The signal tells only of later changes, so the first height is set by hand.
    fitHeight();
}

void PathText::fitHeight()
{
    // Rounded up, so that a height of 33.2 gives 34 and the last line is not cut.
    const int lines = int(std::ceil(document()->size().height()));
    setFixedHeight(std::max(lines, fontMetrics().height()));
}
