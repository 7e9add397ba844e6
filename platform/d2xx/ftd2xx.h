/* Our D2XX-compatible driver interface: the FT_* calls the program makes,
 * their status codes and the device-information node. Behind it stand two
 * backends with one contract: real FTDI chips through libftdi1, and the
 * virtual evaluation board. Callers cannot tell which one they talk to. */
#ifndef VORX_FTD2XX_H
#define VORX_FTD2XX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void *FT_HANDLE;
typedef uint32_t FT_STATUS; /* 0 is success */
typedef uint32_t DWORD;
typedef uint32_t ULONG;
typedef uint8_t UCHAR;

enum {
    FT_OK = 0,
    FT_INVALID_HANDLE = 1,
    FT_DEVICE_NOT_FOUND = 2,
    FT_DEVICE_NOT_OPENED = 3,
    FT_IO_ERROR = 4,
    FT_INVALID_PARAMETER = 6,
    FT_INVALID_BAUD_RATE = 7,
    FT_OTHER_ERROR = 18,
};

/* Flags of FT_ListDevices. */
#define FT_LIST_NUMBER_ONLY 0x80000000u
#define FT_LIST_BY_INDEX 0x40000000u
#define FT_LIST_ALL 0x20000000u
#define FT_OPEN_BY_SERIAL_NUMBER 1u
#define FT_OPEN_BY_DESCRIPTION 2u

/* Flags of a device-information node. */
#define FT_FLAGS_OPENED 1u /* the device is open in this process; ftHandle holds its handle */

/* One node of the device-information list (100 bytes). */
typedef struct {
    ULONG Flags;
    ULONG Type;
    ULONG ID;
    DWORD LocId;
    char SerialNumber[16];
    char Description[64];
    uint32_t ftHandle; /* the handle this process holds on the device, 0 when it holds none */
} FT_DEVICE_LIST_INFO_NODE;

FT_STATUS FT_CreateDeviceInfoList(DWORD *numDevices);
FT_STATUS FT_GetDeviceInfoList(FT_DEVICE_LIST_INFO_NODE *list, DWORD *numDevices);
FT_STATUS FT_ListDevices(void *arg1, void *arg2, DWORD flags);
FT_STATUS FT_Open(int deviceNumber, FT_HANDLE *handle);
FT_STATUS FT_Close(FT_HANDLE handle);
FT_STATUS FT_SetBaudRate(FT_HANDLE handle, ULONG baudRate);
FT_STATUS FT_SetBitMode(FT_HANDLE handle, UCHAR mask, UCHAR mode);
FT_STATUS FT_GetBitMode(FT_HANDLE handle, UCHAR *pins);
FT_STATUS FT_Write(FT_HANDLE handle, void *buffer, DWORD bytesToWrite, DWORD *bytesWritten);
FT_STATUS FT_GetDeviceInfo(FT_HANDLE handle, ULONG *type, ULONG *id, char *serialNumber, char *description,
                           void *dummy);
FT_STATUS FT_IoCtl(FT_HANDLE handle, DWORD code, void *inBuffer, DWORD inSize, void *outBuffer, DWORD outSize,
                   DWORD *bytesReturned, void *overlapped);

#ifdef __cplusplus
}
#endif

#endif
