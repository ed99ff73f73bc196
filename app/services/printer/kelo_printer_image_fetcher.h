#pragma once
// Downloads the pictures of print items: a plain GET, https to any host and
// plain http only to loopback (redirects alike), at most 5 MB and 10 s,
// decoded only when the picture holds at most 25 megapixels. Nothing is cached.
#include "services/printer/kelo_print_data_processor.h"

#include <chrono>

namespace kelo {

struct PrinterImageFetchLimits {
    qint64 maxBytes = 5 * 1024 * 1024;
    std::chrono::milliseconds timeout{10000};
};

PrintPictureFetch printerImageFetcher(PrinterImageFetchLimits limits = {});

}  // namespace kelo
