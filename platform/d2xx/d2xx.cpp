// The driver interface: one device list over the backends added, in their
// order, handles mapped to a backend's device, every call told to the
// observers and every byte handed to the bus monitor.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <span>

#include "platform/bus/bus_monitor.h"
#include "platform/d2xx/backend.h"
#include "platform/d2xx/driver_calls.h"
#include "platform/d2xx/ftd2xx.h"

namespace
{

using d2xx::Backend;
using d2xx::CallObserver;
using d2xx::DeviceId;
using d2xx::DriverCall;
using d2xx::ListedDevice;

struct ListEntry {
    Backend *backend;
    int index; // within the backend's own listing
    ListedDevice device;
};

struct OpenDevice {
    Backend *backend;
    DeviceId device;
    ListedDevice listed;
};

std::vector<Backend *> backends;
std::vector<CallObserver *> observers;
std::vector<ListEntry> latestListing; // what FT_Open's device numbers refer to
std::vector<ListEntry> infoListing;   // what FT_CreateDeviceInfoList counted, for FT_GetDeviceInfoList
std::map<uintptr_t, OpenDevice> openDevices;
uintptr_t lastHandle = 0;

// The link thread makes the transfers; listing at start-up and bench work on a
// second handle come from the user-interface thread. One call at a time.
struct DriverHold {
    static std::recursive_mutex &mutex()
    {
        static std::recursive_mutex m;
        return m;
    }
    std::lock_guard<std::recursive_mutex> guard{mutex()};
};

FT_STATUS record(DriverCall::Kind kind, FT_STATUS status, uint32_t arg = 0, const uint8_t *bytes = nullptr,
                 uint32_t count = 0)
{
    const std::span<const uint8_t> written(bytes, bytes ? count : 0);
    for (CallObserver *observer : observers)
        observer->called(kind, status, arg, written);
    return status;
}

std::vector<ListEntry> listAllDevices()
{
    std::vector<ListEntry> entries;
    for (Backend *backend : backends) {
        std::vector<ListedDevice> devices = backend->list();
        for (size_t i = 0; i < devices.size(); ++i)
            entries.push_back({backend, static_cast<int>(i), std::move(devices[i])});
    }
    return entries;
}

OpenDevice *findOpen(FT_HANDLE handle)
{
    auto it = openDevices.find(reinterpret_cast<uintptr_t>(handle));
    return it == openDevices.end() ? nullptr : &it->second;
}

// The handle this process holds on the listed device, 0 when none.
uintptr_t handleOf(const ListEntry &entry)
{
    if (entry.device.openAs == 0)
        return 0;
    for (const auto &[handle, open] : openDevices)
        if (open.backend == entry.backend && open.device == entry.device.openAs)
            return handle;
    return 0;
}

void copyText(char *target, size_t size, const std::string &text)
{
    const size_t n = std::min(size - 1, text.size());
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

} // namespace

void d2xx::addBackend(Backend &backend)
{
    const DriverHold hold;
    if (std::find(backends.begin(), backends.end(), &backend) == backends.end())
        backends.push_back(&backend);
}

void d2xx::removeBackend(Backend &backend)
{
    const DriverHold hold;
    std::erase(backends, &backend);
    std::erase_if(latestListing, [&backend](const ListEntry &entry) { return entry.backend == &backend; });
    std::erase_if(infoListing, [&backend](const ListEntry &entry) { return entry.backend == &backend; });
    std::erase_if(openDevices, [&backend](const auto &open) { return open.second.backend == &backend; });
}

void d2xx::addObserver(CallObserver &observer)
{
    const DriverHold hold;
    if (std::find(observers.begin(), observers.end(), &observer) == observers.end())
        observers.push_back(&observer);
}

extern "C" {

FT_STATUS FT_CreateDeviceInfoList(DWORD *numDevices)
{
    const DriverHold hold;
    latestListing = listAllDevices();
    infoListing = latestListing;
    if (numDevices)
        *numDevices = static_cast<DWORD>(infoListing.size());
    return record(DriverCall::CreateDeviceInfoList, FT_OK, static_cast<uint32_t>(infoListing.size()));
}

FT_STATUS FT_GetDeviceInfoList(FT_DEVICE_LIST_INFO_NODE *list, DWORD *numDevices)
{
    const DriverHold hold;
    if (!list || !numDevices)
        return record(DriverCall::GetDeviceInfoList, FT_INVALID_PARAMETER);
    // Fills exactly as many nodes as the last FT_CreateDeviceInfoList counted.
    for (size_t i = 0; i < infoListing.size(); ++i) {
        const ListedDevice &device = infoListing[i].device;
        FT_DEVICE_LIST_INFO_NODE &node = list[i];
        node = FT_DEVICE_LIST_INFO_NODE{};
        node.Type = device.type;
        node.ID = device.id;
        node.LocId = device.locId;
        copyText(node.SerialNumber, sizeof node.SerialNumber, device.serialNumber);
        copyText(node.Description, sizeof node.Description, device.description);
        if (const uintptr_t handle = handleOf(infoListing[i]); handle != 0) {
            node.Flags |= FT_FLAGS_OPENED;
            node.ftHandle = static_cast<uint32_t>(handle);
        }
    }
    *numDevices = static_cast<DWORD>(infoListing.size());
    return record(DriverCall::GetDeviceInfoList, FT_OK, *numDevices);
}

// Supports FT_LIST_ALL with FT_OPEN_BY_DESCRIPTION or FT_OPEN_BY_SERIAL_NUMBER:
// arg1 is a null-terminated array of 64-byte buffers, arg2 receives the
// device count. Buffers are filled up to the terminating null pointer only.
FT_STATUS FT_ListDevices(void *arg1, void *arg2, DWORD flags)
{
    const DriverHold hold;
    const bool byDescription = flags & FT_OPEN_BY_DESCRIPTION;
    const bool bySerial = flags & FT_OPEN_BY_SERIAL_NUMBER;
    if (!(flags & FT_LIST_ALL) || byDescription == bySerial || !arg1 || !arg2)
        return record(DriverCall::ListDevices, FT_INVALID_PARAMETER, flags);
    latestListing = listAllDevices();
    char **buffers = static_cast<char **>(arg1);
    constexpr size_t kBufferSize = 64;
    for (size_t i = 0; i < latestListing.size() && buffers[i]; ++i) {
        const ListedDevice &device = latestListing[i].device;
        copyText(buffers[i], kBufferSize, byDescription ? device.description : device.serialNumber);
    }
    *static_cast<DWORD *>(arg2) = static_cast<DWORD>(latestListing.size());
    return record(DriverCall::ListDevices, FT_OK, flags);
}

FT_STATUS FT_Open(int deviceNumber, FT_HANDLE *handle)
{
    const DriverHold hold;
    const uint32_t arg = static_cast<uint32_t>(deviceNumber);
    if (!handle)
        return record(DriverCall::Open, FT_INVALID_PARAMETER, arg);
    if (deviceNumber < 0 || deviceNumber >= static_cast<int>(latestListing.size()))
        return record(DriverCall::Open, FT_DEVICE_NOT_FOUND, arg);
    const ListEntry &entry = latestListing[deviceNumber];
    DeviceId device = 0;
    const FT_STATUS status = entry.backend->open(entry.index, &device);
    if (status != FT_OK)
        return record(DriverCall::Open, status, arg);
    const uintptr_t value = ++lastHandle;
    openDevices[value] = OpenDevice{entry.backend, device, entry.device};
    *handle = reinterpret_cast<FT_HANDLE>(value);
    bus::monitor().opened(entry.device.description);
    return record(DriverCall::Open, FT_OK, arg);
}

FT_STATUS FT_Close(FT_HANDLE handle)
{
    const DriverHold hold;
    OpenDevice *open = findOpen(handle);
    if (!open)
        return record(DriverCall::Close, FT_INVALID_HANDLE);
    const FT_STATUS status = open->backend->close(open->device);
    openDevices.erase(reinterpret_cast<uintptr_t>(handle));
    bus::monitor().closed();
    return record(DriverCall::Close, status);
}

FT_STATUS FT_SetBaudRate(FT_HANDLE handle, ULONG baudRate)
{
    const DriverHold hold;
    OpenDevice *open = findOpen(handle);
    const FT_STATUS status =
        open ? open->backend->setBaudRate(open->device, baudRate) : FT_STATUS{FT_INVALID_HANDLE};
    return record(DriverCall::SetBaudRate, status, baudRate);
}

FT_STATUS FT_SetBitMode(FT_HANDLE handle, UCHAR mask, UCHAR mode)
{
    const DriverHold hold;
    OpenDevice *open = findOpen(handle);
    const FT_STATUS status =
        open ? open->backend->setBitMode(open->device, mask, mode) : FT_STATUS{FT_INVALID_HANDLE};
    if (status == FT_OK)
        bus::monitor().bitModeSet(mask);
    return record(DriverCall::SetBitMode, status, static_cast<uint32_t>(mask) << 8 | mode);
}

FT_STATUS FT_GetBitMode(FT_HANDLE handle, UCHAR *pins)
{
    const DriverHold hold;
    OpenDevice *open = findOpen(handle);
    if (!pins)
        return record(DriverCall::GetBitMode, FT_INVALID_PARAMETER);
    const FT_STATUS status =
        open ? open->backend->getBitMode(open->device, pins) : FT_STATUS{FT_INVALID_HANDLE};
    if (status != FT_OK)
        return record(DriverCall::GetBitMode, status);
    bus::monitor().pinsRead(*pins);
    return record(DriverCall::GetBitMode, FT_OK, *pins);
}

FT_STATUS FT_Write(FT_HANDLE handle, void *buffer, DWORD bytesToWrite, DWORD *bytesWritten)
{
    const DriverHold hold;
    const uint8_t *bytes = static_cast<const uint8_t *>(buffer);
    OpenDevice *open = findOpen(handle);
    uint32_t written = 0;
    FT_STATUS status = FT_INVALID_HANDLE;
    if (open && (bytes || bytesToWrite == 0))
        status = open->backend->write(open->device, bytes, bytesToWrite, &written);
    if (bytesWritten)
        *bytesWritten = status == FT_OK ? written : 0;
    if (status == FT_OK)
        bus::monitor().written(bytes, written);
    return record(DriverCall::Write, status, bytesToWrite, bytes, bytes ? bytesToWrite : 0);
}

FT_STATUS FT_GetDeviceInfo(FT_HANDLE handle, ULONG *type, ULONG *id, char *serialNumber, char *description,
                           void * /*dummy*/)
{
    const DriverHold hold;
    OpenDevice *open = findOpen(handle);
    if (!open)
        return record(DriverCall::GetDeviceInfo, FT_INVALID_HANDLE);
    if (type)
        *type = open->listed.type;
    if (id)
        *id = open->listed.id;
    if (serialNumber)
        copyText(serialNumber, 16, open->listed.serialNumber);
    if (description)
        copyText(description, 64, open->listed.description);
    return record(DriverCall::GetDeviceInfo, FT_OK);
}

// No driver I/O control is implemented: a valid handle gets FT_OTHER_ERROR.
FT_STATUS FT_IoCtl(FT_HANDLE handle, DWORD code, void * /*inBuffer*/, DWORD /*inSize*/, void * /*outBuffer*/,
                   DWORD /*outSize*/, DWORD *bytesReturned, void * /*overlapped*/)
{
    const DriverHold hold;
    if (bytesReturned)
        *bytesReturned = 0;
    return record(DriverCall::IoCtl, findOpen(handle) ? FT_OTHER_ERROR : FT_INVALID_HANDLE, code);
}

} // extern "C"

void d2xx::resetDriver()
{
    const DriverHold hold;
    for (const auto &[handle, open] : openDevices)
        open.backend->close(open.device);
    openDevices.clear();
    latestListing.clear();
    infoListing.clear();
}
