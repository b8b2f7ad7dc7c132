// The kinds that take no input: the timer, the animation and the two text
// views of a file. The timer has no place on screen: its PARENT owns it.
#include "interpreter/kind_builders.h"

#include <QLabel>
#include <QMovie>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include <stdexcept>

void BuildTimer(KindBuild &Build)
{
    auto *timer = new QTimer(Build.Parent);
    timer->setObjectName(Build.Name);
    const int tag = DescBool(Build, "EVENT", "False") ? 1 : 0;
    // An interval of 0 or less never fires, so no event runs in a busy loop.
    timer->setInterval(qMax(0, DescInt(Build, "INTERVAL", "1000")));
    ScriptHost &host = Build.Host;
    QObject::connect(timer, &QTimer::timeout, host.EventReceiver(), [&host, timer] { host.ScriptTimerTimer(timer); });
    if (DescBool(Build, "ENABLED", "True") && timer->interval() > 0)
        timer->start();
    AppendComponent(Build, timer, tag);
}

void BuildAnimate(KindBuild &Build)
{
    auto *player = NewControl<QLabel>(Build);
    const ControlHead head = ReadControlHead(Build, player);
    auto *movie = new QMovie(player);
    if (const QString file = DescFile(Build, "FILE"); !file.isEmpty())
        movie->setFileName(file);
    player->setToolTip(DescText(Build, "HINT"));
    player->setAlignment(DescBool(Build, "CENTER", "True") ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    // REPETITIONS, STARFRAME and STOPFRAME give way to the start below, which
    // plays every frame, endlessly.
    movie->setSpeed(DescInt(Build, "SPEED", "100"));
    player->setScaledContents(DescBool(Build, "STRETCH", "False"));
    player->setMovie(movie);
    AlignControl(player, head.Align);
    player->show();
    // The control stays, unlisted, and the pass ends here.
    if (!movie->isValid())
        throw std::runtime_error("Movie not loaded");
    // Endless whatever the file's own loop count; a still picture stays put
    // rather than restart without pause.
    if (movie->frameCount() > 1)
        QObject::connect(movie, &QMovie::finished, movie, &QMovie::start);
    movie->start();
    AppendComponent(Build, player, head.Tag);
}

// TTEXTVIEWER and TTEXTBROWSER: only the browser follows links.
void BuildTextView(KindBuild &Build)
{
    auto *view = NewControl<QTextBrowser>(Build);
    const ControlHead head = ReadControlHead(Build, view);
    view->setOpenLinks(Build.Kind == TComponentKind::TTEXTBROWSER);
    if (const QString file = DescFile(Build, "FILENAME"); !file.isEmpty())
        view->setSource(QUrl::fromLocalFile(file));
    view->setToolTip(DescText(Build, "HINT"));
    FinishControl(Build, view, head);
}
