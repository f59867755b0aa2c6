// Texture objects (hash chains, names, deletion, queries) and texture images
// (uploads from caller memory, copies from the frame, fatal parameter errors).
#include <ostream>
#include <string>
#include <vector>

#include "support/fixture.h"

namespace {

using mbctest::GLTest;

// The names of a bucket's chain from its head, checking the back links.
std::vector<int> chain(int bucket) {
  // A GLuint name ends up here as a signed int, so names from 0x80000000 upward appear negative,
  // as the check of bucket 255 relies on.
  std::vector<int> names;
  GLTexture *prev = nullptr;
  for (GLTexture *t = gl_ctx.shared_state.texture_hash_table[bucket]; t; t = t->next) {
    // This must be EXPECT and not ASSERT, since ASSERT returns without a value and this function
    // returns a vector. A broken back link is reported and the walk goes on; for the head the
    // expected link is null.
    EXPECT_EQ(t->prev, prev) << "back link of texture " << t->handle;
    names.push_back(t->handle);
    prev = t;
  }
  return names;
}

void bind(GLuint name) { glBindTexture(GL_TEXTURE_2D, name); }

// The address of the by-value parameter serves as an array of one name, valid for the length of
// the call.
void delete_texture(GLuint name) { glDeleteTextures(1, &name); }

// Dereferences the current texture unchecked, so a test that may have lost it must assert that it
// is not null first.
const GLTextureImage &current_image() { return gl_ctx.current_texture->images[0]; }

// --- Texture objects ---------------------------------------------------------------------

using TextureObjects = GLTest;

TEST_F(TextureObjects, NamesSharingABucketChainFromTheNewestAndSurviveDeletionAnywhere) {
  // The bucket is the name modulo 256: 257 = 256 + 1 and 1025 = 4 * 256 + 1, so all five names
  // land in bucket 1. New objects go in at the head, hence the reversed order.
  for (GLuint name : {1u, 257u, 513u, 769u, 1025u}) bind(name);
  EXPECT_EQ(chain(1), (std::vector<int>{1025, 769, 513, 257, 1}));

  // Removal from the middle, the head and the tail each repairs different links. Calling chain()
  // after every step checks the forward order and the back links together.
  delete_texture(513);  // middle
  EXPECT_EQ(chain(1), (std::vector<int>{1025, 769, 257, 1}));
  delete_texture(1025);  // head, also the current texture
  EXPECT_EQ(chain(1), (std::vector<int>{769, 257, 1}));
  delete_texture(1);  // tail
  EXPECT_EQ(chain(1), (std::vector<int>{769, 257}));

  for (GLuint name : {769u, 257u}) EXPECT_EQ(glIsTexture(name), 1) << name;
  for (GLuint name : {1u, 513u, 1025u}) EXPECT_EQ(glIsTexture(name), 0) << name;
  // Binding a name that exists must find it behind 769 without moving it, so the chain keeps both
  // its length and its order.
  bind(257);
  EXPECT_EQ(gl_ctx.current_texture->handle, 257);
  EXPECT_EQ(chain(1), (std::vector<int>{769, 257})) << "a second bind must not create a second object";
}

TEST_F(TextureObjects, LookupComparesTheWholeName) {
  // Texture 0 already exists in a new context, so it sits behind 256 in the chain. A lookup that
  // compared only the bucket would confuse the two.
  bind(256);  // bucket 0, beside texture 0
  EXPECT_EQ(chain(0), (std::vector<int>{256, 0}));
  bind(0);
  EXPECT_EQ(gl_ctx.current_texture->handle, 0);
  // 512 falls into bucket 0 as well but was never bound, so a populated bucket alone must not
  // count as a match.
  EXPECT_EQ(glIsTexture(512), 0);
}

TEST_F(TextureObjects, AnyTargetBindsTheSameObject) {
  glBindTexture(GL_TEXTURE_2D, 5);
  // The tests below compare the pointer and not the handle, because a second object with the same
  // name would also have handle 5.
  GLTexture *five = gl_ctx.current_texture;
  bind(0);
  glBindTexture(GL_TEXTURE_1D, 5);
  EXPECT_EQ(gl_ctx.current_texture, five);
  bind(0);
  // 0x1234 is no texture target. The bind still succeeds, which shows that the target takes no
  // part in the lookup.
  glBindTexture(0x1234, 5);
  EXPECT_EQ(gl_ctx.current_texture, five);
}

TEST_F(TextureObjects, GeneratedNamesFollowTheLargestSignedNameAndCreateNothing) {
  GLuint names[3] = {};
  // Only texture 0 exists at this point, so generation starts at 0 + 1. Nothing is reserved by it:
  // a name is taken only once it has been bound.
  glGenTextures(3, names);
  EXPECT_EQ(names[0], 1u);
  EXPECT_EQ(names[1], 2u);
  EXPECT_EQ(names[2], 3u);
  EXPECT_EQ(glIsTexture(1), 0);
  GLuint again[3] = {};
  glGenTextures(3, again);
  EXPECT_EQ(again[0], 1u) << "without a bind, the same names come back";

  bind(0xFFFFFFFFu);  // negative as a signed name: bucket 255, no effect on generation
  EXPECT_EQ(chain(255), (std::vector<int>{-1}));
  // The largest signed name is now 41, since -1 compares below it, so the next two names are 42
  // and 43.
  bind(41);
  glGenTextures(2, names);
  EXPECT_EQ(names[0], 42u);
  EXPECT_EQ(names[1], 43u);

  bind(0x7FFFFFFF);
  glGenTextures(2, names);
  EXPECT_EQ(names[0], 0x80000000u) << "names wrap around in 32 bits";
  EXPECT_EQ(names[1], 0x80000001u);

  // The value 77 is a marker: a count of zero or below must not write to the array at all.
  GLuint untouched = 77;
  glGenTextures(0, &untouched);
  glGenTextures(-2, &untouched);
  EXPECT_EQ(untouched, 77u);
}

TEST_F(TextureObjects, DeletingTheCurrentTextureMakesTextureZeroCurrent) {
  // Keeping the pointer proves that the existing texture 0 becomes current again, and not a new
  // object with the same name.
  GLTexture *zero = gl_ctx.current_texture;
  bind(9);
  delete_texture(9);
  EXPECT_EQ(gl_ctx.current_texture, zero);

  // Texture 0 deleted while not current: the next implicit bind creates it again, empty.
  bind(9);
  delete_texture(0);
  EXPECT_EQ(glIsTexture(0), 0);
  EXPECT_EQ(gl_ctx.current_texture->handle, 9);
  // Deleting the current texture falls back to texture 0, which was deleted just above, so this
  // fallback has to create it.
  delete_texture(9);
  ASSERT_NE(gl_ctx.current_texture, nullptr);
  EXPECT_EQ(gl_ctx.current_texture->handle, 0);
  EXPECT_EQ(chain(0), (std::vector<int>{0}));
  EXPECT_EQ(current_image().xsize, 0);
}

TEST_F(TextureObjects, DeletingCurrentTextureZeroLeavesAFreshEmptyTextureZero) {
  // The fourth byte is alpha and is dropped; the others pack to 0x123456. The one pixel is scaled
  // over the whole texture, so the first texel is enough to prove that an image is present.
  const unsigned char texel[4] = {0x12, 0x34, 0x56, 0};
  glTexImage2D(GL_TEXTURE_2D, 0, 3, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  ASSERT_EQ(current_image().pixmap[0], 0x123456u);
  delete_texture(0);
  ASSERT_NE(gl_ctx.current_texture, nullptr);
  EXPECT_EQ(gl_ctx.current_texture->handle, 0);
  EXPECT_EQ(current_image().pixmap, nullptr) << "a fresh object holds no image";
  EXPECT_EQ(current_image().xsize, 0);
  EXPECT_EQ(chain(0), (std::vector<int>{0}));
  // The object in the table and the current one must be the same. Otherwise later binds of 0 would
  // find a different object from the one in use.
  EXPECT_EQ(gl_ctx.shared_state.texture_hash_table[0], gl_ctx.current_texture);
}

TEST_F(TextureObjects, DeletingWhileCompilingOnlyRecordsTheBindButStillReplacesTheCurrentTexture) {
  bind(5);
  glNewList(1, GL_COMPILE);
  // In GL_COMPILE mode a bind is normally just recorded, but the deleted object can't stay
  // current, so the switch to texture 0 has to show before the list is ever called.
  delete_texture(5);
  ASSERT_NE(gl_ctx.current_texture, nullptr);
  EXPECT_EQ(gl_ctx.current_texture->handle, 0);
  delete_texture(0);  // texture 0 is current now: a fresh one takes its place at once
  ASSERT_NE(gl_ctx.current_texture, nullptr);
  EXPECT_EQ(gl_ctx.current_texture->handle, 0);
  EXPECT_EQ(chain(0), (std::vector<int>{0}));
  glEndList();

  const std::vector<GLParam> words = mbctest::list_words(1);
  // A bind record takes three words, the opcode, target and name, so two binds and a one-word end
  // give 2 * 3 + 1 = 7. The records therefore start at words 0 and 3.
  ASSERT_EQ(words.size(), 7u);  // two binds and the end
  for (int k : {0, 3}) {
    EXPECT_EQ(words[k].op, OP_BindTexture);
    EXPECT_EQ(words[k + 1].i, GL_TEXTURE_2D);
    EXPECT_EQ(words[k + 2].i, 0);
  }
  EXPECT_EQ(words[6].op, OP_EndList);
}

TEST_F(TextureObjects, DeletingUnknownOrNonCurrentNamesKeepsTheCurrentTexture) {
  bind(3);
  bind(4);
  // Names 99 and 12345 were never bound and surround the existing 3, so an unknown name must
  // neither fail nor stop the rest of the array from being processed.
  const GLuint names[] = {99, 3, 12345};
  glDeleteTextures(3, names);
  EXPECT_EQ(gl_ctx.current_texture->handle, 4);
  EXPECT_EQ(glIsTexture(3), 0);
  glDeleteTextures(0, names);
  glDeleteTextures(-1, names);
  EXPECT_EQ(glIsTexture(4), 1);
}

TEST_F(TextureObjects, ResidencyReportsEachNameAndTheirConjunction) {
  const GLuint names[] = {0, 99};
  // The value 7 is neither true nor false, so any entry the call fails to write stands out.
  GLboolean res[2] = {7, 7};
  EXPECT_EQ(glAreTexturesResident(2, names, res), 0);
  EXPECT_EQ(res[0], 1);
  EXPECT_EQ(res[1], 0);

  bind(99);
  res[0] = res[1] = 7;
  EXPECT_EQ(glAreTexturesResident(2, names, res), 1);
  EXPECT_EQ(res[0], 1);
  EXPECT_EQ(res[1], 1);

  res[0] = 7;
  // With no names the conjunction is true by definition, and the result array is left as it was.
  EXPECT_EQ(glAreTexturesResident(0, names, res), 1);
  EXPECT_EQ(res[0], 7);
}

TEST_F(TextureObjects, PixmapIsTheObjectsOwnStorageAtLevelZeroOnly) {
  bind(6);
  GLTexture *six = gl_ctx.current_texture;
  // The sizes are set by hand because nothing is uploaded in this test. The query must hand back
  // these fields of the object.
  six->images[0].xsize = 256;
  six->images[0].ysize = 256;
  GLint w = -1, h = -1;
  EXPECT_EQ(glGetTexturePixmap(6, 0, &w, &h), six->images[0].pixmap);
  EXPECT_EQ(w, 256);
  EXPECT_EQ(h, 256);

  // Resetting both to -1 shows that a failed query, whether for an unknown name or for a level
  // other than 0, leaves the outputs unwritten.
  w = h = -1;
  EXPECT_EQ(glGetTexturePixmap(7, 0, &w, &h), nullptr);
  EXPECT_EQ(glGetTexturePixmap(6, 1, &w, &h), nullptr);
  EXPECT_EQ(glGetTexturePixmap(6, -1, &w, &h), nullptr);
  EXPECT_EQ(w, -1);
  EXPECT_EQ(h, -1);
}

TEST(TextureObjectsDeathTest, AllocationFailureIsFatal) {
  // The statement runs in a child process, so neither the exit nor the replaced allocator hook
  // reaches the other tests. The hook goes in after glInit, so set-up uses the normal allocator
  // and the bind is what fails.
  EXPECT_EXIT(
      {
        ZBuffer *zb = ZB_open(16, 16, ZB_MODE_RGBA, nullptr);
        glInit(zb);
        mbc::zalloc_hook = [](size_t) -> void * { return nullptr; };
        glBindTexture(GL_TEXTURE_2D, 3);
      },
      ::testing::ExitedWithCode(1), "Marbec: fatal error: GL_OUT_OF_MEMORY\n");
}

// --- Texture images from caller memory -----------------------------------------------------

struct Rgb {
  unsigned char r, g, b;
};

// Packs to 0x00RRGGBB, the layout of a stored texel: {1, 2, 3} becomes 0x010203. Tests compare
// whole words, so the top byte must be zero too.
uint32_t texel(Rgb p) { return (uint32_t{p.r} << 16) | (uint32_t{p.g} << 8) | p.b; }

// Lays the pixels out as GL_RGB bytes with no padding between rows, which matches the initial
// unpack alignment of 1.
std::vector<unsigned char> image(const std::vector<Rgb> &pixels) {
  std::vector<unsigned char> bytes;
  for (Rgb p : pixels) bytes.insert(bytes.end(), {p.r, p.g, p.b});
  return bytes;
}

// A texel of the current image; an object without an image reads black.
uint32_t tex(int row, int col) {
  // The stride is a fixed 256 whatever the size of the uploaded image, because uploads are scaled
  // to 256 x 256.
  const uint32_t *texels = current_image().pixmap;
  return texels ? texels[row * 256 + col] : 0u;
}

using TextureImages = GLTest;

TEST_F(TextureImages, FullSizeImageIsConvertedStraightIn) {
  std::vector<unsigned char> src(256 * 256 * 3);
  for (size_t i = 0; i < src.size(); i += 3) {
    src[i] = 10;
    src[i + 1] = 20;
    src[i + 2] = 30;
  }
  // The last pixel starts at byte 65535 * 3 = 196605. Giving it a colour of its own shows that the
  // conversion reaches the very end of the image.
  const size_t last = (255 * 256 + 255) * 3;
  src[last] = 255;
  src[last + 1] = 0;
  src[last + 2] = 255;
  glTexImage2D(GL_TEXTURE_2D, 0, 3, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, src.data());
  EXPECT_EQ(current_image().xsize, 256);
  EXPECT_EQ(current_image().ysize, 256);
  EXPECT_EQ(tex(0, 0), 0x000A141Eu);
  EXPECT_EQ(tex(128, 77), 0x000A141Eu);
  EXPECT_EQ(tex(255, 255), 0x00FF00FFu) << "the no-draw colour is stored like any other";
}

TEST_F(TextureImages, SmallImageIsScaledByNearestPixel) {
  const Rgb k{1, 2, 3}, l{4, 5, 6}, m{7, 8, 9}, n{10, 11, 12};
  const std::vector<unsigned char> src = image({k, l, m, n});
  glTexImage2D(GL_TEXTURE_2D, 0, 3, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, src.data());
  EXPECT_EQ(current_image().xsize, 256);
  EXPECT_EQ(current_image().ysize, 256);
  // The step is 2 * 65536 / 256 = 512 in 16.16 fixed point: index 127 gives 65024 >> 16 = 0 and
  // index 128 gives 65536 >> 16 = 1. These indices check both sides of that boundary and the outer
  // edges.
  for (int row : {0, 127, 128, 255}) {
    for (int col : {0, 127, 128, 255}) {
      const Rgb want = row < 128 ? (col < 128 ? k : l) : (col < 128 ? m : n);
      EXPECT_EQ(tex(row, col), texel(want)) << "row " << row << " col " << col;
    }
  }
}

TEST_F(TextureImages, LargeImageStepsByTheTruncatedIncrement) {
  // Each source pixel encodes its own column and row.
  std::vector<unsigned char> src(300 * 300 * 3);
  for (int y = 0; y < 300; y++) {
    for (int x = 0; x < 300; x++) {
      // Columns run past 255 and so need two bytes: 298 is stored as 42 and 1. The row keeps only
      // its low byte, so source row 298 shows up as 42 in blue.
      unsigned char *p = &src[(y * 300 + x) * 3];
      p[0] = static_cast<unsigned char>(x & 0xFF);
      p[1] = static_cast<unsigned char>(x >> 8);
      p[2] = static_cast<unsigned char>(y & 0xFF);
    }
  }
  glTexImage2D(GL_TEXTURE_2D, 0, 3, 300, 300, 0, GL_RGB, GL_UNSIGNED_BYTE, src.data());
  // Increment 76800: column 255 reads source column (255 * 76800) >> 16 = 298, column 1 reads 1.
  EXPECT_EQ(tex(0, 255), texel({298 & 0xFF, 298 >> 8, 0}));
  EXPECT_EQ(tex(0, 1), texel({1, 0, 0}));
  EXPECT_EQ(tex(255, 0), texel({0, 0, 298 & 0xFF}));
}

TEST_F(TextureImages, OneDimensionalImageFillsEveryRow) {
  const Rgb k{200, 0, 0}, l{0, 200, 0}, m{0, 0, 200}, n{9, 9, 9};
  const std::vector<unsigned char> src = image({k, l, m, n});
  glTexImage1D(GL_TEXTURE_1D, 0, 3, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, src.data());
  EXPECT_EQ(current_image().xsize, 256);
  EXPECT_EQ(current_image().ysize, 256);
  for (int row : {0, 100, 255}) {
    for (int col = 0; col < 256; col++) {
      // Four source pixels over 256 columns give each a run of 64, with changes at columns 64, 128
      // and 192.
      const Rgb want = col < 64 ? k : col < 128 ? l : col < 192 ? m : n;
      // ASSERT stops at the first wrong texel, where EXPECT could print up to 768 failures.
      ASSERT_EQ(tex(row, col), texel(want)) << "row " << row << " col " << col;
    }
  }
}

TEST_F(TextureImages, OneDimensionalImageOfFullWidthStillGoesThroughTheResizer) {
  std::vector<unsigned char> src(256 * 3);
  // Red equals the source column and the rest stays zero, so a texel tells which column it came
  // from.
  for (int x = 0; x < 256; x++) src[x * 3] = static_cast<unsigned char>(x);
  glTexImage1D(GL_TEXTURE_1D, 0, 3, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, src.data());
  EXPECT_EQ(tex(0, 200), texel({200, 0, 0}));
  EXPECT_EQ(tex(255, 200), texel({200, 0, 0})) << "the single row is repeated";
}

TEST_F(TextureImages, NullPointerOrEmptySizesStoreNothing) {
  const std::vector<unsigned char> src = image({{1, 1, 1}});
  // A null pointer is tried with the full size, which needs no scaling, and then with one that
  // does, so both ways through the upload are covered.
  glTexImage2D(GL_TEXTURE_2D, 0, 3, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
  glTexImage2D(GL_TEXTURE_2D, 0, 3, 7, 7, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
  glTexImage2D(GL_TEXTURE_2D, 0, 3, 0, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, src.data());
  glTexImage2D(GL_TEXTURE_2D, 0, 3, 1, -5, 0, GL_RGB, GL_UNSIGNED_BYTE, src.data());
  glTexImage1D(GL_TEXTURE_1D, 0, 3, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
  glTexImage1D(GL_TEXTURE_1D, 0, 3, -1, 0, GL_RGB, GL_UNSIGNED_BYTE, src.data());
  // The object must still look as if it had never received an image. The sizes stay 0, and tex()
  // gives 0 for a missing pixmap.
  EXPECT_EQ(current_image().xsize, 0);
  EXPECT_EQ(current_image().ysize, 0);
  EXPECT_EQ(tex(0, 0), 0u);
}

TEST_F(TextureImages, ListReadsTheCallersPixelsWhenReplayed) {
  std::vector<unsigned char> src = image({{1, 2, 3}});
  glNewList(2, GL_COMPILE);
  glTexImage2D(GL_TEXTURE_2D, 0, 3, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, src.data());
  glEndList();
  // Compiling alone must not touch the texture; the upload happens at glCallList.
  EXPECT_EQ(current_image().xsize, 0);
  // The list keeps the caller's pointer and not a copy of the pixels, so the new bytes 40, 50, 60
  // arrive as 0x28323C. The buffer therefore has to outlive every replay of the list.
  src[0] = 40;
  src[1] = 50;
  src[2] = 60;
  glCallList(2);
  EXPECT_EQ(tex(17, 33), 0x0028323Cu);
}

// --- Texture images as classic programs upload them -----------------------------------------

// Every internal format with colour channels is stored as RGB; each source
// format gives its red, green and blue, luminance all three, and alpha is
// dropped.  Two by two images, so each source pixel covers a quarter.
struct Upload {
  const char *what;
  // The internal format may be a plain component count such as 3 or 4, or an enumerant such as
  // GL_RGBA8.
  int components, format;
  // The length depends on the format: 16 bytes for RGBA, 12 for RGB, 8 for luminance with alpha
  // and 4 for luminance.
  std::vector<unsigned char> bytes;  // four pixels
  uint32_t want[4];                  // top left, top right, bottom left, bottom right
};

TEST_F(TextureImages, FormatsAndInternalFormatsBecomeRgbTexels) {
  const std::vector<Upload> uploads = {
      {"rgba as 4",
       4,
       GL_RGBA,
       {1, 2, 3, 9, 4, 5, 6, 9, 7, 8, 9, 9, 10, 11, 12, 9},
       {0x010203u, 0x040506u, 0x070809u, 0x0A0B0Cu}},
      {"rgba as GL_RGBA",
       GL_RGBA,
       GL_RGBA,
       {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0},
       {0x010203u, 0x040506u, 0x070809u, 0x0A0B0Cu}},
      {"rgb as GL_RGB8",
       GL_RGB8,
       GL_RGB,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       {0x010203u, 0x040506u, 0x070809u, 0x0A0B0Cu}},
      {"rgba as GL_RGBA8",
       GL_RGBA8,
       GL_RGBA,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
       {0x010203u, 0x050607u, 0x090A0Bu, 0x0D0E0Fu}},
      {"luminance", 3, GL_LUMINANCE, {0x10, 0x20, 0x30, 0xFF}, {0x101010u, 0x202020u, 0x303030u, 0xFFFFFFu}},
      {"luminance alpha",
       GL_RGB,
       GL_LUMINANCE_ALPHA,
       {0x10, 1, 0x20, 2, 0x30, 3, 0x40, 4},
       {0x101010u, 0x202020u, 0x303030u, 0x404040u}},
  };
  for (const Upload &u : uploads) {
    glTexImage2D(GL_TEXTURE_2D, 0, u.components, 2, 2, 0, u.format, GL_UNSIGNED_BYTE, u.bytes.data());
    // Each corner texel lies in a different quarter, so the four checks cover all four source
    // pixels.
    EXPECT_EQ(tex(0, 0), u.want[0]) << u.what;
    EXPECT_EQ(tex(0, 255), u.want[1]) << u.what;
    EXPECT_EQ(tex(255, 0), u.want[2]) << u.what;
    EXPECT_EQ(tex(255, 255), u.want[3]) << u.what;
  }
}

TEST_F(TextureImages, OneDimensionalRgbaImageDropsAlpha) {
  // The two pixels have alpha 255 and 0, and both must be stored as plain colours: 200 is 0xC8, in
  // red on the left half and in green on the right.
  const std::vector<unsigned char> src = {200, 0, 0, 255, 0, 200, 0, 0};
  glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, src.data());
  EXPECT_EQ(tex(0, 0), 0xC80000u);
  EXPECT_EQ(tex(255, 255), 0x00C800u);
}

// A 3 x 2 RGB image has rows of 9 bytes.  With the initial alignment of 1
// the rows are read packed; with 4 (OpenGL's own initial value) the second
// row starts at byte 12.  Row length and the skips pick a sub-image.
TEST_F(TextureImages, RowsFollowTheUnpackState) {
  // Each byte holds its own offset, so a texel spells out which source bytes it was read from.
  std::vector<unsigned char> src(64);
  for (size_t k = 0; k < src.size(); k++) src[k] = static_cast<unsigned char>(k);
  // The upload is repeated on each call because the unpack state takes effect when pixels are
  // read. Texture row 255 maps to the second source row, so the result shows where that row
  // starts.
  const auto bottom_left = [&] {
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 3, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, src.data());
    return tex(255, 0);
  };
  EXPECT_EQ(bottom_left(), 0x090A0Bu) << "packed rows";
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  EXPECT_EQ(bottom_left(), 0x0C0D0Eu) << "rows at multiples of 4";
  glPixelStorei(GL_UNPACK_ALIGNMENT, 3);  // refused: not a power of two up to 8
  EXPECT_EQ(gl_ctx.unpack_alignment, 4);
  // Alignment goes back to 1 before the row length is set. At 4, rows of 15 bytes would be padded
  // to 16 and the offsets expected below would shift.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 5);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 1);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 2);
  EXPECT_EQ(bottom_left(), 0x242526u) << "row 2 of rows of 15 bytes, from pixel 2: byte 30 + 6";
  EXPECT_EQ(tex(0, 0), 0x151617u) << "row 1 from pixel 2: byte 15 + 6";
  glPixelStoref(GL_UNPACK_ROW_LENGTH, -1.0f);  // refused
  EXPECT_EQ(gl_ctx.unpack_row_length, 5);
  // The skip was 1 before this call, so reading 0 afterwards proves that the float was rounded and
  // accepted, not refused.
  glPixelStoref(GL_UNPACK_SKIP_ROWS, 0.4f);  // rounded to 0
  EXPECT_EQ(gl_ctx.unpack_skip_rows, 0);
}

TEST_F(TextureImages, OtherLevelsAreIgnored) {
  const std::vector<unsigned char> base = image({{1, 2, 3}}), smaller = image({{7, 7, 7}});
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, base.data());
  // Had one of these uploads been stored, the texel would read 0x070707 and not the base image's
  // 0x010203.
  for (int level = 1; level < 4; level++)
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, smaller.data());
  glTexImage1D(GL_TEXTURE_1D, 1, GL_RGB, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, smaller.data());
  EXPECT_EQ(tex(40, 40), 0x010203u);
}

TEST_F(TextureImages, OtherLevelsWarnOnce) {
  const std::string err = mbctest::stderr_of([] {
    unsigned char px[3] = {};
    for (int level = 1; level < 4; level++)
      glTexImage2D(GL_TEXTURE_2D, level, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, px);
  });
  // Three ignored uploads must give a single warning. The newline count then shows that nothing
  // else was printed beside it.
  EXPECT_EQ(mbctest::occurrences(err, "*WARNING* glTexImage: "), 1) << err;
  EXPECT_EQ(mbctest::occurrences(err, "\n"), 1) << err;
}

struct BadUpload {
  // Also used as the suffix of the test name, so it must be unique within the list and contain
  // only letters, digits and underscores, as GoogleTest requires.
  const char *what;
  bool one_d;
  int target, level, components, border, format, type;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// BadUpload. Without it, failures would print the parameter as raw bytes.
void PrintTo(const BadUpload &b, std::ostream *os) { *os << b.what; }

// Not derived from GLTest: the context is built inside the child process, by the statement that is
// expected to exit.
class TextureImageParamDeathTest : public ::testing::TestWithParam<BadUpload> {};

TEST_P(TextureImageParamDeathTest, UnsupportedParametersEndTheProcess) {
  const BadUpload b = GetParam();
  // The pattern is anchored at both ends, so the message must be the whole error output.
  // One-dimensional uploads report under the name glTexImage2D as well.
  EXPECT_EXIT(
      {
        ZBuffer *zb = ZB_open(16, 16, ZB_MODE_RGBA, nullptr);
        glInit(zb);
        unsigned char px[12] = {};
        if (b.one_d) {
          glTexImage1D(b.target, b.level, b.components, 4, b.border, b.format, b.type, px);
        } else {
          glTexImage2D(b.target, b.level, b.components, 2, 2, b.border, b.format, b.type, px);
        }
      },
      ::testing::ExitedWithCode(1), "^Marbec: fatal error: glTexImage2D: combination of parameters not handled!!\n$");
}

// The first six cases each spoil one parameter of an otherwise valid upload. The last combines a
// depth format and GL_FLOAT with level 2, showing that the parameters are checked even for a level
// whose pixels would be ignored.
INSTANTIATE_TEST_SUITE_P(
    Uploads, TextureImageParamDeathTest,
    ::testing::Values(BadUpload{"colour_index_format", false, GL_TEXTURE_2D, 0, 3, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE},
                      BadUpload{"unknown_internal_format", false, GL_TEXTURE_2D, 0, 5, 0, GL_RGB, GL_UNSIGNED_BYTE},
                      BadUpload{"border", false, GL_TEXTURE_2D, 0, 3, 1, GL_RGB, GL_UNSIGNED_BYTE},
                      BadUpload{"bitmap_type", false, GL_TEXTURE_2D, 0, 3, 0, GL_RGB, GL_BITMAP},
                      BadUpload{"target_1d", false, GL_TEXTURE_1D, 0, 3, 0, GL_RGB, GL_UNSIGNED_BYTE},
                      BadUpload{"one_d_target_2d", true, GL_TEXTURE_2D, 0, 3, 0, GL_RGB, GL_UNSIGNED_BYTE},
                      BadUpload{"one_d_depth_format", true, GL_TEXTURE_1D, 2, 3, 0, GL_DEPTH_COMPONENT, GL_FLOAT}),
    [](const ::testing::TestParamInfo<BadUpload> &info) { return std::string(info.param.what); });

TEST(TextureImageDeathTest, BadParametersAreFatalEvenWithoutPixels) {
  // An empty size or a null pointer normally stores nothing and returns, so this exit shows that
  // the format and type are checked before either of those.
  EXPECT_EXIT(
      {
        ZBuffer *zb = ZB_open(16, 16, ZB_MODE_RGBA, nullptr);
        glInit(zb);
        glTexImage2D(GL_TEXTURE_2D, 0, 3, 0, 0, 0, GL_COLOR_INDEX, GL_FLOAT, nullptr);
      },
      ::testing::ExitedWithCode(1), "glTexImage2D: combination of parameters not handled!!");
}

TEST(TextureImageDeathTest, NoCurrentTextureIsFatal) {
  // All the arguments are valid here; the missing current texture alone triggers the same fatal
  // message.
  EXPECT_EXIT(
      {
        ZBuffer *zb = ZB_open(16, 16, ZB_MODE_RGBA, nullptr);
        glInit(zb);
        gl_ctx.current_texture = nullptr;
        unsigned char px[3] = {};
        glTexImage1D(GL_TEXTURE_1D, 0, 3, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, px);
      },
      ::testing::ExitedWithCode(1), "glTexImage2D: combination of parameters not handled!!");
}

// --- Texture images copied from the frame --------------------------------------------------

// A frame wider and taller than the texture, every pixel naming its position.
class CopyFromFrame : public GLTest {
 protected:
  // Both sides exceed 256, so a copy can be taken without wrapping, and they differ, so mixing up
  // width and height would show.
  CopyFromFrame() : GLTest(320, 272) {}
  void SetUp() override {
    // The base set-up comes first because the fill below writes through zb_ into its pixel buffer.
    GLTest::SetUp();
    for (int y = 0; y < height_; y++)
      for (int x = 0; x < width_; x++) zb_->pbuf[y * width_ + x] = frame_value(x, y);
  }
  // The column takes the low 12 bits and the row those above, so positions never collide for
  // widths up to 4096: (20, 10) gives 0xA014. The largest row, 271, still leaves the top byte
  // zero.
  static uint32_t frame_value(int x, int y) { return (static_cast<uint32_t>(y) << 12) | static_cast<uint32_t>(x); }
  // The frame pixel at (x, y) brought into the frame by a true modulo.
  uint32_t wrapped(int64_t x, int64_t y) const {
    // In C++ the remainder keeps the sign of the dividend, so -3 % 320 is -3. Adding 320 gives
    // 317, and the second remainder brings values that were already positive back into range.
    const int64_t cx = ((x % width_) + width_) % width_;
    const int64_t cy = ((y % height_) + height_) % height_;
    return frame_value(static_cast<int>(cx), static_cast<int>(cy));
  }
  // The copied block ends just above y, so texture row j comes from frame row y - 256 + j. The
  // sums are made in 64 bits because callers pass coordinates at the limits of int.
  void expect_copy_of(int x, int y) {
    ASSERT_EQ(current_image().xsize, 256);
    ASSERT_EQ(current_image().ysize, 256);
    for (int j = 0; j < 256; j++) {
      for (int i = 0; i < 256; i++) {
        ASSERT_EQ(tex(j, i), wrapped(int64_t{x} + i, int64_t{y} - 256 + j)) << "texel row " << j << " col " << i;
      }
    }
  }
};

TEST_F(CopyFromFrame, CopiesTheRowsAboveYUnchanged) {
  // The internal format 0x1234 is not a real one, yet the copy goes ahead, so this argument is not
  // checked. With y = 256 the source is exactly frame rows 0 to 255.
  glCopyTexImage2D(GL_TEXTURE_2D, 0, 0x1234, 0, 256, 256, 256, 0);
  EXPECT_EQ(tex(0, 0), frame_value(0, 0));
  EXPECT_EQ(tex(255, 255), frame_value(255, 255));
  EXPECT_EQ(tex(10, 20), frame_value(20, 10));
  expect_copy_of(0, 256);
}

TEST_F(CopyFromFrame, WrapsAroundTheRightAndBottomEdges) {
  // The copy starts at column 310 and row 300 - 256 = 44. Column 319 is reached at texel 9, so
  // texel 10 wraps to 0, and texture row 228 is the first past the bottom, as 44 + 228 = 272.
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width_ - 10, 300, 256, 256, 0);
  EXPECT_EQ(tex(0, 9), frame_value(width_ - 1, 44));
  EXPECT_EQ(tex(0, 10), frame_value(0, 44));
  EXPECT_EQ(tex(0, 11), frame_value(1, 44));
  EXPECT_EQ(tex(228, 0), frame_value(width_ - 10, 0)) << "row 272 wraps to frame row 0";
  expect_copy_of(width_ - 10, 300);
}

TEST_F(CopyFromFrame, NegativeCoordinatesWrapIntoTheFrame) {
  // With y = 0 the source rows are -256 to -1, which wrap to frame rows 16 to 271; column -3 wraps
  // to 317.
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, -3, 0, 256, 256, 0);
  EXPECT_EQ(tex(0, 0), frame_value(width_ - 3, height_ - 256));
  EXPECT_EQ(tex(0, 3), frame_value(0, height_ - 256));
  expect_copy_of(-3, 0);
  // The block starts 256 rows above y, which lies below the range of int here, so the wrap has to
  // hold without relying on 32-bit sums.
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, INT32_MIN, INT32_MIN + 5, 256, 256, 0);
  expect_copy_of(INT32_MIN, INT32_MIN + 5);
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, INT32_MAX, INT32_MAX, 256, 256, 0);
  expect_copy_of(INT32_MAX, INT32_MAX);
}

