// The last page's path of the program: bold text on the page's background
// that the mouse can select and copy whole, wrapped anywhere at the page's
// width (a path has no blanks to wrap at) and as high as its lines. It asks
// for no width of its own, so a long path never widens the page past the
// screen.
#pragma once

#include <QString>
#include <QTextEdit>

class PathText : public QTextEdit
{
    Q_OBJECT

public:
    explicit PathText(QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }

private:
    void fitHeight();
};
