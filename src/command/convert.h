// How a component of any OpenGL type becomes a float, and how the
// components a command or an array element leaves out are filled in.  The
// immediate-mode forms (variants.cpp) and the client arrays (arrays.cpp)
// both convert through these, so a colour or a vertex given as shorts is the
// same float whichever way it arrives.
//
//   coordinates (vertices, texture coordinates, raster positions, and the
//   arguments that are plain numbers):  the value itself, rounded to the
//   nearest float;
//   colours and normals given as integers:  unsigned c becomes c / (2^b - 1),
//   signed c becomes (2c + 1) / (2^b - 1), for a b-bit type, so the largest
//   value is 1.0 (and the most negative -1.0 for signed types).  Reals are
//   not rescaled.
#pragma once

#include <type_traits>

#include "private.h"

namespace mbc {

template <typename T>
float coordinate(T v) {
  if constexpr (std::is_same_v<T, double>) {
    return narrow(v);
  } else {
    return static_cast<float>(v);
  }
}

template <typename T>
float normalised(T v) {
  if constexpr (std::is_floating_point_v<T>) {
    return coordinate(v);
  } else {
    // 2^b - 1 and 2c + 1 are exact in double for every integer type here.
    constexpr double largest = static_cast<double>(std::numeric_limits<std::make_unsigned_t<T>>::max());
    if constexpr (std::is_unsigned_v<T>) {
      return static_cast<float>(static_cast<double>(v) / largest);
    } else {
      return static_cast<float>((2.0 * static_cast<double>(v) + 1.0) / largest);
    }
  }
}

// Four components of which the first n (1 .. 4) are given by component(k);
// the others take 0, 0, 1 in the second, third and fourth places: z = 0 and
// w = 1 for points, r = 0 and q = 1 for texture coordinates, alpha 1 for
// colours.  The first Least components are always given: a constant Least
// lets the hot element readers read them without a test each.
template <int Least, typename Component>
V4 widen(int n, Component component) {
  V4 v{{0.0f, 0.0f, 0.0f, 1.0f}};
  for (int k = 0; k < 4; k++) {
    if (k < Least || k < n) v.v[k] = component(k);
  }
  return v;
}

}  // namespace mbc
