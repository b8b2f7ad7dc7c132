#include "mirror/ui_mirror.h"

#include "core/number_texts.h"
#include "forms/main_form.h"
#include "interpreter/kind_builders.h"
#include "mirror/control_values.h"
#include "mirror/ui_entries.h"
#include "prompts/prompter.h"
#include "views/ril_grid_view.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

using K = TComponentKind;

namespace {

// ---- Values of the controls --------------------------------------------------

// A memo's text split at its line ends, without one trailing empty line.
QStringList memoLines(const QPlainTextEdit *memo)
{
    QStringList lines = memo->toPlainText().split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList gridHeaders(const QTableWidget *grid)
{
    QStringList headers;
    for (int c = 0; c < grid->columnCount(); c++) {
        const QTableWidgetItem *item = grid->horizontalHeaderItem(c);
        headers.append(item ? item->text() : QString());
    }
    return headers;
}

QStringList gridColumn(const QTableWidget *grid, int column)
{
    QStringList cells;
    for (int r = 0; r < grid->rowCount(); r++) {
        const QTableWidgetItem *item = grid->item(r, column);
        cells.append(item ? item->text() : QString());
    }
    return cells;
}

// The page's tab in the page control that holds it.
void setPageCaption(QWidget *page, const QString &caption)
{
    int index = -1;
    if (QTabWidget *pages = PageControlOf(page, index))
        pages->setTabText(index, caption);
}

void setCaption(QObject *component, K kind, const QString &caption)
{
    if (auto *label = qobject_cast<QLabel *>(component))
        label->setText(caption);
    else if (auto *button = qobject_cast<QAbstractButton *>(component))
        button->setText(caption);
    else if (kind == K::TGROUPBOX)
        static_cast<QGroupBox *>(component)->setTitle(caption);
    else if (kind == K::TTABSHEET || kind == K::TTABBEDFORM)
        setPageCaption(static_cast<QWidget *>(component), caption);
    else
        component->setProperty("Caption", caption);
}

bool isCaptionKind(K kind)
{
    switch (kind) {
    case K::TBITBTN:
    case K::TSHOWFORMBUTTON:
    case K::THIDEFORMBUTTON:
    case K::TFLIPFORMBUTTON:
    case K::TCOPYBUTTON:
    case K::TPASTEBUTTON:
    case K::TOPENDIALOG:
    case K::TSAVEDIALOG:
    case K::THELPDIALOG:
    case K::TLABEL:
    case K::TBUTTON:
    case K::TGROUPBOX:
    case K::TPANEL:
    case K::TTABSHEET:
    case K::TTABBEDFORM:
        return true;
    default:
        return false;
    }
}

// ---- Reads ---------------------------------------------------------------------

// Every reply line after the type line.
QStringList values(const QStringList &reply)
{
    return reply.mid(1);
}

std::optional<QString> readSingle(TMainForm &main, const QString &path)
{
    return SingleValue(ReadEntry(main, path));
}

// The flags of a ".selected" or ".checked" field: true where not "0".
QList<bool> readFlags(TMainForm &main, const QString &path)
{
    QList<bool> flags;
    for (const QString &line : values(ReadEntry(main, path)))
        flags.append(line != u"0");
    return flags;
}

// The last flagged index, or -1.
int lastFlagged(const QList<bool> &flags)
{
    for (qsizetype i = flags.size() - 1; i >= 0; i--)
        if (flags[i])
            return int(i);
    return -1;
}

// The file under the settings' Path, else as named, else nothing.
QString existingFile(const TMainForm &main, const QString &name)
{
    if (QFileInfo(main.FPath + name).isFile())
        return main.FPath + name;
    return QFileInfo(name).isFile() ? name : QString();
}

void pullSlider(TMainForm &main, const QString &path, QAbstractSlider *slider)
{
    if (const std::optional<QString> value = readSingle(main, path))
        slider->setValue(ReadInteger(*value).value_or(slider->minimum()));
}

void pullList(TMainForm &main, const QString &path, QListWidget *list, bool checkable)
{
    list->setUpdatesEnabled(false);
    SetListItems(list, values(ReadEntry(main, path + QStringLiteral(".items"))), checkable);
    QList<bool> selected = readFlags(main, path + QStringLiteral(".selected"));
    // One item of a single selection: the last one flagged.
    if (list->selectionMode() == QAbstractItemView::SingleSelection)
        selected = OnlyAt(selected.size(), lastFlagged(selected));
    SetListSelection(list, selected);
    if (checkable) {
        const QList<bool> checked = readFlags(main, path + QStringLiteral(".checked"));
        for (int i = 0; i < checked.size() && i < list->count(); i++)
            list->item(i)->setCheckState(checked[i] ? Qt::Checked : Qt::Unchecked);
    }
    list->setUpdatesEnabled(true);
}

void pullGrid(TMainForm &main, const QString &path, QTableWidget *grid)
{
    grid->setUpdatesEnabled(false);
    const QStringList headers = FrameFieldNames(main, path);
    grid->clearContents();
    grid->setColumnCount(int(headers.size()));
    grid->setRowCount(headers.isEmpty() ? 0 : 1);
    grid->setHorizontalHeaderLabels(headers);
    QList<int> widest(headers.size(), 0);
    for (int c = 0; c < headers.size(); c++) {
        const QStringList cells = values(ReadEntry(main, path + u'.' + headers[c]));
        if (grid->rowCount() < cells.size())
            grid->setRowCount(int(cells.size()));
        widest[c] = int(headers[c].size());
        for (int r = 0; r < cells.size(); r++) {
            grid->setItem(r, c, new QTableWidgetItem(cells[r]));
            widest[c] = std::max(widest[c], int(cells[r].size()));
        }
    }
    const QFontMetrics metrics = grid->fontMetrics();
    if (headers.size() > 1)
        for (int c = 0; c < headers.size(); c++)
            grid->setColumnWidth(c, (metrics.horizontalAdvance(u'X') + 1) * widest[c]);
    grid->verticalHeader()->setDefaultSectionSize(metrics.height() + 4);
    grid->clearSelection();
    grid->setCurrentCell(-1, -1);
    grid->setUpdatesEnabled(true);
}

void pullHandlePanel(TMainForm &main, const QString &path, QWidget *panel)
{
    const auto read = [&](const char *field, int fallback) -> std::optional<int> {
        if (const std::optional<QString> value = readSingle(main, path + QLatin1String(field)))
            return ReadInteger(*value).value_or(fallback);
        return std::nullopt;
    };
    if (const std::optional<int> left = read(".left", 0))
        panel->move(*left, panel->y());
    if (const std::optional<int> top = read(".top", 0))
        panel->move(panel->x(), *top);
    if (const std::optional<int> width = read(".width", 100))
        panel->resize(*width, panel->height());
    if (const std::optional<int> height = read(".height", 100))
        panel->resize(panel->width(), *height);
}

// The one-shot entries: read, acted on, then removed whatever they held.
void pullOneShot(TMainForm &main, const QString &path, const ScriptComponent &entry)
{
    const std::optional<QString> value = readSingle(main, path);
    QObject *component = entry.Component;
    if (value) {
        switch (entry.Kind) {
        case K::TIMAGE:
            if (const QString file = existingFile(main, *value); !file.isEmpty())
                static_cast<QLabel *>(component)->setPixmap(QPixmap(file));
            break;
        case K::TTIMER: {
            auto *timer = static_cast<QTimer *>(component);
            const int interval = ReadInteger(*value).value_or(-1);
            if (interval == 0) {
                timer->stop();
            } else if (interval > 0) {
                timer->setInterval(interval);
                timer->start();
            }
            break;
        }
        case K::TPAGECONTROL: {
            auto *pages = static_cast<QTabWidget *>(component);
            pages->setCurrentIndex(ReadInteger(*value).value_or(pages->currentIndex()));
            break;
        }
        default:
            if (const QString file = existingFile(main, *value); !file.isEmpty())
                static_cast<QTextBrowser *>(component)->setSource(QUrl::fromLocalFile(file));
            break;
        }
    }
    RemoveEntry(main, path, false);
}

}  // namespace

bool PushComponent(TMainForm &Main, const ScriptComponent &Entry)
{
    QObject *component = Entry.Component;
    if (!component)
        return true;
    const QString name = component->objectName();
    switch (Entry.Kind) {
    case K::TEDIT:
        WriteText(Main, name, static_cast<QLineEdit *>(component)->text());
        break;
    case K::TSPINEDIT:
        WriteNumber(Main, name, static_cast<QSpinBox *>(component)->value());
        break;
    case K::TSCROLLBAR:
    case K::TTRACKBAR:
        WriteNumber(Main, name, static_cast<QAbstractSlider *>(component)->value());
        break;
    case K::TCHECKBOX:
    case K::TRADIOBUTTON:
        WriteChecked(Main, name, static_cast<QAbstractButton *>(component)->isChecked());
        break;
    case K::TMEMO:
        WriteLines(Main, name, memoLines(static_cast<QPlainTextEdit *>(component)));
        break;
    case K::TLISTBOX: {
        auto *list = static_cast<QListWidget *>(component);
        WriteList(Main, name, ListItems(list), ListSelection(list));
        break;
    }
    case K::TCOMBOBOX: {
        auto *combo = static_cast<QComboBox *>(component);
        WriteList(Main, name, ComboItems(combo), OnlyAt(combo->count(), combo->currentIndex()));
        break;
    }
    case K::TRADIOGROUP: {
        auto *group = static_cast<QGroupBox *>(component);
        const QStringList items = RadioGroupItems(group);
        WriteList(Main, name, items, OnlyAt(items.size(), RadioGroupIndex(group)));
        break;
    }
    case K::TTABCONTROL: {
        auto *tabs = static_cast<QTabBar *>(component);
        WriteList(Main, name, TabItems(tabs), OnlyAt(tabs->count(), tabs->currentIndex()));
        break;
    }
    case K::TCHECKLISTBOX: {
        auto *list = static_cast<QListWidget *>(component);
        const QList<bool> checked = ListChecks(list);
        WriteList(Main, name, ListItems(list), ListSelection(list), &checked);
        break;
    }
    case K::TSTRINGGRID: {
        auto *grid = static_cast<QTableWidget *>(component);
        const QStringList headers = gridHeaders(grid);
        for (int c = 0; c < headers.size(); c++)
            if (!WriteGridColumn(Main, name, headers[c], gridColumn(grid, c)))
                return false;
        break;
    }
    default:
        break;
    }
    return true;
}

void PullComponent(TMainForm &Main, const ScriptComponent &Entry)
{
    QObject *component = Entry.Component;
    if (!component)
        return;
    const QString path = UiPath(component->objectName());
    if (isCaptionKind(Entry.Kind)) {
        if (const std::optional<QString> value = readSingle(Main, path))
            setCaption(component, Entry.Kind, *value);
        return;
    }
    switch (Entry.Kind) {
    case K::TEDIT:
        if (const std::optional<QString> value = readSingle(Main, path))
            static_cast<QLineEdit *>(component)->setText(*value);
        break;
    case K::TSPINEDIT:
        if (const std::optional<QString> value = readSingle(Main, path)) {
            auto *spin = static_cast<QSpinBox *>(component);
            spin->setValue(ReadInteger(*value).value_or(spin->minimum()));
        }
        break;
    case K::TSCROLLBAR:
    case K::TTRACKBAR:
        pullSlider(Main, path, static_cast<QAbstractSlider *>(component));
        break;
    case K::TMEMO:
        static_cast<QPlainTextEdit *>(component)->setPlainText(values(ReadEntry(Main, path)).join(u'\n'));
        break;
    case K::TCHECKBOX:
    case K::TRADIOBUTTON:
        if (const std::optional<QString> value = readSingle(Main, path)) {
            const QString folded = value->toUpper();
            auto *box = static_cast<QAbstractButton *>(component);
            if (folded == u"TRUE" || folded == u"1")
                box->setChecked(true);
            else if (folded == u"FALSE" || folded == u"0")
                box->setChecked(false);
        }
        break;
    case K::TLISTBOX:
    case K::TCHECKLISTBOX:
        pullList(Main, path, static_cast<QListWidget *>(component), Entry.Kind == K::TCHECKLISTBOX);
        break;
    case K::TCOMBOBOX: {
        auto *combo = static_cast<QComboBox *>(component);
        SetComboItems(combo, values(ReadEntry(Main, path + QStringLiteral(".items"))));
        combo->setCurrentIndex(lastFlagged(readFlags(Main, path + QStringLiteral(".selected"))));
        break;
    }
    case K::TRADIOGROUP: {
        auto *group = static_cast<QGroupBox *>(component);
        SetRadioGroupItems(group, values(ReadEntry(Main, path + QStringLiteral(".items"))));
        SetRadioGroupIndex(group, lastFlagged(readFlags(Main, path + QStringLiteral(".selected"))));
        break;
    }
    case K::TTABCONTROL: {
        auto *tabs = static_cast<QTabBar *>(component);
        SetTabItems(tabs, values(ReadEntry(Main, path + QStringLiteral(".items"))));
        if (const int index = lastFlagged(readFlags(Main, path + QStringLiteral(".selected"))); index >= 0)
            tabs->setCurrentIndex(index);
        break;
    }
    case K::THANDLEPANEL:
        pullHandlePanel(Main, path, static_cast<QWidget *>(component));
        break;
    case K::TSTRINGGRID:
        pullGrid(Main, path, static_cast<QTableWidget *>(component));
        break;
    case K::TRILGRIDVIEW:
        // An engine view, never read from /ui; the event may have made,
        // changed or removed the frames it lists and shows.
        static_cast<TRILGridView *>(component)->RefreshView();
        break;
    case K::TIMAGE:
    case K::TTIMER:
    case K::TPAGECONTROL:
    case K::TTEXTVIEWER:
    case K::TTEXTBROWSER:
        pullOneShot(Main, path, Entry);
        break;
    default:
        break;
    }
}

void ShowUiMessages(TMainForm &Main)
{
    struct Message {
        const char *entry;
        const char *title;
        BoxIcon icon;
    };
    const Message messages[] = {{"errormessage", "Error", BoxIcon::Critical},
                                {"warningmessage", "Warning", BoxIcon::Warning},
                                {"informationmessage", "Message", BoxIcon::Information}};
    for (const Message &message : messages) {
        const QString path = UiPath(QLatin1String(message.entry));
        if (const std::optional<QString> text = readSingle(Main, path)) {
            Prompts().MessageBox(QLatin1String(message.title), *text, message.icon);
            RemoveEntry(Main, path, true);
        }
    }
}
