/* The web build's libffi stand-in: one ABI, WebAssembly's own. */
#ifndef KEELSTONE_FFITARGET_H
#define KEELSTONE_FFITARGET_H
typedef enum ffi_abi { FFI_FIRST_ABI = 0, FFI_DEFAULT_ABI = 1, FFI_LAST_ABI = 2 } ffi_abi;
#endif
