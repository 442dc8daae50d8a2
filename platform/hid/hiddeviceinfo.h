// hidapi's device list entry, up to the fields the program reads (later versions append fields
// after `next`, so the layout of these stays). Shared by the binding and the test library that
// stands in for hidapi.
#pragma once

namespace platform::hid {

struct DeviceInfoEntry {
  char* path;
  unsigned short vendor_id;
  unsigned short product_id;
  wchar_t* serial_number;
  unsigned short release_number;
  wchar_t* manufacturer_string;
  wchar_t* product_string;
  unsigned short usage_page;
  unsigned short usage;
  int interface_number;
  DeviceInfoEntry* next;
};

}  // namespace platform::hid
