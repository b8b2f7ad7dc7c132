// The menu kinds: a window's menu bar, popup menus of controls, and menu
// entries at the top level, as sub-entries or attached nowhere.
#include "interpreter/script_form.h"
#include "testing/form_pass_fixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Flattens a menu or menu bar into its captions, in the order the widget holds its actions, with
// "--" for a separator, so one list comparison checks captions, order and separators together. It
// doesn't descend: an entry with a submenu gives only its own caption, and the submenu needs a
// call of its own. The pointer is used unchecked, so it must not be null.
QStringList texts(const QWidget *menu)
{
    QStringList captions;
    for (const QAction *entry : menu->actions())
        captions.append(entry->isSeparator() ? QStringLiteral("--") : entry->text());
    return captions;
}

TEST_F(FormPassTest, AWindowsMenuBarHoldsItsEntriesAndSubEntriesInDescriptionOrder)
{
    // Recording starts before the parse because the list of handled events checked at the end
    // opens with W's show, which no later line of this test asks for.
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=W;WIDTH=300;HEIGHT=200;\n"
          "#COMPONENT=TMAINMENU;PARENT=W;NAME=Bar;\n"
          "#COMPONENT=TMENUITEM;PARENT=Bar;NAME=File;CAPTION=&File;\n"
          "#COMPONENT=TMENUITEM;PARENT=File;NAME=Run;CAPTION=Run;EVENT=True;HINT=runs it;\n"
          "#COMPONENT=TMENUITEM;PARENT=File;NAME=Sep;CAPTION=-;\n"
          "#COMPONENT=TSHOWFORMMENUITEM;PARENT=File;NAME=Show;CAPTION=Show;FORM=W;\n"
          "#COMPONENT=TMENUITEM;PARENT=Bar;NAME=Help;CAPTION=Help;\n"
          "#COMPONENT=TSHOWMENUITEM;PARENT=Help;NAME=ShowIt;CAPTION=It;FORM=W;EVENT=True;\n"
          "#COMPONENT=THIDEFORMMENUITEM;PARENT=Help;NAME=Hide;FORM=W;\n"
          "#COMPONENT=TFLIPFORMMENUITEM;PARENT=Help;NAME=Flip;FORM=Bar;\n");
    EXPECT_THAT(ParseErrors(), IsEmpty());
    auto *w = Find<TScriptForm>(QStringLiteral("W"));
    auto *bar = Find<QMenuBar>(QStringLiteral("Bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->window(), w);
    EXPECT_TRUE(bar->isVisible());
    // The bar stands outside the client area.
    w->layout()->activate();
    // Activating the layout applies pending geometry at once, so the size can be read without
    // running the event loop.
    EXPECT_EQ(w->centralWidget()->size(), QSize(300, 200));
    EXPECT_EQ(texts(bar), QStringList({"&File", "Help"}));
    auto *file = Find<QAction>(QStringLiteral("File"));
    ASSERT_NE(file->menu(), nullptr);
    EXPECT_EQ(texts(file->menu()), QStringList({"Run", "--", "Show"}));
    // Hide and Flip are described without a CAPTION, so their texts stay empty; the NAME is not
    // used instead.
    EXPECT_EQ(texts(Find<QAction>(QStringLiteral("Help"))->menu()), QStringList({"It", "", ""}));

    // Tags: EVENT for plain entries, the FORM's index for the others, also
    // with EVENT=True.
    const TScriptComponents &list = form->FScriptComponents;
    // Goes from a name to its index in the component list and reads the Tag there. That index is
    // also what a FORM reference is stored as, in description order: W is 0 and Bar is 1.
    const auto tag = [&](const char *name) {
        return list[form->FindScriptComponent(QLatin1String(name))].Tag;
    };
    EXPECT_EQ(tag("Run"), 1);
    EXPECT_EQ(tag("File"), 0);
    EXPECT_EQ(tag("Show"), 0);
    // ShowIt is the telling case: EVENT=True would give 1 on a plain entry, but its FORM=W gives
    // index 0.
    EXPECT_EQ(tag("ShowIt"), 0);
    // Flip names Bar, the second component, so a tag of 1 shows that a real index is stored and
    // not just a zero default.
    EXPECT_EQ(tag("Flip"), 1);
    EXPECT_EQ(Find<QAction>(QStringLiteral("Run"))->toolTip(), QStringLiteral("runs it"));

    // Triggering an action emits the same signal as choosing it, so no menu has to be opened. The
    // expected list is exact: an entry that reached two handlers, or the wrong one, would fail it.
    for (const char *name : {"Run", "Show", "ShowIt", "Hide", "Flip"})
        Find<QAction>(QLatin1String(name))->trigger();
    EXPECT_THAT(recording->handled, ElementsAre("ScriptFormShow W", "ScriptMenuItemClick Run",
                                                "ShowFormMenuItemClick Show", "ShowFormButtonClick ShowIt",
                                                "HideFormMenuItemClick Hide", "FlipFormMenuItemClick Flip"));
}

TEST_F(FormPassTest, ALaterMenuBarOfAWindowReplacesTheEarlierWhichStaysListed)
{
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=W;WIDTH=300;HEIGHT=200;\n"
          "#COMPONENT=TMAINMENU;PARENT=W;NAME=First;\n"
          "#COMPONENT=TMAINMENU;PARENT=W;NAME=Second;\n"
          "#COMPONENT=TMENUITEM;PARENT=First;NAME=Entry;CAPTION=x;\n");
    // Lets queued events run first, so the checks see the state after anything the replacement
    // posted.
    QCoreApplication::processEvents();
    EXPECT_THAT(ParseErrors(), IsEmpty());
    auto *first = Find<QMenuBar>(QStringLiteral("First"));
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(Find<QMenuBar>(QStringLiteral("Second"))->isVisible());
    // Entry is described after Second has taken over, yet its PARENT is still found by name in the
    // replaced bar.
    EXPECT_NE(Find(QStringLiteral("Entry")), nullptr);
    auto *w = Find<TScriptForm>(QStringLiteral("W"));
    w->layout()->activate();
    EXPECT_EQ(w->centralWidget()->size(), QSize(300, 200));
}

