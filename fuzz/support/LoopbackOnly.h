#pragma once

// Fuzzed pages name addresses of their own choosing. Once a fuzz target calls this, the process
// connects only to 127.0.0.1 on the ports allowed here; every other connection is refused, and a
// proxy that refuses stands for every host that is not loopback, so no name is looked up either.

#include <cstdint>

namespace fuzz {

void allowLoopbackPort(uint16_t port);

}  // namespace fuzz
