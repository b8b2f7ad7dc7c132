/*
 * Keeps groups of nodes as classes of a class data frame and keeps the graphic's colours in step
 * with them. Each operation is a short series of engine lines whose codes are folded together by
 * FirstRefusal. The sends are arguments of that call, so a later line still goes out after an
 * earlier one was refused. Colours refer to classes by their path, which sets the order: class
 * before colour when making a group, colour before class when removing one.
 */
#include "protocol/groups.h"

#include "protocol/engine_lines.h"

namespace {

int rebuildColours(const QString &graphic)
{
    return SendLine(QStringLiteral("@updgr ") + graphic + QStringLiteral(" gcolor"));
}

}  // namespace

int AddClassData(const QString &ClassData)
{
    return SendLine(QStringLiteral("@addcld -c ") + ClassData);
}

int SetGroup(const QString &Graphic, const QString &ClassData, const QString &Group, const QString &Colour)
{
    // The class has two spellings: "c.a" where a path is wanted (-exist, -cl) and "c a", frame and
    // member apart, for "@rm -fr".
    const QString group = ClassData + u'.' + Group;
    int code = SendLine(QStringLiteral("@if -exist ") + group + QStringLiteral(" -cmd @rm -fr ") + ClassData +
                        u' ' + Group + u':');
    // Copies the selection under the group's name. This has to follow the removal above, which
    // would otherwise delete the new class, and precede the colouring, which names it.
    code = FirstRefusal(
        code, SendLine(QStringLiteral("@cpcl -cl ") + Graphic + QStringLiteral("Cur.selection -cout ") +
                       ClassData + QStringLiteral(" -clout ") + Group));
    return FirstRefusal(code, SendLine(QStringLiteral("@gcolor ") + Graphic + QStringLiteral(" -cl ") +
                                       group + QStringLiteral(" -co ") + Colour));
}

int DeleteGroups(const QString &Graphic, const QString &ClassData, const QStringList &Groups)
{
    int code = 0;
    for (const QString &group : Groups) {
        // The colour goes first, while the class that the line names still exists.
        code = FirstRefusal(code, SendLine(QStringLiteral("@gcolor ") + Graphic + QStringLiteral(" -cl ") +
                                           ClassData + u'.' + group + QStringLiteral(" -rm")));
        code = FirstRefusal(code, SendLine(QStringLiteral("@rm -fr ") + ClassData + u' ' + group));
    }
    // One rebuild serves all the groups, and it is sent even when Groups is empty.
    return FirstRefusal(code, rebuildColours(Graphic));
}

int ClearSelectionColour(const QString &Graphic)
{
    const int code = SendLine(QStringLiteral("@gcolor ") + Graphic + QStringLiteral(" -cl ") + Graphic +
                              QStringLiteral("Cur.selection -rm"));
    return FirstRefusal(code, rebuildColours(Graphic));
}

int ClearSelectionClass(const QString &Graphic)
{
    return SendLine(QStringLiteral("@rm -fr ") + Graphic + QStringLiteral("Cur selection"));
}

int GroupByRule(const QString &ClassData, const QString &Group, const QString &Rule)
{
    return SendLine(QStringLiteral("@selcl -cout ") + ClassData + QStringLiteral(" -clout ") + Group +
                    QStringLiteral(" -expr ") + Rule);
}
