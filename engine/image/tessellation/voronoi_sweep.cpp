// Fortune's sweep over sites in sweep order. Sites and vertices, edges and
// half-edges come from pools; a vertex goes back to its pool when its
// reference count falls to 0, input sites stay for the whole run.
//
// Pending circle events sit in an indexed binary heap ordered by (ystar,
// vertex x), the newest first among exact ties. Buckets over y would give
// the same order, but events crowd into the few buckets at the sweep line,
// so each insert walks a list of about the square root of the site count.
#include "image/tessellation/voronoi_sweep.h"

#include <math.h>

#include <algorithm>
#include <memory>
#include <new>

#include "image/core/integer_part.h"
#include "kernel/platform/record_allocator.h"
#include "kernel/interpreter/messages.h"

namespace ril {
namespace {

// Builds the Voronoi diagram by moving a line upwards over the sites while a linked list of
// half-edges, the front, describes the boundary of what is settled below. The sweep repeatedly
// takes the earlier of the next site and the first pending circle event. A site puts two
// half-edges of a new bisector into the front; a circle event closes two edges at a vertex and
// starts a third from it. Both then test the new neighbours for a meeting point and queue it.
// Recording hooks fill the result on the way. Sites must arrive sorted and without duplicates,
// because a bisector divides by their difference.
enum side { left_side = 0, right_side = 1 };

struct sweep_point {
    float x;
    float y;
    // The record index of a site; for a vertex, its position in the order of circle events, set
    // when its event is handled.
    int32_t number;
    int32_t references;
    bool is_vertex;  // vertices go back to the pool; input sites never do
    sweep_point *next_free;
};

struct sweep_edge {
    // One of a and b is exactly 1, which point_right_of uses to pick its formula.
    float a, b, k;  // a x + b y = k
    sweep_point *end[2];
    // region[1] is the site with the greater y, or an equal one; the side tests depend on this
    // order.
    sweep_point *region[2];
    int32_t number;
    sweep_edge *next_free;
};

struct half_edge {
    half_edge *left;
    half_edge *right;
    sweep_edge *edge;  // null for the sentinels; `deleted_edge` once removed
    // How many hash buckets hold it, apart from the sentinels' own places at the two ends.
    int32_t references;
    int side;
    sweep_point *vertex;  // of the pending event
    float ystar;
    size_t heap_index;  // its place in the event heap while an event is pending
    half_edge *next_free;
};

// Nodes in blocks of `block` nodes; a node given back is reused first.
// A pending event with its key beside it, so that the heap compares
// without following pointers.
struct event_entry {
    float ystar;
    float x;            // of the event's vertex
    uint64_t sequence;  // insertion count: among exact ties the newest comes first
    half_edge *half;
};

// A free list threaded through next_free. Blocks live as long as the pool, so node pointers stay
// valid while the pool grows; a returned node may be handed out again by the very next take.
template <typename node>
class node_pool {
public:
    node_pool(size_t block, size_t &bytes) : block_(block), bytes_(bytes) {}

    node *take()
    {
        if (free_ == nullptr)
            grow();
        node *n = free_;
        // The link has to be read before the node is cleared, which resets next_free.
        free_ = n->next_free;
        *n = node{};
        return n;
    }

    void give_back(node *n)
    {
        n->next_free = free_;
        free_ = n;
    }

private:
    void grow()
    {
        // Counted after the allocation, so a failed one does not show in the bytes in use.
        blocks_.push_back(std::make_unique<node[]>(block_));
        bytes_ += block_ * sizeof(node);
        node *first = blocks_.back().get();
        for (size_t i = 0; i < block_; ++i)
            give_back(first + i);
    }

    size_t block_;
    size_t &bytes_;
    std::vector<std::unique_ptr<node[]>> blocks_;
    node *free_ = nullptr;
};

// All that one run shares; the event steps pass it along by reference.
struct sweep_state {
    explicit sweep_state(size_t s)
        : points(s, bytes), edges(s, bytes), halves(s, bytes)
    {
    }

