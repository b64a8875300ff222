// Stands in for the Windows file manager in the GUI test: placed beside the executable under
// test, it is found before the system's explorer.exe. It appends its command line and its
// arguments, as the C runtime splits them, to the file named by VARNELO_EXPLORER_RECORD
// (UTF-8, one JSON-free line per field).

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const wchar_t* record = _wgetenv(L"VARNELO_EXPLORER_RECORD");
    if (!record) {
        return 2;
    }
    FILE* out = _wfopen(record, L"ab");
    if (!out) {
        return 3;
    }
    std::fprintf(out, "command_line=%s\n", utf8(GetCommandLineW()).c_str());
    std::fprintf(out, "argc=%d\n", argc - 1);
    for (int i = 1; i < argc; ++i) {
        std::fprintf(out, "arg=%s\n", utf8(argv[i]).c_str());
    }
    std::fprintf(out, "end\n");
    std::fclose(out);
    return 0;
}
