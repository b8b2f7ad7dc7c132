// A scroll box: its controls stand on an inner area that grows to hold them
// all (those placed by an alignment fill what is shown), and the box scrolls
// over it, moving while a thumb is dragged.
#pragma once

#include <QScrollArea>

class TScriptScrollBox : public QScrollArea {
    Q_OBJECT

public:
    explicit TScriptScrollBox(QWidget *Parent = nullptr);

    // Where the box's controls go.
    QWidget *Client() const { return widget(); }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    // The inner area's least size: the far corner of its unaligned controls.
    void FitClient();
};
