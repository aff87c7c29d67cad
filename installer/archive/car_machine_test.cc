#include "installer/archive/car_machine.h"

#include <gtest/gtest.h>

#include "installer/archive/car_testing.h"

namespace {

const Bytes kGolden = {
    0x82, 0x1d, 0x00, 0x04, 0x00, 0x00, 0x01, 0x00, 0xa4, 0x83, 0x07, 0x00, 0x04, 0x64, 0x6f, 0x63,
    0x00, 0xc4, 0x84, 0x05, 0x00, 0x01, 0x05, 0x8f, 0x85, 0x0b, 0x00, 0x00, 0x90, 0x86, 0x0d, 0x00,
    0x00, 0x93, 0x87, 0x07, 0x00, 0x0f, 0x64, 0x6f, 0x63, 0x2f, 0x72, 0x65, 0x61, 0x64, 0x6d, 0x65,
    0x2e, 0x74, 0x78, 0x74, 0x00, 0xfe, 0x88, 0x05, 0x00, 0x01, 0x02, 0x90, 0x89, 0x0b, 0x00, 0x00,
    0x94, 0x8a, 0x13, 0x00, 0x00, 0x9d, 0x8b, 0x14, 0x00, 0x03, 0x68, 0x69, 0x0a, 0x7d, 0x8c, 0x17,
    0x00, 0x00, 0xa3, 0x8d, 0x02, 0x00, 0x01, 0x00, 0x90};

TEST(CarMachine, PacketSenderWritesTheGoldenArchive) {
  ArchiveBuilder b;
  b.version().name("doc").type(5).add(kOpDiskForm).add(kOpMakeDir);
  b.name("doc/readme.txt").type(2).add(kOpDiskForm).add(kOpOpenWrite);
  b.add(kOpData, bytes_of("hi\n")).add(kOpClose).ret();
  EXPECT_EQ(b.bytes(), kGolden);
}

// A header with a hand-made length field, its payload and the right sum.
Bytes packet(uint8_t seq, uint8_t op, uint8_t len_hi, uint8_t len_lo, const Bytes& payload) {
  Bytes p = {seq, op, len_hi, len_lo};
  p.insert(p.end(), payload.begin(), payload.end());
  unsigned sum = 0;
  for (uint8_t c : p) sum += c;
  p.push_back(static_cast<uint8_t>(sum));
  return p;
}

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct StatusRow {
  const char* name;
  Bytes input;
  uint8_t status;
};

TEST(CarMachine, FinishesWithTheStatusOfTheStream) {
  ArchiveBuilder big;
  big.version().add(kOpNop, Bytes(8192, 'x')).ret();
  ArchiveBuilder too_big;
  too_big.version();
  Bytes over = too_big.bytes();
  Bytes huge = packet(0x83, kOpNop, 0x20, 0x01, Bytes(8193, 'x'));
  over.insert(over.end(), huge.begin(), huge.end());
  ArchiveBuilder not_version;
  not_version.name("x").ret();
  ArchiveBuilder bad_op;
  bad_op.version().add(33).ret();
  ArchiveBuilder op_top_bit;
  op_top_bit.version().add(0x9d).ret();
  ArchiveBuilder stub;
  stub.version().add(14).ret();
  ArchiveBuilder exit;
  exit.version().add(kOpExit);
  ArchiveBuilder status44;
  status44.version().add(kOpSetStatus, {0x80}).ret();
  ArchiveBuilder keeps_status;  // a status an operation set survives the end
  keeps_status.version().add(kOpData, bytes_of("x")).ret();
  ArchiveBuilder mismatch;
  mismatch.version({0, 1, 1, 0}).ret();

  const StatusRow rows[] = {
      {"8192 bytes are accepted", big.bytes(), kCarOk},
      {"8193 bytes are too long", over, kCarBadLength},
      {"first packet not a version", not_version.bytes(), kCarBadVersion},
      {"first sequence byte 131", cat({{0x83}, Bytes(kGolden.begin() + 1, kGolden.end())}), kCarBadSequence},
      {"opcode 33", bad_op.bytes(), kCarIllegalOp},
      {"opcode with the top bit set", op_top_bit.bytes(), kCarIllegalOp},
      {"stub opcode", stub.bytes(), kCarIllegalOp},
      {"exit packet", exit.bytes(), kCarExitReceived},
      {"status 0x80 is stored as 44", status44.bytes(), kCarOutOfRange},
      {"data with no file open", keeps_status.bytes(), kCarNotWriting},
      {"version of another machine", mismatch.bytes(), kCarBadVersion},
      {"empty input at its end", {}, kCarEndOfStream},
      {"bad sum", cat({Bytes(kGolden.begin(), kGolden.begin() + 8), {0xa5}}), kCarBadSum},
      {"cut header", Bytes(kGolden.begin(), kGolden.begin() + 11), kCarShortHeader},
      {"cut payload", Bytes(kGolden.begin(), kGolden.begin() + 15), kCarShortPayload},
      {"cut before the sum", Bytes(kGolden.begin(), kGolden.begin() + 8), kCarBadSum},
  };
  for (const auto& row : rows) {
    CarRun r(row.input);
    EXPECT_EQ(r.run(), row.status) << row.name;
  }
}

TEST(CarMachine, EmptyInputWhoseEndTestIsSilentIsAShortHeader) {
  CarRun r({}, false);
  EXPECT_EQ(r.run(), kCarShortHeader);
}

TEST(CarMachine, LengthFieldTopBitIsMasked) {
  ArchiveBuilder b;
  b.version();
  Bytes name = bytes_of("fifteen-chars..");
  name.push_back(0);
  Bytes input = cat({b.bytes(), packet(0x83, kOpSetName, 0x80, 0x10, name), packet(0x84, kOpReturn, 0, 1, {0})});
  CarRun r(input);
  EXPECT_EQ(r.run(), kCarOk);
  EXPECT_EQ(r.m->name, "fifteen-chars..");
}

TEST(CarMachine, ReturnStatusOutOfRangeIsStoredAs44) {
  ArchiveBuilder b;
  b.version().ret(0x90);
  CarRun r(b.bytes());
  EXPECT_EQ(r.run(), kCarOk);
  EXPECT_EQ(car_return_status(*r.m), kCarOutOfRange);
}

TEST(CarMachine, SequenceByteWrapsAfter255) {
  ArchiveBuilder b;
  b.version();
  for (int i = 0; i < 130; ++i) b.add(kOpNop);
  b.ret();
  // 130 + 126 packets reach 255; the one after it carries 0.
  EXPECT_EQ(b.bytes()[9 + 124 * 5], 0xff);
  EXPECT_EQ(b.bytes()[9 + 125 * 5], 0x00);
  CarRun r(b.bytes());
  EXPECT_EQ(r.run(), kCarOk);
}

TEST(CarMachine, SendStepPutsTheVersionFirstAndAnswersInSequence) {
  ArchiveBuilder b;
  b.version().name("x").add(kOpGetName);
  Bytes input = b.bytes();
  Bytes after = packet(0x88, kOpReturn, 0, 1, {0});  // the next byte expected is 88
  input.insert(input.end(), after.begin(), after.end());
  CarRun r(input);
  EXPECT_EQ(r.run(), kCarOk);
  const Bytes expected = {0x85, 0x1d, 0x00, 0x04, 0x00, 0x00, 0x01, 0x00, 0xa7,
                          0x86, 0x07, 0x00, 0x02, 0x78, 0x00, 0x07,
                          0x87, 0x02, 0x00, 0x01, 0x00, 0x8a};
  EXPECT_EQ(r.io.out, expected);
}

TEST(CarMachine, ReturnAtTopLevelIsDropped) {
  MemoryStream s;
  auto m = car_create(nullptr, s.stream());
  car_reset(*m);
  uint8_t zero = 0;
  car_send(*m, kOpReturn, &zero, 1);
  EXPECT_TRUE(s.out.empty());
  car_send(*m, kOpSetStatus, &zero, 1);
  EXPECT_EQ(s.out.size(), 9u + 6u);  // the version, then the packet
}

TEST(CarMachine, RequestWaitsForTheAnswer) {
  // Sending a status request runs the receive loop until the peer returns.
  ArchiveBuilder peer;
  peer.version();
  // The peer's packets continue the one sequence after our two.
  Bytes answer = cat({peer.bytes(), packet(0x85, kOpReturn, 0, 1, {7})});
  answer[0] = 0x84;
  answer[8] = static_cast<uint8_t>(answer[8] + 2);
  MemoryStream s;
  s.in = answer;
  auto m = car_create(nullptr, s.stream());
  car_reset(*m);
  EXPECT_NO_THROW(car_send(*m, kOpGetStatus, nullptr, 0));
  EXPECT_EQ(car_return_status(*m), 7);
  EXPECT_EQ(s.out.size(), 9u + 5u);
}

TEST(CarMachine, HandlerIndicesOutsideTheTableAreIgnored) {
  MemoryStream s;
  auto m = car_create(nullptr, s.stream());
  auto before = m->handlers;
  car_set_handler(*m, 33, nullptr);
  car_set_handler(*m, 1000, nullptr);
  EXPECT_EQ(m->handlers, before);
}

}  // namespace
