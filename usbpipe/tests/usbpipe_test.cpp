/*
 * Drives the bridge library end to end: the tests build a fake sysfs tree, call the library
 * through the loader, and compare returned texts, log output and the bytes that arrive at the far
 * end of a FIFO or a pseudo-terminal. The fixture gives each test its own tree and its own working
 * directory, since the log file is written to the current one. Where a FIFO is read, the reader
 * runs on its own thread beside the print call, which can block while the pipe is full, and its
 * bytes are fetched at the end.
 */
#include "fake_sysfs.h"
#include "usbpipe_loader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace usbpipe_test {
namespace {

std::string readAll(const std::string& path) {
    // A file that cannot be opened reads as an empty text, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a `to` that holds `from` does not loop: "a"
    // to "aa" in "ba" gives "baa" and ends. `from` must not be empty.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Reads a FIFO on its own thread. The read end is open before the
// constructor returns (data written to a FIFO nobody has open is lost); it
// reads until `expected` bytes came, the last writer went away, or 10 s passed.
class FifoReader {
public:
    // `pause`: a printer that takes nothing for that long first (out of paper).
    FifoReader(const std::string& path, std::size_t expected, std::chrono::milliseconds pause = {}) {
        // Without O_NONBLOCK this open would wait for a writer, and the tests start theirs after
        // the constructor has returned.
        fd_ = ::openat(AT_FDCWD, path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        thread_ = std::thread([this, expected, pause] {
            std::this_thread::sleep_for(pause);
            // The ten seconds start after the pause, so a pause of 12 s still leaves the whole
            // time for reading.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            char buffer[8192];
            while (fd_ >= 0 && received_.size() < expected && std::chrono::steady_clock::now() < deadline) {
                pollfd p{fd_, POLLIN, 0};
                // Before any writer came, poll reports nothing; after the last one went, POLLHUP.
                if (::poll(&p, 1, 50) <= 0) continue;
                const ssize_t n = ::read(fd_, buffer, sizeof buffer);
                if (n > 0) {
                    received_.append(buffer, std::size_t(n));
                } else if (n == 0) {
                    // Zero bytes is end of file: the writers have closed. A negative result
                    // (nothing there yet) goes round again.
                    break;
                }
            }
        });
    }
    // Joining first is what lets `received_` be read without a lock: the thread has ended by then.
    // A second call just returns the same bytes.
    std::string take() {
        if (thread_.joinable()) thread_.join();
        return received_;
    }
    ~FifoReader() {
        // The thread uses `fd_` until it ends, so it is joined before the descriptor is closed.
        take();
        if (fd_ >= 0) ::close(fd_);
    }

private:
    int fd_ = -1;
    std::thread thread_;
    std::string received_;
};

class UsbPipe : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/usbpipe-cwd-XXXXXX";
        workDir_ = ::mkdtemp(pattern);
        ::getcwd(oldCwd_, sizeof oldCwd_);
        // The bridge puts usb_printer.log in the current directory; a fresh one per test keeps the
        // logs apart, so logText() sees just this test's messages.
        ASSERT_EQ(::chdir(workDir_.c_str()), 0);
        tree_.activate();
    }
    void TearDown() override {
        ASSERT_EQ(::chdir(oldCwd_), 0);
        std::error_code ignored;
        std::filesystem::remove_all(workDir_, ignored);
    }
    std::string logText() const { return readAll(workDir_ + "/usb_printer.log"); }

    // The two printers of the golden list and three devices that are no printers.
    void buildSaleCounter() {
        tree_.printer("1-1", 0, 0x0483, 0x5720, "MDL: POS-80 ;");
        tree_.attribute("1-1", "product", " Thermal PRINTER \n");
        tree_.attribute("1-1", "manufacturer", "STMicro\n");
        tree_.attribute("1-1", "serial", "   \n");
        // Read from the binary descriptor, which wins over the text ids.
        tree_.device("1-2", 0x1111, 0x2222);
        const unsigned char descriptor[18] = {18, 1, 0, 2, 7, 1, 2, 64, 0x28, 0x0E, 0x01, 0x02, 0, 1, 1, 2, 3, 1};
        tree_.attribute("1-2", "descriptors", std::string(reinterpret_cast<const char*>(descriptor), 18));
        tree_.interface("1-2", 7, 1, "MFG:Xprinter;CMD:ESC/POS;MDL:XP-58;");
        tree_.attribute("1-2", "product", "热敏打印机\n\n");
        // Quote, backslash, tab and control bytes try the escaping in the list. The literal is
        // split before E, which would otherwise be read as one more hex digit of \x7f.
        tree_.attribute("1-2", "serial", std::string("A\"B\\C\tD\x01\x7f" "E\n"));
        // A composite device whose name holds "pos" but has no printer interface.
        tree_.device("1-3", 0x046d, 0xc52b);
        tree_.attribute("1-3", "product", "USB Composite Device\n");
        tree_.interface("1-3", 3);
        // A printer interface that usblp has not bound: nothing to write to.
        tree_.device("1-4", 0x0dd4, 0x0186);
        tree_.interface("1-4", 7);
        tree_.device("usb1", 0x1d6b, 0x0002, 9);
    }

    FakeSysfs tree_;
    Bridge bridge_{USBPIPE_LIBRARY};
    std::string workDir_;
    char oldCwd_[4096]{};
};

TEST_F(UsbPipe, device_list_matches_the_golden_text_byte_for_byte) {
    buildSaleCounter();
    // The tree's path is new in each run, so the golden file holds @DEV@ where the device root
    // goes.
    const std::string expected =
        replaceAll(readAll(USBPIPE_FIXTURES "/two_printers.json"), "@DEV@", tree_.devRoot());
    EXPECT_EQ(bridge_.scan(), expected);
}

TEST_F(UsbPipe, scan_logs_each_step_to_the_file_and_standard_output) {
    buildSaleCounter();
    ::testing::internal::CaptureStdout();
    (void)bridge_.scan();
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The first printer has no MFG, so its name is the MDL value with its blanks, and it is found
    // by the keyword in its product name, compared without case. The second joins MFG and MDL to
    // "Xprinter XP-58" and is found by class 7. "Found2" without a blank is the exact text
    // expected.
    const std::string messages =
        "Starting printer scan...\n"
        "Starting USB device scan...\n"
        "Found USB device: \n  Product:  Thermal PRINTER \n  Manufacturer: STMicro\n  Description: \n"
        "  Friendly Name:  POS-80 \n  Device Class: 0x0\n"
        "Identified printer by keyword: printer\n"
        "Adding printer device:  POS-80 \n"
        "Found USB device: \n  Product: 热敏打印机\n\n  Manufacturer: \n  Description: \n"
        "  Friendly Name: Xprinter XP-58\n  Device Class: 0x7\n"
        "Identified printer by device class\n"
        "Adding printer device: Xprinter XP-58\n"
        "Device scan completed. Found 2 printer(s)\n"
        "Scan completed. Found2 printer(s)\n";
    EXPECT_EQ(out, messages);
    // The file holds the same messages, each first line behind a time stamp.
    const std::string log = logText();
    const std::regex stamp("\\[\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\] ");
    EXPECT_EQ(std::regex_replace(log, stamp, ""), messages);
    // Ten messages, not ten lines: a "Found USB device" message runs over several lines behind one
    // stamp.
    EXPECT_EQ(std::distance(std::sregex_iterator(log.begin(), log.end(), stamp), std::sregex_iterator()), 10);
    // Opened for each message: a second scan appends.
    (void)bridge_.scan();
    EXPECT_EQ(std::regex_replace(logText(), stamp, ""), messages + messages);
}

TEST_F(UsbPipe, empty_and_missing_trees_give_an_empty_list) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(bridge_.scan(), "[]");
    const std::string empty = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(empty.find("Device scan completed. Found 0 printer(s)\nScan completed. Found0 printer(s)\n"),
              std::string::npos);

