// The wizard's real window on an X server of its own: every page as drawn,
// its bold labels holding ink, both bars full once the copy is done, Cancel
// on every page, and the copy page's cancel question in a real box.
// The pictures are kept in the working folder to be looked at.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>

#include "form_installer_2nd.h"
#include "form_installer_3rd.h"
#include "form_installer_4th.h"
#include "form_installer_main.h"
#include "installer_dialogs.h"
#include "installer_wizard.h"
#include "message_box.h"
#include "path_button.h"
#include "path_text.h"
#include "setup_fixtures.h"
#include "standard_dialogs.h"
#include "window_pictures.h"
#include "wizard_ticks.h"

using ril::setup::testing::Scratch;

namespace {

// Chooses the folder it is given and answers OK to every question.
class AgreeingDialogs : public InstallerDialogs
{
public:
    QString folder;

    QString chooseFolder(QWidget *, const QString &) override { return folder; }
    bool askOkCancel(QWidget *, const QString &, const QString &) override { return true; }
    void tell(QWidget *, const QString &caption, const QString &text) override
    {
        qWarning("%s: %s", qPrintable(caption), qPrintable(text));
    }
};

// The real message boxes, but for the folder chooser, which gives the folder
// it is told.
class RealBoxes : public StandardDialogs
{
public:
    QString folder;

    QString chooseFolder(QWidget *, const QString &) override { return folder; }
};

// Shows the wizard with the test package and clicks the welcome page's Next:
// the target page offers the folder the chooser gives.
bool enterTargetPage(InstallerWizard &wizard)
{
    wizard.setPackagePath(QStringLiteral(SETUP_TEST_PACKAGE));
    wizard.show();
    if (!QTest::qWaitForWindowExposed(&wizard))
        return false;
    QTest::mouseClick(wizard.formMain()->BitBtn2, Qt::LeftButton);
    return wizard.currentPage() == wizard.form2nd();
}

// Waits for the next message box to be on screen, runs whileOpen, notes its
// text and clicks its button with the mouse. It gives up after 10 s; a box
// still open then is closed, so that no test waits on it for ever.
void clickInNextBox(QDialogButtonBox::StandardButton button, QString *text = nullptr,
                    std::function<void()> whileOpen = {})
{
    auto *poll = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [=] {
        auto *box = qobject_cast<MessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            if (++*waited * poll->interval() > 10000)
                poll->deleteLater();
            return;
        }
        poll->stop();
        poll->deleteLater();
        if (!QTest::qWaitForWindowExposed(box)) {
            box->done(QDialogButtonBox::Cancel);
            return;
        }
        if (whileOpen)
            whileOpen();
        if (text)
            *text = box->text();
        QTest::mouseClick(box->button(button), Qt::LeftButton);
        if (box->isVisible())
            box->done(QDialogButtonBox::Cancel);
    });
    poll->start(20);
}

void setBold(std::initializer_list<QWidget *> labels, bool bold)
{
    for (QWidget *label : labels) {
        QFont font = label->font();
        font.setBold(bold);
        label->setFont(font);
    }
}

// The bold labels of the window's page hold ink, clearly more of it than the
// same labels drawn on screen once more in the regular font (bold strokes
// about double it).
bool boldLabelsHoldInk(QWidget *window, const QImage &picture, std::initializer_list<QWidget *> labels)
{
    QList<int> ink;
    for (QWidget *label : labels)
        ink << darkPixels(picture, rectInWindow(label));
    setBold(labels, false);
    const QImage regular = grabShownWindow(window);
    setBold(labels, true);
    bool good = !picture.isNull() && !regular.isNull();
    int i = 0;
    for (QWidget *label : labels) {
        const int regularInk = darkPixels(regular, rectInWindow(label));
        if (ink[i] == 0 || ink[i] < regularInk * 5 / 4) {
            qWarning("%s: %d dark pixels, %d in the regular font", qPrintable(label->objectName()), ink[i],
                     regularInk);
            good = false;
        }
        i++;
    }
    return good;
}

