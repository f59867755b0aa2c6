/*
 * Marbec: everything the library exports.
 *
 * Includes the GL-style interface and the lower layers: frame buffer and scan
 * converters, matrix arithmetic, the context records, the command handlers and
 * pipeline stages.
 */
#ifndef MARBEC_MARBEC_H
#define MARBEC_MARBEC_H

#include <marbec/GL/gl.h>
#include <marbec/context.h>
#include <marbec/lowlevel.h>
#include <marbec/opcodes.h>
#include <marbec/zbuffer.h>
#include <marbec/zmath.h>

#endif
