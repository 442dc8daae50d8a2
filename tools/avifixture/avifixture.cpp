// avifixture OUT.avi [riff] key=value...
// Writes a small AVI clip for the video tests and benchmarks. Every frame shows its number n as
// a 4 x 4 grid of cells over the whole picture: cell (column c, row r) from the top left holds
// bit r * 4 + c of n, in the colour (240, 200, 40) when set and (20, 40, 160) when clear.
//
// Without "riff" the clip is written by libavformat and libavcodec:
//   codec=rawvideo|mjpeg|mpeg4  size=WxH  frames=N  rate=R  scale=S  gop=G (key frame every G)
//   sound=HZ (16-bit mono PCM; sample s has the value s mod 32768)
// With "riff" our own small RIFF writer lays out every field exactly (uncompressed 24-bit
// frames, chunk "00db"; sound in chunks "01wb" after each frame's chunk):
//   size=WxH frames=N rate=R scale=S start=S length=L (header length, default frames)
//   empty=i,j,... (frames written as empty chunks) novideo (only the sound stream)
//   noindex (no "idx1") rect=L,T,R,B (the stream header's frame rectangle) sound=HZ
// Exit code 0 when the file was written. The program avifixture_riff holds only the RIFF writer
// and starts several times faster (no FFmpeg to load).
#ifndef AVIFIXTURE_RIFF_ONLY
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Writes a synthetic AVI clip described by command-line options. parse fills Options from defaults
// and key=value arguments, and rejects unknown keys and non-positive sizes, rates, scales and gop.
// main then picks one of two writers. Both build each picture with bgrFrame and give frame i the
// sound samples from soundSampleOf(i) up to soundSampleOf(i+1), so both carry the same pattern and
// samples. writeRiff assembles the whole file in memory and writes it at once, while writeFfmpeg
// streams packets through an encoder and the AVI muxer.
struct Options {
  std::string out;
  bool riff = false;
  std::string codec = "rawvideo";
  int width = 16, height = 16, frames = 10, rate = 15, scale = 1, gop = 10;
  int start = 0, length = -1, sound = 0;
  bool video = true, index = true;
  std::set<int> empty;
  int rect[4] = {0, 0, 0, 0};
};

// The pattern colour of pixel (x, y) of frame n as R, G, B.
void patternPixel(const Options& o, int n, int x, int y, std::uint8_t rgb[3]) {
  // Cell from position: with width 16, x = 5 gives column 5*4/16 = 1. For n = 6 (binary 110), cell
  // (1, 0) is bit 1, which is set. Bits of n above 15 are never shown.
  const int c = std::min(3, x * 4 / o.width), r = std::min(3, y * 4 / o.height);
  const bool set = (n >> (r * 4 + c)) & 1;
  rgb[0] = set ? 240 : 20;
  rgb[1] = set ? 200 : 40;
  rgb[2] = set ? 40 : 160;
}

// Frame n as top-down BGR24 rows (no padding).
std::vector<std::uint8_t> bgrFrame(const Options& o, int n) {
  // Tightly packed at 3 bytes per pixel, unlike the 4-byte-aligned rows that writeRiff stores.
  std::vector<std::uint8_t> px(std::size_t(o.width) * o.height * 3);
  for (int y = 0; y < o.height; ++y)
    for (int x = 0; x < o.width; ++x) {
      std::uint8_t rgb[3];
      patternPixel(o, n, x, y, rgb);
      std::uint8_t* p = &px[(std::size_t(y) * o.width + x) * 3];
      // Stored in B, G, R order to match AV_PIX_FMT_BGR24 and the uncompressed DIB layout.
      p[0] = rgb[2];
      p[1] = rgb[1];
      p[2] = rgb[0];
    }
  return px;
}

