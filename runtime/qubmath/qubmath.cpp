/*
 * Exports the C functions declared in qubmath.h, each a thin pass to platform::Real48; the block
 * forms repeat the single conversion for n values laid six bytes apart.
 */
#include "runtime/qubmath/qubmath.h"

#include "platform/text/real48.h"

#define QUBMATH_EXPORT __attribute__((visibility("default")))

using platform::Real48;

extern "C" {

QUBMATH_EXPORT void qubmath_double_to_real48(double value, uint8_t out[6]) {
  Real48::fromDouble(value).write(out);
}

QUBMATH_EXPORT double qubmath_real48_to_double(const uint8_t in[6]) {
  return Real48::fromBytes(in).toDouble();
}

// With n zero or below nothing is written; out must hold 6 * n bytes.
QUBMATH_EXPORT void qubmath_doubles_to_real48s(const double* values, int32_t n, uint8_t* out) {
  for (int32_t i = 0; i < n; ++i) Real48::fromDouble(values[i]).write(out + 6 * i);
}

QUBMATH_EXPORT void qubmath_real48s_to_doubles(const uint8_t* in, int32_t n, double* values) {
  for (int32_t i = 0; i < n; ++i) values[i] = Real48::fromBytes(in + 6 * i).toDouble();
}

}  // extern "C"
