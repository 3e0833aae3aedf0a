#pragma once

#include "platform/base/releaser.h"

#include <string>
#include <string_view>

namespace desktop {

// The running program's own file.
std::string GetProgramPath();
// The suite's own folders, wherever it is installed.
std::string GetLibraryFolder();
std::string GetProgramFolder();

// One of the suite's libraries, loaded for the life of the object.
class Library {
public:
    Library() = default;
    // "name.dll" is libname.so in the suite's library folder, and nowhere else.
    explicit Library(std::string_view name);

    explicit operator bool() const { return m_handle != nullptr; }

    // Exports are in upper case, and `name` matches in any. Null when there is no library or no export.
    template <class Function>
    Function* Find(std::string_view name) const
    {
        return reinterpret_cast<Function*>(FindAddress(name));
    }

private:
    void* FindAddress(std::string_view name) const;
    static void Unload(void* handle);

    Owned<void, Unload> m_handle;
};

} // namespace desktop
