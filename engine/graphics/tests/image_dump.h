// Canonical text of a low level image for tests: one line per item, so a
// rendering is compared line by line with a golden file.
//
//   polygon id 3 order 30.0000 flags 7 fg 1000 bg 1001 mode 0 at 0.2000 0.3000 0.0000 | points 4 (-0.0500 ...) ...
//   text id -1 order 0.0000 flags 7 fg -1 bg -1 mode 0 at ... | box 0.0000 -0.0200 0.0000 size 0.0000 0.0000 noclip 1 "0.50"
//
// Items with equal z and order have no guaranteed order, so each run of
// such items is written sorted: equal runs compare as multisets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ril_graphics.h"

namespace ril {

// One item's line.
std::string dump_item(const ImageItem &item);
// Every item's line in list order, each run of equal (z, order) sorted,
// each line ended by a line feed.
std::string dump_image(const ImageItem *first);
// "ellipse 2 line 5 ..." : items per kind, kinds with none left out.
std::string kind_counts(const ImageItem *first);
// The list is sorted by z descending, then order descending, and every
// tested coordinate (anchor, line ends, points, text box origin) lies
// within -50000 .. 50000.
::testing::AssertionResult drawing_order_and_range(const ImageItem *first);
// The items as a vector, for indexing in tests.
std::vector<const ImageItem *> items_of(const ImageItem *first);

}  // namespace ril
