#pragma once

namespace platform {

// Runs curl_global_init once per process, whichever thread asks first.
void initializeCurl();

}  // namespace platform
