// A data frame of the engine as a table: field names across, record numbers
// down, at most 1000 records at a time. Edited cells are stored into the
// frame; the Edit menu copies the frame or a block and pastes a new frame.
#pragma once

#include "core/ril_view.h"
#include "views/clipboard_frames.h"
#include "views/name_box.h"

#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QTableWidget;

class TRILGridView : public TRILView {
    Q_OBJECT

public:
    explicit TRILGridView(QWidget *Owner = nullptr);

    // Selects Value when the frame box lists it; otherwise changes nothing.
    void SetRILName(const QString &Value) override;
    // Lists the frames again and shows the chosen one as it is now.
    void RefreshView() override;
    // Shows the frame Path from its first record, as when it is typed into
    // the frame box; false when no data frame has that path (the grid is
    // then empty).
    bool ShowFrame(const QString &Path);

    // The frame box lists the data frames of the current directory, or
    // with a folder set those of the folder, by their full paths: a view
    // of an application's results then lists them wherever the console's
    // current directory is. A name being typed into the box stays as
    // typed, with its cursor and the completion the box offers.
    void ListFrames();
    void SetFolder(const QString &Folder) { FFolder = Folder; }
    // Sender: the frame box (a new frame: the range starts again at 0), a
    // record edit (a new range) or the view itself (the same range).
    void FillGrid(QObject *Sender);
    // Stores a committed cell text into the frame.
    void EditCell(int Col, int Row, const QString &Value);
    void ToggleEdit();
    void ShowGridMenu();
    // "Copy", "Copy selection" or "Paste".
    void GridMenuClick(QAction *Item);
    void GridResize();

    QLabel *NameLabel = nullptr;
    NameBox *FrameBox = nullptr;
    QLabel *RangeLabel = nullptr;
    QSpinBox *FirstRecordEdit = nullptr;
    QLabel *DashLabel = nullptr;
    QSpinBox *LastRecordEdit = nullptr;
    QLabel *CountLabel = nullptr;
    QPushButton *EditButton = nullptr;
    QMenu *GridMenu = nullptr;
    QCheckBox *EditBox = nullptr;
    QTableWidget *Grid = nullptr;

protected:
    void resizeEvent(QResizeEvent *Event) override;
    void changeEvent(QEvent *Event) override;

private:
    QString FramePath() const;
    void ClearGrid();
    // " of N" in the count label, and the bar laid out again.
    void ShowRecordCount(int Records);
    // The bar above the grid: each control as wide as its text needs in
    // the view's font (the record edits their largest record), none over
    // another; the range and the Edit button and box go to a row of their
    // own when the view is too narrow for them beside the frame box. The
    // grid takes the room below.
    void LayOutBar();
    void FillColumns(const FrameMembers &Frame, int First, int Last);
    void ShowCell(const FrameMembers &Frame, int Col, int Row);
    // The frame to copy, or nothing after the box that says so.
    std::optional<FrameMembers> FrameToCopy() const;
    void CopyFrame();
    void CopySelection();
    void PasteFrame();

    bool FBusy = false;
    // The bar's rows and the gap below them.
    int FBarHeight = 25;
    QString FFolder;
    // The record count of the frame shown last.
    int FRecords = 0;
};
