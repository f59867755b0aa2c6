/*
 * Marbec: the former name of marbec/lowlevel.h, kept so that programs that
 * include it still build.
 */
#ifndef MARBEC_INTERNALS_H
#define MARBEC_INTERNALS_H
#include <marbec/lowlevel.h>
#endif
