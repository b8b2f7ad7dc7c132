// The component that holds the engine: the first one made registers the
// callbacks; Initialize starts the engine once per process.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class TRILCore : public QObject {
    Q_OBJECT
    // One value for every instance.
    Q_PROPERTY(bool Tools READ GetTools WRITE SetTools)

public:
    explicit TRILCore(QObject *Owner = nullptr);
    ~TRILCore() override;

    void Initialize(const QString &Path, const QString &ProgPath, const QString &IncludePath,
                    int FontSize);
    void ResetEngine();
    void RunCommand(const QString &Line);
    // Lines receives the captured text split at its line breaks; answers the
    // command's result code.
    int RunCommandCaptured(const QString &Line, QStringList &Lines);

    bool GetTools() const;
    void SetTools(bool Value);

    // The core owns the tool windows and the graphic windows: they are freed
    // with it.
    void OwnWindow(QWidget *Window);
    // Graphic windows left open are freed before the engine shuts down.
    void OwnGraphicWindow(QWidget *Window);

private:
    QList<QPointer<QWidget>> FOwnedWindows;
    QList<QPointer<QWidget>> FGraphicWindows;
};
