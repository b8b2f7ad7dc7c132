// The graphic status window: every setting of one engine graphic as a row
// (its field, its kind and name, its scale range), filters and switches per
// kind, the parameters of the selected setting to edit and send back, and
// buttons to re-read, redraw and remove. It reads the graphic through the
// engine's "getg" replies and changes it with the graphics words
// (protocol/status_settings.h); every line it runs is captured, so nothing
// reaches the console, and a change or removal the engine refuses is shown
// in a box.
#pragma once

#include "core/engine_binding.h"
#include "protocol/graphic_state.h"
#include "status/parameter_panels.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QComboBox;
class QPushButton;
class QRadioButton;
class QTableWidget;

// One setting read from the engine.
struct graphic_status_item_data {
    int command = 0;
    // Seven slots per parameter group: slot 7g the group's option, slot
    // 7g + 1 its value in the setting's line.
    QStringList values;
    QString source_value;
    QString index_value;
};

class TRILStatusForm : public QWidget {
    Q_OBJECT

public:
    explicit TRILStatusForm(QWidget *Parent = nullptr);

    void SetGraphicPath(const QString &Path);
    void RefreshStatus();
    void LoadFilterStates();
    void FreeParameterControls();

    void LoadItems();
    void FillGrid();
    // The setting shown in data row Row (from 0), or -1.
    int RowToItem(int Row) const;
    void ShowParameters(int Command, int Setting);
    // The combo's items: a blank, then Items; the typed text stays when it
    // is among them.
    void FillComboFromEngine(QComboBox *Combo, const QStringList &Items);
    void ApplyParameters();
    void StepParameter(QObject *Sender, int Key);
    QString OptionValue(const QString &Line, const QString &Option) const;

    void ParameterKeyDown(QObject *Sender, int Key);
    void ParameterClick(QObject *Sender);
    void ParameterSelect(QObject *Sender);
    void StringGridSelectCell(int Row);
    void ButtonRefreshClick();
    void ButtonUpdateClick();
    void ButtonDeleteClick();
    void RadioButtonScaleClick();
    void EditAbsMaxKeyDown(int Key);
    void FilterCheckClick(QCheckBox *Box);
    void EnableCheckClick(QCheckBox *Box);

    const std::vector<graphic_status_item_data> &Items() const { return FItems; }
    const ParameterPanel &Parameters() const { return FParameters; }
    // The filter and enable box of each kind, in table order.
    std::vector<QCheckBox *> FilterBoxes;
    std::vector<QCheckBox *> EnableBoxes;

    QWidget *PanelViewSelection;
    QLabel *LabelViewFilters;
    QTableWidget *StringGrid;
    QWidget *PanelParameterEdit;
    QPushButton *ButtonRefresh;
    QPushButton *ButtonUpdate;
    QPushButton *ButtonDelete;
    QPushButton *Button1;
    QWidget *PanelScaleFunction;
    QRadioButton *RadioButtonSOM;
    QRadioButton *RadioButtonSOM2;
    QRadioButton *RadioButtonDATA;
    QRadioButton *RadioButtonVEC;
    QRadioButton *RadioButtonABS;
    QButtonGroup *ScaleButtons;
    QLineEdit *EditAbsMin;
    QLineEdit *EditAbsMax;

protected:
    void resizeEvent(QResizeEvent *Event) override;
    void changeEvent(QEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void MakeParts();
    void MakeScaleBar();
    void FormCreate();
    void FitParameters();
    void FitScaleRow();
    void FitViewFilters();
    void PlaceParts();
    void MoveButtons();
    void MakeViewFilters();
    void ReadSetting(int Command, const QString &Line);
    QString RangeCell(const graphic_status_item_data &Item, const std::vector<ScaleRange> &Scales) const;
    QString OperationCell(const graphic_status_item_data &Item) const;
    void SetRow(int Row, const QString &Field, const QString &Operation, const QString &Range);
    void ShowControl(QWidget *Control, const graphic_status_item_data &Item);
    void ShowCombo(QComboBox *Combo, const graphic_status_item_data &Item);
    void ShowScale(const graphic_status_item_data &Item);
    void ShowSelectedRow();
    int CurrentSetting() const;
    // The first and last row of the selection, or the current row twice.
    std::pair<int, int> SelectedRows() const;
    void EnableDelete();
    // The option words that remove the setting.
    QStringList RemovalOptions(const graphic_status_item_data &Item) const;
    // Removes the setting; a refusal is shown with the engine's reply.
    void RemoveSetting(const graphic_status_item_data &Item);
    // A change the engine refused, in a box with the line and the reply.
    void ShowRefusal(const EngineReply &Reply);
    void SetColumnTitles(const QString &Field, const QString &Operation, const QString &Range);

    std::vector<graphic_status_item_data> FItems;
    QString FGraphicPath;
    ParameterPanel FParameters;
    // The Scale row in its order, each control with its table place.
    QList<QPair<QWidget *, QRect>> FScaleRow;
    int FLeftWidth = 81;
    int FRowWidth = 447;
    int FLastShown = -1;
    bool FScaleReaction = true;
    bool FFilling = false;
};

// The one status window, made when the host registers its callbacks; none
// before that or after the engine's end.
extern QPointer<TRILStatusForm> StatusForm;

// Shows the status window on the graphic at Path, its settings read afresh,
// in the graphics font size; nothing before the window exists.
void ShowStatusWindow(const QString &Path);
