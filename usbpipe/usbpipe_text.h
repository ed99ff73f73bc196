#pragma once
// Small helpers shared by the bridge's files.
#include <string>

namespace usbpipe {

// `value` as a JSON string: only '"', '\\' and bytes below 0x20 (as \u00xx in
// lower case) are escaped; every other byte, UTF-8 sequences included, is
// copied as it is.
void appendJsonString(std::string& out, const std::string& value);

// A malloc'ed, NUL-terminated copy for the caller (released by usbpipe_free);
// null when it cannot be allocated.
char* allocText(const std::string& text);

// Closes a descriptor through the system call: inside this library the name
// close() is one of its own exports.
void closeDescriptor(int fd);

}  // namespace usbpipe
