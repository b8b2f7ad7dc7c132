/*
 * Builds the engine command lines for keeping node groups as classes of a class data frame and for
 * colouring them. The functions only return text; sending it is left to the caller. Where a list
 * is returned its order matters, because later lines rely on what earlier ones made or removed.
 */
#include "sidebar/group_lines.h"

QString AddClassDataLine(const QString &ClassData)
{
    return QStringLiteral("@addcld -c ") + ClassData;
}

QString ListClassDataLine()
{
    return QStringLiteral("@ls -c");
}

QString ListClassesLine(const QString &ClassData)
{
    return QStringLiteral("@ls -fr ") + ClassData + QStringLiteral(" -f");
}

QStringList SetGroupLines(const QString &Path, const QString &ClassData, const QString &Group,
                          const QString &Colour)
{
    const QString group = ClassData + u'.' + Group;
    // For Path "g", ClassData "cd", Group "a" and Colour "red" the lines are "@if -exist cd.a -cmd
    // @rm -fr cd a:", "@cpcl -cl gCur.selection -cout cd -clout a" and "@gcolor g -cl cd.a -co
    // red". The old class goes first so the copy can take its name, and the colour comes last
    // because it refers to the class just copied.
    return {QStringLiteral("@if -exist ") + group + QStringLiteral(" -cmd @rm -fr ") + ClassData +
                u' ' + Group + u':',
            QStringLiteral("@cpcl -cl ") + Path + QStringLiteral("Cur.selection -cout ") +
                ClassData + QStringLiteral(" -clout ") + Group,
            QStringLiteral("@gcolor ") + Path + QStringLiteral(" -cl ") + group +
                QStringLiteral(" -co ") + Colour};
}

namespace {

QString rebuildColoursLine(const QString &path)
{
    return QStringLiteral("@updgr ") + path + QStringLiteral(" gcolor");
}

}  // namespace

QStringList DeleteGroupLines(const QString &Path, const QString &ClassData,
                             const QStringList &Groups)
{
    QStringList lines;
    // Each colour is removed before its class, since the colour line still names the class. The
    // rebuild follows once after the loop, and is returned even when Groups is empty.
    for (const QString &group : Groups)
        lines << QStringLiteral("@gcolor ") + Path + QStringLiteral(" -cl ") + ClassData + u'.' +
                     group + QStringLiteral(" -rm")
              << QStringLiteral("@rm -fr ") + ClassData + u' ' + group;
    return lines << rebuildColoursLine(Path);
}

QStringList ClearSelectionColourLines(const QString &Path)
{
    return {QStringLiteral("@gcolor ") + Path + QStringLiteral(" -cl ") + Path +
                QStringLiteral("Cur.selection -rm"),
            rebuildColoursLine(Path)};
}

QString ClearSelectionClassLine(const QString &Path)
{
    return QStringLiteral("@rm -fr ") + Path + QStringLiteral("Cur selection");
}

QString GroupByRuleLine(const QString &ClassData, const QString &Group, const QString &Rule)
{
    return QStringLiteral("@selcl -cout ") + ClassData + QStringLiteral(" -clout ") + Group +
           QStringLiteral(" -expr ") + Rule;
}