// Sound samples [from, to) as 16-bit little-endian mono.
std::string soundBytes(std::int64_t from, std::int64_t to) {
  std::string b;
  for (std::int64_t s = from; s < to; ++s) {
    // Wraps at 32768 so each value stays a non-negative signed 16-bit number; sample 32770 has
    // value 2. The low byte is written first.
    const int v = int(s % 32768);
    b.push_back(char(v & 0xFF));
    b.push_back(char(v >> 8));
  }
  return b;
}

// The first sound sample of frame i.
std::int64_t soundSampleOf(const Options& o, std::int64_t i) {
  // Rounds down, so frames can differ by one sample. With sound=8000 and rate=15, frames start at
  // 0, 533, 1066 and 1600, so frame 2 gets 534. Neighbouring frames share a boundary, so each
  // sample is written once.
  return i * o.sound * o.scale / o.rate;
}

// ---- Our own RIFF writer ----

void put32(std::string& s, std::uint32_t v) {
  // Little-endian, low byte first.
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}
void put16(std::string& s, std::uint16_t v) {
  s.push_back(char(v & 0xFF));
  s.push_back(char(v >> 8));
}
// The size field counts only the body, not the pad byte added after an odd-sized body to keep the
// next chunk on an even offset.
std::string chunk(const std::string& id, const std::string& body) {
  std::string s = id;
  put32(s, std::uint32_t(body.size()));
  s += body;
  if (body.size() % 2) s.push_back('\0');
  return s;
}
std::string list(const std::string& type, const std::string& body) {
  // The LIST type is part of the body, so the size includes it.
  return chunk("LIST", type + body);
}

// Type and handler must each be four characters, because nothing pads them.
std::string streamHeader(const std::string& type, const std::string& handler, int scale, int rate,
                         int start, int length, int sampleSize, const int rect[4]) {
  std::string h = type + handler;
  put32(h, 0);  // flags
  put16(h, 0);  // priority
  put16(h, 0);  // language
  put32(h, 0);  // initial frames
  put32(h, std::uint32_t(scale));
  put32(h, std::uint32_t(rate));
  put32(h, std::uint32_t(start));
  put32(h, std::uint32_t(length));
  put32(h, 0);           // suggested buffer size
  put32(h, 0xFFFFFFFF);  // quality
  put32(h, std::uint32_t(sampleSize));
  // Cast through int16 so negative coordinates keep their two's-complement bits.
  for (int i = 0; i < 4; ++i) put16(h, std::uint16_t(std::int16_t(rect[i])));
  return chunk("strh", h);
}

