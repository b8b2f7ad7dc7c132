/*
 * Enters each view in ViewList on construction and takes it out on destruction; printing, clearing
 * and refreshing do nothing unless a subclass overrides them.
 */
#include "core/ril_view.h"

#include "core/engine_binding.h"

TRILView::TRILView(QWidget *Owner) : QFrame(Owner)
{
    setFrameShape(QFrame::NoFrame);
    RegisterView(this);
}

TRILView::~TRILView()
{
    UnregisterView(this);
}

void TRILView::PrintLine(const QString &) {}

void TRILView::ClearView() {}

void TRILView::SetRILName(const QString &Value)
{
    FRILName = Value;
}

void TRILView::RefreshView() {}
