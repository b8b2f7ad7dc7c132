// Student's t distribution: its cumulative distribution function by a
// trapezoid sum of the density's kernel, and its quantile from the
// incomplete beta function or its expansion for many degrees of freedom.
#pragma once

namespace ril {

// log Gamma(x) for x > 0 by Lanczos' series with six coefficients.
double ln_gamma(double x);

// P(T <= x) for df >= 1 degrees of freedom. df 1: atan(x) / pi + 0.5.
// Otherwise, in double: the kernel (1 + s^2/df)^(-(df+1)/2) summed by
// trapezoids of 0.04 from x down to the last point not below -30, times the
// density's constant; 0 below -30. An x above 1e4 (infinity too) counts as
// 1e4: the kernel's mass beyond it is below 1e-8 for every df >= 2, and the
// step count stays bounded.
double t_cdf(int df, float x);

// The quantile of Student's t with df degrees of freedom: the x with P(T
// <= x) = p, for 0 < p < 1 and df >= 1, worked out in double and rounded
// once (within 1e-9 of the exact one before that). df 1: tan((p - 0.5)
// pi). Otherwise p below 0.5 gives -t_quantile(df, 1 - p) and 0.5 gives 0;
// above, up to 1000 degrees of freedom the root of the incomplete beta
// function's tail, beyond them the expansion in 1/df about the normal
// quantile.
float t_quantile(int df, float p);

// Whether t_quantile(df, p) means anything: p below 1 and, for df >= 2 and p
// below 0.5, 1 - p below 1 in float (its mirror is then defined).
bool t_quantile_defined(int df, float p);

}  // namespace ril
