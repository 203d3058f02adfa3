#include "platform/ftdi.h"

#include <ftdi.h>

LibFtdi::~LibFtdi() {
  for (auto& [handle, ctx] : open_) {
    ftdi_usb_close(ctx);
    ftdi_free(ctx);
  }
}

ftdi_context* LibFtdi::Context(TFtHandle handle) const {
  const auto it = open_.find(handle);
  return it == open_.end() ? nullptr : it->second;
}

int LibFtdi::Open(int deviceIndex, TFtHandle& handle) {
  if (deviceIndex < 0) return ftDeviceNotFound;
  ftdi_context* ctx = ftdi_new();
  if (!ctx) return ftInsufficientResources;
  // A board that stops answering ends the update at the first transfer that times out,
  // instead of after libftdi's 5 s for each.
  ctx->usb_read_timeout = ctx->usb_write_timeout = 500;
  // Vendor and product 0: every FTDI chip libftdi knows, counted in bus order.
  ftdi_device_list* list = nullptr;
  int status = ftdi_usb_find_all(ctx, &list, 0, 0) < 0 ? ftIoError : ftDeviceNotFound;
  int i = 0;
  for (ftdi_device_list* d = list; d && status == ftDeviceNotFound; d = d->next, ++i)
    if (i == deviceIndex) status = ftdi_usb_open_dev(ctx, d->dev) == 0 ? ftOk : ftDeviceNotOpened;
  ftdi_list_free(&list);
  if (status != ftOk) {
    ftdi_free(ctx);
    return status;
  }
  handle = next_++;
  open_[handle] = ctx;
  return ftOk;
}

int LibFtdi::SetBaudRate(TFtHandle handle, int baudRate) {
  ftdi_context* ctx = Context(handle);
  if (!ctx) return ftInvalidHandle;
  // libftdi multiplies the rate by 4 once bit-bang mode is on; the chip's own driver does not.
  if (ctx->bitbang_enabled) baudRate /= 4;
  return ftdi_set_baudrate(ctx, baudRate) == 0 ? ftOk : ftInvalidParameter;
}

int LibFtdi::SetBitMode(TFtHandle handle, uint8_t pinMask, uint8_t mode) {
  ftdi_context* ctx = Context(handle);
  if (!ctx) return ftInvalidHandle;
  return ftdi_set_bitmode(ctx, pinMask, mode) == 0 ? ftOk : ftIoError;
}

int LibFtdi::Write(TFtHandle handle, const uint8_t* data, uint32_t count, uint32_t& written) {
  ftdi_context* ctx = Context(handle);
  if (!ctx) return ftInvalidHandle;
  // The count may be lower than asked; the caller has to compare `written`.
  const int n = ftdi_write_data(ctx, data, static_cast<int>(count));
  if (n < 0) return ftIoError;
  written = static_cast<uint32_t>(n);
  return ftOk;
}

int LibFtdi::Close(TFtHandle handle) {
  ftdi_context* ctx = Context(handle);
  if (!ctx) return ftInvalidHandle;
  // Forgotten before closing, so the handle is invalid even when the close reports an error.
  open_.erase(handle);
  const int closed = ftdi_usb_close(ctx);
  ftdi_free(ctx);
  return closed == 0 ? ftOk : ftIoError;
}
