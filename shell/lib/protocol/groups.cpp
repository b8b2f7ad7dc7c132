#include "protocol/groups.h"

#include "protocol/engine_lines.h"

namespace {

void rebuildColours(const QString &graphic)
{
    SendLine(QStringLiteral("@updgr ") + graphic + QStringLiteral(" gcolor"));
}

}  // namespace

void AddClassData(const QString &ClassData)
{
    SendLine(QStringLiteral("@addcld -c ") + ClassData);
}

void SetGroup(const QString &Graphic, const QString &ClassData, const QString &Group, const QString &Colour)
{
    const QString group = ClassData + u'.' + Group;
    SendLine(QStringLiteral("@if -exist ") + group + QStringLiteral(" -cmd @rm -fr ") + ClassData + u' ' + Group +
             u':');
    SendLine(QStringLiteral("@cpcl -cl ") + Graphic + QStringLiteral("Cur.selection -cout ") + ClassData +
             QStringLiteral(" -clout ") + Group);
    SendLine(QStringLiteral("@gcolor ") + Graphic + QStringLiteral(" -cl ") + group + QStringLiteral(" -co ") + Colour);
}

void DeleteGroups(const QString &Graphic, const QString &ClassData, const QStringList &Groups)
{
    for (const QString &group : Groups) {
        SendLine(QStringLiteral("@gcolor ") + Graphic + QStringLiteral(" -cl ") + ClassData + u'.' + group +
                 QStringLiteral(" -rm"));
        SendLine(QStringLiteral("@rm -fr ") + ClassData + u' ' + group);
    }
    rebuildColours(Graphic);
}

void ClearSelectionColour(const QString &Graphic)
{
    SendLine(QStringLiteral("@gcolor ") + Graphic + QStringLiteral(" -cl ") + Graphic +
             QStringLiteral("Cur.selection -rm"));
    rebuildColours(Graphic);
}

void ClearSelectionClass(const QString &Graphic)
{
    SendLine(QStringLiteral("@rm -fr ") + Graphic + QStringLiteral("Cur selection"));
}

void GroupByRule(const QString &ClassData, const QString &Group, const QString &Rule)
{
    SendLine(QStringLiteral("@selcl -cout ") + ClassData + QStringLiteral(" -clout ") + Group +
             QStringLiteral(" -expr ") + Rule);
}
