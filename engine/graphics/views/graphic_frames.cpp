// Graphic frames: members, their places, and the composed picture.
#include <new>

#include "graphics/views/graphic_frames.h"
#include "graphics/structures/graphics_services.h"
#include "graphics/views/image_items.h"
#include "graphics/structures/memory_guard.h"
#include "graphics/views/renderers.h"
#include "graphics/views/view_3d.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"

namespace ril {
namespace {

// Shared first step of the functions below that work on an existing frame. *out is null whenever a
// nonzero code comes back, so callers test the code before they touch the frame.
int find_graphic_frame(root_handle root, const char *path, graphic_frame **out)
{
    *out = nullptr;
    // The cast below checks nothing itself; it relies on this usage to select records that really
    // are graphic_frame objects.
    int usage = USAGE_GRAPHIC_FRAME;
    void *record = nullptr;
    int r = get_struct_data(root, path, &usage, &record);
    if (r < 0)
        return r;
    *out = static_cast<graphic_frame *>(record);
    // Only negative lookup codes count as failure. Anything else is turned into 0 here, because
    // the callers treat every nonzero result as an error.
    return 0;
}

// Exact, case-sensitive match on the stored name. The pointer leads into the members vector, so it
// is good only until a member is added.
frame_member *find_member(graphic_frame &frame, const char *structure)
{
    for (frame_member &m : frame.members)
        if (m.name == structure)
            return &m;
    return nullptr;
}

// The member's structure drawn into a list of its own (its own picture
// stays), fitted into the member's rectangle. 0, *drawn false for a
// structure that is not bound to a view; lookup and renderer codes, the
// partial list freed.
int render_member(root_handle root, const frame_member &m, ImageItem **list, bool *drawn)
{
    *list = nullptr;
    *drawn = false;
    graphic_structure *g = nullptr;
    int r = find_graphic_structure(root, m.name.c_str(), &g);
    if (r)
        return r;
    // Only net and vector views have a renderer here. Any other mode returns 0 with *drawn still
    // false, which makes render_graphic_frame skip the member, title included.
    if (g->header.view_mode == GRAPHIC_VIEW_NET)
        r = render_net_view(*g, 0, list);
    else if (g->header.view_mode == GRAPHIC_VIEW_VECTOR)
        r = render_vec_view(*g, 0, list);
    else
        return 0;
    if (r < 0) {
        // The caller leaves at once on an error and does not free the list, so whatever was built
        // must be released here.
        free_image_items(list);
        return r;
    }
    // The rectangle is stored as edges but passed on as corner, width and height: edges 0.5, 0, 1,
    // 0.5 become a width of 0.5 and a height of 0.5.
    place_image_items(*list, m.x0, m.y0, m.x1 - m.x0, m.y1 - m.y0);
    *drawn = true;
    return 0;
}

}  // namespace

int create_graphic_frame(root_handle root, const char *path)
{
    graphic_frame *frame = new (std::nothrow) graphic_frame;
    if (!frame)
        return ERR_NO_MEMORY;
    // Ownership passes to the entry only when the insertion succeeds, with free_graphic_frame as
    // its delete function. After a failure the frame still belongs to this function.
    int r = insert_struct(root, path, USAGE_GRAPHIC_FRAME, frame, free_graphic_frame);
    if (r)
        delete frame;
    return r;
}

int free_graphic_frame(void *record)
{
    // The cast back to the real type is needed for the destructor to run and release the members.
    delete static_cast<graphic_frame *>(record);
    return 0;
}

int add_frame_member(root_handle root, const char *path, const char *structure, int title)
{
    // Copying the name and growing the vector can throw when memory runs out, so the work runs
    // inside the guard.
    return memory_guard([&] {
        graphic_frame *frame = nullptr;
        int r = find_graphic_frame(root, path, &frame);
        if (r)
            return r;
        graphic_structure *g = nullptr;
        // The lookup only proves that the structure exists. The pointer is dropped and just the
        // name is stored.
        r = find_graphic_structure(root, structure, &g);
        if (r)
            return r;
        // A repeated add ends before title is read, so the existing member keeps its rectangle and
        // its title flag.
        if (find_member(*frame, structure))
            return 0;
        frame_member m;
        m.name = structure;
        m.title = title;
        frame->members.push_back(std::move(m));
        return 0;
    });
}

int set_frame_member_place(root_handle root, const char *path, const char *structure, float x0, float y0,
                           float x1, float y1, int title)
{
    graphic_frame *frame = nullptr;
    int r = find_graphic_frame(root, path, &frame);
    if (r)
        return r;
    frame_member *m = find_member(*frame, structure);
    if (!m)
        return ERR_NO_GRAPHIC_IN_FRAME;
    m->x0 = x0;
    m->y0 = y0;
    m->x1 = x1;
    m->y1 = y1;
    // A negative title, such as -1, moves the member without changing its flag.
    if (title >= 0)
        m->title = title;
    return 0;
}

int get_frame_member_place(root_handle root, const char *frame_path, const char *member, float *x0, float *y0,
                           float *x1, float *y1)
{
    graphic_frame *frame = nullptr;
    int r = find_graphic_frame(root, frame_path, &frame);
    if (r)
        return r;
    const frame_member *m = find_member(*frame, member);
    if (!m)
        return ERR_NO_GRAPHIC_IN_FRAME;
    *x0 = m->x0;
    *y0 = m->y0;
    *x1 = m->x1;
    *y1 = m->y1;
    return 0;
}

int get_frame_image(root_handle root, const char *frame_path, ImageItem **head)
{
    // head may be null, in which case the call only tests that the frame exists. The list handed
    // out still belongs to the frame, and the next render_graphic_frame frees it.
    if (head)
        *head = nullptr;
    graphic_frame *frame = nullptr;
    int r = find_graphic_frame(root, frame_path, &frame);
    if (!r && head)
        *head = frame->image.head;
    return r;
}

int add_frame_title(const frame_member &member, ImageItem **list)
{
    ImageItem *item = nullptr;
    int r = new_image_item(member.x0, member.y0, -100.0f, -1, -1, -1, 0.0f, 0, &item);
    if (r)
        return r;
    r = set_text_shape(0, 0, 0, 0, 0, 1, member.name.c_str(), item);
    if (r) {
        // The item is not linked into the list yet, so nothing else would free it.
        free_image_item(item);
        return r;
    }
    // Walks the links themselves rather than the items, so an empty list needs no special case.
    ImageItem **end = list;
    while (*end)
        end = &(*end)->next;
    *end = item;
    return 0;
}

// Each member's list goes in front of what is composed so far, its title in
// front of that: the first member ends up last, drawn on top by painters
// that draw in list order. Lists are spliced, never copied.
int render_graphic_frame(root_handle root, const char *frame_path)
{
    graphic_frame *frame = nullptr;
    int r = find_graphic_frame(root, frame_path, &frame);
    if (r)
        return r;
    // The old picture goes before anything new is drawn. If a later member fails, the frame holds
    // only the members composed up to then.
    free_image_items(&frame->image.head);
    for (const frame_member &m : frame->members) {
        ImageItem *items = nullptr;
        bool drawn = false;
        r = render_member(root, m, &items, &drawn);
        if (r)
            return r;
        if (!drawn)
            continue;
        // With members A and B, both titled, the list ends up as B's title, B's items, A's title,
        // A's items.
        prepend_image_list(items, &frame->image.head);
        if (m.title == 0)
            continue;
        ImageItem *title = nullptr;
        r = add_frame_title(m, &title);
        if (r)
            return r;
        prepend_image_list(title, &frame->image.head);
    }
    return 0;
}

}  // namespace ril
