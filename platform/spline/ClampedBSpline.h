#pragma once

#include <cstddef>
#include <vector>

namespace yqspline {

// A clamped B-spline on the domain [0, 1] with uniform interior knots: the curve starts at the
// first control point and ends at the last. Values are stored point after point
// (x0, y0, x1, y1, ... for dimension 2).
class ClampedBSpline
{
public:
    // Invalid (isValid() false, no knots) when count or dimension is 0 or degree >= count.
    ClampedBSpline(std::size_t degree, std::size_t dimension, std::size_t count);

    bool isValid() const { return m_valid; }
    std::size_t degree() const { return m_degree; }
    std::size_t dimension() const { return m_dimension; }
    std::size_t controlPointCount() const { return m_count; }
    // Number of polynomial pieces: count - degree.
    std::size_t segmentCount() const { return m_valid ? m_count - m_degree : 0; }
    const std::vector<double> &knots() const { return m_knots; }
    const std::vector<double> &controlPoints() const { return m_points; }

    // Replaces every control point; false (nothing changed) unless valueCount is
    // count * dimension and the spline is valid.
    bool setControlPoints(const double *values, std::size_t valueCount);

    // De Boor evaluation; u is clamped into [0, 1] (NaN counts as 0). out gets dimension values.
    void evaluate(double u, double *out) const;

    // The Bezier form: segmentCount() segments of degree + 1 points each, in order. Consecutive
    // segments repeat their joint point, bit for bit equal. Empty for an invalid spline.
    std::vector<double> toBeziers() const;

private:
    std::size_t spanOf(double u) const;

    std::size_t m_degree = 0;
    std::size_t m_dimension = 0;
    std::size_t m_count = 0;
    bool m_valid = false;
    std::vector<double> m_knots;
    std::vector<double> m_points;
};

} // namespace yqspline
