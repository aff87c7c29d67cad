// The car machine: the interpreter of the product's archive files. An
// archive is a stream of packets (sequence byte, opcode, 15-bit length,
// payload, sum byte), each a command run by one of 33 handlers on the
// machine's current name, file type and open file. A run ends only through
// car_finish, which stores the status and throws CarLeave.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "installer/typed_file.h"

struct CarMachine;
using CarHandler = void (*)(CarMachine& m, const uint8_t* payload, size_t len);

// The packet stream; `handle` is handed back to each callback.
struct CarStream {
  void* handle = nullptr;
  long (*read)(void* handle, uint8_t* buf, size_t count) = nullptr;
  long (*write)(void* handle, const uint8_t* buf, size_t count) = nullptr;
  bool (*at_end)(void* handle) = nullptr;  // true at end of input
};

// Thrown by car_finish: the run is over and car_status() says why.
struct CarLeave {};

constexpr size_t kCarOpcodes = 33;
constexpr size_t kCarMaxPayload = 8192;
constexpr size_t kCarNameSize = 1024;  // with its NUL
constexpr uint8_t kCarFirstSequence = 130;

enum : uint8_t {
  kOpIllegal = 0, kOpExit = 1, kOpReturn = 2, kOpSetStatus = 3, kOpGetStatus = 4,
  kOpSetType = 5, kOpGetType = 6, kOpSetName = 7, kOpGetName = 8, kOpStripDir = 9,
  kOpArchiveForm = 10, kOpDiskForm = 11, kOpExists = 12, kOpMakeDir = 13,
  kOpRemove = 18, kOpOpenWrite = 19, kOpData = 20, kOpOpenRead = 21, kOpSendFile = 22,
  kOpClose = 23, kOpKinds = 24, kOpNop = 28, kOpVersion = 29, kOpSetFlags = 30,
  kOpClearFlags = 31,
};

// Status codes; anything above kCarOutOfRange is stored as it.
enum CarStatusCode : uint8_t {
  kCarOk = 0, kCarBadVersion = 1, kCarBadType = 2, kCarIllegalOp = 3, kCarNoName = 4,
  kCarBadSequence = 5, kCarBadSum = 6, kCarShortHeader = 7, kCarShortPayload = 8,
  kCarBadLength = 9, kCarNotFound = 11, kCarReadError = 12, kCarWriteError = 13,
  kCarEndOfStream = 15, kCarNotWriting = 19, kCarNotReading = 20, kCarOpenReadFailed = 21,
  kCarOpenWriteFailed = 22, kCarRemoveFailed = 25, kCarRemoveWhileOpen = 26,
  kCarMakeDirFailed = 27, kCarBadName = 35, kCarKindsTooLong = 37, kCarExitReceived = 40,
  kCarOutOfRange = 44,
};

// Flag bits.
constexpr uint8_t kCarFlagGivenType = 1;  // open for reading uses the set type
constexpr uint8_t kCarFlagDataSum = 2;    // data packets carry a sum byte

enum : uint8_t { kCarClosed = 0, kCarReading = 1, kCarWriting = 2 };

struct CarMachine {
  std::array<CarHandler, kCarOpcodes> handlers{};
  void* context = nullptr;  // the caller's, for replaced handlers
  CarStream stream;
  TypedFile file;
  uint8_t open_state = kCarClosed;
  uint8_t file_type = 0;
  uint8_t flags = kCarFlagDataSum;
  uint8_t status = 0;
  uint8_t return_status = 0;
  std::string name;  // current name, at most kCarNameSize - 1 bytes
  std::string work;  // work copy of it
  std::array<uint8_t, kCarMaxPayload> payload{};
  uint8_t sequence = kCarFirstSequence;
  uint16_t receive_depth = 0, send_depth = 0;
  bool version_sent = false, version_received = false, skip_next = false;
  std::array<uint8_t, 4> own_version{0, 0, 1, 0};
  std::array<uint8_t, 4> peer_version{};
};

// A machine over `stream` with the standard handlers, or null when it
// cannot be allocated.
std::unique_ptr<CarMachine> car_create(void* context, const CarStream& stream);

// Replaces one handler; indices outside 0..32 are ignored.
void car_set_handler(CarMachine& m, unsigned opcode, CarHandler handler);

// Ready for a run: version 0.0.1.0, no file, type 0, flags 2, status 0,
// empty name, sequence byte 130, counters clear, no text translation.
void car_reset(CarMachine& m);

// Runs the receive loop until the stream is done; always ends by throwing
// CarLeave from car_finish.
[[noreturn]] void car_run(CarMachine& m);

// Sends one packet as it stands (at most 8192 payload bytes, else finish 44).
void car_send_packet(CarMachine& m, uint8_t opcode, const uint8_t* payload, size_t len);

// The send step: the version first, then the packet, then for a request
// (4, 6, 8, 22, 25) the peer's answer; a return at top level is dropped.
void car_send(CarMachine& m, uint8_t opcode, const uint8_t* payload, size_t len);

// Closes any open file, stores `code` (44 when out of range) and throws
// CarLeave.
[[noreturn]] void car_finish(CarMachine& m, unsigned code);

// `value`, or 44 when it is out of range.
uint8_t car_clamp(unsigned value);

inline uint8_t car_status(const CarMachine& m) { return m.status; }
inline uint8_t car_return_status(const CarMachine& m) { return m.return_status; }
inline uint8_t car_file_type(const CarMachine& m) { return m.file_type; }