// The ink of a box's picture but for its icon and buttons: its text's.
int textInk(QWidget *box, const QImage &picture)
{
    QImage text = picture.copy();
    QPainter blank(&text);
    for (QWidget *child : box->findChildren<QWidget *>()) {
        const auto *label = qobject_cast<QLabel *>(child);
        if (qobject_cast<QAbstractButton *>(child) || (label && !label->pixmap().isNull()))
            blank.fillRect(rectInWindow(child), Qt::white);
    }
    blank.end();
    return darkPixels(text, text.rect());
}

// The ink of the text drawn whole in the font, wrapped anywhere at the width.
int inkOfText(const QString &text, const QFont &font, int width)
{
    QImage image(width + 20, 4000, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(10, 10, width, image.height() - 20), Qt::TextWrapAnywhere, text);
    painter.end();
    return darkPixels(image, image.rect());
}

// A folder below base whose name is `length` characters long, made of
// folders of at most 101 characters (none of them need exist).
QString folderOfLength(const std::string &base, int length)
{
    std::string folder = base;
    while (int(folder.size()) < length) {
        const int left = length - int(folder.size()) - 1;
        folder += '/' + std::string(std::size_t(left > 101 ? 100 : left), 'p');
    }
    return QString::fromStdString(folder);
}

// The button is on the screen, its caption drawn there as the button draws
// it by itself.
bool buttonShownOnScreen(QPushButton *button, const QImage &screen)
{
    const QRect place = rectOnScreen(button);
    const int own = darkPixels(button->grab().toImage(), button->rect());
    const int seen = darkPixels(screen, place);
    qInfo("%s \"%s\" at %d, %d (%d x %d): %d dark pixels on the screen, %d drawn alone",
          qPrintable(button->objectName()), qPrintable(button->text()), place.x(), place.y(), place.width(),
          place.height(), seen, own);
    return screen.rect().contains(place) && button->isVisible() && own > 0 && seen >= own * 8 / 10 &&
           seen <= own * 12 / 10;
}

// The tooltip the control shows when the pointer rests on it, its picture
// kept as name.png; null when no tip showed.
QLabel *showToolTip(QWidget *control, const QString &name)
{
    const QPoint middle = control->rect().center();
    QHelpEvent rest(QEvent::ToolTip, middle, control->mapToGlobal(middle));
    QApplication::sendEvent(control, &rest);
    QLabel *tip = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("qtooltip_label") && window->isVisible())
                tip = qobject_cast<QLabel *>(window);
        return tip != nullptr;
    }, 5000);
    if (!shown)
        return nullptr;
    // Grabbed from the screen: a tip is no window to raise and wait for.
    QTest::qWait(200);
    keepPicture(tip->screen()->grabWindow(0).toImage().copy(tip->frameGeometry()), name);
    return tip;
}

// The text a person reads on the label: one that looks like markup is
// taken for markup.
QString shownText(const QLabel *label)
{
    QString text = label->text();
    if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument markup;
        markup.setHtml(text);
        text = markup.toPlainText();
    }
    return text;
}

// The share of the bar's width filled with the highlight colour; the style
// shades its chunk a little, so near the colour counts.
double highlightShare(const QImage &picture, const QProgressBar *bar)
{
    return shareNearColour(picture, rectInWindow(bar), bar->palette().color(QPalette::Highlight), 48);
}

}  // namespace

class WizardWindowTest : public QObject
{
    Q_OBJECT

private:
    AgreeingDialogs *dialogs = nullptr;
    InstallerWizard *wizard = nullptr;
    Scratch *scratch = nullptr;

