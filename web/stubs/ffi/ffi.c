/* The web build's libffi stand-in; see ffi.h for what it serves and why. */
#include "ffi.h"

#include <stdio.h>
#include <stdlib.h>

/* Describes C argument types at run time and makes calls from those descriptions. ffi_prep_cif
   records a call's signature in a cif, and ffi_call later reads it, widens each argument to a
   32-bit word and calls through a function pointer cast chosen by argument count. Preparation
   checks the ABI alone, so an unsupported argument or result type goes unnoticed until the call
   itself. */
#define FFI_SCALAR(name, sz, t) ffi_type name = {sz, sz, t, NULL};
/* Void has size 1 here, so a size test alone would take it for a small integer. */
FFI_SCALAR(ffi_type_void, 1, FFI_TYPE_VOID)
FFI_SCALAR(ffi_type_uint8, 1, FFI_TYPE_UINT8)
FFI_SCALAR(ffi_type_sint8, 1, FFI_TYPE_SINT8)
FFI_SCALAR(ffi_type_uint16, 2, FFI_TYPE_UINT16)
FFI_SCALAR(ffi_type_sint16, 2, FFI_TYPE_SINT16)
FFI_SCALAR(ffi_type_uint32, 4, FFI_TYPE_UINT32)
FFI_SCALAR(ffi_type_sint32, 4, FFI_TYPE_SINT32)
FFI_SCALAR(ffi_type_uint64, 8, FFI_TYPE_UINT64)
FFI_SCALAR(ffi_type_sint64, 8, FFI_TYPE_SINT64)
FFI_SCALAR(ffi_type_float, 4, FFI_TYPE_FLOAT)
FFI_SCALAR(ffi_type_double, 8, FFI_TYPE_DOUBLE)
FFI_SCALAR(ffi_type_pointer, 4, FFI_TYPE_POINTER)

enum { kMaxWords = 8 };

/* Tells whether a value travels as a WebAssembly i32. A float is also 4 bytes but is passed as an
   f32, so size is not enough; doubles and 64-bit integers fail on their size of 8. */
static int IsWord(const ffi_type* t) {
    return t->type != FFI_TYPE_VOID && t->type != FFI_TYPE_FLOAT && t->size <= 4 &&
           t->type != FFI_TYPE_STRUCT;
}

/* Keeps the caller's rtype and atypes pointers without copying, so both must outlive every
   ffi_call made with this cif. */
ffi_status ffi_prep_cif(ffi_cif* cif, ffi_abi abi, unsigned nargs, ffi_type* rtype, ffi_type** atypes) {
    cif->abi = abi;
    cif->nargs = nargs;
    cif->rtype = rtype;
    cif->arg_types = atypes;
    /* One 4-byte word per argument: three arguments give 12. */
    cif->bytes = 4 * nargs;
    cif->flags = 0;
    if (abi != FFI_DEFAULT_ABI) return FFI_BAD_ABI;
    return FFI_OK;
}

/* Reads an argument at its declared width and extends it by its signedness: the byte 0xFF becomes
   255 as uint8 but -1 as sint8. Reading four bytes for a narrow type would pick up its neighbours. */
static int32_t Word(const ffi_type* t, const void* p) {
    switch (t->type) {
        case FFI_TYPE_UINT8:
            return *(const uint8_t*)p;
        case FFI_TYPE_SINT8:
            return *(const int8_t*)p;
        case FFI_TYPE_UINT16:
            return *(const uint16_t*)p;
        case FFI_TYPE_SINT16:
            return *(const int16_t*)p;
        /* 32-bit integers and pointers, which are 4 bytes here; IsWord has already turned away
           wider types. */
        default:
            return *(const int32_t*)p;
    }
}

typedef int32_t W;
void ffi_call(ffi_cif* cif, void (*fn)(void), void* rvalue, void** avalue) {
    W a[kMaxWords] = {0};
    const int isVoid = cif->rtype->type == FFI_TYPE_VOID;
    /* Bounds the writes to a[] and lets the switch's default case mean exactly eight arguments. A
       void result needs its own test because IsWord rejects void. */
    if (cif->nargs > kMaxWords || (!isVoid && !IsWord(cif->rtype))) goto unsupported;
    for (unsigned i = 0; i < cif->nargs; ++i) {
        /* Must come before Word, whose default case would read just half of an 8-byte value. */
        if (!IsWord(cif->arg_types[i])) goto unsupported;
        a[i] = Word(cif->arg_types[i], avalue[i]);
    }
    /* A WebAssembly call must match the callee's exact type, so each arity has its own cast. */
#define DISPATCH(R, out)                                                                           \
    switch (cif->nargs) {                                                                          \
        case 0:                                                                                    \
            out((R(*)(void))fn)();                                                                 \
            break;                                                                                 \
        case 1:                                                                                    \
            out((R(*)(W))fn)(a[0]);                                                                \
            break;                                                                                 \
        case 2:                                                                                    \
            out((R(*)(W, W))fn)(a[0], a[1]);                                                       \
            break;                                                                                 \
        case 3:                                                                                    \
            out((R(*)(W, W, W))fn)(a[0], a[1], a[2]);                                              \
            break;                                                                                 \
        case 4:                                                                                    \
            out((R(*)(W, W, W, W))fn)(a[0], a[1], a[2], a[3]);                                     \
            break;                                                                                 \
        case 5:                                                                                    \
            out((R(*)(W, W, W, W, W))fn)(a[0], a[1], a[2], a[3], a[4]);                            \
            break;                                                                                 \
        case 6:                                                                                    \
            out((R(*)(W, W, W, W, W, W))fn)(a[0], a[1], a[2], a[3], a[4], a[5]);                   \
            break;                                                                                 \
        case 7:                                                                                    \
            out((R(*)(W, W, W, W, W, W, W))fn)(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);          \
            break;                                                                                 \
        default:                                                                                   \
            out((R(*)(W, W, W, W, W, W, W, W))fn)(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); \
    }
    /* Void and word results are different WebAssembly function types, so each needs its own set of
       casts. The void branch never touches rvalue. */
    if (isVoid) {
        DISPATCH(void, )
    } else {
        /* The result is stored as a full ffi_arg even when the declared type is narrower, so
           rvalue must have room for 4 bytes; a result of -1 is stored as 0xFFFFFFFF. */
        W r = 0;
        DISPATCH(W, r =)
        *(ffi_arg*)rvalue = (ffi_arg)r;
    }
    return;
unsupported:
    /* ffi_call returns no status, so the caller could not learn that the handler never ran. */
    fprintf(stderr, "ffi: a call with %u arguments of a shape the web build cannot make\n", cif->nargs);
    abort();
}
