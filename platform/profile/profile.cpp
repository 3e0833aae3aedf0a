#include "platform/profile/profile.h"

#include "platform/base/path.h"
#include "platform/profile/ini_document.h"
#include "platform/profile/profile_file.h"

#include <algorithm>
#include <climits>
#include <map>
#include <mutex>
#include <thread>

struct CProfile::State {
    std::string path;
    ini::Document document;
    // What the document was read from; nothing when the file could not be read.
    std::optional<std::string> text;
    // While the file has this stamp it need not be read again.
    std::optional<ini::FileStamp> stamp;

    int batchDepth = 0;
    std::optional<ini::WriteLock> lock;
    bool edited = false;

    // A thread's CProfile objects for one file share a state, so a write through one joins a batch
    // of another and does not wait for its lock.
    static std::shared_ptr<State> For(const std::string& path)
    {
        static std::mutex mutex;
        // Never destroyed: profiles are still written while the process ends.
        static auto& states = *new std::map<std::pair<std::thread::id, std::string>, std::weak_ptr<State>>;
        const std::lock_guard guard(mutex);
        std::erase_if(states, [](const auto& entry) { return entry.second.expired(); });
        auto& known = states[{std::this_thread::get_id(), path}];
        auto state = known.lock();
        if (!state) {
            known = state = std::make_shared<State>();
            state->path = path;
        }
        return state;
    }

    void Refresh()
    {
        const auto current = ini::FileStamp::Of(path);
        if (current == stamp)
            return;
        stamp = current.IsSettled() ? std::optional(current) : std::nullopt;
        if (auto read = ini::ReadFile(path); !read || read != text) {
            text = std::move(read);
            document = ini::Document(text.value_or(""));
        }
    }

    void BeginBatch()
    {
        if (batchDepth++ > 0)
            return;
        lock.emplace(path);
        stamp.reset();
        Refresh();
    }

    ini::Document& Edit()
    {
        edited = true;
        return document;
    }

    bool EndBatch()
    {
        if (--batchDepth > 0)
            return true;
        const bool saved = !std::exchange(edited, false) || Save();
        lock.reset();
        return saved;
    }

    bool Save()
    {
        stamp.reset();
        std::string wanted = document.Text();
        // A file that could not be read is not replaced: what it holds would be lost.
        const bool saved = text && (wanted == *text || lock->Replace(wanted));
        text = saved ? std::optional(std::move(wanted)) : std::nullopt;
        return saved;
    }
};

CProfile::CProfile(const std::string& fileName) : m_state(State::For(JoinPath(GetSettingsFolder(), fileName)))
{
}

CProfile::~CProfile() = default;

std::optional<std::string> CProfile::Find(std::string_view section, std::string_view key) const
{
    if (m_state->batchDepth == 0)
        m_state->Refresh();
    return m_state->document.Find(section, key);
}

std::string CProfile::GetString(std::string_view section, std::string_view key,
                                std::string_view fallback) const
{
    return Find(section, key).value_or(std::string(fallback));
}

int CProfile::GetInt(std::string_view section, std::string_view key, int fallback) const
{
    const auto value = Find(section, key);
    if (!value)
        return fallback;
    return static_cast<int>(
        std::clamp<long long>(std::strtoll(value->c_str(), nullptr, 10), INT_MIN, INT_MAX));
}

bool CProfile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    Batch batch(*this);
    m_state->Edit().Set(section, key, value);
    return batch.Commit();
}

bool CProfile::WriteInt(std::string_view section, std::string_view key, int value)
{
    return WriteString(section, key, std::to_string(value));
}

bool CProfile::DeleteKey(std::string_view section, std::string_view key)
{
    Batch batch(*this);
    m_state->Edit().DeleteKey(section, key);
    return batch.Commit();
}

bool CProfile::DeleteSection(std::string_view section)
{
    Batch batch(*this);
    m_state->Edit().DeleteSection(section);
    return batch.Commit();
}

CProfile::Batch::Batch(CProfile& profile) : m_profile(&profile)
{
    m_profile->m_state->BeginBatch();
}

CProfile::Batch::~Batch()
{
    Commit();
}

bool CProfile::Batch::Commit()
{
    return !m_profile || std::exchange(m_profile, nullptr)->m_state->EndBatch();
}
