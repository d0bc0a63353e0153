/*
 * Implements the settings store and the simulators' registry reader on the ANSI registry
 * functions, always through the 32-bit view. The helpers each open or create one key and close it
 * before returning, so no handle outlives a call. The settings store prefers HKEY_LOCAL_MACHINE
 * for writing and HKEY_CURRENT_USER for reading, while the reader only ever looks at
 * HKEY_LOCAL_MACHINE.
 */
#include "shell/registry_windows.hpp"

#ifdef _WIN32

#include <windows.h>

#include "common/platform.hpp"

namespace quorvel {

namespace {

// This flag is OR-ed into every access mask, so a 64-bit build sees the same keys as a 32-bit one.
constexpr REGSAM kView = KEY_WOW64_32KEY;

// Returns null on any failure; a returned handle belongs to the caller, who must close it.
HKEY OpenRegKey(HKEY root, const std::string& key, REGSAM access) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, access | kView, &h) != ERROR_SUCCESS) return nullptr;
    return h;
}

HKEY CreateRegKey(HKEY root, const std::string& key, REGSAM access) {
    HKEY h = nullptr;
    if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access | kView, nullptr, &h,
                        nullptr) != ERROR_SUCCESS)
        return nullptr;
    return h;
}

// Reads in two queries: the first asks only for the type and byte size, and the second fills a
// buffer of that size.
RegistryString ReadRegString(HKEY root, const std::string& key, const std::string& name) {
    HKEY h = nullptr;
    LONG r = RegOpenKeyExA(root, key.c_str(), 0, KEY_QUERY_VALUE | kView, &h);
    // A missing key and a missing value both give Missing; every other error gives Failed.
    if (r == ERROR_FILE_NOT_FOUND) return {RegistryStatus::Missing, {}};
    if (r != ERROR_SUCCESS) return {RegistryStatus::Failed, {}};
    DWORD type = 0, size = 0;
    r = RegQueryValueExA(h, name.c_str(), nullptr, &type, nullptr, &size);
    RegistryString result;
    if (r == ERROR_FILE_NOT_FOUND) {
        result.status = RegistryStatus::Missing;
    } else if (r != ERROR_SUCCESS) {
        result.status = RegistryStatus::Failed;
    } else if (type != REG_SZ && type != REG_EXPAND_SZ) {
        result.status = RegistryStatus::NotString;
    } else {
        std::string buf(size, '\0');
        r = RegQueryValueExA(h, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size);
        if (r != ERROR_SUCCESS) {
            result.status = RegistryStatus::Failed;
        } else {
            // The second call reports the bytes actually written. Every trailing NUL is then
            // dropped, the stored terminator included.
            buf.resize(size);
            while (!buf.empty() && buf.back() == '\0') buf.pop_back();
            result.status = RegistryStatus::String;
            result.text = buf;
        }
    }
    RegCloseKey(h);
    return result;
}

// NotString folds into Missing, so a value of the wrong type reads as absent to the settings
// store.
StoreValue AsStoreValue(const RegistryString& r) {
    switch (r.status) {
        case RegistryStatus::String: return {StoreStatus::Found, r.text};
        case RegistryStatus::Failed: return {StoreStatus::Failed, {}};
        default: return {StoreStatus::Missing, {}};
    }
}

bool WriteRegString(HKEY root, const std::string& key, const std::string& name, const std::string& value) {
    HKEY h = CreateRegKey(root, key, KEY_SET_VALUE);
    if (!h) return false;
    // The size includes the terminating NUL that c_str provides.
    LONG r = RegSetValueExA(h, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>(value.size() + 1));
    RegCloseKey(h);
    return r == ERROR_SUCCESS;
}

}  // namespace

bool WindowsSettingsStore::CreateKey(const std::string& key) {
    // Tries the machine root first, then the user root; the first key that opens for both reading
    // and writing wins.
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        if (HKEY h = CreateRegKey(root, key, KEY_READ | KEY_WRITE)) {
            RegCloseKey(h);
            return true;
        }
    }
    // Read rights alone still let the value be read.
    if (HKEY h = OpenRegKey(HKEY_LOCAL_MACHINE, key, KEY_READ)) {
        RegCloseKey(h);
        return true;
    }
    return false;
}

// A user value wins when it is found. Otherwise the machine result stands, except that a failed
// user read is reported in place of a machine value that is merely missing.
StoreValue WindowsSettingsStore::ReadString(const std::string& key, const std::string& name) {
    StoreValue user = AsStoreValue(ReadRegString(HKEY_CURRENT_USER, key, name));
    if (user.status == StoreStatus::Found) return user;
    StoreValue machine = AsStoreValue(ReadRegString(HKEY_LOCAL_MACHINE, key, name));
    if (machine.status == StoreStatus::Missing && user.status == StoreStatus::Failed) return user;
    return machine;
}

bool WindowsSettingsStore::WriteString(const std::string& key, const std::string& name, const std::string& value) {
    // After a successful machine write, the user copy is deleted so that the next ReadString
    // returns the new value. A failed delete is ignored.
    if (WriteRegString(HKEY_LOCAL_MACHINE, key, name, value)) {
        if (HKEY h = OpenRegKey(HKEY_CURRENT_USER, key, KEY_SET_VALUE)) {
            RegDeleteValueA(h, name.c_str());
            RegCloseKey(h);
        }
        return true;
    }
    // Used only when the machine root cannot be written.
    return WriteRegString(HKEY_CURRENT_USER, key, name, value);
}

std::string WindowsSettingsStore::Where(const std::string& key, const std::string& name) {
    // Names the user root only when a string value is there now, mirroring ReadString; in every
    // other case it names the machine root, even when the value exists nowhere.
    bool user = ReadRegString(HKEY_CURRENT_USER, key, name).status == RegistryStatus::String;
    return std::string(user ? "HKEY_CURRENT_USER\\" : "HKEY_LOCAL_MACHINE\\") + key + " \"" + name + "\"";
}

bool WindowsRegistryReader::KeyExists(const std::string& key) {
    HKEY h = OpenRegKey(HKEY_LOCAL_MACHINE, key, KEY_READ);
    if (!h) return false;
    RegCloseKey(h);
    return true;
}

RegistryString WindowsRegistryReader::ReadString(const std::string& key, const std::string& name) {
    return ReadRegString(HKEY_LOCAL_MACHINE, key, name);
}

// The registry's folder text is taken as a local path unchanged and only given a final separator.
std::optional<std::string> WindowsRegistryReader::LocalFolder(const std::string& registryFolder) {
    return WithTrailingSeparator(registryFolder);
}

}  // namespace quorvel

#endif
