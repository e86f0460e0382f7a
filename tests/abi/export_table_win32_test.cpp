// The DLL's export table against the binding table: ordinals only, each in range and once, each
// resolving to the function its line names (compared through the import library's slots).
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct ExportBinding {
    int ordinal;
    const char* name;
    const char* signature;
    // Points at the import slot the loader fills with the function's address, so it has to be
    // dereferenced to get the function itself.
    void** importSlot;
};

#include "export_table.inc"

// The path is that of the running test program, since the module handle is null. The final
// backslash is kept so that a file name can be appended directly; a path without one gives an
// empty string.
std::string ModuleDirectory() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path, n);
    return s.substr(0, s.find_last_of('\\') + 1);
}

// Entry i of addresses belongs to ordinal base + i.
struct ExportDirectory {
    DWORD base = 0, functions = 0, names = 0;
    std::vector<DWORD> addresses;
};

// Reads the export directory from the file itself, not from the loaded image.
bool ReadExportDirectory(const std::string& file, ExportDirectory* out) {
    HANDLE h = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    // The whole file is read in one go, and a short read is rejected below before a header is
    // interpreted.
    DWORD size = GetFileSize(h, nullptr), got = 0;
    std::vector<unsigned char> bytes(size);
    BOOL ok = ReadFile(h, bytes.data(), size, &got, nullptr);
    CloseHandle(h);
    if (!ok || got != size || size < sizeof(IMAGE_DOS_HEADER)) return false;
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(bytes.data());
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return false;
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS32*>(bytes.data() + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE || nt->FileHeader.Machine != IMAGE_FILE_MACHINE_I386) return false;
    if (!(nt->FileHeader.Characteristics & IMAGE_FILE_DLL)) return false;
    if (nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC) return false;
    auto& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    auto* sections = IMAGE_FIRST_SECTION(nt);
    // Export data is addressed as it would lie in memory, but the bytes here have file layout. For
    // a section at 0x1000 stored at 0x400, address 0x1234 is found at offset 0x634. An address
    // outside the sections gives null.
    auto toFile = [&](DWORD rva) -> unsigned char* {
        for (int i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
            auto& s = sections[i];
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.Misc.VirtualSize)
                return bytes.data() + s.PointerToRawData + (rva - s.VirtualAddress);
        }
        return nullptr;
    };
    // A DLL without exports has address 0 here, which lies in no section, so the read reports
    // failure.
    auto* exp = reinterpret_cast<IMAGE_EXPORT_DIRECTORY*>(toFile(dir.VirtualAddress));
    if (!exp) return false;
    out->base = exp->Base;
    out->functions = exp->NumberOfFunctions;
    out->names = exp->NumberOfNames;
    auto* addresses = reinterpret_cast<DWORD*>(toFile(exp->AddressOfFunctions));
    out->addresses.assign(addresses, addresses + exp->NumberOfFunctions);
    return true;
}

TEST(ExportTable, DllIsPe32WithOrdinalOnlyExportsMatchingTheBindingTable) {
    ExportDirectory exports;
    ASSERT_TRUE(ReadExportDirectory(ModuleDirectory() + "Orvane.dll", &exports)) << "Orvane.dll is not a PE32 i386 DLL";
    EXPECT_EQ(exports.names, 0u) << "named exports found";

    std::set<int> present;
    for (DWORD i = 0; i < exports.functions; ++i) {
        // A zero entry is a gap in the ordinal range, not an export.
        if (exports.addresses[i] == 0) continue;
        int ordinal = static_cast<int>(exports.base + i);
        EXPECT_GE(ordinal, 2);
        EXPECT_LE(ordinal, 1096);
        present.insert(ordinal);
    }
    std::set<int> bound;
    // A set collapses repeated ordinals, so a line that repeats one lowers the size compared with
    // kDistinctOrdinals below.
    for (const auto& b : kBindings) bound.insert(b.ordinal);
    EXPECT_EQ(present, bound) << "exported ordinals differ from the binding table";
    EXPECT_EQ(static_cast<int>(bound.size()), kDistinctOrdinals);
}

TEST(ExportTable, EveryOrdinalResolvesToTheFunctionItsLineNames) {
    // This finds a DLL that is already loaded and does not load it, so the test program must be
    // linked against it.
    HMODULE dll = GetModuleHandleA("Orvane.dll");
    ASSERT_NE(dll, nullptr);
    for (const auto& b : kBindings) {
        FARPROC byOrdinal = GetProcAddress(dll, MAKEINTRESOURCEA(b.ordinal));
        EXPECT_NE(byOrdinal, nullptr) << b.ordinal;
        // Both sides are addresses in the same loaded image. They differ when an ordinal is bound
        // to another function than the one imported by name, a mix-up the comparison of ordinal
        // sets cannot show.
        EXPECT_EQ(reinterpret_cast<void*>(byOrdinal), *b.importSlot)
            << "ordinal " << b.ordinal << " does not reach " << b.signature << " (" << b.name << ")";
    }
}

}  // namespace