TEST_F(CopyFromFrame, UnmetConditionsLeaveTheTextureAlone) {
  struct Case {
    const char *what;
    int target, level, width, height, border, readbuffer;
  };
  // Each case breaks exactly one condition of a copy that would otherwise succeed, so every
  // condition is tested alone.
  const Case cases[] = {
      {"width 128", GL_TEXTURE_2D, 0, 128, 256, 0, GL_FRONT},
      {"height 255", GL_TEXTURE_2D, 0, 256, 255, 0, GL_FRONT},
      {"border 1", GL_TEXTURE_2D, 0, 256, 256, 1, GL_FRONT},
      {"read buffer none", GL_TEXTURE_2D, 0, 256, 256, 0, GL_NONE},
      {"level 1", GL_TEXTURE_2D, 1, 256, 256, 0, GL_FRONT},
      {"target 1D", GL_TEXTURE_1D, 0, 256, 256, 0, GL_FRONT},
  };
  for (const Case &k : cases) {
    gl_ctx.readbuffer = k.readbuffer;
    glCopyTexImage2D(k.target, k.level, GL_RGB, 0, 256, k.width, k.height, k.border);
    EXPECT_EQ(current_image().xsize, 0) << k.what;
    EXPECT_EQ(tex(1, 1), 0u) << k.what;
  }
  gl_ctx.readbuffer = GL_FRONT;
  // No check follows the last call, since current_image() would dereference the null pointer; the
  // test is that the call returns.
  gl_ctx.current_texture = nullptr;
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 256, 256, 256, 0);  // no current texture: nothing
}

