/* A screenshot of the whole X screen for the scripted user run, in one small
 * process: writes it as a PNG file and prints what the run reads of it, as
 *   <colour count> <signature> r,g,b r,g,b ...
 * one r,g,b triple for each x,y point asked for (0,0,0 for a point off the
 * screen). The signature is a hash of the pixels: two screenshots have the
 * same signature when they show the same picture.
 * Usage: screen-shot <file.png> [x,y ...] */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

enum { kChannels = 3, kColourSpace = 1 << 24 };

typedef struct {
  int width, height;
  unsigned char* rgb; /* width * height * 3 bytes, row after row */
} Picture;

static int Shift(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

static int Grab(Picture* picture) {
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "screen-shot: no display\n");
    return 0;
  }
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, root, &attributes);
  XImage* image = XGetImage(display, root, 0, 0, (unsigned)attributes.width, (unsigned)attributes.height, AllPlanes,
                            ZPixmap);
  if (image == NULL) {
    fprintf(stderr, "screen-shot: the screen could not be read\n");
    XCloseDisplay(display);
    return 0;
  }
  picture->width = image->width;
  picture->height = image->height;
  picture->rgb = malloc((size_t)image->width * (size_t)image->height * kChannels);
  if (picture->rgb == NULL) {
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
  }
  const int red = Shift(image->red_mask), green = Shift(image->green_mask), blue = Shift(image->blue_mask);
  unsigned char* out = picture->rgb;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      *out++ = (unsigned char)((pixel & image->red_mask) >> red);
      *out++ = (unsigned char)((pixel & image->green_mask) >> green);
      *out++ = (unsigned char)((pixel & image->blue_mask) >> blue);
    }
  }
  XDestroyImage(image);
  XCloseDisplay(display);
  return 1;
}

static long CountColours(const Picture* picture) {
  unsigned char* seen = calloc(kColourSpace / 8, 1);
  if (seen == NULL) return -1;
  long count = 0;
  const size_t pixels = (size_t)picture->width * (size_t)picture->height;
  for (size_t i = 0; i < pixels; ++i) {
    const unsigned char* p = picture->rgb + i * kChannels;
    const uint32_t colour = ((uint32_t)p[0] << 16) | ((uint32_t)p[1] << 8) | p[2];
    unsigned char* byte = &seen[colour >> 3];
    const unsigned char bit = (unsigned char)(1u << (colour & 7));
    if ((*byte & bit) == 0) {
      *byte |= bit;
      ++count;
    }
  }
  free(seen);
  return count;
}

/* 64-bit FNV-1a over the size and the pixels. */
static uint64_t Signature(const Picture* picture) {
  const uint64_t kPrime = 1099511628211ull;
  uint64_t hash = 14695981039346656037ull;
  hash = (hash ^ (uint64_t)picture->width) * kPrime;
  hash = (hash ^ (uint64_t)picture->height) * kPrime;
  const size_t bytes = (size_t)picture->width * (size_t)picture->height * kChannels;
  for (size_t i = 0; i < bytes; ++i) hash = (hash ^ picture->rgb[i]) * kPrime;
  return hash;
}

static void PutBigEndian(unsigned char* at, uint32_t value) {
  at[0] = (unsigned char)(value >> 24);
  at[1] = (unsigned char)(value >> 16);
  at[2] = (unsigned char)(value >> 8);
  at[3] = (unsigned char)value;
}

static int WriteChunk(FILE* file, const char* type, const unsigned char* data, uint32_t length) {
  unsigned char head[8];
  PutBigEndian(head, length);
  memcpy(head + 4, type, 4);
  uLong crc = crc32(0L, head + 4, 4);
  if (length > 0) crc = crc32(crc, data, length);
  unsigned char tail[4];
  PutBigEndian(tail, (uint32_t)crc);
  return fwrite(head, 1, 8, file) == 8 && (length == 0 || fwrite(data, 1, length, file) == length) &&
         fwrite(tail, 1, 4, file) == 4;
}

/* An 8-bit RGB PNG: each row filtered by its upper neighbour, which shrinks
 * the flat areas of a page to almost nothing at the fastest compression. */
static int WritePng(const Picture* picture, const char* path) {
  const size_t row = (size_t)picture->width * kChannels;
  const size_t rawSize = (row + 1) * (size_t)picture->height;
  unsigned char* raw = malloc(rawSize);
  uLongf packedSize = compressBound((uLong)rawSize);
  unsigned char* packed = malloc(packedSize);
  int written = 0;
  if (raw != NULL && packed != NULL) {
    for (int y = 0; y < picture->height; ++y) {
      unsigned char* out = raw + (size_t)y * (row + 1);
      const unsigned char* line = picture->rgb + (size_t)y * row;
      out[0] = y == 0 ? 0 : 2; /* none for the first row, then "up" */
      if (y == 0) {
        memcpy(out + 1, line, row);
        continue;
      }
      const unsigned char* above = line - row;
      for (size_t i = 0; i < row; ++i) out[1 + i] = (unsigned char)(line[i] - above[i]);
    }
    FILE* file = fopen(path, "wb");
    if (file != NULL && compress2(packed, &packedSize, raw, (uLong)rawSize, 1) == Z_OK) {
      static const unsigned char kMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
      unsigned char header[13];
      PutBigEndian(header, (uint32_t)picture->width);
      PutBigEndian(header + 4, (uint32_t)picture->height);
      header[8] = 8;  /* bits a channel */
      header[9] = 2;  /* RGB */
      header[10] = header[11] = header[12] = 0;
      written = fwrite(kMagic, 1, sizeof kMagic, file) == sizeof kMagic && WriteChunk(file, "IHDR", header, 13) &&
                WriteChunk(file, "IDAT", packed, (uint32_t)packedSize) && WriteChunk(file, "IEND", NULL, 0);
    }
    if (file != NULL && fclose(file) != 0) written = 0;
  }
  free(raw);
  free(packed);
  if (!written) fprintf(stderr, "screen-shot: %s could not be written\n", path);
  return written;
}

static void PrintPoint(const Picture* picture, const char* point) {
  int x = -1, y = -1;
  char rest = 0;
  if (sscanf(point, "%d,%d%c", &x, &y, &rest) != 2 || x < 0 || y < 0 || x >= picture->width ||
      y >= picture->height) {
    printf(" 0,0,0");
    return;
  }
  const unsigned char* p = picture->rgb + ((size_t)y * (size_t)picture->width + (size_t)x) * kChannels;
  printf(" %d,%d,%d", p[0], p[1], p[2]);
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s <file.png> [x,y ...]\n", argv[0]);
    return 2;
  }
  Picture picture = {0, 0, NULL};
  if (!Grab(&picture)) return 1;
  const int written = WritePng(&picture, argv[1]);
  const long colours = CountColours(&picture);
  if (written && colours >= 0) {
    printf("%ld %016llx", colours, (unsigned long long)Signature(&picture));
    for (int i = 2; i < argc; ++i) PrintPoint(&picture, argv[i]);
    printf("\n");
  }
  free(picture.rgb);
  return written && colours >= 0 ? 0 : 1;
}
