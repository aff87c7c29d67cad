// @(#)car_ops.cc	0.2
#include "installer/archive/car_ops.h"

#include <algorithm>
#include <cctype>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A name without a drive ending at its colon gets this one.
constexpr std::string_view kShortName = "noname";

bool is_stdout(const CarMachine& m) { return m.name == kCarStdoutName; }

bool ends_with_nocase(std::string_view s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  return std::equal(tail.begin(), tail.end(), s.end() - tail.size(),
                    [](char a, char b) { return std::tolower(a) == std::tolower(b); });
}

bool starts_with_nocase(std::string_view s, std::string_view head) {
  return s.size() >= head.size() && ends_with_nocase(s.substr(0, head.size()), head);
}

void answer_status(CarMachine& m) { car_send(m, kOpReturn, &m.status, 1); }

void op_exit(CarMachine& m, const uint8_t*, size_t) { car_finish(m, kCarExitReceived); }

void op_return(CarMachine& m, const uint8_t* p, size_t len) {
  m.return_status = car_clamp(len ? p[0] : unsigned{kCarOutOfRange});
}

void op_set_status(CarMachine& m, const uint8_t* p, size_t len) {
  m.status = car_clamp(len ? p[0] : unsigned{kCarOutOfRange});
}

void op_get_status(CarMachine& m, const uint8_t*, size_t) { answer_status(m); }

void op_set_type(CarMachine& m, const uint8_t* p, size_t len) { m.file_type = len == 1 ? p[0] : 0; }

void op_get_type(CarMachine& m, const uint8_t*, size_t) {
  car_send(m, kOpSetType, &m.file_type, 1);
  answer_status(m);
}

void op_set_name(CarMachine& m, const uint8_t* p, size_t len) { car_set_name(m, p, len); }

void op_get_name(CarMachine& m, const uint8_t*, size_t) {
  std::string with_nul = m.name + '\0';
  car_send(m, kOpSetName, reinterpret_cast<const uint8_t*>(with_nul.data()), with_nul.size());
  answer_status(m);
}

// Checks shared by the three name conversions; false when the operation
// is done (standard-output name) or refused (name emptied, status set).
bool may_convert(CarMachine& m) {
  if (is_stdout(m)) return false;
  uint8_t refusal = m.name.empty() ? kCarNoName : (m.file_type < 1 || m.file_type > 12) ? kCarBadType : 0;
  if (!refusal) return true;
  m.status = refusal;
  m.name.clear();
  return false;
}

void op_strip_dir(CarMachine& m, const uint8_t*, size_t) {
  if (!may_convert(m)) return;
  size_t colon = m.name.rfind(':');
  size_t from = colon == std::string::npos ? 0 : colon + 1;
  size_t slash = m.name.rfind('/');
  if (slash != std::string::npos && slash >= from) from = slash + 1;
  m.name.erase(0, from);
}

void op_archive_form(CarMachine& m, const uint8_t*, size_t) {
  if (may_convert(m)) m.name = car_archive_form(m.name, m.file_type);
}

void op_exists(CarMachine& m, const uint8_t*, size_t) {
  m.file_type = 0;
  if (m.name.empty()) {
    m.status = kCarNoName;
    return;
  }
  struct stat st;
  if (is_stdout(m) || ::stat(m.name.c_str(), &st) != 0) {
    m.status = kCarNotFound;
    return;
  }
  if (S_ISDIR(st.st_mode)) m.file_type = kTypeDirectory;
  else if (S_ISREG(st.st_mode)) m.file_type = kTypePlainFile;
}

void op_data(CarMachine& m, const uint8_t* p, size_t len) {
  if (m.open_state != kCarWriting) {
    m.status = kCarNotWriting;
    return;
  }
  if (len && tf_write(m.file, p, len) != static_cast<long>(len)) m.status = kCarWriteError;
}

