/*
 * Asks the engine for a path's record by usage number, and for the low-level image that belongs to
 * it. An engine code of 0 means success, and the caller's pointer is written only then.
 */
#include "core/graphic_lookup.h"

#include "core/engine_api.h"
#include "core/engine_binding.h"

GraphicKind FindGraphic(root_handle Root, const QString &Path, const graphic_header **Header)
{
    const QByteArray path = Path.toUtf8();
    void *record = nullptr;
    int usage = USAGE_GRAPHIC;
    if (Engine().RIL_get_struct(Root, path.constData(), &usage, &record) == 0) {
        if (Header)
            *Header = static_cast<const graphic_header *>(record);
        return GraphicKind::Structure;
    }
    usage = USAGE_GRAPHIC_FRAME;
    // Header stays untouched for a frame, so a caller has to test the kind before reading it.
    if (Engine().RIL_get_struct(Root, path.constData(), &usage, &record) == 0)
        return GraphicKind::Frame;
    return GraphicKind::None;
}

int FetchDisplayList(const QString &Path, bool IsFrame, const ImageItem **Items)
{
    const QByteArray path = Path.toUtf8();
    void *record = nullptr;
    int usage = IsFrame ? USAGE_GRAPHIC_FRAME : USAGE_GRAPHIC;
    // The record is not used here: the lookup ends the call with the engine's code before an image
    // is asked for.
    if (const int rc = Engine().RIL_get_struct(&EngineRoot, path.constData(), &usage, &record); rc != 0)
        return rc;
    ImageItem *items = nullptr;
    const int rc = IsFrame ? Engine().RIL_get_grpfrm_lowlevelimg(&EngineRoot, path.constData(), &items)
                           : Engine().RIL_get_graphic_lowlevelimg(&EngineRoot, path.constData(), &items);
    if (rc == 0)
        *Items = items;
    return rc;
}
