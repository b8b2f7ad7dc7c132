// The target page's folder button: its caption is a path, drawn whole when
// it fits and else shortened in the middle to the button's width; the whole
// path is its tooltip. However long the path, the button asks for no width
// of its own, so it never widens the page past the screen.
#pragma once

#include <QPushButton>
#include <QString>

class PathButton : public QPushButton
{
    Q_OBJECT

public:
    explicit PathButton(QWidget *parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString &path);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The path as it fits the button's inside, "..." in the middle when cut.
    QString shownPath(const QStyleOptionButton &option) const;

    QString m_path;
};