    ::setenv("USBPIPE_SYSFS_ROOT", (tree_.root() + "/nowhere").c_str(), 1);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(bridge_.scan(), "[]");
    const std::string missing = ::testing::internal::GetCapturedStdout();
    // Without the directory the scan ends with no "Device scan completed" message and logs an
    // error, yet the caller still gets a valid empty list. The next SetUp() sets the root right
    // again.
    EXPECT_EQ(missing,
              "Starting printer scan...\nStarting USB device scan...\n"
              "ERROR: SetupDiGetClassDevs failed (LastError: 2)\nScan completed. Found0 printer(s)\n");
}

TEST_F(UsbPipe, unreadable_attributes_leave_their_fields_empty_or_zero) {
    tree_.interface("2-1", 7, 3);  // no id files at all
    // A directory in the file's place makes the read fail, which is another case than the id
    // files, which do not exist.
    tree_.unreadable("2-1", "product");
    tree_.unreadable("2-1", "serial");
    tree_.unreadable("2-1", "descriptors");
    tree_.attribute("2-1", "manufacturer", "");
    ::testing::internal::CaptureStdout();
    const std::string list = bridge_.scan();
    (void)::testing::internal::GetCapturedStdout();
    // The serial number falls back to the entry name 2-1 and the ids to 0, while the paths come
    // from the lp entry and stay whole.
    EXPECT_EQ(list, "[{\"serialNumber\": \"2-1\",\"productId\": \"0\",\"vendorId\": \"0\",\"deviceId\": \"0\","
                    "\"usbDevicePath\": \"" + tree_.lpPath(3) + "\",\"productName\": \"\",\"printerName\": \"\","
                    "\"identifier\": \"" + tree_.lpPath(3) + "\",\"printerType\": 2}]");
}

