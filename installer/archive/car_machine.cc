// @(#)car_machine.cc	0.2
#include "installer/archive/car_machine.h"

#include <new>

#include "installer/archive/car_ops.h"

namespace {

// Requests nest a receive loop inside the send step; a peer that answers
// every request with another request would otherwise recurse without end.
constexpr uint16_t kMaxDepth = 256;

uint8_t sum_of(const uint8_t* header, const uint8_t* payload, size_t len) {
  unsigned sum = 0;
  for (size_t i = 0; i < 4; ++i) sum += header[i];
  for (size_t i = 0; i < len; ++i) sum += payload[i];
  return static_cast<uint8_t>(sum);
}

bool has_sum(const CarMachine& m, uint8_t opcode) {
  return opcode != kOpData || (m.flags & kCarFlagDataSum);
}

long read_all(CarMachine& m, uint8_t* buf, size_t count) {
  return count == 0 ? 0 : m.stream.read(m.stream.handle, buf, count);
}

// One packet into the payload buffer; returns its opcode and sets `len`.
uint8_t receive_packet(CarMachine& m, size_t& len) {
  if (m.stream.at_end(m.stream.handle)) car_finish(m, kCarEndOfStream);
  uint8_t header[4];
  if (read_all(m, header, 4) != 4) car_finish(m, kCarShortHeader);
  if (header[0] != m.sequence) car_finish(m, kCarBadSequence);
  ++m.sequence;
  len = ((header[2] << 8) & 0x7FFF) | header[3];
  if (len > kCarMaxPayload) car_finish(m, kCarBadLength);
  if (read_all(m, m.payload.data(), len) != static_cast<long>(len)) car_finish(m, kCarShortPayload);
  if (!has_sum(m, header[1])) return header[1];
  uint8_t sum;
  if (read_all(m, &sum, 1) != 1 || sum != sum_of(header, m.payload.data(), len))
    car_finish(m, kCarBadSum);
  return header[1];
}

void dispatch(CarMachine& m, uint8_t opcode, size_t len) {
  if (opcode >= kCarOpcodes) car_finish(m, kCarIllegalOp);
  m.handlers[opcode](m, m.payload.data(), len);
}

void receive_loop(CarMachine& m) {
  if (m.receive_depth >= kMaxDepth) car_finish(m, kCarOutOfRange);
  ++m.receive_depth;
  for (;;) {
    size_t len;
    uint8_t opcode = receive_packet(m, len);
    if (!m.version_received && opcode != kOpVersion) car_finish(m, kCarBadVersion);
    if (m.skip_next) {
      m.skip_next = false;
      continue;
    }
    dispatch(m, opcode, len);
    if (opcode == kOpReturn) break;
  }
  // A status an operation set is the run's result: finishing with 0 here
  // would report a failed run as a success.
  if (m.send_depth == 0) car_finish(m, m.status);
  --m.receive_depth;
}

}  // namespace

uint8_t car_clamp(unsigned value) { return static_cast<uint8_t>(value > kCarOutOfRange ? unsigned{kCarOutOfRange} : value); }

std::unique_ptr<CarMachine> car_create(void* context, const CarStream& stream) {
  std::unique_ptr<CarMachine> m(new (std::nothrow) CarMachine);
  if (!m) return nullptr;
  m->context = context;
  m->stream = stream;
  m->handlers.fill(car_op_illegal);
  car_install_standard_handlers(*m);
  return m;
}

void car_set_handler(CarMachine& m, unsigned opcode, CarHandler handler) {
  if (opcode < kCarOpcodes) m.handlers[opcode] = handler;
}

void car_reset(CarMachine& m) {
  m.own_version = {0, 0, 1, 0};
  m.file.translate = 1;
  m.open_state = kCarClosed;
  m.file_type = 0;
  m.flags = kCarFlagDataSum;
  m.status = 0;
  m.return_status = 0;
  m.name.clear();
  m.work.clear();
  m.sequence = kCarFirstSequence;
  m.receive_depth = m.send_depth = 0;
  m.version_sent = m.version_received = m.skip_next = false;
}

void car_run(CarMachine& m) {
  receive_loop(m);
  car_finish(m, m.status);  // not reached: the top-level loop finishes
}

void car_send_packet(CarMachine& m, uint8_t opcode, const uint8_t* payload, size_t len) {
  if (len > kCarMaxPayload) car_finish(m, kCarOutOfRange);
  uint8_t header[4] = {m.sequence++, opcode, static_cast<uint8_t>((len >> 8) & 0x7F),
                       static_cast<uint8_t>(len & 0xFF)};
  auto put = [&](const uint8_t* p, size_t n) {
    if (n && m.stream.write(m.stream.handle, p, n) != static_cast<long>(n)) car_finish(m, kCarEndOfStream);
  };
  put(header, 4);
  put(payload, len);
  if (has_sum(m, opcode)) {
    uint8_t sum = sum_of(header, payload, len);
    put(&sum, 1);
  }
}

void car_send(CarMachine& m, uint8_t opcode, const uint8_t* payload, size_t len) {
  if (opcode == kOpReturn && m.receive_depth == 0) return;
  ++m.send_depth;
  if (!m.version_sent) {
    m.version_sent = true;
    car_send_packet(m, kOpVersion, m.own_version.data(), m.own_version.size());
  }
  car_send_packet(m, opcode, payload, len);
  switch (opcode) {
    case kOpExit:
      car_finish(m, m.stream.at_end(m.stream.handle) ? kCarEndOfStream : kCarOk);
    case kOpGetStatus: case kOpGetType: case kOpGetName: case kOpSendFile: case 25:
      receive_loop(m);
      break;
    default:
      break;
  }
  --m.send_depth;
}

void car_finish(CarMachine& m, unsigned code) {
  car_close_file(m);
  m.sequence = static_cast<uint8_t>(~m.sequence);
  m.status = car_clamp(code);
  throw CarLeave{};
}
