#pragma once
// The bridge's work, under names of its own. Only usbpipe.cpp, which includes
// no system header, gives these the exported names "open" and "close".
extern "C" {
char* usbpipe_scan_impl(void);
char* usbpipe_open_impl(const char* path);
char* usbpipe_print_impl(const char* handle, const unsigned char* data, int length);
int usbpipe_close_impl(const char* handle);
void usbpipe_free_impl(char* text);
}
