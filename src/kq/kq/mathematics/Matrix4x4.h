#pragma once

#include <array>
#include <cmath>

#include <boost/serialization/nvp.hpp>

namespace kq::mathematics {

// A row-major 4x4 transform. Points are row vectors multiplied from the left
// (v * M), so the translation sits in e41, e42, e43 and A * B applies A first.
template <class T>
class Matrix4x4
{
public:
    using Vector = std::array<T, 4>;

    // All elements 0.
    Matrix4x4()
        : Matrix4x4(T(0))
    {
    }

    Matrix4x4(T v11, T v12, T v13, T v14, T v21, T v22, T v23, T v24, T v31, T v32, T v33, T v34, T v41, T v42,
              T v43, T v44)
        : e11(v11), e12(v12), e13(v13), e14(v14), e21(v21), e22(v22), e23(v23), e24(v24), e31(v31), e32(v32),
          e33(v33), e34(v34), e41(v41), e42(v42), e43(v43), e44(v44)
    {
    }

    // The diagonal form, e44 included: Matrix4x4(1) is the identity.
    explicit Matrix4x4(T value)
        : Matrix4x4(value, 0, 0, 0, 0, value, 0, 0, 0, 0, value, 0, 0, 0, 0, value)
    {
    }

    void copy(Matrix4x4& to) const { to = *this; }

    static Matrix4x4 multiply(const Matrix4x4& a, const Matrix4x4& b)
    {
        T x[4][4];
        T y[4][4];
        T r[4][4];
        a.to_rows(x);
        b.to_rows(y);
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                r[i][j] = x[i][0] * y[0][j] + x[i][1] * y[1][j] + x[i][2] * y[2][j] + x[i][3] * y[3][j];
            }
        }
        return from_rows(r);
    }

    // v * M for the row vector (x, y, z, w); no division by w.
    Vector transform(const Vector& v) const
    {
        return {v[0] * e11 + v[1] * e21 + v[2] * e31 + v[3] * e41, v[0] * e12 + v[1] * e22 + v[2] * e32 + v[3] * e42,
                v[0] * e13 + v[1] * e23 + v[2] * e33 + v[3] * e43, v[0] * e14 + v[1] * e24 + v[2] * e34 + v[3] * e44};
    }

    Matrix4x4 inverse() const;

    // Element-wise operations for key-frame interpolation.
    static Matrix4x4 difference(const Matrix4x4& a, const Matrix4x4& b)
    {
        return combine(a, b, [](T x, T y) { return x - y; });
    }

    static Matrix4x4 sum(const Matrix4x4& a, const Matrix4x4& b)
    {
        return combine(a, b, [](T x, T y) { return x + y; });
    }

    static Matrix4x4 scale(const Matrix4x4& m, T factor)
    {
        return combine(m, m, [factor](T x, T) { return x * factor; });
    }

    T e11, e12, e13, e14;
    T e21, e22, e23, e24;
    T e31, e32, e33, e34;
    T e41, e42, e43, e44;

private:
    friend class boost::serialization::access;

    void to_rows(T (&m)[4][4]) const
    {
        const T values[4][4] = {{e11, e12, e13, e14}, {e21, e22, e23, e24}, {e31, e32, e33, e34}, {e41, e42, e43, e44}};
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                m[i][j] = values[i][j];
            }
        }
    }

    static Matrix4x4 from_rows(const T (&m)[4][4])
    {
        return Matrix4x4(m[0][0], m[0][1], m[0][2], m[0][3], m[1][0], m[1][1], m[1][2], m[1][3], m[2][0], m[2][1],
                         m[2][2], m[2][3], m[3][0], m[3][1], m[3][2], m[3][3]);
    }

    template <class Operation>
    static Matrix4x4 combine(const Matrix4x4& a, const Matrix4x4& b, Operation operation)
    {
        T x[4][4];
        T y[4][4];
        a.to_rows(x);
        b.to_rows(y);
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                x[i][j] = operation(x[i][j], y[i][j]);
            }
        }
        return from_rows(x);
    }

    template <class Archive>
    void serialize(Archive& archive, const unsigned int /*version*/)
    {
        archive& boost::serialization::make_nvp("e11", e11);
        archive& boost::serialization::make_nvp("e12", e12);
        archive& boost::serialization::make_nvp("e13", e13);
        archive& boost::serialization::make_nvp("e14", e14);
        archive& boost::serialization::make_nvp("e21", e21);
        archive& boost::serialization::make_nvp("e22", e22);
        archive& boost::serialization::make_nvp("e23", e23);
        archive& boost::serialization::make_nvp("e24", e24);
        archive& boost::serialization::make_nvp("e31", e31);
        archive& boost::serialization::make_nvp("e32", e32);
        archive& boost::serialization::make_nvp("e33", e33);
        archive& boost::serialization::make_nvp("e34", e34);
        archive& boost::serialization::make_nvp("e41", e41);
        archive& boost::serialization::make_nvp("e42", e42);
        archive& boost::serialization::make_nvp("e43", e43);
        archive& boost::serialization::make_nvp("e44", e44);
    }
};

