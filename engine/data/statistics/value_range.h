// The range of values taken one by one, from the first that is a number
// on: a start bound would decide the extremes for values beyond it.
#pragma once

namespace ril {

// lo and hi hold the bounds given for a range without a value until the
// first value that is a number is taken; a NaN is no value.
struct value_range {
    double lo, hi;
    bool any = false;

    value_range(double no_low, double no_high) : lo(no_low), hi(no_high) {}
    void take(double v)
    {
        if (v != v)
            return;
        lo = any && lo <= v ? lo : v;
        hi = any && hi >= v ? hi : v;
        any = true;
    }
};

}  // namespace ril
