#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The folder of the suite's profiles, made on first use with a commented system.ini and kdwin.ini.
std::string GetSettingsFolder();

// One .ini file of the settings folder. Sections and keys match in any case, and comments, unknown
// keys and order survive a write. Every read sees what any process has written so far.
class CProfile {
public:
    explicit CProfile(const std::string& fileName);
    ~CProfile();

    // An empty value is not a missing key.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view fallback = {}) const;
    // The number that the value begins with, 0 when it begins with none.
    int GetInt(std::string_view section, std::string_view key, int fallback) const;

    // False when the file could not be replaced. Inside a batch, Commit tells instead.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInt(std::string_view section, std::string_view key, int value);
    bool DeleteKey(std::string_view section, std::string_view key);
    bool DeleteSection(std::string_view section);

    // Makes a run of reads and writes one locked replacement of the file. Batches nest: only the
    // outermost writes. One that ends without Commit commits. Show no dialog while one lives.
    class Batch {
    public:
        explicit Batch(CProfile& profile);
        Batch(const Batch&) = delete;
        ~Batch();
        bool Commit();

    private:
        CProfile* m_profile;
    };

private:
    struct State;
    std::shared_ptr<State> m_state;
};