void op_send_file(CarMachine& m, const uint8_t*, size_t) {
  if (m.open_state != kCarReading) {
    m.status = kCarNotReading;
  } else {
    size_t filled = 0;
    for (;;) {
      long n = tf_read(m.file, m.payload.data() + filled, m.payload.size() - filled);
      if (n < 0) {
        m.status = kCarReadError;
        break;
      }
      filled += static_cast<size_t>(n);
      if (filled == m.payload.size() || (n == 0 && filled)) {
        car_send(m, kOpData, m.payload.data(), filled);
        filled = 0;
      }
      if (n == 0) break;
    }
  }
  car_send(m, kOpClose, nullptr, 0);
  answer_status(m);
}

void op_kinds(CarMachine& m, const uint8_t* p, size_t len) {
  if (len > kCarMaxPayload) {
    m.status = kCarKindsTooLong;
    return;
  }
  if (std::find(p, p + len, 4) == p + len) m.skip_next = true;
}

void op_nop(CarMachine&, const uint8_t*, size_t) {}

void op_version(CarMachine& m, const uint8_t* p, size_t len) {
  if (len != 4 || p[0] != m.own_version[0] || p[1] != m.own_version[1]) car_finish(m, kCarBadVersion);
  std::copy_n(p, 4, m.peer_version.begin());
  if (p[2] == 0) {
    m.own_version[2] = 0;
    m.file.translate = 0;
  }
  m.version_received = true;
}

void op_set_flags(CarMachine& m, const uint8_t* p, size_t len) {
  if (len == 1) m.flags |= p[0];
}

