// The standard operations of the car machine, one handler per opcode, and
// the two name conversions: archive form (the archive's own lower-case,
// '/'-separated naming) and disk form (the name a file gets on disk).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "installer/archive/car_machine.h"

// The name that stands for the standard output stream.
inline constexpr std::string_view kCarStdoutName = " sTdOuT ";

// Fills the handler table with the standard operations.
void car_install_standard_handlers(CarMachine& m);

// The handler of unused slots: finishes with 3.
void car_op_illegal(CarMachine& m, const uint8_t* payload, size_t len);

// Sets the current name as opcode 7 does: `len` bytes ending in their NUL,
// 1..1024 of them; otherwise the name is emptied and the status set (4 for
// an empty payload, 35 else).
void car_set_name(CarMachine& m, const uint8_t* payload, size_t len);

// Closes the open file, if any; a failed close of a file being written
// sets status 13.
void car_close_file(CarMachine& m);

// Whether a file of type `t` may be opened for writing (1..12, neither a
// directory nor a plain file found by the existence test).
bool car_may_write_type(uint8_t t);

// Name conversions for file type `type`; nullopt when the name is too long
// to convert.
std::string car_archive_form(std::string_view name, uint8_t type);
std::optional<std::string> car_disk_form(std::string_view name, uint8_t type);

// The standard handlers that extraction wraps.
void car_op_disk_form(CarMachine& m, const uint8_t* payload, size_t len);
void car_op_make_dir(CarMachine& m, const uint8_t* payload, size_t len);
void car_op_remove(CarMachine& m, const uint8_t* payload, size_t len);
void car_op_open_write(CarMachine& m, const uint8_t* payload, size_t len);
void car_op_open_read(CarMachine& m, const uint8_t* payload, size_t len);
void car_op_close(CarMachine& m, const uint8_t* payload, size_t len);
