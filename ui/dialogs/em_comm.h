// Emulator Communication Setup (D_EM_COMM, 114): the link to an emulator,
// serial (port, baud rate, time-out factor, handshake, exclusive access) or
// TCP/IP (host and port), kept in the em_comm_ settings. The parts the
// execution environment does not offer are greyed; Connect opens Connection
// Check.
#pragma once

#include <string>
#include <vector>

namespace gui {

// The ports and the baud rates ("%6ld") the combo boxes offer, made once.
const std::vector<std::string>& em_comm_ports();
const std::vector<std::string>& em_comm_rates();

long em_comm_dialog_create(void* argument);

}  // namespace gui
