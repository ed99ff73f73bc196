/*
 * Wraps the five C functions of the bridge library so that tests get std::string results and need
 * not think of who frees what: texts the library returns are copied and then given back to its own
 * free function. The constructor resolves all five names or throws, so a Bridge that exists can be
 * called at once; the library stays loaded until the destructor.
 */
#pragma once
// Loads the bridge as the application does (dlopen, RTLD_NOW | RTLD_LOCAL,
// then dlsym by name) and runs a print job in the application's calling
// sequence: open, and only when that worked, usbPrint and close.
#include "usbpipe.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace usbpipe_test {

class Bridge {
public:
    explicit Bridge(const char* path) {
        handle_ = ::dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (!handle_) throw std::runtime_error(::dlerror());
        scan_ = symbol<usbpipe_scan_fn>(USBPIPE_SCAN);
        open_ = symbol<usbpipe_open_fn>(USBPIPE_OPEN);
        print_ = symbol<usbpipe_print_fn>(USBPIPE_PRINT);
        close_ = symbol<usbpipe_close_fn>(USBPIPE_CLOSE);
        free_ = symbol<usbpipe_free_fn>(USBPIPE_FREE);
    }
    ~Bridge() { ::dlclose(handle_); }
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    void* library() const { return handle_; }

    std::string scan() { return take(scan_()); }
    std::string open(const std::string& path) { return take(open_(path.c_str())); }
    std::string print(const std::string& handle, const std::vector<unsigned char>& data) {
        return take(print_(handle.c_str(), data.data(), int(data.size())));
    }
    std::string printRaw(const char* handle, const unsigned char* data, int length) {
        return take(print_(handle, data, length));
    }
    int close(const std::string& handle) { return close_(handle.c_str()); }

    struct JobResult {
        bool ok = false;
        std::string message;
        int closed = -1;  // -1: close was not called
    };
    // One job as the print engine runs it.
    JobResult printJob(const std::string& identifier, const std::vector<unsigned char>& data) {
        // The raw pointer is kept, unlike in open(), because print and close both need it; it is
        // freed on either way out.
        char* handle = open_(identifier.c_str());
        std::string opened = handle ? handle : "";
        // A failed open is told by its text, not by a null pointer. That text has to be freed too,
        // and `closed` is left at -1.
        if (opened.find("打印机连接失败") != std::string::npos) {
            free_(handle);
            return {false, opened, -1};
        }
        std::string printed = take(print_(handle, data.data(), int(data.size())));
        const int closed = close_(handle);
        free_(handle);
        return {printed.find("打印失败") == std::string::npos, printed, closed};
    }

private:
    template <typename F>
    F symbol(const char* name) {
        void* s = ::dlsym(handle_, name);
        if (!s) throw std::runtime_error(std::string("missing export ") + name);
        return reinterpret_cast<F>(s);
    }
    // Copies before freeing; a null result becomes "<null>", so a comparison in a test fails with
    // a readable text.
    std::string take(char* text) {
        if (!text) return "<null>";
        std::string out = text;
        free_(text);
        return out;
    }

    void* handle_ = nullptr;
    usbpipe_scan_fn scan_ = nullptr;
    usbpipe_open_fn open_ = nullptr;
    usbpipe_print_fn print_ = nullptr;
    usbpipe_close_fn close_ = nullptr;
    usbpipe_free_fn free_ = nullptr;
};

}  // namespace usbpipe_test
