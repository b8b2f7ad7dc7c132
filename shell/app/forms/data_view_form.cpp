/*
 * Builds a window filled edge to edge by one grid view, its Qt child; Qt::Window keeps it a
 * separate window even when it has an Owner.
 */
#include "forms/data_view_form.h"

#include "views/ril_grid_view.h"

#include <QVBoxLayout>

TFormDataView *FormDataView = nullptr;

TFormDataView::TFormDataView(QWidget *Owner) : QWidget(Owner, Qt::Window)
{
    setObjectName(QStringLiteral("FormDataView"));
    setWindowTitle(QStringLiteral("Data view"));
    RILGridView = new TRILGridView(this);
    RILGridView->setObjectName(QStringLiteral("RILGridView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RILGridView);
    resize(544, 380);
}