    // Target page -> copy page, installing into the scratch folder's "RIL";
    // the copy waits until the page has been grabbed with empty bars.
    void enterCopyPage()
    {
        wizard->form2nd()->BitBtn2->click();
        wizard->form3rd()->Timer->stop();
    }

private slots:
    void init()
    {
        scratch = new Scratch;
        dialogs = new AgreeingDialogs;
        dialogs->folder = QString::fromStdString(scratch->path());
        wizard = new InstallerWizard(*dialogs);
        wizard->setPackagePath(QStringLiteral(SETUP_TEST_PACKAGE));
        // Shown before its buttons are clicked, as a person sees it: a
        // wizard shown for the first time starts again at its first page.
        wizard->show();
    }

    void cleanup()
    {
        delete wizard;
        delete dialogs;
        delete scratch;
    }

    void everyPageShowsItsBoldLabels()
    {
        QImage picture = grabShownWindow(wizard);
        keepPicture(picture, QStringLiteral("wizard_welcome"));
        QCOMPARE(wizard->currentPage(), wizard->formMain());
        QVERIFY(boldLabelsHoldInk(wizard, picture, {wizard->formMain()->LabelLine1}));

        wizard->formMain()->BitBtn2->click();
        TFormInstaller2nd *target = wizard->form2nd();
        QCOMPARE(wizard->currentPage(), target);
        picture = grabShownWindow(wizard);
        keepPicture(picture, QStringLiteral("wizard_target"));
        QVERIFY(boldLabelsHoldInk(wizard, picture, {target->LabelInstallDirectory, target->LabelDiskSpaceStatus}));

        enterCopyPage();
        TFormInstaller3rd *copy = wizard->form3rd();
        QCOMPARE(wizard->currentPage(), copy);
        picture = grabShownWindow(wizard);
        keepPicture(picture, QStringLiteral("wizard_copy"));
        QVERIFY(boldLabelsHoldInk(wizard, picture, {copy->LabelHeadline, copy->LabelInstallationProcess}));

        QVERIFY(copyToTheEnd(*wizard));   // the timer's 20 ms a chunk would take seconds
        copy->BitBtn1->click();
        TFormInstaller4th *last = wizard->form4th();
        QCOMPARE(wizard->currentPage(), last);
        picture = grabShownWindow(wizard);
        keepPicture(picture, QStringLiteral("wizard_final"));
        QVERIFY(boldLabelsHoldInk(wizard, picture, {last->LabelLine1, last->LabelLine2}));
    }

    // Empty before the first tick, so the measure tells a full bar from an
    // empty one; full after the last.
    void bothBarsAreFullOnceTheCopyIsDone()
    {
        wizard->formMain()->BitBtn2->click();
        enterCopyPage();
        TFormInstaller3rd *copy = wizard->form3rd();
        QImage picture = grabShownWindow(wizard);
        keepPicture(picture, QStringLiteral("wizard_copy_start"));
        QVERIFY(!picture.isNull());
        QVERIFY(highlightShare(picture, copy->ProgressBarFile) < 0.05);
        QVERIFY(highlightShare(picture, copy->ProgressBarInstallationProcess) < 0.05);

        QVERIFY(copyToTheEnd(*wizard));
        picture = grabShownWindow(wizard);
        keepPicture(picture, QStringLiteral("wizard_copy_done"));
        const double file = highlightShare(picture, copy->ProgressBarFile);
        const double overall = highlightShare(picture, copy->ProgressBarInstallationProcess);
        qInfo("highlight over %.3f of the file bar, %.3f of the overall bar", file, overall);
        QVERIFY(file >= 0.95);
        QVERIFY(overall >= 0.95);
    }

    // Cancel ends the program on every page: the welcome page's button, the
    // target page's Escape (it has no button of its own; its question is
    // answered OK), the copy page's
    // button while copying and the last page's Exit. The copy goes into a
    // target where a FIFO and a hard link to a file outside were planted: it
    // never waits on the one nor writes through the other, and Cancel leaves
    // no unfinished file.
    void cancelEndsTheProgramOnEveryPage_data()
    {
        QTest::addColumn<QString>("page");
        for (const char *page : {"welcome", "target", "copy", "final"})
            QTest::newRow(page) << QString::fromUtf8(page);
    }

