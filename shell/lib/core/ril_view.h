// The panel base of the engine views. A view is in ViewList from the end of
// this constructor to the start of its destructor, so the engine's printed
// text reaches it through PrintLine.
#pragma once

#include <QFrame>
#include <QString>

class TRILView : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString RILName READ GetRILName WRITE SetRILName)

public:
    enum { BaseView = 0, ConsoleView = 1, GraphicView = 2, GridView = 3 };

    explicit TRILView(QWidget *Owner = nullptr);
    ~TRILView() override;

    int ViewKind() const { return FViewKind; }
    QString GetRILName() const { return FRILName; }

    virtual void PrintLine(const QString &Text);
    virtual void ClearView();
    virtual void SetRILName(const QString &Value);
    virtual void RefreshView();

protected:
    int FViewKind = BaseView;
    QString FRILName;
};
