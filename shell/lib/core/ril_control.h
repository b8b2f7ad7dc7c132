// The panel base of the graphic view's tool bar and side bar.
#pragma once

#include <QFrame>
#include <QString>

class TRILControl : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString RILName READ GetRILName WRITE SetRILName)

public:
    explicit TRILControl(QWidget *Owner = nullptr);

    // 0 the base, 1 the tool bar, 2 the side bar.
    int ControlKind = 0;

    QString GetRILName() const { return FRILName; }
    virtual void SetRILName(const QString &Value);
    virtual void RefreshControl();

protected:
    QString FRILName;
};
