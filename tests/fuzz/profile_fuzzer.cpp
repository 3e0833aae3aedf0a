#include "platform/profile/ini_document.h"

#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

// Whatever the file held, what is written to it reads back the same, and what is deleted is gone.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string section = input.ConsumeRandomLengthString();
    const std::string key = input.ConsumeRandomLengthString();
    const std::string value = input.ConsumeRandomLengthString();
    ini::Document document(input.ConsumeRemainingBytesAsString());

    document.Set(section, key, value);
    if (document.Find(section, key) != value || ini::Document(document.Text()).Find(section, key) != value)
        std::abort();
    document.DeleteKey(section, key);
    if (ini::Document(document.Text()).Find(section, key))
        std::abort();
    return 0;
}