TEST_F(UsbPipe, a_hundred_printers_are_numbered_in_order) {
    for (int i = 0; i < 100; ++i) {
        char name[16];
        // Padded to three digits so that sorting by name gives the order of the numbers: 3-010
        // comes after 3-009, where 3-10 would come before 3-9.
        std::snprintf(name, sizeof name, "3-%03d", i);
        tree_.printer(name, i, 0x0483, unsigned(i));
    }
    ::testing::internal::CaptureStdout();
    const std::string list = bridge_.scan();
    (void)::testing::internal::GetCapturedStdout();
    const std::regex id("\"deviceId\": \"(\\d+)\"");
    int expected = 0;
    for (auto it = std::sregex_iterator(list.begin(), list.end(), id); it != std::sregex_iterator(); ++it)
        EXPECT_EQ((*it)[1].str(), std::to_string(expected++));
    EXPECT_EQ(expected, 100);
    // The id file holds 0063 in hexadecimal; the list gives 99 in decimal.
    EXPECT_NE(list.find("\"productId\": \"99\""), std::string::npos);
}

TEST_F(UsbPipe, a_large_job_reaches_the_device_whole) {
    tree_.printer("1-1", 0, 0x0483, 0x5720);
    std::vector<unsigned char> job(200 * 1024 + 123);  // more than the pipe holds: partial writes
    // The second term changes the pattern every 256 bytes (byte 0 is 0, byte 256 is 1), so a block
    // lost or sent twice shows up in the comparison.
    for (std::size_t i = 0; i < job.size(); ++i) job[i] = static_cast<unsigned char>((i * 131) ^ (i >> 8));
    FifoReader reader(tree_.lpPath(0), job.size());
    const auto result = bridge_.printJob(tree_.lpPath(0), job);
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.message, "打印成功");
    EXPECT_EQ(result.closed, 1);
    EXPECT_EQ(reader.take(), std::string(job.begin(), job.end()));
}

