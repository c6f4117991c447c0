/*
 * Turns a whole model rigidly so that it lies over its drawing. Both fits pair points by index,
 * work relative to each set's centroid and return a turn without a shift, so callers place the
 * result themselves. The general fit solves for the least-squares rotation in three dimensions.
 * The flat fit first makes the model's plane face along z and then needs only one angle in the x-y
 * plane; it reports failure for points that span no plane, so a caller can fall back on the
 * general one.
 */
#include "shape/orientation.h"

#include <algorithm>
#include <cmath>

TVec TRotation::Apply(const TVec& v) const {
  return {M[0][0] * v.X + M[0][1] * v.Y + M[0][2] * v.Z,
          M[1][0] * v.X + M[1][1] * v.Y + M[1][2] * v.Z,
          M[2][0] * v.X + M[2][1] * v.Y + M[2][2] * v.Z};
}

TRotation TRotation::Then(const TRotation& next) const {
  TRotation r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r.M[i][j] = 0;
      // The later rotation stands on the left, because Apply multiplies a column vector:
      // r.Apply(v) equals next.Apply(Apply(v)).
      for (int k = 0; k < 3; ++k) r.M[i][j] += next.M[i][k] * M[k][j];
    }
  return r;
}

TRotation TRotation::About(const TVec& axis, double angle) {
  TRotation r;
  const TVec e[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // Column j of a rotation matrix is the image of unit vector j, so turning the three axes gives
  // the whole matrix.
  for (int j = 0; j < 3; ++j) {
    const TVec c = Turn(e[j], axis, angle);
    r.M[0][j] = c.X;
    r.M[1][j] = c.Y;
    r.M[2][j] = c.Z;
  }
  return r;
}

TRotation FitToDrawing(const std::vector<TVec>& model, const std::vector<TVec>& drawn) {
  const size_t n = std::min(model.size(), drawn.size());
  if (n < 2) return {};
  TVec pc, qc;
  for (size_t i = 0; i < n; ++i) {
    pc = pc + model[i];
    qc = qc + drawn[i];
  }
  pc = pc * (1.0 / static_cast<double>(n));
  qc = qc * (1.0 / static_cast<double>(n));
  // Horn's quaternion method: the rotation is the eigenvector of the
  // largest eigenvalue of N, built from the cross-covariance S.
  double s[3][3] = {};
  double bound = 1.0;
  for (size_t i = 0; i < n; ++i) {
    const TVec p = model[i] - pc, q = drawn[i] - qc;
    const double pv[3] = {p.X, p.Y, p.Z}, qv[3] = {q.X, q.Y, q.Z};
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) s[a][b] += pv[a] * qv[b];
    // One pair adds eigenvalues of at most |p||q| in size to N, so this sum outweighs the most
    // negative one. Starting at 1 keeps the shift positive even when all points coincide.
    bound += Length(p) * Length(q);
  }
  const double sxx = s[0][0], sxy = s[0][1], sxz = s[0][2], syx = s[1][0], syy = s[1][1],
               syz = s[1][2], szx = s[2][0], szy = s[2][1], szz = s[2][2];
  const double N[4][4] = {
      {sxx + syy + szz + bound, syz - szy, szx - sxz, sxy - syx},
      {syz - szy, sxx - syy - szz + bound, sxy + syx, szx + sxz},
      {szx - sxz, sxy + syx, -sxx + syy - szz + bound, syz + szy},
      {sxy - syx, szx + sxz, syz + szy, -sxx - syy + szz + bound},
  };
  // Power iteration on the shifted matrix, whose eigenvalues are all
  // positive; the shift keeps the eigenvectors.
  double v[4] = {1.0, 0.013, 0.021, 0.034};
  // The start vector leans slightly off the identity quaternion: a half turn about x is (0, 1, 0,
  // 0), which a start of (1, 0, 0, 0) would have no part of.
  for (int it = 0; it < 300; ++it) {
    double w[4] = {};
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 4; ++b) w[a] += N[a][b] * v[b];
    const double l = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2] + w[3] * w[3]);
    if (l == 0.0) break;
    double change = 0.0;
    for (int a = 0; a < 4; ++a) {
      change += std::fabs(w[a] / l - v[a]);
      v[a] = w[a] / l;
    }
    if (change < 1e-12) break;
  }
  // v has unit length here, so the matrix needs no scaling; v and -v give the same rotation.
  const double q0 = v[0], qx = v[1], qy = v[2], qz = v[3];
  TRotation r;
  r.M[0][0] = q0 * q0 + qx * qx - qy * qy - qz * qz;
  r.M[0][1] = 2 * (qx * qy - q0 * qz);
  r.M[0][2] = 2 * (qx * qz + q0 * qy);
  r.M[1][0] = 2 * (qy * qx + q0 * qz);
  r.M[1][1] = q0 * q0 - qx * qx + qy * qy - qz * qz;
  r.M[1][2] = 2 * (qy * qz - q0 * qx);
  r.M[2][0] = 2 * (qz * qx - q0 * qy);
  r.M[2][1] = 2 * (qz * qy + q0 * qx);
  r.M[2][2] = q0 * q0 - qx * qx - qy * qy + qz * qz;
  return r;
}