// In tabbed mode a window is a page: its bar stands above the page's
// controls, which keep their places below it, also those described first.
TEST_F(FormPassTest, InTabbedModeAWindowsMenuBarStandsAboveItsPagesControls)
{
    StartRecording("[MAIN]\nTabbed=True\n");
    Parse("#COMPONENT=TFORM;NAME=P;\n"
          "#COMPONENT=TBUTTON;PARENT=P;NAME=B;WIDTH=50;HEIGHT=20;\n"
          "#COMPONENT=TMAINMENU;PARENT=P;NAME=Bar;\n"
          "#COMPONENT=TMENUITEM;PARENT=Bar;NAME=Entry;CAPTION=x;\n"
          "#COMPONENT=TLABEL;PARENT=P;NAME=L;ALIGN=alTop;HEIGHT=20;\n"
          "#COMPONENT=TTABBEDFORM;NAME=Q;\n"
          "#COMPONENT=TBUTTON;PARENT=Q;NAME=C;WIDTH=50;HEIGHT=20;\n");
    EXPECT_THAT(ParseErrors(), IsEmpty());
    auto *page = Find<QWidget>(QStringLiteral("P"));
    auto *bar = Find<QMenuBar>(QStringLiteral("Bar"));
    ASSERT_NE(bar, nullptr);
    // A widget counts as visible only when its ancestors are too, so the form must be shown and
    // the page made current before the bar is checked.
    form->show();
    form->FPageControl->setCurrentWidget(page);
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar->isVisible());
    // Guards the position checks below: with a bar of height 0 they would expect (0, 0) and pass
    // even if nothing had been moved down.
    EXPECT_GT(bar->height(), 10);
    EXPECT_EQ(texts(bar), QStringList({"x"}));
    EXPECT_EQ(bar->mapTo(page, QPoint(0, 0)), QPoint(0, 0));
    // B is described before the bar and L after it. With a bar 22 pixels high, both must start at
    // (0, 22) in the page's coordinates.
    for (const char *below : {"B", "L"})
        EXPECT_EQ(Find<QWidget>(QLatin1String(below))->mapTo(page, QPoint(0, 0)), QPoint(0, bar->height()))
            << below;
    // A page without a bar keeps its whole area for its controls.
    auto *other = Find<QWidget>(QStringLiteral("Q"));
    form->FPageControl->setCurrentWidget(other);
    QCoreApplication::processEvents();
    EXPECT_EQ(Find<QWidget>(QStringLiteral("C"))->mapTo(other, QPoint(0, 0)), QPoint(0, 0));
}

