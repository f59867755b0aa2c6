// The frame buffer: creation, resizing, release and copying out.
#include <climits>

#include "private.h"

namespace {

// Byte counts of a frame of xsize x ysize pixels, or false when the size is
// unusable: not positive, or so large that a pixel index (y * xsize + x, an
// int) or a byte count would overflow.
struct FrameBytes {
  size_t depth, pixels;
};

bool frame_bytes(int xsize, int ysize, FrameBytes &out) {
  if (xsize <= 0 || ysize <= 0) return false;
  int count;
  if (__builtin_mul_overflow(xsize, ysize, &count)) return false;
  if (xsize > INT_MAX / 4) return false;
  size_t depth, pixels;
  if (__builtin_mul_overflow(static_cast<size_t>(count), sizeof(uint16_t), &depth)) return false;
  if (__builtin_mul_overflow(static_cast<size_t>(count), sizeof(uint32_t), &pixels)) return false;
  out = {depth, pixels};
  return true;
}

int round_down_to_4(int x) { return x & ~3; }

}  // namespace

extern "C" {

ZBuffer *ZB_open(int xsize, int ysize, int mode, void *frame_buffer) {
  xsize = round_down_to_4(xsize);
  FrameBytes bytes;
  if (mode != ZB_MODE_RGBA || !frame_bytes(xsize, ysize, bytes)) return nullptr;
  auto *zb = mbc::zalloc_one<ZBuffer>();
  if (!zb) return nullptr;
  zb->xsize = xsize;
  zb->ysize = ysize;
  zb->linesize = 4 * xsize;
  zb->zbuf = static_cast<uint16_t *>(mbc::alloc(bytes.depth));
  if (!zb->zbuf) {
    mbc::release(zb);
    return nullptr;
  }
  if (frame_buffer) {
    zb->pbuf = static_cast<uint32_t *>(frame_buffer);
    zb->frame_buffer_allocated = 0;
  } else {
    zb->pbuf = static_cast<uint32_t *>(mbc::alloc(bytes.pixels));
    if (!zb->pbuf) {
      mbc::release(zb->zbuf);
      mbc::release(zb);
      return nullptr;
    }
    zb->frame_buffer_allocated = 1;
  }
  zb->current_texture = nullptr;
  return zb;
}

void ZB_close(ZBuffer *zb) {
  if (!zb) return;
  if (zb->frame_buffer_allocated) mbc::release(zb->pbuf);
  mbc::release(zb->zbuf);
  mbc::release(zb);
}

// A size that rounds to no pixels (a window dragged narrow or minimised)
// gives an empty frame: no buffers, xsize and ysize 0, so every drawing,
// clearing and copying loop runs no times.  A size that cannot be allocated
// ends the process, like a failed allocation: the frame buffer is never left
// with buffers shorter than its size.
void ZB_resize(ZBuffer *zb, void *frame_buffer, int xsize, int ysize) {
  xsize = round_down_to_4(xsize);
  mbc::release(zb->zbuf);
  zb->zbuf = nullptr;
  if (zb->frame_buffer_allocated) mbc::release(zb->pbuf);
  zb->pbuf = nullptr;
  zb->frame_buffer_allocated = 0;
  if (xsize <= 0 || ysize <= 0) {
    zb->xsize = zb->ysize = zb->linesize = 0;
    zb->pbuf = static_cast<uint32_t *>(frame_buffer);
    return;
  }
  FrameBytes bytes;
  if (!frame_bytes(xsize, ysize, bytes)) std::exit(1);
  zb->xsize = xsize;
  zb->linesize = 4 * xsize;
  zb->ysize = ysize;

  zb->zbuf = static_cast<uint16_t *>(mbc::alloc(bytes.depth));
  if (!zb->zbuf) std::exit(1);
  if (frame_buffer) {
    zb->pbuf = static_cast<uint32_t *>(frame_buffer);
  } else {
    zb->pbuf = static_cast<uint32_t *>(mbc::alloc(bytes.pixels));
    if (!zb->pbuf) std::exit(1);
    zb->frame_buffer_allocated = 1;
  }
}

// Copies at most one frame row (4 * xsize bytes) per destination row, so a
// wide destination never makes the copy read past the frame.
void ZB_copyFrameBuffer(ZBuffer *zb, void *buf, int linesize) {
  if (linesize <= 0) return;
  const size_t row_bytes = static_cast<size_t>(linesize < zb->linesize ? linesize : zb->linesize);
  auto *dst = static_cast<unsigned char *>(buf);
  for (int y = 0; y < zb->ysize; y++) {
    std::memcpy(dst + static_cast<size_t>(y) * static_cast<size_t>(linesize),
                zb->pbuf + static_cast<size_t>(y) * static_cast<size_t>(zb->xsize), row_bytes);
  }
}

uint32_t pxReverse32(uint32_t x) { return (x >> 24) | ((x >> 8) & 0x0000FF00u) | ((x << 8) & 0x00FF0000u) | (x << 24); }

}  // extern "C"
