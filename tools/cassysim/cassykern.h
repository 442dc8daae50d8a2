// The protocol core of the CASSY-S simulator: a stack of modules at positions 1 to 8 that takes
// command frames and answers them as the interface does. The faces (terminal, HID, driver
// library) only move bytes; this core is the same for all of them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace cassysim {

struct Frame {
  int position = -1;  // from the address byte; -1 for an unknown address
  int command = 0;
  std::vector<std::uint8_t> params;  // ESC doubling undone
  std::vector<std::uint8_t> raw;     // as received
};

// Splits the bytes of one face into frames. A lone ESC inside a frame starts the next one.
class FrameParser {
 public:
  std::vector<Frame> feed(const std::uint8_t* data, std::size_t size);
  // Bytes that belonged to no frame.
  std::size_t stray() const { return stray_; }

 private:
  void begin();
  void take(std::uint8_t b, std::vector<Frame>& out);

  enum class State { Idle, Address, Command, Params };
  State state_ = State::Idle;
  bool escape_ = false;
  std::size_t need_ = 0;
  Frame frame_;
  std::size_t stray_ = 0;
};

// Bytes of the recorder's stream for values (ends with 0x20); `kinds` counts the items used:
// absolute, two small steps, one step.
std::vector<std::uint8_t> encodeStream(const std::vector<std::int16_t>& values,
                                       std::array<int, 3>* kinds = nullptr);

struct Module {
  int id = 0;                                       // 0: no module here
  std::array<std::vector<std::int16_t>, 2> analog;  // scripted raw values per input, in turn
  std::array<std::size_t, 2> analogNext{};
  std::array<std::int32_t, 2> counter{};
  std::array<std::int32_t, 2> counterStep{7, 3};
  std::array<int, 2> counterMode{};
  std::array<std::uint32_t, 2> counterTime{};
  // Recorder.
  int interval = 0, number = 0, triggerCode = 0;
  std::int16_t triggerLevel = 0;
  int state = 2, recorded = 0;
  bool running = false;
  std::array<std::vector<std::int16_t>, 2> recording;
};

class Core {
 public:
  Core();
  std::array<Module, 9> modules;  // 1..8
  // The waveform each input records (repeated as needed).
  std::array<std::vector<std::int16_t>, 2> waveform;

  // The answer to a frame; empty when the device answers nothing.
  std::vector<std::uint8_t> answer(const Frame& f);
  // One line per frame received: position, command, parameters in hex.
  std::vector<std::string> frames;
  // The values of the last stream sent per position and input, and its item kinds.
  std::array<std::array<std::vector<std::int16_t>, 2>, 9> lastStream;
  std::array<int, 3> lastKinds{};

 private:
  void record(Module& m);
};

std::string hexBytes(const std::vector<std::uint8_t>& b);

}  // namespace cassysim