void op_clear_flags(CarMachine& m, const uint8_t* p, size_t len) {
  if (len == 1) m.flags &= static_cast<uint8_t>(~p[0]);
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

void car_op_illegal(CarMachine& m, const uint8_t*, size_t) { car_finish(m, kCarIllegalOp); }

void car_set_name(CarMachine& m, const uint8_t* p, size_t len) {
  if (len == 0 || len > kCarNameSize || p[len - 1] != 0) {
    m.name.clear();
    m.status = len == 0 ? kCarNoName : kCarBadName;
    return;
  }
  // A NUL inside the payload ends the name there, as in a C string.
  m.name.assign(reinterpret_cast<const char*>(p));
}

void car_close_file(CarMachine& m) {
  if (m.open_state != kCarClosed && !tf_close(m.file) && m.open_state == kCarWriting)
    m.status = kCarWriteError;
  m.open_state = kCarClosed;
}

std::string car_archive_form(std::string_view name, uint8_t type) {
  size_t colon = name.rfind(':');
  if (colon != std::string_view::npos) {
    name.remove_prefix(colon + 1);
    if (name.empty()) name = kShortName;
  }
  std::string out = lower(name);
  std::replace(out.begin(), out.end(), '\\', '/');
  size_t last = out.rfind('/') + 1;  // 0 when there is no '/'
  if (type == kTypeTextLines && out.size() - last > 4 && out.ends_with(".ign")) {
    out.resize(out.size() - 4);
    out.insert(last, "ign.");
  } else if ((type == kTypeExecutable || type == kTypeExecutable2) && out.ends_with(".exe")) {
    out.resize(out.size() - 4);
  } else if ((type == kTypeObject || type == kTypeObjectModule) && out.ends_with(".obj")) {
    out.resize(out.size() - 2);
  }
  return out;
}

std::optional<std::string> car_disk_form(std::string_view name, uint8_t type) {
  if (name.size() + 12 >= kCarNameSize) return std::nullopt;
  std::string out(name);
  size_t last = out.rfind('/') + 1;
  std::string_view base = std::string_view(out).substr(last);
  if (type == kTypeTextLines && base.size() > 4 && starts_with_nocase(base, "ign.")) {
    out = out.substr(0, last) + std::string(base.substr(4)) + ".ign";
  } else if ((type == kTypeExecutable || type == kTypeExecutable2) && base.find('.') == std::string::npos) {
    out += ".exe";
  } else if ((type == kTypeObject || type == kTypeObjectModule) && ends_with_nocase(base, ".o")) {
    out.replace(out.size() - 2, 2, ".obj");
  }
  return out;
}

void car_op_disk_form(CarMachine& m, const uint8_t*, size_t) {
  if (!may_convert(m)) return;
  auto disk = car_disk_form(m.name, m.file_type);
  if (!disk) {
    m.status = kCarBadName;
    m.name.clear();
    return;
  }
  m.name = *disk;
}

void car_op_make_dir(CarMachine& m, const uint8_t*, size_t) {
  if (is_stdout(m) || ::mkdir(m.name.c_str(), 0777) != 0) m.status = kCarMakeDirFailed;
}

void car_op_remove(CarMachine& m, const uint8_t*, size_t) {
  if (m.open_state != kCarClosed) {
    m.status = kCarRemoveWhileOpen;
    return;
  }
  // unlink, not remove: a directory is not a file to delete.
  if (is_stdout(m) || ::unlink(m.name.c_str()) != 0) m.status = kCarRemoveFailed;
}

bool car_may_write_type(uint8_t t) { return t >= 1 && t <= 12 && t != kTypeDirectory && t != kTypePlainFile; }

void car_op_open_write(CarMachine& m, const uint8_t*, size_t) {
  car_close_file(m);
  uint8_t t = m.file_type;
  if (!car_may_write_type(t)) {
    m.status = kCarBadType;
    return;
  }
  std::string target = is_stdout(m) ? "-" : m.name;
  if (target != "-") ::unlink(target.c_str());
  if (!tf_open_write(m.file, target, t)) {
    m.status = kCarOpenWriteFailed;
    return;
  }
  m.open_state = kCarWriting;
}

void car_op_open_read(CarMachine& m, const uint8_t*, size_t) {
  car_close_file(m);
  uint8_t type = 0;
  if (m.flags & kCarFlagGivenType) {
    if (m.file_type != kTypeTextLines && m.file_type != kTypeTextPlain) {
      m.status = kCarBadType;
      return;
    }
    type = m.file_type;
  }
  if (is_stdout(m) || !tf_open_read(m.file, m.name, type)) {
    m.status = kCarOpenReadFailed;
    return;
  }
  m.file_type = m.file.type;
  m.open_state = kCarReading;
}

void car_op_close(CarMachine& m, const uint8_t*, size_t) { car_close_file(m); }

void car_install_standard_handlers(CarMachine& m) {
  constexpr std::pair<uint8_t, CarHandler> kStandard[] = {
      {kOpIllegal, car_op_illegal},   {kOpExit, op_exit},
      {kOpReturn, op_return},         {kOpSetStatus, op_set_status},
      {kOpGetStatus, op_get_status},  {kOpSetType, op_set_type},
      {kOpGetType, op_get_type},      {kOpSetName, op_set_name},
      {kOpGetName, op_get_name},      {kOpStripDir, op_strip_dir},
      {kOpArchiveForm, op_archive_form}, {kOpDiskForm, car_op_disk_form},
      {kOpExists, op_exists},         {kOpMakeDir, car_op_make_dir},
      {kOpRemove, car_op_remove},     {kOpOpenWrite, car_op_open_write},
      {kOpData, op_data},             {kOpOpenRead, car_op_open_read},
      {kOpSendFile, op_send_file},    {kOpClose, car_op_close},
      {kOpKinds, op_kinds},           {kOpNop, op_nop},
      {kOpVersion, op_version},       {kOpSetFlags, op_set_flags},
      {kOpClearFlags, op_clear_flags},
  };
  // Opcodes 14-17, 25-27 and 32 stand for operations this installer does
  // not include: they stay illegal.
  m.handlers.fill(car_op_illegal);
  for (auto [op, h] : kStandard) m.handlers[op] = h;
}
