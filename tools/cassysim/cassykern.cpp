/*
 * Implements the simulator's core: a byte-by-byte frame parser, the encoder for recorder streams,
 * and the module stack that answers frames. Bytes go through FrameParser::feed, which passes each
 * one to take. take collects the address, command and parameters, undoes ESC doubling, and emits a
 * Frame once paramLength bytes have arrived. Core::answer logs every frame in `frames`. At
 * position 0 it applies the command to every present module; otherwise it updates one module's
 * counters or recorder and builds an answer that starts with status byte 1. Recorder reads pass
 * through encodeStream and are kept in lastStream and lastKinds.
 */
#include "tools/cassysim/cassykern.h"

#include <cmath>
#include <cstdio>

namespace cassysim {

namespace {

constexpr std::uint8_t kEsc = 27;
// The index of an address in this table is its module position, so 0xFE is position 2; address
// 0x00 gives position 0, which answer applies to every present module.
constexpr std::uint8_t kAddresses[9] = {0x00, 0xFF, 0xFE, 0xFC, 0xF8, 0xF0, 0xE0, 0xC0, 0x80};

// Any byte not in the table gives -1, and answer then logs the frame but sends nothing.
int positionOf(std::uint8_t address) {
  for (int p = 0; p < 9; ++p)
    if (kAddresses[p] == address) return p;
  return -1;
}

// Parameter bytes per command (after ESC doubling is undone).
std::size_t paramLength(int command) {
  // Commands not listed take no parameters, so the frame is complete right after its command byte.
  switch (command) {
    case 18:
    case 19:
    case 43:
    case 44:
      return 1;
    case 47:
    case 83:
      return 2;
    case 49:
    case 65:
      return 4;
    case 34:
    case 35:
      return 5;
    case 30:
    case 31:
      return 6;
    case 26:
      return 7;
    case 50:
      return 10;
    default:
      return 0;
  }
}

// Big-endian 16-bit read at offset i, so {0x01,0x2C} gives 300; it gives 0 when fewer than two
// bytes remain there.
int word(const std::vector<std::uint8_t>& p, std::size_t i) {
  return i + 1 < p.size() ? p[i] << 8 | p[i + 1] : 0;
}

// Only the low 16 bits are written, high byte first; 300 becomes 0x01,0x2C.
void putWord(std::vector<std::uint8_t>& a, int v) {
  a.push_back(static_cast<std::uint8_t>(v >> 8));
  a.push_back(static_cast<std::uint8_t>(v));
}

// Written as two words, high word first.
void putLong(std::vector<std::uint8_t>& a, std::uint32_t v) {
  putWord(a, static_cast<int>(v >> 16));
  putWord(a, static_cast<int>(v & 0xFFFF));
}

}  // namespace

// Two uppercase digits per byte with no separators; buf holds the two digits plus the terminator.
std::string hexBytes(const std::vector<std::uint8_t>& b) {
  std::string s;
  char buf[4];
  for (std::uint8_t x : b) {
    std::snprintf(buf, sizeof buf, "%02X", x);
    s += buf;
  }
  return s;
}

void FrameParser::begin() {
  frame_ = Frame{};
  escape_ = false;
  need_ = 0;
}

// Parser state persists between calls, so a frame may span several feeds; only frames completed in
// this call are returned.
std::vector<Frame> FrameParser::feed(const std::uint8_t* data, std::size_t size) {
  std::vector<Frame> out;
  for (std::size_t i = 0; i < size; ++i) take(data[i], out);
  return out;
}

void FrameParser::take(std::uint8_t b, std::vector<Frame>& out) {
  switch (state_) {
    case State::Idle:
      if (b != kEsc) {
        // Bytes outside a frame are counted and dropped.
        ++stray_;
        return;
      }
      begin();
      frame_.raw.push_back(b);
      state_ = State::Address;
      return;
    case State::Address:
      frame_.raw.push_back(b);
      // A frame with an unknown address is still parsed to its end, with position -1.
      frame_.position = positionOf(b);
      state_ = State::Command;
      return;
    case State::Command:
    case State::Params:
      break;
  }
  // raw keeps both bytes of a doubled ESC, while params receives only one.
  frame_.raw.push_back(b);
  std::uint8_t value = b;
  // ESC followed by ESC stands for one data byte 27, which falls through as the value.
  if (escape_) {
    escape_ = false;
    if (b != kEsc) {
      // The lone ESC began a new frame; this byte is its address.
      stray_ += frame_.raw.size() - 2;
      begin();
      frame_.raw = {kEsc, b};
      frame_.position = positionOf(b);
      state_ = State::Command;
      return;
    }
  } else if (b == kEsc) {
    // An ESC is held back until the next byte shows whether it is doubled or starts a new frame.
    escape_ = true;
    return;
  }
  if (state_ == State::Command) {
    frame_.command = value;
    // For a zero-parameter command, need_ is 0 and the size check below emits the frame at once.
    need_ = paramLength(value);
    state_ = State::Params;
  } else {
    frame_.params.push_back(value);
  }
  // For command 18, need_ is 1, so the frame is pushed after its single parameter. A frame whose
  // last byte is a pending ESC is not emitted until the following byte arrives.
  if (frame_.params.size() == need_) {
    out.push_back(frame_);
    state_ = State::Idle;
  }
}

// prev starts at 0, and each item encodes steps from the previous value. Values {2,5} give d1=2
// and d2=3, which pack into 0x40|2<<3|3 = 0x53. The two-step byte is preferred whenever both steps
// fit in -4..3.
std::vector<std::uint8_t> encodeStream(const std::vector<std::int16_t>& values,
                                       std::array<int, 3>* kinds) {
  std::array<int, 3> k{};
  std::vector<std::uint8_t> out;
  int prev = 0;
  for (std::size_t i = 0; i < values.size();) {
    const int d1 = values[i] - prev;
    if (i + 1 < values.size()) {
      const int d2 = values[i + 1] - values[i];
      if (d1 >= -4 && d1 <= 3 && d2 >= -4 && d2 <= 3) {
        out.push_back(static_cast<std::uint8_t>(0x40 | (d1 & 7) << 3 | (d2 & 7)));
        ++k[1];
        prev = values[i + 1];
        i += 2;
        continue;
      }
    }
    if (d1 >= -64 && d1 <= 63) {
      // A single step in -64..63 goes into seven bits; -10 becomes 0x80|0x76 = 0xF6.
      out.push_back(static_cast<std::uint8_t>(0x80 | (d1 & 0x7F)));
      ++k[2];
    } else {
      const int x = values[i];  // within 13 bits
      // Masking to five bits keeps this first byte below 0x20, apart from the end marker and from
      // the step bytes, which are 0x40 and above.
      out.push_back(static_cast<std::uint8_t>((x >> 8) & 0x1F));
      out.push_back(static_cast<std::uint8_t>(x & 0xFF));
      ++k[0];
    }
    prev = values[i];
    ++i;
  }
  out.push_back(0x20);
  // Index 0 counts absolute items, 1 two-step bytes, and 2 single steps.
  if (kinds) *kinds = k;
  return out;
}

Core::Core() {
  // Input A: a wave with spikes (absolute items), slopes (one step) and clipped tops (two
  // small steps); input B a smaller one.
  for (int i = 0; i < 200; ++i) {
    const double phase = 2 * M_PI * i / 50;
    // The period is 50 samples, so 200 samples hold four periods; the amplitude of 1500 is clipped
    // to ±1200.
    const long wave = std::lround(std::fmax(-1200, std::fmin(1200, 1500 * std::sin(phase))));
    // Spikes of 800 fall at i = 7, 32, 57, and so on, eight in all.
    waveform[0].push_back(static_cast<std::int16_t>(wave + (i % 25 == 7 ? 800 : 0)));
    waveform[1].push_back(static_cast<std::int16_t>(std::lround(300 * std::sin(phase + 1))));
  }
}

// Trigger code 9 starts at the first rising crossing of triggerLevel and 8 at the first falling
// one. Any other code, or no crossing, starts at 0. The copy wraps around: start 190 with number
// 20 takes indexes 190..199 and then 0..9.
void Core::record(Module& m) {
  const auto& w = waveform[0];
  std::size_t start = 0;
  if (m.triggerCode == 9 || m.triggerCode == 8) {
    for (std::size_t i = 1; i < w.size(); ++i) {
      const bool rising = w[i - 1] < m.triggerLevel && w[i] >= m.triggerLevel;
      const bool falling = w[i - 1] > m.triggerLevel && w[i] <= m.triggerLevel;
      if ((m.triggerCode == 9 && rising) || (m.triggerCode == 8 && falling)) {
        start = i;
        break;
      }
    }
  }
  for (int in = 0; in < 2; ++in) {
    m.recording[in].clear();
    // A number of 0 or less leaves the recording empty.
    for (int k = 0; k < m.number; ++k)
      m.recording[in].push_back(waveform[in][(start + k) % waveform[in].size()]);
  }
  // State 1 with nothing recorded; polls with command 29 then advance it.
  m.state = 1;
  m.recorded = 0;
  m.running = true;
}

std::vector<std::uint8_t> Core::answer(const Frame& f) {
  frames.push_back(std::to_string(f.position) + " " + std::to_string(f.command) + " " +
                   hexBytes(f.params) + " " + hexBytes(f.raw));
  // Unknown address: no answer.
  if (f.position < 0) return {};
  if (f.position == 0) {
    for (int p = 1; p <= 8; ++p) {
      Module& m = modules[p];
      if (m.id == 0) continue;
      if (f.command == 27) record(m);
      if (f.command == 0) {
        // Everything except id and the analog scripts returns to the Module defaults.
        const Module before = m;
        m = Module{};
        m.id = before.id;
        m.analog = before.analog;
      }
    }
    return {};
  }
  Module& m = modules[f.position];
  if (m.id == 0) return {};
  const auto& p = f.params;
  // The leading 1 is the status byte of every non-empty answer.
  std::vector<std::uint8_t> a{1};
  switch (f.command) {
    case 0:
    case 13:
    case 27:
      return {};
    case 1:
      a.push_back(static_cast<std::uint8_t>(m.id));
      a.push_back(0);
      break;
    case 18:
    case 19: {
      const int in = f.command - 18;
      const auto& values = m.analog[in];
      // analogNext wraps by modulo, so a script {10,20} answers 10, 20, 10; an empty script
      // answers 0.
      const int v = values.empty() ? 0 : values[m.analogNext[in]++ % values.size()];
      putWord(a, v);
      break;
    }
    case 26:
      // Seven parameters: interval word, number word, trigger code, signed level word. This sets
      // state 0 and only arms the recorder; a broadcast 27 starts it.
      m.interval = word(p, 0);
      m.number = word(p, 2);
      m.triggerCode = p[4];
      m.triggerLevel = static_cast<std::int16_t>(word(p, 5));
      m.state = 0;
      m.recorded = 0;
      m.running = false;
      break;
    case 28:
      m.running = false;
      break;
    case 29:
      // Each poll finds a third more recorded.
      if (m.running) {
        // With number 200, each poll adds 66, giving 66, 132, 198, then 200 and state 2; with
        // number 2 the step is at least 1.
        m.recorded = std::min(m.number, m.recorded + std::max(1, m.number / 3));
        if (m.recorded == m.number) {
          m.running = false;
          m.state = 2;
        }
      }
      a.push_back(static_cast<std::uint8_t>(m.state));
      putWord(a, m.recorded);
      break;
    case 30:
    case 31: {
      const int in = f.command - 30;
      // The word at parameter offset 2 is clamped to the recording's size, and values are taken
      // from its start.
      const int asked = word(p, 2);
      std::vector<std::int16_t> values(
          m.recording[in].begin(),
          m.recording[in].begin() + std::min<int>(asked, static_cast<int>(m.recording[in].size())));
      a.push_back(static_cast<std::uint8_t>(m.state));
      // lastKinds is shared by all positions and inputs; each read overwrites it.
      const auto stream = encodeStream(values, &lastKinds);
      a.insert(a.end(), stream.begin(), stream.end());
      lastStream[f.position][in] = values;
      break;
    }
    case 34:
    case 35: {
      const int in = f.command - 34;
      // Bit 7 of the parameter clears the count; the low seven bits set the mode.
      if (p[0] & 0x80) m.counter[in] = 0;
      m.counterMode[in] = p[0] & 0x7F;
      break;
    }
    case 39:
    case 40: {
      const int in = f.command - 39;
      a.push_back(static_cast<std::uint8_t>(m.counterMode[in]));
      a.push_back(0);
      putLong(a, m.counterTime[in]);
      putLong(a, static_cast<std::uint32_t>(m.counter[in]));
      // Only mode 1 advances the count, and only after reporting it, so step 7 reports 0, 7, 14;
      // the time grows by 100 on every read.
      if (m.counterMode[in] == 1) m.counter[in] += m.counterStep[in];
      m.counterTime[in] += 100;
      break;
    }
    // Accepted with only the status byte.
    case 43:
    case 44:
    case 49:
    case 50:
    case 65:
    case 83:
      break;
    default:
      return {};
  }
  return a;
}

}  // namespace cassysim
