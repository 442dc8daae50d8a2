#include "platform/picture/jpegdecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace platform::picture {

namespace {

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  bool tooCostly;
};

[[noreturn]] void onError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

constexpr signed char kNotSent = -1;

// Per component and coefficient (in zigzag order), the lowest bit sent so far; kNotSent before
// its first pass.
struct BitsSent {
  signed char lowest[MAX_COMPONENTS][DCTSIZE2];

  BitsSent() { std::fill(&lowest[0][0], &lowest[0][0] + MAX_COMPONENTS * DCTSIZE2, kNotSent); }

  // Records a scan over the components of these indexes: a sequential scan sends its blocks'
  // coefficients whole, a progressive one its band without earlier bits (Ah 0) or the bit below
  // them. False when it sends a coefficient's bits again or out of their order.
  bool add(bool progressive, int ss, int se, int ah, int al, const int* components, int count) {
    const int first = progressive ? std::clamp(ss, 0, DCTSIZE2 - 1) : 0;
    const int last = progressive ? std::clamp(se, first, DCTSIZE2 - 1) : DCTSIZE2 - 1;
    const int above = progressive && ah > 0 ? ah : kNotSent;
    const auto sent = static_cast<signed char>(progressive ? al : 0);
    bool inOrder = true;
    for (int i = 0; i < count; ++i) {
      const int c = components[i];
      if (c < 0 || c >= MAX_COMPONENTS) continue;
      for (int k = first; k <= last; ++k) {
        inOrder = inOrder && lowest[c][k] == above;
        lowest[c][k] = sent;
      }
    }
    return inOrder;
  }
};

// The coefficient work of the scans begun so far, against the picture's coefficients, and the
// bits they sent.
struct Progress {
  jpeg_progress_mgr pub;
  int scansCounted;
  std::uint64_t coefficients;
  std::uint64_t work;
  BitsSent bits;
};

std::uint64_t blocks(const jpeg_component_info& c) {
  return std::uint64_t{c.width_in_blocks} * c.height_in_blocks;
}

