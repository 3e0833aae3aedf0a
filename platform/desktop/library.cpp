#include "platform/desktop/library.h"

#include "platform/base/path.h"
#include "platform/base/text.h"

#include <dlfcn.h>
#include <filesystem>
#include <utility>

namespace desktop {
namespace {

std::string GetSuiteFolder()
{
    return GetFolder(GetFolder(GetProgramPath()));
}

std::string GetLibraryFileName(std::string_view name)
{
    std::string stem = GetFileStem(name);
    for (char& c : stem)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return "lib" + stem + ".so";
}

} // namespace

std::string GetProgramPath()
{
    // Read once: the link changes when an update replaces the running program.
    std::error_code ignored;
    static const std::string path = std::filesystem::read_symlink("/proc/self/exe", ignored);
    return path;
}

std::string GetLibraryFolder()
{
    return JoinPath(GetSuiteFolder(), "lib");
}

std::string GetProgramFolder()
{
    return JoinPath(GetSuiteFolder(), "bin");
}

// Functions are bound when first called, as they are for the programs themselves: binding all at once
// costs a library that pulls in dozens of others, as FluidSynth does, milliseconds as the player starts.
Library::Library(std::string_view name)
    : m_handle(dlopen(JoinPath(GetLibraryFolder(), GetLibraryFileName(name)).c_str(), RTLD_LAZY | RTLD_LOCAL))
{
}

void Library::Unload(void* handle)
{
    dlclose(handle);
}

void* Library::FindAddress(std::string_view name) const
{
    return m_handle ? dlsym(m_handle.get(), ToUpper(name).c_str()) : nullptr;
}

} // namespace desktop