namespace {

TVec Centroid(const std::vector<TVec>& p, size_t n) {
  TVec c;
  for (size_t i = 0; i < n; ++i) c = c + p[i];
  return c * (1.0 / static_cast<double>(n));
}

}  // namespace

bool FitFlatToDrawing(const std::vector<TVec>& model, const std::vector<TVec>& drawn,
                      TRotation& fit) {
  const size_t n = std::min(model.size(), drawn.size());
  if (n < 3) return false;
  const TVec pc = Centroid(model, n), qc = Centroid(drawn, n);
  // The plane's normal from the two points farthest apart in it.
  size_t far = 0;
  for (size_t i = 0; i < n; ++i)
    if (Length(model[i] - pc) > Length(model[far] - pc)) far = i;
  const TVec u = model[far] - pc;
  TVec normal;
  for (size_t i = 0; i < n; ++i) {
    const TVec c = Cross(u, model[i] - pc);
    if (Length(c) > Length(normal)) normal = c;
  }
  const double scale = Length(u);
  // A cross product grows with length squared, hence the squared scale: at scale 100 the limit is
  // 0.01. Coincident or collinear points end here, with fit untouched.
  if (scale == 0.0 || Length(normal) < 1e-6 * scale * scale) return false;
  normal = Unit(normal);
  for (size_t i = 0; i < n; ++i)
    if (std::fabs(Dot(model[i] - pc, normal)) > 1e-6 * scale) return false;
  // Turn the normal onto the line of sight (either way round), then turn
  // about it by the angle that fits the drawing best.
  TRotation best;
  double bestError = -1.0;
  for (const TVec& towards : {TVec{0, 0, 1}, TVec{0, 0, -1}}) {
    const TVec axis = Cross(normal, towards);
    const double angle = std::atan2(Length(axis), Dot(normal, towards));
    // When normal and sight line are parallel the cross product gives no axis. The angle is then
    // near 0, needing no turn, or near pi, where a half turn about x reverses the normal.
    TRotation r = Length(axis) > 1e-12 ? TRotation::About(axis, angle)
                  : angle > 1.0        ? TRotation::About({1, 0, 0}, angle)
                                       : TRotation{};
    double cross = 0.0, dot = 0.0;
    for (size_t i = 0; i < n; ++i) {
      const TVec p = r.Apply(model[i] - pc), q = drawn[i] - qc;
      cross += p.X * q.Y - p.Y * q.X;
      dot += p.X * q.X + p.Y * q.Y;
    }
    // This angle maximises the summed dot products in the plane: p = (1, 0) and q = (0, 1) give
    // cross 1, dot 0 and a quarter turn.
    r = r.Then(TRotation::About({0, 0, 1}, std::atan2(cross, dot)));
    double error = 0.0;
    for (size_t i = 0; i < n; ++i) {
      const TVec d = r.Apply(model[i] - pc) - (drawn[i] - qc);
      error += Dot(d, d);
    }
    // A negative bestError means no candidate yet; on a tie the +z facing, tried first, stays.
    if (bestError < 0.0 || error < bestError) {
      bestError = error;
      best = r;
    }
  }
  fit = best;
  return true;
}