TEST_F(CopyFromFrame, OneDimensionalCopyRepeatsTheRowAboveYInEveryTextureRow) {
  // Compile and execute lets one call show both the copied texels and the recorded words.
  glNewList(1, GL_COMPILE_AND_EXECUTE);
  glCopyTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, 3, 40, 256, 0);
  glEndList();
  ASSERT_EQ(current_image().xsize, 256);
  for (int j : {0, 100, 255})
    for (int i : {0, 1, 200}) EXPECT_EQ(tex(j, i), wrapped(3 + i, 39)) << "texel row " << j << " col " << i;
  EXPECT_EQ(mbctest::list_words(1).size(), 10u);              // recorded: one copy record and the end
  glCopyTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, 0, 40, 128, 0);  // only 256 texels wide
  // The refused copy started at column 0, so still finding column 3 shows that the earlier image
  // was kept.
  EXPECT_EQ(tex(0, 0), wrapped(3, 39));
}

// A frame smaller than the texture: the copy wraps several times in both directions.
class CopyFromSmallFrame : public CopyFromFrame {
 protected:
  // GoogleTest constructs the fixture before it calls SetUp, so the inherited fill already sees 64
  // x 64 and not the base class's 320 x 272.
  CopyFromSmallFrame() { width_ = height_ = 64; }
};

TEST_F(CopyFromSmallFrame, RepeatsTheFrame) {
  // The texture holds the frame 256 / 64 = 4 times each way. The first source row is 7 - 256 =
  // -249, which wraps to 7, so texel (0, 0) is frame pixel (5, 7).
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 5, 7, 256, 256, 0);
  expect_copy_of(5, 7);
}

}  // namespace

namespace {

// A layout that reaches beyond what any pointer can address is not read at
// all.  Here the skipped rows alone end 2^33 bytes short of 2^64, so the end
// of a two-row image, summed in 64 bits, would wrap to a small offset.
TEST_F(TextureImages, LayoutsBeyondTheAddressableRangeReadNothing) {
  const std::vector<unsigned char> src(64);
  // A row of 2^31 - 1 RGBA pixels takes 2^33 - 4 bytes, and alignment 8 rounds that up to exactly
  // 2^33. The end then comes to 2^64 + 4, which would wrap to 4 and seem to fit the 64-byte
  // buffer.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, INT32_MAX);  // rows of 2^33 bytes
  glPixelStorei(GL_UNPACK_SKIP_ROWS, INT32_MAX);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, src.data());
  EXPECT_EQ(current_image().xsize, 0);
}

}  // namespace