// The scans' headers read ahead of their data, by the rules onProgress applies while decoding: a
// file that sends a coefficient's bits again is refused before any scan is decoded, not after the
// costly scans in front of it. True when it is to be refused; a file this walk does not follow (ids
// of components not one to one, a scan the library refuses) is left to the library and onProgress.
bool scansRefusedAhead(const unsigned char* data, unsigned long size) {
  int ids[MAX_COMPONENTS];
  int componentCount = -1;
  bool progressive = false;
  BitsSent bits;
  std::size_t i = 2;
  while (true) {
    // Entropy-coded data, or what the library skips as extraneous, up to the next marker.
    const void* ff = i < size ? std::memchr(data + i, 0xFF, size - i) : nullptr;
    if (!ff) return false;
    i = static_cast<std::size_t>(static_cast<const unsigned char*>(ff) - data);
    while (i < size && data[i] == 0xFF) ++i;
    if (i >= size) return false;
    const unsigned char m = data[i++];
    if (m == 0x00 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;
    if (m == 0xD8 || m == 0xD9 || i + 2 > size) return false;
    const std::size_t length = std::size_t{data[i]} << 8 | data[i + 1];
    if (length < 2 || i + length > size) return false;
    const unsigned char* s = data + i + 2;
    const std::size_t n = length - 2;
    const bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (frame) {
      if (componentCount >= 0 || n < 6) return false;
      componentCount = s[5];
      if (componentCount > MAX_COMPONENTS || n < 6 + 3 * std::size_t(componentCount)) return false;
      progressive = m == 0xC2 || m == 0xC6 || m == 0xCA || m == 0xCE;
      for (int c = 0; c < componentCount; ++c) {
        ids[c] = s[6 + 3 * c];
        if (std::find(ids, ids + c, ids[c]) != ids + c) return false;
      }
    } else if (m == 0xDA) {
      if (componentCount < 0 || n < 1) return false;
      const int inScan = s[0];
      if (inScan < 1 || inScan > MAX_COMPS_IN_SCAN || n < 4 + 2 * std::size_t(inScan)) return false;
      int components[MAX_COMPS_IN_SCAN];
      for (int j = 0; j < inScan; ++j) {
        const int* found = std::find(ids, ids + componentCount, s[1 + 2 * j]);
        components[j] = static_cast<int>(found - ids);
        if (found == ids + componentCount ||
            std::find(components, components + j, components[j]) != components + j)
          return false;
      }
      const int ss = s[1 + 2 * inScan], se = s[2 + 2 * inScan];
      const int ah = s[3 + 2 * inScan] >> 4, al = s[3 + 2 * inScan] & 15;
      if (progressive && ((ss == 0) != (se == 0) || se < ss || se >= DCTSIZE2 ||
                          (ss > 0 && inScan != 1) || (ah != 0 && al != ah - 1) || al > 13))
        return false;
      if (!bits.add(progressive, ss, se, ah, al, components, inScan)) return true;
    }
    i += length;
  }
}

// Called before each step of the input: a scan is counted once its header is read, before any
// of its data is decoded, so no scan past a bound is begun.
void onProgress(j_common_ptr common) {
  auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
  auto* p = reinterpret_cast<Progress*>(cinfo->progress);
  if (cinfo->input_scan_number <= p->scansCounted) return;
  p->scansCounted = cinfo->input_scan_number;
  if (p->coefficients == 0)
    for (int i = 0; i < cinfo->num_components; ++i)
      p->coefficients += blocks(cinfo->comp_info[i]) * DCTSIZE2;
  // A sequential scan decodes whole blocks; a progressive one its band.
  const int band = !cinfo->progressive_mode ? DCTSIZE2
                   : cinfo->Se >= cinfo->Ss ? cinfo->Se - cinfo->Ss + 1
                                            : 1;
  for (int i = 0; i < cinfo->comps_in_scan; ++i)
    p->work += blocks(*cinfo->cur_comp_info[i]) * static_cast<std::uint64_t>(band);
  int components[MAX_COMPS_IN_SCAN];
  for (int i = 0; i < cinfo->comps_in_scan; ++i)
    components[i] = cinfo->cur_comp_info[i]->component_index;
  const bool inOrder = p->bits.add(cinfo->progressive_mode, cinfo->Ss, cinfo->Se, cinfo->Ah,
                                   cinfo->Al, components, cinfo->comps_in_scan);
  if (inOrder && cinfo->input_scan_number <= kMaxJpegScans &&
      p->work <= p->coefficients * kMaxJpegCoefficientPasses)
    return;
  reinterpret_cast<ErrorManager*>(cinfo->err)->tooCostly = true;
  onError(common);
}

// Warnings and messages go nowhere: data that ends early is filled as Qt's reader fills it.
void onMessage(j_common_ptr, int) {}

void noOutput(j_common_ptr) {}

// Errors jump back to the caller's setjmp; warnings and messages go nowhere.
void useErrorManager(jpeg_decompress_struct& cinfo, ErrorManager& err) {
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = onError;
  err.pub.emit_message = onMessage;
  err.pub.output_message = noOutput;
  err.tooCostly = false;
}

// Everything between setjmp and a longjmp is plain C data: a jump skips no destructor. The
// image and the row buffer belong to the caller.
bool decode(const unsigned char* data, unsigned long size, int maxSide, int atLeastW, int atLeastH,
            QImage& out, int& fullW, int& fullH, std::vector<unsigned char>& row, bool& tooCostly) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  Progress progress{};
  useErrorManager(cinfo, err);
  if (setjmp(err.jump)) {
    tooCostly = err.tooCostly;
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  progress.pub.progress_monitor = onProgress;
  cinfo.progress = &progress.pub;
  jpeg_mem_src(&cinfo, data, size);
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.image_width == 0 || cinfo.image_height == 0 ||
      cinfo.image_width > static_cast<JDIMENSION>(maxSide) ||
      cinfo.image_height > static_cast<JDIMENSION>(maxSide)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  if (scansRefusedAhead(data, size)) {
    err.tooCostly = true;
    onError(reinterpret_cast<j_common_ptr>(&cinfo));
  }
  fullW = static_cast<int>(cinfo.image_width);
  fullH = static_cast<int>(cinfo.image_height);
  // Four components are CMYK or YCCK: the library gives CMYK, stored inverted.
  const bool cmyk = cinfo.num_components == 4;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  cinfo.scale_num = 1;
  cinfo.scale_denom =
      static_cast<unsigned>(jpegScale(QSize(fullW, fullH), QSize(atLeastW, atLeastH)));
  jpeg_start_decompress(&cinfo);
  const int w = static_cast<int>(cinfo.output_width);
  const int h = static_cast<int>(cinfo.output_height);
  const int n = cmyk ? 4 : 3;
  if (cinfo.output_components != n) onError(reinterpret_cast<j_common_ptr>(&cinfo));
  out = QImage(w, h, QImage::Format_RGB32);
  if (out.isNull()) onError(reinterpret_cast<j_common_ptr>(&cinfo));
  row.resize(static_cast<std::size_t>(w) * n);
  while (cinfo.output_scanline < cinfo.output_height) {
    const int y = static_cast<int>(cinfo.output_scanline);
    JSAMPROW rows[1] = {row.data()};
    if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) onError(reinterpret_cast<j_common_ptr>(&cinfo));
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    const unsigned char* p = row.data();
    for (int x = 0; x < w; ++x, p += n) {
      if (!cmyk) {
        line[x] = qRgb(p[0], p[1], p[2]);
      } else {
        const int k = p[3];
        line[x] = qRgb(k * p[0] / 255, k * p[1] / 255, k * p[2] / 255);
      }
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

bool header(const unsigned char* data, unsigned long size, JpegHeader& out) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  useErrorManager(cinfo, err);
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, size);
  jpeg_read_header(&cinfo, TRUE);
  out.size = QSize(static_cast<int>(std::min<JDIMENSION>(cinfo.image_width, 1u << 30)),
                   static_cast<int>(std::min<JDIMENSION>(cinfo.image_height, 1u << 30)));
  out.components = cinfo.num_components;
  if (jpeg_has_multiple_scans(&cinfo)) {
    // libjpeg's whole-image arrays: each component's blocks, rounded up to its sampling factors.
    for (int i = 0; i < cinfo.num_components; ++i) {
      const jpeg_component_info& c = cinfo.comp_info[i];
      const auto roundUp = [](std::uint64_t v, int m) {
        return m > 0 ? (v + static_cast<std::uint64_t>(m) - 1) / m * m : v;
      };
      out.coefficientBytes += roundUp(c.width_in_blocks, c.h_samp_factor) *
                              roundUp(c.height_in_blocks, c.v_samp_factor) * sizeof(JBLOCK);
    }
  }
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

int jpegScale(QSize full, QSize atLeast) {
  // The smallest scale whose output still covers what is shown: 8, 4, 2 or 1 pixels to one.
  if (atLeast.width() <= 0 || atLeast.height() <= 0) return 1;
  const long long fullW = full.width(), fullH = full.height();
  const long long needW = std::min<long long>(atLeast.width(), fullW),
                  needH = std::min<long long>(atLeast.height(), fullH);
  for (int d = 8; d > 1; d /= 2)
    if ((fullW + d - 1) / d >= needW && (fullH + d - 1) / d >= needH) return d;
  return 1;
}

JpegHeader readJpegHeader(std::string_view head) {
  JpegHeader h;
  if (head.empty() || !header(reinterpret_cast<const unsigned char*>(head.data()),
                              static_cast<unsigned long>(head.size()), h))
    return {};
  return h;
}

QImage decodeJpeg(std::string_view bytes, int maxSide, QSize atLeast, QSize* fullSize,
                  DecodeFailure* why) {
  QImage image;
  std::vector<unsigned char> row;
  int fullW = 0, fullH = 0;
  bool tooCostly = false;
  if (why) *why = DecodeFailure::NotAPicture;
  if (bytes.empty()) return {};
  const int atLeastW = atLeast.isValid() ? atLeast.width() : 0;
  const int atLeastH = atLeast.isValid() ? atLeast.height() : 0;
  if (!decode(reinterpret_cast<const unsigned char*>(bytes.data()),
              static_cast<unsigned long>(bytes.size()), maxSide, atLeastW, atLeastH, image, fullW,
              fullH, row, tooCostly)) {
    if (why && tooCostly) *why = DecodeFailure::TooCostly;
    return {};
  }
  if (why) *why = DecodeFailure::None;
  if (fullSize) *fullSize = QSize(fullW, fullH);
  return image;
}

}  // namespace platform::picture
