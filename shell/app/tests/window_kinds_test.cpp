// The window kinds: a top-level window or a page of the main window, their
// keys, the window's settings section, and their menu entries.
#include "interpreter/script_form.h"
#include "interpreter/script_page.h"
#include "settings/form_settings.h"
#include "testing/form_pass_fixture.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QTabWidget>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Size of the window's central widget, without the menu bar. The cast is unchecked, so the
// argument must be a QMainWindow that has a central widget.
QSize clientSize(QWidget *window)
{
    // Qt puts off layout changes until an event is handled; applying them now keeps the size read
    // below from being a stale one.
    window->layout()->activate();
    return static_cast<QMainWindow *>(window)->centralWidget()->size();
}

// Object names in the menu's own order, so a comparison checks the order of the entries as well as
// which ones are there.
QStringList entryNames(const QMenu *menu)
{
    QStringList names;
    for (const QAction *entry : menu->actions())
        names.append(entry->objectName());
    return names;
}

TEST_F(FormPassTest, AWindowOfNameAloneIsVisibleWithA640By480ClientAndAnEmptyCaption)
{
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TFRAMEDFORM;NAME=V;LEFT=12;TOP=34;WIDTH=300;HEIGHT=200;CAPTION=Survey;HINT=tip;\n"
          "#COMPONENT=TFORM;NAME=C;POSITION=poDefault;WINDOWSTATE=wsMaximized;VISIBLE=False;\n");
    auto *w = Find<TScriptForm>(QStringLiteral("W"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(clientSize(w), QSize(640, 480));
    EXPECT_EQ(w->windowTitle(), QString());
    EXPECT_EQ(FormPosition(w), TPosition::poDesigned);
    // With no parent it is a window of its own, not a child of the main window.
    EXPECT_EQ(w->parent(), nullptr);

    auto *v = Find<TScriptForm>(QStringLiteral("V"));
    EXPECT_EQ(clientSize(v), QSize(300, 200));
    EXPECT_EQ(v->pos(), QPoint(12, 34));
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Survey"));
    EXPECT_EQ(v->toolTip(), QStringLiteral("tip"));

    auto *c = Find<TScriptForm>(QStringLiteral("C"));
    EXPECT_EQ(FormPosition(c), TPosition::poDefault);
    EXPECT_TRUE(c->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_FALSE(c->isVisible());
    // C has VISIBLE=False and leaves no show event; the other two come in the order of their
    // description lines.
    EXPECT_THAT(recording->handled, ElementsAre("ScriptFormShow W", "ScriptFormShow V"));
}

TEST_F(FormPassTest, EveryWindowGetsAMenuEntryThatShowsIt)
{
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=A;CAPTION=&First;HINT=first one;VISIBLE=False;\n"
          "#COMPONENT=TFRAMEDFORM;NAME=T;TOOLMENU=True;\n"
          "#COMPONENT=TFORM;NAME=B;CAPTION=Second;EVENT=True;\n");
    // TOOLMENU=True puts T's entry into Tools1 instead of Forms1, so B follows A directly here.
    EXPECT_EQ(entryNames(form->Forms1), QStringList({"A", "B"}));
    EXPECT_EQ(entryNames(form->Tools1), QStringList({"T"}));
    const QAction *entry = form->Forms1->actions().first();
    EXPECT_EQ(entry->text(), QStringLiteral("&First"));
    EXPECT_EQ(entry->toolTip(), QStringLiteral("first one"));
    // Entries are not listed; their windows are.
    EXPECT_EQ(form->FScriptComponents.size(), 3);
    // The list follows the description lines: index 2 is B, whose EVENT=True gives Tag 1, while A
    // at index 0 has no EVENT and gets 0.
    EXPECT_EQ(form->FScriptComponents[2].Tag, 1);
    EXPECT_EQ(form->FScriptComponents[0].Tag, 0);

    auto *a = Find<QWidget>(QStringLiteral("A"));
    ASSERT_FALSE(a->isVisible());
    form->Forms1->actions().first()->trigger();
    EXPECT_TRUE(a->isVisible());
    // Closed by its title bar, it hides and its entry brings it back.
    a->close();
    EXPECT_FALSE(a->isVisible());
    // Closing must not remove the window: the entry and the pointer held here are both used again
    // below.
    EXPECT_NE(Find(QStringLiteral("A")), nullptr);
    form->Forms1->actions().first()->trigger();
    EXPECT_TRUE(a->isVisible());
}

TEST_F(FormPassTest, InTabbedModeAFormIsAPageAndItsEntryShowsIt)
{
    StartRecording("[MAIN]\nTabbed=True\n");
    Parse("#COMPONENT=TFORM;NAME=P;WINDOWSTATE=wsMaximized;SAVESETTINGS=True;\n"
          "#COMPONENT=TTABBEDFORM;NAME=Q;CAPTION=Data;HINT=the data;VISIBLE=False;EVENT=True;\n"
          "#COMPONENT=TFRAMEDFORM;NAME=R;VISIBLE=False;\n");
    QTabWidget *pages = form->FPageControl;
    // R is not among the three: the page control has a page of its own at index 0, so P is page 1
    // and Q is page 2.
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->widget(1), Find(QStringLiteral("P")));
    EXPECT_EQ(pages->tabText(1), QString());
    EXPECT_EQ(pages->tabText(2), QStringLiteral("Data"));
    EXPECT_EQ(pages->widget(2)->toolTip(), QStringLiteral("the data"));
    // VISIBLE=False hides the tab only; the page still counts and keeps its index.
    EXPECT_FALSE(pages->isTabVisible(2));
    // P was described as TFORM, and tabbed mode records it as the tabbed kind.
    EXPECT_EQ(form->FScriptComponents[0].Kind, TComponentKind::TTABBEDFORM);
    EXPECT_EQ(form->FScriptComponents[1].Tag, 1);
    // A framed window stays a window in tabbed mode.
    EXPECT_NE(Find<TScriptForm>(QStringLiteral("R")), nullptr);

    // Qt sends show and hide events to a page only while the window around it is visible.
    form->show();
    form->Forms1->actions()[1]->trigger();
    EXPECT_TRUE(pages->isTabVisible(2));
    EXPECT_EQ(pages->currentIndex(), 2);
    // The page control's switches are the pages' show and hide events.
    recording->handled.clear();
    pages->setCurrentIndex(1);
    EXPECT_THAT(recording->handled, ElementsAre("ScriptFormHide Q", "ScriptFormShow P"));
    form.reset();
    // P asks for SAVESETTINGS, but as a page it gets no section. The check follows the reset
    // because settings are written when the form goes.
    EXPECT_FALSE(ReadFile(QStringLiteral("rilshell.ini")).contains("[P]"));
}

