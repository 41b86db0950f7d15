#pragma once

#include <cstdint>

namespace sample_site {

// Stops reading on every connection this process has accepted on the loopback port, so that a
// server thread waiting for the next request on an idle kept-alive connection sees its end at
// once instead of at the keep-alive timeout. The server library keeps no list of its
// connections; they are found among the process's descriptors by their local port.
void stopReadingAcceptedConnections(uint16_t port);

}  // namespace sample_site