    // One tally for the whole run: the pools add their blocks through a reference, and the hash,
    // the heap and the site array add theirs. It is reported when memory runs out.
    size_t bytes = 0;
    node_pool<sweep_point> points;
    node_pool<sweep_edge> edges;
    node_pool<half_edge> halves;

    voronoi_bounds bounds{};
    voronoi_output output = voronoi_output::voronoi_edges;
    voronoi_result *result = nullptr;

    // Starting points for searches in the front, spread evenly over x. The first and last buckets
    // belong to the sentinels.
    std::vector<half_edge *> front_hash;
    half_edge *left_end = nullptr;
    half_edge *right_end = nullptr;

    std::vector<event_entry> event_heap;
    uint64_t event_sequence = 0;

    // The lowest site, which stands for the region beyond either sentinel.
    sweep_point *bottom = nullptr;
    int32_t edge_count = 0;
    int32_t vertex_count = 0;
};

// Just the address matters, as a mark for removed half-edges; the contents are not used.
sweep_edge deleted_marker{};
sweep_edge *const deleted_edge = &deleted_marker;

// ---- recording hooks

void record_finished_edge(sweep_state &st, const sweep_edge *e)
{
    if (st.output != voronoi_output::voronoi_edges)
        return;
    // An edge that runs to infinity lacks an end and is left out.
    if (e->end[left_side] == nullptr || e->end[right_side] == nullptr)
        return;
    st.result->v1.push_back(e->end[left_side]->number);
    st.result->v2.push_back(e->end[right_side]->number);
}

// Called in the order in which vertices are numbered, so a vertex's number is also its index in x
// and y.
void record_vertex(sweep_state &st, const sweep_point *v)
{
    if (st.output != voronoi_output::voronoi_edges)
        return;
    st.result->x.push_back(v->x);
    st.result->y.push_back(v->y);
}

// A pair of sites shared by two triangles is recorded once for each.
void record_triangle(sweep_state &st, const sweep_point *s1, const sweep_point *s2, const sweep_point *s3)
{
    if (st.output != voronoi_output::triangle_edges)
        return;
    const sweep_point *pairs[3][2] = {{s1, s2}, {s1, s3}, {s2, s3}};
    for (const auto &pair : pairs) {
        st.result->v1.push_back(pair[0]->number);
        st.result->v2.push_back(pair[1]->number);
    }
}

// ---- points and edges

void add_reference(sweep_point *p) { ++p->references; }

// A site may reach 0 as well, but it lives in the run's site array, not in the pool.
void release(sweep_state &st, sweep_point *p)
{
    if (--p->references == 0 && p->is_vertex)
        st.points.give_back(p);
}

float distance(const sweep_point *p, const sweep_point *q)
{
    float dx = p->x - q->x;
    float dy = p->y - q->y;
    return sqrtf(dx * dx + dy * dy);
}

sweep_edge *bisector(sweep_state &st, sweep_point *s1, sweep_point *s2)
{
    sweep_edge *e = st.edges.take();
    e->region[0] = s1;
    e->region[1] = s2;
    add_reference(s1);
    add_reference(s2);
    e->end[0] = e->end[1] = nullptr;
    float dx = s2->x - s1->x;
    float dy = s2->y - s1->y;
    // A point on the bisector satisfies p.d = s1.d + |d|^2 / 2, with d the step from s1 to s2. For
    // (0,0) and (4,2), k is 10; divided by dx = 4 the line is x + 0.5 y = 2.5, which holds at the
    // midpoint (2,1).
    e->k = s1->x * dx + s1->y * dy + (dx * dx + dy * dy) * 0.5f;
    // Dividing by the larger difference keeps the other coefficient within -1..1 and avoids a
    // division by 0 for distinct sites.
    if (fabsf(dx) > fabsf(dy)) {
        e->a = 1.0f;
        e->b = dy / dx;
        e->k /= dx;
    } else {
        e->b = 1.0f;
        e->a = dx / dy;
        e->k /= dy;
    }
    e->number = st.edge_count++;
    return e;
}

// An end of `e`; once both ends stand the edge is finished. A finished edge
// also lets go of its ends, so that a vertex whose edges are all finished
// is reused instead of every vertex of the run staying allocated.
void set_end(sweep_state &st, sweep_edge *e, int end_side, sweep_point *v)
{
    e->end[end_side] = v;
    add_reference(v);
    if (e->end[right_side - end_side] == nullptr)
        return;
    record_finished_edge(st, e);
    release(st, e->region[left_side]);
    release(st, e->region[right_side]);
    release(st, e->end[left_side]);
    release(st, e->end[right_side]);
    st.edges.give_back(e);
}

bool lower_site(const sweep_point *p, const sweep_point *q)
{
    return p->y < q->y || (p->y == q->y && p->x < q->x);
}

// Solves the two bisectors for their common point and returns it as a new vertex, or null when the
// half-edges do not meet. The vertex comes with 0 references, so the caller must queue it with
// event_insert, or it would stay out of the pool.
sweep_point *intersection(sweep_state &st, half_edge *h1, half_edge *h2)
{
    sweep_edge *e1 = h1->edge;
    sweep_edge *e2 = h2->edge;
    if (e1 == nullptr || e2 == nullptr || e1 == deleted_edge || e2 == deleted_edge)
        return nullptr;
    // The two halves of one bisector fall under this too, so a pair just split by a new site gives
    // no event.
    if (e1->region[1] == e2->region[1])
        return nullptr;
    // The determinant is 0 for parallel bisectors: the sites (0,0), (2,0) and (4,0) give x = 1 and
    // x = 3, which have no common point.
    float d = e1->a * e2->b - e1->b * e2->a;
    if (-1.0e-10f < d && d < 1.0e-10f)
        return nullptr;
    float x = (e1->k * e2->b - e2->k * e1->b) / d;
    float y = (e2->k * e1->a - e1->k * e2->a) / d;
    half_edge *h = h2;
    sweep_edge *e = e2;
    // The side test is made on the edge whose upper site comes first in sweep order.
    if (lower_site(e1->region[1], e2->region[1])) {
        h = h1;
        e = e1;
    }
    bool right = x >= e->region[1]->x;
    // A left half covers just the part of its line left of the upper site, and a right half the
    // part from that site on; a crossing on the other part is no vertex.
    if ((right && h->side == left_side) || (!right && h->side == right_side))
        return nullptr;
    sweep_point *v = st.points.take();
    v->x = x;
    v->y = y;
    v->references = 0;
    v->is_vertex = true;
    return v;
}

// Tells whether p lies right of the place where the half-edge meets the front when the sweep line
// is at p's height.
bool point_right_of(const half_edge *h, const sweep_point *p)
{
    const sweep_edge *e = h->edge;
    const sweep_point *top = e->region[1];
    bool right = p->x > top->x;
    // A left half stays left of its upper site and a right half stays right of it, so these two
    // cases need no arithmetic.
    if (right && h->side == left_side)
        return true;
    if (!right && h->side == right_side)
        return false;
    bool above;
    // An exact comparison is sound because bisector stores the literal 1. If dx equals dy, both
    // coefficients are 1 and either formula applies.
    if (e->a == 1.0f) {
        float dyp = p->y - top->y;
        float dxp = p->x - top->x;
        bool settled = false;
        // Cheap linear tests settle many points; the quadratic comparison below is left for the
        // rest.
        if ((!right && e->b < 0.0f) || (right && e->b >= 0.0f)) {
            above = dyp >= e->b * dxp;
            settled = above;
        } else {
            above = p->x + p->y * e->b > e->k;
            if (e->b < 0.0f)
                above = !above;
            settled = !above;
        }
        if (!settled) {
            // Not 0 in this branch, since a is 1 just for sites that differ in x.
            float dxs = top->x - e->region[0]->x;
            above = e->b * (dxp * dxp - dyp * dyp) < dxs * dyp * (1.0f + 2.0f * dxp / dxs + e->b * e->b);
            if (e->b < 0.0f)
                above = !above;
        }
    } else {
        // yl is the bisector's height at p's x. The front is left of p or not according to whether
        // that point is nearer to the sweep line or to the upper site, compared in squares. For
        // sites (0,0) and (0,2) and p = (3,4): yl = 1, and 9 > 10 fails, so p is right of the
        // right half, which meets the front at about x = 2.83.
        float yl = e->k - e->a * p->x;
        float t1 = p->y - yl;
        float t2 = p->x - top->x;
        float t3 = yl - top->y;
        above = t1 * t1 > t2 * t2 + t3 * t3;
    }
    return h->side == left_side ? above : !above;
}

// ---- the front

half_edge *new_half_edge(sweep_state &st, sweep_edge *e, int half_side)
{
    half_edge *h = st.halves.take();
    h->edge = e;
    h->side = half_side;
    return h;
}

// `after` must not be the right sentinel, which has no right neighbour.
void front_insert(half_edge *after, half_edge *h)
{
    h->left = after;
    h->right = after->right;
    after->right->left = h;
    after->right = h;
}

// A removed half-edge that no hash bucket holds goes back to its pool at
// once; one a bucket still holds is given back when the bucket drops it.
// Without this every half-edge of the run stays allocated to its end.
void front_remove(sweep_state &st, half_edge *h)
{
    h->left->right = h->right;
    h->right->left = h->left;
    h->edge = deleted_edge;
    if (h->references == 0)
        st.halves.give_back(h);
}

// The bucket's half-edge; a deleted one is dropped from the bucket.
half_edge *front_bucket(sweep_state &st, int64_t bucket)
{
    // A search going outwards may leave the table on one side while the other still has buckets.
    if (bucket < 0 || bucket >= static_cast<int64_t>(st.front_hash.size()))
        return nullptr;
    half_edge *h = st.front_hash[static_cast<size_t>(bucket)];
    if (h == nullptr || h->edge != deleted_edge)
        return h;
    st.front_hash[static_cast<size_t>(bucket)] = nullptr;
    if (--h->references == 0)
        st.halves.give_back(h);
    return nullptr;
}

int64_t clamped_bucket(double offset, double span, size_t buckets)
{
    // All sites may share one x, which leaves no width to divide by.
    if (!(span > 0.0))
        return 0;
    int64_t b = integer_part(offset / span * static_cast<double>(buckets));
    // A point at xmax would land one past the end: with 10 buckets over 0..100, 35 gives 3, but
    // 100 gives 10 and is pulled back to 9. Points outside given bounds go to the end buckets.
    return std::clamp<int64_t>(b, 0, static_cast<int64_t>(buckets) - 1);
}

sweep_point *region_left_of(const sweep_state &st, const half_edge *h)
{
    if (h->edge == nullptr)
        return st.bottom;
    return h->side == left_side ? h->edge->region[left_side] : h->edge->region[right_side];
}

sweep_point *region_right_of(const sweep_state &st, const half_edge *h)
{
    if (h->edge == nullptr)
        return st.bottom;
    return h->side == left_side ? h->edge->region[right_side] : h->edge->region[left_side];
}

// Finds the last half-edge that has p on its right, or the left sentinel. The hash merely supplies
// a start near p; the walk along the front decides.
half_edge *front_left_of(sweep_state &st, const sweep_point *p)
{
    int64_t size = static_cast<int64_t>(st.front_hash.size());
    int64_t bucket = clamped_bucket(static_cast<double>(p->x) - st.bounds.xmin,
                                    static_cast<double>(st.bounds.xmax) - st.bounds.xmin, st.front_hash.size());
    half_edge *h = front_bucket(st, bucket);
    for (int64_t i = 1; h == nullptr && i < size; ++i) {
        h = front_bucket(st, bucket - i);
        if (h == nullptr)
            h = front_bucket(st, bucket + i);
    }
    if (h == nullptr)  // the sentinels never leave their buckets
        h = st.left_end;
    if (h == st.left_end || (h != st.right_end && point_right_of(h, p))) {
        do
            h = h->right;
        while (h != st.right_end && point_right_of(h, p));
        // The walk stopped at the first half-edge not left of p, so the answer is one back.
        h = h->left;
    } else {
        do
            h = h->left;
        while (h != st.left_end && !point_right_of(h, p));
    }
    if (bucket > 0 && bucket < size - 1) {
        // The lookup above has already cleared a removed half-edge from this bucket, so the entry
        // replaced here is still in the front and must not go back to the pool.
        half_edge *&entry = st.front_hash[static_cast<size_t>(bucket)];
        if (entry != nullptr)
            --entry->references;
        entry = h;
        ++h->references;
    }
    return h;
}

// ---- the event queue

// Whether event `a` comes before event `b`.
bool event_before(const event_entry &a, const event_entry &b)
{
    if (a.ystar != b.ystar)
        return a.ystar < b.ystar;
    if (a.x != b.x)
        return a.x < b.x;
    return a.sequence > b.sequence;
}

// Writes an entry and its half-edge's index together; event_delete finds the entry by that index,
// so entries must move through here.
void heap_place(sweep_state &st, size_t i, const event_entry &entry)
{
    st.event_heap[i] = entry;
    entry.half->heap_index = i;
}

void heap_up(sweep_state &st, size_t i)
{
    event_entry entry = st.event_heap[i];
    while (i > 0) {
        size_t parent = (i - 1) / 2;
        if (!event_before(entry, st.event_heap[parent]))
            break;
        heap_place(st, i, st.event_heap[parent]);
        i = parent;
    }
    // Needed even if nothing moved: a newly pushed entry gets its index here.
    heap_place(st, i, entry);
}

void heap_down(sweep_state &st, size_t i)
{
    event_entry entry = st.event_heap[i];
    size_t n = st.event_heap.size();
    while (true) {
        size_t child = 2 * i + 1;
        if (child >= n)
            break;
        if (child + 1 < n && event_before(st.event_heap[child + 1], st.event_heap[child]))
            ++child;
        if (!event_before(st.event_heap[child], entry))
            break;
        heap_place(st, i, st.event_heap[child]);
        i = child;
    }
    heap_place(st, i, entry);
}

// The last entry fills the gap. It may come from another branch of the heap and belong higher or
// lower, so both directions are tried.
void heap_remove(sweep_state &st, size_t i)
{
    event_entry last = st.event_heap.back();
    st.event_heap.pop_back();
    if (i == st.event_heap.size())
        return;
    heap_place(st, i, last);
    heap_up(st, i);
    // heap_up may have moved the entry, so its current place is read back from the half-edge.
    heap_down(st, last.half->heap_index);
}

void event_insert(sweep_state &st, half_edge *h, sweep_point *v, float offset)
{
    h->vertex = v;
    add_reference(v);
    // The top of the circle through the three sites, where the sweep line leaves it: a vertex at y
    // = 3 with radius 5 is due at 8.
    h->ystar = v->y + offset;
    size_t room = st.event_heap.capacity();
    st.event_heap.push_back(event_entry{h->ystar, v->x, st.event_sequence++, h});
    st.bytes += (st.event_heap.capacity() - room) * sizeof(event_entry);
    heap_up(st, st.event_heap.size() - 1);
}

void event_delete(sweep_state &st, half_edge *h)
{
    // A null vertex is the mark for no pending event; heap_index then means nothing.
    if (h->vertex == nullptr)
        return;
    heap_remove(st, h->heap_index);
    release(st, h->vertex);
    h->vertex = nullptr;
}

// The heap must not be empty. The half-edge keeps its vertex and the event's reference, which
// circle_event releases.
half_edge *event_extract(sweep_state &st)
{
    half_edge *h = st.event_heap.front().half;
    heap_remove(st, 0);
    return h;
}

// ---- the sweep

void site_event(sweep_state &st, sweep_point *site)
{
    half_edge *lbnd = front_left_of(st, site);
    half_edge *rbnd = lbnd->right;
    // The site whose stretch of the front lies under the new site; the new arc splits it in two.
    sweep_point *bot = region_right_of(st, lbnd);
    sweep_edge *e = bisector(st, bot, site);
    half_edge *h = new_half_edge(st, e, left_side);
    front_insert(lbnd, h);
    if (sweep_point *p = intersection(st, lbnd, h)) {
        // A half-edge holds one event at a time, so the old one leaves the heap before vertex and
        // heap_index are overwritten.
        event_delete(st, lbnd);
        event_insert(st, lbnd, p, distance(p, site));
    }
    lbnd = h;
    h = new_half_edge(st, e, right_side);
    front_insert(lbnd, h);
    if (sweep_point *p = intersection(st, h, rbnd))
        event_insert(st, h, p, distance(p, site));
}

void circle_event(sweep_state &st)
{
    half_edge *lbnd = event_extract(st);
    half_edge *llbnd = lbnd->left;
    half_edge *rbnd = lbnd->right;
    half_edge *rrbnd = rbnd->right;
    sweep_point *bot = region_left_of(st, lbnd);
    sweep_point *top = region_right_of(st, rbnd);
    // The three regions are read while both half-edges still have their edges.
    record_triangle(st, bot, top, region_right_of(st, lbnd));
    // Kept in a local, because front_remove may return lbnd to the pool.
    sweep_point *v = lbnd->vertex;
    v->number = st.vertex_count++;
    record_vertex(st, v);
    set_end(st, lbnd->edge, lbnd->side, v);
    set_end(st, rbnd->edge, rbnd->side, v);
    front_remove(st, lbnd);
    // rbnd may be waiting for an event with its other neighbour; left in the heap, that would
    // point to a removed half-edge.
    event_delete(st, rbnd);
    front_remove(st, rbnd);
    int new_side = left_side;
    // Keeps the upper site in region[1]. The swap mirrors the edge, so the half that stays in the
    // front changes side as well.
    if (bot->y > top->y) {
        std::swap(bot, top);
        new_side = right_side;
    }
    sweep_edge *e = bisector(st, bot, top);
    half_edge *h = new_half_edge(st, e, new_side);
    front_insert(llbnd, h);
    // The new edge starts at v, so v is its end opposite the half in the front; that half sets the
    // other end later.
    set_end(st, e, right_side - new_side, v);
    // Drops the event's own reference, now that the new edge holds one. Earlier, v could have gone
    // back to the pool while in use.
    release(st, v);
    if (sweep_point *p = intersection(st, llbnd, h)) {
        event_delete(st, llbnd);
        // p is equally far from the sites around it, so any of them gives the radius.
        event_insert(st, llbnd, p, distance(p, bot));
    }
    if (sweep_point *p = intersection(st, h, rrbnd))
        event_insert(st, h, p, distance(p, bot));
}

// At equal height the smaller x goes first, the same order as among sites; at a full tie the
// circle event does.
bool site_comes_first(const sweep_point *site, const sweep_state &st)
{
    if (st.event_heap.empty())
        return true;
    const event_entry &first = st.event_heap.front();
    return site->y < first.ystar || (site->y == first.ystar && site->x < first.x);
}

void sweep(sweep_state &st, std::vector<sweep_point, record_allocator<sweep_point>> &sites, size_t &taken)
{
    st.bytes += st.front_hash.size() * sizeof(half_edge *);
    st.left_end = new_half_edge(st, nullptr, left_side);
    st.right_end = new_half_edge(st, nullptr, left_side);
    st.left_end->right = st.right_end;
    st.right_end->left = st.left_end;
    st.front_hash.front() = st.left_end;
    st.front_hash.back() = st.right_end;

    if (sites.empty())
        return;
    // The first site makes no event: alone, it owns the whole front between the sentinels.
    st.bottom = &sites[0];
    taken = 1;
    while (true) {
        sweep_point *next = taken < sites.size() ? &sites[taken] : nullptr;
        if (next != nullptr && site_comes_first(next, st)) {
            site_event(st, next);
            // Raised after the event, so on failure it is the index of the site being worked on.
            ++taken;
        } else if (!st.event_heap.empty()) {
            circle_event(st);
        } else {
            break;
        }
    }
    for (half_edge *h = st.left_end->right; h != st.right_end; h = h->right)
        record_finished_edge(st, h->edge);
}

// Room for what n sites can give (fewer than 2n triangles and 3n Voronoi
// edges), so that the arrays are not copied as they grow.
void reserve_output(voronoi_output output, size_t n, voronoi_result &result)
{
    if (output == voronoi_output::triangle_edges) {
        result.v1.reserve(6 * n);
        result.v2.reserve(6 * n);
    } else if (output == voronoi_output::voronoi_edges) {
        result.v1.reserve(3 * n);
        result.v2.reserve(3 * n);
        result.x.reserve(2 * n);
        result.y.reserve(2 * n);
    }
}

}  // namespace

bool sites_in_sweep_order(const std::vector<voronoi_site> &sites)
{
    for (size_t i = 1; i < sites.size(); ++i) {
        const voronoi_site &p = sites[i - 1];
        const voronoi_site &q = sites[i];
        if (q.y < p.y || (q.y == p.y && q.x < p.x))
            return false;
    }
    return true;
}

void drop_coincident_sites(std::vector<voronoi_site> &sites)
{
    // Compares neighbours, so equal sites must already stand together.
    auto same_place = [](const voronoi_site &p, const voronoi_site &q) { return p.x == q.x && p.y == q.y; };
    sites.erase(std::unique(sites.begin(), sites.end(), same_place), sites.end());
}

void sort_sites_for_sweep(std::vector<voronoi_site> &sites)
{
    // A stable sort keeps coincident sites in record order, so the one that survives is the
    // earliest record.
    std::stable_sort(sites.begin(), sites.end(), [](const voronoi_site &p, const voronoi_site &q) {
        return p.y < q.y || (p.y == q.y && p.x < q.x);
    });
    drop_coincident_sites(sites);
}

voronoi_bounds bounds_of_sorted_sites(const std::vector<voronoi_site> &sites)
{
    voronoi_bounds b{0.0f, 0.0f, 0.0f, 0.0f};
    if (sites.empty())
        return b;
    b.xmin = b.xmax = sites[0].x;
    for (const voronoi_site &s : sites) {
        b.xmin = std::min(b.xmin, s.x);
        b.xmax = std::max(b.xmax, s.x);
    }
    b.ymin = sites.front().y;
    b.ymax = sites.back().y;
    return b;
}

int run_voronoi_sweep(const std::vector<voronoi_site> &sites, const voronoi_bounds &bounds, voronoi_output output,
                      voronoi_result &result)
{
    // At least 2 even without sites, so pool blocks are not empty and the sentinels get separate
    // buckets. For 96 sites it is 10: blocks of 10 nodes and 20 buckets.
    size_t s = static_cast<size_t>(sqrt(static_cast<double>(sites.size()) + 4.0));
    size_t taken = 0;
    size_t bytes = 0;
    try {
        sweep_state st(s);
        st.bounds = bounds;
        st.output = output;
        st.result = &result;
        st.front_hash.assign(2 * s, nullptr);
        reserve_output(output, sites.size(), result);
        // Written once in full: fresh memory in large blocks costs a page
        // fault per 2 MB instead of one per 4 KB.
        std::vector<sweep_point, record_allocator<sweep_point>> points(sites.size());
        st.bytes += points.size() * sizeof(sweep_point);
        for (size_t i = 0; i < sites.size(); ++i)
            points[i] = sweep_point{sites[i].x, sites[i].y, sites[i].number, 0, false, nullptr};
        // The tally lives in `st`, which is gone by the time the outer handler runs, so it is
        // copied out here. A failure before the sweep reports 0 bytes.
        try {
            sweep(st, points, taken);
        } catch (const std::bad_alloc &) {
            bytes = st.bytes;
            throw;
        }
    } catch (const std::bad_alloc &) {
        // Frees the partial output before the message is made.
        result = voronoi_result{};
        // The run names how far it got, which the executor's catch cannot.
        msg_printf_long("Insufficient memory processing site %d (%d bytes in use)", static_cast<int>(taken),
                        static_cast<int>(std::min<size_t>(bytes, INT32_MAX)));
        return ERR_NO_MEMORY;
    }
    return 0;
}

}  // namespace ril
