// The enumerations whose members form descriptions name by word ("alClient",
// "poDesigned", ...), with the members in the order of the reader tables.
#pragma once

// Gives the form readers a typed value for each word a description may use. The tables in
// form_readers.cpp pair every member with its word by name, so a member added here can be read
// only after it gets a row there.
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
// The first member is not what an unknown word gives: GetDescPosition then answers poDefault.
enum class TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TTextLayout { tlTop, tlCenter, tlBottom };
enum class TBevelCut { bvNone, bvLowered, bvRaised };
enum class TBitBtnKind {
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll
};
// Here too the reader falls back on a later member, blGlyphTop.
enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum class TBevelStyle { bsLowered, bsRaised };
enum class TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };
enum class TTabStyle { tsTabs, tsButtons, tsFlatButtons, tsNoTabs };
enum class TTrackBarOrientation { trHorizontal, trVertical };
enum class TTickMark { tmBottomRight, tmTopLeft, tmBoth };
enum class TTickStyle { tsNone, tsAuto };
