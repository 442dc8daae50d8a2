/* C ABI of qubmath.dll (cdecl): conversions between the six-byte real of the system and the
   eight-byte real of the core program's compiler. */
#ifndef QUBMATH_H
#define QUBMATH_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Rounds to nearest; below the range gives 0, above it the largest value, NaN gives 0. */
void qubmath_double_to_real48(double value, uint8_t out[6]);
double qubmath_real48_to_double(const uint8_t in[6]);

/* A whole block of n values each way (the output record of an output step). */
void qubmath_doubles_to_real48s(const double* values, int32_t n, uint8_t* out);
void qubmath_real48s_to_doubles(const uint8_t* in, int32_t n, double* values);

#ifdef __cplusplus
}
#endif

#endif