bool writeRiff(const Options& o) {
  // Rows are rounded up to a multiple of 4 bytes: width 5 gives 15 bytes, stored as 16.
  const int rowBytes = (o.width * 3 + 3) & ~3;
  const int frameBytes = rowBytes * o.height;
  const int streams = (o.video ? 1 : 0) + (o.sound ? 1 : 0);
  const std::string videoId = "00db";
  // Stream numbers follow the order of the strl lists, so sound is stream 1 after video, or stream
  // 0 with novideo.
  const std::string soundId = o.video ? "01wb" : "00wb";

  std::string avih;
  // Microseconds per frame; rate 15 and scale 1 give 66666.
  put32(avih, std::uint32_t(std::int64_t(1000000) * o.scale / std::max(1, o.rate)));
  put32(avih, 0);
  put32(avih, 0);
  // The index flag is set only when an idx1 chunk follows.
  put32(avih, o.index ? 0x10 : 0);  // AVIF_HASINDEX
  put32(avih, std::uint32_t(o.frames));
  put32(avih, 0);
  put32(avih, std::uint32_t(streams));
  put32(avih, std::uint32_t(frameBytes));
  put32(avih, std::uint32_t(o.width));
  put32(avih, std::uint32_t(o.height));
  for (int i = 0; i < 4; ++i) put32(avih, 0);

  std::string hdrl = chunk("avih", avih);
  if (o.video) {
    std::string bih;
    put32(bih, 40);
    put32(bih, std::uint32_t(o.width));
    // A positive height means the rows are stored bottom-up, which the frame loop produces by
    // reversing the order of the rows.
    put32(bih, std::uint32_t(o.height));  // bottom-up rows
    put16(bih, 1);
    put16(bih, 24);
    put32(bih, 0);  // BI_RGB
    put32(bih, std::uint32_t(frameBytes));
    for (int i = 0; i < 4; ++i) put32(bih, 0);
    // length=L sets the header's frame count apart from how many chunks are written, so the two
    // can disagree.
    const int length = o.length >= 0 ? o.length : o.frames;
    hdrl += list("strl", streamHeader("vids", std::string("DIB "), o.scale, o.rate, o.start, length,
                                      0, o.rect) +
                             chunk("strf", bih));
  }
  // The total is where the frame after the last would start, so the header length matches the
  // samples the loop writes.
  const std::int64_t soundTotal = o.sound ? soundSampleOf(o, o.frames) : 0;
  if (o.sound) {
    std::string wf;
    put16(wf, 1);  // PCM
    put16(wf, 1);
    put32(wf, std::uint32_t(o.sound));
    put32(wf, std::uint32_t(o.sound * 2));
    put16(wf, 2);
    put16(wf, 16);
    put16(wf, 0);
    const int none[4] = {0, 0, 0, 0};
    // Scale 2 over rate sound*2 gives one unit per sample, and the length is counted in samples.
    hdrl += list("strl", streamHeader("auds", std::string(4, '\0'), 2, o.sound * 2, 0,
                                      int(soundTotal), 2, none) +
                             chunk("strf", wf));
  }

  std::string movi;
  std::string idx1;
  // Each chunk adds a 16-byte index entry of id, flags, offset and size. put32(0) reserves the
  // four bytes that the id then overwrites.
  auto add = [&](const std::string& id, const std::string& body, bool key) {
    put32(idx1, 0);
    idx1.replace(idx1.size() - 4, 4, id);
    put32(idx1, key ? 0x10 : 0);
    // Offsets count from the "movi" type field, so the first chunk is at 4.
    put32(idx1, std::uint32_t(4 + movi.size()));  // offset from "movi"
    put32(idx1, std::uint32_t(body.size()));
    movi += chunk(id, body);
  };
  for (int i = 0; i < o.frames; ++i) {
    if (o.video) {
      std::string body;
      // Frames listed in empty= still get a chunk and an index entry, with a zero-length body.
      if (!o.empty.count(i)) {
        const std::vector<std::uint8_t> px = bgrFrame(o, i);
        // The padding bytes at the end of each row stay zero.
        body.assign(std::size_t(frameBytes), '\0');
        for (int y = 0; y < o.height; ++y)  // bottom-up
          std::copy_n(&px[std::size_t(o.height - 1 - y) * o.width * 3], o.width * 3,
                      &body[std::size_t(y) * rowBytes]);
      }
      add(videoId, body, true);
    }
    if (o.sound) add(soundId, soundBytes(soundSampleOf(o, i), soundSampleOf(o, i + 1)), true);
  }
  std::string riff = "AVI " + list("hdrl", hdrl) + list("movi", movi);
  if (o.index) riff += chunk("idx1", idx1);
  // Opened only once the whole file is built, and any existing file is truncated.
  std::ofstream f(o.out, std::ios::binary | std::ios::trunc);
  f << chunk("RIFF", riff);
  return bool(f);
}

// ---- Through libavformat and libavcodec ----

