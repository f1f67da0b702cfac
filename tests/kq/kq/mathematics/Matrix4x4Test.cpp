/*
 * Tests the single-precision 4x4 matrix: its diagonal constructor, row-vector transform, product
 * order, element-wise operations and inverse. Matrices are compared element by element through a
 * row-order copy, either exactly or within a tolerance. For the inverse, small cases are checked
 * bit for bit against 2x2 eliminations replayed in float arithmetic, which pins down which row the
 * inverse takes as pivot. Random matrices must multiply with their inverse to the identity.
 * Singular matrices must still give a matrix without throwing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include <algorithm>

#include "kq/CRandom.h"
#include "kq/mathematics/Matrix4x4.h"

using Matrix = kq::mathematics::Matrix4x4<float>;

namespace {

// Copies the sixteen named elements in row order (e11 to e14 first) into a 4x4 array so
// comparisons can loop over indices; values is exactly the size of r, so the memcpy fills all of
// it.
void to_rows(const Matrix& m, float (&r)[4][4])
{
    const float values[16] = {m.e11, m.e12, m.e13, m.e14, m.e21, m.e22, m.e23, m.e24,
                              m.e31, m.e32, m.e33, m.e34, m.e41, m.e42, m.e43, m.e44};
    std::memcpy(r, values, sizeof(values));
}

::testing::AssertionResult near(const Matrix& actual, const Matrix& expected, float tolerance)
{
    float a[4][4];
    float e[4][4];
    to_rows(actual, a);
    to_rows(expected, e);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // A tolerance of zero means exact float equality, which the bit-for-bit inverse cases
            // need; otherwise the absolute difference is compared, so a NaN element fails in both
            // modes.
            const bool ok = tolerance == 0.0f ? a[i][j] == e[i][j] : std::fabs(a[i][j] - e[i][j]) <= tolerance;
            if (!ok) {
                // Only the first mismatch in row order is reported, named by its row and column
                // digits, e.g. element 23 for e23.
                return ::testing::AssertionFailure() << "element " << i + 1 << j + 1 << ": " << a[i][j]
                                                     << " expected " << e[i][j];
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Starts from the identity and puts the offset in the fourth row because transform multiplies row
// vectors: the point (x0, y0, 0, 1) comes out as (x0 + x, y0 + y, 0, 1).
Matrix translation(float x, float y)
{
    Matrix m(1.0f);
    m.e41 = x;
    m.e42 = y;
    return m;
}

Matrix block(float p, float q, float r, float s)
{
    // The arguments fill e11, e12, e21 and e22 in row order and the rest stays the identity, so
    // the 4x4 inverse is the block's inverse with the identity around it.
    return Matrix(p, q, 0, 0, r, s, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

// Inverse of the top-left block [[p, q], [r, s]] as the elimination computes
// it, in single precision, when the first pivot stays in row 1 ...
Matrix block_inverse_first_row_pivot(float p, float q, float r, float s)
{
    // Each step is written out, reciprocal first and then multiply, so float rounding can match
    // bit for bit. Column 1 of the inverse solves against (1, 0) and column 2 against (0, 1). For
    // p=1, q=0.1, r=1, s=0.3: l=1 and u is about 0.2, giving roughly [[1.5, -0.5], [-5, 5]].
    const float l = r * (1.0f / p);
    const float u = s - l * q;
    const float b21 = (0.0f - l * 1.0f) / u;
    const float b11 = (1.0f - q * b21) / p;
    const float b22 = 1.0f / u;
    const float b12 = (0.0f - q * b22) / p;
    return block(b11, b12, b21, b22);
}

// ... and when row 2 becomes the first pivot.
Matrix block_inverse_second_row_pivot(float p, float q, float r, float s)
{
    // Here r and s form the pivot row and l = p/r eliminates row 1, so the unit right-hand sides
    // swap and b21 = 1/u comes straight from the reduced equation.
    const float l = p * (1.0f / r);
    const float u = q - l * s;
    const float b21 = 1.0f / u;
    const float b11 = (0.0f - s * b21) / r;
    const float b22 = (0.0f - l * 1.0f) / u;
    const float b12 = (1.0f - s * b22) / r;
    return block(b11, b12, b21, b22);
}

// One row of the table-driven inverse test; name labels a failure.
struct InverseCase
{
    std::string name;
    Matrix matrix;
    Matrix expected;
    float tolerance; // 0: bit for bit
};

} // namespace

TEST(Matrix4x4, DiagonalConstructorSetsE44Too)
{
    const Matrix m(2.0f);
    EXPECT_TRUE(near(m, Matrix(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2), 0));
    // transform returns all four components: with e44 = 2 the w of 1 comes out as 2.
    const auto v = m.transform({3.0f, -4.0f, 0.0f, 1.0f});
    EXPECT_EQ(v[0], 6.0f);
    EXPECT_EQ(v[1], -8.0f);
    EXPECT_EQ(v[2], 0.0f);
    EXPECT_EQ(v[3], 2.0f); // no division by w
}

TEST(Matrix4x4, TransformTakesRowVectorsSoTranslationIsTheLastRow)
{
    Matrix m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const auto v = m.transform({1.0f, 10.0f, 100.0f, 1000.0f});
    // Each component is the vector's dot product with one column: v[0] = 1*e11 + 10*e21 + 100*e31
    // + 1000*e41.
    EXPECT_EQ(v[0], 1 + 50 + 900 + 13000.0f);
    EXPECT_EQ(v[1], 2 + 60 + 1000 + 14000.0f);
    EXPECT_EQ(v[2], 3 + 70 + 1100 + 15000.0f);
    EXPECT_EQ(v[3], 4 + 80 + 1200 + 16000.0f);

    const auto moved = translation(5.0f, -2.0f).transform({1.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(moved[0], 6.0f);
    EXPECT_EQ(moved[1], -1.0f);
}

TEST(Matrix4x4, ProductAppliesTheLeftFactorFirst)
{
    const Matrix scale(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    // multiply(a, b) applies a then b to row vectors: (1, 1) scaled to (2, 2) and then moved gives
    // (12, 22), while moved to (11, 21) first and then scaled gives (22, 42).
    const Matrix scale_then_move = Matrix::multiply(scale, translation(10.0f, 20.0f));
    const Matrix move_then_scale = Matrix::multiply(translation(10.0f, 20.0f), scale);
    const auto a = scale_then_move.transform({1.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(a[0], 12.0f);
    EXPECT_EQ(a[1], 22.0f);
    const auto b = move_then_scale.transform({1.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(b[0], 22.0f);
    EXPECT_EQ(b[1], 42.0f);

    // For example e11 of the product below: row (1, 2, 3, 4) against column (2, 0, 1, 0) gives 2 +
    // 3 = 5.
    const Matrix x(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const Matrix y(2, 0, 1, 0, 0, 1, 0, 3, 1, 0, 0, 0, 0, 2, 0, 1);
    // Row i of x times column j of y.
    EXPECT_TRUE(near(Matrix::multiply(x, y),
                     Matrix(5, 10, 1, 10, 17, 22, 5, 26, 29, 34, 9, 42, 41, 46, 13, 58), 0));
}

TEST(Matrix4x4, ElementWiseOperationsAndCopy)
{
    const Matrix a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const Matrix b(1.0f);
    // Subtracting or adding the identity changes only the four diagonal elements, by one each.
    EXPECT_TRUE(near(Matrix::difference(a, b), Matrix(0, 2, 3, 4, 5, 5, 7, 8, 9, 10, 10, 12, 13, 14, 15, 15), 0));
    EXPECT_TRUE(near(Matrix::sum(a, b), Matrix(2, 2, 3, 4, 5, 7, 7, 8, 9, 10, 12, 12, 13, 14, 15, 17), 0));
    EXPECT_TRUE(near(Matrix::scale(a, 0.5f),
                     Matrix(0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f, 4, 4.5f, 5, 5.5f, 6, 6.5f, 7, 7.5f, 8), 0));
    // copy writes into an existing matrix, so c starts default-constructed and must match a
    // exactly afterwards.
    Matrix c;
    a.copy(c);
    EXPECT_TRUE(near(c, a, 0));
}

TEST(Matrix4x4, InverseCases)
{
    // Exact cases use inverses that floats represent exactly. The translated scale allows 1e-6;
    // its exact inverse's fourth row is (-3, -2, 0, 1). In implicit row scaling, row 1's largest
    // element is 0.7 and row 2's is 100, so 0.7/0.7 = 1 beats 3/100 = 0.03.
    const InverseCase cases[] = {
        {"identity", Matrix(1.0f), Matrix(1.0f), 0},
        {"uniform scale", Matrix(2.0f), Matrix(0.5f), 0},
        {"negative scale", Matrix(-4.0f), Matrix(-0.25f), 0},
        {"translation", translation(10.0f, -3.5f), translation(-10.0f, 3.5f), 0},
        {"scale and translation", Matrix(2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1, 0, 6, 8, 0, 1),
         Matrix(0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 1, 0, -3, -2, 0, 1), 1e-6f},
        {"quarter turn", block(0, 1, -1, 0), block(0, -1, 1, 0), 0},
        // Both rows are equally good first pivots: the later one is taken.
        {"pivot tie", block(1.0f, 0.1f, 1.0f, 0.3f), block_inverse_second_row_pivot(1.0f, 0.1f, 1.0f, 0.3f), 0},
        // Row 2 has the larger element, but relative to its row scale row 1 wins.
        {"implicit row scaling", block(0.7f, 0.1f, 3.0f, 100.0f),
         block_inverse_first_row_pivot(0.7f, 0.1f, 3.0f, 100.0f), 0},
    };
    for (const InverseCase& c : cases) {
        EXPECT_TRUE(near(c.matrix.inverse(), c.expected, c.tolerance)) << c.name;
    }

    // The two pivot cases above only discriminate if the other choice rounds differently.
    EXPECT_FALSE(near(block_inverse_first_row_pivot(1.0f, 0.1f, 1.0f, 0.3f),
                      block_inverse_second_row_pivot(1.0f, 0.1f, 1.0f, 0.3f), 0));
    EXPECT_FALSE(near(block_inverse_first_row_pivot(0.7f, 0.1f, 3.0f, 100.0f),
                      block_inverse_second_row_pivot(0.7f, 0.1f, 3.0f, 100.0f), 0));
}

TEST(Matrix4x4, InverseOfRandomMatricesUndoesThem)
{
    // A fixed seed makes the 200 matrices the same on every run, so a failing n can be reproduced.
    kq::csrand(7);
    // Divides by crand_max, doubles and subtracts one, so a value from 0 to crand_max lands in
    // [-1, 1].
    auto random_unit = [] { return static_cast<float>(kq::crand()) / kq::crand_max * 2.0f - 1.0f; };
    for (int n = 0; n < 200; ++n) {
        float r[4][4];
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                // Adding 4 on the diagonal puts each row's dominant element on the diagonal of r.
                r[i][j] = random_unit() + (i == j ? 4.0f : 0.0f);
            }
        }
        // Rows in random order, so pivoting has work to do.
        const int shift = n % 4;
        // Row k of m is row (shift + k) % 4 of r. For n % 4 = 1, m's first row has its large
        // element in column 2, so pivots must come off the diagonal.
        const Matrix m(r[shift][0], r[shift][1], r[shift][2], r[shift][3], r[(shift + 1) % 4][0],
                       r[(shift + 1) % 4][1], r[(shift + 1) % 4][2], r[(shift + 1) % 4][3], r[(shift + 2) % 4][0],
                       r[(shift + 2) % 4][1], r[(shift + 2) % 4][2], r[(shift + 2) % 4][3], r[(shift + 3) % 4][0],
                       r[(shift + 3) % 4][1], r[(shift + 3) % 4][2], r[(shift + 3) % 4][3]);
        const Matrix inverse = m.inverse();
        // Both products must be the identity within 1e-5; ASSERT stops the loop at the first
        // failing n.
        ASSERT_TRUE(near(Matrix::multiply(m, inverse), Matrix(1.0f), 1e-5f)) << n;
        ASSERT_TRUE(near(Matrix::multiply(inverse, m), Matrix(1.0f), 1e-5f)) << n;

        // Points lie up to 500 from the origin, hence the looser 1e-3 bound after mapping there
        // and back.
        const float x = random_unit() * 500.0f;
        const float y = random_unit() * 500.0f;
        const auto there = m.transform({x, y, 0.0f, 1.0f});
        const auto back = inverse.transform(there);
        EXPECT_NEAR(back[0], x, 1e-3f) << n;
        EXPECT_NEAR(back[1], y, 1e-3f) << n;
    }
}

TEST(Matrix4x4, SingularMatricesStillGiveAMatrix)
{
    auto elements = [](const Matrix& m) {
        return std::vector<float>{m.e11, m.e12, m.e13, m.e14, m.e21, m.e22, m.e23, m.e24,
                                  m.e31, m.e32, m.e33, m.e34, m.e41, m.e42, m.e43, m.e44};
    };

    // A control scaled to 0 along y: the zero pivot becomes 1e-20, so the
    // result is huge; the x axis still inverts.
    Matrix flattened;
    // Row 2 is all zero, so the matrix is singular; the result must still be finite everywhere,
    // with some element of at least 1e19.
    ASSERT_NO_THROW(flattened = Matrix(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1).inverse());
    float largest = 0.0f;
    for (float e : elements(flattened)) {
        EXPECT_TRUE(std::isfinite(e));
        largest = std::max(largest, std::fabs(e));
    }
    EXPECT_GE(largest, 1e19f);
    EXPECT_EQ(flattened.e11, 1.0f);

    // Without the translation two tiny pivots meet: non-finite values, still no error.
    Matrix degenerate;
    ASSERT_NO_THROW(degenerate = Matrix(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1).inverse());
    // A single non-finite element is enough; which one is left open.
    bool non_finite = false;
    for (float e : elements(degenerate)) {
        non_finite = non_finite || !std::isfinite(e);
    }
    EXPECT_TRUE(non_finite);
    EXPECT_EQ(degenerate.e11, 1.0f);
}
