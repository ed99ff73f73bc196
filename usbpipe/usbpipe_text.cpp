#include "usbpipe_internal.h"
#include "usbpipe_text.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace usbpipe {

void appendJsonString(std::string& out, const std::string& value) {
    static const char digits[] = "0123456789abcdef";
    out += '"';
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (byte < 0x20) {
            out += "\\u00";
            out += digits[byte >> 4];
            out += digits[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

char* allocText(const std::string& text) {
    auto* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    if (!buffer) return nullptr;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

void closeDescriptor(int fd) { ::syscall(SYS_close, fd); }

}  // namespace usbpipe

extern "C" void usbpipe_free_impl(char* text) { std::free(text); }
