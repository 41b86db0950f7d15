#pragma once

// Date services that the host application adds (defined in host/services). Each answers for
// today in the user's local time zone.

namespace quillo {

bool isTodayTheUsersBirthday();
bool isTodayChineseNewYear();
bool isTodayGregorianNewYear();

}  // namespace quillo
