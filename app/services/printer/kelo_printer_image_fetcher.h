#pragma once
// Downloads the pictures of print items: a plain GET of the address the job
// names, over https or plain http to any host (the back-end's picture links
// are often plain); a redirect is followed only to https, or to plain http
// on this machine. At most 5 MB and 10 s, decoded only when the picture holds
// at most 25 megapixels. Nothing is cached.
//
// The network access belongs to `owner` (the print engine) and ends with it,
// however many copies of the fetch the print jobs still hold: a download
// still running then ends as a failed picture, and a copy called afterwards
// fails at once.
//
//   env.fetchPicture = printerImageFetcher(engine);
#include "services/printer/kelo_print_data_processor.h"

#include <chrono>

class QObject;

namespace kelo {

struct PrinterImageFetchLimits {
    qint64 maxBytes = 5 * 1024 * 1024;
    std::chrono::milliseconds timeout{10000};
};

PrintPictureFetch printerImageFetcher(QObject* owner, PrinterImageFetchLimits limits = {});

}  // namespace kelo