TEST_F(UsbPipe, a_job_through_a_pseudo_terminal_arrives_byte_exact) {
    const std::string link = tree_.devRoot() + "/usb/lp7";
    const std::string capture = workDir_ + "/received.bin";
    const pid_t socat = ::fork();
    if (socat == 0) {
        ::execlp("socat", "socat", "-u", ("pty,raw,echo=0,link=" + link).c_str(),
                 ("create:" + capture).c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    for (int i = 0; i < 200 && ::access(link.c_str(), F_OK) != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(::access(link.c_str(), F_OK), 0) << "socat did not start";
    // socat makes the link before it sets the terminal raw; a job written in
    // between would have its line ends turned into CR LF by the terminal.
    const auto isRaw = [&] {
        const int fd = ::open(link.c_str(), O_RDWR | O_NOCTTY);
        if (fd < 0) return false;
        termios t{};
        const bool raw = ::tcgetattr(fd, &t) == 0 && !(t.c_oflag & OPOST) && !(t.c_lflag & (ECHO | ICANON));
        ::close(fd);
        return raw;
    };
    for (int i = 0; i < 200 && !isRaw(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(isRaw()) << "socat did not set the terminal raw";
    std::vector<unsigned char> job;
    // Runs through 0 to 250, which takes in the line feed, carriage return and control bytes that
    // a terminal not set raw would act on.
    for (int i = 0; i < 20000; ++i) job.push_back(static_cast<unsigned char>(i % 251));
    const auto result = bridge_.printJob(link, job);
    EXPECT_TRUE(result.ok) << result.message;
    // The job is done for the bridge once the terminal has taken it; socat may still be copying,
    // so it gets up to three seconds before it is stopped.
    for (int i = 0; i < 300 && std::filesystem::file_size(capture) < job.size(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(socat, SIGTERM);
    ::waitpid(socat, nullptr, 0);
    EXPECT_EQ(readAll(capture), std::string(job.begin(), job.end()));
}

TEST_F(UsbPipe, an_empty_job_writes_nothing_and_succeeds) {
    tree_.printer("1-1", 0, 1, 2);
    // Expects 1 byte, not 0: with 0 the reader would stop at once and could not notice a stray
    // byte.
    FifoReader reader(tree_.lpPath(0), 1);
    const std::string handle = bridge_.open(tree_.lpPath(0));
    EXPECT_EQ(bridge_.printRaw(handle.c_str(), nullptr, 0), "打印成功");
    EXPECT_EQ(bridge_.close(handle), 1);
    EXPECT_EQ(reader.take(), "");  // the reader saw the last writer go without any byte
}

TEST_F(UsbPipe, a_missing_or_vanished_device_gives_the_failure_texts) {
    const auto gone = bridge_.printJob(tree_.lpPath(5), {1, 2, 3});
    EXPECT_FALSE(gone.ok);
    EXPECT_EQ(gone.message, "打印机连接失败：无效的打印机控制句柄");
    EXPECT_EQ(gone.closed, -1);
    EXPECT_EQ(bridge_.open(""), "打印机连接失败：无效的打印机控制句柄");

    // A pseudo-terminal whose far side goes away after open.
    const std::string link = tree_.devRoot() + "/usb/lp8";
    const pid_t socat = ::fork();
    if (socat == 0) {
        ::execlp("socat", "socat", "-u", ("pty,raw,echo=0,link=" + link).c_str(), "open:/dev/null",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    for (int i = 0; i < 200 && ::access(link.c_str(), F_OK) != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string handle = bridge_.open(link);
    ASSERT_EQ(handle.find("打印机连接失败"), std::string::npos) << handle;
    ::kill(socat, SIGKILL);
    ::waitpid(socat, nullptr, 0);
    // The far end is dead, so the write fails, but the handle is still the bridge's and closes
    // normally.
    EXPECT_EQ(bridge_.print(handle, std::vector<unsigned char>(4096, 0x1b)), "打印失败：数据写入失败");
    EXPECT_EQ(bridge_.close(handle), 1);
}

TEST_F(UsbPipe, handles_the_bridge_did_not_open_are_never_touched) {
    tree_.printer("1-1", 0, 1, 2);
    int foreign[2];
    ASSERT_EQ(::pipe(foreign), 0);
    const std::string handle = bridge_.open(tree_.lpPath(0));
    // A handle is a number in text form, so the number of a descriptor opened elsewhere looks just
    // like one; the bridge has to know its own.
    ASSERT_EQ(handle.find_first_not_of("0123456789"), std::string::npos) << handle;
    struct Case {
        std::string text;
        bool ours;
    };
    // The long row of nines is beyond what 64 bits hold; 0 and 1 are the numbers of standard input
    // and output.
    const Case cases[] = {
        {" " + handle, true},  // leading blanks read as the same handle
        {"abc", false},
        {"-1", false},
        {"99999999999999999999", false},
        {std::to_string(foreign[1]), false},
        {"0", false},
        {"1", false},
    };
    FifoReader reader(tree_.lpPath(0), 2);
    for (const Case& c : cases) {
        EXPECT_EQ(bridge_.print(c.text, {'x'}), c.ours ? "打印成功" : "打印失败：数据写入失败") << c.text;
    }
    for (const Case& c : cases) {
        // Our own handle is left out, as it has to stay open for the y below.
        if (!c.ours) {
            EXPECT_EQ(bridge_.close(c.text), 0) << c.text;
        }
    }
    EXPECT_EQ(bridge_.print(handle, {'y'}), "打印成功");
    EXPECT_EQ(bridge_.close(" " + handle), 1);
    EXPECT_EQ(bridge_.close(handle), 0);  // already closed
    EXPECT_EQ(bridge_.print(handle, {'z'}), "打印失败：数据写入失败");
    EXPECT_EQ(reader.take(), "xy");
    // The foreign pipe is still open and got nothing.
    EXPECT_NE(::fcntl(foreign[1], F_GETFD), -1);
    // Non-blocking, so that reading the empty pipe returns -1 at once; with the write end closed
    // it would return 0.
    ASSERT_EQ(::fcntl(foreign[0], F_SETFL, O_NONBLOCK), 0);
    char byte;
    EXPECT_EQ(::read(foreign[0], &byte, 1), -1);
    ::close(foreign[0]);
    ::close(foreign[1]);
    // Bad arguments are failures, not crashes.
    EXPECT_EQ(bridge_.printRaw(nullptr, nullptr, 0), "打印失败：数据写入失败");
    EXPECT_EQ(bridge_.printRaw(handle.c_str(), nullptr, -5), "打印失败：数据写入失败");
}

TEST_F(UsbPipe, the_process_open_and_close_still_reach_the_c_library) {
    // The library exports functions named open and close. dlsym on its handle must find those,
    // while the rest of the process, through RTLD_DEFAULT, keeps finding others under the same
    // names.
    void* ours = ::dlsym(bridge_.library(), "close");
    ASSERT_NE(ours, nullptr);
    EXPECT_NE(ours, ::dlsym(RTLD_DEFAULT, "close"));
    EXPECT_NE(::dlsym(bridge_.library(), "open"), ::dlsym(RTLD_DEFAULT, "open"));
    const std::string path = workDir_ + "/plain.txt";
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, "ok", 2), 2);
    EXPECT_EQ(::close(fd), 0);
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1);  // really closed
    EXPECT_EQ(readAll(path), "ok");
    // Only the five exports leave the library.
    EXPECT_EQ(::dlsym(bridge_.library(), "usbpipe_scan_impl"), nullptr);
}

TEST_F(UsbPipe, a_device_that_stops_taking_data_for_a_while_gets_the_whole_job_in_one_write) {
    tree_.printer("1-1", 0, 1, 2);
    // More than the pipe holds, and the printer takes nothing for twelve
    // seconds (out of paper), then everything: the job waits for it and is
    // not failed half printed.
    std::vector<unsigned char> job(256 * 1024);
    for (std::size_t i = 0; i < job.size(); ++i) job[i] = static_cast<unsigned char>(i * 7);
    FifoReader reader(tree_.lpPath(0), job.size(), std::chrono::milliseconds(12000));
    const auto started = std::chrono::steady_clock::now();
    const auto result = bridge_.printJob(tree_.lpPath(0), job);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.message, "打印成功");
    EXPECT_EQ(result.closed, 1);
    // A little under 12 s, because the reader's pause may begin before the clock is started.
    EXPECT_GE(took, std::chrono::milliseconds(11900));
    EXPECT_EQ(reader.take(), std::string(job.begin(), job.end()));
}

}  // namespace
}  // namespace usbpipe_test