// Crout LU decomposition with implicit partial pivoting, then one forward and
// back substitution per column of the identity. Never fails: a zero pivot
// becomes a tiny one, so a singular matrix gives huge or non-finite elements.
// Every operation is single precision and in a fixed order, so results are
// reproducible to the bit.
template <class T>
Matrix4x4<T> Matrix4x4<T>::inverse() const
{
    T a[4][4];
    to_rows(a);
    int permutation[4] = {0, 1, 2, 3};
    T row_scale[4];

    for (int i = 0; i < 4; ++i) {
        T big = 0;
        for (int j = 0; j < 4; ++j) {
            const T magnitude = std::fabs(a[i][j]);
            if (magnitude > big) {
                big = magnitude;
            }
        }
        row_scale[i] = T(1) / big; // a row of zeros gives infinity
    }

    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < j; ++i) {
            T sum = a[i][j];
            for (int k = 0; k < i; ++k) {
                sum -= a[i][k] * a[k][j];
            }
            a[i][j] = sum;
        }

        T big = 0;
        // Stays on the diagonal when every candidate is NaN (a row of zeros).
        int pivot = j;
        for (int i = j; i < 4; ++i) {
            T sum = a[i][j];
            for (int k = 0; k < j; ++k) {
                sum -= a[i][k] * a[k][j];
            }
            a[i][j] = sum;
            const T merit = row_scale[i] * std::fabs(sum);
            if (merit >= big) {
                big = merit;
                pivot = i;
            }
        }

        if (pivot != j) {
            for (int k = 0; k < 4; ++k) {
                const T t = a[pivot][k];
                a[pivot][k] = a[j][k];
                a[j][k] = t;
            }
            row_scale[pivot] = row_scale[j];
        }
        permutation[j] = pivot;

        if (a[j][j] == T(0)) {
            a[j][j] = T(1e-20f);
        }
        if (j != 3) {
            const T factor = T(1) / a[j][j];
            for (int i = j + 1; i < 4; ++i) {
                a[i][j] *= factor;
            }
        }
    }

    T result[4][4];
    for (int c = 0; c < 4; ++c) {
        T b[4] = {0, 0, 0, 0};
        b[c] = 1;

        int first_non_zero = -1;
        for (int i = 0; i < 4; ++i) {
            const int p = permutation[i];
            T sum = b[p];
            b[p] = b[i];
            if (first_non_zero >= 0) {
                for (int k = first_non_zero; k < i; ++k) {
                    sum -= a[i][k] * b[k];
                }
            } else if (sum != T(0)) {
                first_non_zero = i;
            }
            b[i] = sum;
        }

        for (int i = 3; i >= 0; --i) {
            T sum = b[i];
            for (int k = i + 1; k < 4; ++k) {
                sum -= a[i][k] * b[k];
            }
            b[i] = sum / a[i][i];
        }

        for (int i = 0; i < 4; ++i) {
            result[i][c] = b[i];
        }
    }
    return from_rows(result);
}

} // namespace kq::mathematics