TEST_F(FormPassTest, MenusAndEntriesWithoutAPlaceAreBuiltAndListedButShownNowhere)
{
    StartRecording("[MAIN]\nTabbed=True\n");
    Parse("#COMPONENT=TFORM;NAME=P;\n"
          "#COMPONENT=TPAGECONTROL;PARENT=P;NAME=Pages;WIDTH=200;HEIGHT=100;\n"
          "#COMPONENT=TTABSHEET;PARENT=Pages;NAME=Sheet;\n"
          "#COMPONENT=TMAINMENU;PARENT=Sheet;NAME=Bar;\n"
          "#COMPONENT=TMENUITEM;PARENT=Bar;NAME=Entry;CAPTION=x;\n"
          "#COMPONENT=TBUTTON;PARENT=P;NAME=B;WIDTH=50;HEIGHT=20;\n"
          "#COMPONENT=TMENUITEM;PARENT=B;NAME=Loose;CAPTION=y;\n"
          "#COMPONENT=TMAINMENU;PARENT=Loose;NAME=Deep;\n");
    EXPECT_THAT(ParseErrors(), IsEmpty());
    auto *bar = Find<QMenuBar>(QStringLiteral("Bar"));
    ASSERT_NE(bar, nullptr);
    // Without this the next check would prove nothing, as every child of an unshown form is
    // invisible.
    form->show();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(texts(bar), QStringList({"x"}));
    auto *loose = Find<QAction>(QStringLiteral("Loose"));
    ASSERT_NE(loose, nullptr);
    // An action lists here the widgets it was added to; empty means that no menu or control offers
    // it.
    EXPECT_THAT(loose->associatedObjects(), IsEmpty());
    EXPECT_NE(Find(QStringLiteral("Deep")), nullptr);
    // Owned by their PARENT: they go with it.
    delete Find(QStringLiteral("B"));
    // Deep hangs on Loose and not on B, so deleting the button has to pass through two levels. The
    // lookup must then give null, not a stale pointer.
    EXPECT_EQ(Find(QStringLiteral("Loose")), nullptr);
    EXPECT_EQ(Find(QStringLiteral("Deep")), nullptr);
}

TEST_F(FormPassTest, APopupMenuOpensOnItsControlAndALaterOneReplacesIt)
{
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TBUTTON;PARENT=W;NAME=B;WIDTH=50;HEIGHT=20;\n"
          "#COMPONENT=TLABEL;PARENT=W;NAME=L;WIDTH=50;HEIGHT=20;\n"
          "#COMPONENT=TPOPUPMENU;PARENT=B;NAME=First;\n"
          "#COMPONENT=TMENUITEM;PARENT=First;NAME=One;CAPTION=one;\n"
          "#COMPONENT=TPOPUPMENU;PARENT=B;NAME=Second;\n"
          "#COMPONENT=TPOPUPMENU;PARENT=L;NAME=OfLabel;\n");
    EXPECT_THAT(ParseErrors(), IsEmpty());
    EXPECT_EQ(texts(Find<QMenu>(QStringLiteral("First"))), QStringList({"one"}));
    auto *button = Find<QPushButton>(QStringLiteral("B"));
    // Emits the signal a right click would lead to, so the test needs no mouse event. Opening the
    // menu must not block, or the checks after it would not be reached.
    emit button->customContextMenuRequested(QPoint(5, 5));
    // Fails if the earlier menu were still connected and opened along with the later one.
    EXPECT_FALSE(Find<QMenu>(QStringLiteral("First"))->isVisible());
    EXPECT_TRUE(Find<QMenu>(QStringLiteral("Second"))->isVisible());
    Find<QMenu>(QStringLiteral("Second"))->close();
    // A label takes no popup menu; the menu is still listed.
    EXPECT_EQ(Find<QWidget>(QStringLiteral("L"))->contextMenuPolicy(), Qt::DefaultContextMenu);
    EXPECT_NE(Find(QStringLiteral("OfLabel")), nullptr);
}

}  // namespace