TEST_F(FormPassTest, ASavedWindowTakesTheKeysItsSectionHoldsAndWritesItAtTheEnd)
{
    StartRecording("[FORM]\nFontSize=13\n[kov_W]\nLeft=33\nWidth=200\nPosition=poDesigned\n");
    Parse("#APPNAME=kov;\n"
          "#COMPONENT=TFORM;NAME=W;LEFT=5;TOP=6;WIDTH=300;HEIGHT=120;CAPTION=Kept;SAVESETTINGS=True;\n"
          "#COMPONENT=TFORM;NAME=New;LEFT=7;TOP=8;WIDTH=90;HEIGHT=70;CAPTION=Fresh;SAVESETTINGS=True;\n");
    // APPNAME goes before the name, so W is found as kov_W, which is also the name of its settings
    // section.
    auto *w = Find<TScriptForm>(QStringLiteral("kov_W"));
    // Keys are taken one by one: Left=33 from the section replaces 5, while Top is not in the
    // section and stays at the described 6.
    EXPECT_EQ(w->pos(), QPoint(33, 6));
    EXPECT_EQ(w->size(), QSize(200, 120));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Kept"));
    EXPECT_EQ(w->font().pointSize(), 13);
    // A first run: no section, the description's values stand.
    auto *fresh = Find<TScriptForm>(QStringLiteral("kov_New"));
    EXPECT_EQ(fresh->pos(), QPoint(7, 8));
    EXPECT_EQ(fresh->windowTitle(), QStringLiteral("Fresh"));
    // Neither number is in the section or the description, so finding Width=250 and Height=150 in
    // the file proves the final size was saved.
    w->resize(250, 150);
    // The end of the program saves even right after a pull.
    form->FBusy = true;
    form.reset();
    const QString ini = QString::fromUtf8(ReadFile(QStringLiteral("rilshell.ini")));
    // Top=6 and Caption=Kept were not in the section at the start: the save writes the described
    // values too, not just the keys it read.
    for (const char *line : {"[kov_W]", "Left=33", "Width=250", "Height=150", "Caption=Kept", "Top=6",
                             "[kov_New]", "Caption=Fresh", "Width=90", "Position=poDesigned"})
        EXPECT_TRUE(ini.contains(QLatin1String(line))) << line << " in\n" << ini.toStdString();
}

TEST_F(FormPassTest, ASavedWindowWithAMenuBarKeepsItsClientSizeFromRunToRun)
{
    const QByteArray lines = "#COMPONENT=TFORM;NAME=W;WIDTH=300;HEIGHT=200;SAVESETTINGS=True;VISIBLE=False;\n"
                             "#COMPONENT=TMAINMENU;PARENT=W;NAME=Bar;\n"
                             "#COMPONENT=TMENUITEM;PARENT=Bar;NAME=File;CAPTION=File;\n";
    // If the saved height took in the menu bar, the window would grow by the bar's height from run
    // to run, which a single run would not show.
    for (int run = 0; run < 3; run++) {
        StartRecording();
        Parse(lines);
        auto *w = Find<TScriptForm>(QStringLiteral("W"));
        w->show();
        EXPECT_EQ(clientSize(w), QSize(300, 200)) << "run " << run;
        // Ends the run, which writes the section, before the next one starts.
        form.reset();
    }
    EXPECT_TRUE(ReadFile(QStringLiteral("rilshell.ini")).contains("Height=200"));
}

}  // namespace
