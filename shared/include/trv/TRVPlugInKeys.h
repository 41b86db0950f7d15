#pragma once

// Keys under which a host may describe a plug-in; nothing inside the plug-ins reads them.
extern const char* const TRVPlugInName;
extern const char* const TRVPlugInVersion;
extern const char* const TRVPlugInDescription;
