// The bridge's two hot calls: a scan over a sysfs tree of 20 USB devices, and
// a 64 KB raster job written to a FIFO whose reader drains it. Budgets: the
// scan <= 20 ms, the job <= 10 ms (the fastest of five runs; with
// --check-budgets the program fails when a budget is exceeded).
#include "../tests/fake_sysfs.h"
#include "../tests/usbpipe_loader.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

using usbpipe_test::Bridge;
using usbpipe_test::FakeSysfs;

void BM_ScanTwentyDevices(benchmark::State& state) {
    FakeSysfs tree;
    for (int i = 0; i < 20; ++i) {
        const std::string name = "1-" + std::to_string(i + 1);
        if (i % 4 == 0) {
            tree.printer(name, i, 0x0483, 0x5720, "MFG:Xprinter;MDL:XP-80;");
        } else {
            tree.device(name, 0x046d, unsigned(i));
            tree.interface(name, 3);
        }
        tree.attribute(name, "product", "Device " + std::to_string(i) + "\n");
        tree.attribute(name, "serial", "SN" + std::to_string(i) + "\n");
    }
    tree.activate();
    Bridge bridge(USBPIPE_LIBRARY);
    const int quiet = ::dup(1);
    const int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 1);  // the bridge logs every message to standard output
    for (auto _ : state) benchmark::DoNotOptimize(bridge.scan());
    ::dup2(quiet, 1);
    ::close(devnull);
    ::close(quiet);
    ::unlink("usb_printer.log");
}
BENCHMARK(BM_ScanTwentyDevices)->Apply(kelo::bench::withMin);

void BM_PrintSixtyFourKilobytes(benchmark::State& state) {
    FakeSysfs tree;
    tree.printer("1-1", 0, 1, 2);
    Bridge bridge(USBPIPE_LIBRARY);
    std::atomic<bool> stop{false};
    // The reader keeps the FIFO open for reading and drains it.
    std::thread reader([&] {
        const int fd = ::open(tree.lpPath(0).c_str(), O_RDONLY | O_NONBLOCK);
        char buffer[65536];
        while (!stop) {
            if (::read(fd, buffer, sizeof buffer) <= 0) std::this_thread::yield();
        }
        ::close(fd);
    });
    const std::vector<unsigned char> job(64 * 1024, 0xAA);
    for (auto _ : state) benchmark::DoNotOptimize(bridge.printJob(tree.lpPath(0), job));
    stop = true;
    reader.join();
}
BENCHMARK(BM_PrintSixtyFourKilobytes)->Apply(kelo::bench::withMin);

}  // namespace

int main(int argc, char** argv) {
    return kelo::bench::runWithBudgets(argc, argv,
                                       {{"BM_ScanTwentyDevices", 20.0}, {"BM_PrintSixtyFourKilobytes", 10.0}});
}