#ifdef AVIFIXTURE_RIFF_ONLY
bool writeFfmpeg(const Options&) { return false; }
#else
bool writeFfmpeg(const Options& o) {
  AVFormatContext* fmt = nullptr;
  // Forces the AVI muxer whatever the file name's extension.
  if (avformat_alloc_output_context2(&fmt, nullptr, "avi", o.out.c_str()) < 0) return false;
  const AVCodec* codec = avcodec_find_encoder_by_name(o.codec.c_str());
  if (!codec) return false;
  AVStream* vs = avformat_new_stream(fmt, nullptr);
  AVCodecContext* enc = avcodec_alloc_context3(codec);
  enc->width = o.width;
  enc->height = o.height;
  // One tick per frame, so frame i has pts i.
  enc->time_base = AVRational{o.scale, o.rate};
  enc->framerate = AVRational{o.rate, o.scale};
  enc->gop_size = o.gop;
  // Without B-frames, packets leave the encoder in display order.
  enc->max_b_frames = 0;
  enc->thread_count = 1;
  if (o.codec == "rawvideo") {
    // Raw video keeps bgrFrame's BGR24 layout; mjpeg takes full-range YUVJ420P and mpeg4 takes
    // YUV420P.
    enc->pix_fmt = AV_PIX_FMT_BGR24;
  } else {
    enc->pix_fmt = o.codec == "mjpeg" ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
    // A fixed quantiser of 3, scaled by FF_QP2LAMBDA, in place of a bit rate.
    enc->flags |= AV_CODEC_FLAG_QSCALE;
    enc->global_quality = FF_QP2LAMBDA * 3;
  }
  // Set before avcodec_open2, because the encoder is configured when it is opened.
  if (fmt->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(enc, codec, nullptr) < 0) return false;
  avcodec_parameters_from_context(vs->codecpar, enc);
  vs->time_base = enc->time_base;

  AVStream* as = nullptr;
  if (o.sound) {
    as = avformat_new_stream(fmt, nullptr);
    // The PCM stream has no encoder, so its parameters are set by hand and its packets are built
    // from soundBytes.
    as->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
    as->codecpar->codec_id = AV_CODEC_ID_PCM_S16LE;
    as->codecpar->sample_rate = o.sound;
    av_channel_layout_default(&as->codecpar->ch_layout, 1);
    as->codecpar->bits_per_coded_sample = 16;
    as->codecpar->block_align = 2;
    as->codecpar->bit_rate = std::int64_t(o.sound) * 16;
    // One tick per sample, so a packet's pts is its first sample number.
    as->time_base = AVRational{1, o.sound};
  }
  if (avio_open(&fmt->pb, o.out.c_str(), AVIO_FLAG_WRITE) < 0) return false;
  if (avformat_write_header(fmt, nullptr) < 0) return false;

  // Source and destination sizes are equal, so only the pixel format changes.
  SwsContext* sws = sws_getContext(o.width, o.height, AV_PIX_FMT_BGR24, o.width, o.height,
                                   enc->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr);
  AVFrame* frame = av_frame_alloc();
  frame->format = enc->pix_fmt;
  frame->width = o.width;
  frame->height = o.height;
  av_frame_get_buffer(frame, 0);
  AVPacket* pkt = av_packet_alloc();
  bool ok = true;
  // Sends one frame, or nullptr to flush, and writes every packet returned, rescaled to the
  // stream's time base. A failure clears ok.
  auto drain = [&](AVFrame* f) {
    if (avcodec_send_frame(enc, f) < 0) ok = false;
    while (avcodec_receive_packet(enc, pkt) == 0) {
      av_packet_rescale_ts(pkt, enc->time_base, vs->time_base);
      pkt->stream_index = vs->index;
      if (av_interleaved_write_frame(fmt, pkt) < 0) ok = false;
    }
  };
  // Stops after the first failure, but the encoder is still flushed and the files closed.
  for (int i = 0; i < o.frames && ok; ++i) {
    const std::vector<std::uint8_t> px = bgrFrame(o, i);
    const std::uint8_t* src[1] = {px.data()};
    const int srcStride[1] = {o.width * 3};
    // Gives the frame a buffer of its own before sws_scale overwrites it, in case the encoder
    // still refers to the previous one.
    av_frame_make_writable(frame);
    sws_scale(sws, src, srcStride, 0, o.height, frame->data, frame->linesize);
    frame->pts = i;
    // With gop 10, frames 0, 10 and 20 are requested as I-frames, and the rest are left to the
    // encoder.
    frame->pict_type = i % o.gop == 0 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    drain(frame);
    if (as) {
      const std::int64_t a = soundSampleOf(o, i), b = soundSampleOf(o, i + 1);
      const std::string bytes = soundBytes(a, b);
      AVPacket* ap = av_packet_alloc();
      av_new_packet(ap, int(bytes.size()));
      std::copy(bytes.begin(), bytes.end(), ap->data);
      ap->pts = ap->dts = a;
      ap->duration = b - a;
      ap->stream_index = as->index;
      ap->flags |= AV_PKT_FLAG_KEY;
      if (av_interleaved_write_frame(fmt, ap) < 0) ok = false;
      av_packet_free(&ap);
    }
  }
  // Writes the packets still held in the encoder before the trailer.
  drain(nullptr);
  if (av_write_trailer(fmt) < 0) ok = false;
  av_packet_free(&pkt);
  av_frame_free(&frame);
  sws_freeContext(sws);
  avcodec_free_context(&enc);
  avio_closep(&fmt->pb);
  avformat_free_context(fmt);
  return ok;
}
#endif

