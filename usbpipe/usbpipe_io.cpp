// One print job: open the device node, write the bytes, close it.
//
// The handle travels as the decimal file descriptor. Any decimal names some
// descriptor of this process (standard input, the application's database or
// sockets), so the bridge writes to and closes only descriptors that its own
// open() returned and that are not closed yet.
#include "usbpipe_internal.h"
#include "usbpipe_text.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <set>
#include <string>

namespace usbpipe {

namespace {

const char kOpenFailed[] = "打印机连接失败：无效的打印机控制句柄";
const char kOpenFailedPrefix[] = "打印机连接失败：";
const char kPrinted[] = "打印成功";
const char kWriteFailed[] = "打印失败：数据写入失败";
const char kPrintFailedPrefix[] = "打印失败";

std::mutex& tableMutex() {
    static std::mutex m;
    return m;
}
std::set<int>& openDescriptors() {
    static std::set<int> table;
    return table;
}

// The handle text read as strtoull in base 10 does; -1 when it names no
// descriptor this bridge could have opened.
int descriptorOf(const char* handle) {
    if (!handle) return -1;
    errno = 0;
    const unsigned long long value = std::strtoull(handle, nullptr, 10);
    if (errno == ERANGE || value > 0x7FFFFFFFull) return -1;
    return int(value);
}

bool isOurs(int fd) {
    std::lock_guard lock(tableMutex());
    return fd >= 0 && openDescriptors().count(fd) != 0;
}

// Writes all of `data` as one synchronous request: the descriptor is made
// blocking for it, so the call returns when the device has taken the job or
// failed it, however long a printer out of paper takes. There is no time
// limit of the bridge's own: failing a job half printed would have it printed
// again, and twice. A partial write (a signal, a device taking less at a
// time) only goes on with the rest of the same request.
bool writeAll(int fd, const unsigned char* data, std::size_t length) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) return false;
    if ((flags & O_NONBLOCK) && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return false;
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::write(fd, data + done, length - done);
        if (n > 0) {
            done += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Still non-blocking (another holder set it back): wait for the device.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            const int ready = ::poll(&p, 1, -1);
            if (ready < 0 && errno != EINTR) return false;
            if (ready > 0 && (p.revents & (POLLERR | POLLNVAL)) && !(p.revents & POLLOUT)) return false;
            continue;
        }
        return false;
    }
    return true;
}

}  // namespace

}  // namespace usbpipe

extern "C" char* usbpipe_open_impl(const char* path) {
    using namespace usbpipe;
    try {
        if (!path || !*path) return allocText(kOpenFailed);
        const int fd = ::openat(AT_FDCWD, path, O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return allocText(kOpenFailed);
        try {
            std::lock_guard lock(tableMutex());
            openDescriptors().insert(fd);
        } catch (...) {
            closeDescriptor(fd);
            throw;
        }
        return allocText(std::to_string(fd));
    } catch (const std::exception& e) {
        std::fprintf(stdout, "捕获到异常: %s\n", e.what());
        std::fflush(stdout);
        return allocText(std::string(kOpenFailedPrefix) + e.what());
    }
}

extern "C" char* usbpipe_print_impl(const char* handle, const unsigned char* data, int length) {
    using namespace usbpipe;
    try {
        const int fd = descriptorOf(handle);
        if (!isOurs(fd) || length < 0 || (length > 0 && !data)) return allocText(kWriteFailed);
        return allocText(writeAll(fd, data, std::size_t(length)) ? kPrinted : kWriteFailed);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "捕获到异常: %s\n", e.what());
        return allocText(std::string(kPrintFailedPrefix) + e.what());
    }
}

extern "C" int usbpipe_close_impl(const char* handle) {
    using namespace usbpipe;
    const int fd = descriptorOf(handle);
    {
        std::lock_guard lock(tableMutex());
        if (fd < 0 || openDescriptors().erase(fd) == 0) return 0;
    }
    return ::syscall(SYS_close, fd) == 0 ? 1 : 0;
}