    void cancelEndsTheProgramOnEveryPage()
    {
        QFETCH(QString, page);
        const std::string target = scratch->path() + "/RIL";
        Scratch outside;
        const std::string victim = outside.write("victim", "untouched");
        const std::string fifo = target + "/datasets/small.txt";
        const std::string linked = target + "/readme.txt";
        QVERIFY(::mkdir(target.c_str(), 0755) == 0 && ::mkdir((target + "/datasets").c_str(), 0755) == 0);
        QVERIFY(::mkfifo(fifo.c_str(), 0644) == 0);
        QVERIFY(::link(victim.c_str(), linked.c_str()) == 0);
        ril::setup::testing::FifoRescue rescue(fifo);

        if (page == QStringLiteral("welcome")) {
            QTest::mouseClick(wizard->formMain()->BitBtn1, Qt::LeftButton);
        } else {
            QTest::mouseClick(wizard->formMain()->BitBtn2, Qt::LeftButton);
            QCOMPARE(wizard->currentPage(), wizard->form2nd());
        }
        if (page == QStringLiteral("target"))
            QTest::keyClick(wizard, Qt::Key_Escape);
        TFormInstaller3rd *copy = wizard->form3rd();
        if (page == QStringLiteral("copy") || page == QStringLiteral("final")) {
            enterCopyPage();
            QCOMPARE(wizard->currentPage(), copy);
        }
        if (page == QStringLiteral("copy")) {
            // Past the FIFO; then the timer copies on while Cancel is pressed,
            // a step a tick so that the copy is not over first.
            copy->setSliceLength(std::chrono::seconds(0));
            const QString passed = QString::fromStdString("File " + fifo + " installed");
            for (int i = 0; i < 100000 && copy->copyState().copying &&
                            copy->ListBoxLog->findItems(passed, Qt::MatchExactly).isEmpty();
                 i++)
                copy->TimerTimer();
            QVERIFY(copy->copyState().copying);
            copy->Timer->start();
            QTest::qWait(copy->Timer->interval());
            keepPicture(grabShownWindow(wizard), QStringLiteral("wizard_cancel_copy"));
            QTest::mouseClick(copy->BitBtn1, Qt::LeftButton);
        }
        if (page == QStringLiteral("final")) {
            QVERIFY(copyToTheEnd(*wizard));
            QTest::mouseClick(copy->BitBtn1, Qt::LeftButton);
            QCOMPARE(wizard->currentPage(), wizard->form4th());
            QTest::mouseClick(wizard->form4th()->ButtonExit, Qt::LeftButton);
        }

        QVERIFY(wizard->hasEnded());
        QCOMPARE(wizard->exitStatus(), page == QStringLiteral("copy") ? 1 : 0);   // a cancelled copy installs nothing
        QVERIFY(!wizard->isVisible());
        QVERIFY(!copy->Timer->isActive());
        QVERIFY(!rescue.rescued());   // nothing waited for a reader of the FIFO
        QCOMPARE(ril::setup::testing::read_file(victim), std::string("untouched"));
        for (const auto &[name, file] : ril::setup::testing::tree_below(target))
            QVERIFY2(name.find(".part") == std::string::npos, name.c_str());
        struct stat st;
        if (page == QStringLiteral("copy") || page == QStringLiteral("final"))
            QVERIFY(::lstat(fifo.c_str(), &st) == 0 && S_ISREG(st.st_mode));
        if (page == QStringLiteral("final"))
            QVERIFY(::lstat(linked.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1);
    }

    // The copy page's Cancel, clicked, opens the real question box: the copy
    // waits while it is open; its Cancel lets the copy go on, its OK ends the
    // program and takes back what was installed, the target the wizard made
    // too, as a box of its own then says.
    void theCancelQuestionHoldsTheCopy()
    {
        RealBoxes boxes;
        boxes.folder = QString::fromStdString(scratch->path());
        InstallerWizard real(boxes);
        QVERIFY(enterTargetPage(real));
        const std::string T = scratch->path() + "/RIL";

        clickInNextBox(QDialogButtonBox::Ok);   // make the target
        QTest::mouseClick(real.form2nd()->BitBtn2, Qt::LeftButton);
        TFormInstaller3rd *copy = real.form3rd();
        QCOMPARE(real.currentPage(), copy);
        copy->setSliceLength(std::chrono::seconds(0));   // a step a tick: the copy outlasts the questions
        QVERIFY(QTest::qWaitFor([&] { return copy->copyState().copied > 0; }, 5000));

        std::uint64_t asked = 0, answered = 0;
        QString question;
        clickInNextBox(QDialogButtonBox::Cancel, &question, [&] {
            asked = copy->copyState().copied;
            QTest::qWait(10 * copy->Timer->interval());
            keepPicture(grabShownWindow(QApplication::activeModalWidget()), QStringLiteral("wizard_cancel_question"));
            answered = copy->copyState().copied;
        });
        QTest::mouseClick(copy->BitBtn1, Qt::LeftButton);
        QCOMPARE(question, QStringLiteral("Do you want to cancel install process?"));
        QCOMPARE(answered, asked);
        QVERIFY(!real.hasEnded());
        QVERIFY(QTest::qWaitFor([&] { return copy->copyState().copied > answered; }, 5000));
        QVERIFY(copy->copyState().copying);

        QString told;
        clickInNextBox(QDialogButtonBox::Ok, nullptr, [&] { clickInNextBox(QDialogButtonBox::Ok, &told); });
        QTest::mouseClick(copy->BitBtn1, Qt::LeftButton);
        QVERIFY(real.hasEnded());
        QCOMPARE(real.exitStatus(), 1);
        QCOMPARE(told, QString::fromStdString("Install process cancelled. The folder " + T +
                                              " and everything installed in it were removed."));
        QVERIFY(::access(T.c_str(), F_OK) != 0);
    }

    // The copy cannot write a file of a 250-byte name (a folder stands in its
    // place): the error box names it in full, wrapped inside the name, and
    // stays on the screen; every line of the text lies inside the box.
    void anErrorBoxWrapsALongEntryName()
    {
        const std::string name = "datasets/" + std::string(246, 'm') + ".txt";
        const std::string package =
            scratch->write("long_name.pak", ril::setup::testing::raw_package().entry(name, "x").file());
        const std::string T = scratch->path() + "/RIL";
        QVERIFY(::mkdir(T.c_str(), 0755) == 0 && ::mkdir((T + "/datasets").c_str(), 0755) == 0);
        QVERIFY(::mkdir((T + "/" + name).c_str(), 0755) == 0);
        RealBoxes boxes;
        boxes.folder = QString::fromStdString(scratch->path());
        InstallerWizard real(boxes);
        real.setPackagePath(QString::fromStdString(package));
        real.show();
        QVERIFY(QTest::qWaitForWindowExposed(&real));

        QTest::mouseClick(real.formMain()->BitBtn2, Qt::LeftButton);
        QString told;
        QRect onScreen;
        QFont font;
        int seen = 0;
        // Install into the folder that exists; then the error.
        clickInNextBox(QDialogButtonBox::Ok, nullptr, [&] {
            clickInNextBox(QDialogButtonBox::Ok, &told, [&] {
                QWidget *box = QApplication::activeModalWidget();
                const QImage picture = grabShownWindow(box);
                keepPicture(picture, QStringLiteral("wizard_long_name_error"));
                onScreen = box->frameGeometry();
                seen = textInk(box, picture);
                font = box->font();
            });
        });
        QTest::mouseClick(real.form2nd()->BitBtn2, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return real.hasEnded(); }, 10000));
        QVERIFY2(told.contains(QString::fromStdString(std::string(246, 'm'))), qPrintable(told));
        const int whole = inkOfText(told, font, 400);
        qInfo("the box shows %d dark pixels of text, the whole text has %d", seen, whole);
        QVERIFY(whole > 0);
        QVERIFY(seen >= whole * 9 / 10);
        QVERIFY(real.screen()->availableGeometry().contains(onScreen));
    }

    // A long install path keeps the target page on the screen, Back and Next
    // drawn on it: the folder button shows the path shortened, its tooltip
    // the whole path, wrapped to the screen; the last page shows the program's path whole, wrapped.
    // A page as wide as the path would put its buttons off the 1280-pixel
    // screen: 1,360 pixels at x = 390 for 179 characters, 5,886 for 776.
    void aLongPathKeepsTheTargetPageOnTheScreen_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("179") << 179;
        QTest::newRow("776") << 776;
    }

    void aLongPathKeepsTheTargetPageOnTheScreen()
    {
        QFETCH(int, length);
        dialogs->folder = folderOfLength(scratch->path(), length - 4);   // + "/RIL"
        QTest::mouseClick(wizard->formMain()->BitBtn2, Qt::LeftButton);
        TFormInstaller2nd *target = wizard->form2nd();
        QCOMPARE(wizard->currentPage(), target);
        QCOMPARE(target->candidate().size(), length);

        const QImage screen = grabScreenShowing(wizard);
        keepPicture(screen, QStringLiteral("wizard_target_path_%1").arg(length));
        const QRect window = wizard->frameGeometry();
        qInfo("the window: %d x %d at %d, %d", window.width(), window.height(), window.x(), window.y());
        QVERIFY(!screen.isNull());
        QVERIFY(wizard->screen()->availableGeometry().contains(window));
        QVERIFY(buttonShownOnScreen(target->BitBtn1, screen));
        QVERIFY(buttonShownOnScreen(target->BitBtn2, screen));
        QVERIFY(buttonShownOnScreen(target->ButtonInstallDirectory, screen));
        const QLabel *tip =
            showToolTip(target->ButtonInstallDirectory, QStringLiteral("wizard_target_tooltip_%1").arg(length));
        QVERIFY(tip);
        QCOMPARE(shownText(tip), target->candidate());
        QVERIFY(tip->screen()->geometry().contains(tip->frameGeometry()));
        QToolTip::hideText();

        // Installed there, the copy page and the last page, which names the
        // program in the folder, stay on the screen too.
        QVERIFY(std::filesystem::create_directories(dialogs->folder.toStdString()));
        enterCopyPage();
        QVERIFY(copyToTheEnd(*wizard));
        QVERIFY(wizard->screen()->availableGeometry().contains(wizard->frameGeometry()));
        QVERIFY(buttonShownOnScreen(wizard->form3rd()->BitBtn1, grabScreenShowing(wizard)));
        wizard->form3rd()->BitBtn1->click();
        TFormInstaller4th *last = wizard->form4th();
        QCOMPARE(wizard->currentPage(), last);
        const QImage lastScreen = grabScreenShowing(wizard);
        keepPicture(lastScreen, QStringLiteral("wizard_final_path_%1").arg(length));
        QVERIFY(wizard->screen()->availableGeometry().contains(wizard->frameGeometry()));
        QVERIFY(buttonShownOnScreen(last->ButtonExit, lastScreen));
        const QString program = target->candidate() + QStringLiteral("/rilshell");
        QCOMPARE(last->LabelLine2->text(), program);
        const int seen = darkPixels(lastScreen, rectOnScreen(last->LabelLine2));
        const int whole = inkOfText(program, last->LabelLine2->font(), last->LabelLine2->width());
        qInfo("the program's path shows %d dark pixels, the whole path has %d", seen, whole);
        QVERIFY(whole > 0);
        QVERIFY(seen >= whole * 9 / 10);
    }

    // A folder whose name looks like markup: the folder button's tooltip
    // shows the path as it is, tags and all, not "BOLD" in bold, and on one
    // line as any path that fits the screen.
    void theFolderButtonsTooltipShowsThePathAsText()
    {
        dialogs->folder = QString::fromStdString(scratch->path()) + QStringLiteral("/<b>BOLD</b> & <i>x</i>");
        QTest::mouseClick(wizard->formMain()->BitBtn2, Qt::LeftButton);
        TFormInstaller2nd *target = wizard->form2nd();
        QCOMPARE(wizard->currentPage(), target);
        QCOMPARE(target->candidate(), dialogs->folder + QStringLiteral("/RIL"));
        const QLabel *tip = showToolTip(target->ButtonInstallDirectory, QStringLiteral("wizard_target_tooltip_markup"));
        QVERIFY(tip);
        QCOMPARE(shownText(tip), target->candidate());
        QVERIFY2(tip->height() < 2 * tip->fontMetrics().height(), qPrintable(QString::number(tip->height())));
        QToolTip::hideText();
    }

    // Escape on the target page asks as the copy page's Cancel does: Cancel
    // keeps the page, OK ends the program, with nothing made.
    void escapeOnTheTargetPageAsks()
    {
        RealBoxes boxes;
        boxes.folder = QString::fromStdString(scratch->path());
        InstallerWizard real(boxes);
        QVERIFY(enterTargetPage(real));

        QString question;
        clickInNextBox(QDialogButtonBox::Cancel, &question, [&] {
            keepPicture(grabShownWindow(QApplication::activeModalWidget()), QStringLiteral("wizard_target_escape"));
        });
        QTest::keyClick(&real, Qt::Key_Escape);
        QCOMPARE(question, QStringLiteral("Do you want to cancel install process?"));
        QVERIFY(!real.hasEnded());
        QVERIFY(real.isVisible());
        QCOMPARE(real.currentPage(), real.form2nd());

        question.clear();
        clickInNextBox(QDialogButtonBox::Ok, &question);
        QTest::keyClick(&real, Qt::Key_Escape);
        QCOMPARE(question, QStringLiteral("Do you want to cancel install process?"));
        QVERIFY(real.hasEnded());
        QCOMPARE(real.exitStatus(), 0);
        QVERIFY(::access((scratch->path() + "/RIL").c_str(), F_OK) != 0);
    }

    // A file named RIL stands where the target folder goes: the error box
    // names the folder and the system's reason, all of its text on the box,
    // and the page stays.
    void aTargetThatCannotBeMadeSaysWhy()
    {
        scratch->write("RIL", "in the way");
        const QString T = QString::fromStdString(scratch->path() + "/RIL");
        RealBoxes boxes;
        boxes.folder = QString::fromStdString(scratch->path());
        InstallerWizard real(boxes);
        QVERIFY(enterTargetPage(real));

        QString question, told;
        QFont font;
        int seen = 0;
        clickInNextBox(QDialogButtonBox::Ok, &question, [&] {
            clickInNextBox(QDialogButtonBox::Ok, &told, [&] {
                QWidget *box = QApplication::activeModalWidget();
                const QImage picture = grabShownWindow(box);
                keepPicture(picture, QStringLiteral("wizard_target_error"));
                seen = textInk(box, picture);
                font = box->font();
            });
        });
        QTest::mouseClick(real.form2nd()->BitBtn2, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !told.isEmpty(); }, 10000));
        QCOMPARE(question, QStringLiteral("Target directory ") + T +
                               QStringLiteral(" does not exist, do you want to create it?"));
        QCOMPARE(told, QStringLiteral("Unable to create target directory ") + T + QStringLiteral(": File exists"));
        const int whole = inkOfText(told, font, 400);
        qInfo("the box shows %d dark pixels of text, the whole text has %d", seen, whole);
        QVERIFY(whole > 0);
        QVERIFY(seen >= whole * 9 / 10);
        QCOMPARE(real.currentPage(), real.form2nd());
        QVERIFY(!real.hasEnded());
    }
};

QTEST_MAIN(WizardWindowTest)
#include "wizard_window_test.moc"