bool parse(int argc, char** argv, Options& o) {
  // The output path is required.
  if (argc < 2) return false;
  o.out = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    const auto eq = a.find('=');
    const std::string key = a.substr(0, eq);
    // A bare word such as riff has no '=', so its value is empty.
    const std::string value = eq == std::string::npos ? "" : a.substr(eq + 1);
    // atoi gives 0 for text that is not a number. The final check rejects that for rate, scale and
    // gop, while frames=0 gives an empty clip.
    const auto number = [&] { return std::atoi(value.c_str()); };
    if (key == "riff")
      o.riff = true;
    else if (key == "novideo")
      o.video = false;
    else if (key == "noindex")
      o.index = false;
    else if (key == "codec")
      o.codec = value;
    else if (key == "size") {
      if (std::sscanf(value.c_str(), "%dx%d", &o.width, &o.height) != 2) return false;
    } else if (key == "frames")
      o.frames = number();
    else if (key == "rate")
      o.rate = number();
    else if (key == "scale")
      o.scale = number();
    else if (key == "gop")
      o.gop = number();
    else if (key == "start")
      o.start = number();
    else if (key == "length")
      o.length = number();
    else if (key == "sound")
      o.sound = number();
    else if (key == "rect") {
      if (std::sscanf(value.c_str(), "%d,%d,%d,%d", &o.rect[0], &o.rect[1], &o.rect[2],
                      &o.rect[3]) != 4)
        return false;
    } else if (key == "empty") {
      std::size_t p = 0;
      while (p < value.size()) {
        // Reads the number at p, then moves past the next comma, so empty=0,3 inserts 0 and 3.
        o.empty.insert(std::atoi(value.c_str() + p));
        p = value.find(',', p);
        if (p == std::string::npos) break;
        ++p;
      }
    } else {
      return false;
    }
  }
  // start, length, sound and rect are not range-checked here; length -1 means the frame count.
  return o.width > 0 && o.height > 0 && o.frames >= 0 && o.gop > 0 && o.scale > 0 && o.rate > 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifndef AVIFIXTURE_RIFF_ONLY
  // Only errors are logged by FFmpeg.
  av_log_set_level(AV_LOG_ERROR);
#endif
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr, "usage: avifixture OUT.avi [riff] key=value... (see the source)\n");
    // Bad arguments exit with 2, and a failed write exits with 1.
    return 2;
  }
  // In the RIFF-only build writeFfmpeg always returns false, so a run without riff fails.
  const bool ok = o.riff ? writeRiff(o) : writeFfmpeg(o);
  if (!ok) std::fprintf(stderr, "avifixture: could not write %s\n", o.out.c_str());
  return ok ? 0 : 1;
}
