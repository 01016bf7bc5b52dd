// Vectors, matrices and spherical coordinates over arrays of double.
#include "mathvoro.h"

#include <cmath>

#include "mathvoro_units.h"

namespace {


}  // namespace

extern "C" {

double Vmod(const double* v, int n) {
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += v[i] * v[i];
  return std::sqrt(sum);
}

void Vnorm(const double* v, double* unit, int n, double* length) {
  const double len = Vmod(v, n);
  // A zero vector has no direction; it stays the zero vector rather than becoming NaN.
  const double scale = len > 0.0 ? 1.0 / len : 0.0;
  for (int i = 0; i < n; ++i) unit[i] = v[i] * scale;
  if (length) *length = len;
}

void Vprod(const double* a, const double* b, double* out) { mathvoro::Vprod(a, b, out); }

double SVprod(const double* a, const double* b, int n) {
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += a[i] * b[i];
  return sum;
}

double SV3prod(const double* a, const double* b) { return mathvoro::SV3prod(a, b); }

double VectorsAngle(const double* a, const double* b) {
  double cross[3];
  Vprod(a, b, cross);
  const double s = Vmod(cross, 3);
  const double c = SV3prod(a, b);
  if (s == 0.0 && c == 0.0) return 0.0;
  return std::atan2(s, c);
}

void Mprod(const double* A, const double* B, double* C, int rowsA, int colsA, int colsB) {
  // Small products only (the callers use 3×3 at most); a local copy lets C alias A or B.
  constexpr int kMax = 64;
  double out[kMax];
  const int total = rowsA * colsB;
  double* dst = total <= kMax ? out : C;
  for (int i = 0; i < rowsA; ++i) {
    for (int j = 0; j < colsB; ++j) {
      double sum = 0.0;
      for (int k = 0; k < colsA; ++k) sum += A[i * colsA + k] * B[k * colsB + j];
      dst[i * colsB + j] = sum;
    }
  }
  if (dst == out)
    for (int i = 0; i < total; ++i) C[i] = out[i];
}

void M3prod(const double* A, const double* B, double* C) {
  double out[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      out[i * 3 + j] = A[i * 3] * B[j] + A[i * 3 + 1] * B[3 + j] + A[i * 3 + 2] * B[6 + j];
  for (int i = 0; i < 9; ++i) C[i] = out[i];
}

void MV3prod(const double* M, const double* v, double* out) { mathvoro::MV3prod(M, v, out); }

void V3Mprod(const double* v, const double* M, double* out) { mathvoro::V3Mprod(v, M, out); }

void Mtrans(const double* M, double* T, int rows, int cols) {
  if (M == T) {
    if (rows == cols) {
      for (int i = 0; i < rows; ++i)
        for (int j = i + 1; j < cols; ++j) {
          const double t = T[i * cols + j];
          T[i * cols + j] = T[j * cols + i];
          T[j * cols + i] = t;
        }
      return;
    }
    // In place for a non-square matrix: through a copy, for the small matrices the
    // callers transpose (up to 64 elements; larger ones are left unchanged).
    constexpr int kMax = 64;
    double copy[kMax];
    if (rows * cols > kMax) return;
    for (int i = 0; i < rows * cols; ++i) copy[i] = M[i];
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < cols; ++j) T[j * rows + i] = copy[i * cols + j];
    return;
  }
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) T[j * rows + i] = M[i * cols + j];
}

void MVarrProd(const double* M, const double* in, double* out, int rows, int cols, int count) {
  // Each product goes through a small buffer so that out may alias in (rows == cols);
  // longer vectors are written directly.
  constexpr int kMax = 16;
  double tmp[kMax];
  for (int k = 0; k < count; ++k) {
    const double* v = in + k * cols;
    double* dst = rows <= kMax ? tmp : out + k * rows;
    for (int i = 0; i < rows; ++i) {
      double sum = 0.0;
      for (int j = 0; j < cols; ++j) sum += M[i * cols + j] * v[j];
      dst[i] = sum;
    }
    if (dst == tmp)
      for (int i = 0; i < rows; ++i) out[k * rows + i] = tmp[i];
  }
}

void psf(const double* xyz, double factor, double* out) {
  const double x = xyz[0], y = xyz[1], z = xyz[2];
  const double rho = std::sqrt(x * x + y * y);
  const double r = std::sqrt(rho * rho + z * z);
  double lon = (x == 0.0 && y == 0.0) ? 0.0 : std::atan2(y, x);
  if (lon < 0.0) lon += kTwoPi;
  if (lon >= kTwoPi) lon -= kTwoPi;
  const double lat = (rho == 0.0 && z == 0.0) ? 0.0 : std::atan2(z, rho);
  out[0] = factor * r;
  out[1] = lon;
  out[2] = lat;
}

void sfp(const double* spherical, double* xyz) {
  const double r = spherical[0], lon = spherical[1], lat = spherical[2];
  const double cl = std::cos(lat);
  const double x = r * cl * std::cos(lon);
  const double y = r * cl * std::sin(lon);
  const double z = r * std::sin(lat);
  xyz[0] = x;
  xyz[1] = y;
  xyz[2] = z;
}

void sfp1(const double* spherical, double* xyz) { sfp(spherical, xyz); }

}  // extern "C"
