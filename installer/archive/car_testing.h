// Test helpers for the car machine: a memory stream, archives built with
// the machine's own packet sender, and a run that catches the finish.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "installer/archive/car_machine.h"

using Bytes = std::vector<uint8_t>;

inline Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Input from a vector, output into another. When `reports_end` is set the
// end-test is true once the input is used up.
struct MemoryStream {
  Bytes in;
  size_t pos = 0;
  Bytes out;
  bool reports_end = true;

  CarStream stream() {
    return {this,
            [](void* h, uint8_t* buf, size_t n) -> long {
              auto& s = *static_cast<MemoryStream*>(h);
              size_t take = std::min(n, s.in.size() - s.pos);
              std::copy_n(s.in.data() + s.pos, take, buf);
              s.pos += take;
              return static_cast<long>(take);
            },
            [](void* h, const uint8_t* buf, size_t n) -> long {
              static_cast<MemoryStream*>(h)->out.insert(static_cast<MemoryStream*>(h)->out.end(), buf, buf + n);
              return static_cast<long>(n);
            },
            [](void* h) {
              auto& s = *static_cast<MemoryStream*>(h);
              return s.reports_end && s.pos == s.in.size();
            }};
  }
};

// Packets written by a fresh machine's packet sender (sequence from 130).
struct ArchiveBuilder {
  MemoryStream sink;
  std::unique_ptr<CarMachine> m = car_create(nullptr, sink.stream());
  ArchiveBuilder() { car_reset(*m); }
  ArchiveBuilder& add(uint8_t op, const Bytes& payload = {}) {
    car_send_packet(*m, op, payload.data(), payload.size());
    return *this;
  }
  ArchiveBuilder& version(const Bytes& v = {0, 0, 1, 0}) { return add(kOpVersion, v); }
  ArchiveBuilder& name(const std::string& n) {
    Bytes b = bytes_of(n);
    b.push_back(0);
    return add(kOpSetName, b);
  }
  ArchiveBuilder& type(uint8_t t) { return add(kOpSetType, {t}); }
  ArchiveBuilder& ret(uint8_t status = 0) { return add(kOpReturn, {status}); }
  const Bytes& bytes() const { return sink.out; }
};

// A machine run over `input`; `prepare` may replace handlers first.
struct CarRun {
  MemoryStream io;
  std::unique_ptr<CarMachine> m;
  explicit CarRun(Bytes input, bool reports_end = true) {
    io.in = std::move(input);
    io.reports_end = reports_end;
    m = car_create(nullptr, io.stream());
    car_reset(*m);
  }
  uint8_t run() {
    try {
      car_run(*m);
    } catch (const CarLeave&) {
    }
    return car_status(*m);
  }
};
